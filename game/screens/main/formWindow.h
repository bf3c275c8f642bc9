#pragma once
// The top-level widget of a form: it turns Qt's show and activation events into the
// form's Activate and Deactivate handlers, each run inside vb::Guard as an entry from
// the event loop.
#include <QWidget>
#include <functional>

namespace forms {

class FormWindow : public QWidget {
public:
    using QWidget::QWidget;
    // Run when the window is shown; with activateWithWindow also when it becomes the
    // active window.
    std::function<void()> onActivate;
    // Run when the window is hidden or another window becomes active.
    std::function<void()> onDeactivate;
    // Pointer moves over the window's own background (not over its children).
    std::function<void()> onBackgroundMove;
    bool activateWithWindow = false;

protected:
    bool event(QEvent* e) override;
};

} // namespace forms
