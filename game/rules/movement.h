#pragma once
// Unit movement: the selected unit of the current location steps one field.
#include "platform/vb/types.h"

namespace modAnalysis {

// Moves iIndexAktuell of iAktuellerOrt one field in direction iRichtung (the numeric
// keypad's layout: 1 (-1, -1), 2 (0, -1), 3 (+1, -1), 4 (-1, 0), 6 (+1, 0),
// 7 (-1, +1), 8 (0, +1), 9 (+1, +1)); any other code, no selection, no points left or
// a field off the map do nothing. A field the unit cannot enter (cost 4) is never
// entered; a cost above the points left moves with probability 1 / (cost - points),
// else the unit loses its points. Enemy units on the target are fought first; the
// unit moves in when none and no other owner's object is left there, keeps its
// index, takes enemy cities and trade stations off the field and pays its cost
// (all its points after a lucky move or a won fight). bAnzeigen shows the move.
void Bewegung(vb::Integer iRichtung, bool bAnzeigen = false);

} // namespace modAnalysis
