/*
 * Software surfaces and blits over 32-bit RGB QImages. Off-screen surfaces own an image, while a
 * primary surface made from a SurfaceWidget draws into that widget's backing image, which
 * paintEvent copies to the screen. Drawing calls work in 64-bit coordinates taken relative to the
 * surface's origin (the widget's global position for a primary surface, 0,0 otherwise). They clip
 * to the image, record the touched rectangle with markDirty and call changed() to ask for a
 * repaint. Each change stamps the surface from one process-wide counter, and pictures read from
 * files are cached by path and file stamp.
 */
#include "platform/ddraw/ddraw.h"

#include "platform/files/fileStamp.h"
#include "platform/files/seqfile.h"
#include "platform/vb/array.h"
#include "platform/vb/error.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace ddraw {

namespace {

// Never returns, so callers need no code after a failure.
[[noreturn]] void fail(int number, const QString& what) {
    vb::raise(number, what, QStringLiteral("DirectDraw"));
}

// The source pixel a destination pixel at offset `at` of a stretched blit takes:
// start + at * from / to, or -1 when that lies outside the source picture's size.
int sourceIndex(std::int64_t start, std::int64_t at, std::int64_t from, std::int64_t to, std::int64_t size) {
    // The product is formed in 128 bits because at and from can each come near 2^32 for Long-wide
    // rectangles, which overflows 64 bits. Example: start 10, at 3, from 4, to 8 gives 10 + 12 / 8
    // = 11.
    const __int128 v = start + static_cast<__int128>(at) * from / to;
    return v < 0 || v >= size ? -1 : static_cast<int>(v);
}

// A surface no larger than the largest block the platform hands out.
void checkSurfaceSize(int w, int h) {
    // Four bytes per pixel: w * h is computed in 64 bits and compared against a quarter of the
    // largest block, raising out of memory before any allocation.
    if (static_cast<std::int64_t>(w) * h > vb::kMaxBlockBytes / 4)
        fail(vb::errOutOfMemory, QStringLiteral("CreateSurface: out of memory"));
}

QImage newImage(int w, int h) {
    // A negative size becomes 0 and gives a null image, whose fill is skipped; other images start
    // opaque black.
    QImage img(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    if (!img.isNull())
        img.fill(0xFF000000u);
    return img;
}

// Tests the 24 colour bits against a source colour key. With an exact key one colour is skipped;
// with a range key a pixel is skipped only when each 8-bit channel lies within lo and hi of that
// channel. Example: lo 0x100000 and hi 0x300000 skip 0x200000, but not 0x200001, whose lowest
// channel 1 exceeds 0.
struct KeyTest {
    bool on = false;
    std::uint32_t lo = 0, hi = 0;
    bool exact = true;
    bool skip(std::uint32_t p) const {
        const std::uint32_t c = p & 0xFFFFFFu;
        if (exact)
            return c == lo;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t v = (c >> shift) & 0xFF, l = (lo >> shift) & 0xFF, h = (hi >> shift) & 0xFF;
            if (v < l || v > h)
                return false;
        }
        return true;
    }
};

// One row: unscaled copy, with or without a source colour key.
inline void copyRow(std::uint32_t* d, const std::uint32_t* s, int n, const KeyTest& key) {
    // Without a key the row is copied with memcpy. An exact key writes every destination pixel,
    // putting back its old value where the source has the key colour, so the loop has no branch. A
    // range key stores only the pixels it does not skip.
    if (!key.on) {
        std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
    } else if (key.exact) {
        const std::uint32_t k = key.lo;
        std::uint32_t* __restrict dr = d;
        const std::uint32_t* __restrict sr = s;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t o = dr[i], p = sr[i];
            dr[i] = ((p & 0xFFFFFFu) == k) ? o : p;
        }
    } else {
        for (int i = 0; i < n; ++i)
            if (!key.skip(s[i]))
                d[i] = s[i];
    }
}

// One row of the upper layer over the lower one: key pixels show the lower layer.
// Both are read unconditionally so the loop becomes a vector select.
inline void overRow(std::uint32_t* __restrict d, const std::uint32_t* __restrict l,
                    const std::uint32_t* __restrict u, int n, std::uint32_t k) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t a = l[i], p = u[i];
        d[i] = ((p & 0xFFFFFFu) == k) ? a : p;
    }
}

} // namespace

// ---------------------------------------------------------------- SurfaceWidget

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel of the widget is painted from backing_, so Qt need not clear the background
    // first. The backing starts at least 1x1 because the widget may have no size yet.
    setAttribute(Qt::WA_OpaquePaintEvent);
    backing_ = newImage(std::max(width(), 1), std::max(height(), 1));
}

// Blits to a primary surface use global coordinates; subtracting this origin maps them onto
// backing pixels.
QPoint SurfaceWidget::screenOrigin() const {
    return mapToGlobal(QPoint(0, 0));
}

void SurfaceWidget::paintEvent(QPaintEvent* e) {
    // What is owed was asked for at the size the backing has still.
    settleBacking();
    fitBacking();
    // painting_ is set only while paintBacking draws; Surface::changed does not call update()
    // while painting() is true.
    painting_ = true;
    paintBacking();
    painting_ = false;
    QPainter p(this);
    // Only the exposed rectangle is copied, from the same position in the backing.
    p.drawImage(e->rect().topLeft(), backing_, e->rect());
}

