// Games at the ends of what a saved game holds, played on through the main window's
// commands (Save, Load from the folder browser, Next): what Save reports as done loads
// again, and what cannot be played is refused with a message.
#include "game/startup/savedGame.h"
#include "game/world/clsSpace.h"
#include "tests/game/screens/main/mainFixture.h"
#include "tests/game/startup/saved/savedWorld.h"
#include "tests/game/support/screenDriver.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

using namespace modMain;

namespace maintest {
namespace {

class SavedLimits : public FixedClockTest {
protected:
    // A new game as the settings dialog's OK starts it: the settler start on `planets`
    // planets, the colours of the kinds given.
    void newGame(int planets, std::initializer_list<int> colourKinds) {
        iPlanetenAnzahl = planets;
        iNebelMax = 10;
        iErsterOrbit = planets + 1;
        bDusk = false;
        kinds(colourKinds);
        frmMDI->StartNewGame();
    }
    static void command(const char* name) { frmMDI->menuItem(QString::fromUtf8(name))->trigger(); }
    // Saves through the menu; the name of the new folder of Saves.
    static QString save() {
        const QStringList before = sets();
        command("speichern");
        QStringList now = sets();
        for (const QString& s : before)
            now.removeAll(s);
        EXPECT_EQ(now.size(), 1);
        return now.value(0);
    }
    static QStringList sets() { return QDir(SavesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    static QString path(const QString& set) { return QDir(SavesFolder()).filePath(set); }
    // Loads the folder picked in the folder browser; the computer's moves are not
    // shown afterwards.
    void load(const QString& set) {
        recorder->folders = {path(set)};
        command("load");
        if (bDisplay)
            command("Silent");
    }
    std::vector<std::string> prompts() const {
        std::vector<std::string> out;
        for (const auto& box : recorder->boxes)
            out.push_back(box.prompt.toStdString());
        return out;
    }
};

void Relate(int a, int b, int v) {
    iRelation(a, b) = v;
    iRelation(b, a) = v;
}

// Relations at the ends of their range (-10, and 99 of a pair bought up to no
// relation) play on, save and load; a save whose pair differs on its two sides, as
// play never leaves it, is refused and the running game stays.
TEST_F(SavedLimits, RelationsAtTheirEndsPlayOnAndOneSidedOnesAreRefused) {
    newGame(1, {byteHotSeat, 8, 8, 9, 9, 9, 9});
    Relate(1, 2, -10);
    Relate(2, 3, -4);
    Relate(1, 3, 99);
    const QString edge = save();
    load(edge);
    ASSERT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
    EXPECT_EQ(int(iRelation(1, 2)), -10);
    EXPECT_EQ(int(iRelation(3, 1)), 99);
    for (int round = 1; round <= 12; ++round) {
        command("nächster");
        gametest::ExpectWorldConsistent("round " + std::to_string(round));
    }
    EXPECT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
    const QString later = save();
    load(later);
    EXPECT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
    gametest::ExpectWorldConsistent("after the load");

    // relation(1, 2) = -10 on line 62, relation(2, 1) = 0 on line 68.
    savedtest::CopyFolder(path(edge), path("one-sided"));
    savedtest::SetLine(path("one-sided") + "/main.qz", 68, "0");
    const std::string world = gametest::WorldDigest();
    const int round = iRunde;
    load("one-sided");
    EXPECT_EQ(prompts(),
              std::vector<std::string>{("The saved game could not be loaded:\r\n" + path("one-sided") +
                                        "/main.qz\r\nLine 68: the relation 0 of colour 2 to colour 1 "
                                        "differs from the relation -10 of colour 1 to colour 2.")
                                           .toStdString()});
    EXPECT_EQ(gametest::WorldDigest(), world);
    EXPECT_EQ(int(iRunde), round);
}

// A game saved at the round before the last plays into the last round; the end of
// that round tells the player that no round can follow, the turn comes back to them,
// and the game saves and loads as any other.
TEST_F(SavedLimits, TheLastRoundTellsThatNoRoundCanFollowAndStillSavesAndLoads) {
    const std::string told =
        "The game has reached its last round, round 32767.\r\nNo further round can begin.";
    newGame(1, {byteHotSeat, 8, 9, 9, 9, 9, 9});
    iRunde = iLastRound - 1;
    load(save());
    command("nächster");
    EXPECT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
    EXPECT_EQ(int(iRunde), iLastRound);
    EXPECT_EQ(int(iAktuelleFarbe), 1);

    command("nächster");
    ASSERT_EQ(prompts(), std::vector<std::string>{told});
    EXPECT_EQ(recorder->boxes[0].title, "End of Game");
    EXPECT_EQ(recorder->boxes[0].buttons, ui::vbInformation);
    EXPECT_EQ(int(iRunde), iLastRound);
    EXPECT_EQ(int(iAktuelleFarbe), 1);
    EXPECT_TRUE(frmMDI->Caption().startsWith("Zarnith MDI Round 32767| Trade: "))
        << frmMDI->Caption().toStdString();
    gametest::ExpectWorldConsistent("at the last round");

    recorder->boxes.clear();
    const QString last = save();
    load(last);
    EXPECT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
    EXPECT_EQ(int(iRunde), iLastRound);
    command("nächster");
    EXPECT_EQ(prompts(), std::vector<std::string>{told});
}

// In the last round the colours keep their order: each hot seat gets its turn and
// the computer colour between them plays; only the month and the round's increase are
// left out, with the message at each end of the round.
TEST_F(SavedLimits, EveryHotSeatKeepsItsTurnInTheLastRound) {
    const std::string told =
        "The game has reached its last round, round 32767.\r\nNo further round can begin.";
    newGame(1, {byteHotSeat, 8, byteHotSeat, 9, 9, 9, 9});
    iRunde = iLastRound;
    load(save());
    ASSERT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
    std::vector<int> turns{int(iAktuelleFarbe)};
    for (int n = 0; n < 6; ++n) {
        command("nächster");
        turns.push_back(iAktuelleFarbe);
        EXPECT_EQ(int(iRunde), iLastRound);
    }
    EXPECT_EQ(turns, (std::vector<int>{1, 3, 1, 3, 1, 3, 1}));
    EXPECT_EQ(prompts(), std::vector<std::string>(3, told));
    gametest::ExpectWorldConsistent("in the last round");
}

// A game of computer colours only reaches the last round's end too: the end-of-game
// question is asked there as at every round's end, and its OK ends the program.
TEST_F(SavedLimits, AGameWithoutHotSeatsAsksToEndAtTheLastRoundsEnd) {
    newGame(1, {byteHotSeat, 8, 9, 9, 9, 9, 9});
    iRunde = iLastRound;
    bytePlayerKind(0) = 8;
    recorder->answers = {ui::vbOK, ui::vbOK};
    command("nächster");
    EXPECT_EQ(prompts(),
              (std::vector<std::string>{
                  "The game has reached its last round, round 32767.\r\nNo further round can begin.",
                  "There are no hot seat players involved."}));
    EXPECT_TRUE(frmMDI->bEnded());
    EXPECT_EQ(int(iRunde), iLastRound);
}

// Name lists whose lines are 200 kB long: the thirty planet names of a new game made
// a galaxy file of 6 MB, which the save took for done and the load refused.
TEST_F(SavedLimits, AGameNamedFromOverlongListLinesSavesAndLoads) {
    QByteArray lines;
    for (int n = 0; n < 3; ++n)
        lines += QByteArray(200 * 1024, char('a' + n)) + "\r\n";
    for (int i = 0; i < iNameListCount; ++i)
        folder->writeText(NameListFile(i), lines);
    gametest::LoadNameLists();
    newGame(30, {byteHotSeat, 8, 9, 9, 9, 9, 9});
    for (int k = 1; k <= 30; ++k)
        EXPECT_EQ(Cosmos->sNamen(k).size(), clsNamesList::iMaxNameLength) << k;

    const QString set = save();
    EXPECT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
    EXPECT_LE(QFileInfo(path(set) + "/Cosmos.qz").size(), kLargestSavedFile);
    load(set);
    EXPECT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
    command("nächster");
    load(save());
    EXPECT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
    gametest::ExpectWorldConsistent("after the load");
}

} // namespace
} // namespace maintest
