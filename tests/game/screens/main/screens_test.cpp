// The menu commands that open and close the game's screens, on a new game.
#include "game/screens/economy/frmBank.h"
#include "game/screens/main/frmLocation.h"
#include "game/screens/main/frmPlanet.h"
#include "game/rules/ordersScreen.h"
#include "game/screens/main/frmSpace.h"
#include "tests/game/screens/main/playerFixture.h"

#include <QAction>
#include <tuple>
#include <QTimer>

using namespace modMain;

namespace maintest {
namespace {

TEST_F(Screens, MapSilentAndCosmos) {
    frmMDI->menuItem("karte")->trigger();
    ASSERT_TRUE(frmPlanet->isLoaded());
    EXPECT_TRUE(frmLocation->isLoaded());
    EXPECT_TRUE(frmPlanet->pvnPlanet().bRepaint());

    // Silent keeps the screens; switching it off again closes them, so they are
    // built afresh from the world when next shown.
    QAction* silent = frmMDI->menuItem("Silent");
    silent->trigger();
    EXPECT_TRUE(frmPlanet->isLoaded());
    silent->trigger();
    EXPECT_FALSE(frmPlanet->isLoaded());
    EXPECT_FALSE(frmLocation->isLoaded());

    frmMDI->menuItem("karte")->trigger();
    frmMDI->menuItem("all")->trigger(); // the overview replaces the planet screens
    EXPECT_TRUE(frmSpace->isLoaded());
    EXPECT_FALSE(frmPlanet->isLoaded());
    EXPECT_FALSE(frmLocation->isLoaded());
    frmMDI->menuItem("karte")->trigger();
    EXPECT_FALSE(frmSpace->isLoaded());
    EXPECT_TRUE(frmPlanet->isLoaded());
    EXPECT_TRUE(recorder->boxes.empty());
}

// The rules ask for the planet screen after a voyage even with the display off. Then
// nothing is built, but what a load sets is set as a load sets it.
TEST_F(Screens, ALoadWhileSilentBuildsNothingButSetsWhatALoadSets) {
    clsPlanet& p = *Planeten(1);
    p.setIPlanet(1, 1, 1, p.iPlanet(1, 1, 1) | byteRiverBit);
    p.AddMm(modAnalysis::mmFill(0, gcGold, 0), 1, 1);
    p.AddMm(modAnalysis::mmFill(2, otTank, 0), 1, 1);
    frmPlanet.get(); // the screen's seams, no screen
    const auto scramble = [] {
        iKlickX = 4;
        iKlickY = 5;
        iOrtAnzahl = 9;
        iOrtScroll = 7;
        iIndexAktuell = 3;
        iIndexAfterVoyage = 2;
        lPlanetZoom = 400;
        frmPlanet->bBlinker = false;
    };
    const auto state = [] {
        return std::tuple{int(iKlickX),       int(iKlickY),           int(iOrtAnzahl),  int(iOrtScroll),
                          int(iIndexAktuell), int(iIndexAfterVoyage), int(lPlanetZoom), frmPlanet->bBlinker};
    };

    bDisplay = false;
    scramble();
    modAnalysis::ordersScreen().LoadPlanetAndLocation();
    EXPECT_FALSE(frmPlanet->isLoaded());
    EXPECT_FALSE(frmLocation->isLoaded());
    const auto silent = state();
    EXPECT_EQ(std::get<2>(silent), 4); // terrain, river, gold, tank

    scramble();
    bDisplay = true;
    modAnalysis::ordersScreen().LoadPlanetAndLocation();
    EXPECT_TRUE(frmPlanet->isLoaded());
    EXPECT_TRUE(frmLocation->isLoaded());
    EXPECT_EQ(state(), silent);
}

TEST_F(Screens, TheBankTradesWithTheCurrentColourOrTheBank) {
    iAktuelleFarbe = 3;
    int partner = 0;
    auto readAndClose = [&partner] {
        QTimer::singleShot(0, [&partner] {
            partner = Economy->iIndexBankLading;
            frmBank->Hide();
        });
    };
    readAndClose();
    frmMDI->menuItem("SellShares")->trigger();
    EXPECT_EQ(partner, 3);
    readAndClose();
    frmMDI->menuItem("BuyShares")->trigger();
    EXPECT_EQ(partner, 8);
}

} // namespace
} // namespace maintest
