#include "platform/capture/picture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace capture {

int pixelsToHimetric(int pixels) {
    return static_cast<int>(std::nearbyint(static_cast<double>(pixels) * 2540.0 / kPixelsPerInch));
}

int himetricToPixels(int himetric) {
    return static_cast<int>(std::nearbyint(static_cast<double>(himetric) * kPixelsPerInch / 2540.0));
}

Picture::Picture(QImage image, QVector<QRgb> palette)
    : image_(std::move(image)), palette_(std::move(palette)) {}

QRect clientRect(const QWidget* w) {
    return w ? QRect(QPoint(0, 0), w->size()) : QRect();
}

QRect windowRect(const QWidget* w) {
    if (!w)
        return {};
    // Only a top-level window has a frame of its own; its inside is all we can
    // draw.
    return QRect(QPoint(0, 0), w->size());
}

PicturePtr captureWindow(QWidget* w, bool client, const QRect& source) {
    if (!w || source.isEmpty())
        return nullptr;
    const QRect area = (client ? clientRect(w) : windowRect(w)).intersected(source);
    if (area.isEmpty())
        return nullptr;
    // Pending layout work (a chart's new data, a moved child) is done before the
    // copy.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QPixmap pm = w->grab(area);
    if (pm.isNull())
        return nullptr;
    QImage part = pm.toImage().convertToFormat(QImage::Format_RGB32);
    if (part.size() != area.size()) {
        part = part.scaled(area.size());
        part.setDevicePixelRatio(1.0);
    }
    // The picture has the size asked for; a new bitmap is black where the window
    // gives nothing.
    QImage img(source.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter painter(&img);
        painter.drawImage(area.topLeft() - source.topLeft(), part);
    }
    QVector<QRgb> palette;
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (screen && screen->depth() == 8) {
        const QImage indexed = img.convertToFormat(QImage::Format_Indexed8);
        palette = indexed.colorTable();
        palette.resize(256);
        img = indexed;
    }
    return std::make_shared<Picture>(std::move(img), std::move(palette));
}

} // namespace capture
