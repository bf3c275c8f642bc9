// The main window's menus and commands, the About box and the current-colour
// indicator.
#include "game/screens/main/colourIndicator.h"
#include "game/screens/main/frmAbout.h"
#include "game/screens/main/frmChoice.h"
#include "game/screens/main/frmSettings.h"
#include "game/startup/savedGame.h"
#include "game/world/clsNamesList.h"
#include "platform/files/seqfile.h"
#include "tests/game/screens/main/mainFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QListWidget>
#include <QTextEdit>
#include <QTimer>

using namespace modMain;

namespace maintest {
namespace {

// Fixture for the main-window tests: MainTest's fresh game state plus name lists, but no world;
// each test builds the game it needs through the menus or makeWorld.
class MainWindow : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        folder->writeNameLists();
        // Each list is generated from its file in the program folder, so writeNameLists has to run
        // first; indices run from 0 to iNameListCount - 1.
        for (int i = 0; i < iNameListCount; ++i) {
            NameLists(i) = std::make_shared<clsNamesList>();
            NameLists(i)->Generieren(vb::ProgramFolder() + NameListFile(i));
        }
    }
    // A new game through the menu; `settings` acts on the dialog while it is shown.
    void newGame(std::function<void()> settings) {
        // Triggering the menu item returns only after the settings dialog has closed, so the
        // dialog's action is queued first with a zero timer and runs inside the dialog's own event
        // loop; it must press Ok or Cancel, or trigger never returns.
        QTimer::singleShot(0, std::move(settings));
        frmMDI->menuItem("neues_spiel")->trigger();
    }
};

// Menu items are looked up by object name, not by caption, and some object names hold non-ASCII
// letters such as "über", hence fromUtf8.
TEST_F(MainWindow, TheMenus) {
    bDisplay = true;
    QMainWindow* w = frmMDI->window();
    EXPECT_EQ(w->windowTitle(), "Zarnith MDI");
    QStringList menus;
    for (QAction* a : w->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"File", "View", "Bank", "Time", "Help"}));
    const std::pair<const char*, const char*> items[] = {{"speichern", "Save"},
                                                         {"load", "Load"},
                                                         {"neues_spiel", "New Game"},
                                                         {"ende", "End"},
                                                         {"Diplomacy", "Diplomacy"},
                                                         {"all", "Cosmos"},
                                                         {"karte", "Map"},
                                                         {"StockExchange", "Stock Exchange"},
                                                         {"SellShares", "Sell Shares"},
                                                         {"BuyShares", "Buy Shares"},
                                                         {"UseAIOnOwn", "Use AI on own"},
                                                         {"Silent", "Silent"},
                                                         {"nächster", "Next"},
                                                         {"handbuch", "Manual"},
                                                         {"über", "Info to Zarnith 7"}};
    for (const auto& [name, caption] : items) {
        QAction* a = frmMDI->menuItem(QString::fromUtf8(name));
        // ASSERT ends the test at the first name that does not resolve and prints that name.
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text(), QString::fromUtf8(caption));
    }
    EXPECT_FALSE(frmMDI->menuItem("Silent")->isChecked());
    EXPECT_FALSE(frmMDI->menuItem("UseAIOnOwn")->isChecked());
}

// Silent toggles: each trigger flips bDisplay, and the check mark always shows the opposite of
// bDisplay.
TEST_F(MainWindow, SilentSwitchesTheDisplayAndItsCheckMark) {
    bDisplay = true;
    QAction* silent = frmMDI->menuItem("Silent");
    silent->trigger();
    EXPECT_FALSE(bDisplay);
    EXPECT_TRUE(silent->isChecked());
    silent->trigger();
    EXPECT_TRUE(bDisplay);
    EXPECT_FALSE(silent->isChecked());
}

