// The library's entry points: registration, unregistration, creation by class.
#include "controls/support/holiday/holidaycontrol.h"
#include "platform/com/entry.h"

ZARNITH_CONTROL_LIBRARY(holiday::typeLibrary, holiday::createInstance)
