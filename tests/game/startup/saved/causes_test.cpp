// The messages of a save or a load that fails name the cause the system gave (a full
// disk, a file the game may not read, a device that failed, ...) and the file or the
// folder the player knows, never a hidden folder of a save; an empty file says so.
#include "savedWorld.h"

#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace savedtest {
namespace {

class FailureCause : public SavedGame {
protected:
    void SetUp() override {
        SavedGame::SetUp();
        BuildWorld(2, 23);
        Populate(1);
        ASSERT_TRUE(Save("game\\main.qz"));
        kept_ = ReadFolder(folder("game"));
        recorder_.boxes.clear();
    }
    void TearDown() override {
        vb::SetFileFaultsForTests({});
        SavedGame::TearDown();
    }
    // Makes the first call of the kind whose path ends with `tail` fail with `error`.
    static void failOnce(vb::FileCall call, const QString& tail, int error) {
        auto done = std::make_shared<bool>(false);
        vb::SetFileFaultsForTests([=](vb::FileCall c, const QString& path) {
            if (*done || c != call || !path.endsWith(tail))
                return 0;
            *done = true;
            return error;
        });
    }
    QString prompt() {
        EXPECT_EQ(recorder_.boxes.size(), 1u);
        return recorder_.boxes.empty() ? QString() : recorder_.boxes[0].prompt;
    }

    QMap<QString, QByteArray> kept_;
};

// Every step of a save that can fail, failing for each cause: the message names the
// player's folder or file and the cause in the runtime's words, and the older save of
// the name stays as it was.
TEST_F(FailureCause, ASaveNamesTheCauseAndThePlayersFolder) {
    const QString game = folder("game");
    const QString saving = QStringLiteral(".game.saving-");
    struct Case {
        const char* what;
        vb::FileCall call;
        QString tail; // of the path the call fails for
        int error;
        QString message; // after "The game could not be saved:\r\n"
        bool exchange = true;
    } cases[] = {
        {"no room for the folder", vb::FileCall::MakeFolder, "", ENOSPC, game + ": Disk full"},
        {"no quota left for the folder", vb::FileCall::MakeFolder, "", EDQUOT, game + ": Disk full"},
        {"the Saves folder may not be written", vb::FileCall::MakeFolder, "", EACCES,
         game + ": Permission denied"},
        {"a read-only disk", vb::FileCall::MakeFolder, "", EROFS, game + ": Permission denied"},
        {"no inode left for a planet file", vb::FileCall::Open, "/Planet 01.qz", ENOSPC,
         game + "/Planet 01.qz: Disk full"},
        {"too many open files for the galaxy file", vb::FileCall::Open, "/Cosmos.qz", EMFILE,
         game + "/Cosmos.qz: Too many files"},
        {"no file left in the system for the economy file", vb::FileCall::Open, "/Economy.qz", ENFILE,
         game + "/Economy.qz: Too many files"},
        {"a main file that may not be created", vb::FileCall::Open, "/main.qz", EPERM,
         game + "/main.qz: Permission denied"},
        {"the disk fails writing a planet file", vb::FileCall::Write, "/Planet 02.qz", EIO,
         game + "/Planet 02.qz: Device I/O error"},
        {"the disk fails closing the main file", vb::FileCall::Close, "/main.qz", EIO,
         game + "/main.qz: Device I/O error"},
        {"the disk fails flushing the folder", vb::FileCall::Sync, "", EIO, game + ": Device I/O error"},
        {"the folders cannot be exchanged", vb::FileCall::Rename, "/game", EACCES,
         game + ": Permission denied"},
        {"the complete set cannot be renamed", vb::FileCall::Rename, "", ENOSPC, game + ": Disk full", false},
        {"the old game cannot be moved aside", vb::FileCall::Rename, "", EROFS, game + ": Permission denied",
         false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder_.boxes.clear();
        lMoney(0) = 4321;
        if (std::string(c.what) == "the old game cannot be moved aside") {
            // The second rename of a save without the exchange: the first one is fine.
            auto n = std::make_shared<int>(0);
            vb::SetFileFaultsForTests([=](vb::FileCall call, const QString& path) {
                return call == vb::FileCall::Rename && path.contains(".game.replaced-") && ++*n == 1 ? c.error
                                                                                                     : 0;
            });
        } else if (c.call == vb::FileCall::Rename && !c.exchange) {
            failOnce(c.call, "", c.error);
        } else if (c.call == vb::FileCall::MakeFolder || c.call == vb::FileCall::Sync) {
            // The hidden folder the save makes and writes into, whatever its number.
            auto done = std::make_shared<bool>(false);
            vb::SetFileFaultsForTests([=](vb::FileCall call, const QString& path) {
                if (*done || call != c.call || !QFileInfo(path).fileName().startsWith(saving))
                    return 0;
                *done = true;
                return c.error;
            });
        } else {
            failOnce(c.call, c.tail, c.error);
        }
        SetSaveSeamsForTests({{}, c.exchange});
        EXPECT_FALSE(Save("game\\main.qz"));
        SetSaveSeamsForTests({});
        vb::SetFileFaultsForTests({});
        EXPECT_EQ(prompt().toStdString(), ("The game could not be saved:\r\n" + c.message).toStdString());
        EXPECT_EQ(ReadFolder(folder("game")), kept_);
        EXPECT_EQ(AllEntries(saves()), "game");
        EXPECT_FALSE(AnyFileOpen());
    }
}

// A folder on the way to the save that cannot be made says why.
TEST_F(FailureCause, AFolderOnTheWayThatCannotBeMadeSaysWhy) {
    failOnce(vb::FileCall::MakeFolder, "/Saves/new", EACCES);
    EXPECT_FALSE(Save("new\\game\\main.qz"));
    EXPECT_EQ(prompt().toStdString(), ("The game could not be saved:\r\nThe folder " + folder("new") +
                                       " cannot be created: Permission denied.")
                                          .toStdString());
    EXPECT_EQ(AllEntries(saves()), "game");
}

// Files of a saved game the game may not read, or that the disk fails to give, are
// refused with that cause, not as missing or damaged; the running game stays.
TEST_F(FailureCause, ALoadNamesTheCause) {
    const QString game = folder("game");
    const QString header = QStringLiteral("The saved game could not be loaded:\r\n");
    struct Case {
        const char* what;
        QString file;
        int error;
        QString message; // after the header
    } cases[] = {
        {"a main file that may not be read", "main.qz", EACCES, game + "/main.qz: Permission denied."},
        {"a folder that may not be searched", "main.qz", EPERM, game + "/main.qz: Permission denied."},
        {"a main file on a failing disk", "main.qz", EIO, game + "/main.qz: Device I/O error."},
        {"no file number left in the system", "main.qz", ENFILE, game + "/main.qz: Too many files."},
        {"a main file that is gone", "main.qz", ENOENT, game + "/main.qz: the file does not exist."},
        {"a planet file that may not be read", "Planet 02.qz", EACCES,
         "The planet file " + game + "/Planet 02.qz cannot be loaded.\r\nPermission denied."},
        {"an orbit file on a failing disk", "Planet 04.qz", EIO,
         "The planet file " + game + "/Planet 04.qz cannot be loaded.\r\nDevice I/O error."},
        {"a galaxy file that may not be read", "Cosmos.qz", EACCES, game + "/Cosmos.qz: Permission denied"},
        {"too many open files for the economy file", "Economy.qz", EMFILE,
         game + "/Economy.qz: Too many files"},
    };
    lMoney(0) = 55;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder_.boxes.clear();
        failOnce(vb::FileCall::Open, "/" + c.file, c.error);
        EXPECT_FALSE(Load("game\\main.qz"));
        vb::SetFileFaultsForTests({});
        EXPECT_EQ(prompt().toStdString(), (header + c.message).toStdString());
        EXPECT_EQ(lMoney(0), 55);
        EXPECT_FALSE(AnyFileOpen());
    }
}

// The same with real permissions, where they bite (not for the superuser): a save
// folder the game may not read is not called missing, and a Saves folder it may not
// write is not reported as a hidden folder's access error.
TEST_F(FailureCause, RealPermissionsNameTheCause) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const QByteArray game = QFile::encodeName(folder("game"));
    ASSERT_EQ(::chmod(game.constData(), 0), 0);
    const bool loaded = Load("game\\main.qz");
    ::chmod(game.constData(), 0755);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(prompt().toStdString(),
              ("The saved game could not be loaded:\r\n" + folder("game") + "/main.qz: Permission denied.")
                  .toStdString());

