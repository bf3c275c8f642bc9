// What a save may put its set in place of. Save takes any name, a full path or one
// that leads out of the Saves folder, and replaces the folder it names: only a folder
// that holds a saved game and nothing else, an empty folder or no folder at all. The
// Saves folder, the program folder, the folders that hold them, folders of other
// files, links, files and the names of a save's own hidden folders are refused with
// a message, and nothing changes. What a save removes is only what a save writes.
#include "savedWorld.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <unistd.h>

namespace savedtest {
namespace {

// Everything below a folder, hidden entries too: each path with its kind and its
// content (a link's target), so that any change shows.
QStringList Tree(const QString& root) {
    QStringList tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString path = QDir(root).relativeFilePath(info.filePath());
        if (info.isSymLink())
            tree << path + " -> " + info.symLinkTarget();
        else if (info.isDir())
            tree << path + "/";
        else
            tree << path + ": " + QString::fromLatin1(ReadFile(info.filePath()).toHex());
    }
    tree.sort();
    return tree;
}

class SaveReplaces : public SavedGame {
protected:
    void SetUp() override {
        SavedGame::SetUp();
        BuildWorld(2, 17);
        Populate(1);
        // A program folder as the build lays it out, two levels down in a folder of the
        // test's own, with two saved games.
        program_ = outer_.path() + "/install/program";
        vb::SetProgramFolder(program_);
        QDir().mkpath(program_ + "/images");
        WriteFile(program_ + "/images/Land.bmp", "picture");
        WriteFile(program_ + "/zarnith", "program");
        ASSERT_TRUE(Save("first\\main.qz"));
        ASSERT_TRUE(Save("second\\main.qz"));
        recorder_.boxes.clear();
    }
    // After a save of "g" that failed: the next is done without a message, and loads.
    void nextSaveOfGIsDone(long money) {
        recorder_.boxes.clear();
        lMoney(0) = money;
        ASSERT_TRUE(Save("g\\main.qz"));
        EXPECT_TRUE(recorder_.boxes.empty());
        lMoney(0) = 0;
        ASSERT_TRUE(Load("g\\main.qz"));
        EXPECT_EQ(lMoney(0), money);
    }
    // The one message of a refused save.
    QString refusal() {
        EXPECT_EQ(recorder_.boxes.size(), 1u);
        return recorder_.boxes.empty() ? QString() : recorder_.boxes[0].prompt;
    }

    QTemporaryDir outer_;
    QString program_;
};

// Each name leads to a folder that is no saved game: the save is refused with a
// message that names the folder and why, and not a file anywhere changes.
TEST_F(SaveReplaces, NothingButASavedGame) {
    const QString program = program_;
    struct Case {
        const char* what;
        QString name;   // as Save gets it, without "\main.qz"
        QString folder; // the folder the message names
        const char* why;
        std::function<void()> make;
    } cases[] = {
        {"the program's picture folder", "..\\images", program + "/images",
         "holds \"Land.bmp\", which is no file of a saved game", [] {}},
        {"the Saves folder", ".", saves(), "the folder holds all saved games", [] {}},
        {"the Saves folder by a longer way", "first\\..", saves(), "the folder holds all saved games", [] {}},
        {"the program folder", "..", program, "the folder holds the program", [] {}},
        {"the program folder by its full path", program, program, "the folder holds the program", [] {}},
        {"a folder that holds the program folder", program + "/..", outer_.path() + "/install",
         "the folder holds the program", [] {}},
        {"a folder two levels above the program folder", program + "\\..\\..", outer_.path(),
         "the folder holds the program", [] {}},
        {"a folder of other files", "letters", folder("letters"),
         "holds \"letter.txt\", which is no file of a saved game",
         [this] {
             QDir().mkpath(folder("letters"));
             WriteFile(folder("letters") + "/letter.txt", "Dear");
         }},
        {"a saved game with a file of the player's", "annotated", folder("annotated"),
         "holds \"notes.txt\", which is no file of a saved game",
         [this] {
             CopyFolder(folder("first"), folder("annotated"));
             WriteFile(folder("annotated") + "/notes.txt", "my best game");
         }},
        {"a saved game with a hidden file", "hidden", folder("hidden"),
         "holds \".notes\", which is no file of a saved game",
         [this] {
             CopyFolder(folder("first"), folder("hidden"));
             WriteFile(folder("hidden") + "/.notes", "x");
         }},
        {"planet files without a main file", "no main", folder("no main"), "holds no main.qz",
         [this] {
             QDir().mkpath(folder("no main"));
             ASSERT_TRUE(QFile::copy(folder("first") + "/Planet 01.qz", folder("no main") + "/Planet 01.qz"));
         }},
        {"a main file that is a folder", "main folder", folder("main folder"),
         "holds \"main.qz\", which is no regular file",
         [this] {
             QDir().mkpath(folder("main folder") + "/main.qz");
             WriteFile(folder("main folder") + "/main.qz/kept.txt", "kept");
         }},
        {"a main file that is a link", "main link", folder("main link"),
         "holds \"main.qz\", which is no regular file",
         [this, program] {
             QDir().mkpath(folder("main link"));
             ASSERT_TRUE(QFile::link(program + "/images/Land.bmp", folder("main link") + "/main.qz"));
         }},
        {"a planet file that is a folder", "planet folder", folder("planet folder"),
         "holds \"Planet 01.qz\", which is no regular file",
         [this] {
             CopyFolder(folder("first"), folder("planet folder"));
             QFile::remove(folder("planet folder") + "/Planet 01.qz");
             QDir().mkpath(folder("planet folder") + "/Planet 01.qz");
             WriteFile(folder("planet folder") + "/Planet 01.qz/kept.txt", "kept");
         }},
        {"a link to the picture folder", "pictures", folder("pictures"), "the name is a link",
         [this, program] { ASSERT_TRUE(QFile::link(program + "/images", folder("pictures"))); }},
        {"a link to the program folder", "home", folder("home"), "the name is a link",
         [this, program] { ASSERT_TRUE(QFile::link(program, folder("home"))); }},
        {"a link to a saved game", "linked", folder("linked"), "the name is a link",
         [this] { ASSERT_TRUE(QFile::link(folder("first"), folder("linked"))); }},
        {"a file", "plain", folder("plain"), "the name is no folder",
         [this] { WriteFile(folder("plain"), "plain"); }},
    };
    // Work a stopped save left beside the refused folders: a refused save cleans none
    // of it, as it writes nothing.
    for (const QString& beside : {saves(), program, outer_.path()}) {
        const QString leftover = beside + QStringLiteral("/.old.saving-%1-9").arg(::getpid());
        QDir().mkpath(leftover);
        WriteFile(leftover + "/Planet 01.qz", "1");
    }
    QStringList steps;
    SetSaveSeamsForTests({[&](const QString& step) { steps << step; }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const QStringList before = Tree(outer_.path());
        recorder_.boxes.clear();
        lMoney(0) = 999;
        EXPECT_FALSE(Save(c.name + "\\main.qz"));
        EXPECT_EQ(steps.join(", ").toStdString(), "");
        const QString prompt = refusal();
        EXPECT_TRUE(prompt.startsWith("The game could not be saved:\r\n" + QDir::cleanPath(c.folder) + ": "))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QLatin1String(c.why))) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains("is not replaced")) << prompt.toStdString();
        EXPECT_EQ(Tree(outer_.path()), before);
        EXPECT_FALSE(AnyFileOpen());
    }
    // The saved games are still there and load.
    ASSERT_TRUE(Load("first\\main.qz"));
    EXPECT_NE(lMoney(0), 999);
}

