// Goods, natural deposits, castle, street and the two map markers. They lie over
// the terrain, so everything outside the figure is the transparent key colour.
#include "canvas.h"
#include "generators.h"

#include <QPainterPath>
#include <cmath>
#include <functional>

namespace assetgen {
namespace {

// The default outline that icon passes to keyed, so each figure keeps a dark edge on any terrain.
const QColor kOutline(28, 22, 20);

// Draws a single round-capped stroke; save and restore return the caller's pen to Qt::NoPen, so
// the fills that follow stay borderless.
void line(QPainter& p, QPointF a, QPointF b, QColor c, double w) {
    p.save();
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.restore();
}

// Runs draw on a fresh transparent 32 x 32 sprite with antialiasing and no pen, then keys it. An
// invalid QColor() as outline makes keyed skip the outline pass.
QImage icon(const std::function<void(QPainter&)>& draw, QColor outline = kOutline) {
    QImage sprite = newSprite();
    QPainter p(&sprite);
    preparePainter(p);
    draw(p);
    p.end();
    return keyed(sprite, outline);
}

// Draws an ellipse with a midrib, rotated by angle degrees about its centre c. rx is the
// half-width and ry the half-length along the rotated vertical axis, which is where the rib runs.
void leaf(QPainter& p, QPointF c, double rx, double ry, double angle, QColor colour) {
    p.save();
    p.translate(c);
    p.rotate(angle);
    p.setBrush(colour);
    p.drawEllipse(QPointF(0, 0), rx, ry);
    // The vein is the leaf colour brightened by 1.4; for instance (40, 120, 50) becomes (56, 168,
    // 70).
    p.setPen(QPen(shade(colour, 1.4), 0.6));
    p.drawLine(QPointF(0, -ry * 0.8), QPointF(0, ry * 0.8));
    p.restore();
}

// A single bean 4.8 by 6.4 pixels, with a crease and a thin dark rim, rotated by angle degrees
// about c.
void bean(QPainter& p, QPointF c, double angle, QColor colour) {
    p.save();
    p.translate(c);
    p.rotate(angle);
    p.setBrush(colour);
    p.drawEllipse(QPointF(0, 0), 2.4, 3.2);
    // dark beans get a light crease, light ones a dark crease
    p.setPen(QPen(colour.lightness() < 70 ? shade(colour, 2.4) : shade(colour, 0.55), 0.8));
    p.drawLine(QPointF(0, -2.2), QPointF(0, 2.2));
    // The rim is drawn last with no fill, so it lies over the ends of the crease.
    p.setPen(QPen(QColor(20, 10, 6), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), 2.4, 3.2);
    p.restore();
}

// Draws a grey base and six lumps at fixed places whose sizes come from a Random seeded by seed.
// Each ore therefore keeps the same heap on every run, and the four ores differ because their
// seeds do.
void nuggets(QPainter& p, QColor base, QColor light, unsigned seed) {
    // a heap of ore lumps on a rocky base
    p.setBrush(QColor(96, 90, 84));
    p.drawEllipse(QPointF(16, 22), 10, 5);
    Random rnd(seed);
    const double pos[][2] = {{11, 19}, {16, 17}, {21, 19}, {13, 23}, {19, 23}, {16, 13}};
    // Later lumps overlap earlier ones, and the top lump at (16, 13) is drawn last.
    for (auto& q : pos) {
        const double r = rnd.range(2.4, 3.4);
        p.setBrush(base);
        p.drawEllipse(QPointF(q[0], q[1]), r, r * 0.85);
        p.setBrush(light);
        // The highlight sits up and to the left by about a third of the radius, so the light seems
        // to fall from the upper left.
        p.drawEllipse(QPointF(q[0] - r * 0.35, q[1] - r * 0.35), r * 0.35, r * 0.3);
    }
}

// Each row holds centre x, centre y and radius: three logs at the bottom, two in the middle and
// one on top form a pyramid, each with bark, cut face and a growth ring.
void drawWood(QPainter& p) {
    // a stack of logs
    const double rows[][3] = {{9, 22, 3},      {16, 22, 3},     {23, 22, 3},
                              {12.5, 16.5, 3}, {19.5, 16.5, 3}, {16, 11, 3}};
    for (auto& r : rows) {
        p.setBrush(QColor(120, 78, 40));
        p.drawEllipse(QPointF(r[0], r[1]), r[2], r[2]);
        p.setBrush(QColor(222, 184, 120));
        p.drawEllipse(QPointF(r[0], r[1]), r[2] * 0.7, r[2] * 0.7);
        p.setPen(QPen(QColor(170, 120, 70), 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(r[0], r[1]), r[2] * 0.35, r[2] * 0.35);
        // The pen is cleared after each ring, so the next log's bark and face are filled without
        // an outline.
        p.setPen(Qt::NoPen);
    }
    // The sprig is drawn after the logs, so it lies on top of the stack.
    leaf(p, QPointF(24, 10), 2, 3.5, 40, QColor(70, 150, 50));
}

void drawFishDeposit(QPainter& p) {
    // a fish leaping over a splash
    p.setBrush(QColor(230, 244, 255));
    // The splash is drawn first so that the fish body overlaps it.
    p.drawEllipse(QPointF(16, 25), 9, 2.4);
    p.save();
    p.translate(16, 15);
    p.rotate(-25);
    p.setBrush(QColor(110, 150, 190));
    p.drawEllipse(QPointF(0, 0), 9, 4.2);
    // The tail triangle is drawn in the same rotated frame as the body and in the same brush, so
    // it joins the body at x = -8.
    p.drawPolygon(QPolygonF({QPointF(-8, 0), QPointF(-13, -4.5), QPointF(-13, 4.5)}));
    p.setBrush(QColor(210, 230, 240));
    p.drawEllipse(QPointF(1, 1.6), 6, 1.8);
    p.setBrush(QColor(20, 20, 30));
    p.drawEllipse(QPointF(5.5, -1), 0.9, 0.9);
    p.restore();
}

void drawWheat(QPainter& p) {
    const QColor gold(232, 190, 70);
    // Five stalks fan out from the foot, where x0 is spaced 1.2 apart, to the tops, where x1 is
    // spaced 4.2 apart; for i = 2 a stalk runs from x 18.4 to 24.4.
    for (int i = -2; i <= 2; ++i) {
        const double x0 = 16 + i * 1.2;
        const double x1 = 16 + i * 4.2;
        line(p, QPointF(x0, 28), QPointF(x1, 10), QColor(190, 150, 50), 1.0);
        // Four pairs of grains per stalk, centred at y 6.5, 8.7, 10.9 and 13.1, straddle each
        // stalk top and lean slightly outward through i * 0.3.
        for (int k = 0; k < 4; ++k) {
            const double y = 5.5 + k * 2.2;
            p.setBrush(gold);
            p.drawEllipse(QPointF(x1 - 1.0 + i * 0.3, y + 1), 1.1, 1.6);
            p.drawEllipse(QPointF(x1 + 1.0 + i * 0.3, y + 1), 1.1, 1.6);
        }
    }
    p.setBrush(QColor(160, 100, 40));
    // A band across all five stalks at y 19 to 21 ties the sheaf.
    p.drawRect(QRectF(13.5, 19, 5, 2));
}

void drawOil(QPainter& p) {
    // derrick over a black pool
    p.setBrush(QColor(20, 20, 24));
    p.drawEllipse(QPointF(16, 27), 10, 2.6);
    const QColor steel(80, 84, 92);
    line(p, QPointF(9, 27), QPointF(16, 3), steel, 1.5);
    line(p, QPointF(23, 27), QPointF(16, 3), steel, 1.5);
    for (int i = 1; i < 4; ++i) {
        const double y = 3 + i * 6;
        // The half-width follows the legs, which widen by 7 pixels over the 24 pixels below the
        // apex at y 3: at y 9 it is 1.75, at y 21 it is 5.25.
        const double half = (y - 3) * 7.0 / 24.0;
        line(p, QPointF(16 - half, y), QPointF(16 + half, y), steel, 1.0);
    }
    // a drop of oil
    p.setBrush(QColor(10, 10, 14));
    // Two cubic curves run from the tip at (25, 8) round the bulge and back to form the teardrop;
    // the small lighter ellipse drawn after it is its gleam.
    QPainterPath drop;
    drop.moveTo(25, 8);
    drop.cubicTo(28, 13, 28, 16, 25, 16.5);
    drop.cubicTo(22, 16, 22, 13, 25, 8);
    p.drawPath(drop);
    p.setBrush(QColor(120, 120, 140));
    p.drawEllipse(QPointF(24.2, 13.8), 0.7, 1.0);
}

// The shared stem for the coffee bush and the tobacco plant, from the foot of the tile up to y 8.
void plantStem(QPainter& p) {
    line(p, QPointF(16, 29), QPointF(16, 8), QColor(70, 110, 40), 1.4);
}

void drawCoffeeBush(QPainter& p) {
    plantStem(p);
    for (int i = 0; i < 3; ++i) {
        // Three leaf pairs at y 10, 16 and 22, mirrored by the opposite angles on either side of
        // the stem.
        leaf(p, QPointF(11, 10 + i * 6), 2.2, 4.0, -60, QColor(40, 120, 50));
        leaf(p, QPointF(21, 10 + i * 6), 2.2, 4.0, 60, QColor(40, 120, 50));
    }
    // red coffee cherries
    const double cherries[][2] = {{15, 12}, {17.5, 13}, {15.2, 18}, {17.6, 19}, {16, 24}};
    // The cherries are drawn after the leaves, so they sit in front of them along the stem.
    for (auto& c : cherries) {
        p.setBrush(QColor(210, 30, 40));
        p.drawEllipse(QPointF(c[0], c[1]), 1.7, 1.7);
    }
}

void drawCocoaTree(QPainter& p) {
    p.setBrush(QColor(110, 74, 40));
    p.drawRect(QRectF(14, 8, 4, 21));
    leaf(p, QPointF(10, 7), 2.6, 5, -60, QColor(50, 130, 50));
    leaf(p, QPointF(22, 7), 2.6, 5, 60, QColor(50, 130, 50));
    // The upright top leaf is drawn last, so it covers the inner ends of the two side leaves.
    leaf(p, QPointF(16, 4), 2.4, 4.5, 0, QColor(60, 150, 60));
    // pods hanging on the trunk
    const double pods[][2] = {{11, 16}, {21, 15}, {11.5, 23}, {20.5, 22}};
    for (auto& c : pods) {
        p.setBrush(QColor(220, 140, 30));
        p.drawEllipse(QPointF(c[0], c[1]), 2.6, 3.8);
        p.setBrush(QColor(240, 190, 60));
        p.drawEllipse(QPointF(c[0] - 0.8, c[1] - 1.2), 0.8, 1.4);
    }
}

void drawTobaccoPlant(QPainter& p) {
    plantStem(p);
    for (int i = 0; i < 3; ++i) {
        // Leaf pairs shrink going up, with ry of 6.5, 5.5 and 4.5, and each step moves 0.6 toward
        // the stem.
        leaf(p, QPointF(10.5 + i * 0.6, 23 - i * 6), 3.0, 6.5 - i, -65, QColor(90, 170, 60));
        leaf(p, QPointF(21.5 - i * 0.6, 23 - i * 6), 3.0, 6.5 - i, 65, QColor(90, 170, 60));
    }
    // Three pink blossoms crown the top of the stem.
    p.setBrush(QColor(240, 140, 180));
    p.drawEllipse(QPointF(16, 5), 1.8, 1.8);
    p.drawEllipse(QPointF(14, 6), 1.4, 1.4);
    p.drawEllipse(QPointF(18, 6), 1.4, 1.4);
}

void drawUranium(QPainter& p) {
    nuggets(p, QColor(130, 190, 40), QColor(220, 250, 120), 8);
    // radiation sign
    p.setBrush(QColor(250, 220, 30));
    p.drawEllipse(QPointF(23, 8), 6, 6);
    p.setBrush(QColor(20, 20, 20));
    for (int k = 0; k < 3; ++k)
        p.drawPie(QRectF(18.2, 3.2, 9.6, 9.6), (90 + 120 * k - 30) * 16, 60 * 16);
    p.setBrush(QColor(250, 220, 30));
    // A yellow ring and then a black hub are laid over the meeting point of the sectors.
    p.drawEllipse(QPointF(23, 8), 1.6, 1.6);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QPointF(23, 8), 1.0, 1.0);
}

void drawAluminium(QPainter& p) {
    // bright bars of metal
    for (int i = 0; i < 3; ++i) {
        const double y = 22 - i * 5;
        // Bars stack upward at y 22, 17 and 12, and the middle bar shifts right to x 9, so the
        // pile looks staggered.
        const double x = 7 + (i % 2) * 2;
        // The gradient runs from the top of each bar to its bottom, so every bar is light above
        // and darker below.
        QLinearGradient g(0, y, 0, y + 4.5);
        g.setColorAt(0, QColor(245, 248, 252));
        g.setColorAt(1, QColor(150, 160, 175));
        p.setBrush(g);
        // A trapezoid that is 2 pixels wider at the base on each side gives the bars their ingot
        // shape.
        p.drawPolygon(QPolygonF(
            {QPointF(x, y + 4.5), QPointF(x + 2, y), QPointF(x + 16, y), QPointF(x + 18, y + 4.5)}));
    }
}

void drawIron(QPainter& p) {
    nuggets(p, QColor(110, 60, 50), QColor(170, 100, 80), 10);
}
void drawCopper(QPainter& p) {
    nuggets(p, QColor(200, 110, 50), QColor(250, 170, 100), 11);
}

void drawGold(QPainter& p) {
    nuggets(p, QColor(230, 180, 30), QColor(255, 240, 140), 12);
    p.setBrush(QColor(255, 255, 230));
    // An eight-point sparkle beside the heap, with its long points at distance 4 from (24, 8) and
    // its short points at about 1.4.
    p.drawPolygon(QPolygonF({QPointF(24, 4), QPointF(25, 7), QPointF(28, 8), QPointF(25, 9), QPointF(24, 12),
                             QPointF(23, 9), QPointF(20, 8), QPointF(23, 7)}));
}

void drawCastle(QPainter& p) {
    const QColor stone(150, 146, 140);
    p.setBrush(stone);
    p.drawRect(QRectF(5, 12, 22, 17));
    // towers
    p.setBrush(shade(stone, 1.1));
    p.drawRect(QRectF(3, 8, 7, 21));
    p.drawRect(QRectF(22, 8, 7, 21));
    // The battlements sit on the towers; x 6.7 and 25.7 put the second one flush with each tower's
    // right edge, because 6.7 + 3.3 = 3 + 7 and 25.7 + 3.3 = 22 + 7.
    for (double x : {3.0, 6.7, 22.0, 25.7})
        p.drawRect(QRectF(x, 5.5, 3.3, 3));
    // Three battlements sit on the wall between the towers.
    for (double x : {11.0, 14.7, 18.4})
        p.drawRect(QRectF(x, 9.5, 2.6, 2.6));
    // gate and arrow slits
    p.setBrush(QColor(50, 34, 24));
    // The gate is the upper half of an ellipse, a chord from 0 to 180 degrees, on a rectangle that
    // reaches the wall's foot at y 29.
    p.drawChord(QRectF(12.5, 18, 7, 8), 0, 180 * 16);
    p.drawRect(QRectF(12.5, 22, 7, 7));
    p.drawRect(QRectF(5.8, 13, 1.4, 3.5));
    p.drawRect(QRectF(24.8, 13, 1.4, 3.5));
    // flag
    line(p, QPointF(26.5, 5.5), QPointF(26.5, 1), QColor(60, 60, 60), 0.8);
    p.setBrush(QColor(210, 40, 40));
    // The pennant points right from the pole on the right tower.
    p.drawPolygon(QPolygonF({QPointF(26.8, 1), QPointF(30.5, 2.2), QPointF(26.8, 3.4)}));
}

void drawCacaoGoods(QPainter& p) {
    // a ripe pod with a handful of its beans in front
    p.save();
    p.translate(17, 11);
    p.rotate(-30);
    p.setBrush(QColor(200, 120, 30));
    p.drawEllipse(QPointF(0, 0), 10, 5.2);
    p.setPen(QPen(QColor(150, 80, 20), 0.8));
    // The ribs are drawn in the pod's rotated frame; the restore below clears both the rotation
    // and the pen before the beans are drawn.
    for (int i = -1; i <= 1; ++i)
        p.drawLine(QPointF(-8, i * 2.2), QPointF(8, i * 2.2));
    p.restore();
    const double beans[][2] = {{9, 22}, {15, 24}, {21, 22.5}, {12, 18.5}, {18, 19}};
    for (auto& b : beans) {
        p.setBrush(QColor(96, 50, 30));
        p.drawEllipse(QPointF(b[0], b[1]), 3.2, 2.3);
        p.setBrush(QColor(150, 92, 60));
        p.drawEllipse(QPointF(b[0] - 0.8, b[1] - 0.7), 1.3, 0.8);
    }
}

void drawChocolate(QPainter& p) {
    p.save();
    p.translate(16, 16);
    p.rotate(-18);
    p.setBrush(QColor(96, 52, 26));
    p.drawRoundedRect(QRectF(-10, -7, 20, 14), 1.2, 1.2);
    p.setBrush(QColor(120, 70, 38));
    // Two rows of three raised squares, 4.6 apart, make the chocolate segments.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRoundedRect(QRectF(-9 + c * 4.6, -6 + r * 4.6, 3.8, 3.8), 0.6, 0.6);
    // wrapper
    p.setBrush(QColor(200, 30, 40));
    p.drawRect(QRectF(-10, 3.4, 20, 3.6));
    p.setBrush(QColor(230, 190, 60));
    // A thin gold stripe along the top edge of the red wrapper.
    p.drawRect(QRectF(-10, 3.0, 20, 0.9));
    p.restore();
}

void drawCoffeeBeans(QPainter& p) {
    // a heap of roasted beans in a jute bowl
    p.setBrush(QColor(200, 170, 110));
    // A chord from 180 to 360 degrees is the lower half of the ellipse, so the bowl hangs below y
    // 21 with the beans heaped over its rim.
    p.drawChord(QRectF(4, 12, 24, 18), 180 * 16, 180 * 16);
    const double beans[][2] = {{9, 19},  {13.5, 18}, {18, 18},    {22.5, 19},  {11, 14},
                               {16, 13}, {21, 14},   {13.5, 9.5}, {18.5, 9.5}, {16, 20.5}};
    // Every bean uses the same angle and dark colour, so bean picks the light crease for each of
    // them.
    for (auto& b : beans)
        bean(p, QPointF(b[0], b[1]), 35, QColor(74, 40, 22));
}

void drawCoffee(QPainter& p) {
    // saucer, cup and steam
    p.setBrush(QColor(240, 240, 236));
    p.drawEllipse(QPointF(15, 26.5), 11, 2.4);
    p.drawRoundedRect(QRectF(7, 13, 15, 13), 3, 3);
    p.save();
    // The handle is an unfilled ring drawn with a 2-pixel pen; save and restore return the painter
    // to no pen for the fills that follow.
    p.setPen(QPen(QColor(240, 240, 236), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(23.5, 18.5), 3, 3);
    p.restore();
    p.setBrush(QColor(90, 50, 24));
    // The coffee's surface is a flat ellipse across the cup's opening.
    p.drawEllipse(QPointF(14.5, 13.5), 7.0, 1.6);
    p.save();
    p.setPen(QPen(QColor(150, 150, 160), 1.2));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        QPainterPath steam;
        const double x = 11 + i * 3.5;
        steam.moveTo(x, 10.5);
        // Each wisp is an S-curve rising from the cup rim at y 10.5 to y 3.
        steam.cubicTo(x - 2, 8, x + 2, 6, x, 3);
        p.drawPath(steam);
    }
    p.restore();
}

void drawTobaccoGoods(QPainter& p) {
    // a bundle of dried leaves tied together
    for (int i = -2; i <= 2; ++i)
        leaf(p, QPointF(16 + i * 2.5, 15), 3.2, 11, i * 12, QColor(170, 110, 50));
    p.setBrush(QColor(200, 60, 40));
    // A red band across the upper part of the bundle ties the leaves.
    p.drawRect(QRectF(11, 8, 10, 2));
}

void drawCigars(QPainter& p) {
    // a box with three cigars
    p.setBrush(QColor(150, 90, 46));
    p.drawRect(QRectF(4, 18, 24, 10));
    p.setBrush(QColor(230, 200, 90));
    p.drawRect(QRectF(12, 20, 8, 5));
    for (int i = 0; i < 3; ++i) {
        const double y = 8 + i * 3.6;
        // The cigars rise 3 pixels from left to right, and each gets a red band near its left end.
        line(p, QPointF(5, y + 3), QPointF(25, y), QColor(120, 70, 36), 2.8);
        line(p, QPointF(9, y + 2.4), QPointF(10.5, y + 2.2), QColor(210, 40, 40), 3.0);
    }
}

void drawBlackMarker(QPainter& p) {
    // "more objects here": a small stack of cards in the top right corner
    p.setPen(QPen(QColor(255, 255, 255), 1.0));
    p.setBrush(QColor(0, 0, 0));
    // Drawn from the back card (i = 2, lower right) to the front card (i = 0, upper left), so the
    // front overlaps the others; the white pen rims each card.
    for (int i = 2; i >= 0; --i)
        p.drawRect(QRectF(20.5 + i * 2, 2.5 + i * 2, 6, 6));
    p.setPen(Qt::NoPen);
}

void drawRedMarker(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 0, 0), 2.4));
    // An unfilled rounded square hugging the tile's edge; with no outline in keyed, only the red
    // ring stays and everything inside it remains see-through.
    p.drawRoundedRect(QRectF(1.6, 1.6, 28.8, 28.8), 4.5, 4.5);
}

