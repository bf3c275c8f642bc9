// A process that saves one name over and over, as the game does, until it is killed:
// the race tests run several beside each other and kill them at any moment. Each save
// carries its own marker (index * 1000000 + count, SetMarker), so that what a load
// finds tells whose save it was. Arguments, key=value:
//   folder=<path>  the program folder (its Saves folder is shared with the other probes)
//   parent=<pid>   the test process: the probe ends when it does
//   index=<n>      the probe's number, the high part of its markers
//   name=<name>    the name it saves, "<name>\main.qz" (none: it only loads)
//   command=1      saves through the main window's save command instead, into a new
//                  folder of Saves named by the (fixed) time
//   load=<a,b>     names it loads after each save
//   exchange=0     commits as on a file system without the exchange of two folders
//   steps=1        prints each step of a save as it is reached
//   pause=<us>     sleeps that long at each step, so that the short windows between
//                  the folder moves are a place for a kill too
//   hang=<n>       stops (SIGSTOP) at the n-th step it reaches, to be killed there or
//                  to go on once it is sent SIGCONT
//   hangat=<step>  stops at the first step of that name ("moved aside"), likewise
//   as=<process>   names its hidden folders with that in place of its id and start, as
//                  a process that the others see as another, or as none, does
//   go=1           waits for a line on its input before its first save
//   saves=<n>      ends after n saves, printing "done"
//   seconds=<n>    ends by itself after that long (default 60) should nobody kill it
//   serve=1        builds the world once, then for each line "save <index> <hang>
//                  <pause>" on its input starts a copy of itself (fork) that saves as
//                  above, and for each line "kill" kills that copy and waits for its
//                  end: many kills without the cost of starting a program each time
// It prints one line per event, written at once: "ready", "saving <m>", "step <name>",
// "saved <m>", "failed <m>", "loaded <name> <m> <city m>", "loadfailed <name> <why>",
// "box <prompt>", "hang <step>", "done"; serving, "child <pid>" and "ended <how>".
#include "../builtWorld.h"

#include "game/screens/main/frmMDI.h"
#include "game/startup/saveFolder.h"
#include "game/startup/savedGame.h"
#include "game/world/clsNamesList.h"
#include "platform/files/seqfile.h"
#include "platform/ui/application.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"

#include <QAction>
#include <QCoreApplication>
#include <QMap>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// One line, in one write: the test reads what came before a kill, and nothing of a
// line is held back in a buffer the kill would lose.
void say(const QString& line) {
    QByteArray out = line.toUtf8();
    out.replace('\r', ' ').replace('\n', ' ');
    out += '\n';
    const char* p = out.constData();
    qsizetype left = out.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ::_exit(5);
        p += n;
        left -= n;
    }
}

void sleepMicroseconds(long us) {
    timespec t{us / 1000000, (us % 1000000) * 1000};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// Ends with the process that started it, and after `seconds` at most.
void bindLife(pid_t parent, unsigned seconds) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (parent > 0 && ::getppid() != parent)
        ::_exit(4);
    ::alarm(seconds);
}

ui::Recorder* s_recorder = nullptr;

struct Saving {
    QString name;
    QStringList loads;
    long index = 0;
    bool steps = false;
    long pause = 0;
    int hang = 0;
    QString hangAt;
    long saves = 0;
    QString as;
    bool command = false;
};

// One save as the player's File, Save does it: whether it was done, which it was when
// it showed no message.
bool saveByCommand() {
    const size_t before = s_recorder->boxes.size();
    frmMDI->menuItem(QStringLiteral("speichern"))->trigger();
    return s_recorder->boxes.size() == before;
}

[[noreturn]] void saveOverAndOver(const Saving& s, bool exchange) {
    using namespace modMain;
    int reached = 0;
    bool hungAt = false;
    SaveSeams seams;
    seams.exchange = exchange;
    seams.step = [&](const QString& step) {
        if (s.steps)
            say(QStringLiteral("step ") + step);
        if (++reached == s.hang || (step == s.hangAt && !std::exchange(hungAt, true))) {
            say(QStringLiteral("hang ") + step);
            ::raise(SIGSTOP);
        }
        if (s.pause > 0)
            sleepMicroseconds(s.pause);
    };
    seams.process = s.as;
    SetSaveSeamsForTests(seams);
    for (long count = 1; count < 1000000; ++count) {
        if (s.saves > 0 && count > s.saves) {
            say(QStringLiteral("done"));
            ::_exit(0);
        }
        if (!s.name.isEmpty() || s.command) {
            const long marker = s.index * 1000000 + count;
            savedtest::SetMarker(marker);
            say(QStringLiteral("saving %1").arg(marker));
            const bool saved = s.command ? saveByCommand() : Save(s.name + QStringLiteral("\\main.qz"));
            say(QStringLiteral("%1 %2")
                    .arg(saved ? QStringLiteral("saved") : QStringLiteral("failed"))
                    .arg(marker));
        }
        for (const QString& load : s.loads) {
            if (Load(load + QStringLiteral("\\main.qz")))
                say(QStringLiteral("loaded %1 %2 %3").arg(load).arg(lMoney(0)).arg(savedtest::CityMarker()));
            else
                say(QStringLiteral("loadfailed %1 %2")
                        .arg(load, s_recorder->boxes.empty() ? QString() : s_recorder->boxes.back().prompt));
        }
    }
    ::_exit(3);
}

} // namespace

