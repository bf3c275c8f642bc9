// Whole games of computer colours only, played through the main window's next-turn
// command. Games that run until a map holds all the items it can: no message box but
// the end-of-game question that closes every round, the world consistent after every
// round, and at the end a saved game that loads and saves again to the same bytes.
// And seeded games whose saved files must stay as they were recorded.
#include "game/screens/main/frmPlanet.h"
#include "game/startup/savedGame.h"
#include "game/world/clsNamesList.h"
#include "platform/com/registry.h"
#include "platform/files/seqfile.h"
#include "platform/vb/runtime.h"
#include "tests/game/screens/main/mainFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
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
                         ::testing::Values(Game{"OnePlanetSilent", 1, 7, 8, false, false, 120},
                                           Game{"ThirtyPlanetsSilent", 30, 7, 8, false, false, 100},
                                           Game{"OnePlanetShown", 1, 2, 8, false, true, 70}),
                         [](const ::testing::TestParamInfo<Game>& info) {
                             return std::string(info.param.name);
                         });

// ---- Seeded games as recorded ----

struct Recorded {
    Game game;
    // Each file of the saved game with the SHA-256 of its bytes, in hex.
    std::map<QString, QString> digests;
};

void PrintTo(const Recorded& r, std::ostream* os) {
    *os << r.game.name;
}

class SeededGame : public ComputerGame, public ::testing::WithParamInterface<Recorded> {};

// Every draw, rule and order of effects of a game decides its saved files: a game of
// the same seed saves the same bytes, round after round, as when it was recorded. A
// deliberate change of the rules records the files anew from the printed table.
TEST_P(SeededGame, SavesTheFilesItSavedWhenRecorded) {
    const Recorded& r = GetParam();
    newGame(r.game);
    EXPECT_EQ(play(r.game), r.game.rounds);
    expectNoOtherMessageBox();
    const QString set = save();
    std::map<QString, QString> digests;
    for (const auto& [name, bytes] : savedFiles(set))
        digests[name] =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(digests.size(), r.digests.size());
    QString table;
    for (const auto& [name, hex] : digests) {
        table += QStringLiteral("         {\"%1\", \"%2\"},\n").arg(name, hex);
        const auto it = r.digests.find(name);
        EXPECT_EQ(it == r.digests.end() ? std::string() : it->second.toStdString(), hex.toStdString())
            << name.toStdString();
    }
    if (::testing::Test::HasFailure())
        std::printf("The files of %s now:\n%s", r.game.name, qPrintable(table));
}

