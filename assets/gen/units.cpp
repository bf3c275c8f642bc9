// Unit figures: drawn on the transparent key colour, so the owner's colour picture
// shows around them when the game composes the coloured unit pictures. Every figure
// gets a dark outline so it reads on each of the seven owner colours.
#include "canvas.h"
#include "generators.h"
#include "art.h"

#include <QPainterPath>
#include <cmath>
#include <functional>

namespace assetgen {
namespace {

// Handed to keyed for every person picture and every picture made through figure.
const QColor kOutline(28, 22, 20);
// Default for Person::skin. kWood, kSteel and kDarkSteel below are shared by tool handles and
// blades and by drawTools.
const QColor kSkin(238, 192, 150);
const QColor kWood(140, 92, 46);
const QColor kSteel(150, 156, 166);
const QColor kDarkSteel(70, 74, 82);

// Headwear chosen in drawHat. Space is the exception: drawPerson draws it as a helmet in place of
// the head, and drawHat does nothing for it.
enum class Hat {
    Hair,
    Fedora,
    Straw,
    Cap,
    Chef,
    TopHat,
    Beret,
    Helmet,
    SouWester,
    Sailor,
    Leather,
    Space,
    Tricorn,
    Bowler
};
// Item drawn by drawTool relative to the right hand. None draws nothing; Hoe also adds a bean
// plant beside the figure, and Scarf adds a badge in the hand.
enum class Tool {
    None,
    Axe,
    Hoe,
    CoffeeCup,
    CocoaPod,
    ChocolateBar,
    TobaccoLeaf,
    Cigar,
    Rifle,
    Pitchfork,
    FishingRod,
    Anchor,
    Scarf,
    MoneyBag,
    SteeringWheel,
    Musket
};

// Everything drawPerson needs for one figure. hatColour is read only by the Fedora, Cap and Beret
// hats. The flags add a backpack or air pack behind the body, or stripes, overalls, an apron or
// crossed belts over the shirt; these are drawn in that order, so later ones cover earlier ones
// when several are set.
struct Person {
    QColor shirt;
    QColor pants;
    Hat hat;
    Tool tool;
    QColor hatColour = QColor(60, 40, 30);
    QColor skin = kSkin;
    bool backpack = false;
    bool apron = false;
    bool stripes = false;
    bool overalls = false;
    bool airPack = false;
    bool beltCross = false;
};

// Draws one segment with its own pen inside save and restore, so the caller's pen survives the
// call.
void line(QPainter& p, QPointF a, QPointF b, QColor c, double w, Qt::PenCapStyle cap = Qt::RoundCap) {
    p.save();
    p.setPen(QPen(c, w, Qt::SolidLine, cap));
    p.drawLine(a, b);
    p.restore();
}

// head is the head centre and every shape is placed relative to it, so moving the head in
// drawPerson moves the hat with it.
void drawHat(QPainter& p, const Person& s, QPointF head) {
    const double x = head.x();
    const double y = head.y();
    switch (s.hat) {
    case Hat::Hair:
        p.setBrush(QColor(70, 44, 24));
        // Qt angles are in sixteenths of a degree, so 0 to 180 × 16 gives the upper half. Here the
        // chord covers y - 4 to y - 0.5, over the top of a head whose vertical radius is 3.8.
        p.drawChord(QRectF(x - 3.8, y - 4.0, 7.6, 7.0), 0, 180 * 16);
        break;
    case Hat::Fedora:
        p.setBrush(s.hatColour);
        p.drawEllipse(QPointF(x, y - 2.4), 6.2, 1.4);
        // The crown runs from y - 6.4 to y - 2 and sits on the brim ellipse at y - 2.4; the band
        // is drawn last across the crown's foot.
        p.drawRoundedRect(QRectF(x - 3.2, y - 6.4, 6.4, 4.4), 1.5, 1.5);
        p.setBrush(QColor(30, 20, 15));
        p.drawRect(QRectF(x - 3.2, y - 3.4, 6.4, 1.0));
        break;
    case Hat::Straw:
        p.setBrush(QColor(232, 204, 112));
        p.drawEllipse(QPointF(x, y - 2.5), 7.2, 1.7);
        p.drawEllipse(QPointF(x, y - 4.0), 3.6, 2.5);
        p.setBrush(QColor(160, 60, 40));
        p.drawRect(QRectF(x - 3.5, y - 3.6, 7.0, 1.0));
        break;
    case Hat::Cap:
        p.setBrush(s.hatColour);
        p.drawChord(QRectF(x - 3.9, y - 4.6, 7.8, 7.0), 0, 180 * 16);
        p.drawRoundedRect(QRectF(x + 1.5, y - 1.8, 5.0, 1.4), 0.6, 0.6);
        break;
    case Hat::Chef:
        p.setBrush(QColor(250, 250, 250));
        p.drawEllipse(QPointF(x - 2.2, y - 6.2), 2.4, 2.4);
        p.drawEllipse(QPointF(x + 2.2, y - 6.2), 2.4, 2.4);
        p.drawEllipse(QPointF(x, y - 7.2), 2.6, 2.6);
        p.drawRect(QRectF(x - 3.4, y - 5.6, 6.8, 3.4));
        break;
    case Hat::TopHat:
        p.setBrush(QColor(20, 20, 24));
        p.drawRect(QRectF(x - 2.9, y - 8.2, 5.8, 6.2));
        p.drawRoundedRect(QRectF(x - 5.2, y - 2.8, 10.4, 1.5), 0.7, 0.7);
        p.setBrush(QColor(170, 30, 40));
        p.drawRect(QRectF(x - 2.9, y - 3.8, 5.8, 1.0));
        break;
    case Hat::Beret:
        p.setBrush(s.hatColour);
        p.drawEllipse(QPointF(x - 0.6, y - 3.4), 4.6, 2.2);
        break;
    case Hat::Helmet:
        p.setBrush(QColor(86, 104, 56));
        p.drawChord(QRectF(x - 4.4, y - 5.2, 8.8, 8.4), 0, 180 * 16);
        p.drawRect(QRectF(x - 5.0, y - 1.4, 10.0, 1.2));
        break;
    case Hat::SouWester:
        p.setBrush(QColor(246, 206, 30));
        p.drawChord(QRectF(x - 4.0, y - 5.0, 8.0, 7.6), 0, 180 * 16);
        p.drawEllipse(QPointF(x, y - 1.5), 6.4, 1.6);
        break;
    case Hat::Sailor:
        p.setBrush(QColor(250, 250, 250));
        p.drawEllipse(QPointF(x, y - 3.8), 4.6, 1.6);
        p.setBrush(QColor(30, 40, 110));
        p.drawRect(QRectF(x - 3.6, y - 3.2, 7.2, 1.5));
        break;
    case Hat::Leather:
        p.setBrush(QColor(120, 72, 36));
        p.drawChord(QRectF(x - 4.0, y - 4.4, 8.0, 7.4), 0, 180 * 16);
        p.drawRect(QRectF(x - 4.0, y - 1.0, 1.6, 4.0));
        p.drawRect(QRectF(x + 2.4, y - 1.0, 1.6, 4.0));
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(x - 3.8, y - 2.2, 7.6, 1.2));
        p.setBrush(QColor(140, 210, 240));
        p.drawEllipse(QPointF(x - 1.6, y - 1.8), 1.3, 1.3);
        p.drawEllipse(QPointF(x + 1.6, y - 1.8), 1.3, 1.3);
        break;
    case Hat::Space:
        break; // drawn with the head
    case Hat::Tricorn:
        p.setBrush(QColor(24, 24, 30));
        // A four-point shape with a back notch at (x, y - 3); the two gold lines trim its lower
        // edges.
        p.drawPolygon(QPolygonF({QPointF(x - 5.6, y - 1.8), QPointF(x, y - 7.0), QPointF(x + 5.6, y - 1.8),
                                 QPointF(x, y - 3.0)}));
        line(p, QPointF(x - 5.2, y - 2.0), QPointF(x, y - 3.2), QColor(220, 180, 60), 0.7);
        line(p, QPointF(x, y - 3.2), QPointF(x + 5.2, y - 2.0), QColor(220, 180, 60), 0.7);
        break;
    case Hat::Bowler:
        p.setBrush(QColor(40, 30, 26));
        p.drawChord(QRectF(x - 3.4, y - 6.0, 6.8, 7.0), 0, 180 * 16);
        p.drawRoundedRect(QRectF(x - 4.6, y - 2.8, 9.2, 1.3), 0.6, 0.6);
        break;
    }
}

// hand is the hand centre, (20.6, 17) in drawPerson's frame. Tools extend from it mostly upward
// and to the right; the musket's blade ends 16 above the hand, at (26.4, 1) in an unscaled figure.
void drawTool(QPainter& p, const Person& s, QPointF hand) {
    const double hx = hand.x();
    const double hy = hand.y();
    switch (s.tool) {
    case Tool::None:
        break;
    case Tool::Axe:
        // The handle passes through the hand from 8 below it to 8 above, and the steel head is a
        // quad at the upper end.
        line(p, QPointF(hx - 1, hy + 8), QPointF(hx + 3, hy - 8), kWood, 1.6);
        p.setBrush(kSteel);
        p.drawPolygon(QPolygonF({QPointF(hx + 2.2, hy - 8.5), QPointF(hx + 7.5, hy - 10.5),
                                 QPointF(hx + 7.0, hy - 4.5), QPointF(hx + 2.0, hy - 5.5)}));
        break;
    case Tool::Hoe:
        // The hoe is held blade down, so the handle rises from 10 below the hand to 11 above it.
        line(p, QPointF(hx + 3, hy - 11), QPointF(hx - 0.5, hy + 10), kWood, 1.4);
        p.setBrush(kSteel);
        p.drawPolygon(QPolygonF({QPointF(hx - 1.5, hy + 9), QPointF(hx + 3.5, hy + 9.8),
                                 QPointF(hx + 3.5, hy + 11.6), QPointF(hx - 1.5, hy + 11)}));
        // a young bean plant with pods
        line(p, QPointF(hx + 7, hy + 12), QPointF(hx + 7, hy + 2), QColor(60, 140, 40), 1.2);
        p.setBrush(QColor(80, 180, 60));
        p.drawEllipse(QPointF(hx + 5.2, hy + 5), 2.0, 1.2);
        p.drawEllipse(QPointF(hx + 8.8, hy + 3), 2.0, 1.2);
        p.drawEllipse(QPointF(hx + 8.6, hy + 8), 2.0, 1.2);
        p.setBrush(QColor(150, 200, 70));
        p.drawRoundedRect(QRectF(hx + 5.5, hy + 6.5, 1.2, 4.0), 0.6, 0.6);
        break;
    case Tool::CoffeeCup:
        p.setBrush(QColor(250, 250, 250));
        p.drawRoundedRect(QRectF(hx - 0.5, hy - 3, 6.5, 6.0), 1.2, 1.2);
        p.setBrush(Qt::NoBrush);
        line(p, QPointF(hx + 6.0, hy - 1.5), QPointF(hx + 7.5, hy + 0.5), QColor(250, 250, 250), 1.2);
        p.setBrush(QColor(96, 54, 24));
        p.drawEllipse(QPointF(hx + 2.75, hy - 2.6), 2.8, 0.8);
        p.save();
        p.setPen(QPen(QColor(150, 150, 160), 0.9));
        p.setBrush(Qt::NoBrush);
        // Two steam curls 2.6 apart rise from the cup's rim, 4 to 9.5 above the hand.
        for (int i = 0; i < 2; ++i) {
            QPainterPath steam;
            const double sx = hx + 1.5 + i * 2.6;
            steam.moveTo(sx, hy - 4);
            steam.cubicTo(sx - 1.5, hy - 6, sx + 1.5, hy - 7, sx, hy - 9.5);
            p.drawPath(steam);
        }
        p.restore();
        break;
    case Tool::CocoaPod:
        line(p, QPointF(hx + 3, hy - 7), QPointF(hx + 3, hy - 4), QColor(70, 110, 40), 1.0);
        p.setBrush(QColor(208, 118, 36));
        p.drawEllipse(QPointF(hx + 3, hy + 1), 3.6, 5.4);
        p.save();
        p.setPen(QPen(QColor(150, 70, 20), 0.8));
        p.drawLine(QPointF(hx + 3, hy - 4), QPointF(hx + 3, hy + 6));
        p.drawLine(QPointF(hx + 1.2, hy - 3), QPointF(hx + 1.2, hy + 5));
        p.drawLine(QPointF(hx + 4.8, hy - 3), QPointF(hx + 4.8, hy + 5));
        p.restore();
        break;
    case Tool::ChocolateBar:
        p.setBrush(QColor(92, 50, 24));
        p.drawRect(QRectF(hx - 0.5, hy - 6, 7, 9));
        p.setBrush(QColor(200, 30, 40));
        p.drawRect(QRectF(hx - 0.5, hy + 1, 7, 5));
        p.setBrush(QColor(230, 190, 60));
        p.drawRect(QRectF(hx - 0.5, hy + 0.5, 7, 1.2));
        p.save();
        p.setPen(QPen(QColor(140, 86, 48), 0.7));
        p.drawLine(QPointF(hx + 3, hy - 6), QPointF(hx + 3, hy + 0.5));
        p.drawLine(QPointF(hx - 0.5, hy - 3), QPointF(hx + 6.5, hy - 3));
        p.restore();
        break;
    case Tool::TobaccoLeaf: {
        p.save();
        // The leaf is drawn in a frame moved to its centre and turned 20 degrees, so its
        // coordinates are around (0, 0); restore undoes the vein pen set inside.
        p.translate(hx + 3.5, hy - 2);
        p.rotate(20);
        p.setBrush(QColor(84, 160, 52));
        p.drawEllipse(QPointF(0, 0), 3.6, 8.0);
        p.setPen(QPen(QColor(200, 230, 120), 0.8));
        p.drawLine(QPointF(0, -7), QPointF(0, 8));
        p.drawLine(QPointF(0, -2), QPointF(-2.4, -4));
        p.drawLine(QPointF(0, 2), QPointF(2.4, 0));
        p.restore();
        break;
    }
    case Tool::Cigar:
        // a fat cigar held up, with a curl of smoke
        line(p, QPointF(hx - 0.5, hy + 1), QPointF(hx + 6.5, hy - 4), QColor(120, 70, 36), 2.4);
        // A short, thicker gold stroke with flat caps makes the band across the cigar.
        line(p, QPointF(hx + 2, hy - 1), QPointF(hx + 2.8, hy - 1.6), QColor(220, 180, 60), 2.6, Qt::FlatCap);
        p.setBrush(QColor(250, 110, 30));
        p.drawEllipse(QPointF(hx + 6.8, hy - 4.2), 1.1, 1.1);
        {
            p.save();
            p.setPen(QPen(QColor(150, 150, 160), 1.0));
            p.setBrush(Qt::NoBrush);
            QPainterPath smoke;
            smoke.moveTo(hx + 7.2, hy - 5.5);
            smoke.cubicTo(hx + 9.5, hy - 8, hx + 5.5, hy - 10, hx + 8, hy - 13);
            p.drawPath(smoke);
            p.restore();
        }
        break;
    case Tool::Rifle:
        // The barrel is drawn first, then the stock over its lower end.
        line(p, QPointF(hx - 1, hy + 6), QPointF(hx + 4, hy - 12), kDarkSteel, 1.4);
        line(p, QPointF(hx - 1.8, hy + 8.5), QPointF(hx + 0.6, hy + 0.5), kWood, 2.4);
        break;
    case Tool::Musket:
        line(p, QPointF(hx - 1, hy + 6), QPointF(hx + 5, hy - 13), kDarkSteel, 1.2);
        // A thin, light stroke beyond the muzzle reaches (hx + 5.8, hy - 16).
        line(p, QPointF(hx + 5, hy - 13), QPointF(hx + 5.8, hy - 16), QColor(220, 220, 225), 0.9);
        line(p, QPointF(hx - 1.8, hy + 8.5), QPointF(hx + 1.0, hy - 0.5), kWood, 2.2);
        break;
    case Tool::Pitchfork:
        line(p, QPointF(hx - 0.5, hy + 10), QPointF(hx + 3, hy - 7), kWood, 1.4);
        line(p, QPointF(hx + 0.8, hy - 7.5), QPointF(hx + 5.4, hy - 6.5), kSteel, 1.1);
        // Three tines 2.1 apart rise from the crossbar, each leaning slightly right.
        for (int i = 0; i < 3; ++i)
            line(p, QPointF(hx + 1.0 + i * 2.1, hy - 7.2), QPointF(hx + 1.8 + i * 2.1, hy - 12.5), kSteel,
                 0.9);
        break;
    case Tool::FishingRod:
        line(p, QPointF(hx - 1, hy + 2), QPointF(hx + 7.5, hy - 14), kWood, 1.1);
        line(p, QPointF(hx + 7.5, hy - 14), QPointF(hx + 7.5, hy - 4), QColor(60, 60, 70), 0.6);
        p.save();
        // The fish hangs at the end of the line. The frame is moved to its centre so the body and
        // tail use local coordinates.
        p.translate(hx + 7.5, hy - 1.2);
        p.setBrush(QColor(120, 170, 210));
        p.drawEllipse(QPointF(0, 0), 1.8, 3.2);
        p.drawPolygon(QPolygonF({QPointF(0, 2.6), QPointF(-1.8, 5.4), QPointF(1.8, 5.4)}));
        p.restore();
        break;
    case Tool::Anchor: {
        const QColor c(60, 64, 80);
        const double ax = hx + 3.5;
        line(p, QPointF(ax, hy - 6), QPointF(ax, hy + 9), c, 1.6);
        line(p, QPointF(ax - 3, hy - 3), QPointF(ax + 3, hy - 3), c, 1.4);
        p.save();
        p.setPen(QPen(c, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(ax, hy - 7.6), 1.5, 1.5);
        // A start of 180 × 16 and a span of 180 × 16 draw the lower half of the ellipse: the
        // curved arms under the shaft.
        p.drawArc(QRectF(ax - 4.5, hy + 2.5, 9, 7), 180 * 16, 180 * 16);
        p.restore();
        break;
    }
    case Tool::Scarf: {
        p.setBrush(QColor(250, 250, 250));
        QPainterPath scarf;
        // The scarf is a closed band made of two cubics that flutters out toward x + 8.
        scarf.moveTo(hx - 6, hy - 6.5);
        scarf.cubicTo(hx - 1, hy - 9, hx + 3, hy - 5, hx + 8, hy - 8);
        scarf.lineTo(hx + 7, hy - 5.5);
        scarf.cubicTo(hx + 3, hy - 3, hx - 1, hy - 6, hx - 6, hy - 4.5);
        scarf.closeSubpath();
        p.drawPath(scarf);
        // a propeller badge in the hand
        p.setBrush(QColor(110, 80, 50));
        p.save();
        // Two blades and a hub are drawn in a frame turned -30 degrees around the badge centre.
        p.translate(hx + 2.5, hy + 0.5);
        p.rotate(-30);
        p.drawEllipse(QPointF(0, -2.6), 1.1, 2.8);
        p.drawEllipse(QPointF(0, 2.6), 1.1, 2.8);
        p.setBrush(QColor(210, 210, 215));
        p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
        p.restore();
        break;
    }
    case Tool::MoneyBag: {
        p.setBrush(QColor(214, 186, 120));
        p.drawEllipse(QPointF(hx + 3.5, hy + 3.5), 4.6, 4.8);
        p.drawPolygon(QPolygonF({QPointF(hx + 1.5, hy - 2), QPointF(hx + 5.5, hy - 2),
                                 QPointF(hx + 4.5, hy + 0.5), QPointF(hx + 2.5, hy + 0.5)}));
        line(p, QPointF(hx + 1.6, hy - 0.3), QPointF(hx + 5.4, hy - 0.3), QColor(120, 60, 30), 0.9);
        // The font size is set in pixels, so the symbol keeps the same size in the 32-pixel
        // sprite.
        QFont f("DejaVu Sans");
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(30, 110, 40));
        p.drawText(QRectF(hx - 1, hy, 9, 8), Qt::AlignCenter, "$");
        // The pen stays Qt::NoPen after this case rather than returning to the earlier pen. The
        // hand drawn after drawTool inherits it, and drawPerson's closing restore undoes it for
        // later figures.
        p.setPen(Qt::NoPen);
        break;
    }
    case Tool::SteeringWheel: {
        // The rim and three spokes are drawn under a saved pen; the hub drawn after restore uses
        // the caller's pen.
        const QPointF c(hx + 3.5, hy + 0.5);
        p.save();
        p.setPen(QPen(QColor(40, 40, 44), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 4.4, 4.4);
        p.setPen(QPen(QColor(40, 40, 44), 1.0));
        p.drawLine(c, c + QPointF(0, 4.2));
        p.drawLine(c, c + QPointF(-3.8, -2.0));
        p.drawLine(c, c + QPointF(3.8, -2.0));
        p.restore();
        p.setBrush(QColor(120, 120, 130));
        p.drawEllipse(c, 1.1, 1.1);
        break;
    }
    }
}

// One person, standing, holding the tool of the trade in the right hand.
void drawPerson(QPainter& p, const Person& s, QPointF at = QPointF(0, 0), double scale = 1.0) {
    // The translation and scale apply to every shape below. The figure is designed in a 32 × 32
    // frame and can be moved or shrunk, as drawMusketry does; restore at the end undoes these and
    // any pen or font changes made by drawTool.
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    const QPointF head(13.5, 9.5);
    // Packs are drawn first, so the body and arms drawn later cover their front edge.
    if (s.backpack) {
        p.setBrush(QColor(110, 74, 40));
        p.drawRoundedRect(QRectF(6.0, 12.5, 5.0, 8.5), 1.2, 1.2);
        p.setBrush(QColor(90, 110, 60));
        p.drawRoundedRect(QRectF(5.6, 11.2, 5.6, 2.2), 1.0, 1.0);
    }
    if (s.airPack) {
        p.setBrush(QColor(150, 156, 170));
        p.drawRoundedRect(QRectF(5.8, 12.8, 4.6, 8.0), 1.5, 1.5);
    }
    // legs and shoes
    p.setBrush(s.pants);
    // The legs run from y 21 to 28.2 and the shoes start at 27.6, so the shoes cover the leg ends.
    p.drawRect(QRectF(10.2, 21.0, 3.0, 7.2));
    p.drawRect(QRectF(14.0, 21.0, 3.0, 7.2));
    p.setBrush(QColor(40, 30, 26));
    p.drawRoundedRect(QRectF(9.6, 27.6, 3.8, 2.2), 0.8, 0.8);
    p.drawRoundedRect(QRectF(13.8, 27.6, 3.8, 2.2), 0.8, 0.8);
    // left arm hanging
    p.setBrush(s.shirt);
    // The left arm is drawn before the body, so the body overlaps the shoulder.
    p.drawRoundedRect(QRectF(7.6, 13.2, 2.8, 7.6), 1.2, 1.2);
    p.setBrush(s.skin);
    p.drawEllipse(QPointF(9.0, 21.2), 1.4, 1.4);
    // body
    p.setBrush(s.shirt);
    p.drawRoundedRect(QRectF(9.8, 12.6, 7.6, 9.4), 2.0, 2.0);
    if (s.stripes) {
        p.setBrush(QColor(30, 50, 130));
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(9.8, 14.6 + i * 2.4, 7.6, 1.0));
    }
    if (s.overalls) {
        p.setBrush(s.pants);
        p.drawRect(QRectF(10.6, 15.6, 6.0, 6.6));
        line(p, QPointF(11.2, 12.8), QPointF(11.2, 16), s.pants, 1.0);
        line(p, QPointF(16.0, 12.8), QPointF(16.0, 16), s.pants, 1.0);
    }
    if (s.apron) {
        p.setBrush(QColor(120, 70, 36));
        p.drawRect(QRectF(10.8, 15.4, 5.6, 8.2));
    }
    if (s.beltCross) {
        line(p, QPointF(10.4, 13.2), QPointF(16.8, 21.0), QColor(245, 245, 245), 1.0, Qt::FlatCap);
        line(p, QPointF(16.8, 13.2), QPointF(10.4, 21.0), QColor(245, 245, 245), 1.0, Qt::FlatCap);
    }
    // right arm reaching out to the tool
    const QPointF hand(20.6, 17.0);
    line(p, QPointF(16.4, 14.4), hand + QPointF(-0.6, -0.4), s.shirt, 2.8);
    // head
    if (s.hat == Hat::Space) {
        p.setBrush(QColor(236, 238, 244));
        p.drawEllipse(head, 5.6, 5.6);
        p.setBrush(QColor(44, 70, 130));
        p.drawEllipse(head + QPointF(0.4, 0.2), 4.0, 3.6);
        p.setBrush(QColor(190, 220, 250));
        p.drawEllipse(head + QPointF(-1.2, -1.2), 1.3, 0.9);
    } else {
        p.setBrush(s.skin);
        p.drawEllipse(head, 3.6, 3.8);
        p.setBrush(QColor(30, 24, 20));
        p.drawEllipse(head + QPointF(-1.3, 0.2), 0.5, 0.6);
        p.drawEllipse(head + QPointF(1.3, 0.2), 0.5, 0.6);
        drawHat(p, s, head);
    }
    // The tool goes after the head and before the hand, so the hand covers the handle it grips.
    drawTool(p, s, hand);
    p.setBrush(s.skin);
    // A cosmonaut gets a white glove instead of skin.
    if (s.hat == Hat::Space)
        p.setBrush(QColor(236, 238, 244));
    p.drawEllipse(hand, 1.4, 1.4);
    p.restore();
}

QImage personPicture(const Person& s) {
    QImage sprite = newSprite();
    QPainter p(&sprite);
    preparePainter(p);
    drawPerson(p, s);
    // Painting must end before the sprite is handed to keyed; figure follows the same order.
    p.end();
    return keyed(sprite, kOutline);
}

// Fills the four required fields and leaves the rest at Person's defaults; callers set flags or
// hatColour afterwards.
Person person(QColor shirt, QColor pants, Hat hat, Tool tool) {
    Person s;
    s.shirt = shirt;
    s.pants = pants;
    s.hat = hat;
    s.tool = tool;
    return s;
}

// ---- vehicles and buildings ---------------------------------------------------

void water(QPainter& p) {
    // a strip of sea under the ships, in a blue none of the owner colours uses
    p.setBrush(QColor(40, 110, 200));
    QPainterPath sea;
    sea.moveTo(1, 27);
    // Six bumps, each 5 wide. Each quadratic's control point at 25.6 lifts its middle to 26.3
    // between ends at 27. The last bump ends at x 31, then the strip closes along y 29.5.
    for (int i = 0; i < 6; ++i)
        sea.quadTo(3 + i * 5, 25.6, 6 + i * 5, 27);
    sea.lineTo(31, 29.5);
    sea.lineTo(1, 29.5);
    sea.closeSubpath();
    p.drawPath(sea);
}

// A top-down view with the nose at y 2. Only brushes are set, so outlines come from the pen set up
// by preparePainter in figure.
void drawBomber(QPainter& p) {
    const QColor body(86, 98, 64);
    const QColor dark(58, 66, 44);
    // wings, swept back
    p.setBrush(body);
    p.drawPolygon(QPolygonF({QPointF(16, 10), QPointF(1.5, 18.5), QPointF(1.5, 21), QPointF(16, 17.5),
                             QPointF(30.5, 21), QPointF(30.5, 18.5)}));
    // tail plane
    p.drawPolygon(QPolygonF({QPointF(16, 24), QPointF(9.5, 28.5), QPointF(9.5, 30), QPointF(16, 28.5),
                             QPointF(22.5, 30), QPointF(22.5, 28.5)}));
    // fuselage
    p.setBrush(dark);
    p.drawRoundedRect(QRectF(14, 2, 4, 27), 2, 2);
    // four engines
    p.setBrush(QColor(40, 40, 40));
    // Engine height grows with distance from the centre line x 16, following the wing sweep. x 5.5
    // gives 10.5 × 0.32 = 3.36, so its top is at 16.36, while x 10.5 gives a top of 14.76.
    for (double x : {5.5, 10.5, 21.5, 26.5})
        p.drawRoundedRect(QRectF(x - 1.2, 13.0 + std::abs(x - 16) * 0.32, 2.4, 4.4), 1, 1);
    // cockpit glazing
    p.setBrush(QColor(150, 210, 240));
    p.drawEllipse(QPointF(16, 4.5), 1.4, 2.0);
    // bombs under the wings
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(12, 21.5), 0.9, 1.8);
    p.drawEllipse(QPointF(20, 21.5), 0.9, 1.8);
}

