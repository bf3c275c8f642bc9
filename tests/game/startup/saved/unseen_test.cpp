// Saves in real processes that cannot tell by a process id whether another's save runs:
// a copy of the game in its own pid namespace, or on another machine that shares the
// folder, names its hidden folders with an id that means another process here, or none.
// Such a save is still seen to run, by the lock it holds on its folders, until it ends;
// a kill frees what it left at once.
#include "probes.h"

#include <QProcess>
#include <utility>

namespace savedtest {
namespace {

class UnseenSaves : public SaveRace {
protected:
    // Two copies save "a" and "b" into one Saves folder, 25 times each, starting at one
    // moment; each is started through its wrapper (none: as a probe here) and names its
    // folders as its `as` says (empty: with its own id and start). No save fails, and
    // each name then loads the last game its copy reported saved.
    void saveSideBySide(const QStringList& wrapperOfA, const QString& asA, const QString& asB) {
        for (const bool exchange : {true, false}) {
            SCOPED_TRACE(exchange ? "exchanging the folders" : "moving the folders one by one");
            QDir(saves()).removeRecursively();
            const long base = exchange ? 700 : 800;
            const QString names[] = {"a", "b"};
            std::unique_ptr<Probe> copies[] = {
                start(base + 1, exchange, {"name=a", "saves=25", "go=1", "as=" + asA}, wrapperOfA),
                start(base + 2, exchange, {"name=b", "saves=25", "go=1", "as=" + asB})};
            std::vector<std::string> lines;
            for (auto& copy : copies)
                ASSERT_TRUE(ReadUpTo(*copy, "ready", lines, Clock::now() + std::chrono::seconds(60)))
                    << copy->reap().toStdString();
            for (auto& copy : copies)
                copy->send("go");
            for (auto& copy : copies)
                ASSERT_TRUE(ReadUpTo(*copy, "done", lines, Clock::now() + std::chrono::seconds(120)))
                    << copy->reap().toStdString();
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(names[i].toStdString());
                EXPECT_TRUE(copies[i]->reap().isEmpty()) << copies[i]->reap().toStdString();
                const Account a = Tally(copies[i]->lines());
                std::string said;
                for (const std::string& b : a.boxes)
                    said += "\n" + b;
                EXPECT_TRUE(a.failed.empty()) << a.failed.size() << " saves failed:" << said;
                EXPECT_TRUE(a.boxes.empty()) << said;
                ASSERT_EQ(a.saved.size() + a.failed.size(), 25u);
                if (a.saved.empty())
                    continue;
                const Found f = load(names[i]);
                EXPECT_TRUE(f.whole()) << f;
                EXPECT_EQ(f.marker, a.saved.back()) << f;
            }
            EXPECT_EQ(hidden().join(", ").toStdString(), "");
        }
    }
};

// Each copy names its folders with this process's id and a start that is not its own,
// as a process in another pid namespace may: to either copy the other's saves are a
// live process's that started at another time, to this process its own.
TEST_F(UnseenSaves, TwoCopiesThatTakeEachOthersSavesForDeadOnesSaveSideBySide) {
    saveSideBySide({}, QStringLiteral("%1.1").arg(::getpid()), QStringLiteral("%1.2").arg(::getpid()));
}

// One copy runs in a pid namespace of its own, where ids mean other processes than here.
TEST_F(UnseenSaves, ACopyInItsOwnPidNamespaceAndOneOutsideSaveSideBySide) {
    if (!PidNamespacesAllowed())
        GTEST_SKIP() << "this system lets no process have a pid namespace of its own";
    saveSideBySide(PidNamespaceWrapper(), {}, {});
}

// One process saves "g" over and over; its folders carry this process's id with a start
// that is not its own, so that here only its locks tell that it runs. It stops (SIGSTOP)
// at each step of a save in turn. While it is stopped, a save of another name and a load
// of "g" here leave its hidden folders as they are (but the work folder it has just made
// and not yet locked, which it then makes again); once it goes on, its save is done;
// once it is killed instead, the next save here puts what it left in order at once.
// The name always loads the last game reported saved or the one being written.
TEST_F(UnseenSaves, AStoppedSaveIsLeftAloneAtEachStepAndAKillFreesWhatItLeftAtOnce) {
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging the folders" : "moving the folders one by one");
        long known = 1;
        long index = exchange ? 900 : 950;
        std::unique_ptr<Probe> server;
        ASSERT_NO_FATAL_FAILURE(
            serveSavesOfG(index, exchange, {QStringLiteral("as=%1.1").arg(::getpid())}, server));
        std::vector<std::string> lines;
        std::set<std::string> stoppedAt;

        auto saveHere = [&](const char* when) {
            SCOPED_TRACE(when);
            recorder_.boxes.clear();
            SetMarker(5);
            EXPECT_TRUE(Save("other\\main.qz"));
            EXPECT_TRUE(recorder_.boxes.empty()) << recorder_.boxes.front().prompt.toStdString();
        };
        bool past = false;
        for (int step = 1; !past; ++step) {
            for (const bool goOn : {true, false}) {
                SCOPED_TRACE(goOn ? "going on" : "killed");
                server->send(QStringLiteral("save %1 %2 0").arg(++index).arg(step).toStdString());
                lines.clear();
                const auto hang = ReadUpTo(*server, "hang ", lines, Clock::now() + std::chrono::seconds(30));
                ASSERT_TRUE(hang) << server->reap().toStdString();
                const std::string at = hang->substr(5);
                SCOPED_TRACE("stopped after " + at);
                stoppedAt.insert(at);
                const Account a = Tally(lines);
                past = !a.saved.empty();
                if (past)
                    known = a.saved.back();
                ASSERT_TRUE(a.pending);
                // The serving process names the copy it started; its line may come after the
                // copy's own.
                if (ChildOf(lines) <= 0) {
                    ASSERT_TRUE(ReadUpTo(*server, "child ", lines, Clock::now() + std::chrono::seconds(30)));
                }
                const pid_t child = ChildOf(lines);
                ASSERT_GT(child, 0);

                const QStringList left = hidden();
                saveHere("while it is stopped");
                if (at == "made") {
                    for (const QString& h : hidden())
                        EXPECT_TRUE(left.contains(h)) << h.toStdString();
                } else {
                    EXPECT_EQ(hidden().join(", ").toStdString(), left.join(", ").toStdString());
                }
                const Found f = load(QStringLiteral("g"));
                if (!exchange && at == "moved aside") {
                    EXPECT_TRUE(f.why.endsWith("main.qz: the file does not exist.")) << f;
                    EXPECT_EQ(hidden().join(", ").toStdString(), left.join(", ").toStdString());
                } else {
                    EXPECT_TRUE(f.whole()) << f;
                    EXPECT_TRUE(f.marker == known || f.marker == *a.pending) << f;
                }

                std::set<long> allowed{known, *a.pending};
                if (goOn) {
                    ASSERT_TRUE(WaitUntilStopped(child, Clock::now() + std::chrono::seconds(30)));
                    ASSERT_EQ(::kill(child, SIGCONT), 0);
                    const auto saved =
                        ReadUpTo(*server, "saved ", lines, Clock::now() + std::chrono::seconds(30));
                    ASSERT_TRUE(saved) << server->reap().toStdString();
                    EXPECT_EQ(MarkerOf(*saved), *a.pending);
                    EXPECT_TRUE(Tally(lines).failed.empty());
                    allowed = {*a.pending};
                }
                // Killed where it stopped, or in the saves it went on to.
                server->send("kill");
                const auto ended = ReadUpTo(*server, "ended", lines, Clock::now() + std::chrono::seconds(30));
                ASSERT_TRUE(ended) << server->reap().toStdString();
                const Account all = Tally(lines);
                EXPECT_TRUE(all.failed.empty()) << all.failed.front();
                EXPECT_TRUE(all.boxes.empty()) << all.boxes.front();
                if (!all.saved.empty())
                    allowed = {all.saved.back()};
                if (all.pending)
                    allowed.insert(*all.pending);

                saveHere("once it is killed");
                EXPECT_EQ(hidden().join(", ").toStdString(), "");
                const Found after = load(QStringLiteral("g"));
                ASSERT_TRUE(after.whole()) << after;
                EXPECT_TRUE(allowed.count(after.marker)) << after;
                known = after.marker;
                if (HasFatalFailure())
                    return;
            }
        }
        for (const char* step : {"made", "Planet 01.qz", "main.qz", "synced"})
            EXPECT_TRUE(stoppedAt.count(step)) << step;
        EXPECT_TRUE(stoppedAt.count(exchange ? "exchanged" : "moved aside"));
        EXPECT_TRUE(server->reap().isEmpty());
    }
}

