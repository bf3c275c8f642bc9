// The test scenario: its 54 objects, their order on the fields, crews and cargo.
#include "game/startup/gameTest.h"
#include "planetFixture.h"

using namespace modMain;

namespace {

using Scenario = planettest::PlanetTest;

// Counts only what the map reaches: each field's chain is walked from its head through Nacher
// until 0, so a record in use but linked to no field is not counted.
int countObjects(const clsPlanet& p) {
    int n = 0;
    for (int x = 1; x <= p.iPlanetgröße(); ++x)
        for (int y = 1; y <= p.iPlanetgröße(); ++y)
            for (int k = p.iPlanetReferenz(x, y); k != 0; k = p.mmPlanetobjekte(k).Nacher)
                ++n;
    return n;
}

// Side 12 holds every field the scenario uses, so no placement is refused and no message box is
// recorded; the side-7 map below loses 25 objects.
TEST_F(Scenario, PlacesAllFiftyFourObjectsOnAMapOfSideTwelve) {
    make(12);
    GameTest();
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(countObjects(*planet), 54);
    // Index k is the k-th object of the table.
    EXPECT_EQ(chain(2, 2), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 36, 38}));
    EXPECT_EQ(chain(10, 11), (std::vector<int>{26, 27, 28, 29, 39, 40}));
    EXPECT_EQ(chain(9, 3), (std::vector<int>{14, 15, 16, 17}));
    EXPECT_EQ(chain(5, 5), (std::vector<int>{10, 45, 46, 47}));
    EXPECT_EQ(chain(7, 7), (std::vector<int>{22, 48, 49}));
    EXPECT_EQ(chain(3, 1), (std::vector<int>{53, 54}));

    // Expected colour (0 for ownerless goods, whose type is a goods code), type and crew of the
    // record at index.
    struct Case {
        int index, colour, type, crew;
    };
    for (const Case c :
         {Case{1, 1, otContainerVessel, 112}, Case{2, 1, otSpaceCruiser, 114}, Case{4, 0, gcBestWood, 0},
          Case{5, 0, gcStreet, 0}, Case{6, 1, otBomber, 113}, Case{7, 1, otFinancier, 0},
          Case{8, 1, otFerry, 13}, Case{9, 1, otFarmer, 0}, Case{13, 2, otTank, 13},
          Case{17, 2, otBeansPlanter, 0}, Case{22, 4, otSettler, 0}, Case{30, 1, otBomber, 1},
          Case{33, 3, otSpaceCruiser, 1}, Case{44, 0, gcAluminum, 0}, Case{47, 2, otContainerVessel, 1},
          Case{48, 2, otTradeStation, 0}, Case{52, 2, otTools, 1}}) {
        const MoImobil m = planet->mmPlanetobjekte(c.index);
        EXPECT_EQ(int(m.byteFarbe), c.colour) << c.index;
        EXPECT_EQ(int(m.byteTyp), c.type) << c.index;
        EXPECT_EQ(int(m.iCrew), c.crew) << c.index;
    }

    // Cargo slots 1 to 8 of the first object, the container vessel, as pairs of goods code and
    // amount; slots 7 and 8 stay empty.
    const MoImobil vessel = planet->mmPlanetobjekte(1);
    const int cargo[8][2] = {{124, 133}, {123, 50}, {112, 133}, {14, 90}, {16, 96}, {18, 80}, {0, 0}, {0, 0}};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(int(vessel.iCargo(k)), cargo[k - 1][0]) << k;
        EXPECT_EQ(int(vessel.iCargoAmount(k)), cargo[k - 1][1]) << k;
    }
    EXPECT_EQ(int(planet->mmPlanetobjekte(3).iCargo(1)), 0); // written afresh, not carried over
    EXPECT_EQ(int(planet->mmPlanetobjekte(30).iCargo(1)), 107);
    EXPECT_EQ(int(planet->mmPlanetobjekte(30).iCargoAmount(1)), 100);
    EXPECT_EQ(int(planet->mmPlanetobjekte(8).iCargoAmount(1)), 70);

    // Two stations named, counted and rated; colours not in the game get objects too.
    EXPECT_EQ(int(planet->iNumberOfTSs), 2);
    EXPECT_TRUE(planet->cllTradeStations.Contains(QStringLiteral("48")));
    EXPECT_TRUE(planet->cllTradeStations.Contains(QStringLiteral("49")));
    EXPECT_GT(Economy->dRunningTotalPoints(3), 0.0);
    EXPECT_GT(Economy->dRunningTotalPoints(4), 0.0);
}

// Nothing is cleared between runs: the second run adds a copy of each of the 54 objects, doubles
// the 11 in chain (2, 2), adds two more stations and adds the same points again.
TEST_F(Scenario, RunningItTwiceDoublesEverything) {
    make(20);
    GameTest();
    const double points = Economy->dRunningTotalPoints(2);
    GameTest();
    EXPECT_EQ(countObjects(*planet), 108);
    EXPECT_EQ(chain(2, 2).size(), 22u);
    EXPECT_EQ(int(planet->iNumberOfTSs), 4);
    EXPECT_DOUBLE_EQ(Economy->dRunningTotalPoints(2), 2 * points);
}

// On side 7 each object with x or y above 7 is refused with its own message while the rest are
// placed, so 54 - 25 = 29 remain.
TEST_F(Scenario, ASmallMapRefusesTheObjectsBeyondItsSide) {
    make(7);
    GameTest();
    // Objects with x or y above 7: 13, 14-17, 18-21, 23, 24, 25, 26-29, 39-44, 50-52.
    const int refused = 1 + 4 + 4 + 1 + 1 + 1 + 4 + 6 + 3;
    EXPECT_EQ(countObjects(*planet), 54 - refused);
    // ASSERT so that the loop below runs over exactly one box per refused object.
    ASSERT_EQ(int(recorder.boxes.size()), refused);
    for (const auto& box : recorder.boxes)
        EXPECT_EQ(box.prompt,
                  QStringLiteral("A new item on planet surface cannot be placed beyond planet size."));
}

} // namespace