TEST_F(MainWindow, NewGameFromTheSettingsAndACancelledSecondOne) {
    // Both flags start opposite to what a new game sets, so the checks below show that starting a
    // game resets them.
    bDisplay = false;
    bUseAIOnOwn = true;
    newGame([] {
        // The row picked in a colour's list becomes that colour's player kind, as checked below:
        // row 4 in list 0 gives bytePlayerKind(0) 4, row 0 in list 3 gives 0.
        frmSettings->lstCountry(0)->setCurrentRow(4);
        frmSettings->lstCountry(1)->setCurrentRow(9);
        frmSettings->lstCountry(3)->setCurrentRow(0);
        frmSettings->cmdOk()->click();
    });
    EXPECT_FALSE(frmSettings->isLoaded());
    EXPECT_TRUE(recorder->boxes.empty());
    EXPECT_EQ(iPlanetenAnzahl, 1);
    EXPECT_EQ(iErsterOrbit, 2);
    EXPECT_EQ(iNebelMax, 6);
    EXPECT_TRUE(bDusk);
    EXPECT_EQ(bytePlayerKind(0), 4);
    EXPECT_EQ(bytePlayerKind(3), 0);
    EXPECT_EQ(iAktuelleFarbe, 4); // the lowest hot seat
    EXPECT_EQ(iRunde, 1);
    EXPECT_TRUE(bDisplay);
    EXPECT_FALSE(bUseAIOnOwn);
    EXPECT_FALSE(frmMDI->menuItem("Silent")->isChecked());
    ASSERT_TRUE(Planeten(1));
    EXPECT_GT(Economy->dRunningTotalPoints(4), 0); // the dusk start placed its units
    // The caption joins the round number and the value of lMoney(3).
    EXPECT_EQ(frmMDI->Caption(), "Zarnith MDI Round 1| Trade: " + QString::number(lMoney(3).value()));

    // The planet pointer is kept so the check after the cancelled game can compare objects, not
    // just values.
    const auto planet = Planeten(1);
    newGame([] { frmSettings->cmdCancel()->click(); });
    EXPECT_EQ(Planeten(1), planet); // the running game stays
    EXPECT_EQ(iAktuelleFarbe, 4);
    EXPECT_FALSE(frmSettings->isLoaded());
}

TEST_F(MainWindow, ANewGameWithoutHotSeatHasNoCurrentColour) {
    newGame([] {
        // optSettler switches off the dusk start; with no hot seat chosen, iAktuelleFarbe stays 0
        // and the caption shows trade 0.
        frmSettings->optSettler()->click();
        frmSettings->lstCountry(0)->setCurrentRow(2);
        frmSettings->cmdOk()->click();
    });
    EXPECT_FALSE(bDusk);
    EXPECT_EQ(iAktuelleFarbe, 0);
    EXPECT_EQ(frmMDI->Caption(), "Zarnith MDI Round 1| Trade: 0");
    EXPECT_TRUE(recorder->boxes.empty());
}

