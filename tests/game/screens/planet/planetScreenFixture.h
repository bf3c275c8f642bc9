#pragma once
// The planet screen's tests: a fresh game of two planets with our own pictures, the
// current planet replaced by a small known surface, and a message recorder.
#include "controls/pelvane/PelvaneProxy.h"
#include "game/rules/modAnalysis.h"
#include "game/screens/main/frmLocation.h"
#include "game/screens/main/frmPlanet.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/world/clsNamesList.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"
#include "platform/com/registry.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"
#include "tests/game/support/gameTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace planetscreentest {

using namespace modMain;

class PlanetScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::EnsureApplication();
        ResetGameState();
        // The map control is registered beside the test, not in the program folder.
        com::Registry::setPath(QCoreApplication::applicationDirPath() + QStringLiteral("/controls.reg"));
        folder = std::make_unique<gametest::ProgramFolder>();
        folder->writePictures();
        folder->writeNameLists();
        LoadGlobalPictureSources();
        for (int i = 0; i < iNameListCount; ++i) {
            NameLists(i) = std::make_shared<clsNamesList>();
            NameLists(i)->Generieren(vb::ProgramFolder() + NameListFile(i));
        }
        DefineUnits();
        DefineTerrain();
        // The same world on every run: the generators mix the clock into the seed.
        vb::SetFixedNow(vb::DateSerial(2026, 12, 12) + vb::TimeSerial(9, 30, 0));
        vb::SetRndState(777);
        iPlanetenAnzahl = 2;
        iErsterOrbit = 3;
        NewGame(vb::Integer(0), vb::Integer(2));
        bDisplay = true;
        iAktuelleFarbe = 1;
        iAktuellerOrt = 1;
        lPlanetZoom = 100;
        planet = Planeten(1).get();
        planet->setIPlanetgröße(12);
        for (int x = 1; x <= 12; ++x)
            for (int y = 1; y <= 12; ++y) {
                planet->setIPlanet(x, y, 1, tcGreeneryLand);
                planet->setIPlanetReferenz(x, y, 0);
            }
        planet->setIFlußfeld(1, BytePunkt{0, 0});
    }
    void TearDown() override {
        vb::ClearFixedNow();
        ResetGameState();
        folder.reset();
        com::Registry::setPath({});
    }

    // A record of colour and type (a goods code when colour is 0) at (x, y).
    int put(int colour, int type, int x, int y, int crew = 0) {
        vb::Integer index;
        EXPECT_TRUE(planet->AddMm(modAnalysis::mmFill(colour, type, crew), x, y, index));
        return index;
    }
    template <typename T = QWidget> T* control(const char* name) {
        auto* w = qobject_cast<T*>(frmPlanet->control(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* button) { control<QPushButton>(button)->click(); }
    // A click of the map control as it raises it: 0-based field.
    void mapClick(int button, int x, int y) {
        frmPlanet->pvnPlanet_MouseClick(button, 0, 32 * x + 5, 32 * y + 5, x - 1, y - 1);
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            frmPlanet->tmr_Timer();
    }

    ui::Recorder rec;
    std::unique_ptr<gametest::ProgramFolder> folder;
    clsPlanet* planet = nullptr;
};

} // namespace planetscreentest
