// Launch and landing orders.
#include "game/rules/launchLanding.h"

#include "game/rules/buildOrder.h"
#include "game/rules/ordersScreen.h"
#include "game/rules/voyage.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"

#include <cstdlib>
#include <memory>

using namespace modMain;

namespace modAnalysis {

namespace {

// The module name passed to Trace by every order in this file.
const QString kModule = QStringLiteral("modAnalysis");

QString boolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// The object-type code of the selected unit on the current location; 0 when nothing
// (or a record not on the map) is selected.
int selectedType() {
    // Nothing counts as selected when there is no index, when the current location is out of range
    // or its slot is empty, or when the record is unused.
    if (iIndexAktuell == 0 || !Planeten.inBounds(iAktuellerOrt) || !Planeten(iAktuellerOrt))
        return 0;
    const clsPlanet& here = *Planeten(iAktuellerOrt);
    if (!here.bIsInUse(iIndexAktuell))
        return 0;
    const int k = here.mmPlanetobjekte(iIndexAktuell).byteTyp;
    // A type code outside 1 to iObjectTypeCount would read a row beyond byteUnitTable, so it
    // answers 0 as if nothing were selected.
    return k >= 1 && k <= iObjectTypeCount ? k : 0;
}

// Column 5 of the kind's row holds ability bits, and byteAbilitySpace must be set there.
bool mayEnterSpace(int k) {
    return (byteUnitTable(k - 1, 5) & byteAbilitySpace) != 0;
}

} // namespace

void StartCmd() {
    Trace(kModule, QStringLiteral("StartCmd()"));
    const int k = selectedType();
    if (k == 0)
        return;
    // In an orbit view a ferry travels to another planet's surface, and every other kind travels
    // to another orbit.
    if (iAktuellerOrt >= iErsterOrbit) {
        LandingDifferent(k != otFerry, bDisplay);
    } else if (k == otFerry || k == otRocket) {
        LandingSame(true, bDisplay);
    } else {
        LandingDifferent(true, bDisplay);
    }
}

void LandCmd() {
    Trace(kModule, QStringLiteral("LandCmd()"));
    if (selectedType() != 0 && iAktuellerOrt >= iErsterOrbit)
        LandingSame(false, bDisplay);
}

void LandingSame(bool bLift, bool display) {
    if (Tracing())
        Trace(kModule, QStringLiteral("LandingSame(") + boolText(bLift) + ')');
    const int k = selectedType();
    if (k == 0)
        return;
    if (!bLift) {
        // The orbit view's planet number: with iErsterOrbit 11, location 13 lies above planet 3.
        const vb::Integer P = iAktuellerOrt - iErsterOrbit + 1;
        const bool ok = MakePlanetVoyage(P, display);
        // Without display the voyage still happens, but the current location stays the orbit view.
        if (ok && display) {
            iAktuellerOrt = P;
            ordersScreen().bRepaint(true);
            ordersScreen().LoadPlanetAndLocation();
            ordersScreen().ShowPlanetAndLocation();
        }
        return;
    }

    if (!mayEnterSpace(k))
        return;
    const vb::Integer L = iAktuellerOrt;
    // The orbit view of surface L: with iErsterOrbit 11, planet 3 has orbit 13.
    const vb::Integer O = iErsterOrbit - 1 + L;
    clsPlanet& orbit = *Planeten(O);
    vb::Integer x, y;
    // When the orbit view has no field to arrive on, the unit stays where it is.
    if (!OrbitArrivalField(orbit, x, y))
        return;
    clsPlanet& here = *Planeten(L);
    // The copy is taken before the move, because the record leaves the surface and its old field
    // is still needed for the location view.
    const MoImobil copy = here.mmPlanetobjekte(iIndexAktuell);
    vb::Integer i = 0;
    MoveSelectedRecord(here, orbit, x, y, display, i);
    if (display) {
        vb::Integer anzahl = 0;
        buildOrderScreen().OrtElementeDarstellen(copy.iPosX, copy.iPosY, iAktuellerOrt, anzahl);
    }
}

void LandingDifferent(bool bToOrbit, bool display) {
    if (Tracing())
        Trace(kModule, QStringLiteral("LandingDifferent(") + boolText(bToOrbit) + ')');
    const int k = selectedType();
    if (k == 0)
        return;
    // The planet number whether the unit is in an orbit view or on a surface, so distances are
    // measured between planets.
    const int c = iAktuellerOrt >= iErsterOrbit ? iAktuellerOrt - iErsterOrbit + 1 : int(iAktuellerOrt);
    // Column 4 of the kind's row, times 100, gives the reach in cosmos units on each axis: a value
    // of 3 reaches 300.
    const int reach = byteUnitTable(k - 1, 4) * 100;

    // A kind without range still reaches a planet that stands at the very same place.
    int n = 0;
    const IntegerPunkt here = Cosmos->ipAllOrt(c);
    for (int p = 1; p <= iPlanetenAnzahl; ++p) {
        if (p == c)
            continue;
        const IntegerPunkt there = Cosmos->ipAllOrt(p);
        if (std::abs(there.X - here.X) <= reach && std::abs(there.Y - here.Y) <= reach) {
            ++n;
            iVoyageTargets(n) = p;
        }
    }

    // A watching human with several targets is only shown the list. No voyage is made here.
    if (display && n > 1 && bHumanTurn) {
        QStringList names;
        for (int j = 1; j <= n; ++j)
            names << Cosmos->sNamen(iVoyageTargets(j));
        ordersScreen().bRepaint(false);
        ordersScreen().ShowSelect(QStringLiteral("Planet Voyage"), names);
        ordersScreen().bRepaint(true);
        return;
    }
    if (n < 1)
        return;
    // Only the first planet in reach is taken. With bToOrbit it is the planet's orbit view,
    // iErsterOrbit - 1 + planet.
    const vb::Integer T = bToOrbit ? iErsterOrbit - 1 + iVoyageTargets(1) : int(iVoyageTargets(1));
    if (!MakePlanetVoyage(T, display))
        return;
    iAktuellerOrt = T;
    // The location is loaded even without display, so the following orders work on the
    // destination.
    ordersScreen().LoadPlanetAndLocation();
    if (display) {
        ordersScreen().bRepaint(true);
        ordersScreen().ShowPlanetAndLocation();
    }
}

} // namespace modAnalysis
