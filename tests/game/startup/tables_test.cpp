// The display names and the two rule tables.
#include "game/startup/modMain.h"

#include <gtest/gtest.h>
#include <map>

using namespace modMain;

namespace {

// Each test starts and ends with ResetGameState, so whatever one test leaves in the shared game
// state cannot reach the next, even when a test fails partway through.
class Tables : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
};

// Walks every slot of the name table, not only the named ones, so a name moved to a wrong index
// fails twice: once where it is missing and once where it appears.
TEST_F(Tables, DisplayNamesStandAtTheirIndexesAndEveryOtherIndexIsEmpty) {
    // Expected names by index. Any index absent here must read empty: for example 20, 23 to 50, 74
    // to 100, 131 to 137 and 208 to 255. Both 63 and 65 read "water".
    const std::map<int, const char*> names = {{1, "best wood"},
                                              {2, "best fish"},
                                              {3, "best wheat"},
                                              {4, "oil spring"},
                                              {5, "best coffee beans"},
                                              {6, "best cocoa"},
                                              {7, "best tobacco"},
                                              {8, "uranium"},
                                              {9, "aluminum"},
                                              {10, "iron"},
                                              {11, "copper"},
                                              {12, "gold"},
                                              {13, "castle"},
                                              {14, "cacao"},
                                              {15, "chocolate"},
                                              {16, "coffee beans"},
                                              {17, "coffee"},
                                              {18, "tobacco"},
                                              {19, "cigars"},
                                              {21, "empty storage room"},
                                              {22, "street"},
                                              {51, "desert"},
                                              {52, "greenery land"},
                                              {53, "greenery forest"},
                                              {54, "tundra"},
                                              {55, "arctic"},
                                              {56, "conifer forest"},
                                              {57, "conifer land"},
                                              {58, "mountain"},
                                              {59, "hill"},
                                              {60, "mixed forest"},
                                              {61, "mixed land"},
                                              {62, "lawn"},
                                              {63, "water"},
                                              {64, "deep sea"},
                                              {65, "water"},
                                              {66, "mountain mine"},
                                              {67, "hill mine"},
                                              {68, "greenery land farmed"},
                                              {69, "mixed land farmed"},
                                              {70, "conifer land farmed"},
                                              {71, "tundra farmed"},
                                              {72, "lawn farmed"},
                                              {73, "river"},
                                              {101, "man"},
                                              {102, "settler"},
                                              {103, "beans planter"},
                                              {104, "coffee expert"},
                                              {105, "cocoa planter"},
                                              {106, "chocolate expert"},
                                              {107, "tobacco planter"},
                                              {108, "cigars expert"},
                                              {109, "soldier"},
                                              {110, "farmer"},
                                              {111, "fisher"},
                                              {112, "mariner"},
                                              {113, "pilot"},
                                              {114, "cosmonaut"},
                                              {115, "financier"},
                                              {116, "trucker"},
                                              {117, "bomber"},
                                              {118, "container vessel"},
                                              {119, "ferry"},
                                              {120, "aircraft carrier"},
                                              {121, "frigate"},
                                              {122, "light plane"},
                                              {123, "musketry"},
                                              {124, "tank"},
                                              {125, "rocket"},
                                              {126, "space cruiser"},
                                              {127, "sail boat"},
                                              {128, "truck"},
                                              {129, "tools"},
                                              {130, "city"},
                                              {138, "trade station"},
                                              {163, "chocolate factory step"},
                                              {164, "coffee factory step"},
                                              {165, "cigars factory step"},
                                              {201, "brown"},
                                              {202, "yellow"},
                                              {203, "grey"},
                                              {204, "green"},
                                              {205, "orange"},
                                              {206, "red"},
                                              {207, "white"}};
    // The table is zero-based and its last index is 255, which gives 256 slots. Slot 0 is never
    // named.
    EXPECT_EQ(sTypeNames.LBound(), 0);
    EXPECT_EQ(sTypeNames.UBound(), 255);
    for (int i = 0; i <= 255; ++i) {
        const auto it = names.find(i);
        // An index missing from the map expects a default QString. Qt compares it equal to an
        // empty string, so an entry stored as "" also passes.
        const QString expected = it == names.end() ? QString() : QString::fromUtf8(it->second);
        // The streamed index names the failing slot, since one failure among 256 iterations is
        // otherwise hard to place.
        EXPECT_EQ(sTypeNames(i), expected) << "index " << i;
    }
}

