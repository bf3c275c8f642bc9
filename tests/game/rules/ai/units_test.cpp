#include "tests/game/rules/ai/aiFixture.h"

using namespace modMain;
using namespace modAI;

namespace aitest {
namespace {

class UnitOrders : public AIWorld {
protected:
    void SetUp() override {
        AIWorld::SetUp();
        turn.colour = 2;
        bHumanTurn = false;
    }
    // A unit of colour 2 with its points and target.
    int unit(int type, int x, int y, int points, int tx = 0, int ty = 0, bool reached = true) {
        const int u = put(2, type, x, y);
        planet->SetGetankt(u, points);
        setTarget(u, tx, ty, reached);
        return u;
    }
    void summaries() {
        MakePlanetColorStructure(iAktuellerOrt);
        AIEnemyList(turn);
    }
    AITurn turn;
};

TEST_F(UnitOrders, MovementWalksNextToTheTargetThenArrives) {
    // Two fields away in x and one in y: one diagonal step, then arrived.
    const int u = unit(otTank, 3, 3, 5, 5, 4, false);
    AIMovement(turn);
    EXPECT_EQ(at(u).X, 4);
    EXPECT_EQ(at(u).Y, 4);
    EXPECT_TRUE(rec(u).bPlaced);
    EXPECT_EQ(iIndexAktuell, u);
    EXPECT_EQ(planet->GetGetankt(u), 4);

    // A unit that never had a target walks toward field (0, 0) and arrives on (1, 1);
    // one that would have to leave the map on the way stops at its edge, travelling.
    const int v = unit(otTank, 3, 3, 9, 0, 0, false);
    const int edge = unit(otTank, 6, 3, 9, 0, 0, false);
    AIMovement(turn);
    EXPECT_EQ(at(v).X, 1);
    EXPECT_EQ(at(v).Y, 1);
    EXPECT_TRUE(rec(v).bPlaced);
    EXPECT_EQ(at(edge).X, 4);
    EXPECT_EQ(at(edge).Y, 1);
    EXPECT_FALSE(rec(edge).bPlaced);
    EXPECT_EQ(planet->GetGetankt(edge), 7);
    planet->DelMm(edge);

    // Out of points: stays travelling, no order.
    const int w = unit(otTank, 8, 8, 0, 1, 8, false);
    iIndexAktuell = 0;
    AIMovement(turn);
    EXPECT_EQ(at(w).X, 8);
    EXPECT_FALSE(rec(w).bPlaced);
    EXPECT_EQ(iIndexAktuell, 0);
}

TEST_F(UnitOrders, ABlockedStepEndsTheUnitsMovement) {
    // A tank cannot enter water: the step is refused, the loop ends, the target stays.
    for (int y = 1; y <= 10; ++y)
        planet->setIPlanet(6, y, 1, tcDeepSea);
    const int u = unit(otTank, 5, 5, 5, 9, 5, false);
    AIMovement(turn);
    EXPECT_EQ(at(u).X, 5);
    EXPECT_FALSE(rec(u).bPlaced);
    EXPECT_EQ(rec(u).iReserve1, 9);
    ExpectWorldConsistent("after a blocked move");
}

TEST_F(UnitOrders, VehiclesChaseTheFieldOfARandomEnemyUnit) {
    war(1, 2);
    const int enemy = put(1, otSettler, 7, 8);
    const int tank = unit(otTank, 2, 2, 5);
    const int man = unit(otMan, 3, 2, 5);
    summaries();
    ASSERT_EQ(turn.enemies, std::vector<int>{1});
    // Tank: Round = 1, enemy draw, Round = 1, unit draw. The man draws only the first two.
    vb::SetRndState(StateWhere(6, [](const std::vector<float>& r) { return r[0] > 0.5f && r[2] > 0.5f; }));
    AIEnemyTargets(turn);
    EXPECT_EQ(rec(tank).iReserve1, 7);
    EXPECT_EQ(rec(tank).iReserve2, 8);
    EXPECT_FALSE(rec(tank).bPlaced);
    EXPECT_TRUE(rec(man).bPlaced); // persons never chase
    EXPECT_EQ(rec(man).iReserve1, 0);

    // The target is the field, not the unit: five points take the tank diagonally to
    // (7, 7), still travelling; next visit it is next to the field and arrives.
    planet->DelMm(enemy);
    AIMovement(turn);
    EXPECT_EQ(at(tank).X, 7);
    EXPECT_EQ(at(tank).Y, 7);
    EXPECT_EQ(rec(tank).iReserve1, 7);
    EXPECT_EQ(rec(tank).iReserve2, 8);
    EXPECT_FALSE(rec(tank).bPlaced);
    planet->SetGetankt(tank, 3);
    AIMovement(turn);
    EXPECT_EQ(at(tank).Y, 7);
    EXPECT_TRUE(rec(tank).bPlaced);
}

TEST_F(UnitOrders, AnEnemyWithoutUnitsHereIsNoTarget) {
    war(1, 2);
    const int tank = unit(otTank, 2, 2, 5);
    summaries();
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        vb::SetRndState(seed);
        AIEnemyTargets(turn);
        AIRangedAttacks(turn);
    }
    EXPECT_TRUE(rec(tank).bPlaced);
    EXPECT_EQ(planet->GetGetankt(tank), 5); // no shot was fired
}

TEST_F(UnitOrders, ResourceTargetsGoToTheNearestOfThreeDrawnDeposits) {
    const int gold = put(0, gcGold, 9, 9);
    const int wood = put(0, gcBestWood, 3, 4);
    const int tank = unit(otTank, 2, 2, 5);
    summaries(); // no enemy: vehicles look for resources too
    // r = 1; the three tries draw gold, wood, gold: wood is nearer.
    vb::SetRndState(StateWhere(4, [](const std::vector<float>& r) {
        return Draw(r[0], 10) == 1 && Draw(r[1], 2) == 1 && Draw(r[2], 2) == 2 && Draw(r[3], 2) == 1;
    }));
    AIResourceTargets(turn);
    EXPECT_EQ(rec(tank).iReserve1, 3);
    EXPECT_EQ(rec(tank).iReserve2, 4);
    EXPECT_FALSE(rec(tank).bPlaced);
    (void)gold;
    (void)wood;

    // A travelling unit is not given a new target.
    vb::SetRndState(
        StateWhere(4, [](const std::vector<float>& r) { return Draw(r[0], 10) == 1 && Draw(r[1], 2) == 1; }));
    AIResourceTargets(turn);
    EXPECT_EQ(rec(tank).iReserve1, 3);

    // While there is an enemy, vehicles draw nothing here.
    war(1, 2);
    setTarget(tank, 0, 0, true);
    summaries();
    const std::uint32_t st = vb::RndState();
    AIResourceTargets(turn);
    EXPECT_EQ(vb::RndState(), st);
    EXPECT_TRUE(rec(tank).bPlaced);
}

TEST_F(UnitOrders, NoDepositsNoResourceTarget) {
    const int man = unit(otMan, 2, 2, 5);
    summaries();
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        vb::SetRndState(seed);
        AIResourceTargets(turn);
    }
    EXPECT_TRUE(rec(man).bPlaced);
    EXPECT_EQ(rec(man).iReserve1, 0);
}

