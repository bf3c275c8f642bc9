// The planet map as a player uses it in the main window: presses on the map and on its
// frame.
#include "platform/ddraw/ddraw.h"
#include "tests/game/screens/main/playerFixture.h"
#include "tests/game/support/screenDriver.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>

using namespace modMain;

namespace maintest {
namespace {

using PlanetMap = PlayerTest;

// The navigation bars around the map only scroll it: a press there, with either
// button, selects nothing, moves nothing and fires nothing, and asks nothing.
TEST_F(PlanetMap, PressesOnTheFrameGiveNoOrders) {
    const QPoint f = quietField();
    const int unit = put(1, otSoldier, f.x(), f.y());
    Planeten(1)->SetGetankt(unit, 30);
    menu("karte");
    ASSERT_TRUE(frmPlanet->isLoaded());
    click(map(), fieldPoint(f.x(), f.y()));
    ASSERT_EQ(iIndexAktuell, unit);

    const int w = map()->width(), h = map()->height();
    const struct {
        const char* where;
        QPoint at;
    } frame[] = {{"top left corner", {3, 3}},   {"left bar", {3, h / 2}},
                 {"top bar", {w / 2, 3}},       {"bottom bar", {w / 2, h - 3}},
                 {"right bar", {w - 3, h / 2}}, {"bottom right corner", {w - 3, h - 3}}};
    for (const auto& press : frame)
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            SCOPED_TRACE(press.where);
            click(map(), press.at, button);
            EXPECT_TRUE(recorder->boxes.empty());
            EXPECT_EQ(iIndexAktuell, unit);
            EXPECT_EQ(Planeten(1)->XyMm(unit).X, f.x());
            EXPECT_EQ(Planeten(1)->XyMm(unit).Y, f.y());
            EXPECT_EQ(iKlickX, f.x());
            EXPECT_EQ(iKlickY, f.y());
            recorder->boxes.clear();
        }

    // A right click on a neighbour still moves the unit there.
    click(map(), fieldPoint(f.x() + 1, f.y()), Qt::RightButton);
    EXPECT_EQ(Planeten(1)->XyMm(unit).X, f.x() + 1);
    EXPECT_TRUE(recorder->boxes.empty());
}

// What the player sees of the map compared with what a paint draws on a blank face:
// a pixel that differs was left over from an earlier picture.
void ExpectNothingLeftOver(QWidget* face, const char* after) {
    const QImage shown = face->grab().toImage();
    static_cast<ddraw::SurfaceWidget*>(face)->rawBacking().fill(QColor(255, 0, 255));
    const QImage fresh = face->grab().toImage();
    ASSERT_EQ(shown.size(), fresh.size()) << after;
    int left = 0;
    QPoint first;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != fresh.pixel(x, y) && left++ == 0)
                first = QPoint(x, y);
    EXPECT_EQ(left, 0) << after << ": first at (" << first.x() << ", " << first.y() << ") of a map of "
                       << shown.width() << " x " << shown.height();
}

