// The save command (File, Save) in real processes (save_probe/main.cpp, command=1): the
// clock of every copy stands at one second, so that each picks the same name for its new
// folder of Saves. Two copies that save in that second, the one while the other's save
// runs, never save under one name; a copy killed in its save leaves no folder that the
// load command offers and that holds no game.
#include "probes.h"

#include "game/screens/main/frmMDI.h"

#include <QAction>
#include <functional>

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

    // The games of the folders Saves offers, by the marker of each, every one loaded
    // whole.
    std::multiset<long> offeredGames() {
        std::multiset<long> games;
        for (const QString& name : QDir(saves()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const Found f = load(name);
            EXPECT_TRUE(f.whole()) << name.toStdString() << ": " << f;
            games.insert(f.marker);
        }
        return games;
    }

    // Starts a copy that runs the save command once and stops at the n-th step of it, and
    // waits until it has stopped there: the step, or nothing where the command has fewer
    // steps (the copy has then saved, and ended well).
    std::optional<std::string> startStoppedAt(int step, long index, bool exchange,
                                              std::unique_ptr<Probe>& copy) {
        copy =
            start(index, exchange, {"command=1", "steps=1", QStringLiteral("hang=%1").arg(step), "saves=1"});
        std::vector<std::string> lines;
        const auto hang = ReadUpTo(*copy, "hang ", lines, Clock::now() + std::chrono::seconds(60));
        if (!hang) {
            EXPECT_TRUE(copy->reap().isEmpty()) << copy->reap().toStdString();
            EXPECT_EQ(Tally(copy->lines()).saved.size(), 1u);
            return std::nullopt;
        }
        EXPECT_TRUE(WaitUntilStopped(copy->pid(), Clock::now() + std::chrono::seconds(30)));
        return hang->substr(5);
    }

    // Kills a copy at each step of the save command in turn, starting from an empty Saves,
    // and after each kill calls `row` with the step and the game the copy was saving. The
    // steps reached.
    std::set<std::string>
    killAtEachStep(bool exchange, long index,
                   const std::function<void(const std::string& at, long pending)>& row) {
        std::set<std::string> reached;
        for (int step = 1; !HasFatalFailure(); ++step) {
            QDir(saves()).removeRecursively();
            std::unique_ptr<Probe> copy;
            const auto at = startStoppedAt(step, ++index, exchange, copy);
            if (!at)
                break;
            SCOPED_TRACE("killed after " + *at);
            reached.insert(*at);
            const std::optional<long> pending = Tally(copy->lines()).pending;
            EXPECT_TRUE(pending);
            EXPECT_TRUE(copy->reap().isEmpty());
            row(*at, pending.value_or(-1));
        }
        return reached;
    }
};

// Copy A runs the save command and stops at each step of it in turn, where the folders are
// exchanged and where they are moved one by one. Copy B runs the save command in that
// second, in A's pid namespace on A's path, or in one of its own on the other path. Either
// B stops once its folder is made, A goes on to its end, then B; or B runs to its end
// first, then A. Both are done without a message, Saves offers two folders, one with each
// copy's game, and nothing stays hidden.
TEST_F(SaveCommand, TwoCopiesThatSaveInOneSecondSaveUnderNamesOfTheirOwn) {
    const bool namespaces = PidNamespacesAllowed();
    long index = 300;
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "A exchanges the folders" : "A moves the folders one by one");
        std::set<std::string> stoppedAt;
        for (int step = 1;; ++step) {
            bool past = false;
            for (const bool ownNamespace : {false, true})
                for (const bool bFirst : {false, true}) {
                    if (past || (ownNamespace && !namespaces))
                        continue;
                    QDir(saves()).removeRecursively();
                    std::unique_ptr<Probe> a;
                    const auto at = startStoppedAt(step, ++index, exchange, a);
                    past = !at;
                    if (past)
                        break;
                    stoppedAt.insert(*at);
                    SCOPED_TRACE("A stopped at " + *at +
                                 (ownNamespace ? ", B in a pid namespace of its own" : "") +
                                 (bFirst ? ", B done first" : ", B stopped once its folder is made"));
                    QStringList more{"command=1", "saves=1"};
                    if (!bFirst)
                        more << "steps=1"
                             << "hangat=made";
                    const auto b = start(++index, ownNamespace ? !exchange : exchange, more,
                                         ownNamespace ? PidNamespaceWrapper() : QStringList{});
                    long ofA = -1, ofB = -1;
                    if (bFirst) {
                        ofB = oneSaveDone(*b);
                        ASSERT_EQ(::kill(a->pid(), SIGCONT), 0);
                        ofA = oneSaveDone(*a);
                    } else {
                        std::vector<std::string> lines;
                        ASSERT_TRUE(ReadUpTo(*b, "hang made", lines, Clock::now() + std::chrono::seconds(60)))
                            << b->reap().toStdString();
                        const pid_t ofProbeB = ownNamespace ? ProbeBelow(b->pid()) : b->pid();
                        ASSERT_GT(ofProbeB, 0);
                        ASSERT_TRUE(WaitUntilStopped(ofProbeB, Clock::now() + std::chrono::seconds(30)));
                        ASSERT_EQ(::kill(a->pid(), SIGCONT), 0);
                        ofA = oneSaveDone(*a);
                        ASSERT_EQ(::kill(ofProbeB, SIGCONT), 0);
                        ofB = oneSaveDone(*b);
                    }
                    EXPECT_EQ(offered(), (kFirst + ", " + kSecond).toStdString());
                    EXPECT_EQ(offeredGames(), (std::multiset<long>{ofA, ofB}));
                    EXPECT_EQ(hidden().join(", ").toStdString(), "");
                    if (HasFatalFailure())
                        return;
                }
            if (past)
                break;
        }
        for (const char* step : {"named", "marked", "made", "synced", exchange ? "exchanged" : "placed"})
            EXPECT_TRUE(stoppedAt.count(step)) << step;
    }
}

