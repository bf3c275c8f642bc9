// Owner colours, the bank, the action pictures, the composition template and the
// frames of the About animation.
#include "canvas.h"
#include "generators.h"
#include "art.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace assetgen {
namespace {

// A plain tile of an owner colour with a soft bevel, so neighbouring units stay apart.
QImage colourTile(QColor c) {
    QImage image = newOpaque(32, 32, c);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // edge is the distance to the nearest side, so it is 0 only on the outer ring: the top
            // and left sides get 12% brighter, the right and bottom 28% darker.
            const int edge = std::min(std::min(x, y), std::min(31 - x, 31 - y));
            if (edge == 0)
                image.setPixelColor(x, y, (x == 0 || y == 0) ? shade(c, 1.12) : shade(c, 0.72));
        }
    }
    // Any pixel that equals the key exactly is replaced, so no part of the opaque tile reads as
    // see-through.
    return withoutKey(image);
}

QImage bankTile() {
    QImage image = newOpaque(32, 32, QColor(24, 70, 52));
    QPainter p(&image);
    preparePainter(p);
    const QColor marble(236, 230, 214);
    p.setBrush(marble);
    // The pediment, the architrave, five columns 4.6 apart and two steps form a marble front; the
    // gold disc is drawn inside the pediment.
    p.drawPolygon(QPolygonF({QPointF(3, 11), QPointF(16, 3), QPointF(29, 11)}));
    p.drawRect(QRectF(4, 11, 24, 2.5));
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(5.5 + i * 4.6, 14, 2.4, 10));
    p.drawRect(QRectF(3, 24, 26, 2.5));
    p.drawRect(QRectF(2, 26.5, 28, 2.5));
    p.setBrush(QColor(240, 196, 40));
    p.drawEllipse(QPointF(16, 8.3), 2.2, 2.2);
    p.end();
    return withoutKey(image);
}

// Fills the tile with bg, lays a radial glow from bg brightened 1.6 times at the centre down to
// plain bg at radius 20, draws the symbol on top, and then removes key pixels.
QImage actionTile(QColor bg, const std::function<void(QPainter&)>& draw) {
    QImage image = newOpaque(32, 32, bg);
    QPainter p(&image);
    preparePainter(p);
    QRadialGradient glow(16, 16, 20);
    glow.setColorAt(0, shade(bg, 1.6));
    glow.setColorAt(1, bg);
    p.setBrush(glow);
    p.drawRect(0, 0, 32, 32);
    draw(p);
    p.end();
    return withoutKey(image);
}

// The blade points up at angle 0 in a frame centred on the tile; directFight calls it at 40 and
// -40 degrees to cross two swords.
void sword(QPainter& p, double angle) {
    p.save();
    p.translate(16, 16);
    p.rotate(angle);
    p.setBrush(QColor(226, 230, 238));
    p.drawPolygon(QPolygonF(
        {QPointF(-1.4, 6), QPointF(-1.4, -10), QPointF(0, -13), QPointF(1.4, -10), QPointF(1.4, 6)}));
    p.setBrush(QColor(210, 170, 40));
    p.drawRect(QRectF(-4.5, 6, 9, 1.8));
    p.setBrush(QColor(100, 60, 30));
    p.drawRect(QRectF(-1.2, 7.8, 2.4, 4.5));
    p.setBrush(QColor(210, 170, 40));
    p.drawEllipse(QPointF(0, 13), 1.5, 1.5);
    p.restore();
}

void directFight(QPainter& p) {
    p.setBrush(QColor(255, 220, 80));
    for (int i = 0; i < 8; ++i) {
        // Eight spark dots every 45 degrees around an ellipse 11 wide and 9 tall, centred at (16,
        // 12).
        const double a = i * M_PI / 4;
        p.drawEllipse(QPointF(16 + 11 * std::cos(a), 12 + 9 * std::sin(a)), 1.0, 1.0);
    }
    sword(p, 40);
    sword(p, -40);
}

