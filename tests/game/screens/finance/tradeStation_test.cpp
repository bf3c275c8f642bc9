// The trade-station dialog: the rate, the holdings, dismissing a unit and the choice.
#include "game/rules/buildOrder.h"
#include "game/screens/economy/frmTradeStation.h"
#include "game/world/clssTradeStations.h"
#include "tests/game/screens/finance/financeFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using namespace modMain;

// Each test starts with a red trade station at (3,3) on the fixture's 6 by 6 world, named so the
// window title can be checked. Build-order redraws go to a plain screen, whose count the vessel
// test reads.
class TradeStation : public financetest::FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        makeWorld();
        iAktuelleFarbe = colRed;
        stationIndex = put(colRed, otTradeStation, 3, 3);
        // placing the station registers it with the planet
        station = planet->cllTradeStations.Item(QString::number(stationIndex));
        station->sName = "Port Ell";
        iIndexOrt = stationIndex;
        modAnalysis::SetBuildOrderScreen(&screen);
    }
    void TearDown() override {
        // Unhook the screen before the fixture's own member is destroyed, so the global does not
        // keep a pointer to a dead object.
        modAnalysis::SetBuildOrderScreen(nullptr);
        FinanceTest::TearDown();
    }
    // Shows the dialog as CheckIfCargo does; act runs while it is open.
    void show(const std::function<void()>& act) {
        // Show with vbModal blocks in its own event loop, so a zero-delay timer is the way to run
        // act while the dialog is open. Capturing act by reference is fine because show does not
        // return until the dialog is hidden.
        QTimer::singleShot(0, [&] {
            act();
            // act may already have closed the dialog, as a click on OK does, so Hide is only
            // called when it is still loaded and visible; Hide ends the modal loop and lets Show
            // return.
            if (frmTradeStation->isLoaded() && frmTradeStation->widget()->isVisible())
                frmTradeStation->Hide();
        });
        frmTradeStation->Show(forms::vbModal);
    }

    int stationIndex = 0;
    std::shared_ptr<clssTradeStations> station;
    modAnalysis::PlainBuildOrderScreen screen;
};

// The truck stands at (4,3), one field beside the station, so it must not count as the unit on the
// station's field.
TEST_F(TradeStation, ActivationShowsRateStocksAndTheUnitOnTheField) {
    station->iImmo(gcCopper, 250);
    station->iMobil(otSoldier, 300);
    station->iMobil(otTools, 7);
    const int near = put(colRed, otTruck, 4, 3, otTrucker);
    iIndexAktuell = near;
    show([&] {
        // The rate is computed here only to build the expected title, in the form "Trade Station -
        // <name> - <rate>%".
        station->CalculateInterestRate();
        const QString rate = QString::number(int(station->iInterestRatePerCent()));
        EXPECT_EQ(frmTradeStation->widget()->windowTitle(), "Trade Station - Port Ell - " + rate + "%");
        EXPECT_EQ(tsAktuell, station);
        EXPECT_TRUE(frmTradeStation->optOneUnit()->isChecked());
        EXPECT_EQ(frmTradeStation->lblImmo(gcCopper)->text(), "250");
        EXPECT_EQ(frmTradeStation->picImmo(gcCopper)->toolTip(), "copper");
        EXPECT_EQ(frmTradeStation->lblMobil(otSoldier)->text(), "300");
        EXPECT_EQ(frmTradeStation->lblMobil(otTools)->text(), "7");
        EXPECT_EQ(frmTradeStation->picMobil(otTools)->toolTip(), "tools");
        EXPECT_EQ(frmTradeStation->lblImmo(gcBestFish), nullptr); // no row for 2, 4 and 13
        EXPECT_EQ(frmTradeStation->lblImmo(gcCastle), nullptr);
        // one field away: not shown, and dismiss does nothing
        EXPECT_EQ(frmTradeStation->lblMobilExtern()->text(), "0");
        EXPECT_TRUE(frmTradeStation->picMobilExtern()->pixmap().isNull());
        click(frmTradeStation->cmdDismiss());
        EXPECT_EQ(iIndexAktuell, near);
        EXPECT_EQ(int(station->iMobil(otTruck)), 0);
    });
}

