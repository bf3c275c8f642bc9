/*
 * Tests the city's build commands against a planet of side 10 with a colour 1 city on field (4, 5)
 * as the current city. The commands are NewManCmd for a person, ListSelected for a unit from a
 * storage list, and CityUpgradeSelected for a factory step. A LoggingCityScreen registered through
 * SetCityRulesScreen records which screen calls a command makes, and the fixture's recorder keeps
 * every message box and feeds queued answers. Each test sets food, storage and money, runs a
 * command, then checks the units now on the city's field, the money, the boxes and the screen log.
 * The boolean argument asks the player; with false no box is ever recorded.
 */
#include "game/screens/economy/cityRules.h"
#include "tests/game/world/planet/planetFixture.h"

#include <QStringList>
#include <cmath>

using namespace modMain;
using namespace frmCityRules;

namespace {

// Logs the city screen's calls.
class LoggingCityScreen : public CityRulesScreen {
public:
    // Each override only appends its name, so tests can compare the exact order, for instance
    // ClickOK then ActivateForm after a unit is built.
    void ClickOK() override { log << QStringLiteral("ClickOK"); }
    void ActivateForm() override { log << QStringLiteral("ActivateForm"); }
    // Answers false and is not logged, so it never shows up in `log`.
    bool bWhileActivateForm() override { return false; }
    QStringList log;
};

// Two-line prompts join their lines with CR LF, so expected texts are built with it.
const QString kCrLf = QStringLiteral("\r\n");

class CityRules : public planettest::PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        gametest::EnsureApplication();
        make(10);
        nameList(1, "Harbour");
        // Colour 1 becomes current, and its money is lMoney(0): colour c's money lives in lMoney(c
        // - 1), as the colour 2 test further down shows.
        iAktuelleFarbe = 1;
        cityIndex = put(1, otCity, 4, 5);
        iIndexOrt = cityIndex;
        city = planet->cllCities.Item(QString::number(cityIndex));
        // Every store starts empty, so each test fills only what it needs and any shortfall is one
        // the test chose.
        for (int i = 1; i <= 6; ++i)
            city->iStorage(i, 0);
        city->iFoodStorage = 0;
        // Far above the debt limit, so no test is refused for money unless it lowers this first.
        lMoney(0) = 1000;
        // The commands report to this screen; TearDown unregisters it before the member `screen`
        // is destroyed with the fixture.
        SetCityRulesScreen(&screen);
    }
    void TearDown() override {
        SetCityRulesScreen(nullptr);
        PlanetTest::TearDown();
    }
    // The records on the city's field after the city.
    std::vector<int> units() const {
        // chain lists the field's records with the city first, as SetUp placed it, so dropping the
        // first entry leaves only the units the commands built.
        std::vector<int> out = chain(4, 5);
        out.erase(out.begin());
        return out;
    }
    // Reads the k-th built unit's record; `at` throws when fewer than k + 1 units exist.
    MoImobil unit(int k) const { return planet->mmPlanetobjekte(units().at(static_cast<size_t>(k))); }
    // The ASSERT only returns from this helper when too few boxes were recorded, so the calling
    // test's later checks still run.
    void expectBox(size_t i, const QString& prompt, int buttons, const QString& title) {
        ASSERT_LT(i, recorder.boxes.size());
        EXPECT_EQ(recorder.boxes[i].prompt, prompt);
        EXPECT_EQ(recorder.boxes[i].buttons, buttons);
        EXPECT_EQ(recorder.boxes[i].title, title);
    }
    // Nothing was built, paid or shown beyond `boxes` messages.
    void expectUnchanged(int money, size_t boxes = 0) {
        EXPECT_TRUE(units().empty());
        EXPECT_EQ(lMoney(0), money);
        EXPECT_EQ(recorder.boxes.size(), boxes);
        EXPECT_TRUE(screen.log.isEmpty());
    }

    int cityIndex = 0;
    std::shared_ptr<clssCities> city;
    LoggingCityScreen screen;
};

