// City: workers, work and monthly turn.
#include "cityFixture.h"

#include "game/world/monthTurn.h"
#include "platform/vb/error.h"

namespace citytest {
namespace {

using CityWork = CityWorld;

// ---- CalculateWork ----

TEST_F(CityWork, OwnFieldWorkerYieldsTerrainRowAndFarmerDoublesFood) {
    makeWorld();
    auto c = city(5, 5);
    // FirstHuman puts the worker on the own field, slot 4, and recomputes. A farmer doubles lawn
    // food from 3 to 6.
    c->FirstHuman(otFarmer); // lawn: food 3, resources 1, trade 2
    EXPECT_EQ(c->iFoodResult, 6);
    EXPECT_EQ(c->iResourcesResult, 1);
    EXPECT_EQ(c->iTradeResult, 2);
    // Calling it again replaces the worker rather than adding one, so food falls back to 3.
    c->FirstHuman(otMan);
    EXPECT_EQ(c->iFoodResult, 3);
    EXPECT_EQ(c->iResourcesResult, 1);
}

TEST_F(CityWork, FoodMultiplierDependsOnWaterAndWorker) {
    // A fisher doubles food on water and deep sea, and a farmer doubles it on land. Any other
    // pairing keeps the table value.
    struct Case {
        int terrain, worker, food;
    } cases[] = {
        {tcWater, otFisher, 8}, // fisher on water doubles
        {tcWater, otFarmer, 4}, // farmer on water does not
        {tcLawn, otFisher, 3},  // fisher on land does not
        {tcDeepSea, otFisher, 4}, {tcLawn, otFarmer, 6},
    };
    for (const Case& k : cases) {
        makeWorld();
        terrain(5, 5, k.terrain);
        auto c = city(5, 5);
        c->FirstHuman(k.worker);
        EXPECT_EQ(c->iFoodResult, k.food) << "terrain " << k.terrain << " worker " << k.worker;
    }
}

TEST_F(CityWork, UnworkedFieldAddsNothing) {
    makeWorld();
    // (6,5) is slot 5, which nobody works, so its river, street and gold add nothing. Only the own
    // lawn field yields.
    terrain(6, 5, tcLawn | byteRiverBit);
    deposit(6, 5, gcStreet);
    deposit(6, 5, gcGold);
    auto c = city(5, 5);
    c->FirstHuman(otMan);
    EXPECT_EQ(c->iFoodResult, 3);
    EXPECT_EQ(c->iTradeResult, 2);
    EXPECT_EQ(c->iGoldResult, 0);
}

TEST_F(CityWork, MetalsCountEveryObjectAndDoubleOnMines) {
    makeWorld();
    terrain(4, 4, tcHillMine);
    deposit(4, 4, gcGold);
    deposit(5, 4, gcCopper);
    deposit(5, 4, gcCopper);
    terrain(6, 4, tcMountainMine);
    deposit(6, 4, gcIron);
    deposit(4, 5, gcUranium);
    deposit(6, 5, gcAluminum);
    auto c = city(5, 5);
    c->FirstHuman(otMan);
    ASSERT_TRUE(c->bAdditionalHuman(otMan, -1, -1));
    ASSERT_TRUE(c->bAdditionalHuman(otMan, 0, -1));
    ASSERT_TRUE(c->bAdditionalHuman(otMan, 1, -1));
    ASSERT_TRUE(c->bAdditionalHuman(otMan, -1, 0));
    ASSERT_TRUE(c->bAdditionalHuman(otMan, 1, 0));
    // Each metal object on a worked field yields 8, doubled on a mine. Gold on the hill mine gives
    // 16, two copper deposits on lawn give 8+8, iron on the mountain mine gives 16, and uranium
    // and aluminium on lawn give 8 each.
    EXPECT_EQ(c->iGoldResult, 16);
    EXPECT_EQ(c->iCopperResult, 16);
    EXPECT_EQ(c->iIronResult, 16);
    EXPECT_EQ(c->iUraniumResult, 8);
    EXPECT_EQ(c->iAluminumResult, 8);
}

TEST_F(CityWork, ProduceDependsOnTheWorker) {
    struct Case {
        int goods, worker;
        int food, resources, input0, input1, input2;
    } cases[] = {
        {gcBestWood, otMan, 3, 6, 0, 0, 0},
        {gcOilSpring, otMan, 3, 11, 0, 0, 0},
        {gcBestFish, otMan, 8, 1, 0, 0, 0},
        {gcBestFish, otFisher, 13, 1, 0, 0, 0},
        {gcBestWheat, otMan, 13, 1, 0, 0, 0},
        {gcBestWheat, otFarmer, 26, 1, 0, 0, 0}, // farmer: 2 x 3 terrain + 20
        {gcBestCocoa, otCocoaPlanter, 3, 1, 10, 0, 0},
        {gcBestCocoa, otMan, 3, 1, 5, 0, 0},
        {gcBestCoffeeBeans, otBeansPlanter, 3, 1, 0, 10, 0},
        {gcBestTobacco, otTobaccoPlanter, 3, 1, 0, 0, 10},
        {gcBestTobacco, otCocoaPlanter, 3, 1, 0, 0, 5},
    };
    for (const Case& k : cases) {
        makeWorld();
        deposit(5, 5, k.goods);
        auto c = city(5, 5);
        c->FirstHuman(k.worker);
        SCOPED_TRACE(testing::Message() << "goods " << k.goods << " worker " << k.worker);
        EXPECT_EQ(c->iFoodResult, k.food);
        EXPECT_EQ(c->iResourcesResult, k.resources);
        EXPECT_EQ(c->iFactoryInput(0), k.input0);
        EXPECT_EQ(c->iFactoryInput(1), k.input1);
        EXPECT_EQ(c->iFactoryInput(2), k.input2);
    }
}

TEST_F(CityWork, RiverAndStreetAddOnTopOfTheTerrain) {
    makeWorld();
    terrain(5, 5, tcLawn | byteRiverBit);
    deposit(5, 5, gcStreet);
    auto c = city(5, 5);
    c->FirstHuman(otMan);
    // The river and the street together add 2 food, 2 resources and 4 trade to the lawn row.
    EXPECT_EQ(c->iFoodResult, 3 + 2);
    EXPECT_EQ(c->iResourcesResult, 1 + 2);
    EXPECT_EQ(c->iTradeResult, 2 + 4);
}

TEST_F(CityWork, FactoryCapacityFromStepsAndExpert) {
    makeWorld();
    auto c = city(5, 5);
    // Factory 1 is given 3 steps.
    c->iFactorySteps(1, 3);
    c->CalculateWork();
    EXPECT_EQ(c->iFactoryResult(1), 0); // empty slot, whatever the steps
    c->byteExpertAndLand(10, otFarmer);
    c->CalculateWork();
    // A worker in slot 9+i runs factory i at steps+1, here 3+1 = 4. The matching expert doubles
    // this to 8.
    EXPECT_EQ(c->iFactoryResult(1), 4);
    c->byteExpertAndLand(10, otCoffeeExpert);
    c->CalculateWork();
    EXPECT_EQ(c->iFactoryResult(1), 8);
    c->byteExpertAndLand(9, otChocolateExpert);
    c->byteExpertAndLand(11, otCoffeeExpert); // not the cigars expert
    c->CalculateWork();
    // Factory 0 has 0 steps, and the chocolate expert doubles 1 to 2. The coffee expert does not
    // match factory 2, which gives 1.
    EXPECT_EQ(c->iFactoryResult(0), 2);
    EXPECT_EQ(c->iFactoryResult(2), 1);
}

TEST_F(CityWork, YieldsAreCappedAt255) {
    makeWorld();
    byteTerrainTable(tcLawn - 1, 0) = 17; // nine farmers: 9 x 34 = 306
    auto c = city(5, 5);
    c->FirstHuman(otFarmer);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) {
                ASSERT_TRUE(c->bAdditionalHuman(otFarmer, dx, dy));
            }
    EXPECT_EQ(c->iFoodResult, 255);
}

TEST_F(CityWork, CutWork255) {
    auto c = std::make_shared<clssCities>();
    // Values above 255 are capped, and values at or below it, negatives included, pass unchanged.
    EXPECT_EQ(c->iCutWork255(300), 255);
    EXPECT_EQ(c->iCutWork255(255), 255);
    EXPECT_EQ(c->iCutWork255(256), 255);
    EXPECT_EQ(c->iCutWork255(-5), -5);
}

// The river code has no row in the terrain table: a worked river field yields
// nothing from its terrain, and nothing fails.
TEST_F(CityWork, RiverTerrainCodeYieldsNothing) {
    makeWorld();
    terrain(5, 5, tcRiver);
    deposit(5, 5, gcGold);
    auto c = city(5, 5);
    // The terrain adds nothing, but the gold deposit still yields 8.
    EXPECT_NO_THROW(c->FirstHuman(otFarmer));
    EXPECT_EQ(c->iFoodResult, 0);
    EXPECT_EQ(c->iTradeResult, 0);
    EXPECT_EQ(c->iGoldResult, 8); // the deposit still counts
}

// A worker left on a field beyond the edge (a slot written directly) works nothing.
TEST_F(CityWork, SlotBeyondTheEdgeWorksNothing) {
    makeWorld();
    auto c = city(1, 1);
    // At corner (1,1), slot 0 is offset (-1,-1), which lies off the map, so only the own lawn
    // field yields 3.
    c->byteExpertAndLand(0, otMan);
    c->byteExpertAndLand(4, otMan);
    EXPECT_NO_THROW(c->CalculateWork());
    EXPECT_EQ(c->iFoodResult, 3);
    EXPECT_NO_THROW(c->HumansPositioning());
}

// ---- Workers ----

TEST_F(CityWork, FactoryWorkersFillTheLowestFreeSlot) {
    makeWorld();
    auto c = city(5, 5);
    // Offset (0,0) always means a factory slot, never the own field.
    EXPECT_TRUE(c->bAdditionalHuman(otMan, 0, 0));
    EXPECT_EQ(c->byteExpertAndLand(9), otMan);
    EXPECT_TRUE(c->bAdditionalHuman(otFarmer, 0, 0));
    EXPECT_EQ(c->byteExpertAndLand(10), otFarmer);
    // Freeing slot 9 makes it the lowest free slot again.
    c->byteExpertAndLand(9, 0);
    EXPECT_TRUE(c->bAdditionalHuman(otFisher, 0, 0));
    EXPECT_EQ(c->byteExpertAndLand(9), otFisher);
    EXPECT_TRUE(c->bAdditionalHuman(otMan, 0, 0));
    EXPECT_EQ(c->byteExpertAndLand(11), otMan);
    EXPECT_FALSE(c->bAdditionalHuman(otMan, 0, 0));
    EXPECT_EQ(c->byteExpertAndLand(4), 0); // the own field only through FirstHuman
}

TEST_F(CityWork, FieldWorkerTakesItsSlotOnce) {
    makeWorld();
    auto c = city(5, 5);
    c->FirstHuman(otMan);
    EXPECT_TRUE(c->bAdditionalHuman(otFarmer, 1, -1));
    EXPECT_EQ(c->byteExpertAndLand(2), otFarmer);
    const int food = c->iFoodResult;
    // A second worker for the same field is refused, and the yields are not recomputed.
    EXPECT_FALSE(c->bAdditionalHuman(otMan, 1, -1));
    EXPECT_EQ(c->byteExpertAndLand(2), otFarmer);
    EXPECT_EQ(c->iFoodResult, food);
}

TEST_F(CityWork, OffsetsBeyondOneFieldOrTheMapAreRefused) {
    makeWorld();
    auto c = city(1, 1);
    struct Case {
        int dx, dy;
    } refused[] = {{2, 0}, {0, -2}, {3, 3}, {-4, 1}, {-1, -1}, {-1, 0}, {0, -1}, {1, -1}};
    for (const Case& k : refused) {
        EXPECT_NO_THROW(EXPECT_FALSE(c->bAdditionalHuman(otMan, k.dx, k.dy))) << k.dx << "," << k.dy;
    }
    for (int s = 0; s <= 11; ++s)
        EXPECT_EQ(c->byteExpertAndLand(s), 0);
    // Offset (1,1) gives slot 8.
    EXPECT_TRUE(c->bAdditionalHuman(otMan, 1, 1));
    EXPECT_EQ(c->byteExpertAndLand(8), otMan);
}

TEST_F(CityWork, ExpertMovesIntoAnOccupiedFactorySlotOnly) {
    makeWorld();
    auto c = city(5, 5);
    c->FirstHuman(otMan);
    ASSERT_TRUE(c->bAdditionalHuman(otChocolateExpert, 1, 0));
    EXPECT_EQ(c->byteExpertAndLand(5), otChocolateExpert); // slot 9 empty: it stays
    // Adding to the factory triggers the reshuffle. The expert takes factory slot 9 and the farmer
    // it displaced goes to the expert's field slot 5.
    ASSERT_TRUE(c->bAdditionalHuman(otFarmer, 0, 0));      // slot 9 now taken: exchange
    EXPECT_EQ(c->byteExpertAndLand(9), otChocolateExpert);
    EXPECT_EQ(c->byteExpertAndLand(5), otFarmer);
}

TEST_F(CityWork, SpecialistsArePulledOntoTheirFields) {
    makeWorld();
    terrain(5, 4, tcWater);        // slot 1
    terrain(4, 5, tcGreeneryLand); // slot 3
    auto c = city(5, 5);
    c->byteExpertAndLand(1, otMan);
    c->byteExpertAndLand(3, otMan);
    c->byteExpertAndLand(4, otSettler);
    c->byteExpertAndLand(7, otFarmer);
    c->byteExpertAndLand(10, otFisher);
    c->HumansPositioning();
    // The fisher in factory slot 10 swaps with the man on water slot 1. The farmer on lawn slot 7
    // swaps with the man on greenery slot 3, and the settler on the own field stays.
    EXPECT_EQ(c->byteExpertAndLand(1), otFisher);
    EXPECT_EQ(c->byteExpertAndLand(10), otMan);
    EXPECT_EQ(c->byteExpertAndLand(3), otFarmer);
    EXPECT_EQ(c->byteExpertAndLand(7), otMan);
    EXPECT_EQ(c->byteExpertAndLand(4), otSettler);
}

TEST_F(CityWork, FirstProduceOfAFieldPullsItsPlanter) {
    makeWorld();
    terrain(5, 4, tcDesert);
    deposit(5, 4, gcBestWheat);
    deposit(6, 5, gcBestCocoa);
    auto c = city(5, 5);
    c->byteExpertAndLand(1, otMan);
    c->byteExpertAndLand(5, otMan);
    c->byteExpertAndLand(8, otFarmer);
    c->byteExpertAndLand(11, otCocoaPlanter);
    c->HumansPositioning();
    // The wheat on the desert slot 1 pulls the farmer from slot 8. The cocoa at slot 5 pulls the
    // planter out of factory slot 11.
    EXPECT_EQ(c->byteExpertAndLand(1), otFarmer);
    EXPECT_EQ(c->byteExpertAndLand(5), otCocoaPlanter);
}

TEST_F(CityWork, IndexOutsideTheArraysRaisesSubscriptError) {
    auto c = std::make_shared<clssCities>();
    try {
        // Valid storage indices start at 1, so a write to index 0 throws the Basic subscript
        // error.
        c->iStorage(0, 1);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errSubscriptOutOfRange);
    }
    // The valid ranges are 0..11 for worker slots and 0..2 for factory steps, so 12 and 3 throw.
    EXPECT_THROW(c->byteExpertAndLand(12), vb::Error);
    EXPECT_THROW(c->byteMobil2Produce(7), vb::Error);
    EXPECT_THROW(c->iFactorySteps(3), vb::Error);
}

