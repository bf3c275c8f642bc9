#pragma once
// frmCity: the modal city screen for the city whose record index is iIndexOrt.
// Its window (cityScreen.h) is built when the screen is loaded or shown; the
// procedures below work whether it is loaded or not and never load it: without a
// window nothing is drawn and no list selection is stored.
#include "game/screens/main/form.h"

namespace cityScreen {
class frmCityWindow;
}

class frmCityForm : public forms::Form {
public:
    // The loaded window, nullptr when the screen is not loaded.
    cityScreen::frmCityWindow* window() const;

    // True while the screen refills itself.
    bool bWhileActivateForm() const;
    // Refills the loaded screen from the current city.
    void ActivateForm();
    // Stores the loaded screen's six list selections into the city it shows.
    void ClickOK();
    // The buttons' commands: a new person unit (asking before money is spent), and
    // selling the finished or unfinished products of the current city.
    void cmdNewMan_Click();
    void cmdSellFinished_Click();
    void cmdSellUnfinished_Click();

protected:
    QWidget* createWidget() override;
};

inline forms::DefaultInstance<frmCityForm> frmCity;
