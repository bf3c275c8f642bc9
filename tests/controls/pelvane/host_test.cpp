// Pelvane as a host sees it: created by program identifier through the registry,
// called by dispatch identifier only (through its typed proxy), events caught by a
// recording sink, message boxes by the recorder, and the control's face read back
// pixel by pixel.
#include "controls/pelvane/PelvaneProxy.h"
#include "platform/com/control.h"
#include "platform/com/events.h"
#include "platform/com/propertybag.h"
#include "platform/com/registry.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ui/services.h"
#include "platform/win/window.h"
#include "tests/support/propertyChangeRecorder.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the heap in use (its header does not come with
// every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using vb::Variant;
using V = std::vector<Variant>;

// Packs the channels low byte first: RGB(1, 2, 3) = 1 + 512 + 196608 = 197121, and RGB(255, 0, 0)
// = 255.
constexpr std::int32_t RGB(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}
// kInit equals the default rgbTransparency checked in NewPlacementDefaults, so this colour is
// see-through on a foreground picture.
constexpr std::int32_t kInit = RGB(200, 200, 200);
constexpr std::int32_t kRed = RGB(255, 0, 0);
constexpr std::int32_t kGreen = RGB(0, 255, 0);
constexpr std::int32_t kBlue = RGB(0, 0, 255);

// Heap bytes the process holds; under AddressSanitizer its own count, which leaves
// out what it keeps back from reuse.
long long HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    // In glibc's mallinfo2, uordblks is the bytes handed out from the arenas and hblkhd the bytes
    // in separately mapped blocks, so the sum covers both kinds of allocation.
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
#endif
}

// Each test gets a fresh 1000 x 800 host, a control made through the registry, its proxy and an
// event sink; the picture directory is removed along with the fixture.
class Host : public ::testing::Test {
protected:
    void SetUp() override {
        host.setGeometry(0, 0, 1000, 800);
        // The proxy wraps the site, and the sink is advised once both exist, so every event raised
        // from here on is recorded.
        site = com::CreateControl(PelvaneProxy::progId, &host);
        pvn = PelvaneProxy(site);
        site->Advise(&sink);
        // A 400 x 300 view inside the 15-pixel bars.
        site->widget()->setGeometry(100, 50, 430, 330);
    }
    void TearDown() override {
        // Teardown runs in reverse: the sink is unadvised while the site still lives, then the
        // proxy lets go before the site does.
        site->Unadvise(&sink);
        pvn.reset();
        site.reset();
    }
    // Works like makePicture in the fixture: an inset of 8 on a 32 x 32 picture gives an inner box
    // at 8..23 in both directions, and the returned path uses backslashes.
    QString picture(const QString& name, int w, int h, std::int32_t rgb, std::int32_t inner = -1,
                    int inset = 0) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(ddraw::pixelFromRgb(rgb));
        if (inner >= 0)
            for (int y = inset; y < h - inset; ++y)
                for (int x = inset; x < w - inset; ++x)
                    img.setPixel(x, y, ddraw::pixelFromRgb(inner));
        const QString path = dir.path() + "/" + name;
        img.save(path, "BMP");
        return QString(path).replace('/', '\\');
    }
    void generate(std::int32_t w = 1280, std::int32_t h = 960, std::int32_t map = 32) {
        // Fields default to 32 pixels, so the default 1280 x 960 map is 40 x 30 fields and more
        // than fills the 400 x 300 view.
        pvn.Generate(w, h, 10, win::HandleOf(&host), map, true);
    }
    std::int32_t face(int x, int y) {
        // Reads the surface the control draws into rather than the screen, so it works with the
        // host never shown; this needs the control's widget to be a SurfaceWidget.
        return ddraw::rgbFromPixel(static_cast<ddraw::SurfaceWidget*>(site->widget())->backing().pixel(x, y));
    }
    // 15 is the default lNavBarPixelWidth; a test that changes that width would need a different
    // offset.
    std::int32_t view(int x, int y) { return face(15 + x, 15 + y); }
    // Calls the timer's tick slot directly, so each scroll or animation step happens exactly when
    // the test asks, never by wall-clock time.
    void tick() { QMetaObject::invokeMethod(site->widget()->findChild<QObject*>("tmr"), "tick"); }
    // Empty when no box has been shown.
    QString lastText() const { return rec.boxes.empty() ? QString() : rec.boxes.back().prompt; }

    ui::Recorder rec;
    QTemporaryDir dir;
    QWidget host;
    std::shared_ptr<com::ControlSite> site;
    PelvaneProxy pvn;
    com::RecordingSink sink;
};

} // namespace

