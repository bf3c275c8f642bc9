// The main window's save command makes its new folder of Saves before it saves there,
// as its own. A save that fails leaves no new folder, and the folder stays this save's
// all through it, also where the file system refuses locks.
#include "game/startup/saveFolder.h"
#include "game/startup/savedGame.h"
#include "platform/files/seqfile.h"
#include "tests/game/screens/main/mainFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <utility>

using namespace modMain;

namespace maintest {
namespace {

class SaveCommand : public FixedClockTest {
protected:
    void SetUp() override {
        FixedClockTest::SetUp();
        iPlanetenAnzahl = 1;
        iNebelMax = 10;
        iErsterOrbit = 2;
        bDusk = false;
        kinds({byteHotSeat, 8, 9, 9, 9, 9, 9});
        frmMDI->StartNewGame();
    }
    void TearDown() override {
        vb::SetFileFaultsForTests({});
        vb::SetFreeSpaceForTests(-1);
        SetSaveSeamsForTests({});
        FixedClockTest::TearDown();
    }
    static void save() { frmMDI->menuItem(QStringLiteral("speichern"))->trigger(); }
    // Everything in Saves, hidden entries too.
    static QStringList saves() {
        return QDir(SavesFolder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QString path(const QString& name) {
        return QDir::cleanPath(SavesFolder() + QLatin1Char('/') + name);
    }

    const QString name_ = QStringLiteral("2026-12-12 at 09_30_00");
};

// Each save fails in its own way: the message says why, and Saves holds nothing after
// it; the next save is done under the name the failed one had.
TEST_F(SaveCommand, ASaveThatFailsLeavesNoNewFolder) {
    const QString folder = path(name_);
    const struct Case {
        const char* what;
        std::function<void()> fault;
        QString why;
    } cases[] = {
        {"the disk is full", [] { vb::SetFreeSpaceForTests(0); },
         folder + QStringLiteral("/Planet 01.qz: Disk full")},
        {"the folder may not be made",
         [&] {
             vb::SetFileFaultsForTests([&](vb::FileCall call, const QString& p) {
                 return call == vb::FileCall::MakeFolder && p == folder ? EACCES : 0;
             });
         },
         QStringLiteral("The folder ") + folder + QStringLiteral(" cannot be created: Permission denied.")},
        {"the folder leaves its name once the game is in it",
         [&] {
             SetSaveSeamsForTests({[&](const QString& step) {
                 if (step == QLatin1String("exchanged"))
                     QDir(folder).removeRecursively();
             }});
         },
         folder + QStringLiteral(": The folder was written, but is missing now.")},
        {"the folder leaves its name once the game is in it, where folders are moved one by one",
         [&] {
             SetSaveSeamsForTests({[&](const QString& step) {
                                       if (step == QLatin1String("placed"))
                                           QDir(folder).removeRecursively();
                                   },
                                   false});
         },
         folder + QStringLiteral(": The folder was written, but is missing now.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(SavesFolder()).removeRecursively();
        recorder->boxes.clear();
        c.fault();
        save();
        vb::SetFileFaultsForTests({});
        vb::SetFreeSpaceForTests(-1);
        SetSaveSeamsForTests({});
        ASSERT_EQ(recorder->boxes.size(), 1u);
        EXPECT_EQ(recorder->boxes[0].prompt.toStdString(),
                  ("The game could not be saved:\r\n" + c.why).toStdString());
        EXPECT_EQ(saves(), QStringList());

        recorder->boxes.clear();
        save();
        EXPECT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
        EXPECT_EQ(saves(), QStringList{name_});
    }
}

// Names taken by a folder, a file and a link that leads nowhere: the command saves under
// the next name free.
TEST_F(SaveCommand, ANameTakenByAnythingMovesToTheNext) {
    QDir().mkpath(path(name_));
    QFile file(path(name_ + QStringLiteral(" (2)")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), path(name_ + QStringLiteral(" (3)"))));
    save();
    EXPECT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(name_ + QStringLiteral(" (4)/main.qz"))));
    EXPECT_EQ(saves().size(), 4);
}

// A file system that refuses locks: the folder the command made still stands under its
// name while the save writes (the clean-up at the save's start does not take its mark
// for a stopped save's), and the game is saved there.
TEST_F(SaveCommand, TheFolderMadeStaysTheSavesWhereLocksAreRefused) {
    vb::SetFileFaultsForTests(
        [](vb::FileCall call, const QString&) { return call == vb::FileCall::Lock ? ENOLCK : 0; });
    bool stood = false;
    SetSaveSeamsForTests({[&](const QString& step) {
        if (step == QLatin1String("made"))
            stood = QFileInfo(path(name_)).isDir();
    }});
    save();
    EXPECT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
    EXPECT_TRUE(stood);
    EXPECT_EQ(saves(), QStringList{name_});
    EXPECT_TRUE(QFileInfo::exists(path(name_) + QStringLiteral("/main.qz")));
}

// The folder the command has just made cannot be opened. Gone (a clean-up elsewhere took
// it the moment it was made, and another copy made a folder of that name since): that
// folder is the other copy's and stays as it is, and the game is saved under the next
// name. For another cause: the save fails and says why, and leaves no folder.
TEST_F(SaveCommand, AFolderThatCannotBeOpenedOnceMadeIsNoClaim) {
    const QString first = path(name_);
    const struct Case {
        const char* what;
        int error;
        QStringList after;
    } cases[] = {
        {"taken by another copy", ENOENT, {name_, name_ + QStringLiteral(" (2)")}},
        {"too many open files", EMFILE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(SavesFolder()).removeRecursively();
        recorder->boxes.clear();
        bool opened = false;
        vb::SetFileFaultsForTests([&](vb::FileCall call, const QString& p) {
            if (call != vb::FileCall::OpenFolder || p != first || std::exchange(opened, true))
                return 0;
            if (c.error == ENOENT) {
                QDir().rmdir(first);
                QDir().mkdir(first);
            }
            return c.error;
        });
        save();
        vb::SetFileFaultsForTests({});
        EXPECT_TRUE(opened);
        EXPECT_EQ(saves(), c.after);
        if (c.error == ENOENT) {
            EXPECT_TRUE(recorder->boxes.empty()) << recorder->boxes[0].prompt.toStdString();
            EXPECT_TRUE(QDir(first).isEmpty());
            EXPECT_TRUE(QFileInfo::exists(path(name_ + QStringLiteral(" (2)/main.qz"))));
        } else {
            ASSERT_EQ(recorder->boxes.size(), 1u);
            EXPECT_EQ(recorder->boxes[0].prompt.toStdString(),
                      ("The game could not be saved:\r\nThe folder " + first +
                       " cannot be created: " + vb::FileSystemErrorText(EMFILE, first) + ".")
                          .toStdString());
        }
    }
}

} // namespace
} // namespace maintest
