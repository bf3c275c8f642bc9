/*
 * Builds transparency masks and composed pictures with plain pixel loops over 32-bit images. The
 * size and the template come first through the property setters, which refuse bad values with a
 * message box and keep the old value. picoCreateMaskForComposition compares each source pixel with
 * the transparent colour. picoCreateComposition layers background, foreground and mask with the
 * Copy, Xor and And steps of draw. Both entry points reset lErrorReturn_ to 0, set it to -1 when
 * they return nullptr, and the composition keeps the first mask it builds in picoMask_.
 */
#include "game/screens/main/clsWinFormsTransparency.h"
#include "game/startup/trace.h"
#include "platform/files/seqfile.h"
#include "platform/ui/services.h"
#include "platform/vb/error.h"

#include <algorithm>

namespace {

const QString kClass = QStringLiteral("clsWinFormsTransparency");
const QString kCrLf = QStringLiteral("\r\n");

const QString kMaskCall = QStringLiteral(
    "Public Function picoCreateMaskForComposition(ByRef picoSource As StdPicture) As StdPicture");
const QString kCompositionCall = QStringLiteral(
    "picoCreateComposition(ByRef picoForeground As StdPicture, ByRef picoBackground As StdPicture, "
    "Optional bUsePicoMask As Boolean = False) As StdPicture");

// Joins message lines with CR LF, so each string given becomes one line of the message box.
QString lines(std::initializer_list<const char*> parts) {
    QStringList l;
    for (const char* p : parts)
        l << QString::fromUtf8(p);
    return l.join(kCrLf);
}

// Prefixes the call text returned by Trace with "Error in: " and the class name and a dot; the two
// picture functions then add a colon.
QString errorTitle(const QString& callText) {
    return QStringLiteral("Error in: ") + kClass + '.' + callText;
}

enum class RasterOp { Copy, Xor, And };

// Draws src at (0, 0) into dst in src's own size, clipped to dst.
void draw(QImage& dst, const QImage& source, RasterOp op) {
    // The source is converted to 32 bits so that both images can be read as QRgb lines; dst must
    // already be Format_RGB32, as every canvas is.
    const QImage src =
        source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    // Only the overlap of the two sizes is written; a smaller source leaves the rest of dst as it
    // was.
    const int w = std::min(dst.width(), src.width());
    const int h = std::min(dst.height(), src.height());
    for (int y = 0; y < h; ++y) {
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Alpha is dropped before the operation and set opaque afterwards, so only the colour
            // bits take part.
            const QRgb sv = s[x] & 0xFFFFFFu;
            const QRgb dv = d[x] & 0xFFFFFFu;
            QRgb r = sv;
            if (op == RasterOp::Xor)
                r = sv ^ dv;
            else if (op == RasterOp::And)
                r = sv & dv;
            d[x] = r | 0xFF000000u;
        }
    }
}

} // namespace

clsWinFormsTransparency::clsWinFormsTransparency() {
    Trace(kClass, QStringLiteral("Class_Initialize()"));
    lRGBTransparent_ = -1;
}

void clsWinFormsTransparency::refuse(const QString& title, const QString& text) {
    // Marks the call as failed and shows the message; the caller returns nullptr after it.
    lErrorReturn_ = -1;
    ui::MsgBox(text, ui::vbCritical + ui::vbOKOnly, title);
}

void clsWinFormsTransparency::lPixelWidth(vb::Long vData) {
    const QString call = Trace(kClass, QStringLiteral("Public Property Let lPixelWidth(vData As Long)"));
    // Zero and negative sizes are refused, and the previous size stays.
    if (vData < 1) {
        ui::MsgBox(lines({"The value for the property lPixelWidth is negative or 0.",
                          "The property therefore will not be changed."}),
                   ui::vbCritical + ui::vbOKOnly, errorTitle(call));
        return;
    }
    lPixelWidth_ = vData;
}