// Checks names, ids, help strings and parameter counts exactly as the registered type library
// gives them, so any rename, reorder or reworded help in the interface shows up here.
TEST_F(Host, TypeLibraryPublishesTheInterfaceWordForWord) {
    const com::TypeLibrary& lib = com::LoadTypeLibrary(PelvaneProxy::progId);
    EXPECT_EQ(lib.name, "Marvendi_Pelvane");
    EXPECT_EQ(lib.helpFile, "Pelvane Help.chm");
    const com::InterfaceInfo* itf = lib.interface("_Pelvane");
    ASSERT_NE(itf, nullptr);
    ASSERT_EQ(itf->members.size(), 47u);
    EXPECT_EQ(itf->members.front().name, "DrawExistingAnimations");
    EXPECT_EQ(itf->members.back().name, "lPictureFileLoad");
    EXPECT_EQ(itf->find("Generate")->id, 0x60030025);
    EXPECT_EQ(itf->find("Generate")->params.size(), 15u);
    EXPECT_EQ(
        itf->find(0x68030007, com::MemberKind::PropertyGet)->help,
        "X-position in pixels. Determines and gives back, which map point actually is displayed in the top "
        "left corner of the map element. The point at the top left of the whole map content is always "
        "defined "
        "as (0,0). ");
    EXPECT_EQ(itf->find(0x68030007, com::MemberKind::PropertyLet)->help,
              itf->find(0x68030007, com::MemberKind::PropertyGet)->help);
    EXPECT_EQ(itf->find("AnimationDelete")->help,
              "Ends an animation in the fore- or background. Ending a foreground "
              "animation also causes the visual deletion of the animation. ");
    EXPECT_EQ(itf->find("lSpeed")->help,
              "Determines the scroll speed in pixels per second. The value must range between 2 and 100.");
    // The last parameter of AnimationGo is a parameter array, which is why calls to it pass a
    // trailing V list of numbers.
    EXPECT_TRUE(itf->find("AnimationGo")->params.back().paramArray);
    EXPECT_EQ(itf->find(0x68030002, com::MemberKind::PropertySet)->name, "fnFont");
    const com::InterfaceInfo* events = lib.interface("__Pelvane");
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->find("MouseClick")->id, 1);
    EXPECT_EQ(events->find("MouseClick")->params.size(), 6u);
    EXPECT_EQ(events->find("NoGoes")->help, "Event, that is raised, if no more moving animations (generated "
                                            "by calls of AnimationGo()) are executed.");
    ASSERT_NE(lib.enumeration("enumModus0123"), nullptr);
    EXPECT_EQ(lib.enumeration("enumModus0123")->members.back().name, "PVKVorneAndGo");
    EXPECT_EQ(lib.enumeration("enumModus")->members[2].value, 2);
    // Late binding by name works as well.
    EXPECT_EQ(site->GetIDsOfNames("lsizepercent"), 0x68030004);
}

