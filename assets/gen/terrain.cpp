// Terrain pictures: fully opaque 32 x 32 tiles whose textures repeat at the tile
// edges, so a map of many fields shows no seams.
#include "canvas.h"
#include "art.h"
#include "generators.h"

#include <QPainterPath>
#include <cmath>
#include <functional>

namespace assetgen {
namespace {

// Edge length in pixels of each tile. groundTexture sizes its image with it and hands it to
// tiledNoise with every pixel, but the drawing code below uses literal coordinates such as 16, 29
// and 31 that assume 32, so changing only this constant leaves the decorations laid out for the
// old size.
constexpr int kTile = 32;

// Two-colour noise texture with a little per-pixel grain.
QImage groundTexture(QColor dark, QColor light, unsigned seed, int cells = 4, double grain = 0.18) {
    // Every pixel is overwritten by the loop below, so the dark fill only fixes the image size;
    // its colour never shows on its own.
    QImage image = newOpaque(kTile, kTile, dark);
    // The grain generator takes the same seed as the first noise layer, while the second layer
    // gets seed + 17 so the two layers are not given the same seed.
    Random rnd(seed);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            // Blends a coarse layer of `cells` cells weighted 0.65 with a layer twice as fine
            // weighted 0.35. The weights sum to 1, so if each layer lies in 0..1, so does n.
            const double n = 0.65 * tiledNoise(x, y, kTile, cells, seed) +
                             0.35 * tiledNoise(x, y, kTile, cells * 2, seed + 17);
            // Per-pixel jitter of grain × (uniform() - 0.5) is added to n before it picks a colour
            // between dark and light. With the default grain 0.18 and uniform() in 0..1, the shift
            // stays within ±0.09.
            image.setPixelColor(x, y, mix(dark, light, n + grain * (rnd.uniform() - 0.5)));
        }
    }
    return image;
}

// Draws count three-bladed tufts at random spots; each tuft's blades fan out from one root,
// leaning left, almost upright and right. save and restore keep the 1-pixel pen from leaking into
// the caller's later drawing.
void grassTufts(QPainter& p, Random& rnd, int count, QColor colour) {
    p.save();
    p.setPen(QPen(colour, 1.0));
    for (int i = 0; i < count; ++i) {
        // Roots come from range(3, 29) and range(4, 30). The blades reach at most 1.2 left, 1.4
        // right and 3 up from the root, so they stay inside the 32-pixel tile as long as range
        // keeps to its bounds.
        const double x = rnd.range(3, 29);
        const double y = rnd.range(4, 30);
        p.drawLine(QPointF(x, y), QPointF(x - 1.2, y - 2.5));
        p.drawLine(QPointF(x, y), QPointF(x + 0.2, y - 3.0));
        p.drawLine(QPointF(x, y), QPointF(x + 1.4, y - 2.3));
    }
    p.restore();
}

// Draws a broadleaf tree centred at (cx, cy) with crown radius r, back to front: shadow, trunk,
// then three crown ellipses that get smaller, lighter and further up-left, so the light seems to
// come from the upper left. Only brushes are set, so outlines use whatever pen the caller left on
// the painter.
void roundTree(QPainter& p, double cx, double cy, double r, QColor crown) {
    p.setBrush(QColor(0, 0, 0, 70));
    // The translucent shadow sits right of the trunk and below the crown. For r = 5.2, its centre
    // is 4.68 below cy and it is 9.88 wide by 4.68 tall.
    p.drawEllipse(QPointF(cx + 1.2, cy + r * 0.9), r * 0.95, r * 0.45);
    p.setBrush(QColor(96, 62, 32));
    // The trunk runs from cy down to cy + r + 0.8; its upper part is hidden by the crown drawn
    // next.
    p.drawRect(QRectF(cx - 0.9, cy, 1.8, r + 0.8));
    p.setBrush(shade(crown, 0.62));
    p.drawEllipse(QPointF(cx, cy), r, r);
    p.setBrush(crown);
    p.drawEllipse(QPointF(cx - r * 0.18, cy - r * 0.2), r * 0.76, r * 0.74);
    p.setBrush(shade(crown, 1.3));
    p.drawEllipse(QPointF(cx - r * 0.42, cy - r * 0.42), r * 0.28, r * 0.26);
}