// backing() settles before fitting; rawBacking() only fits the size.
QImage& SurfaceWidget::backing() {
    settleBacking();
    return rawBacking();
}

QImage& SurfaceWidget::rawBacking() {
    fitBacking();
    return backing_;
}

// While held_ is set the backing keeps its size. On a resize the old pixels are drawn at the top
// left of a new black image, so a larger widget shows black along the new edges and a smaller one
// crops. A zero-sized widget keeps its previous backing.
void SurfaceWidget::fitBacking() {
    if (held_)
        return;
    const QSize s = size();
    if (s.width() > 0 && s.height() > 0 && s != backing_.size()) {
        QImage img = newImage(s.width(), s.height());
        QPainter p(&img);
        p.drawImage(0, 0, backing_);
        p.end();
        backing_ = std::move(img);
    }
}

// The backing is settled and fitted before the base class handles the event, so it already matches
// the new size.
void SurfaceWidget::resizeEvent(QResizeEvent* e) {
    settleBacking();
    fitBacking();
    QWidget::resizeEvent(e);
}

// ---------------------------------------------------------------------- Surface

namespace {
// Returns 1, 2, 3 and so on across all surfaces and threads, each value handed out once.
std::uint64_t nextChange() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace

// Every constructor except the window one marks the whole picture dirty, so the first takeDirty
// reports the initial contents.
Surface::Surface(int width, int height) : image_(newImage(width, height)) {
    markDirty(0, 0, width, height);
}

// Allocates without filling, so the pixels are undefined until something draws them.
Surface::Surface(int width, int height, Unset)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32) {
    markDirty(0, 0, width, height);
}

Surface::Surface(const QImage& picture) : image_(picture) {
    markDirty(0, 0, picture.width(), picture.height());
}

// A primary surface owns no image: img() goes to the widget's backing, and markDirty ignores it.
Surface::Surface(SurfaceWidget* window) : window_(window) {}

Surface::~Surface() = default;

// For a primary surface the widget settles and fits its backing first, so the image can change
// size between two calls.
QImage& Surface::img() {
    return window_ ? window_->backing() : image_;
}

QImage& Surface::image() {
    // Whoever takes the pixels may change them.
    markDirty(0, 0, img().width(), img().height());
    return img();
}

// Read-only access, so nothing is marked dirty.
const QImage& Surface::constImage() {
    return img();
}

// changes_ moves even when the rectangle clips away to nothing. After clipping, a rectangle that
// lies inside the last recorded one is dropped, while other overlaps are kept. Example: (-5, -5,
// 10, 10) on an 8x8 image records (0, 0, 8, 8).
void Surface::markDirty(int l, int t, int r, int b) {
    if (window_)
        return; // the screen is nobody's source
    changes_ = nextChange();
    const QImage& i = img();
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, i.width());
    b = std::min(b, i.height());
    if (r <= l || b <= t)
        return;
    const Rect n{l, t, r, b};
    if (!dirty_.empty()) {
        const Rect& last = dirty_.back();
        if (last.left <= l && last.top <= t && last.right >= r && last.bottom >= b)
            return;
    }
    dirty_.push_back(n);
    // Many scattered changes: one rectangle around them all.
    if (dirty_.size() > 512) {
        Rect u = dirty_.front();
        for (const Rect& d : dirty_) {
            u.left = std::min(u.left, d.left);
            u.top = std::min(u.top, d.top);
            u.right = std::max(u.right, d.right);
            u.bottom = std::max(u.bottom, d.bottom);
        }
        dirty_.assign(1, u);
    }
}

// Leaves the list empty for the next round; changes_ is not reset.
std::vector<Rect> Surface::takeDirty() {
    std::vector<Rect> out;
    out.swap(dirty_);
    return out;
}

QPoint Surface::origin() const {
    return window_ ? window_->screenOrigin() : QPoint(0, 0);
}

int Surface::width() {
    return img().width();
}
int Surface::height() {
    return img().height();
}

// Off-screen surfaces need no repaint; a primary surface asks Qt for one, and Qt merges repeated
// requests.
void Surface::changed() {
    if (window_ && !window_->painting())
        window_->update();
}

// Any flag other than the source-blit key raises. The key is used only by blits that ask for it,
// and by BltOver for its upper layer. changes_ moves because the surface now yields different
// results as a source.
void Surface::SetColorKey(std::int32_t flags, const ColorKey& key) {
    if (flags != DDCKEY_SRCBLT)
        fail(ddErrInvalidParams, QStringLiteral("SetColorKey: only the source-blit key is supported"));
    key_ = key;
    hasKey_ = true;
    changes_ = nextChange();
}

void Surface::Blt(const Rect& dest, Surface* src, const Rect& srcRect, std::int32_t flags) {
    if (!src)
        fail(ddErrInvalidParams, QStringLiteral("Blt: no source surface"));
    // Converted with Box::of so blt works in 64 bits.
    blt(Box::of(dest), src, Box::of(srcRect), flags);
}