TEST_F(CityWork, FirstHumanIsCallableByName) {
    makeWorld();
    auto c = city(5, 5);
    // CallByName dispatches on the method's name, and an unknown name throws vb::Error.
    c->CallByName(QStringLiteral("FirstHuman"), otSettler);
    EXPECT_EQ(c->byteExpertAndLand(4), otSettler);
    EXPECT_EQ(c->iFoodResult, 3);
    EXPECT_THROW(c->CallByName(QStringLiteral("LastHuman"), otSettler), vb::Error);
}

// ---- PlusMonthTurn ----

using CityMonth = CityWorld;

TEST_F(CityMonth, OutputIsSoldOrStored) {
    makeWorld();
    auto c = city(5, 5, 2);
    c->iIronResult = 40;
    c->iTradeResult = 7;
    // 255 sells the iron. Colour 2 banks into lMoney(1), so 40 iron plus 7 trade gives 47.
    c->byteMobil2Produce(3, 255);
    c->PlusMonthTurn();
    EXPECT_EQ(lMoney(1), 47);
    EXPECT_EQ(c->iStorage(3), 0);
    // With 2 the iron is stored in iStorage(3), and only the trade of 7 is paid, reaching 54.
    c->byteMobil2Produce(3, 2);
    c->PlusMonthTurn();
    EXPECT_EQ(lMoney(1), 54);
    EXPECT_EQ(c->iStorage(3), 40);
}

