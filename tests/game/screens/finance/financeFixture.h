#pragma once
// The fixture of the finance screens' tests: a fresh game state, a message recorder,
// a program folder with our pictures, an economy, and helpers that click like a player.
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/rules/modAnalysis.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsPlanet.h"
#include "platform/com/registry.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"
#include "tests/game/support/gameTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace financetest {

class FinanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::EnsureApplication();
        // The controls are registered beside the test program, not in the fixture's folder.
        com::Registry::setPath(QCoreApplication::applicationDirPath() + QStringLiteral("/controls.reg"));
        modMain::ResetGameState();
        folder.writePictures();
        modMain::LoadGlobalPictureSources();
        vb::SetRndState(4242);
        modMain::Economy = std::make_shared<clsEconomy>();
        modMain::iAktuelleFarbe = 1;
    }
    void TearDown() override {
        modMain::ResetGameState();
        com::Registry::setPath({});
    }

    // One planet of side 6, all greenery land, as the current location.
    clsPlanet& makeWorld() {
        modMain::iPlanetenAnzahl = 1;
        modMain::iErsterOrbit = 2;
        modMain::Planeten.ReDim(1, 2);
        planet = std::make_shared<clsPlanet>();
        modMain::Planeten(1) = planet;
        modMain::iAktuellerOrt = 1;
        planet->setIPlanetgröße(6);
        for (int x = 1; x <= 6; ++x)
            for (int y = 1; y <= 6; ++y)
                planet->setIPlanet(x, y, 1, modMain::tcGreeneryLand);
        return *planet;
    }
    // Places a record of colour and type at (x, y); returns its index.
    int put(int colour, int type, int x, int y, int crew = 0) {
        vb::Integer index;
        EXPECT_TRUE(planet->AddMm(modAnalysis::mmFill(colour, type, crew), x, y, index));
        return index;
    }
    // Loads slot n of record i.
    void load(int i, int n, int value, int amount) {
        MoImobil mm = planet->mmPlanetobjekte(i);
        mm.iCargo(n) = value;
        mm.iCargoAmount(n) = amount;
        planet->setMmPlanetobjekte(i, mm);
    }
    static void move(QWidget* w, QPoint at) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    static void click(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        b->click();
    }
    // A left click in the middle of cell (r, c) of a shown grid.
    static void clickCell(QTableWidget* g, int r, int c) {
        const QRect rect = g->visualRect(g->model()->index(r, c));
        const QPointF at = rect.center();
        const QPointF global = g->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &press);
        QApplication::sendEvent(g->viewport(), &release);
    }

    std::shared_ptr<clsPlanet> planet;
    gametest::ProgramFolder folder;
    ui::Recorder recorder;
};

} // namespace financetest
