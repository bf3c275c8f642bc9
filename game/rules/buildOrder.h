#pragma once
// The build order: the selected person joins a city of its colour, or the selected
// settler founds a city or a trade station on its field.
//
// The order reaches the planet screen only through BuildOrderScreen: the build
// dialog ("Build alternatives:" with "City" and "Trade Post"), the choice it leaves
// in bCityOrTradePost, and the redraw of one field on the map and in the location
// view. The installed screen is a plain one that answers the dialog at once and
// draws nothing (no planet screen is loaded); the planet screen installs its own.
#include "platform/vb/types.h"

#include <QString>
#include <QStringList>

namespace modAnalysis {

class BuildOrderScreen {
public:
    virtual ~BuildOrderScreen() = default;
    // The build dialog: sets the caption, clears the list and adds the entries, then
    // shows it modally with the map's automatic repaint switched off, and switches it
    // on again. Returns the dialog's bCancel.
    virtual bool ShowBuildDialog(const QString& caption, const QStringList& entries) = 0;
    // The planet screen's bCityOrTradePost: True when "City" was chosen.
    virtual bool bCityOrTradePost() = 0;
    // Clears field (x, y) of the current location on the map and, with flag 0, draws
    // its objects again.
    virtual void ForegroundDisplayAtPosition(vb::Integer x, vb::Integer y, vb::Integer flag) = 0;
    // Redraws the objects of field (x, y) of location ort in the location view.
    virtual void OrtElementeDarstellen(vb::Integer x, vb::Integer y, vb::Integer ort,
                                       vb::Integer& anzahl) = 0;
};

// Answers the build dialog with a fixed entry (1 "City", 2 "Trade Post", 0 Cancel)
// and draws nothing. It keeps what it was asked, for tests.
class PlainBuildOrderScreen : public BuildOrderScreen {
public:
    bool ShowBuildDialog(const QString& caption, const QStringList& entries) override;
    bool bCityOrTradePost() override { return m_bCityOrTradePost; }
    void ForegroundDisplayAtPosition(vb::Integer x, vb::Integer y, vb::Integer flag) override;
    void OrtElementeDarstellen(vb::Integer x, vb::Integer y, vb::Integer ort, vb::Integer& anzahl) override;

    int iAnswer = 1;
    QString sCaption;
    QStringList sEntries;
    int iDialogs = 0;
    int iRedraws = 0;    // ForegroundDisplayAtPosition calls
    int iOrtRedraws = 0; // OrtElementeDarstellen calls

private:
    bool m_bCityOrTradePost = false;
};

// The screen the build order talks to; nullptr puts the plain one back.
void SetBuildOrderScreen(BuildOrderScreen* screen);
BuildOrderScreen& buildOrderScreen();

// The build order for iIndexAktuell on location iAktuellerOrt. bRedraw redraws the
// changed field, bCity chooses a city (else a trade station) without the dialog,
// bAsk lets the player choose in the build dialog. Every refusal is silent.
void BuildCmd(bool bRedraw = false, bool bCity = false, bool bAsk = false);

} // namespace modAnalysis
