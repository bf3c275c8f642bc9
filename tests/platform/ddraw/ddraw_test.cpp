/*
 * Exercises the ddraw surface layer with Google Test. A fixture makes a fresh DirectDraw7 from a
 * DirectX7 before each test, and helpers create plain offscreen surfaces and flood them with one
 * colour. Each test then draws or blits and reads the result back through pixelRgb or the window's
 * backing image. Colours travel as packed red + 256·green + 65536·blue values, converted to and
 * from 32-bit pixels by pixelFromRgb and rgbFromPixel. The tests pin down exclusive right and
 * bottom edges, colour-key rules, stretching and clipping, screen coordinates on the primary
 * surface, loading from files, and dirty-rectangle tracking.
 */
#include "platform/ddraw/ddraw.h"
#include "platform/vb/error.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ddraw;

namespace {

// Red sits in the low byte and blue in the third, so RGB(1, 2, 3) = 1 + 512 + 196608 = 197121. Its
// pixel form 0xFF010203 holds the bytes the other way round, with red high.
constexpr std::int32_t RGB(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

// SurfaceDesc takes height before width, so the arguments are passed as h, w.
std::shared_ptr<Surface> offscreen(DirectDraw7& dd, int w, int h) {
    return dd.CreateSurface(SurfaceDesc{DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH, DDSCAPS_OFFSCREENPLAIN, h, w});
}

// Both colours are set so the outline matches the interior. The box ends at width and height
// because DrawBox leaves out its right and bottom edges, as the next tests show.
void fill(Surface& s, std::int32_t rgb) {
    s.SetFillColor(rgb);
    s.SetForeColor(rgb);
    s.DrawBox(0, 0, s.width(), s.height());
}

class DDraw : public ::testing::Test {
protected:
    // Runs before every test, so no surface or cooperative level carries over from one test to the
    // next.
    void SetUp() override { dd = dx.DirectDrawCreate(QString()); }
    DirectX7 dx;
    std::shared_ptr<DirectDraw7> dd;
};

} // namespace

TEST_F(DDraw, ColoursCrossAsRgbLongsAndKeysAsPixelOrder) {
    EXPECT_EQ(pixelFromRgb(RGB(255, 0, 0)), 0xFFFF0000u);
    EXPECT_EQ(pixelFromRgb(RGB(1, 2, 3)), 0xFF010203u);
    EXPECT_EQ(rgbFromPixel(0xFF010203u), RGB(1, 2, 3));
    auto s = offscreen(*dd, 4, 4);
    fill(*s, RGB(10, 20, 30));
    EXPECT_EQ(s->pixelRgb(3, 3), RGB(10, 20, 30));
    // x = 4 is one column past a 4-wide surface; reading there gives -1 rather than raising.
    EXPECT_EQ(s->pixelRgb(4, 0), -1);
}

TEST_F(DDraw, DrawBoxIsRightAndBottomExclusiveWithOutlineInForeColour) {
    auto s = offscreen(*dd, 10, 10);
    fill(*s, 0);
    s->SetFillColor(RGB(0, 255, 0));
    s->SetForeColor(RGB(255, 0, 0));
    // The box covers x 2..5 and y 2..4, with its border in the fore colour and its inside in the
    // fill colour. So (5,4) is red, while (6,3) and (3,5) keep the black background.
    s->DrawBox(2, 2, 6, 5);
    EXPECT_EQ(s->pixelRgb(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(s->pixelRgb(5, 4), RGB(255, 0, 0));
    EXPECT_EQ(s->pixelRgb(3, 3), RGB(0, 255, 0));
    EXPECT_EQ(s->pixelRgb(6, 3), 0);
    EXPECT_EQ(s->pixelRgb(3, 5), 0);
    fill(*s, 0);
    s->SetFillStyle(1); // transparent fill: outline only
    s->SetForeColor(RGB(0, 0, 255));
    s->DrawBox(0, 0, 5, 5);
    // With the transparent fill the inside keeps its black, and only the border column x = 4 of
    // the 0..5 box turns blue.
    EXPECT_EQ(s->pixelRgb(2, 2), 0);
    EXPECT_EQ(s->pixelRgb(4, 2), RGB(0, 0, 255));
}

TEST_F(DDraw, DrawLineLeavesOutItsEndPointAndHonoursWidth) {
    auto s = offscreen(*dd, 10, 10);
    fill(*s, 0);
    s->SetForeColor(RGB(255, 255, 255));
    // Only (1,1) is plotted, because the end point is left out. Likewise the line from x 0 to 9
    // lights x 0..8.
    s->DrawLine(1, 1, 2, 2);
    EXPECT_EQ(s->pixelRgb(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(s->pixelRgb(2, 2), 0);
    s->DrawLine(0, 5, 9, 5);
    EXPECT_EQ(s->pixelRgb(0, 5), RGB(255, 255, 255));
    EXPECT_EQ(s->pixelRgb(8, 5), RGB(255, 255, 255));
    EXPECT_EQ(s->pixelRgb(9, 5), 0);
    EXPECT_EQ(s->GetDrawWidth(), 1);
    s->SetDrawWidth(3);
    EXPECT_EQ(s->GetDrawWidth(), 3);
    // A width-3 pen centres on the line, so the line along x = 5 also lights x = 4 and x = 6.
    s->DrawLine(5, 0, 5, 3);
    EXPECT_EQ(s->pixelRgb(4, 1), RGB(255, 255, 255));
    EXPECT_EQ(s->pixelRgb(6, 1), RGB(255, 255, 255));
    // A width of zero is refused with a run-time error.
    EXPECT_THROW(s->SetDrawWidth(0), vb::Error);
}

TEST_F(DDraw, BltFastWithAndWithoutSourceColourKey) {
    auto src = offscreen(*dd, 4, 4);
    fill(*src, RGB(200, 200, 200));
    src->SetFillColor(RGB(255, 0, 0));
    src->SetForeColor(RGB(255, 0, 0));
    // This leaves a 2×2 red square at (1..2, 1..2) inside the grey 4×4 picture.
    src->DrawBox(1, 1, 3, 3);
    src->SetColorKey(DDCKEY_SRCBLT, ColorKey{RGB(200, 200, 200), RGB(200, 200, 200)}); // grey is symmetric
    auto dst = offscreen(*dd, 8, 8);
    fill(*dst, RGB(0, 0, 255));
    // Placed at (2,2), source (1,1) lands on (3,3) and source (2,2) on (4,4). The grey corners
    // (0,0) and (3,3) are the key, so (2,2) and (5,5) keep their blue.
    dst->BltFast(2, 2, src.get(), Rect{0, 0, 4, 4}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    EXPECT_EQ(dst->pixelRgb(2, 2), RGB(0, 0, 255)) << "key pixel left untouched";
    EXPECT_EQ(dst->pixelRgb(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(dst->pixelRgb(4, 4), RGB(255, 0, 0));
    EXPECT_EQ(dst->pixelRgb(5, 5), RGB(0, 0, 255));
    dst->BltFast(2, 2, src.get(), Rect{0, 0, 4, 4}, DDBLTFAST_WAIT);
    EXPECT_EQ(dst->pixelRgb(2, 2), RGB(200, 200, 200));
    // Clipped at the edges, no fault.
    dst->BltFast(6, -2, src.get(), Rect{0, 0, 4, 4}, DDBLTFAST_WAIT);
    // Source column 1, row 2 lands on (6 + 1, -2 + 2) = (7,0), and that source pixel is red. The
    // rows above y = 0 are dropped.
    EXPECT_EQ(dst->pixelRgb(7, 0), RGB(255, 0, 0));
}

TEST_F(DDraw, ColourKeyIsInExchangedOrder) {
    auto src = offscreen(*dd, 2, 1);
    src->SetFillColor(RGB(255, 0, 0));
    src->SetForeColor(RGB(255, 0, 0));
    src->DrawBox(0, 0, 1, 1);
    src->SetFillColor(RGB(0, 0, 255));
    src->SetForeColor(RGB(0, 0, 255));
    src->DrawBox(1, 0, 2, 1);
    // RGB(0, 0, 255) written as a key: blue, green, red exchanged means pure red.
    src->SetColorKey(DDCKEY_SRCBLT, ColorKey{RGB(0, 0, 255), RGB(0, 0, 255)});
    auto dst = offscreen(*dd, 2, 1);
    fill(*dst, 0);
    // Source pixel 0 is red and matches the exchanged key, so it is skipped and (0,0) stays black,
    // while the blue pixel 1 is copied. No WAIT flag is needed here.
    dst->BltFast(0, 0, src.get(), Rect{0, 0, 2, 1}, DDBLTFAST_SRCCOLORKEY);
    EXPECT_EQ(dst->pixelRgb(0, 0), 0);
    EXPECT_EQ(dst->pixelRgb(1, 0), RGB(0, 0, 255));
}

TEST_F(DDraw, BltStretchesAndShrinks) {
    auto src = offscreen(*dd, 2, 2);
    fill(*src, RGB(10, 10, 10));
    src->SetFillColor(RGB(90, 90, 90));
    src->SetForeColor(RGB(90, 90, 90));
    src->DrawBox(1, 1, 2, 2);
    auto dst = offscreen(*dd, 8, 8);
    fill(*dst, 0);
    // Scaling 2×2 to 8×8 turns each source pixel into a 4×4 block. (3,3) and (7,3) fall in blocks
    // from source pixels holding 10, and (4,4) and (7,7) in the block from (1,1), which holds 90.
    dst->Blt(Rect{0, 0, 8, 8}, src.get(), Rect{0, 0, 2, 2}, DDBLT_WAIT);
    EXPECT_EQ(dst->pixelRgb(3, 3), RGB(10, 10, 10));
    EXPECT_EQ(dst->pixelRgb(4, 4), RGB(90, 90, 90));
    EXPECT_EQ(dst->pixelRgb(7, 3), RGB(10, 10, 10));
    EXPECT_EQ(dst->pixelRgb(7, 7), RGB(90, 90, 90));
    auto small = offscreen(*dd, 2, 2);
    // Shrinking 8×8 back to 2×2 takes one pixel from each 4×4 block, which gives back the two
    // colours.
    small->Blt(Rect{0, 0, 2, 2}, dst.get(), Rect{0, 0, 8, 8}, DDBLT_WAIT);
    EXPECT_EQ(small->pixelRgb(0, 0), RGB(10, 10, 10));
    EXPECT_EQ(small->pixelRgb(1, 1), RGB(90, 90, 90));
    // Stretching with a colour key keeps the destination where the key is.
    src->SetColorKey(DDCKEY_SRCBLT, ColorKey{RGB(10, 10, 10), RGB(10, 10, 10)});
    fill(*dst, RGB(0, 255, 0));
    // Destination pixels whose source is the key colour 10 keep the green. (0,0) comes from source
    // (0,0), and (6,6) from source (1,1), which holds 90.
    dst->Blt(Rect{0, 0, 8, 8}, src.get(), Rect{0, 0, 2, 2}, DDBLT_WAIT | DDBLT_KEYSRC);
    EXPECT_EQ(dst->pixelRgb(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(dst->pixelRgb(6, 6), RGB(90, 90, 90));
}

TEST_F(DDraw, PrimaryIsTheWindowsBackingImageInScreenCoordinates) {
    SurfaceWidget w;
    w.setGeometry(100, 50, 40, 30);
    // A primary surface needs a window from SetCooperativeLevel first; without one, creating it
    // raises.
    EXPECT_THROW(dd->CreateSurface(SurfaceDesc{DDSD_CAPS, DDSCAPS_PRIMARYSURFACE, 0, 0}), vb::Error);
    dd->SetCooperativeLevel(&w, DDSCL_NORMAL);
    auto primary = dd->CreateSurface(SurfaceDesc{DDSD_CAPS, DDSCAPS_PRIMARYSURFACE, 0, 0});
    ASSERT_TRUE(primary->isPrimary());
    const Rect r = dx.GetWindowRect(&w);
    EXPECT_EQ(r.width(), 40);
    EXPECT_EQ(r.height(), 30);
    auto src = offscreen(*dd, 5, 5);
    fill(*src, RGB(1, 2, 3));
    // The primary takes screen coordinates, so offsetting by the window rectangle's corner lands
    // the picture at (10,20) of the backing image.
    primary->BltFast(r.left + 10, r.top + 20, src.get(), Rect{0, 0, 5, 5}, DDBLTFAST_WAIT);
    const QImage& img = w.backing();
    ASSERT_EQ(img.size(), QSize(40, 30));
    EXPECT_EQ(rgbFromPixel(img.pixel(10, 20)), RGB(1, 2, 3));
    // The column just left of the blit shows the backing image still black there.
    EXPECT_EQ(rgbFromPixel(img.pixel(9, 20)), 0);
    primary->SetFillColor(RGB(9, 9, 9));
    primary->SetForeColor(RGB(9, 9, 9));
    primary->DrawBox(r.left, r.top, r.left + 2, r.top + 2);
    EXPECT_EQ(rgbFromPixel(img.pixel(1, 1)), RGB(9, 9, 9));
    // pixelRgb on the primary also reads in screen coordinates.
    EXPECT_EQ(primary->pixelRgb(r.left + 1, r.top + 1), RGB(9, 9, 9));
}

TEST_F(DDraw, DrawTextUsesFontAndForeColour) {
    auto s = offscreen(*dd, 80, 30);
    fill(*s, 0);
    QFont f("Arial");
    f.setPointSize(12);
    s->SetFont(f);
    EXPECT_EQ(s->GetFont().pointSize(), 12);
    s->SetForeColor(RGB(255, 255, 0));
    s->DrawText(5, 5, QStringLiteral("HH"), false);
    // minY starts above any row of the 30-high surface, so any lit pixel lowers it.
    int lit = 0, minY = 100;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            if (s->pixelRgb(x, y) != 0) {
                ++lit;
                minY = std::min(minY, y);
                EXPECT_LE(s->pixelRgb(x, y) & 0xFF, 255);
            }
    EXPECT_GT(lit, 10);
    // No pixel lies above y = 5, so (5,5) is the text's top-left corner rather than its baseline.
    EXPECT_GE(minY, 5) << "text hangs below its top-left point";
}

TEST_F(DDraw, SurfaceFromFileStretchesToTheDescribedSizeAndFailsAsRunTimeError) {
    QTemporaryDir dir;
    QImage pic(2, 2, QImage::Format_RGB32);
    pic.fill(0xFF102030u);
    pic.setPixel(1, 1, 0xFFFFFFFFu);
    const QString file = dir.path() + "/p.bmp";
    ASSERT_TRUE(pic.save(file));
    // The 2×2 file is stretched to 4×4, so its white pixel (1,1) covers (2..3, 2..3), including
    // (3,3).
    auto s = dd->CreateSurfaceFromFile(file, SurfaceDesc{7, DDSCAPS_OFFSCREENPLAIN, 4, 4});
    EXPECT_EQ(s->width(), 4);
    EXPECT_EQ(s->pixelRgb(0, 0), rgbFromPixel(0xFF102030u));
    EXPECT_EQ(s->pixelRgb(3, 3), RGB(255, 255, 255));
    auto own = dd->CreateSurfaceFromFile(file, SurfaceDesc{7, DDSCAPS_OFFSCREENPLAIN, 0, 0});
    EXPECT_EQ(own->width(), 2) << "a size of 0 takes the file's own";
    try {
        // A missing file raises vb::Error number 53.
        dd->CreateSurfaceFromFile(dir.path() + "/missing.bmp", SurfaceDesc{7, 0x40, 4, 4});
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 53);
    }
    QFile junk(dir.path() + "/junk.bmp");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // A file whose contents are no picture also raises.
    EXPECT_THROW(dd->CreateSurfaceFromFile(junk.fileName(), SurfaceDesc{7, 0x40, 4, 4}), vb::Error);
    // Unlike loading a file, CreateSurface refuses a zero height.
    EXPECT_THROW(dd->CreateSurface(SurfaceDesc{7, 0x40, 0, 4}), vb::Error);
    // DirectDrawCreate accepts only the name the fixture uses; "other" raises.
    EXPECT_THROW(dx.DirectDrawCreate(QStringLiteral("other")), vb::Error);
}

TEST_F(DDraw, BltOverEqualsTheTwoBlitsItStandsFor) {
    auto lower = offscreen(*dd, 40, 30);
    auto upper = offscreen(*dd, 40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Every lower pixel differs with x and y, so any misplaced or skipped pixel changes
            // the result.
            lower->image().setPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x * 5 + y * 700));
            // Every third diagonal gets 0xC8C8C8, the key colour 200,200,200, which reads the same
            // in either byte order. The other pixels vary with x·y.
            upper->image().setPixel(
                x, y, (x + y) % 3 == 0 ? 0xFFC8C8C8u : 0xFF000000u | static_cast<std::uint32_t>(x * y));
        }
    upper->SetColorKey(DDCKEY_SRCBLT, ColorKey{RGB(200, 200, 200), RGB(200, 200, 200)});
    const std::vector<std::pair<Rect, Rect>> cases = {
        {{0, 0, 40, 30}, {0, 0, 40, 30}},     // unscaled
        {{5, 3, 85, 63}, {0, 0, 40, 30}},     // twice the size, clipped at the right and bottom
        {{0, 0, 10, 7}, {0, 0, 40, 30}},      // a quarter
        {{-5, -5, 20, 20}, {-10, 0, 15, 25}}, // partly outside both
        {{2, 2, 60, 50}, {30, 20, 45, 35}},   // a source running off the layers
    };
    for (const auto& [d, s] : cases) {
        auto once = offscreen(*dd, 64, 48);
        auto twice = offscreen(*dd, 64, 48);
        // Both targets start alike, so any pixel the blits leave alone compares equal.
        fill(*once, RGB(1, 1, 1));
        fill(*twice, RGB(1, 1, 1));
        once->BltOver(d, lower.get(), upper.get(), s);
        twice->Blt(d, lower.get(), s, DDBLT_WAIT);
        twice->Blt(d, upper.get(), s, DDBLT_WAIT | DDBLT_KEYSRC);
        // The whole image is compared, so BltOver must match the two blits in clipping, scaling
        // and keying alike.
        EXPECT_EQ(once->constImage(), twice->constImage())
            << d.left << "," << d.top << " " << d.right << "," << d.bottom;
    }
}

TEST_F(DDraw, SurfacesCollectWhatTheyTouched) {
    auto s = offscreen(*dd, 100, 80);
    // A new surface reports its whole area once; takeDirty empties the list, so the second call
    // returns nothing.
    auto all = s->takeDirty();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], (Rect{0, 0, 100, 80})) << "a new surface is all new";
    EXPECT_TRUE(s->takeDirty().empty());
    auto pic = offscreen(*dd, 10, 10);
    // The 10-wide picture at x = 95 is clipped to the 100-wide surface, giving {95,5,100,15}.
    s->BltFast(95, 5, pic.get(), Rect{0, 0, 10, 10}, DDBLTFAST_WAIT);
    s->DrawBox(20, 30, 25, 40);
    s->SetDrawWidth(1);
    s->DrawLine(50, 50, 60, 50);
    // One rectangle is recorded per drawing call, in the order of the calls.
    const auto parts = s->takeDirty();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], (Rect{95, 5, 100, 15})) << "clipped to the surface";
    EXPECT_EQ(parts[1], (Rect{20, 30, 25, 40}));
    // Only the line's span is checked; its rectangle may be wider because of the pen.
    EXPECT_LE(parts[2].left, 50);
    EXPECT_GE(parts[2].right, 60);
    s->DrawText(10, 10, "Hi", false);
    EXPECT_EQ(s->takeDirty().size(), 1u);
    s->pixelRgb(1, 1);
    (void)s->constImage();
    EXPECT_TRUE(s->takeDirty().empty()) << "reading changes nothing";
    auto unset = dd->CreateSurface(
        SurfaceDesc{DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH, DDSCAPS_OFFSCREENPLAIN, 20, 30}, Surface::Unset{});
    EXPECT_EQ(unset->width(), 30);
    // The Unset tag still marks every pixel as new: height 20 and width 30 give Rect{0,0,30,20}.
    EXPECT_EQ(unset->takeDirty(), (std::vector<Rect>{Rect{0, 0, 30, 20}})) << "all of it is new";
}

// Enlarging from a rectangle that reaches past the source: the destination where no
// source pixel falls keeps what it held, row by row.
TEST_F(DDraw, StretchPastTheSourceLeavesTheRestAsItWas) {
    auto src = offscreen(*dd, 4, 4);
    fill(*src, RGB(90, 90, 90));
    auto dst = offscreen(*dd, 16, 8);
    // Each row gets its own green of 30·y, so a row overwritten from elsewhere would show.
    for (int y = 0; y < 8; ++y) {
        dst->SetFillColor(RGB(0, 30 * y, 0));
        dst->SetForeColor(RGB(0, 30 * y, 0));
        dst->DrawBox(0, y, 16, y + 1);
    }
    // The source rectangle is 8 wide but only x 0..3 exists. Over 16 destination columns the scale
    // is 2, so columns 0..7 fall on the missing x -4..-1, and columns 8..15 fall on real pixels.
    dst->Blt(Rect{0, 0, 16, 8}, src.get(), Rect{-4, 0, 4, 4}, DDBLT_WAIT);
    for (int y = 0; y < 8; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(dst->pixelRgb(3, y), RGB(0, 30 * y, 0));
        EXPECT_EQ(dst->pixelRgb(12, y), RGB(90, 90, 90));
    }
}
