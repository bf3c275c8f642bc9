#pragma once
// Saves in real processes for the race tests: a probe process (save_probe/main.cpp) that
// saves and loads as the game does and prints what it did, what its lines tell, and a
// fixture that starts probes beside this process and loads what they saved.
#include "savedWorld.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace savedtest {

using Clock = std::chrono::steady_clock;

inline int MillisecondsLeft(Clock::time_point until) {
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

inline bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

inline long MarkerOf(const std::string& line) {
    return std::stol(line.substr(line.find(' ') + 1));
}

inline Account Tally(const std::vector<std::string>& lines) {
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
inline std::string KillPlace(const Account& a) {
    if (!a.pending)
        return a.saved.empty() ? "before its first save" : "between saves";
    return a.lastStep.empty() ? "before the first step" : "after " + a.lastStep;
}

inline std::string Join(const std::map<std::string, int>& counts) {
    std::string text;
    for (const auto& [what, n] : counts)
        text += (text.empty() ? "" : ", ") + what + ": " + std::to_string(n);
    return text;
}

// The hidden folders a stopped save may leave for `name`, of kind complete or replaced:
// a copy of a game that a load or a save beside it puts back while the name is free.
inline bool GameSetAsideFor(const QString& saves, const QString& name) {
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
inline pid_t ChildOf(const std::vector<std::string>& lines) {
    pid_t child = -1;
    for (const std::string& l : lines)
        if (StartsWith(l, "child "))
            child = static_cast<pid_t>(std::stol(l.substr(6)));
    return child;
}

// Renames the hidden folders process `from` left in saves to carry the id `to`, as after
// a restart that gave the id to another process; how many were renamed. The start the
// names carry is kept, but where `to` started in the same clock tick as `from` (a copy
// made by fork at once): that would name `to` itself, which runs.
inline int GiveIdToAnother(const QString& saves, pid_t from, pid_t to) {
    const QRegularExpression left(
        QStringLiteral("^(\\..+\\.(?:saving|complete|replaced)-)%1(?:\\.(\\d+))?(-\\d+)$").arg(from));
    const std::optional<qint64> startOfTo = ProcessStartTime(to);
    int renamed = 0;
    for (const QString& entry : QDir(saves).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (const auto m = left.match(entry); m.hasMatch()) {
            QString start;
            if (m.hasCaptured(2)) {
                const qint64 s = m.captured(2).toLongLong();
                start = QStringLiteral(".%1").arg(startOfTo && *startOfTo == s ? s + 1 : s);
            }
            const bool done =
                QDir(saves).rename(entry, m.captured(1) + QString::number(to) + start + m.captured(3));
            EXPECT_TRUE(done) << entry.toStdString();
            renamed += done ? 1 : 0;
        }
    return renamed;
}

// What the system tells of a process (/proc/<pid>/stat): the name of its program (15
// letters at most) and the fields after the name, from its state on; nothing where it
// cannot be read, as for a process that ended.
struct ProcessStat {
    QByteArray name;
    QList<QByteArray> fields;
};
inline std::optional<ProcessStat> ReadProcessStat(const QString& pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const QByteArray text = stat.readAll();
    const qsizetype open = text.indexOf('('), close = text.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    ProcessStat s{text.mid(open + 1, close - open - 1), text.mid(close + 2).split(' ')};
    if (s.fields.size() < 2)
        return std::nullopt;
    return s;
}

// Waits until process pid has stopped (a probe that said "hang" stops itself right after;
// a SIGCONT sent before would be lost); whether it did within `until`.
inline bool WaitUntilStopped(pid_t pid, Clock::time_point until) {
    for (;;) {
        const std::optional<ProcessStat> stat = ReadProcessStat(QString::number(pid));
        if (!stat)
            return false;
        if (stat->fields[0] == "T" || stat->fields[0] == "t")
            return true;
        if (MillisecondsLeft(until) == 0)
            return false;
        ::usleep(1000);
    }
}

// The command line before a probe's that starts it in a pid namespace of its own, where
// ids mean other processes than here. It runs under a shell, so that it is not the
// namespace's first process, which takes no signal it does not handle; the namespace
// ends with unshare.
inline QStringList PidNamespaceWrapper() {
    return {QStringLiteral("/usr/bin/unshare"),
            QStringLiteral("--pid"),
            QStringLiteral("--fork"),
            QStringLiteral("--mount-proc"),
            QStringLiteral("--kill-child"),
            QStringLiteral("/bin/sh"),
            QStringLiteral("-c"),
            QStringLiteral("\"$0\" \"$@\"")};
}

// The probe process below a wrapper's process (PidNamespaceWrapper): the descendant of
// `wrapper` that runs the probe's program, as this pid namespace numbers it, so that a
// test can stop and wake it; 0 where there is none.
inline pid_t ProbeBelow(pid_t wrapper) {
    std::map<pid_t, pid_t> parentOf;
    std::vector<pid_t> probes;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = static_cast<pid_t>(entry.toLong(&number));
        const std::optional<ProcessStat> stat = number ? ReadProcessStat(entry) : std::nullopt;
        if (!stat)
            continue;
        parentOf[pid] = static_cast<pid_t>(stat->fields[1].toLong());
        if (stat->name == QByteArrayLiteral("game_save_probe"))
            probes.push_back(pid);
    }
    for (const pid_t probe : probes)
        for (pid_t p = probe; parentOf.count(p) && p > 1; p = parentOf[p])
            if (parentOf[p] == wrapper)
                return probe;
    return 0;
}

// Whether this system lets a process have a pid namespace of its own.
inline bool PidNamespacesAllowed() {
    const QStringList wrapper = PidNamespaceWrapper();
    return QProcess::execute(wrapper.front(), wrapper.mid(1, 4) + QStringList{QStringLiteral("/bin/true")}) ==
           0;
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

inline std::ostream& operator<<(std::ostream& out, const Found& f) {
    if (!f.loaded)
        return out << "not loaded: " << f.why.toStdString();
    return out << "game " << f.marker << " (first planet's file: " << f.cityMarker << ")";
}

// Reads a probe's lines into `into` up to one that starts with `prefix`, waiting until
// `until`; returns it, or nothing.
inline std::optional<std::string> ReadUpTo(Probe& probe, const char* prefix, std::vector<std::string>& into,
                                           Clock::time_point until) {
    while (auto l = probe.line(until)) {
        into.push_back(*l);
        if (StartsWith(*l, prefix))
            return l;
    }
    return std::nullopt;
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

    // Starts a probe; through `wrapper` (a program and its arguments, the probe's
    // command line after them), it is started by that program, whose child it is.
    std::unique_ptr<Probe> start(long index, bool exchange, const QStringList& more,
                                 const QStringList& wrapper = {}) {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/game_save_probe");
        QStringList args{QStringLiteral("folder=") + folder_.path(),
                         QStringLiteral("parent=%1").arg(wrapper.isEmpty() ? ::getpid() : 0),
                         QStringLiteral("index=%1").arg(index),
                         QStringLiteral("exchange=%1").arg(exchange ? 1 : 0)};
        args << more;
        if (!wrapper.isEmpty())
            args = wrapper.mid(1) + QStringList{program} + args;
        auto probe = std::make_unique<Probe>(wrapper.isEmpty() ? program : wrapper.front(), args,
                                             logs_.filePath(QStringLiteral("probe-%1.err").arg(index)));
        EXPECT_TRUE(probe->startError().isEmpty()) << probe->startError().toStdString();
        return probe;
    }

    // Starts over with "g" saved here (marker 1) and a probe that serves copies of itself
    // that save "g" (save_probe/main.cpp), once it is ready: the processes that save are
    // copies of one, so that a kill costs no start of a program.
    void serveSavesOfG(long index, bool exchange, const QStringList& more, std::unique_ptr<Probe>& server) {
        QDir(saves()).removeRecursively();
        SetMarker(1);
        ASSERT_TRUE(Save("g\\main.qz"));
        server = start(index, exchange, QStringList{"name=g", "steps=1", "serve=1"} + more);
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadUpTo(*server, "ready", lines, Clock::now() + std::chrono::seconds(60)))
            << server->reap().toStdString();
    }

    // Waits for the end of a probe that saves once (saves=1): it ends well, shows no
    // message and reports that save done. The save's marker, or -1.
    long oneSaveDone(Probe& probe) {
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadUpTo(probe, "done", lines, Clock::now() + std::chrono::seconds(60)))
            << probe.reap().toStdString();
        EXPECT_TRUE(probe.reap().isEmpty()) << probe.reap().toStdString();
        const Account a = Tally(probe.lines());
        EXPECT_TRUE(a.boxes.empty()) << (a.boxes.empty() ? std::string() : a.boxes.front());
        EXPECT_EQ(a.saved.size(), 1u);
        return a.saved.size() == 1 ? a.saved.front() : -1;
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

} // namespace savedtest
