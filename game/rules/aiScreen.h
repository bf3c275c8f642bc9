#pragma once
// What the computer player's turn does to the screens: the planet screen and the
// location view follow the turn from location to location, and the planet map's
// view position is kept across the turn. The turn reaches them only through
// AIScreen; the installed one loads nothing and draws nothing (its position reads
// 0, 0). The planet screen installs its own with SetAIScreen.
#include "platform/vb/types.h"

namespace modAI {

class AIScreen {
public:
    virtual ~AIScreen() = default;
    // frmPlanet.pvnPlanet.lPosX / lPosY: the map view's position (reading it loads
    // the planet screen when it is not loaded).
    virtual vb::Long lPosX() { return 0; }
    virtual vb::Long lPosY() { return 0; }
    virtual void setLPosX(vb::Long /*value*/) {}
    virtual void setLPosY(vb::Long /*value*/) {}
    // frmPlanet.pvnPlanet.bRepaint = value.
    virtual void setBRepaint(bool /*value*/) {}
    // Unload frmPlanet / frmLocation.
    virtual void UnloadPlanet() {}
    virtual void UnloadLocation() {}
    // frmPlanet.Show / frmLocation.Show (not modal), built for iAktuellerOrt.
    virtual void ShowPlanet() {}
    virtual void ShowLocation() {}
    // Both unloaded and, with the display on, shown again for iAktuellerOrt; a screen
    // may refill itself in place to the same state.
    virtual void ReloadScreens();
    // Lets the windows repaint between two of the computer's moves, as they do
    // between a human's.
    virtual void Refresh() {}
};

// The screen the turn talks to; nullptr puts the plain one back.
void SetAIScreen(AIScreen* screen);
AIScreen& aiScreen();

} // namespace modAI
