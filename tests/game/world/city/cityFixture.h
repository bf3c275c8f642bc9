#pragma once
// A small world for the city tests: planets of a chosen side covered with lawn, a
// terrain table of known values, name lists from fixture files, message boxes
// recorded, the random generator seeded.
#include "../../support/gameTestSupport.h"
#include "game/rules/modAnalysis.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsNamesList.h"
#include "game/world/clsPlanet.h"
#include "game/world/clssCities.h"
#include "game/world/clssTradeStations.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"

#include <gtest/gtest.h>
#include <memory>

namespace citytest {

using namespace modMain;

// Terrain rows used by the tests: (food, resources, trade).
struct TerrainRow {
    int code, food, resources, trade;
};
inline constexpr TerrainRow kRows[] = {
    {tcDesert, 0, 1, 0},  {tcGreeneryLand, 4, 1, 1}, {tcLawn, 3, 1, 2},     {tcWater, 4, 0, 2},
    {tcDeepSea, 2, 0, 1}, {tcMountainMine, 0, 5, 0}, {tcHillMine, 0, 4, 1},
};

class CityWorld : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::EnsureApplication();
        ResetGameState();
        vb::SetRndState(4711);
        folder_.writeNameLists();
        for (int i = 0; i < iNameListCount; ++i) {
            NameLists(i) = std::make_shared<clsNamesList>();
            NameLists(i)->Generieren(vb::ProgramFolder() + NameListFile(i));
        }
        for (const TerrainRow& r : kRows) {
            byteTerrainTable(r.code - 1, 0) = r.food;
            byteTerrainTable(r.code - 1, 1) = r.resources;
            byteTerrainTable(r.code - 1, 2) = r.trade;
        }
        for (int c = 0; c <= 6; ++c)
            lMoney(c) = 0;
    }
    void TearDown() override { ResetGameState(); }

    // n planets of side `side` covered with lawn, their orbit views deep sea.
    void makeWorld(int n = 1, int side = 10) {
        iPlanetenAnzahl = n;
        iErsterOrbit = n + 1;
        Planeten.ReDim(1, 2 * n);
        for (int i = 1; i <= 2 * n; ++i) {
            Planeten(i) = std::make_shared<clsPlanet>();
            Planeten(i)->setIPlanetgroesse(i <= n ? side : 1);
            const int s = Planeten(i)->iPlanetgroesse();
            for (int x = 1; x <= s; ++x)
                for (int y = 1; y <= s; ++y)
                    Planeten(i)->setIPlanet(x, y, 1, i <= n ? tcLawn : tcDeepSea);
        }
        Economy = std::make_shared<clsEconomy>();
        iAktuellerOrt = 1;
    }
    clsPlanet& planet(int i = 1) { return *Planeten(i); }
    void terrain(int x, int y, int code, int ort = 1) { planet(ort).setIPlanet(x, y, 1, code); }
    // An ownerless object (deposit, street, castle) on a field.
    void deposit(int x, int y, int goods, int ort = 1) {
        vb::Integer index = 0;
        ASSERT_TRUE(planet(ort).AddMm(modAnalysis::mmFill(0, goods, 0), x, y, index));
    }
    // An owned object; returns its index.
    int unit(int colour, int type, int x, int y, int ort = 1) {
        vb::Integer index = 0;
        EXPECT_TRUE(planet(ort).AddMm(modAnalysis::mmFill(colour, type, 0), x, y, index));
        return index;
    }
    // A city object standing on (x, y) of planet 1, not entered into the planet.
    std::shared_ptr<clssCities> city(int x, int y, int colour = 1) {
        auto c = std::make_shared<clssCities>();
        c->iPlanet = 1;
        c->iX = x;
        c->iY = y;
        c->imFarbe = colour;
        return c;
    }
    std::shared_ptr<clssTradeStations> station(int x, int y, int colour = 1) {
        auto t = std::make_shared<clssTradeStations>();
        t->iPlanet = 1;
        t->iX = x;
        t->iY = y;
        t->imFarbe = colour;
        return t;
    }

    ui::Recorder recorder_;
    gametest::ProgramFolder folder_;
};

} // namespace citytest
