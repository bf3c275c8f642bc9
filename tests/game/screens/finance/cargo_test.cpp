// The cargo dialog: slots, choices and the pointer-rest names.
#include "game/screens/economy/frmCargo.h"
#include "tests/game/screens/finance/financeFixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using namespace modMain;

class Cargo : public financetest::FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        makeWorld();
    }
    // Shows the dialog for transport i as CheckIfCargo does; act runs while it is open.
    void showFor(int i, const std::function<void()>& act) {
        iIndexOrt = i;
        QTimer::singleShot(0, [&] {
            act();
            if (frmCargo->isLoaded() && frmCargo->widget()->isVisible())
                frmCargo->Hide();
        });
        frmCargo->Show(forms::vbModal);
    }
    // Centre samples the figure and corner the background of a 32-wide picture.
    static QRgb centre(QLabel* l) { return l->pixmap().toImage().pixel(16, 16); }
    static QRgb corner(QLabel* l) { return l->pixmap().toImage().pixel(1, 1); }
};

TEST_F(Cargo, SlotsBeyondTheCapacityDoNotExist) {
    // The sail boat's 3 slots are the only ones shown; slots 4 to 8 are hidden and disabled, with
    // blank, frameless counts.
    const int boat = put(colGreen, otSailBoat, 2, 2); // 3 slots
    load(boat, 1, gcGold, 250);
    load(boat, 2, 100 + otSoldier, 100);
    showFor(boat, [&] {
        EXPECT_EQ(frmCargo->widget()->windowTitle(), "Cargo");
        EXPECT_TRUE(frmCargo->optOneUnit()->isChecked());
        EXPECT_EQ(frmCargo->optOneUnit()->text(), "one unit get out");
        EXPECT_EQ(frmCargo->optPercent()->text(), "percent each to trade station");
        EXPECT_EQ(frmCargo->txt()->text(), "100");
        EXPECT_EQ(centre(frmCargo->picMain()), gametest::FigureColour(otSailBoat));
        EXPECT_EQ(corner(frmCargo->picMain()), gametest::BackgroundColour(colGreen));

        EXPECT_EQ(centre(frmCargo->pic(0)), qRgb(gcGold, gcGold, 0));
        EXPECT_EQ(frmCargo->lblAnzahl(0)->text(), "250");
        // the carried soldier in the transport's colour
        EXPECT_EQ(centre(frmCargo->pic(1)), gametest::FigureColour(otSoldier));
        EXPECT_EQ(corner(frmCargo->pic(1)), gametest::BackgroundColour(colGreen));
        EXPECT_EQ(frmCargo->lblAnzahl(1)->text(), "100");
        // an empty slot: "empty storage room", count 0
        EXPECT_EQ(centre(frmCargo->pic(2)), qRgb(21, 21, 0));
        EXPECT_EQ(frmCargo->lblAnzahl(2)->text(), "0");
        EXPECT_NE(frmCargo->lblAnzahl(2)->frameShape(), QFrame::NoFrame);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(frmCargo->chk(i)->isVisible());
            EXPECT_TRUE(frmCargo->chk(i)->isEnabled());
        }
        for (int i = 3; i < 8; ++i) {
            EXPECT_FALSE(frmCargo->chk(i)->isVisible()) << i;
            EXPECT_FALSE(frmCargo->chk(i)->isEnabled());
            EXPECT_FALSE(frmCargo->pic(i)->isVisible());
            EXPECT_EQ(frmCargo->lblAnzahl(i)->text(), "");
            EXPECT_EQ(frmCargo->lblAnzahl(i)->frameShape(), QFrame::NoFrame);
        }
    });
}

