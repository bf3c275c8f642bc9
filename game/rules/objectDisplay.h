#pragma once
// The objects of a whole location on the planet screen's map control: for every
// occupied field the shown object and, on a field that holds more than one object,
// the stack marker over it. The single-field redraw is ForegroundDisplayAtPosition.
#include "game/rules/mapDrawing.h"
#include "platform/vb/types.h"

class clsPlanet;

namespace modAnalysis {

// Draws all objects of Planeten(iOrt) into the map's foreground (nothing is erased).
void mmPlanetobjekteDarstellen(vb::Integer iOrt);

// The picture key of the object a field shows, and whether the field holds more than
// one object; false for an empty field (or a chain without a shown object).
bool ShownObjectKey(const clsPlanet& planet, vb::Integer x, vb::Integer y, vb::Long& key, bool& stacked);

} // namespace modAnalysis
