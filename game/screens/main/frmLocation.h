#pragma once
// frmLocation: the location view beside the planet screen. It shows everything on one
// field of the current location as a strip of 32 x 32 pictures (the terrain, a river,
// then every object of the field's chain); a left click picks an object (and selects
// an own movable unit), a right click hands the picked object to the cargo check, and
// a resting pointer names the row under it.
#include "game/screens/main/form.h"
#include "platform/vb/types.h"

#include <QPointer>

class QLabel;
class QScrollBar;
class QTimer;

namespace planetscreen {
class LocationWindow;
}

class frmLocationForm : public forms::Form {
public:
    // Draws field (iX, iY) of location xPlanet and writes the number of rows into Anzahl.
    void OrtElementeDarstellen(vb::Integer iX, vb::Integer iY, vb::Integer xPlanet, vb::Integer& Anzahl);
    void OrtElementeDarstellen(vb::Integer iX, vb::Integer iY, vb::Integer xPlanet) {
        vb::Integer scratch;
        OrtElementeDarstellen(iX, iY, xPlanet, scratch);
    }

    // What loading the view sets, without building it: the picked field (1, 1) and
    // its number of rows. For a load while the display is off; showing builds it.
    void LoadStateOnly();
    // Puts the loaded view into the state of a new one and loads it again; false
    // (nothing done) when it is not loaded.
    bool Refill();

    // The pointer's y over the strip (strip pixels); 0: not over the strip.
    vb::Integer iKy;

    // Handlers.
    void picOrt1_MouseDown(int Button, int Shift, double X, double Y);
    void picOrt1_MouseMove(double Y);
    void Form_MouseMove();
    void Form_KeyDown(int KeyCode, int Shift);
    void tmr_Timer();
    void vsbOrt_Change();

    // Widgets (nullptr while not loaded).
    QLabel* picOrt1() const;
    QLabel* picTextOrt() const;
    QScrollBar* vsbOrt() const;
    QWidget* picOrt() const;

protected:
    QWidget* createWidget() override;
    void formLoad() override;

private:
    // The object of strip row `row` on the shown field (0 for the terrain and river
    // rows). A row past the chain's end (the field changed since the drawing) gives the
    // chain's last object with keepLast, else 0.
    vb::Integer objectOfRow(int row, bool& riverRow, bool keepLast) const;
    // Whether the rows shown are those of a field of the current location.
    bool showsCurrentLocation() const;

    QPointer<planetscreen::LocationWindow> window_;
    int iRestTicks_ = 0;
    // The field the strip was last drawn for, and its location. The rules redraw the
    // view for the field an order changed, which need not be the field last clicked
    // on the map (iKlickX, iKlickY): the rows a player clicks belong to this one.
    vb::Integer shownX_ = 1, shownY_ = 1, shownOrt_ = 0;
};

inline forms::DefaultInstance<frmLocationForm> frmLocation;
