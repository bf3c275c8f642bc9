// The ranged attack: range, target choice, refused shots, points and the redraw.
#include "game/rules/rangedAttack.h"
#include "tests/game/rules/units/unitsFixture.h"

using namespace modMain;
using modAnalysis::BewegungFernkampf;

namespace unitstest {
namespace {

using RangedAttack = UnitRules;

// The distance is the larger of the x and y differences from (5, 5), and a shot is fired up to
// range plus one. The frigate fires at (8, 2), distance 3, but not at (9, 5), distance 4. The man
// fires at distance 1 but not at distance 2. The rocket fires at (9, 9), distance 4, but not at
// (10, 5), distance 5.
TEST_F(RangedAttack, TheRangeIsTheLargerDistanceUpToRangePlusOne) {
    struct Case {
        int type; // frigate range 2, man range 0, rocket range 3
        int tx, ty;
        bool fires;
    };
    const Case cases[] = {
        {otFrigate, 8, 2, true}, {otFrigate, 9, 5, false}, {otFrigate, 2, 8, true},  {otFrigate, 5, 1, false},
        {otMan, 6, 6, true},     {otMan, 4, 4, true},      {otMan, 7, 5, false},     {otMan, 5, 3, false},
        {otRocket, 9, 9, true},  {otRocket, 1, 1, true},   {otRocket, 10, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at (" << c.tx << ", " << c.ty << ")");
        make(10);
        const int u = select(1, c.type, 5, 5, 2);
        const int target = put(2, otMan, c.tx, c.ty);
        NextRnd(0.0);
        BewegungFernkampf(c.tx, c.ty);
        // A man never wins a fight: for him only the spent points tell.
        if (c.type != otMan) {
            EXPECT_EQ(!alive(target), c.fires);
        }
        // A shot spends all points, so 2 become 0, while a refused shot keeps both.
        EXPECT_EQ(points(u), c.fires ? 0 : 2);
        EXPECT_TRUE(alive(u));
        EXPECT_EQ(at(u), (IntegerPunkt{5, 5}));
    }
}

TEST_F(RangedAttack, RefusedShotsChangeNothing) {
    make(8);
    iAktuelleFarbe = 2;
    const int u = select(1, otTank, 4, 4, 3);
    put(2, otMan, 5, 4); // (5, 4): an enemy first, an own unit last
    put(1, otMan, 5, 4);
    put(2, otCity, 3, 4); // (3, 4): only an enemy city, (3, 3): an enemy station
    put(2, otTradeStation, 3, 3);
    put(0, gcCastle, 4, 3); // (4, 3): goods only
    // The refused targets are: (4, 5), which is empty; (5, 4), whose top record is own; a field
    // with only an enemy city; a field with only an enemy station; a field with only goods; and
    // three fields off the 8-by-8 map.
    const int fields[][2] = {{4, 5}, {5, 4}, {3, 4}, {3, 3}, {4, 3}, {0, 4}, {4, 9}, {-3, 2}};
    for (const auto& f : fields) {
        const auto before = chain(4, 4);
        const std::uint32_t state = vb::RndState();
        BewegungFernkampf(f[0], f[1], true);
        EXPECT_EQ(points(u), 3) << f[0] << ", " << f[1];
        EXPECT_EQ(vb::RndState(), state) << f[0] << ", " << f[1];
    }
    EXPECT_TRUE(log.isEmpty()) << log.join(" | ").toStdString();
    // No refused shot changes the relation between the two colours.
    EXPECT_EQ(int(iRelation(1, 2)), 0);
}

// The tank has no points, so the first shot is refused. Afterwards the points come back but the
// selection is cleared, so the second shot is refused too.
TEST_F(RangedAttack, NoPointsOrNoSelectionNoShot) {
    const int u = select(1, otTank, 4, 4, 0);
    const int enemy = put(2, otMan, 5, 5);
    BewegungFernkampf(5, 5, true);
    EXPECT_TRUE(alive(enemy));
    planet->SetGetankt(u, 3);
    iIndexAktuell = 0;
    BewegungFernkampf(5, 5, true);
    EXPECT_TRUE(alive(enemy));
    EXPECT_EQ(points(u), 3);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(RangedAttack, AWonShotRemovesTheDefenderAndTheShooterStays) {
    const int u = select(1, otTank, 4, 4, 3);
    const int enemy = put(2, otMan, 6, 6);
    // Both relation entries are set to 2 before the shot. The shot sets each to 1, as checked
    // below.
    iRelation(1, 2) = 2;
    iRelation(2, 1) = 2;
    NextRnd(0.0);
    BewegungFernkampf(6, 6);
    EXPECT_FALSE(alive(enemy));
    EXPECT_TRUE(chain(6, 6).empty());
    EXPECT_EQ(at(u), (IntegerPunkt{4, 4}));
    EXPECT_EQ(points(u), 0);
    EXPECT_EQ(int(iRelation(1, 2)), 1);
    EXPECT_EQ(int(iRelation(2, 1)), 1);
}

TEST_F(RangedAttack, AShownLostShotExplodesWithoutPauseAndRedrawsTheTarget) {
    const int u = select(1, otTank, 4, 4, 3);
    const int enemy = put(2, otTank, 6, 5);
    // A draw of 0.99 makes the shooter lose.
    NextRnd(0.99);
    BewegungFernkampf(6, 5, true);
    EXPECT_TRUE(alive(enemy));
    EXPECT_TRUE(alive(u));
    EXPECT_EQ(int(iIndexAktuell), u);
    EXPECT_EQ(points(u), 0);
    // The log has no sleep entry, so the lost shot made no pause. The target field alone is
    // redrawn, and the shooter is neither removed nor redrawn.
    EXPECT_EQ(log, QStringList({"Vordergrund(6, 5)", "Sound(0, 1000)", "mInfoDarstellen",
                                "SetActionPicture(1)", "mInfoDarstellen", "Hintergrund(6, 5)",
                                "ForegroundDisplayAtPosition(6, 5, False)"}));
}

} // namespace
} // namespace unitstest
