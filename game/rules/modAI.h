#pragma once
// modAI: the computer players. Here: the sums over the object-type table.
#include "platform/vb/types.h"

namespace modAI {

// The sum of the columns of object type idx's record selected by the mask bits:
// 1 column 0, 2 column 6, 4 column 2, 8 column 3, 16 column 5, 32 column 1,
// 64 column 4. Mask 127 sums all seven: the points value of a unit. A code outside
// 1 to 38 raises "subscript out of range".
vb::Integer iAuCrossSum(vb::Byte idx, vb::Byte mask);

} // namespace modAI