// Side view. The water is drawn first, and the hull, reaching down to 27, covers its upper edge.
void drawContainerShip(QPainter& p) {
    water(p);
    // hull
    p.setBrush(QColor(30, 50, 100));
    p.drawPolygon(QPolygonF({QPointF(1.5, 19), QPointF(30.5, 19), QPointF(28, 27), QPointF(4, 27)}));
    p.setBrush(QColor(170, 40, 36));
    // The red lower band repeats the hull's bottom edge, so it sits flush with the keel.
    p.drawPolygon(QPolygonF({QPointF(2.8, 24), QPointF(29.3, 24), QPointF(28, 27), QPointF(4, 27)}));
    // containers stacked on deck
    const QColor boxes[] = {QColor(230, 120, 30), QColor(40, 130, 190), QColor(60, 150, 70),
                            QColor(200, 50, 50),  QColor(230, 200, 50), QColor(120, 80, 160)};
    int k = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Three rows of four, minus the two outer boxes of the top row, make ten boxes. k
            // counts only drawn boxes, so the colours run through all six and restart at the
            // seventh box.
            if (row == 2 && (col == 0 || col == 3))
                continue;
            p.setBrush(boxes[k++ % 6]);
            // Each row stands 3.4 higher than the one below: row 0 at y 15.2, row 2 at 8.4.
            p.drawRect(QRectF(3.5 + col * 4.6, 15.2 - row * 3.4, 4.3, 3.2));
        }
    }
    // bridge at the stern
    p.setBrush(QColor(238, 238, 232));
    p.drawRect(QRectF(23.5, 9, 5, 10));
    p.setBrush(QColor(40, 60, 100));
    p.drawRect(QRectF(24.2, 10.2, 3.6, 1.4));
    p.setBrush(QColor(60, 60, 64));
    p.drawRect(QRectF(25.5, 5.5, 1.4, 3.6));
}

