// Saves and loads of one name in other processes at the same time as this one's: what
// such a process does is done here from a file-system hook or a thread, at the moment
// that shows the fault.
#include "savedWorld.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace savedtest {
namespace {

// Checks for 300 ms whether a save may replace folder while `other` works beside it,
// then stops it: no check may refuse.
void ExpectNoRefusalWhile(const QString& folder, std::atomic<bool>& stop, std::thread& other) {
    QString refusal;
    int checks = 0;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
         refusal.isEmpty() && std::chrono::steady_clock::now() < end; ++checks)
        refusal = ReplaceRefusal(folder);
    stop = true;
    other.join();
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString() << " (check " << checks << ")";
}

// Another process's save puts a new game in place of the one a load is reading: by an
// exchange of the two folders, or by moving the old one aside and the new one in, so
// that the name is free for a moment. The load reads the new game whole, neither the
// main file of one save with the planets of the other nor a failure over a file that
// went; where saves replace the game each time it is read, the load fails with a
// message and the running game stays.
TEST_F(SavedGame, ALoadOvertakenByASaveInAnotherProcessReadsOneWholeGame) {
    BuildWorld(1, 9);
    Populate(1);
    const QString game = QDir::cleanPath(folder("g"));
    const QString next = QDir::cleanPath(folder("next"));
    const QString aside = QDir::cleanPath(folder("aside"));
    auto rename = [](const QString& from, const QString& to) {
        EXPECT_EQ(std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)
            << from.toStdString() << " -> " << to.toStdString() << ": " << std::strerror(errno);
    };
    struct Case {
        const char* what;
        int times;  // how many reads are overtaken
        bool moved; // one by one, not in one exchange
    } cases[] = {
        {"exchanged while the planets are read", 1, false},
        {"moved one by one while the planets are read", 1, true},
        {"exchanged while each read is under way", 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(saves()).removeRecursively();
        SetMarker(1);
        ASSERT_TRUE(Save("g\\main.qz"));
        SetMarker(2);
        ASSERT_TRUE(Save("next\\main.qz"));
        int overtaken = 0;
        vb::SetFileFaultsForTests([&](vb::FileCall call, const QString& path) {
            if (call != vb::FileCall::Open || !path.startsWith(game + "/"))
                return 0;
            if (QFileInfo::exists(aside)) {
                // Moved one by one: the next look at the name finds the other game.
                rename(next, game);
                rename(aside, next);
            } else if (path == game + "/Planet 01.qz" && overtaken < c.times) {
                ++overtaken;
                // The other game takes the name, and this one waits as the next.
                rename(game, aside);
                if (!c.moved) {
                    rename(next, game);
                    rename(aside, next);
                }
            }
            return 0;
        });
        SetMarker(5);
        recorder_.boxes.clear();
        const bool loaded = Load("g\\main.qz");
        vb::SetFileFaultsForTests({});
        if (c.times == 1) {
            EXPECT_TRUE(loaded) << recorder_.boxes.at(0).prompt.toStdString();
            EXPECT_EQ(lMoney(0), 2);
            EXPECT_EQ(CityMarker(), 2);
            continue;
        }
        EXPECT_FALSE(loaded);
        ASSERT_EQ(recorder_.boxes.size(), 1u);
        EXPECT_EQ(recorder_.boxes[0].prompt.toStdString(),
                  ("The saved game could not be loaded:\r\n" + game + ": " + kLoadOvertaken).toStdString());
        EXPECT_EQ(lMoney(0), 5);
        EXPECT_EQ(CityMarker(), 5);
        EXPECT_GT(overtaken, 1);
    }
}

// Another process's save exchanges the folder under the name for its own and removes
// the files of the game it replaced while this save checks that folder: a file gone
// between the listing of the folder and the look at it is no cause to refuse the save.
// Here a file of a saved game comes and goes in the folder all the while.
TEST_F(SavedGame, AFileGoneWhileTheFolderIsCheckedIsNoCauseToRefuse) {
    BuildWorld(1, 9);
    Populate(1);
    ASSERT_TRUE(Save("g\\main.qz"));
    const QByteArray coming = QFile::encodeName(folder("g") + "/Planet 09.qz");
    std::atomic<bool> stop{false};
    std::thread other([&] {
        while (!stop) {
            const int fd = ::open(coming.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
            ::unlink(coming.constData());
        }
    });
    ExpectNoRefusalWhile(folder("g"), stop, other);
}

// Saves in another process put their folders under the name one after another, each
// removing the files of the game it replaced, the main file first, while this save
// checks the folder under the name: a folder that left the name while it was looked at,
// half emptied by then, is no cause to refuse the save.
TEST_F(SavedGame, AFolderReplacedWhileItIsCheckedIsNoCauseToRefuse) {
    BuildWorld(1, 9);
    Populate(1);
    ASSERT_TRUE(Save("g\\main.qz"));
    ASSERT_TRUE(Save("model\\main.qz"));
    auto native = [](const QString& path) { return std::string(QFile::encodeName(path).constData()); };
    const std::string game = native(folder("g")), next = native(folder("next"));
    std::vector<std::string> files{"main.qz"};
    for (const QString& f : QDir(folder("model")).entryList(QDir::Files, QDir::Name))
        if (f != "main.qz")
            files.push_back(native(f));
    const std::string model = native(folder("model"));
    std::atomic<bool> stop{false};
    std::atomic<int> replaced{0};
    std::thread other([&] {
        while (!stop) {
            ::mkdir(next.c_str(), 0777);
            for (const std::string& f : files)
                ::link((model + "/" + f).c_str(), (next + "/" + f).c_str());
            if (::renameat2(AT_FDCWD, next.c_str(), AT_FDCWD, game.c_str(), RENAME_EXCHANGE) == 0)
                ++replaced;
            for (const std::string& f : files)
                ::unlink((next + "/" + f).c_str());
            ::rmdir(next.c_str());
            // A save takes a while.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    ExpectNoRefusalWhile(folder("g"), stop, other);
    EXPECT_GT(replaced, 0);
}

} // namespace
} // namespace savedtest
