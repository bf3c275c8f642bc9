// The water test of a field of the current location.
#include "game/rules/unitSums.h"

#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"

#include <memory>

using namespace modMain;

namespace modAI {

// Reads layer 1 of the field on the current location's map, which packs the river mark
// (byteRiverBit) with the terrain code (byteTerrainMask).
bool bWater(vb::Integer iX, vb::Integer iY, bool bRiver) {
    if (bDebug)
        Trace(QStringLiteral("modAI"), QStringLiteral("bWater(") + QString::number(iX) +
                                           QStringLiteral(", ") + QString::number(iY) +
                                           QStringLiteral(") As Boolean"));
    auto& slot = Planeten(iAktuellerOrt);
    // An empty slot gets a new, empty planet object, so the lookup below always has a map to read.
    if (!slot)
        slot = std::make_shared<clsPlanet>();
    const int b = slot->iPlanet(iX, iY, 1);
    bool result = false;
    // The river mark counts only when bRiver is set. The three water terrain codes count either
    // way.
    if ((b & byteRiverBit) != 0 && bRiver)
        result = true;
    const int t = b & byteTerrainMask;
    if (t == tcWater || t == tcDeepSea || t == tcWater2)
        result = true;
    return result;
}

} // namespace modAI