// Reading every property straight after creation shows the defaults, and that reading them raises
// no message box.
TEST_F(Host, NewPlacementDefaults) {
    EXPECT_TRUE(pvn.bRepaint());
    EXPECT_EQ(pvn.rgbTransparency(), RGB(200, 200, 200));
    EXPECT_EQ(pvn.lNavBarPixelWidth(), 15);
    EXPECT_EQ(pvn.lSizePerCent(), 100);
    EXPECT_FALSE(pvn.bFit());
    EXPECT_EQ(pvn.lPosX(), 0);
    EXPECT_EQ(pvn.lPosY(), 0);
    EXPECT_EQ(pvn.lSpeed(), 40);
    EXPECT_EQ(pvn.lInterval(), 200);
    EXPECT_EQ(pvn.lModus(), 0);
    EXPECT_FALSE(pvn.bRaster());
    EXPECT_FALSE(pvn.bSimultaneousGo());
    EXPECT_EQ(pvn.lGoes(), 0);
    vb::Object font = pvn.fnFont();
    EXPECT_EQ(com::CallByName(font, "Name", com::InvokeKind::PropertyGet).toString(), "Arial");
    EXPECT_EQ(com::CallByName(font, "Size", com::InvokeKind::PropertyGet).toDouble(), 12.0);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(Host, GenerateBlitAndRefreshShowTheMap) {
    generate();
    EXPECT_EQ(view(0, 0), kInit);
    EXPECT_EQ(view(399, 299), kInit);
    // Picture keys start at 3 on a fresh map, and each load takes the next number: 3, then 4, then
    // 5 below.
    const std::int32_t ground = pvn.lPictureFileLoad(picture("g.bmp", 32, 32, kGreen));
    const std::int32_t unit = pvn.lPictureFileLoad(picture("u.bmp", 32, 32, kInit, kBlue, 8));
    ASSERT_EQ(ground, 3);
    ASSERT_EQ(unit, 4);
    // With 32-pixel fields and the map at (0, 0), field (1, 2) covers view pixels x 32..63, y
    // 64..95.
    pvn.Blit(1, 2, ground);
    // The same field in the foreground: the picture's border is kInit, the transparency colour, so
    // only its blue box at 40..55, 72..87 covers the green.
    pvn.Blit(1, 2, unit, true);
    // The fifth argument asks for pixel coordinates, so the picture lands at pixel (100, 5) of the
    // background with its box from (108, 13); in the background its border is drawn as plain
    // kInit.
    pvn.Blit(100, 5, unit, Variant(false), Variant(true));
    EXPECT_EQ(view(32, 64), kGreen) << "the key of the foreground picture lets the ground show";
    EXPECT_EQ(view(40, 72), kBlue);
    EXPECT_EQ(view(108, 13), kBlue) << "pixel placement";
    EXPECT_EQ(view(100, 5), kInit);
    // The layers one at a time: the background alone, then the foreground alone.
    pvn.lModus(PelvaneProxy::PVKBackground);
    EXPECT_EQ(view(40, 72), kGreen);
    pvn.lModus(PelvaneProxy::PVKForeground);
    EXPECT_EQ(view(32, 64), kInit);
    EXPECT_EQ(view(40, 72), kBlue);
    pvn.lModus(PelvaneProxy::PVKBackAndForeground);
    // By-reference sizes come back as the field size.
    vb::Long w = 0, h = 0;
    // The 8 x 8 picture still reports 32 x 32 through the by-reference arguments, the field size
    // of the map.
    EXPECT_EQ(pvn.lPictureFileLoad(picture("s.bmp", 8, 8, kRed), w, h), 5);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(pvn.GetlRGBInitColor(), kInit);
}

TEST_F(Host, ZoomDeadAreaRasterAndFit) {
    site->widget()->setGeometry(100, 50, 430, 330);
    // Three missing optional arguments, then the rest colour as three bytes; the view stays 400 x
    // 300.
    pvn.Generate(640, 480, 10, win::HandleOf(&host), 32, true, Variant::Missing(), Variant::Missing(),
                 Variant::Missing(), Variant(std::uint8_t(1)), Variant(std::uint8_t(2)),
                 Variant(std::uint8_t(3)));
    EXPECT_EQ(pvn.GetlRGBRestColor(), RGB(1, 2, 3));
    // At 50 per cent the 640 x 480 map covers view pixels 0..319 by 0..239, and the rest colour
    // fills everything beyond.
    pvn.lSizePerCent(50);
    pvn.Refresh();
    EXPECT_EQ(view(319, 239), kInit);
    EXPECT_EQ(view(320, 10), RGB(1, 2, 3));
    EXPECT_EQ(view(10, 240), RGB(1, 2, 3));
    pvn.lSizePerCent(100);
    pvn.bRaster(true);
    // With raster on and lPosX at 10, grid lines at map x 32 and 64 show at view x 22 and 54; map
    // y 32 shows at view y 32 because lPosY is 0.
    pvn.lPosX(10);
    EXPECT_EQ(view(22, 5), 0);
    EXPECT_EQ(view(54, 5), 0);
    EXPECT_EQ(view(23, 5), kInit);
    EXPECT_EQ(view(5, 32), 0);
    // Fitting scales 640 to the 400-pixel width, a factor of 0.625, so fields become 20 pixels and
    // the 480 rows become exactly 300.
    pvn.bFit(true);
    // 640 pixels in 400: fields of 20 pixels, lines every 20 pixels.
    EXPECT_EQ(view(20, 5), 0);
    EXPECT_EQ(view(21, 5), kInit);
    EXPECT_EQ(view(399, 299), kInit) << "fitted: no dead area";
}

// A map smaller than its view may stand off the view's top left corner: it scrolls as
// far as 25 pixels short of the far edge. Wherever a scroll, a zoom, a resize or a new
// Generate puts it, what it does not cover is the rest colour, never what was shown
// there before.
TEST_F(Host, WhatTheMapDoesNotCoverIsTheRestColourWhereverItStands) {
    // The rest colour, as Generate receives it below in three bytes.
    constexpr std::int32_t kRest = RGB(1, 2, 3);
    const QString red = picture("red.bmp", 32, 32, kRed);
    // A red map of w x h pixels, with the rest colour kRest and scrolling as the game's.
    auto redMap = [&](std::int32_t w, std::int32_t h) {
        pvn.Generate(w, h, 10, win::HandleOf(&host), 32, true, Variant::Missing(), Variant::Missing(),
                     Variant::Missing(), Variant(std::uint8_t(1)), Variant(std::uint8_t(2)),
                     Variant(std::uint8_t(3)));
        pvn.lInterval(100);
        pvn.lSpeed(128);
        // The red picture is loaded after each Generate; a 320 x 256 map then takes 10 x 8 blits,
        // and a 128 x 96 map takes 4 x 3.
        const std::int32_t key = pvn.lPictureFileLoad(red);
        for (int y = 0; y < h / 32; ++y)
            for (int x = 0; x < w / 32; ++x)
                pvn.Blit(x, y, key);
    };
    // The mouse rests on the frame at (x, y) of the control for two ticks.
    auto rest = [&](int x, int y) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), QPointF(x + 100, y + 50), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(site->widget(), &move);
        tick();
        tick();
    };
    struct Case {
        const char* how;
        std::function<QSize()> act; // the map's size afterwards
    };
    // Each case returns the map size it leaves behind, so the check below can work out where the
    // map should stand.
    const Case cases[] = {
        {"scrolled right by the bar",
         [&] {
             rest(427, 165);
             return QSize(320, 256);
         }},
        {"scrolled down by the bar",
         [&] {
             rest(215, 327);
             return QSize(320, 256);
         }},
        {"scrolled by the corner, then back left",
         [&] {
             rest(427, 327);
             rest(3, 165);
             return QSize(320, 256);
         }},
        {"placed by lPosX and lPosY",
         [&] {
             pvn.lPosX(0);
             pvn.lPosY(0);
             return QSize(320, 256);
         }},
        {"zoomed out",
         [&] {
             pvn.lPosX(0);
             pvn.lSizePerCent(50);
             pvn.Refresh();
             return QSize(320, 256);
         }},
        {"narrowed after a scroll",
         [&] {
             rest(427, 165);
             site->widget()->resize(400, 330);
             pvn.Refresh();
             return QSize(320, 256);
         }},
        {"generated again smaller",
         [&] {
             redMap(128, 96);
             return QSize(128, 96);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        // The map fills a 300 x 200 view, which then grows to 400 x 300.
        site->widget()->setGeometry(100, 50, 330, 230);
        pvn.lSizePerCent(100);
        redMap(320, 256);
        pvn.lPosX(0);
        pvn.lPosY(0);
        // The host is not shown: the map hears of the resize at its next refresh.
        site->widget()->resize(430, 330);
        pvn.Refresh();
        ASSERT_EQ(view(5, 5), kRed);
        // Beyond the map's 320-pixel width at 100 per cent lies the rest colour.
        ASSERT_EQ(view(390, 5), kRest);
        const QSize map = k.act();
        // Every case must leave a negative position on at least one axis, which is the situation
        // this test is about.
        ASSERT_TRUE(pvn.lPosX() < 0 || pvn.lPosY() < 0) << "the map stands off the corner";
        const double z = pvn.lSizePerCent() / 100.0;
        // The map's rectangle in view pixels: a position of -55 at 100 per cent puts its left edge
        // at x 55.
        const QRectF on(-pvn.lPosX() * z, -pvn.lPosY() * z, map.width() * z, map.height() * z);
        // The view is the widget less two 15-pixel bars on each axis; in the narrowed case it is
        // 370 wide.
        const int w = site->widget()->width() - 30, h = site->widget()->height() - 30;
        int wrong = 0;
        QString first;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRectF pixel(x, y, 1, 1);
                // Pixels the map's edge runs through may be either.
                std::int32_t want = -1;
                // A pixel fully inside the map must be red, and one at least a pixel clear of the
                // map must be the rest colour; pixels in the one-pixel band around the edge are
                // not checked.
                if (on.contains(pixel))
                    want = kRed;
                else if (!on.intersects(pixel.adjusted(-1, -1, 1, 1)))
                    want = kRest;
                // Counts every wrong pixel but keeps only the first one's position for the failure
                // message.
                if (want != -1 && view(x, y) != want && wrong++ == 0)
                    first = QStringLiteral("(%1, %2)").arg(x).arg(y);
            }
        EXPECT_EQ(wrong, 0) << "first at " << first.toStdString() << ", the map at (" << on.x() << ", "
                            << on.y() << ")";
    }
    EXPECT_TRUE(rec.boxes.empty());
}