void drawFerry(QPainter& p) {
    water(p);
    p.setBrush(QColor(244, 244, 240));
    p.drawPolygon(
        QPolygonF({QPointF(1.5, 18.5), QPointF(30.5, 18.5), QPointF(28.5, 26.5), QPointF(3.5, 26.5)}));
    p.setBrush(QColor(30, 90, 170));
    p.drawRect(QRectF(2.5, 22, 27, 1.8));
    // two passenger decks
    p.setBrush(QColor(250, 250, 246));
    p.drawRoundedRect(QRectF(5, 13, 22, 5.8), 1.2, 1.2);
    p.drawRoundedRect(QRectF(8, 8.5, 15, 4.8), 1.2, 1.2);
    p.setBrush(QColor(40, 70, 130));
    // Seven lower windows at a 2.9 pitch span x 6.4 to 25.5, and four upper ones at a 3.3 pitch
    // span 9.4 to 21.2; each set stays inside its deck.
    for (int i = 0; i < 7; ++i)
        p.drawRect(QRectF(6.4 + i * 2.9, 14.6, 1.7, 1.8));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(9.4 + i * 3.3, 9.8, 1.9, 1.6));
    // funnel
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(14, 3.5, 3.6, 5.2));
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(QRectF(14, 3.0, 3.6, 1.4));
}