// A copy is killed at each step of the save command in turn. The load command then offers
// no folder it made that holds no game, and the game it saved where its set was complete;
// nothing stays hidden. A kill after its mark is made and before its folder is leaves the
// mark alone, which the load command's clean-up removes.
TEST_F(SaveCommand, AKilledSaveCommandLeavesNoFolderWithoutAGame) {
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging the folders" : "moving the folders one by one");
        const auto killedAt =
            killAtEachStep(exchange, exchange ? 400 : 500, [&](const std::string& at, long pending) {
                // The mark comes first: a kill before the folder is made leaves none.
                if (at == "marked") {
                    EXPECT_EQ(offered(), "");
                }
                // The load command, cancelled in its folder browser.
                recorder_.boxes.clear();
                frmMDI->menuItem(QStringLiteral("load"))->trigger();
                EXPECT_EQ(recorder_.folderPrompts.size(), 1u);
                recorder_.folderPrompts.clear();
                EXPECT_TRUE(recorder_.boxes.empty()) << recorder_.boxes.front().prompt.toStdString();
                const bool complete = at == "exchanged" || at == "placed";
                EXPECT_EQ(offered(), complete ? kFirst.toStdString() : "");
                if (complete) {
                    const Found f = load(kFirst);
                    EXPECT_TRUE(f.whole()) << f;
                    EXPECT_EQ(f.marker, pending) << f;
                }
                EXPECT_EQ(hidden().join(", ").toStdString(), "");
            });
        for (const char* step : {"named", "marked", "made", "Planet 01.qz", "main.qz", "synced",
                                 exchange ? "exchanged" : "placed"})
            EXPECT_TRUE(killedAt.count(step)) << step;
    }
}

// A copy is killed at each step of the save command in turn; then another copy runs the
// save command in that second. Saves offers that copy's game and, where the killed copy's
// set was complete (past its flush), the killed copy's game too, each under a name of its
// own, once the load command has run; nothing stays hidden.
TEST_F(SaveCommand, ACopyKilledInItsSaveAndOneThatSavesInThatSecondLoseNoGame) {
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging the folders" : "moving the folders one by one");
        long index = exchange ? 650 : 750;
        bool synced = false;
        killAtEachStep(exchange, exchange ? 600 : 700, [&](const std::string& at, long pending) {
            const bool complete = synced;
            synced = synced || at == "synced";
            const auto copy = start(++index, exchange, {"command=1", "saves=1"});
            const long ofCopy = oneSaveDone(*copy);
            recorder_.boxes.clear();
            frmMDI->menuItem(QStringLiteral("load"))->trigger();
            recorder_.folderPrompts.clear();
            EXPECT_TRUE(recorder_.boxes.empty()) << recorder_.boxes.front().prompt.toStdString();
            const std::multiset<long> games =
                complete ? std::multiset<long>{pending, ofCopy} : std::multiset<long>{ofCopy};
            EXPECT_EQ(offeredGames(), games);
            EXPECT_EQ(hidden().join(", ").toStdString(), "");
        });
        EXPECT_TRUE(synced);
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

// A game a killed save command left complete, whose name another copy's command took in
// that second (the killed copy had moved its empty folder aside, where folders are moved
// one by one). While no folder can be made for it, the load command leaves it hidden;
// then it puts it under the next name, and Saves offers both games; nothing stays hidden.
TEST_F(SaveCommand, AKilledSaveCommandsGameWhoseNameWasTakenGetsANameOfItsOwn) {
    // Saved first, and put in place with the leftovers: a save's clean-up would put the
    // complete set under the free name.
    SetMarker(1);
    ASSERT_TRUE(Save("x\\main.qz"));
    SetMarker(2);
    ASSERT_TRUE(Save("y\\main.qz"));
    const QString dead = QStringLiteral("-99999.1-1");
    const QString complete = "." + kFirst + ".complete" + dead;
    const QString claimed = "." + kFirst + ".claimed" + dead;
    ASSERT_TRUE(QDir().mkpath(folder(claimed)));
    ASSERT_TRUE(QDir().mkpath(folder("." + kFirst + ".replaced" + dead)));
    ASSERT_TRUE(QDir(saves()).rename("x", complete));
    ASSERT_TRUE(QDir(saves()).rename("y", kFirst));

    const QString next = QDir::cleanPath(folder(kSecond));
    vb::SetFileFaultsForTests([&](vb::FileCall call, const QString& path) {
        return call == vb::FileCall::MakeFolder && path == next ? EACCES : 0;
    });
    recorder_.boxes.clear();
    frmMDI->menuItem(QStringLiteral("load"))->trigger();
    vb::SetFileFaultsForTests({});
    EXPECT_EQ(offered(), kFirst.toStdString());
    EXPECT_EQ(hidden().join(", ").toStdString(), (claimed + ", " + complete).toStdString());

    recorder_.boxes.clear();
    frmMDI->menuItem(QStringLiteral("load"))->trigger();
    EXPECT_TRUE(recorder_.boxes.empty()) << recorder_.boxes.front().prompt.toStdString();
    EXPECT_EQ(offered(), (kFirst + ", " + kSecond).toStdString());
    EXPECT_EQ(load(kFirst).marker, 2);
    EXPECT_EQ(load(kSecond).marker, 1);
    EXPECT_EQ(hidden().join(", ").toStdString(), "");
}

} // namespace
} // namespace savedtest
