/*
 * Tests the city screen's production lists, its buttons for selling products and its buttons for
 * loading products onto units, all through the CityScreenTest fixture. Each test sets up the
 * current city's stores, opens the screen with screen(), clicks a list row or a button, and then
 * checks the units that were created, the city's fields, the money and the message boxes captured
 * by the recorder. A production choice is written to byteMobil2Produce only when something is
 * built or OK is pressed. The loading tests put units on the city's field (4, 5) and read back
 * their numbered cargo slots.
 */
#include "tests/game/screens/city/cityScreenFixture.h"

using namespace modMain;
using citytest::CityScreenTest;

namespace {

using CityProduction = CityScreenTest;

// Gold row 3 is the tank, which costs 16 gold. The stores hold exactly that plus 20 food, so the
// build leaves both stores at zero and the screen stays open with the tank selected.
TEST_F(CityProduction, ClickingTankBuildsItAndStoresTheSelections) {
    city->iStorage(5, 16);
    city->iFoodStorage = 20;
    auto& s = screen();
    clickRow(s.lstCopper, 1); // "to trade": nothing yet
    EXPECT_EQ(city->byteMobil2Produce(1), 0);
    clickRow(s.lstGold, 3);
    ASSERT_EQ(units().size(), 1u);
    EXPECT_EQ(planet->mmPlanetobjekte(units()[0]).byteTyp, otTank);
    EXPECT_EQ(city->iStorage(5), 0);
    EXPECT_EQ(city->iFoodStorage, 0);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].prompt, "Unit created.");
    EXPECT_EQ(recorder.boxes[0].title, "tank");
    // The build stored all six selections, the copper list's "to trade" too.
    EXPECT_EQ(city->byteMobil2Produce(5), otTank);
    // Row 1 of every list means "to trade", which is stored as 255. Row 0, "to storage", is stored
    // as 0.
    EXPECT_EQ(city->byteMobil2Produce(1), 255);
    EXPECT_EQ(s.lstGold->currentRow(), 3);
    EXPECT_TRUE(s.isVisible());
}

// Clicking "to trade" changes only the screen. OK then writes the selections back to the city,
// leaves the other lists at 0 and hides the form without unloading it.
TEST_F(CityProduction, ToTradeReachesTheCityWithOk) {
    auto& s = screen();
    clickRow(s.lstCopper, 1);
    EXPECT_EQ(city->byteMobil2Produce(1), 0);
    EXPECT_TRUE(units().empty());
    EXPECT_TRUE(recorder.boxes.empty());
    s.cmdOk->click();
    EXPECT_EQ(city->byteMobil2Produce(1), 255);
    EXPECT_EQ(city->byteMobil2Produce(2), 0);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(cityScreen::frmCityWindow::loaded(), &s); // hidden, still loaded
}

TEST_F(CityProduction, FactoryStepEntryUpgradesTheFactory) {
    city->iStorage(6, 100);
    auto& s = screen();
    clickRow(s.lstResources, 4); // coffee factory step
    EXPECT_EQ(city->iFactorySteps(1), 1);
    // One factory step costs 80 resources (the list entry reads x80), so the store of 100 drops to
    // 20.
    EXPECT_EQ(city->iStorage(6), 20);
    EXPECT_TRUE(units().empty());
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].prompt, "City factory upgrade created.");
    EXPECT_EQ(recorder.boxes[0].title, "coffee factory step");
    EXPECT_EQ(city->byteMobil2Produce(6), 4);
    // The label shows the stored step count plus one, so a count of 1 reads "002 steps".
    EXPECT_EQ(s.lblSteps[1]->text(), "002 steps");
}

// Clicking the row that is already selected builds again. Copper falls from 8 to 0 and food from
// 40 to 0 over the two builds, which is 4 copper and 20 food for each tools unit.
TEST_F(CityProduction, TheSelectedEntryBuildsAgainWhenClickedAgain) {
    city->iStorage(1, 8);
    city->iFoodStorage = 40;
    auto& s = screen();
    clickRow(s.lstCopper, 2);
    clickRow(s.lstCopper, 2);
    EXPECT_EQ(units().size(), 2u);
    EXPECT_EQ(city->iStorage(1), 0);
    EXPECT_EQ(city->iFoodStorage, 0);
}