void drawCarrier(QPainter& p) {
    water(p);
    p.setBrush(QColor(112, 118, 126));
    p.drawPolygon(QPolygonF({QPointF(3, 18.5), QPointF(31, 18.5), QPointF(27.5, 26.5), QPointF(6, 26.5)}));
    // flight deck, overhanging
    p.setBrush(QColor(66, 70, 78));
    // The flight deck reaches from x 1 to 31.5, past the hull's 3 to 31, and its dashed centre
    // line is drawn under a saved pen.
    p.drawRect(QRectF(1, 15.5, 30.5, 3.2));
    p.save();
    p.setPen(QPen(QColor(240, 240, 240), 0.7, Qt::DashLine));
    p.drawLine(QPointF(2, 17.1), QPointF(30, 17.1));
    p.restore();
    // island with mast
    p.setBrush(QColor(130, 136, 146));
    p.drawRect(QRectF(21, 9, 5, 6.5));
    p.setBrush(QColor(40, 60, 100));
    p.drawRect(QRectF(21.6, 10.2, 3.8, 1.2));
    line(p, QPointF(23.5, 9), QPointF(23.5, 3.5), QColor(50, 50, 56), 1.0);
    line(p, QPointF(21.5, 5.5), QPointF(25.5, 5.5), QColor(50, 50, 56), 0.8);
    // a plane parked on deck
    p.setBrush(QColor(60, 64, 72));
    p.drawPolygon(QPolygonF({QPointF(4, 15.4), QPointF(12, 15.4), QPointF(13.5, 14.2), QPointF(9.5, 14.2),
                             QPointF(7.5, 12.2), QPointF(6.2, 12.2), QPointF(7, 14.2), QPointF(4.5, 14.2)}));
}

