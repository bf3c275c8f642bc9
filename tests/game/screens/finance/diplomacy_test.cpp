// The diplomacy screen (the grid and the investment) and the monthly drift.
#include "game/screens/economy/frmDiplomacy.h"
#include "game/screens/main/frmMDI.h"
#include "platform/grid/flexgrid.h"
#include "tests/game/screens/finance/financeFixture.h"

#include <QPushButton>
#include <functional>
#include <vector>

namespace {

using namespace modMain;

class Diplomacy : public financetest::FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        ClearWorld();
    }
    // Every pair without relation, every colour a human at 0 TC.
    void ClearWorld() {
        for (int a = 1; a <= 7; ++a)
            for (int b = 1; b <= 7; ++b)
                iRelation(a, b) = 99;
        for (int c = 0; c < 7; ++c) {
            // Kind byteHotSeat makes each colour human; colour c's kind and money are at c - 1.
            bytePlayerKind(c) = byteHotSeat;
            lMoney(c) = 0;
        }
    }
    void relate(int a, int b, int v) {
        // Sets both entries of the pair, as the drift and the screen keep them in step.
        iRelation(a, b) = v;
        iRelation(b, a) = v;
    }
    // A generator state whose next seven draws satisfy the predicate.
    static std::uint32_t SeedWhere(const std::function<bool(const std::vector<float>&)>& wanted) {
        // Tries seeds in order until the next seven draws fit, then rewinds to that seed so the
        // diplomacy step makes exactly those draws.
        for (std::uint32_t s = 1; s < 1000000; ++s) {
            vb::SetRndState(s);
            std::vector<float> d;
            for (int i = 0; i < 7; ++i)
                d.push_back(vb::Rnd());
            if (wanted(d)) {
                vb::SetRndState(s);
                return s;
            }
        }
        ADD_FAILURE() << "no such seed";
        return 0;
    }
    // Maps a draw to a colour 1 to 7: 0.5 gives int(4.5) = 4.
    static int Colour(float x) { return int(7 * x + 1); }
    static bool Up(float x) { return x > 0.5f; }

    grid::FlexGrid* showScreen() {
        frmDiplomacy->Show(forms::vbModeless);
        return frmDiplomacy->flg();
    }
};

TEST_F(Diplomacy, DriftStepsClampsAndLeavesNoRelationAlone) {
    struct Case {
        int before;
        bool up;
        int after;
    } cases[] = {{10, true, 10}, {-10, false, -10}, {1, false, 0},  {3, true, 4},    {-4, false, -5},
                 {11, true, 10}, {11, false, 10},   {98, true, 10}, {100, false, 99}};
    for (const Case& c : cases) {
        ClearWorld();
        relate(2, 1, c.before);
        // The first draw decides the step: above 0.5 is up.
        SeedWhere([&](const std::vector<float>& d) { return Up(d[0]) == c.up; });
        CoincidenceDiplomacy();
        EXPECT_EQ(int(iRelation(2, 1)), c.after) << c.before << (c.up ? " up" : " down");
        EXPECT_EQ(int(iRelation(1, 2)), c.after);
        // Pairs left at 99 are untouched.
        for (int a = 3; a <= 7; ++a)
            for (int b = 1; b <= 7; ++b)
                EXPECT_EQ(int(iRelation(a, b)), 99);
    }
}

TEST_F(Diplomacy, APairAtZeroJumpsByTwoDraws) {
    for (bool up : {true, false}) {
        for (int k = 0; k <= 4; ++k) {
            ClearWorld();
            relate(5, 3, 0);
            // From 0, k = int(5 * d[1]) sets the jump: up gives k + 1 and down gives 1 - k, so
            // d[1] = 0.7 gives 4 or -2.
            SeedWhere([&](const std::vector<float>& d) { return Up(d[0]) == up && int(5 * d[1]) == k; });
            CoincidenceDiplomacy();
            const int expected = up ? k + 1 : 1 - k;
            EXPECT_EQ(int(iRelation(5, 3)), expected) << up << " " << k;
            EXPECT_EQ(int(iRelation(3, 5)), expected);
        }
    }
}

