// Saves in real processes (save_probe/main.cpp): killed with SIGKILL at any moment, and
// saving one name beside each other while another process saves another name in the
// same folder and others load. With the exchange of two folders and without it. What a
// save reported done is never lost: the name loads, and the game it loads is one a
// process reported saved or was writing when it was killed.
#include "probes.h"

#include <QProcess>
#include <random>
#include <sstream>

namespace savedtest {
namespace {

// One process saves "g" over and over and is killed: at each step of its save in turn
// (it stops there until the kill comes, and its id then passes to a process that runs),
// then at moments of a seeded sequence, from right at its start to well into its second
// save. After each kill the name loads the game the process last reported saved, or the
// one it was writing; the next process's first save puts the leftovers in order, and no
// save fails.
TEST_F(SaveRace, AKilledProcessLeavesTheLastGameSavedOrTheOneItWrote) {
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging the folders" : "moving the folders one by one");
        long known = 1;
        long index = exchange ? 100 : 200;
        std::map<std::string, int> landed;
        std::unique_ptr<Probe> server;
        ASSERT_NO_FATAL_FAILURE(serveSavesOfG(index, exchange, {}, server));
        std::vector<std::string> lines;

        // Kills the copy that saves and checks what the name holds then. Where its id is
        // taken over, its hidden folders name the serving process instead, as though that
        // had the id after a restart: a process that runs, but not the save.
        auto kill = [&](const std::vector<std::string>& before, bool idTakenOver) {
            lines = before;
            server->send("kill");
            const auto ended = ReadUpTo(*server, "ended", lines, Clock::now() + std::chrono::seconds(30));
            ASSERT_TRUE(ended) << server->reap().toStdString();
            EXPECT_EQ(*ended, "ended killed");
            // Every step lies past the making of its hidden folder.
            if (idTakenOver) {
                EXPECT_GT(GiveIdToAnother(saves(), ChildOf(lines), server->pid()), 0);
            }
            const Account a = Tally(lines);
            const std::string place = KillPlace(a);
            SCOPED_TRACE("killed " + place);
            ++landed[place];
            EXPECT_TRUE(a.failed.empty()) << a.failed.front();
            EXPECT_TRUE(a.boxes.empty()) << a.boxes.front();
            std::set<long> allowed{a.saved.empty() ? known : a.saved.back()};
            if (a.pending)
                allowed.insert(*a.pending);
            const QStringList left = hidden();
            const Found f = load(QStringLiteral("g"));
            ASSERT_TRUE(f.whole()) << f << "\nhidden: " << left.join(", ").toStdString();
            EXPECT_TRUE(allowed.count(f.marker)) << f << "\nhidden: " << left.join(", ").toStdString();
            known = f.marker;
        };

        // At each step of a save.
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            server->send(QStringLiteral("save %1 %2 0").arg(++index).arg(step).toStdString());
            std::vector<std::string> before;
            ASSERT_TRUE(ReadUpTo(*server, "hang ", before, Clock::now() + std::chrono::seconds(30)))
                << server->reap().toStdString();
            kill(before, true);
            if (HasFatalFailure())
                return;
            // Past the steps of one save: every one of them was a place to stop.
            if (!Tally(before).saved.empty())
                break;
        }
        const std::map<std::string, int> atSteps = landed;
        EXPECT_TRUE(atSteps.count(exchange ? "after exchanged" : "after moved aside")) << Join(atSteps);

        // At moments of a seeded sequence: every eighth as the copy starts (in its
        // clean-up of the last kill's leftovers), the others 0 to 100 ms after it began to
        // save, while it pauses 2 ms at each step so that the short windows between the
        // moves are a place for a kill too.
        landed.clear();
        std::mt19937 random(exchange ? 2026 : 1212);
        for (int k = 0; k < 40; ++k) {
            SCOPED_TRACE(k);
            const int delay = static_cast<int>(random() % 101);
            server->send(QStringLiteral("save %1 0 2000").arg(++index).toStdString());
            std::vector<std::string> before;
            if (k % 8 != 0) {
                ASSERT_TRUE(ReadUpTo(*server, "saving ", before, Clock::now() + std::chrono::seconds(30)))
                    << server->reap().toStdString();
                const Clock::time_point until = Clock::now() + std::chrono::milliseconds(delay);
                while (const auto l = server->line(until))
                    before.push_back(*l);
            }
            kill(before, false);
            if (HasFatalFailure())
                return;
        }
        std::cout << (exchange ? "[ exchange ]" : "[move aside]") << " kills at each step: " << Join(atSteps)
                  << "\n             kills at random: " << Join(landed) << std::endl;
        EXPECT_TRUE(server->reap().isEmpty());

