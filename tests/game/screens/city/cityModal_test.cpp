/*
 * Tests the city screen as the frmCity form uses it. CheckIfCargo opens the window modally and
 * returns only after OK has stored the choices and hidden the window. Calls made through the form
 * without a window (refresh, OK, a new person, selling) work on the city directly.
 */
#include "game/rules/cargoOrders.h"
#include "game/screens/economy/frmCity.h"
#include "tests/game/screens/city/cityScreenFixture.h"

#include <QTimer>

using namespace modMain;
using citytest::CityScreenTest;

namespace {

using CityModal = CityScreenTest;

// Picking an own city shows its screen modally; OK stores the choices and returns.
TEST_F(CityModal, CheckIfCargoShowsTheCityUntilOk) {
    city->sName = QStringLiteral("Harbour Town");
    city->iGoldResult = 4;
    QString caption, gold;
    bool shownModal = false;
    // The zero timer fires inside the modal event loop, and clicking OK ends that loop.
    QTimer::singleShot(0, [&] {
        cityScreen::frmCityWindow* w = frmCity->window();
        ASSERT_NE(w, nullptr);
        shownModal = w->isVisible() && w->isModal();
        caption = w->windowTitle();
        gold = w->lblGold->text();
        clickRow(w->lstIron, 1);
        w->cmdOk->click();
    });
    modAnalysis::CheckIfCargo();
    EXPECT_TRUE(shownModal);
    EXPECT_EQ(caption, "City - Harbour Town");
    EXPECT_EQ(gold, "Gold: 004");
    EXPECT_EQ(city->byteMobil2Produce(3), 255);
    ASSERT_NE(frmCity->window(), nullptr);
    EXPECT_FALSE(frmCity->window()->isVisible());
}

// Reading the form's state or running its refresh builds no window.
TEST_F(CityModal, TheRulesDoNotLoadTheScreen) {
    city->iFoodStorage = 20;
    EXPECT_FALSE(frmCity->bWhileActivateForm());
    frmCity->ActivateForm();
    frmCity->ClickOK();
    // The new person uses the 20 food. Selling 2 coffee at 4 coins each adds 8, so the money goes
    // from 1000 to 1008, without the form being loaded.
    frmCityRules::NewManCmd(false);
    EXPECT_EQ(units().size(), 1u);
    EXPECT_FALSE(frmCity->isLoaded());
    city->iFactoryResultStorage(1, 2);
    frmCity->cmdSellFinished_Click();
    EXPECT_EQ(lMoney(0), 1008);
    EXPECT_FALSE(frmCity->isLoaded());
}

} // namespace
