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

// The prompt of the question that closes every round of a game without hot seats. play counts
// rounds by it, and expectNoOtherMessageBox ignores it.
const QString kEndOfGame = QStringLiteral("There are no hot seat players involved.");

// One game setup, used directly by WholeGame and inside Recorded by SeededGame.
struct Game {
    // Used as the parameterised test's name suffix and by PrintTo. It must be a valid gtest name:
    // letters, digits and underscores only.
    const char* name;
    // Each planet also has an orbit location, so a game has 2 × planets locations. For example, 30
    // planets give locations 1 to 60 and the files Planet 01 to Planet 60.
    int planets;
    int colours; // colours 1 to this many, all computer players
    // Written into bytePlayerKind for every included colour.
    int strength;
    // Copied into bDusk before the game is started.
    bool dusk;
    // Whether the game is played with the display on or silent.
    bool display;
    // The number of end-of-game questions answered before the OK that ends the game. After it,
    // iRunde stands at rounds + 1.
    int rounds;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const Game& g, std::ostream* os) {
    *os << g.name;
}

// Helpers shared by both suites: start a seeded game of computer colours, play it to a given
// round, save it, and read back the saved files.
class ComputerGame : public FixedClockTest {
protected:
    // A new game as the settings dialog's OK starts it, colours 1 to n computer
    // players of one strength and the rest not included; then the player opens the map
    // and chooses whether to watch.
    static void newGame(const Game& g) {
        // Every setting is assigned before StartNewGame, because the new game reads them as it
        // builds the world.
        iPlanetenAnzahl = g.planets;
        iNebelMax = 10;
        // The orbit locations come right after the planets. With 5 planets the first orbit is
        // location 6 and the last location is 10.
        iErsterOrbit = g.planets + 1;
        bDusk = g.dusk;
        // Colours are 1 to 7 and the kind table is indexed from 0. With colours = 6, colours 1 to
        // 6 get the strength and colour 7 is byteNotIncluded.
        for (int c = 1; c <= 7; ++c)
            bytePlayerKind(c - 1) = c <= g.colours ? g.strength : byteNotIncluded;
        // The same random state before every new game makes the map and every later draw repeat,
        // and the recorded digests depend on that.
        vb::SetRndState(20261212);
        frmMDI->StartNewGame();
        frmMDI->menuItem(QStringLiteral("karte"))->trigger();
        // Silent toggles the display, so it is triggered only when the current state differs from
        // the one the game asks for.
        if (bDisplay != g.display)
            frmMDI->menuItem(QStringLiteral("Silent"))->trigger();
    }

    // Plays the game's rounds with one Next: without a hot-seat colour it plays round
    // after round, and the end-of-game question that closes each round is answered
    // Cancel until the last one. afterRound runs at each question; the result is the
    // number of rounds played.
    int play(const Game& g, const std::function<void(int)>& afterRound = {}) {
        // Counted by the box callback, not by a loop, because a single Next command plays the
        // whole game.
        int rounds = 0;
        // The answer is queued inside the callback, for the question being asked. Other boxes get
        // no answer here and are left for expectNoOtherMessageBox.
        recorder->onBox = [&](const ui::Recorder::Box& box) {
            if (box.prompt != kEndOfGame)
                return;
            ++rounds;
            // For example, with rounds = 100, questions 1 to 99 get Cancel and question 100 gets
            // OK, which ends the game.
            recorder->answers.push_back(rounds < g.rounds ? ui::vbCancel : ui::vbOK);
            // Runs after the answer is queued, at the state the round left behind.
            if (afterRound)
                afterRound(rounds);
        };
        // One trigger runs every round, because with no hot-seat colour the turn never comes back
        // to a human.
        frmMDI->menuItem(QString::fromUtf8("nächster"))->trigger();
        // The callback holds references to rounds, g and afterRound, which end with this call.
        // Clearing it keeps later boxes from reaching them.
        recorder->onBox = nullptr;
        return rounds;
    }

