// The planet voyage: arrival fields, the nebula test of a route and the loss of a
// craft, and the destination picked from the planet screen's list.
#include "game/rules/voyage.h"
#include "tests/game/rules/orders/ordersFixture.h"

namespace orderstest {
namespace {

using namespace modMain;
using modAnalysis::bFogOnRoute;
using modAnalysis::MakePlanetVoyage;

using Voyage = OrdersTest;

// Each case shifts the nebula 500 left and 500 up before testing it against the box spanned by the
// two planets, and edges that only touch do not count. For "right edge on xmin", 1200 - 500 = 700
// and 700 + 300 = 1000, which is exactly the box's left edge, so the route is clear.
TEST_F(Voyage, ANebulaMeetsTheRouteBoxWhenMovedFiveHundredUpAndLeft) {
    struct Case {
        const char* name;
        Position a, b;
        Nebula nebula;
        bool meets;
    };
    const Case cases[] = {
        // Moved to 900..1200 x 1100..1400 it meets the box 1000..2000 x 1000..1500.
        {"overlapping", {1000, 1000}, {2000, 1500}, {1400, 1600, 300, 300}, true},
        {"right edge on xmin", {1000, 1000}, {2000, 1500}, {1200, 1600, 300, 300}, false},
        {"left edge on xmax", {1000, 1000}, {2000, 1500}, {2500, 1600, 300, 300}, false},
        {"bottom edge on ymin", {1000, 1000}, {2000, 1500}, {1400, 1200, 300, 300}, false},
        {"top edge on ymax", {1000, 1000}, {2000, 1500}, {1400, 2000, 300, 300}, false},
        {"unmoved it would meet", {1000, 1000}, {2000, 1500}, {1000, 1000, 400, 400}, false},
        {"same x, nebula across it", {1000, 1000}, {1000, 3000}, {1400, 2000, 200, 300}, true},
        {"same x, nebula beside it", {1000, 1000}, {1000, 3000}, {1500, 2000, 200, 300}, false},
        {"planets in reverse order", {2000, 1500}, {1000, 1000}, {1400, 1600, 300, 300}, true},
    };
    // For "same x, nebula across it" the box is the line x = 1000, y 1000..3000. The shifted
    // nebula spans 900..1100 and crosses it. Beside it, the nebula spans 1000..1200 and only
    // touches it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The far first nebula sits away from both planets, so only the case's own nebula can meet
        // the route.
        world({c.a, c.b}, {{30000, 30000, 1, 1}, c.nebula});
        // Rnd(0) repeats the number just drawn, so lostIfMeets is the outcome of the single draw
        // bFogOnRoute would make from this state. Restoring the state lets that same draw happen
        // inside the call.
        const auto state = vb::RndState();
        vb::Rnd();
        const bool lostIfMeets = static_cast<int>(vb::Int(vb::Rnd(0) * 3.0f)) + 1 == 1;
        vb::SetRndState(state);

        const bool lost = bFogOnRoute(1, 2);

        EXPECT_EQ(vb::RndState(), c.meets ? after(state, 1) : state); // one draw only when met
        // Int(Rnd * 3) + 1 lies in 1..3, and the craft is lost only on 1, and only if the nebula
        // met the route.
        EXPECT_EQ(lost, c.meets && lostIfMeets);
    }
}

// Shifted by 500, the three nebulae lie at 1000..1100, 1100..1200 and 1500..1550 on both axes. All
// three fall inside the box 1000..2000, yet the state advances by exactly one draw.
TEST_F(Voyage, OneDrawDecidesHoweverManyNebulaeMeetTheRoute) {
    world({{1000, 1000}, {2000, 2000}},
          {{1500, 1500, 100, 100}, {1600, 1600, 100, 100}, {2000, 2000, 50, 50}});
    for (bool expectLost : {true, false}) {
        // fogState searches seeds until the next draw gives the wanted outcome, so both the lost
        // and the safe branch are checked.
        const auto s = fogState(expectLost);
        vb::SetRndState(s);
        EXPECT_EQ(bFogOnRoute(1, orbit(2)), expectLost);
        EXPECT_EQ(vb::RndState(), after(s, 1));
    }
}

// The nebula covers the whole galaxy even after the shift, so the unchanged generator state shows
// that no draw is made at all for these routes.
TEST_F(Voyage, ARouteBetweenAPlanetAndItsOwnOrbitIsNeverLost) {
    world({{1000, 1000}, {2000, 2000}}, {{0, 0, 9000, 9000}});
    const auto state = vb::RndState();
    EXPECT_FALSE(bFogOnRoute(1, orbit(1)));
    EXPECT_FALSE(bFogOnRoute(orbit(2), 2));
    EXPECT_EQ(vb::RndState(), state);
}

// A message box appears only when the voyage is displayed, it is a human turn, and the player kind
// at index 0 is hot seat. Every other case loses the craft silently.
TEST_F(Voyage, ACraftLostInANebulaIsRemovedAndOnlyAWatchingHumanIsTold) {
    struct Case {
        bool display, human;
        int kind;
        bool told;
    };
    const Case cases[] = {
        {true, true, byteHotSeat, true},
        {false, true, byteHotSeat, false},
        {true, false, byteHotSeat, false},
        {true, true, 4, false}, // a computer colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.display << c.human << c.kind);
        recorder.boxes.clear();
        redraws.fields.clear();
        // Shifted, the nebula spans 1000..1500 on both axes and so meets the route box 1000..2000.
        world({{1000, 1000}, {2000, 2000}}, {{1500, 1500, 500, 500}});
        bDisplay = c.display;
        bHumanTurn = c.human;
        bytePlayerKind(0) = c.kind;
        const int cruiser = put(orbit(1), 1, otSpaceCruiser, 2, 5);
        select(orbit(1), cruiser);
        // A nonzero previous index makes its reset to 0 visible.
        iIndexVorher = cruiser;
        vb::SetRndState(fogState(true));
        // The lost cruiser must take its value out of colour 1's running points.
        const double before = Economy->dRunningTotalPoints(1);

        EXPECT_FALSE(MakePlanetVoyage(orbit(2), c.display));

        EXPECT_TRUE(where(orbit(1), otSpaceCruiser).empty());
        EXPECT_TRUE(where(orbit(2), otSpaceCruiser).empty());
        EXPECT_LT(Economy->dRunningTotalPoints(1), before);
        EXPECT_EQ(int(iIndexAktuell), 0);
        EXPECT_EQ(int(iIndexVorher), 0);
        EXPECT_EQ(int(iAktuellerOrt), orbit(1));
        EXPECT_EQ(int(iIndexAfterVoyage), 0);
        if (c.told) {
            ASSERT_EQ(recorder.boxes.size(), 1u);
            EXPECT_EQ(recorder.boxes[0].prompt, "Space craft destroyed in space fog.");
            EXPECT_EQ(recorder.boxes[0].title, "Space incident:");
            EXPECT_EQ(recorder.boxes[0].buttons, ui::vbInformation + ui::vbOKOnly);
        } else {
            EXPECT_TRUE(recorder.boxes.empty());
        }
        using Fields = std::vector<std::tuple<int, int, int>>;
        // The vacated field (2, 5) is redrawn with flag 0 only when the voyage is displayed.
        const Fields expected = c.display ? Fields{{2, 5, 0}} : Fields{};
        EXPECT_EQ(redraws.fields, expected); // the vacated field
    }
}

TEST_F(Voyage, ASafeVoyageMovesTheRecordToTheOrbitsFirstFreeField) {
    world({{1000, 1000}, {2000, 2000}}, {{1500, 1500, 500, 500}}, 3);
    // An enemy rocket occupies (1, 1) of the destination orbit of side 3. The cruiser therefore
    // arrives at (1, 2), the next field along y, and not at (2, 1).
    put(orbit(2), 2, otRocket, 1, 1);
    const int cruiser = put(orbit(1), 1, otSpaceCruiser, 3, 3, otMan);
    // The cargo is written through a copy of the record, so the test can check that cargo and crew
    // travel with the craft.
    MoImobil r = at(orbit(1)).mmPlanetobjekte(cruiser);
    r.iCargo(1) = 100 + otSoldier;
    r.iCargoAmount(1) = 100;
    at(orbit(1)).setMmPlanetobjekte(cruiser, r);
    // A fuel level of 3 before leaving contrasts with the 20 the craft has on arrival.
    at(orbit(1)).SetGetankt(cruiser, 3);
    select(orbit(1), cruiser);
    const auto s = fogState(false);
    vb::SetRndState(s);

    EXPECT_TRUE(MakePlanetVoyage(orbit(2), true));

    EXPECT_EQ(vb::RndState(), after(s, 1)); // the fog draw only
    const clsPlanet& o = at(orbit(2));
    const int k = o.iPlanetReferenz(1, 2);
    ASSERT_NE(k, 0);
    const MoImobil arrived = o.mmPlanetobjekte(k);
    EXPECT_EQ(int(arrived.byteTyp), otSpaceCruiser);
    EXPECT_EQ(int(arrived.iCrew), otMan);
    EXPECT_EQ(int(arrived.iCargo(1)), 100 + otSoldier);
    EXPECT_EQ(int(arrived.iCargoAmount(1)), 100);
    EXPECT_EQ(int(o.GetGetankt(k)), 20); // placed afresh with full fuel
    EXPECT_EQ(int(arrived.byteSpaceRange), 7);
    EXPECT_EQ(int(iIndexAfterVoyage), k);
    EXPECT_EQ(int(iIndexAktuell), 0);
    EXPECT_EQ(int(iAktuellerOrt), orbit(1)); // the callers change the location
    // The departure field is redrawn and the arrival field is drawn as a view of the destination
    // orbit.
    EXPECT_EQ(redraws.fields, (std::vector<std::tuple<int, int, int>>{{3, 3, 0}}));
    EXPECT_EQ(redraws.views, (std::vector<std::tuple<int, int, int>>{{1, 2, orbit(2)}}));
}

// Colour 3 soldiers hold every field of the 2×2 surface, so every random pick of a landing field
// fails. The route lies inside a nebula, yet no fog draw follows the refusal.
TEST_F(Voyage, APlanetHeldEverywhereByAnotherPlayerRefusesAfterAHundredTries) {
    world({{1000, 1000}, {1100, 1100}}, {{0, 0, 9000, 9000}}, 2);
    for (int x = 1; x <= 2; ++x)
        for (int y = 1; y <= 2; ++y)
            put(2, 3, otSoldier, x, y);
    // A ferry is used because a ferry's destination is the planet surface, not the orbit.
    const int ferry = put(orbit(1), 1, otFerry, 1, 1);
    select(orbit(1), ferry);
    const auto state = vb::RndState();

    EXPECT_FALSE(MakePlanetVoyage(2, true));

    EXPECT_EQ(vb::RndState(), after(state, 200)); // two draws a try, no fog draw
    EXPECT_EQ(field(orbit(1), 1, 1), (std::vector<std::pair<int, int>>{{1, otFerry}}));
    EXPECT_EQ(int(iIndexAktuell), ferry);
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_TRUE(redraws.fields.empty());
}

// On an orbit the occupied fields are checked without random picks. With every field holding a
// castle, the voyage is refused and the generator state stays the same.
TEST_F(Voyage, AnOrbitHeadedEverywhereByOthersRefusesWithoutADraw) {
    world({{1000, 1000}, {1100, 1100}}, {}, 2);
    for (int x = 1; x <= 2; ++x)
        for (int y = 1; y <= 2; ++y)
            put(orbit(2), 0, gcCastle, x, y);
    const int cruiser = put(orbit(1), 1, otSpaceCruiser, 1, 1);
    select(orbit(1), cruiser);
    const auto state = vb::RndState();
    EXPECT_FALSE(MakePlanetVoyage(orbit(2), true));
    EXPECT_EQ(vb::RndState(), state);
    EXPECT_EQ(int(iIndexAktuell), cruiser);
}

TEST_F(Voyage, WithoutASelectedUnitNothingMoves) {
    world({{1000, 1000}, {1100, 1100}});
    put(orbit(1), 1, otSpaceCruiser, 1, 1);
    // Index 0 means no unit is selected, so nothing moves and no number is drawn.
    select(orbit(1), 0);
    const auto state = vb::RndState();
    EXPECT_FALSE(MakePlanetVoyage(2, true));
    EXPECT_EQ(vb::RndState(), state);
    EXPECT_EQ(where(orbit(1), otSpaceCruiser).size(), 1u);
    EXPECT_TRUE(where(2, otSpaceCruiser).empty());
}

TEST_F(Voyage, ADestinationWithAFullObjectTableKeepsTheUnitWhereItWas) {
    world({{1000, 1000}, {1100, 1100}});
    clsPlanet& full = at(orbit(2));
    // Filling the destination's object table with iMaxObjects records leaves no index for the
    // arriving cruiser.
    for (int i = 0; i < clsPlanet::iMaxObjects; ++i)
        put(orbit(2), 1, otMan, 1, 1);
    const int cruiser = put(orbit(1), 1, otSpaceCruiser, 4, 5);
    select(orbit(1), cruiser);
    recorder.boxes.clear();

    EXPECT_FALSE(MakePlanetVoyage(orbit(2), false));

    EXPECT_EQ(where(orbit(1), otSpaceCruiser), (std::vector<std::pair<int, int>>{{4, 5}}));
    EXPECT_EQ(at(orbit(1)).iPlanetReferenz(4, 5), cruiser); // not even moved along its chain
    EXPECT_EQ(full.iFreeIndexCount(), 0);
    // The player is told once why the unit did not go.
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_TRUE(recorder.boxes[0].prompt.startsWith("No new item can be placed here."));

    // A computer player's voyage is refused without a word.
    recorder.boxes.clear();
    select(orbit(1), cruiser);
    // With bHumanTurn false, the same refusal shows no message box.
    bHumanTurn = false;
    EXPECT_FALSE(MakePlanetVoyage(orbit(2), false));
    bHumanTurn = true;
    EXPECT_EQ(where(orbit(1), otSpaceCruiser), (std::vector<std::pair<int, int>>{{4, 5}}));
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(Voyage, ThePickedDestinationIsTheOrbitOrForAFerryTheSurface) {
    struct Case {
        int kind;
        bool surface;
    };
    for (const Case c : {Case{otFerry, true}, Case{otRocket, false}}) {
        SCOPED_TRACE(int(c.kind));
        screen.sLog.clear();
        world({{1000, 1000}, {1100, 1100}, {1200, 1200}});
        const int unit = put(orbit(1), 1, c.kind, 1, 1);
        select(orbit(1), unit);
        // The list entries map to planets, so entry 2 picks planet 3. The ferry lands on its
        // surface; the rocket goes to its orbit.
        iVoyageTargets(1) = 2;
        iVoyageTargets(2) = 3;

        modAnalysis::PlanetVoyageChosen(2);

        const int target = c.surface ? 3 : orbit(3);
        EXPECT_EQ(where(target, c.kind).size(), 1u);
        EXPECT_EQ(int(iAktuellerOrt), target);
        // The screen is loaded and then shown for the new location, which has become the current
        // one.
        EXPECT_EQ(screen.sLog, (QStringList{"Load", "Show"}));
    }
}

TEST_F(Voyage, AnEntryOutsideTheDestinationsDoesNothing) {
    world({{1000, 1000}, {1100, 1100}});
    const int unit = put(orbit(1), 1, otRocket, 1, 1);
    select(orbit(1), unit);
    iVoyageTargets(1) = 2;
    // Only entry 1 is filled here. Entries 0, 2 and 31 lead nowhere: the selection stays and the
    // screen is never loaded.
    for (int j : {0, 2, 31}) {
        modAnalysis::PlanetVoyageChosen(j);
        EXPECT_EQ(int(iIndexAktuell), unit);
    }
    EXPECT_TRUE(screen.sLog.isEmpty());
}

} // namespace
} // namespace orderstest
