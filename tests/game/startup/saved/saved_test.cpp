// Saved games: the folder, the main file, save and load round trips, atomic saves and
// all-or-nothing loads.
#include "savedWorld.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

namespace savedtest {
namespace {

TEST_F(SavedGame, OnePlanetGivesFiveFilesAndTheMainLayout) {
    BuildWorld(1, 11);
    Populate();
    const auto files = saveAs(QStringLiteral("one"));
    EXPECT_EQ(files.keys(),
              QStringList({"Cosmos.qz", "Economy.qz", "Planet 01.qz", "Planet 02.qz", "main.qz"}));
    const auto lines = Lines(files.value("main.qz"));
    ASSERT_EQ(lines.size(), 109);
    EXPECT_EQ(lines[1].trimmed(), "1");
    EXPECT_EQ(lines[2].trimmed(), "10");
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(lines[12], "False");
    EXPECT_EQ(lines[52].trimmed(), "0");
    EXPECT_EQ(lines[53].trimmed(), "0");
    EXPECT_EQ(lines[41].trimmed(), "1"); // iAktuellerOrt
    EXPECT_EQ(lines[60].trimmed(), "0"); // iRelation(1, 1)
    EXPECT_EQ(lines[61].trimmed(), "1"); // iRelation(1, 2): settler start
    EXPECT_FALSE(AnyFileOpen());
    // No temporary folder is left beside the saved game.
    EXPECT_EQ(QDir(saves()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"one"}));
}

TEST_F(SavedGame, SaveLoadSaveIsByteIdentical) {
    BuildWorld(3, 2024);
    Populate(2);
    Months(4);
    lMoney(2) = -1234;
    // Relations as play keeps them: both entries of a pair alike.
    iRelation(3, 4) = iRelation(4, 3) = -7;
    iRelation(5, 6) = iRelation(6, 5) = 25; // bought diplomacy points go above 10
    iIndexVorher = 500;                     // a selection on a location left since
    iKlickX = 3;
    iOrtScroll = 2;
    lPlanetZoom = 48;
    const auto first = saveAs(QStringLiteral("first"));
    ASSERT_EQ(first.size(), 9);

    const auto oldPlanet = Planeten(1);
    const auto oldCosmos = Cosmos;
    recorder_.boxes.clear();
    lMoney(2) = 0;
    iRelation(3, 4) = 5;
    iAktuelleFarbe = 2;
    ASSERT_TRUE(Load(QStringLiteral("first\\main.qz")));
    EXPECT_TRUE(recorder_.boxes.empty());
    EXPECT_NE(Planeten(1), oldPlanet);
    EXPECT_EQ(Cosmos, oldCosmos); // the galaxy object is kept, its content replaced
    EXPECT_EQ(lMoney(2), -1234);
    EXPECT_EQ(iRelation(3, 4), -7);
    EXPECT_EQ(iRelation(5, 6), 25);
    EXPECT_EQ(iIndexVorher, 500);
    EXPECT_EQ(iAktuelleFarbe, 1); // colour 2 is a computer player: the turn passes to colour 1
    EXPECT_EQ(iErsterOrbit, 4);
    EXPECT_TRUE(bDisplay);
    EXPECT_TRUE(bHumanTurn);

    const auto second = saveAs(QStringLiteral("second"));
    EXPECT_EQ(second, first);
}

// Saving in the middle and going on from the loaded game ends where the unsaved game
// ends.
TEST_F(SavedGame, ContinuedGameEqualsTheUnsavedOne) {
    BuildWorld(2, 77);
    Populate(2);
    Months(6);
    const auto straight = saveAs(QStringLiteral("straight"));

    ResetGameState();
    for (int i = 0; i < iNameListCount; ++i) {
        NameLists(i) = std::make_shared<clsNamesList>();
        NameLists(i)->Generieren(vb::ProgramFolder() + NameListFile(i));
    }
    iAktuelleFarbe = 1;
    BuildWorld(2, 77);
    Populate(2);
    Months(3);
    saveAs(QStringLiteral("middle"));
    BuildWorld(1, 5); // another game runs in between
    ASSERT_TRUE(Load(QStringLiteral("middle\\main.qz")));
    Months(3);
    EXPECT_EQ(saveAs(QStringLiteral("continued")), straight);
}

TEST_F(SavedGame, SavesFolderIsCreatedAndNamesAreDistinct) {
    BuildWorld(1, 3);
    EXPECT_FALSE(QFileInfo::exists(saves()));
    const QString name = NewSaveFolderName();
    EXPECT_EQ(name, "2026-12-12 at 12_00_00");
    ASSERT_TRUE(Save(name + "\\main.qz"));
    const QString second = NewSaveFolderName();
    EXPECT_EQ(second, "2026-12-12 at 12_00_00 (2)");
    ASSERT_TRUE(Save(second + "\\main.qz"));
    EXPECT_EQ(NewSaveFolderName(), "2026-12-12 at 12_00_00 (3)");
    EXPECT_EQ(ReadFolder(folder(name)), ReadFolder(folder(second)));
}

// The save command of old created the folder before saving; an existing folder of
// the name, empty or holding an older save, is replaced as a whole.
TEST_F(SavedGame, SaveReplacesAnExistingFolder) {
    BuildWorld(1, 3);
    QDir().mkpath(folder("same"));
    ASSERT_TRUE(Save("same\\main.qz"));
    const auto files = ReadFolder(folder("same"));
    EXPECT_EQ(files.size(), 5);
    lMoney(0) = 77;
    ASSERT_TRUE(Save("same\\main.qz"));
    EXPECT_EQ(Lines(ReadFile(folder("same") + "/main.qz"))[42].trimmed(), "77");
    EXPECT_EQ(QDir(saves()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"same"}));
}

