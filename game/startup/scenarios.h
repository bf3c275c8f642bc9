#pragma once
// The start scenarios of a new game: the settler start and the military start. Both
// place the players' first objects on the current location (planet 1 after
// NewGame) and set the relations between the colours.
#include "game/startup/modMain.h"

namespace modMain {

// Each colour in the game gets two settlers on a random field; one founds a city
// there at once. Every pair of colours in the game is at peace (1).
void GameSettler();
// The lowest colour in the game gets a column of military units left of the middle,
// the highest a cross of units inside a ring of castles. Every pair is at war (-10).
void GamebDusk();

} // namespace modMain
