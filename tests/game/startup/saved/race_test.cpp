// Saves in real processes (save_probe/main.cpp): killed with SIGKILL at any moment, and
// saving one name beside each other while another process saves another name in the
// same folder and others load. With the exchange of two folders and without it. What a
// save reported done is never lost: the name loads, and the game it loads is one a
// process reported saved or was writing when it was killed.
#include "savedWorld.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace savedtest {
namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A probe process. It is killed and reaped when the object goes, whatever assertion
// ends the test, so that no process outlives it; the probe also ends itself when the
// test process goes, and after a minute at most.
class Probe {
public:
    Probe(const QString& program, const QStringList& args, const QString& errorFile) {
        int fds[2], in[2];
        if (::pipe2(fds, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0) {
            error_ = QStringLiteral("no pipe: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        std::vector<QByteArray> storage{QFile::encodeName(program)};
        for (const QString& a : args)
            storage.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& s : storage)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        const QByteArray err = QFile::encodeName(errorFile);
        errorFile_ = errorFile;

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The probe's own timer ends it should nobody kill it: the signals it knows
        // take their default action whatever the test process set.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGALRM);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const int spawned = ::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        ::close(in[0]);
        out_ = fds[0];
        in_ = in[1];
        ::fcntl(out_, F_SETFL, ::fcntl(out_, F_GETFL) | O_NONBLOCK);
        if (spawned != 0) {
            pid_ = -1;
            error_ = QStringLiteral("cannot start %1: %2")
                         .arg(program, QString::fromLocal8Bit(std::strerror(spawned)));
        }
    }
    ~Probe() {
        reap();
        if (out_ >= 0)
            ::close(out_);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // Why it could not be started; empty when it runs.
    const QString& startError() const { return error_; }
    pid_t pid() const { return pid_; }
    int fd() const { return out_; }

    // Writes a line to its input.
    void send(const std::string& line) {
        const std::string text = line + '\n';
        // A probe that ended is told in the test's own words, not by SIGPIPE.
        struct sigaction ignore {
        }, old{};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &old);
        const ssize_t written = ::write(in_, text.data(), text.size());
        ::sigaction(SIGPIPE, &old, nullptr);
        EXPECT_EQ(written, static_cast<ssize_t>(text.size())) << line << ": " << std::strerror(errno);
    }

    // Takes what has come on the pipe, without waiting.
    void take() {
        if (out_ < 0)
            return;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n > 0) {
                partial_.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0)
                ended_ = true;
            break;
        }
        for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
            unread_.push_back(partial_.substr(0, nl));
            all_.push_back(unread_.back());
            partial_.erase(0, nl + 1);
        }
    }
    // The next line, waiting up to `until` for it.
    std::optional<std::string> line(Clock::time_point until) {
        for (;;) {
            take();
            if (!unread_.empty()) {
                std::string l = std::move(unread_.front());
                unread_.pop_front();
                return l;
            }
            if (ended_ || out_ < 0)
                return std::nullopt;
            const int wait = MillisecondsLeft(until);
            if (wait == 0)
                return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            ::poll(&p, 1, wait);
        }
    }
    // The lines taken and not yet handed out by line(), which no longer hands them out.
    std::vector<std::string> takeUnread() {
        take();
        std::vector<std::string> lines(unread_.begin(), unread_.end());
        unread_.clear();
        return lines;
    }
    // Every line it printed so far.
    const std::vector<std::string>& lines() const { return all_; }

    void kill() {
        if (pid_ > 0 && !reaped_)
            ::kill(pid_, SIGKILL);
    }
    // Kills it if it still runs, waits for its end and takes all it printed. Returns
    // how it ended when it was not by a kill of the test: a crash, a sanitizer's report,
    // its timer; empty otherwise.
    QString reap() {
        if (in_ >= 0) {
            ::close(in_);
            in_ = -1;
        }
        if (pid_ <= 0 || reaped_)
            return error_;
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        // Nobody else holds the pipe's other end: it ends now.
        const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
        while (!ended_ && MillisecondsLeft(until) > 0) {
            pollfd p{out_, POLLIN, 0};
            ::poll(&p, 1, MillisecondsLeft(until));
            take();
        }
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        // A serving probe ends by itself once its input ends.
        if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            error_ = WIFSIGNALED(status) ? QStringLiteral("ended by signal %1").arg(WTERMSIG(status))
                                         : QStringLiteral("exited with %1").arg(WEXITSTATUS(status));
            QFile err(errorFile_);
            if (err.open(QIODevice::ReadOnly))
                error_ += QStringLiteral(":\n") + QString::fromLocal8Bit(err.readAll().right(4000));
        }
        return error_;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    bool reaped_ = false;
    bool ended_ = false;
    std::string partial_;
    std::deque<std::string> unread_;
    std::vector<std::string> all_;
    QString errorFile_;
    QString error_;
};