TEST_F(CityProduction, DeclinedPurchaseBuildsNothing) {
    city->iStorage(1, 1);
    city->iFoodStorage = 10;
    // The answer is queued before the screen opens so that it is ready for the purchase prompt.
    // Answering No leaves the money at 1000, builds nothing and stores no choice.
    recorder.answers.push_back(ui::vbNo);
    auto& s = screen();
    clickRow(s.lstCopper, 3); // truck: 7 + 10 trade coins
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].prompt, "Do you want to buy for\r\n17 Trade Coins?");
    EXPECT_EQ(recorder.boxes[0].title, "Cost of truck");
    EXPECT_TRUE(units().empty());
    EXPECT_EQ(lMoney(0), 1000);
    EXPECT_EQ(city->byteMobil2Produce(1), 0);
}

// The screen loads its selections from the city, so pressing OK at once writes back the same
// values: frigate stays frigate, 255 stays 255 and list 2 stays 0.
TEST_F(CityProduction, OkOnAFreshScreenKeepsTheSettings) {
    city->byteMobil2Produce(3, otFrigate);
    city->byteMobil2Produce(1, 255);
    auto& s = screen();
    s.cmdOk->click();
    EXPECT_EQ(city->byteMobil2Produce(3), otFrigate);
    EXPECT_EQ(city->byteMobil2Produce(1), 255);
    EXPECT_EQ(city->byteMobil2Produce(2), 0);
}

TEST_F(CityProduction, NewManButtonBuildsAPerson) {
    city->iFoodStorage = 20;
    auto& s = screen();
    s.cmdNewMan->click();
    ASSERT_EQ(units().size(), 1u);
    // The new person can be any type from 1 to 16 except the settler. The click uses all 20 food,
    // and the wheat store label (lblImmo[2]) shows the new 0.
    const int type = planet->mmPlanetobjekte(units()[0]).byteTyp;
    EXPECT_GE(type, 1);
    EXPECT_LE(type, 16);
    EXPECT_NE(type, otSettler);
    EXPECT_EQ(city->iFoodStorage, 0);
    EXPECT_EQ(s.lblImmo[2]->text(), "0");
}

// A computer player's build in its own city while the screen still holds another
// city's selections (hidden after OK) must not hand them to the computer's city.
TEST_F(CityProduction, AnotherCitysBuildKeepsItsOwnSettings) {
    auto& s = screen();
    clickRow(s.lstCopper, 1);
    s.cmdOk->click();
    ASSERT_EQ(city->byteMobil2Produce(1), 255);

    // A second city of colour 2 at (8, 8). Making colour 2 current and that city the current place
    // turns the next build into that city's own build.
    const int other = put(2, otCity, 8, 8);
    auto otherCity = planet->cllCities.Item(QString::number(other));
    otherCity->iStorage(1, 10);
    otherCity->iFoodStorage = 40;
    otherCity->byteMobil2Produce(1, otTools);
    iAktuelleFarbe = 2;
    iIndexOrt = other;
    frmCityRules::ListSelected(1, otTools, false);
    EXPECT_EQ(otherCity->byteMobil2Produce(1), otTools);
    // The field now holds two objects: the city and the tools unit just built.
    EXPECT_EQ(chain(8, 8).size(), 2u);
    // The screen now shows the computer's city; a further build keeps its settings.
    EXPECT_EQ(s.lstCopper->currentRow(), 2);
    frmCityRules::ListSelected(1, otTools, false);
    EXPECT_EQ(otherCity->byteMobil2Produce(1), otTools);
    EXPECT_EQ(city->byteMobil2Produce(1), 255);
}

using CitySelling = CityScreenTest;

TEST_F(CitySelling, FinishedProductsAtFourCoins) {
    city->iFactoryResultStorage(0, 10);
    city->iFactoryResultStorage(2, 5);
    city->iFactoryInputStorage(0, 7);
    auto& s = screen();
    s.cmdSellFinished->click();
    // There are 10 chocolate and 5 cigars, so 15 finished products at 4 coins each give 60, and
    // the money goes from 1000 to 1060. The input store is not touched.
    EXPECT_EQ(lMoney(0), 1060);
    for (int k = 0; k <= 2; ++k)
        EXPECT_EQ(city->iFactoryResultStorage(k), 0);
    EXPECT_EQ(city->iFactoryInputStorage(0), 7);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].prompt, "You received 60 trade coins.");
    EXPECT_EQ(recorder.boxes[0].buttons, ui::vbInformation);
    EXPECT_EQ(recorder.boxes[0].title, "Sold finished Products");
    EXPECT_EQ(s.lblImmo[14]->text(), "0");
}

