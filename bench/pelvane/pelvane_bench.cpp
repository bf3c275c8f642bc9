// Pelvane's costs against the floor of a plain QPainter::drawImage of the same view
// size: refreshing a view at three zooms, one blit, the planet screen's start-up, and
// one timer tick with living and moving animations.
//   QT_QPA_PLATFORM=offscreen bin/pelvane_bench
#include "controls/pelvane/pelvane_core.h"
#include "platform/ui/services.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using pelvane::Long;
using pelvane::RGB;

// The view is 1280 x 960 with a bar 15 wide on each side, so the control's widget is 1310 x 990.
constexpr int kViewW = 1280, kViewH = 960, kBar = 15;

// Every benchmark shares one QApplication, made on the first call through a function-local static;
// Control calls this before it makes any widget.
QApplication& app() {
    static int argc = 1;
    static char name[] = "pelvane_bench";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

// Picture files made once: terrain-like 32 x 32 pictures of different colours, some
// with a transparent border.
const QStringList& pictureFiles() {
    // Static, so the folder and its pictures last until the process ends and every benchmark reads
    // the same files.
    static QTemporaryDir dir;
    static QStringList files = [] {
        QStringList out;
        for (int i = 0; i < 84; ++i) {
            QImage img(32, 32, QImage::Format_RGB32);
            // Each index gets its own colour: picture 0 is (20, 200, 0), picture 83 is (186, 34,
            // 255).
            img.fill(qRgb(20 + 2 * i, 200 - 2 * i, (i * 37) % 256));
            // Every third picture, 28 of the 84, gets a grey frame 6 pixels wide, leaving a 20 x
            // 20 middle.
            if (i % 3 == 0)
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        if (x < 6 || y < 6 || x > 25 || y > 25)
                            img.setPixel(x, y, qRgb(200, 200, 200));
            const QString path = dir.path() + QStringLiteral("/p%1.bmp").arg(i);
            img.save(path, "BMP");
            // The list holds the paths with backslashes, the form handed to lPictureFileLoad.
            out << QString(path).replace('/', '\\');
        }
        return out;
    }();
    return files;
}

// A control with a 1280 x 960 view (inside its bars) on a host.
struct Control {
    Control() {
        app();
        host = std::make_unique<QWidget>();
        // The host is larger than the control's widget, so the whole view with its bars fits
        // inside it.
        host->setGeometry(0, 0, 1600, 1200);
        core = std::make_unique<pelvane::PelvaneCore>(host.get());
        core->InitProperties();
        core->widget()->setGeometry(0, 0, kViewW + 2 * kBar, kViewH + 2 * kBar);
    }
    // The planet screen's map of 30 x 30 fields with its 84 pictures and terrain.
    void planet() {
        core->Generate(960, 960, 100, 1, 32, true);
        // Repaint stays off while the pictures load and the 900 fields are blitted; switching it
        // on again gives the one refresh.
        core->setBRepaint(false);
        for (const QString& f : pictureFiles())
            keys.push_back(core->lPictureFileLoad(f));
        // A field's picture is (x * 7 + y * 3) % 84: field (2, 1) gets picture 17.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                core->Blit(x, y, keys[static_cast<std::size_t>((x * 7 + y * 3) % 84)]);
        // A hundred fields, every third one each way, on the second layer; the index is always a
        // multiple of 3, so always a framed picture: field (27, 27) gets picture 78.
        for (int y = 0; y < 30; y += 3)
            for (int x = 0; x < 30; x += 3)
                core->Blit(x, y, keys[static_cast<std::size_t>(3 * ((x + y) % 28))], true);
        core->setBRepaint(true);
    }
    ui::Recorder rec;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<pelvane::PelvaneCore> core;
    std::vector<Long> keys;
};

void BM_Floor_DrawImage(benchmark::State& state) {
    QImage src(kViewW, kViewH, QImage::Format_RGB32);
    src.fill(qRgb(10, 120, 30));
    QImage dst(kViewW, kViewH, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&dst);
        p.drawImage(0, 0, src);
        p.end();
        // Reading the pixels keeps the copy from being optimised away.
        benchmark::DoNotOptimize(dst.constBits());
    }
}
BENCHMARK(BM_Floor_DrawImage)->Unit(benchmark::kMicrosecond);