void drawFrigate(QPainter& p) {
    water(p);
    const QColor hull(104, 114, 132);
    p.setBrush(hull);
    // The bow point at (31, 15) rises above the deck line at 18.
    p.drawPolygon(QPolygonF(
        {QPointF(1.5, 18), QPointF(24, 18), QPointF(31, 15), QPointF(27, 26.5), QPointF(4.5, 26.5)}));
    // superstructure
    p.setBrush(QColor(136, 146, 162));
    // The superstructure is a trapezoid on the deck, narrower at the top.
    p.drawPolygon(QPolygonF({QPointF(7, 18), QPointF(8.5, 12.5), QPointF(19, 12.5), QPointF(21, 18)}));
    p.setBrush(QColor(30, 40, 60));
    p.drawRect(QRectF(15, 13.6, 3, 1.2));
    // mast with radar
    line(p, QPointF(13, 12.5), QPointF(13, 3), QColor(50, 54, 62), 1.1);
    line(p, QPointF(10.5, 5.5), QPointF(15.5, 5.5), QColor(50, 54, 62), 1.0);
    // gun turrets fore and aft
    p.setBrush(QColor(80, 88, 102));
    // The larger forward turret points its barrel right toward the bow; the smaller aft one points
    // left.
    p.drawEllipse(QPointF(24, 16.6), 2.2, 1.6);
    line(p, QPointF(24, 16.2), QPointF(29.5, 14.3), QColor(50, 54, 62), 1.0);
    p.drawEllipse(QPointF(4.5, 16.8), 1.8, 1.3);
    line(p, QPointF(4.5, 16.4), QPointF(1.5, 15.2), QColor(50, 54, 62), 0.9);
}

