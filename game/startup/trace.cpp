/*
 * Writes the owner, a full stop and the call text as one trace line while bDebug is on, and
 * returns the call text unchanged.
 */
#include "game/startup/trace.h"
#include "game/startup/globals.h"
#include "platform/files/seqfile.h"

QString Trace(const QString& owner, const QString& callText) {
    if (modMain::bDebug)
        vb::PrintText(1, owner + QLatin1Char('.') + callText);
    return callText;
}

bool Tracing() {
    return modMain::bDebug;
}
