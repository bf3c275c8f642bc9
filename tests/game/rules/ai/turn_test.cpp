/*
 * Runs a computer colour's whole turn through AI and checks its effects against the AIWorld
 * fixture. It covers which screens are unloaded and shown, what trade stations, carriers and
 * cities produce, that a hot-seat colour's turn trades and produces nothing, and which call texts
 * reach the trace file. Turn::play brackets each AI call with bHumanTurn false then true, and
 * unitsOf rebuilds the colour structure before reading it, so counts always follow the latest map.
 * The Game fixture instead builds whole games from a seed and runs the next-turn loop over every
 * playing colour, ending each round with a month turn. Two such runs can be compared record by
 * record.
 */
#include "tests/game/rules/ai/aiFixture.h"

#include "game/startup/scenarios.h"
#include "platform/files/seqfile.h"

#include <QFile>

using namespace modMain;
using namespace modAI;

namespace aitest {
namespace {

// A city screen that is always refreshing itself.
class RefreshingCityScreen : public frmCityRules::CityRulesScreen {
public:
    // Reports the form as busy on every call; the refreshing-screen test relies on this state to
    // hold back every order except raising new persons.
    bool bWhileActivateForm() override { return true; }
};

class Turn : public AIWorld {
protected:
    // Colours 1 and 2 get name lists before any turn runs, and bHumanTurn starts false as it would
    // during a computer turn.
    void SetUp() override {
        AIWorld::SetUp();
        bHumanTurn = false;
        nameList(1, "One");
        nameList(2, "Two");
    }
    // The units of colour c on location ort, by index.
    static std::vector<int> unitsOf(int c, int ort = 1) {
        // iColorStructureCount and seColorStructure read the structure built here for ort, so this
        // call must come first or the counts would not be those of ort.
        MakePlanetColorStructure(ort);
        std::vector<int> out;
        for (int j = 1; j <= iColorStructureCount(c); ++j)
            out.push_back(seColorStructure(j, c).iIndex);
        return out;
    }
    // Sets the current colour and runs AI with bHumanTurn cleared, restoring it to true
    // afterwards, which mirrors one colour's step in Game::rounds.
    void play(int colour) {
        iAktuelleFarbe = colour;
        bHumanTurn = false;
        AI(colour);
        bHumanTurn = true;
    }
};

// Location 2 is being played while colour 2's turn visits locations 1, 2, 2; each visit unloads
// and then shows both forms of that location.
TEST_F(Turn, TheScreensFollowTheTurnAndEndWhereTheyWere) {
    bDisplay = true;
    iAktuellerOrt = 2;
    aiScreen.x = -40;
    aiScreen.y = 96;
    play(2);
    EXPECT_EQ(iAktuellerOrt, 2);
    // The map position is read before any screen changes, so its two reads lead the log.
    QStringList expected{QStringLiteral("lPosX"), QStringLiteral("lPosY")};
    for (int ort : {1, 2, 2})
        expected << QStringLiteral("Unload frmPlanet@%1").arg(ort)
                 << QStringLiteral("Unload frmLocation@%1").arg(ort)
                 << QStringLiteral("Show frmPlanet@%1").arg(ort)
                 << QStringLiteral("Show frmLocation@%1").arg(ort);
    // After the turn X is written back as 0 while Y keeps its old 96.
    expected << QStringLiteral("lPosX=0") << QStringLiteral("lPosY=96");
    EXPECT_EQ(aiScreen.log, expected);

    // Silent: the screens are only closed, the map position is not touched.
    bDisplay = false;
    // The log is cleared so the silent turn is compared on its own.
    aiScreen.log.clear();
    play(2);
    EXPECT_EQ(aiScreen.log,
              (QStringList{QStringLiteral("Unload frmPlanet@1"), QStringLiteral("Unload frmLocation@1"),
                           QStringLiteral("Unload frmPlanet@2"), QStringLiteral("Unload frmLocation@2"),
                           QStringLiteral("Unload frmPlanet@2"), QStringLiteral("Unload frmLocation@2")}));
}

// Colour 1 owns the station, but it produces units of colour 2 while colour 2 plays.
TEST_F(Turn, TradeStationsProduceForTheColourWhateverTheirOwner) {
    iAktuelleFarbe = 1;
    put(1, otTradeStation, 5, 5); // colour 1's station
    bytePlayerKind(1) = 8;        // strength 8: one unit in five visits
    int made = 0;
    for (int i = 0; i < 200; ++i) {
        const auto before = unitsOf(2).size();
        // Earlier units are deleted before each turn, so anything counted afterwards was made by
        // that one turn.
        for (int u : unitsOf(2))
            planet->DelMm(u); // keep the field to the station's production alone
        (void)before;
        play(2);
        for (int u : unitsOf(2)) {
            ++made;
            // Every produced type must lie between 1 and 29 and carry the playing colour.
            EXPECT_GE(rec(u).byteTyp, 1);
            EXPECT_LE(rec(u).byteTyp, 29);
            EXPECT_EQ(rec(u).byteFarbe, 2);
        }
        ExpectWorldConsistent("turn " + std::to_string(i));
        // The loop stops at the first failure rather than repeating it up to 200 times.
        if (HasFailure())
            break;
    }
    // About 40 of 200; later phases only move or fight with them.
    EXPECT_GT(made, 15);
    EXPECT_LT(made, 80);
}

// Colour 1 is played while its player kind is left at the fixture's default. Each company k starts
// with 50 shares held by colour k and 50 held by the bank, and every running total is zeroed.
TEST_F(Turn, TheHumansOwnTurnTradesNoSharesAndProducesNothing) {
    iAktuelleFarbe = 2;
    put(2, otTradeStation, 5, 5);
    put(1, otContainerVessel, 3, 3); // a carrier of colour 1
    for (int k = 1; k <= 7; ++k) {
        Economy->setISharesOwner(k, k, 50);
        Economy->setISharesOwner(k, iBankOwner, 50);
        Economy->setDRunningTotalPoints(k, 0.0);
    }
    lMoney(0) = 500;
    for (int i = 0; i < 40; ++i)
        play(1); // colour 1 is the hot-seat colour
    // Forty turns leave only the carrier, colour 1's money at 500, and only its 50 shares of
    // company 1.
    EXPECT_EQ(unitsOf(1).size(), 1u);
    EXPECT_EQ(lMoney(0), 500);
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(Economy->iSharesOwner(k, 1), k == 1 ? 50 : 0);

    // The same colour as a computer player trades and produces.
    bytePlayerKind(0) = 8;
    for (int i = 0; i < 20; ++i)
        play(1);
    EXPECT_GT(unitsOf(1).size(), 1u);
    // A change in either money or any share holding counts as trading.
    bool traded = lMoney(0) != 500;
    for (int k = 1; k <= 7; ++k)
        traded = traded || Economy->iSharesOwner(k, 1) != (k == 1 ? 50 : 0);
    EXPECT_TRUE(traded);
}

// The vessel has 8 slots and the plane has 1, so units produced on the vessel's field should
// outnumber those on the plane's.
TEST_F(Turn, CarriersProduceOnTheirOwnFieldLargerHoldsMoreOften) {
    bytePlayerKind(1) = 8;
    iAktuelleFarbe = 2;
    // Surround the carriers with water so nothing they produce walks away.
    make(10, tcDeepSea);
    const int vessel = put(2, otContainerVessel, 2, 2); // 8 slots
    const int light = put(2, otLightPlane, 8, 8);       // 1 slot
    (void)vessel;
    (void)light;
    int onVessel = 0, onLight = 0;
    for (int i = 0; i < 60; ++i) {
        play(2);
        // chain lists every record on a field; subtracting 1 leaves the units produced on top of
        // the carrier.
        onVessel += static_cast<int>(chain(2, 2).size()) - 1;
        onLight += static_cast<int>(chain(8, 8).size()) - 1;
        // Everything except the two carriers is removed, so each turn starts from empty fields.
        for (int x = 1; x <= 10; ++x)
            for (int y = 1; y <= 10; ++y)
                for (int k : chain(x, y))
                    if (rec(k).byteTyp != otContainerVessel && rec(k).byteTyp != otLightPlane)
                        planet->DelMm(k);
        // Colour 2's units on location 2, the launched ones, are removed as well.
        for (int k : unitsOf(2, 2))
            Planeten(2)->DelMm(k); // launched ones
        // The carriers themselves stay on their fields for this count.
        if (chain(2, 2).empty() || chain(8, 8).empty())
            break;
    }
    EXPECT_GT(onVessel, onLight);
    EXPECT_GT(onVessel, 10);
}

// A location whose table is full gets nothing from the stations, carriers, cities,
// settlers and tools of a computer colour, and nobody is asked anything.
TEST_F(Turn, AFullLocationProducesNothingAndAsksNothing) {
    bytePlayerKind(1) = 8;
    iAktuelleFarbe = 2;
    put(2, otTradeStation, 5, 5);
    put(2, otContainerVessel, 2, 2);
    const int cityIndex = put(2, otCity, 8, 8);
    auto city = planet->cllCities.Item(QString::number(cityIndex));
    // Storage of 900 in every slot and 900 food let the city afford any order, so only the full
    // table can stop production.
    for (int i = 1; i <= 6; ++i)
        city->iStorage(i, 900);
    city->iFoodStorage = 900;
    put(2, otSettler, 3, 7);
    put(2, otTools, 7, 3);
    // fillTable leaves no free index, and the check on each turn proves that none is ever freed.
    fillTable();
    for (int i = 0; i < 40; ++i) {
        play(2);
        EXPECT_EQ(planet->iFreeIndexCount(), 0) << "turn " << i;
    }
    // An empty recorder means no message box was raised during the forty turns.
    EXPECT_TRUE(recorder.boxes.empty());
    ExpectWorldConsistent("after forty turns");
}

TEST_F(Turn, ARefreshingCityScreenLeavesOnlyNewManOrders) {
    iAktuelleFarbe = 2;
    const int cityIndex = put(2, otCity, 5, 5);
    auto city = planet->cllCities.Item(QString::number(cityIndex));
    for (int i = 1; i <= 6; ++i)
        city->iStorage(i, 900);
    city->iFoodStorage = 900;
    // The busy screen is installed for the city rules before any turn runs.
    RefreshingCityScreen refreshing;
    frmCityRules::SetCityRulesScreen(&refreshing);
    for (int i = 0; i < 60; ++i)
        play(2);
    // While the screen is busy, all six storages keep 900 and no factory gains a step, while food
    // drops because new persons were raised.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(city->iStorage(i), 900) << i;
    for (int k = 0; k <= 2; ++k)
        EXPECT_EQ(city->iFactorySteps(k), 0);
    EXPECT_LT(city->iFoodStorage, 900); // new persons were raised
    // The turn leaves iIndexOrt pointing at the city.
    EXPECT_EQ(iIndexOrt, cityIndex);

    // With the screen idle the stores are spent too.
    frmCityRules::SetCityRulesScreen(nullptr);
    // With the busy screen removed, thirty more turns must spend some storage.
    for (int i = 0; i < 30; ++i)
        play(2);
    int spent = 0;
    for (int i = 1; i <= 6; ++i)
        spent += 900 - city->iStorage(i);
    EXPECT_GT(spent, 0);
    ExpectWorldConsistent("after the city orders");
}

// Each case fixes the list draw r and the entry draw and predicts which storage pays, how much it
// pays, which factory steps, and which unit is built. For example {2, 4, 2, 27, -1, otBomber}
// leaves storage 2 at 173 and builds one bomber.
TEST_F(Turn, CityOrdersChooseListAndEntryByTheirDraws) {
    struct Case {
        int r, entry; // the list draw and the entry draw
        int storage;  // the storage that pays, 0 for none
        int cost;     // what it pays
        int factory;  // the factory that gains a step, -1 for none
        int type;     // the unit built, 0 for none
    };
    const Case cases[] = {
        {1, 3, 1, 4, -1, otTools},
        {1, 4, 1, 8, -1, otTruck},
        {2, 4, 2, 27, -1, otBomber},
        {3, 6, 3, 29, -1, otAircraftCarrier},
        {4, 5, 4, 48, -1, otSpaceCruiser},
        {5, 3, 5, 7, -1, otMusketry},
        {7, 4, 6, 80, 0, 0},
        {9, 6, 6, 80, 2, 0},
        {10, 13, 6, 4, -1, otSettler},
        {6, 11, 6, 7, -1, otMusketry},
        {6, 2, 0, 0, -1, 0},
        {8, 1, 0, 0, -1, 0},
    };
    iAktuelleFarbe = 2;
    const int cityIndex = put(2, otCity, 5, 5);
    auto city = planet->cllCities.Item(QString::number(cityIndex));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << " entry " << c.entry);
        // Storages, factory steps, food and units are reset for every case, so each case is judged
        // alone.
        for (int i = 1; i <= 6; ++i)
            city->iStorage(i, 200);
        for (int k = 0; k <= 2; ++k)
            city->iFactorySteps(k, 0);
        city->iFoodStorage = 200;
        for (int u : unitsOf(2))
            planet->DelMm(u);
        // The number of entries that list r draws from, indexed by r with index 0 unused. For
        // example r = 3 draws its entry from 1 to 6, and r = 6 to 10 draw from 1 to 14.
        const int entries[] = {0, 4, 4, 6, 5, 4, 14, 14, 14, 14, 14};
        // No share trade, no new man, then the list and the entry.
        vb::SetRndState(StateWhere(4, [&](const std::vector<float>& r) {
            // The first draw over 3 must not be 1 (no share trade), the draw over 10 must not be
            // 10 (no new man), and the next two draws pick the list and the entry.
            return Draw(r[0], 3) != 1 && Draw(r[1], 10) != 10 && Draw(r[2], 10) == c.r &&
                   Draw(r[3], entries[c.r]) == c.entry;
        }));
        play(2);
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(city->iStorage(i), i == c.storage ? 200 - c.cost : 200) << "storage " << i;
        for (int k = 0; k <= 2; ++k)
            EXPECT_EQ(city->iFactorySteps(k), k == c.factory ? 1 : 0) << "factory " << k;
        const auto units = unitsOf(2);
        // No unit leaves food at 200; a built unit costs 20 food, taking it from 200 to 180.
        if (c.type == 0) {
            EXPECT_TRUE(units.empty());
            EXPECT_EQ(city->iFoodStorage, 200);
        } else {
            ASSERT_EQ(units.size(), 1u);
            EXPECT_EQ(rec(units[0]).byteTyp, c.type);
            EXPECT_EQ(city->iFoodStorage, 180);
        }
    }
}

