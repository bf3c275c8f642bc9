#pragma once
// The fixture of the space tests: a fresh game state with our pictures loaded and a
// galaxy laid out by hand (positions, orbits, nebulae), each planet's surface of one
// terrain unless a test paints fields of its own.
#include "game/screens/main/form.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"
#include "game/screens/main/spaceDisplay.h"
#include "platform/com/registry.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"
#include "tests/game/support/gameTestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace spacetest {

struct PlanetSpec {
    int x;
    int y;
    int side = 10;
    int terrain = modMain::tcGreeneryLand;
    int centre = clsSpace::iGalaxyCentre;
    int radius = 2000;
};

inline QRgb TerrainColour(int terrain) {
    return qRgb(0, terrain, 0); // the fixture's terrain pictures
}

class SpaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::EnsureApplication();
        modMain::ResetGameState();
        // The pointer help and the map control are registered beside the test.
        com::Registry::setPath(QCoreApplication::applicationDirPath() + QStringLiteral("/controls.reg"));
        vb::SetRndState(31);
        folder.writePictures();
        modMain::LoadGlobalPictureSources();
        modMain::Economy = std::make_shared<clsEconomy>();
        modMain::iAktuelleFarbe = 1;
        modMain::bDisplay = true;
    }
    void TearDown() override {
        modMain::ResetGameState();
        com::Registry::setPath({});
    }

    // A galaxy of these planets and nebulae (at least one nebula; none given puts a
    // tiny one in a far corner). Planet i is named "Planet i".
    void world(const std::vector<PlanetSpec>& planets, std::vector<IntegerRect> nebulae = {}) {
        using namespace modMain;
        if (nebulae.empty())
            nebulae.push_back({7990, 7990, 5, 5});
        const int n = static_cast<int>(planets.size());
        QByteArray f;
        auto line = [&f](const QByteArray& v) { f += v + "\r\n"; };
        line(QByteArray::number(static_cast<int>(nebulae.size())));
        line(QByteArray::number(n));
        for (const IntegerRect& r : nebulae) {
            line(QByteArray::number(r.Width.value()));
            line(QByteArray::number(r.Height.value()));
            line(QByteArray::number(r.Left.value()));
            line(QByteArray::number(r.Top.value()));
        }
        for (const PlanetSpec& p : planets) {
            line(QByteArray::number(p.x));
            line(QByteArray::number(p.y));
        }
        for (int i = 1; i <= n; ++i)
            line("Planet " + QByteArray::number(i));
        for (const PlanetSpec& p : planets)
            line(QByteArray::number(p.centre));
        for (const PlanetSpec& p : planets)
            line(QByteArray::number(p.radius));
        for (int i = 0; i < 2 * n; ++i)
            line(i < n ? "0" : "0.1");
        folder.writeText(QStringLiteral("\\Saves\\space\\Cosmos.qz"), f);
        Cosmos = std::make_shared<clsSpace>();
        Cosmos->load(QStringLiteral("space\\Cosmos.qz"));

        iPlanetenAnzahl = n;
        iErsterOrbit = n + 1;
        Planeten.ReDim(1, 2 * n);
        for (int i = 1; i <= n; ++i) {
            const PlanetSpec& p = planets[static_cast<size_t>(i - 1)];
            auto planet = std::make_shared<clsPlanet>();
            planet->setIPlanetgröße(p.side);
            for (int x = 1; x <= p.side; ++x)
                for (int y = 1; y <= p.side; ++y)
                    planet->setIPlanet(x, y, 1, p.terrain);
            Planeten(i) = planet;
            auto orbit = std::make_shared<clsPlanet>();
            orbit->setIPlanetgröße(1);
            orbit->setIPlanet(1, 1, 1, tcDeepSea);
            Planeten(n + i) = orbit;
        }
        iAktuellerOrt = 1;
    }

    // The colour picAll holds at a point given in its twips.
    static QRgb at(const space::SpacePicture& pic, double x, double y) {
        const QPointF p = pic.toPixel(x, y);
        return pic.Image().pixel(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
    }
    // A galaxy point as drawn at the current zoom and shift.
    static QPointF drawn(double gx, double gy) {
        using namespace modMain;
        return {gx * sngSpaceZoom + iSpaceScrollX, gy * sngSpaceZoom + iSpaceScrollY};
    }

    ui::Recorder recorder;
    gametest::ProgramFolder folder;
};

} // namespace spacetest