TEST_F(CityRules, NewManFromStockNeverASettler) {
    // Seventeen counters, so each type 1 to 16 indexes its own slot.
    std::vector<int> seen(17, 0);
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        // Refilled to 20 each round; the checks below show a person takes exactly that and leaves
        // 0, with no purchase and no money spent.
        city->iFoodStorage = 20;
        vb::SetRndState(seed);
        // The type is predicted from the first draw: r = 0.5 gives floor(8) + 1 = 9, so types span
        // 1 to 16.
        const float r = vb::Rnd();
        int t = static_cast<int>(std::floor(r * 16.0f)) + 1;
        if (t == otSettler)
            t = otMan;
        // Rewinds to the same seed so NewManCmd draws the very r used for the prediction.
        vb::SetRndState(seed);
        recorder.boxes.clear();
        const size_t before = units().size();
        NewManCmd(true);
        ASSERT_EQ(units().size(), before + 1);
        const MoImobil m = planet->mmPlanetobjekte(units().back());
        EXPECT_EQ(m.byteTyp, t);
        EXPECT_EQ(m.byteFarbe, 1);
        EXPECT_EQ(m.iCrew, 0);
        EXPECT_EQ(city->iFoodStorage, 0);
        // A person's title is the type name at 100 plus its type.
        expectBox(0, QStringLiteral("Unit created."), ui::vbInformation, sTypeNames(100 + t));
        ++seen[m.byteTyp];
    }
    EXPECT_EQ(seen[otSettler], 0);
    EXPECT_GT(seen[otMan], 0);
    EXPECT_EQ(lMoney(0), 1000);
    // One ClickOK per build; the box comes from the recorder, not the screen.
    EXPECT_EQ(screen.log.count(QStringLiteral("ClickOK")), 200);
}

TEST_F(CityRules, NewManBuysMissingFood) {
    // One food short: the missing unit is priced at 1 TC, and after the purchase only the question
    // box appears.
    city->iFoodStorage = 19;
    // The recorder answers the purchase question with Yes.
    recorder.answers = {ui::vbYes};
    NewManCmd(true);
    ASSERT_EQ(recorder.boxes.size(), 1u); // no "Unit created." after a purchase
    expectBox(0, QStringLiteral("Do you want to buy for") + kCrLf + QStringLiteral("1 Trade Coins?"),
              ui::vbYesNo, QStringLiteral("Cost of man"));
    EXPECT_EQ(units().size(), 1u);
    EXPECT_EQ(city->iFoodStorage, 0);
    EXPECT_EQ(lMoney(0), 999);
    // After a purchase the screen is clicked OK, then reactivated.
    EXPECT_EQ(screen.log, (QStringList{QStringLiteral("ClickOK"), QStringLiteral("ActivateForm")}));
}

TEST_F(CityRules, NewManRefusals) {
    // An empty food store: nothing, not even a message; the person is still drawn.
    for (int food : {0, -5}) {
        city->iFoodStorage = food;
        const std::uint32_t before = vb::RndState();
        NewManCmd(true);
        EXPECT_NE(vb::RndState(), before);
        expectUnchanged(1000);
        EXPECT_EQ(city->iFoodStorage, food);
    }
    // No to the offer.
    city->iFoodStorage = 5;
    // A No to the price question leaves store, money and units as they were, with only the
    // question recorded.
    recorder.answers = {ui::vbNo};
    NewManCmd(true);
    expectUnchanged(1000, 1);
    EXPECT_EQ(city->iFoodStorage, 5);
    // A debt of 100 refuses every purchase.
    recorder.boxes.clear();
    // At a debt of 100 the refusal box is titled with the unit's name, and only when the player is
    // asked (true); the silent call at 207 records nothing.
    lMoney(0) = -100;
    NewManCmd(true);
    expectUnchanged(-100, 1);
    expectBox(0,
              QStringLiteral("You cannot afford this.") + kCrLf +
                  QStringLiteral("Your debts are minimum 100 Trade Coins."),
              ui::vbInformation, QStringLiteral("To buy a unit: man"));
    recorder.boxes.clear();
    NewManCmd(false);
    expectUnchanged(-100, 0);
}

