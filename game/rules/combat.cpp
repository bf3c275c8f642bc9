// Combat: choosing the defender, the attack and defence values, the draw, the
// loser's removal, the relations and what a shown fight shows.
#include "game/rules/combat.h"
#include "game/rules/soundChoice.h"

#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"

#include <cmath>
#include <memory>

using namespace modMain;

namespace modAnalysis {

namespace {

UnitOrderScreen g_plainScreen;
UnitOrderScreen* g_screen = &g_plainScreen;

QString num(int v) {
    return QString::number(v);
}
QString boolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// The defence bonus of the terrain a defender stands on.
int terrainBonus(int terrain) {
    switch (terrain) {
    case tcGreeneryForest:
    case tcConiferForest:
    case tcMixedForest:
        return 1;
    case tcHill:
        return 2;
    case tcMountain:
        return 3;
    default:
        return 0;
    }
}

} // namespace

void SetUnitOrderScreen(UnitOrderScreen* screen) {
    g_screen = screen ? screen : &g_plainScreen;
}

UnitOrderScreen& unitOrderScreen() {
    return *g_screen;
}

void UnitOrderScreen::Sound(vb::Integer iIndex, vb::Integer iOrt) {
    modAnalysis::Sound(iIndex, iOrt);
}

vb::Byte Kampf(vb::Integer iX, vb::Integer iY, vb::Integer iIndex, vb::Integer iOrt, bool bAnzeigen,
               bool vFernkampf) {
    if (bDebug)
        Trace(QStringLiteral("modAnalysis"), QStringLiteral("Kampf(") + num(iX) + QStringLiteral(", ") +
                                                 num(iY) + QStringLiteral(", ") + num(iIndex) +
                                                 QStringLiteral(", ") + num(iOrt) + QStringLiteral(", ") +
                                                 boolText(bAnzeigen) + QStringLiteral(", ") +
                                                 boolText(vFernkampf) + QStringLiteral(") As Byte"));
    if (iOrt == 1000)
        iOrt = iAktuellerOrt;
    auto& slot = Planeten(iOrt);
    if (!slot)
        slot = std::make_shared<clsPlanet>();
    const std::shared_ptr<clsPlanet> P = slot;
    UnitOrderScreen& screen = unitOrderScreen();

    // A record that is not on the map cannot fight.
    if (!P->bIsInUse(iIndex))
        return byteFightNone;
    const MoImobil attacker = P->mmPlanetobjekte(iIndex);

    // The defender: the enemy unit of highest defence, the first of equals.
    int defender = 0;
    int bestDefence = 0;
    for (int k = P->iPlanetReferenz(iX, iY); k != 0;) {
        const MoImobil m = P->mmPlanetobjekte(k);
        if (m.byteFarbe != attacker.byteFarbe && (m.iFlags & iFlagMovable) != 0) {
            const int defence = byteUnitTable(m.byteTyp - 1, 1);
            if (defender == 0 || defence > bestDefence) {
                defender = k;
                bestDefence = defence;
            }
        }
        k = m.Nacher;
    }
    if (defender == 0)
        return byteFightNone;
    const MoImobil defending = P->mmPlanetobjekte(defender);

    if (bAnzeigen) {
        P->Sichtbarmachen(defender);
        screen.Vordergrund(iX, iY);
    }

    int A = byteUnitTable(attacker.byteTyp - 1, 0);
    int D = bestDefence;
    D += terrainBonus(P->iPlanet(iX, iY, 1) & byteTerrainMask);
    if (P->bIsFortress(iX, iY))
        D += 3;
    if (attacker.iCrew > 100)
        A += 2;
    if (defending.iCrew > 100)
        D += 2;
    const int a = attacker.byteFarbe;
    const int d = defending.byteFarbe;
    const IntegerPunkt from = P->XyMm(iIndex);

    const float draw = vb::Rnd() * static_cast<float>(A + D) + 1.0f;
    const vb::Byte r = vb::CByte(std::floor(draw));

    vb::Byte result;
    if (r <= A) {
        result = byteFightWon;
        P->DelMm(defender);
        if (bAnzeigen) {
            screen.Sound(iIndex, 1000);
            ui::services().sleep(1000);
            if (iKlickX == iX && iKlickY == iY)
                screen.OrtElementeDarstellen(iKlickX, iKlickY, iAktuellerOrt, 0);
        }
    } else {
        result = byteFightLost;
        if (!vFernkampf) {
            P->DelMm(iIndex);
            // The selection never names a removed record, shown or not: its index
            // is handed out again by the next placement.
            iIndexAktuell = 0;
            iIndexVorher = 0;
            if (bAnzeigen) {
                screen.Sound(iSoundExplosion, 1000);
                ui::services().sleep(1000);
                screen.mInfoDarstellen();
                if (iKlickX == from.X && iKlickY == from.Y)
                    screen.OrtElementeDarstellen(iKlickX, iKlickY, iOrt, 0);
            }
        } else if (bAnzeigen) {
            screen.Sound(iSoundExplosion, 1000);
            screen.mInfoDarstellen();
        }
    }

    if (bAnzeigen) {
        screen.SetActionPicture(vFernkampf ? iActionDistanceFight : iActionDirectFight);
        iActionTicks = 0;
    }

    if (iRelation(a, d) > -5) {
        iRelation(a, d) -= 1;
        // Only (a, d) is tested: its mirror goes down with it but stays in the range
        // a saved game holds.
        if (iRelation(d, a) > iRelationLowest)
            iRelation(d, a) -= 1;
    }
    return result;
}

} // namespace modAnalysis