TEST_F(SavedGame, FailedSaveShowsAMessageAndLeavesNothingBehind) {
    BuildWorld(1, 3);
    ASSERT_TRUE(Save("kept\\main.qz"));
    const auto kept = ReadFolder(folder("kept"));

    // The economy is missing: the failure comes after the planets were written.
    const auto economy = Economy;
    Economy.reset();
    lMoney(0) = 5;
    EXPECT_FALSE(Save("kept\\main.qz"));
    ASSERT_EQ(recorder_.boxes.size(), 1u);
    EXPECT_TRUE(recorder_.boxes[0].prompt.startsWith("The game could not be saved"));
    EXPECT_EQ(ReadFolder(folder("kept")), kept); // the older save is untouched
    EXPECT_EQ(QDir(saves()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"kept"}));
    EXPECT_FALSE(AnyFileOpen());
    EXPECT_EQ(vb::FreeFile(), 1);
    EXPECT_EQ(lMoney(0), 5);
    Economy = economy;

    // The file numbers run out once the main file is open: it is closed again.
    QTemporaryDir scratch;
    for (int n = 1; n <= 510; ++n)
        vb::Open(scratch.path() + QStringLiteral("/f%1").arg(n), vb::OpenMode::Output, n);
    EXPECT_FALSE(Save("kept\\main.qz"));
    EXPECT_EQ(recorder_.boxes.size(), 2u);
    EXPECT_FALSE(vb::IsOpen(511));
    for (int n = 1; n <= 510; ++n)
        vb::Close(n);
    EXPECT_EQ(ReadFolder(folder("kept")), kept);
    recorder_.boxes.pop_back();

    // The Saves folder cannot be made.
    QDir(saves()).removeRecursively();
    WriteFile(saves(), "a file in the way");
    EXPECT_FALSE(Save("x\\main.qz"));
    EXPECT_EQ(recorder_.boxes.size(), 2u);
    EXPECT_FALSE(AnyFileOpen());

    // A name without a folder.
    EXPECT_FALSE(Save("main.qz"));
    EXPECT_EQ(recorder_.boxes.size(), 3u);
}

// ---- Loads that must be refused ----

struct BadCase {
    const char* what;
    const char* file;                          // the file the message must name
    std::function<void(const QString&)> spoil; // gets the folder
    bool namesLine = true;
};

// The line of a planet file that holds its station count: after the five head values,
// the references (s x s), the surface (2 s x s), c records of 28 lines, the free stack
// (c) and the river list (4c + 1 points of two lines).
int StationCountLine(const QString& path) {
    const auto lines = Lines(ReadFile(path));
    const int s = lines[0].trimmed().toInt();
    const int c = lines[1].trimmed().toInt();
    return 5 + 3 * s * s + 28 * c + c + 2 * (4 * c + 1) + 1;
}

// Repeats line n of a file.
void RepeatLine(const QString& path, int n) {
    auto lines = Lines(ReadFile(path));
    lines.insert(n, lines[n - 1]);
    QByteArray out;
    for (const auto& l : lines)
        out += l + "\r\n";
    WriteFile(path, out);
}

