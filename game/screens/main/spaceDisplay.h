#pragma once
// The space display: the galaxy drawn onto the space screen's picture boxes (nebulae,
// galaxy centre, orbits, and every planet as a small round picture of its own
// terrain), and the planets and the galaxy centre registered as hot points with the
// screen's pointer help.
//
// clsSpace::PaintSpace draws into the space screen when that screen is loaded and
// does nothing otherwise; it does not clear the picture first.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

class clsSpace;
class BrimletProxy;

namespace space {

// A picture box that keeps its drawing: a backing image, a scale (twips by default,
// or a user scale set with Scale), and the pen and brush settings of the drawing
// operations (fill style, fill colour, draw style, fore colour). Colours are RGB
// Longs (red + 256 x green + 65536 x blue).
class SpacePicture : public QWidget {
public:
    enum FillStyle { vbFSSolid = 0, vbFSTransparent = 1, vbDiagonalCross = 7 };
    enum DrawStyle { vbSolid = 0, vbDot = 2, vbInvisible = 5 };
    enum RasterOp { vbSrcCopy = 0x00CC0020, vbSrcAnd = 0x008800C6, vbSrcOr = 0x00EE0086 };

    // twipsPerPixel: the resolution of the backing image (15 is the screen's; a
    // scratch picture may keep a finer one).
    explicit SpacePicture(QWidget* parent = nullptr, double twipsPerPixel = 15.0);

    // Size in twips. A new size starts a new picture in the back colour and resets
    // the scale to twips.
    void setTwipSize(double width, double height);
    double Width() const { return twipWidth_; }
    double Height() const { return twipHeight_; }

    // Scale (x1, y1)-(x2, y2): a user scale whose top left corner is (x1, y1) and whose
    // bottom right corner is (x2, y2).
    void Scale(double x1, double y1, double x2, double y2);
    double ScaleLeft() const { return scaleLeft_; }
    double ScaleTop() const { return scaleTop_; }
    double ScaleWidth() const { return scaleWidth_; }
    double ScaleHeight() const { return scaleHeight_; }

    int FillStyle = vbFSTransparent;
    long FillColor = 0;
    int DrawStyle = vbSolid;
    long ForeColor = 0;
    long BackColor = 0;

    // Clears the picture to the back colour.
    void Cls();
    // A circle round (x, y) with radius r (in horizontal scale units), outlined in the
    // fore colour and filled as the fill style says.
    void Circle(double x, double y, double r);
    // A box from (x, y) over (w, h), outlined in colour and filled as the fill style
    // says.
    void Box(double x, double y, double w, double h, long colour);
    // Copies a picture stretched into the box (x, y, w, h) with a raster operation.
    void PaintPicture(const QImage& picture, double x, double y, double w, double h, RasterOp op);
    // The picture the box holds.
    const QImage& Image() const { return image_; }

    // Scale units to backing-image pixels and back.
    QPointF toPixel(double x, double y) const;
    QPointF fromPixel(const QPointF& p) const;

    // Mouse button pressed over the box: button (1 left, 2 right, 4 middle), shift
    // state and position in scale units.
    std::function<void(int button, int shift, double x, double y)> onMouseDown;
    // The box was shown for the first time or uncovered and needs its picture.
    std::function<void()> onPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double sx(double x) const;
    double sy(double y) const;
    QPen pen() const;
    QBrush brush() const;

    double twipsPerPixel_;
    double twipWidth_ = 0;
    double twipHeight_ = 0;
    double scaleLeft_ = 0;
    double scaleTop_ = 0;
    double scaleWidth_ = 1;
    double scaleHeight_ = 1;
    QImage image_;
};

QColor ColorOfRgb(long rgb);

// Draws the galaxy onto picAll with picTemp as scratch, at the space view's zoom and
// shift (sngSpaceZoom, iSpaceScrollX, iSpaceScrollY), and fills the pointer help sh
// (when given) for the planets 1 to n and, at iErsterOrbit, the galaxy centre.
void PaintSpace(const clsSpace& cosmos, SpacePicture& picAll, SpacePicture& picTemp, const BrimletProxy* sh);

// Cosmos.PaintSpace when a galaxy exists: the month change's redraw of the space
// screen.
void PaintCosmos();

} // namespace space