TEST_F(CityRules, ADebtOf99StillBuysAndMayGoBeyond100) {
    // The limit is tested on the money before paying: -99 passes, then 19 missing food at 1 TC
    // each takes it to -118, past -100.
    lMoney(0) = -99;
    city->iFoodStorage = 1;
    NewManCmd(false); // silent, paid without being asked
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(lMoney(0), -118);
    EXPECT_EQ(units().size(), 1u);
}

TEST_F(CityRules, ListSelectedBuildsFromStock) {
    // Store 1 holds 5 and food 30; tools take 4 and 20, leaving 1 and 10, with no money because
    // both stores suffice.
    city->iStorage(1, 5);
    city->iFoodStorage = 30;
    ListSelected(1, otTools, true);
    EXPECT_EQ(city->iStorage(1), 1);
    EXPECT_EQ(city->iFoodStorage, 10);
    EXPECT_EQ(lMoney(0), 1000);
    ASSERT_EQ(units().size(), 1u);
    EXPECT_EQ(unit(0).byteTyp, otTools);
    expectBox(0, QStringLiteral("Unit created."), ui::vbInformation, QStringLiteral("tools"));
    EXPECT_EQ(screen.log, (QStringList{QStringLiteral("ClickOK"), QStringLiteral("ActivateForm")}));
}

TEST_F(CityRules, ListSelectedBuysMissingStorageAndFood) {
    // Both stores are short, so one 17 TC price covers the two shortfalls and empties both.
    city->iStorage(1, 1);
    city->iFoodStorage = 10;
    recorder.answers = {ui::vbYes};
    ListSelected(1, otTruck, true);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    expectBox(0, QStringLiteral("Do you want to buy for") + kCrLf + QStringLiteral("17 Trade Coins?"),
              ui::vbYesNo, QStringLiteral("Cost of truck"));
    EXPECT_EQ(city->iStorage(1), 0);
    EXPECT_EQ(city->iFoodStorage, 0);
    EXPECT_EQ(lMoney(0), 983);
    ASSERT_EQ(units().size(), 1u);
    EXPECT_EQ(unit(0).byteTyp, otTruck);
    // Plenty of storage, no food: only the food is bought.
    city->iStorage(2, 100);
    city->iFoodStorage = 0;
    // With storage to spare, storage falls by the bomber's iAuCrossSum value and only its 20 food
    // is bought, 983 - 20 = 963.
    ListSelected(2, otBomber, false);
    EXPECT_EQ(city->iStorage(2), 100 - modAI::iAuCrossSum(otBomber, 127));
    EXPECT_EQ(lMoney(0), 963);
}

TEST_F(CityRules, ListSelectedRefusals) {
    city->iFoodStorage = 100;
    city->iStorage(1, 50);
    // "to storage" and "to trade" build nothing.
    ListSelected(1, 0, true);
    ListSelected(1, 255, true);
    expectUnchanged(1000);
    // An empty storage cannot be topped up with money.
    ListSelected(3, otFrigate, true);
    ListSelected(3, otFrigate, false);
    expectUnchanged(1000);
    EXPECT_EQ(city->iFoodStorage, 100);
    // No, and the debt limit.
    city->iStorage(4, 1);
    recorder.answers = {ui::vbNo};
    ListSelected(4, otRocket, true);
    expectUnchanged(1000, 1);
    expectBox(0, QStringLiteral("Do you want to buy for") + kCrLf + QStringLiteral("18 Trade Coins?"),
              ui::vbYesNo, QStringLiteral("Cost of rocket"));
    // At -150 the debt refusal is recorded and store 4 keeps its 1.
    lMoney(0) = -150;
    ListSelected(4, otRocket, true);
    expectBox(1,
              QStringLiteral("You cannot afford this.") + kCrLf +
                  QStringLiteral("Your debts are minimum 100 Trade Coins."),
              ui::vbInformation, QStringLiteral("To buy a unit: rocket"));
    expectUnchanged(-150, 2);
    EXPECT_EQ(city->iStorage(4), 1);
}

