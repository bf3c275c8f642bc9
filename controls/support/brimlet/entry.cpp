// The library's entry points: registration, unregistration, creation by class.
#include "controls/support/brimlet/brimletcontrol.h"
#include "platform/com/entry.h"

ZARNITH_CONTROL_LIBRARY(brimlet::typeLibrary, brimlet::createInstance)
