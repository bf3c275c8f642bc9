#pragma once
// The planet-screen operations of the launch, landing, voyage and cargo orders that
// the build order's screen (BuildOrderScreen: the field redraws on the map and in the
// location view) does not offer: the map control's repaint switch, the list dialog
// frmSelect, and loading, showing and hiding the planet screen and the location view.
//
// The installed screen is a plain one that draws nothing and answers the list
// dialog at once; the planet screen installs its own with SetOrdersScreen.
#include "platform/vb/types.h"

#include <QString>
#include <QStringList>

namespace modAnalysis {

class OrdersScreen {
public:
    virtual ~OrdersScreen() = default;
    // The planet map control's bRepaint: while False, drawing does not refresh the view.
    virtual void bRepaint(bool value) = 0;
    // The planet screen's list dialog frmSelect: sets the caption, clears lstChoice,
    // adds the entries and shows it modally. Its choice handler (frmSelect_Choice)
    // runs while it is open; for "Planet Voyage" it hands the picked entry to
    // PlanetVoyageChosen. Returns the dialog's bCancel.
    virtual bool ShowSelect(const QString& caption, const QStringList& entries) = 0;
    // Loads frmPlanet and frmLocation (their load handlers run when they are not
    // loaded yet).
    virtual void LoadPlanetAndLocation() = 0;
    // Shows frmPlanet, then frmLocation, as ordinary (modeless) windows.
    virtual void ShowPlanetAndLocation() = 0;
    // Hides frmPlanet, then frmLocation.
    virtual void HidePlanetAndLocation() = 0;
};

// Draws nothing. The list dialog is answered with the entry iAnswer (counted from 1;
// outside the list it is cancelled), as the planet screen's choice handler would
// take it. Every call is kept in sLog, for tests.
class PlainOrdersScreen : public OrdersScreen {
public:
    void bRepaint(bool value) override;
    bool ShowSelect(const QString& caption, const QStringList& entries) override;
    void LoadPlanetAndLocation() override;
    void ShowPlanetAndLocation() override;
    void HidePlanetAndLocation() override;

    int iAnswer = 1;
    QString sCaption;
    QStringList sEntries;
    // "bRepaint True", "bRepaint False", "Select <caption>", "Load", "Show", "Hide".
    QStringList sLog;
};

// The screen the orders talk to; nullptr puts the plain one back.
void SetOrdersScreen(OrdersScreen* screen);
OrdersScreen& ordersScreen();

} // namespace modAnalysis
