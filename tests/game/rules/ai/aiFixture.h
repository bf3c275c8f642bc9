#pragma once
// The fixture of the computer-player tests: the planet fixture's small world (one
// planet of chosen side as the current location, its orbit view, an economy, a
// message recorder), a screen that logs what the turn shows, and helpers that pick a
// generator state for wanted draws.
#include "game/rules/aiScreen.h"
#include "game/rules/combat.h"
#include "game/rules/modAI_shares.h"
#include "game/rules/modAI_summaries.h"
#include "game/rules/modAI_turn.h"
#include "game/rules/modAI_units.h"
#include "game/screens/economy/cityRules.h"
#include "game/world/clsRadar.h"
#include "game/world/clsSpace.h"
#include "game/world/invariants.h"
#include "game/world/monthTurn.h"
#include "tests/game/world/planet/planetFixture.h"

#include <QStringList>
#include <cmath>
#include <functional>

namespace aitest {

using namespace modMain;

// Logs the turn's screen operations; the map position reads as given.
class LoggingAIScreen : public modAI::AIScreen {
public:
    vb::Long lPosX() override {
        log << QStringLiteral("lPosX");
        return x;
    }
    vb::Long lPosY() override {
        log << QStringLiteral("lPosY");
        return y;
    }
    void setLPosX(vb::Long v) override { log << QStringLiteral("lPosX=%1").arg(v.value()); }
    void setLPosY(vb::Long v) override { log << QStringLiteral("lPosY=%1").arg(v.value()); }
    void setBRepaint(bool v) override { log << QStringLiteral("bRepaint=%1").arg(v); }
    void UnloadPlanet() override { log << QStringLiteral("Unload frmPlanet@%1").arg(iAktuellerOrt.value()); }
    void UnloadLocation() override {
        log << QStringLiteral("Unload frmLocation@%1").arg(iAktuellerOrt.value());
    }
    void ShowPlanet() override { log << QStringLiteral("Show frmPlanet@%1").arg(iAktuellerOrt.value()); }
    void ShowLocation() override { log << QStringLiteral("Show frmLocation@%1").arg(iAktuellerOrt.value()); }

    QStringList log;
    vb::Long x = 0;
    vb::Long y = 0;
};

// The first generator state from `from` on whose next n numbers `wanted` holds.
inline std::uint32_t StateWhere(int n, const std::function<bool(const std::vector<float>&)>& wanted,
                                std::uint32_t from = 1) {
    for (std::uint32_t s = from; s < from + 2000000; ++s) {
        vb::SetRndState(s);
        std::vector<float> r;
        for (int i = 0; i < n; ++i)
            r.push_back(vb::Rnd());
        if (wanted(r))
            return s;
    }
    ADD_FAILURE() << "no generator state found";
    return from;
}

// Int(r * n) + 1, the draw of a number 1 to n.
inline int Draw(float r, int n) {
    return static_cast<int>(std::floor(r * static_cast<float>(n))) + 1;
}

using gametest::ExpectSharesConsistent;
using gametest::ExpectWorldConsistent;

// The small world of the planet fixture with colour 1 human and colour 2 a computer
// player of strength 3, at peace, and a logging turn screen.
class AIWorld : public planettest::PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        gametest::EnsureApplication();
        modMain::Planeten(2) = std::make_shared<clsPlanet>();
        modMain::Planeten(2)->setIPlanetgroesse(1);
        modMain::Planeten(2)->GenerateAllOrbitsDisplay();
        make(10, tcLawn);
        bytePlayerKind(0) = byteHotSeat;
        bytePlayerKind(1) = 3;
        for (int c = 3; c <= 7; ++c)
            bytePlayerKind(c - 1) = byteNotIncluded;
        for (int i = 1; i <= 7; ++i)
            for (int j = 1; j <= 7; ++j)
                iRelation(i, j) = i == j ? 0 : 1;
        for (int k = 1; k <= 7; ++k)
            Economy->setISharesOwner(k, k, 100);
        modAI::SetAIScreen(&aiScreen);
        // A galaxy of the one planet, for launches and landings.
        // Generating a galaxy mixes the clock into the generator: fix the clock and
        // seed again afterwards, so every run of a test draws the same numbers.
        nameList(0, "Terra");
        vb::SetFixedNow(vb::DateSerial(2026, 12, 12) + vb::TimeSerial(9, 30, 0));
        Cosmos = std::make_shared<clsSpace>();
        Cosmos->Generieren(1, 1);
        vb::SetRndState(4242);
    }
    void TearDown() override {
        vb::ClearFixedNow();
        modAI::SetAIScreen(nullptr);
        frmCityRules::SetCityRulesScreen(nullptr);
        PlanetTest::TearDown();
    }
    void war(int a, int b) {
        iRelation(a, b) = -10;
        iRelation(b, a) = -10;
    }
    MoImobil rec(int i) const { return planet->mmPlanetobjekte(i); }
    IntegerPunkt at(int i) const { return planet->XyMm(i); }
    void setTarget(int i, int x, int y, bool reached) {
        MoImobil m = rec(i);
        m.iReserve1 = x;
        m.iReserve2 = y;
        m.bPlaced = reached;
        planet->setMmPlanetobjekte(i, m);
    }

    LoggingAIScreen aiScreen;
};

} // namespace aitest
