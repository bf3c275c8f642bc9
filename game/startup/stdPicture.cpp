/*
 * Loads a picture file into a shared StdPicture, raising a runtime error when it is missing or
 * unreadable.
 */
#include "game/startup/stdPicture.h"
#include "platform/files/seqfile.h"
#include "platform/vb/error.h"

StdPicturePtr LoadPicture(const QString& path) {
    const QString native = vb::NativePath(path);
    if (!vb::FileExists(path))
        vb::raise(vb::errFileNotFound, {}, native);
    QImage image;
    if (!image.load(native))
        vb::raise(vb::errInvalidPicture, {}, native);
    // Converted so every loaded picture has one pixel format.
    return std::make_shared<StdPicture>(image.convertToFormat(QImage::Format_RGB32));
}