// Code constants plus a base offset must land on the right names, so the bases and the code values
// stay in step with the table's layout.
TEST_F(Tables, NamesAreReachedThroughTheCodeConstants) {
    EXPECT_EQ(sTypeNames(iObjectNameBase + otFerry), "ferry");
    EXPECT_EQ(sTypeNames(iTerrainNameBase + tcWater2), "water");
    EXPECT_EQ(sTypeNames(gcCastle), "castle");
    EXPECT_EQ(sTypeNames(gcStreet), "street");
    // Marker codes have no display name; their slots are expected empty.
    EXPECT_TRUE(sTypeNames(gcBlackMarker).isEmpty());
    EXPECT_TRUE(sTypeNames(gcRedMarker).isEmpty());
    // Index 131 lies in the gap between "city" at 130 and "trade station" at 138, so it reads
    // empty.
    EXPECT_TRUE(sTypeNames(131).isEmpty());
    EXPECT_EQ(sTypeNames(iColourNameBase + colWhite), "white");
}

// Each object type code c is stored at row c - 1, with seven byte columns in the order given in
// Row.
TEST_F(Tables, ObjectTypeTableHoldsEveryRecord) {
    struct Row {
        int code;
        int values[7]; // attack, defence, cargo, fuel, space range, abilities, ranged range
    };
    std::vector<Row> rows;
    // Codes 1 to 16 all share one record: defence 1, fuel 2, abilities 1, and every other column
    // 0.
    for (int code = 1; code <= 16; ++code)
        rows.push_back({code, {0, 1, 0, 2, 0, 1, 0}});
    const std::vector<Row> vehicles = {
        {17, {10, 5, 2, 7, 0, 3, 0}}, {18, {1, 1, 8, 8, 0, 2, 0}}, {19, {1, 1, 2, 10, 5, 7, 0}},
        {20, {3, 10, 8, 5, 0, 2, 1}}, {21, {6, 6, 4, 4, 0, 2, 2}}, {22, {1, 1, 1, 6, 0, 3, 0}},
        {23, {3, 2, 0, 1, 0, 1, 0}},  {24, {6, 5, 0, 3, 0, 1, 1}}, {25, {1, 1, 0, 5, 2, 7, 3}},
        {26, {5, 5, 3, 20, 7, 7, 1}}, {27, {1, 1, 3, 4, 0, 2, 0}}, {28, {1, 1, 2, 3, 0, 1, 0}},
        {29, {1, 1, 0, 1, 0, 1, 0}}};
    rows.insert(rows.end(), vehicles.begin(), vehicles.end());
    // Codes 30 to 38 have rows in the table, but every column holds zero.
    for (int code = 30; code <= 38; ++code)
        rows.push_back({code, {0, 0, 0, 0, 0, 0, 0}});

    // 16 shared rows plus 13 vehicle rows plus 9 zero rows give 38, the full row count. This is an
    // ASSERT because the loop below would otherwise check a wrong set.
    ASSERT_EQ(rows.size(), 38u);
    for (const Row& r : rows)
        for (int col = 0; col < 7; ++col)
            EXPECT_EQ(int(byteUnitTable(r.code - 1, col)), r.values[col])
                << "type " << r.code << " column " << col;
}