// What a probe's lines tell of its saves.
struct Account {
    std::vector<long> saved;
    std::vector<long> failed;
    // The save it was in when it was killed.
    std::optional<long> pending;
    // The last step that save reached ("" before its first).
    std::string lastStep;
    std::vector<std::string> boxes;
};

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

long MarkerOf(const std::string& line) {
    return std::stol(line.substr(line.find(' ') + 1));
}

Account Tally(const std::vector<std::string>& lines) {
    Account a;
    for (const std::string& l : lines) {
        if (StartsWith(l, "saving ")) {
            a.pending = MarkerOf(l);
            a.lastStep.clear();
        } else if (StartsWith(l, "step ")) {
            a.lastStep = l.substr(5);
        } else if (StartsWith(l, "saved ")) {
            a.saved.push_back(MarkerOf(l));
            a.pending.reset();
        } else if (StartsWith(l, "failed ")) {
            a.failed.push_back(MarkerOf(l));
            a.pending.reset();
        } else if (StartsWith(l, "box ")) {
            a.boxes.push_back(l.substr(4));
        }
    }
    return a;
}

// Where a kill landed, from what the probe printed before it.
std::string KillPlace(const Account& a) {
    if (!a.pending)
        return a.saved.empty() ? "before its first save" : "between saves";
    return a.lastStep.empty() ? "before the first step" : "after " + a.lastStep;
}

std::string Join(const std::map<std::string, int>& counts) {
    std::string text;
    for (const auto& [what, n] : counts)
        text += (text.empty() ? "" : ", ") + what + ": " + std::to_string(n);
    return text;
}

// The hidden folders a stopped save may leave for `name`, of kind complete or replaced:
// a copy of a game that a load or a save beside it puts back while the name is free.
bool GameSetAsideFor(const QString& saves, const QString& name) {
    static const QRegularExpression aside(
        QStringLiteral("^\\.(.+)\\.(complete|replaced)-\\d+(\\.\\d+)?-\\d+$"));
    for (const QString& entry : QDir(saves).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const auto m = aside.match(entry);
        if (m.hasMatch() && m.captured(1) == name)
            return true;
    }
    return false;
}

// The process a serving probe last started to save ("child <pid>").
pid_t ChildOf(const std::vector<std::string>& lines) {
    pid_t child = -1;
    for (const std::string& l : lines)
        if (StartsWith(l, "child "))
            child = static_cast<pid_t>(std::stol(l.substr(6)));
    return child;
}