TEST_F(Diplomacy, AComputerColourInvestsWhateverItsDebtsButNotAtTen) {
    // One pair with a relation; the first try hits it, the others do not.
    for (int start : {9, 11}) {
        ClearWorld();
        int a = 0, b = 0;
        SeedWhere([&](const std::vector<float>& d) {
            a = Colour(d[1]);
            b = Colour(d[2]);
            const auto hits = [&](float x, float y) {
                return (Colour(x) == a && Colour(y) == b) || (Colour(x) == b && Colour(y) == a);
            };
            // d[0] drifts the pair down; d[1] and d[2] make the first investment try hit the pair,
            // and the two later tries, d[3] to d[6], miss it.
            return !Up(d[0]) && a != b && !hits(d[3], d[4]) && !hits(d[5], d[6]);
        });
        // The state is saved and restored around the setup, so the diplomacy step starts from the
        // chosen seed whatever the setters do.
        const std::uint32_t state = vb::RndState();
        relate(a, b, start);
        bytePlayerKind(a - 1) = 3;
        lMoney(a - 1) = -5000;
        vb::SetRndState(state);
        CoincidenceDiplomacy();
        // From 9 the pair drifts to 8 and the computer buys one point for 50 TC despite its -5000
        // debt.
        if (start == 9) { // drifts to 8, then bought up to 9
            EXPECT_EQ(int(iRelation(a, b)), 9);
            EXPECT_EQ(int(iRelation(b, a)), 9);
            EXPECT_EQ(int(lMoney(a - 1)), -5050);
        } else { // drifts to 10: no more buying
            EXPECT_EQ(int(iRelation(a, b)), 10);
            EXPECT_EQ(int(lMoney(a - 1)), -5000);
        }
    }
}

TEST_F(Diplomacy, AHumanColourNeverInvestsByItself) {
    relate(4, 2, 5);
    // Fifty months of drift and no colour pays anything, since all are human.
    for (int i = 0; i < 50; ++i)
        CoincidenceDiplomacy();
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(int(lMoney(c)), 0);
    EXPECT_EQ(iRelation(4, 2), iRelation(2, 4));
}

TEST_F(Diplomacy, TheGridShowsNamesAndRelations) {
    relate(3, 1, -3);
    relate(2, 1, 0);
    iRelation(4, 4) = 7;
    grid::FlexGrid* g = showScreen();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(frmDiplomacy->widget()->windowTitle(), "Diplomacy");
    EXPECT_EQ(frmDiplomacy->cmdOKClose()->text(), "OK Close");
    // Row and column 0 hold the colour names sTypeNames(200 + c); the cell at row r, column c
    // shows iRelation(c, r).
    EXPECT_EQ(g->rows(), 8);
    EXPECT_EQ(g->cols(), 8);
    EXPECT_EQ(g->textMatrix(0, 0), "");
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(g->textMatrix(0, c), sTypeNames(200 + c));
        EXPECT_EQ(g->textMatrix(c, 0), sTypeNames(200 + c));
    }
    EXPECT_EQ(g->textMatrix(3, 1), "-3");
    EXPECT_EQ(g->textMatrix(1, 2), "0");
    EXPECT_EQ(g->textMatrix(4, 4), "7");
    EXPECT_EQ(g->textMatrix(5, 6), "99");
}

TEST_F(Diplomacy, AClickBuysOnePointForTheCurrentColour) {
    iAktuelleFarbe = 2;
    lMoney(1) = -99;
    relate(5, 3, 10);
    grid::FlexGrid* g = showScreen();
    // The current colour pays for any pair, even one it is not part of; the prompt names the
    // column's colour first.
    clickCell(g, 3, 5); // row 3, column 5: a pair without the current colour
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].title, "Invest in diplomacy");
    EXPECT_EQ(recorder.boxes[0].prompt, "Do you want to invest\r\n50 TC for one diplomacy point:\r\n" +
                                            sTypeNames(205) + " - " + sTypeNames(203));
    EXPECT_EQ(recorder.boxes[0].buttons, ui::vbOKCancel);
    // Colour 2 goes from -99 to -149, since the limit is tested on the money before paying.
    EXPECT_EQ(int(lMoney(1)), -149);
    EXPECT_TRUE(frmMDI->Caption().endsWith("| Trade: -149")) << frmMDI->Caption().toStdString();
    EXPECT_EQ(int(iRelation(5, 3)), 11); // no upper bound on the screen
    EXPECT_EQ(int(iRelation(3, 5)), 11);
    EXPECT_EQ(g->textMatrix(3, 5), "11");
    EXPECT_EQ(g->textMatrix(5, 3), "11");
}