void drawLightPlane(QPainter& p) {
    const QColor body(214, 44, 44);
    // tail fin
    p.setBrush(body);
    // A side view facing right; the tail fin is drawn first so the fuselage overlaps its foot.
    p.drawPolygon(QPolygonF({QPointF(3, 10), QPointF(6.5, 10), QPointF(10, 16), QPointF(3.5, 17)}));
    // fuselage
    QPainterPath f;
    f.moveTo(3.5, 15.5);
    f.cubicTo(10, 13, 20, 12, 27, 14);
    f.lineTo(27.5, 19);
    f.cubicTo(20, 21, 10, 20, 3.5, 18);
    f.closeSubpath();
    p.drawPath(f);
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(8, 16.3, 18, 1.3));
    // high wing seen edge-on, with strut
    p.setBrush(QColor(240, 240, 236));
    // The wing is seen edge-on above the cabin, and the strut runs down to the fuselage.
    p.drawRoundedRect(QRectF(11, 10.2, 12, 2.0), 1, 1);
    line(p, QPointF(14, 12), QPointF(17, 17), QColor(60, 60, 60), 0.8);
    // cabin window
    p.setBrush(QColor(140, 200, 240));
    p.drawPolygon(
        QPolygonF({QPointF(17.5, 12.4), QPointF(22.5, 12.6), QPointF(24.5, 15), QPointF(17.5, 15)}));
    // propeller
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QPointF(28.4, 16.5), 0.9, 1.2);
    p.setBrush(QColor(90, 90, 96));
    // The propeller is a thin ellipse 12 tall in front of the spinner.
    p.drawEllipse(QPointF(29.3, 16.5), 0.7, 6.0);
    // wheels
    line(p, QPointF(20, 19.5), QPointF(21, 23), QColor(60, 60, 60), 0.8);
    p.setBrush(QColor(30, 30, 30));
    // The main wheel hangs on a short leg under the fuselage, with a small tail wheel at the back.
    p.drawEllipse(QPointF(21, 23.5), 1.6, 1.6);
    p.drawEllipse(QPointF(5, 19), 0.9, 0.9);
}

void drawTank(QPainter& p) {
    const QColor olive(92, 108, 56);
    // tracks
    p.setBrush(QColor(44, 44, 40));
    // A track band with rounded ends; five road wheels 4.5 apart, from x 6.5 to 24.5, sit on it.
    p.drawRoundedRect(QRectF(2, 20, 27, 8.5), 4.2, 4.2);
    p.setBrush(QColor(130, 130, 120));
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(6.5 + i * 4.5, 24.2), 1.9, 1.9);
    // hull
    p.setBrush(olive);
    // The hull slopes at both ends and covers the upper part of the track band.
    p.drawPolygon(QPolygonF({QPointF(2.5, 20.5), QPointF(5, 15.5), QPointF(27, 15.5), QPointF(29.5, 20.5)}));
    // turret and gun
    p.setBrush(shade(olive, 1.15));
    p.drawRoundedRect(QRectF(9, 10, 11, 6), 2.5, 2.5);
    // The gun barrel runs from the turret to the tile's right edge with a flat cap.
    line(p, QPointF(19, 12.4), QPointF(31, 11.2), QColor(60, 66, 40), 1.9, Qt::FlatCap);
    p.setBrush(QColor(60, 66, 40));
    p.drawRect(QRectF(12, 8.2, 3, 2));
}

void drawRocket(QPainter& p) {
    // exhaust flame
    p.setBrush(QColor(250, 200, 40));
    // The flames are drawn first so the body covers their top. A quadratic's middle lies halfway
    // between its end line and its control point, so the outer flame's tip is at y 29 and the
    // inner one's at 26.75.
    QPainterPath flame;
    flame.moveTo(12.5, 24);
    flame.quadTo(16, 34, 19.5, 24);
    flame.closeSubpath();
    p.drawPath(flame);
    p.setBrush(QColor(250, 110, 30));
    QPainterPath inner;
    inner.moveTo(14, 24);
    inner.quadTo(16, 29.5, 18, 24);
    inner.closeSubpath();
    p.drawPath(inner);
    // fins
    p.setBrush(QColor(200, 40, 40));
    p.drawPolygon(QPolygonF({QPointF(12.8, 16), QPointF(8, 23), QPointF(8, 25), QPointF(12.8, 23)}));
    p.drawPolygon(QPolygonF({QPointF(19.2, 16), QPointF(24, 23), QPointF(24, 25), QPointF(19.2, 23)}));
    // body
    p.setBrush(QColor(238, 238, 242));
    p.drawRoundedRect(QRectF(12.5, 8, 7, 16), 2, 2);
    // nose cone
    p.setBrush(QColor(200, 40, 40));
    QPainterPath nose;
    nose.moveTo(12.5, 9);
    // Two quadratics meet at the tip (16, 1); the cone's base at 9 overlaps the body's top at 8.
    nose.quadTo(12.8, 3.5, 16, 1);
    nose.quadTo(19.2, 3.5, 19.5, 9);
    nose.closeSubpath();
    p.drawPath(nose);
    // window
    p.setBrush(QColor(40, 70, 130));
    p.drawEllipse(QPointF(16, 13), 1.8, 1.8);
    p.setBrush(QColor(160, 210, 250));
    p.drawEllipse(QPointF(15.5, 12.5), 0.6, 0.6);
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(12.5, 19, 7, 1.2));
}

void drawSpaceCruiser(QPainter& p) {
    // engine glow at the stern
    p.setBrush(QColor(90, 230, 255));
    p.drawEllipse(QPointF(3.2, 13.5), 2.2, 1.5);
    p.drawEllipse(QPointF(3.2, 19.5), 2.2, 1.5);
    // fins top and bottom
    p.setBrush(QColor(70, 80, 110));
    p.drawPolygon(QPolygonF({QPointF(6, 12), QPointF(9, 4), QPointF(13, 4), QPointF(14, 12)}));
    p.drawPolygon(QPolygonF({QPointF(6, 21), QPointF(9, 29), QPointF(13, 29), QPointF(14, 21)}));
    // wedge hull pointing to the right
    QLinearGradient g(0, 10, 0, 23);
    g.setColorAt(0, QColor(176, 188, 210));
    g.setColorAt(1, QColor(92, 104, 130));
    p.setBrush(g);
    p.drawPolygon(QPolygonF(
        {QPointF(4, 11.5), QPointF(18, 10.5), QPointF(31, 16.5), QPointF(18, 22.5), QPointF(4, 21.5)}));
    // bridge and stripe
    p.setBrush(QColor(30, 50, 100));
    p.drawPolygon(QPolygonF({QPointF(17, 13.5), QPointF(22, 13.8), QPointF(25, 16.5), QPointF(17, 16.5)}));
    p.setBrush(QColor(220, 60, 60));
    // A red stripe along the lower half of the hull.
    p.drawRect(QRectF(6, 17.6, 14, 1.0));
}

void drawSailBoat(QPainter& p) {
    water(p);
    // hull
    p.setBrush(QColor(150, 92, 44));
    QPainterPath hull;
    // The path returns to its start point instead of being closed; filling closes it anyway.
    hull.moveTo(4, 21.5);
    hull.lineTo(29, 21.5);
    hull.quadTo(26, 27, 22, 27.2);
    hull.lineTo(9, 27.2);
    hull.quadTo(6, 26, 4, 21.5);
    p.drawPath(hull);
    // mast and sails
    line(p, QPointF(15.5, 2), QPointF(15.5, 21.5), QColor(80, 50, 26), 1.2);
    p.setBrush(QColor(250, 250, 246));
    // The main sail is right of the mast, the smaller jib left of it, and a red pennant flies at
    // the top.
    p.drawPolygon(QPolygonF({QPointF(16.5, 3), QPointF(16.5, 20), QPointF(28, 20)}));
    p.setBrush(QColor(236, 226, 196));
    p.drawPolygon(QPolygonF({QPointF(14.5, 5), QPointF(14.5, 20), QPointF(5, 20)}));
    p.setBrush(QColor(210, 40, 40));
    p.drawPolygon(QPolygonF({QPointF(15.5, 1.5), QPointF(19.5, 2.6), QPointF(15.5, 3.8)}));
}

