#include "game/screens/main/form.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace forms {

namespace {

std::vector<std::function<void()>>& releases() {
    static std::vector<std::function<void()>> r;
    return r;
}

// Ends a modal show when its window is hidden or destroyed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* w, QEventLoop* loop) : QObject(w), loop_(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide)
            loop_->quit();
        return false;
    }

private:
    QEventLoop* loop_;
};

// The window system's frame round a window. Before it has framed the window (it is
// about to be shown for the first time), the frame of another window of the program:
// the window system frames them alike.
QMargins FrameMargins(const QWidget* window) {
    if (const QWindow* own = window->windowHandle(); own && !own->frameMargins().isNull())
        return own->frameMargins();
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && other->windowHandle() &&
            !other->windowHandle()->frameMargins().isNull())
            return other->windowHandle()->frameMargins();
    return {};
}

} // namespace

void MoveOnScreen(QWidget* window, QPoint at) {
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = window->screen();
    QRect frame(at, window->size().grownBy(FrameMargins(window)));
    if (screen) {
        const QRect area = screen->availableGeometry();
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
        frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    }
    // A window's position is that of its frame.
    if (window->pos() != frame.topLeft())
        window->move(frame.topLeft());
}

void KeepOnScreen(QWidget* window) {
    MoveOnScreen(window, window->pos());
}

// Hands the window's close box to its form.
class CloseBoxFilter : public QObject {
public:
    CloseBoxFilter(QWidget* frame, std::function<bool(QEvent*)> onClose)
        : QObject(frame), onClose_(std::move(onClose)) {
        frame->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Close || !onClose_)
            return false;
        return onClose_(e);
    }
    // The form is done with this window (it was unloaded).
    void detach() { onClose_ = nullptr; }

private:
    std::function<bool(QEvent*)> onClose_;
};

Form::~Form() {
    // A default instance may outlive the application object (it is released with the
    // program's statics); a window can no longer be destroyed then, and the process is
    // ending anyway.
    if (QCoreApplication::instance())
        delete frame();
}

QWidget* Form::frame() const {
    QWidget* w = widget_.data();
    if (!w || qobject_cast<QMdiSubWindow*>(w))
        return w;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        return sub;
    return w;
}

QWidget* Form::widget() {
    if (widget_.isNull()) {
        widget_ = createWidget();
        if (!handlesCloseBox())
            closeBoxFilter_ = new CloseBoxFilter(frame(), [this](QEvent* e) { return closeBox(e); });
        formLoad();
    }
    return widget_.data();
}

bool Form::closeBox(QEvent* close) {
    // A modal show ends as a cancel: the window hides and the show returns.
    if (modal_) {
        closedByCloseBox_ = true;
        return false;
    }
    close->ignore();
    Unload();
    return true;
}

void Form::Show(ShowMode mode) {
    QWidget* w = widget();
    if (mode == vbModeless) {
        w->show();
        return;
    }
    closedByCloseBox_ = false;
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QPointer<QObject> watcher = new HideWatcher(w, &loop);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    const bool wasModal = modal_;
    modal_ = true;
    // A window shown before, or placed by its form, has a place of its own; the window
    // system places one shown for the first time and not placed.
    const bool placed = w->windowHandle() != nullptr;
    w->show();
    // A modal window out of the player's reach would block every other window.
    if (w->isWindow() && (placed || w->testAttribute(Qt::WA_Moved)))
        KeepOnScreen(w);
    if (w->isVisible())
        loop.exec();
    modal_ = wasModal;
    delete watcher.data();
}

void Form::Hide() {
    if (!widget_.isNull())
        widget_->hide();
}

void Form::Unload() {
    if (widget_.isNull())
        return;
    formUnload();
    QWidget* outer = frame();
    if (!outer)
        return;
    widget_.clear();
    if (closeBoxFilter_)
        static_cast<CloseBoxFilter*>(closeBoxFilter_.data())->detach();
    closeBoxFilter_.clear();
    // A window waiting for its handlers gets no more ticks.
    for (QTimer* t : outer->findChildren<QTimer*>())
        t->stop();
    outer->hide();
    ui::DestroyOutsideHandlers(outer);
}

void ReleaseAllDefaultInstances() {
    for (auto& r : releases())
        r();
}

namespace detail {
void registerRelease(std::function<void()> release) {
    releases().push_back(std::move(release));
}
} // namespace detail

} // namespace forms