TEST_F(CityRules, CrewIsARandomPersonExceptForTheResourcesSettler) {
    city->iFoodStorage = 999;
    // Both stores large enough for the 61 units built below, so no purchase or box interferes.
    city->iStorage(6, 999);
    // The resources list's settler draws no crew.
    std::uint32_t before = vb::RndState();
    // A settler from list 6 draws nothing, as the unchanged generator state shows, and gets crew
    // 0.
    ListSelected(6, otSettler, false);
    EXPECT_EQ(vb::RndState(), before);
    EXPECT_EQ(unit(0).iCrew, 0);
    // A settler from another list, and every other unit, is manned.
    bool specialist = false;
    for (int i = 0; i < 60; ++i) {
        ListSelected(6, otSailBoat, false);
        const int crew = planet->mmPlanetobjekte(units().back()).iCrew;
        // A crew above 100 marks a specialist: crew - 100 is the person 1 to 16, and istSpezialist
        // for that person and the boat must agree with the flag.
        const int person = crew > 100 ? crew - 100 : crew;
        EXPECT_GE(person, 1);
        EXPECT_LE(person, 16);
        EXPECT_EQ(crew > 100, modAnalysis::istSpezialist(person, otSailBoat));
        specialist = specialist || crew > 100;
    }
    // Sixty draws are expected to yield at least one specialist.
    EXPECT_TRUE(specialist);
    // A settler from another list draws one (the record keeps no crew for a person).
    city->iStorage(1, 999);
    before = vb::RndState();
    // The same settler from list 1 does draw, though its record shows no crew.
    ListSelected(1, otSettler, false);
    EXPECT_NE(vb::RndState(), before);
    EXPECT_EQ(planet->mmPlanetobjekte(units().back()).byteTyp, otSettler);
}

TEST_F(CityRules, CityUpgradeFromStockAndBought) {
    city->iStorage(6, 100);
    // Step 4 costs 80 from store 6 (100 to 20) and raises iFactorySteps(1), named sTypeNames(164);
    // nothing lands on the field.
    CityUpgradeSelected(6, 4, true);
    EXPECT_EQ(city->iStorage(6), 20);
    EXPECT_EQ(city->iFactorySteps(1), 1);
    EXPECT_EQ(city->iFactorySteps(0), 0);
    expectBox(0, QStringLiteral("City factory upgrade created."), ui::vbInformation, sTypeNames(164));
    EXPECT_EQ(sTypeNames(164), QStringLiteral("coffee factory step"));
    EXPECT_EQ(screen.log, (QStringList{QStringLiteral("ClickOK"), QStringLiteral("ActivateForm")}));
    EXPECT_TRUE(units().empty());

    // 30 in store against a cost of 80: the missing 50 cost 50 TC, so 1000 becomes 950 and the
    // store is emptied.
    city->iStorage(6, 30);
    recorder.answers = {ui::vbYes};
    CityUpgradeSelected(6, 4, true);
    expectBox(1, QStringLiteral("Do you want to buy for") + kCrLf + QStringLiteral("50 Trade Coins?"),
              ui::vbYesNo, QStringLiteral("Cost of coffee factory step"));
    EXPECT_EQ(city->iStorage(6), 0);
    EXPECT_EQ(city->iFactorySteps(1), 2);
    EXPECT_EQ(lMoney(0), 950);

    // Empty storage, the debt limit, and a full factory: nothing.
    recorder.boxes.clear();
    screen.log.clear();
    // Step 3 from the now empty store does nothing; step 5 at a debt of 100 is refused with the
    // cigars step's name.
    CityUpgradeSelected(6, 3, true);
    city->iStorage(6, 10);
    lMoney(0) = -100;
    CityUpgradeSelected(6, 5, true);
    expectBox(0,
              QStringLiteral("You cannot afford this.") + kCrLf +
                  QStringLiteral("Your debts are minimum 100 Trade Coins."),
              ui::vbInformation, QStringLiteral("To buy a unit: cigars factory step"));
    city->iStorage(6, 500);
    // A factory at 255 takes no further step: no throw, no storage taken, no screen call.
    city->iFactorySteps(2, 255);
    EXPECT_NO_THROW(CityUpgradeSelected(6, 5, false));
    EXPECT_EQ(city->iFactorySteps(2), 255);
    EXPECT_EQ(city->iStorage(6), 500);
    EXPECT_EQ(city->iFactorySteps(0), 0);
    EXPECT_TRUE(screen.log.isEmpty());
}