// Renames the hidden folders process `from` left in saves to carry the id `to`, keeping
// the rest of their names; how many were renamed.
int GiveIdToAnother(const QString& saves, pid_t from, pid_t to) {
    const QRegularExpression left(
        QStringLiteral("^(\\..+\\.(?:saving|complete|replaced)-)%1((?:\\.\\d+)?-\\d+)$").arg(from));
    int renamed = 0;
    for (const QString& entry : QDir(saves).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (const auto m = left.match(entry); m.hasMatch()) {
            const bool done = QDir(saves).rename(entry, m.captured(1) + QString::number(to) + m.captured(2));
            EXPECT_TRUE(done) << entry.toStdString();
            renamed += done ? 1 : 0;
        }
    return renamed;
}

// What a load in this process found.
struct Found {
    bool loaded = false;
    long marker = -1;     // of the main file
    long cityMarker = -1; // of the first planet's file
    QString why;          // the message of a load that failed

    // Everything read came from one save.
    bool whole() const { return loaded && marker == cityMarker; }
};

std::ostream& operator<<(std::ostream& out, const Found& f) {
    if (!f.loaded)
        return out << "not loaded: " << f.why.toStdString();
    return out << "game " << f.marker << " (first planet's file: " << f.cityMarker << ")";
}

class SaveRace : public SavedGame {
protected:
    void SetUp() override {
        SavedGame::SetUp();
        ASSERT_TRUE(logs_.isValid());
        // The probes' world (save_probe/main.cpp).
        BuildWorld(1, 9);
        Populate(1);
        ASSERT_TRUE(recorder_.boxes.empty()) << recorder_.boxes[0].prompt.toStdString();
    }

    std::unique_ptr<Probe> start(long index, bool exchange, const QStringList& more) {
        QStringList args{QStringLiteral("folder=") + folder_.path(),
                         QStringLiteral("parent=%1").arg(::getpid()), QStringLiteral("index=%1").arg(index),
                         QStringLiteral("exchange=%1").arg(exchange ? 1 : 0)};
        args << more;
        auto probe = std::make_unique<Probe>(QCoreApplication::applicationDirPath() +
                                                 QStringLiteral("/game_save_probe"),
                                             args, logs_.filePath(QStringLiteral("probe-%1.err").arg(index)));
        EXPECT_TRUE(probe->startError().isEmpty()) << probe->startError().toStdString();
        return probe;
    }

    // Loads name in this process.
    Found load(const QString& name) {
        recorder_.boxes.clear();
        SetMarker(-1);
        Found f;
        f.loaded = Load(name + QStringLiteral("\\main.qz"));
        if (f.loaded) {
            f.marker = lMoney(0);
            f.cityMarker = CityMarker();
        } else if (!recorder_.boxes.empty()) {
            f.why = recorder_.boxes.back().prompt;
        }
        recorder_.boxes.clear();
        return f;
    }

    // The hidden entries of the Saves folder.
    QStringList hidden() const {
        QStringList found;
        for (const QString& e :
             QDir(saves()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (e.startsWith(QLatin1Char('.')))
                found << e;
        return found;
    }

    QTemporaryDir logs_;
};

// Reads a probe's lines into `into` up to one that starts with `prefix`, waiting until
// `until`; returns it, or nothing.
std::optional<std::string> ReadUpTo(Probe& probe, const char* prefix, std::vector<std::string>& into,
                                    Clock::time_point until) {
    while (auto l = probe.line(until)) {
        into.push_back(*l);
        if (StartsWith(*l, prefix))
            return l;
    }
    return std::nullopt;
}

// One process saves "g" over and over and is killed: at each step of its save in turn
// (it stops there until the kill comes, and its id then passes to a process that runs),
// then at moments of a seeded sequence, from right at its start to well into its second
// save. After each kill the name loads the game the process last reported saved, or the
// one it was writing; the next process's first save puts the leftovers in order, and no
// save fails.
TEST_F(SaveRace, AKilledProcessLeavesTheLastGameSavedOrTheOneItWrote) {
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging the folders" : "moving the folders one by one");
        QDir(saves()).removeRecursively();
        SetMarker(1);
        ASSERT_TRUE(Save("g\\main.qz"));
        long known = 1;
        long index = exchange ? 100 : 200;
        std::map<std::string, int> landed;

        // The processes that save are copies of one that serves them, so that a kill
        // costs no start of a program.
        const auto server = start(index, exchange, {"name=g", "steps=1", "serve=1"});
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadUpTo(*server, "ready", lines, Clock::now() + std::chrono::seconds(60)))
            << server->reap().toStdString();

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
