// The world's costs on the largest world: 30 planets of side 30, the test scenario on
// several of them, cities and trade stations everywhere, every city fully worked and
// every stock filled. A new game, one month change of the world, and saving and
// loading the whole game, against writing and reading the same bytes plainly.
#include "game/rules/modAnalysis.h"
#include "game/startup/gameTest.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/startup/savedGame.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsNamesList.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"
#include "game/world/clssCities.h"
#include "game/world/clssTradeStations.h"
#include "game/world/monthTurn.h"
#include "platform/files/seqfile.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"
#include "tests/game/startup/saved/builtWorld.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace modMain;

namespace {

// Points at the temporary folder that main keeps alive for the whole run; it is set before any
// benchmark starts.
QTemporaryDir* g_folder = nullptr;

// Writes, for each name list, a file of 40 lines "Name <list>-<n>" ended by CR LF under the
// program folder, then builds the list from that file. Since main points the program folder at a
// temporary folder, every run starts from the same lists.
void NameListsFromFixtures() {
    for (int i = 0; i < iNameListCount; ++i) {
        const QString path = vb::NativePath(vb::ProgramFolder() + NameListFile(i));
        // The list file may lie in a subfolder of the program folder, which must exist before the
        // file can be opened for writing.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (int n = 1; n <= 40; ++n)
            f.write("Name " + QByteArray::number(i) + "-" + QByteArray::number(n) + "\r\n");
        f.close();
        NameLists(i) = std::make_shared<clsNamesList>();
        NameLists(i)->Generieren(vb::ProgramFolder() + NameListFile(i));
    }
}

// The state every benchmark starts from: a reset game, fresh name lists, players 0 to 6 all of the
// hot-seat kind, and colour 1 as the current one.
void FreshState() {
    ResetGameState();
    NameListsFromFixtures();
    for (int c = 0; c <= 6; ++c)
        bytePlayerKind(c) = byteHotSeat;
    iAktuelleFarbe = 1;
}

// The largest world: every planet of side 30.
void BuildLargestWorld() {
    FreshState();
    const int n = 30;
    savedtest::BuildWorld(n, 20261212, 30);
    // The test scenario on five planets.
    for (int p = 1; p <= 5; ++p) {
        // GameTest works on the place iAktuellerOrt names, so the scenario is placed on planets 1
        // to 5 in turn; the current place is put back to 1 afterwards.
        iAktuellerOrt = p;
        GameTest();
    }
    iAktuellerOrt = 1;
    // Cities and stations on a grid of every third field, alternating.
    for (int p = 1; p <= n; ++p) {
        clsPlanet& planet = *Planeten(p);
        int k = 0;
        // x and y run 2, 5, ..., 29, ten values each, so every planet gets 100 fields. k counts
        // them: even k is a city and odd k a station, and the colour cycles 1 to 7 (k = 8 gives
        // colour 2 and a city).
        for (int y = 2; y <= 29; y += 3)
            for (int x = 2; x <= 29; x += 3) {
                const int colour = 1 + (k % 7);
                const bool city = (k++ % 2) == 0;
                vb::Integer index = 0;
                planet.AddMm(modAnalysis::mmFill(colour, city ? otCity : otTradeStation, 0), x, y, index);
                // An index of 0 means nothing was placed on the field, and the field is left as it
                // is.
                if (index == 0)
                    continue;
                const QString key = QString::number(index.value());
                if (city) {
                    auto c = planet.cllCities.Item(key);
                    c->FirstHuman(otSettler);
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (dx || dy)
                                c->bAdditionalHuman(otFarmer + (dx + dy + 2) % 2, dx, dy);
                    for (int f = 0; f < 3; ++f)
                        c->bAdditionalHuman(otChocolateExpert, 0, 0);
                    for (int s = 1; s <= 6; ++s)
                        c->iStorage(s, 500);
                    for (int f = 0; f <= 2; ++f) {
                        c->iFactoryInputStorage(f, 400);
                        c->iFactoryResultStorage(f, 300);
                    }
                    c->iFoodStorage = 700;
                } else if (planet.cllTradeStations.Contains(key)) {
                    auto t = planet.cllTradeStations.Item(key);
                    for (int g = 1; g <= 19; ++g)
                        t->iImmo(g, 100 + 20 * g);
                    for (int u = 1; u <= 29; ++u)
                        t->iMobil(u, 50 + 10 * u);
                }
            }
    }
    // Called once every stock on every planet is filled.
    EconomySetHistory();
}

// Sums the sizes of the files directly in folder, without entering subfolders; when sizes is
// given, each file's name and size is appended to it as well.
qint64 FolderBytes(const QString& folder, std::vector<std::pair<QString, qint64>>* sizes = nullptr) {
    qint64 total = 0;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files)) {
        total += fi.size();
        if (sizes)
            sizes->emplace_back(fi.fileName(), fi.size());
    }
    return total;
}