// A save elsewhere has just made its work folder and not yet locked it (it is stopped
// there) when a clean-up here takes that folder for a dead save's and locks it; the save
// goes on while the clean-up holds it, finds it taken and writes into another. The
// clean-up removes only the folder it found dead, never the one the save writes into,
// and the save is done.
TEST_F(UnseenSaves, AWorkFolderTakenBeforeItIsLockedIsMadeAgainAndTheSaveIsDone) {
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging the folders" : "moving the folders one by one");
        QDir(saves()).removeRecursively();
        // It pauses a tenth of a second at each step, so that the clean-up here goes on
        // while it writes.
        const auto copy = start(exchange ? 980 : 990, exchange,
                                {"name=a", "steps=1", "hangat=made", "saves=1", "pause=100000",
                                 QStringLiteral("as=%1.1").arg(::getpid())});
        std::vector<std::string> lines;
        const auto hang = ReadUpTo(*copy, "hang ", lines, Clock::now() + std::chrono::seconds(60));
        ASSERT_TRUE(hang) << copy->reap().toStdString();
        ASSERT_EQ(*hang, "hang made");
        bool wentOn = false;
        SaveSeams seams;
        seams.cleaning = [&] {
            if (std::exchange(wentOn, true))
                return;
            ASSERT_TRUE(WaitUntilStopped(copy->pid(), Clock::now() + std::chrono::seconds(30)));
            ASSERT_EQ(::kill(copy->pid(), SIGCONT), 0);
            EXPECT_TRUE(ReadUpTo(*copy, "step Planet 01.qz", lines, Clock::now() + std::chrono::seconds(30)))
                << copy->reap().toStdString();
        };
        SetSaveSeamsForTests(seams);
        recorder_.boxes.clear();
        SetMarker(5);
        EXPECT_TRUE(Save("b\\main.qz"));
        SetSaveSeamsForTests({});
        EXPECT_TRUE(wentOn);
        EXPECT_TRUE(recorder_.boxes.empty()) << recorder_.boxes.front().prompt.toStdString();
        const long saved = oneSaveDone(*copy);
        const Found f = load(QStringLiteral("a"));
        EXPECT_TRUE(f.whole()) << f;
        EXPECT_EQ(f.marker, saved);
        EXPECT_EQ(hidden().join(", ").toStdString(), "");
    }
}

} // namespace
} // namespace savedtest
