/*
 * Runs the form's optional Activate, Deactivate and background-move callbacks from the matching Qt
 * events, then always passes the event on to QWidget so normal handling still happens; Show always
 * runs Activate, window activation only with activateWithWindow.
 */
#include "game/screens/main/formWindow.h"
#include "platform/vb/guard.h"

#include <QEvent>

namespace forms {

bool FormWindow::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Show:
        if (onActivate)
            vb::Guard(onActivate);
        break;
    case QEvent::WindowActivate:
        if (activateWithWindow && onActivate)
            vb::Guard(onActivate);
        break;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        if (onDeactivate)
            vb::Guard(onDeactivate);
        break;
    case QEvent::MouseMove:
        if (onBackgroundMove)
            onBackgroundMove();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

} // namespace forms
