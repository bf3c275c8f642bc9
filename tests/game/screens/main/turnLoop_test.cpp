// The turn loop: the next-turn command hands the turn from colour to colour, plays
// the computer colours and runs the month change; the caption and refuelling.
#include "game/rules/combat.h"
#include "tests/game/screens/main/mainFixture.h"

#include <QAction>
#include <QMainWindow>

using namespace modMain;

namespace maintest {
namespace {

class TurnLoop : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        makeWorld();
    }
};

// Two next-turn commands with colour 1 as the only hot seat and colour 2 as a computer player:
// each command plays the computer colour and changes the month, then gives the turn back to colour
// 1. The round therefore goes 1 to 2 to 3, and the loop checks it after each command.
TEST_F(TurnLoop, OneHotSeatAgainstOneComputer) {
    kinds({0, 3, 9, 9, 9, 9, 9});
    put(1, otSettler, 2, 2);
    lMoney(0) = 120;
    for (int round = 2; round <= 3; ++round) {
        frmMDI->nächster_Click();
        EXPECT_EQ(iAktuelleFarbe, 1);
        EXPECT_EQ(iRunde, round);
        EXPECT_TRUE(bHumanTurn);
    }
    // The caption shows colour 1's money, because the current colour is 1 and lMoney is indexed
    // from 0. Two month changes with only a settler on the map leave the 120 unchanged.
    EXPECT_EQ(frmMDI->Caption(), "Zarnith MDI Round 3| Trade: 120");
    EXPECT_TRUE(recorder->boxes.empty());
}

// Colours 1 and 3 are hot seats and colour 2 is a computer player. The computer colour between
// them is played inside the first command, and the month changes only after the last hot seat has
// moved.
TEST_F(TurnLoop, TwoHotSeatsAroundAComputer) {
    kinds({0, 3, 0, 9, 9, 9, 9});
    put(1, otSettler, 2, 2);
    frmMDI->nächster_Click(); // colour 2 plays, colour 3's human follows
    EXPECT_EQ(iAktuelleFarbe, 3);
    EXPECT_EQ(iRunde, 1);
    frmMDI->nächster_Click(); // 4 to 7 skipped, the month changes
    EXPECT_EQ(iAktuelleFarbe, 1);
    EXPECT_EQ(iRunde, 2);
}

// No colour follows 7, so its command goes straight to the month change. The turn comes back to
// colour 7 as the only hot seat.
TEST_F(TurnLoop, TheLastColourGoesStraightToTheMonthChange) {
    kinds({9, 9, 9, 9, 9, 9, 0});
    put(7, otSettler, 2, 2);
    iAktuelleFarbe = 7;
    frmMDI->nächster_Click();
    EXPECT_EQ(iAktuelleFarbe, 7);
    EXPECT_EQ(iRunde, 2);
}

// The menu flag asks the computer to play the human's own turn. It is cleared, and its check mark
// with it, once the command has used it. The round still advances and the turn returns to the
// human.
TEST_F(TurnLoop, TheOwnTurnRequestLastsOneCommand) {
    kinds({0, 9, 9, 9, 9, 9, 9});
    put(1, otSettler, 2, 2);
    QAction* own = frmMDI->menuItem("UseAIOnOwn");
    own->trigger();
    EXPECT_TRUE(bUseAIOnOwn);
    EXPECT_TRUE(own->isChecked());
    frmMDI->nächster_Click();
    EXPECT_FALSE(bUseAIOnOwn);
    EXPECT_FALSE(own->isChecked());
    EXPECT_TRUE(bHumanTurn);
    EXPECT_EQ(iRunde, 2);
}

// Keeps the field redraws the command asks for.
class RecordingScreen : public modAnalysis::UnitOrderScreen {
public:
    // Stores iIndexAktuell as it stands when the redraw is asked for, so the test can tell whether
    // the selection was cleared before the field was drawn.
    void ForegroundDisplayAtPosition(vb::Integer x, vb::Integer y, bool deleteOnly) override {
        redraws.push_back({x, y, deleteOnly, modMain::iIndexAktuell});
    }
    struct Redraw {
        int x, y;
        bool deleteOnly;
        int selected;
    };
    std::vector<Redraw> redraws;
};

