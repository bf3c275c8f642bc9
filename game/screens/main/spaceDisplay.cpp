/*
 * Draws the galaxy into picture boxes that keep their drawing in a backing QImage, with a
 * Visual-Basic-style interface. Each drawing call reads the current FillStyle, FillColor,
 * DrawStyle and ForeColor when it runs, so a caller sets them before each call. The call maps
 * scale units to image pixels through toPixel, paints into the image and schedules a repaint.
 * paintEvent then stretches the image over the widget. PaintSpace draws nebulae, the galaxy
 * centre, orbits and planets into picAll, using picTemp as scratch for each planet, and then
 * registers hot points with the pointer help.
 */
#include "game/screens/main/spaceDisplay.h"
#include "controls/support/brimlet/BrimletProxy.h"
#include "game/screens/main/frmSpace.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace space {

// The low byte is red, the next is green and the third is blue; higher bits are ignored. Example:
// 150 + 256 x 255 + 65536 x 150 gives red 150, green 255, blue 150.
QColor ColorOfRgb(long rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

namespace {

// Inverse of ColorOfRgb. Arguments are not clamped, so a value outside 0 to 255 spills into the
// next channel.
long RGB(int r, int g, int b) {
    return r + 256L * g + 65536L * b;
}

} // namespace

SpacePicture::SpacePicture(QWidget* parent, double twipsPerPixel)
    : QWidget(parent), twipsPerPixel_(twipsPerPixel) {
    // paintEvent fills the whole widget itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SpacePicture::setTwipSize(double width, double height) {
    twipWidth_ = width;
    twipHeight_ = height;
    // Pixel size is twips divided by the image resolution, rounded, and at least 1. Example: 1000
    // twips at 15 twips per pixel gives lround(66.67) = 67 pixels.
    const int pw = std::max(1, static_cast<int>(std::lround(width / twipsPerPixel_)));
    const int ph = std::max(1, static_cast<int>(std::lround(height / twipsPerPixel_)));
    image_ = QImage(pw, ph, QImage::Format_RGB32);
    // A new image replaces the old one, so everything drawn before is lost.
    image_.fill(ColorOfRgb(BackColor));
    scaleLeft_ = 0;
    scaleTop_ = 0;
    // The scale follows the rounded pixel count, not the requested twips. In the example above it
    // is 67 x 15 = 1005, so one scale unit stays exactly one twip of the image.
    scaleWidth_ = pw * twipsPerPixel_;
    scaleHeight_ = ph * twipsPerPixel_;
    // On the screen the box keeps the screen's resolution.
    resize(std::max(1, static_cast<int>(std::lround(width / 15.0))),
           std::max(1, static_cast<int>(std::lround(height / 15.0))));
    update();
}

// Precondition: x2 differs from x1 and y2 from y1, because sx, sy and Circle divide by the
// resulting width and height. A reversed pair gives a negative extent, which flips that axis.
// setTwipSize overwrites this scale, so call Scale after it.
void SpacePicture::Scale(double x1, double y1, double x2, double y2) {
    scaleLeft_ = x1;
    scaleTop_ = y1;
    scaleWidth_ = x2 - x1;
    scaleHeight_ = y2 - y1;
}

// Linear map from scale units to image pixels. Example: with scaleLeft 0, scaleWidth 1005 and an
// image 67 wide, x = 150 maps to 150 x 67 / 1005 = 10 pixels.
double SpacePicture::sx(double x) const {
    return (x - scaleLeft_) * image_.width() / scaleWidth_;
}

double SpacePicture::sy(double y) const {
    return (y - scaleTop_) * image_.height() / scaleHeight_;
}

QPointF SpacePicture::toPixel(double x, double y) const {
    return {sx(x), sy(y)};
}

// Exact inverse of toPixel; mousePressEvent uses it to report clicks in scale units.
QPointF SpacePicture::fromPixel(const QPointF& p) const {
    return {scaleLeft_ + p.x() * scaleWidth_ / image_.width(),
            scaleTop_ + p.y() * scaleHeight_ / image_.height()};
}

// The outline is one image pixel wide. vbInvisible draws no outline, vbDot a dotted one, and any
// other value a solid one.
QPen SpacePicture::pen() const {
    if (DrawStyle == vbInvisible)
        return Qt::NoPen;
    QPen p(ColorOfRgb(ForeColor));
    p.setWidth(1);
    p.setStyle(DrawStyle == vbDot ? Qt::DotLine : Qt::SolidLine);
    return p;
}

// Any value other than transparent or diagonal cross, vbFSSolid included, fills solid in
// FillColor.
QBrush SpacePicture::brush() const {
    switch (FillStyle) {
    case vbFSTransparent:
        return Qt::NoBrush;
    case vbDiagonalCross:
        return QBrush(ColorOfRgb(FillColor), Qt::DiagCrossPattern);
    default:
        return QBrush(ColorOfRgb(FillColor));
    }
}

void SpacePicture::Cls() {
    image_.fill(ColorOfRgb(BackColor));
    update();
}

void SpacePicture::Circle(double x, double y, double r) {
    // Before the first setTwipSize the image is null and nothing is drawn; Box and PaintPicture
    // share this guard.
    if (image_.isNull())
        return;
    QPainter p(&image_);
    p.setPen(pen());
    p.setBrush(brush());
    // A circle is round on the screen: its radius counts in horizontal units.
    const double radius = std::abs(r) * image_.width() / std::abs(scaleWidth_);
    p.drawEllipse(toPixel(x, y), radius, radius);
    update();
}

void SpacePicture::Box(double x, double y, double w, double h, long colour) {
    if (image_.isNull())
        return;
    QPainter p(&image_);
    QPen outline = pen();
    // The colour argument replaces ForeColor for the outline, unless the draw style hides the
    // outline.
    if (outline.style() != Qt::NoPen)
        outline.setColor(ColorOfRgb(colour));
    p.setPen(outline);
    p.setBrush(brush());
    // normalized() lets a negative w or h draw the same box.
    p.drawRect(QRectF(toPixel(x, y), toPixel(x + w, y + h)).normalized());
    update();
}

void SpacePicture::PaintPicture(const QImage& picture, double x, double y, double w, double h, RasterOp op) {
    if (image_.isNull() || picture.isNull())
        return;
    const QPointF a = toPixel(x, y);
    const QPointF b = toPixel(x + w, y + h);
    // The QPoint corners of a QRect are inclusive, hence the -1 on the far corner. Example: a.x
    // 10.4 and b.x 30.6 give left 10 and right 31 - 1 = 30, a width of 21 pixels.
    const QRect target(QPoint(static_cast<int>(std::lround(std::min(a.x(), b.x()))),
                              static_cast<int>(std::lround(std::min(a.y(), b.y())))),
                       QPoint(static_cast<int>(std::lround(std::max(a.x(), b.x()))) - 1,
                              static_cast<int>(std::lround(std::max(a.y(), b.y()))) - 1));
    // A box that rounds to less than one pixel draws nothing.
    if (target.width() < 1 || target.height() < 1)
        return;
    // Converting to RGB32 gives both operands the same format for the raster operations. The
    // source is stretched to the box without keeping its aspect ratio.
    const QImage scaled = picture.convertToFormat(QImage::Format_RGB32)
                              .scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&image_);
    // vbSrcAnd and vbSrcOr combine bitwise with the image already there; vbSrcCopy and any other
    // value overwrite it.
    switch (op) {
    case vbSrcAnd:
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        break;
    case vbSrcOr:
        p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        break;
    default:
        p.setCompositionMode(QPainter::CompositionMode_Source);
        break;
    }
    p.drawImage(target.topLeft(), scaled);
    update();
}

void SpacePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The back-colour fill is what shows while the image is still null, because drawImage then
    // draws nothing.
    p.fillRect(rect(), ColorOfRgb(BackColor));
    p.drawImage(rect(), image_);
}

void SpacePicture::mousePressEvent(QMouseEvent* event) {
    // Without a handler, clicks are ignored.
    if (!onMouseDown)
        return;
    // A button other than these three reports 0. The shift value adds 1 for Shift, 2 for Ctrl and
    // 4 for Alt.
    int button = 0;
    if (event->button() == Qt::LeftButton)
        button = 1;
    else if (event->button() == Qt::RightButton)
        button = 2;
    else if (event->button() == Qt::MiddleButton)
        button = 4;
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    // The widget shows the image stretched to its own size.
    const QPointF pos = event->position();
    // The widget position is scaled to image pixels first, because the widget may differ in size
    // from its image. max(1, ...) avoids dividing by a zero widget size.
    const QPointF px(pos.x() * image_.width() / std::max(1, width()),
                     pos.y() * image_.height() / std::max(1, height()));
    const QPointF s = fromPixel(px);
    onMouseDown(button, shift, s.x(), s.y());
}

void SpacePicture::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The handler runs after Qt's own show handling, so that it can redraw the picture.
    if (onPaint)
        onPaint();
}