// The vessel shares the station's field. Mobile cargo and crews are coded as 100 plus a unit type,
// as in slot 3 and the crew.
TEST_F(TradeStation, DismissingAVesselPutsItAllIntoTheStock) {
    station->iImmo(gcGold, 10);
    const int vessel = put(colRed, otContainerVessel, 3, 3, 100 + otMariner);
    ASSERT_EQ(int(planet->mmPlanetobjekte(vessel).iCrew), 100 + otMariner);
    load(vessel, 1, gcGold, 250);
    load(vessel, 3, 100 + otSoldier, 100);
    iIndexAktuell = vessel;
    // A non-zero previous index, so the test can see that dismissing clears it (expected 0 below).
    iIndexVorher = 5;
    show([&] {
        EXPECT_EQ(frmTradeStation->lblMobilExtern()->text(), "100");
        EXPECT_EQ(frmTradeStation->picMobilExtern()->pixmap().toImage().pixel(1, 1),
                  gametest::BackgroundColour(colRed));
        click(frmTradeStation->cmdDismiss());
        // Gold adds up: 10 already in stock plus 250 from the vessel's slot 1 gives 260.
        EXPECT_EQ(frmTradeStation->lblImmo(gcGold)->text(), "260");
        EXPECT_EQ(frmTradeStation->lblMobil(otSoldier)->text(), "100");
        EXPECT_EQ(frmTradeStation->lblMobil(otMariner)->text(), "100");
        EXPECT_EQ(frmTradeStation->lblMobil(otContainerVessel)->text(), "100");
        EXPECT_EQ(frmTradeStation->lblMobilExtern()->text(), "0");
        // With no unit selected, this second click must change nothing; the totals checked after
        // the dialog closes still match the first dismissal.
        click(frmTradeStation->cmdDismiss()); // nothing selected any more
    });
    EXPECT_EQ(int(station->iImmo(gcGold)), 260);
    EXPECT_EQ(int(station->iMobil(otSoldier)), 100);
    EXPECT_EQ(int(station->iMobil(otMariner)), 100);
    EXPECT_EQ(int(station->iMobil(otContainerVessel)), 100);
    EXPECT_EQ(int(iIndexAktuell), 0);
    EXPECT_EQ(int(iIndexVorher), 0);
    // Once the vessel is gone, the field refers to the station again.
    EXPECT_EQ(planet->iPlanetReferenz(3, 3), stationIndex); // the vessel left the field
    // Two dismiss clicks but only one redraw, because only the first one acted.
    EXPECT_EQ(screen.iRedraws, 1);
}

// One cargo the station cannot stock blocks the whole dismissal: the gold in slot 1 is not added
// either, and the truck keeps its type and selection.
TEST_F(TradeStation, ACargoTheStationCannotHoldIsNotDismissed) {
    const int truck = put(colRed, otTruck, 3, 3, otTrucker);
    load(truck, 1, gcGold, 50);
    load(truck, 2, 22, 100); // a street is no stock of a station
    iIndexAktuell = truck;
    show([&] { click(frmTradeStation->cmdDismiss()); });
    EXPECT_EQ(int(station->iImmo(gcGold)), 0);
    EXPECT_EQ(int(station->iMobil(otTruck)), 0);
    EXPECT_EQ(int(iIndexAktuell), truck);
    EXPECT_EQ(planet->mmPlanetobjekte(truck).byteTyp, otTruck);
}

// The tick arrays are zero-based, so index i stands for code i + 1; the ticks set before showing
// are not shown on the screen.
TEST_F(TradeStation, OKHandsTheTicksAndTheModeBack) {
    frmTradeStation->bImmo(1, true);   // goods 2: never offered, left alone
    frmTradeStation->bImmo(2, true);   // goods 3: unticked on the screen
    frmTradeStation->bMobil(28, true); // tools
    show([] {
        frmTradeStation->chkImmo(gcIron)->click();
        // A partially checked box counts as ticked: settlers are the only mobile unit expected
        // true after OK.
        frmTradeStation->chkMobil(otSettler)->setCheckState(Qt::PartiallyChecked);
        frmTradeStation->optPercent()->click();
        click(frmTradeStation->cmdOK());
    });
    EXPECT_FALSE(frmTradeStation->bOneUnit);
    for (int i = 0; i < 19; ++i) {
        const int code = i + 1;
        // Goods codes without a row on the screen keep their earlier tick, or are not checked at
        // all; every offered code takes the state of its box.
        if (code == gcBestFish) {
            EXPECT_TRUE(frmTradeStation->bImmo(i));
        } else if (code != gcOilSpring && code != gcCastle) {
            EXPECT_EQ(frmTradeStation->bImmo(i), code == gcIron) << code;
        }
    }
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(frmTradeStation->bMobil(i), i + 1 == otSettler) << i;
    // The mobile array has 29 entries, indices 0 to 28; index 29 raises vb::Error.
    EXPECT_THROW(frmTradeStation->bMobil(29), vb::Error);

    // closed without OK: the previous choice stands; the boxes start unticked again
    show([] {
        EXPECT_FALSE(frmTradeStation->chkImmo(gcIron)->isChecked());
        EXPECT_TRUE(frmTradeStation->optOneUnit()->isChecked());
    });
    // gcIron - 1 turns the goods code into its zero-based index.
    EXPECT_TRUE(frmTradeStation->bImmo(gcIron - 1));
    EXPECT_FALSE(frmTradeStation->bOneUnit);
}

} // namespace
