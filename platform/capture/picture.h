#pragma once
// Picture objects, window capture and printers.
//
// A picture holds a bitmap and, for captures from a 256-colour screen, its
// palette. Its size is given in HIMETRIC units (0.01 mm) at the screen's 96
// pixels per inch (15 twips per pixel), as hosts expect of a picture object.
#include "platform/export.h"

#include <QImage>
#include <QRect>
#include <QVector>
#include <memory>

class QWidget;

namespace capture {

inline constexpr int kPixelsPerInch = 96;
PLATFORM_API int pixelsToHimetric(int pixels);
PLATFORM_API int himetricToPixels(int himetric);

class PLATFORM_API Picture {
public:
    explicit Picture(QImage image, QVector<QRgb> palette = {});
    // 1: a bitmap.
    int type() const { return 1; }
    const QImage& image() const { return image_; }
    // Empty unless the picture was taken from a palette device.
    const QVector<QRgb>& palette() const { return palette_; }
    // Width and height in HIMETRIC.
    int width() const { return pixelsToHimetric(image_.width()); }
    int height() const { return pixelsToHimetric(image_.height()); }

private:
    QImage image_;
    QVector<QRgb> palette_;
};

using PicturePtr = std::shared_ptr<Picture>;

// The reference rectangles of a window, in its own pixels with (0, 0) at the
// top left: the client rectangle is the widget's inside, the window rectangle
// its frame (for a child widget the two are the same).
PLATFORM_API QRect clientRect(const QWidget* w);
PLATFORM_API QRect windowRect(const QWidget* w);

// Copies a rectangle of a window into a new picture of the rectangle's size;
// what lies outside the reference rectangle (client or window) stays black. The
// result is null when no part of the rectangle lies on the window or the window
// cannot be drawn.
PLATFORM_API PicturePtr captureWindow(QWidget* w, bool client, const QRect& source);

} // namespace capture
