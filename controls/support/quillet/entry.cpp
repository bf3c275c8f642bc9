// The library's entry points: registration, unregistration, creation by class.
#include "controls/support/quillet/quilletcontrol.h"
#include "platform/com/entry.h"

ZARNITH_CONTROL_LIBRARY(quillet::typeLibrary, quillet::createInstance)