        // One more save puts every leftover in order.
        recorder_.boxes.clear();
        ASSERT_TRUE(Save("other\\main.qz"));
        EXPECT_TRUE(recorder_.boxes.empty()) << recorder_.boxes.front().prompt.toStdString();
        EXPECT_EQ(AllEntries(saves()), "g, other");
        EXPECT_EQ(load(QStringLiteral("g")).marker, known);
    }
}

// A process stopped between moving the old game of "g" aside and putting the new one in
// its place, where the folders are moved one by one. While it runs, a load here leaves
// its hidden folders alone: its save may yet put its set in place. Once it is killed and
// its id names a program started since, as after a restart, a load here puts the game
// it was writing in place, and the next save leaves nothing hidden.
TEST_F(SaveRace, AGameSetAsideByAKilledSaveComesBackThoughItsIdNamesAnotherProcess) {
    SetMarker(1);
    ASSERT_TRUE(Save("g\\main.qz"));
    const auto probe = start(600, false, {"name=g", "steps=1", "hangat=moved aside"});
    std::vector<std::string> lines;
    const auto hang = ReadUpTo(*probe, "hang ", lines, Clock::now() + std::chrono::seconds(60));
    ASSERT_TRUE(hang) << probe->reap().toStdString();
    ASSERT_EQ(*hang, "hang moved aside");
    const Account a = Tally(lines);
    ASSERT_TRUE(a.pending);
    const QStringList left = hidden();
    Found f = load(QStringLiteral("g"));
    EXPECT_FALSE(f.loaded);
    EXPECT_TRUE(f.why.endsWith("main.qz: the file does not exist.")) << f;
    EXPECT_EQ(hidden(), left);

    EXPECT_TRUE(probe->reap().isEmpty());
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(sleeper.waitForStarted());
    ASSERT_EQ(GiveIdToAnother(saves(), probe->pid(), static_cast<pid_t>(sleeper.processId())), left.size());
    f = load(QStringLiteral("g"));
    EXPECT_TRUE(f.whole()) << f << "\nhidden: " << hidden().join(", ").toStdString();
    EXPECT_EQ(f.marker, *a.pending);
    recorder_.boxes.clear();
    ASSERT_TRUE(Save("other\\main.qz"));
    EXPECT_TRUE(recorder_.boxes.empty()) << recorder_.boxes.front().prompt.toStdString();
    EXPECT_EQ(AllEntries(saves()), "g, other");
    sleeper.kill();
    sleeper.waitForFinished();
}

// This process's save of "g" has just put its set under the name when a save of "g" in
// another process, where folders are moved one by one, moves that set aside and stops
// before it puts its own in place: nothing stands under the name while this save checks
// it, but the set was not lost, it is the other save's to replace. This save is done;
// once the other goes on, so is that one, and the name loads its game. The same where
// Saves is a link to a folder elsewhere: the system names where the set went by the
// folder the link leads to.
TEST_F(SaveRace, ASetALaterSaveOfTheNameMovesAsideIsNoFailure) {
    const QString elsewhere = folder_.path() + QStringLiteral("/saves elsewhere");
    long index = 610;
    for (const bool linked : {false, true})
        for (const bool exchange : {true, false}) {
            SCOPED_TRACE(std::string(exchange ? "this save exchanges the folders"
                                              : "this save moves the folders one by one") +
                         (linked ? ", Saves a link" : ""));
            QFile::remove(saves());
            QDir(saves()).removeRecursively();
            QDir(elsewhere).removeRecursively();
            if (linked) {
                ASSERT_TRUE(QDir().mkpath(elsewhere));
                ASSERT_TRUE(QFile::link(elsewhere, saves()));
            }
            SetMarker(1);
            ASSERT_TRUE(Save("g\\main.qz"));
            const auto later =
                start(++index, false, {"name=g", "steps=1", "hangat=moved aside", "saves=1", "go=1"});
            std::vector<std::string> lines;
            ASSERT_TRUE(ReadUpTo(*later, "ready", lines, Clock::now() + std::chrono::seconds(60)))
                << later->reap().toStdString();
            bool setAside = false;
            SetSaveSeamsForTests(
                {[&](const QString& step) {
                     if (step != (exchange ? "exchanged" : "placed"))
                         return;
                     later->send("go");
                     ASSERT_TRUE(
                         ReadUpTo(*later, "hang moved aside", lines, Clock::now() + std::chrono::seconds(60)))
                         << later->reap().toStdString();
                     ASSERT_TRUE(WaitUntilStopped(later->pid(), Clock::now() + std::chrono::seconds(30)));
                     setAside = !QFileInfo::exists(folder("g"));
                 },
                 exchange});
            recorder_.boxes.clear();
            SetMarker(2);
            EXPECT_TRUE(Save("g\\main.qz"));
            SetSaveSeamsForTests({});
            EXPECT_TRUE(setAside);
            EXPECT_TRUE(recorder_.boxes.empty()) << recorder_.boxes.front().prompt.toStdString();

            ASSERT_EQ(::kill(later->pid(), SIGCONT), 0);
            const long saved = oneSaveDone(*later);
            const Found f = load(QStringLiteral("g"));
            EXPECT_TRUE(f.whole()) << f;
            EXPECT_EQ(f.marker, saved);
            EXPECT_EQ(hidden().join(", ").toStdString(), "");
        }
}

