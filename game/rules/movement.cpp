// Unit movement: the step, its cost and the lucky move, the fight on the target,
// moving the record, taking enemy cities and trade stations, and the redraw.
#include "game/rules/movement.h"

#include "game/rules/combat.h"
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

QString boolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// The field offset of a direction code: 0 and 5 mean no move (False); any other
// code outside the keypad's eight names the unit's own field.
bool directionOffset(int iRichtung, int& dx, int& dy) {
    dx = 0, dy = 0;
    switch (iRichtung) {
    case 0:
    case 5:
        return false;
    case dirDownLeft:
        dx = -1, dy = -1;
        break;
    case dirDown:
        dy = -1;
        break;
    case dirDownRight:
        dx = 1, dy = -1;
        break;
    case dirLeft:
        dx = -1;
        break;
    case dirRight:
        dx = 1;
        break;
    case dirUpLeft:
        dx = -1, dy = 1;
        break;
    case dirUp:
        dy = 1;
        break;
    case dirUpRight:
        dx = 1, dy = 1;
        break;
    default:
        break;
    }
    return true;
}

} // namespace

void Bewegung(vb::Integer iRichtung, bool bAnzeigen) {
    if (bDebug)
        Trace(QStringLiteral("modAnalysis"), QStringLiteral("Bewegung(") + QString::number(iRichtung) +
                                                 QStringLiteral(", Optional ") + boolText(bAnzeigen) + ')');
    auto& slot = Planeten(iAktuellerOrt);
    if (!slot)
        slot = std::make_shared<clsPlanet>();
    const std::shared_ptr<clsPlanet> P = slot;
    UnitOrderScreen& screen = unitOrderScreen();
    const vb::Integer u = iIndexAktuell;

    int dx = 0;
    int dy = 0;
    if (u == 0 || !directionOffset(iRichtung, dx, dy))
        return;
    // A selection that names no object on the map does nothing.
    if (!P->bIsInUse(u))
        return;

    const IntegerPunkt from = P->XyMm(u);
    const int x0 = from.X;
    const int y0 = from.Y;
    const int x = x0 + dx;
    const int y = y0 + dy;
    const int n = P->iPlanetgröße();
    const bool outside = x < 1 || y < 1 || x > n || y > n;

    const int p = P->GetGetankt(u);
    if (p == 0 || outside)
        return;
    const int c = P->Bewegungskosten(IntegerPunkt{x, y}, u);

    bool lucky = false;
    if (c > p) {
        const float draw = vb::Rnd() * static_cast<float>(c - p);
        const int r = static_cast<int>(std::floor(draw)) + 1;
        if (c == 4)
            return;
        if (r != 1) {
            P->SetGetankt(u, 0);
            if (bAnzeigen)
                screen.mInfoDarstellen();
            return;
        }
        lucky = true;
    } else if (c == 4) {
        return;
    }

    const vb::Byte f = Kampf(x, y, u, 1000, bAnzeigen, false);

    if (f == byteFightNone || (f == byteFightWon && P->IstGegner(x, y) == 0)) {
        MoImobil mm = P->mmPlanetobjekte(u);
        P->GetGetankt(u);
        P->DelMm(u);
        vb::Integer v;
        // The index just freed is the one handed out again: the unit keeps its index.
        if (P->AddMm(mm, x, y, v)) {
            mm = P->mmPlanetobjekte(v);

            // Enemy cities and trade stations on the field are taken off the map.
            for (int k = P->iPlanetReferenz(x, y); k != 0;) {
                const MoImobil m = P->mmPlanetobjekte(k);
                const int next = m.Nacher;
                if ((m.byteTyp == otTradeStation || m.byteTyp == otCity) && m.byteFarbe != mm.byteFarbe)
                    P->DelMm(k);
                k = next;
            }

            if (bAnzeigen) {
                if (iKlickX == x0 && iKlickY == y0)
                    screen.OrtElementeDarstellen(iKlickX, iKlickY, iAktuellerOrt, 0);
                if (iKlickX == x && iKlickY == y)
                    screen.OrtElementeDarstellen(iKlickX, iKlickY, iAktuellerOrt, 0);
            }
            iIndexVorher = u;
            iIndexAktuell = v;
            P->Sichtbarmachen(v);
            int points = lucky ? 0 : p - c;
            if (f == byteFightWon)
                points = 0;
            P->SetGetankt(v, points);
            if (bAnzeigen)
                screen.mInfoDarstellen();
        }
    }

    if (bAnzeigen) {
        screen.ForegroundDisplayAtPosition(x, y, false);
        screen.ForegroundDisplayAtPosition(x0, y0, false);
    }
}

} // namespace modAnalysis
