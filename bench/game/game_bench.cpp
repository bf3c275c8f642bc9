// Whole games through the main window's next-turn command, as a player sees them: a
// new game of computer colours only, the map opened, the display switched on or off
// through the Silent menu, then Next. Without a hot-seat colour one Next plays round
// after round; the end-of-game question that closes every round is answered Cancel
// until the wanted round, then OK. Each configuration runs in a process of its own,
// so its peak memory is its own.
//
//   bin/game_bench                                  the default selection
//   bin/game_bench --planets 30 --colours 6 --strength 8 --start dusk --display off
//   bin/game_bench --planets 1,10,30 --colours 2,4,7 --strength 1,4,8
//                  (continued) --start settler,dusk --display off,on --rounds 200 --repeat 3
//
// Reported per configuration (min / median / max over the repeats): the work time of
// rounds 1, 50, 100 and 200 (the game's own pauses are counted, not waited for), the
// pauses asked for, the peak resident memory, the records in use at the end, the time
// of one month change of the grown world, and every message box by its text. With
// --memory-at 200,300,400 also the resident memory, the peak so far and the records in
// use at the end of those rounds (by default at the rounds whose times are reported):
// memory that keeps growing while the records do not is held by something else. A game
// whose resident memory passes --max-mb ends at the end of that round. With --loop
// direct the computer's turns and the main window's month change are called one
// after the other instead, without the planet screen (the display is off).
#include "game/rules/modAI_turn.h"
#include "game/screens/main/frmMDI.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/startup/savedGame.h"
#include "game/world/clsPlanet.h"
#include "game/world/monthTurn.h"
#include "platform/files/seqfile.h"
#include "platform/ui/application.h"
#include "platform/ui/services.h"
#include "platform/vb/guard.h"
#include "platform/vb/runtime.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace modMain;

namespace {

using Clock = std::chrono::steady_clock;

const QString kEndOfGame = QStringLiteral("There are no hot seat players involved.");

struct Config {
    int planets = 30;
    int colours = 6;
    int strength = 8;
    bool dusk = true;
    bool display = false;
    int rounds = 200;
    std::uint32_t seed = 20261212;
    int maxMB = 6000;
    bool direct = false;
    std::vector<int> memoryAt; // empty: the rounds whose times are reported

