#pragma once
// A start-up probe for the speed measurements under bench/startup: with the
// environment variable ZARNITH_FIRST_PAINT set, the program prints one line
//   first-paint-ns <CLOCK_MONOTONIC in nanoseconds>
// to its standard output once the main window's first frame is painted and handed
// to the window system. Without the variable nothing is installed. Header-only, so
// that a program without the platform library measures itself the same way.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace ui {

namespace detail {

// Watches every event while the window starts. Widgets paint inside the handling of
// one window-system event of their window (an expose or a paint request); that event
// is handled here, so the moment after it, with the frame complete, is known.
class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(QWidget* window) : QObject(window), window_(window) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint && object->isWidgetType()) {
            if (static_cast<QWidget*>(object)->window() == window_)
                painted_ = true;
            return false;
        }
        if (handling_ || (type != QEvent::Expose && type != QEvent::Paint && type != QEvent::UpdateRequest) ||
            !object->isWindowType() || object != window_->windowHandle())
            return false;
        handling_ = true;
        object->event(event);
        handling_ = false;
        if (painted_) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-paint-ns %lld\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return true; // delivered above
    }

private:
    QWidget* window_;
    bool painted_ = false;
    bool handling_ = false;
};

} // namespace detail

// Installs the probe on the program's main window when ZARNITH_FIRST_PAINT is set.
inline void ReportFirstPaint(QWidget* window) {
    if (window && qEnvironmentVariableIsSet("ZARNITH_FIRST_PAINT"))
        new detail::FirstPaintProbe(window);
}

} // namespace ui
