// Ranged attack: the target, the range and points checks, the fight and the redraw.
#include "game/rules/rangedAttack.h"

#include "game/rules/combat.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace modMain;

namespace modAnalysis {

void BewegungFernkampf(vb::Integer iX, vb::Integer iY, bool bAnzeigen) {
    if (bDebug)
        Trace(QStringLiteral("modAnalysis"),
              QStringLiteral("BewegungFernkampf(") + QString::number(iX) + QStringLiteral(", ") +
                  QString::number(iY) + QStringLiteral(", Optional ") +
                  (bAnzeigen ? QStringLiteral("True") : QStringLiteral("False")) + ')');
    // An empty location slot gets a new planet, so P is never null below.
    auto& slot = Planeten(iAktuellerOrt);
    if (!slot)
        slot = std::make_shared<clsPlanet>();
    const std::shared_ptr<clsPlanet> P = slot;
    const vb::Integer u = iIndexAktuell;

    // Nothing selected, or a target off the map: no shot.
    const int n = P->iPlanetgröße();
    if (u == 0 || !P->bIsInUse(u) || iX < 1 || iY < 1 || iX > n || iY > n)
        return;

    const int h = P->iPlanetReferenz(iX, iY);
    if (h == 0)
        return;
    // The target is the last movable record of the chain.
    int target = 0;
    // The whole chain is walked, and each movable record overwrites target, so the one nearest the
    // chain's end wins.
    for (int k = h; k != 0;) {
        const MoImobil m = P->mmPlanetobjekte(k);
        if (m.iFlags & iFlagMovable)
            target = k;
        k = m.Nacher;
    }
    if (target == 0)
        return;
    const MoImobil attacker = P->mmPlanetobjekte(u);
    if (P->mmPlanetobjekte(target).byteFarbe == attacker.byteFarbe)
        return;

    // The larger coordinate distance is used: from (3, 4) to (6, 5) d is 3, which is allowed only
    // when column 6 of the attacker's unit-table row is at least 2.
    const int d = std::max(std::abs(iX - attacker.iPosX), std::abs(iY - attacker.iPosY));
    if (d - 1 > byteUnitTable(attacker.byteTyp - 1, 6))
        return;
    // A unit with no points left cannot fire, however close the target is.
    if (P->GetGetankt(u) == 0)
        return;

    // The final true makes the fight ranged. Its result is not used, and the points go to zero
    // whatever the outcome.
    Kampf(iX, iY, u, 1000, bAnzeigen, true);
    P->SetGetankt(u, 0);

    if (bAnzeigen) {
        UnitOrderScreen& screen = unitOrderScreen();
        screen.mInfoDarstellen();
        // The background is drawn first and the foreground second, so the target field is rebuilt
        // from the ground up after the fight.
        screen.Hintergrund(iX, iY);
        screen.ForegroundDisplayAtPosition(iX, iY, false);
    }
}

} // namespace modAnalysis