// FreshState runs once, outside the timing. Each round sets the planet count to 30 and the first
// orbit to 31 before NewGame(10, 30), so every round starts a game of the same shape.
void BM_NewGame(benchmark::State& state) {
    FreshState();
    for (auto _ : state) {
        iPlanetenAnzahl = 30;
        iErsterOrbit = 31;
        NewGame(vb::Integer(10), vb::Integer(30));
    }
    // Reports 30 when the planet table was made and its first planet exists, and 0 otherwise.
    state.counters["planets"] = Planeten.isDimensioned() && Planeten(1) ? 30 : 0;
}

void BM_MonthChange(benchmark::State& state) {
    // The counts are taken before the timing; the rounds then change the same world month after
    // month, each working on the world the round before left.
    BuildLargestWorld();
    int cities = 0, stations = 0;
    for (int p = 1; p <= iPlanetenAnzahl; ++p) {
        cities += Planeten(p)->cllCities.Count();
        stations += Planeten(p)->cllTradeStations.Count();
    }
    for (auto _ : state)
        world::MonthTurnWorld();
    state.counters["cities"] = cities;
    state.counters["stations"] = stations;
}

void BM_Save(benchmark::State& state) {
    BuildLargestWorld();
    for (auto _ : state)
        if (!Save(QStringLiteral("bench\\main.qz")))
            state.SkipWithError("save failed");
    // Counts the bytes of the files the last round left in the bench subfolder of the saves
    // folder.
    state.counters["bytes"] = static_cast<double>(FolderBytes(SavesFolder() + "/bench"));
}

void BM_Load(benchmark::State& state) {
    BuildLargestWorld();
    // The game is saved once, outside the timing, so every round loads the same files.
    Save(QStringLiteral("bench\\main.qz"));
    for (auto _ : state)
        if (!Load(QStringLiteral("bench\\main.qz")))
            state.SkipWithError("load failed");
}

// The parts of a load: the planet files alone.
void BM_LoadPlanetFiles(benchmark::State& state) {
    BuildLargestWorld();
    Save(QStringLiteral("bench\\main.qz"));
    for (auto _ : state)
        for (int i = 1; i <= 2 * iPlanetenAnzahl; ++i) {
            clsPlanet p;
            QString error;
            p.load(QStringLiteral("bench/Planet %1.qz").arg(i, 2, 10, QLatin1Char('0')), error);
        }
}

void BM_SavePlanetFiles(benchmark::State& state) {
    BuildLargestWorld();
    Save(QStringLiteral("bench\\main.qz"));
    // Writes the same 2 × iPlanetenAnzahl names the loading benchmark reads, each through the
    // planet's own Save.
    for (auto _ : state)
        for (int i = 1; i <= 2 * iPlanetenAnzahl; ++i)
            Planeten(i)->Save(QStringLiteral("bench/Planet %1.qz").arg(i, 2, 10, QLatin1Char('0')));
}

// The same files of the same sizes, written and read line by line through a plain
// buffered stream.
void BM_PlainWrite(benchmark::State& state) {
    BuildLargestWorld();
    Save(QStringLiteral("bench\\main.qz"));
    std::vector<std::pair<QString, qint64>> sizes;
    // The names and sizes of the saved game's files are the model for the plain files.
    FolderBytes(SavesFolder() + "/bench", &sizes);
    const std::string dir = (SavesFolder() + "/plain").toStdString();
    QDir().mkpath(QString::fromStdString(dir));
    const std::string line = "12345\r\n";
    for (auto _ : state) {
        for (const auto& [name, size] : sizes) {
            std::ofstream out(dir + "/" + name.toStdString(), std::ios::binary);
            // The 7-byte line is repeated until at least size bytes are written, so a 100-byte
            // file becomes 15 lines and 105 bytes.
            for (qint64 written = 0; written < size; written += static_cast<qint64>(line.size()))
                out << line;
        }
    }
}

void BM_PlainRead(benchmark::State& state) {
    BuildLargestWorld();
    Save(QStringLiteral("bench\\main.qz"));
    std::vector<std::pair<QString, qint64>> sizes;
    FolderBytes(SavesFolder() + "/bench", &sizes);
    // Reads the saved game's own files, not the plain copies, so the bytes are exactly those a
    // load reads.
    const std::string dir = (SavesFolder() + "/bench").toStdString();
    for (auto _ : state) {
        long long sum = 0;
        for (const auto& entry : sizes) {
            std::ifstream in(dir + "/" + entry.first.toStdString(), std::ios::binary);
            std::string l;
            while (std::getline(in, l))
                sum += std::atoi(l.c_str());
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Every benchmark reports in milliseconds.
BENCHMARK(BM_NewGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlanetFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlanetFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is made, so the run needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Recorder recorder; // no message box may block
    QTemporaryDir folder;
    g_folder = &folder;
    // The program folder, where the name lists are written, is the temporary folder, which is
    // removed when main returns.
    vb::SetProgramFolder(folder.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The program folder is cleared while the temporary folder still exists.
    vb::SetProgramFolder({});
    return 0;
}
