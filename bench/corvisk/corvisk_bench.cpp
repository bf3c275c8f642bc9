// Corvisk's costs with a window of many points: the calls that size its axis and
// fill its series at the largest count the platform's memory holds, the calls that
// label a date axis of that many points as a host makes them (by dispatch identifier,
// with the embedded Holiday control answering), the chart's drawing of many rows at a
// fixed width, and an axis of long texts at every point.
//   QT_QPA_PLATFORM=offscreen bin/corvisk_bench
#include "controls/corvisk/CorviskProxy.h"
#include "controls/corvisk/corvisk.h"
#include "platform/chart/linechart.h"
#include "platform/com/registry.h"
#include "platform/ui/services.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

// The most points ten series of texts fit in one block of the platform's memory.
constexpr int kMostPoints = 279620;

QApplication& app() {
    static int argc = 1;
    static char name[] = "corvisk_bench";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

struct Chart {
    Chart() {
        app();
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        core = new corvisk::Corvisk(host.get());
        core->resize(600, 400);
        host->show();
    }
    ui::Recorder rec;
    std::unique_ptr<QWidget> host;
    corvisk::Corvisk* core;
};

corvisk::Arg series(int n) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = (i * 37) % 101 - 50.0;
    return corvisk::Arg::doubles(v);
}

// The count of points on a day axis, from the default hundred to the argument.
void BM_NumberValues(benchmark::State& state) {
    Chart c;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        c.core->setLNumberValues(n);
        state.PauseTiming();
        c.core->setLNumberValues(100);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NumberValues)->Arg(1000)->Arg(100000)->Arg(kMostPoints)->Unit(benchmark::kMillisecond);

// A series of 512 values into a window of the argument's points, then the window
// moved by one point.
void BM_SeriesAndWindow(benchmark::State& state) {
    Chart c;
    const int n = static_cast<int>(state.range(0));
    c.core->setLNumberValues(n);
    const corvisk::Arg s = series(512);
    int begin = 0;
    for (auto _ : state) {
        c.core->SetSeries(0, s);
        begin = 1 - begin;
        c.core->setLAreaBegin(begin);
    }
}
BENCHMARK(BM_SeriesAndWindow)->Arg(1000)->Arg(100000)->Arg(kMostPoints)->Unit(benchmark::kMillisecond);

// The chart alone: every row of one series changed, then drawn at 540 pixels.
void BM_ChartDrawing(benchmark::State& state) {
    app();
    chart::LineChart gra;
    gra.resize(540, 370);
    gra.show();
    gra.setColumnCount(10);
    const int rows = static_cast<int>(state.range(0));
    gra.setRowCount(rows);
    gra.setColumn(1);
    double shift = 0;
    for (auto _ : state) {
        shift += 1;
        for (int r = 1; r <= rows; ++r) {
            gra.setRow(r);
            gra.setData(QString::number((r * 37) % 101 + shift));
        }
        gra.sync();
    }
}
BENCHMARK(BM_ChartDrawing)->Arg(1000)->Arg(100000)->Arg(kMostPoints)->Unit(benchmark::kMillisecond);

// The placed control, called by dispatch identifier, with a day axis of the most
// points in its window.
struct PlacedChart {
    PlacedChart() {
        app();
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        site = com::CreateControl(corvisk::kProgId, host.get());
        site->widget()->resize(600, 400);
        cv = corvisk::CorviskProxy(site);
        host->show();
        cv.lNumberValues(kMostPoints);
    }
    ui::Recorder rec;
    std::unique_ptr<QWidget> host;
    std::shared_ptr<com::ControlSite> site;
    corvisk::CorviskProxy cv;
};

// Each call relabels every point of the window; the argument picks the call.
enum RelabelCall { kCount, kWindow, kLanguage, kWeekdays, kStep };

void BM_RelabelByDispatch(benchmark::State& state) {
    PlacedChart c;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        switch (state.range(0)) {
        case kCount:
            state.PauseTiming();
            c.cv.lNumberValues(100);
            state.ResumeTiming();
            c.cv.lNumberValues(kMostPoints);
            break;
        case kWindow:
            c.cv.lAreaBegin(flip ? 1 : 0);
            break;
        case kLanguage:
            c.cv.bGerman(flip);
            break;
        case kWeekdays:
            c.cv.bitShowWeekdays(flip ? 127 : 126);
            break;
        case kStep:
            c.cv.TimeStep(flip ? 1 : 2);
            break;
        }
    }
    if (!c.rec.boxes.empty())
        state.SkipWithError("a message box");
}
BENCHMARK(BM_RelabelByDispatch)->ArgName("call")->DenseRange(kCount, kStep)->Unit(benchmark::kMillisecond);