    recorder_.boxes.clear();
    const QByteArray all = QFile::encodeName(saves());
    ASSERT_EQ(::chmod(all.constData(), 0555), 0);
    const bool saved = Save("game\\main.qz");
    ::chmod(all.constData(), 0755);
    EXPECT_FALSE(saved);
    EXPECT_EQ(prompt().toStdString(),
              ("The game could not be saved:\r\n" + folder("game") + ": Permission denied").toStdString());
    EXPECT_EQ(ReadFolder(folder("game")), kept_);
}

// An empty file of a saved game says which file is empty, in plain words.
TEST_F(FailureCause, AnEmptyFileSaysSo) {
    const QString game = folder("game");
    struct Case {
        QString file;
        QString message;
    } cases[] = {
        {"main.qz", game + "/main.qz: The file is empty."},
        {"Planet 01.qz", "The planet file " + game + "/Planet 01.qz cannot be loaded.\r\nThe file is empty."},
        {"Planet 03.qz", "The planet file " + game + "/Planet 03.qz cannot be loaded.\r\nThe file is empty."},
        {"Cosmos.qz", game + "/Cosmos.qz: The file is empty."},
        {"Economy.qz", game + "/Economy.qz: The file is empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        CopyFolder(game, folder("empty"));
        WriteFile(folder("empty") + "/" + c.file, "");
        recorder_.boxes.clear();
        EXPECT_FALSE(Load("empty\\main.qz"));
        QString expected = "The saved game could not be loaded:\r\n" + c.message;
        expected.replace(game, folder("empty"));
        EXPECT_EQ(prompt().toStdString(), expected.toStdString());
        QDir(folder("empty")).removeRecursively();
    }
}

} // namespace
} // namespace savedtest