// Three inputs of 3 each make 9 unfinished products at 2 coins, which is 18. These go to the
// current colour 4, whose money is at index 3, so -50 becomes -32 and the owner's 1000 is
// unchanged.
TEST_F(CitySelling, UnfinishedProductsAtTwoCoinsToTheCurrentColour) {
    for (int k = 0; k <= 2; ++k)
        city->iFactoryInputStorage(k, 3);
    auto& s = screen();
    iAktuelleFarbe = 4; // not the owner
    lMoney(3) = -50;
    s.cmdSellUnfinished->click();
    EXPECT_EQ(lMoney(3), -32);
    EXPECT_EQ(lMoney(0), 1000);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].prompt, "You received 18 trade coins.");
    EXPECT_EQ(recorder.boxes[0].title, "Sold unfinished Products");
}

TEST_F(CitySelling, NothingToSellIsReportedToo) {
    auto& s = screen();
    s.cmdSellFinished->click();
    EXPECT_EQ(lMoney(0), 1000);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].prompt, "You received 0 trade coins.");
}

TEST_F(CitySelling, LargeStoresDoNotOverflow) {
    city->iFactoryResultStorage(0, 30000);
    city->iFactoryResultStorage(1, 30000);
    cityScreen::SellProducts(true);
    // 60000 products at 4 coins each come to 240000, which is larger than a 16-bit integer can
    // hold, so the sum and the message have to be kept in a wider type.
    EXPECT_EQ(lMoney(0), 1000 + 240000);
    EXPECT_EQ(recorder.boxes.at(0).prompt, "You received 240000 trade coins.");
}

class CityToUnits : public CityScreenTest {
protected:
    // A unit of type t and colour c on the city's field with the given cargo.
    int unit(int type, std::vector<std::pair<int, int>> cargo = {}, int colour = 1) {
        const int i = put(colour, type, 4, 5);
        // Cargo slots are numbered from 1. The edited record is written back with
        // setMmPlanetobjekte before the unit's index is returned.
        MoImobil r = planet->mmPlanetobjekte(i);
        for (size_t s = 0; s < cargo.size(); ++s) {
            r.iCargo(static_cast<int>(s) + 1) = cargo[s].first;
            r.iCargoAmount(static_cast<int>(s) + 1) = cargo[s].second;
        }
        planet->setMmPlanetobjekte(i, r);
        return i;
    }
    std::pair<int, int> slot(int i, int s) const {
        const MoImobil r = planet->mmPlanetobjekte(i);
        return {r.iCargo(s), r.iCargoAmount(s)};
    }
    static int capacity(int type) { return byteUnitTable(type - 1, 2); }
    void finished(int a, int b, int c) {
        city->iFactoryResultStorage(0, a);
        city->iFactoryResultStorage(1, b);
        city->iFactoryResultStorage(2, c);
    }
};

TEST_F(CityToUnits, CapacitiesOfTheUnitsUsed) {
    // The cases below rely on these capacities of the object-type table.
    EXPECT_EQ(capacity(otSailBoat), 3);
    EXPECT_EQ(capacity(otTruck), 2);
    EXPECT_EQ(capacity(otMan), 0);
}

// A cargo slot holds at most 100. 250 chocolate fill the sail boat's three slots with 100, 100 and
// 50, and nothing spills past its capacity of 3.
TEST_F(CityToUnits, EmptyUnitTakesChocolateInHundreds) {
    finished(250, 0, 0);
    const int t = unit(otSailBoat);
    auto& s = screen();
    s.cmdToUnitsFinished->click();
    EXPECT_EQ(slot(t, 1), std::make_pair(int(gcChocolate), 100));
    EXPECT_EQ(slot(t, 2), std::make_pair(int(gcChocolate), 100));
    EXPECT_EQ(slot(t, 3), std::make_pair(int(gcChocolate), 50));
    EXPECT_EQ(slot(t, 4), std::make_pair(0, 0)); // beyond the capacity
    EXPECT_EQ(city->iFactoryResultStorage(0), 0);
    EXPECT_EQ(s.lblImmo[14]->text(), "0");
    EXPECT_TRUE(recorder.boxes.empty());
}

