/*
 * Carries out the world's part of a month change. MonthTurnWorld records the economy's history,
 * refuels every movable object through FuelAllColors, advances the galaxy's orbital motion, and
 * then lets each planet's cities and trade stations work through their month. AddMoney changes one
 * colour's money without overflowing. All of this reads and writes the shared modMain globals:
 * Planeten, iPlanetenAnzahl, Economy, Cosmos, lMoney and bSpaceShown.
 */
#include "game/world/monthTurn.h"

#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"
#include "game/world/clssCities.h"
#include "game/world/clssTradeStations.h"

#include <limits>
#include <vector>

using namespace modMain;

namespace world {

void AddMoney(int iColour, long long amount) {
    vb::Long& money = lMoney(iColour - 1);
    // The sum is formed in 64 bits and then pinned to the 32-bit range, so money of 2,147,483,000
    // plus 1,000 gives 2,147,483,647 instead of wrapping to a negative value.
    long long sum = static_cast<long long>(money) + amount;
    constexpr long long lo = std::numeric_limits<std::int32_t>::min();
    constexpr long long hi = std::numeric_limits<std::int32_t>::max();
    money = static_cast<std::int32_t>(sum < lo ? lo : (sum > hi ? hi : sum));
}

void FuelAllColors() {
    if (bDebug)
        Trace(QStringLiteral("frmMDI"), QStringLiteral("FuelAllColors()"));
    // Locations run from 1 to twice the planet count. A slot outside the array's bounds, or one
    // that holds no planet, is skipped.
    const int locations = 2 * iPlanetenAnzahl;
    for (int ort = 1; ort <= locations; ++ort) {
        if (!Planeten.inBounds(ort) || !Planeten(ort))
            continue;
        clsPlanet& p = *Planeten(ort);
        const int capacity = p.iPlanetobjekteCounterMax();
        for (int i = 1; i <= capacity; ++i) {
            // Each record is read as a copy. A record is refuelled only if it is movable and its
            // type lies in 1 to iObjectTypeCount, because the type selects row byteTyp - 1 of
            // byteUnitTable, whose column 3 gives the fuel that is set. A free record has type 0
            // and is skipped.
            const MoImobil mm = p.mmPlanetobjekte(i);
            if ((mm.iFlags & iFlagMovable) == 0 || mm.byteTyp < 1 || mm.byteTyp > iObjectTypeCount)
                continue;
            p.SetGetankt(i, byteUnitTable(mm.byteTyp - 1, 3));
        }
    }
}

void MonthTurnWorld(void (*paintSpace)()) {
    if (bDebug)
        Trace(QStringLiteral("frmMDI"), QStringLiteral("MonthTurnWorld()"));
    if (Economy)
        Economy->SetHistory();
    FuelAllColors();
    // Cosmos is created on first use, so the orbital step always has an object to work on.
    if (!Cosmos)
        Cosmos = std::make_shared<clsSpace>();
    Cosmos->PlusMonthTurn();
    if (paintSpace && bSpaceShown)
        paintSpace();
    for (int i = 1; i <= iPlanetenAnzahl; ++i) {
        if (!Planeten.inBounds(i) || !Planeten(i))
            continue;
        // Hold the cities and stations while they work: a payment cannot remove one,
        // but the references keep each object alive for its whole month.
        std::vector<std::shared_ptr<clssCities>> cities;
        for (auto& c : Planeten(i)->cllCities)
            cities.push_back(c);
        for (auto& c : cities) {
            c->CalculateWork();
            c->PlusMonthTurn();
        }
        std::vector<std::shared_ptr<clssTradeStations>> stations;
        for (auto& t : Planeten(i)->cllTradeStations)
            stations.push_back(t);
        for (auto& t : stations) {
            t->CalculateInterestRate();
            t->PlusMonthTurn();
        }
    }
}

} // namespace world