int main(int argc, char** argv) {
    QMap<QString, QString> args;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return 2;
        args.insert(a.left(eq), a.mid(eq + 1));
    }
    const unsigned seconds = args.value(QStringLiteral("seconds"), QStringLiteral("60")).toUInt();
    bindLife(static_cast<pid_t>(args.value(QStringLiteral("parent")).toLong()), seconds);
    if (!args.contains(QStringLiteral("folder")))
        return 2;

    // The save command lives in the main window: only it needs the widgets.
    const bool command = args.value(QStringLiteral("command")) == QLatin1String("1");
    std::unique_ptr<QCoreApplication> app = command ? std::make_unique<ui::Application>(argc, argv)
                                                    : std::make_unique<QCoreApplication>(argc, argv);
    ui::Recorder recorder;
    recorder.onBox = [](const ui::Recorder::Box& box) { say(QStringLiteral("box ") + box.prompt); };
    s_recorder = &recorder;

    // The world of the saved-game tests (SavedGame), built as they build it.
    using namespace modMain;
    ResetGameState();
    vb::SetProgramFolder(args.value(QStringLiteral("folder")));
    vb::SetFixedNow(vb::DateSerial(2026, 12, 12) + 0.5);
    for (int i = 0; i < iNameListCount; ++i) {
        NameLists(i) = std::make_shared<clsNamesList>();
        NameLists(i)->Generieren(vb::ProgramFolder() + NameListFile(i));
    }
    iAktuelleFarbe = 1;
    savedtest::BuildWorld(1, 9);
    savedtest::Populate(1);

    Saving saving;
    saving.name = args.value(QStringLiteral("name"));
    saving.loads = args.value(QStringLiteral("load")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    saving.index = args.value(QStringLiteral("index")).toLong();
    saving.steps = args.value(QStringLiteral("steps")) == QLatin1String("1");
    saving.pause = args.value(QStringLiteral("pause")).toLong();
    saving.hang = args.value(QStringLiteral("hang")).toInt();
    saving.hangAt = args.value(QStringLiteral("hangat"));
    saving.saves = args.value(QStringLiteral("saves")).toLong();
    saving.as = args.value(QStringLiteral("as"));
    saving.command = command;
    const bool exchange = args.value(QStringLiteral("exchange")) != QLatin1String("0");
    if (saving.name.isEmpty() && saving.loads.isEmpty() && !saving.command)
        return 2;
    say(QStringLiteral("ready"));
    if (args.value(QStringLiteral("go")) == QLatin1String("1")) {
        char* line = nullptr;
        size_t size = 0;
        const bool go = ::getline(&line, &size, stdin) > 0;
        std::free(line);
        if (!go)
            return 0;
    }
    if (args.value(QStringLiteral("serve")) != QLatin1String("1"))
        saveOverAndOver(saving, exchange);

    pid_t child = -1;
    auto end = [&] {
        if (child <= 0)
            return;
        ::kill(child, SIGKILL);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        child = -1;
        say(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? QStringLiteral("ended killed")
            : WIFSIGNALED(status) ? QStringLiteral("ended by signal %1").arg(WTERMSIG(status))
                                  : QStringLiteral("ended with %1").arg(WEXITSTATUS(status)));
    };
    const pid_t server = ::getpid();
    char* line = nullptr;
    size_t size = 0;
    while (::getline(&line, &size, stdin) > 0) {
        long index = 0, pause = 0;
        int hang = 0;
        if (std::sscanf(line, "save %ld %d %ld", &index, &hang, &pause) == 3) {
            end();
            std::fflush(stdout);
            child = ::fork();
            if (child == 0) {
                bindLife(server, seconds);
                ::close(STDIN_FILENO);
                saving.index = index;
                saving.hang = hang;
                saving.pause = pause;
                saveOverAndOver(saving, exchange);
            }
            say(child > 0 ? QStringLiteral("child %1").arg(child) : QStringLiteral("nochild"));
        } else if (std::string(line) == "kill\n") {
            end();
        }
    }
    std::free(line);
    end();
    return 0;
}
