// The library's entry points: registration, unregistration, creation by class.
#include "controls/support/subclassing/Subclassing.h"
#include "platform/com/entry.h"

ZARNITH_CONTROL_LIBRARY(subclassing::typeLibrary, subclassing::createInstance)