    QString name() const {
        return QStringLiteral("%1 planets, %2 colours of strength %3, %4 start, %5")
            .arg(planets)
            .arg(colours)
            .arg(strength)
            .arg(dusk ? QStringLiteral("dusk") : QStringLiteral("settler"))
            .arg((direct    ? QStringLiteral("turns called directly")
                  : display ? QStringLiteral("display on")
                            : QStringLiteral("display off")));
    }
    QStringList arguments() const {
        QStringList out;
        out << QStringLiteral("--planets") << QString::number(planets);
        out << QStringLiteral("--colours") << QString::number(colours);
        out << QStringLiteral("--strength") << QString::number(strength);
        out << QStringLiteral("--start") << (dusk ? QStringLiteral("dusk") : QStringLiteral("settler"));
        out << QStringLiteral("--display") << (display ? QStringLiteral("on") : QStringLiteral("off"));
        out << QStringLiteral("--rounds") << QString::number(rounds);
        out << QStringLiteral("--seed") << QString::number(seed);
        out << QStringLiteral("--max-mb") << QString::number(maxMB);
        out << QStringLiteral("--loop") << (direct ? QStringLiteral("direct") : QStringLiteral("menu"));
        if (!memoryAt.empty()) {
            QStringList rounds;
            for (int r : memoryAt)
                rounds << QString::number(r);
            out << QStringLiteral("--memory-at") << rounds.join(QLatin1Char(','));
        }
        return out;
    }
};

// The rounds whose times are reported.
std::vector<int> Checkpoints(int rounds) {
    std::vector<int> out;
    for (int r : {1, 50, 100, 200})
        if (r <= rounds)
            out.push_back(r);
    if (out.empty() || out.back() != rounds)
        out.push_back(rounds);
    return out;
}

// The rounds whose memory is reported.
std::vector<int> MemoryCheckpoints(const Config& c) {
    if (c.memoryAt.empty())
        return Checkpoints(c.rounds);
    std::vector<int> out;
    for (int r : c.memoryAt)
        if (r >= 1 && r <= c.rounds)
            out.push_back(r);
    return out;
}

// A field of /proc/self/status in kB: "VmHWM:" the peak resident memory, "VmRSS:"
// the present one.
long StatusKB(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray name(field);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Records in use on every location.
int RecordsInUse(int& largest) {
    int total = 0;
    largest = 0;
    for (int ort = 1; ort <= 2 * iPlanetenAnzahl; ++ort) {
        const clsPlanet& p = *Planeten(ort);
        const int used = p.iPlanetobjekteCounterMax() - p.iFreeIndexCount();
        total += used;
        largest = std::max(largest, used);
    }
    return total;
}

// Memory and records at the end of one round.
struct MemoryAt {
    int round;
    long residentKB;
    long peakKB;
    int records;
};

// Answers every message box at once and counts it by its text; marks the end of each
// round at the end-of-game question.
class CountingServices : public ui::Services {
public:
    int msgBox(const QString& prompt, int buttons, const QString&) override {
        if (prompt == kEndOfGame) {
            const auto now = Clock::now();
            roundMs.push_back(std::chrono::duration<double, std::milli>(now - roundStart).count());
            roundStart = now;
            const int round = static_cast<int>(roundMs.size());
            const bool progress = qEnvironmentVariableIsSet("ZARNITH_BENCH_PROGRESS");
            if (progress || std::find(memoryAt.begin(), memoryAt.end(), round) != memoryAt.end()) {
                int largest = 0;
                const MemoryAt m{round, StatusKB("VmRSS:"), StatusKB("VmHWM:"), RecordsInUse(largest)};
                if (std::find(memoryAt.begin(), memoryAt.end(), round) != memoryAt.end())
                    memory.push_back(m);
                // ZARNITH_BENCH_PROGRESS=1 follows a long game round by round.
                if (progress)
                    std::fprintf(stderr, "round %d: %.1f ms, %ld MB, %d records\n", round, roundMs.back(),
                                 m.residentKB / 1024, m.records);
            }
            // A game that outgrows the memory it may use ends here, before the
            // machine runs out.
            if (StatusKB("VmRSS:") > maxMB * 1024L)
                stoppedForMemory = true;
            return static_cast<int>(roundMs.size()) >= rounds || stoppedForMemory ? ui::vbOK : ui::vbCancel;
        }
        boxes[prompt] += 1;
        if (firstBoxRound == 0)
            firstBoxRound = static_cast<int>(roundMs.size()) + 1;
        switch (buttons & 7) {
        case ui::vbAbortRetryIgnore:
            return ui::vbAbort;
        case ui::vbYesNoCancel:
        case ui::vbYesNo:
            return ui::vbYes;
        case ui::vbRetryCancel:
            return ui::vbRetry;
        default:
            return ui::vbOK;
        }
    }
    void sleep(int milliseconds) override {
        pauses += 1;
        pausedMs += milliseconds;
    }
    QString browseForFolder(const QString&, const QString&) override { return {}; }
    bool startProgram(const QString&) override { return false; }
    void exitApplication(int) override {}

    int rounds = 0;
    long maxMB = 0;
    std::vector<int> memoryAt;
    std::vector<MemoryAt> memory;
    bool stoppedForMemory = false;
    int firstBoxRound = 0; // the round of the first message box, 0 = none
    Clock::time_point roundStart;
    std::vector<double> roundMs;
    std::map<QString, long> boxes;
    long pauses = 0;
    long long pausedMs = 0;
};

// A new game as the settings dialog's OK starts it, with the configuration's choices.
void NewConfiguredGame(const Config& c) {
    iPlanetenAnzahl = c.planets;
    iNebelMax = 10;
    iErsterOrbit = iPlanetenAnzahl + 1;
    bDusk = c.dusk;
    for (int colour = 1; colour <= 7; ++colour)
        bytePlayerKind(colour - 1) = colour <= c.colours ? c.strength : byteNotIncluded;
    vb::SetRndState(c.seed);
    frmMDI->StartNewGame();
}

// A digest of the game as saved, with the generator's state: two runs that played
// alike give the same.
QString WorldDigest() {
    const QString name = QStringLiteral("game_bench-%1").arg(QCoreApplication::applicationPid());
    if (!Save(name + QStringLiteral("\\main.qz")))
        return QStringLiteral("none");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDir dir(QDir(SavesFolder()).filePath(name));
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        if (f.open(QIODevice::ReadOnly)) {
            hash.addData(file.toUtf8());
            hash.addData(f.readAll());
        }
    }
    hash.addData(QByteArray::number(vb::RndState()));
    dir.removeRecursively();
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// One configuration in this process; prints one line of "key=value" fields.
int RunOne(const Config& c, bool recordsPerPlanet) {
    CountingServices services;
    ui::setServices(&services);
    vb::SetFixedNow(vb::DateSerial(2026, 12, 12) + 0.25);
    modMain::main();
    NewConfiguredGame(c);

    services.rounds = c.rounds;
    services.maxMB = c.maxMB;
    services.memoryAt = MemoryCheckpoints(c);
    Clock::time_point start;
    if (c.direct) {
        // The computer's turns and the month change called one after the other,
        // without the planet screen: what the rules cost alone.
        bDisplay = false;
        services.roundStart = start = Clock::now();
        while (!frmMDI->bEnded()) {
            for (int colour = 1; colour <= 7; ++colour) {
                if (bytePlayerKind(colour - 1) == byteNotIncluded)
                    continue;
                iAktuelleFarbe = colour;
                bHumanTurn = false;
                vb::Guard([colour] { modAI::AI(vb::Integer(colour)); });
                bHumanTurn = true;
            }
            vb::Guard([] { frmMDI->TurnOver(); });
        }
    } else {
        // The player opens the map, then chooses whether to watch the computer's moves.
        frmMDI->menuItem(QStringLiteral("karte"))->trigger();
        if (bDisplay != c.display)
            frmMDI->menuItem(QStringLiteral("Silent"))->trigger();
        services.roundStart = start = Clock::now();
        frmMDI->menuItem(QString::fromUtf8("nächster"))->trigger();
    }
    const double totalMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    int largest = 0;
    const int records = RecordsInUse(largest);
    const QString digest = WorldDigest();
    // The month change of the grown world, timed alone.
    std::vector<double> months;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        world::MonthTurnWorld();
        months.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(months.begin(), months.end());

    std::printf("RESULT rounds=%zu total_ms=%.1f", services.roundMs.size(), totalMs);
    for (int r : Checkpoints(c.rounds))
        if (r <= static_cast<int>(services.roundMs.size()))
            std::printf(" r%d_ms=%.2f", r, services.roundMs[r - 1]);
    std::printf(" pauses=%ld paused_ms=%lld peak_mb=%.1f records=%d largest=%d month_ms=%.3f",
                services.pauses, services.pausedMs, StatusKB("VmHWM:") / 1024.0, records, largest,
                months[months.size() / 2]);
    for (const MemoryAt& m : services.memory)
        std::printf(" r%d_mb=%.1f r%d_peak_mb=%.1f r%d_records=%d", m.round, m.residentKB / 1024.0, m.round,
                    m.peakKB / 1024.0, m.round, m.records);
    std::printf(" digest=%s", qPrintable(digest));
    if (services.firstBoxRound != 0)
        std::printf(" first_box_round=%d", services.firstBoxRound);
    if (services.stoppedForMemory)
        std::printf(" stopped_for_memory=1");
    std::printf("\n");
    for (const auto& [text, n] : services.boxes)
        std::printf("BOX %ld %s\n", n, qPrintable(QString(text).replace(QStringLiteral("\r\n"), " / ")));
    if (recordsPerPlanet) {
        for (int p = 1; p <= iPlanetenAnzahl; ++p) {
            const clsPlanet& planet = *Planeten(p);
            const clsPlanet& orbit = *Planeten(iErsterOrbit - 1 + p);
            std::printf("PLANET %d side=%d records=%d orbit_records=%d\n", p, planet.iPlanetgroesse().value(),
                        planet.iPlanetobjekteCounterMax() - planet.iFreeIndexCount(),
                        orbit.iPlanetobjekteCounterMax() - orbit.iFreeIndexCount());
        }
    }
    std::fflush(stdout);
    ui::setServices(nullptr);
    return 0;
}

// ---- The selection and the report ----

struct Run {
    std::map<std::string, double> values;
    QString digest;
    std::map<QString, long> boxes;
    QStringList planets;
};

Run Parse(const QString& output) {
    Run run;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("RESULT "))) {
            for (const QString& field : line.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const int eq = field.indexOf(QLatin1Char('='));
                if (field.left(eq) == QStringLiteral("digest"))
                    run.digest = field.mid(eq + 1);
                else
                    run.values[field.left(eq).toStdString()] = field.mid(eq + 1).toDouble();
            }
        } else if (line.startsWith(QStringLiteral("BOX "))) {
            const QString rest = line.mid(4);
            const int sp = rest.indexOf(QLatin1Char(' '));
            run.boxes[rest.mid(sp + 1)] += rest.left(sp).toLong();
        } else if (line.startsWith(QStringLiteral("PLANET "))) {
            run.planets << line;
        }
    }
    return run;
}

