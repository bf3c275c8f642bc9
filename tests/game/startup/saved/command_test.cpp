// The save command (File, Save) in real processes (save_probe/main.cpp, command=1): the
// clock of every copy stands at one second, so that each picks the same name for its new
// folder of Saves. Two copies that save in that second, the one while the other's save
// runs, never save under one name; a copy killed in its save leaves no folder that the
// load command offers and that holds no game.
#include "probes.h"

#include "game/screens/main/frmMDI.h"

#include <QAction>

namespace savedtest {
namespace {

// The names the save command gives in the probes' second.
const QString kFirst = QStringLiteral("2026-12-12 at 12_00_00");
const QString kSecond = QStringLiteral("2026-12-12 at 12_00_00 (2)");

class SaveCommand : public SaveRace {
protected:
    // The folders of Saves that the load command's folder browser offers.
    std::string offered() const {
        return QDir(saves())
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
            .join(", ")
            .toStdString();
    }
};

// Copy A runs the save command and stops at a step of it: once it has picked the name and
// before it has made the folder, once it has made its work folder and not yet locked it,
// once its set is flushed. Copy B runs the save command to its end meanwhile, in this pid
// namespace and in one of its own; then A goes on. Both are done without a message, and
// each name loads the game of one of them: the name B took first where A had not yet made
// its folder, else the next.
TEST_F(SaveCommand, TwoCopiesThatSaveInOneSecondSaveUnderNamesOfTheirOwn) {
    std::vector<QStringList> wrappersOfB{{}};
    if (PidNamespacesAllowed())
        wrappersOfB.push_back(PidNamespaceWrapper());
    long index = 300;
    for (const bool exchange : {true, false})
        for (const char* step : {"named", "made", "synced"})
            for (const QStringList& wrapper : wrappersOfB) {
                SCOPED_TRACE(
                    std::string(exchange ? "exchanging the folders, " : "moving the folders one by one, ") +
                    "A stopped at " + step + (wrapper.isEmpty() ? "" : ", B in a pid namespace of its own"));
                QDir(saves()).removeRecursively();
                const auto a = start(++index, exchange,
                                     {"command=1", "steps=1", QStringLiteral("hangat=") + step, "saves=1"});
                std::vector<std::string> lines;
                ASSERT_TRUE(ReadUpTo(*a, "hang ", lines, Clock::now() + std::chrono::seconds(60)))
                    << a->reap().toStdString();
                ASSERT_TRUE(WaitUntilStopped(a->pid(), Clock::now() + std::chrono::seconds(30)));

                const auto b = start(++index, exchange, {"command=1", "saves=1"}, wrapper);
                const long ofB = oneSaveDone(*b);
                ASSERT_EQ(::kill(a->pid(), SIGCONT), 0);
                const long ofA = oneSaveDone(*a);
                EXPECT_EQ(offered(), (kFirst + ", " + kSecond).toStdString());
                const bool bFirst = std::string(step) == "named";
                const Found first = load(kFirst);
                const Found second = load(kSecond);
                EXPECT_TRUE(first.whole()) << first;
                EXPECT_TRUE(second.whole()) << second;
                EXPECT_EQ(first.marker, bFirst ? ofB : ofA) << first;
                EXPECT_EQ(second.marker, bFirst ? ofA : ofB) << second;
                EXPECT_EQ(hidden().join(", ").toStdString(), "");
                if (HasFatalFailure())
                    return;
            }
}

// A copy is killed at each step of the save command in turn. The load command then offers
// no folder it made that holds no game, and the game it saved where its set was complete;
// nothing stays hidden.
TEST_F(SaveCommand, AKilledSaveCommandLeavesNoFolderWithoutAGame) {
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging the folders" : "moving the folders one by one");
        std::set<std::string> killedAt;
        long index = exchange ? 400 : 500;
        for (int step = 1;; ++step) {
            QDir(saves()).removeRecursively();
            const auto copy = start(++index, exchange,
                                    {"command=1", "steps=1", QStringLiteral("hang=%1").arg(step), "saves=1"});
            std::vector<std::string> lines;
            const auto hang = ReadUpTo(*copy, "hang ", lines, Clock::now() + std::chrono::seconds(60));
            // Past the last step: the save was done.
            if (!hang) {
                EXPECT_TRUE(copy->reap().isEmpty()) << copy->reap().toStdString();
                EXPECT_EQ(Tally(copy->lines()).saved.size(), 1u);
                break;
            }
            const std::string at = hang->substr(5);
            SCOPED_TRACE("killed after " + at);
            killedAt.insert(at);
            ASSERT_TRUE(WaitUntilStopped(copy->pid(), Clock::now() + std::chrono::seconds(30)));
            const Account a = Tally(lines);
            ASSERT_TRUE(a.pending);
            EXPECT_TRUE(copy->reap().isEmpty());

            // The load command, cancelled in its folder browser.
            recorder_.boxes.clear();
            frmMDI->menuItem(QStringLiteral("load"))->trigger();
            EXPECT_EQ(recorder_.folderPrompts.size(), 1u);
            recorder_.folderPrompts.clear();
            EXPECT_TRUE(recorder_.boxes.empty()) << recorder_.boxes.front().prompt.toStdString();
            const bool complete =
                at == "exchanged" || at == "completed" || at == "moved aside" || at == "placed";
            EXPECT_EQ(offered(), complete ? kFirst.toStdString() : "");
            if (complete) {
                const Found f = load(kFirst);
                EXPECT_TRUE(f.whole()) << f;
                EXPECT_EQ(f.marker, *a.pending) << f;
            }
            EXPECT_EQ(hidden().join(", ").toStdString(), "");
            if (HasFatalFailure())
                return;
        }
        std::vector<std::string> steps{"named", "made", "Planet 01.qz", "main.qz", "synced"};
        if (exchange)
            steps.push_back("exchanged");
        else
            steps.insert(steps.end(), {"completed", "moved aside", "placed"});
        for (const std::string& step : steps)
            EXPECT_TRUE(killedAt.count(step)) << step;
    }
}

// A save command killed while it puts back the folder it made, where the folders are
// moved one by one (its set found broken under the name and moved off again, the empty
// folder still aside): that empty folder does not come back under the name, nor does the
// broken set, and nothing stays hidden.
TEST_F(SaveCommand, AnEmptyFolderAKilledSaveCommandSetAsideDoesNotComeBack) {
    const QString dead = QStringLiteral("-99999.1-1");
    ASSERT_TRUE(QDir().mkpath(folder("." + kFirst + ".claimed" + dead)));
    ASSERT_TRUE(QDir().mkpath(folder("." + kFirst + ".replaced" + dead)));
    ASSERT_TRUE(Save("x\\main.qz"));
    ASSERT_TRUE(QDir(saves()).rename("x", "." + kFirst + ".saving" + dead));
    recorder_.boxes.clear();
    frmMDI->menuItem(QStringLiteral("load"))->trigger();
    EXPECT_TRUE(recorder_.boxes.empty()) << recorder_.boxes.front().prompt.toStdString();
    EXPECT_EQ(offered(), "");
    EXPECT_EQ(hidden().join(", ").toStdString(), "");
}

} // namespace
} // namespace savedtest