// Beside a map that stands off the view's top left corner is dead area too: a press
// there gives no map pixel and a field of -2, as one beside a small map does.
TEST_F(Host, APressBesideAMapStandingOffTheCornerIsDeadArea) {
    generate(320, 256);
    pvn.lPosX(0);
    pvn.lPosY(0);
    // Setting 0 leaves the map at -55 and -19, which equal 400 - 320 - 25 and 300 - 256 - 25 for
    // this map in this view.
    ASSERT_EQ(pvn.lPosX(), -55);
    ASSERT_EQ(pvn.lPosY(), -19);
    const struct {
        QPoint at; // in the view
        V event;
    } presses[] = {
        {{20, 100}, {-1, -1, -2, 0}},  {{100, 5}, {-1, -1, 0, -2}},   {{20, 5}, {-1, -1, -2, -2}},
        {{95, 59}, {40, 40, 1, 1}},    {{54, 18}, {-1, -1, -2, -2}},  {{55, 19}, {0, 0, 0, 0}},
        {{390, 100}, {-1, -1, -2, 0}}, {{100, 290}, {-1, -1, 0, -2}},
    };
    // Each entry gives a press point in the view and the expected map pixel x, y and field x, y:
    // (95, 59) is map pixel (40, 40) and field (1, 1), while points left of x 55 or above y 19
    // give pixel -1 and field -2 on that axis.
    for (const auto& p : presses) {
        // Puts the point into the trace as x * 1000 + y, so (95, 59) shows as 95059.
        SCOPED_TRACE(p.at.x() * 1000 + p.at.y());
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(15 + p.at.x(), 15 + p.at.y()), QPointF(),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // Cleared before each press, so exactly one MouseClick is expected for it.
        sink.clear();
        QApplication::sendEvent(site->widget(), &e);
        const auto clicks = sink.of(PelvaneProxy::MouseClickEvent);
        ASSERT_EQ(clicks.size(), 1u);
        const V& a = clicks[0].args;
        ASSERT_EQ(a.size(), 6u);
        EXPECT_EQ((V{a[2], a[3], a[4], a[5]}), p.event);
    }
}

