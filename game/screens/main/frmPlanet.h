#pragma once
// frmPlanet: the planet screen. It shows the current location (a planet surface or an
// orbit view) on its map control pvnPlanet and turns the player's clicks, keys and
// buttons into the rules' orders. While its default instance exists it is the screen
// the rules draw on and show (the unit orders' field redraws, the build, launch,
// landing and voyage orders, the computer turn).
#include "game/screens/main/form.h"
#include "game/screens/main/frmChoice.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "controls/pelvane/PelvaneProxy.h"
class QWidget;
class QSlider;
class QCheckBox;
class QLabel;
class QTimer;

class QKeyEvent;

namespace planetscreen {
class PlanetWindow;
class ScreenSeams;
// The key code of a key press as the rules know them (keypad digits 96 to 105,
// letters and digits by their character, function and cursor keys by their codes);
// 0 for a key without one.
int KeyCodeOf(const QKeyEvent* e);
} // namespace planetscreen

class frmPlanetForm : public forms::Form {
public:
    frmPlanetForm();
    ~frmPlanetForm() override;

    // Public variables.
    bool bCityOrTradePost = false; // the build dialog's answer: True "City"
    bool bBlinker = false;         // blink phase of the selected unit
    std::unique_ptr<frmChoiceForm> frmSelectBuild;
    std::unique_ptr<frmChoiceForm> frmSelect;

    // The map control (loads the screen when it is not loaded).
    const PelvaneProxy& pvnPlanet();
    QString Caption() const;

    // Handlers.
    void pvnPlanet_MouseClick(int Button, int Shift, int XPixel, int YPixel, int XField, int YField);
    void Form_KeyDown(int KeyCode, int Shift);
    void cmdBuild_Click();
    void cmdStart_Click();
    void cmdLand_Click();
    void cmdOrbitPlanet_Click();
    void cmdAll_Click();
    void cmdCreateCity_Click();
    void cmdVordergrund_Click();
    void cmdGameTest_Click();
    void cmdGameTest2_Click();
    void cmdAnzeige_Click(int Index);
    void frmSelect_Choice(int iNummer);
    void frmSelectBuild_Choice(int iNummer);
    void sld_Change();
    void chkFit_Click();
    void chkRaster_Click();
    void tmr_Timer();
    void Form_MouseMove();

    // The information line about the selected unit.
    void mInfoDarstellen();
    // Loads the current colour's picture into picActualColor.
    void iFarbeDarstellen();
    // The action picture of the fight and terraforming rules (0 to 2); -1 clears it.
    void SetActionPicture(int iPicture);

    // What loading the screen sets, without building it: the selection after a
    // voyage, the blink phase, the location view's state. For a load while the display
    // is off: nothing of the screen would be seen, and showing it builds it afresh.
    void LoadStateOnly();

    // Unload the location view and this screen, show both again for iAktuellerOrt.
    // Loaded screens are refilled in place, to the same state.
    void Rebuild();
    // Puts the loaded screen and location view into the state of new ones and loads
    // both again; false (nothing done) when either is not loaded or the map is busy
    // in a handler.
    bool Refill();

    // Widgets, for the screen's own use and for tests (nullptr while not loaded).
    QWidget* control(const char* name) const;
    int iForegroundCategory() const { return iCategory_; }

protected:
    QWidget* createWidget() override;
    void formLoad() override;
    void formUnload() override;

private:
    bool fitTestHolds();
    void blinkStep();

    // Places a new map control in the window.
    void createMap(planetscreen::PlanetWindow* w);

    QPointer<planetscreen::PlanetWindow> content_;
    std::optional<PelvaneProxy> pvn_;
    std::unique_ptr<planetscreen::ScreenSeams> seams_;
    int iCategory_ = 0;
    int iBlinkDivider_ = 0;
};

inline forms::DefaultInstance<frmPlanetForm> frmPlanet;