// Coordinates in 64 bits: rectangles reaching to the ends of a Long neither
// overflow nor cost more than their part on the pictures.
void Surface::blt(const Box& dest, Surface* src, const Box& srcRect, std::int32_t flags) {
    const std::int64_t dw = dest.width(), dh = dest.height();
    const std::int64_t sw = srcRect.width(), sh = srcRect.height();
    // An empty or inverted rectangle on either side draws nothing.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    QImage& dImg = img();
    QImage copy;
    const QImage* sImgP = &src->img();
    // A surface blitted onto itself is read from a copy taken first. Rows already written are then
    // never read back, and memcpy never gets overlapping ranges.
    if (src == this) {
        copy = src->img().copy();
        sImgP = &copy;
    }
    const QImage& sImg = *sImgP;
    const QPoint dOrg = origin(), sOrg = src->origin();
    // Rectangles in image coordinates.
    const std::int64_t dx0 = dest.left - dOrg.x(), dy0 = dest.top - dOrg.y();
    const std::int64_t sx0 = srcRect.left - sOrg.x(), sy0 = srcRect.top - sOrg.y();
    const std::int64_t DW = dImg.width(), DH = dImg.height(), SW = sImg.width(), SH = sImg.height();

    KeyTest key;
    // The source's key is used only when the flags ask for it and the source has one; lo equal to
    // hi makes the test exact.
    if ((flags & DDBLT_KEYSRC) && src->hasColorKey()) {
        key.on = true;
        key.lo = static_cast<std::uint32_t>(src->key_.low) & 0xFFFFFFu;
        key.hi = static_cast<std::uint32_t>(src->key_.high) & 0xFFFFFFu;
        key.exact = key.lo == key.hi;
    }

    // x0 is the first column inside both images and x1 is one past the last. Example: dx0 -3, sx0
    // 2, dw 10, DW 5, SW 8 give x0 3 and x1 min(10, 8, 6) = 6, so destination columns 0..2 take
    // source columns 5..7.
    if (dw == sw && dh == sh) {
        // Unscaled: clip both rectangles together.
        const std::int64_t x0 = std::max({std::int64_t{0}, -dx0, -sx0}),
                           y0 = std::max({std::int64_t{0}, -dy0, -sy0});
        const std::int64_t x1 = std::min({dw, DW - dx0, SW - sx0}), y1 = std::min({dh, DH - dy0, SH - sy0});
        if (x1 <= x0 || y1 <= y0)
            return;
        const int n = static_cast<int>(x1 - x0);
        for (std::int64_t y = y0; y < y1; ++y) {
            auto* d = reinterpret_cast<std::uint32_t*>(dImg.scanLine(static_cast<int>(dy0 + y))) + dx0 + x0;
            auto* s = reinterpret_cast<const std::uint32_t*>(sImg.constScanLine(static_cast<int>(sy0 + y))) +
                      sx0 + x0;
            copyRow(d, s, n, key);
        }
        // Only the clipped rectangle is marked dirty.
        markDirty(static_cast<int>(dx0 + x0), static_cast<int>(dy0 + y0), static_cast<int>(dx0 + x1),
                  static_cast<int>(dy0 + y1));
        changed();
        return;
    }

    // Stretched: each destination pixel takes the source pixel it falls on.
    const std::int64_t cx0 = std::max<std::int64_t>(0, -dx0), cx1 = std::min(dw, DW - dx0);
    const std::int64_t cy0 = std::max<std::int64_t>(0, -dy0), cy1 = std::min(dh, DH - dy0);
    if (cx1 <= cx0 || cy1 <= cy0)
        return;
    // The thread_local vector keeps its allocation between calls. xs maps each clipped destination
    // column to its source column.
    thread_local std::vector<int> xs;
    xs.resize(static_cast<std::size_t>(cx1 - cx0));
    bool xsInside = true;
    for (std::int64_t x = cx0; x < cx1; ++x) {
        // Example: dw 8 from sw 4 with sx0 0 maps columns 0..7 to source columns 0, 0, 1, 1, 2, 2,
        // 3, 3.
        const int sx = sourceIndex(sx0, x, sw, dw, SW);
        xs[static_cast<std::size_t>(x - cx0)] = sx;
        if (sx < 0)
            xsInside = false;
    }
    const int n = static_cast<int>(cx1 - cx0);
    int lastSy = -1;
    const std::uint32_t* lastRow = nullptr;
    for (std::int64_t y = cy0; y < cy1; ++y) {
        const int sy = sourceIndex(sy0, y, sh, dh, SH);
        // Destination rows whose source row lies off the source picture keep their pixels.
        if (sy < 0)
            continue;
        auto* d = reinterpret_cast<std::uint32_t*>(dImg.scanLine(static_cast<int>(dy0 + y))) + dx0 + cx0;
        // Reuse requires no key: with a key, each destination row keeps its own earlier pixels,
        // which a copied row would overwrite.
        if (!key.on && xsInside && sy == lastSy && lastRow) {
            // The same source row again (enlarging): copy the row just made. Only a
            // row made whole: where the source ends, a row keeps what it held.
            std::memcpy(d, lastRow, static_cast<std::size_t>(n) * 4);
            continue;
        }
        const auto* s = reinterpret_cast<const std::uint32_t*>(sImg.constScanLine(sy));
        // Every column maps inside the source, so the inner loops need no bounds test.
        if (xsInside) {
            if (!key.on) {
                for (int i = 0; i < n; ++i)
                    d[i] = s[xs[static_cast<std::size_t>(i)]];
            } else if (key.exact) {
                const std::uint32_t k = key.lo;
                for (int i = 0; i < n; ++i) {
                    const std::uint32_t p = s[xs[static_cast<std::size_t>(i)]];
                    d[i] = ((p & 0xFFFFFFu) == k) ? d[i] : p;
                }
            } else {
                for (int i = 0; i < n; ++i) {
                    const std::uint32_t p = s[xs[static_cast<std::size_t>(i)]];
                    if (!key.skip(p))
                        d[i] = p;
                }
            }
        } else {
            // Columns whose source lies off the picture keep their destination pixels.
            for (int i = 0; i < n; ++i) {
                const int sx = xs[static_cast<std::size_t>(i)];
                if (sx < 0 || sx >= SW)
                    continue;
                const std::uint32_t p = s[sx];
                if (!key.on || !key.skip(p))
                    d[i] = p;
            }
        }
        lastSy = sy;
        // lastRow points into the destination image, and later rows may copy from it.
        lastRow = d;
    }
    // The whole clipped destination rectangle is marked, including rows skipped because their
    // source row was off the picture.
    markDirty(static_cast<int>(dx0 + cx0), static_cast<int>(dy0 + cy0), static_cast<int>(dx0 + cx1),
              static_cast<int>(dy0 + cy1));
    changed();
}

