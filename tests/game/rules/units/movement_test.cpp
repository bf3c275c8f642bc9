// The one-field move: refused moves, directions, costs and points, the lucky move,
// fights on the target, capture of cities and trade stations, and the redraw.
#include "game/rules/movement.h"
#include "game/rules/rangedAttack.h"
#include "game/rules/terraforming.h"
#include "tests/game/rules/units/unitsFixture.h"

#include <gmock/gmock.h>

using namespace modMain;
using modAnalysis::Bewegung;

namespace unitstest {
namespace {

using Movement = UnitRules;

// Each case is one refused move on the 8-by-8 map, whose fields run from 1 to 8. A move is refused
// when the code is 0 or 5, when nothing is selected, when the unit has no points, or when the step
// would leave the map. The test checks that the position, the points, both selection indices, the
// generator state and the log all stay as they were.
TEST_F(Movement, RefusedMovesChangeNothing) {
    struct Case {
        const char* name;
        int x, y, points, direction;
        bool selected;
    };
    // The codes follow the keypad table of the next test. On column 1, codes 1, 4 and 7 step to
    // column 0, and on row 8, codes 7, 8 and 9 step to row 9. Code 6 is a legal step from (4, 4),
    // so the "nothing selected" and "no points left" cases are refused only for the reason their
    // names give.
    const Case cases[] = {
        {"direction 0", 4, 4, 3, 0, true},       {"direction 5", 4, 4, 3, 5, true},
        {"nothing selected", 4, 4, 3, 6, false}, {"no points left", 4, 4, 0, 6, true},
        {"first column, 4", 1, 4, 3, 4, true},   {"first column, 1", 1, 4, 3, 1, true},
        {"first column, 7", 1, 4, 3, 7, true},   {"last row, 7", 4, 8, 3, 7, true},
        {"last row, 8", 4, 8, 3, 8, true},       {"last corner, 9", 8, 8, 3, 9, true},
        {"first row, 2", 4, 1, 3, 2, true},      {"last column, 3", 8, 4, 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(8);
        const int u = select(1, otTank, c.x, c.y, c.points);
        if (!c.selected)
            iIndexAktuell = 0;
        // A move that is carried out sets iIndexVorher to the unit, as the next test shows.
        // Starting from 0 makes the check below show that a refused move left it alone.
        iIndexVorher = 0;
        // A refused move must not draw. Comparing the generator state before and after proves that
        // no random number was used.
        const std::uint32_t state = vb::RndState();
        Bewegung(c.direction, true);
        EXPECT_EQ(at(u), (IntegerPunkt{c.x, c.y}));
        EXPECT_EQ(points(u), c.points);
        EXPECT_EQ(int(iIndexAktuell), c.selected ? u : 0);
        EXPECT_EQ(int(iIndexVorher), 0);
        EXPECT_EQ(vb::RndState(), state);
        EXPECT_TRUE(log.isEmpty()) << log.join(" | ").toStdString();
    }
}

TEST_F(Movement, DirectionsFollowTheNumericKeypad) {
    // Row i gives the x and y step for code i. For example, code 1 adds (-1, -1), code 8 adds (0,
    // +1) and code 9 adds (+1, +1). Rows 0 and 5 are zero because those codes name no step.
    const int offsets[10][2] = {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                {0, 0}, {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (int direction = 1; direction <= 9; ++direction) {
        // Code 5 is skipped because the test above already shows that it is refused.
        if (direction == 5)
            continue;
        make(8);
        put(1, otMan, 4, 4); // stays behind on the old field
        const int u = select(1, otTank, 4, 4, 3);
        Bewegung(direction);
        const IntegerPunkt target{4 + offsets[direction][0], 4 + offsets[direction][1]};
        EXPECT_EQ(at(u), target) << direction;
        // Lawn costs 1, so 3 points become 2 after every step.
        EXPECT_EQ(points(u), 2) << direction;
        EXPECT_EQ(int(iIndexAktuell), u) << "the moved unit keeps its index";
        EXPECT_EQ(int(iIndexVorher), u);
        // The target field was empty, so the tank is now the only record in its chain.
        EXPECT_EQ(chain(target.X, target.Y), std::vector<int>{u});
        EXPECT_TRUE(shown(u));
        EXPECT_EQ(chain(4, 4).size(), 1u);
        // The man placed first is left alone on (4, 4) and must be drawn now that the tank is
        // gone.
        EXPECT_TRUE(shown(chain(4, 4).front())) << "the field left behind still shows an object";
    }
}

// A code that names no step leaves the target on the unit's own field, and the move
// runs there: its cost is paid and the record joins its field again.
TEST_F(Movement, ACodeOutsideTheTableMovesOntoTheUnitsOwnField) {
    for (const int direction : {10, -1, 32767}) {
        SCOPED_TRACE(direction);
        make(8);
        const int u = select(1, otTank, 4, 4, 3);
        const int man = put(1, otMan, 4, 4);
        // The tank was placed first, so it heads the chain of (4, 4).
        ASSERT_EQ(chain(4, 4), (std::vector<int>{u, man}));
        // The log is cleared so that only calls made by the move itself remain.
        log.clear();
        Bewegung(direction, true);
        EXPECT_EQ(at(u), (IntegerPunkt{4, 4}));
        EXPECT_EQ(points(u), 2);
        // The move takes the tank out of its field's chain and links it in again at the end, so it
        // now comes after the man.
        EXPECT_EQ(chain(4, 4), (std::vector<int>{man, u}));
        EXPECT_TRUE(shown(u));
        EXPECT_EQ(int(iIndexAktuell), u);
        EXPECT_EQ(int(iIndexVorher), u);
        // The target and the field left are the same field here, so both closing redraws name (4,
        // 4).
        EXPECT_EQ(log.mid(log.size() - 2), QStringList({"ForegroundDisplayAtPosition(4, 4, False)",
                                                        "ForegroundDisplayAtPosition(4, 4, False)"}));
    }
}

TEST_F(Movement, ACostWithinThePointsIsPaid) {
    struct Case {
        const char* name;
        int type, terrain, points;
        int goods; // an ownerless object on the target, 0 for none
        int pointsAfter;
    };
    // The cost is points minus pointsAfter. Lawn costs 1, a hill 2 and a mountain 3. A street on
    // the mountain lowers the cost to 1. A bomber pays 1 on a mountain and on deep sea. A frigate
    // pays 1 on water and on a hill with a street. A settler pays 2 on a hill, so its 2 points
    // become 0.
    const Case cases[] = {
        {"lawn", otTank, tcLawn, 3, 0, 2},
        {"hill", otTank, tcHill, 3, 0, 1},
        {"mountain", otTank, tcMountain, 3, 0, 0},
        {"street on a mountain", otTank, tcMountain, 3, gcStreet, 2},
        {"both abilities on a mountain", otBomber, tcMountain, 7, 0, 6},
        {"both abilities on water", otBomber, tcDeepSea, 7, 0, 6},
        {"a ship on water", otFrigate, tcWater, 4, 0, 3},
        {"a ship on a hill with a street", otFrigate, tcHill, 4, gcStreet, 3},
        {"a person on a hill", otSettler, tcHill, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A frigate's map is water, so its own starting field is water.
        make(8, c.type == otFrigate ? tcWater : tcLawn);
        terrain(5, 4, c.terrain);
        // Colour 0 makes the street ownerless goods rather than a unit.
        if (c.goods)
            put(0, c.goods, 5, 4);
        const int u = select(1, c.type, 4, 4, c.points);
        const std::uint32_t state = vb::RndState();
        Bewegung(dirRight);
        EXPECT_EQ(at(u), (IntegerPunkt{5, 4}));
        EXPECT_EQ(points(u), c.pointsAfter);
        EXPECT_EQ(vb::RndState(), state) << "an ordinary move draws nothing";
    }
}

TEST_F(Movement, AFieldOfCostFourIsNeverEntered) {
    struct Case {
        const char* name;
        int type, terrain, points;
    };
    // The cases include a tank with 20 points and one with a single point. Even 20 points do not
    // pay for the field. With 1 point there is no lucky draw as in TooFewPointsMoveByLuck, and the
    // unit keeps its point.
    const Case cases[] = {
        {"a tank onto water, many points", otTank, tcWater, 20},
        {"a tank onto deep sea, one point", otTank, tcDeepSea, 1},
        {"a tank onto the second water", otTank, tcWater2, 3},
        {"a ship onto land", otFrigate, tcLawn, 4},
        {"a ship onto a mountain", otFrigate, tcMountain, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(8, c.type == otFrigate ? tcWater : tcLawn);
        terrain(5, 4, c.terrain);
        const int u = select(1, c.type, 4, 4, c.points);
        Bewegung(dirRight, true);
        EXPECT_EQ(at(u), (IntegerPunkt{4, 4}));
        EXPECT_EQ(points(u), c.points);
        // The move is shown, yet the log stays empty: a field of cost four leads to no redraw at
        // all.
        EXPECT_TRUE(log.isEmpty());
    }
}

TEST_F(Movement, ARiverOpensLandToShipsAndAStreetOrCityOpensWater) {
    make(8, tcWater);
    // Layer 1 holds the terrain code. OR-ing in the river bit marks a river on lawn, which lets
    // the frigate enter for 1 point, so 4 points become 3.
    planet->setIPlanet(5, 4, 1, tcLawn | byteRiverBit);
    const int ship = select(1, otFrigate, 4, 4, 4);
    Bewegung(dirRight);
    EXPECT_EQ(at(ship), (IntegerPunkt{5, 4}));
    EXPECT_EQ(points(ship), 3);

    make(8, tcWater);
    // The current colour is set to the city's owner before the city is placed.
    iAktuelleFarbe = 1;
    put(1, otCity, 5, 4); // an own city on water: cost 1 for land units
    // Only the tank's starting field is land. The target (5, 4) is water with the own city on it.
    terrain(4, 4, tcLawn);
    const int tank = select(1, otTank, 4, 4, 3);
    Bewegung(dirRight);
    EXPECT_EQ(at(tank), (IntegerPunkt{5, 4}));
    EXPECT_EQ(points(tank), 2);
}

TEST_F(Movement, TooFewPointsMoveByLuck) {
    // Cost 2 with 1 point: the draw is over 1 .. 1, so the unit always moves.
    for (const double draw : {0.0, 0.5, 0.99}) {
        make(8);
        terrain(5, 4, tcHill);
        const int u = select(1, otTank, 4, 4, 1);
        // NextRnd fixes the next value the generator returns, so the draw of the luck rule is
        // known in advance.
        NextRnd(draw);
        Bewegung(dirRight);
        EXPECT_EQ(at(u), (IntegerPunkt{5, 4})) << draw;
        EXPECT_EQ(points(u), 0) << draw;
    }
    // Cost 3 with 1 point: the unit moves on 1 of 1 .. 2, else it stays without points.
    struct Case {
        double draw;
        bool moves;
    };
    // Read as Int(Rnd * 2) + 1, a draw of 0.49 gives 0.98, which becomes 1, so the unit moves. A
    // draw of 0.5 gives 1.0, which becomes 2, so the unit stays.
    for (const Case c : {Case{0.0, true}, Case{0.49, true}, Case{0.5, false}, Case{0.99, false}}) {
        make(8);
        terrain(5, 4, tcMountain);
        const int u = select(1, otTank, 4, 4, 1);
        NextRnd(c.draw);
        Bewegung(dirRight, true);
        EXPECT_EQ(at(u), (c.moves ? IntegerPunkt{5, 4} : IntegerPunkt{4, 4})) << c.draw;
        // Whether the unit moves or not, a lucky attempt uses up all of its points.
        EXPECT_EQ(points(u), 0) << c.draw;
        if (!c.moves) {
            EXPECT_EQ(log, QStringList{"mInfoDarstellen"}) << "a refused move redraws nothing";
        }
        // The log is cleared each round so that the next refused case is checked from an empty
        // log.
        log.clear();
    }
}

TEST_F(Movement, MovingOntoOwnUnitsJoinsThemWithoutAFight) {
    const int own = put(1, otMusketry, 5, 4);
    const int u = select(1, otTank, 4, 4, 3);
    const std::uint32_t state = vb::RndState();
    Bewegung(dirRight);
    EXPECT_EQ(at(u), (IntegerPunkt{5, 4}));
    // Joining the own field adds the tank to the chain without removing anyone, so both records
    // stay there.
    EXPECT_THAT(chain(5, 4), ::testing::UnorderedElementsAre(own, u));
    EXPECT_TRUE(shown(u));
    // Only the arriving tank is drawn; the musketry under it is no longer shown.
    EXPECT_FALSE(shown(own));
    EXPECT_EQ(points(u), 2);
    EXPECT_EQ(vb::RndState(), state);
}

TEST_F(Movement, WinningAgainstTheOnlyEnemyMovesInWithNoPointsLeft) {
    const int enemy = put(2, otMan, 5, 4);
    const int u = select(1, otTank, 4, 4, 3);
    // A draw of 0.0 makes the tank win the fight.
    NextRnd(0.0);
    Bewegung(dirRight);
    EXPECT_FALSE(alive(enemy));
    EXPECT_EQ(at(u), (IntegerPunkt{5, 4}));
    EXPECT_EQ(int(iIndexAktuell), u);
    // On lawn the step would cost 1, yet after a won fight the unit moves in with no points at
    // all.
    EXPECT_EQ(points(u), 0);
}

TEST_F(Movement, AWinThatLeavesAnEnemyOnTheFieldStaysWithItsPoints) {
    // One of two enemy units, and the guard of an enemy city.
    iAktuelleFarbe = 2;
    put(2, otMan, 5, 4);
    put(2, otMan, 5, 4);
    put(2, otCity, 4, 5);
    const int guard = put(2, otMan, 4, 5);
    const int u = select(1, otTank, 4, 4, 3);
    NextRnd(0.0);
    Bewegung(dirRight);
    EXPECT_EQ(at(u), (IntegerPunkt{4, 4}));
    // Fighting one of two enemies costs nothing. The tank stays on its field with all 3 points,
    // and one enemy is left on (5, 4).
    EXPECT_EQ(points(u), 3);
    EXPECT_EQ(chain(5, 4).size(), 1u);

    NextRnd(0.0);
    // Code 8 adds 1 to y, so the tank attacks the city field (4, 5).
    Bewegung(dirUp);
    EXPECT_FALSE(alive(guard));
    EXPECT_EQ(at(u), (IntegerPunkt{4, 4}));
    EXPECT_EQ(points(u), 3);
    // The city itself survives the loss of its guard.
    EXPECT_TRUE(planet->IstStadt(4, 5));

    // The city is unguarded now: the next step takes it.
    Bewegung(dirUp);
    EXPECT_EQ(at(u), (IntegerPunkt{4, 5}));
    EXPECT_FALSE(planet->IstStadt(4, 5));
    EXPECT_EQ(points(u), 2);
}

TEST_F(Movement, EnemyCitiesAndTradeStationsAreTakenOffTheField) {
    iAktuelleFarbe = 2;
    put(2, otCity, 5, 4);
    put(0, gcStreet, 5, 4);
    put(2, otTradeStation, 5, 4);
    put(0, gcCastle, 5, 4);
    iAktuelleFarbe = 1;
    // The own trade station stands on the same field as the enemy's city and station. It must
    // survive the capture.
    const int ownStation = put(1, otTradeStation, 5, 4);
    EXPECT_EQ(int(planet->iNumberOfCities), 1);
    EXPECT_EQ(int(planet->iNumberOfTSs), 2);
    const int u = select(1, otTank, 4, 4, 3);
    // The running point totals of both colours are read before the move, so the change can be
    // checked afterwards.
    const double before2 = running(2);
    const double before1 = running(1);
    Bewegung(dirRight);
    EXPECT_EQ(at(u), (IntegerPunkt{5, 4}));
    EXPECT_EQ(points(u), 2);
    EXPECT_EQ(int(planet->iNumberOfCities), 0);
    EXPECT_EQ(int(planet->iNumberOfTSs), 1);
    EXPECT_TRUE(planet->cllTradeStations.Contains(QString::number(ownStation)));
    EXPECT_TRUE(planet->bIsStreet(5, 4));
    EXPECT_TRUE(planet->bIsFortress(5, 4));
    // Only the enemy's total drops by 100. The attacker's total is unchanged.
    EXPECT_DOUBLE_EQ(running(2), before2 - 100);
    EXPECT_DOUBLE_EQ(running(1), before1);
    // The four records left are the street, the castle, the own station and the tank.
    EXPECT_EQ(chain(5, 4).size(), 4u);
}

TEST_F(Movement, LosingTheFightRemovesTheUnitAndRedrawsBothFields) {
    // No draw is set, because a man never wins a fight against the tank.
    put(2, otTank, 5, 4);
    const int u = select(1, otMan, 4, 4, 2);
    Bewegung(dirRight, true);
    EXPECT_FALSE(alive(u));
    // The destroyed unit is no longer selected.
    EXPECT_EQ(int(iIndexAktuell), 0);
    ASSERT_GE(log.size(), 2);
    // The target field is redrawn first and the field left behind second, as in a successful move.
    EXPECT_EQ(log.mid(log.size() - 2), QStringList({"ForegroundDisplayAtPosition(5, 4, False)",
                                                    "ForegroundDisplayAtPosition(4, 4, False)"}));
}

TEST_F(Movement, AShownMoveRefreshesTheViewsAndRedrawsBothFields) {
    const int u = select(1, otTank, 4, 4, 3);
    // The click position is set to the unit's field for the first move.
    iKlickX = 4;
    iKlickY = 4;
    Bewegung(dirRight, true);
    EXPECT_EQ(log, QStringList({"OrtElementeDarstellen(4, 4, 1, 0)", "mInfoDarstellen",
                                "ForegroundDisplayAtPosition(5, 4, False)",
                                "ForegroundDisplayAtPosition(4, 4, False)"}));
    log.clear();
    iKlickX = 6;
    Bewegung(dirRight, true);
    // In the second round the click field (6, 4) is also the target. The redraws again name the
    // target first and the field left second.
    EXPECT_EQ(log, QStringList({"OrtElementeDarstellen(6, 4, 1, 0)", "mInfoDarstellen",
                                "ForegroundDisplayAtPosition(6, 4, False)",
                                "ForegroundDisplayAtPosition(5, 4, False)"}));
    // Two lawn steps cost 1 each, so 3 points become 1.
    EXPECT_EQ(points(u), 1);
}

TEST_F(Movement, ASilentMoveShowsNothing) {
    put(2, otMan, 5, 4);
    const int u = select(1, otTank, 4, 4, 3);
    iKlickX = 4;
    iKlickY = 4;
    NextRnd(0.0);
    // This move includes a won fight, and with false the fight also logs nothing.
    Bewegung(dirRight, false);
    EXPECT_EQ(at(u), (IntegerPunkt{5, 4}));
    EXPECT_TRUE(log.isEmpty()) << log.join(" | ").toStdString();
}

TEST_F(Movement, ASelectionThatNamesNoObjectGivesNoOrder) {
    // A removed unit's index, and a selection on a location not filled yet.
    bDisplay = true;
    terrain(4, 4, tcHill);
    const int u = select(1, otSettler, 4, 4, 2);
    const int enemy = put(2, otMan, 5, 5);
    // DelMm removes the settler, but iIndexAktuell still holds its old index.
    planet->DelMm(u);
    const std::uint32_t state = vb::RndState();
    modAnalysis::Bewegung(dirRight, true);
    modAnalysis::BewegungFernkampf(5, 5, true);
    modAnalysis::PerformTerraforming('M');
    // A fight whose attacker index names a removed unit returns byteFightNone.
    EXPECT_EQ(int(modAnalysis::Kampf(5, 5, u, 1000, true, false)), byteFightNone);
    EXPECT_TRUE(alive(enemy));
    EXPECT_EQ(int(planet->byteGetPlanetBackground(4, 4)), tcHill);
    EXPECT_EQ(vb::RndState(), state);

    // Location 2 is emptied, so index 3 names no object there.
    Planeten(2).reset();
    iAktuellerOrt = 2;
    iIndexAktuell = 3;
    EXPECT_NO_THROW(modAnalysis::Bewegung(dirRight, true));
    EXPECT_NO_THROW(modAnalysis::BewegungFernkampf(1, 1, true));
    EXPECT_NO_THROW(modAnalysis::PerformTerraforming('T'));
    EXPECT_TRUE(Planeten(2) != nullptr) << "the empty location is filled with an empty planet";
    EXPECT_TRUE(log.isEmpty()) << log.join(" | ").toStdString();
}

} // namespace
} // namespace unitstest
