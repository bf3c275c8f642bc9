#pragma once
// modAI: one computer colour's whole turn. The next-turn command calls AI for every
// computer colour (and once for the human's colour when the computer plays it).
#include "platform/vb/types.h"

namespace modAI {

// Plays colour's turn: a share trade now and then, then on every location in turn
// (planets 1 to n, then their orbit views) the city orders, on planets the units
// that trade stations and carriers produce, and the unit orders. The planet screen
// and the location view follow the turn when bDisplay is True and end on the
// location and map position of the start. iIndexAktuell and iIndexOrt are left at
// the last unit and city the turn acted on.
void AI(vb::Integer colour);

} // namespace modAI
