// The modal screens as the player reaches them inside the main window: their close
// box is a cancel, and the commands of a colour wait while no colour is current.
#include "game/screens/economy/cityScreen.h"
#include "game/screens/economy/frmBank.h"
#include "game/screens/economy/frmCargo.h"
#include "game/screens/economy/frmCity.h"
#include "game/screens/economy/frmDiplomacy.h"
#include "game/screens/economy/frmShares.h"
#include "game/screens/economy/frmTradeStation.h"
#include "game/screens/main/frmChoice.h"
#include "game/screens/main/frmLocation.h"
#include "game/screens/main/frmPlanet.h"
#include "game/screens/main/frmSettings.h"
#include "platform/grid/flexgrid.h"
#include "tests/game/screens/main/playerFixture.h"
#include "tests/game/support/screenDriver.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace modMain;

namespace maintest {
namespace {

using gametest::Click;
using gametest::WhenShown;
using gametest::WorldDigest;

void ClickRow(QListWidget* list, int row) {
    Click(list->viewport(), Qt::LeftButton, QRectF(list->visualItemRect(list->item(row))).center());
}

class PlayerPaths : public Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        humanAgainstComputer();
        frmMDI->menuItem("karte")->trigger();
    }

    // A left click on field f of the map: the location view shows it.
    void showField(QPoint f) {
        gametest::ClickMapField(f);
        ASSERT_EQ(QPoint(iKlickX, iKlickY), f);
    }
    // Places a record on the clicked field f of the current location.
    int put(int colour, int type, QPoint f, int crew = 0) {
        vb::Integer index;
        EXPECT_TRUE(
            Planeten(iAktuellerOrt)->AddMm(modAnalysis::mmFill(colour, type, crew), f.x(), f.y(), index));
        return index;
    }
    // The location view's row of record e on the shown field.
    int rowOf(int e) const {
        const clsPlanet& p = *Planeten(iAktuellerOrt);
        int row = (p.iPlanet(iKlickX, iKlickY, 1) & byteRiverBit) ? 3 : 2;
        for (int k = p.iPlanetReferenz(iKlickX, iKlickY); k != 0 && k != e; k = p.mmPlanetobjekte(k).Nacher)
            ++row;
        return row;
    }
    // A click on the location view's row of record e, which stands on field f.
    void clickObject(QPoint f, int e, Qt::MouseButton button) {
        showField(f);
        Click(frmLocation->picOrt1(), button, QPointF(16, 32 * (rowOf(e) - 1) + 16));
    }
};

