// Terraforming: the terrain orders, streets, fortresses and demolition, their draw
// and cost, and what a shown order shows.
#include "game/rules/terraforming.h"
#include "tests/game/rules/units/unitsFixture.h"

using namespace modMain;
using modAnalysis::PerformTerraforming;

namespace unitstest {
namespace {

using Terraforming = UnitRules;

constexpr double kSuccess = 0.2; // Int(Rnd * 2) + 1 = 1
// Read the same way, Int(0.7 * 2) + 1 gives 2.
constexpr double kFailure = 0.7;

// The state after exactly one draw from state s.
std::uint32_t afterOneDraw(std::uint32_t s) {
    vb::SetRndState(s);
    vb::Rnd();
    const std::uint32_t after = vb::RndState();
    // The old state is restored so that the value chosen with NextRnd still comes next for the
    // order being tested.
    vb::SetRndState(s);
    return after;
}

// Each case runs once with a successful draw and once with a failed one. Either way the settler's
// 2 points are spent and exactly one draw is made. Under 'T', hills and mountains get a mine, lawn
// and land are farmed, and forests are cleared.
TEST_F(Terraforming, SettlerTerrainOrders) {
    struct Case {
        int key, before, after;
    };
    const Case cases[] = {
        {'M', tcHill, tcHillMine},
        {'M', tcMountain, tcMountainMine},
        {'I', tcLawn, tcLawnFarmed},
        {'I', tcTundra, tcTundraFarmed},
        {'I', tcMixedLand, tcMixedLandFarmed},
        {'I', tcConiferLand, tcConiferLandFarmed},
        {'I', tcGreeneryLand, tcGreeneryLandFarmed},
        {'G', tcMixedForest, tcMixedLand},
        {'G', tcConiferForest, tcConiferLand},
        {'G', tcGreeneryForest, tcGreeneryLand},
        {'T', tcHill, tcHillMine},
        {'T', tcMountain, tcMountainMine},
        {'T', tcLawn, tcLawnFarmed},
        {'T', tcGreeneryLand, tcGreeneryLandFarmed},
        {'T', tcGreeneryForest, tcGreeneryLand},
        {'T', tcConiferForest, tcConiferLand},
    };
    for (const Case& c : cases) {
        for (const bool success : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << char(c.key) << " on " << c.before << (success ? " success" : " failure"));
            make(8);
            terrain(3, 3, c.before);
            const int u = select(1, otSettler, 3, 3, 2);
            NextRnd(success ? kSuccess : kFailure);
            // The expected state is taken from the state NextRnd has just set.
            const std::uint32_t expected = afterOneDraw(vb::RndState());
            PerformTerraforming(c.key);
            EXPECT_EQ(int(planet->byteGetPlanetBackground(3, 3)), success ? c.after : c.before);
            EXPECT_EQ(points(u), 0);
            EXPECT_EQ(vb::RndState(), expected) << "one attempt, one draw";
        }
    }
}

TEST_F(Terraforming, OrdersThatDoNotApplyDoNothingAndDrawNothing) {
    struct Case {
        const char* name;
        int type, key, terrain;
        int goods; // on the unit's field, 0 for none
    };
    // None of these orders applies. Examples are a key that does not fit the terrain, a street or
    // fortress where one already stands, a unit type that cannot give the order, and demolition
    // with no castle on the field.
    const Case cases[] = {
        {"farming a forest", otSettler, 'I', tcGreeneryForest, 0},
        {"T on desert", otSettler, 'T', tcDesert, 0},
        {"a second mine", otSettler, 'M', tcHillMine, 0},
        {"clearing farmland", otSettler, 'G', tcLawnFarmed, 0},
        {"mining water", otSettler, 'M', tcWater, 0},
        {"another letter", otSettler, 'A', tcHill, 0},
        {"a street where one is", otSettler, 'R', tcLawn, gcStreet},
        {"a street by tools", otTools, 'R', tcLawn, 0},
        {"terrain by tools", otTools, 'T', tcHill, 0},
        {"a fortress by a settler", otSettler, 'F', tcLawn, 0},
        {"a fortress where one is", otTools, 'F', tcLawn, gcCastle},
        {"demolishing nothing", otTools, 'D', tcLawn, 0},
        {"demolishing a street", otTools, 'D', tcLawn, gcStreet},
        {"a tank", otTank, 'T', tcHill, 0},
    };
    // bDisplay is set to true so that any message or redraw would reach the log.
    bDisplay = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(8);
        terrain(3, 3, c.terrain);
        if (c.goods)
            put(0, c.goods, 3, 3);
        const int u = select(1, c.type, 3, 3, 1);
        const auto before = chain(3, 3);
        const std::uint32_t state = vb::RndState();
        PerformTerraforming(c.key);
        EXPECT_EQ(int(planet->byteGetPlanetBackground(3, 3)), c.terrain);
        EXPECT_EQ(chain(3, 3), before);
        // The unit keeps its single point. A refused order costs nothing.
        EXPECT_EQ(points(u), 1);
        EXPECT_EQ(vb::RndState(), state);
    }
    // With nothing selected, the order also leaves the log empty.
    iIndexAktuell = 0;
    PerformTerraforming('T');
    EXPECT_TRUE(log.isEmpty()) << log.join(" | ").toStdString();
}

