// The bank screen and the share market screen.
#include "game/screens/economy/frmBank.h"
#include "game/screens/economy/frmShares.h"
#include "game/screens/main/colourIndicator.h"
#include "game/screens/main/frmMDI.h"
#include "tests/game/screens/finance/financeFixture.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace modMain;

class Bank : public financetest::FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        for (int c = 1; c <= 7; ++c) {
            Economy->setISharesOwner(c, c, 100);
            // A share is priced at a hundredth of its colour's running total, so 1000 * c makes
            // colour c's share 10 * c TC: 30.00 for colour 3, 50.00 for colour 5.
            Economy->setDRunningTotalPoints(c, 1000.0 * c);
        }
    }
    void open(int partner) {
        // The partner is the owner whose holdings the bank lists; 8 is the bank itself.
        Economy->iIndexBankLading = partner;
        frmBank->Show(forms::vbModeless);
    }
    // Sets the count typed into field k, where field k lists colour k + 1's shares.
    void type(int k, int n) { frmBank->niBank(k).lValue(n); }
};

TEST_F(Bank, SellingOwnSharesPaysTheRoundedPrices) {
    iAktuelleFarbe = 3;
    Economy->setDRunningTotalPoints(1, 150);
    // Colour 3 holds 8 shares of colour 1, priced 1.50 from its 150 points.
    Economy->setISharesOwner(1, 3, 8);
    open(3);
    EXPECT_EQ(frmBank->widget()->windowTitle(), "Bank Info");
    EXPECT_EQ(frmBank->lblOwner()->text(), "Owner's Trade Coins: 0");
    EXPECT_EQ(frmBank->cmdSell()->text(), "Sell");
    EXPECT_EQ(frmBank->lblBank(0)->text(), "008 shares each 001.50 TC");
    EXPECT_EQ(frmBank->lblBank(2)->text(), "100 shares each 030.00 TC");
    EXPECT_EQ(frmBank->niBank(0).lMaxValue(), 8);
    EXPECT_EQ(frmBank->niBank(2).lMaxValue(), 100);

    // Prices are rounded per field before summing, halves to the even neighbour: 4.5 gives 4 and
    // 7.5 gives 8.
    type(0, 3);  // 4.5 -> 4
    type(2, 10); // 300
    click(frmBank->cmdSell());
    // 4 + 300 = 304 goes to colour 3's lMoney(2), and the sold shares pass to the bank, owner 8.
    EXPECT_EQ(int(lMoney(2)), 304);
    EXPECT_EQ(int(Economy->iSharesOwner(1, 3)), 5);
    EXPECT_EQ(int(Economy->iSharesOwner(1, 8)), 3);
    EXPECT_EQ(int(Economy->iSharesOwner(3, 3)), 90);
    EXPECT_EQ(int(Economy->iSharesOwner(3, 8)), 10);
    EXPECT_EQ(frmBank->lblOwner()->text(), "Owner's Trade Coins: 304");
    EXPECT_TRUE(frmMDI->Caption().endsWith("| Trade: 304")) << frmMDI->Caption().toStdString();
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(frmBank->niBank(k).lValue(), 0);
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(Bank, AnotherColoursHoldingsCanOnlyBeLookedAt) {
    iAktuelleFarbe = 1;
    lMoney(4) = -42;
    open(5);
    EXPECT_EQ(frmBank->lblOwner()->text(), "Owner's Trade Coins: -42");
    EXPECT_EQ(frmBank->cmdSell()->text(), "Sell");
    EXPECT_EQ(frmBank->lblBank(4)->text(), "100 shares each 050.00 TC");
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(frmBank->niBank(k).lMaxValue(), 0);
    click(frmBank->cmdSell());
    EXPECT_EQ(int(Economy->iSharesOwner(5, 5)), 100);
    EXPECT_EQ(int(lMoney(0)), 0);
}

TEST_F(Bank, BuyingWithinTheDebtLimit) {
    // money 0: a total of 100 is allowed, 101 refused; totals are sums of rounded parts
    Economy->setISharesOwner(1, 8, 50);
    Economy->setISharesOwner(2, 8, 50);
    Economy->setDRunningTotalPoints(1, 150);
    Economy->setDRunningTotalPoints(2, 1000);
    open(8);
    EXPECT_EQ(frmBank->lblOwner()->text(), "Federal Reserves:");
    EXPECT_EQ(frmBank->cmdSell()->text(), "Buy");
    EXPECT_EQ(frmBank->lblBank(0)->text(), "050 shares each 001.50 TC");
    EXPECT_EQ(frmBank->niBank(0).lMaxValue(), 50);
    EXPECT_EQ(frmBank->niBank(2).lMaxValue(), 0);

    // 8 + 100 = 108 is over the 100 allowed at 0 TC, so the purchase is refused and the fields are
    // cleared.
    type(0, 5);  // 7.5 -> 8
    type(1, 10); // 100
    click(frmBank->cmdSell());
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].title, "Buy Shares from Bank");
    EXPECT_EQ(recorder.boxes[0].prompt, "Total cost of\r\n108 TC\r\neceed your limits of max. 100 debts.");
    EXPECT_EQ(recorder.boxes[0].buttons, ui::vbInformation);
    EXPECT_EQ(int(lMoney(0)), 0);
    EXPECT_EQ(int(Economy->iSharesOwner(1, 8)), 50);
    EXPECT_EQ(frmBank->niBank(0).lValue(), 0);

    // 4 + 90 = 94 fits within the limit, and the shares move from the bank to colour 1.
    type(0, 3); // 4.5 -> 4
    type(1, 9); // 90
    click(frmBank->cmdSell());
    EXPECT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(int(lMoney(0)), -94);
    EXPECT_EQ(int(Economy->iSharesOwner(1, 8)), 47);
    EXPECT_EQ(int(Economy->iSharesOwner(1, 1)), 103);
    EXPECT_EQ(int(Economy->iSharesOwner(2, 1)), 9);
    EXPECT_EQ(int(Economy->iSharesOwner(2, 8)), 41);
}