TEST_F(Diplomacy, CancelDebtsAndCellsWithoutRelationBuyNothing) {
    relate(2, 1, 4);
    relate(3, 1, 4);
    grid::FlexGrid* g = showScreen();

    recorder.answers = {ui::vbCancel};
    // Cancel keeps both the relation and the money.
    clickCell(g, 1, 2);
    EXPECT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(int(iRelation(2, 1)), 4);
    EXPECT_EQ(int(lMoney(0)), 0);

    // Diagonal cells and pairs without relation ask nothing.
    clickCell(g, 2, 2); // diagonal
    clickCell(g, 4, 5); // no relation
    EXPECT_EQ(recorder.boxes.size(), 1u);

    // A debt of 100 refuses with its own box and changes nothing.
    lMoney(0) = -100;
    clickCell(g, 1, 3);
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[1].title, "To invest in diplomacy");
    EXPECT_EQ(recorder.boxes[1].prompt, "You cannot afford this.\r\nYour debts are minimum 100 Trade Coins.");
    EXPECT_EQ(recorder.boxes[1].buttons, ui::vbInformation);
    EXPECT_EQ(int(iRelation(3, 1)), 4);
    EXPECT_EQ(int(lMoney(0)), -100);
}

TEST_F(Diplomacy, BuyingUpToNinetyNineEndsTheRelation) {
    relate(2, 1, 98);
    grid::FlexGrid* g = showScreen();
    clickCell(g, 2, 1);
    EXPECT_EQ(int(iRelation(2, 1)), 99);
    // At 99 the pair counts as without relation, so the second click asks nothing and only 50 TC
    // were paid.
    clickCell(g, 2, 1);
    EXPECT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(int(lMoney(0)), -50);
}

TEST_F(Diplomacy, ARelationAtTheTopOfItsRangeIsNotPaidFor) {
    relate(2, 1, 32767);
    grid::FlexGrid* g = showScreen();
    clickCell(g, 2, 1);
    // The question, then the overflow report; nothing paid, nothing changed.
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(int(lMoney(0)), 0);
    EXPECT_EQ(int(iRelation(2, 1)), 32767);
}

// Both kinds of investment test one entry of the pair and raise its mirror too: a
// mirror at the top of the range (a pair without relation) stays there.
TEST_F(Diplomacy, AMirrorWithoutRelationIsNotRaisedPastIt) {
    // The computer's: colour a invests in (a, b), whose mirror has no relation; the
    // drift leaves a pair at 99 alone and draws nothing for it.
    int a = 0, b = 0;
    SeedWhere([&](const std::vector<float>& d) {
        a = Colour(d[0]);
        b = Colour(d[1]);
        const auto hits = [&](float x, float y) { return Colour(x) == a && Colour(y) == b; };
        // With a < b, the pair's (b, a) entry is 99, so the drift draws nothing and d[0], d[1] are
        // the first investment try.
        return a < b && !hits(d[2], d[3]) && !hits(d[4], d[5]);
    });
    const std::uint32_t state = vb::RndState();
    iRelation(a, b) = 5;
    bytePlayerKind(a - 1) = 3;
    vb::SetRndState(state);
    CoincidenceDiplomacy();
    // The tested entry rises to 6 while its mirror stays 99, and the computer pays 50.
    EXPECT_EQ(int(iRelation(a, b)), 6);
    EXPECT_EQ(int(iRelation(b, a)), 99);
    EXPECT_EQ(int(lMoney(a - 1)), -50);

    // The player's: the shown entry (column c, row r) is 5, its mirror 99.
    ClearWorld();
    iRelation(3, 2) = 5;
    grid::FlexGrid* g = showScreen();
    // Row 2, column 3 shows iRelation(3, 2); clicking it raises that entry to 6 and leaves its
    // mirror at 99.
    clickCell(g, 2, 3);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(int(iRelation(3, 2)), 6);
    EXPECT_EQ(int(iRelation(2, 3)), 99);
    EXPECT_EQ(int(lMoney(0)), -50);
}

TEST_F(Diplomacy, OKCloseUnloadsTheScreen) {
    showScreen();
    // OK Close unloads the screen rather than just hiding it.
    click(frmDiplomacy->cmdOKClose());
    EXPECT_FALSE(frmDiplomacy->isLoaded());
}

} // namespace
