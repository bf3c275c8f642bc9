// Terraforming: decoding the key and the unit, the terrain changes, streets and
// fortresses, and what a shown order shows.
#include "game/rules/terraforming.h"

#include "game/rules/combat.h"
#include "game/rules/modAnalysis.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "platform/vb/runtime.h"

#include <cmath>
#include <memory>

using namespace modMain;

namespace modAnalysis {

namespace {

// An empty location slot gets a new planet, so callers never receive a null pointer.
std::shared_ptr<clsPlanet> currentPlanet() {
    auto& slot = Planeten(iAktuellerOrt);
    if (!slot)
        slot = std::make_shared<clsPlanet>();
    return slot;
}

// One attempt's draw: True (success) with probability 1/2.
bool drawSuccess() {
    // Rnd() * 2 floored gives 0 or 1, and adding 1 gives 1 or 2, where 1 counts as success.
    return static_cast<int>(std::floor(vb::Rnd() * 2.0f)) + 1 == 1;
}

// A shown success: the terraforming picture, its sound and the information panel.
void showSuccess() {
    UnitOrderScreen& screen = unitOrderScreen();
    screen.SetActionPicture(iActionTerraforming);
    iActionTicks = 0;
    // 1000 stands for the current location in Sound.
    screen.Sound(iSoundFerry, 1000);
    screen.mInfoDarstellen();
}

// A shown failure: its sound and the information panel.
void showFailure() {
    UnitOrderScreen& screen = unitOrderScreen();
    screen.Sound(iSoundFrigate, 1000);
    screen.mInfoDarstellen();
}

// The orders on objects of the field (street, castle, demolition): one attempt whose
// success runs change (which may give up, leaving everything as it was) and refreshes
// the location view.
template <typename Change> void objectOrder(clsPlanet& P, int u, int x, int y, Change&& change) {
    // The draw comes before the points check, so the random sequence advances even when a unit
    // without points gets no order.
    const bool success = drawSuccess();
    if (P.GetGetankt(u) == 0)
        return;
    if (success) {
        // A change that gives up leaves both the field and the unit's points untouched.
        if (!change())
            return;
        P.SetGetankt(u, 0);
        if (bDisplay) {
            showSuccess();
            unitOrderScreen().OrtElementeDarstellen(x, y, iAktuellerOrt, 0);
        }
    } else {
        // A failed attempt still costs all of the unit's points.
        P.SetGetankt(u, 0);
        if (bDisplay)
            showFailure();
    }
}

} // namespace

void MakeAndDisplayPossibleTerraforming(vb::Byte byteNewTerrain, bool bAnzeigen) {
    if (bDebug)
        Trace(QStringLiteral("modAnalysis"),
              QStringLiteral("MakeAndDisplayPossibleTerraforming(") + QString::number(byteNewTerrain) +
                  QStringLiteral(", Optional ") +
                  (bAnzeigen ? QStringLiteral("True") : QStringLiteral("False")) + ')');
    const std::shared_ptr<clsPlanet> P = currentPlanet();
    const vb::Integer u = iIndexAktuell;
    // An index that names no object on the map gives no change.
    if (!P->bIsInUse(u))
        return;
    const MoImobil unit = P->mmPlanetobjekte(u);
    const int x = unit.iPosX;
    const int y = unit.iPosY;

    // This follows the same order as objectOrder: first the draw, then the points check, then a
    // success or a failure, and either one spends every point.
    const bool success = drawSuccess();
    if (P->GetGetankt(u) == 0)
        return;
    if (success) {
        // Only the terrain byte changes, and the objects on the field stay.
        P->SetPlanetBackground(x, y, byteNewTerrain);
        P->SetGetankt(u, 0);
        if (bAnzeigen) {
            showSuccess();
            // The new terrain picture is drawn first, then the field's objects are painted back
            // over it.
            unitOrderScreen().Hintergrund(x, y);
            unitOrderScreen().ForegroundDisplayAtPosition(x, y, false);
        }
    } else {
        P->SetGetankt(u, 0);
        if (bAnzeigen)
            showFailure();
    }
}

void PerformTerraforming(vb::Integer iKeyCode) {
    if (bDebug)
        Trace(QStringLiteral("modAnalysis"),
              QStringLiteral("PerformTerraforming(ByVal ") + QString::number(iKeyCode) + ')');
    const int k = iKeyCode;
    const vb::Integer u = iIndexAktuell;
    // No selection means no order.
    if (u == 0)
        return;
    const std::shared_ptr<clsPlanet> P = currentPlanet();
    // A selection that names no object on the map gives no order.
    if (!P->bIsInUse(u))
        return;
    // The position is read once, and none of the orders below moves the unit.
    MoImobil unit = P->mmPlanetobjekte(u);
    const int x = unit.iPosX;
    const int y = unit.iPosY;

    if (unit.byteTyp == otSettler) {
        // iKeyTerraform runs the mine, farm and clear checks in turn, each reading the terrain
        // afresh. The first attempt sets the unit's points to 0, so any later matching check finds
        // none and returns without a change.
        if (k == iKeyMine || k == iKeyTerraform) {
            const int t = P->byteGetPlanetBackground(x, y);
            if (t == tcHill)
                MakeAndDisplayPossibleTerraforming(tcHillMine, bDisplay);
            else if (t == tcMountain)
                MakeAndDisplayPossibleTerraforming(tcMountainMine, bDisplay);
        }
        if (k == iKeyFarm || k == iKeyTerraform) {
            const int t = P->byteGetPlanetBackground(x, y);
            if (t == tcLawn)
                MakeAndDisplayPossibleTerraforming(tcLawnFarmed, bDisplay);
            else if (t == tcTundra)
                MakeAndDisplayPossibleTerraforming(tcTundraFarmed, bDisplay);
            else if (t == tcMixedLand)
                MakeAndDisplayPossibleTerraforming(tcMixedLandFarmed, bDisplay);
            else if (t == tcConiferLand)
                MakeAndDisplayPossibleTerraforming(tcConiferLandFarmed, bDisplay);
            else if (t == tcGreeneryLand)
                MakeAndDisplayPossibleTerraforming(tcGreeneryLandFarmed, bDisplay);
        }
        if (k == iKeyClear || k == iKeyTerraform) {
            const int t = P->byteGetPlanetBackground(x, y);
            if (t == tcMixedForest)
                MakeAndDisplayPossibleTerraforming(tcMixedLand, bDisplay);
            else if (t == tcConiferForest)
                MakeAndDisplayPossibleTerraforming(tcConiferLand, bDisplay);
            else if (t == tcGreeneryForest)
                MakeAndDisplayPossibleTerraforming(tcGreeneryLand, bDisplay);
        }
        // A street is built only where there is none yet. It needs room for a new item and an
        // unowned street record added on the unit's field, and a full location gives up without
        // spending points.
        if (k == iKeyStreet && !P->bIsStreet(x, y))
            objectOrder(*P, u, x, y, [&] {
                return P->bRoomForNewItem(bHumanTurn) && P->AddMm(mmFill(0, gcStreet, 0), x, y);
            });
    }

    // The record is read again, because the settler orders may have changed the planet since the
    // first read.
    unit = P->mmPlanetobjekte(u);
    if (unit.byteTyp == otTools) {
        // A fortress is built only where there is none, and demolition runs only where there is
        // one.
        if (k == iKeyFortress && !P->bIsFortress(x, y)) {
            objectOrder(*P, u, x, y, [&] {
                return P->bRoomForNewItem(bHumanTurn) && P->AddMm(mmFill(0, gcCastle, 0), x, y);
            });
        } else if (k == iKeyDemolish && P->bIsFortress(x, y)) {
            objectOrder(*P, u, x, y, [&] {
                // The castle nearest the end of the chain goes.
                int castle = 0;
                // The whole chain is walked and each unowned castle overwrites castle, so the one
                // nearest the chain's end is chosen.
                for (int i = P->iPlanetReferenz(x, y); i != 0;) {
                    const MoImobil m = P->mmPlanetobjekte(i);
                    if (m.byteFarbe == 0 && m.byteTyp == gcCastle)
                        castle = i;
                    i = m.Nacher;
                }
                // DelMm's result decides the outcome: a failed delete keeps the unit's points.
                return castle != 0 && P->DelMm(castle);
            });
        }
    }
}

} // namespace modAnalysis