TEST_F(CityMonth, EveryOutputGoesToItsStore) {
    makeWorld();
    auto c = city(5, 5);
    c->iCopperResult = 1;
    c->iAluminumResult = 2;
    c->iIronResult = 3;
    c->iUraniumResult = 4;
    c->iGoldResult = 5;
    c->iResourcesResult = 6;
    c->iFoodResult = 9;
    c->PlusMonthTurn();
    // The stores are copper 1, aluminium 2, iron 3, uranium 4, gold 5 and resources 6, and food
    // has its own store. Without trade nothing is paid.
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(c->iStorage(k), k);
    EXPECT_EQ(c->iFoodStorage, 9);
    EXPECT_EQ(lMoney(0), 0);
}

TEST_F(CityMonth, FactoryProcessesAndSellsItsExcess) {
    makeWorld();
    auto c = city(5, 5);
    c->iFactoryInputStorage(0, 990);
    c->iFactoryInput(0, 30);
    c->iFactoryResult(0, 4);
    // 4 of the 990+30 = 1020 input are processed, leaving 1016. The input store is capped at 999,
    // and the excess of 17 is sold at 2 each.
    c->PlusMonthTurn();
    EXPECT_EQ(c->iFactoryInputStorage(0), 999);
    EXPECT_EQ(c->iFactoryResultStorage(0), 4);
    EXPECT_EQ(lMoney(0), 17 * 2);
}

