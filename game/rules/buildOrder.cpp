/*
 * Carries out the build order on the selected object of the current location. It first tries to
 * merge a person into a neighbouring city, then into a city on its own field, and only then lets a
 * settler found a city or a trade station. Screen work goes through buildOrderScreen(), which
 * falls back to a static PlainBuildOrderScreen. A join or a founding clears iIndexAktuell, and the
 * later steps test that global.
 */
#include "game/rules/buildOrder.h"

#include "game/rules/modAnalysis.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "game/world/clssCities.h"

#include <cstdlib>
#include <memory>
#include <vector>

using namespace modMain;

namespace modAnalysis {

namespace {

PlainBuildOrderScreen& plainScreen() {
    // Function-local static, built on first use.
    static PlainBuildOrderScreen plain;
    return plain;
}
BuildOrderScreen* g_screen = nullptr;

QString flagText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Steps 2 and 3: the person P joins a city of its colour, at the offset from the city
// (a field round it), or at (0, 0) (a factory). True when it joined.
bool joinCity(clsPlanet& planet, bool bRedraw, bool onCityField) {
    MoImobil p = planet.mmPlanetobjekte(iIndexAktuell);
    // Objects without a colour, and types above byteLastPerson, never join.
    if (p.byteFarbe == 0 || p.byteTyp > byteLastPerson)
        return false;
    // The loop walks a copy of the shared pointers rather than cllCities itself.
    std::vector<std::shared_ptr<clssCities>> cities;
    for (auto& c : planet.cllCities)
        cities.push_back(c);
    for (auto& c : cities) {
        // Once a join has cleared iIndexAktuell, the remaining cities are skipped, so a person
        // joins at most one.
        if (iIndexAktuell == 0)
            continue;
        p = planet.mmPlanetobjekte(iIndexAktuell);
        const int dx = p.iPosX - c->iX;
        const int dy = p.iPosY - c->iY;
        const int ax = std::abs(dx), ay = std::abs(dy);
        if (onCityField) {
            if (dx != 0 || dy != 0)
                continue;
        } else if (!((ax == 0 && ay == 1) || (ax == 1 && ay == 1) || (ax == 1 && ay == 0))) {
            continue;
        }
        if (c->imFarbe != p.byteFarbe)
            continue;
        // On the city's own field the offset passed is (0, 0).
        if (!c->bAdditionalHuman(p.byteTyp, onCityField ? 0 : dx, onCityField ? 0 : dy))
            continue;
        planet.DelMm(iIndexAktuell);
        iIndexAktuell = 0;
        if (bRedraw) {
            vb::Integer anzahl = 0;
            buildOrderScreen().ForegroundDisplayAtPosition(p.iPosX, p.iPosY, 0);
            buildOrderScreen().OrtElementeDarstellen(p.iPosX, p.iPosY, iAktuellerOrt, anzahl);
        }
    }
    return iIndexAktuell == 0;
}

// The new city gets the settler as the worker of its own field, called by name as
// the order always reached it.
void firstWorker(clsPlanet& planet, vb::Integer k, vb::Byte type) {
    const QString key = QString::number(k.value());
    if (planet.cllCities.Contains(key))
        planet.cllCities.Item(key)->CallByName(QStringLiteral("FirstHuman"), type);
}

} // namespace

bool PlainBuildOrderScreen::ShowBuildDialog(const QString& caption, const QStringList& entries) {
    sCaption = caption;
    sEntries = entries;
    ++iDialogs;
    // An iAnswer outside 1 to entries.size(), such as 0, counts as Cancel and keeps the previous
    // choice.
    if (iAnswer < 1 || iAnswer > entries.size())
        return true;
    // The planet screen's choice handler: entry 1 is "City".
    m_bCityOrTradePost = iAnswer == 1;
    return false;
}

void PlainBuildOrderScreen::ForegroundDisplayAtPosition(vb::Integer, vb::Integer, vb::Integer) {
    ++iRedraws;
}

void PlainBuildOrderScreen::OrtElementeDarstellen(vb::Integer, vb::Integer, vb::Integer,
                                                  vb::Integer& anzahl) {
    // Always reports one object drawn.
    anzahl = 1;
    ++iOrtRedraws;
}

void SetBuildOrderScreen(BuildOrderScreen* screen) {
    g_screen = screen;
}

BuildOrderScreen& buildOrderScreen() {
    return g_screen ? *g_screen : plainScreen();
}

void BuildCmd(bool bRedraw, bool bCity, bool bAsk) {
    if (bDebug)
        Trace(QStringLiteral("modAnalysis"), QStringLiteral("BuildCmd(Optional ") + flagText(bRedraw) +
                                                 QStringLiteral(", Optional ") + flagText(bCity) +
                                                 QStringLiteral(", Optional ") + flagText(bAsk) + ')');
    if (iIndexAktuell == 0)
        return;
    if (!Planeten.inBounds(iAktuellerOrt) || !Planeten(iAktuellerOrt))
        return;
    clsPlanet& planet = *Planeten(iAktuellerOrt);

    // Neighbouring cities are tried before a city on the person's own field.
    if (joinCity(planet, bRedraw, false))
        return;
    if (joinCity(planet, bRedraw, true))
        return;

    // Founding: only a settler with an owner.
    const MoImobil p = planet.mmPlanetobjekte(iIndexAktuell);
    if (p.byteFarbe == 0 || p.byteTyp != otSettler)
        return;
    const int x = p.iPosX, y = p.iPosY;
    const int s = planet.iPlanetgroesse();
    // Founding is refused if a city or trade station lies in the 5×5 square around the settler,
    // clipped to 1..s; a settler at (1,1) checks only (1..3, 1..3).
    for (int i = x - 2; i <= x + 2; ++i)
        for (int j = y - 2; j <= y + 2; ++j) {
            if (i < 1 || j < 1 || i > s || j > s)
                continue;
            if (planet.IstStadt(i, j) || planet.IstTyp(otTradeStation, i, j))
                return;
        }
    // Colour and type are kept because the record is deleted below.
    const vb::Byte c = p.byteFarbe;
    const vb::Byte type = p.byteTyp;

    bool city = bCity;
    if (bAsk) {
        // Cancel leaves the settler where it is.
        if (buildOrderScreen().ShowBuildDialog(QStringLiteral("Build alternatives:"),
                                               {QStringLiteral("City"), QStringLiteral("Trade Post")}))
            return;
        city = buildOrderScreen().bCityOrTradePost();
    }
    planet.DelMm(iIndexAktuell);
    iIndexAktuell = 0;
    mmGlobal = mmFill(c, city ? otCity : otTradeStation, 0);
    vb::Integer k = 0;
    planet.AddMm(mmGlobal, x, y, k);
    // A k of 0 from AddMm ends the order here, after the settler is already gone.
    if (k == 0)
        return;
    planet.Sichtbarmachen(k);
    vb::Integer anzahl = 0;
    // With the dialog the field is always redrawn and the worker depends on the screen's stored
    // choice; without it, bRedraw decides the redraw and bCity the worker.
    if (bAsk) {
        buildOrderScreen().ForegroundDisplayAtPosition(x, y, 0);
        buildOrderScreen().OrtElementeDarstellen(x, y, iAktuellerOrt, anzahl);
        if (buildOrderScreen().bCityOrTradePost())
            firstWorker(planet, k, type);
    } else {
        if (city)
            firstWorker(planet, k, type);
        if (bRedraw) {
            buildOrderScreen().ForegroundDisplayAtPosition(x, y, 0);
            buildOrderScreen().OrtElementeDarstellen(x, y, iAktuellerOrt, anzahl);
        }
    }
}

} // namespace modAnalysis