// The first line of the record of the first coloured unit (no city or station) of a
// planet file; the record's flags are 22 lines further, its type 25.
int UnitRecordLine(const QString& path) {
    const auto lines = Lines(ReadFile(path));
    const int s = lines[0].trimmed().toInt();
    const int c = lines[1].trimmed().toInt();
    for (int k = 1; k <= c; ++k) {
        const int first = clsPlanet::FileLineOfRecord(s, k);
        const int colour = lines[first - 1].trimmed().toInt();
        const int type = lines[first + 24].trimmed().toInt();
        if (colour != 0 && type != 0 && type != otCity && type != otTradeStation)
            return first;
    }
    ADD_FAILURE() << "no unit in " << path.toStdString();
    return 1;
}

// The line of planet i's value in a galaxy file: after the two counts, 4 lines a
// nebula and 2 a planet's place come the names, centres, radii, angles and angle steps
// (column 0 to 4) of all planets.
int CosmosLine(const QString& path, int column, int i) {
    const auto lines = Lines(ReadFile(path));
    const int m = lines[0].trimmed().toInt();
    const int n = lines[1].trimmed().toInt();
    return 2 + 4 * m + 2 * n + column * n + i;
}

void CutBytes(const QString& path, double fraction) {
    const QByteArray all = ReadFile(path);
    WriteFile(path, all.left(static_cast<int>(all.size() * fraction)));
}

