// The library's entry points: registration, unregistration, creation by class.
#include "controls/support/tavenne/tavennecontrol.h"
#include "platform/com/entry.h"

ZARNITH_CONTROL_LIBRARY(tavenne::typeLibrary, tavenne::createInstance)
