// Start and Land: lifting into the own orbit, voyages to planets in reach, the
// destination list and landing from an orbit.
#include "game/rules/launchLanding.h"
#include "tests/game/rules/orders/ordersFixture.h"

namespace orderstest {
namespace {

using namespace modMain;
using modAnalysis::LandCmd;
using modAnalysis::StartCmd;

using Launch = OrdersTest;

// The ferry goes to orbit field (1, 1) with its crew, full fuel of 10 and a space range of 5. The
// view stays on planet 1 with no unit selected, and no random number is drawn. The old field is
// redrawn on the map with 0 and in the location view with 1.
TEST_F(Launch, AFerryLiftsIntoTheFreeOrbitFieldOfSmallestColumnAndRow) {
    world({{1000, 1000}});
    const int ferry = put(1, 1, otFerry, 3, 4, otCosmonaut);
    select(1, ferry);
    const auto state = vb::RndState();

    StartCmd();

    EXPECT_EQ(field(1, 3, 4).size(), 0u);
    ASSERT_EQ(field(orbit(1), 1, 1), (std::vector<std::pair<int, int>>{{1, otFerry}}));
    const clsPlanet& o = at(orbit(1));
    const MoImobil r = o.mmPlanetobjekte(o.iPlanetReferenz(1, 1));
    EXPECT_TRUE(r.iFlags & iFlagShown);
    EXPECT_EQ(int(r.iCrew), 100 + otCosmonaut);                // the record goes with the unit
    EXPECT_EQ(int(o.GetGetankt(o.iPlanetReferenz(1, 1))), 10); // placed with full fuel
    EXPECT_EQ(int(r.byteSpaceRange), 5);
    EXPECT_EQ(int(iAktuellerOrt), 1); // the view stays on the planet
    EXPECT_EQ(int(iIndexAktuell), 0);
    EXPECT_EQ(vb::RndState(), state); // no draw
    EXPECT_EQ(redraws.fields, (std::vector<std::tuple<int, int, int>>{{3, 4, 0}}));
    EXPECT_EQ(redraws.views, (std::vector<std::tuple<int, int, int>>{{3, 4, 1}}));
    EXPECT_TRUE(screen.sLog.isEmpty());
}

// Orbit field (1, 1) is held by another player, (1, 2) has no owner and (1, 3) holds an own
// rocket. The lifted rocket joins (1, 3) as the second object, reached through Nacher.
TEST_F(Launch, LiftingSkipsFieldsHeadedByOthersAndJoinsOwnOnes) {
    world({{1000, 1000}}, {}, 3);
    put(orbit(1), 2, otFerry, 1, 1);  // another player
    put(orbit(1), 0, gcCastle, 1, 2); // no owner
    put(orbit(1), 1, otRocket, 1, 3); // own
    const int rocket = put(1, 1, otRocket, 2, 2);
    select(1, rocket);

    StartCmd();

    EXPECT_EQ(field(orbit(1), 1, 3), (std::vector<std::pair<int, int>>{{1, otRocket}, {1, otRocket}}));
    const clsPlanet& o = at(orbit(1));
    const int second = o.mmPlanetobjekte(o.iPlanetReferenz(1, 3)).Nacher;
    EXPECT_TRUE(o.mmPlanetobjekte(second).iFlags & iFlagShown); // the arrived unit is shown
}

// All four fields of the 2 by 2 orbit belong to player 2, so the ferry stays and remains selected.
// The tank is then passed straight to LandingSame and does not move either.
TEST_F(Launch, AFullOrbitOrAKindWithoutSpaceAbilityDoesNotLift) {
    world({{1000, 1000}}, {}, 2);
    for (int x = 1; x <= 2; ++x)
        for (int y = 1; y <= 2; ++y)
            put(orbit(1), 2, otFerry, x, y);
    const int ferry = put(1, 1, otFerry, 1, 1);
    select(1, ferry);
    StartCmd();
    EXPECT_EQ(field(1, 1, 1).size(), 1u);
    EXPECT_EQ(int(iIndexAktuell), ferry); // nothing happened

    const int tank = put(1, 1, otTank, 2, 2);
    select(1, tank);
    modAnalysis::LandingSame(true, true);
    EXPECT_EQ(field(1, 2, 2).size(), 1u);
    EXPECT_EQ(int(iIndexAktuell), tank);
}

// Neither order acts without a selected object, and neither writes to the screen log.
TEST_F(Launch, NoSelectionDoesNothing) {
    world({{1000, 1000}, {1100, 1000}});
    put(1, 1, otSpaceCruiser, 1, 1);
    select(1, 0);
    StartCmd();
    LandCmd();
    EXPECT_EQ(field(1, 1, 1).size(), 1u);
    EXPECT_TRUE(screen.sLog.isEmpty());
}

// Planet 2 first lies 1 away on x and is out of reach. In the second world both planets share one
// place, so planet 2 becomes the only destination and the tank goes into its orbit without a
// question.
TEST_F(Launch, AUnitWithoutSpaceRangeReachesOnlyAPlanetAtTheSamePlace) {
    world({{1000, 1000}, {1001, 1000}});
    const int tank = put(1, 1, otTank, 2, 2);
    select(1, tank);
    StartCmd();
    EXPECT_EQ(field(1, 2, 2), (std::vector<std::pair<int, int>>{{1, otTank}}));
    EXPECT_EQ(int(iAktuellerOrt), 1);
    EXPECT_TRUE(screen.sLog.isEmpty());

    world({{1000, 1000}, {1000, 1000}});
    const int other = put(1, 1, otTank, 2, 2);
    select(1, other);
    StartCmd();
    EXPECT_EQ(int(iVoyageTargets(1)), 2);
    EXPECT_EQ(field(1, 2, 2).size(), 0u);
    EXPECT_EQ(field(orbit(2), 1, 1), (std::vector<std::pair<int, int>>{{1, otTank}}));
    EXPECT_EQ(int(iAktuellerOrt), orbit(2));
    EXPECT_TRUE(recorder.boxes.empty());
}

// With a single destination no list is shown. iIndexAfterVoyage takes the index of the unit
// arriving in the destination orbit.
TEST_F(Launch, ACruiserReachesTheOnePlanetWithinSevenHundredOnBothAxes) {
    // Planet 2 lies 700 away on x, planet 3 700 on x and 701 on y: only 2 is in reach.
    world({{1000, 1000}, {1700, 300}, {1700, 1701}});
    const int cruiser = put(1, 1, otSpaceCruiser, 2, 3);
    select(1, cruiser);

    StartCmd();

    EXPECT_EQ(int(iVoyageTargets(1)), 2);
    EXPECT_EQ(field(orbit(2), 1, 1), (std::vector<std::pair<int, int>>{{1, otSpaceCruiser}}));
    EXPECT_EQ(field(1, 2, 3).size(), 0u);
    EXPECT_EQ(int(iAktuellerOrt), orbit(2));
    EXPECT_EQ(int(iIndexAfterVoyage), at(orbit(2)).iPlanetReferenz(1, 1));
    EXPECT_EQ(screen.sLog, (QStringList{"Load", "bRepaint True", "Show"})); // no question
    EXPECT_TRUE(recorder.boxes.empty());
}

// Planets 2 and 4 lie within 700 on both axes and planet 3 does not. The answer 2 picks the second
// entry, P4.
TEST_F(Launch, AHumanWhoWatchesPicksAmongSeveralDestinations) {
    world({{1000, 1000}, {1500, 1500}, {3000, 3000}, {500, 1200}});
    const int cruiser = put(1, 1, otSpaceCruiser, 2, 3);
    select(1, cruiser);
    screen.iAnswer = 2;

    StartCmd();

    EXPECT_EQ(screen.sCaption, "Planet Voyage");
    EXPECT_EQ(screen.sEntries, (QStringList{"P2", "P4"}));
    EXPECT_EQ(screen.sLog,
              (QStringList{"bRepaint False", "Select Planet Voyage", "Load", "Show", "bRepaint True"}));
    EXPECT_EQ(field(orbit(4), 1, 1), (std::vector<std::pair<int, int>>{{1, otSpaceCruiser}}));
    EXPECT_EQ(int(iAktuellerOrt), orbit(4));
}

// Answer 0 cancels the list: the cruiser stays on its field and remains selected.
TEST_F(Launch, CancellingTheDestinationListMovesNothing) {
    world({{1000, 1000}, {1500, 1500}, {500, 1200}});
    const int cruiser = put(1, 1, otSpaceCruiser, 2, 3);
    select(1, cruiser);
    screen.iAnswer = 0;
    StartCmd();
    EXPECT_EQ(field(1, 2, 3).size(), 1u);
    EXPECT_EQ(int(iAktuellerOrt), 1);
    EXPECT_EQ(int(iIndexAktuell), cruiser);
}

// If either the display is off or it is not a human's turn, planet 2 is taken without asking. With
// the display off the planet is only loaded, and iIndexAfterVoyage stays 0.
TEST_F(Launch, WithoutAHumanWatchingTheLowestNumberedPlanetInReachIsTaken) {
    struct Case {
        bool display, human;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "display " << c.display << " human " << c.human);
        screen.sLog.clear();
        world({{1000, 1000}, {1500, 1500}, {500, 1200}});
        bDisplay = c.display;
        bHumanTurn = c.human;
        const int cruiser = put(1, 1, otSpaceCruiser, 2, 3);
        select(1, cruiser);

        StartCmd();

        EXPECT_EQ(field(orbit(2), 1, 1).size(), 1u);
        EXPECT_EQ(int(iAktuellerOrt), orbit(2)); // also without display
        const QStringList expected =
            c.display ? QStringList{"Load", "bRepaint True", "Show"} : QStringList{"Load"};
        EXPECT_EQ(screen.sLog, expected);
        EXPECT_EQ(int(iIndexAfterVoyage), c.display ? int(at(orbit(2)).iPlanetReferenz(1, 1)) : 0);
        // Reset so the next case's check of 0 starts from a clean value.
        iIndexAfterVoyage = 0;
    }
}

// A ferry starting from an orbit arrives on the destination's surface, not in its orbit.
TEST_F(Launch, AFerryInAnOrbitTravelsToTheDestinationsSurface) {
    world({{1000, 1000}, {1400, 900}});
    const int ferry = put(orbit(1), 1, otFerry, 1, 1);
    select(orbit(1), ferry);

    StartCmd();

    EXPECT_EQ(where(2, otFerry).size(), 1u);
    EXPECT_EQ(where(orbit(2), otFerry).size(), 0u);
    EXPECT_EQ(int(iAktuellerOrt), 2);
}

TEST_F(Launch, ARocketInAnOrbitTravelsToTheDestinationsOrbit) {
    // Planet 3 lies 1201 farther on x, so planet 2 is the only destination.
    world({{1000, 1000}, {1200, 900}, {1201 + 1000, 900}});
    const int rocket = put(orbit(1), 1, otRocket, 1, 1);
    select(orbit(1), rocket);
    StartCmd();
    EXPECT_EQ(where(orbit(2), otRocket).size(), 1u);
    EXPECT_EQ(int(iAktuellerOrt), orbit(2));
}

// Every field but (2, 3) and the own (3, 1) is held by player 2. Both of those two fields are
// acceptable landing places.
TEST_F(Launch, LandingPutsAnyUnitOnARandomFreeOrOwnFieldOfThePlanetBelow) {
    world({{1000, 1000}}, {}, 3);
    // Every field but (2, 3) and (3, 1) held by another player; (3, 1) holds an own unit.
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            if (!(x == 2 && y == 3) && !(x == 3 && y == 1))
                put(1, 2, otSoldier, x, y);
    put(1, 1, otSoldier, 3, 1);
    const int man = put(orbit(1), 1, otMan, 2, 2);
    select(orbit(1), man);
    bDisplay = false;

    // The field the draws will give: the first acceptable pair of draws.
    const auto state = vb::RndState();
    // The loop replays the landing's draws: x and y each come from Int(Rnd * 3) + 1, drawn in
    // pairs until a pair hits an acceptable field. The saved state is then restored so LandCmd
    // gets the same draws.
    int ex = 0, ey = 0, draws = 0;
    while (ex == 0) {
        const int x = static_cast<int>(vb::Int(vb::Rnd() * 3.0f)) + 1;
        const int y = static_cast<int>(vb::Int(vb::Rnd() * 3.0f)) + 1;
        draws += 2;
        if ((x == 2 && y == 3) || (x == 3 && y == 1))
            ex = x, ey = y;
    }
    vb::SetRndState(state);

    LandCmd();

    EXPECT_EQ(field(1, ex, ey).back(), (std::pair<int, int>{1, otMan}));
    EXPECT_EQ(field(orbit(1), 2, 2).size(), 0u);
    // Exactly the counted draws are used, with none more.
    EXPECT_EQ(vb::RndState(), after(state, draws)); // no draw for a nebula
    EXPECT_EQ(int(iAktuellerOrt), orbit(1));        // without display the view stays
    EXPECT_TRUE(screen.sLog.isEmpty());
}

TEST_F(Launch, LandingWithTheDisplayOnMakesThePlanetTheCurrentLocation) {
    world({{1000, 1000}}, {{0, 0, 9000, 9000}});
    const int ferry = put(orbit(1), 1, otFerry, 2, 2);
    select(orbit(1), ferry);

    // With the display on, the planet is loaded and shown, and it becomes the current location.
    LandCmd();

    EXPECT_EQ(where(1, otFerry).size(), 1u);
    EXPECT_EQ(int(iAktuellerOrt), 1);
    EXPECT_EQ(screen.sLog, (QStringList{"bRepaint True", "Load", "Show"}));
    EXPECT_TRUE(recorder.boxes.empty()); // a landing never meets a nebula
}

TEST_F(Launch, LandIsRefusedOnAPlanetSurface) {
    world({{1000, 1000}});
    const int ferry = put(1, 1, otFerry, 2, 2);
    select(1, ferry);
    // A unit on a planet's surface cannot land: it stays and remains selected.
    LandCmd();
    EXPECT_EQ(field(1, 2, 2).size(), 1u);
    EXPECT_EQ(int(iIndexAktuell), ferry);
}

} // namespace
} // namespace orderstest