TEST_F(CityMonth, FactoryWithoutWorkerOnlyAccumulates) {
    makeWorld();
    auto c = city(5, 5);
    c->iFactoryInput(2, 100);
    // With a capacity of 0 nothing is processed. After 10 months the 1000 input is capped at 999
    // and 1 is sold at 2. Month 11 pushes 100 more over the cap.
    for (int m = 0; m < 10; ++m)
        c->PlusMonthTurn();
    EXPECT_EQ(c->iFactoryInputStorage(2), 999);
    EXPECT_EQ(c->iFactoryResultStorage(2), 0);
    EXPECT_EQ(lMoney(0), 1 * 2);
    c->PlusMonthTurn();
    EXPECT_EQ(lMoney(0), 1 * 2 + 100 * 2);
}

TEST_F(CityMonth, ThisMonthsProduceIsProcessedAtOnce) {
    makeWorld();
    auto c = city(5, 5);
    c->iFactoryInput(1, 3);
    c->iFactoryResult(1, 8);
    // Input of 3 against a capacity of 8 is processed in the same month, leaving the input store
    // at 0.
    c->PlusMonthTurn();
    EXPECT_EQ(c->iFactoryInputStorage(1), 0);
    EXPECT_EQ(c->iFactoryResultStorage(1), 3);
}