TEST_F(PlayerPaths, TheCloseBoxOfAModalScreenChangesNothing) {
    clsPlanet& p = *Planeten(iAktuellerOrt);
    const QPoint a(2, 2), b(3, 2), c(2, 3), d(6, 6);

    // A trade station, a transport carrying two soldiers, a city and a settler.
    const int station = put(1, otTradeStation, a);
    p.cllTradeStations.Item(QString::number(station))->iMobil(otSoldier, 300);
    int transport = 0;
    for (int t = byteLastPerson + 1; t <= byteLastVehicle && !transport; ++t)
        if (byteUnitTable(t - 1, 2) >= 1)
            transport = put(1, t, b);
    MoImobil cargo = p.mmPlanetobjekte(transport);
    cargo.iCargo(1) = 100 + otSoldier;
    cargo.iCargoAmount(1) = 200;
    p.setMmPlanetobjekte(transport, cargo);
    const int city = put(1, otCity, c);
    const int settler = put(1, otSettler, d);

    // One confirmed choice at the station and at the transport: a soldier gets out.
    {
        WhenShown ok(*frmTradeStation, [] {
            frmTradeStation->chkMobil(otSoldier)->setChecked(true);
            Click(frmTradeStation->optOneUnit());
            Click(frmTradeStation->cmdOK());
        });
        clickObject(a, station, Qt::RightButton);
        ASSERT_TRUE(ok.ran());
    }
    EXPECT_EQ(int(p.cllTradeStations.Item(QString::number(station))->iMobil(otSoldier)), 200);
    {
        WhenShown ok(*frmCargo, [] {
            frmCargo->chk(0)->setChecked(true);
            Click(frmCargo->optOneUnit());
            Click(frmCargo->cmdOK());
        });
        clickObject(b, transport, Qt::RightButton);
        ASSERT_TRUE(ok.ran());
    }
    EXPECT_EQ(int(p.mmPlanetobjekte(transport).iCargoAmount(1)), 100);

    struct Case {
        const char* name;
        forms::Form& form;
        std::function<void()> open;
        std::function<void()> act; // what the player does before the close box
    };
    const Case cases[] = {
        {"trade station", *frmTradeStation, [&] { clickObject(a, station, Qt::RightButton); },
         [] { frmTradeStation->chkMobil(otSoldier)->setChecked(true); }},
        {"cargo", *frmCargo, [&] { clickObject(b, transport, Qt::RightButton); },
         [] { frmCargo->chk(0)->setChecked(true); }},
        {"city", *frmCity, [&] { clickObject(c, city, Qt::RightButton); },
         [] { ClickRow(frmCity->window()->productionList(1), 1); }},
        {"choice", *frmPlanet->frmSelectBuild,
         [&] {
             clickObject(d, settler, Qt::LeftButton);
             Click(static_cast<QPushButton*>(frmPlanet->control("cmdBuild")));
         },
         [] { ClickRow(frmPlanet->frmSelectBuild->lstChoice(), 0); }},
        {"bank", *frmBank, [] { frmMDI->menuItem("BuyShares")->trigger(); },
         [] { frmBank->niBank(1).lValue(frmBank->niBank(1).lMaxValue()); }},
        {"diplomacy", *frmDiplomacy, [] { frmMDI->menuItem("Diplomacy")->trigger(); }, [] {}},
        {"settings", *frmSettings, [] { frmMDI->menuItem("neues_spiel")->trigger(); },
         [] { Click(frmSettings->optDusk()); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!frmPlanet->isLoaded())
            frmMDI->menuItem("karte")->trigger();
        const std::string before = WorldDigest();
        WhenShown close(k.form, k.act);
        k.open();
        ASSERT_TRUE(close.ran());
        EXPECT_FALSE(k.form.widget()->isVisible());
        EXPECT_EQ(WorldDigest(), before);
    }
    for (const auto& box : recorder->boxes)
        ADD_FAILURE() << box.prompt.toStdString();
}

TEST_F(PlayerPaths, WithoutACurrentColourTheColoursCommandsDoNothing) {
    iAktuelleFarbe = 0;
    const std::string before = WorldDigest();
    // Neither bank screen opens; a click in the diplomacy grid invests nothing.
    {
        WhenShown bank(*frmBank, [] {});
        frmMDI->menuItem("SellShares")->trigger();
        frmMDI->menuItem("BuyShares")->trigger();
        EXPECT_FALSE(bank.ran());
    }
    {
        WhenShown grid(*frmDiplomacy, [] {
            grid::FlexGrid* g = frmDiplomacy->flg();
            Click(g->viewport(), Qt::LeftButton, QRectF(g->visualRect(g->model()->index(2, 1))).center());
        });
        frmMDI->menuItem("Diplomacy")->trigger();
        EXPECT_TRUE(grid.ran());
    }
    // The share screen's bank button opens the bank, whose Buy buys nothing.
    frmMDI->menuItem("StockExchange")->trigger();
    {
        WhenShown buy(*frmBank, [] {
            frmBank->niBank(0).lValue(frmBank->niBank(0).lMaxValue());
            Click(frmBank->cmdSell());
        });
        Click(frmShares->cmdCredits(7));
        EXPECT_TRUE(buy.ran());
    }
    EXPECT_EQ(WorldDigest(), before);
    EXPECT_TRUE(recorder->boxes.empty());
}

} // namespace
} // namespace maintest
