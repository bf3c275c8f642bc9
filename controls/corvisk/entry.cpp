// The library's entry points: registration and creating a Corvisk for a host.
#include "controls/corvisk/corviskcontrol.h"
#include "platform/com/entry.h"

ZARNITH_CONTROL_LIBRARY(corvisk::typeLibrary, corvisk::createInstance)
