// Whole games of computer colours only, played through the main window's next-turn
// command. Games that run until a map holds all the items it can: no message box but
// the end-of-game question that closes every round, the world consistent after every
// round, and at the end a saved game that loads and saves again to the same bytes.
#include "game/screens/main/frmPlanet.h"
#include "game/startup/savedGame.h"
#include "game/world/clsNamesList.h"
#include "platform/com/registry.h"
#include "platform/files/seqfile.h"
#include "platform/vb/runtime.h"
#include "tests/game/screens/main/mainFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <map>

using namespace modMain;

namespace maintest {
namespace {

const QString kEndOfGame = QStringLiteral("There are no hot seat players involved.");

struct Game {
    const char* name;
    int planets;
    int colours; // colours 1 to this many, all computer players
    int strength;
    bool dusk;
    bool display;
    int rounds;
};

void PrintTo(const Game& g, std::ostream* os) {
    *os << g.name;
}

class ComputerGame : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        com::Registry::setPath(QCoreApplication::applicationDirPath() + QStringLiteral("/controls.reg"));
        folder->writeNameLists();
        LoadGlobalPictureSources();
        for (int i = 0; i < iNameListCount; ++i) {
            NameLists(i) = std::make_shared<clsNamesList>();
            NameLists(i)->Generieren(vb::ProgramFolder() + NameListFile(i));
        }
        // The same world on every run: the generators mix the clock into the seed.
        vb::SetFixedNow(vb::DateSerial(2026, 12, 12) + vb::TimeSerial(9, 30, 0));
    }
    void TearDown() override {
        vb::ClearFixedNow();
        MainTest::TearDown();
    }

    // A new game as the settings dialog's OK starts it, colours 1 to n computer
    // players of one strength and the rest not included; then the player opens the map
    // and chooses whether to watch.
    static void newGame(const Game& g) {
        iPlanetenAnzahl = g.planets;
        iNebelMax = 10;
        iErsterOrbit = g.planets + 1;
        bDusk = g.dusk;
        for (int c = 1; c <= 7; ++c)
            bytePlayerKind(c - 1) = c <= g.colours ? g.strength : byteNotIncluded;
        vb::SetRndState(20261212);
        NewGame(iNebelMax, iPlanetenAnzahl);
        if (bDusk)
            GamebDusk();
        else
            GameSettler();
        EconomySetHistory();
        iAktuelleFarbe = 0;
        frmMDI->DisplayIRunde();
        frmMDI->menuItem(QStringLiteral("karte"))->trigger();
        if (bDisplay != g.display)
            frmMDI->menuItem(QStringLiteral("Silent"))->trigger();
    }

    // Plays the game's rounds with one Next: without a hot-seat colour it plays round
    // after round, and the end-of-game question that closes each round is answered
    // Cancel until the last one. afterRound runs at each question; the result is the
    // number of rounds played.
    int play(const Game& g, const std::function<void(int)>& afterRound = {}) {
        int rounds = 0;
        recorder->onBox = [&](const ui::Recorder::Box& box) {
            if (box.prompt != kEndOfGame)
                return;
            ++rounds;
            recorder->answers.push_back(rounds < g.rounds ? ui::vbCancel : ui::vbOK);
            // What a player's event loop does between rounds: the screens the turns
            // unloaded are freed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (afterRound)
                afterRound(rounds);
        };
        frmMDI->menuItem(QString::fromUtf8("nächster"))->trigger();
        recorder->onBox = nullptr;
        return rounds;
    }

    // Saves the game through the menu; the name of the new folder of Saves.
    QString save() {
        const QStringList before = savedSets();
        frmMDI->menuItem(QStringLiteral("speichern"))->trigger();
        QStringList sets = savedSets();
        for (const QString& s : before)
            sets.removeAll(s);
        EXPECT_EQ(sets.size(), 1);
        return sets.value(0);
    }
    // The files of a saved game's folder, by name.
    static std::map<QString, QByteArray> savedFiles(const QString& set) {
        std::map<QString, QByteArray> out;
        const QDir dir(QDir(SavesFolder()).filePath(set));
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            out[name] = f.readAll();
        }
        return out;
    }
    static QStringList savedSets() {
        return QDir(SavesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // The message boxes other than the end-of-game question, as failures.
    void expectNoOtherMessageBox() {
        std::map<QString, int> others;
        for (const auto& box : recorder->boxes)
            if (box.prompt != kEndOfGame)
                ++others[box.prompt];
        for (const auto& [prompt, n] : others)
            ADD_FAILURE() << n << " x \"" << prompt.toStdString() << "\"";
    }
};

// ---- Games until a map is full ----

class WholeGame : public ComputerGame, public ::testing::WithParamInterface<Game> {};

TEST_P(WholeGame, NoMessageBoxAConsistentWorldAndASaveThatLoadsToTheSameBytes) {
    const Game& g = GetParam();
    newGame(g);
    int largest = 0, fullest = 0;
    const int rounds = play(g, [&](int round) {
        for (int ort = 1; ort <= 2 * iPlanetenAnzahl; ++ort) {
            const clsPlanet& p = *Planeten(ort);
            largest = std::max(largest, static_cast<int>(p.iPlanetobjekteCounterMax()));
            fullest = std::max(fullest, p.iPlanetobjekteCounterMax() - p.iFreeIndexCount());
        }
        if (!::testing::Test::HasFailure())
            gametest::ExpectWorldConsistent("round " + std::to_string(round));
    });

    EXPECT_EQ(rounds, g.rounds);
    EXPECT_EQ(iRunde, g.rounds + 1);
    // A table at its largest, its records all but used up at the end of a round (the
    // turns in between fill it to the last record and lose some in fights).
    EXPECT_EQ(largest, clsPlanet::iMaxObjects) << "the game never filled a map";
    EXPECT_GT(fullest, clsPlanet::iMaxObjects - 20) << "the game never filled a map";
    expectNoOtherMessageBox();
    recorder->boxes.clear();

    // Save, load what was saved, save again: the same files, byte for byte.
    const QString first = save();
    recorder->folders = {QDir(SavesFolder()).filePath(first)};
    frmMDI->menuItem(QStringLiteral("load"))->trigger();
    gametest::ExpectWorldConsistent("after the load");
    const QString second = save();
    const auto before = savedFiles(first);
    const auto after = savedFiles(second);
    EXPECT_EQ(before.size(), 3u + 2u * g.planets);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        ASSERT_TRUE(after.count(name)) << name.toStdString();
        EXPECT_TRUE(after.at(name) == bytes) << name.toStdString() << " differs after the load";
    }
    EXPECT_TRUE(recorder->boxes.empty());
}

// The display on costs today a rebuilt planet screen per location and colour, so the
// shown game is the smaller one that fills its map soonest.
INSTANTIATE_TEST_SUITE_P(Games, WholeGame,
                         ::testing::Values(Game{"OnePlanetSilent", 1, 7, 8, false, false, 60},
                                           Game{"ThirtyPlanetsSilent", 30, 7, 8, false, false, 70},
                                           Game{"OnePlanetShown", 1, 2, 8, false, true, 70}),
                         [](const ::testing::TestParamInfo<Game>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace maintest
