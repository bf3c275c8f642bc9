// The object record's constructor, the specialist rule, the cargo filler and the
// sums over the object-type table.
#include "game/rules/modAI.h"
#include "game/rules/modAnalysis.h"
#include "game/startup/modMain.h"
#include "platform/ui/services.h"

#include <gtest/gtest.h>
#include <map>

using namespace modMain;
using modAnalysis::istSpezialist;
using modAnalysis::mmCargoFill;
using modAnalysis::mmFill;

namespace {

// State is reset before and after each test; the recorder collects every message box raised.
class Rules : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
    ui::Recorder recorder;
};

// Crew checks, taken case by case. The bomber's pilot becomes 113, 113 stays 113, a soldier stays
// 9, and 109 drops to 9. Ownerless records keep their crew, a ferry's cosmonaut becomes 114, and a
// man with crew 0 stays 0.
TEST_F(Rules, MmFillSetsTheSpecialistCrew) {
    struct Case {
        int colour, type, crew, expectedCrew;
    };
    const Case cases[] = {
        {1, otBomber, otPilot, 113}, // the pilot is the bomber's specialist
        {1, otBomber, 113, 113},     // a crew passed as specialist stays one
        {1, otBomber, otSoldier, 9}, // no specialist
        {1, otBomber, 109, 9},       // a false specialist mark is dropped
        {0, gcCastle, 5, 5},         // an ownerless record keeps its crew
        {0, gcCastle, 113, 113},     {7, otFerry, otCosmonaut, 114}, {3, otMan, 0, 0},
    };
    for (const Case& c : cases) {
        const MoImobil mm = mmFill(c.colour, c.type, c.crew);
        EXPECT_EQ(int(mm.iCrew), c.expectedCrew) << c.colour << "/" << c.type << "/" << c.crew;
        EXPECT_EQ(int(mm.byteFarbe), c.colour);
        EXPECT_EQ(int(mm.byteTyp), c.type);
    }
}

// Apart from colour, type and crew, the record equals a default one and is not placed.
TEST_F(Rules, MmFillLeavesEveryOtherFieldEmpty) {
    MoImobil expected;
    expected.byteFarbe = 1;
    expected.byteTyp = otBomber;
    expected.iCrew = 113;
    EXPECT_EQ(mmFill(1, otBomber, otPilot), expected);
    EXPECT_FALSE(mmFill(1, otBomber, otPilot).bPlaced);
}

TEST_F(Rules, SpecialistTableIsComplete) {
    const std::map<int, int> specialist = {{otMusketry, otSoldier},
                                           {otTank, otSoldier},
                                           {otTools, otSettler},
                                           {otLightPlane, otPilot},
                                           {otBomber, otPilot},
                                           {otSailBoat, otMariner},
                                           {otFrigate, otMariner},
                                           {otContainerVessel, otMariner},
                                           {otAircraftCarrier, otMariner},
                                           {otRocket, otCosmonaut},
                                           {otFerry, otCosmonaut},
                                           {otSpaceCruiser, otCosmonaut},
                                           {otTruck, otTrucker}};
    // Each type from 0 to 40 is paired with each person from 0 to 20; a pair counts as a
    // specialist only when the map lists exactly that person for that type.
    for (int type = 0; type <= 40; ++type) {
        for (int person = 0; person <= 20; ++person) {
            const auto it = specialist.find(type);
            const bool expected = it != specialist.end() && it->second == person;
            EXPECT_EQ(istSpezialist(person, type), expected) << "person " << person << " type " << type;
        }
    }
    EXPECT_TRUE(istSpezialist(14, 19));
    EXPECT_FALSE(istSpezialist(12, 19));
    EXPECT_FALSE(istSpezialist(9, 1));
}

// Slot 2's amount exceeds the truck's space, so exactly one critical, OK-only box appears. The
// record then still equals a freshly filled truck.
TEST_F(Rules, MmCargoFillBeyondTheCapacityWarnsAndLeavesTheRecord) {
    MoImobil truck = mmFill(1, otTruck, otTrucker);
    mmCargoFill(truck, 3, 100, 10, 50, 117, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].prompt, "The cargo space is exceeded.");
    EXPECT_EQ(recorder.boxes[0].title, "Error in: Public Sub mmCargoFill():");
    EXPECT_EQ(recorder.boxes[0].buttons, ui::vbCritical + ui::vbOKOnly);
    const MoImobil fresh = mmFill(1, otTruck, otTrucker);
    EXPECT_EQ(truck, fresh);
}