TEST_F(Bank, ExactlyTheLimitIsAllowedAndAHugeTotalIsRefused) {
    Economy->setISharesOwner(7, 8, 30000);
    Economy->setDRunningTotalPoints(7, 10000); // 100 TC a share
    open(8);
    // One share at 100 TC is exactly the limit and goes through.
    type(6, 1);
    click(frmBank->cmdSell());
    EXPECT_EQ(int(lMoney(0)), -100);
    // The refusal text shows the full 2,000,000 total, and the money stays at -100.
    type(6, 20000); // 2,000,000 TC: beyond a 16-bit total
    click(frmBank->cmdSell());
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].prompt,
              "Total cost of\r\n2000000 TC\r\neceed your limits of max. 100 debts.");
    EXPECT_EQ(int(lMoney(0)), -100);
}

TEST_F(Bank, CloseHidesAndEndsTheModalShow) {
    Economy->iIndexBankLading = 8;
    // The timer fires inside the modal loop, so the Close click is what lets Show return.
    QTimer::singleShot(0, [this] { click(frmBank->cmdClose()); });
    frmBank->Show(forms::vbModal);
    EXPECT_TRUE(frmBank->isLoaded());
    EXPECT_FALSE(frmBank->widget()->isVisible());
}

class Shares : public financetest::FinanceTest {};

TEST_F(Shares, ActivationLoadsTheSevenHistoriesAndShowsTheColour) {
    for (int c = 1; c <= 7; ++c)
        Economy->setDRunningTotalPoints(c, 100.0 * c + 3);
    Economy->SetHistory();
    iAktuelleFarbe = 4;
    frmShares->Show(forms::vbModeless);
    EXPECT_TRUE(bSharesShown);
    EXPECT_EQ(frmShares->widget()->windowTitle(), "Shares");
    const corvisk::CorviskProxy chart = frmShares->giShares();
    EXPECT_TRUE(chart.bNavigation());
    EXPECT_FALSE(chart.bTimeAxle());
    EXPECT_EQ(chart.lNumberValues(), 100);
    const char* legends[10] = {"", "red", "yellow", "green", "broun", "orange", "white", "grey", "", ""};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(chart.GetLegendLabel(i), QString::fromLatin1(legends[i])) << i;
    const vb::Variant selected = chart.abGetSelectedSeries();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(selected.array()(i).toBool(), i >= 1 && i <= 7) << i;
    const char* captions[8] = {"brown", "yellow", "grey", "green", "orange", "red", "white", "Bank"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(frmShares->cmdCredits(i)->text(), captions[i]);
    ASSERT_FALSE(frmShares->picActualColor()->pixmap().isNull());
    EXPECT_EQ(frmShares->picActualColor()->pixmap().toImage().pixel(5, 5), gametest::BackgroundColour(4));
    EXPECT_TRUE(recorder.boxes.empty());

    frmShares->widget()->hide();
    // The flag follows the window: cleared by hiding, set again by Form_Activate, cleared by
    // Unload.
    EXPECT_FALSE(bSharesShown);
    frmShares->Form_Activate();
    EXPECT_TRUE(bSharesShown);
    frmShares->Unload();
    EXPECT_FALSE(bSharesShown);
}

TEST_F(Shares, OwnerButtonsOpenTheBankForThatOwner) {
    iAktuelleFarbe = 6;
    frmShares->Show(forms::vbModeless);
    struct Case {
        int index;
        int partner;
        const char* button;
    } cases[] = {{7, 8, "Buy"}, {5, 6, "Sell"}, {0, 1, "Sell"}};
    for (const Case& c : cases) {
        QString seen;
        // The bank opens modally, so this timer reads its button and closes it before the click
        // returns.
        QTimer::singleShot(0, [&] {
            seen = frmBank->cmdSell()->text();
            click(frmBank->cmdClose());
        });
        click(frmShares->cmdCredits(c.index));
        EXPECT_EQ(int(Economy->iIndexBankLading), c.partner);
        EXPECT_EQ(seen, c.button);
    }
}

} // namespace

namespace {

TEST_F(Shares, InTheMainWindowItIsAChildWindowThatUnloadsWhenClosed) {
    frmMDI->Show(forms::vbModeless);
    frmShares->Show(forms::vbModeless);
    auto* sub = qobject_cast<QMdiSubWindow*>(frmShares->widget()->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(frmMDI->mdiArea()->subWindowList().count(sub), 1);
    frmMDI->mdiArea()->setActiveSubWindow(sub);
    EXPECT_TRUE(bSharesShown);
    sub->close();
    // The subwindow's close is handled through the event loop, so events are processed before
    // checking the unload.
    QApplication::processEvents();
    EXPECT_FALSE(frmShares->isLoaded());
    EXPECT_FALSE(bSharesShown);
    EXPECT_TRUE(frmMDI->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(recorder.boxes.empty());
}

} // namespace
