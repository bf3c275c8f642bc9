// The menu commands that open and close the game's screens, on a new game.
#include "game/screens/economy/frmBank.h"
#include "game/screens/main/frmLocation.h"
#include "game/screens/main/frmPlanet.h"
#include "game/screens/main/frmSpace.h"
#include "tests/game/screens/main/playerFixture.h"

#include <QAction>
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