void BM_Refresh(benchmark::State& state) {
    Control c;
    c.planet();
    // The argument is the zoom in per cent: 100, 200 and 25.
    c.core->setLSizePerCent(static_cast<Long>(state.range(0)));
    c.core->setLPosX(100);
    c.core->setLPosY(100);
    for (auto _ : state) {
        c.core->Refresh(0);
        benchmark::DoNotOptimize(c.core->widget()->backing().constBits());
    }
}
BENCHMARK(BM_Refresh)->Arg(100)->Arg(200)->Arg(25)->Unit(benchmark::kMicrosecond);

void BM_BlitOneField(benchmark::State& state) {
    Control c;
    c.planet();
    // With repaint off, each timed Blit writes one field without a refresh.
    c.core->setBRepaint(false);
    int i = 0;
    for (auto _ : state) {
        // i walks the fields row by row: i = 31 is field (1, 1) with picture 31, and after 900
        // steps it starts over.
        c.core->Blit(i % 30, (i / 30) % 30, c.keys[static_cast<std::size_t>(i % 84)]);
        ++i;
    }
}
BENCHMARK(BM_BlitOneField)->Unit(benchmark::kNanosecond);

void BM_PlanetStartUp(benchmark::State& state) {
    Control c;
    // The files are made before the loop, so writing them is not timed.
    pictureFiles();
    for (auto _ : state) {
        c.core->Generate(960, 960, 100, 1, 32, true);
        c.core->setBRepaint(false);
        std::vector<Long> keys;
        for (const QString& f : pictureFiles())
            keys.push_back(c.core->lPictureFileLoad(f));
        for (int i = 0; i < 217; ++i)
            c.core->lPictureCompose(1, {QVariant(keys[static_cast<std::size_t>(i % 84)]),
                                        QVariant(keys[static_cast<std::size_t>((i + 1) % 84)])});
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                c.core->Blit(x, y, keys[static_cast<std::size_t>((x + y) % 84)]);
        c.core->setBRepaint(true); // the one refresh
    }
}
BENCHMARK(BM_PlanetStartUp)->Unit(benchmark::kMillisecond);

// 80 placed animations (40 on each layer) and 20 moving ones, all moving at once.
void BM_TimerTick(benchmark::State& state) {
    Control c;
    c.planet();
    c.core->setBSimultaneousGo(true);
    const Long anim = c.core->lPictureCompose(2, {QVariant(c.keys[0]), QVariant(-9), QVariant(c.keys[3])});
    // Odd i go to the second layer, giving 40 on each layer.
    for (int i = 0; i < 80; ++i)
        c.core->Blit((i * 7) % 30, (i * 11) % 30, anim, i % 2 == 1);
    auto sendMovers = [&] {
        for (int m = 0; m < 20; ++m) {
            std::vector<QVariant> way;
            for (int p = 0; p < 40; ++p) {
                way.emplace_back(p % 2 == 0 ? 0 : 27);
                way.emplace_back(m + 1);
            }
            c.core->AnimationGo(1, 2, c.keys[static_cast<std::size_t>(m)], 0, false, way);
        }
    };
    sendMovers();
    for (auto _ : state) {
        c.core->TimerTick();
        // Fewer than 20 moving means a mover has finished; the timing is paused, the map made
        // anew, and the run marked as failed.
        if (c.core->lGoes() < 20) {
            state.PauseTiming();
            c.core->Generate(960, 960, 100, 1, 32, true);
            state.SkipWithError("movers ended during the run");
            break;
        }
    }
}
BENCHMARK(BM_TimerTick)->Unit(benchmark::kMicrosecond);

} // namespace

// The benchmark library supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
