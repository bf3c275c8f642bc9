// The library's entry points: registration, unregistration, creation by class.
#include "controls/pelvane/Pelvane.h"
#include "platform/com/entry.h"

ZARNITH_CONTROL_LIBRARY(pelvane::typeLibrary, pelvane::createInstance)