TEST_F(Host, ForegroundDeleteLinesAndText) {
    generate();
    pvn.SetForeColor(kRed, 0);
    pvn.SetDrawWidth(1, 0);
    // Runs from (0, 100) to (200, 100) and lights view pixels 0..199 of row 100.
    pvn.DrawLine(0, 100, 200, 100, 2);
    EXPECT_EQ(view(64, 100), kRed);
    EXPECT_EQ(view(199, 100), kRed);
    EXPECT_EQ(view(200, 100), kInit) << "the end point is left out";
    // Deletes foreground field (2, 3), pixels 64..95 by 96..127, which cuts that piece out of the
    // line.
    pvn.ForegroundDelete(2, 3);
    EXPECT_EQ(view(63, 100), kRed);
    EXPECT_EQ(view(64, 100), kInit);
    EXPECT_EQ(view(95, 100), kInit);
    EXPECT_EQ(view(96, 100), kRed);
    // With the fifth argument true the two numbers are a pixel, so only (150, 100) is cleared.
    pvn.ForegroundDelete(150, 100, Variant::Missing(), Variant::Missing(), Variant(true));
    EXPECT_EQ(view(149, 100), kRed);
    EXPECT_EQ(view(150, 100), kInit);
    EXPECT_EQ(view(151, 100), kRed);
    pvn.SetForeColor(kBlue, 1);
    pvn.fnFontAssign(1);
    pvn.DrawText(300, 200, "MM", 1);
    int lit = 0;
    // The text is checked only by counting blue pixels in a box around its point, not by its exact
    // shape.
    for (int y = 195; y < 230; ++y)
        for (int x = 295; x < 340; ++x)
            lit += view(x, y) == kBlue;
    EXPECT_GT(lit, 10);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(Host, RefusalsAreMessageBoxesNotErrors) {
    // Before Generate, Blit shows a box instead of raising an error; the three calls after
    // Generate show one each, four in all.
    pvn.Blit(0, 0, 3);
    generate();
    pvn.Blit(-1, 0, 3);
    // The text of this third box is not checked here.
    pvn.lPictureFileLoad("nowhere\\missing.bmp");
    pvn.lSizePerCent(0);
    ASSERT_EQ(rec.boxes.size(), 4u);
    EXPECT_EQ(
        rec.boxes[0].prompt,
        "Blit() was called, before Generate() was called.\r\nThe procedure therefore will not be executed.");
    EXPECT_EQ(rec.boxes[1].prompt,
              "One tried to blit the graphical display with the number 3\r\n (partly) beyond the map area.");
    EXPECT_EQ(rec.boxes[3].title, "Error in Pelvane.lSizePerCent[PropertyLet]:");
    for (const auto& b : rec.boxes)
        EXPECT_EQ(b.buttons, ui::vbCritical);
    // A Byte out of range is the platform's overflow error.
    try {
        // The direct call with bytes 1, 2, 3 succeeds and is checked below to read back as RGB(3,
        // 2, 1); the next call passes 300 where a Byte is expected and must throw, so FAIL is
        // reached only if it does not.
        pvn.rgbTransparencyDirect(vb::Byte(1), vb::Byte(2), vb::Byte(3));
        site->Invoke(0x60030024, com::InvokeKind::Method, com::Args{Variant(300), Variant(0), Variant(0)});
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errOverflow);
    }
    // The call that threw left the earlier setting in place.
    EXPECT_EQ(pvn.rgbTransparency(), RGB(3, 2, 1));
}