// The truck's slot that already holds 90 chocolate takes 10 first, and the remaining 20 go into
// slot 2. No slot is left for the 40 coffee, so that stock stays in the city.
TEST_F(CityToUnits, OccupiedSlotIsToppedUpFirst) {
    finished(30, 40, 0);
    const int b = unit(otTruck, {{gcChocolate, 90}});
    screen().cmdToUnitsFinished->click();
    EXPECT_EQ(slot(b, 1), std::make_pair(int(gcChocolate), 100));
    EXPECT_EQ(slot(b, 2), std::make_pair(int(gcChocolate), 20));
    EXPECT_EQ(city->iFactoryResultStorage(0), 0);
    EXPECT_EQ(city->iFactoryResultStorage(1), 40);
}

// The coffee slot holding 120 is cut back to 100, and the 20 it loses are returned to the coffee
// store (index 1).
TEST_F(CityToUnits, OverfullSlotGivesTheExcessBack) {
    finished(0, 0, 0);
    const int t = unit(otSailBoat, {{gcCoffee, 100}, {gcCoffee, 120}, {gcChocolate, 5}});
    screen().cmdToUnitsFinished->click();
    EXPECT_EQ(slot(t, 1), std::make_pair(int(gcCoffee), 100));
    EXPECT_EQ(slot(t, 2), std::make_pair(int(gcCoffee), 100));
    EXPECT_EQ(slot(t, 3), std::make_pair(int(gcChocolate), 5));
    EXPECT_EQ(city->iFactoryResultStorage(1), 20);
}

// Cacao from input store 0 fills only the empty slot 2. The slots holding chocolate and good 118
// are left alone, and input store 1 keeps its 10 because no room is left.
TEST_F(CityToUnits, UnfinishedLeavesOtherGoodsAlone) {
    for (int k = 0; k <= 2; ++k)
        city->iFactoryInputStorage(k, 10);
    const int t = unit(otSailBoat, {{gcChocolate, 15}, {0, 0}, {118, 100}});
    screen().cmdToUnitsUnfinished->click();
    EXPECT_EQ(slot(t, 1), std::make_pair(int(gcChocolate), 15));
    EXPECT_EQ(slot(t, 2), std::make_pair(int(gcCacao), 10));
    EXPECT_EQ(slot(t, 3), std::make_pair(118, 100));
    EXPECT_EQ(city->iFactoryInputStorage(0), 0);
    EXPECT_EQ(city->iFactoryInputStorage(1), 10);
}

TEST_F(CityToUnits, NoUnitWithCargoSpaceChangesNothing) {
    finished(50, 0, 0);
    const int m = unit(otMan);
    const MoImobil before = planet->mmPlanetobjekte(m);
    auto& s = screen();
    // The result is changed after the screen opens, so the label shows 009 only if the click
    // refreshes the screen even though nothing moved onto the man, whose capacity is 0.
    city->iCopperResult = 9; // the refresh shows it
    s.cmdToUnitsFinished->click();
    EXPECT_EQ(city->iFactoryResultStorage(0), 50);
    EXPECT_EQ(planet->mmPlanetobjekte(m), before);
    EXPECT_EQ(s.lblCopper->text(), "Copper: 009");
}

// The first unit in the field's chain takes all 150 coffee as 100 plus 50, so the second unit of
// colour 3 gets nothing even though it would be served.
TEST_F(CityToUnits, EarlierUnitInTheChainIsFilledFirst) {
    finished(0, 150, 0);
    const int first = unit(otSailBoat);
    const int second = unit(otSailBoat, {}, 3); // every colour is served
    screen().cmdToUnitsFinished->click();
    const std::vector<int> order = units();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(slot(order[0], 1), std::make_pair(int(gcCoffee), 100));
    EXPECT_EQ(slot(order[0], 2), std::make_pair(int(gcCoffee), 50));
    EXPECT_EQ(slot(order[1], 1), std::make_pair(0, 0));
    EXPECT_EQ(city->iFactoryResultStorage(1), 0);
    (void)first;
    (void)second;
}

} // namespace
