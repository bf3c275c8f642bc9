// Drawing helpers shared by the picture generators.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

namespace assetgen {

// The colour that every picture of the game treats as "see through".
inline constexpr QRgb kTransparentKey = 0xFFC8C8C8; // RGB(200, 200, 200)

// A 32 x 32 canvas with an alpha channel, fully transparent, for figures drawn
// over the owner's colour or over terrain.
QImage newSprite(int width = 32, int height = 32);

// An opaque canvas for terrain and other full pictures.
QImage newOpaque(int width, int height, QColor fill);

// Turns a drawn figure into the game's keyed form: pixels that are mostly
// transparent become the key colour, the others become opaque. With an outline
// colour, key pixels that touch the figure (left, right, up or down) get that colour,
// so the silhouette reads on any background.
QImage keyed(const QImage& sprite, QColor outline = QColor());

// Makes sure an opaque picture never holds the key colour exactly.
QImage withoutKey(QImage image);

// A painter with antialiasing and no pen, ready for filled shapes.
void preparePainter(QPainter& p);

// Repeatable pseudo-random numbers so the assets come out the same every build.
class Random {
public:
    explicit Random(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
    unsigned next();
    double uniform(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return int(next() % unsigned(n)); }

private:
    unsigned state_;
};

// Smooth value noise in [0, 1] that repeats every `period` pixels, so tiles laid
// side by side meet without seams. `cells` lattice cells span one period.
double tiledNoise(double x, double y, int period, int cells, unsigned seed);

// Mixes two colours: t = 0 gives a, t = 1 gives b.
QColor mix(QColor a, QColor b, double t);

// Scales the brightness of a colour.
QColor shade(QColor c, double factor);

// Writes a picture as a 24-bit BMP, creating folders as needed.
void saveBmp(const QImage& image, const QString& path);

} // namespace assetgen
