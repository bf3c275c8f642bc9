// The surface grid and the object table: sizes, bounds, the orbit view, the terrain
// setter, XyMm and reading records outside the table.
#include "planetFixture.h"

using namespace modMain;

namespace {

using Table = planettest::PlanetTest;

// The expected capacities fit 30 plus side squared over five, rounded down: side 7 gives 30 + 9 =
// 39. The free count starts at the capacity, and the river list holds four entries per record (156
// for side 7). Every field starts with reference 0.
TEST_F(Table, InitialCapacityAndRiverListFollowTheSide) {
    struct Case {
        int side, capacity;
    };
    for (const Case c : {Case{7, 39}, Case{20, 110}, Case{30, 210}, Case{3, 31}}) {
        clsPlanet p;
        p.setIPlanetgröße(c.side);
        EXPECT_EQ(int(p.iPlanetgröße()), c.side);
        EXPECT_EQ(int(p.iPlanetobjekteCounterMax()), c.capacity) << c.side;
        EXPECT_EQ(int(p.iFreeIndexCount()), c.capacity);
        EXPECT_NO_THROW(p.iFlußfeld(4 * c.capacity));
        EXPECT_THROW(p.iFlußfeld(4 * c.capacity + 1), vb::Error);
        for (int x = 1; x <= c.side; ++x)
            for (int y = 1; y <= c.side; ++y)
                ASSERT_EQ(int(p.iPlanetReferenz(x, y)), 0);
    }
}

// Indices are handed out from 1 upward in order, whatever the owner or field.
TEST_F(Table, AFreshPlanetHandsOutOneTwoThree) {
    make(7);
    EXPECT_EQ(put(1, otTank, 1, 1), 1);
    EXPECT_EQ(put(1, otTank, 1, 1), 2);
    EXPECT_EQ(put(0, gcGold, 7, 7), 3);
}

TEST_F(Table, OrbitViewIsDeepSeaOnly) {
    clsPlanet orbit;
    // Int(29 / 10) + 1 = 3.
    orbit.setIPlanetgröße(static_cast<int>(vb::Int((30 - 1) / 10.0)) + 1);
    ASSERT_EQ(int(orbit.iPlanetgröße()), 3);
    // Layer 2 is given a value first, so the test can show that only layer 1 is overwritten.
    orbit.setIPlanet(2, 2, 2, 7);
    orbit.GenerateAllOrbitsDisplay();
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            EXPECT_EQ(int(orbit.iPlanet(x, y, 1)), tcDeepSea);
    EXPECT_EQ(int(orbit.iPlanet(2, 2, 2)), 7); // layer 2 untouched
}

TEST_F(Table, SettingTheSideAgainEmptiesTheMapButKeepsCitiesAndStations) {
    make(7);
    put(1, otCity, 3, 3);
    put(1, otTradeStation, 6, 6);
    put(1, otTank, 3, 3);
    planet->setIFlußfeld(2, BytePunkt{4, 5});
    // Setting the same side again clears the grid, the record table, the free count and the river
    // list. The city and station lists and their counters each keep their one entry.
    planet->setIPlanetgröße(7);
    EXPECT_EQ(int(planet->iPlanetReferenz(3, 3)), 0);
    EXPECT_EQ(int(planet->iPlanet(3, 3, 1)), 0);
    EXPECT_EQ(planet->mmPlanetobjekte(1), MoImobil{});
    EXPECT_EQ(int(planet->iFreeIndexCount()), 39);
    EXPECT_EQ(planet->iFlußfeld(2), BytePunkt{});
    EXPECT_EQ(planet->cllCities.Count(), 1);
    EXPECT_EQ(int(planet->iNumberOfCities), 1);
    EXPECT_EQ(planet->cllTradeStations.Count(), 1);
    EXPECT_EQ(int(planet->iNumberOfTSs), 1);
}

TEST_F(Table, AccessorsOutsideTheirBoundsRaiseSubscriptOutOfRange) {
    make(7);
    // Passes only if f raises a vb::Error numbered errSubscriptOutOfRange. A call that returns
    // counts as a failure.
    auto expect9 = [](auto&& f) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::errSubscriptOutOfRange);
        }
    };
    expect9([&] { planet->iPlanetReferenz(0, 1); });
    expect9([&] { planet->iPlanetReferenz(1, 8); });
    expect9([&] { planet->iPlanet(8, 1, 1); });
    expect9([&] { planet->iPlanet(1, 1, 3); });
    // Side 7 gives 39 records, so 40 is one past the table and 0 is below it.
    expect9([&] { planet->setMmPlanetobjekte(40, MoImobil{}); });
    expect9([&] { planet->setMmPlanetobjekte(0, MoImobil{}); });
}

// Mended: a record outside the table reads as an empty record (never the last one
// fetched, and index 0 does not end the program).
TEST_F(Table, ReadingARecordOutsideTheTableGivesAnEmptyRecord) {
    make(7);
    put(2, otTank, 4, 5);
    put(2, otTank, 4, 5);
    put(2, otTank, 4, 5);
    // Record 3 is the last one read before the loop, so an empty result cannot be a leftover copy
    // of it.
    ASSERT_EQ(int(planet->mmPlanetobjekte(3).byteTyp), otTank);
    for (int i : {40, 0, -1, 999})
        EXPECT_EQ(planet->mmPlanetobjekte(i), MoImobil{}) << i;
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(Table, XyMmFollowsTheChainToItsField) {
    make(7);
    put(1, otTank, 6, 4);
    const int second = put(1, otTank, 6, 4);
    const int third = put(0, gcGold, 6, 4);
    // Both the second tank and the gold find (6, 4) by following the chain from their own index.
    EXPECT_EQ(planet->XyMm(second), (IntegerPunkt{6, 4}));
    EXPECT_EQ(planet->XyMm(third), (IntegerPunkt{6, 4}));
    // A free record and an index outside the table have no field.
    EXPECT_EQ(planet->XyMm(10), (IntegerPunkt{}));
    EXPECT_EQ(planet->XyMm(0), (IntegerPunkt{}));
    EXPECT_EQ(planet->XyMm(1000), (IntegerPunkt{}));
    EXPECT_TRUE(recorder.boxes.empty());
}

// Mended: an index past 1000 shows the message and gives (0, 0), not a field read
// from the index itself.
TEST_F(Table, XyMmPastThousandShowsItsMessageAndGivesNoField) {
    make(7);
    // 1001 is the first index past 1000. Unlike 1000, it shows a box with only the OK button.
    EXPECT_EQ(planet->XyMm(1001), (IntegerPunkt{}));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].prompt, QStringLiteral("Error: in XyMm()!"));
    EXPECT_EQ(recorder.boxes[0].buttons, ui::vbOKOnly);
}

TEST_F(Table, TerrainSetterKeepsTheRiverMark) {
    make(7);
    planet->setIPlanet(2, 3, 1, tcWater | byteRiverBit);
    planet->SetPlanetBackground(2, 3, tcTundra);
    // The raw layer-1 value still carries the river bit, while byteGetPlanetBackground gives the
    // terrain alone.
    EXPECT_EQ(int(planet->iPlanet(2, 3, 1)), 36);
    EXPECT_EQ(int(planet->byteGetPlanetBackground(2, 3)), tcTundra);
}

} // namespace
