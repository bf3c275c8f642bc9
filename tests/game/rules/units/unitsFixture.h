#pragma once
// The fixture of the unit-rule tests: a fresh game state with an economy and one
// small planet as the current location, a screen that logs what the orders show,
// a message and sleep recorder writing into the same log, and a way to choose the
// generator's next number.
#include "game/rules/combat.h"
#include "game/rules/modAI.h"
#include "game/rules/modAnalysis.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsPlanet.h"
#include "game/world/clssCities.h"
#include "game/world/clssTradeStations.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"
#include "tests/game/world/planet/planetFixture.h"

#include <QStringList>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace unitstest {

// Logs every call of the unit orders to the planet screen, the location view and the
// sound output, in order.
class LoggingScreen : public modAnalysis::UnitOrderScreen {
public:
    explicit LoggingScreen(QStringList& log) : log_(log) {}
    void Hintergrund(vb::Integer iX, vb::Integer iY) override {
        log_ << QStringLiteral("Hintergrund(%1, %2)").arg(iX).arg(iY);
    }
    void Vordergrund(vb::Integer iX, vb::Integer iY) override {
        log_ << QStringLiteral("Vordergrund(%1, %2)").arg(iX).arg(iY);
    }
    void ForegroundDisplayAtPosition(vb::Integer iX, vb::Integer iY, bool bDeleteOnly) override {
        log_ << QStringLiteral("ForegroundDisplayAtPosition(%1, %2, %3)")
                    .arg(iX)
                    .arg(iY)
                    .arg(bDeleteOnly ? "True" : "False");
    }
    void Sound(vb::Integer iIndex, vb::Integer iOrt) override {
        log_ << QStringLiteral("Sound(%1, %2)").arg(iIndex).arg(iOrt);
    }
    void mInfoDarstellen() override { log_ << QStringLiteral("mInfoDarstellen"); }
    void SetActionPicture(int iPicture) override {
        log_ << QStringLiteral("SetActionPicture(%1)").arg(iPicture);
    }
    void OrtElementeDarstellen(vb::Integer iX, vb::Integer iY, vb::Integer xPlanet,
                               vb::Integer Anzahl) override {
        log_ << QStringLiteral("OrtElementeDarstellen(%1, %2, %3, %4)")
                    .arg(iX)
                    .arg(iY)
                    .arg(xPlanet)
                    .arg(Anzahl);
    }

private:
    QStringList& log_;
};

// Answers message boxes at once and logs each pause.
class LoggingRecorder : public ui::Recorder {
public:
    explicit LoggingRecorder(QStringList& log) : log_(log) {}
    void sleep(int milliseconds) override {
        ui::Recorder::sleep(milliseconds);
        log_ << QStringLiteral("sleep(%1)").arg(milliseconds);
    }

private:
    QStringList& log_;
};

// The generator's state after which Rnd() returns the smallest 24-bit fraction >= v.
inline std::uint32_t StateBefore(double v) {
    constexpr std::uint32_t a = 1140671485u;
    constexpr std::uint32_t c = 12820163u;
    std::uint32_t inverse = a; // Newton's iteration for a's inverse modulo 2^32
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - a * inverse;
    const auto target = static_cast<std::uint32_t>(std::ceil(v * 16777216.0)) & 0xFFFFFFu;
    return ((target - c) * inverse) & 0xFFFFFFu;
}
// Makes v (rounded up to 2^-24) the generator's next number.
inline void NextRnd(double v) {
    vb::SetRndState(StateBefore(v));
}

// The planet fixture's small world, with a logging screen and a recorder that writes
// messages and sleeps into the same log. Maps are lawn unless a test says otherwise.
class UnitRules : public planettest::PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        modAnalysis::SetUnitOrderScreen(&screen);
        make(8);
    }
    void TearDown() override {
        modAnalysis::SetUnitOrderScreen(nullptr);
        PlanetTest::TearDown();
    }

    clsPlanet& make(int s, int terrain = modMain::tcLawn) { return PlanetTest::make(s, terrain); }
    // Places a unit and selects it, with the given movement points.
    int select(int colour, int type, int x, int y, int points) {
        const int u = put(colour, type, x, y);
        planet->SetGetankt(u, points);
        modMain::iIndexAktuell = u;
        return u;
    }
    void terrain(int x, int y, int code) { planet->setIPlanet(x, y, 1, code); }
    IntegerPunkt at(int i) const { return planet->XyMm(i); }
    bool alive(int i) const { return planet->bIsInUse(i); }
    int points(int i) const { return planet->GetGetankt(i); }
    static double running(int colour) { return modMain::Economy->dRunningTotalPoints(colour); }

    QStringList log;
    LoggingScreen screen{log};
    // Constructed after the planet fixture's recorder, so this one answers.
    LoggingRecorder recorder{log};
};

} // namespace unitstest
