// Start-up: the whole sequence of main on a program folder of our own, the global
// state it leaves, the pictures it builds, and a clean stop when a data file is
// missing or unreadable.
#include "game/rules/modAnalysis.h"
#include "game/screens/economy/frmCargo.h"
#include "game/screens/main/clsWinFormsTransparency.h"
#include "game/screens/main/frmMDI.h"
#include "game/startup/modGeneral.h"
#include "game/startup/modMain.h"
#include "game/startup/savedGame.h"
#include "game/startup/trace.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsNamesList.h"
#include "game/world/clsSpace.h"
#include "platform/ui/services.h"
#include "tests/game/support/gameTestSupport.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <gtest/gtest.h>

using namespace modMain;

namespace {

class StartUp : public ::testing::Test {
protected:
    // Every test starts from reset globals and a program folder with all pictures and name lists
    // written, so main() finds each data file unless a test removes one.
    void SetUp() override {
        gametest::EnsureApplication();
        ResetGameState();
        folder.writePictures();
        folder.writeNameLists();
    }
    void TearDown() override { ResetGameState(); }

    // The trace file is looked up in the test's program folder; a missing file fails the test and
    // gives an empty result.
    QByteArray traceFile() const {
        QFile f(folder.file(QStringLiteral("\\qz-debug.txt")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "no trace file";
        return f.readAll();
    }

    // The test's own program folder; the recorder collects message boxes, exits and sleeps in
    // place of real ones.
    gametest::ProgramFolder folder;
    ui::Recorder recorder;
};

TEST_F(StartUp, MainShowsTheMainWindowWithTablesPicturesAndNameListsLoaded) {
    // Text left from an earlier run, which main() must clear: the trace file is expected to be
    // empty afterwards.
    folder.writeText(QStringLiteral("\\qz-debug.txt"), "left from an earlier run\r\n");
    modMain::main();

    // The streamed text is built only when the expectation fails, that is when boxes is not empty,
    // so boxes[0] exists then.
    EXPECT_TRUE(recorder.boxes.empty()) << recorder.boxes[0].prompt.toStdString();
    EXPECT_TRUE(recorder.exits.empty());

    // The trace file is open as file number 1 and empty.
    EXPECT_TRUE(vb::IsOpen(1));
    EXPECT_TRUE(traceFile().isEmpty());

    ASSERT_TRUE(frmMDI.exists());
    ASSERT_TRUE(frmMDI->isLoaded());
    EXPECT_TRUE(frmMDI->window()->isVisible());
    EXPECT_NE(frmMDI->mdiArea(), nullptr);
    EXPECT_EQ(frmMDI->window()->windowTitle(), "Zarnith MDI Round 1| Trade: 0");

    // Defaults.
    EXPECT_FALSE(bDebug);
    EXPECT_EQ(sngSpaceZoom, 1.0f);
    EXPECT_FALSE(bSpaceShown);
    EXPECT_FALSE(bSharesShown);
    EXPECT_TRUE(bHumanTurn);
    EXPECT_EQ(int(iPlanetenAnzahl), 1);
    EXPECT_EQ(int(iErsterOrbit), 2);
    EXPECT_EQ(int(iNebelMax), 10);
    EXPECT_TRUE(bDusk);
    // Expected player kind for indexes 0 to 6: 0, then 3, then 9 for the rest; every amount of
    // money starts at 0.
    const int kinds[7] = {0, 3, 9, 9, 9, 9, 9};
    for (int i = 0; i <= 6; ++i) {
        EXPECT_EQ(int(bytePlayerKind(i)), kinds[i]) << i;
        EXPECT_EQ(int(lMoney(i)), 0);
    }
    EXPECT_EQ(int(iAktuelleFarbe), 1);
    EXPECT_EQ(int(lPlanetZoom), 100);
    EXPECT_EQ(int(iRunde), 1);
    EXPECT_EQ(int(iAktuellerOrt), 1);
    EXPECT_TRUE(bDisplay);
    EXPECT_FALSE(bUseAIOnOwn);
    // The planet array runs from 1 to 2 while iPlanetenAnzahl is 1.
    EXPECT_EQ(Planeten.LBound(), 1);
    EXPECT_EQ(Planeten.UBound(), 2);
    // The cargo screen's percentage is set without building the screen.
    EXPECT_EQ(int(frmCargo->bProzent), 200);
    EXPECT_FALSE(frmCargo->isLoaded());

    // Tables.
    EXPECT_EQ(sTypeNames(iObjectNameBase + otFerry), "ferry");
    // The tables are indexed by type minus one, so their rows start at zero.
    EXPECT_EQ(int(byteUnitTable(otSpaceCruiser - 1, 3)), 20);
    EXPECT_EQ(int(byteTerrainTable(tcLawnFarmed - 1, 2)), 4);

    // Name lists: all eleven, each from its own file.
    for (int i = 0; i < iNameListCount; ++i) {
        ASSERT_TRUE(NameLists(i)) << i;
        EXPECT_EQ(int(NameLists(i)->iAnzahl()), 3) << i;
        // The folder writes three names per list, each beginning "Name <list index>-", so a list
        // loaded from the wrong file shows here.
        EXPECT_TRUE(NameLists(i)->NamenHolen().startsWith(QStringLiteral("Name %1-").arg(i)));
    }
}

TEST_F(StartUp, PicturesAreLoadedAndTheUnitsComposedInEveryColour) {
    modMain::main();
    ASSERT_TRUE(recorder.boxes.empty());

    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(picActions(i)) << i;
    for (int c = 1; c <= 8; ++c)
        EXPECT_TRUE(picColors(c)) << c;
    for (int code = 1; code <= 23; ++code) {
        EXPECT_TRUE(picTerrain(code)) << code;
        EXPECT_TRUE(picResources(code)) << code;
    }
    // Water is loaded twice; colour pictures are loaded for both arrays.
    EXPECT_NE(picTerrain(tcWater), picTerrain(tcWater2));
    // Two picture objects whose images are equal: the file is loaded once for each code.
    EXPECT_EQ(picTerrain(tcWater)->image(), picTerrain(tcWater2)->image());
    for (int c = 1; c <= 7; ++c) {
        EXPECT_NE(picColors(c), picUnits(30 + c));
        EXPECT_EQ(picColors(c)->image(), picUnits(30 + c)->image());
        EXPECT_EQ(picColors(c)->image().pixel(0, 0), gametest::BackgroundColour(c));
    }

    int masks = 0, coloured = 0;
    for (int t = 1; t <= 38; ++t) {
        // Units are types 1 to 30 and type 38; only these have a mask and coloured pictures.
        const bool unit = t <= 30 || t == 38;
        EXPECT_EQ(bool(picUnitMasks(t)), unit) << t;
        masks += bool(picUnitMasks(t));
        for (int c = 1; c <= 7; ++c) {
            const StdPicturePtr& p = picUnitsColored(t, c);
            EXPECT_EQ(bool(p), unit) << t << "/" << c;
            if (!p)
                continue;
            ++coloured;
            ASSERT_EQ(p->Width(), 32);
            ASSERT_EQ(p->Height(), 32);
            // The colour shows where the unit picture is transparent, the figure elsewhere.
            EXPECT_EQ(p->image().pixel(0, 0), gametest::BackgroundColour(c)) << t << "/" << c;
            // Corner (0, 0) is transparent in the unit picture and shows the colour; the centre
            // (15, 15) shows the figure.
            EXPECT_EQ(p->image().pixel(15, 15), gametest::FigureColour(t)) << t << "/" << c;
        }
    }
    // 30 types plus type 38 give 31 masks, and 31 types in 7 colours give 217 pictures.
    EXPECT_EQ(masks, 31);
    EXPECT_EQ(coloured, 217);
    // The mask is white where the unit is transparent and black where the figure is.
    EXPECT_EQ(picUnitMasks(1)->image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picUnitMasks(1)->image().pixel(15, 15), qRgb(0, 0, 0));

    ASSERT_TRUE(wftGlobal);
    EXPECT_EQ(int(wftGlobal->lPixelWidth()), 32);
    EXPECT_EQ(int(wftGlobal->lPixelHeight()), 32);
    EXPECT_EQ(wftGlobal->sFileNameAndPath(), vb::ProgramFolder() + QStringLiteral("\\images\\template.bmp"));
    EXPECT_EQ(wftGlobal->picoMask(), picUnitMasks(otTradeStation));
    // 200 + 256 * 200 + 65536 * 200 packs red, green and blue, each 200, lowest byte first.
    EXPECT_EQ(int(wftGlobal->lRGBTransparent()), 200 + 256 * 200 + 65536 * 200);
}

// Start-up records the first history month after the military start, so the start
// units' points are in it; a game saved right then writes the start settings as
// lines 2 to 13 of its main file.
TEST_F(StartUp, TheFirstMonthHoldsTheStartUnitsAndASaveWritesTheSettings) {
    modMain::main();
    ASSERT_TRUE(recorder.boxes.empty());
    for (int colour = 1; colour <= 7; ++colour) {
        const vb::Array<double> history = Economy->vGetSingleHistory(colour);
        // History month 1 equals each colour's running total; it is above zero for colours 1 and 2
        // only, and month 2 is still 0.
        EXPECT_EQ(history(1), Economy->dRunningTotalPoints(colour)) << colour;
        EXPECT_EQ(history(1) > 0, colour <= 2) << colour;
        EXPECT_EQ(history(2), 0.0) << colour;
    }

    // The game names saves with a backslash; the file is then opened with a forward slash under
    // SavesFolder().
    ASSERT_TRUE(Save(QStringLiteral("start\\main.qz")));
    QFile f(SavesFolder() + QStringLiteral("/start/main.qz"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 13);
    QList<QByteArray> settings;
    for (int n = 2; n <= 13; ++n)
        settings << lines[n - 1].trimmed();
    EXPECT_EQ(settings,
              (QList<QByteArray>{"1", "10", "True", "0", "3", "9", "9", "9", "9", "9", "", "False"}));
}

// A data file that is missing or unreadable: one message naming the file, then the
// program ends cleanly (nothing further of start-up runs).
TEST_F(StartUp, AMissingOrUnreadableDataFileStopsWithOneMessage) {
    struct Case {
        const char* programPath;
        bool unreadable;
    };
    // Each case either removes a data file or, if unreadable is set, overwrites a picture with
    // text that is no picture.
    const Case cases[] = {
        {"\\images\\action\\direct fight.bmp", false},
        {"\\images\\land\\Fluss.bmp", false},
        {"\\images\\colored\\Handelsposten.bmp", false},
        {"\\images\\template.bmp", false},
        {"\\images\\resources\\Rotanzeige.bmp", true},
        {"\\NamesLists\\ANTARKTIS.txt", false},
        {"\\NamesLists\\USA.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programPath);
        // State and recorder are reset for each case, so the counts below belong to this case
        // alone.
        ResetGameState();
        recorder.boxes.clear();
        recorder.exits.clear();
        const QString programPath = QString::fromUtf8(c.programPath);
        if (c.unreadable)
            folder.writeText(programPath, "this is no picture");
        else
            folder.remove(programPath);

        modMain::main();

        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_TRUE(recorder.boxes[0].prompt.contains(folder.file(programPath)))
            << recorder.boxes[0].prompt.toStdString();
        EXPECT_EQ(recorder.boxes[0].title, "Error in: main()");
        // Exactly one exit, with code 1.
        EXPECT_EQ(recorder.exits, std::vector<int>{1});
        EXPECT_FALSE(frmMDI.exists() && frmMDI->isLoaded());
        // The main window is not loaded and the trace file is not left open.
        EXPECT_FALSE(vb::IsOpen(1));

        // The removed or damaged file is written again, so the next case differs from a full
        // folder only by its own file.
        folder.writePictures();
        folder.writeNameLists();
    }
}

// A name list with lines longer than a name may be (one of 200 kB makes a galaxy file
// no load reads): the game starts with the names shortened, tells the player which
// list and line once, and its save loads.
TEST_F(StartUp, OverlongNamesAreShortenedWithOneMessageAndTheGameSavesAndLoads) {
    const QByteArray huge(200 * 1024, 'w');
    folder.writeText(QStringLiteral("\\NamesLists\\ALL.txt"), "First\r\n" + huge + "\r\n" + huge + "\r\n");
    folder.writeText(QStringLiteral("\\NamesLists\\USA.txt"), QByteArray(256, 'u') + "\r\nShort\r\n");
    modMain::main();

    // One box per list that has overlong names, ALL.txt before USA.txt.
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0].prompt,
              "The name list\r\n" + folder.file(QStringLiteral("\\NamesLists\\ALL.txt")) +
                  "\r\nhas 2 names longer than 255 characters, the first in line 2.\r\n"
                  "The game uses the first 255 characters of each.");
    EXPECT_EQ(recorder.boxes[1].prompt, "The name list\r\n" +
                                            folder.file(QStringLiteral("\\NamesLists\\USA.txt")) +
                                            "\r\nhas a name longer than 255 characters, in line 1.\r\n"
                                            "The game uses its first 255 characters.");
    for (const auto& box : recorder.boxes) {
        EXPECT_EQ(box.title, "Name list");
        EXPECT_EQ(box.buttons, ui::vbExclamation);
    }
    EXPECT_TRUE(recorder.exits.empty());
    ASSERT_TRUE(frmMDI->isLoaded());
    // Planet 1's name is within the limit after the shortening.
    EXPECT_LE(Cosmos->sNamen(1).size(), clsNamesList::iMaxNameLength);

    recorder.boxes.clear();
    // The boxes are cleared so any box now comes from Save or Load.
    ASSERT_TRUE(Save(QStringLiteral("named\\main.qz")));
    ASSERT_TRUE(Load(QStringLiteral("named\\main.qz"))) << recorder.boxes[0].prompt.toStdString();
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(StartUp, TheTraceLinesFollowTheConventionWhenTheSwitchIsOn) {
    // The trace file is opened as file number 1 here, as main() would, and bDebug turns tracing
    // on.
    vb::Open(vb::ProgramFolder() + QStringLiteral("\\qz-debug.txt"), vb::OpenMode::Output, 1);
    bDebug = true;
    modGeneral::Wait(3000);
    DefineUnits();
    modAnalysis::mmFill(1, otBomber, otPilot);
    // Trace returns its second argument and writes the first and second joined by a dot; mmFill
    // adds a line of its own for the istSpezialist call it makes.
    EXPECT_EQ(Trace(QStringLiteral("frmMDI"), QStringLiteral("x()")), "x()");
    bDebug = false;
    // With bDebug off, DefineTerrain writes nothing, so the file ends with the frmMDI line.
    DefineTerrain();
    vb::Close(1);
    EXPECT_EQ(traceFile(), "modGeneral.Wait(ByVal3000)\r\n"
                           "modMain.DefineUnits()\r\n"
                           "modAnalysis.mmFill(1 , 17 , 13) As MoImobil\r\n"
                           "modAnalysis.istSpezialist(13, 17) As Boolean\r\n"
                           "frmMDI.x()\r\n");
}

TEST_F(StartUp, WaitGoesThroughTheSleepService) {
    modGeneral::Wait(0);
    modGeneral::Wait(3000);
    // Each Wait hands its milliseconds to the sleep service, 0 included.
    EXPECT_EQ(recorder.sleeps, (std::vector<int>{0, 3000}));
}

TEST_F(StartUp, ResetGameStatePutsEveryGlobalBack) {
    modMain::main();
    ASSERT_TRUE(recorder.boxes.empty());
    // Globals, a form field and mmGlobal are changed after a full start so that the reset has
    // something to undo.
    lMoney(3) = 5000;
    iRelation(2, 3) = -4;
    iAktuelleFarbe = 5;
    iIndexAktuell = 12;
    sngSpaceZoom = 2.5f;
    bDusk = false;
    frmCargo->bProzent = 17;
    mmGlobal = modAnalysis::mmFill(2, otTank, otSoldier);

    ResetGameState();

    EXPECT_FALSE(vb::IsOpen(1));
    EXPECT_FALSE(frmMDI.exists());
    EXPECT_EQ(int(lMoney(3)), 0);
    EXPECT_EQ(int(iRelation(2, 3)), 0);
    EXPECT_EQ(int(iAktuelleFarbe), 1);
    EXPECT_EQ(int(iIndexAktuell), 0);
    EXPECT_EQ(sngSpaceZoom, 1.0f);
    EXPECT_TRUE(bDusk);
    EXPECT_EQ(int(frmCargo->bProzent), 200);
    EXPECT_EQ(mmGlobal, MoImobil{});
    EXPECT_FALSE(wftGlobal);
    EXPECT_FALSE(NameLists(0));
    EXPECT_FALSE(picTerrain(1));
    EXPECT_FALSE(Planeten.isDimensioned());
    // The name and unit tables still hold their values after the reset, while pictures, name
    // lists, the window and the global records are cleared.
    EXPECT_EQ(sTypeNames(iObjectNameBase + otFerry), "ferry");
    EXPECT_EQ(int(byteUnitTable(otBomber - 1, 0)), 10);
    EXPECT_EQ(int(byteTerrainTable(tcGreeneryLand - 1, 0)), 4);
}

TEST_F(StartUp, DisplayIRundeWritesTheCaptionWithoutBuildingTheWindow) {
    // With iAktuelleFarbe 3, the Trade figure shows lMoney(2), that is -250.
    iRunde = 12;
    iAktuelleFarbe = 3;
    lMoney(2) = -250;
    frmMDI->DisplayIRunde();
    EXPECT_EQ(frmMDI->Caption(), "Zarnith MDI Round 12| Trade: -250");
    // Only the caption is set; the window is not built.
    EXPECT_FALSE(frmMDI->isLoaded());
    iRunde = 13;
    frmMDI->DisplayIRunde();
    EXPECT_EQ(frmMDI->window()->windowTitle(), "Zarnith MDI Round 13| Trade: -250");
    // With no current colour (a game without hot-seat colours) the caption still updates.
    iAktuelleFarbe = 0;
    frmMDI->DisplayIRunde();
    EXPECT_EQ(frmMDI->Caption(), "Zarnith MDI Round 13| Trade: 0");
}

TEST_F(StartUp, ActualTestingLeavesNoState) {
    ActualTesting();
    EXPECT_FALSE(wftGlobal);
    EXPECT_TRUE(recorder.boxes.empty());
}

// With the assets the build generates into the program folder, start-up finds every
// file it needs.
TEST(StartUpWithBuiltAssets, FindsEveryFile) {
    // The program folder set by other tests is cleared; the assets are then looked for beside the
    // test executable.
    gametest::EnsureApplication();
    vb::SetProgramFolder({});
    const QString bin = QCoreApplication::applicationDirPath();
    if (!QDir(bin + QStringLiteral("/images")).exists() ||
        !QDir(bin + QStringLiteral("/NamesLists")).exists())
        GTEST_SKIP() << "the assets are not generated in " << bin.toStdString();
    ResetGameState();
    ui::Recorder recorder;
    modMain::main();
    // Every message box shown on start-up becomes a failure carrying its text.
    for (const auto& box : recorder.boxes)
        ADD_FAILURE() << box.prompt.toStdString();
    EXPECT_TRUE(recorder.exits.empty());
    for (int i = 0; i < iNameListCount; ++i)
        EXPECT_GT(int(NameLists(i)->iAnzahl()), 0) << i;
    // The globals are reset again because this test has no fixture to do it.
    ResetGameState();
}

} // namespace
