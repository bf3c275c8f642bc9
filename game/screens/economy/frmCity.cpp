/*
 * Forwards the city screen's procedures to its window when the screen is loaded and does nothing
 * otherwise, while the three button commands call the city rules and cityScreen directly, loaded
 * or not.
 */
#include "game/screens/economy/frmCity.h"

#include "game/screens/economy/cityRules.h"
#include "game/screens/economy/cityScreen.h"

QWidget* frmCityForm::createWidget() {
    return new cityScreen::frmCityWindow;
}

// Checks isLoaded first, so a screen that is not loaded yields nullptr instead of asking
// cityScreen.
cityScreen::frmCityWindow* frmCityForm::window() const {
    return isLoaded() ? cityScreen::frmCityWindow::loaded() : nullptr;
}

bool frmCityForm::bWhileActivateForm() const {
    const cityScreen::frmCityWindow* w = window();
    return w && w->bWhileActivateForm;
}

void frmCityForm::ActivateForm() {
    if (cityScreen::frmCityWindow* w = window())
        w->ActivateForm();
}

void frmCityForm::ClickOK() {
    if (cityScreen::frmCityWindow* w = window())
        w->ClickOK();
}

void frmCityForm::cmdNewMan_Click() {
    frmCityRules::NewManCmd(true);
}

void frmCityForm::cmdSellFinished_Click() {
    cityScreen::SellProducts(true);
}

void frmCityForm::cmdSellUnfinished_Click() {
    cityScreen::SellProducts(false);
}