TEST_F(CityRules, ChargesTheCurrentColourAndCountsTheUnitsWorth) {
    // A colour's turn builds in another colour's city: the current colour pays and
    // owns the unit.
    iAktuelleFarbe = 2;
    // Colour 2 pays from lMoney(1) although the city is colour 1's.
    lMoney(1) = 40;
    city->iStorage(5, 1);
    city->iFoodStorage = 0;
    const double before = Economy->dRunningTotalPoints(2);
    ListSelected(5, otMusketry, false);
    // Store 5 has 1 of the musketry's worth, so the rest costs 6 TC, and the empty food store adds
    // 20.
    EXPECT_EQ(lMoney(1), 40 - 6 - 20);
    EXPECT_EQ(lMoney(0), 1000);
    EXPECT_EQ(unit(0).byteFarbe, 2);
    // The built unit's worth is added to the current colour's running total.
    EXPECT_DOUBLE_EQ(Economy->dRunningTotalPoints(2), before + worth(otMusketry));
}

// A map that holds all the items it can takes no new unit: nothing is spent, the
// player buying one is told why once, a computer player is not asked.
TEST_F(CityRules, AFullMapTakesNoUnitAndTellsTheBuyerOnce) {
    city->iFoodStorage = 100;
    city->iStorage(5, 100);
    // fillTable fills the map to its 999 items.
    fillTable();
    const auto full = [] {
        return QStringLiteral("No new item can be placed here.") + kCrLf +
               QStringLiteral("This map already holds 999 items, the most it can hold.");
    };
    // Asked buyers get one information box titled with the unit's name; silent calls at 384 and
    // 385 add none and take nothing from the stores.
    ListSelected(5, otMusketry, true);
    expectUnchanged(1000, 1);
    expectBox(0, full(), ui::vbInformation, QStringLiteral("musketry"));

    NewManCmd(true);
    expectUnchanged(1000, 2);
    expectBox(1, full(), ui::vbInformation, QStringLiteral("man"));

    ListSelected(5, otMusketry, false);
    NewManCmd(false);
    expectUnchanged(1000, 2);
    EXPECT_EQ(city->iFoodStorage, 100);
    EXPECT_EQ(city->iStorage(5), 100);

    // Room again: the unit is built and paid as usual.
    planet->DelMm(planet->iPlanetReferenz(1, 1));
    ListSelected(5, otMusketry, false);
    EXPECT_EQ(units().size(), 1u);
    EXPECT_EQ(city->iStorage(5), 100 - worth(otMusketry));
}

TEST_F(CityRules, AnotherCityKeyDoesNothing) {
    // A key naming no city: every command does nothing at all, even with full stores.
    iIndexOrt = cityIndex + 7;
    city->iFoodStorage = 100;
    city->iStorage(6, 100);
    NewManCmd(true);
    ListSelected(6, otSettler, true);
    CityUpgradeSelected(6, 3, true);
    expectUnchanged(1000);
    EXPECT_EQ(city->iFoodStorage, 100);
}

} // namespace