// Puts upper over lower in one pass: where upper's pixel has its key colour, lower's pixel shows.
// Upper's key applies whenever it has one. The single pass needs both layers at the same size and
// origin, so one source offset serves both, and a destination that is neither layer. Otherwise two
// Blts run: lower unkeyed, then upper keyed.
void Surface::BltOver(const Rect& dest, Surface* lower, Surface* upper, const Rect& srcRect) {
    if (!lower || !upper)
        fail(ddErrInvalidParams, QStringLiteral("BltOver: no source surface"));
    if (lower == this || upper == this || lower->img().size() != upper->img().size() ||
        lower->origin() != upper->origin()) {
        Blt(dest, lower, srcRect, DDBLT_WAIT);
        Blt(dest, upper, srcRect, DDBLT_WAIT | DDBLT_KEYSRC);
        return;
    }
    const Box D = Box::of(dest), S = Box::of(srcRect);
    const std::int64_t dw = D.width(), dh = D.height();
    const std::int64_t sw = S.width(), sh = S.height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    QImage& dImg = img();
    const QImage& lImg = lower->img();
    const QImage& uImg = upper->img();
    const QPoint dOrg = origin(), sOrg = lower->origin();
    const std::int64_t dx0 = D.left - dOrg.x(), dy0 = D.top - dOrg.y();
    const std::int64_t sx0 = S.left - sOrg.x(), sy0 = S.top - sOrg.y();
    const std::int64_t DW = dImg.width(), DH = dImg.height(), SW = lImg.width(), SH = lImg.height();
    KeyTest key;
    if (upper->hasColorKey()) {
        key.on = true;
        key.lo = static_cast<std::uint32_t>(upper->key_.low) & 0xFFFFFFu;
        key.hi = static_cast<std::uint32_t>(upper->key_.high) & 0xFFFFFFu;
        key.exact = key.lo == key.hi;
    }
    // Strides are counted in pixels. upper is addressed with lower's stride and base offsets,
    // which relies on the equal sizes checked above.
    const std::size_t dStride = static_cast<std::size_t>(dImg.bytesPerLine()) / 4;
    std::uint32_t* dBase = reinterpret_cast<std::uint32_t*>(dImg.bits());
    const std::size_t sStride = static_cast<std::size_t>(lImg.bytesPerLine()) / 4;
    const std::uint32_t* lBase = reinterpret_cast<const std::uint32_t*>(lImg.constBits());
    const std::uint32_t* uBase = reinterpret_cast<const std::uint32_t*>(uImg.constBits());

    if (dw == sw && dh == sh) {
        const std::int64_t x0 = std::max({std::int64_t{0}, -dx0, -sx0}),
                           y0 = std::max({std::int64_t{0}, -dy0, -sy0});
        const std::int64_t x1 = std::min({dw, DW - dx0, SW - sx0}), y1 = std::min({dh, DH - dy0, SH - sy0});
        if (x1 <= x0 || y1 <= y0)
            return;
        const int n = static_cast<int>(x1 - x0);
        for (std::int64_t y = y0; y < y1; ++y) {
            std::uint32_t* d = dBase + static_cast<std::size_t>(dy0 + y) * dStride + dx0 + x0;
            const std::size_t so = static_cast<std::size_t>(sy0 + y) * sStride + sx0 + x0;
            const std::uint32_t* l = lBase + so;
            const std::uint32_t* u = uBase + so;
            // Without a key the upper layer hides the lower one entirely, so its row is copied as
            // is.
            if (!key.on) {
                std::memcpy(d, u, static_cast<std::size_t>(n) * 4);
            } else if (key.exact) {
                overRow(d, l, u, n, key.lo);
            } else {
                for (int i = 0; i < n; ++i)
                    d[i] = key.skip(u[i]) ? l[i] : u[i];
            }
        }
        markDirty(static_cast<int>(dx0 + x0), static_cast<int>(dy0 + y0), static_cast<int>(dx0 + x1),
                  static_cast<int>(dy0 + y1));
        changed();
        return;
    }

    const std::int64_t cx0 = std::max<std::int64_t>(0, -dx0), cx1 = std::min(dw, DW - dx0);
    const std::int64_t cy0 = std::max<std::int64_t>(0, -dy0), cy1 = std::min(dh, DH - dy0);
    if (cx1 <= cx0 || cy1 <= cy0)
        return;
    // Destination columns whose source column lies on the layers: [ia, ib).
    thread_local std::vector<int> xs;
    const int n = static_cast<int>(cx1 - cx0);
    xs.resize(static_cast<std::size_t>(n));
    // sourceIndex does not fall as the column rises, so the columns with a source on the layers
    // form one run [ia, ib); columns outside it are left untouched.
    int ia = n, ib = 0;
    for (int i = 0; i < n; ++i) {
        const int sx = sourceIndex(sx0, cx0 + i, sw, dw, SW);
        xs[static_cast<std::size_t>(i)] = sx;
        if (sx >= 0) {
            ia = std::min(ia, i);
            ib = i + 1;
        }
    }
    // No column reaches the layers, so nothing is drawn or marked dirty.
    if (ib <= ia)
        return;
    const int* xt = xs.data();
    int lastSy = -1;
    const std::uint32_t* lastRow = nullptr;
    const std::uint32_t k = key.lo;
    for (std::int64_t y = cy0; y < cy1; ++y) {
        const int sy = sourceIndex(sy0, y, sh, dh, SH);
        if (sy < 0)
            continue;
        std::uint32_t* d = dBase + static_cast<std::size_t>(dy0 + y) * dStride + dx0 + cx0;
        // Unlike blt, the row is reused even with a key, because each pixel in [ia, ib) depends
        // only on the two layers and never on the earlier destination.
        if (sy == lastSy && lastRow) {
            std::memcpy(d + ia, lastRow + ia, static_cast<std::size_t>(ib - ia) * 4);
            continue;
        }
        const std::uint32_t* l = lBase + static_cast<std::size_t>(sy) * sStride;
        const std::uint32_t* u = uBase + static_cast<std::size_t>(sy) * sStride;
        if (!key.on) {
            for (int i = ia; i < ib; ++i)
                d[i] = u[xt[i]];
        } else if (key.exact) {
            for (int i = ia; i < ib; ++i) {
                const std::uint32_t a = l[xt[i]], p = u[xt[i]];
                d[i] = ((p & 0xFFFFFFu) == k) ? a : p;
            }
        } else {
            for (int i = ia; i < ib; ++i) {
                const std::uint32_t p = u[xt[i]];
                d[i] = key.skip(p) ? l[xt[i]] : p;
            }
        }
        lastSy = sy;
        lastRow = d;
    }
    markDirty(static_cast<int>(dx0 + cx0), static_cast<int>(dy0 + cy0), static_cast<int>(dx0 + cx1),
              static_cast<int>(dy0 + cy1));
    changed();
}

