#pragma once
// Ranged attack: the selected unit of the current location fires at a field.
#include "platform/vb/types.h"

namespace modAnalysis {

// iIndexAktuell of iAktuellerOrt fires at field (iX, iY). The target is the last
// movable record of the field's chain; the shot is refused (silently, nothing
// changes) when there is none, when it is the attacker's own colour, when the field
// is farther than the attacker's range + 1 (the larger of the two coordinate
// distances) or when the attacker has no points left. A shot is a ranged fight (the
// attacker survives a loss) and uses up all the attacker's points. bAnzeigen shows
// it and redraws the target field.
void BewegungFernkampf(vb::Integer iX, vb::Integer iY, bool bAnzeigen = false);

} // namespace modAnalysis