void conifer(QPainter& p, double cx, double base, double h, QColor c) {
    const double w = h * 0.62;
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(QPointF(cx + 1.5, base), w * 0.55, 1.6);
    p.setBrush(QColor(90, 58, 30));
    p.drawRect(QRectF(cx - 0.8, base - 2.5, 1.6, 2.8));
    for (int tier = 0; tier < 2; ++tier) {
        // For h = 12 (w = 7.44), tier 0 spans base-12 to base-5.6 with half-width 2.68, and tier 1
        // spans base-8.16 to base-2 with half-width 3.72. The upper tier's foot is therefore
        // hidden under the lower one.
        const double top = base - h + tier * h * 0.32;
        const double bottom = base - 2.0 - (1 - tier) * h * 0.3;
        const double half = w * (0.36 + 0.14 * tier);
        QPainterPath left;
        left.moveTo(cx, top);
        left.lineTo(cx - half, bottom);
        left.lineTo(cx, bottom);
        left.closeSubpath();
        QPainterPath right;
        right.moveTo(cx, top);
        right.lineTo(cx + half, bottom);
        right.lineTo(cx, bottom);
        right.closeSubpath();
        p.setBrush(shade(c, 1.18));
        p.drawPath(left);
        p.setBrush(shade(c, 0.72));
        p.drawPath(right);
    }
}

// Draws a peak of width w and height h standing on base, as two faces meeting along the edge from
// the tip to a point 0.05w right of cx: a light left face and a dark right face, plus one crease
// on the light side. With snow set, a white cap is laid over the top.
void mountain(QPainter& p, double cx, double base, double w, double h, bool snow) {
    const double top = base - h;
    QPainterPath lit;
    lit.moveTo(cx - w / 2, base);
    lit.lineTo(cx, top);
    lit.lineTo(cx + w * 0.05, base);
    lit.closeSubpath();
    QPainterPath dark;
    dark.moveTo(cx, top);
    dark.lineTo(cx + w / 2, base);
    dark.lineTo(cx + w * 0.05, base);
    dark.closeSubpath();
    p.setBrush(QColor(150, 140, 128));
    p.drawPath(lit);
    p.setBrush(QColor(92, 84, 76));
    p.drawPath(dark);
    p.save();
    p.setPen(QPen(QColor(70, 62, 56), 0.8));
    p.drawLine(QPointF(cx - w * 0.16, base - h * 0.35), QPointF(cx - w * 0.05, base - h * 0.15));
    p.restore();
    if (snow) {
        // The cap reaches sh = 0.34h below the tip. Its side corners sit at cx ± 0.5w·sh/h,
        // exactly the mountain's half-width at that depth, so the cap's edges lie on the flanks;
        // the two middle points give the lower edge its jag. Example, mountain(p, 11, 24, 20, 19,
        // true): top 5, sh 6.46, corners at x 7.6 and 14.4, y 11.46.
        const double sh = h * 0.34;
        QPainterPath cap;
        cap.moveTo(cx, top);
        cap.lineTo(cx - w * 0.5 * sh / h, top + sh);
        cap.lineTo(cx - w * 0.06, top + sh * 0.75);
        cap.lineTo(cx + w * 0.04, top + sh * 1.05);
        cap.lineTo(cx + w * 0.5 * sh / h, top + sh);
        cap.closeSubpath();
        p.setBrush(QColor(246, 248, 252));
        p.drawPath(cap);
    }
}

