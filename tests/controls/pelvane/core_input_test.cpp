// Pelvane's core: mouse presses, edge scrolling by hand-driven timer ticks, and the
// property bag.
#include "fixture.h"

#include <QMouseEvent>

using namespace pelvane_test;

namespace {
using Input = PelvaneFixture;
using Click = std::array<Long, 6>;
} // namespace

TEST_F(Input, PressBeforeGenerateOnlyReports) {
    place(400, 300);
    core->MouseDown(1, 0, 100, 100);
    EXPECT_TRUE(clicks.empty());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(lastTitle(),
              "Error in Pelvane.Private Sub UserControl_MouseDown(Button As Integer, Shift As Integer, "
              "X As Single, Y As Single):");
    EXPECT_EQ(lastText(),
              "The user clicked within Pelvane, before Generate() was called.\r\nTherefore no message is "
              "sent to the container.");
}

TEST_F(Input, PressesGiveMapPixelsFieldsBarsAndDeadArea) {
    place(400, 300);
    generate(1280, 960);
    struct Case {
        const char* what;
        std::function<void()> setup;
        double x, y;
        Click expected;
    };
    // Each expected click reads button, shift, map x, map y, then one value per axis: the field
    // number on the map, or -1 and 1 for the left/top and right/bottom bars, with 0 on an axis not
    // in a bar; map coordinates read -1 off the map. Example: with lPosX 64, a press at (47, 20)
    // lies 32 pixels past the 15-pixel bar, so map x is 96 and y is 5, and fields 3 and 0 match
    // 32-pixel fields.
    const std::vector<Case> cases = {
        {"top-left corner", [] {}, 0, 0, {1, 0, -1, -1, -1, -1}},
        {"right bar halfway", [] {}, 420, 165, {1, 0, -1, -1, 1, 0}},
        {"left bar", [] {}, 3, 100, {1, 0, -1, -1, -1, 0}},
        {"bottom bar", [] {}, 200, 320, {1, 0, -1, -1, 0, 1}},
        {"bottom-right corner", [] {}, 429, 329, {1, 0, -1, -1, 1, 1}},
        {"scrolled map", [&] { core->setLPosX(64); }, 47, 20, {1, 0, 96, 5, 3, 0}},
        {"half size",
         [&] {
             // At 50 per cent each screen pixel covers two map pixels, so a press at (25, 25), 10
             // pixels past the bars, reads map pixel (20, 20).
             core->setLSizePerCent(50);
             core->setLPosX(0);
             core->Refresh();
         },
         25,
         25,
         {1, 0, 20, 20, 0, 0}},
    };
    for (const auto& c : cases) {
        c.setup();
        clicks.clear();
        core->MouseDown(1, 0, c.x, c.y);
        ASSERT_EQ(clicks.size(), 1u) << c.what;
        EXPECT_EQ(clicks[0], c.expected) << c.what;
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(Input, DeadAreaBesideASmallMap) {
    place(400, 300);
    generate(640, 480);
    core->setLSizePerCent(50);
    core->Refresh();
    // 640 map pixels at 50 per cent fill 320 of the 400-pixel view, which leaves the 80-pixel rest
    // width checked here as dead area.
    ASSERT_EQ(core->lRestWidth(), 80);
    // A press past the drawn map reports map -1 and -2 on the axis that lies in the dead area,
    // with 0 on the other axis; button and shift pass through unchanged, as the (2, 1) of the
    // first press shows.
    core->MouseDown(2, 1, 15 + 330, 15 + 100);
    core->MouseDown(1, 0, 15 + 100, 15 + 250);
    core->MouseDown(1, 0, 15 + 390, 15 + 290);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0], (Click{2, 1, -1, -1, -2, 0}));
    EXPECT_EQ(clicks[1], (Click{1, 0, -1, -1, 0, -2}));
    EXPECT_EQ(clicks[2], (Click{1, 0, -1, -1, -2, -2}));
}

TEST_F(Input, WithoutFieldsBothFieldsAreZeroAndTheWidgetDeliversPresses) {
    place(400, 300);
    // A third argument of 0 leaves the map without fields, so both field values read 0 even on the
    // map.
    generate(1280, 960, 0);
    // The press goes through the widget's own event handling: the right button reports 2, shift
    // with control 3, and map pixel (100, 30) is the local position (115, 45) less the 15-pixel
    // bars.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(115, 45), QPointF(215, 95), Qt::RightButton,
                      Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    QApplication::sendEvent(core->widget(), &press);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (Click{2, 3, 100, 30, 0, 0}));
}

