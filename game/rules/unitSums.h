#pragma once
// Unit-type sums and the water test of modAI. The cross sum iAuCrossSum of an
// object type is declared in modAI.h.
#include "game/rules/modAI.h"
#include "platform/vb/types.h"

namespace modAI {

// Whether field (iX, iY) of the current location is water (terrain 13, 14 or 15);
// with bRiver a field crossed by a river counts as water too.
bool bWater(vb::Integer iX, vb::Integer iY, bool bRiver);

} // namespace modAI
