#pragma once
// The fixture of the order tests: a fresh game state, a message recorder, a program
// folder, a small world of planets with their orbit views and a galaxy with known
// positions and nebulae, and recording screens for the redraws and the planet
// screen's operations.
#include "game/rules/buildOrder.h"
#include "game/rules/modAnalysis.h"
#include "game/rules/ordersScreen.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"
#include "tests/game/support/gameTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

namespace orderstest {

// Keeps every field redraw of the orders.
class RedrawRecorder : public modAnalysis::PlainBuildOrderScreen {
public:
    void ForegroundDisplayAtPosition(vb::Integer x, vb::Integer y, vb::Integer flag) override {
        fields.emplace_back(int(x), int(y), int(flag));
    }
    void OrtElementeDarstellen(vb::Integer x, vb::Integer y, vb::Integer ort, vb::Integer& anzahl) override {
        anzahl = 1;
        views.emplace_back(int(x), int(y), int(ort));
    }
    std::vector<std::tuple<int, int, int>> fields; // (x, y, flag)
    std::vector<std::tuple<int, int, int>> views;  // (x, y, location)
};

struct Nebula {
    int left, top, width, height;
};
struct Position {
    int x, y;
};

class OrdersTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::EnsureApplication();
        modMain::ResetGameState();
        vb::SetRndState(4242);
        modMain::Economy = std::make_shared<clsEconomy>();
        modMain::iAktuelleFarbe = 1;
        modMain::bytePlayerKind(0) = modMain::byteHotSeat;
        modMain::bytePlayerKind(1) = 3;
        modMain::bHumanTurn = true;
        modMain::bDisplay = true;
        modAnalysis::SetBuildOrderScreen(&redraws);
        modAnalysis::SetOrdersScreen(&screen);
    }
    void TearDown() override {
        modAnalysis::SetBuildOrderScreen(nullptr);
        modAnalysis::SetOrdersScreen(nullptr);
        modMain::ResetGameState();
    }

    // Planets at the given positions (named "P1", "P2", ...), each surface of side s
    // in greenery land, each orbit view of side s; the galaxy's nebulae (at least one
    // is stored: without any given, one far away from every planet).
    void world(const std::vector<Position>& positions, std::vector<Nebula> nebulae = {}, int s = 6) {
        using namespace modMain;
        const int n = static_cast<int>(positions.size());
        iPlanetenAnzahl = n;
        iErsterOrbit = n + 1;
        Planeten.ReDim(1, 2 * n);
        for (int p = 1; p <= 2 * n; ++p) {
            auto planet = std::make_shared<clsPlanet>();
            planet->setIPlanetgröße(s);
            if (p <= n) {
                for (int x = 1; x <= s; ++x)
                    for (int y = 1; y <= s; ++y)
                        planet->setIPlanet(x, y, 1, tcGreeneryLand);
            } else {
                planet->GenerateAllOrbitsDisplay();
            }
            Planeten(p) = planet;
        }
        if (nebulae.empty())
            nebulae.push_back({30000, 30000, 1, 1});
        QByteArray text;
        auto line = [&](const QByteArray& v) { text += v + "\r\n"; };
        line(QByteArray::number(int(nebulae.size())));
        line(QByteArray::number(n));
        for (const Nebula& r : nebulae) {
            line(QByteArray::number(r.width));
            line(QByteArray::number(r.height));
            line(QByteArray::number(r.left));
            line(QByteArray::number(r.top));
        }
        for (const Position& p : positions) {
            line(QByteArray::number(p.x));
            line(QByteArray::number(p.y));
        }
        for (int p = 1; p <= n; ++p)
            line("P" + QByteArray::number(p));
        for (int p = 1; p <= n; ++p)
            line("1000");
        for (int p = 1; p <= n; ++p)
            line("1000");
        for (int i = 0; i < 2 * n; ++i)
            line("0");
        folder.writeText(QStringLiteral("\\Saves\\orders-cosmos.qz"), text);
        Cosmos = std::make_shared<clsSpace>();
        Cosmos->load(QStringLiteral("orders-cosmos.qz"));
        iAktuellerOrt = 1;
    }

    static clsPlanet& at(int location) { return *modMain::Planeten(location); }
    static int orbit(int planet) { return modMain::iErsterOrbit - 1 + planet; }
    // Places a record of colour and type on location loc.
    static int put(int loc, int colour, int type, int x, int y, int crew = 0) {
        vb::Integer index = 0;
        EXPECT_TRUE(at(loc).AddMm(modAnalysis::mmFill(colour, type, crew), x, y, index));
        return index;
    }
    // Makes object index of location loc the selected unit of the current location.
    static void select(int loc, int index) {
        modMain::iAktuellerOrt = loc;
        modMain::iIndexAktuell = index;
    }
    // The records of field (x, y) of location loc in chain order, as (colour, type).
    static std::vector<std::pair<int, int>> field(int loc, int x, int y) {
        std::vector<std::pair<int, int>> out;
        const clsPlanet& p = at(loc);
        for (int k = p.iPlanetReferenz(x, y); k != 0; k = p.mmPlanetobjekte(k).Nacher)
            out.emplace_back(int(p.mmPlanetobjekte(k).byteFarbe), int(p.mmPlanetobjekte(k).byteTyp));
        return out;
    }
    // Every (x, y) of location loc holding an object of the given type.
    static std::vector<std::pair<int, int>> where(int loc, int type) {
        std::vector<std::pair<int, int>> out;
        const clsPlanet& p = at(loc);
        for (int x = 1; x <= p.iPlanetgröße(); ++x)
            for (int y = 1; y <= p.iPlanetgröße(); ++y)
                for (int k = p.iPlanetReferenz(x, y); k != 0; k = p.mmPlanetobjekte(k).Nacher)
                    if (p.mmPlanetobjekte(k).byteTyp == type && p.mmPlanetobjekte(k).byteFarbe != 0)
                        out.emplace_back(x, y);
        return out;
    }
    // The generator's state after n more draws from the state given.
    static std::uint32_t after(std::uint32_t state, int n) {
        const std::uint32_t saved = vb::RndState();
        vb::SetRndState(state);
        for (int i = 0; i < n; ++i)
            vb::Rnd();
        const std::uint32_t result = vb::RndState();
        vb::SetRndState(saved);
        return result;
    }
    // A generator state whose next draw Int(Rnd * 3) + 1 is 1 (lost) or not.
    static std::uint32_t fogState(bool lost) {
        for (std::uint32_t s = 1;; ++s) {
            vb::SetRndState(s);
            const bool l = static_cast<int>(vb::Int(vb::Rnd() * 3.0f)) + 1 == 1;
            if (l == lost)
                return s;
        }
    }

    ui::Recorder recorder;
    gametest::ProgramFolder folder;
    RedrawRecorder redraws;
    modAnalysis::PlainOrdersScreen screen;
};

} // namespace orderstest
