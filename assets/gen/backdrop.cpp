// The main window's picture: deep space with a nebula, the galaxy's glow, stars and
// the rim of a planet at the bottom.
#include "canvas.h"
#include "generators.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr int kWidth = 2093;
constexpr int kHeight = 1409;

QImage backdrop() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // The sky darkens upward; a violet and blue nebula drifts across its upper half.
    for (int y = 0; y < kHeight; ++y) {
        const double t = double(y) / kHeight;
        const QColor sky = mix(QColor(4, 6, 18), QColor(18, 20, 52), t);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const double n = tiledNoise(x, y, 2048, 7, 11) * 0.7 + tiledNoise(x, y, 512, 6, 12) * 0.3;
            const double band = std::exp(-std::pow((y - 0.35 * kHeight - 0.18 * x) / (0.22 * kHeight), 2));
            const double cloud = std::clamp((n - 0.45) * 2.2, 0.0, 1.0) * band;
            const QColor c = mix(sky, mix(QColor(70, 36, 110), QColor(40, 70, 140), n), cloud * 0.75);
            line[x] = c.rgb();
        }
    }
    QPainter p(&image);
    preparePainter(p);
    // The galaxy's centre far away, a soft golden glow.
    QRadialGradient glow(1560, 300, 260);
    glow.setColorAt(0, QColor(255, 236, 170, 210));
    glow.setColorAt(0.2, QColor(255, 200, 130, 110));
    glow.setColorAt(1, QColor(255, 190, 120, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(1560, 300), 260, 260);
    // Stars: many faint ones, a few bright ones with a halo.
    Random rnd(2093);
    for (int i = 0; i < 2600; ++i) {
        const int b = 90 + rnd.below(166);
        p.setBrush(QColor(b, b, std::min(255, b + 25)));
        const double r = rnd.uniform() < 0.1 ? 1.3 : 0.7;
        p.drawEllipse(QPointF(rnd.range(0, kWidth), rnd.range(0, kHeight)), r, r);
    }
    for (int i = 0; i < 45; ++i) {
        const QPointF at(rnd.range(0, kWidth), rnd.range(0, kHeight * 0.8));
        QRadialGradient halo(at, 9);
        halo.setColorAt(0, QColor(255, 255, 255, 255));
        halo.setColorAt(0.25, QColor(200, 220, 255, 160));
        halo.setColorAt(1, QColor(160, 190, 255, 0));
        p.setBrush(halo);
        p.drawEllipse(at, 9, 9);
    }
    // The rim of a planet at the bottom, lit from the glow above, under a thin blue air.
    const QPointF centre(620, 3050);
    const double radius = 2200;
    QRadialGradient air(centre, radius + 60);
    air.setColorAt(radius / (radius + 60), QColor(90, 160, 255, 150));
    air.setColorAt(1, QColor(90, 160, 255, 0));
    p.setBrush(air);
    p.drawEllipse(centre, radius + 60, radius + 60);
    QRadialGradient ground(QPointF(1300, 1000), radius * 1.2);
    ground.setColorAt(0, QColor(70, 120, 90));
    ground.setColorAt(0.5, QColor(30, 62, 54));
    ground.setColorAt(1, QColor(8, 16, 22));
    p.setBrush(ground);
    p.drawEllipse(centre, radius, radius);
    p.end();
    return image;
}

} // namespace

void writeMainWindowPicture(const QString& imagesDir) {
    const QString path = imagesDir + "/frmMDI.jpg";
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!backdrop().save(path, "JPG", 88))
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace assetgen
