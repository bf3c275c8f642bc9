#include "game/screens/main/form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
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

} // namespace

Form::~Form() {
    // A default instance may outlive the application object (it is released with the
    // program's statics); a window can no longer be destroyed then, and the process is
    // ending anyway.
    if (QCoreApplication::instance())
        delete widget_.data();
}

QWidget* Form::widget() {
    if (widget_.isNull()) {
        widget_ = createWidget();
        formLoad();
    }
    return widget_.data();
}

void Form::Show(ShowMode mode) {
    QWidget* w = widget();
    if (mode == vbModeless) {
        w->show();
        return;
    }
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QPointer<QObject> watcher = new HideWatcher(w, &loop);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    if (w->isVisible())
        loop.exec();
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
    delete widget_.data();
    widget_.clear();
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
