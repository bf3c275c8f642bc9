// Surfaces at the edges: lines, boxes and blits between coordinates at the ends of a
// Long, pens of every width, surfaces larger than the platform's memory.
#include "platform/ddraw/ddraw.h"
#include "platform/vb/error.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <set>

using namespace ddraw;

namespace {

constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

class DDrawLimits : public ::testing::Test {
protected:
    void SetUp() override { dd = dx.DirectDrawCreate(QString()); }
    // Starts black, so lit() counts only what the test itself draws in white.
    std::shared_ptr<Surface> surface(int w, int h) {
        auto s = dd->CreateSurface(
            SurfaceDesc{DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH, DDSCAPS_OFFSCREENPLAIN, h, w});
        s->SetFillColor(0);
        s->SetForeColor(0);
        s->DrawBox(0, 0, w, h);
        return s;
    }
    // Collects the exact-white pixels, so two drawings can be compared as sets.
    std::set<std::pair<int, int>> lit(Surface& s) {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (s.pixelRgb(x, y) == kWhite)
                    out.insert({x, y});
        return out;
    }
    DirectX7 dx;
    std::shared_ptr<DirectDraw7> dd;
};

// The pixels of a line as the step-by-step walk plots them: a square of the pen's
// width around every point but the last.
std::set<std::pair<int, int>> walked(int x0, int y0, int x1, int y1, int w, int W, int H) {
    std::set<std::pair<int, int>> out;
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // dy is negative, so err weighs the two steps against each other. A step in both x and y makes
    // a diagonal move.
    int err = dx + dy;
    // The walk stops on arriving at the end point, so the end point is never plotted and a
    // zero-length line plots nothing.
    while (!(x0 == x1 && y0 == y1)) {
        // The square starts (w−1)/2 before the point. For w = 4 that is 1, covering y0−1..y0+2, so
        // even widths reach one further on the high side.
        for (int y = y0 - (w - 1) / 2; y < y0 - (w - 1) / 2 + w; ++y)
            for (int x = x0 - (w - 1) / 2; x < x0 - (w - 1) / 2 + w; ++x)
                if (x >= 0 && y >= 0 && x < W && y < H)
                    out.insert({x, y});
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return out;
}

} // namespace

TEST_F(DDrawLimits, LinesTouchTheSamePixelsAsTheWalk) {
    // A fixed seed makes the 400 cases the same on every run.
    std::mt19937 rng(12);
    // Coordinates from -60 to 90 around a 40×30 surface make many lines start, end or run entirely
    // off it.
    std::uniform_int_distribution<int> coord(-60, 90), width(1, 9);
    for (int k = 0; k < 400; ++k) {
        const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng), w = width(rng);
        SCOPED_TRACE(::testing::Message() << x0 << "," << y0 << " to " << x1 << "," << y1 << " width " << w);
        auto s = surface(40, 30);
        s->SetForeColor(kWhite);
        s->SetDrawWidth(w);
        s->DrawLine(x0, y0, x1, y1);
        ASSERT_EQ(lit(*s), walked(x0, y0, x1, y1, w, 40, 30));
    }
}

TEST_F(DDrawLimits, LinesBetweenTheEndsOfALongCostNoMoreThanTheirPictureShows) {
    auto s = surface(20, 10);
    s->SetForeColor(kWhite);
    // The slope is exactly 1, so the line runs through (0,0) to (9,9) and leaves (10,9) dark.
    s->DrawLine(kMin, kMin, kMax, kMax); // the diagonal through (0, 0)
    EXPECT_EQ(s->pixelRgb(0, 0), kWhite);
    EXPECT_EQ(s->pixelRgb(9, 9), kWhite);
    EXPECT_EQ(s->pixelRgb(10, 9), 0);
    s->SetDrawWidth(Surface::kMaxDrawWidth);
    s->DrawLine(kMax, 5, kMax - 100000, 5); // far to the right: nothing
    EXPECT_EQ(s->pixelRgb(19, 5), 0);
    // The widest pen's square around row 5 reaches every row of the 10-high surface, so all 20 ×
    // 10 = 200 pixels light.
    s->DrawLine(kMin, 5, kMax, 5); // the widest pen covers all
    EXPECT_EQ(lit(*s).size(), 200u);
    EXPECT_THROW(s->SetDrawWidth(Surface::kMaxDrawWidth + 1), vb::Error);
}

TEST_F(DDrawLimits, BoxesAndBlitsReachingTheEndsOfALong) {
    auto s = surface(8, 8);
    s->SetFillColor(kWhite);
    // The border lies at the ends of the range, off the surface, so only the white fill shows and
    // all 64 pixels light.
    s->DrawBox(kMin, kMin, kMax, kMax);
    EXPECT_EQ(lit(*s).size(), 64u);

    auto src = surface(2, 2);
    src->SetFillColor(0x0000FF);
    src->SetForeColor(0x0000FF);
    src->DrawBox(1, 1, 2, 2);
    auto d = surface(8, 8);
    // Stretched over the whole range of a Long, the picture's pixels fall on the
    // source's second row and column.
    d->Blt(Rect{kMin, kMin, kMax, kMax}, src.get(), Rect{0, 0, 2, 2}, DDBLT_WAIT);
    EXPECT_EQ(d->pixelRgb(0, 0), 0x0000FF);
    EXPECT_EQ(d->pixelRgb(7, 7), 0x0000FF);
    // These blits and the text lie far off the surface or span the whole range; they must neither
    // fault nor touch the surface.
    d->BltFast(kMax - 1, kMax - 1, src.get(), Rect{0, 0, 2, 2}, 0);
    d->BltFast(0, 0, src.get(), Rect{kMin, kMin, kMax, kMax}, 0);
    d->Blt(Rect{0, 0, 8, 8}, src.get(), Rect{kMin, 0, kMax, 2}, DDBLT_WAIT);
    d->DrawText(kMax, kMin, QStringLiteral("far"), false);
    // Reading far outside the surface gives -1.
    EXPECT_EQ(d->pixelRgb(kMax, kMax), -1);
}

TEST_F(DDrawLimits, SurfacesBeyondThePlatformsMemoryRaiseOutOfMemory) {
    // Each size must raise errOutOfMemory. kMax × 1 is refused for its width alone.
    for (auto [w, h] : {std::pair{100000, 100000}, std::pair{kMax, 1}, std::pair{8193, 8193}}) {
        try {
            dd->CreateSurface(
                SurfaceDesc{DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH, DDSCAPS_OFFSCREENPLAIN, h, w});
            ADD_FAILURE() << w << " x " << h;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::errOutOfMemory);
        }
    }
}
