#pragma once
// Shared set-up for Pelvane's tests: an application, a message-box recorder, a host
// widget, and picture files made on the fly.
#include "controls/pelvane/pelvane_core.h"
#include "platform/ui/services.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace pelvane_test {

using pelvane::Long;
using pelvane::RGB;

// Writes a w x h picture of one colour (an RGB Long), with an optional inner box of
// another colour, and returns its path written with backslashes as the program does.
inline QString makePicture(QTemporaryDir& dir, const QString& name, int w, int h, Long rgb,
                           Long innerRgb = -1, int inset = 0) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(ddraw::pixelFromRgb(rgb));
    if (innerRgb >= 0)
        for (int y = inset; y < h - inset; ++y)
            for (int x = inset; x < w - inset; ++x)
                img.setPixel(x, y, ddraw::pixelFromRgb(innerRgb));
    const QString path = dir.path() + "/" + name;
    img.save(path, "BMP");
    return QString(path).replace('/', '\\');
}

class MapBag : public pelvane::PropertyBag {
public:
    QVariant ReadProperty(const QString& name, const QVariant& def) override {
        reads.push_back(name);
        auto it = values.find(name);
        return it == values.end() ? def : it->second;
    }
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& def) override {
        writes.push_back(name);
        if (value == def)
            values.erase(name);
        else
            values[name] = value;
    }
    std::map<QString, QVariant> values;
    std::vector<QString> reads, writes;
};

// A control in a host window whose inner view (inside 15-pixel bars) is viewW x viewH.
class PelvaneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<QWidget>();
        host->setGeometry(0, 0, 2000, 2000);
        core = std::make_unique<pelvane::PelvaneCore>(host.get());
        core->InitProperties();
        core->onMouseClick = [this](Long b, Long s, Long xp, Long yp, Long xf, Long yf) {
            clicks.push_back({b, s, xp, yp, xf, yf});
        };
        core->onNoGoes = [this] { ++noGoes; };
    }
    void TearDown() override {
        core.reset();
        host.reset();
    }
    void place(int viewW, int viewH, int x = 100, int y = 50) {
        core->widget()->setGeometry(x, y, viewW + 30, viewH + 30);
    }
    // Generates with a foreground, fields of lMap and init colour RGB(200, 200, 200).
    void generate(Long w, Long h, Long lMap = 32, Long pictures = 10, bool fg = true) {
        core->Generate(w, h, pictures, 4711, lMap, fg);
    }
    Long load(const QString& path) { return core->lPictureFileLoad(path); }
    // A pixel of the control's face (widget coordinates).
    Long face(int x, int y) { return ddraw::rgbFromPixel(core->widget()->backing().pixel(x, y)); }
    // A pixel of the inner view, (0, 0) at its top left.
    Long view(int x, int y) { return face(15 + x, 15 + y); }
    QString lastText() const { return rec.boxes.empty() ? QString() : rec.boxes.back().prompt; }
    QString lastTitle() const { return rec.boxes.empty() ? QString() : rec.boxes.back().title; }

    ui::Recorder rec;
    QTemporaryDir dir;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<pelvane::PelvaneCore> core;
    std::vector<std::array<Long, 6>> clicks;
    int noGoes = 0;
};

constexpr Long kInit = RGB(200, 200, 200);
constexpr Long kRed = RGB(255, 0, 0);
constexpr Long kGreen = RGB(0, 255, 0);
constexpr Long kBlue = RGB(0, 0, 255);

} // namespace pelvane_test