// Both cubic control points sit 1.3h above base, and a cubic with both controls at that height
// rises to 0.75 × 1.3h = 0.975h at its middle, so the hump is almost exactly h tall. The gradient
// runs from upper left to lower right and is lightest at the top-left.
void hill(QPainter& p, double cx, double base, double w, double h, QColor c) {
    QPainterPath path;
    path.moveTo(cx - w / 2, base);
    path.cubicTo(cx - w * 0.35, base - h * 1.3, cx + w * 0.35, base - h * 1.3, cx + w / 2, base);
    path.closeSubpath();
    QLinearGradient g(cx - w / 2, base - h, cx + w / 2, base);
    g.setColorAt(0, shade(c, 1.35));
    g.setColorAt(0.55, c);
    g.setColorAt(1, shade(c, 0.6));
    p.setBrush(g);
    p.drawPath(path);
}

// Draws a mine gallery whose sill is at (cx, base): rails and sleepers, then the dark opening,
// then the timber frame, then an ore heap to the right. The rails come first so the opening paints
// over their upper ends.
void mineEntrance(QPainter& p, double cx, double base) {
    // rails leading out of the gallery
    p.save();
    p.setPen(QPen(QColor(60, 50, 45), 1.0));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(cx - 4 - i, base + 1 + i * 1.5), QPointF(cx + 4 + i, base + 1 + i * 1.5));
    p.setPen(QPen(QColor(175, 175, 180), 0.9));
    // The rails narrow from 10 apart at base + 5 to 5 apart at base, which gives depth.
    p.drawLine(QPointF(cx - 2.5, base), QPointF(cx - 5, base + 5));
    p.drawLine(QPointF(cx + 2.5, base), QPointF(cx + 5, base + 5));
    p.restore();
    QPainterPath hole;
    hole.moveTo(cx - 5, base);
    hole.lineTo(cx - 5, base - 5);
    // Qt counts arc angles counter-clockwise. Starting at 180 degrees and sweeping -180 traces the
    // upper half of the 10 × 10 square: an arch from (cx-5, base-5) over (cx, base-10) to (cx+5,
    // base-5).
    hole.arcTo(QRectF(cx - 5, base - 10, 10, 10), 180, -180);
    hole.lineTo(cx + 5, base);
    hole.closeSubpath();
    p.setBrush(QColor(22, 18, 14));
    p.drawPath(hole);
    p.save();
    p.setPen(QPen(QColor(150, 98, 45), 1.6));
    p.drawLine(QPointF(cx - 5, base), QPointF(cx - 5, base - 7));
    p.drawLine(QPointF(cx + 5, base), QPointF(cx + 5, base - 7));
    p.drawLine(QPointF(cx - 6.5, base - 7), QPointF(cx + 6.5, base - 7));
    p.restore();
    // a small heap of ore beside the entrance
    p.setBrush(QColor(60, 55, 58));
    p.drawEllipse(QPointF(cx + 9, base + 1), 3.0, 1.8);
    p.setBrush(QColor(190, 120, 60));
    p.drawEllipse(QPointF(cx + 8.5, base + 0.3), 1.0, 0.8);
}

