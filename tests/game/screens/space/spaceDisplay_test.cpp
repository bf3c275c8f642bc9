// The space display on pictures of its own: what PaintSpace draws and what it tells
// the pointer help.
#include "controls/support/brimlet/BrimletProxy.h"
#include "game/screens/main/frmSpace.h"
#include "platform/com/registry.h"
#include "platform/win/window.h"
#include "tests/game/screens/space/spaceFixture.h"

#include <QWidget>
#include <cmath>

using namespace modMain;
using space::SpacePicture;

namespace spacetest {
namespace {

class SpaceDisplay : public SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        picAll.setTwipSize(8052, 8052);
        picTemp.setTwipSize(100, 100);
    }
    void paint(const BrimletProxy* sh = nullptr) {
        picAll.Cls();
        space::PaintSpace(*Cosmos, picAll, picTemp, sh);
    }
    // Counts the pixels of colour c on the circle of radius r (twips) round (x, y).
    int onCircle(double x, double y, double r, QRgb c) const {
        int hits = 0;
        for (int a = 0; a < 720; ++a) {
            const double t = a * M_PI / 360.0;
            if (at(picAll, x + r * std::cos(t), y + r * std::sin(t)) == c)
                ++hits;
        }
        return hits;
    }

    // The pictures are widgets: the application comes first.
    struct ApplicationFirst {
        ApplicationFirst() { gametest::EnsureApplication(); }
    } applicationFirst;
    QWidget host;
    SpacePicture picAll{&host};
    SpacePicture picTemp{&host, 3.0};
};

const QRgb kCentre = qRgb(255, 230, 150);
const QRgb kSunOrbit = qRgb(150, 255, 150);
const QRgb kSatelliteOrbit = qRgb(100, 100, 255);
const QRgb kNebula = qRgb(155, 0, 155);

TEST_F(SpaceDisplay, CentreOrbitsAndNebulaeAtZoomOne) {
    // A sun at angle 0 of an orbit of 2000 round the centre, and its satellite.
    world(
        {{5500, 3500, 10, tcGreeneryLand, clsSpace::iGalaxyCentre, 2000}, {5500, 2700, 8, tcDeepSea, 1, 800}},
        {{1000, 1000, 900, 600}});
    paint();

    // The pale yellow disc of radius 300 round (4000, 4000).
    EXPECT_EQ(at(picAll, 4000, 4000), kCentre);
    EXPECT_EQ(at(picAll, 4000 + 270, 4000), kCentre);
    EXPECT_EQ(at(picAll, 4000, 4000 - 270), kCentre);
    EXPECT_NE(at(picAll, 4000 + 360, 4000), kCentre);

    // The sun's dotted orbit passes through its drawn position; the satellite's is round
    // the sun's position.
    const double sunX = 5500 + 500, sunY = 3500 + 500;
    EXPECT_DOUBLE_EQ(std::hypot(sunX - 4000, sunY - 4000), 2000.0);
    EXPECT_GT(onCircle(4000, 4000, 2000, kSunOrbit), 100);
    EXPECT_LT(onCircle(4000, 4000, 2000, kSunOrbit), 700); // dotted, not solid
    EXPECT_GT(onCircle(sunX, sunY, 800, kSatelliteOrbit), 40);
    EXPECT_EQ(onCircle(sunX, sunY, 1200, kSatelliteOrbit), 0);

    // The nebula: purple cross-hatching inside its box, no outline beyond it.
    int purple = 0;
    for (int x = 1000; x < 1900; x += 15)
        for (int y = 1000; y < 1600; y += 15)
            purple += at(picAll, x, y) == kNebula;
    EXPECT_GT(purple, 100);
    for (int x = 950; x < 1950; x += 15) {
        EXPECT_NE(at(picAll, x, 960), kNebula);
        EXPECT_NE(at(picAll, x, 1640), kNebula);
    }
}

TEST_F(SpaceDisplay, SmallPlanetShowsItsOneTerrainSample) {
    // Side 5: only field (1, 1) is sampled; the planet shows it in its own colour.
    world({{500, 500, 5, tcGreeneryLand}});
    Planeten(1)->setIPlanet(1, 1, 1, tcDeepSea);
    sngSpaceZoom = 4.0f;
    paint();
    const QPointF c = drawn(1000, 1000);
    const double r = 5 * 5 * 4.0; // drawn radius 100 twips
    for (double dx = -0.7 * r; dx <= 0.7 * r; dx += 15)
        for (double dy = -0.7 * r; dy <= 0.7 * r; dy += 15)
            if (dx * dx + dy * dy < 0.49 * r * r) {
                EXPECT_EQ(at(picAll, c.x() + dx, c.y() + dy), TerrainColour(tcDeepSea)) << dx << " " << dy;
            }
}