void distanceFight(QPainter& p) {
    // a shell's arc from a gun on the left to a burst on the right
    p.save();
    p.setPen(QPen(QColor(250, 250, 250), 1.0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(6, 24);
    // The quadratic curve with its control point at (14, 0) arcs up from the gun at (6, 24) and
    // lands near the burst.
    arc.quadTo(14, 0, 24, 20);
    p.drawPath(arc);
    p.restore();
    p.setBrush(QColor(60, 66, 40));
    p.drawRoundedRect(QRectF(2, 24, 9, 5), 2, 2);
    p.save();
    p.setPen(QPen(QColor(60, 66, 40), 2.0));
    p.drawLine(QPointF(7, 25), QPointF(11, 20));
    p.restore();
    // burst
    QPolygonF star;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        // Sixteen points that alternate between radius 7 and radius 3 every 22.5 degrees make an
        // eight-pointed star.
        const double r = (i % 2) ? 3.0 : 7.0;
        star << QPointF(24 + r * std::cos(a), 22 + r * std::sin(a));
    }
    p.setBrush(QColor(250, 140, 30));
    p.drawPolygon(star);
    p.setBrush(QColor(255, 230, 90));
    p.drawEllipse(QPointF(24, 22), 2.6, 2.6);
    // crosshair
    p.save();
    p.setPen(QPen(QColor(255, 60, 60), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(24, 22), 5, 5);
    p.drawLine(QPointF(24, 14), QPointF(24, 30));
    p.drawLine(QPointF(16, 22), QPointF(31, 22));
    p.restore();
}

void terraforming(QPainter& p) {
    // a spade turning soil, a sprout beside it
    p.setBrush(QColor(110, 76, 44));
    // The upper half of an ellipse centred at y 29 forms a soil mound whose top reaches y 20.
    p.drawChord(QRectF(1, 20, 30, 18), 0, 180 * 16);
    p.setBrush(QColor(70, 160, 60));
    p.drawEllipse(QPointF(8, 17), 3, 1.6);
    p.drawEllipse(QPointF(12, 16), 3, 1.6);
    p.save();
    p.setPen(QPen(QColor(70, 160, 60), 1.2));
    p.drawLine(QPointF(10, 22), QPointF(10, 16.5));
    p.setPen(QPen(QColor(150, 100, 50), 2.0));
    p.drawLine(QPointF(25, 3), QPointF(20, 18));
    p.drawLine(QPointF(22.5, 3.5), QPointF(27.5, 4.5));
    p.restore();
    p.setBrush(QColor(190, 196, 206));
    p.save();
    p.translate(19.5, 20.5);
    p.rotate(18);
    // The rounded blade is drawn after the handle lines, tilted 18 degrees, so it covers the
    // handle's lower end.
    p.drawRoundedRect(QRectF(-3, -3, 6, 8), 1.8, 1.8);
    p.restore();
}

// One About frame: a rocket lifting off from a planet under the galaxy's glow.
QImage aboutFrame(int frame) {
    constexpr int size = 128;
    QImage image = newOpaque(size, size, QColor(6, 8, 24));
    QPainter p(&image);
    preparePainter(p);
    // The fixed seed places the stars the same way in every frame, so only the glow, the smoke and
    // the rocket change between frames.
    Random rnd(77);
    for (int i = 0; i < 70; ++i) {
        const int b = 140 + rnd.below(115);
        p.setBrush(QColor(b, b, std::min(255, b + 20)));
        const double r = rnd.uniform() < 0.15 ? 1.0 : 0.55;
        p.drawEllipse(QPointF(rnd.range(0, size), rnd.range(0, size * 0.8)), r, r);
    }
    // galaxy centre, brighter as the sun comes up with each frame
    QRadialGradient sun(100, 24, 26);
    sun.setColorAt(0, QColor(255, 236, 160, 230));
    // The alpha of the middle ring grows by 20 per frame, from 120 at frame 0 to 200 at frame 4.
    sun.setColorAt(0.35, QColor(255, 200, 120, 120 + frame * 20));
    sun.setColorAt(1, QColor(255, 200, 120, 0));
    p.setBrush(sun);
    p.drawEllipse(QPointF(100, 24), 26, 26);
    // the planet's rim
    QRadialGradient ground(64, 300, 200);
    ground.setColorAt(0.0, QColor(30, 90, 50));
    ground.setColorAt(0.88, QColor(70, 150, 80));
    ground.setColorAt(0.95, QColor(120, 190, 230));
    ground.setColorAt(1.0, QColor(40, 90, 180, 0));
    p.setBrush(ground);
    p.drawEllipse(QPointF(64, 300), 200, 200);
    // launch pad
    p.setBrush(QColor(90, 90, 96));
    p.drawRect(QRectF(50, 100, 28, 4));
    // rocket, higher with each frame
    QImage rocket = unitPicture(25).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rocket.height(); ++y)
        for (int x = 0; x < rocket.width(); ++x)
            if (rocket.pixel(x, y) == kTransparentKey)
                rocket.setPixel(x, y, qRgba(0, 0, 0, 0));
    // frame indexes this table, so it must lie between 0 and 4; writeAbout passes exactly that
    // range.
    const double rise[] = {0, 7, 16, 26, 38};
    // With smooth transform off, stretching the 32 x 32 figure to 32 x 64 repeats each row instead
    // of blurring it.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (frame > 0) {
        // smoke cloud left on the pad
        p.setBrush(QColor(220, 220, 226, 170));
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(52 + i * 8, 101 + (i % 2) * 2), 5 + frame, 3 + frame * 0.5);
    }
    // On frame 0 the stretched rocket spans y 40 to 104, so its bottom meets the pad; later frames
    // lift it by 7, 16, 26 and then 38 pixels.
    p.drawImage(QRectF(48, 100 - 60 - rise[frame], 32, 64), rocket);
    QFont f("DejaVu Sans");
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    // A dark copy one pixel right and one pixel down, drawn first under the gold text, makes a
    // drop shadow.
    p.setPen(QColor(10, 30, 20));
    p.drawText(QRectF(1, 105, 128, 22), Qt::AlignHCenter | Qt::AlignVCenter, "Zarnith 7");
    p.setPen(QColor(255, 214, 90));
    p.drawText(QRectF(0, 104, 128, 22), Qt::AlignHCenter | Qt::AlignVCenter, "Zarnith 7");
    p.end();
    return image;
}

} // namespace

