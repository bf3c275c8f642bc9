// Planet surface generation read back from the generated planets: the deposits the
// terrain grows, the drift between neighbouring fields and the typical land.
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsPlanet.h"
#include "platform/vb/runtime.h"
#include "tests/game/support/gameTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace modMain;

namespace {

class Surface : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::EnsureApplication();
        ResetGameState();
        Economy = std::make_shared<clsEconomy>();
        vb::SetFixedNow(vb::DateSerial(2026, 12, 12) + vb::TimeSerial(10, 0, 0));
    }
    void TearDown() override {
        vb::ClearFixedNow();
        ResetGameState();
    }
    static std::unique_ptr<clsPlanet> generate(std::uint32_t seed, int side = 30) {
        vb::SetRndState(seed);
        auto p = std::make_unique<clsPlanet>();
        p->setIPlanetgröße(side);
        p->Generieren();
        return p;
    }
    static int land(const clsPlanet& p, int x, int y) { return p.iPlanet(x, y, 1) & 31; }
    // The end point of every river: the one field whose terrain a river may have
    // turned into a lake after the terrain was made. (An end point may be (0, 0), off
    // the planet; only where a river would start does (0, 0) end the list.)
    static std::set<std::pair<int, int>> riverEnds(const clsPlanet& p) {
        std::set<std::pair<int, int>> ends;
        for (int i = 1; !(p.iFlußfeld(i).X == 0 && p.iFlußfeld(i).Y == 0);) {
            int j = i;
            while (p.iFlußfeld(j).X != 255)
                ++j;
            ends.insert({p.iFlußfeld(j - 1).X, p.iFlußfeld(j - 1).Y});
            i = j + 1;
        }
        return ends;
    }
};

bool isMetal(int g) {
    return g == gcAluminum || g == gcIron || g == gcUranium || g == gcGold;
}

// One code up or down, wrapping round within 1 to 15.
int up(int v) {
    return v == 15 ? 1 : v + 1;
}
int down(int v) {
    return v == 1 ? 15 : v - 1;
}

} // namespace

// The produce a field grows, row by row of the terrain table; the forests toss a coin
// between their two kinds; desert, tundra, arctic and deep sea grow nothing.
TEST_F(Surface, DepositsFollowTheTerrainTableRowByRow) {
    const std::map<int, std::set<int>> table = {
        {tcGreeneryLand, {gcBestCoffeeBeans}},
        {tcGreeneryForest, {gcBestCoffeeBeans, gcBestWood}},
        {tcConiferForest, {gcBestTobacco, gcBestWood}},
        {tcConiferLand, {gcBestTobacco}},
        {tcMountain, {gcOilSpring}},
        {tcHill, {gcOilSpring}},
        {tcMixedForest, {gcBestCocoa, gcBestWood}},
        {tcMixedLand, {gcCacao}},
        {tcLawn, {gcBestWheat}},
        {tcWater, {gcBestFish}},
        {tcWater2, {gcBestFish}},
    };
    std::map<int, std::set<int>> seen;
    std::set<int> barrenFields;
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        const auto p = generate(seed * 7u);
        for (int x = 1; x <= 30; ++x)
            for (int y = 1; y <= 30; ++y)
                if (!table.contains(land(*p, x, y)))
                    barrenFields.insert(land(*p, x, y));
        for (int k = 1; k <= p->iPlanetobjekteCounterMax(); ++k) {
            if (!p->bIsInUse(k))
                continue;
            const MoImobil m = p->mmPlanetobjekte(k);
            if (isMetal(m.byteTyp))
                continue;
            const int t = land(*p, m.iPosX, m.iPosY);
            ASSERT_TRUE(table.contains(t) && table.at(t).contains(m.byteTyp))
                << "goods " << int(m.byteTyp) << " on terrain " << t << ", seed " << seed * 7u;
            seen[t].insert(m.byteTyp);
        }
    }
    // Every row was met, each forest with both sides of its coin, and the barren kinds
    // lay on the planets for deposits to fall on.
    EXPECT_EQ(seen, table);
    EXPECT_EQ(barrenFields, (std::set<int>{tcDesert, tcTundra, tcArctic, tcDeepSea}));
}

// A drifted field is its neighbour's code, one up or one down (16 wraps to 1 and 0 to
// 15), or the typical land when the draw q lies below the chance p: never with p = 1.
TEST_F(Surface, DriftWrapsRoundAndTheTypicalLandComesOnlyBelowItsChance) {
    int wrappedUp = 0, wrappedDown = 0, typicalReplaced = 0, certainPlanets = 0;
    for (std::uint32_t seed = 1; seed <= 2000 && (certainPlanets < 4 || seed <= 300); ++seed) {
        const auto p = generate(seed);
        const int typical = p->iTypischesLand();
        const int chance = p->iTypischeWahrscheinlichkeit();
        if (chance == 1)
            ++certainPlanets;
        else if (seed > 300)
            continue;
        const auto ends = riverEnds(*p);
        auto lake = [&](int x, int y) { return ends.contains({x, y}); };
        // The first row grows from the left, the first column from above; an inner
        // field copies one of three neighbours or drifts from its left one.
        for (int x = 1; x <= 30; ++x)
            for (int y = 1; y <= 30; ++y) {
                if ((x == 1 && y == 1) || lake(x, y))
                    continue;
                const int v = land(*p, x, y);
                std::set<int> copies;
                int base = 0;
                if (y == 1) {
                    base = land(*p, x - 1, 1);
                    copies = {base};
                    if (lake(x - 1, 1))
                        continue;
                } else if (x == 1) {
                    base = land(*p, 1, y - 1);
                    copies = {base};
                    if (lake(1, y - 1))
                        continue;
                } else {
                    if (lake(x - 1, y - 1) || lake(x - 1, y) || lake(x, y - 1))
                        continue;
                    base = land(*p, x - 1, y);
                    copies = {land(*p, x - 1, y - 1), base, land(*p, x, y - 1)};
                }
                if (copies.contains(v))
                    continue;
                if (v == up(base) || v == down(base)) {
                    wrappedUp += base == 15 && v == 1 && typical != 1;
                    wrappedDown += base == 1 && v == 15 && typical != 15;
                    continue;
                }
                ASSERT_EQ(v, typical) << "field (" << x << ", " << y << ") of seed " << seed;
                ASSERT_GT(chance, 1) << "the typical land replaced a field at a chance of 1, seed " << seed;
                ++typicalReplaced;
            }
    }
    EXPECT_GE(certainPlanets, 4);
    EXPECT_GT(wrappedUp, 0) << "no drift from 15 to 1 was seen";
    EXPECT_GT(wrappedDown, 0) << "no drift from 1 to 15 was seen";
    EXPECT_GT(typicalReplaced, 0) << "the typical land never replaced a field";
}