TEST_F(CityMonth, FinishedProductsAbove999SellAtFour) {
    makeWorld();
    auto c = city(5, 5);
    c->iFactoryResultStorage(2, 998);
    c->iFactoryInputStorage(2, 10);
    c->iFactoryResult(2, 5);
    // 5 of the stored input are processed, raising the products to 1003. The 4 above the cap sell
    // at 4 each, and 10-5 = 5 input is left.
    c->PlusMonthTurn();
    EXPECT_EQ(c->iFactoryResultStorage(2), 999);
    EXPECT_EQ(c->iFactoryInputStorage(2), 5);
    EXPECT_EQ(lMoney(0), 4 * 4);
}

TEST_F(CityMonth, FoodAbove999IsSold) {
    makeWorld();
    auto c = city(5, 5);
    c->iFoodStorage = 995;
    c->iFoodResult = 10;
    // 995+10 = 1005 food is capped at 999, and the 6 extra are sold at 1 each.
    c->PlusMonthTurn();
    EXPECT_EQ(c->iFoodStorage, 999);
    EXPECT_EQ(lMoney(0), 6);
}

TEST_F(CityMonth, CutTurn999) {
    makeWorld();
    auto c = city(5, 5, 3);
    // Only the part above 999 is paid, at the given price, to the owner's money. Colour 3 banks
    // into lMoney(2). Negative values pass unchanged.
    EXPECT_EQ(c->iCutTurn999(999, 4), 999);
    EXPECT_EQ(lMoney(2), 0);
    EXPECT_EQ(c->iCutTurn999(1000, 4), 999);
    EXPECT_EQ(lMoney(2), 4);
    EXPECT_EQ(c->iCutTurn999(-20, 4), -20);
    EXPECT_EQ(lMoney(2), 4);
}

