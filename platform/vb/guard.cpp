/*
 * Runs a callable and turns a run-time Error, an allocation failure or any other standard
 * exception escaping it into a critical message box, returning whether the callable finished.
 */
#include "platform/vb/guard.h"
#include "platform/ui/services.h"
#include "platform/vb/error.h"

#include <exception>

namespace vb {

QString ReportText(int number, const QString& description) {
    // ReportText(6, "Overflow") gives "Run-time error '6':", a blank line, then "Overflow".
    return QStringLiteral("Run-time error '%1':\n\n%2").arg(number).arg(description);
}

bool Guard(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const Error& e) {
        ui::MsgBox(ReportText(e.number(), e.description()), ui::vbCritical);
    } catch (const std::bad_alloc&) {
        ui::MsgBox(ReportText(errOutOfMemory, errorText(errOutOfMemory)), ui::vbCritical);
    } catch (const std::exception& e) {
        ui::MsgBox(ReportText(51, QString::fromUtf8(e.what())), ui::vbCritical);
    }
    return false;
}

} // namespace vb