TEST_F(SpaceDisplay, PlanetPictureSamplesEveryFifthField) {
    // Side 10: fields (1,1), (6,1), (1,6) and (6,6) give the four quarters of the disc;
    // no other field shows.
    world({{500, 500, 10, 20}});
    Planeten(1)->setIPlanet(1, 1, 1, 1);
    Planeten(1)->setIPlanet(6, 1, 1, 3);
    Planeten(1)->setIPlanet(1, 6, 1, 4);
    Planeten(1)->setIPlanet(6, 6, 1, 5);
    sngSpaceZoom = 4.0f;
    paint();
    // The picture spans 400 twips from (1000 - 50) x 4 on both axes; a quarter's middle
    // lies a quarter and three quarters across.
    const double left = (1000 - 50) * 4.0, top = (1000 - 50) * 4.0;
    EXPECT_EQ(at(picAll, left + 100, top + 100), TerrainColour(1));
    EXPECT_EQ(at(picAll, left + 300, top + 100), TerrainColour(3));
    EXPECT_EQ(at(picAll, left + 100, top + 300), TerrainColour(4));
    EXPECT_EQ(at(picAll, left + 300, top + 300), TerrainColour(5));
    for (int x = 0; x < picAll.Image().width(); ++x)
        for (int y = 0; y < picAll.Image().height(); ++y)
            ASSERT_NE(picAll.Image().pixel(x, y), TerrainColour(20)) << x << " " << y;
}

TEST_F(SpaceDisplay, PlanetKeepsItsColoursOverOrbitsAndNebulaeWhenZoomedAndShifted) {
    // The planet lies on a nebula and on another sun's orbit; zoomed and shifted, its
    // picture still shows its terrain's own colour, not a mixture with the ground.
    world({{3000, 3000, 20, tcDeepSea}, {1500, 3000, 10, tcGreeneryLand, clsSpace::iGalaxyCentre, 707}},
          {{3000, 3000, 1000, 1000}});
    sngSpaceZoom = 2.0f;
    iSpaceScrollX = -3000;
    iSpaceScrollY = -2500;
    paint();
    const QPointF c = drawn(3500, 3500);
    const double r = 5 * 20 * 2.0;
    for (double d = -0.6 * r; d <= 0.6 * r; d += 20) {
        EXPECT_EQ(at(picAll, c.x() + d, c.y()), TerrainColour(tcDeepSea)) << d;
        EXPECT_EQ(at(picAll, c.x(), c.y() + d), TerrainColour(tcDeepSea)) << d;
    }
    // Beside the planet the nebula shows as before.
    int purple = 0;
    for (double x = c.x() + 1.2 * r; x < c.x() + 1.2 * r + 300; x += 15)
        for (double y = c.y(); y < c.y() + 300; y += 15)
            purple += at(picAll, x, y) == kNebula;
    EXPECT_GT(purple, 10);
}

TEST_F(SpaceDisplay, PointerHelpNamesThePlanetsAndTheCentre) {
    world({{1000, 2000}, {3000, 1500}, {6000, 6500}});
    QWidget screen;
    auto site = com::CreateControl(QString::fromLatin1(BrimletProxy::progId), &screen, nullptr,
                                   com::Ambient{true, QStringLiteral("Twip")});
    BrimletProxy sh(site);
    sh.Generate(win::HandleOf(&screen), 4, 4);
    sngSpaceZoom = 2.0f;
    iSpaceScrollX = -100;
    iSpaceScrollY = 50;
    paint(&sh);

    EXPECT_EQ(sh.sText(3), QStringLiteral("Planet 3 - 3"));
    for (int i = 1; i <= 3; ++i) {
        const IntegerPunkt p = Cosmos->ipAllOrt(i);
        EXPECT_DOUBLE_EQ(sh.dPositionX(i), (p.X + 500) * 2.0 - 100);
        EXPECT_DOUBLE_EQ(sh.dPositionY(i), (p.Y + 500) * 2.0 + 50);
        EXPECT_EQ(sh.lAssignment(i), i);
    }
    // The galaxy centre is hot point n + 1, the first orbit view's number.
    ASSERT_EQ(iErsterOrbit, 4);
    EXPECT_EQ(sh.sText(4), QStringLiteral("See all Units in Orbits"));
    EXPECT_DOUBLE_EQ(sh.dPositionX(4), 4000 * 2.0 - 100);
    EXPECT_DOUBLE_EQ(sh.dPositionY(4), 4000 * 2.0 + 50);
    EXPECT_EQ(sh.lAssignment(4), 4);
    // One catch radius for all points: the last one set.
    EXPECT_DOUBLE_EQ(sh.dRadius(), 600.0);
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(SpaceDisplay, GalaxyDrawsNothingWithoutALoadedSpaceScreen) {
    world({{1000, 2000}});
    Cosmos->PaintSpace();
    space::PaintCosmos();
    EXPECT_FALSE(frmSpace.exists() && frmSpace->isLoaded());
    EXPECT_TRUE(recorder.boxes.empty());
}

} // namespace
} // namespace spacetest
