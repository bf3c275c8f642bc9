#pragma once
// The global game state of modMain: the world objects, the players, the money, the
// diplomacy matrix, the current location, colour and selection, the view settings,
// the display names and rule tables, the name lists and the pictures.
//
// Every global lives in one GameState object, so that ResetGameState() can put the
// whole state back in one call (tests start from it). The names below are
// references into that object and are read and written directly, as everywhere in
// the program; lMoney and bytePlayerKind are indexed by colour - 1.
#include "game/world/moImobil.h"
#include "game/startup/codes.h"
#include "game/startup/records.h"
#include "game/startup/stdPicture.h"
#include "platform/vb/array.h"
#include "platform/vb/types.h"

#include <QString>
#include <memory>

class clsPlanet;
class clsSpace;
class clsEconomy;
class clssTradeStations;
class clsNamesList;
class clsWinFormsTransparency;
class cWaveMix;

namespace modMain {

struct GameState {
    // Switches and screens
    bool bDebug = false;      // trace switch; nothing in the program turns it on
    bool bSpaceShown = false; // the space screen is active
    bool bSharesShown = false;
    bool bDisplay = false;    // moves, fights and screens are shown
    bool bUseAIOnOwn = false; // the computer plays the current human turn once
    bool bHumanTurn = false;  // False while a computer player moves

    // The world
    vb::Array<std::shared_ptr<clsPlanet>> Planeten; // 1 To 2 x iPlanetenAnzahl: planets, then orbit views
    std::shared_ptr<clsSpace> Cosmos;
    std::shared_ptr<clsEconomy> Economy;
    std::shared_ptr<clssTradeStations> tsAktuell; // the station shown on the station screen
    vb::Integer iPlanetenAnzahl;
    vb::Integer iErsterOrbit; // location of the first orbit view, iPlanetenAnzahl + 1
    vb::Integer iNebelMax;
    bool bDusk = false; // start scenario: True military start, False settler start

    // Reserved values of the main file, never set
    QString sSaveReserve;
    bool bSaveReserve = false;
    IntegerPunkt ipSaveReserve;

    MoImobil mmGlobal; // scratch record of the start scenarios and the build order

    // Players
    vb::Array<vb::Long> lMoney{0, 6};              // trade coins per colour - 1
    vb::Array<vb::Byte> bytePlayerKind{0, 6};      // byteHotSeat, byteNotIncluded or computer level
    vb::Array2<vb::Integer> iRelation{1, 7, 1, 7}; // -10 to 10, 99 = no relation
    vb::Integer iAktuelleFarbe;
    vb::Integer iRunde;

    // Location, selection and views
    vb::Integer iAktuellerOrt;
    vb::Integer iOrtAnzahl;
    vb::Integer iIndexAktuell;
    vb::Integer iIndexOrt;
    vb::Integer iIndexVorher;
    vb::Integer iKlickX;
    vb::Integer iKlickY;
    vb::Integer iOrtScroll;
    vb::Long lPlanetZoom;
    vb::Array<vb::Integer> iVoyageTargets{1, 30};
    vb::Integer iIndexAfterVoyage;
    vb::Single sngSpaceZoom = 0.0f;
    vb::Integer iSpaceScrollX;
    vb::Integer iSpaceScrollY;
    vb::Integer iActionTicks; // planet screen timer ticks since an action picture was set

    // Sound output, created on first use
    std::shared_ptr<cWaveMix> wmSound;

    // Display names and rule tables
    vb::Array<QString> sTypeNames{0, 255};
    vb::Array2<vb::Byte> byteUnitTable{0, iObjectTypeCount - 1, 0, 6};      // (code - 1, column)
    vb::Array2<vb::Byte> byteTerrainTable{0, iTerrainTableCount - 1, 0, 2}; // (code - 1, column)

    // Name lists
    vb::Array<std::shared_ptr<clsNamesList>> NameLists{0, iNameListCount - 1};

    // Pictures
    vb::Array<StdPicturePtr> picActions{1, 3};
    vb::Array<StdPicturePtr> picColors{1, 8};
    vb::Array<StdPicturePtr> picTerrain{1, iTerrainCount};
    vb::Array<StdPicturePtr> picResources{1, iGoodsCount};
    vb::Array<StdPicturePtr> picUnits{1, iObjectTypeCount};
    vb::Array<StdPicturePtr> picUnitMasks{1, iObjectTypeCount};
    vb::Array2<StdPicturePtr> picUnitsColored{1, iObjectTypeCount, 1, iColourCount};
    std::shared_ptr<clsWinFormsTransparency> wftGlobal;