void drawStorageRoom(QPainter& p) {
    // an empty open crate
    p.setBrush(QColor(200, 150, 80));
    p.drawPolygon(QPolygonF({QPointF(5, 12), QPointF(27, 12), QPointF(27, 27), QPointF(5, 27)}));
    p.setBrush(QColor(90, 60, 30));
    p.drawRect(QRectF(7, 14, 18, 11));
    p.setBrush(QColor(220, 170, 100));
    // The two lighter flaps lean outward from the top corners of the crate.
    p.drawPolygon(QPolygonF({QPointF(5, 12), QPointF(9, 6), QPointF(12, 6), QPointF(9, 12)}));
    p.drawPolygon(QPolygonF({QPointF(27, 12), QPointF(23, 6), QPointF(20, 6), QPointF(23, 12)}));
}

void drawStreet(QPainter& p) {
    // a paved road across the field, left to right
    p.setBrush(QColor(90, 88, 86));
    // The road runs from edge to edge, so neighbouring street tiles join into one road.
    p.drawRect(QRectF(0, 11, 32, 10));
    p.setBrush(QColor(190, 170, 120));
    p.drawRect(QRectF(0, 10, 32, 1.2));
    p.drawRect(QRectF(0, 20.8, 32, 1.2));
    p.setBrush(QColor(250, 250, 250));
    // Four dashes, 5 long at 8-pixel spacing, cover x 1 to 6, 9 to 14, 17 to 22 and 25 to 30.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(1 + i * 8, 15.4, 5, 1.2));
}

} // namespace