TEST_F(SavedGame, DamagedGamesAreRefusedAndTheRunningGameIsUntouched) {
    BuildWorld(2, 31);
    Populate(1);
    Months(2);
    ASSERT_TRUE(Save("good\\main.qz"));
    // The running game differs from the saved one.
    Months(1);
    lMoney(0) = 4242;
    const auto before = saveAs(QStringLiteral("before"));

    const int stations = Planeten(1)->iNumberOfTSs;
    ASSERT_GT(stations, 0);
    const auto main = [](const QString& f) { return f + "/main.qz"; };
    const BadCase cases[] = {
        {"main file cut after line 1", "main.qz", [&](const QString& f) { CutLines(main(f), 1); }},
        {"main file cut after line 3", "main.qz", [&](const QString& f) { CutLines(main(f), 3); }},
        {"main file cut after line 50", "main.qz", [&](const QString& f) { CutLines(main(f), 50); }},
        {"main file cut after line 108", "main.qz", [&](const QString& f) { CutLines(main(f), 108); }},
        {"main file empty", "main.qz", [&](const QString& f) { WriteFile(main(f), ""); }, false},
        {"main file garbage", "main.qz",
         [&](const QString& f) { WriteFile(main(f), QByteArray(300, '\x7f')); }},
        {"planet count 31", "main.qz", [&](const QString& f) { SetLine(main(f), 2, "31"); }},
        {"planet count 0", "main.qz", [&](const QString& f) { SetLine(main(f), 2, "0"); }},
        {"planet count of 3 without files", "Planet 05.qz",
         [&](const QString& f) { SetLine(main(f), 2, "3"); }, false},
        {"planet count text", "main.qz", [&](const QString& f) { SetLine(main(f), 2, "two"); }},
        {"nebula maximum 0", "main.qz", [&](const QString& f) { SetLine(main(f), 3, "0"); }},
        {"player kind 12", "main.qz", [&](const QString& f) { SetLine(main(f), 5, "12"); }},
        {"player kind 300", "main.qz", [&](const QString& f) { SetLine(main(f), 6, "300"); }},
        {"record byte beyond 255", "main.qz", [&](const QString& f) { SetLine(main(f), 14, "256"); }},
        {"location 0", "main.qz", [&](const QString& f) { SetLine(main(f), 42, "0"); }},
        {"location beyond the orbits", "main.qz", [&](const QString& f) { SetLine(main(f), 42, "5"); }},
        {"money beyond a Long", "main.qz", [&](const QString& f) { SetLine(main(f), 43, "3000000000"); }},
        {"selection beyond the table", "main.qz", [&](const QString& f) { SetLine(main(f), 51, "1000"); }},
        {"click beyond the map", "main.qz", [&](const QString& f) { SetLine(main(f), 57, "31"); }},
        {"relation text", "main.qz", [&](const QString& f) { SetLine(main(f), 61, "friendly"); }},
        {"negative selection", "main.qz", [&](const QString& f) { SetLine(main(f), 56, "-1"); }},
        {"relation -11", "main.qz", [&](const QString& f) { SetLine(main(f), 109, "-11"); }},
        {"text after the last line", "main.qz",
         [&](const QString& f) { WriteFile(main(f), ReadFile(main(f)) + "surplus\r\n"); }},
        {"planet file missing", "Planet 02.qz", [&](const QString& f) { QFile::remove(f + "/Planet 02.qz"); },
         false},
        {"planet file cut in half", "Planet 01.qz",
         [&](const QString& f) { CutBytes(f + "/Planet 01.qz", 0.5); }},
        {"planet file cut near its end", "Planet 01.qz",
         [&](const QString& f) { CutBytes(f + "/Planet 01.qz", 0.97); }},
        {"planet file garbage", "Planet 03.qz",
         [&](const QString& f) { WriteFile(f + "/Planet 03.qz", "xyz\r\n"); }},
        {"capacity beyond the table", "Planet 01.qz",
         [&](const QString& f) { SetLine(f + "/Planet 01.qz", 2, "5000"); }},
        {"field reference beyond the table", "Planet 01.qz",
         [&](const QString& f) { SetLine(f + "/Planet 01.qz", 6, "998"); }},
        {"station count beyond the stations", "Planet 01.qz",
         [&](const QString& f) {
             const QString p = f + "/Planet 01.qz";
             const int line = StationCountLine(p);
             EXPECT_EQ(Lines(ReadFile(p))[line - 1].trimmed().toInt(), stations);
             SetLine(p, line, "500");
         }},
        {"negative station count", "Planet 01.qz",
         [&](const QString& f) {
             const QString p = f + "/Planet 01.qz";
             SetLine(p, StationCountLine(p), "-1");
         }},
        {"planet side 40", "Planet 01.qz", [&](const QString& f) { SetLine(f + "/Planet 01.qz", 1, "40"); },
         false},
        {"galaxy file cut", "Cosmos.qz", [&](const QString& f) { CutBytes(f + "/Cosmos.qz", 0.5); }},
        {"galaxy file missing", "Cosmos.qz", [&](const QString& f) { QFile::remove(f + "/Cosmos.qz"); },
         false},
        {"economy file cut", "Economy.qz", [&](const QString& f) { CutBytes(f + "/Economy.qz", 0.3); }},
        {"economy file garbage", "Economy.qz",
         [&](const QString& f) { SetLine(f + "/Economy.qz", 1, "#!"); }},
        {"economy line repeated", "Economy.qz", [&](const QString& f) { RepeatLine(f + "/Economy.qz", 5); }},
        {"galaxy line repeated", "Cosmos.qz", [&](const QString& f) { RepeatLine(f + "/Cosmos.qz", 3); }},
        {"an angle of many turns", "Cosmos.qz",
         [&](const QString& f) { SetLine(f + "/Cosmos.qz", CosmosLine(f + "/Cosmos.qz", 3, 1), "1E+09"); }},
        {"an angle beyond a Single", "Cosmos.qz",
         [&](const QString& f) { SetLine(f + "/Cosmos.qz", CosmosLine(f + "/Cosmos.qz", 3, 2), "1E+300"); }},
        {"a step of many turns", "Cosmos.qz",
         [&](const QString& f) { SetLine(f + "/Cosmos.qz", CosmosLine(f + "/Cosmos.qz", 4, 1), "3E+07"); }},
        {"an orbit beyond the map", "Cosmos.qz",
         [&](const QString& f) { SetLine(f + "/Cosmos.qz", CosmosLine(f + "/Cosmos.qz", 2, 2), "30000"); }},
        {"planets circling each other", "Cosmos.qz",
         [&](const QString& f) {
             SetLine(f + "/Cosmos.qz", CosmosLine(f + "/Cosmos.qz", 1, 1), "2");
             SetLine(f + "/Cosmos.qz", CosmosLine(f + "/Cosmos.qz", 1, 2), "1");
         }},
        {"shares of a company add up to 99", "Economy.qz",
         [&](const QString& f) { SetLine(f + "/Economy.qz", clsEconomy::FileLineOfShare(1, 1), "99"); }},
        {"negative shares", "Economy.qz",
         [&](const QString& f) {
             SetLine(f + "/Economy.qz", clsEconomy::FileLineOfShare(2, 2), "110");
             SetLine(f + "/Economy.qz", clsEconomy::FileLineOfShare(2, 3), "-10");
         }},
        {"running points unlike the objects", "Economy.qz",
         [&](const QString& f) { SetLine(f + "/Economy.qz", clsEconomy::FileLineOfPoints(1), "12345"); }},
        {"a unit that cannot move", "Planet 01.qz",
         [&](const QString& f) {
             const QString p = f + "/Planet 01.qz";
             const int flags = UnitRecordLine(p) + 22;
             SetLine(p, flags,
                     QByteArray::number(Lines(ReadFile(p))[flags - 1].trimmed().toInt() & ~iFlagMovable));
         }},
        {"an object of no type on a field", "Planet 01.qz",
         [&](const QString& f) {
             const QString p = f + "/Planet 01.qz";
             SetLine(p, UnitRecordLine(p) + 25, "0");
         }},
        {"main file missing", "main.qz", [&](const QString& f) { QFile::remove(main(f)); }, false},
    };
    int n = 0;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("bad%1").arg(++n);
        CopyFolder(folder("good"), folder(name));
        c.spoil(folder(name));
        const auto planet1 = Planeten(1);
        recorder_.boxes.clear();
        EXPECT_FALSE(Load(name + "\\main.qz"));
        ASSERT_EQ(recorder_.boxes.size(), 1u);
        const QString prompt = recorder_.boxes[0].prompt;
        EXPECT_TRUE(prompt.contains(QString::fromLatin1(c.file))) << prompt.toStdString();
        if (c.namesLine) {
            EXPECT_TRUE(prompt.contains("line", Qt::CaseInsensitive)) << prompt.toStdString();
        }
        EXPECT_FALSE(AnyFileOpen());
        EXPECT_EQ(Planeten(1), planet1);
        EXPECT_EQ(saveAs(QStringLiteral("after")), before);
    }
}