// Stocks near the Integer limit (left by the screens or the cargo orders) and money
// near the Long limit: the month neither overflows nor loses the cap.
TEST_F(CityMonth, SumsBeyondTheIntegerRangeDoNotOverflow) {
    makeWorld();
    auto c = city(5, 5);
    c->iStorage(1, 32767);
    c->iCopperResult = 255;
    c->iFoodStorage = 32700;
    c->iFoodResult = 255;
    c->iFactoryResultStorage(0, 32767);
    c->iFactoryInputStorage(0, 200);
    c->iFactoryResult(0, 200);
    EXPECT_NO_THROW(c->PlusMonthTurn());
    EXPECT_EQ(c->iStorage(1), 999);
    EXPECT_EQ(c->iFoodStorage, 999);
    EXPECT_EQ(c->iFactoryResultStorage(0), 999);
    // Each store is capped at 999 and its excess is paid. Copper and food sell at 1 and finished
    // products at 4, all summed beyond the 16-bit range.
    const long long expected = (32767LL + 255 - 999) + (32700LL + 255 - 999) + (32767LL + 200 - 999) * 4;
    EXPECT_EQ(lMoney(0), expected);

    // Money near the 32-bit limit is capped at 2147483647 instead of wrapping.
    lMoney(0) = 2147483600;
    c->iStorage(1, 32767);
    EXPECT_NO_THROW(c->PlusMonthTurn());
    EXPECT_EQ(lMoney(0), 2147483647);
    EXPECT_NO_THROW(c->iCutTurn999(32767, 32767));
}

TEST_F(CityMonth, OwnerOutsideTheColoursRaisesSubscriptError) {
    makeWorld();
    // Colour 0 would bank into lMoney(-1), so the month raises the subscript error.
    auto c = city(5, 5, 0);
    c->iTradeResult = 1;
    try {
        c->PlusMonthTurn();
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errSubscriptOutOfRange);
    }
}

// A city worked and banked over a few months: food of the farmed field and trade.
TEST_F(CityMonth, WorkAndMonthTogether) {
    makeWorld();
    deposit(5, 5, gcBestWheat);
    auto c = city(5, 5);
    // Each month banks 26 food, 1 resource into store 6 and 2 trade. Over three months that gives
    // 78, 3 and 6.
    c->FirstHuman(otFarmer); // food 6 + 20, resources 1, trade 2
    for (int m = 0; m < 3; ++m) {
        c->CalculateWork();
        c->PlusMonthTurn();
    }
    EXPECT_EQ(c->iFoodStorage, 78);
    EXPECT_EQ(c->iStorage(6), 3);
    EXPECT_EQ(lMoney(0), 6);
}

} // namespace
} // namespace citytest