TEST_F(Terraforming, AUnitWithoutPointsDrawsButChangesNothing) {
    bDisplay = true;
    terrain(3, 3, tcHill);
    select(1, otSettler, 3, 3, 0);
    NextRnd(kSuccess);
    // A unit without points still uses one draw. Only the world and the log stay unchanged.
    std::uint32_t expected = afterOneDraw(vb::RndState());
    PerformTerraforming('M');
    EXPECT_EQ(int(planet->byteGetPlanetBackground(3, 3)), tcHill);
    EXPECT_EQ(vb::RndState(), expected);

    // With no points, 'R' builds no street. This call's draw is not checked.
    PerformTerraforming('R');
    EXPECT_FALSE(planet->bIsStreet(3, 3));

    select(1, otTools, 4, 4, 0);
    NextRnd(kSuccess);
    expected = afterOneDraw(vb::RndState());
    PerformTerraforming('F');
    EXPECT_FALSE(planet->bIsFortress(4, 4));
    EXPECT_EQ(vb::RndState(), expected);
    EXPECT_TRUE(log.isEmpty()) << log.join(" | ").toStdString();
}

TEST_F(Terraforming, TheRiverMarkStays) {
    planet->setIPlanet(3, 3, 1, tcLawn | byteRiverBit);
    select(1, otSettler, 3, 3, 2);
    NextRnd(kSuccess);
    PerformTerraforming('I');
    // Farming replaces the terrain code but keeps the river bit: lawn with river becomes farmed
    // lawn with river.
    EXPECT_EQ(int(planet->iPlanet(3, 3, 1)), tcLawnFarmed | byteRiverBit);
}

TEST_F(Terraforming, StreetsAndFortressesAreGoodsOnTheField) {
    const int settler = select(1, otSettler, 3, 3, 2);
    NextRnd(kFailure);
    // A failed street still spends the settler's points.
    PerformTerraforming('R');
    EXPECT_FALSE(planet->bIsStreet(3, 3));
    EXPECT_EQ(points(settler), 0);
    planet->SetGetankt(settler, 2);
    NextRnd(kSuccess);
    PerformTerraforming('R');
    EXPECT_TRUE(planet->bIsStreet(3, 3));
    EXPECT_EQ(points(settler), 0);
    // The chain now holds the settler and the new street, two records in all.
    EXPECT_EQ(chain(3, 3).size(), 2u);

    // Any field takes a fortress, water too.
    terrain(5, 5, tcDeepSea);
    const int tools = select(1, otTools, 5, 5, 1);
    NextRnd(kSuccess);
    PerformTerraforming('F');
    EXPECT_TRUE(planet->bIsFortress(5, 5));
    EXPECT_EQ(points(tools), 0);
    // The new castle is the last record of the field's chain. It is ownerless goods with colour 0.
    const MoImobil castle = planet->mmPlanetobjekte(chain(5, 5).back());
    EXPECT_EQ(int(castle.byteFarbe), 0);
    EXPECT_EQ(int(castle.byteTyp), gcCastle);
}

// A map that holds all the items it can takes no street or fortress: the unit keeps
// its points; a player is told why once, a computer player's order passes silently.
TEST_F(Terraforming, AFullMapTakesNoStreetOrFortress) {
    const int settler = select(1, otSettler, 3, 3, 2);
    const int tools = select(1, otTools, 5, 5, 1);
    // After fillTable no free index remains, as the last check of this test confirms.
    fillTable(7, 7);
    struct Case {
        int unit, key;
        bool human;
    };
    for (const Case c : {Case{settler, 'R', true}, Case{tools, 'F', true}, Case{settler, 'R', false},
                         Case{tools, 'F', false}}) {
        SCOPED_TRACE(testing::Message() << char(c.key) << (c.human ? " by a player" : " by the computer"));
        // The boxes are cleared each round so that each count belongs to one order.
        recorder.boxes.clear();
        iIndexAktuell = c.unit;
        bHumanTurn = c.human;
        const int before = points(c.unit);
        NextRnd(kSuccess);
        PerformTerraforming(c.key);
        EXPECT_EQ(recorder.boxes.size(), c.human ? 1u : 0u);
        EXPECT_EQ(points(c.unit), before);
    }
    // The turn is given back to the player so later tests start from that state.
    bHumanTurn = true;
    EXPECT_FALSE(planet->bIsStreet(3, 3));
    EXPECT_FALSE(planet->bIsFortress(5, 5));
    EXPECT_EQ(planet->iFreeIndexCount(), 0);
}