// The destination has the source rectangle's size placed at (x, y), so the blit is never
// stretched. The fast colour-key flag maps to the keyed blit flag. Example: x 5, y 7 and srcRect
// (2, 2, 6, 4) give the destination (5, 7, 9, 9).
void Surface::BltFast(std::int32_t x, std::int32_t y, Surface* src, const Rect& srcRect, std::int32_t flags) {
    if (!src)
        fail(ddErrInvalidParams, QStringLiteral("BltFast: no source surface"));
    const Box from = Box::of(srcRect);
    const Box dest{x, y, x + from.width(), y + from.height()};
    blt(dest, src, from,
        DDBLT_WAIT | ((flags & DDBLTFAST_SRCCOLORKEY) ? static_cast<std::int32_t>(DDBLT_KEYSRC) : 0));
}

// The corners may come in either order; right and bottom are exclusive. Fill style 0 first fills
// the inside with the fill colour. Four bands in the fore colour then run along the edges, their
// width capped at half the box rounded up, so a thick pen fills a small box. Example: corners (0,
// 0) and (4, 3) with width 5 give w = min(5, 2, 2) = 2.
void Surface::DrawBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    QImage& img = this->img();
    const QPoint o = origin();
    const std::int64_t l = std::int64_t{std::min(x1, x2)} - o.x(), r = std::int64_t{std::max(x1, x2)} - o.x();
    const std::int64_t t = std::int64_t{std::min(y1, y2)} - o.y(), b = std::int64_t{std::max(y1, y2)} - o.y();
    // Zero width or height draws nothing.
    if (r <= l || b <= t)
        return;
    const std::int64_t W = img.width(), H = img.height();
    // Clips to the image; max(a, d) keeps the fill range from running backwards when the band lies
    // wholly left of the picture.
    auto fillRect = [&](std::int64_t a, std::int64_t c, std::int64_t d, std::int64_t e,
                        std::uint32_t colour) {
        a = std::max<std::int64_t>(a, 0);
        c = std::max<std::int64_t>(c, 0);
        d = std::min(d, W);
        e = std::min(e, H);
        for (std::int64_t y = c; y < e; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(img.scanLine(static_cast<int>(y)));
            std::fill(row + a, row + std::max(a, d), colour);
        }
    };
    if (fillStyle_ == 0)
        fillRect(l, t, r, b, pixelFromRgb(fillColor_));
    const std::int64_t w =
        std::min({std::int64_t{std::max(drawWidth_, 1)}, (r - l + 1) / 2, (b - t + 1) / 2});
    const std::uint32_t fc = pixelFromRgb(foreColor_);
    fillRect(l, t, r, t + w, fc);
    fillRect(l, b - w, r, b, fc);
    fillRect(l, t, l + w, b, fc);
    fillRect(r - w, t, r, b, fc);
    // The whole box, clipped to the image, is marked dirty, filled or not.
    markDirty(static_cast<int>(std::clamp<std::int64_t>(l, 0, W)),
              static_cast<int>(std::clamp<std::int64_t>(t, 0, H)),
              static_cast<int>(std::clamp<std::int64_t>(r, 0, W)),
              static_cast<int>(std::clamp<std::int64_t>(b, 0, H)));
    changed();
}