// Draws rows of wave crests, two per row, each crest an S made of two quadratic halves 10 wide.
// Rows alternate their start between x 11 and x 3 so the crests are staggered, with a random shift
// of up to ±1.5.
void waves(QPainter& p, Random& rnd, QColor crest, int rows, double width) {
    p.save();
    p.setPen(QPen(crest, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int r = 0; r < rows; ++r) {
        // Rows are spread evenly from y 4 to y 30, and the conditional keeps rows == 1 from
        // dividing by zero. Five rows give y 4, 10.5, 17, 23.5 and 30; four give 4, 12.67, 21.33
        // and 30.
        const double y = 4 + r * (26.0 / (rows - 1 ? rows - 1 : 1));
        for (int k = 0; k < 2; ++k) {
            const double x = (r % 2 ? 3 : 11) + k * 15 + rnd.range(-1.5, 1.5);
            QPainterPath arc;
            arc.moveTo(x, y);
            arc.quadTo(x + 2.5, y - 2.2, x + 5, y);
            // The end point is capped at 31. The second crest of an even row starts near 26, so
            // without the cap x + 10 could reach 37.5; the control point x + 7.5 is not capped.
            arc.quadTo(x + 7.5, y + 2.2, x + 10 > 31 ? 31 : x + 10, y);
            p.drawPath(arc);
        }
    }
    p.restore();
}

// Ploughed or planted fields: four plots with rows, hedges between them.
QImage farmed(QColor soil, QColor cropA, QColor cropB, QColor hedge, unsigned seed) {
    // Soil texture with a coarser grain of 0.25 fills the whole tile first. Pixels the loops below
    // skip stay soil and show as furrows and borders.
    QImage image = groundTexture(shade(soil, 0.85), soil, seed, 4, 0.25);
    Random rnd(seed);
    const QColor crops[4] = {cropA, cropB, cropB, cropA};
    for (int plot = 0; plot < 4; ++plot) {
        // Plot 0 is top-left, 1 top-right, 2 bottom-left and 3 bottom-right. Plots 0 and 3 get
        // horizontal rows and crop A, plots 1 and 2 vertical rows and crop B, so diagonal plots
        // match.
        const int px = (plot % 2) * 16;
        const int py = (plot / 2) * 16;
        const bool horizontal = (plot == 0 || plot == 3);
        const QColor crop = crops[plot];
        // Each plot covers 14 × 14 pixels, from its corner + 1 to + 14, leaving the first and last
        // pixel of each 16-pixel half as soil.
        for (int y = py + 1; y < py + 15; ++y) {
            for (int x = px + 1; x < px + 15; ++x) {
                const int line = horizontal ? y : x;
                // Every third line stays bare soil. For plot 1 (px 16, vertical rows), columns 18,
                // 21, 24, 27 and 30 keep the soil texture.
                if (line % 3 != 0) {
                    const double n = tiledNoise(x, y, kTile, 8, seed + 3);
                    image.setPixelColor(x, y,
                                        mix(shade(crop, 0.8), shade(crop, 1.12), n + rnd.range(-0.2, 0.2)));
                }
            }
        }
    }
    // Hedges cover the top row, the left column and the centre lines at 16; row and column 31 are
    // left as soil.
    QPainter p(&image);
    p.setPen(QPen(hedge, 1.0));
    p.drawLine(0, 0, 31, 0);
    p.drawLine(0, 16, 31, 16);
    p.drawLine(0, 0, 0, 31);
    p.drawLine(16, 0, 16, 31);
    return image;
}

} // namespace

