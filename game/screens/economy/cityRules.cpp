/*
 * Turns a city's stores into units and factory steps for the current colour, buying any shortfall
 * with the player's money. Each rule first finds the city keyed by iIndexOrt on the current
 * location's map, checks map room and the relevant store, then pays either from the stores or
 * through buy, and finally places the unit and lets the installed CityRulesScreen store and refill
 * its lists. The screen is reached through g_screen, which always points to a screen object: the
 * do-nothing default or one installed with SetCityRulesScreen. With bAsk False nothing is shown
 * and every affordable purchase is made without a question.
 */
#include "game/screens/economy/cityRules.h"

#include "game/rules/modAI.h"
#include "game/rules/modAnalysis.h"
#include "game/screens/main/frmMDI.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "game/world/clssCities.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"

#include <algorithm>
#include <memory>

namespace frmCityRules {

namespace {

CityRulesScreen g_plainScreen;
// g_screen is never null; SetCityRulesScreen falls back to g_plainScreen.
CityRulesScreen* g_screen = &g_plainScreen;

QString boolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// The current city: key CStr(iIndexOrt) of the current location's cities; nullptr
// when iIndexOrt names none.
std::shared_ptr<clssCities> currentCity() {
    using namespace modMain;
    // The bounds check comes before Planeten(...) is read, and an empty slot counts as no city.
    if (iAktuellerOrt < Planeten.LBound() || iAktuellerOrt > Planeten.UBound() || !Planeten(iAktuellerOrt))
        return nullptr;
    clsPlanet& p = *Planeten(iAktuellerOrt);
    const QString key = QString::number(iIndexOrt);
    if (!p.cllCities.Contains(key))
        return nullptr;
    return p.cllCities.Item(key);
}

vb::Long& money() {
    return modMain::lMoney(modMain::iAktuelleFarbe - 1);
}

// The buying rule for price trade coins of the thing named sName: refused at a debt
// of 100 or more, else offered (with bAsk) and paid. True when bought.
bool buy(int price, const QString& sName, bool bAsk) {
    // The limit is inclusive: at -100 a purchase is refused, at -99 a purchase of 50 still goes
    // through and leaves -149.
    if (money() <= iDebtLimit) {
        if (bAsk)
            ui::MsgBox(QStringLiteral("You cannot afford this.\r\nYour debts are minimum 100 Trade Coins."),
                       ui::vbInformation, QStringLiteral("To buy a unit: ") + sName);
        return false;
    }
    // Only an asked purchase can be declined; a silent one always pays.
    if (bAsk) {
        const int answer = ui::MsgBox(QStringLiteral("Do you want to buy for\r\n") + QString::number(price) +
                                          QStringLiteral(" Trade Coins?"),
                                      ui::vbYesNo, QStringLiteral("Cost of ") + sName);
        if (answer != ui::vbYes)
            return false;
    }
    // The main window's turn display is refreshed right after the charge so it shows the new
    // balance.
    money() -= price;
    frmMDI->DisplayIRunde();
    return true;
}

// A person type 1 to 16 from the generator.
int drawPerson() {
    // Rnd lies in [0, 1), so Int(Rnd * 16) is 0..15 and the result 1..16.
    return 1 + static_cast<int>(vb::Int(vb::Rnd() * 16.0f));
}

// Places a unit of the current colour on the city's field, then the screen stores
// its choices and refills itself.
void build(const clssCities& city, int type, int crew) {
    using namespace modMain;
    const MoImobil record = modAnalysis::mmFill(iAktuelleFarbe, type, crew);
    vb::Integer index = 0;
    // ClickOK comes before ActivateForm so the refill reads back the list selections just stored,
    // not the city's older ones.
    Planeten(iAktuellerOrt)->AddMm(record, city.iX, city.iY, index);
    cityRulesScreen().ClickOK();
    cityRulesScreen().ActivateForm();
}

} // namespace

void SetCityRulesScreen(CityRulesScreen* screen) {
    g_screen = screen ? screen : &g_plainScreen;
}

CityRulesScreen& cityRulesScreen() {
    return *g_screen;
}

void NewManCmd(bool bAsk) {
    using namespace modMain;
    if (Tracing())
        Trace(QStringLiteral("frmCity"), QStringLiteral("NewManCmd(") + boolText(bAsk) + ')');
    const auto city = currentCity();
    // The draw happens before any check, so it uses up a random number even when no unit is built.
    int t = drawPerson();
    if (t == otSettler)
        t = otMan;
    if (!city)
        return;
    // Nothing is spent on a unit the map has no room for.
    if (!Planeten(iAktuellerOrt)->bRoomForNewItem(bAsk, sTypeNames(100 + otMan)))
        return;
    const int p = city->iFoodStorage;
    // An empty food store builds nothing, not even by buying.
    if (p <= 0)
        return;
    // With 25 food the city pays 20 and keeps 5. With 12 food the player buys the 8 missing for 8
    // coins and the store drops to 0.
    if (p >= iFoodPerUnit) {
        city->iFoodStorage = p - iFoodPerUnit;
        if (bAsk)
            ui::MsgBox(QStringLiteral("Unit created."), ui::vbInformation, sTypeNames(100 + t));
    } else {
        if (!buy(iFoodPerUnit - p, sTypeNames(100 + otMan), bAsk))
            return;
        city->iFoodStorage = 0;
    }
    build(*city, t, 0);
}

void ListSelected(vb::Integer iConstantWhichList, vb::Integer iConstantWhatSelected, bool bAsk) {
    using namespace modMain;
    if (Tracing())
        Trace(QStringLiteral("frmCity"),
              QStringLiteral("ListSelected(") + QString::number(iConstantWhichList) + QStringLiteral(", ") +
                  QString::number(iConstantWhatSelected) + QStringLiteral(", ") + boolText(bAsk) + ')');
    const auto city = currentCity();
    if (!city)
        return;
    const int which = iConstantWhichList;
    const int w = iConstantWhatSelected;
    // 0 and 255 are the lists' "to storage" and "to trade" entries, not unit types.
    if (w == 0 || w == 255)
        return;
    const QString sName = sTypeNames(100 + w);
    if (!Planeten(iAktuellerOrt)->bRoomForNewItem(bAsk, sName))
        return;
    // The unit's price in storage units is its cross sum for 127.
    const int cost = modAI::iAuCrossSum(static_cast<vb::Byte>(w), 127);
    const int s = city->iStorage(which);
    // An empty storage builds nothing even though the whole price could be bought.
    if (s <= 0)
        return;
    const int p = city->iFoodStorage;
    // Only when both the storage and the food cover the price is nothing bought.
    if (cost <= s && p >= iFoodPerUnit) {
        city->iStorage(which, s - cost);
        city->iFoodStorage = p - iFoodPerUnit;
        if (bAsk)
            ui::MsgBox(QStringLiteral("Unit created."), ui::vbInformation, sName);
    } else {
        // Only the shortfalls are bought. Cost 30, storage 10, food 25: ms 20, mp 0, 20 coins
        // paid; food ends 25 + 0 - 20 = 5 and storage 10 + 20 - 30 = 0.
        const int ms = std::max(0, cost - s);
        const int mp = std::max(0, iFoodPerUnit - p);
        if (!buy(ms + mp, sName, bAsk))
            return;
        city->iFoodStorage = p + mp - iFoodPerUnit;
        city->iStorage(which, s + ms - cost);
    }
    // The resources list's settler goes unmanned; every other unit gets a random
    // person as crew.
    const int crew = (w == otSettler && which == 6) ? 0 : drawPerson();
    build(*city, w, crew);
}

void CityUpgradeSelected(vb::Integer iConstantWhichList, vb::Integer iConstantWhatSelected, bool bAsk) {
    using namespace modMain;
    if (Tracing())
        Trace(QStringLiteral("frmCity"), QStringLiteral("CityUpgradeSelected(") +
                                             QString::number(iConstantWhichList) + QStringLiteral(", ") +
                                             QString::number(iConstantWhatSelected) + QStringLiteral(", ") +
                                             boolText(bAsk) + ')');
    const auto city = currentCity();
    if (!city)
        return;
    const int which = iConstantWhichList;
    // Selection values 3, 4 and 5 name factories 0, 1 and 2; anything else is ignored.
    const int factory = iConstantWhatSelected - 3;
    if (factory < 0 || factory > 2)
        return;
    // A factory step count is a Byte: a full factory takes no more steps (and no
    // resources or money); the player is told why.
    if (city->iFactorySteps(factory) >= 255) {
        if (bAsk)
            ui::MsgBox(QStringLiteral("This factory has all of its 255 steps.\r\nIt takes no further step."),
                       ui::vbInformation, sTypeNames(160 + iConstantWhatSelected));
        return;
    }
    const int s = city->iStorage(which);
    if (s <= 0)
        return;
    const QString sName = sTypeNames(160 + iConstantWhatSelected);
    // With 50 in storage, 30 coins are bought and the storage ends at 0.
    if (s >= iResourcesPerFactoryStep) {
        city->iStorage(which, s - iResourcesPerFactoryStep);
        if (bAsk)
            ui::MsgBox(QStringLiteral("City factory upgrade created."), ui::vbInformation, sName);
    } else {
        if (!buy(iResourcesPerFactoryStep - s, sName, bAsk))
            return;
        city->iStorage(which, 0);
    }
    // The step is added only after payment, and CalculateWork recomputes the city from the new
    // step count before the screen is updated.
    city->iFactorySteps(factory, city->iFactorySteps(factory) + 1);
    city->CalculateWork();
    cityRulesScreen().ClickOK();
    cityRulesScreen().ActivateForm();
}

} // namespace frmCityRules
