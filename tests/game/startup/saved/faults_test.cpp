// Saved games against the faults of the machine: a full disk, a process killed while it
// saves, odd files in place of the saved ones, a save away from the Saves folder.
#include "savedWorld.h"

#include "game/rules/modAnalysis.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace savedtest {
namespace {

// What a folder browser offers.
std::string Offered(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name).join(", ").toStdString();
}

// A file system with `bytes` bytes left: every save that needs more fails, whether the
// disk fills while the planets are written or only when the last file is closed.
TEST_F(SavedGame, AFullDiskKeepsTheOlderSaveAndReportsTheFailure) {
    BuildWorld(2, 5);
    Populate(1);
    ASSERT_TRUE(Save("kept\\main.qz"));
    const auto kept = ReadFolder(folder("kept"));
    qint64 size = 0;
    for (const QByteArray& content : kept)
        size += content.size();

    for (const qint64 bytes : {qint64(0), qint64(100), size / 2, size - 1}) {
        SCOPED_TRACE(bytes);
        lMoney(0) = 1000 + static_cast<int>(bytes % 1000);
        recorder_.boxes.clear();
        vb::SetFreeSpaceForTests(bytes);
        EXPECT_FALSE(Save("kept\\main.qz"));
        vb::SetFreeSpaceForTests(-1);
        ASSERT_EQ(recorder_.boxes.size(), 1u);
        const QString prompt = recorder_.boxes[0].prompt;
        EXPECT_TRUE(prompt.startsWith("The game could not be saved:")) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains("Disk full")) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(folder("kept"))) << prompt.toStdString();
        EXPECT_EQ(ReadFolder(folder("kept")), kept);
        EXPECT_EQ(AllEntries(saves()), "kept");
        EXPECT_FALSE(AnyFileOpen());
    }
    // With room again the same save works, and the older one still loads.
    lMoney(0) = 77;
    EXPECT_TRUE(Save("new\\main.qz"));
    ASSERT_TRUE(Load("kept\\main.qz"));
    EXPECT_EQ(lMoney(0), 0);
}

// The same on a real small file system, when the tester mounts one and names it in
// ZARNITH_SMALL_FS (e.g. mount -t tmpfs -o size=2m tmpfs /mnt/small): with any amount
// of room left, from none to enough, a save either reports success and the new game
// loads, or reports the failure and the older save is untouched.
TEST_F(SavedGame, ASmallFileSystemNeverTakesAFailedSaveForDone) {
    const QString mount = qEnvironmentVariable("ZARNITH_SMALL_FS");
    if (mount.isEmpty())
        GTEST_SKIP() << "no small file system named in ZARNITH_SMALL_FS";
    QTemporaryDir program(mount + "/program-XXXXXX");
    ASSERT_TRUE(program.isValid());
    vb::SetProgramFolder(program.path());
    BuildWorld(2, 5);
    Populate(1);
    ASSERT_TRUE(Save("kept\\main.qz"));
    const auto kept = ReadFolder(folder("kept"));
    const QString filler = program.path() + "/filler";
    auto roomLeft = [&] {
        struct statvfs fs {};
        EXPECT_EQ(::statvfs(QFile::encodeName(mount).constData(), &fs), 0);
        return static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize);
    };
    const qint64 page = 4096;
    if (roomLeft() > (qint64(64) << 20))
        GTEST_SKIP() << "the file system in ZARNITH_SMALL_FS is not small";
    int failed = 0;
    for (qint64 room = 0;; room += page) {
        SCOPED_TRACE(room);
        QFile::remove(filler);
        {
            QFile f(filler);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const qint64 fill = roomLeft() - room;
            ASSERT_GE(fill, 0) << "the file system is too large for the test";
            const QByteArray block(static_cast<int>(page), 'x');
            for (qint64 done = 0; done < fill; done += page)
                ASSERT_EQ(f.write(block), page);
            ASSERT_TRUE(f.flush());
        }
        lMoney(0) = 500;
        recorder_.boxes.clear();
        const bool saved = Save("kept\\main.qz");
        QFile::remove(filler);
        if (!saved) {
            ++failed;
            ASSERT_EQ(recorder_.boxes.size(), 1u);
            EXPECT_TRUE(recorder_.boxes[0].prompt.contains("Disk full"))
                << recorder_.boxes[0].prompt.toStdString();
            EXPECT_EQ(ReadFolder(folder("kept")), kept);
            EXPECT_EQ(AllEntries(saves()), "kept");
            continue;
        }
        EXPECT_TRUE(recorder_.boxes.empty());
        lMoney(0) = 0;
        ASSERT_TRUE(Load("kept\\main.qz")) << recorder_.boxes[0].prompt.toStdString();
        EXPECT_EQ(lMoney(0), 500);
        break;
    }
    EXPECT_GT(failed, 10);
}