void clsWinFormsTransparency::lPixelHeight(vb::Long vData) {
    const QString call = Trace(kClass, QStringLiteral("Public Property Let lPixelHeight(vData As Long)"));
    if (vData < 1) {
        ui::MsgBox(lines({"The value for the property lPixelHeight is negative or 0.",
                          "The property therefore will not be changed."}),
                   ui::vbCritical + ui::vbOKOnly, errorTitle(call));
        return;
    }
    lPixelHeight_ = vData;
}

void clsWinFormsTransparency::lRGBTransparent(vb::Long vData) {
    const QString call = Trace(kClass, QStringLiteral("Public Property Let lRGBTransparent(vData As Long)"));
    // 16777215 is 255 + 256 × 255 + 65536 × 255, the largest value RGB can build; this setter
    // cannot put -1 back.
    if (vData < 0 || vData > 16777215) {
        ui::MsgBox(lines({"The value for the property lRGBTransparent does not indicate a valid color.",
                          "Build the value with the function RGB(red, green, blue).",
                          "The property therefore will not be changed."}),
                   ui::vbCritical + ui::vbOKOnly, errorTitle(call));
        return;
    }
    lRGBTransparent_ = vData;
}

void clsWinFormsTransparency::sFileNameAndPath(const QString& vData) {
    const QString call =
        Trace(kClass, QStringLiteral("Public Property Let sFileNameAndPath(vData As String)"));
    QString path = vData;
    // A bare name such as "back.bmp" becomes the program folder, a backslash and that name; a name
    // with either slash is used as given.
    if (!path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/')))
        path = vb::ProgramFolder() + QLatin1Char('\\') + path;
    QImage image;
    // The file must exist and load as an image; otherwise neither the path nor the template
    // changes.
    if (!vb::FileExists(path) || !image.load(vb::NativePath(path))) {
        ui::MsgBox(
            lines({"The property sFileNameAndPath does not point", "to a correct file. Make sure you state",
                   "the full path with the file name or only the file name,",
                   "if the file is located in the application directory.",
                   "The property therefore will not be changed."}),
            ui::vbCritical + ui::vbOKOnly, errorTitle(call));
        return;
    }
    sFileNameAndPath_ = path;
    // Path and template are stored together, so a set path always has a template behind it.
    template_ = image.convertToFormat(QImage::Format_RGB32);
}

QImage clsWinFormsTransparency::canvas() const {
    const int w = lPixelWidth_;
    const int h = lPixelHeight_;
    // Without a template the canvas is a black picture of the set size.
    if (template_.isNull()) {
        QImage blank(w, h, QImage::Format_RGB32);
        blank.fill(Qt::black);
        return blank;
    }
    // A template of the exact size is copied, so the drawing steps never change template_ itself.
    // Any other size is stretched to w × h without smoothing, and its aspect ratio is ignored.
    if (template_.width() == w && template_.height() == h)
        return template_.copy();
    return template_.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

StdPicturePtr clsWinFormsTransparency::picoCreateMaskForComposition(const StdPicturePtr& picoSource) {
    const QString call = Trace(kClass, kMaskCall);
    const QString title = errorTitle(call) + QLatin1Char(':');
    lErrorReturn_ = 0;
    if (!picoSource) {
        refuse(title, lines({"The parameter picoSource is Nothing.",
                             "The function therefore will not be executed."}));
        return nullptr;
    }
    if (sFileNameAndPath_.isEmpty()) {
        refuse(title,
               lines({"The property sFileNameAndPath is not set.",
                      "Set any picture of the correct size first.", "The function will not be executed."}));
        return nullptr;
    }
    if (lPixelWidth_ < 1 || lPixelHeight_ < 1) {
        refuse(title, lines({"The value for the property lPixelWidth or lPixelHeight is negative or 0.",
                             "The function therefore will not be executed."}));
        return nullptr;
    }
    QImage mask = canvas();
    // The unset value -1 is replaced here, and the replacement is kept: 200 + 256 × 200 + 65536 ×
    // 200 = 13158600.
    if (lRGBTransparent_ == -1)
        lRGBTransparent_ = 200 + 256 * 200 + 65536 * 200;
    const QImage& source = picoSource->image();
    const long transparent = lRGBTransparent_;
    // The program's pictures are all 32-bit: their lines are read directly, which
    // spares a call for every pixel of the many masks built at start.
    const bool direct = source.format() == QImage::Format_RGB32 && mask.format() == QImage::Format_RGB32;
    // Only one of the two loops runs. The direct one walks rows of raw lines; the other reads and
    // writes pixel by pixel, and both give the same mask. canvas always yields Format_RGB32, so
    // the choice depends on the source alone.
    for (int y = 0; direct && y < lPixelHeight_; ++y) {
        auto* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
        const auto* s =
            y < source.height() ? reinterpret_cast<const QRgb*>(source.constScanLine(y)) : nullptr;
        for (int x = 0; x < lPixelWidth_; ++x) {
            // Pixels past the source's width or height never count as transparent and stay black
            // in the mask.
            const bool clear = s && x < source.width() && RgbOfPixel(s[x]) == transparent;
            m[x] = clear ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    for (int x = 0; !direct && x < lPixelWidth_; ++x) {
        for (int y = 0; y < lPixelHeight_; ++y) {
            const bool inside = x < source.width() && y < source.height();
            const bool clear = inside && RgbOfPixel(source.pixel(x, y)) == transparent;
            mask.setPixel(x, y, clear ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    lErrorReturn_ = 0;
    return std::make_shared<StdPicture>(mask);
}

StdPicturePtr clsWinFormsTransparency::picoCreateComposition(const StdPicturePtr& picoForeground,
                                                             const StdPicturePtr& picoBackground,
                                                             bool bUsePicoMask) {
    const QString call = Trace(kClass, kCompositionCall);
    const QString title = errorTitle(call) + QLatin1Char(':');
    lErrorReturn_ = 0;
    // The first composition without a picoMask_ builds one from the foreground and keeps it for
    // later calls that set bUsePicoMask.
    if (!picoMask_) {
        if (bUsePicoMask) {
            refuse(title, lines({"The parameter bUsePicoMask is set to true,",
                                 "but the property picoMask is not defined.",
                                 "The function therefore will not be executed."}));
            return nullptr;
        }
        picoMask_ = picoCreateMaskForComposition(picoForeground);
    }
    // These null checks come after the mask is built, so a null foreground has already shown the
    // mask function's refusal before this one.
    if (!picoForeground || !picoBackground) {
        refuse(title, lines({"One of the parameters picoForeground and/or picoBackground", "is Nothing.",
                             "The function therefore will not be executed."}));
        return nullptr;
    }
    if (lPixelWidth_ < 1 || lPixelHeight_ < 1) {
        refuse(title, lines({"The value for the property lPixelWidth or lPixelHeight is negative or 0.",
                             "The function therefore will not be executed."}));
        return nullptr;
    }
    // Without bUsePicoMask a fresh mask is built from this foreground on every call; picoMask_ is
    // used only when asked for.
    const StdPicturePtr mask = bUsePicoMask ? picoMask_ : picoCreateMaskForComposition(picoForeground);
    if (!mask) {
        // The mask function has already shown its message, so only the error code is set here.
        lErrorReturn_ = -1;
        return nullptr;
    }
    // Worked pixel under a white mask: background 0x102030 and foreground 0xC8C8C8. Xor gives
    // 0xD8E8F8, And with 0xFFFFFF keeps it, and Xor again gives 0x102030, the background. Under a
    // black mask And gives 0, and the last Xor leaves the foreground.
    QImage result = canvas();
    // A background smaller than the canvas leaves template pixels wherever it does not reach.
    draw(result, picoBackground->image(), RasterOp::Copy);
    draw(result, picoForeground->image(), RasterOp::Xor);
    draw(result, mask->image(), RasterOp::And);
    draw(result, picoForeground->image(), RasterOp::Xor);
    lErrorReturn_ = 0;
    return std::make_shared<StdPicture>(result);
}
