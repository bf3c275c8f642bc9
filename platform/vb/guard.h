#pragma once
// Every entry point from the event loop (a menu command, a button, a timer, a control
// event) runs inside Guard: a run-time error is shown in a message box and the
// program keeps running, so no error ends a game with unsaved work.
#include "platform/export.h"

#include <QString>
#include <functional>

namespace vb {

// Runs f; returns False when it raised (after the error was shown).
PLATFORM_API bool Guard(const std::function<void()>& f);
// The text the error report shows for the current exception.
PLATFORM_API QString ReportText(int number, const QString& description);

} // namespace vb