TEST_F(Host, MousePressesRaiseMouseClick) {
    generate();
    // With the map scrolled 64 pixels right, a press at widget (47, 20) is view (32, 5), map pixel
    // (96, 5) and field (3, 0).
    pvn.lPosX(64);
    auto press = [&](int x, int y, Qt::MouseButton b, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x + 100, y + 50), b, b, m);
        QApplication::sendEvent(site->widget(), &e);
    };
    press(47, 20, Qt::LeftButton);
    // The corner lies in both bars: the event carries button 2 and shift 1, with all four
    // positions -1.
    press(0, 0, Qt::RightButton, Qt::ShiftModifier);
    // A press in the right bar gives no map pixel; the test expects fields 1 and 0 there.
    press(420, 165, Qt::LeftButton);
    const auto clicks = sink.of(PelvaneProxy::MouseClickEvent);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].args, (V{Variant(vb::Integer(1)), Variant(vb::Integer(0)), Variant(96), Variant(5),
                                 Variant(3), Variant(0)}));
    EXPECT_EQ(clicks[1].args, (V{Variant(vb::Integer(2)), Variant(vb::Integer(1)), Variant(-1), Variant(-1),
                                 Variant(-1), Variant(-1)}));
    EXPECT_EQ(clicks[2].args, (V{Variant(vb::Integer(1)), Variant(vb::Integer(0)), Variant(-1), Variant(-1),
                                 Variant(1), Variant(0)}));
}