TEST_F(Input, MouseMovesSetTheScrollDirection) {
    place(400, 300);
    // Directions add as bits, with top 1, right 2, bottom 4 and left 8, so the top-left corner
    // gives 9 and the bottom-right 6, while the middle of the view gives 0; no Generate is needed.
    const std::vector<std::tuple<double, double, Long>> cases = {
        {200, 5, 1}, {425, 100, 2}, {200, 320, 4}, {3, 100, 8}, {3, 3, 9}, {429, 329, 6}, {200, 150, 0}};
    for (auto [x, y, d] : cases) {
        core->MouseMove(x, y);
        EXPECT_EQ(core->lScrollDirection(), d) << x << "," << y;
    }
    core->MouseMove(3, 3);
    // Message 513 from the host leaves the direction as it was, while 512, a mouse move over the
    // host, clears it.
    core->SccMessage(513, 0, 0, 1);
    EXPECT_EQ(core->lScrollDirection(), 9);
    core->SccMessage(512, 0, 0, 1);
    EXPECT_EQ(core->lScrollDirection(), 0) << "a mouse move over the host stops scrolling";
}

TEST_F(Input, ScrollingUpNeedsTwoTicksThenStepsBySpeed) {
    place(400, 300);
    generate(1280, 960);
    core->setLInterval(100);
    core->setLSpeed(128);
    core->setLPosY(100);
    core->MouseMove(200, 5);
    std::vector<Long> seen;
    for (int i = 0; i < 10; ++i) {
        core->TimerTick();
        seen.push_back(core->lOffsetY());
    }
    // After a first tick that keeps -100, each tick adds 13 until the offset stops at 0, where -9
    // + 13 would pass the top.
    EXPECT_EQ(seen, (std::vector<Long>{-100, -87, -74, -61, -48, -35, -22, -9, 0, 0}));
    // At 200 per cent the same speed scrolls half as many map pixels.
    core->setLSizePerCent(200);
    core->setLPosY(100);
    // Here the first tick already moves, by 6, since the scroll is under way.
    core->TimerTick();
    EXPECT_EQ(core->lOffsetY(), -94);
    core->TimerTick();
    EXPECT_EQ(core->lOffsetY(), -88);
}

TEST_F(Input, ScrollingRightStopsTwentyFivePixelsBeyondTheMap) {
    place(400, 300);
    generate(1280, 960);
    core->setLInterval(200);
    core->setLSpeed(300);
    core->MouseMove(425, 100);
    for (int i = 0; i < 40; ++i)
        core->TimerTick();
    // The right limit is the map width less the 400-pixel view plus 25: 1280 - 400 + 25 = 905.
    EXPECT_EQ(core->lPosX(), 1280 - 400 + 25);
    // The last 25 view pixels lie beyond the map and still show kInit.
    EXPECT_EQ(view(399 - 25, 10), kInit);
    // Both opposite bars at once move nothing; leaving the bars stops.
    core->MouseMove(200, 150);
    core->TimerTick();
    EXPECT_EQ(core->lPosX(), 905);
}

TEST_F(Input, TimerWorksOnlyGeneratedInUserModeAndWrapsItsCounter) {
    place(400, 300);
    // Before Generate a tick leaves the counter at 0, and the same holds after Generate while user
    // mode is off.
    core->TimerTick();
    EXPECT_EQ(core->lTick(), 0);
    generate(1280, 960);
    core->setUserMode(false);
    core->TimerTick();
    EXPECT_EQ(core->lTick(), 0);
    core->setUserMode(true);
    // The counter wraps from 9999999: the next tick brings it back to 0.
    core->setLTick(9999999);
    core->TimerTick();
    EXPECT_EQ(core->lTick(), 0);
    // The timer object a test can drive by hand is the control's `tmr`.
    ASSERT_NE(core->widget()->findChild<QObject*>("tmr"), nullptr);
    // Invoking the child's tick advances the counter by one, as TimerTick does.
    QMetaObject::invokeMethod(core->widget()->findChild<QObject*>("tmr"), "tick");
    EXPECT_EQ(core->lTick(), 1);
}

TEST_F(Input, NewInstanceDefaults) {
    EXPECT_TRUE(core->bRepaint());
    EXPECT_EQ(core->rgbTransparency(), RGB(200, 200, 200));
    EXPECT_EQ(core->lNavBarPixelWidth(), 15);
    EXPECT_EQ(core->lSizePerCent(), 100);
    EXPECT_FALSE(core->bFit());
    EXPECT_EQ(core->lPosX(), 0);
    EXPECT_EQ(core->lPosY(), 0);
    EXPECT_EQ(core->lSpeed(), 40);
    EXPECT_EQ(core->lInterval(), 200);
    // The timer keeps its own interval as placed until lInterval is set or read from a bag.
    EXPECT_EQ(core->timer()->timer().interval(), 125);
    EXPECT_EQ(core->fnFont().family(), "Arial");
    EXPECT_EQ(core->fnFont().pointSize(), 12);
    EXPECT_EQ(core->lModus(), 0);
    EXPECT_FALSE(core->bRaster());
    EXPECT_FALSE(core->bSimultaneousGo());
    // lRedrawMode starts at -1 on a new instance; ReadProperties sets it to 0, as the bag test
    // checks.
    EXPECT_EQ(core->lRedrawMode(), -1);
    EXPECT_EQ(core->lGoes(), 0);
    core->setLInterval(200);
    EXPECT_EQ(core->timer()->timer().interval(), 200);
}

