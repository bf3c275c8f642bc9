#pragma once
// The game as a player meets it: a new game of one planet in the real main window, with
// its pictures, name lists and controls, the computer's moves shown, driven by menu
// commands, mouse presses and keys delivered to the widgets.
#include "game/screens/main/frmPlanet.h"
#include "platform/com/registry.h"
#include "platform/files/seqfile.h"
#include "platform/vb/runtime.h"
#include "tests/game/screens/main/mainFixture.h"
#include "tests/game/support/screenDriver.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

namespace maintest {

class PlayerTest : public MainTest {
protected:
    void SetUp() override {
        using namespace modMain;
        MainTest::SetUp();
        loadProgramData();
        DefineUnits();
        DefineTerrain();
        iPlanetenAnzahl = 1;
        iErsterOrbit = 2;
        // The same world on every run: the generators mix the clock into the seed.
        vb::SetFixedNow(vb::DateSerial(2026, 12, 12) + vb::TimeSerial(9, 30, 0));
        vb::SetRndState(777);
        NewGame(vb::Integer(2), vb::Integer(1));
        GamebDusk();
        iAktuelleFarbe = 1;
        lPlanetZoom = 100;
        frmMDI->Show();
    }
    void TearDown() override {
        vb::ClearFixedNow();
        MainTest::TearDown();
    }

    // Colour 1 a human against the computer colour 2, the computer's moves shown,
    // every colour with `money` Trade Coins, and the main window on the screen.
    void humanAgainstComputer(int money = 500) {
        kinds({0, 3, 9, 9, 9, 9, 9});
        modMain::bDisplay = true;
        for (int c = 1; c <= modMain::iColourCount; ++c)
            modMain::lMoney(c - 1) = money;
        frmMDI->window()->show();
    }

    static void menu(const char* item) { frmMDI->menuItem(item)->trigger(); }

    // A mouse event at `at` of w, delivered to whatever lies under that point, as the
    // window system delivers it.
    static void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
        QWidget* target = w->childAt(at);
        if (!target)
            target = w;
        const QPointF local(target->mapFrom(w, at));
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    static void click(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        send(w, QEvent::MouseButtonPress, at, button);
        send(w, QEvent::MouseButtonRelease, at, button);
    }
    static void move(QWidget* w, QPoint at) { send(w, QEvent::MouseMove, at); }
    static void leave(QWidget* w) {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }

    // The planet map's widget.
    static QWidget* map() { return frmPlanet->control("pvnPlanet"); }
    // The map widget's point at the centre of field (x, y) of the shown planet.
    static QPoint fieldPoint(int x, int y) { return gametest::MapFieldPoint(QPoint(x, y)); }
    // A field near the map's top left corner whose neighbourhood holds no object, made
    // plain land so that a unit there can move.
    static QPoint quietField() {
        using namespace modMain;
        clsPlanet& planet = *Planeten(iAktuellerOrt);
        auto quiet = [&planet](int x, int y) {
            for (int fx = x - 1; fx <= x + 1; ++fx)
                for (int fy = y - 1; fy <= y + 1; ++fy)
                    if (planet.iPlanetReferenz(fx, fy) != 0)
                        return false;
            return true;
        };
        for (int y = 3; y <= 8; ++y)
            for (int x = 3; x <= 8; ++x)
                if (quiet(x, y)) {
                    for (int fx = x - 1; fx <= x + 1; ++fx)
                        for (int fy = y - 1; fy <= y + 1; ++fy)
                            planet.setIPlanet(fx, fy, 1, tcGreeneryLand);
                    return QPoint(x, y);
                }
        ADD_FAILURE() << "no quiet field";
        return QPoint(3, 3);
    }
};

// The screen tests' name for the same set-up.
using Screens = PlayerTest;

} // namespace maintest