QString MinMedianMax(std::vector<double> v, int precision) {
    if (v.empty())
        return QStringLiteral("-");
    std::sort(v.begin(), v.end());
    const auto f = [precision](double d) { return QString::number(d, 'f', precision); };
    if (v.size() == 1)
        return f(v[0]);
    return f(v.front()) + QLatin1Char('/') + f(v[v.size() / 2]) + QLatin1Char('/') + f(v.back());
}

void Report(const Config& c, const std::vector<Run>& runs) {
    std::printf("%s, %d rounds, seed %u, %zu run(s)\n", qPrintable(c.name()), c.rounds, c.seed, runs.size());
    const auto column = [&](const std::string& key, int precision) {
        std::vector<double> v;
        for (const Run& r : runs)
            if (r.values.count(key))
                v.push_back(r.values.at(key));
        return MinMedianMax(v, precision);
    };
    QString rounds;
    for (int r : Checkpoints(c.rounds))
        rounds += QStringLiteral("  round %1: %2 ms")
                      .arg(r)
                      .arg(column(QStringLiteral("r%1_ms").arg(r).toStdString(), 2));
    std::printf("  rounds played: %s%s\n %s\n", qPrintable(column("rounds", 0)),
                column("stopped_for_memory", 0) != QStringLiteral("-")
                    ? qPrintable(QStringLiteral(" (stopped at the memory limit of %1 MB)").arg(c.maxMB))
                    : "",
                qPrintable(rounds));
    std::printf("  whole game: %s ms   pauses asked: %s (%s ms)\n", qPrintable(column("total_ms", 0)),
                qPrintable(column("pauses", 0)), qPrintable(column("paused_ms", 0)));
    std::printf("  peak memory: %s MB   records in use: %s (largest location %s)   month change: %s ms\n",
                qPrintable(column("peak_mb", 1)), qPrintable(column("records", 0)),
                qPrintable(column("largest", 0)), qPrintable(column("month_ms", 3)));
    for (int r : MemoryCheckpoints(c)) {
        const auto key = [r](const char* what) {
            return QStringLiteral("r%1_%2").arg(r).arg(QLatin1String(what)).toStdString();
        };
        if (column(key("mb"), 1) != QStringLiteral("-"))
            std::printf("  memory at round %d: %s MB (peak so far %s MB)   records in use: %s\n", r,
                        qPrintable(column(key("mb"), 1)), qPrintable(column(key("peak_mb"), 1)),
                        qPrintable(column(key("records"), 0)));
    }
    QStringList digests;
    for (const Run& r : runs)
        if (!digests.contains(r.digest))
            digests << r.digest;
    std::printf("  world at the end: %s\n", qPrintable(digests.join(QStringLiteral(" / "))));
    std::map<QString, std::vector<double>> boxes;
    for (const Run& r : runs)
        for (const auto& [text, n] : r.boxes)
            boxes[text].push_back(static_cast<double>(n));
    if (boxes.empty())
        std::printf("  message boxes: none\n");
    else
        std::printf("  first message box in round %s\n", qPrintable(column("first_box_round", 0)));
    for (auto& [text, counts] : boxes) {
        counts.resize(runs.size(), 0.0);
        std::printf("  message box %s x \"%s\"\n", qPrintable(MinMedianMax(counts, 0)), qPrintable(text));
    }
    if (!runs.empty())
        for (const QString& line : runs.front().planets)
            std::printf("  %s\n", qPrintable(line));
    std::fflush(stdout);
}

