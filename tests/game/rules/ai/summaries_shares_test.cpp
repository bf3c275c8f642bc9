#include "tests/game/rules/ai/aiFixture.h"

using namespace modMain;
using namespace modAI;

namespace aitest {
namespace {

using Summaries = AIWorld;

TEST_F(Summaries, ColourSummaryListsUnitsOfEveryColourInIndexOrder) {
    nameList(1, "Alpha");
    nameList(2, "Beta");
    std::vector<int> expected[8];
    // A city, a station and ownerless objects are not units.
    iAktuelleFarbe = 1;
    put(1, otCity, 5, 5);
    iAktuelleFarbe = 2;
    put(2, otTradeStation, 8, 8);
    put(0, gcGold, 2, 2);
    put(0, gcStreet, 3, 3);
    for (int c = 1; c <= 7; ++c) {
        expected[c].push_back(put(c, otSettler, c, 1));
        expected[c].push_back(put(c, otTank, c, c));
    }
    expected[3].push_back(put(3, otTools, 9, 9));
    // Entries left over from an earlier, fuller call must not count.
    MakePlanetColorStructure(1);
    planet->DelMm(expected[7].back());
    expected[7].pop_back();

    MakePlanetColorStructure(1);
    for (int c = 1; c <= 7; ++c) {
        ASSERT_EQ(iColorStructureCount(c), static_cast<int>(expected[c].size())) << c;
        for (int j = 1; j <= iColorStructureCount(c); ++j) {
            const StructureEntry& e = seColorStructure(j, c);
            EXPECT_EQ(e.iIndex, expected[c][j - 1]);
            EXPECT_EQ(e.iX, rec(e.iIndex).iPosX);
            EXPECT_EQ(e.iY, rec(e.iIndex).iPosY);
        }
    }
    // A location without units, here the orbit view: every count 0.
    MakePlanetColorStructure(2);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(iColorStructureCount(c), 0);
}

TEST_F(Summaries, NaturalSummaryListsOwnerlessDepositsOnly) {
    const int wood = put(0, gcBestWood, 1, 1);
    put(0, gcCastle, 2, 2);
    put(0, gcStreet, 3, 3);
    const int gold = put(0, gcGold, 4, 7);
    put(0, gcCacao, 5, 5); // goods above the metals are no deposits of the summary
    put(2, otSettler, 6, 6);
    put(2, 12, 6, 6); // an owned record of type 12 (a mariner) is a unit
    MakePlanetNaturalStructure(1);
    ASSERT_EQ(iNaturalStructureCount, 2);
    EXPECT_EQ(seNaturalStructure(1).iIndex, wood);
    EXPECT_EQ(seNaturalStructure(2).iIndex, gold);
    EXPECT_EQ(seNaturalStructure(2).iX, 4);
    EXPECT_EQ(seNaturalStructure(2).iY, 7);
}

TEST_F(Summaries, AnEmptyLocationSlotGetsAnEmptyPlanet) {
    Planeten(2).reset();
    MakePlanetNaturalStructure(2);
    MakePlanetColorStructure(2);
    ASSERT_TRUE(Planeten(2));
    EXPECT_EQ(iNaturalStructureCount, 0);
    EXPECT_EQ(iColorStructureCount(1), 0);
}

TEST_F(Summaries, TablesStopListingAtTheirLimits) {
    make(31);
    for (int i = 0; i < iMaxNaturalStructure + 5; ++i)
        put(0, gcIron, 1 + i % 31, 1 + (i / 31) % 31);
    MakePlanetNaturalStructure(1);
    EXPECT_EQ(iNaturalStructureCount, iMaxNaturalStructure);
}

// ---- Share trading ----

class Shares : public AIWorld {
protected:
    void SetUp() override {
        AIWorld::SetUp();
        for (int k = 1; k <= 7; ++k)
            Economy->setDRunningTotalPoints(k, 250.0);
    }
    // Colour `colour` holds `held` shares and the bank `bank` shares of every
    // company; the colour's own company keeps the rest.
    void holdings(int colour, int held, int bank) {
        for (int k = 1; k <= 7; ++k) {
            for (int o = 1; o <= 8; ++o)
                Economy->setISharesOwner(k, o, 0);
            if (k == colour) {
                Economy->setISharesOwner(k, k, 100);
                continue;
            }
            Economy->setISharesOwner(k, colour, held);
            Economy->setISharesOwner(k, iBankOwner, bank);
            Economy->setISharesOwner(k, k, 100 - held - bank);
        }
    }
};

TEST_F(Shares, SaleProceedsAreRoundedHalfToEven) {
    struct Case {
        double points;
        int proceeds;
    };
    for (const Case c : {Case{250.0, 8}, Case{150.0, 4}, Case{100.0, 3}}) {
        holdings(2, 3, 0);
        for (int k = 1; k <= 7; ++k)
            Economy->setDRunningTotalPoints(k, c.points);
        lMoney(1) = 0;
        // The company drawn is not the colour's own (which it holds none of), and the
        // sale draws all three shares; the purchase draws another company (of which
        // the bank holds none).
        const std::uint32_t st = StateWhere(3, [](const std::vector<float>& r) {
            return Draw(r[0], 7) != 2 && Draw(r[1], 3) == 3 && Draw(r[2], 7) != Draw(r[0], 7);
        });
        vb::SetRndState(st);
        const int company = Draw(vb::Rnd(), 7);
        vb::SetRndState(st);
        EXPECT_TRUE(bBuyAndSellSharesAI(2));
        EXPECT_EQ(lMoney(1), c.proceeds) << c.points;
        EXPECT_EQ(Economy->iSharesOwner(company, 2), 0);
        EXPECT_EQ(Economy->iSharesOwner(company, iBankOwner), 3);
        ExpectSharesConsistent();
    }
}

TEST_F(Shares, NothingHeldAndNothingOfferedTradesNothing) {
    holdings(2, 0, 0);
    Economy->setISharesOwner(2, 2, 100);
    // Draw company 1 for the sale (none held) and company 3 for the purchase (the
    // bank has none).
    vb::SetRndState(
        StateWhere(2, [](const std::vector<float>& r) { return Draw(r[0], 7) == 1 && Draw(r[1], 7) == 3; }));
    lMoney(1) = 500;
    EXPECT_FALSE(bBuyAndSellSharesAI(2));
    EXPECT_EQ(lMoney(1), 500);
}

TEST_F(Shares, PurchaseMayLeaveADebtOfAtMost100) {
    holdings(2, 0, 40);
    for (int k = 1; k <= 7; ++k)
        Economy->setDRunningTotalPoints(k, 1000.0); // 10 a share
    // Sale: company 1 (none held). Purchase: company 1, 10 shares = 100 coins.
    const std::uint32_t st = StateWhere(3, [](const std::vector<float>& r) {
        return Draw(r[0], 7) == 1 && Draw(r[1], 7) == 1 && Draw(r[2], 40) == 10;
    });
    vb::SetRndState(st);
    lMoney(1) = 0;
    EXPECT_TRUE(bBuyAndSellSharesAI(2));
    EXPECT_EQ(lMoney(1), -100);
    EXPECT_EQ(Economy->iSharesOwner(1, 2), 10);
    EXPECT_EQ(Economy->iSharesOwner(1, iBankOwner), 30);

    vb::SetRndState(st);
    holdings(2, 0, 40);
    lMoney(1) = -1; // one coin short
    EXPECT_FALSE(bBuyAndSellSharesAI(2));
    EXPECT_EQ(lMoney(1), -1);
    EXPECT_EQ(Economy->iSharesOwner(1, iBankOwner), 40);

    // At -100 only a purchase whose rounded cost is 0 goes through.
    for (int k = 1; k <= 7; ++k)
        Economy->setDRunningTotalPoints(k, 20.0); // 0.2 a share
    const std::uint32_t two = StateWhere(3, [](const std::vector<float>& r) {
        return Draw(r[0], 7) == 1 && Draw(r[1], 7) == 1 && Draw(r[2], 40) == 2;
    });
    vb::SetRndState(two);
    lMoney(1) = -100;
    EXPECT_TRUE(bBuyAndSellSharesAI(2)); // Round(0.4) = 0
    EXPECT_EQ(lMoney(1), -100);
    EXPECT_EQ(Economy->iSharesOwner(1, 2), 2);
}

TEST_F(Shares, APriceBeyondTheIntegerRangeDoesNotStopTheTurn) {
    holdings(2, 0, 90);
    for (int k = 1; k <= 7; ++k)
        Economy->setDRunningTotalPoints(k, 5000000.0);
    const std::uint32_t st = StateWhere(3, [](const std::vector<float>& r) {
        return Draw(r[0], 7) == 1 && Draw(r[1], 7) == 3 && Draw(r[2], 90) == 2;
    });
    vb::SetRndState(st);
    lMoney(1) = 1000;
    EXPECT_NO_THROW(EXPECT_FALSE(bBuyAndSellSharesAI(2)));
    EXPECT_EQ(lMoney(1), 1000);
    vb::SetRndState(st);
    lMoney(1) = 200000;
    EXPECT_TRUE(bBuyAndSellSharesAI(2));
    EXPECT_EQ(lMoney(1), 100000);
    EXPECT_EQ(Economy->iSharesOwner(3, 2), 2);
}

TEST_F(Shares, ManyTradesKeepSharesAndMoneyConsistent) {
    for (int k = 1; k <= 7; ++k) {
        for (int o = 1; o <= 8; ++o)
            Economy->setISharesOwner(k, o, o == k ? 60 : (o == iBankOwner ? 40 : 0));
        Economy->setDRunningTotalPoints(k, 100.0 * k);
    }
    vb::SetRndState(99);
    lMoney(1) = 50;
    for (int i = 0; i < 300; ++i) {
        // The money moves only by the value of the shares that moved.
        double before = lMoney(1);
        for (int k = 1; k <= 7; ++k)
            before += Economy->iSharesOwner(k, 2) * (100.0 * k) / 100.0;
        bBuyAndSellSharesAI(2);
        double after = lMoney(1);
        for (int k = 1; k <= 7; ++k)
            after += Economy->iSharesOwner(k, 2) * (100.0 * k) / 100.0;
        EXPECT_NEAR(after, before, 1.0);
        EXPECT_GE(lMoney(1), -100);
    }
    ExpectSharesConsistent();
}

TEST_F(Shares, StrengthFactor) {
    struct Case {
        int kind;
        float factor;
    };
    for (const Case c : {Case{byteHotSeat, 1.0f}, Case{1, 0.25f}, Case{3, 0.75f}, Case{8, 2.0f}}) {
        bytePlayerKind(3) = c.kind;
        EXPECT_FLOAT_EQ(singleFaktorAIPower(4), c.factor) << c.kind;
    }
    EXPECT_TRUE(recorder.boxes.empty());

    bytePlayerKind(3) = byteNotIncluded;
    EXPECT_FLOAT_EQ(singleFaktorAIPower(4), 2.25f);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].prompt,
              QStringLiteral("Function has been called\r\nfor not included color."));
    EXPECT_EQ(recorder.boxes[0].buttons, 16);
    EXPECT_EQ(recorder.boxes[0].title, QStringLiteral("modAI.singleFaktorAIPower(4) As Single"));
}

} // namespace
} // namespace aitest