TEST_F(SavedGame, TurnPassesToTheLowestHotSeatOfTheLoadedGame) {
    BuildWorld(1, 8);
    bytePlayerKind(0) = 3;
    bytePlayerKind(1) = byteNotIncluded;
    bytePlayerKind(2) = byteHotSeat;
    bytePlayerKind(4) = byteHotSeat;
    ASSERT_TRUE(Save("hot\\main.qz"));
    struct Case {
        int current, after;
    } cases[] = {{1, 3}, {2, 3}, {3, 3}, {5, 5}, {7, 3}};
    for (const Case& c : cases) {
        iAktuelleFarbe = c.current;
        ASSERT_TRUE(Load("hot\\main.qz"));
        EXPECT_EQ(iAktuelleFarbe, c.after) << c.current;
    }
}

TEST_F(SavedGame, LoadsFromAFullPathAndResizesTheWorld) {
    BuildWorld(3, 12);
    Populate(1);
    const auto three = saveAs(QStringLiteral("three"));
    QTemporaryDir elsewhere;
    CopyFolder(folder("three"), elsewhere.path() + "/picked game");

    BuildWorld(1, 13);
    ASSERT_EQ(Planeten.UBound(), 2);
    ASSERT_TRUE(Load(elsewhere.path() + "/picked game\\main.qz"));
    EXPECT_EQ(iPlanetenAnzahl, 3);
    EXPECT_EQ(Planeten.UBound(), 6);
    EXPECT_EQ(iErsterOrbit, 4);
    EXPECT_EQ(saveAs(QStringLiteral("again")), three);
}

// The game's rule: a new game keeps every colour's money. A real new game then takes
// the military start and its first history month, and saves and loads unchanged.
TEST_F(SavedGame, NewGameKeepsTheMoneyAndItsWorldSavesAndLoads) {
    lMoney(0) = 123;
    lMoney(6) = -5;
    iPlanetenAnzahl = 2;
    iErsterOrbit = 3;
    NewGame(vb::Integer(10), vb::Integer(2));
    GamebDusk();
    EconomySetHistory();
    EXPECT_EQ(lMoney(0), 123);
    EXPECT_EQ(lMoney(6), -5);
    EXPECT_EQ(iRelation(1, 2), -10);
    const auto first = saveAs(QStringLiteral("new"));
    ASSERT_TRUE(Load(QStringLiteral("new\\main.qz")));
    EXPECT_EQ(saveAs(QStringLiteral("new again")), first);
}

} // namespace
} // namespace savedtest
