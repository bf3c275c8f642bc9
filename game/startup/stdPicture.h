#pragma once
// The program's picture objects: a picture loaded from a file or made by drawing,
// held by reference. An empty StdPicturePtr is "Nothing".
#include <QImage>
#include <QString>
#include <memory>

class StdPicture {
public:
    explicit StdPicture(QImage image) : image_(std::move(image)) {}
    const QImage& image() const { return image_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

private:
    QImage image_;
};
using StdPicturePtr = std::shared_ptr<StdPicture>;

// Loads a picture file (BMP and the other formats Qt reads). The path may be written
// with "\". A missing file raises "File not found" (53), a file that is no readable
// picture "Invalid picture" (481); the error's source is the path as the file system
// takes it (vb::NativePath), the name the player knows.
StdPicturePtr LoadPicture(const QString& path);

// The colour of a pixel as red + 256 x green + 65536 x blue.
inline long RgbOfPixel(QRgb p) {
    return qRed(p) + 256L * qGreen(p) + 65536L * qBlue(p);
}
inline QRgb PixelOfRgb(long rgb) {
    return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
