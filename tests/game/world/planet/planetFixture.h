#pragma once
// The fixture of the planet tests: a fresh game state, a message recorder, a program
// folder, an economy, and a world of one planet that is the current location.
#include "game/rules/modAI.h"
#include "game/rules/modAnalysis.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsNamesList.h"
#include "game/world/clsPlanet.h"
#include "game/world/clssCities.h"
#include "game/world/clssTradeStations.h"
#include "platform/ui/services.h"
#include "platform/vb/error.h"
#include "platform/vb/runtime.h"
#include "tests/game/support/gameTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace planettest {

class PlanetTest : public ::testing::Test {
protected:
    void SetUp() override {
        modMain::ResetGameState();
        vb::SetRndState(4242);
        modMain::Economy = std::make_shared<clsEconomy>();
        modMain::iAktuelleFarbe = 1;
        modMain::iPlanetenAnzahl = 1;
        modMain::iErsterOrbit = 2;
        modMain::Planeten.ReDim(1, 2);
        planet = std::make_shared<clsPlanet>();
        modMain::Planeten(1) = planet;
        modMain::iAktuellerOrt = 1;
    }
    void TearDown() override { modMain::ResetGameState(); }

    // A planet of side s, every field of terrain t (default greenery land).
    clsPlanet& make(int s, int terrain = modMain::tcGreeneryLand) {
        planet->setIPlanetgröße(s);
        for (int x = 1; x <= s; ++x)
            for (int y = 1; y <= s; ++y)
                planet->setIPlanet(x, y, 1, terrain);
        return *planet;
    }
    // Places a record of colour and type (a goods code when colour is 0) at (x, y).
    int put(int colour, int type, int x, int y, int crew = 0) {
        vb::Integer index;
        EXPECT_TRUE(planet->AddMm(modAnalysis::mmFill(colour, type, crew), x, y, index));
        return index;
    }
    // Fills the object table to its last record with ownerless gold on field (x, y).
    void fillTable(int x = 1, int y = 1) {
        while (planet->bRoomForNewItem())
            put(0, modMain::gcGold, x, y);
    }
    // The indexes of field (x, y) in chain order.
    std::vector<int> chain(int x, int y) const {
        std::vector<int> out;
        for (int k = planet->iPlanetReferenz(x, y); k != 0; k = planet->mmPlanetobjekte(k).Nacher)
            out.push_back(k);
        return out;
    }
    int flags(int i) const { return planet->mmPlanetobjekte(i).iFlags; }
    bool shown(int i) const { return (flags(i) & modMain::iFlagShown) != 0; }
    // Gives colour c a name list that always hands out the one name given.
    void nameList(int c, const QByteArray& name) {
        const QString programPath = QStringLiteral("\\NamesLists\\list") + QString::number(c) + ".txt";
        folder.writeText(programPath, name + "\r\n");
        modMain::NameLists(c) = std::make_shared<clsNamesList>();
        modMain::NameLists(c)->Generieren(folder.path() + programPath);
    }
    static int worth(int type) { return modAI::iAuCrossSum(type, 127); }

    ui::Recorder recorder;
    gametest::ProgramFolder folder;
    std::shared_ptr<clsPlanet> planet;
};

} // namespace planettest