// The pixels of a line from (x1, y1) to (x2, y2), its end point left out, as the
// all-octant Bresenham walk visits them: point i of n = max(|dx|, |dy|) lies at
// i steps along the major axis and floor((2 i |minor| + n) / 2n) along the minor one.
// The pen is a square of the draw width around each point. Only the points whose
// square can reach the picture are taken, so a line between far-away coordinates
// costs no more than one across the picture.
void Surface::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    QImage& img = this->img();
    const QPoint o = origin();
    const std::int64_t X0 = std::int64_t{x1} - o.x(), Y0 = std::int64_t{y1} - o.y();
    const std::int64_t X1 = std::int64_t{x2} - o.x(), Y1 = std::int64_t{y2} - o.y();
    const std::int64_t adx = std::llabs(X1 - X0), ady = std::llabs(Y1 - Y0);
    const std::int64_t sx = X0 < X1 ? 1 : -1, sy = Y0 < Y1 ? 1 : -1;
    const std::int64_t n = std::max(adx, ady);
    // a is how far the pen square reaches left of or above a point: w 4 gives a 1, covering
    // offsets -1..2.
    const std::int64_t w = std::max(drawWidth_, 1), a = (w - 1) / 2;
    const std::int64_t W = img.width(), H = img.height();
    // A zero-length line draws nothing because its end point is left out; an empty picture draws
    // nothing either.
    if (n == 0 || W == 0 || H == 0)
        return;
    // Example: from (0, 0) to (5, 2), n is 5 and x is major; point 3 has minor (2 * 3 * 2 + 5) /
    // 10 = 17 / 10 = 1, so it lies at (3, 1).
    auto point = [&](std::int64_t i) {
        const bool xMajor = adx >= ady;
        const __int128 minor = (2 * static_cast<__int128>(i) * (xMajor ? ady : adx) + n) / (2 * n);
        const auto m = static_cast<std::int64_t>(minor);
        return xMajor ? std::pair{X0 + sx * i, Y0 + sy * m} : std::pair{X0 + sx * m, Y0 + sy * i};
    };
    // Both coordinates move monotonically with i: the points inside the box that can
    // touch the picture form one range of i, found by halving.
    const std::int64_t lo = a - w + 1, hiX = W - 1 + a, hiY = H - 1 + a;
    // entered: the walk has reached the box in that coordinate (false, then true);
    // staying: it has not left it yet (true, then false).
    auto inside = [&](std::int64_t i, bool x, bool staying) {
        const auto [px, py] = point(i);
        const std::int64_t v = x ? px : py, s = x ? sx : sy, hi = x ? hiX : hiY;
        return staying ? (s > 0 ? v <= hi : v >= lo) : (s > 0 ? v >= lo : v <= hi);
    };
    // Binary search over [0, n) for the first i where pred holds, given pred is false and then
    // true; it returns n when pred never holds. lastTrue therefore returns -1 when pred never
    // holds.
    auto firstTrue = [&](auto pred) {
        std::int64_t l = 0, h = n;
        while (l < h) {
            const std::int64_t m = l + (h - l) / 2;
            if (pred(m))
                h = m;
            else
                l = m + 1;
        }
        return l;
    };
    auto lastTrue = [&](auto pred) { return firstTrue([&](std::int64_t i) { return !pred(i); }) - 1; };
    // Both searches stop short of point n, so the end point is never drawn.
    const std::int64_t k0 = std::max(firstTrue([&](std::int64_t i) { return inside(i, true, false); }),
                                     firstTrue([&](std::int64_t i) { return inside(i, false, false); }));
    const std::int64_t k1 = std::min(lastTrue([&](std::int64_t i) { return inside(i, true, true); }),
                                     lastTrue([&](std::int64_t i) { return inside(i, false, true); }));
    // No point's square reaches the picture, so nothing is drawn, marked or repainted.
    if (k1 < k0)
        return;
    // Walking in the order of rising y, each row takes the squares of the points with y
    // in [row + a - w + 1, row + a]: consecutive points, whose squares join into one run.
    std::vector<std::pair<std::int64_t, std::int64_t>> pts;
    pts.reserve(static_cast<std::size_t>(k1 - k0 + 1));
    for (std::int64_t i = k0; i <= k1; ++i)
        pts.push_back(point(i));
    // For a line drawn upward, reversing puts the points in rising y, which the row sweep below
    // needs.
    if (sy < 0)
        std::reverse(pts.begin(), pts.end());
    const std::uint32_t colour = pixelFromRgb(foreColor_);
    // The rows run from the top of the first point's square to the bottom of the last one's,
    // clipped to the picture.
    const std::int64_t rowFirst = std::max<std::int64_t>(0, pts.front().second - a);
    const std::int64_t rowLast = std::min<std::int64_t>(H - 1, pts.back().second - a + w - 1);
    std::size_t first = 0, last = 0; // points [first, last) cover the row
    std::int64_t left = W, right = -1, top = H, bottom = -1;
    // first and last only move forward, so the sweep is linear in rows plus points. x is monotonic
    // along the points, so the first and last points of a row's run give its x extent.
    for (std::int64_t row = rowFirst; row <= rowLast; ++row) {
        while (last < pts.size() && pts[last].second <= row + a)
            ++last;
        while (first < last && pts[first].second < row + a - w + 1)
            ++first;
        if (first >= last)
            continue;
        // Example: with w 1 (a 0), row 1 holding points (3, 1) and (4, 1) gives xa 3 and xb 5, so
        // pixels 3 and 4 are filled.
        const std::int64_t xa = std::min(pts[first].first, pts[last - 1].first) - a;
        const std::int64_t xb = std::max(pts[first].first, pts[last - 1].first) - a + w;
        const std::int64_t l = std::max<std::int64_t>(xa, 0), r = std::min(xb, W);
        if (r <= l)
            continue;
        auto* line = reinterpret_cast<std::uint32_t*>(img.scanLine(static_cast<int>(row)));
        std::fill(line + l, line + r, colour);
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, row);
        bottom = std::max(bottom, row + 1);
    }
    // Only the rows and columns actually filled are marked.
    if (right > left)
        markDirty(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                  static_cast<int>(bottom));
    changed();
}