INSTANTIATE_TEST_SUITE_P(
    Games, SeededGame,
    ::testing::Values(
        Recorded{Game{"FivePlanetsDusk", 5, 2, 8, true, false, 100},
                 {
                     {QStringLiteral("Cosmos.qz"),
                      QStringLiteral("a1859f9e9ce9800c6b7854941c720ec6e71fbcf0c912c1ee513c9f25862e941a")},
                     {QStringLiteral("Economy.qz"),
                      QStringLiteral("1a669e8c0e80832d3ba190ac52a64de66f0298670b5a82a420915ef02eed0d54")},
                     {QStringLiteral("Planet 01.qz"),
                      QStringLiteral("4b8ed5708e9afc4b2feee16c995642b3dfffb57f4e843c005eb3a59a115a6d9e")},
                     {QStringLiteral("Planet 02.qz"),
                      QStringLiteral("03369db8040a68ad87fd822ed7ed774356b2ece71b0b2c80e7eb70ae6803999f")},
                     {QStringLiteral("Planet 03.qz"),
                      QStringLiteral("8920ae0c7a803aba72010dd527392a8176daf05d4f764d479edf1eb4b3a788a7")},
                     {QStringLiteral("Planet 04.qz"),
                      QStringLiteral("c62b7ee088e59cba1f1ccbb2413a51882051024c66607c1905917ea3c275f8c3")},
                     {QStringLiteral("Planet 05.qz"),
                      QStringLiteral("73aa0ae9904b183d40daba0bcdc5350d88abe5c567769b6580bc8236dd2e9a8e")},
                     {QStringLiteral("Planet 06.qz"),
                      QStringLiteral("c2c932825208cc38823321ba7476d5dbf93b332a190c8d40443c619bfd8b67e9")},
                     {QStringLiteral("Planet 07.qz"),
                      QStringLiteral("ea5d2e77c48d7ecefc4c66abae68c0f1ca0680aa1e924f8786d0eeebbf65d03e")},
                     {QStringLiteral("Planet 08.qz"),
                      QStringLiteral("d27697522d3642b66bf4d14e8c42718016e165346d260281536c228c5b6f3618")},
                     {QStringLiteral("Planet 09.qz"),
                      QStringLiteral("adaeb905941e0b29a721a36fa6f752a87b3f64df46b2f0d197098a7e16f4999a")},
                     {QStringLiteral("Planet 10.qz"),
                      QStringLiteral("ea5d2e77c48d7ecefc4c66abae68c0f1ca0680aa1e924f8786d0eeebbf65d03e")},
                     {QStringLiteral("main.qz"),
                      QStringLiteral("7afc04c4d9000c704394547f85634e991ae434fb099ab27597ea349d3dbe36a4")},
                 }},
        Recorded{Game{"FivePlanetsSettlers", 5, 4, 8, false, false, 80},
                 {
                     {QStringLiteral("Cosmos.qz"),
                      QStringLiteral("128b2252b8672b01c1d28c2b709d5798cec350fe978c8b3c4771d1e808cf93a2")},
                     {QStringLiteral("Economy.qz"),
                      QStringLiteral("f32f76a40922b01568b73b2a518233c5422f754a77a95cd35c8b279e1ef43606")},
                     {QStringLiteral("Planet 01.qz"),
                      QStringLiteral("ef5da4b3ff7e83608ec7384017acd9b4e3abfdc1b2b07d34663cce962ce31650")},
                     {QStringLiteral("Planet 02.qz"),
                      QStringLiteral("03369db8040a68ad87fd822ed7ed774356b2ece71b0b2c80e7eb70ae6803999f")},
                     {QStringLiteral("Planet 03.qz"),
                      QStringLiteral("1b50eb3939d1099e6cf38e86312e56d2bf19e45d3e57e0f714629bf2135c4917")},
                     {QStringLiteral("Planet 04.qz"),
                      QStringLiteral("dc559290c35d29f839b858f42d58aad14888e848437121d85bc8d6f8c3cc2d41")},
                     {QStringLiteral("Planet 05.qz"),
                      QStringLiteral("73aa0ae9904b183d40daba0bcdc5350d88abe5c567769b6580bc8236dd2e9a8e")},
                     {QStringLiteral("Planet 06.qz"),
                      QStringLiteral("88de9604e681197c545f940d9969bf0f30697bf9bbb578ee8720964f564a7bb3")},
                     {QStringLiteral("Planet 07.qz"),
                      QStringLiteral("ea5d2e77c48d7ecefc4c66abae68c0f1ca0680aa1e924f8786d0eeebbf65d03e")},
                     {QStringLiteral("Planet 08.qz"),
                      QStringLiteral("3d729431b562adddbd60e6be55ded3220332b6b73a32d3e3a6b37d57c4c43f06")},
                     {QStringLiteral("Planet 09.qz"),
                      QStringLiteral("5bf1d995142d99127fdb9a05c49c0d98992cdb573b5a25ac3eba150eb933123a")},
                     {QStringLiteral("Planet 10.qz"),
                      QStringLiteral("ea5d2e77c48d7ecefc4c66abae68c0f1ca0680aa1e924f8786d0eeebbf65d03e")},
                     {QStringLiteral("main.qz"),
                      QStringLiteral("9aa9195ad0c1c5ca168c9f5b1a7dd42a57c5289e4b9d58670cde6b57d9a91e8e")},
                 }}),
    [](const ::testing::TestParamInfo<Recorded>& info) { return std::string(info.param.game.name); });

} // namespace
} // namespace maintest
