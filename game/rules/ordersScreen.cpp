/*
 * Keeps the screen that the launch, landing, voyage and cargo orders talk to. It is a pointer set
 * by SetOrdersScreen, and while that pointer is null it falls back to a function-local
 * PlainOrdersScreen created on first use. The plain screen appends each call to sLog and answers
 * the list dialog with iAnswer.
 */
#include "game/rules/ordersScreen.h"

#include "game/rules/voyage.h"

namespace modAnalysis {

namespace {

PlainOrdersScreen& plainScreen() {
    static PlainOrdersScreen plain;
    return plain;
}
OrdersScreen* g_screen = nullptr;

} // namespace

void PlainOrdersScreen::bRepaint(bool value) {
    sLog << (value ? QStringLiteral("bRepaint True") : QStringLiteral("bRepaint False"));
}

bool PlainOrdersScreen::ShowSelect(const QString& caption, const QStringList& entries) {
    sCaption = caption;
    sEntries = entries;
    sLog << QStringLiteral("Select ") + caption;
    // An iAnswer outside 1 to entries.size() cancels the dialog, after the caption, the entries
    // and the log line are already recorded.
    if (iAnswer < 1 || iAnswer > entries.size())
        return true;
    // The planet screen's choice handler.
    if (caption == QStringLiteral("Planet Voyage"))
        PlanetVoyageChosen(iAnswer);
    // Any answer in range reports no cancel, whatever the caption.
    return false;
}

void PlainOrdersScreen::LoadPlanetAndLocation() {
    sLog << QStringLiteral("Load");
}

void PlainOrdersScreen::ShowPlanetAndLocation() {
    sLog << QStringLiteral("Show");
}

void PlainOrdersScreen::HidePlanetAndLocation() {
    sLog << QStringLiteral("Hide");
}

void SetOrdersScreen(OrdersScreen* screen) {
    g_screen = screen;
}

OrdersScreen& ordersScreen() {
    return g_screen ? *g_screen : plainScreen();
}

} // namespace modAnalysis