// Returns the picture for a terrain code. Codes 1 to 23 each pick a base texture and a drawing,
// with 13 and 15 sharing one; any other code leaves image as a null QImage. Every result, the null
// one included, goes through withoutKey.
QImage terrainPicture(int code) {
    QImage image;
    // painted replaces image with a ground texture and runs draw on a painter over it. The painter
    // is destroyed when the lambda returns, so painting has ended before image is passed on.
    // Decorations get their own Random seeded with seed × 7 + 1 (708 for the desert's 101).
    auto painted = [&](QColor dark, QColor light, unsigned seed,
                       const std::function<void(QPainter&, Random&)>& draw, int cells = 4,
                       double grain = 0.18) {
        image = groundTexture(dark, light, seed, cells, grain);
        QPainter p(&image);
        preparePainter(p);
        Random rnd(seed * 7 + 1);
        draw(p, rnd);
    };
    // Within a drawing, every rnd call advances the sequence, so adding, removing or reordering a
    // random call moves every later random shape in that picture.
    switch (code) {
    case 1: // desert: sand with wind ripples and a few pebbles
        painted(QColor(214, 172, 92), QColor(240, 212, 140), 101, [](QPainter& p, Random& rnd) {
            p.setPen(QPen(QColor(186, 140, 70, 170), 1.0));
            p.setBrush(Qt::NoBrush);
            for (int i = 0; i < 5; ++i) {
                // Five ripples start near y 5, 11, 17, 23 and 29, each shifted by up to 1 either
                // way, and run from x 1 to 31 with a cubic S bend.
                const double y = 5 + i * 6 + rnd.range(-1, 1);
                QPainterPath ripple;
                ripple.moveTo(1, y);
                ripple.cubicTo(9, y - 3, 17, y + 3, 31, y - 1);
                p.drawPath(ripple);
            }
            // NoPen keeps the pebbles free of outlines; otherwise they would be outlined with the
            // ripple pen still set.
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 4; ++i) {
                p.setBrush(QColor(150, 115, 70));
                p.drawEllipse(QPointF(rnd.range(4, 28), rnd.range(4, 28)), 1.0, 0.8);
            }
        });
        break;
    case 2: // greenery land: cleared deciduous land, grass and a bush
        painted(QColor(92, 158, 58), QColor(130, 190, 78), 102, [](QPainter& p, Random& rnd) {
            grassTufts(p, rnd, 10, QColor(62, 120, 40));
            roundTree(p, 23, 9, 4.2, QColor(84, 168, 54));
        });
        break;
    case 3: // greenery forest: dense broadleaf crowns
        painted(QColor(40, 92, 34), QColor(64, 120, 46), 103, [](QPainter& p, Random&) {
            // Fixed crown positions of radius 5.2 cover the tile, and this drawing takes no random
            // values.
            const double pos[][2] = {{8, 7}, {22, 6}, {15, 15}, {6, 22}, {25, 20}, {16, 27}};
            for (auto& t : pos)
                roundTree(p, t[0], t[1], 5.2, QColor(88, 170, 56));
        });
        break;
    case 4: // tundra: grey-green scrub with stones and snow patches
        painted(QColor(120, 122, 92), QColor(162, 158, 120), 104, [](QPainter& p, Random& rnd) {
            // Snow patches come first, then nine scrub dots and five stones, so scrub and stones
            // can lie over the snow.
            for (int i = 0; i < 3; ++i) {
                p.setBrush(QColor(238, 242, 246));
                p.drawEllipse(QPointF(rnd.range(5, 27), rnd.range(5, 27)), rnd.range(2.0, 3.5),
                              rnd.range(1.2, 2.0));
            }
            for (int i = 0; i < 9; ++i) {
                p.setBrush(QColor(88, 104, 66));
                p.drawEllipse(QPointF(rnd.range(3, 29), rnd.range(3, 29)), 1.5, 1.1);
            }
            for (int i = 0; i < 5; ++i) {
                p.setBrush(QColor(172, 168, 160));
                p.drawEllipse(QPointF(rnd.range(3, 29), rnd.range(3, 29)), 1.1, 0.9);
            }
        });
        break;
    case 5: // arctic: bright ice with cracks
        painted(QColor(208, 224, 242), QColor(246, 250, 255), 105, [](QPainter& p, Random& rnd) {
            p.setPen(QPen(QColor(140, 170, 210), 0.9));
            for (int i = 0; i < 4; ++i) {
                QPointF a(rnd.range(2, 30), rnd.range(2, 30));
                // Each crack is a three-segment line that walks up to 7 pixels per step on each
                // axis. Every point is clamped to 1..31 so the cracks stay on the tile.
                for (int s = 0; s < 3; ++s) {
                    QPointF b(std::clamp(a.x() + rnd.range(-7, 7), 1.0, 31.0),
                              std::clamp(a.y() + rnd.range(-7, 7), 1.0, 31.0));
                    p.drawLine(a, b);
                    a = b;
                }
            }
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255));
            for (int i = 0; i < 6; ++i)
                p.drawEllipse(QPointF(rnd.range(3, 29), rnd.range(3, 29)), 0.9, 0.9);
        });
        break;
    case 6: // conifer forest: dense dark firs
        painted(QColor(28, 62, 36), QColor(44, 84, 48), 106, [](QPainter& p, Random&) {
            // Firs stand in three staggered rows with the bottom row based at y 31, the tile's
            // last row; later trees overlap earlier ones.
            const double pos[][2] = {{7, 13},  {18, 11}, {28, 14}, {11, 24},
                                     {23, 25}, {4, 31},  {16, 31}, {29, 30}};
            for (auto& t : pos)
                conifer(p, t[0], t[1], 12, QColor(40, 110, 60));
        });
        break;
    case 7: // conifer land: mossy clearing with young firs
        painted(QColor(78, 122, 66), QColor(108, 150, 84), 107, [](QPainter& p, Random& rnd) {
            grassTufts(p, rnd, 8, QColor(52, 90, 46));
            conifer(p, 9, 15, 11, QColor(40, 110, 60));
            conifer(p, 24, 27, 9, QColor(40, 110, 60));
        });
        break;
    case 8: // mountain: rocky peaks with snow
        painted(QColor(104, 96, 82), QColor(138, 128, 108), 108, [](QPainter& p, Random&) {
            // The second, nearer peak is drawn after the first, so it overlaps its foot.
            mountain(p, 11, 24, 20, 19, true);
            mountain(p, 22, 30, 18, 16, true);
        });
        break;
    case 9: // hill: rolling grassy humps
        painted(QColor(112, 138, 62), QColor(146, 168, 82), 109, [](QPainter& p, Random&) {
            hill(p, 10, 17, 18, 9, QColor(128, 150, 66));
            hill(p, 23, 29, 18, 9, QColor(128, 150, 66));
            hill(p, 26, 12, 11, 5, QColor(128, 150, 66));
        });
        break;
    case 10: // mixed forest: broadleaf and firs together
        painted(QColor(36, 78, 36), QColor(58, 104, 46), 110, [](QPainter& p, Random&) {
            roundTree(p, 8, 7, 5, QColor(96, 170, 58));
            conifer(p, 22, 14, 12, QColor(40, 110, 60));
            conifer(p, 8, 26, 11, QColor(40, 110, 60));
            roundTree(p, 21, 22, 5, QColor(96, 170, 58));
            conifer(p, 28, 31, 8, QColor(40, 110, 60));
        });
        break;
    case 11: // mixed land: clearing with a bush and a fir
        painted(QColor(100, 146, 66), QColor(130, 172, 82), 111, [](QPainter& p, Random& rnd) {
            grassTufts(p, rnd, 8, QColor(66, 110, 44));
            roundTree(p, 9, 9, 3.8, QColor(96, 170, 58));
            conifer(p, 23, 28, 10, QColor(40, 110, 60));
        });
        break;
    case 12: // lawn: bright meadow with flowers
        painted(QColor(104, 184, 64), QColor(144, 214, 92), 112, [](QPainter& p, Random& rnd) {
            grassTufts(p, rnd, 6, QColor(74, 150, 46));
            const QColor flowers[] = {QColor(255, 255, 255), QColor(250, 220, 40), QColor(230, 60, 70),
                                      QColor(180, 110, 230)};
            // Twelve flowers cycle through the four colours by i % 4, giving three of each.
            for (int i = 0; i < 12; ++i) {
                p.setBrush(flowers[i % 4]);
                p.drawEllipse(QPointF(rnd.range(3, 29), rnd.range(3, 29)), 1.0, 1.0);
            }
        });
        break;
    case 13:
    case 15: // water: blue with wave crests
        painted(QColor(36, 104, 190), QColor(62, 136, 216), 113,
                [](QPainter& p, Random& rnd) { waves(p, rnd, QColor(150, 200, 245), 5, 1.0); });
        break;
    case 14: // deep sea: dark blue with slow swell
        painted(QColor(12, 30, 88), QColor(26, 52, 122), 114,
                [](QPainter& p, Random& rnd) { waves(p, rnd, QColor(50, 82, 156), 4, 1.2); });
        break;
    case 16: // mountain mine
        painted(QColor(104, 96, 82), QColor(138, 128, 108), 116, [](QPainter& p, Random&) {
            // The mountain's base is at 20 and the sill at 27, so the gallery sits below and in
            // front of the peak.
            mountain(p, 13, 20, 24, 18, true);
            mineEntrance(p, 14, 27);
        });
        break;
    case 17: // hill mine
        painted(QColor(112, 138, 62), QColor(146, 168, 82), 117, [](QPainter& p, Random&) {
            // A wide, low hill spanning x 1 to 29 lies under the entrance, whose sill is at 26.
            hill(p, 15, 22, 28, 13, QColor(128, 150, 66));
            mineEntrance(p, 14, 26);
        });
        break;
    case 18: // greenery land farmed: wheat and young corn
        // Farmed pictures call farmed directly instead of painted; the seed drives the soil
        // texture, and seed + 3 the crop noise.
        image = farmed(QColor(140, 100, 58), QColor(222, 190, 84), QColor(118, 186, 62), QColor(56, 110, 40),
                       118);
        break;
    case 19: // mixed land farmed: ploughed rows and green crops
        image =
            farmed(QColor(120, 84, 50), QColor(92, 150, 56), QColor(168, 122, 78), QColor(52, 96, 40), 119);
        break;
    case 20: // conifer land farmed: potatoes and barley on dark soil
        image =
            farmed(QColor(96, 70, 46), QColor(70, 124, 60), QColor(196, 176, 104), QColor(36, 80, 44), 120);
        break;
    case 21: // tundra farmed: hardy crops on grey soil
        image =
            farmed(QColor(126, 116, 92), QColor(150, 160, 96), QColor(110, 128, 90), QColor(90, 92, 70), 121);
        break;
    case 22: // lawn farmed: rapeseed and clover
        image =
            farmed(QColor(120, 92, 54), QColor(246, 224, 52), QColor(120, 204, 70), QColor(70, 140, 44), 122);
        break;
    case 23: // river: a winding stream between grassy banks
        painted(QColor(92, 158, 58), QColor(130, 190, 78), 123, [](QPainter& p, Random& rnd) {
            grassTufts(p, rnd, 8, QColor(62, 120, 40));
            QPainterPath bed;
            // The bed starts at y -1 and ends at y 33, outside the tile, so the flat pen caps fall
            // off the image and the stream reaches the top and bottom edges. Both ends are at x
            // 16.
            bed.moveTo(16, -1);
            bed.cubicTo(4, 9, 28, 21, 16, 33);
            p.setBrush(Qt::NoBrush);
            // Three strokes follow the same path: an 11-wide bank, an 8-wide water band that
            // leaves 1.5 pixels of bank on each side, and a thin dashed glint down the middle.
            p.setPen(QPen(QColor(150, 120, 70), 11, Qt::SolidLine, Qt::FlatCap));
            p.drawPath(bed);
            p.setPen(QPen(QColor(40, 110, 200), 8, Qt::SolidLine, Qt::FlatCap));
            p.drawPath(bed);
            p.setPen(QPen(QColor(120, 185, 240), 1.2, Qt::DashLine, Qt::FlatCap));
            p.drawPath(bed);
        });
        break;
    default:
        break;
    }
    return withoutKey(image);
}