TEST_F(Host, EdgeScrollingByHandDrivenTicksAndTheHostsMouseStopsIt) {
    generate();
    // 128 pixels per second at 100 ms per tick is 12.8 pixels a tick, which shows up as steps of
    // 13.
    pvn.lInterval(100);
    pvn.lSpeed(128);
    pvn.lPosY(100);
    // y 5 lies in the top bar, so the following ticks lower lPosY.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 5), QPointF(300, 55), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(site->widget(), &move);
    std::vector<std::int32_t> seen;
    for (int i = 0; i < 4; ++i) {
        tick();
        seen.push_back(pvn.lPosY());
    }
    // The first tick leaves lPosY at 100, and each of the next three takes 13 off it.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{100, 87, 74, 61}));
    // A mouse move over the host window reaches the control through its hook.
    QMouseEvent hostMove(QEvent::MouseMove, QPointF(700, 600), QPointF(700, 600), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
    // (700, 600) lies outside the control, which spans (100, 50) to (530, 380), so this move
    // reaches the control only through the host.
    QApplication::sendEvent(&host, &hostMove);
    tick();
    tick();
    // Two more ticks leave lPosY at 61, showing that scrolling has stopped.
    EXPECT_EQ(pvn.lPosY(), 61);
}

TEST_F(Host, EmbeddedSubclassingStaysOutOfSight) {
    generate();
    QWidget* scc = nullptr;
    // The hidden child is found by its 32 x 32 size, the field size; if several match, the last
    // one wins.
    for (QWidget* w : site->widget()->findChildren<QWidget*>())
        if (w->size() == QSize(32, 32))
            scc = w;
    ASSERT_NE(scc, nullptr);
    EXPECT_TRUE(scc->isHidden());
    // Its own repaints do not feed the control stale messages.
    pvn.lInterval(100);
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 5), QPointF(300, 55), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(site->widget(), &move);
    // A repaint of that child between the move and the ticks must not stop or alter the scroll.
    scc->repaint();
    pvn.lPosY(50);
    tick();
    tick();
    // A position still falling from 50 shows the control keeps acting on the move over the top
    // bar.
    EXPECT_LT(pvn.lPosY(), 50);
}

