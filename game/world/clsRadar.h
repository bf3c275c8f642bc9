#pragma once
// clsRadar: a 9 x 9 window of the current location's map centred on the selected
// object (iIndexAktuell). Each cell says whether its field lies off the map (9), is
// hidden from the object (8), is empty of owned objects (0) or which colour (1 to 7)
// owns the last owned object of the field's chain. The computer player fills it and
// looks for a field of a given colour.
#include "platform/vb/array.h"
#include "platform/vb/types.h"

class clsRadar {
public:
    // The window, cell (i, j) for the field (x0 - 5 + i, y0 - 5 + j); not dimensioned
    // (empty) before the first GetFromIIndexAktuell.
    vb::Array2<vb::Byte> vRadar;

    // Cell (iX, iY), or -1 after a message when the coordinates lie outside 1 to 9 or
    // the window was never filled.
    vb::Integer iRadar(vb::Integer iX, vb::Integer iY);
    // Fills the window for object iIndexAktuell of location iAktuellerOrt.
    void GetFromIIndexAktuell();
    // One cell holding imColor in (iX, iY): the first found unless a later one wins
    // its draw; (0, 0) when no cell holds it; (-1, -1) after a message when the
    // window was never filled.
    void FindDistanceEnemy(vb::Integer imColor, vb::Integer& iX, vb::Integer& iY);

private:
    bool bRadarFilled = false;
    // Bit c set when some cell holds c (0 to 9).
    unsigned coloursSeen_ = 0;
};