TEST_F(MainWindow, SaveAndLoadTheChosenFolder) {
    newGame([] { frmSettings->cmdOk()->click(); });
    iRunde = 5;
    frmMDI->menuItem("speichern")->trigger();
    // After one save, SavesFolder holds exactly one set folder, and that folder holds main.qz; its
    // name is reused outside Saves below.
    const QStringList sets = QDir(SavesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_TRUE(QFile::exists(QDir(SavesFolder()).filePath(sets[0] + "/main.qz")));

    // A folder outside Saves with the same name holds another game: the chosen
    // folder is the one loaded.
    iRunde = 9;
    const QString outside = folder->path() + "/elsewhere/" + sets[0];
    QDir().mkpath(outside);
    // This copy is written with round 9, so the round read back by a load shows which folder was
    // really loaded.
    ASSERT_TRUE(Save(outside + "\\main.qz"));

    iRunde = 1;
    bDisplay = false;
    // The recorder answers the folder prompt with the queued folder; on the third load, with
    // nothing queued, the prompt counts as cancelled.
    recorder->folders = {QDir(SavesFolder()).filePath(sets[0])};
    frmMDI->menuItem("load")->trigger();
    EXPECT_EQ(recorder->folderPrompts, (std::vector<QString>{"Select a Folder"}));
    // Loading also turns the display back on and clears the Silent check mark, because bDisplay
    // was false before.
    EXPECT_EQ(iRunde, 5);
    EXPECT_TRUE(bDisplay);
    EXPECT_FALSE(frmMDI->menuItem("Silent")->isChecked());
    EXPECT_EQ(frmMDI->Caption(), "Zarnith MDI Round 5| Trade: " + QString::number(lMoney(0).value()));

    recorder->folders = {outside};
    frmMDI->menuItem("load")->trigger();
    EXPECT_EQ(iRunde, 9);
    EXPECT_TRUE(recorder->boxes.empty());

    // Cancelled: nothing loaded, no message.
    iRunde = 3;
    frmMDI->menuItem("load")->trigger();
    EXPECT_EQ(iRunde, 3);
    EXPECT_TRUE(recorder->boxes.empty());
}

// Linux allows "\" in a name: a program folder inside "bs\dir", and a saved game's
// folder the player renamed to "n3 back\slash" and picks in the Load command's folder
// browser. The game saves, loads the picked folder, and names it as the player knows it.
TEST_F(MainWindow, FoldersWhoseNamesHoldABackslash) {
    // A new program folder replaces the fixture's, so pictures and name lists must be written
    // again before a game can start.
    folder.emplace("bs\\dir/program");
    folder->writePictures();
    folder->writeNameLists();
    const QString saves = folder->path() + "/Saves";
    newGame([] { frmSettings->cmdOk()->click(); });
    iRunde = 5;
    frmMDI->menuItem("speichern")->trigger();
    const QStringList sets = QDir(saves).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // On failure, the program folder is printed to show where the save went.
    ASSERT_EQ(sets.size(), 1) << vb::ProgramFolder().toStdString();
    const QString game = saves + "/n3 back\\slash";
    ASSERT_TRUE(QDir().rename(saves + "/" + sets[0], game));

    iRunde = 1;
    recorder->folders = {game};
    frmMDI->menuItem("load")->trigger();
    // gtest evaluates the streamed message only on failure, so boxes[0] is read only when a box
    // exists.
    EXPECT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
    EXPECT_EQ(iRunde, 5);

    // A folder without main.qz gives exactly one box naming the full missing path, and the round
    // from the earlier load stays.
    const QString empty = saves + "/empty\\one";
    ASSERT_TRUE(QDir().mkpath(empty));
    recorder->folders = {empty};
    frmMDI->menuItem("load")->trigger();
    ASSERT_EQ(recorder->boxes.size(), 1u);
    EXPECT_EQ(recorder->boxes[0].prompt,
              "The saved game could not be loaded:\r\n" + empty + "/main.qz: the file does not exist.");
    EXPECT_EQ(iRunde, 5);

    frmMDI->menuItem("handbuch")->trigger();
    // The manual is looked up in the program folder, so its path holds the backslash directory
    // too.
    EXPECT_EQ(recorder->started, QStringList{folder->path() + "/Zarnith 7 Rules.pdf"});
}

TEST_F(MainWindow, TheRulesDocumentOpensInTheDesktopsViewer) {
    frmMDI->menuItem("handbuch")->trigger();
    ASSERT_EQ(recorder->started.size(), 1);
    EXPECT_EQ(recorder->started[0], vb::NativePath(folder->path() + "\\Zarnith 7 Rules.pdf"));
    EXPECT_TRUE(recorder->boxes.empty());

    // With startSucceeds false the recorder reports the start as failed, and the game falls back
    // to a single information box.
    recorder->startSucceeds = false;
    frmMDI->menuItem("handbuch")->trigger();
    ASSERT_EQ(recorder->boxes.size(), 1u);
    EXPECT_EQ(recorder->boxes[0].prompt,
              "I could not find a suitable browser.\r\nOpen 'Zarnith 7 Rules.pdf' manually instead.");
    EXPECT_EQ(recorder->boxes[0].buttons, ui::vbInformation);
}

TEST_F(MainWindow, EndAndClosing) {
    // End is recorded by the recorder as an exit with code 0 instead of ending the test run.
    frmMDI->menuItem("ende")->trigger();
    EXPECT_EQ(recorder->exits, (std::vector<int>{0}));

    // Closing the window unloads the listed forms and closes the trace file.
    vb::Open(vb::ProgramFolder() + "\\qz-debug.txt", vb::OpenMode::Output, 1);
    bDebug = true;
    // Calling widget() loads frmChoice, so the check after closing can show that it was unloaded.
    frmChoice->widget();
    frmMDI->window()->show();
    frmMDI->window()->close();
    EXPECT_FALSE(vb::IsOpen(1));
    EXPECT_FALSE(bDebug);
    EXPECT_FALSE(frmChoice->isLoaded());
}

TEST_F(MainWindow, TheAboutBoxAnimatesItsFrames) {
    for (int i = 1; i <= 5; ++i)
        folder->writeImage(QString("\\ueber_%1.bmp").arg(i),
                           gametest::ProgramFolder::Plain(qRgb(i * 40, 0, 0), 48, 48));
    frmMDI->menuItem("über")->trigger();
    ASSERT_TRUE(frmAbout->isLoaded());
    EXPECT_EQ(frmAbout->widget()->windowTitle(), "About Zarnith 7");
    EXPECT_TRUE(frmAbout->Text1()->toPlainText().startsWith("Zarnith 7 Version 0.1\n"));
    EXPECT_EQ(frmAbout->cmd()->text(), "Ready");
    EXPECT_TRUE(frmAbout->tmr()->isActive());
    EXPECT_EQ(frmAbout->tmr()->interval(), 1000);

    // Frame i was painted with red i * 40, so dividing the red of a pixel by 40 gives the frame
    // back; red 160, for example, gives frame 4.
    auto shown = [] { return qRed(frmAbout->img()->pixmap().toImage().pixel(1, 1)) / 40; };
    std::vector<int> pictures{shown()};
    // After nine ticks the frames run up to 5 and back down, each end frame shown once per turn: 1
    // to 5, 4 to 1, then 2.
    for (int tick = 0; tick < 9; ++tick) {
        frmAbout->tmr_Timer();
        pictures.push_back(shown());
    }
    EXPECT_EQ(pictures, (std::vector<int>{1, 2, 3, 4, 5, 4, 3, 2, 1, 2}));

    // With starts failing, each click still tries the maker address once and shows its own box, so
    // two clicks give two starts and two boxes.
    recorder->startSucceeds = false;
    frmAbout->cmdMarvendi()->click();
    frmAbout->cmdMarvendi()->click();
    ASSERT_EQ(recorder->boxes.size(), 2u); // once per click
    EXPECT_TRUE(recorder->boxes[0].prompt.startsWith("I could not find a suitable browser.\r\n"));
    EXPECT_EQ(recorder->started, (QStringList{frmAbout->MakerAddress(), frmAbout->MakerAddress()}));

    // Ready both closes and unloads the About box.
    frmAbout->cmd()->click();
    EXPECT_FALSE(frmAbout->isLoaded());
}

TEST_F(MainWindow, TheColourIndicatorShowsTheColourAndEndsTheTurn) {
    makeWorld();
    // Colour 0 gets kind 0 and the other six colours kind 9, and colour 1 owns a settler at (2,
    // 2).
    kinds({0, 9, 9, 9, 9, 9, 9});
    put(1, otSettler, 2, 2);
    colourIndicator box;
    iAktuelleFarbe = 4;
    box.iFarbeDarstellen();
    ASSERT_TRUE(box.picture());
    // The pixel at (5, 5) lies inside the picture and is compared with the test's background
    // colour for that colour index.
    EXPECT_EQ(box.picture()->image().pixel(5, 5), gametest::BackgroundColour(4)); // gruen.bmp
    iAktuelleFarbe = 1;
    box.iFarbeDarstellen();
    EXPECT_EQ(box.picture()->image().pixel(5, 5), gametest::BackgroundColour(1)); // braun.bmp

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Press and release go straight to the box at (4, 4): a single click, which ends the turn
    // once, so the round goes from 1 to 2.
    QApplication::sendEvent(&box, &press);
    QApplication::sendEvent(&box, &release);
    EXPECT_EQ(iRunde, 2); // once, as the menu command
    EXPECT_EQ(iAktuelleFarbe, 1);

    iAktuelleFarbe = 0; // no current colour: an empty box
    box.iFarbeDarstellen();
    EXPECT_FALSE(box.picture());
}

} // namespace
} // namespace maintest
