#pragma once
// The city screen's window: the city of the current location whose record index is
// iIndexOrt (key CStr(iIndexOrt) of the planet's cllCities). It shows the city's
// monthly results, stores, factories, the persons on its land and the six
// production lists, and offers building, selling and loading products into units.
//
// While a window exists (the screen is loaded) it is the city rules' screen
// (frmCityRules::SetCityRulesScreen): the rules' ClickOK and ActivateForm reach it.
// Without a window nothing is drawn and no selection is stored.
#include "game/screens/economy/cityRules.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <memory>

class clssCities;

namespace cityScreen {

// The current city, or nullptr when iIndexOrt names no city of the current location.
std::shared_ptr<clssCities> CurrentCity();

// Sells all finished (bFinished) or unfinished products of the current city at 4 or
// 2 trade coins a unit to the current colour, reports the sum, refreshes the main
// window's money display and the loaded city screen.
void SellProducts(bool bFinished);
// Loads the current city's finished (bFinished) or unfinished products into the
// cargo slots of the units on the city's field, then refreshes the loaded screen.
void ProductsToUnits(bool bFinished);

// The city screen's window.
class frmCityWindow : public QWidget {
public:
    frmCityWindow();
    ~frmCityWindow() override;

    // The window of the loaded city screen, nullptr when none is loaded.
    static frmCityWindow* loaded();

    // True while ActivateForm refills the screen.
    bool bWhileActivateForm = false;

    // Refills every shown value from the current city.
    void ActivateForm();
    // Stores the six lists' selections into the current city.
    void ClickOK();

    void cmdOK_Click();
    void cmdNewMan_Click();
    void cmdSellFinished_Click();
    void cmdSellUnfinished_Click();
    void cmdToUnitsFinished_Click();
    void cmdToUnitsUnfinished_Click();
    void cmdPersons_Click();
    void cmdTerrain_Click();
    // Click of production list iList (1 copper ... 6 resources).
    void lstProduction_Click(int iList);

    // The six production lists by storage index 1 to 6.
    QListWidget* productionList(int iList) const;

    QLabel *lblCopper, *lblAluminum, *lblIron, *lblUranium, *lblGold, *lblResources, *lblFood, *lblTrade;
    std::array<QLabel*, 3> lblFactory{};
    std::array<QLabel*, 3> lblSteps{};
    std::array<QLabel*, 3> picExpert{};
    std::array<QLabel*, 19> picImmo{}; // 0, 2, 7 to 11, 13 to 18; the others nullptr
    std::array<QLabel*, 19> lblImmo{};
    std::array<QLabel*, 9> picLand{};
    QListWidget *lstCopper, *lstAluminum, *lstIron, *lstUranium, *lstGold, *lstResources;
    QPushButton *cmdPersons, *cmdTerrain, *cmdToUnitsFinished, *cmdToUnitsUnfinished, *cmdSellFinished,
        *cmdSellUnfinished, *cmdNewMan, *cmdOk;

protected:
    // Form_Activate: the screen refills itself whenever it is shown.
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void drawLand(bool bPersons);

    std::shared_ptr<clssCities> m_city; // the city ActivateForm last showed
};

} // namespace cityScreen