TEST_F(Turn, TraceLinesCarryTheCallTexts) {
    // The trace goes to a file inside the fixture's folder, opened as file number 1.
    const QString path = folder.path() + QStringLiteral("/qz-debug.txt");
    vb::Open(path, vb::OpenMode::Output, 1);
    bDebug = true;
    // The share draw trades: its line follows the turn's own.
    vb::SetRndState(StateWhere(1, [](const std::vector<float>& r) { return Draw(r[0], 3) == 1; }));
    play(2);
    // Called directly after the turn so that its own call text is written as well.
    singleFaktorAIPower(2);
    bDebug = false;
    vb::Close(1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Trace lines end in CR LF, so splitting on that pair gives one entry per line.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    const auto where = [&](const QString& line) { return lines.indexOf(line); };
    EXPECT_EQ(where(QStringLiteral("modAI.AI(2)")), 0);
    EXPECT_EQ(where(QStringLiteral("modAI.bBuyAndSellSharesAI(ByVal 2) As Boolean")), 1);
    EXPECT_GT(where(QStringLiteral("modAI.MakePlanetColorStructure(1)")), 1);
    EXPECT_GT(where(QStringLiteral("modAI.MakePlanetNaturalStructure(2)")), 1);
    EXPECT_GT(where(QStringLiteral("modAI.singleFaktorAIPower(2) As Single")), 1);
}

// With kind 3 and nothing placed, the turn leaves every location of both planets without units,
// leaves money alone, and raises no message box.
TEST_F(Turn, AColourWithoutAnythingOnlyDrawsAndChangesScreens) {
    bytePlayerKind(1) = 3;
    lMoney(1) = 77;
    play(2);
    for (int ort = 1; ort <= 2; ++ort)
        for (int c = 1; c <= 7; ++c)
            EXPECT_TRUE(unitsOf(c, ort).empty());
    EXPECT_EQ(lMoney(1), 77); // it holds only its own shares, the bank none
    EXPECT_TRUE(recorder.boxes.empty());
}

// ---- Whole games ----

class Game : public ::testing::Test {
protected:
    // Each test starts from a reset state with a fixed clock, and with name lists written to the
    // program folder and then loaded from it.
    void SetUp() override {
        gametest::EnsureApplication();
        ResetGameState();
        vb::SetFixedNow(vb::DateSerial(2026, 12, 12) + 0.25);
        folder.writeNameLists();
        for (int i = 0; i < iNameListCount; ++i) {
            NameLists(i) = std::make_shared<clsNamesList>();
            NameLists(i)->Generieren(vb::ProgramFolder() + NameListFile(i));
        }
    }
    // The fixed clock is released and the state is reset, so later tests see neither.
    void TearDown() override {
        vb::ClearFixedNow();
        ResetGameState();
    }
    // A new game of n planets from seed, with the given player kinds and scenario on
    // planet 1.
    void newGame(std::uint32_t seed, int n, std::vector<int> kinds, bool dusk) {
        // Colours beyond the kinds list are not included. For example {3, 8} makes colour 1 kind 3
        // and colour 2 kind 8, and leaves colours 3 to 7 out.
        for (int c = 1; c <= 7; ++c)
            bytePlayerKind(c - 1) = c <= static_cast<int>(kinds.size()) ? kinds[c - 1] : byteNotIncluded;
        iPlanetenAnzahl = n;
        // The first orbit location follows the n planets, matching the 2 * n locations walked by
        // unitCount and snapshot.
        iErsterOrbit = n + 1;
        // The seed is set before NewGame, so the map and every later draw repeat for the same
        // seed.
        vb::SetRndState(seed);
        NewGame(5, n);
        // Each of the seven colours starts with 100.
        for (int c = 0; c < 7; ++c)
            lMoney(c) = 100;
        iAktuellerOrt = 1;
        iAktuelleFarbe = 1;
        if (dusk)
            GamebDusk();
        else
            GameSettler();
        // Every colour's first round starts with full points.
        world::FuelAllColors();
    }
    // Rounds of the next-turn loop: every computer colour plays, then the month turns.
    void rounds(int m) {
        for (int r = 0; r < m; ++r) {
            for (int c = 1; c <= 7; ++c) {
                // Colours that are not included, and hot-seat colours, are skipped, so only
                // computer colours play.
                if (bytePlayerKind(c - 1) == byteNotIncluded || bytePlayerKind(c - 1) == byteHotSeat)
                    continue;
                iAktuelleFarbe = c;
                bHumanTurn = false;
                AI(c);
                bHumanTurn = true;
                // The world is checked after every colour, and the first failure ends the run so
                // one fault does not flood the output.
                ExpectWorldConsistent("round " + std::to_string(r) + " colour " + std::to_string(c));
                if (::testing::Test::HasFailure())
                    return;
            }
            // The month turns after all colours have played, and only then does the round counter
            // advance.
            world::MonthTurnWorld();
            iRunde += 1;
        }
    }
    static int unitCount() {
        int n = 0;
        // Walks every planet and orbit location, rebuilding each colour structure before summing
        // colours 1 to 7.
        for (int ort = 1; ort <= 2 * iPlanetenAnzahl; ++ort) {
            MakePlanetColorStructure(ort);
            for (int c = 1; c <= 7; ++c)
                n += iColorStructureCount(c);
        }
        return n;
    }
    // Every record of every location, for comparing two runs.
    static std::vector<MoImobil> snapshot() {
        std::vector<MoImobil> all;
        // Takes records 1 to the highest counter of each location, so two runs of one seed can be
        // compared record by record.
        for (int ort = 1; ort <= 2 * iPlanetenAnzahl; ++ort)
            for (int i = 1; i <= Planeten(ort)->iPlanetobjekteCounterMax(); ++i)
                all.push_back(Planeten(ort)->mmPlanetobjekte(i));
        return all;
    }

    gametest::ProgramFolder folder;
    ui::Recorder recorder;
    LoggingAIScreen aiScreen;
};

TEST_F(Game, MilitaryStartAtWarKeepsTheWorldConsistent) {
    // Seed 20261212 with two planets, kinds 3 and 8, and the dusk scenario; after 24 rounds the
    // relation of colours 1 and 2 must be -5 or lower.
    newGame(20261212, 2, {3, 8}, true);
    const int start = unitCount();
    ASSERT_GT(start, 0);
    rounds(24);
    EXPECT_EQ(iAktuellerOrt, 1);
    EXPECT_LE(iRelation(1, 2), -5);
}

TEST_F(Game, SettlerStartOfThreeComputerColoursGrows) {
    newGame(777, 3, {2, 5, 8}, false);
    const int start = unitCount();
    rounds(24);
    // Three computer colours on three planets must gain units and found at least one city within
    // 24 rounds.
    EXPECT_GT(unitCount(), start);
    int cities = 0;
    for (int p = 1; p <= iPlanetenAnzahl; ++p)
        cities += Planeten(p)->cllCities.Count();
    EXPECT_GE(cities, 1);
}

TEST_F(Game, TheDisplayFlagChangesNoDecision) {
    std::vector<MoImobil> runs[2];
    std::uint32_t states[2];
    for (int shown = 0; shown < 2; ++shown) {
        // The game state is reset and the name lists reloaded, so the second run starts exactly
        // like the first.
        ResetGameState();
        for (int i = 0; i < iNameListCount; ++i) {
            NameLists(i) = std::make_shared<clsNamesList>();
            NameLists(i)->Generieren(vb::ProgramFolder() + NameListFile(i));
        }
        newGame(4711, 1, {4, 6}, true);
        bDisplay = shown == 1;
        // The logging screen receives the screen calls while shown is 1, and it is detached before
        // the snapshot.
        modAI::SetAIScreen(&aiScreen);
        rounds(12);
        modAI::SetAIScreen(nullptr);
        runs[shown] = snapshot();
        states[shown] = vb::RndState();
    }
    // Equal random states and equal records prove the display flag changed no draw and no
    // decision.
    EXPECT_EQ(states[0], states[1]);
    EXPECT_TRUE(runs[0] == runs[1]);
}

} // namespace
} // namespace aitest
