/*
 * Sums selected columns of one object type's row in byteUnitTable, for the computer players.
 */
#include "game/rules/modAI.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"

namespace modAI {

vb::Integer iAuCrossSum(vb::Byte idx, vb::Byte mask) {
    if (Tracing())
        Trace(QStringLiteral("modAI"), QStringLiteral("iAuCrossSum(") + QString::number(idx) +
                                           QStringLiteral(", ") + QString::number(mask) +
                                           QStringLiteral(") As Integer"));
    if (idx < 1 || idx > modMain::iObjectTypeCount)
        vb::raise(vb::errSubscriptOutOfRange);
    // Mask bit b picks column columnOfBit[b]. Mask 5 (bits 0 and 2) sums columns 0 and 2.
    static constexpr int columnOfBit[7] = {0, 6, 2, 3, 5, 1, 4};
    vb::Integer sum = 0;
    for (int bit = 0; bit < 7; ++bit) {
        if (mask & (1 << bit))
            sum += modMain::byteUnitTable(idx - 1, columnOfBit[bit]);
    }
    return sum;
}

} // namespace modAI
