#pragma once
// The city screen's rules for turning a city's stores into units and factory steps:
// NewManCmd, ListSelected and CityUpgradeSelected. The city screen calls them with
// bAsk True (messages and a confirmation before money is spent); the computer
// players call them with bAsk False (silent, every affordable purchase is made).
//
// They work on the city keyed CStr(iIndexOrt) of Planeten(iAktuellerOrt) and charge
// and build for the current colour iAktuelleFarbe. What a city lacks is bought at 1
// trade coin a unit, unless the current colour is 100 trade coins or more in debt.
//
// After a build they run the city screen's ClickOK and ActivateForm through
// CityRulesScreen; the installed one does nothing (no city screen is loaded). The
// city screen installs itself with SetCityRulesScreen.
#include "platform/vb/types.h"

namespace frmCityRules {

class CityRulesScreen {
public:
    virtual ~CityRulesScreen() = default;
    // Stores the six production lists' selections into the current city.
    virtual void ClickOK() {}
    // Refills the screen from the current city.
    virtual void ActivateForm() {}
    // The screen's bWhileActivateForm: True while ActivateForm refills it.
    virtual bool bWhileActivateForm() { return false; }
};

// The screen the rules talk to; nullptr puts the do-nothing one back.
void SetCityRulesScreen(CityRulesScreen* screen);
CityRulesScreen& cityRulesScreen();

constexpr int iFoodPerUnit = 20;
constexpr int iResourcesPerFactoryStep = 80;
constexpr int iDebtLimit = -100;

// A new person unit of a random type (never a settler; a settler draw gives a man)
// from 20 of the city's food.
void NewManCmd(bool bAsk = false);
// One unit of type iConstantWhatSelected from storage iConstantWhichList (1 copper,
// 2 aluminium, 3 iron, 4 uranium, 5 gold, 6 resources) and 20 food. The values 0
// and 255 build nothing.
void ListSelected(vb::Integer iConstantWhichList, vb::Integer iConstantWhatSelected, bool bAsk = false);
// One step of factory iConstantWhatSelected - 3 (3 chocolate, 4 coffee, 5 cigars)
// for 80 units of storage iConstantWhichList. A factory at 255 steps takes no more.
void CityUpgradeSelected(vb::Integer iConstantWhichList, vb::Integer iConstantWhatSelected,
                         bool bAsk = false);

} // namespace frmCityRules