TEST_F(Cargo, OKHandsTheTickedSlotsAndTheModeBack) {
    const int truck = put(colBrown, otTruck, 1, 1);            // 2 slots
    const int vessel = put(colBrown, otContainerVessel, 3, 3); // 8 slots
    struct Case {
        int transport;
        std::function<void()> act;
        // bLadung has one bit per ticked slot: both truck slots give 3, vessel slots 1 and 4 give
        // 1 + 8 = 9, and all eight give 255.
        int bLadung;
        bool bOneUnit;
        int bProzent;
    } cases[] = {
        {truck, [] { click(frmCargo->cmdAll()); }, 3, true, 100},
        {vessel,
         [] {
             frmCargo->chk(0)->click();
             frmCargo->chk(3)->click();
         },
         9, true, 100},
        {vessel,
         [] {
             frmCargo->optPercent()->click();
             frmCargo->txt()->setText("40");
         },
         0, false, 40},
        {vessel,
         [] {
             click(frmCargo->cmdAll());
             frmCargo->txt()->setText("250");
         },
         255, true, 100},
    };
    for (const Case& c : cases) {
        showFor(c.transport, [&] {
            c.act();
            click(frmCargo->cmdOK());
        });
        EXPECT_EQ(int(frmCargo->bLadung), c.bLadung);
        EXPECT_EQ(frmCargo->bOneUnit, c.bOneUnit);
        EXPECT_EQ(int(frmCargo->bProzent), c.bProzent);
    }
}

TEST_F(Cargo, EachShowingStartsWithNothingTickedAndOneUnit) {
    const int vessel = put(colBrown, otContainerVessel, 3, 3);
    showFor(vessel, [] {
        click(frmCargo->cmdAll());
        frmCargo->optPercent()->click();
        click(frmCargo->cmdOK());
    });
    // After All and percent, OK hands back all eight slots.
    EXPECT_EQ(int(frmCargo->bLadung), 255);
    // closed without OK: no slot chosen, the other choices as they were
    showFor(vessel, [] {
        EXPECT_TRUE(frmCargo->optOneUnit()->isChecked());
        for (int i = 0; i < 8; ++i)
            EXPECT_FALSE(frmCargo->chk(i)->isChecked());
    });
    // Closing without OK leaves no slot chosen, and bOneUnit false from the previous percent
    // choice.
    EXPECT_EQ(int(frmCargo->bLadung), 0);
    EXPECT_FALSE(frmCargo->bOneUnit);
}

TEST_F(Cargo, RestingThePointerNamesThePicture) {
    const int boat = put(colGreen, otSailBoat, 2, 2);
    load(boat, 1, gcCopper, 30);
    showFor(boat, [&] {
        QLabel* text = frmCargo->picTextLadung();
        move(frmCargo->pic(2), QPoint(5, 6)); // an empty slot
        // Ten ticks at rest keep the name hidden; the eleventh shows it, 12 pixels above the
        // pointer.
        for (int t = 0; t < 10; ++t)
            frmCargo->tmr_Timer();
        EXPECT_TRUE(text->isHidden());
        frmCargo->tmr_Timer();
        EXPECT_FALSE(text->isHidden());
        EXPECT_EQ(text->text(), "empty storage room");
        EXPECT_EQ(text->x(), frmCargo->pic(2)->x() + 5);
        EXPECT_EQ(text->y(), frmCargo->pic(2)->y() + 6 - 12);

        // Moving onto another picture hides the name at once and restarts the count, so eleven
        // more ticks are needed.
        move(frmCargo->picMain(), QPoint(3, 3));
        frmCargo->tmr_Timer();
        EXPECT_TRUE(text->isHidden());
        for (int t = 0; t < 11; ++t)
            frmCargo->tmr_Timer();
        EXPECT_EQ(text->text(), "sail boat");

        move(frmCargo->widget(), QPoint(200, 200)); // the background
        frmCargo->tmr_Timer();
        EXPECT_TRUE(text->isHidden());
        // Ticks come every 100 ms, so a name appears after about 1.1 seconds of rest.
        EXPECT_EQ(frmCargo->tmr()->interval(), 100);
        EXPECT_TRUE(frmCargo->tmr()->isActive());
    });
}

} // namespace