TEST_F(Host, CombinationFramesAndAMoverWithNoGoes) {
    generate();
    const std::int32_t red = pvn.lPictureFileLoad(picture("r.bmp", 32, 32, kRed));
    const std::int32_t green = pvn.lPictureFileLoad(picture("g.bmp", 32, 32, kGreen));
    const std::int32_t blue = pvn.lPictureFileLoad(picture("b.bmp", 32, 32, kBlue));
    // The three single pictures took keys 3, 4 and 5; the combination of red and green comes back
    // as key 13.
    const std::int32_t k = pvn.lPictureCompose(1, V{red, -9, green});
    EXPECT_EQ(k, 13);
    pvn.Blit(0, 0, k);
    std::vector<std::int32_t> frames;
    for (int i = 0; i < 4; ++i) {
        tick();
        frames.push_back(view(5, 5));
    }
    // Each tick shows the next frame, starting with green.
    EXPECT_EQ(frames, (std::vector<std::int32_t>{kGreen, kRed, kGreen, kRed}));
    pvn.bSimultaneousGo(true);
    // The mover starts on field (2, 2), pixels from (64, 64); one tick later it stands at (80, 64)
    // and its old place is cleared to kInit.
    pvn.AnimationGo(1, 16, blue, red, false, V{2, 2, 3, 2});
    EXPECT_EQ(pvn.lGoes(), 1);
    EXPECT_EQ(view(64, 64), kBlue);
    tick();
    EXPECT_EQ(view(80, 64), kBlue);
    EXPECT_EQ(view(64, 64), kInit) << "erased from where it was";
    int ticks = 0;
    // At most ten ticks are run, so a mover that never ends fails the check below instead of
    // hanging.
    while (pvn.lGoes() > 0 && ticks++ < 10)
        tick();
    EXPECT_EQ(pvn.lGoes(), 0);
    EXPECT_EQ(sink.of(PelvaneProxy::NoGoesEvent).size(), 1u);
    // (100, 70) lies in field (3, 2), where the second pair of the way list points, and the final
    // picture stays there.
    EXPECT_EQ(view(100, 70), kRed) << "the final picture at the end of the way";
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(Host, PropertyBagRoundTrip) {
    // Records the names of the properties the site reports as changed, in order.
    testsupport::PropertyChangeRecorder changes(site);
    pvn.rgbTransparency(RGB(1, 2, 3));
    pvn.bRepaint(false);
    pvn.lNavBarPixelWidth(7);
    pvn.lSizePerCent(250);
    pvn.bFit(true);
    pvn.lPosX(100);
    pvn.lPosY(33);
    pvn.lSpeed(128);
    pvn.lInterval(90);
    vb::Object font = pvn.fnFont();
    com::CallByName(font, "Size", com::InvokeKind::PropertyLet, {Variant(20)});
    // The font object is assigned back after its size changes, which counts as one fnFont change.
    pvn.fnFont(font);
    pvn.lModus(1);
    pvn.bRaster(true);
    pvn.bSimultaneousGo(true);
    EXPECT_EQ(changes.keys, (QStringList{"rgbTransparency", "bRepaint", "lNavBarPixelWidth", "lSizePerCent",
                                         "bFit", "lPosX", "lPosY", "lSpeed", "lInterval", "fnFont", "lModus",
                                         "bRaster", "bSimultaneousGo"}));
    EXPECT_TRUE(site->dirty());
    EXPECT_EQ(site->changedProperties(), changes.keys);
    com::PropertyBag bag;
    site->Save(bag);
    // Saving clears both the dirty flag and the list of changed names.
    EXPECT_FALSE(site->dirty());
    EXPECT_TRUE(site->changedProperties().isEmpty());
    EXPECT_EQ(bag.keys(), (QStringList{"rgbTransparency", "bRepaint", "lNavBarPixelWidth", "lSizePerCent",
                                       "bFit", "lPosX", "lPosY", "lSpeed", "lInterval", "fnFont", "lModus",
                                       "bRaster", "bSimultaneousGo"}));
    // lPosX is stored negated: set to 100, it is saved as -100, and it reads back as 100 from the
    // new control.
    EXPECT_EQ(bag.ReadProperty("lPosX"), Variant(-100));
    auto again = com::CreateControl(PelvaneProxy::progId, &host, &bag);
    PelvaneProxy p2(again);
    EXPECT_EQ(p2.rgbTransparency(), RGB(1, 2, 3));
    EXPECT_FALSE(p2.bRepaint());
    EXPECT_EQ(p2.lNavBarPixelWidth(), 7);
    EXPECT_EQ(p2.lSizePerCent(), 250);
    EXPECT_TRUE(p2.bFit());
    EXPECT_EQ(p2.lPosX(), 100);
    EXPECT_EQ(p2.lPosY(), 33);
    EXPECT_EQ(p2.lSpeed(), 128);
    EXPECT_EQ(p2.lInterval(), 90);
    EXPECT_EQ(com::CallByName(p2.fnFont(), "Size", com::InvokeKind::PropertyGet).toDouble(), 20.0);
    EXPECT_EQ(p2.lModus(), 1);
    EXPECT_TRUE(p2.bRaster());
    EXPECT_TRUE(p2.bSimultaneousGo());
    // Defaults are not stored; an empty bag reads the defaults.
    com::PropertyBag defaults;
    auto fresh = com::CreateControl(PelvaneProxy::progId, &host);
    fresh->Save(defaults);
    // For a fresh control only the font is written, since no other value differs from its default.
    EXPECT_EQ(defaults.keys(), QStringList{"fnFont"});
    com::PropertyBag empty;
    // An empty bag gives the same defaults as a new placement.
    PelvaneProxy p3(com::CreateControl(PelvaneProxy::progId, &host, &empty));
    EXPECT_EQ(p3.lInterval(), 200);
    EXPECT_EQ(p3.lNavBarPixelWidth(), 15);
    EXPECT_TRUE(p3.bRepaint());
}

TEST_F(Host, AMapMovedAndZoomedAtEveryStepKeepsNoRecordOfEachChange) {
    // As a shown game drives its map: generated once, then zoomed and moved at every
    // location the computer visits, round after round, between saves that never come.
    pvn.bRepaint(false);
    generate();
    const auto step = [&](int i) {
        pvn.lSizePerCent(50 + i % 200);
        pvn.lPosX(i % 640);
        pvn.lPosY(i % 480);
        pvn.bRepaint(false);
    };
    // One step runs before the measurement, so first-time allocations are not counted.
    step(0);
    constexpr int kChanges = 2'000'000;
    const long long before = HeapInUse();
    // Steps of 4 make 500,000 rounds of four property changes each.
    for (int i = 0; i < kChanges; i += 4)
        step(i);
    // Less than 256 KiB kept over two million changes means the site does not store an entry per
    // change.
    EXPECT_LT(HeapInUse() - before, 256 * 1024) << "bytes kept after " << kChanges << " property changes";
    EXPECT_TRUE(site->dirty());
    // Each name appears once, in the order it first changed.
    EXPECT_EQ(site->changedProperties(), (QStringList{"bRepaint", "lSizePerCent", "lPosX", "lPosY"}));
    EXPECT_TRUE(rec.boxes.empty());
}
