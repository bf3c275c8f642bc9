// Trade station: interest rate, growth and caps; the world's month change.
#include "cityFixture.h"

#include "game/world/clsSpace.h"
#include "game/world/monthTurn.h"
#include "platform/vb/error.h"

#include <cmath>

namespace citytest {
namespace {

using Station = CityWorld;

// The rate is the sum of trade over the station's field and its eight neighbours, divided by 5 and
// rounded to the nearest whole number. Fields off the 10 by 10 map are left out: the corner keeps
// 4 fields and the edge keeps 6.
TEST_F(Station, RateFromTheNineFieldsClippedAtTheEdge) {
    makeWorld(); // lawn everywhere: trade 2 a field
    auto middle = station(5, 5);
    middle->CalculateInterestRate();
    EXPECT_EQ(middle->iInterestRatePerCent(), 4); // 18 / 5 = 3.6
    auto corner = station(1, 1);
    corner->CalculateInterestRate();
    EXPECT_EQ(corner->iInterestRatePerCent(), 2); // four fields: 8 / 5 = 1.6
    auto edge = station(10, 5);
    edge->CalculateInterestRate();
    EXPECT_EQ(edge->iInterestRatePerCent(), 2); // six fields: 12 / 5 = 2.4
}

// Desert everywhere gives a zero base, so each lawn field, street or river mark moves the sum by a
// known amount.
TEST_F(Station, RiverAndStreetAddTwoEach) {
    makeWorld();
    for (int x = 1; x <= 10; ++x)
        for (int y = 1; y <= 10; ++y)
            terrain(x, y, tcDesert); // trade 0
    // Six lawn fields fall in the 3 by 3 block around (5, 5): columns 4 to 6 of rows 4 and 5. Row
    // 6 stays desert.
    for (int x = 4; x <= 6; ++x) {
        terrain(x, 4, tcLawn);
        terrain(x, 5, tcLawn);
    }
    auto t = station(5, 5);
    t->CalculateInterestRate();
    EXPECT_EQ(t->iInterestRatePerCent(), 2); // 12 / 5 = 2.4
    // The street lies on (4, 6), a desert field inside the block, so only the street's own 2 is
    // added.
    deposit(4, 6, gcStreet);
    t->CalculateInterestRate();
    EXPECT_EQ(t->iInterestRatePerCent(), 3); // 14 / 5 = 2.8
    // The river bit on the desert field (6, 6) adds the mark's 2 while the field's own trade stays
    // 0.
    terrain(6, 6, tcDesert | byteRiverBit);
    t->CalculateInterestRate();
    EXPECT_EQ(t->iInterestRatePerCent(), 3); // 16 / 5 = 3.2
}

// A sum of 2 gives 2 / 5 = 0.4, which rounds to 0.
TEST_F(Station, SmallSumReadsAsFivePerCent) {
    makeWorld();
    for (int x = 1; x <= 10; ++x)
        for (int y = 1; y <= 10; ++y)
            terrain(x, y, tcDesert);
    terrain(5, 5, tcLawn); // 2
    auto t = station(5, 5);
    t->CalculateInterestRate();
    EXPECT_EQ(t->iInterestRatePerCent(), 5);
    // Storing 0 directly and reading 5 back shows that the getter itself turns 0 into 5, not only
    // CalculateInterestRate.
    t->iInterestRatePerCent(0);
    EXPECT_EQ(t->iInterestRatePerCent(), 5);
}

// The centre field carries the river terrain code together with the mark. The expected 4 means
// that the code adds no trade of its own and only the mark counts.
TEST_F(Station, RiverTerrainCodeDoesNotFail) {
    makeWorld();
    terrain(5, 5, tcRiver | byteRiverBit);
    auto t = station(5, 5);
    EXPECT_NO_THROW(t->CalculateInterestRate());
    EXPECT_EQ(t->iInterestRatePerCent(), 4); // 8 lawn fields 16 + river mark 2 = 18
}

// Each stock grows by the rate and is rounded half to even. At 5 per cent, 9 becomes 9.45 and then
// 9, 10 becomes 10.5 and stays 10, 30 becomes 31.5 and goes to 32, and -40 becomes -42.
TEST_F(Station, GrowthRoundsHalvesToEven) {
    makeWorld();
    auto t = station(5, 5);
    t->iInterestRatePerCent(5);
    struct Case {
        int stock, after;
    } cases[] = {{0, 0}, {9, 9}, {10, 10}, {30, 32}, {100, 105}, {-40, -42}};
    // The six cases sit in immobile goods slots 1 to 6, so one month turn checks them all.
    for (int i = 0; i < 6; ++i)
        t->iImmo(i + 1, cases[i].stock);
    t->PlusMonthTurn();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t->iImmo(i + 1), cases[i].after) << cases[i].stock;
}

// A stock above 999 is cut back to 999, and the cut part is paid to the owner at the goods' price.
// The station built with the extra argument 4 pays into lMoney(3).
TEST_F(Station, CapsPayByTheGoodsPrice) {
    makeWorld();
    auto t = station(5, 5, 4);
    t->iInterestRatePerCent(5);
    t->iImmo(15, 990); // chocolate: 1039.5 -> 1040, 41 x 4
    t->PlusMonthTurn();
    EXPECT_EQ(t->iImmo(15), 999);
    EXPECT_EQ(lMoney(3), 164);

    // Money and the chocolate stock are cleared, so the second turn shows only the mobile slot's
    // payment.
    lMoney(3) = 0;
    t->iImmo(15, 0);
    t->iInterestRatePerCent(3);
    t->iMobil(9, 980); // 1009.4 -> 1009, 10 x 1
    t->PlusMonthTurn();
    EXPECT_EQ(t->iMobil(9), 999);
    EXPECT_EQ(lMoney(3), 10);

    struct Case {
        int goods, price;
    } prices[] = {{14, 2}, {16, 2}, {18, 2}, {15, 4}, {17, 4}, {19, 4}, {1, 1}, {13, 1}};
    // Each goods gets a new station, and money is zeroed before the turn, so the payment is
    // exactly 101 times that goods' price.
    for (const Case& k : prices) {
        auto s = station(5, 5, 4);
        s->iInterestRatePerCent(10);
        s->iImmo(k.goods, 1000); // 1100: 101 above the cap
        lMoney(3) = 0;
        s->PlusMonthTurn();
        EXPECT_EQ(lMoney(3), 101 * k.price) << "goods " << k.goods;
    }
}

// With rate and stock both at 32767, the grown stock is about 10.77 million, far outside 16 bits.
// It is still capped at 999, and the excess is paid at goods 19's price of 4 into lMoney(0).
TEST_F(Station, HugeStocksAndRatesDoNotOverflow) {
    makeWorld();
    auto t = station(5, 5);
    t->iInterestRatePerCent(32767);
    t->iImmo(19, 32767);
    EXPECT_NO_THROW(t->PlusMonthTurn());
    EXPECT_EQ(t->iImmo(19), 999);
    // nearbyint in the default rounding mode rounds halves to even, like the station, and the long
    // long keeps the payment from overflowing in the expectation.
    const double grown = std::nearbyint((32767 / 100.0 + 1.0) * 32767);
    EXPECT_EQ(lMoney(0), (static_cast<long long>(grown) - 999) * 4);
}

// A bare station without a world is enough here. iImmo accepts 1 to 19 and iMobil 1 to 29, and the
// values just outside either end raise vb::Error.
TEST_F(Station, IndexesOutsideTheRangesRaise) {
    auto t = std::make_shared<clssTradeStations>();
    for (int bad : {0, 20})
        EXPECT_THROW(t->iImmo(bad), vb::Error);
    for (int bad : {0, 30})
        EXPECT_THROW(t->iMobil(bad, 1), vb::Error);
}

// ---- The world's month change ----

using MonthChange = CityWorld;

// One world month change handles both location kinds. The city on planet 1 pays its trade, the
// station on planet 2 grows its stock, vehicles are refuelled and the economy records a history
// slot.
TEST_F(MonthChange, CitiesThenStationsOfEveryPlanetPayTheirOwners) {
    makeWorld(2, 10);
    Cosmos = std::make_shared<clsSpace>();
    Cosmos->Generieren(1, 2);
    // A city of colour 1 on planet 1, a station of colour 2 on planet 2, through the
    // placement that creates their objects.
    const int k = unit(1, otCity, 5, 5);
    auto& c = *planet(1).cllCities.Item(QString::number(k));
    c.FirstHuman(otFarmer); // trade 2 a month
    const int s = unit(2, otTradeStation, 3, 3, 2);
    auto& t = *planet(2).cllTradeStations.Item(QString::number(s));
    t.iImmo(1, 100);
    const int bomber = unit(3, otBomber, 7, 7);
    planet(1).SetGetankt(bomber, 1);

    // The station's 100 grows by 4 per cent to 104, below the cap, so nothing is paid and
    // lMoney(0) holds only the city's 2.
    world::MonthTurnWorld();
    EXPECT_EQ(lMoney(0), 2);
    EXPECT_EQ(c.iFoodStorage, 6);
    EXPECT_EQ(t.iImmo(1), 104); // 9 lawn fields: 18 / 5 -> 4 per cent
    EXPECT_EQ(planet(1).GetGetankt(bomber), byteUnitTable(otBomber - 1, 3));
    EXPECT_EQ(Economy->iHistoryPos(), 1);

    // A second change adds another 2 to the money and grows 104 by 4 per cent to 108.16, which
    // rounds to 108.
    world::MonthTurnWorld();
    EXPECT_EQ(lMoney(0), 4);
    EXPECT_EQ(t.iImmo(1), 108);
}

// The rocket stands on planet(2), the orbit view of the single planet, so the refuelling has to
// reach a second location. The gold deposit puts an immovable object on the surface; only the two
// vehicles' fuel is checked.
TEST_F(MonthChange, FuelAllColorsFillsMovableObjectsOnEveryLocation) {
    makeWorld(1, 10);
    const int tank = unit(1, otTank, 2, 2);
    const int rocket = unit(2, otRocket, 1, 1, 2); // in the orbit view
    planet(1).SetGetankt(tank, 0);
    planet(2).SetGetankt(rocket, 0);
    deposit(3, 3, gcGold);
    world::FuelAllColors();
    EXPECT_EQ(planet(1).GetGetankt(tank), byteUnitTable(otTank - 1, 3));
    EXPECT_EQ(planet(2).GetGetankt(rocket), byteUnitTable(otRocket - 1, 3));
}

} // namespace
} // namespace citytest
