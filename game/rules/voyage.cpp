// The planet voyage: arrival field, nebula loss and the move of the record.
#include "game/rules/voyage.h"

#include "game/rules/buildOrder.h"
#include "game/rules/ordersScreen.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"

#include <algorithm>

using namespace modMain;

namespace modAnalysis {

namespace {

// The planet a location belongs to.
int planetOf(int location) {
    // Locations above iPlanetenAnzahl are orbit views numbered from iErsterOrbit, mapped back by
    // offset. With iErsterOrbit at 11, location 12 gives 12 - 11 + 1 = planet 2. Planets
    // themselves map to themselves.
    return location > iPlanetenAnzahl ? location - iErsterOrbit + 1 : location;
}

// The arrival field on location target; false when there is none.
bool arrivalField(clsPlanet& T, bool surface, vb::Integer& x, vb::Integer& y) {
    const int s = T.iPlanetgröße();
    if (surface) {
        // Each try draws x and y uniformly in 1..s. The first field that IstGegner reports as
        // nobody's (0) or the current colour's wins. After 100 failures x and y keep the last
        // draw, but the result is false.
        for (int tries = 1; tries <= 100; ++tries) {
            x = static_cast<int>(vb::Int(vb::Rnd() * static_cast<float>(s))) + 1;
            y = static_cast<int>(vb::Int(vb::Rnd() * static_cast<float>(s))) + 1;
            const int owner = T.IstGegner(x, y);
            if (owner == 0 || owner == iAktuelleFarbe)
                return true;
        }
        return false;
    }
    // Orbit views use the deterministic scan shared with the launch rather than random fields.
    return OrbitArrivalField(T, x, y);
}

} // namespace

bool OrbitArrivalField(const clsPlanet& O, vb::Integer& x, vb::Integer& y) {
    const int s = O.iPlanetgröße();
    // i is the outer loop, so every row of column 1 is tried before column 2: (1,2) comes before
    // (2,1).
    for (int i = 1; i <= s; ++i)
        for (int j = 1; j <= s; ++j) {
            const int head = O.iPlanetReferenz(i, j);
            // A field qualifies when it has no object chain (head 0), or when the head of its
            // chain has the current colour; only the head's colour is checked.
            if (head == 0 || O.mmPlanetobjekte(head).byteFarbe == iAktuelleFarbe) {
                x = i;
                y = j;
                return true;
            }
        }
    return false;
}

bool MoveSelectedRecord(clsPlanet& from, clsPlanet& to, vb::Integer x, vb::Integer y, bool display,
                        vb::Integer& index) {
    // index stays 0 on every path that fails before AddMm.
    index = 0;
    // A destination without room keeps the unit where it is; a human is told why.
    if (!to.bRoomForNewItem(bHumanTurn))
        return false;
    // The record is copied by value before DelMm removes it from the source table, and its old
    // field is kept for the redraw.
    const MoImobil copy = from.mmPlanetobjekte(iIndexAktuell);
    const vb::Integer ox = copy.iPosX, oy = copy.iPosY;
    from.DelMm(iIndexAktuell);
    // The removed index no longer names the unit, so both selection indices are cleared before
    // anything else can read them.
    iIndexAktuell = 0;
    iIndexVorher = 0;
    if (display)
        buildOrderScreen().ForegroundDisplayAtPosition(ox, oy, 0);
    if (!to.AddMm(copy, x, y, index))
        return false;
    to.Sichtbarmachen(index);
    return true;
}

bool MakePlanetVoyage(vb::Integer target, bool display) {
    Trace(QStringLiteral("modAnalysis"),
          QStringLiteral("MakePlanetVoyage(") + QString::number(target) + QStringLiteral(") As Boolean"));
    const std::shared_ptr<clsPlanet> T = Planeten(target);
    const std::shared_ptr<clsPlanet> here = Planeten(iAktuellerOrt);
    // Without a selected unit there is nothing to move.
    if (!T || !here || iIndexAktuell == 0 || !here->bIsInUse(iIndexAktuell))
        return false;

    vb::Integer x, y;
    // Locations below iErsterOrbit are surfaces and get a random arrival field; the others are
    // orbit views and get the scan.
    if (!arrivalField(*T, target < iErsterOrbit, x, y))
        return false;

    const MoImobil copy = here->mmPlanetobjekte(iIndexAktuell);
    const vb::Integer ox = copy.iPosX, oy = copy.iPosY;

    // The fog test runs only after an arrival field was found, so a voyage with nowhere to land
    // never risks the craft.
    if (bFogOnRoute(iAktuellerOrt, target)) {
        // The message goes only to a watching human whose player kind is byteHotSeat; the loss
        // itself happens for everyone.
        if (display && bHumanTurn && bytePlayerKind(iAktuelleFarbe - 1) == byteHotSeat)
            ui::MsgBox(QStringLiteral("Space craft destroyed in space fog."),
                       ui::vbInformation + ui::vbOKOnly, QStringLiteral("Space incident:"));
        here->DelMm(iIndexAktuell);
        iIndexAktuell = 0;
        iIndexVorher = 0;
        if (display)
            buildOrderScreen().ForegroundDisplayAtPosition(ox, oy, 0);
        return false;
    }

    vb::Integer i = 0;
    if (!MoveSelectedRecord(*here, *T, x, y, display, i))
        return false;
    if (display) {
        vb::Integer anzahl = 0;
        buildOrderScreen().OrtElementeDarstellen(x, y, target, anzahl);
        // iIndexAfterVoyage is set only when the move is shown.
        iIndexAfterVoyage = i;
    }
    return true;
}

bool bFogOnRoute(vb::Integer a, vb::Integer b) {
    const int pa = planetOf(a);
    const int pb = planetOf(b);
    // A planet and its own orbit view map to the same planet and never cross fog.
    if (pa == pb)
        return false;
    const IntegerPunkt A = Cosmos->ipAllOrt(pa);
    const IntegerPunkt B = Cosmos->ipAllOrt(pb);
    // The box spanned by the two planets' positions in the cosmos.
    const int xmin = std::min<int>(A.X, B.X), xmax = std::max<int>(A.X, B.X);
    const int ymin = std::min<int>(A.Y, B.Y), ymax = std::max<int>(A.Y, B.Y);
    bool meets = false;
    for (int i = 1; i <= Cosmos->iNebelzahl(); ++i) {
        const IntegerRect r = Cosmos->irNebel(i);
        // Each nebula is shifted 500 left and up before a strict overlap test. Left 700 and Width
        // 200 give the span 200..400, which meets a box 300..900 because 400 > 300 and 200 < 900.
        const int L = r.Left - 500, U = r.Top - 500;
        if (L + r.Width > xmin && L < xmax && U + r.Height > ymin && U < ymax)
            meets = true;
    }
    // However many nebulae overlap, there is a single draw.
    if (!meets)
        return false;
    // Int(Rnd * 3) is 0, 1 or 2; plus 1 it equals 1 one time in three.
    return static_cast<int>(vb::Int(vb::Rnd() * 3.0f)) + 1 == 1;
}

void PlanetVoyageChosen(vb::Integer iNummer) {
    if (!iVoyageTargets.inBounds(iNummer))
        return;
    const int planet = iVoyageTargets(iNummer);
    if (planet < 1 || planet > iPlanetenAnzahl)
        return;
    const std::shared_ptr<clsPlanet> here = Planeten(iAktuellerOrt);
    if (!here || iIndexAktuell == 0)
        return;
    const bool ferry = here->mmPlanetobjekte(iIndexAktuell).byteTyp == otFerry;
    // A ferry's target is the planet's own number (its surface); other units go to orbit view
    // iErsterOrbit - 1 + planet, e.g. planet 3 with iErsterOrbit 11 gives 13.
    const vb::Integer target = ferry ? planet : int(iErsterOrbit - 1 + planet);
    if (!MakePlanetVoyage(target, bDisplay))
        return;
    // Without bDisplay the current location stays where it was, but the screen reload below still
    // runs after every arrival.
    if (bDisplay)
        iAktuellerOrt = target;
    ordersScreen().LoadPlanetAndLocation();
    ordersScreen().ShowPlanetAndLocation();
}

} // namespace modAnalysis
