#pragma once
// clsSpace: the galaxy of one game: the planets' names, positions and orbits, and the
// nebulae in which voyages can go wrong. Suns circle the galaxy centre (3500, 3500),
// satellites circle a sun. Saved as "Cosmos.qz".
#include "game/startup/records.h"
#include "platform/vb/array.h"
#include "platform/vb/types.h"

#include <QString>

class clsSpace {
public:
    static constexpr int iGalaxyCentre = 1000; // orbit centre code of a sun

    // Moves every planet one month along its orbit: suns first, then satellites.
    void PlusMonthTurn();
    // Draws the galaxy into the space screen (defined with the space display).
    void PaintSpace() const;

    // Writes / reads the saved-game file smFile (modMain::SavedFilePath). A read that
    // fails, also for a line after the last value, raises a run-time error whose
    // source names the file and the line, and leaves this galaxy as it was.
    void Save(const QString& smFile) const;
    void load(const QString& smFile);

    QString sNamen(vb::Integer imIndex) const;
    void setIPlanetenzahl(vb::Integer vData);
    vb::Integer iPlanetenzahl() const;
    vb::Integer iNebelzahl() const;

    // A new galaxy of imPlanetenzahl planets (their surface sizes must be set) with 1
    // to imNebelZahlMax nebulae.
    void Generieren(vb::Integer imNebelZahlMax, vb::Integer imPlanetenzahl);

    IntegerRect irNebel(vb::Integer i) const;
    IntegerPunkt ipAllOrt(vb::Integer i) const;

    // The orbit data (read by the space display and by tests).
    vb::Integer iZentrum(vb::Integer i) const { return iZentrum_(i); }
    vb::Integer iBahnradius(vb::Integer i) const { return iBahnradius_(i); }
    float singleWinkel(vb::Integer i) const { return singleWinkel_(i); }
    float singleWinkelschritt(vb::Integer i) const { return singleWinkelschritt_(i); }

    bool operator==(const clsSpace&) const = default;

private:
    void placePlanets();
    vb::Integer iPlanetenzahl_;
    vb::Array<IntegerRect> irNebel_;
    vb::Integer iNebelzahl_;
    vb::Array<IntegerPunkt> ipAllOrt_;
    vb::Array<vb::Integer> iZentrum_;
    vb::Array<vb::Integer> iBahnradius_;
    vb::Array<float> singleWinkel_;
    vb::Array<float> singleWinkelschritt_;
    vb::Array<QString> sNamen_;
};