void writeColoursAndActions(const QString& imagesDir) {
    const struct {
        const char* file;
        QColor colour;
    } colours[] = {
        {"braun.bmp", QColor(140, 88, 44)},   {"gelb.bmp", QColor(244, 214, 40)},
        {"grau.bmp", QColor(140, 142, 148)},  {"gruen.bmp", QColor(52, 160, 64)},
        {"orange.bmp", QColor(246, 136, 28)}, {"rot.bmp", QColor(212, 36, 36)},
        {"weiss.bmp", QColor(246, 246, 246)},
    };
    // Each owner colour becomes a bevelled tile in images/color, with the folder created by
    // saveBmp.
    for (const auto& c : colours)
        saveBmp(colourTile(c.colour), imagesDir + "/color/" + c.file);

    saveBmp(actionTile(QColor(110, 20, 20), directFight), imagesDir + "/action/direct fight.bmp");
    saveBmp(actionTile(QColor(20, 40, 90), distanceFight), imagesDir + "/action/distance fight.bmp");
    saveBmp(actionTile(QColor(120, 180, 230), terraforming), imagesDir + "/action/terraforming.bmp");
    saveBmp(bankTile(), imagesDir + "/action/bank.bmp");

    // The composition canvas: only its size matters.
    saveBmp(newOpaque(32, 32, QColor(255, 255, 255)), imagesDir + "/template.bmp");
}

void writeAbout(const QString& binDir) {
    // Frames 0 to 4 are saved as ueber_1.bmp to ueber_5.bmp, one for each entry of the rise table.
    for (int i = 0; i < 5; ++i)
        saveBmp(aboutFrame(i), binDir + QString("/ueber_%1.bmp").arg(i + 1));
}

} // namespace assetgen