// A window larger than the map at 100 %, with the fit off: a press on the frame right
// of or below the map scrolls it off the view's top left corner (as far as 25 pixels
// short of the far edge). What the map does not cover is then the grey of the area
// beside it, after that and every other way the map's drawn part moves or shrinks,
// never the old picture.
TEST_F(PlanetMap, WhatTheMapDoesNotCoverIsGreyAfterEveryScroll) {
    // A planet of 20 fields: larger than the map's control of a new window.
    Planeten(1) = std::make_shared<clsPlanet>();
    Planeten(1)->setIPlanetgröße(20);
    Planeten(1)->Generieren();
    humanAgainstComputer();
    menu("karte");
    ASSERT_TRUE(frmPlanet->isLoaded());
    const PelvaneProxy& pvn = frmPlanet->pvnPlanet();
    const int side = 32 * Planeten(iAktuellerOrt)->iPlanetgröße();
    const int bar = pvn.lNavBarPixelWidth();
    QWidget* window = gametest::FrameOf(frmPlanet->widget());
    auto* sld = static_cast<QSlider*>(frmPlanet->control("sld"));
    auto* chkFit = static_cast<QCheckBox*>(frmPlanet->control("chkFit"));
    // The map's control grown by (dx, dy), the main window with it.
    auto grow = [&](int dx, int dy) {
        QWidget* main = frmMDI->window();
        main->resize(std::max(main->width(), window->width() + dx + 200),
                     std::max(main->height(), window->height() + dy + 200));
        window->resize(window->width() + dx, window->height() + dy);
        QApplication::processEvents();
    };
    // Fit is off only where the map is larger than its control at the zoom set last.
    if (chkFit->isChecked()) {
        grow(side - map()->width() - 10, side - map()->height() - 10);
        sld->setValue(110);
        sld->setValue(100);
    }
    ASSERT_FALSE(pvn.bFit());
    ASSERT_EQ(pvn.lSizePerCent(), 100);
    grow(side + 2 * bar + 120 - map()->width(), side + 2 * bar + 90 - map()->height());
    ASSERT_GT(map()->width() - 2 * bar, side + 25);
    ASSERT_GT(map()->height() - 2 * bar, side + 25);
    ExpectNothingLeftOver(map(), "growing the window");

    auto rest = [&](QPoint at) {
        move(map(), at);
        click(map(), at);
        QObject* tmr = map()->findChild<QObject*>(QStringLiteral("tmr"));
        for (int i = 0; i < 3; ++i)
            QMetaObject::invokeMethod(tmr, "tick");
        move(frmPlanet->widget(), QPoint(2, 2));
    };
    const int w = map()->width(), h = map()->height();
    const QRgb grey = ddraw::pixelFromRgb(pvn.GetlRGBRestColor());

    rest(QPoint(w - 3, h / 2));
    ASSERT_LT(pvn.lPosX(), 0) << "the map stands off the left edge";
    const QImage seen = map()->grab().toImage();
    for (int x = bar; x < bar - pvn.lPosX(); ++x)
        ASSERT_EQ(seen.pixel(x, bar + side / 2) | 0xFF000000u, grey) << "at " << x;
    ExpectNothingLeftOver(map(), "a press on the right bar");
    // The grey beside the map is no field: a press there, with either button, picks and
    // asks nothing.
    {
        const QPoint klick(iKlickX, iKlickY);
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
            click(map(), QPoint(bar - pvn.lPosX() / 2, bar + side / 2), button);
        EXPECT_EQ(QPoint(iKlickX, iKlickY), klick);
        for (const auto& box : recorder->boxes)
            ADD_FAILURE() << box.title.toStdString() << ": " << box.prompt.toStdString();
        recorder->boxes.clear();
    }

    rest(QPoint(w / 2, h - 3));
    ASSERT_LT(pvn.lPosY(), 0) << "the map stands off the top edge";
    ExpectNothingLeftOver(map(), "a press on the bottom bar");
    rest(QPoint(3, h / 2));
    ExpectNothingLeftOver(map(), "a press on the left bar");
    rest(QPoint(w / 2, 3));
    ExpectNothingLeftOver(map(), "a press on the top bar");
    rest(QPoint(w - 3, h - 3));
    ExpectNothingLeftOver(map(), "a press on the bottom right corner");
    grow(-40, -30);
    ExpectNothingLeftOver(map(), "a smaller window");
    grow(80, 60);
    ExpectNothingLeftOver(map(), "a larger window");
    sld->setValue(60);
    ExpectNothingLeftOver(map(), "zoomed out");
    gametest::Click(static_cast<QPushButton*>(frmPlanet->control("cmdOrbitPlanet")));
    ExpectNothingLeftOver(map(), "the orbit shown");
    gametest::Click(static_cast<QPushButton*>(frmPlanet->control("cmdOrbitPlanet")));
    ExpectNothingLeftOver(map(), "the planet shown again");
    EXPECT_TRUE(recorder->boxes.empty());
}

} // namespace
} // namespace maintest