void drawTruck(QPainter& p) {
    // cargo box
    p.setBrush(QColor(236, 236, 226));
    // The cargo box is drawn first, with a blue band across its middle; the cab is drawn to its
    // right.
    p.drawRect(QRectF(2, 8.5, 18.5, 14));
    p.setBrush(QColor(40, 120, 170));
    p.drawRect(QRectF(2, 14, 18.5, 2));
    // cab
    p.setBrush(QColor(204, 52, 40));
    p.drawPolygon(QPolygonF(
        {QPointF(21, 11.5), QPointF(26.5, 11.5), QPointF(30, 16.5), QPointF(30, 23), QPointF(21, 23)}));
    p.setBrush(QColor(150, 210, 240));
    p.drawPolygon(
        QPolygonF({QPointF(22.5, 12.8), QPointF(26, 12.8), QPointF(28.4, 16.4), QPointF(22.5, 16.4)}));
    // chassis and wheels
    p.setBrush(QColor(50, 50, 54));
    p.drawRect(QRectF(2, 22.5, 28, 2));
    // Each wheel is a dark tyre with a light hub, so the brush is set twice inside the loop.
    for (double x : {7.0, 12.5, 25.5}) {
        p.setBrush(QColor(28, 28, 30));
        p.drawEllipse(QPointF(x, 25.5), 2.8, 2.8);
        p.setBrush(QColor(170, 170, 176));
        p.drawEllipse(QPointF(x, 25.5), 1.1, 1.1);
    }
}

void drawTools(QPainter& p) {
    // hammer
    line(p, QPointF(5, 28), QPointF(20, 11), kWood, 2.6);
    p.save();
    p.translate(21, 9.5);
    p.rotate(-42);
    p.setBrush(kDarkSteel);
    p.drawRoundedRect(QRectF(-6, -2.4, 12, 4.8), 1, 1);
    p.restore();
    // wrench
    line(p, QPointF(27, 28), QPointF(10.5, 11.5), kSteel, 2.6);
    p.setBrush(kSteel);
    p.drawEllipse(QPointF(9, 10), 4.4, 4.4);
    // Clear mode sets the pixels under the next shape to fully transparent instead of painting, so
    // the rotated rectangle cuts the jaw opening out of the wrench head and out of anything
    // already drawn there. save is taken after the mode change, so restore keeps Clear; the
    // explicit SourceOver line below is what stops later shapes from erasing too.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.save();
    p.translate(9, 10);
    p.rotate(45);
    p.drawRect(QRectF(-1.4, -6, 2.8, 5.2));
    p.restore();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBrush(kSteel);
    // A ring at the lower end of the wrench handle.
    p.drawEllipse(QPointF(27, 28), 2.0, 2.0);
    // a spade standing behind
    line(p, QPointF(16, 3), QPointF(16, 20), kWood, 1.4);
    p.setBrush(kSteel);
    p.drawRoundedRect(QRectF(13.5, 19, 5, 6.5), 1.5, 1.5);
    line(p, QPointF(13.8, 3), QPointF(18.2, 3), kWood, 1.4);
}

void drawCity(QPainter& p) {
    // town wall
    p.setBrush(QColor(176, 160, 130));
    p.drawRect(QRectF(2, 21, 28, 8));
    // Seven battlements 4.2 apart, from x 2 to 29.4, along the wall top.
    for (int i = 0; i < 7; ++i)
        p.drawRect(QRectF(2 + i * 4.2, 19.5, 2.2, 2));
    p.setBrush(QColor(60, 40, 30));
    // The upper half of the chord plus the rectangle below it forms an arched gate.
    p.drawChord(QRectF(13.5, 22.5, 5, 8), 0, 180 * 16);
    p.drawRect(QRectF(13.5, 26.5, 5, 2.5));
    // houses with red roofs
    auto house = [&](double x, double y, double w, double h, QColor roof) {
        p.setBrush(QColor(236, 222, 190));
        p.drawRect(QRectF(x, y, w, h));
        p.setBrush(roof);
        p.drawPolygon(QPolygonF(
            {QPointF(x - 1, y + 0.3), QPointF(x + w / 2, y - w * 0.55), QPointF(x + w + 1, y + 0.3)}));
        p.setBrush(QColor(250, 210, 70));
        p.drawRect(QRectF(x + w / 2 - 0.8, y + 2, 1.6, 1.8));
    };
    house(3.5, 13, 7, 7, QColor(190, 60, 40));
    house(21.5, 12, 7.5, 8, QColor(170, 50, 40));
    // church tower in the middle
    p.setBrush(QColor(210, 200, 176));
    // The tower is drawn after both houses, so it stands in front of them.
    p.drawRect(QRectF(12.5, 8, 7, 12));
    p.setBrush(QColor(50, 90, 150));
    p.drawPolygon(QPolygonF({QPointF(11.5, 8.3), QPointF(16, 1), QPointF(20.5, 8.3)}));
    p.setBrush(QColor(250, 210, 70));
    p.drawRect(QRectF(15, 11, 2, 2.6));
    p.drawRect(QRectF(15, 15.5, 2, 2.6));
}

void drawTradeStation(QPainter& p) {
    // warehouse
    p.setBrush(QColor(170, 110, 60));
    // The warehouse roof overhangs the wall by 1 on each side and peaks at (16, 3).
    p.drawRect(QRectF(3, 9, 26, 13));
    p.setBrush(QColor(110, 70, 40));
    p.drawPolygon(QPolygonF({QPointF(2, 9.5), QPointF(16, 3), QPointF(30, 9.5)}));
    // striped awning
    for (int i = 0; i < 7; ++i) {
        // Even stripes are blue and odd ones white; each is 3.7 wide and flares by 0.5 at the
        // bottom.
        p.setBrush(i % 2 ? QColor(250, 250, 250) : QColor(40, 120, 200));
        p.drawPolygon(QPolygonF({QPointF(3 + i * 3.7, 11), QPointF(6.7 + i * 3.7, 11),
                                 QPointF(7.2 + i * 3.7, 15), QPointF(2.5 + i * 3.7, 15)}));
    }
    // open door
    p.setBrush(QColor(50, 30, 20));
    p.drawRect(QRectF(13, 15.5, 6, 6.5));
    // a gold coin sign on the gable
    p.setBrush(QColor(240, 196, 40));
    p.drawEllipse(QPointF(16, 7.3), 2.1, 2.1);
    // crates and a barrel in front
    auto crate = [&](double x, double y, double s) {
        p.setBrush(QColor(200, 150, 80));
        p.drawRect(QRectF(x, y, s, s));
        line(p, QPointF(x, y), QPointF(x + s, y + s), QColor(120, 80, 40), 0.8);
        line(p, QPointF(x + s, y), QPointF(x, y + s), QColor(120, 80, 40), 0.8);
    };
    crate(2.5, 22, 6.5);
    crate(9, 24, 4.5);
    crate(4.2, 17.5, 4.5);
    p.setBrush(QColor(130, 80, 40));
    p.drawRoundedRect(QRectF(23, 21.5, 5.5, 7.5), 2, 2);
    line(p, QPointF(23, 23.5), QPointF(28.5, 23.5), QColor(60, 60, 60), 0.8);
    line(p, QPointF(23, 27), QPointF(28.5, 27), QColor(60, 60, 60), 0.8);
    p.setBrush(QColor(120, 120, 40));
    p.drawEllipse(QPointF(18.5, 27), 2.8, 2.0);
}