// A folder that does not exist, an empty folder and a folder of an older saved game,
// here one of more planets, are replaced by the whole new set.
TEST_F(SaveReplaces, ASavedGameAnEmptyFolderOrNone) {
    BuildWorld(3, 4);
    ASSERT_TRUE(Save("three\\main.qz"));
    ASSERT_EQ(ReadFolder(folder("three")).size(), 9);
    BuildWorld(2, 17);
    const auto two = saveAs("two");

    QDir().mkpath(folder("empty"));
    QTemporaryDir elsewhere;
    for (const QString& name : {QString("three"), QString("empty"), QString("new"), elsewhere.path(),
                                elsewhere.path() + "/picked"}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(Save(name + "\\main.qz"))
            << (recorder_.boxes.empty() ? "" : recorder_.boxes[0].prompt.toStdString());
        const QString written = QDir::isAbsolutePath(name) ? name : folder(name);
        EXPECT_EQ(ReadFolder(written), two);
        EXPECT_EQ(QDir(written).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 7);
    }
    EXPECT_TRUE(recorder_.boxes.empty());
}

// A folder that someone fills with other files while the game writes its set is not
// replaced either: the check is made again just before the set takes its place.
TEST_F(SaveReplaces, AFolderFilledWhileTheSetIsWrittenIsKept) {
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging the folders" : "moving the folders one by one");
        const auto first = ReadFolder(folder("first"));
        SetSaveSeamsForTests({[&](const QString& step) {
                                  if (step == "main.qz")
                                      WriteFile(folder("first") + "/notes.txt", "mine");
                              },
                              exchange});
        recorder_.boxes.clear();
        lMoney(0) = 4;
        EXPECT_FALSE(Save("first\\main.qz"));
        SetSaveSeamsForTests({});
        EXPECT_TRUE(refusal().contains("holds \"notes.txt\"")) << refusal().toStdString();
        auto kept = first;
        kept.insert("notes.txt", "mine");
        EXPECT_EQ(ReadFolder(folder("first")), kept);
        EXPECT_EQ(AllEntries(saves()), "first, second");
        QFile::remove(folder("first") + "/notes.txt");
    }
}

// A name too long for the file system fails with a message about the folder the
// player named, never one of the hidden folders a save writes into, and leaves
// nothing behind.
TEST_F(SaveReplaces, ANameTooLongFailsWithAMessage) {
    for (const int length : {250, 255, 300}) {
        SCOPED_TRACE(length);
        const QString name(length, QLatin1Char('n'));
        recorder_.boxes.clear();
        EXPECT_FALSE(Save(name + "\\main.qz"));
        const QString prompt = refusal();
        EXPECT_TRUE(prompt.startsWith("The game could not be saved:\r\n" + folder(name) + ": "))
            << prompt.toStdString();
        // The system's reason, in the language of the machine's locale.
        EXPECT_TRUE(prompt.contains(QString::fromLocal8Bit(std::strerror(ENAMETOOLONG))))
            << prompt.toStdString();
        EXPECT_FALSE(prompt.contains(".saving-")) << prompt.toStdString();
        EXPECT_EQ(AllEntries(saves()), "first, second");
    }
}

// A file or a folder put into the folder after its last check, just before the old
// game leaves the name: the old folder takes the name back with it, the new set goes,
// and the save fails with a message naming the folder. With the exchange of two folders
// and without.
TEST_F(SaveReplaces, WhatCameJustBeforeTheSwapKeepsTheOldFolder) {
    const QString target = QDir::cleanPath(folder("first"));
    struct Case {
        const char* what;
        const char* name;
        std::function<void(const QString& path)> put;
    } cases[] = {
        {"a file of the player's", "notes.txt", [](const QString& p) { WriteFile(p, "mine"); }},
        {"a folder of the player's", "pictures",
         [](const QString& p) {
             QDir().mkpath(p);
             WriteFile(p + "/sun.bmp", "sun");
         }},
    };
    for (const bool exchange : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(exchange ? "exchanging the folders" : "moving the folders one by one");
            SCOPED_TRACE(c.what);
            const QString put = target + "/" + c.name;
            const QStringList before = Tree(target);
            bool done = false;
            vb::SetFileFaultsForTests([&](vb::FileCall call, const QString& path) {
                // The exchange is asked for with the folder's own name, the move aside
                // with the hidden name the old game goes to.
                if (call == vb::FileCall::Rename && !done &&
                    (path == target || path.contains("/.first.replaced-"))) {
                    done = true;
                    c.put(put);
                }
                return 0;
            });
            SetSaveSeamsForTests({{}, exchange});
            recorder_.boxes.clear();
            lMoney(0) = 4;
            EXPECT_FALSE(Save("first\\main.qz"));
            vb::SetFileFaultsForTests({});
            SetSaveSeamsForTests({});
            EXPECT_TRUE(done);
            EXPECT_EQ(
                refusal().toStdString(),
                QStringLiteral("The game could not be saved:\r\n%1: the folder holds \"%2\", which is no "
                               "file of a saved game, and is not replaced")
                    .arg(target, c.name)
                    .toStdString());
            EXPECT_TRUE(QFileInfo::exists(put));
            EXPECT_EQ(AllEntries(saves()), "first, second");
            EXPECT_FALSE(AnyFileOpen());
            QFileInfo(put).isDir() ? (void)QDir(put).removeRecursively() : (void)QFile::remove(put);
            EXPECT_EQ(Tree(target), before);
        }
    ASSERT_TRUE(Load("first\\main.qz"));
    EXPECT_NE(lMoney(0), 4);
}