// Every position is a world coordinate times the zoom plus the scroll shift, and the galaxy centre
// is at world (4000, 4000). Nothing is cleared first, so the caller clears picAll if it wants a
// fresh picture.
void PaintSpace(const clsSpace& c, SpacePicture& picAll, SpacePicture& picTemp, const BrimletProxy* sh) {
    using namespace modMain;
    Trace(QStringLiteral("clsSpace"), QStringLiteral("PaintSpace()"));
    const double z = sngSpaceZoom;
    const double ox = iSpaceScrollX;
    const double oy = iSpaceScrollY;
    const int n = c.iPlanetenzahl();

    // Nebulae
    picAll.FillStyle = SpacePicture::vbDiagonalCross;
    picAll.FillColor = RGB(155, 0, 155);
    // The invisible pen leaves only the cross-hatched fill, so the colour passed to Box has no
    // effect here.
    picAll.DrawStyle = SpacePicture::vbInvisible;
    for (int i = 1; i <= c.iNebelzahl(); ++i) {
        const IntegerRect r = c.irNebel(i);
        picAll.Box(r.Left * z + ox, r.Top * z + oy, r.Width * z, r.Height * z, RGB(155, 0, 155));
    }

    // The galaxy centre: a pale yellow disc
    picAll.FillStyle = SpacePicture::vbFSSolid;
    picAll.FillColor = RGB(255, 230, 150);
    // The solid outline uses whatever ForeColor was left from earlier calls.
    picAll.DrawStyle = SpacePicture::vbSolid;
    picAll.Circle(4000 * z + ox, 4000 * z + oy, 300 * z);

    // Orbits of the suns round the centre
    picAll.FillStyle = SpacePicture::vbFSTransparent;
    picAll.ForeColor = RGB(150, 255, 150);
    picAll.DrawStyle = SpacePicture::vbDot;
    // Only bodies whose centre is the galaxy centre get a ring round (4000, 4000).
    for (int i = 1; i <= n; ++i)
        if (c.iZentrum(i) == clsSpace::iGalaxyCentre)
            picAll.Circle(4000 * z + ox, 4000 * z + oy, c.iBahnradius(i) * z);

    // Orbits of the satellites round their sun's current position
    picAll.FillStyle = SpacePicture::vbFSTransparent;
    picAll.ForeColor = RGB(100, 100, 255);
    picAll.DrawStyle = SpacePicture::vbDot;
    for (int i = 1; i <= n; ++i) {
        const int centre = c.iZentrum(i);
        if (centre == clsSpace::iGalaxyCentre)
            continue;
        // ipAllOrt gives a body's corner; adding 500 moves to its middle, the same offset the
        // planet discs use.
        const IntegerPunkt sun = c.ipAllOrt(centre);
        picAll.Circle((sun.X + 500) * z + ox, (sun.Y + 500) * z + oy, c.iBahnradius(i) * z);
    }

    // Planets: each one's terrain, sampled every fifth field, inside a white disc, laid
    // over a black disc by source-OR so that it shows in its own colours.
    picAll.FillColor = 0;
    picAll.ForeColor = 0;
    picAll.FillStyle = SpacePicture::vbFSSolid;
    picTemp.FillColor = 0xFFFFFF;
    picTemp.ForeColor = 0xFFFFFF;
    picTemp.FillStyle = SpacePicture::vbFSSolid;
    for (int i = 1; i <= n; ++i) {
        if (!Planeten(i))
            Planeten(i) = std::make_shared<clsPlanet>();
        const clsPlanet& planet = *Planeten(i);
        const int s = planet.iPlanetgröße();
        const IntegerPunkt at = c.ipAllOrt(i);
        if (s < 1)
            continue;
        // picTemp gets 10 twips per field with a scale starting at 1; setTwipSize also clears it,
        // so earlier planets do not show through.
        picTemp.setTwipSize(10 * s, 10 * s);
        picTemp.Scale(1, 1, 10 * s, 10 * s);
        picTemp.Circle(5 * s, 5 * s, 5 * s);
        // Samples are taken at fields 1, 6, 11 and so on. Each tile is 70 units wide but placed 50
        // units apart, so neighbours overlap. Example: s = 12 places tiles at 0, 50 and 100, and
        // QPainter clips the part beyond 120.
        for (int x = 1; x <= s; x += 5)
            for (int y = 1; y <= s; y += 5) {
                // The low five bits hold the terrain code.
                const int code = planet.iPlanet(x, y, 1) & 31;
                // A terrain without a picture leaves its sample white.
                if (code < picTerrain.LBound() || code > picTerrain.UBound() || !picTerrain(code))
                    continue;
                picTemp.PaintPicture(picTerrain(code)->image(), (x - 1) * 10, (y - 1) * 10, 70, 70,
                                     SpacePicture::vbSrcAnd);
            }
        // The black disc and the 10s x 10s box share the same centre, (at + 500) scaled, so the
        // scratch picture lands on the disc.
        picAll.Circle((at.X + 500) * z + ox, (at.Y + 500) * z + oy, 5 * s * z);
        picAll.PaintPicture(picTemp.Image(), (at.X + 500 - 5 * s) * z + ox, (at.Y + 500 - 5 * s) * z + oy,
                            10 * s * z, 10 * s * z, SpacePicture::vbSrcOr);
    }

    // Without pointer help, the call stops after drawing.
    if (!sh)
        return;
    // Pointer help: the planets, then the galaxy centre
    for (int i = 1; i <= n; ++i) {
        const IntegerPunkt at = c.ipAllOrt(i);
        // Planets get a hot radius of 200 x zoom. Example: planet 3 gets the text "<its name> - 3"
        // and assignment 3.
        sh->dRadius(200 * z);
        sh->Point(i, (at.X + 500) * z + ox, (at.Y + 500) * z + oy);
        sh->sText(i, c.sNamen(i) + QStringLiteral(" - ") + QString::number(i));
        sh->lAssignment(i, i);
    }
    // The centre is registered under iErsterOrbit, the first index after the planets, with a
    // radius of 300 x zoom that matches its disc.
    const int k = iErsterOrbit;
    sh->dRadius(300 * z);
    sh->Point(k, 4000 * z + ox, 4000 * z + oy);
    sh->sText(k, QStringLiteral("See all Units in Orbits"));
    sh->lAssignment(k, k);
}

void PaintCosmos() {
    // Without a galaxy nothing is drawn.
    if (modMain::Cosmos)
        modMain::Cosmos->PaintSpace();
}

} // namespace space

void clsSpace::PaintSpace() const {
    // Drawing into a space screen that is not loaded draws nothing.
    if (!frmSpace.exists() || !frmSpace->isLoaded())
        return;
    frmSpaceForm& f = frmSpace.get();
    // The screen's two picture boxes and its pointer help are passed on.
    space::PaintSpace(*this, *f.picAll(), *f.picTemp(), f.sh());
}