// Two musketeers with crossed white belts. The rear one is a copy with a darker shirt, drawn first
// at scale 0.9 and shifted left and up, so the front one at scale 0.93 overlaps it. The front head
// centre lands at (15.56, 9.84), the rear one at (6.65, 7.05).
void drawMusketry(QPainter& p) {
    Person m = person(QColor(40, 70, 150), QColor(240, 236, 220), Hat::Tricorn, Tool::Musket);
    m.beltCross = true;
    Person back = m;
    back.shirt = QColor(32, 56, 120);
    drawPerson(p, back, QPointF(-5.5, -1.5), 0.9);
    drawPerson(p, m, QPointF(3.0, 1.0), 0.93);
}

// The same steps as personPicture, for any drawing function: new sprite, prepared painter, draw,
// end, then keyed with kOutline.
QImage figure(const std::function<void(QPainter&)>& draw) {
    QImage sprite = newSprite();
    QPainter p(&sprite);
    preparePainter(p);
    draw(p);
    p.end();
    return keyed(sprite, kOutline);
}

} // namespace

// Returns the picture for a unit code. Codes 1 to 16 are people, 17 to 30 and 38 are drawings made
// through figure, and any other code returns a null QImage.
QImage unitPicture(int code) {
    // Colours shared by several of the people below.
    const QColor jeans(46, 70, 130);
    const QColor brownPants(96, 70, 44);
    const QColor dark(44, 44, 50);
    switch (code) {
    case 1: // man
        return personPicture(person(QColor(70, 130, 200), jeans, Hat::Hair, Tool::None));
    case 2: { // settler
        Person s = person(QColor(170, 70, 50), brownPants, Hat::Fedora, Tool::Axe);
        // hatColour matters only for Fedora, Cap and Beret, and the cases using those hats set it
        // here.
        s.hatColour = QColor(120, 84, 50);
        s.backpack = true;
        return personPicture(s);
    }
    case 3: // beans planter
        return personPicture(person(QColor(80, 160, 70), brownPants, Hat::Straw, Tool::Hoe));
    case 4: { // coffee expert
        // The apron is drawn over the white shirt, and the beret uses hatColour.
        Person s = person(QColor(246, 246, 240), dark, Hat::Beret, Tool::CoffeeCup);
        s.hatColour = QColor(110, 60, 30);
        s.apron = true;
        return personPicture(s);
    }
    case 5: // cocoa planter
        return personPicture(person(QColor(236, 150, 60), brownPants, Hat::Straw, Tool::CocoaPod));
    case 6: { // chocolate expert
        Person s = person(QColor(250, 250, 250), dark, Hat::Chef, Tool::ChocolateBar);
        return personPicture(s);
    }
    case 7: // tobacco planter
        return personPicture(person(QColor(120, 180, 230), brownPants, Hat::Straw, Tool::TobaccoLeaf));
    case 8: // cigars expert
        return personPicture(person(QColor(120, 30, 40), dark, Hat::Bowler, Tool::Cigar));
    case 9: // soldier
        return personPicture(person(QColor(96, 116, 64), QColor(80, 96, 52), Hat::Helmet, Tool::Rifle));
    case 10: { // farmer
        // overalls reuses the pants colour for the bib and the straps.
        Person s = person(QColor(236, 220, 180), QColor(50, 90, 170), Hat::Cap, Tool::Pitchfork);
        s.hatColour = QColor(200, 40, 40);
        s.overalls = true;
        return personPicture(s);
    }
    case 11: // fisher
        return personPicture(person(QColor(246, 206, 30), jeans, Hat::SouWester, Tool::FishingRod));
    case 12: { // mariner
        Person s = person(QColor(250, 250, 250), QColor(30, 40, 110), Hat::Sailor, Tool::Anchor);
        s.stripes = true;
        return personPicture(s);
    }
    case 13: // pilot
        return personPicture(person(QColor(140, 90, 50), QColor(90, 80, 60), Hat::Leather, Tool::Scarf));
    case 14: { // cosmonaut
        // Hat::Space makes drawPerson draw the helmet and a white glove, and airPack adds the grey
        // pack behind the back.
        Person s = person(QColor(236, 238, 244), QColor(220, 222, 230), Hat::Space, Tool::None);
        s.airPack = true;
        return personPicture(s);
    }
    case 15: // financier
        return personPicture(person(QColor(34, 34, 40), QColor(34, 34, 40), Hat::TopHat, Tool::MoneyBag));
    case 16: { // trucker
        Person s = person(QColor(200, 60, 50), jeans, Hat::Cap, Tool::SteeringWheel);
        s.hatColour = QColor(40, 90, 170);
        return personPicture(s);
    }
    case 17:
        return figure(drawBomber);
    case 18:
        return figure(drawContainerShip);
    case 19:
        return figure(drawFerry);
    case 20:
        return figure(drawCarrier);
    case 21:
        return figure(drawFrigate);
    case 22:
        return figure(drawLightPlane);
    case 23:
        // drawMusketry puts two people in one picture.
        return figure(drawMusketry);
    case 24:
        return figure(drawTank);
    case 25:
        return figure(drawRocket);
    case 26:
        return figure(drawSpaceCruiser);
    case 27:
        return figure(drawSailBoat);
    case 28:
        return figure(drawTruck);
    case 29:
        return figure(drawTools);
    case 30:
        return figure(drawCity);
    case 38:
        return figure(drawTradeStation);
    default:
        return QImage();
    }
}

// Renders each code in the table and saves it under imagesDir/colored; only listed codes are
// written.
void writeUnits(const QString& imagesDir) {
    const struct {
        int code;
        const char* file;
    } files[] = {
        {1, "Mensch.bmp"},          {2, "Siedler.bmp"},          {3, "Bohnenpflanzer.bmp"},
        {4, "Kaffeexperte.bmp"},    {5, "Kakaopflanzer.bmp"},    {6, "Schokoladenexperte.bmp"},
        {7, "Tabakpflanzer.bmp"},   {8, "Zigarrenexperte.bmp"},  {9, "Soldat.bmp"},
        {10, "Farmer.bmp"},         {11, "Fischer.bmp"},         {12, "Seemann.bmp"},
        {13, "Pilot.bmp"},          {14, "Raumfahrer.bmp"},      {15, "Bankier.bmp"},
        {16, "Trucker.bmp"},        {17, "Bomber.bmp"},          {18, "Containerschiff.bmp"},
        {19, "Faehre.bmp"},         {20, "Flugzeugtraeger.bmp"}, {21, "Fregatte.bmp"},
        {22, "Leichtflugzeug.bmp"}, {23, "Musketen.bmp"},        {24, "Panzer.bmp"},
        {25, "Rakete.bmp"},         {26, "Raumkreuzer.bmp"},     {27, "Segelboot.bmp"},
        {28, "Truck.bmp"},          {29, "Werkzeuge.bmp"},       {30, "Stadt.bmp"},
        {38, "Handelsposten.bmp"},
    };
    for (const auto& f : files)
        saveBmp(unitPicture(f.code), imagesDir + "/colored/" + f.file);
}

} // namespace assetgen