// The next-turn command drops the selected unit in both display modes. It asks for a redraw of
// that unit's field only when the display is on.
TEST_F(TurnLoop, TheSelectionIsGoneAndItsFieldRedrawn) {
    kinds({0, 9, 9, 9, 9, 9, 9});
    RecordingScreen screen;
    modAnalysis::SetUnitOrderScreen(&screen);
    iIndexAktuell = put(1, otTank, 4, 5);

    bDisplay = false; // silent: no redraw
    frmMDI->nächster_Click();
    EXPECT_EQ(iIndexAktuell, 0);
    EXPECT_TRUE(screen.redraws.empty());

    bDisplay = true;
    // A second tank at a new field, so the one recorded redraw can only belong to this selection
    // and not the first.
    iIndexAktuell = put(1, otTank, 6, 3);
    frmMDI->nächster_Click();
    modAnalysis::SetUnitOrderScreen(nullptr);
    EXPECT_EQ(iIndexAktuell, 0);
    ASSERT_EQ(screen.redraws.size(), 1u);
    EXPECT_EQ(screen.redraws[0].x, 6);
    EXPECT_EQ(screen.redraws[0].y, 3);
    EXPECT_FALSE(screen.redraws[0].deleteOnly); // drawn again, without the mark
    // 0 shows the selection was already cleared when the field was redrawn, so the mark is gone.
    EXPECT_EQ(screen.redraws[0].selected, 0);
}

TEST_F(TurnLoop, NoHotSeatWithRunningPointsAsksWhetherToEnd) {
    kinds({0, 9, 9, 9, 9, 9, 9}); // colour 1 has no units: 0 points
    // Answers are taken one per message box in order. This first question gets Cancel.
    recorder->answers = {ui::vbCancel};
    frmMDI->nächster_Click();
    ASSERT_EQ(recorder->boxes.size(), 1u);
    EXPECT_EQ(recorder->boxes[0].prompt, "There are no hot seat players involved.");
    EXPECT_EQ(recorder->boxes[0].title, "End of Game");
    EXPECT_EQ(recorder->boxes[0].buttons, ui::vbOKCancel);
    EXPECT_TRUE(recorder->exits.empty()); // Cancel: the game goes on
    EXPECT_EQ(iRunde, 2);
    EXPECT_EQ(iAktuelleFarbe, 1);
    EXPECT_EQ(frmMDI->Caption(), "Zarnith MDI Round 2| Trade: 0");

    frmMDI->nächster_Click(); // asked again; OK ends the program
    EXPECT_EQ(recorder->boxes.size(), 2u);
    // The exit code 0 is recorded rather than executed, so the test can inspect the ended window.
    EXPECT_EQ(recorder->exits, (std::vector<int>{0}));
    EXPECT_TRUE(frmMDI->bEnded());
}

// With no hot-seat colour, one command keeps playing rounds until a question is answered OK.
// Cancel, Cancel, OK ends three rounds, so the round goes from 1 to 4.
TEST_F(TurnLoop, AGameOfComputersOnlyRunsUntilTheEndIsAccepted) {
    kinds({9, 3, 9, 9, 9, 9, 4});
    put(2, otSettler, 2, 2);
    iAktuelleFarbe = 0; // a new game without hot seat
    recorder->answers = {ui::vbCancel, ui::vbCancel, ui::vbOK};
    frmMDI->nächster_Click();
    EXPECT_EQ(recorder->boxes.size(), 3u);
    EXPECT_EQ(recorder->exits, (std::vector<int>{0}));
    EXPECT_EQ(iRunde, 4);
    EXPECT_TRUE(bHumanTurn);
}

TEST_F(TurnLoop, TheCaptionShowsTheRoundAndTheCurrentColoursMoney) {
    iRunde = 12;
    lMoney(2) = -250;
    iAktuelleFarbe = 3;
    frmMDI->DisplayIRunde();
    // Calling it twice must still give one caption, not the round text twice.
    frmMDI->DisplayIRunde(); // the previous round display is replaced
    EXPECT_EQ(frmMDI->Caption(), "Zarnith MDI Round 12| Trade: -250");
    EXPECT_EQ(frmMDI->window()->windowTitle(), frmMDI->Caption());
}

// Units on two locations for different colours are all refilled to their type's fuel in
// byteUnitTable column 3, while the city keeps 0.
TEST_F(TurnLoop, TheMonthChangeRefuelsEveryMovableUnit) {
    kinds({0, 9, 9, 9, 9, 9, 9});
    put(1, otSettler, 1, 1);
    const int tank = put(2, otTank, 3, 3);
    const int cruiser = put(5, otSpaceCruiser, 1, 1, 2);
    const int city = put(1, otCity, 6, 6);
    // Start with tanks below their table value so the month change has something to refill.
    Planeten(1)->SetGetankt(tank, 1);
    Planeten(2)->SetGetankt(cruiser, 10);
    frmMDI->nächster_Click();
    EXPECT_EQ(Planeten(1)->GetGetankt(tank), byteUnitTable(otTank - 1, 3));
    EXPECT_EQ(Planeten(2)->GetGetankt(cruiser), byteUnitTable(otSpaceCruiser - 1, 3));
    EXPECT_EQ(Planeten(1)->GetGetankt(city), 0); // immovable: left alone
}

} // namespace
} // namespace maintest
