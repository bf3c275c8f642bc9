#pragma once
// The month change of the world: what the end of a round does to the galaxy, the
// planets, their cities and trade stations and the economy. The main window's round
// end calls MonthTurnWorld; the rest of the round end (colours, round counter,
// diplomacy, end of game) stays with the main window.
#include "platform/vb/types.h"

#include <cstdint>

namespace world {

// The month change's world part, in this order: Economy.SetHistory, FuelAllColors,
// Cosmos.PlusMonthTurn, then for each planet 1 to iPlanetenAnzahl its cities'
// CalculateWork and PlusMonthTurn (collection order) and its trade stations'
// CalculateInterestRate and PlusMonthTurn. While the space screen is open
// (bSpaceShown), paintSpace, when given, redraws it after the orbital motion.
void MonthTurnWorld(void (*paintSpace)() = nullptr);

// Fills the fuel of every movable object on every location (planets and orbit views)
// to the full fuel of its type.
void FuelAllColors();

// Adds an amount to colour iColour's money (lMoney(iColour - 1)). The sum is formed
// in 64 bits and kept inside the Long range, so a payment never overflows. A colour
// outside 1 to 7 raises "subscript out of range".
void AddMoney(int iColour, long long amount);

// v kept inside the Integer range.
inline vb::Integer ClampInteger(long long v) {
    return vb::Integer(static_cast<std::int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)));
}

} // namespace world
