/*
 * Traces the wait request, then blocks for the given time through the platform's user-interface
 * services.
 */
#include "game/startup/modGeneral.h"
#include "game/startup/trace.h"
#include "platform/ui/services.h"

namespace modGeneral {

void Wait(vb::Long timeout) {
    Trace(QStringLiteral("modGeneral"),
          QStringLiteral("Wait(ByVal") + QString::number(timeout.value()) + ')');
    ui::services().sleep(timeout);
}

} // namespace modGeneral
