#pragma once
// The worlds of the saved-game tests, built from a seeded generator as a new game
// builds them. Free of the test framework, so that a probe process of its own builds
// the same world as the tests do.
#include "game/startup/codes.h"
#include "game/startup/gameTest.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/startup/scenarios.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"
#include "game/world/clssCities.h"
#include "game/world/clssTradeStations.h"
#include "game/world/monthTurn.h"
#include "platform/vb/runtime.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace savedtest {

using namespace modMain;

// Builds a world as a new game does: n planets of random sides 7 to 30 (or all of
// side `side` when given), their orbit views, the galaxy and a fresh economy.
inline void BuildWorld(int n, std::uint32_t seed, int side = 0) {
    vb::SetRndState(seed);
    iPlanetenAnzahl = n;
    iErsterOrbit = n + 1;
    iNebelMax = 10;
    iAktuellerOrt = 1;
    iRunde = 1;
    Planeten.ReDim(1, 2 * n);
    for (int i = 1; i <= n; ++i) {
        Planeten(i) = std::make_shared<clsPlanet>();
        const int s = side ? side : static_cast<int>(std::floor(vb::Rnd() * 24)) + 7;
        Planeten(i)->setIPlanetgroesse(s);
        Planeten(iErsterOrbit - 1 + i) = std::make_shared<clsPlanet>();
        Planeten(iErsterOrbit - 1 + i)->setIPlanetgroesse((s - 1) / 10 + 1);
    }
    Cosmos = std::make_shared<clsSpace>();
    Cosmos->Generieren(iNebelMax, n);
    Economy = std::make_shared<clsEconomy>();
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 7; ++j)
            Economy->setISharesOwner(i, j, i == j ? 100 : 0);
    for (int i = 1; i <= n; ++i) {
        Planeten(i)->Generieren();
        Planeten(iErsterOrbit - 1 + i)->GenerateAllOrbitsDisplay();
    }
}

// Players, the settler start and the test scenario on `planets` planets, then cities
// given workers and stocks and a station given goods.
inline void Populate(int planets = 1) {
    for (int p = 1; p <= planets && p <= iPlanetenAnzahl; ++p) {
        iAktuellerOrt = p;
        GameSettler();
        GameTest();
        int k = 0;
        for (auto& c : Planeten(p)->cllCities) {
            ++k;
            c->bAdditionalHuman(otFarmer, 1, 0);
            c->bAdditionalHuman(otChocolateExpert, 0, 0);
            c->iStorage(2, 40 * k);
            c->iFoodStorage = 900 + k;
            c->byteMobil2Produce(6, 255);
            c->iFactoryInputStorage(0, 30);
        }
        for (auto& t : Planeten(p)->cllTradeStations) {
            t->iImmo(15, 500);
            t->iMobil(9, 300);
        }
    }
    iAktuellerOrt = 1;
    EconomySetHistory();
}

// Marks the game with a number that a save writes into the main file (the money of
// colour 1) and into the first planet's file (the name of its first city), so that a
// load tells which save it read, and whether all it read came from that one save.
inline void SetMarker(long marker) {
    lMoney(0) = static_cast<vb::Long>(marker);
    for (auto& city : Planeten(1)->cllCities) {
        city->sName = QString::number(marker);
        break;
    }
}
// The marker the first planet's file gave the running game; -1 when there is none.
inline long CityMarker() {
    for (auto& city : Planeten(1)->cllCities) {
        bool number = false;
        const long marker = city->sName.toLong(&number);
        return number ? marker : -1;
    }
    return -1;
}

inline void Months(int m) {
    for (int i = 0; i < m; ++i) {
        world::MonthTurnWorld();
        iRunde += 1;
    }
}

} // namespace savedtest