// Thrown from a save's step to stop it there, as a kill would: nothing after it runs.
struct Killed {};

// A save killed between any two of its steps (after each file, after making the set
// durable, between the folder moves) leaves the old or the new game loadable under
// its name (with the exchange of two folders at every moment, else once a load or the
// next save has put back what a stop between the moves set aside); the leftovers are
// never offered as a saved game, and the next save finishes or removes them.
TEST_F(SavedGame, AKillAtAnyStepLeavesTheOldOrTheNewGame) {
    BuildWorld(1, 9);
    Populate(1);
    lMoney(0) = 1;
    ASSERT_TRUE(Save("reference old\\main.qz"));
    lMoney(0) = 2;
    ASSERT_TRUE(Save("reference new\\main.qz"));
    const auto oldGame = ReadFolder(folder("reference old"));
    const auto newGame = ReadFolder(folder("reference new"));
    ASSERT_NE(oldGame, newGame);

    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging the folders" : "moving the folders one by one");
        QStringList steps;
        for (int kill = 1;; ++kill) {
            SCOPED_TRACE(kill);
            // The old game stands under the name; every leftover of the last kill goes.
            lMoney(0) = 1;
            ASSERT_TRUE(Save("game\\main.qz"));
            ASSERT_EQ(ReadFolder(folder("game")), oldGame);
            EXPECT_EQ(AllEntries(saves()), "game, reference new, reference old");

            lMoney(0) = 2;
            int step = 0;
            QString stoppedAt;
            SetSaveSeamsForTests({[&](const QString& name) {
                                      if (++step == kill) {
                                          stoppedAt = name;
                                          throw Killed{};
                                      }
                                  },
                                  exchange});
            bool killed = false;
            try {
                EXPECT_TRUE(Save("game\\main.qz"));
            } catch (const Killed&) {
                killed = true;
            }
            SetSaveSeamsForTests({});
            for (int n = 1; n <= 511; ++n)
                vb::Discard(n); // the process is gone, and its open files with it
            if (!killed) {
                EXPECT_EQ(ReadFolder(folder("game")), newGame);
                EXPECT_EQ(AllEntries(saves()), "game, reference new, reference old");
                break;
            }
            SCOPED_TRACE(stoppedAt.toStdString());
            steps << stoppedAt;

            // Without the exchange, a stop between the two moves leaves nothing under the
            // name: the load puts back what the next save would.
            EXPECT_EQ(QFileInfo::exists(folder("game")), exchange || stoppedAt != "moved aside");
            lMoney(0) = 3;
            EXPECT_TRUE(Load("game\\main.qz"));
            const auto after = ReadFolder(folder("game"));
            EXPECT_TRUE(after == oldGame || after == newGame);
            EXPECT_EQ(lMoney(0), after == oldGame ? 1 : 2);
            // Leftovers are hidden from the folder browser and refused by a load.
            EXPECT_EQ(Offered(saves()), "game, reference new, reference old");
            for (const QString& name :
                 QDir(saves()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
                if (IsSaveLeftover(name)) {
                    recorder_.boxes.clear();
                    EXPECT_FALSE(Load(folder(name) + "\\main.qz"));
                    EXPECT_EQ(recorder_.boxes.size(), 1u);
                }

            // The next save, of another game, puts the stopped one in order.
            ASSERT_TRUE(Save("other\\main.qz"));
            const auto finished = ReadFolder(folder("game"));
            EXPECT_TRUE(finished == oldGame || finished == newGame);
            EXPECT_EQ(AllEntries(saves()), "game, other, reference new, reference old");
            QDir(folder("other")).removeRecursively();
            recorder_.boxes.clear();
        }
        // Every step was a place to stop: each file, the durable set, the moves.
        EXPECT_GE(steps.size(), 6);
        EXPECT_TRUE(steps.contains(exchange ? "exchanged" : "moved aside")) << steps.join(", ").toStdString();
    }
    EXPECT_TRUE(recorder_.boxes.empty());
}

// A device, a pipe, a folder or a file larger than any saved game in place of a file of
// the set: the load refuses it at once, names it, and the running game stays.
TEST_F(SavedGame, OddFilesInASaveFolderAreRefusedAtOnce) {
    BuildWorld(2, 21);
    Populate(1);
    ASSERT_TRUE(Save("good\\main.qz"));
    lMoney(0) = 31;
    const auto before = saveAs("before");

    auto pipe = [](const QString& p) {
        QFile::remove(p);
        ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
    };
    auto device = [](const QString& p) {
        QFile::remove(p);
        ASSERT_TRUE(QFile::link("/dev/zero", p));
    };
    auto huge = [](qint64 size) {
        return [size](const QString& p) {
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_TRUE(f.resize(size)); // sparse: no disk space used
        };
    };
    auto aFolder = [](const QString& p) {
        QFile::remove(p);
        ASSERT_TRUE(QDir().mkdir(p));
    };
    struct OddCase {
        const char* what;
        const char* file;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"main file a pipe", "main.qz", pipe},
        {"main file the zero device", "main.qz", device},
        {"main file of 3 GB", "main.qz", huge(qint64(3) << 30)},
        {"planet file a pipe", "Planet 01.qz", pipe},
        {"orbit file the zero device", "Planet 04.qz", device},
        {"planet file one byte too large", "Planet 02.qz", huge(kLargestSavedFile + 1)},
        {"planet file a folder", "Planet 03.qz", aFolder},
        {"galaxy file a pipe", "Cosmos.qz", pipe},
        {"galaxy file of 3 GB", "Cosmos.qz", huge(qint64(3) << 30)},
        {"economy file the zero device", "Economy.qz", device},
        {"economy file a pipe", "Economy.qz", pipe},
    };
    int n = 0;
    for (const OddCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("odd%1").arg(++n);
        CopyFolder(folder("good"), folder(name));
        c.make(folder(name) + '/' + c.file);
        const auto planet1 = Planeten(1);
        recorder_.boxes.clear();
        EXPECT_FALSE(Load(name + "\\main.qz"));
        ASSERT_EQ(recorder_.boxes.size(), 1u);
        const QString prompt = recorder_.boxes[0].prompt;
        EXPECT_TRUE(prompt.startsWith("The saved game could not be loaded:")) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(folder(name) + '/' + c.file)) << prompt.toStdString();
        EXPECT_FALSE(AnyFileOpen());
        EXPECT_EQ(Planeten(1), planet1);
        EXPECT_EQ(saveAs("after"), before);
        QDir(folder(name)).removeRecursively();
    }
}