TEST_F(UnitOrders, RangedAttacksOnlyWithAnEnemyInRadarRange) {
    const int enemy = put(1, otTank, 4, 2);
    const int bomber = unit(otRocket, 2, 2, 5); // range 3
    // At peace: the radar is filled, no shot.
    summaries();
    AIRangedAttacks(turn);
    ASSERT_TRUE(turn.radar);
    EXPECT_EQ(planet->GetGetankt(bomber), 5);
    // At war: the bomber fires (a shot uses up all points).
    war(1, 2);
    summaries();
    AIRangedAttacks(turn);
    EXPECT_EQ(planet->GetGetankt(bomber), 0);
    EXPECT_EQ(iIndexAktuell, bomber);
    (void)enemy;
    ExpectWorldConsistent("after a shot");
}

TEST_F(UnitOrders, FoundingOnPlanetsOnly) {
    nameList(2, "Delta");
    const int settler = unit(otSettler, 5, 5, 3);
    vb::SetRndState(StateWhere(1, [](const std::vector<float>& r) { return Draw(r[0], 10) == 1; }));
    AIFounding(turn);
    EXPECT_EQ(planet->cllCities.Count(), 1);
    EXPECT_EQ(planet->cllCities.Item(1)->imFarbe, 2);
    EXPECT_EQ(iColorStructureCount(2), 1);
    (void)settler;
    ExpectWorldConsistent("after founding");

    // In the orbit view no draw is made.
    iAktuellerOrt = 2;
    Planeten(2)->AddMm(modAnalysis::mmFill(2, otSettler, 0), 1, 1);
    const std::uint32_t st = vb::RndState();
    AIFounding(turn);
    EXPECT_EQ(vb::RndState(), st);
    EXPECT_EQ(Planeten(2)->cllCities.Count(), 0);
}

TEST_F(UnitOrders, TerraformingUsesUpTheUnitsPoints) {
    const int settler = unit(otSettler, 5, 5, 3);
    const int tools = unit(otTools, 6, 6, 3);
    MakePlanetColorStructure(1);
    // Settler r = 5: nothing; tools 2: nothing.
    vb::SetRndState(
        StateWhere(2, [](const std::vector<float>& r) { return Draw(r[0], 10) == 5 && Draw(r[1], 3) == 2; }));
    AITerraforming(turn);
    EXPECT_EQ(planet->GetGetankt(settler), 3);
    EXPECT_EQ(planet->GetGetankt(tools), 3);
    // Settler r = 1: a street; tools 1: a fortress; each order takes all points.
    vb::SetRndState(StateWhere(4, [](const std::vector<float>& r) { return Draw(r[0], 10) == 1; }));
    AITerraforming(turn);
    EXPECT_EQ(planet->GetGetankt(settler), 0);
    ExpectWorldConsistent("after terraforming");
}

TEST_F(UnitOrders, ALandingReturnsTheScreensToTheLocationBeingPlayed) {
    bDisplay = true;
    iAktuellerOrt = 2;
    vb::Integer rocket = 0;
    ASSERT_TRUE(Planeten(2)->AddMm(modAnalysis::mmFill(2, otRocket, otCosmonaut), 1, 1, rocket));
    Planeten(2)->SetGetankt(rocket, 5);
    MakePlanetColorStructure(2);
    vb::SetRndState(StateWhere(1, [](const std::vector<float>& r) { return Draw(r[0], 10) == 1; }));
    AILandAndLaunch(turn);
    EXPECT_EQ(iAktuellerOrt, 2);
    EXPECT_EQ(Planeten(2)->iPlanetReferenz(1, 1), 0); // the rocket has landed
    MakePlanetColorStructure(1);
    EXPECT_EQ(iColorStructureCount(2), 1);
    // The map repaints once the screens are shown again (a loaded screen repaints
    // anyway).
    EXPECT_EQ(aiScreen.log,
              (QStringList{QStringLiteral("Unload frmPlanet@2"), QStringLiteral("Unload frmLocation@2"),
                           QStringLiteral("Show frmPlanet@2"), QStringLiteral("Show frmLocation@2"),
                           QStringLiteral("bRepaint=1")}));
    ExpectWorldConsistent("after landing");
}

} // namespace
} // namespace aitest
