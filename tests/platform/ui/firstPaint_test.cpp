// The start-up probe of the benchmarks: one line with the clock once the window's
// first frame is painted, only when asked for, and the window painting as ever.
#include "platform/ui/firstPaint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class Painted : public QMainWindow {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        QMainWindow::paintEvent(e);
    }
};

// Shows a window with the probe, waits for its first frame and repaints it once;
// what the program printed meanwhile.
std::string run(int& paints) {
    Painted w;
    w.resize(120, 80);
    ui::ReportFirstPaint(&w);
    testing::internal::CaptureStdout();
    w.show();
    QElapsedTimer waited;
    waited.start();
    while (w.paints == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    w.repaint();
    QCoreApplication::processEvents();
    paints = w.paints;
    return testing::internal::GetCapturedStdout();
}

TEST(FirstPaint, OneLineWithTheClockOnlyWhenAsked) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const long long before = static_cast<long long>(start.tv_sec) * 1000000000LL + start.tv_nsec;

    qunsetenv("ZARNITH_FIRST_PAINT");
    int paints = 0;
    EXPECT_EQ(run(paints), "");
    EXPECT_GE(paints, 2);

    qputenv("ZARNITH_FIRST_PAINT", "1");
    const QString out = QString::fromStdString(run(paints));
    qunsetenv("ZARNITH_FIRST_PAINT");
    EXPECT_GE(paints, 2); // the probe hands the window its events
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^first-paint-ns (\\d+)\\n$")).match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    EXPECT_GT(m.captured(1).toLongLong(), before);
}

} // namespace
