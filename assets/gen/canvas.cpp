/*
 * Holds the raster helpers that the generators share: blank canvases, conversion of a painted ARGB
 * figure into the keyed RGB form, a seeded xorshift generator, seamless value noise, colour
 * arithmetic and BMP output. A generator draws on newSprite or newOpaque through a painter set up
 * by preparePainter. It then passes the result through keyed or withoutKey, so the key colour
 * stays only where the figure should be see-through, and finally calls saveBmp. Random and
 * tiledNoise depend only on their seeds and arguments, so repeated runs give identical pixels.
 */
#include "canvas.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

QImage newSprite(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // Every pixel starts at alpha 0, so whatever a generator leaves undrawn becomes the key colour
    // in keyed.
    image.fill(Qt::transparent);
    return image;
}

QImage newOpaque(int width, int height, QColor fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage keyed(const QImage& sprite, QColor outline) {
    const QImage src = sprite.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width();
    const int h = src.height();
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb px = src.pixel(x, y);
            // Alpha below 120 of 255 counts as background, so faint antialiased edges are dropped
            // rather than blended, because the RGB32 output has no alpha. The colour channels read
            // here are unpremultiplied, since src was converted to plain ARGB32.
            if (qAlpha(px) < 120) {
                out.setPixel(x, y, kTransparentKey);
            } else {
                QRgb opaque = qRgb(qRed(px), qGreen(px), qBlue(px));
                // A drawn pixel that exactly equals the key would read as see-through, so red is
                // nudged from 200 to 201, which looks the same.
                if (opaque == kTransparentKey)
                    opaque = qRgb(201, 200, 200);
                out.setPixel(x, y, opaque);
            }
        }
    }
    if (outline.isValid()) {
        // Neighbours are tested against this snapshot, not against out, so outline pixels written
        // in this pass never count as figure and the outline stays one pixel wide.
        const QImage solid = out;
        const QRgb line = outline.rgb() == kTransparentKey ? qRgb(201, 200, 200) : outline.rgb();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (solid.pixel(x, y) != kTransparentKey)
                    continue;
                // Only the four edge neighbours count, so a key pixel that touches the figure only
                // diagonally stays transparent; the bounds checks stop the test at the image
                // border.
                const bool touches = (x > 0 && solid.pixel(x - 1, y) != kTransparentKey) ||
                                     (x + 1 < w && solid.pixel(x + 1, y) != kTransparentKey) ||
                                     (y > 0 && solid.pixel(x, y - 1) != kTransparentKey) ||
                                     (y + 1 < h && solid.pixel(x, y + 1) != kTransparentKey);
                if (touches)
                    out.setPixel(x, y, line);
            }
        }
    }
    return out;
}

// The image is taken by value and returned converted; each exact key pixel becomes (201, 199,
// 198), which differs from the key.
QImage withoutKey(QImage image) {
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kTransparentKey)
                image.setPixel(x, y, qRgb(201, 199, 198));
    return image;
}

void preparePainter(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
}

unsigned Random::next() {
    // xorshift32
    unsigned x = state_ ? state_ : 0x9E3779B9u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
}

double Random::uniform() {
    // Keeps the top 24 bits and divides by 2^24, so the largest result, from next() = 0xFFFFFFFF,
    // is 16777215 / 16777216, just below 1.
    return (next() >> 8) / double(1u << 24);
}

namespace {

double lattice(int ix, int iy, unsigned seed) {
    // Mixes the lattice coordinates and the seed with unsigned arithmetic, which wraps instead of
    // overflowing; the low 24 bits are then scaled to [0, 1].
    unsigned h = unsigned(ix) * 374761393u + unsigned(iy) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

double smooth(double t) {
    // Smoothstep has zero slope at t = 0 and t = 1, so the interpolated noise shows no creases at
    // cell borders; t = 0.5 gives 0.5.
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

double tiledNoise(double x, double y, int period, int cells, unsigned seed) {
    // With period 2048 and 7 cells, each cell spans about 292.6 pixels, so x = 600 falls in cell 2
    // at a fraction of about 0.05.
    const double cell = double(period) / cells;
    const double fx = x / cell;
    const double fy = y / cell;
    const int x0 = int(std::floor(fx));
    const int y0 = int(std::floor(fy));
    const double tx = smooth(fx - x0);
    const double ty = smooth(fy - y0);
    auto at = [&](int ix, int iy) {
        // Adding cells before the second modulo wraps negative indices too: with 7 cells, 7 maps
        // to 0 and -1 maps to 6. Shifting x by one period shifts the index by cells, so the same
        // corners are sampled and tiles meet without seams.
        const int wx = ((ix % cells) + cells) % cells;
        const int wy = ((iy % cells) + cells) % cells;
        return lattice(wx, wy, seed);
    };
    // A bilinear blend with smoothed weights: first along x on the top and bottom lattice rows,
    // then between those two rows along y.
    const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return a + (b - a) * ty;
}

QColor mix(QColor a, QColor b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Each channel is interpolated and rounded separately; the result is always opaque, because
    // alpha is not carried over.
    return QColor(int(std::lround(a.red() + (b.red() - a.red()) * t)),
                  int(std::lround(a.green() + (b.green() - a.green()) * t)),
                  int(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
}

QColor shade(QColor c, double factor) {
    // Each channel is scaled and clamped to 0..255, so factors above 1 saturate: shade((200, 100,
    // 50), 1.4) gives (255, 140, 70).
    auto ch = [factor](int v) { return std::clamp(int(std::lround(v * factor)), 0, 255); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

void saveBmp(const QImage& image, const QString& path) {
    // Missing folders are created first; a failed save throws, and main turns that into an error
    // exit.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // RGB32 is written by Qt's BMP writer as 24 bits per pixel.
    if (!image.convertToFormat(QImage::Format_RGB32).save(path, "BMP"))
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace assetgen