// Two processes save "g" beside each other, loading it after each save, while a third
// saves "h" in the same folder (its clean-up runs beside their work) and loads both,
// and this process loads both all the while; then all are killed at once. Every load
// reads one whole game; once a save of a name was reported done the name loads at
// every moment, but where saves replace the game at each of a load's reads (the load
// says so) and, where the folders are moved one by one, while a save has the game set
// aside between its moves. With the exchange no save fails. After the kill each name
// loads a game a process reported saved or was writing; the next save here leaves no
// hidden folder it does not name, and the player's own files are untouched.
TEST_F(SaveRace, SavesOfOneNameInSeveralProcessesKilledAtOnceLoseNothing) {
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging the folders" : "moving the folders one by one");
        QDir(saves()).removeRecursively();
        MakeFolders(saves());
        WriteFile(saves() + "/notes.txt", "the player's own notes\r\n");
        SetMarker(7);
        ASSERT_TRUE(Save("mine\\main.qz"));
        WriteFile(folder("mine") + "/notes.txt", "a note beside a saved game\r\n");
        const auto mine = ReadFolder(folder("mine"));
        const QByteArray notes = ReadFile(saves() + "/notes.txt");
        // "g" stands from the start, so that with the exchange of two folders no save of
        // it has cause to fail; "h" is saved first by its probe.
        SetMarker(8);
        ASSERT_TRUE(Save("g\\main.qz"));

        const long base = exchange ? 300 : 400;
        const QString names[] = {"g", "g", "h"};
        std::vector<std::unique_ptr<Probe>> probes;
        probes.push_back(start(base + 1, exchange, {"name=g", "load=g"}));
        probes.push_back(start(base + 2, exchange, {"name=g", "load=g"}));
        probes.push_back(start(base + 3, exchange, {"name=h", "load=g,h"}));
        for (auto& p : probes) {
            std::vector<std::string> lines;
            ASSERT_TRUE(ReadUpTo(*p, "ready", lines, Clock::now() + std::chrono::seconds(60)))
                << p->reap().toStdString();
        }

        std::map<QString, bool> reported{{"g", true}};
        bool savedHere[3] = {};
        std::map<std::string, int> counts;
        std::set<std::string> probeBoxes;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(1);
        while (Clock::now() < end) {
            std::vector<pollfd> fds;
            for (auto& p : probes)
                fds.push_back({p->fd(), POLLIN, 0});
            ::poll(fds.data(), fds.size(), 2);
            for (size_t i = 0; i < probes.size(); ++i)
                for (const std::string& l : probes[i]->takeUnread()) {
                    SCOPED_TRACE(l);
                    std::istringstream words(l);
                    std::string what, name;
                    words >> what >> name;
                    if (what == "saved") {
                        reported[names[i]] = true;
                        savedHere[i] = true;
                    } else if (what == "loaded") {
                        long marker = 0, city = 0;
                        words >> marker >> city;
                        EXPECT_EQ(marker, city) << "a load in a probe read parts of two saves";
                        ++counts["loads in probes"];
                    } else if (what == "loadfailed") {
                        // "g", and the probe's own name once it saved it, load as they do here.
                        if (name == "g" || (QString::fromStdString(name) == names[i] && savedHere[i])) {
                            EXPECT_TRUE(l.ends_with(kLoadOvertaken) ||
                                        (!exchange && l.ends_with("main.qz: the file does not exist.")));
                        }
                        ++counts["loads in probes that failed"];
                    } else if (what == "box") {
                        probeBoxes.insert(QString::fromStdString(l.substr(4))
                                              .replace(saves(), "Saves")
                                              .left(200)
                                              .toStdString());
                    }
                }
            // This process loads each name once a save of it was reported done.
            for (const QString& name : {QStringLiteral("g"), QStringLiteral("h")}) {
                if (!reported[name])
                    continue;
                SCOPED_TRACE(name.toStdString());
                const Found f = load(name);
                if (f.loaded) {
                    ++counts["loads here"];
                    EXPECT_TRUE(f.whole()) << f << ": parts of two saves";
                    continue;
                }
                // Saves that replace the game at each of a load's reads make it give up
                // and say so: the game is still there.
                if (f.why.endsWith(kLoadOvertaken)) {
                    ++counts["loads here overtaken at each read"];
                    continue;
                }
                // Where the folders are moved one by one, the name is free for a moment
                // while a save has the game set aside.
                const bool aside = !exchange && f.why.endsWith("main.qz: the file does not exist.") &&
                                   (GameSetAsideFor(saves(), name) || QFileInfo::exists(folder(name)));
                EXPECT_TRUE(aside) << f;
                ++counts["loads here while the game was set aside"];
            }
        }

        // All at once.
        for (auto& p : probes)
            p->kill();
        // A failed save's game is not among them: it never took the name.
        std::map<QString, std::set<long>> allowed{{"g", {8}}};
        for (size_t i = 0; i < probes.size(); ++i) {
            const QString ended = probes[i]->reap();
            EXPECT_TRUE(ended.isEmpty()) << ended.toStdString();
            const Account a = Tally(probes[i]->lines());
            allowed[names[i]].insert(a.saved.begin(), a.saved.end());
            if (a.pending)
                allowed[names[i]].insert(*a.pending);
            counts["saves done"] += static_cast<int>(a.saved.size());
            counts["saves failed"] += static_cast<int>(a.failed.size());
            // Where the folders are moved one by one, two saves of a name may meet between
            // the moves, and one fails; with the exchange none has cause to.
            if (exchange && !a.failed.empty()) {
                std::string said;
                for (const std::string& b : a.boxes)
                    said += "\n" + b;
                ADD_FAILURE() << a.failed.size() << " saves failed; the probe's messages:" << said;
            }
        }
        const QStringList left = hidden();
        SCOPED_TRACE("hidden after the kill: " + left.join(", ").toStdString());
        std::map<QString, long> after;
        for (const QString& name : {QStringLiteral("g"), QStringLiteral("h")}) {
            SCOPED_TRACE(name.toStdString());
            const Found f = load(name);
            ASSERT_TRUE(f.whole()) << f;
            EXPECT_TRUE(allowed[name].count(f.marker)) << f;
            after[name] = f.marker;
        }

        // The next save puts the leftovers in order, and names any it keeps.
        recorder_.boxes.clear();
        SetMarker(9);
        ASSERT_TRUE(Save("z\\main.qz"));
        QString named;
        for (const auto& box : recorder_.boxes) {
            EXPECT_TRUE(box.prompt.startsWith("The game was saved, but")) << box.prompt.toStdString();
            named += box.prompt;
        }
        for (const QString& h : hidden())
            EXPECT_TRUE(named.contains(folder(h))) << h.toStdString() << " is hidden and not named";
        QStringList visible = QDir(saves()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        EXPECT_EQ(visible.join(", ").toStdString(), "g, h, mine, notes.txt, z");
        EXPECT_EQ(ReadFolder(folder("mine")), mine);
        EXPECT_EQ(ReadFile(saves() + "/notes.txt"), notes);
        for (const QString& name : {QStringLiteral("g"), QStringLiteral("h")})
            EXPECT_EQ(load(name).marker, after[name]) << name.toStdString();

        std::string boxes;
        for (const std::string& b : probeBoxes)
            boxes += "\n               " + b;
        std::cout << (exchange ? "[ exchange ]" : "[move aside]") << " " << Join(counts)
                  << "\n             boxes in probes:" << (boxes.empty() ? " none" : boxes) << std::endl;
    }
}

} // namespace
} // namespace savedtest