// y is the top of the text, so the baseline sits ascent pixels lower. The last argument is not
// used.
void Surface::DrawText(std::int32_t x, std::int32_t y, const QString& text, bool /*bCurrentPosition*/) {
    QImage& img = this->img();
    const QPoint o = origin();
    const std::int64_t tx = std::int64_t{x} - o.x(), ty = std::int64_t{y} - o.y();
    // No text reaches the picture from a billion pixels away.
    if (std::llabs(tx) > (1 << 30) || std::llabs(ty) > (1 << 30))
        return;
    QPainter p(&img);
    p.setFont(font_);
    p.setPen(QColor::fromRgb(pixelFromRgb(foreColor_)));
    const QFontMetrics fm(font_, &img);
    // The bound above keeps these int casts in range, ascent included.
    const QPoint at(static_cast<int>(tx), static_cast<int>(ty) + fm.ascent());
    p.drawText(at, text);
    p.end();
    // The font's bounding box is grown by 4 pixels on each side before marking.
    const QRect r = fm.boundingRect(text).translated(at).adjusted(-4, -4, 4, 4);
    // QRect's right() and bottom() are inclusive, hence the +1 for markDirty's exclusive ends.
    markDirty(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    changed();
}

void Surface::SetFont(const QFont& font) {
    font_ = font;
}

// The fill style and colours are only stored and apply from the next drawing call; only style 0
// makes DrawBox fill.
void Surface::SetFillStyle(std::int32_t style) {
    fillStyle_ = style;
}
void Surface::SetFillColor(std::int32_t rgb) {
    fillColor_ = rgb;
}
void Surface::SetForeColor(std::int32_t rgb) {
    foreColor_ = rgb;
}
void Surface::SetDrawWidth(std::int32_t width) {
    // A width outside 1..kMaxDrawWidth raises and leaves the old width in place.
    if (width < 1 || width > kMaxDrawWidth)
        fail(ddErrInvalidParams,
             QStringLiteral("SetDrawWidth: the width must be 1 to %1").arg(kMaxDrawWidth));
    drawWidth_ = width;
}

std::int32_t Surface::pixelRgb(std::int32_t x, std::int32_t y) {
    QImage& img = this->img();
    const QPoint o = origin();
    const std::int64_t px = std::int64_t{x} - o.x(), py = std::int64_t{y} - o.y();
    // A point outside the picture, after subtracting the origin, returns -1.
    if (px < 0 || py < 0 || px >= img.width() || py >= img.height())
        return -1;
    return rgbFromPixel(reinterpret_cast<const std::uint32_t*>(img.constScanLine(static_cast<int>(py)))[px]);
}

// ------------------------------------------------------------------ DirectDraw7

void DirectDraw7::SetCooperativeLevel(SurfaceWidget* window, std::int32_t flags) {
    // Only the normal level with a window is accepted; that window becomes the target of primary
    // surfaces.
    if (!window)
        fail(ddErrInvalidParams, QStringLiteral("SetCooperativeLevel: no window"));
    if (flags != DDSCL_NORMAL)
        fail(ddErrInvalidParams, QStringLiteral("SetCooperativeLevel: only the normal level is supported"));
    window_ = window;
}

namespace {

// An off-screen surface of the described size, its pixels black or, asked so, not set.
template <typename... Pixels> std::shared_ptr<Surface> offscreen(const SurfaceDesc& desc, Pixels... pixels) {
    // Width and height must both be flagged and at least 1. The size check comes before
    // allocation, and a null image after it also raises out of memory. Passing Surface::Unset
    // skips the black fill.
    if (!(desc.flags & DDSD_WIDTH) || !(desc.flags & DDSD_HEIGHT) || desc.width < 1 || desc.height < 1)
        fail(ddErrInvalidParams, QStringLiteral("CreateSurface: invalid surface size"));
    checkSurfaceSize(desc.width, desc.height);
    auto s = std::make_shared<Surface>(desc.width, desc.height, pixels...);
    if (s->constImage().isNull())
        fail(vb::errOutOfMemory, QStringLiteral("CreateSurface: out of memory"));
    return s;
}

} // namespace

std::shared_ptr<Surface> DirectDraw7::CreateSurface(const SurfaceDesc& desc) {
    // A primary surface needs SetCooperativeLevel first. Each call makes a new Surface over the
    // same widget's backing.
    if ((desc.flags & DDSD_CAPS) && (desc.caps & DDSCAPS_PRIMARYSURFACE)) {
        if (!window_)
            fail(ddErrInvalidParams, QStringLiteral("CreateSurface: no cooperative level set"));
        return std::make_shared<Surface>(window_);
    }
    return offscreen(desc);
}

std::shared_ptr<Surface> DirectDraw7::CreateSurface(const SurfaceDesc& desc, Surface::Unset) {
    // A primary surface has no pixels of its own to leave unset, so the request goes the normal
    // way.
    if ((desc.flags & DDSD_CAPS) && (desc.caps & DDSCAPS_PRIMARYSURFACE))
        return CreateSurface(desc);
    return offscreen(desc, Surface::Unset{});
}

namespace {

// The pictures read so far, as surfaces hold them. A screen that is built again and
// again (the planet screen at every location of the computer's turn) loads the same
// files each time, some hundred of them a build: a file is read again only when it
// changed on disk, and looked at on disk at most once a second.
struct DecodedPicture {
    files::FileStamp stamp;
    QImage image;
    QElapsedTimer looked;
};

// Within a second of the last look, the cached image is returned without touching the disk. After
// that the stamp decides: a missing file drops its entry and raises, an unchanged stamp only
// restarts the timer, and a changed or new file is decoded again. A file that fails to decode is
// dropped and raises.
QImage readPicture(const QString& native) {
    static std::unordered_map<QString, DecodedPicture> pictures;
    auto it = pictures.find(native);
    if (it != pictures.end() && it->second.looked.isValid() && it->second.looked.elapsed() < 1000)
        return it->second.image;
    const auto stamp = files::FileStamp::of(native);
    if (!stamp) {
        if (it != pictures.end())
            pictures.erase(it);
        fail(ddErrFileNotFound, QStringLiteral("CreateSurfaceFromFile: file not found: ") + native);
    }
    if (it != pictures.end() && it->second.stamp == *stamp) {
        it->second.looked.start();
        return it->second.image;
    }
    QImageReader reader(native);
    QImage pic = reader.read();
    if (pic.isNull()) {
        pictures.erase(native);
        fail(ddErrInvalidPicture, QStringLiteral("CreateSurfaceFromFile: not a picture: ") + native);
    }
    // Stored as 32-bit RGB, the layout the blits index directly.
    pic = pic.convertToFormat(QImage::Format_RGB32);
    DecodedPicture& entry = pictures[native];
    entry = DecodedPicture{*stamp, pic, {}};
    entry.looked.start();
    return pic;
}

} // namespace

// A width or height flagged in desc overrides the picture's, and either may be given alone. An
// equal size uses the decoded picture as it is; another size stretches it into a new black surface
// with an unkeyed blit. Example: a 100x50 picture with width 200 flagged gives a 200x50 surface
// with each source column doubled.
std::shared_ptr<Surface> DirectDraw7::CreateSurfaceFromFile(const QString& path, const SurfaceDesc& desc) {
    const QImage pic = readPicture(vb::NativePath(path));
    const int w = ((desc.flags & DDSD_WIDTH) && desc.width > 0) ? desc.width : pic.width();
    const int h = ((desc.flags & DDSD_HEIGHT) && desc.height > 0) ? desc.height : pic.height();
    checkSurfaceSize(w, h);
    if (pic.size() == QSize(w, h))
        return std::make_shared<Surface>(pic);
    // Another size than asked: stretched to the described size.
    auto s = std::make_shared<Surface>(w, h);
    Surface file(pic);
    s->Blt(Rect{0, 0, w, h}, &file, Rect{0, 0, pic.width(), pic.height()}, DDBLT_WAIT);
    return s;
}

// --------------------------------------------------------------------- DirectX7

std::shared_ptr<DirectDraw7> DirectX7::DirectDrawCreate(const QString& driver) {
    // Only the default driver, the empty name, is accepted.
    if (!driver.isEmpty())
        fail(ddErrInvalidParams, QStringLiteral("DirectDrawCreate: only the default display is available"));
    return std::make_shared<DirectDraw7>();
}

// The widget's rectangle in global coordinates, right and bottom exclusive; this is the same space
// screenOrigin gives primary surfaces.
Rect DirectX7::GetWindowRect(const QWidget* window) {
    if (!window)
        fail(ddErrInvalidParams, QStringLiteral("GetWindowRect: no window"));
    const QPoint o = window->mapToGlobal(QPoint(0, 0));
    return Rect{o.x(), o.y(), o.x() + window->width(), o.y() + window->height()};
}

} // namespace ddraw
