/*
 * Supplies the default ReloadScreens and the swappable screen pointer, which starts at a static
 * plain AIScreen.
 */
#include "game/rules/aiScreen.h"

#include "game/startup/globals.h"

namespace modAI {

void AIScreen::ReloadScreens() {
    UnloadPlanet();
    UnloadLocation();
    // With the display off both screens stay unloaded.
    if (modMain::bDisplay) {
        ShowPlanet();
        ShowLocation();
    }
}

namespace {
AIScreen g_plainScreen;
AIScreen* g_screen = &g_plainScreen;
} // namespace

void SetAIScreen(AIScreen* screen) {
    // nullptr restores the plain screen, so aiScreen() never dereferences null.
    g_screen = screen ? screen : &g_plainScreen;
}

AIScreen& aiScreen() {
    return *g_screen;
}

} // namespace modAI