TEST_F(Terraforming, DemolitionRemovesTheCastleNearestTheChainsEnd) {
    put(0, gcCastle, 3, 3);
    const int tools = select(1, otTools, 3, 3, 1);
    put(0, gcCastle, 3, 3);
    const std::vector<int> before = chain(3, 3);
    NextRnd(kFailure);
    PerformTerraforming('D');
    // A failed demolition removes nothing but still costs the point.
    EXPECT_EQ(chain(3, 3), before);
    EXPECT_EQ(points(tools), 0);

    // The castle met last along the chain goes; the other stays.
    std::vector<int> expected = before;
    // The loop walks the chain from its end and erases the first record that is not the tools.
    // That record is the castle nearest the end.
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
        if (*it != tools) {
            // A reverse iterator's base() points one step after its element, so
            // std::next(it).base() names the element that it points to.
            expected.erase(std::next(it).base());
            break;
        }
    }
    planet->SetGetankt(tools, 1);
    NextRnd(kSuccess);
    PerformTerraforming('D');
    EXPECT_EQ(chain(3, 3), expected);
    // One castle is left on the field, so the field is still a fortress.
    EXPECT_TRUE(planet->bIsFortress(3, 3));
    EXPECT_EQ(points(tools), 0);
}

TEST_F(Terraforming, AShownOrderShowsItsOutcome) {
    bDisplay = true;
    iActionTicks = 3;
    terrain(3, 3, tcHill);
    const int settler = select(1, otSettler, 3, 3, 2);
    NextRnd(kSuccess);
    PerformTerraforming('M');
    EXPECT_EQ(log, QStringList({"SetActionPicture(2)", "Sound(1001, 1000)", "mInfoDarstellen",
                                "Hintergrund(3, 3)", "ForegroundDisplayAtPosition(3, 3, False)"}));
    // A shown successful order sets iActionTicks from 3 to 0.
    EXPECT_EQ(int(iActionTicks), 0);

    log.clear();
    terrain(3, 3, tcMountain);
    planet->SetGetankt(settler, 2);
    NextRnd(kFailure);
    PerformTerraforming('T');
    // A failed order logs only its sound and the info refresh. There is no picture and no redraw.
    EXPECT_EQ(log, QStringList({"Sound(1002, 1000)", "mInfoDarstellen"}));

    log.clear();
    planet->SetGetankt(settler, 2);
    NextRnd(kSuccess);
    PerformTerraforming('R');
    // A successful street redraws the location's elements instead of the background and the
    // foreground.
    EXPECT_EQ(log, QStringList({"SetActionPicture(2)", "Sound(1001, 1000)", "mInfoDarstellen",
                                "OrtElementeDarstellen(3, 3, 1, 0)"}));

    log.clear();
    select(1, otTools, 6, 6, 1);
    NextRnd(kFailure);
    PerformTerraforming('F');
    EXPECT_EQ(log, QStringList({"Sound(1002, 1000)", "mInfoDarstellen"}));
}

TEST_F(Terraforming, ASilentOrderChangesTheWorldAndShowsNothing) {
    bDisplay = false;
    iActionTicks = 3;
    terrain(3, 3, tcGreeneryForest);
    select(1, otSettler, 3, 3, 2);
    NextRnd(kSuccess);
    PerformTerraforming('G');
    EXPECT_EQ(int(planet->byteGetPlanetBackground(3, 3)), tcGreeneryLand);
    const int tools = select(1, otTools, 3, 3, 1);
    NextRnd(kSuccess);
    PerformTerraforming('F');
    EXPECT_TRUE(planet->bIsFortress(3, 3));
    planet->SetGetankt(tools, 1);
    NextRnd(kSuccess);
    PerformTerraforming('D');
    EXPECT_FALSE(planet->bIsFortress(3, 3));
    EXPECT_TRUE(log.isEmpty()) << log.join(" | ").toStdString();
    // A silent order leaves iActionTicks as it was.
    EXPECT_EQ(int(iActionTicks), 3);
}

} // namespace
} // namespace unitstest