// Each icon is keyed and written under images/resources; saveBmp creates the folder on the first
// call and throws if a file cannot be written.
void writeGoods(const QString& imagesDir) {
    const QString dir = imagesDir + "/resources/";
    saveBmp(icon(drawWood), dir + "N_bestes_Holz.bmp");
    saveBmp(icon(drawFishDeposit), dir + "N_Fisch.bmp");
    saveBmp(icon(drawWheat), dir + "N_Weizen.bmp");
    saveBmp(icon(drawOil), dir + "N_Oel.bmp");
    saveBmp(icon(drawCoffeeBush), dir + "N_Bohnen.bmp");
    saveBmp(icon(drawCocoaTree), dir + "N_Kakao.bmp");
    saveBmp(icon(drawTobaccoPlant), dir + "N_Tabak.bmp");
    saveBmp(icon(drawUranium), dir + "Uran.bmp");
    saveBmp(icon(drawAluminium), dir + "Aluminium.bmp");
    saveBmp(icon(drawIron), dir + "Eisen.bmp");
    saveBmp(icon(drawCopper), dir + "Kupfer.bmp");
    saveBmp(icon(drawGold), dir + "Gold.bmp");
    saveBmp(icon(drawCastle), dir + "Festung.bmp");
    saveBmp(icon(drawCacaoGoods), dir + "Kakao.bmp");
    saveBmp(icon(drawChocolate), dir + "Schokolade.bmp");
    saveBmp(icon(drawCoffeeBeans), dir + "Bohnen.bmp");
    saveBmp(icon(drawCoffee), dir + "Kaffee.bmp");
    saveBmp(icon(drawTobaccoGoods), dir + "Tabak.bmp");
    saveBmp(icon(drawCigars), dir + "Zigarren.bmp");
    // A near-white outline gives contrast around the black cards, where the dark default outline
    // would not show.
    saveBmp(icon(drawBlackMarker, QColor(250, 250, 250)), dir + "Schwarz.bmp");
    saveBmp(icon(drawStorageRoom), dir + "Laderaum.bmp");
    // QColor() skips the outline pass, so the road and the red ring keep their exact edges against
    // the key colour.
    saveBmp(icon(drawStreet, QColor()), dir + "Strasse.bmp");
    saveBmp(icon(drawRedMarker, QColor()), dir + "Rotanzeige.bmp");
}

} // namespace assetgen