TEST_F(Input, PropertyBagRoundTripsEveryKeyInOrder) {
    MapBag bag;
    core->WriteProperties(bag);
    // Writing a new control names every key in a fixed order yet stores none, since all still hold
    // their defaults.
    EXPECT_TRUE(bag.values.empty()) << "defaults are not stored";
    const std::vector<QString> order = {
        "rgbTransparency", "bRepaint", "lNavBarPixelWidth", "lSizePerCent", "bFit",   "lPosX",
        "lPosY",           "lSpeed",   "lInterval",         "fnFont",       "lModus", "bRaster",
        "bSimultaneousGo"};
    EXPECT_EQ(bag.writes, order);
    // The setters run with user mode off; each value then differs from its default, so all 13 keys
    // land in the bag.
    core->setUserMode(false);
    core->setRgbTransparency(RGB(1, 2, 3));
    core->setBRepaint(false);
    core->setLNavBarPixelWidth(7);
    core->setLSizePerCent(250);
    core->setBFit(true);
    core->setLPosX(100);
    core->setLPosY(33);
    core->setLSpeed(128);
    core->setLInterval(90);
    QFont f("Courier");
    f.setPointSize(9);
    core->setFnFont(f);
    core->setLModus(2);
    core->setBRaster(true);
    core->setBSimultaneousGo(true);
    bag.writes.clear();
    core->WriteProperties(bag);
    EXPECT_EQ(bag.values.size(), 13u);
    // lPosX 100 is stored as the offset -100, and reading the bag back yields lPosX 100 again.
    EXPECT_EQ(bag.values["lPosX"].toInt(), -100) << "the offset is stored";

    pelvane::PelvaneCore other(host.get());
    other.ReadProperties(bag);
    EXPECT_EQ(bag.reads, order);
    EXPECT_EQ(other.rgbTransparency(), RGB(1, 2, 3));
    EXPECT_FALSE(other.bRepaint());
    EXPECT_EQ(other.lNavBarPixelWidth(), 7);
    EXPECT_EQ(other.lSizePerCent(), 250);
    EXPECT_TRUE(other.bFit());
    EXPECT_EQ(other.lPosX(), 100);
    EXPECT_EQ(other.lPosY(), 33);
    EXPECT_EQ(other.lSpeed(), 128);
    EXPECT_EQ(other.lInterval(), 90);
    EXPECT_EQ(other.timer()->timer().interval(), 90);
    EXPECT_EQ(other.fnFont().family(), "Courier");
    EXPECT_EQ(other.fnFont().pointSize(), 9);
    EXPECT_EQ(other.lModus(), 2);
    EXPECT_TRUE(other.bRaster());
    EXPECT_TRUE(other.bSimultaneousGo());
    EXPECT_EQ(other.lRedrawMode(), 0) << "a stored control redraws every layer on its first pass";

    MapBag empty;
    pelvane::PelvaneCore fresh(host.get());
    // An empty bag leaves every default, and unlike on a new instance the timer's interval becomes
    // the 200 read, not 125.
    fresh.ReadProperties(empty);
    EXPECT_EQ(fresh.lInterval(), 200);
    EXPECT_EQ(fresh.timer()->timer().interval(), 200) << "the timer takes the value read";
    EXPECT_EQ(fresh.lSpeed(), 40);
    EXPECT_EQ(fresh.fnFont().family(), "Arial");
    EXPECT_TRUE(fresh.bRepaint());
}

TEST_F(Input, PropertyLetsReportTheChange) {
    std::vector<QString> changed;
    core->onPropertyChanged = [&](const QString& n) { changed.push_back(n); };
    // With user mode off, each reported setter calls onPropertyChanged with its property's name,
    // and rgbTransparencyDirect reports as rgbTransparency.
    core->setUserMode(false);
    core->setLPosX(3);
    core->setBRepaint(true);
    core->rgbTransparencyDirect(1, 2, 3);
    core->setFnFont(QFont("Arial"));
    core->setLModus(1);
    core->setLPosX(-3); // refused: no change
    EXPECT_EQ(changed, (std::vector<QString>{"lPosX", "bRepaint", "rgbTransparency", "fnFont", "lModus"}));
}