// A series of the most points, every value distinct and of full precision, as a host
// hands it over.
vb::Variant distinctSeries(int seed) {
    vb::VariantArray a(vb::vbDouble, {{0, kMostPoints - 1}});
    for (int i = 0; i < kMostPoints; ++i)
        a.set({i}, vb::Variant(std::sin(i * 0.001 + seed) * 1000.0 + i / 7.0));
    return vb::Variant(std::move(a));
}

// Each call renews the whole window while all ten series are full and shown; the
// argument picks the call.
enum FullSeriesCall { kSetSeries, kAreaBegin, kAreaEnd, kSelectSeries };

void BM_TenFullSeriesByDispatch(benchmark::State& state) {
    PlacedChart c;
    for (int s = 0; s < corvisk::kSeries; ++s)
        c.cv.SetSeries(s, distinctSeries(s));
    const vb::Variant first = distinctSeries(0), other = distinctSeries(corvisk::kSeries);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        switch (state.range(0)) {
        case kSetSeries:
            c.cv.SetSeries(0, flip ? other : first);
            break;
        case kAreaBegin:
            c.cv.lAreaBegin(flip ? 1 : 0);
            break;
        case kAreaEnd:
            c.cv.lAreaEnd(flip ? kMostPoints - 2 : kMostPoints - 1);
            break;
        case kSelectSeries:
            c.cv.SelectSeries(0, !flip);
            break;
        }
    }
    if (!c.rec.boxes.empty())
        state.SkipWithError("a message box");
}
BENCHMARK(BM_TenFullSeriesByDispatch)
    ->ArgName("call")
    ->DenseRange(kSetSeries, kSelectSeries)
    ->Unit(benchmark::kMillisecond);

// A text of 255 characters at every point of the most points, each its own, as a host
// hands them over for an axis of texts.
vb::Variant longTexts(char tag) {
    const QString words = QStringLiteral(" of a long text on the axis, measured and spaced by the chart;");
    vb::VariantArray a(vb::vbString, {{0, kMostPoints - 1}});
    for (int i = 0; i < kMostPoints; ++i) {
        QString t = QLatin1Char(tag) + QString::number(i);
        while (t.size() < 255)
            t += words;
        t.truncate(255);
        a.set({i}, vb::Variant(t));
    }
    return vb::Variant(std::move(a));
}

// A short text at every point of the most points, each its own, in a script whose
// letters are joined: every one must be laid out whole to know its width.
vb::Variant shapedTexts(int tag) {
    vb::VariantArray a(vb::vbString, {{0, kMostPoints - 1}});
    for (int i = 0; i < kMostPoints; ++i)
        a.set({i}, vb::Variant(QStringLiteral("\u0642\u064A\u0645\u0629 %1").arg(i + tag)));
    return vb::Variant(std::move(a));
}

// The x texts of every point renewed, or the window moved by one point, while the axis
// shows texts of 255 characters, or short texts that are shaped; the arguments pick the
// call and the texts.
enum LongTextsCall { kSetTexts, kMoveWindow };
enum AxisTexts { kLongTexts, kShapedTexts };

void BM_LongTextsByDispatch(benchmark::State& state) {
    PlacedChart c;
    c.cv.bTimeAxle(false);
    const bool shaped = state.range(1) == kShapedTexts;
    const vb::Variant first = shaped ? shapedTexts(0) : longTexts('a'),
                      other = shaped ? shapedTexts(1) : longTexts('b');
    c.cv.SetSeries(-1, first);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        switch (state.range(0)) {
        case kSetTexts:
            c.cv.SetSeries(-1, flip ? other : first);
            break;
        case kMoveWindow:
            c.cv.lAreaBegin(flip ? 1 : 0);
            break;
        }
    }
    if (!c.rec.boxes.empty())
        state.SkipWithError("a message box");
}
BENCHMARK(BM_LongTextsByDispatch)
    ->ArgNames({"call", "texts"})
    ->ArgsProduct({{kSetTexts, kMoveWindow}, {kLongTexts, kShapedTexts}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