// The names a save gives its hidden work are given to no saved game: a load would
// refuse it and the next save beside it would remove it or put it in another's place.
TEST_F(SaveReplaces, NamesOfASavesWorkFoldersAreRefused) {
    const QStringList before = Tree(outer_.path());
    for (const QString& name :
         {QString(".g.saving-99999-1"), QString(".h.replaced-99999-1"), QString(".first.complete-1-2"),
          QString("sub/.first.saving-7-7"), QString(".g.replaced-99999.123456-1"),
          QString(".2026-12-12 at 12_00_00.claimed-99999.123456-1")}) {
        SCOPED_TRACE(name.toStdString());
        recorder_.boxes.clear();
        EXPECT_FALSE(Save(name + "\\main.qz"));
        EXPECT_EQ(refusal().toStdString(),
                  ("The game could not be saved:\r\n" + folder(name) +
                   ": the name has the form of a save's hidden work folder and is not given to a saved game.")
                      .toStdString());
        EXPECT_EQ(Tree(outer_.path()), before);
    }
    // Nothing waits to be taken for the work of a stopped save.
    recorder_.boxes.clear();
    ASSERT_TRUE(Save("third\\main.qz"));
    EXPECT_EQ(AllEntries(saves()), "first, second, third");
    EXPECT_TRUE(recorder_.boxes.empty());
}

// Thrown from a save's step to stop it there, as a kill would.
struct Stopped {};

