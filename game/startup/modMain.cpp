/*
 * Runs the program's start-up and fills the display-name, unit and terrain tables. main opens the
 * trace file and sets the start-up defaults. It then names the types and loads the global
 * pictures, stopping the program with one message if a file is missing. Next it reads each name
 * list, fills the unit and terrain tables, builds a new game, shows the main window and runs the
 * start scenario and the economy history. ResetGameState repeats the defaults and table steps on a
 * cleared game state, but loads no pictures or name lists. NameListFile gives main the relative
 * path of each list.
 */
#include "game/startup/modMain.h"
#include "game/screens/economy/frmCargo.h"
#include "game/screens/main/clsWinFormsTransparency.h"
#include "game/screens/main/form.h"
#include "game/screens/main/frmMDI.h"
#include "game/startup/trace.h"
#include "game/world/clsNamesList.h"
#include "platform/files/seqfile.h"
#include "platform/ui/services.h"
#include "platform/vb/error.h"

namespace modMain {

// The game state as one value; ResetGameState replaces it with a default-constructed one.
GameState g_gameState;

namespace {

const QString kModule = QStringLiteral("modMain");

// The defaults main sets before it fills tables and loads data.
void SetStartUpDefaults() {
    bSpaceShown = false;
    bSharesShown = false;
    bHumanTurn = true;
    iPlanetenAnzahl = 1;
    // The first orbit index follows the last planet: with one planet, iErsterOrbit is 2.
    iErsterOrbit = iPlanetenAnzahl + 1;
    iNebelMax = 10;
    bDusk = true;
    bytePlayerKind(0) = byteHotSeat;
    bytePlayerKind(1) = 3;
    // Player slots 2 to 6 take no part in the default game.
    for (int i = 2; i <= 6; ++i)
        bytePlayerKind(i) = byteNotIncluded;
    iAktuelleFarbe = 1;
    frmCargo->bProzent = 200;
    lPlanetZoom = 100;
}

// A data file the program cannot start without is missing or unreadable: one message
// naming the file (as the file system takes it), then the program ends.
void StopForDataFile(const QString& path) {
    // Used only as the message title, which reads "Error in: main()".
    const QString callText = QStringLiteral("main()");
    ui::MsgBox(QStringLiteral("The file") + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") +
                   QStringLiteral("is missing or cannot be read. Zarnith will be closed."),
               ui::vbCritical + ui::vbOKOnly, QStringLiteral("Error in: ") + callText);
    // Closes the files opened through vb::Open, then ends the process with exit code 1.
    vb::CloseAll();
    ui::services().exitApplication(1);
}

// A name list with lines longer than a name may be: the game goes on with the names
// shortened, and the player learns where to mend the list.
void ReportShortenedNames(const QString& path, const clsNamesList& list) {
    const QString crlf = QStringLiteral("\r\n");
    // How many names the list had to shorten; the wording below is singular for exactly one.
    const int n = list.shortenedNames();
    const QString most = QString::number(clsNamesList::iMaxNameLength);
    const QString what =
        n == 1 ? QStringLiteral("has a name longer than %1 characters, in line %2.")
                         .arg(most)
                         .arg(list.firstShortenedLine()) +
                     crlf + QStringLiteral("The game uses its first %1 characters.").arg(most)
               : QStringLiteral("has %1 names longer than %2 characters, the first in line %3.")
                         .arg(n)
                         .arg(most)
                         .arg(list.firstShortenedLine()) +
                     crlf + QStringLiteral("The game uses the first %1 characters of each.").arg(most);
    // Only a warning: start-up goes on with the shortened list after the player closes the box.
    ui::MsgBox(QStringLiteral("The name list") + crlf + vb::NativePath(path) + crlf + what, ui::vbExclamation,
               QStringLiteral("Name list"));
}

} // namespace

// Brings the process back to main's start-up values. It closes files, releases the default form
// instances, clears the state and refills the defaults and the three tables.
void ResetGameState() {
    vb::CloseAll();
    forms::ReleaseAllDefaultInstances();
    g_gameState = GameState{};
    sngSpaceZoom = 1.0f;
    bDebug = false;
    SetStartUpDefaults();
    DefineGlobalConstants();
    DefineUnits();
    DefineTerrain();
}

// Valid indices run from 0 to iNameListCount - 1; the list below has eleven entries.
QString NameListFile(int index) {
    // The literal of list 2 ends with a blank, which the file system path drops.
    static const char* const files[] = {
        "\\NamesLists\\ALL.txt",        "\\NamesLists\\ÄGYPTEN.txt",      "\\NamesLists\\ANTARKTIS.txt ",
        "\\NamesLists\\AUSTRALIEN.txt", "\\NamesLists\\BRASILIEN.txt",    "\\NamesLists\\DEUTSCHLAND.txt",
        "\\NamesLists\\FIDSCHI.txt",    "\\NamesLists\\GRIECHENLAND.txt", "\\NamesLists\\NIGERIA.txt",
        "\\NamesLists\\RUSSLAND.txt",   "\\NamesLists\\USA.txt"};
    // Any other index raises "subscript out of range" instead of reading outside the array.
    if (index < 0 || index >= iNameListCount)
        vb::raise(vb::errSubscriptOutOfRange);
    // Decoded as UTF-8, which the Ä in list 1 needs.
    return QString::fromUtf8(files[index]);
}

void main() {
    frmMDIForm::ReadPictureAhead();
    sngSpaceZoom = 1.0f;
    bDebug = false;
    // The trace file is opened as file number 1 before the first Trace call below.
    vb::Open(vb::ProgramFolder() + QStringLiteral("\\qz-debug.txt"), vb::OpenMode::Output, 1);
    Trace(kModule, QStringLiteral("main()"));
    SetStartUpDefaults();

    DefineGlobalConstants();
    try {
        // The error's source is the failing picture's path, which the stop message names.
        LoadGlobalPictureSources();
    } catch (const vb::Error& e) {
        StopForDataFile(e.source());
        // Nothing after a failed start-up step may run, so main leaves at once.
        return;
    }
    for (int index = 0; index < iNameListCount; ++index) {
        const QString path = vb::ProgramFolder() + NameListFile(index);
        // A list object already in the slot is reused; only an empty slot gets a new one.
        if (!NameLists(index))
            NameLists(index) = std::make_shared<clsNamesList>();
        try {
            // Any run-time error while reading the list stops start-up, naming the list's native
            // path.
            NameLists(index)->Generieren(path);
        } catch (const vb::Error&) {
            StopForDataFile(vb::NativePath(path));
            return;
        }
        // Over-long names do not stop start-up; the player is only warned.
        if (NameLists(index)->shortenedNames() > 0)
            ReportShortenedNames(path, *NameLists(index));
    }
    DefineUnits();
    DefineTerrain();

    // With the defaults above, this builds a world of one planet with at most 10 nebulae.
    NewGame(iNebelMax, iPlanetenAnzahl);
    frmMDI->Show();
    // bDusk is set to true by the defaults, so the military start runs unless something changes it
    // in between.
    if (bDusk)
        GamebDusk();
    EconomySetHistory();
    ActualTesting();
}

// Only the trace, and the construction and destruction of one composition object, take effect.
void ActualTesting() {
    Trace(kModule, QStringLiteral("ActualTesting()"));
    auto wft = std::make_unique<clsWinFormsTransparency>();
    wft.reset();
}

void DefineGlobalConstants() {
    Trace(kModule, QStringLiteral("DefineGlobalConstants()"));
    // All 256 entries are cleared first, so any code not named below reads as an empty string.
    for (int i = 0; i <= 255; ++i)
        sTypeNames(i) = QString();

    // Indexed by terrain code minus 1; codes 13 and 15 both read "water".
    static const char* const terrain[] = {"desert",
                                          "greenery land",
                                          "greenery forest",
                                          "tundra",
                                          "arctic",
                                          "conifer forest",
                                          "conifer land",
                                          "mountain",
                                          "hill",
                                          "mixed forest",
                                          "mixed land",
                                          "lawn",
                                          "water",
                                          "deep sea",
                                          "water",
                                          "mountain mine",
                                          "hill mine",
                                          "greenery land farmed",
                                          "mixed land farmed",
                                          "conifer land farmed",
                                          "tundra farmed",
                                          "lawn farmed",
                                          "river"};
    // Terrain names lie at iTerrainNameBase + code; for example, code 1 ("desert") is stored at
    // iTerrainNameBase + 1.
    for (int code = 1; code <= iTerrainCount; ++code)
        sTypeNames(iTerrainNameBase + code) = QString::fromUtf8(terrain[code - 1]);

    // Goods 20 and 23 are the map's markers and have no name.
    static const char* const goods[] = {"best wood",
                                        "best fish",
                                        "best wheat",
                                        "oil spring",
                                        "best coffee beans",
                                        "best cocoa",
                                        "best tobacco",
                                        "uranium",
                                        "aluminum",
                                        "iron",
                                        "copper",
                                        "gold",
                                        "castle",
                                        "cacao",
                                        "chocolate",
                                        "coffee beans",
                                        "coffee",
                                        "tobacco",
                                        "cigars",
                                        "",
                                        "empty storage room",
                                        "street",
                                        ""};
    // Goods names use the goods code itself as the index, with no base.
    for (int code = 1; code <= iGoodsCount; ++code)
        sTypeNames(code) = QString::fromUtf8(goods[code - 1]);

    // Thirty entries, from code 1 ("man") to code 30 ("city"), so the loop below needs otCity to
    // be 30.
    static const char* const objects[] = {"man",
                                          "settler",
                                          "beans planter",
                                          "coffee expert",
                                          "cocoa planter",
                                          "chocolate expert",
                                          "tobacco planter",
                                          "cigars expert",
                                          "soldier",
                                          "farmer",
                                          "fisher",
                                          "mariner",
                                          "pilot",
                                          "cosmonaut",
                                          "financier",
                                          "trucker",
                                          "bomber",
                                          "container vessel",
                                          "ferry",
                                          "aircraft carrier",
                                          "frigate",
                                          "light plane",
                                          "musketry",
                                          "tank",
                                          "rocket",
                                          "space cruiser",
                                          "sail boat",
                                          "truck",
                                          "tools",
                                          "city"};
    for (int code = 1; code <= otCity; ++code)
        sTypeNames(iObjectNameBase + code) = QString::fromUtf8(objects[code - 1]);
    // The trade station's code lies outside the array, so it is named on its own.
    sTypeNames(iObjectNameBase + otTradeStation) = QStringLiteral("trade station");

    sTypeNames(iFactoryStepChocolate) = QStringLiteral("chocolate factory step");
    sTypeNames(iFactoryStepCoffee) = QStringLiteral("coffee factory step");
    sTypeNames(iFactoryStepCigars) = QStringLiteral("cigars factory step");

    // Seven entries; the loop below reads one per colour code from 1 to iColourCount.
    static const char* const colours[] = {"brown", "yellow", "grey", "green", "orange", "red", "white"};
    for (int c = 1; c <= iColourCount; ++c)
        sTypeNames(iColourNameBase + c) = QString::fromUtf8(colours[c - 1]);
}

void DefineUnits() {
    Trace(kModule, QStringLiteral("DefineUnits()"));
    // Writes the values into row code - 1, one column each, from column 0 in the order given.
    auto set = [](int code, std::initializer_list<int> columns) {
        int col = 0;
        for (int v : columns)
            byteUnitTable(code - 1, col++) = v;
    };
    // Every object type's row is zeroed first, so any type not set below keeps all-zero values.
    for (int code = 1; code <= iObjectTypeCount; ++code)
        set(code, {0, 0, 0, 0, 0, 0, 0});
    // attack, defence, cargo slots, fuel, space range, abilities, ranged range
    for (int code = otMan; code <= byteLastPerson; ++code)
        set(code, {0, 1, 0, 2, 0, 1, 0});
    set(otBomber, {10, 5, 2, 7, 0, 3, 0});
    set(otContainerVessel, {1, 1, 8, 8, 0, 2, 0});
    set(otFerry, {1, 1, 2, 10, 5, 7, 0});
    set(otAircraftCarrier, {3, 10, 8, 5, 0, 2, 1});
    set(otFrigate, {6, 6, 4, 4, 0, 2, 2});
    set(otLightPlane, {1, 1, 1, 6, 0, 3, 0});
    set(otMusketry, {3, 2, 0, 1, 0, 1, 0});
    set(otTank, {6, 5, 0, 3, 0, 1, 1});
    set(otRocket, {1, 1, 0, 5, 2, 7, 3});
    set(otSpaceCruiser, {5, 5, 3, 20, 7, 7, 1});
    set(otSailBoat, {1, 1, 3, 4, 0, 2, 0});
    set(otTruck, {1, 1, 2, 3, 0, 1, 0});
    set(otTools, {1, 1, 0, 1, 0, 1, 0});
}

void DefineTerrain() {
    Trace(kModule, QStringLiteral("DefineTerrain()"));
    // food, resources, trade
    static const int table[iTerrainTableCount][3] = {
        {0, 1, 1}, {4, 1, 3}, {1, 2, 1}, {1, 1, 1}, {0, 0, 1}, {1, 2, 1}, {3, 2, 2}, {1, 3, 1},
        {2, 3, 2}, {2, 2, 2}, {3, 2, 3}, {3, 2, 4}, {2, 1, 3}, {3, 1, 2}, {2, 1, 3}, {2, 5, 2},
        {2, 4, 3}, {5, 2, 3}, {5, 2, 2}, {3, 1, 3}, {3, 1, 2}, {5, 2, 4}};
    // Row code - 1 takes the row of the table above; for example, code 2 gets food 4, resources 1
    // and trade 3.
    for (int code = 1; code <= iTerrainTableCount; ++code)
        for (int col = 0; col < 3; ++col)
            byteTerrainTable(code - 1, col) = table[code - 1][col];
}

} // namespace modMain
