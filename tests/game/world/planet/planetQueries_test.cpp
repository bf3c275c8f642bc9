// Field queries, fuel, the shown object and the movement cost table.
#include "planetFixture.h"

using namespace modMain;

namespace {

using Queries = planettest::PlanetTest;

// The field holds an ownerless castle, a tank of owner 3 and a city of owner 5. IstGegner is
// expected to give 3, the owner of the tank put first, not the 5 of the later city. bIsFortress is
// true from the ownerless castle alone.
TEST_F(Queries, FieldQuestionsLookAtEveryObjectOfTheField) {
    make(7);
    put(0, gcCastle, 2, 2);
    put(3, otTank, 2, 2);
    put(5, otCity, 2, 2);
    EXPECT_TRUE(planet->bIsFortress(2, 2));
    EXPECT_EQ(int(planet->IstGegner(2, 2)), 3);
    EXPECT_TRUE(planet->IstStadt(2, 2));
    EXPECT_TRUE(planet->IstTyp(otTank, 2, 2));
    EXPECT_FALSE(planet->IstTyp(otFerry, 2, 2));
    // No street record lies on (2, 2), so the castle, tank and city together still do not make a
    // street.
    EXPECT_FALSE(planet->bIsStreet(2, 2));

    // A river field without a street object is no street.
    planet->setIPlanet(3, 3, 1, tcDesert | byteRiverBit);
    EXPECT_FALSE(planet->bIsStreet(3, 3));
    put(0, gcStreet, 3, 3);
    EXPECT_TRUE(planet->bIsStreet(3, 3));

    // Ownerless records of owned types do not count for IstStadt or IstTyp.
    put(0, otCity, 4, 4);
    put(0, otTank, 4, 4);
    EXPECT_FALSE(planet->IstStadt(4, 4));
    EXPECT_FALSE(planet->IstTyp(otTank, 4, 4));
    // Only ownerless records lie on (4, 4), so IstGegner finds no owner and gives 0, the same as
    // for the empty field (5, 5).
    EXPECT_EQ(int(planet->IstGegner(4, 4)), 0);
    EXPECT_EQ(int(planet->IstGegner(5, 5)), 0);
    EXPECT_FALSE(planet->bIsFortress(5, 5));
    // Side 7 allows x from 1 to 7, so x = 8 raises instead of being read.
    EXPECT_THROW(planet->IstStadt(8, 1), vb::Error);
}

TEST_F(Queries, NaturalDepositsAreListedInChainOrder) {
    make(7);
    put(0, gcOilSpring, 2, 2);
    put(1, otTank, 2, 2);
    put(0, gcCastle, 2, 2);
    put(0, gcGold, 2, 2);
    vb::Array<vb::Byte> codes;
    // The chain holds oil spring, tank, castle and gold. Only the oil spring and the gold count,
    // in the order they were put, so the result is 2.
    EXPECT_EQ(int(planet->iIsNaturalProduceOrMetal(2, 2, codes)), 2);
    // The list is sized 1 to 20 whatever the count, and slots past the count stay 0.
    ASSERT_EQ(codes.LBound(), 1);
    ASSERT_EQ(codes.UBound(), 20);
    EXPECT_EQ(int(codes(1)), gcOilSpring);
    EXPECT_EQ(int(codes(2)), gcGold);
    for (int i = 3; i <= 20; ++i)
        EXPECT_EQ(int(codes(i)), 0);
    EXPECT_EQ(int(planet->iIsNaturalProduceOrMetal(3, 3, codes)), 0);
}

// Mended: more than twenty deposits on a field are counted; the list keeps twenty.
TEST_F(Queries, MoreThanTwentyDepositsAreCountedWithoutFailing) {
    make(7);
    // Codes run 2, 3, ..., 12, 1, 2, ... as i goes from 1 to 25, so all twenty-five records are
    // deposits.
    for (int i = 1; i <= 25; ++i)
        put(0, 1 + i % 12, 5, 5);
    vb::Array<vb::Byte> codes;
    EXPECT_EQ(int(planet->iIsNaturalProduceOrMetal(5, 5, codes)), 25);
    EXPECT_EQ(codes.UBound(), 20);
    // The twentieth record put has code 1 + 20 % 12 = 9 and is the last one stored. Records 21 to
    // 25 only raise the count.
    EXPECT_EQ(int(codes(20)), 1 + 20 % 12);
}

TEST_F(Queries, FuelIsReadAndWrittenInTheFlags) {
    make(7);
    const int i = put(1, otTank, 1, 1);
    // Fuel is stored four times over above the low bits: 5 * 4 + 3 = 23. The 3 is what the low
    // bits keep, as the write of 0 below shows.
    planet->SetGetankt(i, 5);
    ASSERT_EQ(flags(i), 23);
    planet->SetGetankt(i, 10);
    // 10 * 4 + 3 = 43, so the old fuel is replaced, not added to.
    EXPECT_EQ(flags(i), 43);
    EXPECT_EQ(int(planet->GetGetankt(i)), 10);
    planet->SetGetankt(i, 0);
    EXPECT_EQ(flags(i), 3);
}

// Mended: a fuel count above 63 is clamped instead of spilling into higher bits.
TEST_F(Queries, FuelAboveSixtyThreeIsClamped) {
    make(7);
    const int i = put(1, otTank, 1, 1);
    for (int v : {64, 200, 255}) {
        planet->SetGetankt(i, v);
        // 63 is the largest count above the two low bits, and 63 * 4 + 3 = 255 fills the byte.
        EXPECT_EQ(int(planet->GetGetankt(i)), 63) << v;
        EXPECT_EQ(flags(i), 255) << v;
    }
}

TEST_F(Queries, SichtbarmachenMovesTheShownMark) {
    make(7);
    const int a = put(1, otTank, 6, 6), b = put(1, otTank, 6, 6), c = put(1, otTank, 6, 6);
    // Marking b leaves a and c, which share its field, unmarked. Marking it again keeps it shown.
    planet->Sichtbarmachen(b);
    EXPECT_FALSE(shown(a));
    EXPECT_TRUE(shown(b));
    EXPECT_FALSE(shown(c));
    planet->Sichtbarmachen(b);
    EXPECT_TRUE(shown(b));
    EXPECT_THROW(planet->Sichtbarmachen(30), vb::Error); // a free record has no field
}

// Movement cost: abilities A of the moving object against the target field.
class MovementCost : public planettest::PlanetTest {
protected:
    // The cost for a tank whose movement abilities are set to A.
    int cost(int abilities, int surface) {
        // Column 5 of the tank's row holds its abilities, and layer 1 of (4, 4) holds the surface.
        // Both are rewritten on every call, so no case carries over into the next.
        byteUnitTable(otTank - 1, 5) = abilities;
        planet->setIPlanet(4, 4, 1, surface);
        return planet->Bewegungskosten(IntegerPunkt{4, 4}, mover);
    }
    void SetUp() override {
        PlanetTest::SetUp();
        make(7);
        // The mover stands on (1, 1), so nothing of its own lies on the target (4, 4).
        mover = put(1, otTank, 1, 1);
    }
    int mover = 0;
};

TEST_F(MovementCost, TerrainAbilitiesAndRiverDecide) {
    const int river = byteRiverBit;
    struct Case {
        int abilities, surface, cost;
    };
    // 4 is the highest cost in the table. Land units pay 1 to 3 by terrain. A river bit lets a
    // water unit in at the cost of the terrain under it, so hill with river costs 2. For a unit
    // with neither ability, only a river field costs less than 4.
    const Case cases[] = {
        // Land only.
        {1, tcDesert, 1},
        {1, tcHill, 2},
        {1, tcMountain, 3},
        {1, tcHillMine, 1},
        {1, tcRiver, 1},
        {1, tcWater, 4},
        {1, tcDeepSea, 4},
        {1, tcWater2 | river, 4},
        // Water only: rivers lead up into the land.
        {2, tcWater, 1},
        {2, tcGreeneryLand, 4},
        {2, tcGreeneryLand | river, 1},
        {2, tcHill | river, 2},
        {2, tcMountain, 4},
        // Both: every terrain at 1.
        {3, tcMountain, 1},
        {3, tcHill, 1},
        {3, tcDeepSea, 1},
        {3, tcDesert, 1},
        // Neither.
        {0, tcDesert, 4},
        {0, tcDesert | river, 1},
        {0, tcWater, 4},
        // Space only counts as neither.
        {4, tcLawn, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cost(c.abilities, c.surface), c.cost)
            << "abilities " << c.abilities << " surface " << c.surface;
}

TEST_F(MovementCost, CityStationAndStreetAdmitEveryMovableObject) {
    // An owned city lets a land unit onto water at cost 1. Each object is the field's only record,
    // so deleting the field's head reference removes it before the next is put.
    put(2, otCity, 4, 4);
    EXPECT_EQ(cost(1, tcWater), 1);
    planet->DelMm(planet->iPlanetReferenz(4, 4));
    put(2, otTradeStation, 4, 4);
    EXPECT_EQ(cost(0, tcMountain), 1);
    planet->DelMm(planet->iPlanetReferenz(4, 4));
    // Unlike the city, the street counts without an owner.
    put(0, gcStreet, 4, 4);
    EXPECT_EQ(cost(1, tcMountain), 1);
    planet->DelMm(planet->iPlanetReferenz(4, 4));
    // An ownerless city record opens nothing.
    put(0, otCity, 4, 4);
    EXPECT_EQ(cost(1, tcWater), 4);
    // None of these calls shows a message box.
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(MovementCost, AnOrbitViewAdmitsOnlyWaterGoingObjects) {
    auto orbit = std::make_shared<clsPlanet>();
    orbit->setIPlanetgröße(3);
    // The orbit's layer 1 is all deep sea. The cruiser with space and water pays 1 there, and the
    // land-only tank pays 4.
    orbit->GenerateAllOrbitsDisplay();
    vb::Integer ship, tank;
    orbit->AddMm(modAnalysis::mmFill(1, otSpaceCruiser, 0), 1, 1, ship);
    orbit->AddMm(modAnalysis::mmFill(1, otTank, 0), 1, 1, tank);
    byteUnitTable(otSpaceCruiser - 1, 5) = byteAbilitySpace | byteAbilityWater;
    byteUnitTable(otTank - 1, 5) = byteAbilityLand;
    EXPECT_EQ(int(orbit->Bewegungskosten(IntegerPunkt{2, 2}, ship)), 1);
    EXPECT_EQ(int(orbit->Bewegungskosten(IntegerPunkt{2, 2}, tank)), 4);
}

TEST_F(MovementCost, ANonMovableObjectGetsTheMessageAndFour) {
    const int city = put(1, otCity, 2, 2);
    // With a city as the mover, Bewegungskosten shows one critical box and still returns 4.
    EXPECT_EQ(int(planet->Bewegungskosten(IntegerPunkt{3, 3}, city)), 4);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].prompt,
              QStringLiteral("Function Bewegungskosten for non movable objekt has been called!"));
    EXPECT_EQ(recorder.boxes[0].buttons, ui::vbCritical + ui::vbOKOnly);
    EXPECT_EQ(recorder.boxes[0].title, QStringLiteral("Error in clsPlanet:"));
}

TEST_F(MovementCost, AFieldOffTheMapRaises) {
    EXPECT_THROW(planet->Bewegungskosten(IntegerPunkt{8, 1}, mover), vb::Error);
}

} // namespace