    // Picture keys of the planet map control
    vb::Array<vb::Long> lPvnPictureSource{1, iTerrainCount};
    vb::Array<vb::Long> lPvnResourceSource{1, iGoodsCount};
    vb::Array<vb::Long> lPvnUnitSource{1, iObjectTypeCount};
    vb::Array2<vb::Long> lPvnUnitColoredSource{1, iObjectTypeCount, 1, iColourCount};
};

extern GameState g_gameState;

// Puts every global back to the values start-up gives it before the first world
// exists: the defaults of main, the display names and both rule tables filled; no
// world, no pictures, no name lists. Every form's default instance is released and
// every open file (the trace file too) is closed.
void ResetGameState();

inline bool& bDebug = g_gameState.bDebug;
inline bool& bSpaceShown = g_gameState.bSpaceShown;
inline bool& bSharesShown = g_gameState.bSharesShown;
inline bool& bDisplay = g_gameState.bDisplay;
inline bool& bUseAIOnOwn = g_gameState.bUseAIOnOwn;
inline bool& bHumanTurn = g_gameState.bHumanTurn;
inline auto& Planeten = g_gameState.Planeten;
inline auto& Cosmos = g_gameState.Cosmos;
inline auto& Economy = g_gameState.Economy;
inline auto& tsAktuell = g_gameState.tsAktuell;
inline vb::Integer& iPlanetenAnzahl = g_gameState.iPlanetenAnzahl;
inline vb::Integer& iErsterOrbit = g_gameState.iErsterOrbit;
inline vb::Integer& iNebelMax = g_gameState.iNebelMax;
inline bool& bDusk = g_gameState.bDusk;
inline QString& sSaveReserve = g_gameState.sSaveReserve;
inline bool& bSaveReserve = g_gameState.bSaveReserve;
inline IntegerPunkt& ipSaveReserve = g_gameState.ipSaveReserve;
inline MoImobil& mmGlobal = g_gameState.mmGlobal;
inline auto& lMoney = g_gameState.lMoney;
inline auto& bytePlayerKind = g_gameState.bytePlayerKind;
inline auto& iRelation = g_gameState.iRelation;
inline vb::Integer& iAktuelleFarbe = g_gameState.iAktuelleFarbe;
// True while a colour 1 to 7 is current: a game without a hot-seat colour has none
// until its first next-turn command, and what a colour does waits until then.
inline bool bColourCurrent() {
    return iAktuelleFarbe >= 1 && iAktuelleFarbe <= iColourCount;
}
inline vb::Integer& iRunde = g_gameState.iRunde;
inline vb::Integer& iAktuellerOrt = g_gameState.iAktuellerOrt;
inline vb::Integer& iOrtAnzahl = g_gameState.iOrtAnzahl;
inline vb::Integer& iIndexAktuell = g_gameState.iIndexAktuell;
inline vb::Integer& iIndexOrt = g_gameState.iIndexOrt;
inline vb::Integer& iIndexVorher = g_gameState.iIndexVorher;
inline vb::Integer& iKlickX = g_gameState.iKlickX;
inline vb::Integer& iKlickY = g_gameState.iKlickY;
inline vb::Integer& iOrtScroll = g_gameState.iOrtScroll;
inline vb::Long& lPlanetZoom = g_gameState.lPlanetZoom;
inline auto& iVoyageTargets = g_gameState.iVoyageTargets;
inline vb::Integer& iIndexAfterVoyage = g_gameState.iIndexAfterVoyage;
inline vb::Single& sngSpaceZoom = g_gameState.sngSpaceZoom;
inline vb::Integer& iSpaceScrollX = g_gameState.iSpaceScrollX;
inline vb::Integer& iSpaceScrollY = g_gameState.iSpaceScrollY;
inline vb::Integer& iActionTicks = g_gameState.iActionTicks;
inline auto& wmSound = g_gameState.wmSound;
inline auto& sTypeNames = g_gameState.sTypeNames;
inline auto& byteUnitTable = g_gameState.byteUnitTable;
inline auto& byteTerrainTable = g_gameState.byteTerrainTable;
inline auto& NameLists = g_gameState.NameLists;
inline auto& picActions = g_gameState.picActions;
inline auto& picColors = g_gameState.picColors;
inline auto& picTerrain = g_gameState.picTerrain;
inline auto& picResources = g_gameState.picResources;
inline auto& picUnits = g_gameState.picUnits;
inline auto& picUnitMasks = g_gameState.picUnitMasks;
inline auto& picUnitsColored = g_gameState.picUnitsColored;
inline auto& wftGlobal = g_gameState.wftGlobal;
inline auto& lPvnPictureSource = g_gameState.lPvnPictureSource;
inline auto& lPvnResourceSource = g_gameState.lPvnResourceSource;
inline auto& lPvnUnitSource = g_gameState.lPvnUnitSource;
inline auto& lPvnUnitColoredSource = g_gameState.lPvnUnitColoredSource;

} // namespace modMain
