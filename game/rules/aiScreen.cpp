#include "game/rules/aiScreen.h"

namespace modAI {

namespace {
AIScreen g_plainScreen;
AIScreen* g_screen = &g_plainScreen;
} // namespace

void SetAIScreen(AIScreen* screen) {
    g_screen = screen ? screen : &g_plainScreen;
}

AIScreen& aiScreen() {
    return *g_screen;
}

} // namespace modAI