    // Saves the game through the menu; the name of the new folder of Saves.
    QString save() {
        // The new folder is found by comparing the Saves folders before and after the save, so any
        // folders left by earlier saves do not matter.
        const QStringList before = savedSets();
        frmMDI->menuItem(QStringLiteral("speichern"))->trigger();
        QStringList sets = savedSets();
        for (const QString& s : before)
            sets.removeAll(s);
        // Exactly one new folder is expected. If there is none, value(0) below gives an empty name
        // instead of reading out of range.
        EXPECT_EQ(sets.size(), 1);
        return sets.value(0);
    }
    // The files of a saved game's folder, by name.
    static std::map<QString, QByteArray> savedFiles(const QString& set) {
        // An ordered map, so both the file comparison and the printed digest table come out sorted
        // by name.
        std::map<QString, QByteArray> out;
        const QDir dir(QDir(SavesFolder()).filePath(set));
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            // A file that cannot be opened is reported by name and stored with empty contents.
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            out[name] = f.readAll();
        }
        return out;
    }
    static QStringList savedSets() {
        // Only folder names, without . and .., each one a saved game.
        return QDir(SavesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // The message boxes other than the end-of-game question, as failures.
    void expectNoOtherMessageBox() {
        // Counts repeats per prompt, so each distinct unexpected message gives one failure with
        // its count, not one per box.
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

// The game is played until a map fills up. Each round is checked, and the final state must survive
// a save, a load and a second save unchanged.
TEST_P(WholeGame, NoMessageBoxAConsistentWorldAndASaveThatLoadsToTheSameBytes) {
    const Game& g = GetParam();
    newGame(g);
    int largest = 0, fullest = 0;
    const int rounds = play(g, [&](int round) {
        // All locations, from the planets 1 to iPlanetenAnzahl to their orbits up to twice that.
        for (int ort = 1; ort <= 2 * iPlanetenAnzahl; ++ort) {
            const clsPlanet& p = *Planeten(ort);
            // largest is the biggest table size any map reached. fullest is the most records in
            // use, which is the size minus the free indexes, at the end of any round.
            largest = std::max(largest, static_cast<int>(p.iPlanetobjekteCounterMax()));
            fullest = std::max(fullest, p.iPlanetobjekteCounterMax() - p.iFreeIndexCount());
        }
        // Checked only while no failure has been recorded, so one broken round does not repeat its
        // report in every round after it.
        if (!::testing::Test::HasFailure())
            gametest::ExpectWorldConsistent("round " + std::to_string(round));
    });

    EXPECT_EQ(rounds, g.rounds);
    // The round counter stands one past the last round played, as the last OK ends the game after
    // the round changes.
    EXPECT_EQ(iRunde, g.rounds + 1);
    // A table at its largest, its records all but used up at the end of a round (the
    // turns in between fill it to the last record and lose some in fights).
    EXPECT_EQ(largest, clsPlanet::iMaxObjects) << "the game never filled a map";
    EXPECT_GT(fullest, clsPlanet::iMaxObjects - 20) << "the game never filled a map";
    expectNoOtherMessageBox();
    // Cleared so that the check at the end sees only boxes raised by the save and load.
    recorder->boxes.clear();

    // Save, load what was saved, save again: the same files, byte for byte.
    const QString first = save();
    // The folder the load command's folder browser will return.
    recorder->folders = {QDir(SavesFolder()).filePath(first)};
    frmMDI->menuItem(QStringLiteral("load"))->trigger();
    // The loaded world must be consistent before it is saved again.
    gametest::ExpectWorldConsistent("after the load");
    const QString second = save();
    const auto before = savedFiles(first);
    const auto after = savedFiles(second);
    // Cosmos, Economy and main plus one file per location. With 30 planets that is 3 + 60 = 63
    // files.
    EXPECT_EQ(before.size(), 3u + 2u * g.planets);
    // Stops on a size mismatch so that the per-file loop below reports only differences in
    // contents.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        // ASSERT before at(), because at() would throw for a name the second save lacks.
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
                             // Test names follow the Game's name, for example
                             // Games/WholeGame.NoMessageBox….
                             return std::string(info.param.name);
                         });

// ---- Seeded games as recorded ----

struct Recorded {
    // The setup that is played, using the same newGame and play path as WholeGame.
    Game game;
    // Each file of the saved game with the first 16 hex digits of the SHA-256 of its
    // bytes.
    std::map<QString, QString> digests;
};

// Prints the parameter by its game's name, the same way the Game PrintTo does.
void PrintTo(const Recorded& r, std::ostream* os) {
    *os << r.game.name;
}

class SeededGame : public ComputerGame, public ::testing::WithParamInterface<Recorded> {};

// Every draw, rule and order of effects of a game decides its saved files: a game of
// the same seed saves the same bytes, round after round, as when it was recorded. A
// deliberate change of the rules records the files anew from the printed table.
TEST_P(SeededGame, SavesTheFilesItSavedWhenRecorded) {
    // Unlike WholeGame, there is no afterRound check: only the message boxes and the saved files
    // are compared.
    const Recorded& r = GetParam();
    newGame(r.game);
    // play's count must equal the game's rounds, so the last question was the one answered OK.
    EXPECT_EQ(play(r.game), r.game.rounds);
    expectNoOtherMessageBox();
    const QString set = save();
    std::map<QString, QString> digests;
    // Each digest is the first 16 hex characters of the SHA-256 of the file's bytes. This is
    // enough to tell changed files apart and short enough to keep in the table.
    for (const auto& [name, bytes] : savedFiles(set))
        digests[name] =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
    // A file that exists on only one side shows up here, as well as in the loop when it is missing
    // from the recording.
    EXPECT_EQ(digests.size(), r.digests.size());
    QString table;
    for (const auto& [name, hex] : digests) {
        // Each line has the same form as an entry in the Recorded tables below, so the printed
        // table can replace a recording as it is.
        table += QStringLiteral("         {\"%1\", \"%2\"},\n").arg(name, hex);
        const auto it = r.digests.find(name);
        // A file missing from the recording compares as an empty string, so it fails under its own
        // name.
        EXPECT_EQ(it == r.digests.end() ? std::string() : it->second.toStdString(), hex.toStdString())
            << name.toStdString();
    }
    // The table is printed only on failure, covering every file and not only the ones that differ.
    if (::testing::Test::HasFailure())
        std::printf("The files of %s now:\n%s", r.game.name, qPrintable(table));
}

// Each recording holds 3 + 2 × planets files. Five planets give Cosmos, Economy, main and Planet
// 01 to 10, which is 13 entries. Thirty planets give 63 entries. The digests hold only while the
// seed in newGame and the game rules stay as they were when recorded.
INSTANTIATE_TEST_SUITE_P(
    Games, SeededGame,
    ::testing::Values(Recorded{Game{"FivePlanetsDusk", 5, 2, 8, true, false, 100},
                               {
                                   {QStringLiteral("Cosmos.qz"), QStringLiteral("a1859f9e9ce9800c")},
                                   {QStringLiteral("Economy.qz"), QStringLiteral("1a669e8c0e80832d")},
                                   {QStringLiteral("Planet 01.qz"), QStringLiteral("4b8ed5708e9afc4b")},
                                   {QStringLiteral("Planet 02.qz"), QStringLiteral("03369db8040a68ad")},
                                   {QStringLiteral("Planet 03.qz"), QStringLiteral("8920ae0c7a803aba")},
                                   {QStringLiteral("Planet 04.qz"), QStringLiteral("c62b7ee088e59cba")},
                                   {QStringLiteral("Planet 05.qz"), QStringLiteral("73aa0ae9904b183d")},
                                   {QStringLiteral("Planet 06.qz"), QStringLiteral("c2c932825208cc38")},
                                   {QStringLiteral("Planet 07.qz"), QStringLiteral("ea5d2e77c48d7ece")},
                                   {QStringLiteral("Planet 08.qz"), QStringLiteral("d27697522d3642b6")},
                                   {QStringLiteral("Planet 09.qz"), QStringLiteral("adaeb905941e0b29")},
                                   {QStringLiteral("Planet 10.qz"), QStringLiteral("ea5d2e77c48d7ece")},
                                   {QStringLiteral("main.qz"), QStringLiteral("7afc04c4d9000c70")},
                               }},
                      Recorded{Game{"ThirtyPlanetsSettlers", 30, 6, 8, false, false, 150},
                               {
                                   {QStringLiteral("Cosmos.qz"), QStringLiteral("e268c32ffaaa40e5")},
                                   {QStringLiteral("Economy.qz"), QStringLiteral("7af9cf83a996c625")},
                                   {QStringLiteral("Planet 01.qz"), QStringLiteral("80e23878998ae22b")},
                                   {QStringLiteral("Planet 02.qz"), QStringLiteral("2144bc234794742c")},
                                   {QStringLiteral("Planet 03.qz"), QStringLiteral("0ff35754aacb62a2")},
                                   {QStringLiteral("Planet 04.qz"), QStringLiteral("c5558811bdca52cc")},
                                   {QStringLiteral("Planet 05.qz"), QStringLiteral("ce340b43578dfd9b")},
                                   {QStringLiteral("Planet 06.qz"), QStringLiteral("d92a459d3c626f32")},
                                   {QStringLiteral("Planet 07.qz"), QStringLiteral("b6be2019cd580796")},
                                   {QStringLiteral("Planet 08.qz"), QStringLiteral("7e454f274166264e")},
                                   {QStringLiteral("Planet 09.qz"), QStringLiteral("fc8c86d02e8acebf")},
                                   {QStringLiteral("Planet 10.qz"), QStringLiteral("3cc15a8fb3934f41")},
                                   {QStringLiteral("Planet 11.qz"), QStringLiteral("2adeb3c6a0c93461")},
                                   {QStringLiteral("Planet 12.qz"), QStringLiteral("fa9f57759e706f08")},
                                   {QStringLiteral("Planet 13.qz"), QStringLiteral("f09d2c2ebb6412a9")},
                                   {QStringLiteral("Planet 14.qz"), QStringLiteral("f1beba8670d72eb0")},
                                   {QStringLiteral("Planet 15.qz"), QStringLiteral("a5661c5e738bbb25")},
                                   {QStringLiteral("Planet 16.qz"), QStringLiteral("564c1f6485b0c28a")},
                                   {QStringLiteral("Planet 17.qz"), QStringLiteral("fa427d5f087f6c50")},
                                   {QStringLiteral("Planet 18.qz"), QStringLiteral("cd3b04695c1915e7")},
                                   {QStringLiteral("Planet 19.qz"), QStringLiteral("51919be15bfbf8b1")},
                                   {QStringLiteral("Planet 20.qz"), QStringLiteral("f0fe78be4af88559")},
                                   {QStringLiteral("Planet 21.qz"), QStringLiteral("c6735eb639e17753")},
                                   {QStringLiteral("Planet 22.qz"), QStringLiteral("c01fbbe2d996bd33")},
                                   {QStringLiteral("Planet 23.qz"), QStringLiteral("a972431dbae06bf4")},
                                   {QStringLiteral("Planet 24.qz"), QStringLiteral("ec48662f99e60b0f")},
                                   {QStringLiteral("Planet 25.qz"), QStringLiteral("a916cc51aaa423e9")},
                                   {QStringLiteral("Planet 26.qz"), QStringLiteral("aa653d81cbcfca84")},
                                   {QStringLiteral("Planet 27.qz"), QStringLiteral("1f251a6eb513ac82")},
                                   {QStringLiteral("Planet 28.qz"), QStringLiteral("5ca76c9cc8f0daf9")},
                                   {QStringLiteral("Planet 29.qz"), QStringLiteral("2a9a3da62616a8d3")},
                                   {QStringLiteral("Planet 30.qz"), QStringLiteral("d53debbc979a6654")},
                                   {QStringLiteral("Planet 31.qz"), QStringLiteral("1d22ad640df01f27")},
                                   {QStringLiteral("Planet 32.qz"), QStringLiteral("692a4309567c36ef")},
                                   {QStringLiteral("Planet 33.qz"), QStringLiteral("03c34aad8e3d6027")},
                                   {QStringLiteral("Planet 34.qz"), QStringLiteral("0d11d1d9b2606aa6")},
                                   {QStringLiteral("Planet 35.qz"), QStringLiteral("0278330b0e1e0174")},
                                   {QStringLiteral("Planet 36.qz"), QStringLiteral("d420e20979b010c5")},
                                   {QStringLiteral("Planet 37.qz"), QStringLiteral("85568ef82fcdcc2a")},
                                   {QStringLiteral("Planet 38.qz"), QStringLiteral("82a4de963df9b76b")},
                                   {QStringLiteral("Planet 39.qz"), QStringLiteral("48c6b8640091be82")},
                                   {QStringLiteral("Planet 40.qz"), QStringLiteral("755b03908e26e4df")},
                                   {QStringLiteral("Planet 41.qz"), QStringLiteral("e017b27e184d58d8")},
                                   {QStringLiteral("Planet 42.qz"), QStringLiteral("0f9203feb5ec8510")},
                                   {QStringLiteral("Planet 43.qz"), QStringLiteral("75db3e3df69198e2")},
                                   {QStringLiteral("Planet 44.qz"), QStringLiteral("5d3c6564f7230500")},
                                   {QStringLiteral("Planet 45.qz"), QStringLiteral("0f4d7fb1b44e9496")},
                                   {QStringLiteral("Planet 46.qz"), QStringLiteral("9b8330af13fc6fc7")},
                                   {QStringLiteral("Planet 47.qz"), QStringLiteral("7263044d499eaf5b")},
                                   {QStringLiteral("Planet 48.qz"), QStringLiteral("7cab08c02dac6281")},
                                   {QStringLiteral("Planet 49.qz"), QStringLiteral("af92b9a52bb2870a")},
                                   {QStringLiteral("Planet 50.qz"), QStringLiteral("6a19bf54f8914094")},
                                   {QStringLiteral("Planet 51.qz"), QStringLiteral("bb78386a69c2aa19")},
                                   {QStringLiteral("Planet 52.qz"), QStringLiteral("6ff2effaf985c3ea")},
                                   {QStringLiteral("Planet 53.qz"), QStringLiteral("e860da2abd71198a")},
                                   {QStringLiteral("Planet 54.qz"), QStringLiteral("9d8ccc1df483fd71")},
                                   {QStringLiteral("Planet 55.qz"), QStringLiteral("86f0f6864ffa7cb0")},
                                   {QStringLiteral("Planet 56.qz"), QStringLiteral("7c8f98381f519e8c")},
                                   {QStringLiteral("Planet 57.qz"), QStringLiteral("b748e309fdb36fca")},
                                   {QStringLiteral("Planet 58.qz"), QStringLiteral("ee1d9bd16d3cbd66")},
                                   {QStringLiteral("Planet 59.qz"), QStringLiteral("5f9de5626e26311c")},
                                   {QStringLiteral("Planet 60.qz"), QStringLiteral("6a19bf54f8914094")},
                                   {QStringLiteral("main.qz"), QStringLiteral("a507ec09ff925a49")},
                               }},
                      Recorded{Game{"ThirtyPlanetsDusk", 30, 7, 8, true, false, 150},
                               {
                                   {QStringLiteral("Cosmos.qz"), QStringLiteral("e268c32ffaaa40e5")},
                                   {QStringLiteral("Economy.qz"), QStringLiteral("e71f25b66a173345")},
                                   {QStringLiteral("Planet 01.qz"), QStringLiteral("e50dd864e3751e50")},
                                   {QStringLiteral("Planet 02.qz"), QStringLiteral("43dcc2524d329815")},
                                   {QStringLiteral("Planet 03.qz"), QStringLiteral("ad94726ce6f75637")},
                                   {QStringLiteral("Planet 04.qz"), QStringLiteral("edb4ddf195ef888a")},
                                   {QStringLiteral("Planet 05.qz"), QStringLiteral("2826bc2ba8fb2969")},
                                   {QStringLiteral("Planet 06.qz"), QStringLiteral("b83cd5541ececb8e")},
                                   {QStringLiteral("Planet 07.qz"), QStringLiteral("7161393058639298")},
                                   {QStringLiteral("Planet 08.qz"), QStringLiteral("4dab6ad09898e661")},
                                   {QStringLiteral("Planet 09.qz"), QStringLiteral("03671cedaed10c19")},
                                   {QStringLiteral("Planet 10.qz"), QStringLiteral("cbe1bb26251f95cb")},
                                   {QStringLiteral("Planet 11.qz"), QStringLiteral("f72338d0c84cf549")},
                                   {QStringLiteral("Planet 12.qz"), QStringLiteral("29caa44537e8c7cc")},
                                   {QStringLiteral("Planet 13.qz"), QStringLiteral("e516ea24d5e4b93d")},
                                   {QStringLiteral("Planet 14.qz"), QStringLiteral("8321ef820a855ec0")},
                                   {QStringLiteral("Planet 15.qz"), QStringLiteral("2b6e4aed7e7e4b6e")},
                                   {QStringLiteral("Planet 16.qz"), QStringLiteral("b67d5a18bfc1dcb4")},
                                   {QStringLiteral("Planet 17.qz"), QStringLiteral("d58acabb4cc483af")},
                                   {QStringLiteral("Planet 18.qz"), QStringLiteral("38cda767e4cd6990")},
                                   {QStringLiteral("Planet 19.qz"), QStringLiteral("15d20db61a5090ad")},
                                   {QStringLiteral("Planet 20.qz"), QStringLiteral("16c862c387429ef0")},
                                   {QStringLiteral("Planet 21.qz"), QStringLiteral("684968ff26b2c936")},
                                   {QStringLiteral("Planet 22.qz"), QStringLiteral("8438cc19ecf37cde")},
                                   {QStringLiteral("Planet 23.qz"), QStringLiteral("0beec491454de94b")},
                                   {QStringLiteral("Planet 24.qz"), QStringLiteral("c6d3e72d247b96d4")},
                                   {QStringLiteral("Planet 25.qz"), QStringLiteral("5278cc3a8536e40f")},
                                   {QStringLiteral("Planet 26.qz"), QStringLiteral("2c01ceb68463e1ab")},
                                   {QStringLiteral("Planet 27.qz"), QStringLiteral("849b259b68fac30d")},
                                   {QStringLiteral("Planet 28.qz"), QStringLiteral("5db5a08c55aed82d")},
                                   {QStringLiteral("Planet 29.qz"), QStringLiteral("5061ecbf0090edab")},
                                   {QStringLiteral("Planet 30.qz"), QStringLiteral("cc01ccc6b90cb9a3")},
                                   {QStringLiteral("Planet 31.qz"), QStringLiteral("625a09f33576f371")},
                                   {QStringLiteral("Planet 32.qz"), QStringLiteral("ac395964e226f360")},
                                   {QStringLiteral("Planet 33.qz"), QStringLiteral("cb31d8055275ccf6")},
                                   {QStringLiteral("Planet 34.qz"), QStringLiteral("a2f9ebee5135db90")},
                                   {QStringLiteral("Planet 35.qz"), QStringLiteral("af966b7526b0aa61")},
                                   {QStringLiteral("Planet 36.qz"), QStringLiteral("b36d0421d5f3e5cd")},
                                   {QStringLiteral("Planet 37.qz"), QStringLiteral("649683b4f9277e87")},
                                   {QStringLiteral("Planet 38.qz"), QStringLiteral("692375fcb0c2786b")},
                                   {QStringLiteral("Planet 39.qz"), QStringLiteral("d66b70d78d3ee877")},
                                   {QStringLiteral("Planet 40.qz"), QStringLiteral("3f74fceb72880d26")},
                                   {QStringLiteral("Planet 41.qz"), QStringLiteral("8856d12bc592bee7")},
                                   {QStringLiteral("Planet 42.qz"), QStringLiteral("2111f64dab9833b5")},
                                   {QStringLiteral("Planet 43.qz"), QStringLiteral("9a90efdb0176e380")},
                                   {QStringLiteral("Planet 44.qz"), QStringLiteral("cf2d3d9377e32b40")},
                                   {QStringLiteral("Planet 45.qz"), QStringLiteral("028f127e72863826")},
                                   {QStringLiteral("Planet 46.qz"), QStringLiteral("35ba1e3972632dad")},
                                   {QStringLiteral("Planet 47.qz"), QStringLiteral("a2030ecd7f6b1dcc")},
                                   {QStringLiteral("Planet 48.qz"), QStringLiteral("54cc36d4e59dc3bf")},
                                   {QStringLiteral("Planet 49.qz"), QStringLiteral("a06fde7a63ee6aa6")},
                                   {QStringLiteral("Planet 50.qz"), QStringLiteral("9c50143edba97357")},
                                   {QStringLiteral("Planet 51.qz"), QStringLiteral("d059065b6766c5d6")},
                                   {QStringLiteral("Planet 52.qz"), QStringLiteral("283b496645d854c2")},
                                   {QStringLiteral("Planet 53.qz"), QStringLiteral("d0f84c4667e40b3e")},
                                   {QStringLiteral("Planet 54.qz"), QStringLiteral("56db6f50b3377e5f")},
                                   {QStringLiteral("Planet 55.qz"), QStringLiteral("f1410c64c0bdfe86")},
                                   {QStringLiteral("Planet 56.qz"), QStringLiteral("189311a32715d69a")},
                                   {QStringLiteral("Planet 57.qz"), QStringLiteral("fb9132722ce91d98")},
                                   {QStringLiteral("Planet 58.qz"), QStringLiteral("bdf892b17255cb51")},
                                   {QStringLiteral("Planet 59.qz"), QStringLiteral("2c1523c4c180df0c")},
                                   {QStringLiteral("Planet 60.qz"), QStringLiteral("8828173d7353e570")},
                                   {QStringLiteral("main.qz"), QStringLiteral("a6facc02191573bf")},
                               }},
                      Recorded{Game{"FivePlanetsSettlers", 5, 4, 8, false, false, 80},
                               {
                                   {QStringLiteral("Cosmos.qz"), QStringLiteral("128b2252b8672b01")},
                                   {QStringLiteral("Economy.qz"), QStringLiteral("f32f76a40922b015")},
                                   {QStringLiteral("Planet 01.qz"), QStringLiteral("ef5da4b3ff7e8360")},
                                   {QStringLiteral("Planet 02.qz"), QStringLiteral("03369db8040a68ad")},
                                   {QStringLiteral("Planet 03.qz"), QStringLiteral("1b50eb3939d1099e")},
                                   {QStringLiteral("Planet 04.qz"), QStringLiteral("dc559290c35d29f8")},
                                   {QStringLiteral("Planet 05.qz"), QStringLiteral("73aa0ae9904b183d")},
                                   {QStringLiteral("Planet 06.qz"), QStringLiteral("88de9604e681197c")},
                                   {QStringLiteral("Planet 07.qz"), QStringLiteral("ea5d2e77c48d7ece")},
                                   {QStringLiteral("Planet 08.qz"), QStringLiteral("3d729431b562addd")},
                                   {QStringLiteral("Planet 09.qz"), QStringLiteral("5bf1d995142d9912")},
                                   {QStringLiteral("Planet 10.qz"), QStringLiteral("ea5d2e77c48d7ece")},
                                   {QStringLiteral("main.qz"), QStringLiteral("9aa9195ad0c1c5ca")},
                               }}),
    [](const ::testing::TestParamInfo<Recorded>& info) { return std::string(info.param.game.name); });

} // namespace
} // namespace maintest
