#pragma once
#include "platform/vb/types.h"

namespace modGeneral {

// Blocks the calling thread (the whole user interface) for timeout milliseconds.
void Wait(vb::Long timeout);

} // namespace modGeneral
