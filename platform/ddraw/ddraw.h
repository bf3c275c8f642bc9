#pragma once
// A small DirectDraw 7 stand-in on QImage (Format_RGB32): the objects, surfaces and
// drawing calls the map control uses. Off-screen surfaces are images of their own;
// the primary surface is the backing image of a SurfaceWidget, addressed in screen
// coordinates, whose paintEvent only copies that image to the screen.
//
// Colours for drawing (fill and fore colours) are RGB Longs: red + 256 * green +
// 65536 * blue. Colour keys are in the surface's pixel order, the same Long with red
// and blue exchanged, which is the low 24 bits of an RGB32 pixel (0x00RRGGBB).
// A failing call raises a run-time error (vb::raise).
#include "platform/export.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

namespace ddraw {

// Surface description flags and capabilities.
enum : std::int32_t {
    DDSD_CAPS = 1,
    DDSD_HEIGHT = 2,
    DDSD_WIDTH = 4,
    DDSCAPS_OFFSCREENPLAIN = 0x40,
    DDSCAPS_PRIMARYSURFACE = 0x200,
};
// Colour key, blit and cooperative-level flags.
enum : std::int32_t {
    DDCKEY_SRCBLT = 8,
    DDBLT_KEYSRC = 0x8000,
    DDBLT_WAIT = 0x1000000,
    DDBLTFAST_SRCCOLORKEY = 1,
    DDBLTFAST_WAIT = 16,
    DDSCL_NORMAL = 8,
};

// Error numbers a failing call raises.
enum : int {
    ddErrInvalidParams = 5,   // invalid procedure call or argument
    ddErrFileNotFound = 53,   // picture file missing
    ddErrInvalidPicture = 481 // picture file not readable as a picture
};

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// A rectangle in 64 bits, for arithmetic on rectangles that reach the ends of a Long.
struct Box {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    static Box of(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
    std::int64_t width() const { return right - left; }
    std::int64_t height() const { return bottom - top; }
    bool operator==(const Box&) const = default;
};

struct SurfaceDesc {
    std::int32_t flags = 0;
    std::int32_t caps = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
};

struct ColorKey {
    std::int32_t low = 0;
    std::int32_t high = 0;
};

// RGB Long (red low) to an RGB32 pixel and back.
inline std::uint32_t pixelFromRgb(std::int32_t rgb) {
    const std::uint32_t v = static_cast<std::uint32_t>(rgb);
    return 0xFF000000u | ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}
inline std::int32_t rgbFromPixel(std::uint32_t p) {
    return static_cast<std::int32_t>(((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16));
}

// A widget whose face is a backing image: the primary surface draws into it and
// paintEvent copies it to the screen. Resizing keeps the image's top-left content.
class PLATFORM_API SurfaceWidget : public QWidget {
public:
    explicit SurfaceWidget(QWidget* parent = nullptr);
    // The backing image, always of the widget's current size.
    QImage& backing();
    // The backing image fitted to the widget's size, without settling it first.
    QImage& rawBacking();
    // The screen position of the widget's top-left pixel.
    QPoint screenOrigin() const;
    // True while paintEvent runs: drawing then asks for no further repaint.
    bool painting() const { return painting_; }
    // While held, the backing image keeps its size: drawing owed from before the
    // widget was resized lands as it would have then.
    void holdSize(bool on) { held_ = on; }

protected:
    // Called by paintEvent before the backing image is copied to the screen: the
    // place for a window's own paint handler to draw into the backing image.
    virtual void paintBacking() {}
    // Called before anyone takes the backing image: the place for a window that
    // owes drawing to its face to carry it out first.
    virtual void settleBacking() {}
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fitBacking();
    QImage backing_;
    bool painting_ = false;
    bool held_ = false;
};

class PLATFORM_API Surface {
public:
    // An off-screen surface of the given size.
    Surface(int width, int height);
    // One whose pixels are left as the memory held them: for a caller that draws all
    // of them before any is read.
    struct Unset {};
    Surface(int width, int height, Unset);
    // An off-screen surface holding a picture (shared until either side draws).
    explicit Surface(const QImage& picture);
    // The primary surface of a window.
    explicit Surface(SurfaceWidget* window);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool isPrimary() const { return window_ != nullptr; }
    // The pixels: the off-screen image, or the window's backing image. Taking them
    // this way counts the whole surface as changed; constImage() only reads.
    QImage& image();
    const QImage& constImage();
    // The parts changed since the last call (image coordinates; none when empty):
    // drawing and blitting into a surface collect the rectangles they touched.
    std::vector<Rect> takeDirty();
    // Which state of which surface the pixels and the colour key are in: every
    // change, and every new surface, takes a number no surface had before.
    std::uint64_t changes() const { return changes_; }
    // Where (0, 0) of image() lies in the surface's coordinates (screen coordinates
    // for the primary surface).
    QPoint origin() const;
    int width();
    int height();

    void SetColorKey(std::int32_t flags, const ColorKey& key);
    ColorKey GetColorKey() const { return key_; }
    bool hasColorKey() const { return hasKey_; }

    // Copies src's rectangle into dest, stretching or shrinking when the sizes differ
    // (nearest pixel). With DDBLT_KEYSRC source pixels of src's colour key are skipped.
    void Blt(const Rect& dest, Surface* src, const Rect& srcRect, std::int32_t flags);
    // The same as Blt(dest, lower, srcRect, DDBLT_WAIT) followed by
    // Blt(dest, upper, srcRect, DDBLT_WAIT | DDBLT_KEYSRC), in one pass over the
    // destination: two layers of the same size composed straight onto this surface.
    void BltOver(const Rect& dest, Surface* lower, Surface* upper, const Rect& srcRect);
    // Copies src's rectangle unscaled with its top left at (x, y).
    void BltFast(std::int32_t x, std::int32_t y, Surface* src, const Rect& srcRect, std::int32_t flags);

    // A box from (x1, y1) to (x2, y2), right and bottom exclusive: filled with the fill
    // colour (fill style 0) and outlined draw-width pixels wide in the fore colour.
    void DrawBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // A line from (x1, y1) towards (x2, y2), the end point excluded.
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // Text in the fore colour with its top left at (x, y), transparent background.
    // bCurrentPosition is accepted and not used: text goes at (x, y).
    void DrawText(std::int32_t x, std::int32_t y, const QString& text, bool bCurrentPosition);

    void SetFont(const QFont& font);
    QFont GetFont() const { return font_; }
    // 0 solid, 1 transparent (no fill).
    void SetFillStyle(std::int32_t style);
    std::int32_t GetFillStyle() const { return fillStyle_; }
    void SetFillColor(std::int32_t rgb);
    std::int32_t GetFillColor() const { return fillColor_; }
    void SetForeColor(std::int32_t rgb);
    std::int32_t GetForeColor() const { return foreColor_; }
    // 1 to kMaxDrawWidth pixels; any other width raises invalid procedure call.
    static constexpr std::int32_t kMaxDrawWidth = 32767;
    void SetDrawWidth(std::int32_t width);
    std::int32_t GetDrawWidth() const { return drawWidth_; }

    // Reads one pixel as an RGB Long (surface coordinates); -1 outside.
    std::int32_t pixelRgb(std::int32_t x, std::int32_t y);

private:
    QImage& img();
    void blt(const Box& dest, Surface* src, const Box& srcRect, std::int32_t flags);
    void markDirty(int l, int t, int r, int b);
    void changed();

    QImage image_;
    std::vector<Rect> dirty_;
    std::uint64_t changes_ = 0;
    SurfaceWidget* window_ = nullptr;
    QImage empty_;
    bool hasKey_ = false;
    ColorKey key_;
    QFont font_;
    std::int32_t fillStyle_ = 0;
    std::int32_t fillColor_ = 0;
    std::int32_t foreColor_ = 0;
    std::int32_t drawWidth_ = 1;
};

class PLATFORM_API DirectDraw7 {
public:
    void SetCooperativeLevel(SurfaceWidget* window, std::int32_t flags);
    std::shared_ptr<Surface> CreateSurface(const SurfaceDesc& desc);
    // An off-screen surface whose pixels are not cleared: the caller draws every one
    // of them before any is read (a layer filled at once, a buffer composed into).
    std::shared_ptr<Surface> CreateSurface(const SurfaceDesc& desc, Surface::Unset);
    // Loads a picture file into a surface of the described size; a picture of another
    // size is stretched to it. A width or height of 0 takes the file's own.
    std::shared_ptr<Surface> CreateSurfaceFromFile(const QString& path, const SurfaceDesc& desc);

private:
    SurfaceWidget* window_ = nullptr;
};

class PLATFORM_API DirectX7 {
public:
    // The object of the default display (the driver string is empty).
    std::shared_ptr<DirectDraw7> DirectDrawCreate(const QString& driver);
    // The window's rectangle in screen coordinates.
    Rect GetWindowRect(const QWidget* window);
};

} // namespace ddraw