// The largest planet file the game can write, a 30 x 30 map whose full table of 999
// objects holds cities and trade stations only, each with a long name, stays within
// what a load reads, and loads.
TEST_F(SavedGame, TheLargestPlanetFileIsWithinTheLoadLimit) {
    BuildWorld(1, 4, 30);
    clsPlanet& p = *Planeten(1);
    iAktuellerOrt = 1;
    folder_.writeText("\\long.txt", (QString(200, QChar(0x00E9)) + "\r\n").toUtf8()); // 400 bytes
    for (int i = 0; i < iNameListCount; ++i) {
        NameLists(i) = std::make_shared<clsNamesList>();
        NameLists(i)->Generieren(vb::ProgramFolder() + "\\long.txt");
    }
    // Remove what the generator placed, then fill every field, and stack the rest.
    for (int k = 1; k <= p.iPlanetobjekteCounterMax(); ++k)
        p.DelMm(k);
    int placed = 0;
    for (int round = 0; placed < clsPlanet::iMaxObjects && round < 2; ++round)
        for (int x = 1; x <= 30 && placed < clsPlanet::iMaxObjects; ++x)
            for (int y = 1; y <= 30 && placed < clsPlanet::iMaxObjects; ++y) {
                MoImobil m = modAnalysis::mmFill(1 + placed % 7, (x + y) % 2 ? otCity : otTradeStation, 0);
                ASSERT_TRUE(p.AddMm(m, x, y)) << x << ", " << y;
                ++placed;
            }
    ASSERT_EQ(p.iPlanetobjekteCounterMax(), clsPlanet::iMaxObjects);
    ASSERT_EQ(p.iFreeIndexCount(), 0);

    const auto files = saveAs("largest");
    const qint64 size = files.value("Planet 01.qz").size();
    EXPECT_GT(size, 600000);
    EXPECT_LE(size, kLargestSavedFile);
    ASSERT_TRUE(Load("largest\\main.qz")) << recorder_.boxes[0].prompt.toStdString();
    EXPECT_EQ(saveAs("largest again"), files);
}

// Saving and loading by a full path work while the program's Saves folder does not
// exist, and do not create it.
TEST_F(SavedGame, SavesAndLoadsByFullPathWithoutASavesFolder) {
    BuildWorld(2, 14);
    Populate(1);
    lMoney(3) = 333;
    QTemporaryDir elsewhere;
    const QString game = elsewhere.path() + "/picked game";
    ASSERT_FALSE(QFileInfo::exists(saves()));
    ASSERT_TRUE(Save(game + "\\main.qz")) << recorder_.boxes[0].prompt.toStdString();
    EXPECT_EQ(ReadFolder(game).size(), 7);
    lMoney(3) = 0;
    ASSERT_TRUE(Load(game + "\\main.qz")) << recorder_.boxes[0].prompt.toStdString();
    EXPECT_EQ(lMoney(3), 333);
    EXPECT_FALSE(QFileInfo::exists(saves()));
    EXPECT_EQ(saveAs("again"), ReadFolder(game));
}

} // namespace
} // namespace savedtest
