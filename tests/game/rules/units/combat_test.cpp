// The fight: choosing the defender, the values and the draw, the loser's removal and
// its points, the selection, the relations and what a shown fight shows.
#include "game/rules/combat.h"
#include "tests/game/rules/units/unitsFixture.h"

#include <algorithm>

using namespace modMain;
using modAnalysis::Kampf;

namespace unitstest {
namespace {

using Combat = UnitRules;

// Kampf takes the field, the attacker's index, a location (1000 means the current one), whether
// the fight is shown, and whether it is ranged. Fields 2..5 hold only own units, goods, an enemy
// city or a trade station, and field 6 is empty, so none of them yields a defender.
TEST_F(Combat, NoEnemyUnitOnTheFieldIsNoFight) {
    iAktuelleFarbe = 2;
    const int attacker = put(1, otTank, 1, 1);
    put(1, otMusketry, 2, 1); // own unit only
    put(0, gcCastle, 3, 1);   // goods: castle and street
    put(0, gcStreet, 3, 1);
    put(2, otCity, 4, 1); // an enemy city and trade station hold no defender
    put(2, otTradeStation, 5, 1);
    iRelation(1, 2) = 0;
    iRelation(2, 1) = 0;
    for (int x = 2; x <= 6; ++x) {
        const auto before = chain(x, 1);
        const std::uint32_t state = vb::RndState();
        EXPECT_EQ(int(Kampf(x, 1, attacker, 1000, true, false)), byteFightNone) << x;
        EXPECT_EQ(chain(x, 1), before) << x;
        EXPECT_EQ(vb::RndState(), state) << "no number is drawn, field " << x;
    }
    EXPECT_TRUE(alive(attacker));
    EXPECT_EQ(int(iRelation(1, 2)), 0);
    EXPECT_TRUE(log.isEmpty()) << log.join(" | ").toStdString();
}

// With NextRnd(0.0) the draw gives r = 1, which is at most any attack value, so the attacker wins
// and the removed unit identifies the defender.
TEST_F(Combat, TheStrongestEnemyDefendsAndTheFirstAmongEquals) {
    const int attacker = put(1, otBomber, 1, 1);
    // Two musketry of equal defence: the one nearer the chain's head defends.
    const int a = put(2, otMusketry, 2, 2);
    const int b = put(2, otMusketry, 2, 2);
    const int man = put(2, otMan, 2, 2);
    const std::vector<int> order = chain(2, 2);
    const bool aFirst = std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    const int first = aFirst ? a : b;
    const int second = aFirst ? b : a;
    NextRnd(0.0);
    EXPECT_EQ(int(Kampf(2, 2, attacker, 1000, false, false)), byteFightWon);
    EXPECT_FALSE(alive(first));
    EXPECT_TRUE(alive(second));
    EXPECT_TRUE(alive(man));

    // A later candidate of strictly higher defence replaces the first.
    const int weak = put(2, otMan, 3, 3);
    const int strong = put(2, otTank, 3, 3);
    NextRnd(0.0);
    EXPECT_EQ(int(Kampf(3, 3, attacker, 1000, false, false)), byteFightWon);
    EXPECT_TRUE(alive(weak));
    EXPECT_FALSE(alive(strong));
}

// The attacker wins when Int(Rnd * (A + D)) + 1 <= A: just below A / (A + D) it
// wins, just above it loses.
TEST_F(Combat, AttackAndDefenceValuesSetTheOdds) {
    struct Case {
        const char* name;
        int attackerType, attackerCrew, defenderType, defenderCrew, terrain;
        bool fortress;
        int A, D;
    };
    // Musketry has defence 2 on open ground. Forests add 1, a hill 2, a mountain 3 and a castle 3,
    // so mountain and castle together give 8. A soldier crew adds 2 to defence (10) or to attack
    // (6 becomes 8).
    const Case cases[] = {
        {"open ground", otMusketry, 0, otMusketry, 0, tcLawn, false, 3, 2},
        {"greenery forest", otTank, 0, otMusketry, 0, tcGreeneryForest, false, 6, 3},
        {"conifer forest", otTank, 0, otMusketry, 0, tcConiferForest, false, 6, 3},
        {"mixed forest", otTank, 0, otMusketry, 0, tcMixedForest, false, 6, 3},
        {"hill", otTank, 0, otMusketry, 0, tcHill, false, 6, 4},
        {"mountain", otTank, 0, otMusketry, 0, tcMountain, false, 6, 5},
        {"fortress", otTank, 0, otMusketry, 0, tcDesert, true, 6, 5},
        {"mountain and fortress", otTank, 0, otMusketry, 0, tcMountain, true, 6, 8},
        {"defending specialist", otTank, 0, otMusketry, otSoldier, tcMountain, true, 6, 10},
        {"attacking specialist", otTank, otSoldier, otMusketry, 0, tcLawn, false, 8, 2},
        {"farmland adds nothing", otBomber, 0, otFrigate, 0, tcLawnFarmed, false, 10, 6},
    };
    for (const Case& c : cases) {
        for (const bool wins : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (wins ? " / win" : " / loss"));
            make(8);
            terrain(4, 4, c.terrain);
            if (c.fortress)
                put(0, gcCastle, 4, 4);
            const int attacker = put(1, c.attackerType, 4, 3, c.attackerCrew);
            const int defender = put(2, c.defenderType, 4, 4, c.defenderCrew);
            // For open ground (A = 3, D = 2), a win draw of 2.5 / 5 = 0.5 gives Int(2.5) + 1 = 3 ≤
            // 3, so the attacker wins. A loss draw of 3.5 / 5 = 0.7 gives Int(3.5) + 1 = 4, so it
            // loses.
            NextRnd(wins ? (c.A - 0.5) / (c.A + c.D) : (c.A + 0.5) / (c.A + c.D));
            EXPECT_EQ(int(Kampf(4, 4, attacker, 1000, false, false)), wins ? byteFightWon : byteFightLost);
            EXPECT_EQ(alive(attacker), wins);
            EXPECT_EQ(alive(defender), !wins);
        }
    }
}

TEST_F(Combat, ThreeAgainstTwoOnOpenGroundWinsOnTheFirstThreeOfFive) {
    // r is uniform over 1 .. 5; the attacker (attack 3) wins on 1, 2 and 3.
    const double draws[] = {0.0, 0.19, 0.2, 0.59, 0.6, 0.99};
    const int results[] = {byteFightWon, byteFightWon,  byteFightWon,
                           byteFightWon, byteFightLost, byteFightLost};
    for (int i = 0; i < 6; ++i) {
        make(8);
        const int attacker = put(1, otMusketry, 1, 1);
        put(2, otMusketry, 2, 1);
        NextRnd(draws[i]);
        EXPECT_EQ(int(Kampf(2, 1, attacker, 1000, false, false)), results[i]) << draws[i];
    }
}

// A settler attacking a man loses even with a draw of 0, the most favourable draw there is.
TEST_F(Combat, APersonNeverWinsAnAttack) {
    const int attacker = put(1, otSettler, 1, 1);
    const int defender = put(2, otMan, 2, 1);
    NextRnd(0.0);
    EXPECT_EQ(int(Kampf(2, 1, attacker, 1000, false, false)), byteFightLost);
    EXPECT_FALSE(alive(attacker));
    EXPECT_TRUE(alive(defender));
}

TEST_F(Combat, TheLoserLeavesTheMapAndItsOwnersPoints) {
    const int attacker = put(1, otTank, 1, 1);
    const int defender = put(2, otMusketry, 2, 1);
    const double before1 = running(1);
    const double before2 = running(2);
    NextRnd(0.0);
    EXPECT_EQ(int(Kampf(2, 1, attacker, 1000, false, false)), byteFightWon);
    EXPECT_FALSE(alive(defender));
    EXPECT_TRUE(chain(2, 1).empty());
    EXPECT_DOUBLE_EQ(running(1), before1);
    // Only the loser's owner loses points, by the worth of the lost unit, and the winner's owner
    // keeps its total.
    EXPECT_DOUBLE_EQ(running(2), before2 - worth(otMusketry));

    const int other = put(2, otTank, 2, 1);
    // A draw of 0.99 against another tank loses, so this time the attacker's field empties and
    // colour 1 pays.
    NextRnd(0.99);
    EXPECT_EQ(int(Kampf(2, 1, attacker, 1000, false, false)), byteFightLost);
    EXPECT_FALSE(alive(attacker));
    EXPECT_TRUE(alive(other));
    EXPECT_TRUE(chain(1, 1).empty());
    EXPECT_DOUBLE_EQ(running(1), before1 - worth(otTank));
}

TEST_F(Combat, AMeleeLossClearsTheSelectionShownOrNot) {
    for (const bool shown : {false, true}) {
        make(8);
        const int attacker = put(1, otMan, 1, 1);
        // Without NextRnd the man still loses, because a person never wins an attack.
        put(2, otTank, 2, 1);
        iIndexAktuell = attacker;
        // An arbitrary nonzero previous index shows that a melee loss clears it too.
        iIndexVorher = 7;
        EXPECT_EQ(int(Kampf(2, 1, attacker, 1000, shown, false)), byteFightLost);
        EXPECT_EQ(int(iIndexAktuell), 0) << shown;
        EXPECT_EQ(int(iIndexVorher), 0) << shown;
        // A new placement reuses the index; the selection does not follow it.
        EXPECT_EQ(put(3, otTank, 5, 5), attacker);
        EXPECT_EQ(int(iIndexAktuell), 0);
    }
}

// In a ranged fight the losing attacker keeps its record, its field (1, 1) and the selection.
TEST_F(Combat, ARangedAttackerThatLosesStays) {
    const int attacker = put(1, otMan, 1, 1);
    iIndexAktuell = attacker;
    put(2, otTank, 3, 1);
    EXPECT_EQ(int(Kampf(3, 1, attacker, 1000, false, true)), byteFightLost);
    EXPECT_TRUE(alive(attacker));
    EXPECT_EQ(int(iIndexAktuell), attacker);
    EXPECT_EQ(at(attacker), (IntegerPunkt{1, 1}));
}

TEST_F(Combat, EveryFightLowersTheRelationsDownToMinusFive) {
    struct Case {
        int ad, da, adAfter, daAfter;
    };
    // The last: the mirror goes down with the tested entry, but never below -10.
    const Case cases[] = {
        {0, -7, -1, -8}, {-5, -5, -5, -5}, {-4, 3, -5, 2}, {-6, 0, -6, 0}, {10, 10, 9, 9}, {0, -10, -1, -10},
    };
    for (const Case& c : cases) {
        for (const double draw : {0.0, 0.99}) { // won and lost alike
            make(8);
            const int attacker = put(2, otTank, 1, 1);
            put(3, otTank, 2, 1);
            iRelation(2, 3) = c.ad;
            iRelation(3, 2) = c.da;
            NextRnd(draw);
            Kampf(2, 1, attacker, 1000, false, draw > 0.5);
            EXPECT_EQ(int(iRelation(2, 3)), c.adAfter) << c.ad << "/" << c.da << " draw " << draw;
            EXPECT_EQ(int(iRelation(3, 2)), c.daAfter) << c.ad << "/" << c.da << " draw " << draw;
        }
    }
}

// An orbit planet built by hand in slot 2 shows that location 1000 resolves to iAktuellerOrt.
TEST_F(Combat, AFightAtLocation1000IsOnTheCurrentLocation) {
    auto orbit = std::make_shared<clsPlanet>();
    orbit->setIPlanetgröße(7);
    orbit->GenerateAllOrbitsDisplay();
    Planeten(2) = orbit;
    iAktuellerOrt = 2;
    vb::Integer attacker;
    vb::Integer defender;
    orbit->AddMm(modAnalysis::mmFill(1, otSpaceCruiser, 0), 3, 3, attacker);
    orbit->AddMm(modAnalysis::mmFill(2, otFerry, 0), 3, 4, defender);
    NextRnd(0.0);
    EXPECT_EQ(int(Kampf(3, 4, attacker, 1000, false, false)), byteFightWon);
    EXPECT_FALSE(orbit->bIsInUse(defender));
    // An explicit location works on that location, whatever the current one is.
    iAktuellerOrt = 1;
    orbit->AddMm(modAnalysis::mmFill(2, otFerry, 0), 3, 4, defender);
    NextRnd(0.0);
    EXPECT_EQ(int(Kampf(3, 4, attacker, 2, false, false)), byteFightWon);
    EXPECT_FALSE(orbit->bIsInUse(defender));
}

TEST_F(Combat, AShownMeleeWinPlaysTheAttackersSoundAndPauses) {
    const int attacker = put(1, otTank, 1, 1);
    put(2, otMan, 2, 1);
    iKlickX = 2;
    iKlickY = 1;
    iActionTicks = 4;
    NextRnd(0.0);
    EXPECT_EQ(int(Kampf(2, 1, attacker, 1000, true, false)), byteFightWon);
    // The fought field is redrawn, the attacker's sound plays, and play pauses for 1000 ms. The
    // click field is then redrawn on location 1, the action picture is reset and iActionTicks is
    // zeroed.
    EXPECT_EQ(log, QStringList({"Vordergrund(2, 1)", QStringLiteral("Sound(%1, 1000)").arg(attacker),
                                "sleep(1000)", "OrtElementeDarstellen(2, 1, 1, 0)", "SetActionPicture(0)"}));
    EXPECT_EQ(int(iActionTicks), 0);
}

TEST_F(Combat, AShownMeleeLossExplodesPausesAndRefreshesTheAttackersField) {
    const int attacker = put(1, otMan, 1, 1);
    put(2, otTank, 2, 1);
    iKlickX = 1;
    iKlickY = 1;
    iActionTicks = 4;
    EXPECT_EQ(int(Kampf(2, 1, attacker, 1000, true, false)), byteFightLost);
    // A loss plays sound 0 and refreshes the info panel. It then redraws (1, 1), which here is
    // both the attacker's field and the click field.
    EXPECT_EQ(log, QStringList({"Vordergrund(2, 1)", "Sound(0, 1000)", "sleep(1000)", "mInfoDarstellen",
                                "OrtElementeDarstellen(1, 1, 1, 0)", "SetActionPicture(0)"}));
    EXPECT_EQ(int(iActionTicks), 0);
}

TEST_F(Combat, AShownRangedFightPausesOnlyWhenWon) {
    const int attacker = put(1, otRocket, 1, 1);
    const int man = put(2, otMan, 3, 1);
    const int defender = put(2, otTank, 3, 1); // the stronger one defends ...
    // The man is made the field's shown object first, so the change to the defender after the
    // fight is visible.
    planet->Sichtbarmachen(man);
    ASSERT_FALSE(shown(defender));
    NextRnd(0.99);
    EXPECT_EQ(int(Kampf(3, 1, attacker, 1000, true, true)), byteFightLost);
    // ... and becomes the field's shown object.
    EXPECT_TRUE(shown(defender));
    EXPECT_FALSE(shown(man));
    // A shown ranged loss neither sleeps nor redraws a field, and the action picture is set to 1
    // instead of 0.
    EXPECT_EQ(log,
              QStringList({"Vordergrund(3, 1)", "Sound(0, 1000)", "mInfoDarstellen", "SetActionPicture(1)"}));

    log.clear();
    NextRnd(0.0);
    EXPECT_EQ(int(Kampf(3, 1, attacker, 1000, true, true)), byteFightWon);
    EXPECT_EQ(log, QStringList({"Vordergrund(3, 1)", QStringLiteral("Sound(%1, 1000)").arg(attacker),
                                "sleep(1000)", "SetActionPicture(1)"}));
}

// Two men on the target field make the win leave a survivor there. Still nothing is logged, no
// sleep is recorded and iActionTicks keeps its 4.
TEST_F(Combat, ASilentFightShowsNothing) {
    const int attacker = put(1, otTank, 1, 1);
    put(2, otMan, 2, 1);
    put(2, otMan, 2, 1);
    iKlickX = 2;
    iKlickY = 1;
    iActionTicks = 4;
    NextRnd(0.0);
    EXPECT_EQ(int(Kampf(2, 1, attacker, 1000, false, false)), byteFightWon);
    EXPECT_TRUE(log.isEmpty()) << log.join(" | ").toStdString();
    EXPECT_TRUE(recorder.sleeps.empty());
    EXPECT_EQ(int(iActionTicks), 4);
}

} // namespace
} // namespace unitstest