// A folder a save may not remove: the old game the system will not let go (with the
// exchange, and where it was moved aside), the work of a stopped save with a file of
// the player's put into it, and such work the system will not let go. The save that
// meets it is done and names the hidden folder and why, once; the folder stays whole
// until it can go, and then a later save removes it without a word.
TEST_F(SaveReplaces, AFolderASaveCannotRemoveIsNamedOnce) {
    struct Case {
        const char* what;
        bool exchange;
        bool stopped;     // left by a save of "first" stopped after its first planet file
        const char* kept; // the start of the hidden folder's name
        const char* notes;
        const char* reason;
    } cases[] = {
        {"the old game, exchanged", true, false, ".first.saving-", nullptr, "Permission denied"},
        {"the old game, moved aside", false, false, ".first.replaced-", nullptr, "Permission denied"},
        {"a stopped save with a file of the player's", true, true, ".first.saving-", "notes.txt",
         "the folder holds \"notes.txt\", which is no file of a saved game"},
        {"a stopped save", true, true, ".first.saving-", nullptr, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hidden = [&] {
            const QStringList names = QDir(saves()).entryList(
                {QString(c.kept) + "*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
            EXPECT_EQ(names.size(), 1);
            return names.isEmpty() ? QString() : folder(names[0]);
        };
        QString kept;
        QStringList tree = Tree(folder("first"));
        if (c.stopped) {
            SetSaveSeamsForTests({[](const QString& step) {
                if (step == "Planet 01.qz")
                    throw Stopped{};
            }});
            EXPECT_THROW(Save("first\\main.qz"), Stopped);
            for (int n = 1; n <= 511; ++n)
                vb::Discard(n);
            kept = hidden();
            if (c.notes)
                WriteFile(kept + "/" + c.notes, "mine");
            tree = Tree(kept);
        }
        SetSaveSeamsForTests({{}, c.exchange});
        // Nothing in a hidden folder of "first" may be removed.
        int refused = 0;
        vb::SetFileFaultsForTests([&](vb::FileCall call, const QString& path) {
            if (call != vb::FileCall::Remove || !path.contains(QLatin1String("/") + c.kept))
                return 0;
            ++refused;
            return EACCES;
        });
        recorder_.boxes.clear();
        ASSERT_TRUE(Save((c.stopped ? "second" : "first") + QString("\\main.qz")));
        if (!c.stopped)
            kept = hidden();
        EXPECT_EQ(refused, c.notes ? 0 : 1);
        EXPECT_EQ(refusal().toStdString(),
                  ("The game was saved, but a folder left by saving could not be removed:\r\n" + kept + ": " +
                   c.reason + ".\r\nIt is hidden and stays there until it is removed by hand.")
                      .toStdString());
        EXPECT_EQ(recorder_.boxes.empty() ? QString() : recorder_.boxes[0].title, "Save");
        EXPECT_EQ(Tree(kept), tree);
        // The saves after it do not repeat it while it still cannot go.
        recorder_.boxes.clear();
        ASSERT_TRUE(Save("second\\main.qz"));
        EXPECT_TRUE(recorder_.boxes.empty());
        EXPECT_EQ(Tree(kept), tree);
        // Once it can go, it goes.
        vb::SetFileFaultsForTests({});
        if (c.notes)
            QFile::remove(kept + "/" + c.notes);
        ASSERT_TRUE(Save("second\\main.qz"));
        EXPECT_TRUE(recorder_.boxes.empty());
        EXPECT_EQ(AllEntries(saves()), "first, second");
    }
}

// The same with real permissions, where they bite (not for the superuser): the old
// game's folder may not be written, so its files cannot go.
TEST_F(SaveReplaces, AnOldGameThatMayNotBeRemovedIsNamed) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const QStringList tree = Tree(folder("first"));
    ASSERT_EQ(::chmod(QFile::encodeName(folder("first")).constData(), 0555), 0);
    const bool saved = Save("first\\main.qz");
    const QStringList hidden =
        QDir(saves()).entryList({".first.saving-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : hidden)
        ::chmod(QFile::encodeName(folder(name)).constData(), 0755);
    EXPECT_TRUE(saved);
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_EQ(refusal().toStdString(),
              ("The game was saved, but a folder left by saving could not be removed:\r\n" +
               folder(hidden[0]) +
               ": Permission denied.\r\nIt is hidden and stays there until it is removed by hand.")
                  .toStdString());
    EXPECT_EQ(Tree(folder(hidden[0])), tree);
}

// Tree as one text, for messages that show a difference.
std::string TreeText(const QString& root) {
    return Tree(root).join("\n").toStdString();
}

// The hidden folders of a save of `name` in the Saves folder whose names start with
// "." & name & "." & kind.
QStringList Hidden(const QString& saves, const QString& name, const QString& kind) {
    return QDir(saves).entryList({"." + name + "." + kind + "-*"},
                                 QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A file of the set is removed, or cut short, by something else while the save runs:
// once every file is written, once they are flushed, and once the set has the name. The
// save says which file and fails, and the game that stood under the name before stands
// there again (or nothing, where there was none); nothing is left hidden, and the next
// save of the name is done.
TEST_F(SaveReplaces, AFileOfTheSetGoneBeforeTheSaveIsDoneFailsItAndKeepsTheGameBefore) {
    const QString target = QDir::cleanPath(folder("g"));
    const QString file = target + "/Planet 01.qz";
    enum class Where { written, flushed, placed };
    const struct Case {
        const char* what;
        Where where;
        bool cut; // cut short rather than removed
        const char* why;
    } cases[] = {
        {"removed once every file is written", Where::written, false,
         "The file was written, but is missing now."},
        {"removed once the files are flushed", Where::flushed, false,
         "The file was written, but is missing now."},
        {"cut short once the files are flushed", Where::flushed, true,
         "The file was written, but has changed since."},
        {"removed once the set has the name", Where::placed, false,
         "The file was written, but is missing now."},
        {"cut short once the set has the name", Where::placed, true,
         "The file was written, but has changed since."},
    };
    for (const bool exchange : {true, false})
        for (const bool before : {true, false})
            for (const Case& c : cases) {
                SCOPED_TRACE(
                    std::string(exchange ? "exchanging the folders, " : "moving the folders one by one, ") +
                    (before ? "a game saved before, " : "no game before, ") + c.what);
                QDir(target).removeRecursively();
                lMoney(0) = 71;
                const auto oldGame = before ? saveAs("g") : QMap<QString, QByteArray>();
                const QString step = c.where == Where::written   ? "main.qz"
                                     : c.where == Where::flushed ? "synced"
                                     : exchange && before        ? "exchanged"
                                                                 : "placed";
                SetSaveSeamsForTests({[&](const QString& reached) {
                                          if (reached != step)
                                              return;
                                          const QStringList work = Hidden(saves(), "g", "saving");
                                          const QString set = c.where == Where::placed || work.isEmpty()
                                                                  ? target
                                                                  : folder(work.front());
                                          QFile f(set + "/Planet 01.qz");
                                          ASSERT_TRUE(c.cut ? f.resize(10) : f.remove());
                                      },
                                      exchange});
                recorder_.boxes.clear();
                lMoney(0) = 72;
                EXPECT_FALSE(Save("g\\main.qz"));
                SetSaveSeamsForTests({});
                EXPECT_EQ(refusal().toStdString(),
                          ("The game could not be saved:\r\n" + file + ": " + c.why).toStdString());
                if (before)
                    EXPECT_EQ(ReadFolder(target), oldGame);
                else
                    EXPECT_FALSE(QFileInfo::exists(target));
                EXPECT_EQ(AllEntries(saves()), before ? "first, g, second" : "first, second");
                EXPECT_FALSE(AnyFileOpen());

                nextSaveOfGIsDone(72);
            }
}

// Something else takes the whole set off its name the moment it has it: removes it, or
// moves it out of Saves. The save fails and says so; the game that stood under the name
// before stands there again (or nothing, where there was none), a set moved away stays
// where it went, nothing is left hidden, and the next save of the name is done.
TEST_F(SaveReplaces, ASetGoneWholeFromItsNameFailsTheSaveAndKeepsTheGameBefore) {
    const QString target = QDir::cleanPath(folder("g"));
    const QString away = outer_.path() + "/away";
    for (const bool exchange : {true, false})
        for (const bool before : {true, false})
            for (const bool moved : {false, true}) {
                SCOPED_TRACE(
                    std::string(exchange ? "exchanging the folders, " : "moving the folders one by one, ") +
                    (before ? "a game saved before, " : "no game before, ") +
                    (moved ? "moved away" : "removed"));
                QDir(target).removeRecursively();
                QDir(away).removeRecursively();
                lMoney(0) = 71;
                const auto oldGame = before ? saveAs("g") : QMap<QString, QByteArray>();
                const QString step = exchange && before ? "exchanged" : "placed";
                QMap<QString, QByteArray> newGame;
                SetSaveSeamsForTests({[&](const QString& reached) {
                                          if (reached != step)
                                              return;
                                          newGame = ReadFolder(target);
                                          ASSERT_TRUE(moved ? QDir().rename(target, away)
                                                            : QDir(target).removeRecursively());
                                      },
                                      exchange});
                recorder_.boxes.clear();
                lMoney(0) = 72;
                EXPECT_FALSE(Save("g\\main.qz"));
                SetSaveSeamsForTests({});
                EXPECT_EQ(refusal().toStdString(), ("The game could not be saved:\r\n" + target +
                                                    ": The folder was written, but is missing now.")
                                                       .toStdString());
                if (before)
                    EXPECT_EQ(ReadFolder(target), oldGame);
                else
                    EXPECT_FALSE(QFileInfo::exists(target));
                EXPECT_EQ(AllEntries(saves()), before ? "first, g, second" : "first, second");
                EXPECT_TRUE(newGame.contains("main.qz"));
                if (moved) {
                    EXPECT_EQ(ReadFolder(away), newGame);
                }
                EXPECT_FALSE(AnyFileOpen());

                nextSaveOfGIsDone(72);
            }
}

// A file of the set is removed once the set has the name, and the old game cannot take
// the name back. The save fails, says which file is missing and where the old game is
// kept; that hidden folder is not taken for an unfinished set: the next save beside it
// keeps it, without naming it again, while the game under the name does not load, and
// once the name is free a load puts it back.
TEST_F(SaveReplaces, AFileGoneWhereTheOldGameCannotTakeTheNameBackKeepsTheOldGame) {
    const QString target = QDir::cleanPath(folder("first"));
    const struct Case {
        const char* what;
        bool exchange;
        std::set<int> failed; // the renames to the name that fail, counted from 1
        bool nameFree;        // neither game has the name after
    } cases[] = {
        {"the exchange back fails", true, {2}, false},
        {"neither game can take the name", false, {2, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lMoney(0) = 11;
        const auto oldGame = saveAs("first");
        int toTarget = 0;
        vb::SetFileFaultsForTests([&](vb::FileCall call, const QString& path) {
            return call == vb::FileCall::Rename && path == target && c.failed.count(++toTarget) ? EIO : 0;
        });
        SetSaveSeamsForTests({[&](const QString& step) {
                                  if (step == (c.exchange ? "exchanged" : "placed"))
                                      QFile::remove(target + "/Planet 01.qz");
                              },
                              c.exchange});
        recorder_.boxes.clear();
        lMoney(0) = 22;
        EXPECT_FALSE(Save("first\\main.qz"));
        vb::SetFileFaultsForTests({});
        SetSaveSeamsForTests({});
        const QStringList aside = Hidden(saves(), "first", "replaced");
        ASSERT_EQ(aside.size(), 1);
        const QString kept = folder(aside[0]);
        EXPECT_EQ(ReadFolder(kept), oldGame);
        EXPECT_EQ(refusal().toStdString(),
                  ("The game could not be saved:\r\n" + target +
                   "/Planet 01.qz: The file was written, but is missing now.\r\nThe game saved there before "
                   "could not take its name back (Device I/O error) and is kept in the hidden folder " +
                   kept +
                   (c.nameFree ? " until a load of that name or the next save beside it puts it back" : "") +
                   ".")
                      .toStdString());
        EXPECT_EQ(QFileInfo::exists(target), !c.nameFree);
        if (!c.nameFree) {
            recorder_.boxes.clear();
            ASSERT_TRUE(Save("second\\main.qz"));
            // Named once, by the failed save.
            EXPECT_TRUE(recorder_.boxes.empty());
            EXPECT_EQ(ReadFolder(kept), oldGame);
            QDir(target).removeRecursively();
        }
        lMoney(0) = 0;
        ASSERT_TRUE(Load("first\\main.qz"));
        EXPECT_EQ(lMoney(0), 11);
        EXPECT_EQ(AllEntries(saves()), "first, second");
        EXPECT_FALSE(AnyFileOpen());
    }
}

// Where the file system cannot exchange two folders, another process makes a folder
// under the name after the old game is moved aside and before the new one takes its
// place. The save fails and says where the old game is; that hidden folder is the only
// copy of it, so no save beside it removes it, and once the name is free a load puts it
// back.
TEST_F(SaveReplaces, AGameMovedAsideIsKeptWhileItsNameIsTaken) {
    const QString target = QDir::cleanPath(folder("first"));
    lMoney(0) = 11;
    const auto oldGame = saveAs("first");
    lMoney(0) = 22;
    SetSaveSeamsForTests({[&](const QString& step) {
                              if (step == "moved aside") {
                                  QDir().mkpath(target);
                                  WriteFile(target + "/theirs.txt", "another process");
                              }
                          },
                          false});
    recorder_.boxes.clear();
    EXPECT_FALSE(Save("first\\main.qz"));
    SetSaveSeamsForTests({});
    const QStringList aside = Hidden(saves(), "first", "replaced");
    ASSERT_EQ(aside.size(), 1);
    const QString kept = folder(aside[0]);
    // The system says the name is taken in one of two ways.
    auto message = [&](int error) {
        return ("The game could not be saved:\r\n" + target + ": " + vb::FileSystemErrorText(error, target) +
                ".\r\nThe game saved there before could not take its name back and is kept in the hidden "
                "folder " +
                kept + ".")
            .toStdString();
    };
    const std::string prompt = refusal().toStdString();
    EXPECT_TRUE(prompt == message(ENOTEMPTY) || prompt == message(EEXIST)) << prompt;
    EXPECT_EQ(ReadFolder(kept), oldGame);
    // The new set of the failed save is gone, and so nothing puts it in the old game's place.
    EXPECT_EQ(AllEntries(saves()), (aside[0] + ", first, second").toStdString());
    EXPECT_FALSE(AnyFileOpen());

    // The saves beside it keep it, without naming it again.
    const std::string tree = TreeText(kept);
    recorder_.boxes.clear();
    ASSERT_TRUE(Save("second\\main.qz"));
    EXPECT_TRUE(recorder_.boxes.empty()) << refusal().toStdString();
    EXPECT_EQ(TreeText(kept), tree);

    // Once the other process's folder is gone, a load of the name brings the old game back.
    ASSERT_TRUE(QDir(target).removeRecursively());
    lMoney(0) = 0;
    ASSERT_TRUE(Load("first\\main.qz"));
    EXPECT_EQ(lMoney(0), 11);
    EXPECT_EQ(ReadFolder(target), oldGame);
    EXPECT_EQ(AllEntries(saves()), "first, second");
}

// Where the file system cannot exchange two folders, an empty folder, as the one the save
// command makes for its save, is replaced by the set in one step: another process that
// makes a folder of that name the moment it is free never finds it free, nothing is moved
// aside, and the save is done. Where the system refuses that rename, the save fails and
// the empty folder stays.
TEST_F(SaveReplaces, AnEmptyFolderIsReplacedInOneStepWhereFoldersCannotBeExchanged) {
    const QString target = QDir::cleanPath(folder("g"));
    ASSERT_TRUE(QDir().mkpath(target));
    bool free = false;
    std::set<QString> steps;
    SetSaveSeamsForTests({[&](const QString& step) {
                              steps.insert(step);
                              if (!NameTaken(target)) {
                                  free = true;
                                  QDir().mkpath(target);
                                  WriteFile(target + "/theirs.txt", "another process");
                              }
                          },
                          false});
    lMoney(0) = 22;
    EXPECT_TRUE(Save("g\\main.qz"));
    SetSaveSeamsForTests({});
    EXPECT_TRUE(recorder_.boxes.empty()) << refusal().toStdString();
    EXPECT_FALSE(free);
    EXPECT_TRUE(steps.count("placed"));
    EXPECT_FALSE(steps.count("moved aside"));
    EXPECT_EQ(AllEntries(saves()), "first, g, second");
    lMoney(0) = 0;
    ASSERT_TRUE(Load("g\\main.qz"));
    EXPECT_EQ(lMoney(0), 22);

    // That rename refused for another cause fails the save, and the empty folder stays.
    QDir(target).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(target));
    vb::SetFileFaultsForTests([&](vb::FileCall call, const QString& path) {
        return call == vb::FileCall::Rename && path == target ? EIO : 0;
    });
    SetSaveSeamsForTests({{}, false});
    recorder_.boxes.clear();
    EXPECT_FALSE(Save("g\\main.qz"));
    vb::SetFileFaultsForTests({});
    SetSaveSeamsForTests({});
    EXPECT_EQ(refusal().toStdString(),
              ("The game could not be saved:\r\n" + target + ": " + vb::FileSystemErrorText(EIO, target))
                  .toStdString());
    EXPECT_TRUE(QDir(target).isEmpty());
    EXPECT_EQ(AllEntries(saves()), "first, g, second");
}

// An empty folder that cannot take its name back once the save has failed is no game
// saved there before: it goes, the message says only why the save failed, and no hidden
// folder is left. Where the folders are moved one by one (the one rename onto the empty
// folder refused, as when something came into it that moment, and another process takes
// the name once it was moved aside), and where they are exchanged (a file of the set gone
// once it has the name, and the exchange back fails).
TEST_F(SaveReplaces, AnEmptyFolderThatCannotTakeItsNameBackIsNoGameToKeep) {
    const QString target = QDir::cleanPath(folder("g"));
    const struct Case {
        const char* what;
        bool exchange;
        int refused;      // the rename to the name that fails, counted from 1
        int error;        // and how
        const char* step; // where something else takes the name, or a file of the set
        QString why;      // after the name
        bool another;     // another process's folder has the name after
    } cases[] = {
        {"moving the folders one by one", false, 1, ENOTEMPTY, "moved aside", {}, true},
        {"exchanging the folders", true, 2, EIO, "exchanged",
         "/Planet 01.qz: The file was written, but is missing now.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(target).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(target));
        int toTarget = 0;
        vb::SetFileFaultsForTests([&](vb::FileCall call, const QString& path) {
            return call == vb::FileCall::Rename && path == target && ++toTarget == c.refused ? c.error : 0;
        });
        SetSaveSeamsForTests({[&](const QString& step) {
                                  if (step != c.step)
                                      return;
                                  if (c.another) {
                                      QDir().mkpath(target);
                                      WriteFile(target + "/theirs.txt", "another process");
                                  } else {
                                      QFile::remove(target + "/Planet 01.qz");
                                  }
                              },
                              c.exchange});
        recorder_.boxes.clear();
        EXPECT_FALSE(Save("g\\main.qz"));
        vb::SetFileFaultsForTests({});
        SetSaveSeamsForTests({});
        const std::string prompt = refusal().toStdString();
        // The system says the name is taken in one of two ways.
        auto message = [&](const QString& why) {
            return ("The game could not be saved:\r\n" + target + why).toStdString();
        };
        if (c.another) {
            EXPECT_TRUE(prompt == message(": " + vb::FileSystemErrorText(ENOTEMPTY, target)) ||
                        prompt == message(": " + vb::FileSystemErrorText(EEXIST, target)))
                << prompt;
        } else {
            EXPECT_EQ(prompt, message(c.why));
        }
        EXPECT_EQ(AllEntries(saves()), "first, g, second");
        if (c.another) {
            EXPECT_EQ(ReadFolder(target).keys(), QStringList{"theirs.txt"});
        }
        EXPECT_FALSE(AnyFileOpen());
    }
}

// A complete set and a game moved aside that a stopped save left for a name under
// which no saved game stands: they may be the only copies of those games. The next save
// beside them keeps them and names them once, as the player's; once the name is free,
// the complete set takes it and the other goes.
TEST_F(SaveReplaces, AStoppedSavesGamesStayWhileNoSavedGameHasTheirName) {
    struct Case {
        const char* what;
        std::function<void(const QString& path)> take;
    } cases[] = {
        {"a folder of other files",
         [](const QString& p) {
             QDir().mkpath(p);
             WriteFile(p + "/theirs.txt", "theirs");
         }},
        {"a file", [](const QString& p) { WriteFile(p, "theirs"); }},
        {"an empty folder", [](const QString& p) { QDir().mkpath(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = QDir::cleanPath(folder("g"));
        // Saved under other names first: a save beside them would put them in place.
        lMoney(0) = 31;
        saveAs("older");
        lMoney(0) = 32;
        const auto newer = saveAs("newer");
        const QString replaced = folder(QStringLiteral(".g.replaced-%1-7").arg(::getpid()));
        const QString complete = folder(QStringLiteral(".g.complete-%1-8").arg(::getpid()));
        ASSERT_TRUE(QDir().rename(folder("older"), replaced));
        ASSERT_TRUE(QDir().rename(folder("newer"), complete));
        c.take(target);
        // Everything but the game the saves below write.
        auto others = [&] {
            return Tree(outer_.path())
                .filter(QRegularExpression("^(?!install/program/Saves/second/)"))
                .join("\n")
                .toStdString();
        };
        const std::string tree = others();

        recorder_.boxes.clear();
        ASSERT_TRUE(Save("second\\main.qz"));
        EXPECT_EQ(refusal().toStdString(),
                  ("The game was saved, but folders that hold what is yours are now under hidden names:\r\n" +
                   complete + ": a game saved as " + target +
                   " by a save that did not finish, and no saved game stands under that name.\r\n" +
                   replaced + ": the game saved as " + target +
                   " before a later save of it did not finish, and no saved game stands under that name.\r\n"
                   "They are kept there, so that nothing of yours is lost.")
                      .toStdString());
        EXPECT_EQ(others(), tree);
        recorder_.boxes.clear();
        ASSERT_TRUE(Save("second\\main.qz"));
        EXPECT_TRUE(recorder_.boxes.empty());
        EXPECT_EQ(others(), tree);

        QFileInfo(target).isDir() ? (void)QDir(target).removeRecursively() : (void)QFile::remove(target);
        ASSERT_TRUE(Save("second\\main.qz"));
        EXPECT_TRUE(recorder_.boxes.empty());
        EXPECT_EQ(ReadFolder(target), newer);
        EXPECT_EQ(AllEntries(saves()), "first, g, second");
        QDir(target).removeRecursively();
    }
}

// A save of "g" stopped right after it put its game in place, where the folders are
// moved one by one, leaves the game it replaced under a hidden name; then the player puts
// a file of their own into "g", or the game under the name is damaged, or both. A game
// under the name that loads supersedes the hidden one: the next save beside them removes
// it without a word, and "g" keeps the player's file and loads the game placed last.
// Where that game does not load, with a file of the player's beside it or alone, the
// hidden one may be the only good copy: it is kept, and the message says why.
TEST_F(SaveReplaces, AGameSupersededByTheOneUnderItsNameGoesOnlyWhenThatOneLoads) {
    const struct Case {
        const char* what;
        bool notes;
        bool damaged;
    } cases[] = {
        {"a file of the player's beside a game that loads", true, false},
        {"a file of the player's beside a game that does not load", true, true},
        {"a game alone that does not load", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = QDir::cleanPath(folder("g"));
        lMoney(0) = 61;
        const auto replacedGame = saveAs("g");
        lMoney(0) = 62;
        SetSaveSeamsForTests({[](const QString& step) {
                                  if (step == "placed")
                                      throw Stopped{};
                              },
                              false});
        EXPECT_THROW(Save("g\\main.qz"), Stopped);
        SetSaveSeamsForTests({});
        for (int n = 1; n <= 511; ++n)
            vb::Discard(n);
        const QStringList aside = Hidden(saves(), "g", "replaced");
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(ReadFolder(folder(aside[0])), replacedGame);
        if (c.notes)
            WriteFile(target + "/notes.txt", "mine");
        // More planets than a game has.
        if (c.damaged)
            SetLine(target + "/main.qz", 2, "99");
        const QStringList tree = Tree(target);

        recorder_.boxes.clear();
        ASSERT_TRUE(Save("second\\main.qz"));
        EXPECT_EQ(Tree(target), tree);
        if (!c.damaged) {
            EXPECT_TRUE(recorder_.boxes.empty()) << refusal().toStdString();
            EXPECT_EQ(AllEntries(saves()), "first, g, second");
            lMoney(0) = 0;
            ASSERT_TRUE(Load("g\\main.qz"));
            EXPECT_EQ(lMoney(0), 62);
        } else {
            EXPECT_EQ(
                refusal().toStdString(),
                ("The game was saved, but a folder that holds what is yours is now under a hidden name:\r\n" +
                 folder(aside[0]) + ": the game saved as " + target +
                 " before a later save of it did not finish, and the game under that name does not load.\r\n"
                 "It is kept there, so that nothing of yours is lost.")
                    .toStdString());
            EXPECT_EQ(ReadFolder(folder(aside[0])), replacedGame);
        }
        QDir(target).removeRecursively();
        QDir(folder(aside[0])).removeRecursively();
    }
}

// With a save of "g" stopped between its moves in a process that still runs, and an
// older game moved aside for "g" that an earlier save could not remove, neither a load
// of "g" nor a save beside it puts anything under the name or removes anything of it:
// the running save may yet put its set in place, and the game it set aside is the last
// one saved.
TEST_F(SaveReplaces, NothingIsPutBackWhileAnotherProcessSavesTheName) {
    const QString target = QDir::cleanPath(folder("g"));
    // The process that started this one runs while it does: its hidden folders are
    // those of a save still running.
    const qint64 running = ::getppid();
    // Where the file system refuses locks, the ids and starts in the names tell alone.
    for (const bool locks : {true, false}) {
        SCOPED_TRACE(locks ? "the file system locks folders" : "the file system refuses locks");
        vb::SetFileFaultsForTests([locks](vb::FileCall call, const QString&) {
            return !locks && call == vb::FileCall::Lock ? ENOLCK : 0;
        });
        // Saved under other names first: a save beside them would put them in place.
        for (const int money : {1, 2, 3}) {
            lMoney(0) = money;
            ASSERT_TRUE(Save(QString::number(money) + "\\main.qz"));
        }
        const auto placing = ReadFolder(folder("3"));
        ASSERT_TRUE(QDir().rename(folder("1"), folder(QStringLiteral(".g.replaced-%1-5").arg(::getpid()))));
        ASSERT_TRUE(QDir().rename(folder("2"), folder(QStringLiteral(".g.replaced-%1-1").arg(running))));
        ASSERT_TRUE(QDir().rename(folder("3"), folder(QStringLiteral(".g.complete-%1-1").arg(running))));
        const std::string tree = TreeText(outer_.path());

        recorder_.boxes.clear();
        lMoney(0) = 9;
        EXPECT_FALSE(Load("g\\main.qz"));
        EXPECT_EQ(refusal().toStdString(),
                  ("The saved game could not be loaded:\r\n" + target + "/main.qz: the file does not exist.")
                      .toStdString());
        EXPECT_EQ(lMoney(0), 9);
        EXPECT_EQ(TreeText(outer_.path()), tree);
        recorder_.boxes.clear();
        ASSERT_TRUE(Save("other\\main.qz"));
        EXPECT_TRUE(recorder_.boxes.empty());
        QDir(folder("other")).removeRecursively();
        EXPECT_EQ(TreeText(outer_.path()), tree);

        // The running save puts its set in place and removes what it set aside; the next
        // save beside it removes the older game, as a saved game now stands under its name.
        ASSERT_TRUE(QDir().rename(folder(QStringLiteral(".g.complete-%1-1").arg(running)), target));
        ASSERT_TRUE(QDir(folder(QStringLiteral(".g.replaced-%1-1").arg(running))).removeRecursively());
        ASSERT_TRUE(Save("other\\main.qz"));
        EXPECT_TRUE(recorder_.boxes.empty());
        EXPECT_EQ(AllEntries(saves()), "first, g, other, second");
        ASSERT_TRUE(Load("g\\main.qz"));
        EXPECT_EQ(lMoney(0), 3);
        EXPECT_EQ(ReadFolder(target), placing);
        vb::SetFileFaultsForTests({});
        QDir(target).removeRecursively();
        QDir(folder("other")).removeRecursively();
    }
}

// A save names its hidden folders by its process's id and the time it started. After a
// restart the id may belong to another process: pid 1, a program started after the
// folders were written, the process that started this one. While that process started
// at another time than the save, a load of the name puts the game the save set aside
// back; while it is the process that saved, or the folders carry the id alone, as those
// of earlier versions do, nothing is put back.
TEST_F(SaveReplaces, AnIdThatNowNamesAnotherProcessHidesNoGame) {
    const QString target = QDir::cleanPath(folder("g"));
    QProcess sleeper;
    sleeper.start("sleep", {"60"});
    ASSERT_TRUE(sleeper.waitForStarted());
    const qint64 later = sleeper.processId();
    const qint64 parent = ::getppid();
    // A time this process saw before the sleeper started.
    const std::optional<qint64> earlier = ProcessStartTime(::getpid());
    ASSERT_TRUE(earlier);
    auto startOf = [](qint64 pid) { return ProcessStartTime(pid).value_or(-1); };
    struct Case {
        const char* what;
        qint64 pid;
        QString start; // "" for a name of the id alone
        bool restored;
    } cases[] = {
        {"pid 1, started at another time", 1, QString::number(startOf(1) + 1), true},
        {"a program started after the save", later, QString::number(*earlier), true},
        {"the process that started this one, started at another time", parent,
         QString::number(startOf(parent) + 1), true},
        {"the process that started this one, as it started", parent, QString::number(startOf(parent)), false},
        {"a program named by its id alone", later, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(startOf(c.pid), 0) << "the start of process " << c.pid << " cannot be read";
        lMoney(0) = 51;
        const auto game = saveAs("aside");
        const QString process =
            c.start.isEmpty() ? QString::number(c.pid) : QString::number(c.pid) + "." + c.start;
        const QString aside = folder(".g.replaced-" + process + "-1");
        ASSERT_TRUE(QDir().rename(folder("aside"), aside));
        const std::string tree = TreeText(outer_.path());

        recorder_.boxes.clear();
        lMoney(0) = 0;
        if (c.restored) {
            ASSERT_TRUE(Load("g\\main.qz")) << refusal().toStdString();
            EXPECT_EQ(lMoney(0), 51);
            EXPECT_EQ(ReadFolder(target), game);
            EXPECT_EQ(AllEntries(saves()), "first, g, second");
        } else {
            EXPECT_FALSE(Load("g\\main.qz"));
            EXPECT_EQ(refusal().toStdString(), ("The saved game could not be loaded:\r\n" + target +
                                                "/main.qz: the file does not exist.")
                                                   .toStdString());
            EXPECT_EQ(TreeText(outer_.path()), tree);
        }
        QDir(target).removeRecursively();
        QDir(aside).removeRecursively();
    }
    sleeper.kill();
    sleeper.waitForFinished();
}

// A name that leads into a folder of the form of a save's hidden work folder, by its
// own parts or through a link, is refused by a save, as the next save beside that
// folder would take it for a save's work; a game saved there before still loads. The
// folders that hold the program may have any names.
TEST_F(SaveReplaces, ANameThatLeadsIntoAWorkFolderIsRefused) {
    const auto money = lMoney(0); // as "first" was saved
    const QString elsewhere = outer_.path() + "/elsewhere";
    const QString work = elsewhere + "/.k.saving-5-5";
    QDir().mkpath(work + "/sub");
    CopyFolder(folder("first"), work + "/sub");
    ASSERT_TRUE(QFile::link(work, folder("link")));
    const QString realWork = QFileInfo(work).canonicalFilePath();
    struct Case {
        QString name;   // as Save and Load get it, without "\main.qz"
        QString folder; // the folder the messages name
        QString leftover;
    } cases[] = {
        {".k.complete-99999-2\\sub", folder(".k.complete-99999-2/sub"), folder(".k.complete-99999-2")},
        {"a\\.b.replaced-1-1\\c\\d", folder("a/.b.replaced-1-1/c/d"), folder("a/.b.replaced-1-1")},
        {work + "\\sub", work + "/sub", work},
        {"link\\sub", folder("link/sub"), realWork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const std::string before = TreeText(outer_.path());
        recorder_.boxes.clear();
        EXPECT_FALSE(Save(c.name + "\\main.qz"));
        EXPECT_EQ(refusal().toStdString(),
                  ("The game could not be saved:\r\n" + c.folder + ": the name leads into " + c.leftover +
                   ", which has the form of a save's hidden work folder, and is not given to a saved game.")
                      .toStdString());
        EXPECT_EQ(TreeText(outer_.path()), before);
        // What was saved there before still loads, and the load moves nothing.
        recorder_.boxes.clear();
        lMoney(0) = 999;
        const bool there = QFileInfo::exists(c.folder + "/main.qz");
        EXPECT_EQ(Load(c.name + "\\main.qz"), there);
        if (there)
            EXPECT_EQ(lMoney(0), money);
        else
            EXPECT_EQ(refusal().toStdString(), ("The saved game could not be loaded:\r\n" + c.folder +
                                                "/main.qz: the file does not exist.")
                                                   .toStdString());
        EXPECT_EQ(TreeText(outer_.path()), before);
    }

    // A program installed below such a name saves and loads as anywhere else.
    const QString program = outer_.path() + "/.z.complete-99999-3/program";
    QDir().mkpath(program);
    vb::SetProgramFolder(program);
    recorder_.boxes.clear();
    lMoney(0) = 5;
    ASSERT_TRUE(Save("game\\main.qz"));
    lMoney(0) = 0;
    ASSERT_TRUE(Load("game\\main.qz"));
    EXPECT_EQ(lMoney(0), 5);
    EXPECT_TRUE(recorder_.boxes.empty());
    EXPECT_EQ(AllEntries(program + "/Saves"), "game");
}

// A file appears in the old folder just before the swap, and the old folder then cannot
// take its name back. Where the new game keeps the name, the save is done and says where
// the old folder is, with the file, as the player's; where neither can take it, the save
// is not done and says where the old folder is, and a load puts it back.
TEST_F(SaveReplaces, AnOldFolderThatCannotTakeItsNameBackIsNamedAsThePlayers) {
    const QString target = QDir::cleanPath(folder("first"));
    struct Case {
        const char* what;
        bool exchange;
        std::set<int> failed;   // the renames to the name that fail, counted from 1
        bool cannotLeave;       // the new game cannot leave the name for the old folder
        const char* hiddenKind; // where the old folder is left
        bool saved;
    } cases[] = {
        {"the exchange back fails", true, {2}, false, "saving", true},
        {"the new game cannot leave the name", false, {}, true, "replaced", true},
        {"the old game cannot take the name, the new one takes it again",
         false,
         {2},
         false,
         "replaced",
         true},
        {"neither can take the name", false, {2, 3}, false, "replaced", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lMoney(0) = 11;
        const auto oldGame = saveAs("first");
        lMoney(0) = 22;
        const auto newGame = saveAs("second");
        bool put = false;
        int toTarget = 0;
        vb::SetFileFaultsForTests([&](vb::FileCall call, const QString& path) {
            if (call != vb::FileCall::Rename)
                return 0;
            if (!put && (path == target || path.contains("/.first.replaced-"))) {
                put = true;
                WriteFile(target + "/notes.txt", "mine");
            }
            if (path == target && c.failed.count(++toTarget))
                return EIO;
            if (c.cannotLeave && path.contains("/.first.saving-"))
                return EIO;
            return 0;
        });
        SetSaveSeamsForTests({{}, c.exchange});
        recorder_.boxes.clear();
        const bool saved = Save("first\\main.qz");
        vb::SetFileFaultsForTests({});
        SetSaveSeamsForTests({});
        EXPECT_EQ(saved, c.saved);
        const QStringList hidden = Hidden(saves(), "first", c.hiddenKind);
        ASSERT_EQ(hidden.size(), 1);
        const QString kept = folder(hidden[0]);
        auto withNotes = oldGame;
        withNotes.insert("notes.txt", "mine");
        EXPECT_EQ(ReadFolder(kept), withNotes);
        const QString prompt = refusal();
        EXPECT_FALSE(prompt.contains("by hand")) << prompt.toStdString();
        if (c.saved) {
            EXPECT_EQ(
                prompt.toStdString(),
                ("The game was saved, but a folder that holds what is yours is now under a hidden name:\r\n" +
                 kept + ": the folder that was " + target +
                 " until this save; it holds \"notes.txt\", which is no file of a saved game.\r\n"
                 "It is kept there, so that nothing of yours is lost.")
                    .toStdString());
            EXPECT_EQ(ReadFolder(target), newGame);
            EXPECT_EQ(AllEntries(saves()), (hidden[0] + ", first, second").toStdString());
            // Not named again, and not removed.
            const std::string tree = TreeText(kept);
            recorder_.boxes.clear();
            ASSERT_TRUE(Save("second\\main.qz"));
            EXPECT_TRUE(recorder_.boxes.empty());
            EXPECT_EQ(TreeText(kept), tree);
            ASSERT_TRUE(QDir(kept).removeRecursively());
        } else {
            EXPECT_EQ(prompt.toStdString(),
                      ("The game could not be saved:\r\n" + target +
                       ": Device I/O error.\r\nThe folder that "
                       "stood there holds \"notes.txt\", which is no file of a saved game; it is kept in the "
                       "hidden folder " +
                       kept + " until a load of that name or the next save beside it puts it back.")
                          .toStdString());
            EXPECT_EQ(AllEntries(saves()), (hidden[0] + ", second").toStdString());
            lMoney(0) = 0;
            ASSERT_TRUE(Load("first\\main.qz"));
            EXPECT_EQ(lMoney(0), 11);
            EXPECT_EQ(ReadFolder(target), withNotes);
            QFile::remove(target + "/notes.txt");
        }
        EXPECT_FALSE(AnyFileOpen());
    }
}

// A folder a failed save could not remove, and that the next save's clean-up then
// removes, is not named by that save: it no longer stands.
TEST_F(SaveReplaces, AFolderGoneSinceAFailedSaveKeptItIsNotNamed) {
    vb::SetFileFaultsForTests([](vb::FileCall call, const QString& path) {
        if (call == vb::FileCall::Close && path.endsWith("/main.qz"))
            return EIO;
        if (call == vb::FileCall::Remove && path.contains("/.first.saving-"))
            return EACCES;
        return 0;
    });
    EXPECT_FALSE(Save("first\\main.qz"));
    vb::SetFileFaultsForTests({});
    ASSERT_EQ(Hidden(saves(), "first", "saving").size(), 1);
    recorder_.boxes.clear();
    ASSERT_TRUE(Save("second\\main.qz"));
    EXPECT_TRUE(recorder_.boxes.empty()) << refusal().toStdString();
    EXPECT_EQ(AllEntries(saves()), "first, second");
}

} // namespace
} // namespace savedtest
