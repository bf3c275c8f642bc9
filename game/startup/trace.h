#pragma once
// The trace convention of the whole program: every procedure builds its call text
// (its name, its arguments in its own wording and, for a function, its result type)
// and hands it to Trace first. While the trace switch bDebug is on, Trace writes the
// owner (module, class or form name), a full stop and the call text as one line to
// the trace file, file number 1. The call text comes back, so a procedure can use
// it again as the title of its error messages ("Error in: " & call text).
#include <QString>

QString Trace(const QString& owner, const QString& callText);

// True while the trace switch is on. Procedures that run for every field or record
// build their call text only then.
bool Tracing();