TEST_F(Rules, MmCargoFillChecksOnlyCapacitiesOneToSeven) {
    struct Case {
        int colour, type;
        int lastQuantitySlot; // a quantity in slots 1 to this one
        size_t boxes;
    };
    const Case cases[] = {
        {1, otTruck, 2, 0},           // capacity 2, slots 1 and 2
        {1, otFrigate, 4, 0},         // capacity 4
        {1, otFrigate, 5, 1},         // one beyond
        {1, otContainerVessel, 8, 0}, // capacity 8 checks nothing
        {1, otTank, 8, 0},            // capacity 0 checks nothing
        {0, otMan, 1, 1},             // an ownerless record of a person code: no cargo
        {0, gcCastle, 1, 1},          // every ownerless code up to 16 has no cargo
        {0, gcStreet, 1, 0},          // a higher goods code reads the table row of its number
    };
    for (const Case& c : cases) {
        recorder.boxes.clear();
        MoImobil mm = mmFill(c.colour, c.type, 0);
        // Unused slots stay 0, and used slot k gets 10 + k, so every amount can be told apart.
        int q[8] = {};
        for (int k = 0; k < c.lastQuantitySlot; ++k)
            q[k] = 10 + k;
        // Slot k is given cargo code k, so an accepted fill reads back code k with its amount.
        mmCargoFill(mm, 1, q[0], 2, q[1], 3, q[2], 4, q[3], 5, q[4], 6, q[5], 7, q[6], 8, q[7]);
        EXPECT_EQ(recorder.boxes.size(), c.boxes) << c.colour << "/" << c.type << "/" << c.lastQuantitySlot;
        if (c.colour == 0 && c.type <= byteLastPerson && !recorder.boxes.empty()) {
            EXPECT_EQ(recorder.boxes[0].prompt, "The MoImobil has no cargo.");
        }
        // Filled when accepted; left as it was after a message.
        for (int k = 1; k <= 8; ++k) {
            // An accepted fill holds code k and amount q[k-1] in slot k; after a message every
            // slot is still 0.
            EXPECT_EQ(int(mm.iCargo(k)), c.boxes ? 0 : k);
            EXPECT_EQ(int(mm.iCargoAmount(k)), c.boxes ? 0 : q[k - 1]);
        }
    }
}

TEST_F(Rules, CrossSumSelectsColumnsByMaskBits) {
    // Maps mask bit to table column: bit 0 reads column 0, bit 1 reads column 6, and bit 5 reads
    // column 1.
    const int columnOfBit[7] = {0, 6, 2, 3, 5, 1, 4};
    for (int type = 1; type <= iObjectTypeCount; ++type) {
        int all = 0;
        for (int col = 0; col < 7; ++col)
            all += byteUnitTable(type - 1, col);
        // Mask 127 sums all seven columns, while masks 0 and 128 set none of bits 0 to 6 and give
        // 0.
        EXPECT_EQ(int(modAI::iAuCrossSum(type, 127)), all) << type;
        EXPECT_EQ(int(modAI::iAuCrossSum(type, 0)), 0);
        EXPECT_EQ(int(modAI::iAuCrossSum(type, 128)), 0);
        // Mask 33 sets bits 0 and 5, so it adds columns 0 and 1.
        EXPECT_EQ(int(modAI::iAuCrossSum(type, 33)), byteUnitTable(type - 1, 0) + byteUnitTable(type - 1, 1));
        for (int bit = 0; bit < 7; ++bit)
            EXPECT_EQ(int(modAI::iAuCrossSum(type, 1 << bit)),
                      int(byteUnitTable(type - 1, columnOfBit[bit])));
    }
    // The space cruiser's seven columns add up to 48, and the trade station's all add up to 0.
    EXPECT_EQ(int(modAI::iAuCrossSum(otSpaceCruiser, 127)), 5 + 5 + 3 + 20 + 7 + 7 + 1);
    EXPECT_EQ(int(modAI::iAuCrossSum(otTradeStation, 127)), 0);
}

TEST_F(Rules, CrossSumOfACodeOutsideTheTableRaises) {
    // Codes 0, 39 and 255 must each raise subscript out of range; FAIL is reached only if no error
    // was thrown.
    for (int code : {0, 39, 255}) {
        try {
            modAI::iAuCrossSum(code, 127);
            FAIL() << code;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::errSubscriptOutOfRange);
        }
    }
}

} // namespace
