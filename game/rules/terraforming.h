#pragma once
// Terraforming: a settler mines, farms and clears the land it stands on and builds
// streets; a tools unit builds and demolishes fortresses. Every order that applies
// succeeds with probability 1/2 and uses up all the unit's points either way.
#include "platform/vb/types.h"

namespace modAnalysis {

// The letter keys of the orders (the upper-case letters' key codes).
constexpr int iKeyFortress = 70;  // F: tools build a castle
constexpr int iKeyDemolish = 68;  // D: tools remove a castle
constexpr int iKeyClear = 71;     // G: forest to land
constexpr int iKeyFarm = 73;      // I: land to farmland
constexpr int iKeyMine = 77;      // M: hill or mountain to mine
constexpr int iKeyStreet = 82;    // R: a street
constexpr int iKeyTerraform = 84; // T: whichever of M, I and G the field allows

// The order of key iKeyCode for iIndexAktuell of iAktuellerOrt, shown when bDisplay
// is True. A key, unit type or field that no order fits does nothing and draws no
// random number.
void PerformTerraforming(vb::Integer iKeyCode);

// One attempt to give the selected unit's field the terrain byteNewTerrain (keeping
// its river mark); shown (and the field redrawn) when bAnzeigen is True.
void MakeAndDisplayPossibleTerraforming(vb::Byte byteNewTerrain, bool bAnzeigen = false);

} // namespace modAnalysis