// Fuel is stored shifted left by two inside iFuelMask (252, bits 2 to 7), so a fuel of at most 63
// fits. The largest fuel here is 20, which gives 80, and 80 & ~252 is 0.
TEST_F(Tables, ObjectTypeTableEdges) {
    // Every fuel fits the record's fuel bits (fuel x 4 within iFuelMask).
    for (int code = 1; code <= iObjectTypeCount; ++code)
        EXPECT_EQ((byteUnitTable(code - 1, 3) * 4) & ~iFuelMask, 0) << code;
    // Pins the largest fuel value in the table, the one nearest the mask's limit.
    EXPECT_EQ(int(byteUnitTable(otSpaceCruiser - 1, 3)), 20);
    // Codes outside 1 to 38 are outside the table.
    EXPECT_THROW(byteUnitTable(-1, 0), vb::Error);
    EXPECT_THROW(byteUnitTable(38, 0), vb::Error);
}

// The terrain table has 22 zero-based rows of three columns. The river code has no row of its own.
TEST_F(Tables, TerrainTableHoldsEveryRecordAndNoneForTheRiver) {
    const int expected[22][3] = {{0, 1, 1}, {4, 1, 3}, {1, 2, 1}, {1, 1, 1}, {0, 0, 1}, {1, 2, 1},
                                 {3, 2, 2}, {1, 3, 1}, {2, 3, 2}, {2, 2, 2}, {3, 2, 3}, {3, 2, 4},
                                 {2, 1, 3}, {3, 1, 2}, {2, 1, 3}, {2, 5, 2}, {2, 4, 3}, {5, 2, 3},
                                 {5, 2, 2}, {3, 1, 3}, {3, 1, 2}, {5, 2, 4}};
    for (int code = 1; code <= 22; ++code)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(int(byteTerrainTable(code - 1, col)), expected[code - 1][col])
                << "terrain " << code << " column " << col;
    // Reading the river's row must throw. FAIL runs only if the read returns normally.
    try {
        (void)byteTerrainTable(tcRiver - 1, 0);
        FAIL() << "the river has a record";
    } catch (const vb::Error& e) {
        // The error number must be subscript-out-of-range specifically, not just any vb::Error.
        EXPECT_EQ(e.number(), vb::errSubscriptOutOfRange);
    }
}

// Pins the code constants whose values other code and the tables depend on.
TEST_F(Tables, CodeConstantsKeepTheirValues) {
    EXPECT_EQ(byteLastProduce, 7);
    EXPECT_EQ(byteLastMetal, 12);
    // byteLastPerson 16 and byteLastVehicle 29 match the object table test: codes up to 16 share
    // one record, and 17 to 29 carry vehicle values.
    EXPECT_EQ(byteLastPerson, 16);
    EXPECT_EQ(byteLastVehicle, 29);
    // The terrain code uses the low five bits (mask 31), and the river flag is the next bit (32).
    // The two never overlap, so a field byte can hold both.
    EXPECT_EQ(byteTerrainMask, 31);
    EXPECT_EQ(byteRiverBit, 32);
    EXPECT_EQ(byteHotSeat, 0);
    EXPECT_EQ(byteNotIncluded, 9);
    // The movable and shown flags are separate bits, 1 and 2, so both can be set at once.
    EXPECT_EQ(iFlagMovable, 1);
    EXPECT_EQ(iFlagShown, 2);
    // 252 leaves the low two bits free, which matches the shift by two checked in
    // ObjectTypeTableEdges.
    EXPECT_EQ(iFuelMask, 252);
    EXPECT_EQ(iSoundExplosion, 0);
    EXPECT_EQ(iSoundFerry, 1001);
    EXPECT_EQ(iSoundFrigate, 1002);
    // The three fight outcomes are the distinct values 0, 1 and 2.
    EXPECT_EQ(byteFightNone, 0);
    EXPECT_EQ(byteFightWon, 1);
    EXPECT_EQ(byteFightLost, 2);
    EXPECT_EQ(nlUsa, 10);
    EXPECT_EQ(dirUp, 8);
    EXPECT_EQ(dirDownLeft, 1);
}

} // namespace
