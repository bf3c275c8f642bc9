#pragma once
// The fixture of the main-window tests: the application object, a fresh game state, a
// message recorder, a program folder with our pictures, and a small world of one
// planet (with its orbit view) that is the current location.
#include "game/rules/modAnalysis.h"
#include "game/screens/main/frmMDI.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsNamesList.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"
#include "platform/com/registry.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"
#include "tests/game/support/gameTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace maintest {

class MainTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::EnsureApplication();
        cwd_ = QDir::currentPath();
        modMain::ResetGameState();
        recorder.emplace();
        folder.emplace();
        folder->writePictures();
        vb::SetRndState(777);
    }
    void TearDown() override {
        modMain::ResetGameState();
        folder.reset();
        recorder.reset();
        QDir::setCurrent(cwd_);
    }

    // One planet of side s (greenery land) with its orbit view; an economy and an
    // empty galaxy; colour 1 a hot seat, colour 2 a computer, the rest not included.
    clsPlanet& makeWorld(int s = 8) {
        using namespace modMain;
        iPlanetenAnzahl = 1;
        iErsterOrbit = 2;
        Planeten.ReDim(1, 2);
        Planeten(1) = std::make_shared<clsPlanet>();
        Planeten(1)->setIPlanetgröße(s);
        for (int x = 1; x <= s; ++x)
            for (int y = 1; y <= s; ++y)
                Planeten(1)->setIPlanet(x, y, 1, tcGreeneryLand);
        Planeten(2) = std::make_shared<clsPlanet>();
        Planeten(2)->setIPlanetgröße(1);
        Economy = std::make_shared<clsEconomy>();
        Cosmos = std::make_shared<clsSpace>();
        iAktuellerOrt = 1;
        iAktuelleFarbe = 1;
        iRunde = 1;
        bDisplay = false;
        return *Planeten(1);
    }
    // Places a record of colour and type at (x, y) of location ort.
    int put(int colour, int type, int x, int y, int ort = 1) {
        vb::Integer index;
        EXPECT_TRUE(modMain::Planeten(ort)->AddMm(modAnalysis::mmFill(colour, type, 0), x, y, index));
        return index;
    }
    // What the start-up loads: the pictures, our name lists, and the registry of the
    // controls the screens create.
    void loadProgramData() {
        com::Registry::setPath(QCoreApplication::applicationDirPath() + QStringLiteral("/controls.reg"));
        folder->writeNameLists();
        modMain::LoadGlobalPictureSources();
        gametest::LoadNameLists();
    }
    void kinds(std::initializer_list<int> k) {
        int c = 0;
        for (int v : k)
            modMain::bytePlayerKind(c++) = v;
    }

    std::optional<ui::Recorder> recorder;
    std::optional<gametest::ProgramFolder> folder;

private:
    QString cwd_;
};

// The main window with the program's data, on a fixed clock: the generators mix the
// clock into the seed, so every run builds the same world.
class FixedClockTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        loadProgramData();
        vb::SetFixedNow(vb::DateSerial(2026, 12, 12) + vb::TimeSerial(9, 30, 0));
    }
    void TearDown() override {
        vb::ClearFixedNow();
        MainTest::TearDown();
    }
};

} // namespace maintest
