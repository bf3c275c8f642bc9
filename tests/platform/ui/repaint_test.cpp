// Repainting inside a long command: the windows paint, nothing else runs.
#include "platform/ui/application.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class Painted : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(RepaintWindows, PaintsWhatChangedButRunsNoTimerAndTakesNoClose) {
    Painted w;
    w.resize(50, 50);
    w.show();
    QCoreApplication::processEvents();
    const int before = w.paints;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QMetaObject::invokeMethod(
        &w, [&w] { w.close(); }, Qt::QueuedConnection);

    w.update();
    ui::RepaintWindows();
    EXPECT_GT(w.paints, before);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(w.isVisible());

    // Once the command is done the timer runs again.
    QCoreApplication::processEvents();
    EXPECT_GT(ticks, 0);
}

} // namespace
