// Pelvane in a host window, for a person to try: a map of 40 x 30 fields of
// generated terrain (or the program's own terrain pictures from images/land when they
// are there), animated water, edge scrolling on the bars, a zoom slider, fit and
// raster switches, and a unit sent along a way. Clicks are shown below the map.
#include "controls/pelvane/PelvaneProxy.h"
#include "platform/com/events.h"
#include "platform/com/registry.h"
#include "platform/files/seqfile.h"
#include "platform/vb/guard.h"
#include "platform/win/window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <random>

namespace {

constexpr int kField = 32, kCols = 40, kRows = 30;

// A 32 x 32 tile: a base colour with a little texture; the transparent grey
// RGB(200, 200, 200) around a figure for unit pictures.
QImage tile(QColor base, int seed, bool wave = false) {
    // The seed fixes the texture, so equal seeds give equal tiles: 18 points, each darker by a
    // factor from 110 to 139.
    QImage img(kField, kField, QImage::Format_RGB32);
    img.fill(base);
    std::mt19937 rnd(static_cast<unsigned>(seed));
    QPainter p(&img);
    for (int i = 0; i < 18; ++i) {
        const int x = static_cast<int>(rnd() % kField), y = static_cast<int>(rnd() % kField);
        p.setPen(base.darker(110 + static_cast<int>(rnd() % 30)));
        p.drawPoint(x, y);
    }
    // Wave strokes start at row 6 + seed % 8 and repeat every 10 pixels. For seed 3 they lie at
    // rows 9, 19 and 29, each running from x = 5 to x = 15 and rising 2 pixels.
    if (wave) {
        p.setPen(base.lighter(150));
        for (int y = 6 + seed % 8; y < kField; y += 10)
            p.drawLine(2 + seed % 6, y, 12 + seed % 6, y - 2);
    }
    return img;
}

QImage unitPicture(QColor colour) {
    QImage img(kField, kField, QImage::Format_RGB32);
    // The background is the grey RGB(200, 200, 200) that the tile comment names as transparent
    // around a figure.
    img.fill(QColor(200, 200, 200));
    QPainter p(&img);
    p.setPen(Qt::black);
    p.setBrush(colour);
    p.drawEllipse(6, 6, 20, 20);
    p.drawLine(16, 6, 16, 0);
    return img;
}

QString save(const QImage& img, const QString& folder, const QString& name) {
    const QString path = folder + "/" + name;
    img.save(path, "BMP");
    return QString(path).replace('/', '\\');
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vb::SetProgramFolder(QCoreApplication::applicationDirPath());
    // The generated pictures live in this temporary folder, which is removed only when main
    // returns, after the pictures have been loaded.
    QTemporaryDir dir;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Pelvane"));
    window.resize(900, 720);
    auto* layout = new QVBoxLayout(&window);
    auto* mapHost = new QWidget(&window);
    mapHost->setMinimumSize(600, 400);
    layout->addWidget(mapHost, 1);
    auto* controls = new QHBoxLayout;
    layout->addLayout(controls);
    auto* zoomLabel = new QLabel(QStringLiteral("Adjust Size:"), &window);
    auto* zoom = new QSlider(Qt::Horizontal, &window);
    zoom->setRange(10, 300);
    zoom->setValue(100);
    auto* fit = new QCheckBox(QStringLiteral("Fit"), &window);
    auto* raster = new QCheckBox(QStringLiteral("Raster"), &window);
    auto* go = new QPushButton(QStringLiteral("Send the unit"), &window);
    auto* info = new QLabel(&window);
    controls->addWidget(zoomLabel);
    controls->addWidget(zoom, 1);
    controls->addWidget(fit);
    controls->addWidget(raster);
    controls->addWidget(go);
    layout->addWidget(info);
    window.show();

    auto site = com::CreateControl(PelvaneProxy::progId, mapHost);
    PelvaneProxy pvn(site);
    site->widget()->setGeometry(0, 0, mapHost->width(), mapHost->height());
    site->widget()->show();
    // The filter keeps the control filling mapHost on every resize. It returns false, so the event
    // still reaches mapHost.
    struct Resizer : QObject {
        QWidget* control;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize)
                control->setGeometry(0, 0, static_cast<QWidget*>(control->parent())->width(),
                                     static_cast<QWidget*>(control->parent())->height());
            return false;
        }
    } resizer;
    resizer.control = site->widget();
    mapHost->installEventFilter(&resizer);

    pvn.Generate(kCols * kField, kRows * kField, 100, win::HandleOf(&window), kField, true);
    pvn.bRepaint(false);
    pvn.lInterval(100);
    pvn.lSpeed(128);

    // Terrain: the program's land pictures when present, else generated ones.
    std::vector<vb::Long> land;
    const QDir landDir(QCoreApplication::applicationDirPath() + "/images/land");
    // At most 20 files are taken, in name order.
    const QStringList landFiles = landDir.entryList({"*.bmp", "*.BMP", "*.png"}, QDir::Files, QDir::Name);
    for (const QString& f : landFiles.mid(0, 20))
        land.push_back(pvn.lPictureFileLoad(QString(landDir.filePath(f)).replace('/', '\\')));
    // Without land pictures, five generated tiles with seeds 0 to 4 are used.
    if (land.empty()) {
        const QColor colours[] = {QColor(70, 140, 60), QColor(110, 160, 70), QColor(150, 130, 80),
                                  QColor(120, 120, 120), QColor(220, 210, 150)};
        int i = 0;
        for (const QColor& c : colours) {
            land.push_back(
                pvn.lPictureFileLoad(save(tile(c, i), dir.path(), QStringLiteral("land%1.bmp").arg(i))));
            ++i;
        }
    }
    std::vector<vb::Variant> waterFrames;
    for (int f = 0; f < 4; ++f) {
        // A -9 is placed before every frame except the first, so the list holds seven entries for
        // four pictures.
        if (f)
            waterFrames.emplace_back(-9);
        waterFrames.emplace_back(pvn.lPictureFileLoad(
            save(tile(QColor(40, 90, 180), f * 3, true), dir.path(), QStringLiteral("w%1.bmp").arg(f))));
    }
    // The composed picture number is the one that every sea field is blitted with.
    const vb::Long water = pvn.lPictureCompose(3, waterFrames);
    const vb::Long unit =
        pvn.lPictureFileLoad(save(unitPicture(QColor(220, 40, 40)), dir.path(), "unit.bmp"));
    const vb::Long flag =
        pvn.lPictureFileLoad(save(unitPicture(QColor(250, 220, 0)), dir.path(), "flag.bmp"));

    // The fixed seed 7 gives the same terrain on every run.
    std::mt19937 rnd(7);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) {
            // Sea is a disc around field (8, 20) plus all of row 3. For example, (14, 20) gives 36
            // < 40 and is sea, while (15, 20) gives 49 and is land.
            const bool sea = (x - 8) * (x - 8) + (y - 20) * (y - 20) < 40 || y == 3;
            // land is never empty here, so the modulo picks a valid index.
            pvn.Blit(x, y, sea ? water : land[rnd() % land.size()]);
        }
    pvn.SetForeColor(0x0000FF, 1);
    pvn.SetDrawWidth(2, 1);
    // The line runs at y = 16 + 384 = 400, from x = 16 to x = 976, that is through the centres of
    // row 12 from field 0 to field 30.
    pvn.DrawLine(16, 16 + 12 * kField, 16 + 30 * kField, 16 + 12 * kField, 1);
    pvn.bRepaint(true);

    // For a click, arguments 0 and 2 to 5 are shown; argument 1 is not used.
    com::CallbackSink sink([&](com::DispId id, com::Args& a) {
        if (id == PelvaneProxy::MouseClickEvent)
            info->setText(QStringLiteral("Button %1  pixel (%2, %3)  field (%4, %5)")
                              .arg(com::arg(a, 0).toLong())
                              .arg(com::arg(a, 2).toLong())
                              .arg(com::arg(a, 3).toLong())
                              .arg(com::arg(a, 4).toLong())
                              .arg(com::arg(a, 5).toLong()));
        else if (id == PelvaneProxy::NoGoesEvent)
            info->setText(QStringLiteral("The unit has arrived."));
    });
    site->Advise(&sink);

    QObject::connect(zoom, &QSlider::valueChanged, [&](int v) {
        // The handlers run their control calls inside vb::Guard, so an error raised by the control
        // is caught there rather than leaving the Qt slot.
        vb::Guard([&] {
            pvn.lSizePerCent(v);
            pvn.Refresh();
        });
    });
    QObject::connect(fit, &QCheckBox::toggled, [&](bool on) { vb::Guard([&] { pvn.bFit(on); }); });
    QObject::connect(raster, &QCheckBox::toggled, [&](bool on) { vb::Guard([&] { pvn.bRaster(on); }); });
    QObject::connect(go, &QPushButton::clicked, [&] {
        vb::Guard([&] {
            // The ten numbers describe the way; the unit and flag pictures are passed by the
            // numbers returned from lPictureFileLoad.
            pvn.AnimationGo(1, 4, unit, flag, false, {2, 2, 12, 2, 12, 10, 25, 18, 35, 26});
            info->setText(QStringLiteral("The unit is on its way."));
        });
    });

    const int rc = app.exec();
    site->Unadvise(&sink);
    return rc;
}
