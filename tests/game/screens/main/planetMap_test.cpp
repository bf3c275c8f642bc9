// The planet map as a player uses it in the main window: presses on the map and on its
// frame.
#include "tests/game/screens/main/playerFixture.h"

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

} // namespace
} // namespace maintest