std::vector<int> Numbers(const QString& list) {
    std::vector<int> out;
    for (const QString& s : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.push_back(s.toInt());
    return out;
}

std::vector<bool> Choices(const QString& list, const QString& yes) {
    std::vector<bool> out;
    for (const QString& s : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.push_back(s == yes);
    return out;
}

int Usage() {
    std::fprintf(stderr, "usage: game_bench [--planets 1,10,30] [--colours 2,4,7] [--strength 1,4,8]\n"
                         "                  [--start settler,dusk] [--display off,on] [--rounds 200]\n"
                         "                  [--seed N] [--repeat N] [--max-mb 6000] [--loop menu|direct]\n"
                         "                  [--memory-at 200,300,400] [--records] [--one]\n"
                         "Without choices: 30 planets, 6 colours of strength 8, dusk start, display off.\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    // The options are the harness's own: "--display" would name the X display to Qt.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    int qtArgc = 1;
    ui::Application app(qtArgc, argv);

    QString planets = QStringLiteral("30"), colours = QStringLiteral("6"), strength = QStringLiteral("8");
    QString start = QStringLiteral("dusk"), display = QStringLiteral("off");
    int rounds = 200, repeat = 1, maxMB = 6000;
    bool direct = false;
    std::uint32_t seed = 20261212;
    bool one = false, records = false;
    std::vector<int> memoryAt;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QStringLiteral("--one"))
            one = true;
        else if (a == QStringLiteral("--records"))
            records = true;
        else if (value.isEmpty())
            return Usage();
        else if (a == QStringLiteral("--planets"))
            planets = value, ++i;
        else if (a == QStringLiteral("--colours"))
            colours = value, ++i;
        else if (a == QStringLiteral("--strength"))
            strength = value, ++i;
        else if (a == QStringLiteral("--start"))
            start = value, ++i;
        else if (a == QStringLiteral("--display"))
            display = value, ++i;
        else if (a == QStringLiteral("--rounds"))
            rounds = value.toInt(), ++i;
        else if (a == QStringLiteral("--seed"))
            seed = value.toUInt(), ++i;
        else if (a == QStringLiteral("--loop"))
            direct = value == QStringLiteral("direct"), ++i;
        else if (a == QStringLiteral("--max-mb"))
            maxMB = value.toInt(), ++i;
        else if (a == QStringLiteral("--memory-at"))
            memoryAt = Numbers(value), ++i;
        else if (a == QStringLiteral("--repeat"))
            repeat = std::max(1, value.toInt()), ++i;
        else
            return Usage();
    }

    std::vector<Config> configs;
    for (int p : Numbers(planets))
        for (int c : Numbers(colours))
            for (int s : Numbers(strength))
                for (bool d : Choices(start, QStringLiteral("dusk")))
                    for (bool shown : Choices(display, QStringLiteral("on"))) {
                        if (p < 1 || p > 30 || c < 1 || c > 7 || s < 1 || s > 8 || rounds < 1)
                            return Usage();
                        configs.push_back(
                            Config{p, c, s, d, shown && !direct, rounds, seed, maxMB, direct, memoryAt});
                    }
    if (configs.empty())
        return Usage();

    if (one) {
        if (configs.size() != 1)
            return Usage();
        return RunOne(configs.front(), records);
    }

    // Each run in a fresh process of its own.
    for (const Config& c : configs) {
        std::vector<Run> runs;
        for (int k = 0; k < repeat; ++k) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList childArgs = c.arguments();
            childArgs << QStringLiteral("--one");
            if (records)
                childArgs << QStringLiteral("--records");
            child.start(QCoreApplication::applicationFilePath(), childArgs);
            if (!child.waitForFinished(-1) || child.exitCode() != 0) {
                std::fprintf(stderr, "%s: the run failed\n", qPrintable(c.name()));
                continue;
            }
            runs.push_back(Parse(QString::fromLocal8Bit(child.readAllStandardOutput())));
        }
        Report(c, runs);
    }
    return 0;
}