// Renders each code in the table and saves it under imagesDir/land with the table's file name;
// only codes listed here are written.
void writeTerrain(const QString& imagesDir) {
    // Terrain code and file name; 13 and 15 share "wasser.bmp".
    const struct {
        int code;
        const char* file;
    } files[] = {
        {1, "wueste.bmp"},     {2, "laub_ro.bmp"},    {3, "laub.bmp"},       {4, "tundra.bmp"},
        {5, "arktis.bmp"},     {6, "nadel.bmp"},      {7, "nadel_ro.bmp"},   {8, "berge.bmp"},
        {9, "huegel.bmp"},     {10, "misch.bmp"},     {11, "misch_ro.bmp"},  {12, "wiese.bmp"},
        {13, "wasser.bmp"},    {14, "tiefsee.bmp"},   {16, "berge_mi.bmp"},  {17, "huegel_mi.bmp"},
        {18, "laub_roa.bmp"},  {19, "misch_roa.bmp"}, {20, "nadel_roa.bmp"}, {21, "tundra_roa.bmp"},
        {22, "wiese_roa.bmp"}, {23, "Fluss.bmp"},
    };
    for (const auto& f : files)
        saveBmp(terrainPicture(f.code), imagesDir + "/land/" + f.file);
}

} // namespace assetgen
