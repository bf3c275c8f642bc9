#pragma once
// modMain: the program's entry and start-up sequence, the code constants and display
// names, the rule tables, the global pictures, the new game and the start scenarios.
// The global game state is in globals.h, the record serialisers in serialise.h.
#include "game/startup/globals.h"

namespace modMain {

// The start-up sequence; afterwards the main window's event loop drives the game.
void main();

// Fills the display-name table sTypeNames (the codes themselves are constants).
void DefineGlobalConstants();
// Fill the object-type table byteUnitTable and the terrain table byteTerrainTable.
void DefineUnits();
void DefineTerrain();

// Loads every picture of the screens into the global picture arrays and builds the
// unit masks and the unit pictures in the seven colours. A missing or unreadable
// file raises a run-time error whose source is the file's path.
void LoadGlobalPictureSources();

// Creates one picture-composition object and releases it at once.
void ActualTesting();

// The world model's share of start-up and of the new-game command.
// NewGame(a, b): a fresh world of b planets (and their orbit views) with at most a
// nebulae, and a fresh economy; the round is 1 and the current location planet 1.
void NewGame(vb::Integer a, vb::Integer b);
// The start scenarios: the military start and the settler start.
void GamebDusk();
void GameSettler();
// Records the economy's history column for the current month (Economy.SetHistory).
void EconomySetHistory();

// The file names of the name lists, by name-list index, as main builds their paths.
QString NameListFile(int index);

} // namespace modMain
