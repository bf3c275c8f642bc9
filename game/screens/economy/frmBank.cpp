/*
 * Shows one owner's share holdings in each of the seven colours and lets the current colour sell
 * its own shares to the bank or buy shares the bank holds. The owner comes from
 * Economy->iIndexBankLading, where 1 to 7 is a colour and kBank is the bank. ActivateForm runs on
 * every activation through the window's onActivate hook: it fills the labels and sets each numeric
 * box's range. cmdSell_Click reads the boxes back, moves money and shares through Economy, then
 * refills the screen.
 */
#include "game/screens/main/formWindow.h"
#include "game/screens/economy/frmBank.h"

#include "game/screens/main/frmMDI.h"
#include "game/startup/globals.h"
#include "game/world/clsEconomy.h"
#include "platform/com/registry.h"
#include "platform/ui/services.h"
#include "platform/vb/guard.h"
#include "platform/vb/runtime.h"
#include "platform/vb/types.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

using namespace modMain;

namespace {

// Owner index of the bank. Colours are 1 to 7, so money indexed by p - 1 is read only for a colour
// owner.
constexpr int kBank = 8;
// Layout sizes are given in twips, and Twips divides each by 15 with truncation, so 408 twips
// gives 27 px.
constexpr int kTwips = 15;
const QString kCrLf = QStringLiteral("\r\n");

QRect Twips(int left, int top, int width, int height) {
    return QRect(left / kTwips, top / kTwips, width / kTwips, height / kTwips);
}

void ShowPicture(QLabel* label, const StdPicturePtr& picture) {
    if (picture)
        label->setPixmap(QPixmap::fromImage(picture->image()));
    else
        label->clear();
}

// The price of n shares of colour c in whole Trade Coins (halves to even).
vb::Long Amount(int c, vb::Long n) {
    // With dRunningTotalPoints 250 a share costs 2.5 TC, so 3 shares cost 7.5, which rounds to 8,
    // while one share costs 2.5, which rounds to 2.
    return vb::Long(vb::Round(Economy->dRunningTotalPoints(c) * double(n) / 100.0));
}

} // namespace

QWidget* frmBankForm::createWidget() {
    auto* w = new forms::FormWindow;
    w->activateWithWindow = true;
    w->setObjectName(QStringLiteral("frmBank"));
    w->setWindowTitle(QStringLiteral("Bank Info"));
    w->setFixedSize(4812 / kTwips, 4680 / kTwips);

    picOwner_ = new QLabel(w);
    picOwner_->setObjectName(QStringLiteral("picOwner"));
    picOwner_->setGeometry(Twips(120, 120, 408, 408));
    picOwner_->setAlignment(Qt::AlignCenter);
    lblOwner_ = new QLabel(QStringLiteral("Owner's Trade Coins:"), w);
    lblOwner_->setObjectName(QStringLiteral("lblOwner"));
    lblOwner_->setGeometry(Twips(720, 240, 2892, 372));

    // Row k belongs to colour k + 1 and holds its picture, its holdings label and a numeric box;
    // rows are 480 twips apart, starting at 600.
    for (int k = 0; k < 7; ++k) {
        const int top = 600 + 480 * k;
        auto* pic = new QLabel(w);
        pic->setObjectName(QStringLiteral("picSharesColor%1").arg(k));
        pic->setGeometry(Twips(120, top, 408, 408));
        pic->setAlignment(Qt::AlignCenter);
        picSharesColor_[k] = pic;
        auto* lbl = new QLabel(QStringLiteral("xxx Shares"), w);
        lbl->setObjectName(QStringLiteral("lblBank%1").arg(k));
        lbl->setGeometry(Twips(840, top, 2772, 372));
        lblBank_[k] = lbl;
        niBank_[k] = com::CreateControl(QString::fromLatin1(QuilletProxy::progId), w);
        // The box is named and placed only when the hosted control supplies a widget.
        if (QWidget* box = niBank_[k]->widget()) {
            box->setObjectName(QStringLiteral("niBank%1").arg(k));
            box->setGeometry(Twips(3720, top, 972, 372));
            box->show();
        }
    }

    cmdSell_ = new QPushButton(QStringLiteral("Sell"), w);
    cmdSell_->setObjectName(QStringLiteral("cmdSell"));
    cmdSell_->setGeometry(Twips(120, 4080, 2172, 492));
    QObject::connect(cmdSell_, &QPushButton::clicked, cmdSell_,
                     [this] { vb::Guard([this] { cmdSell_Click(); }); });
    cmdClose_ = new QPushButton(QStringLiteral("Close"), w);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setGeometry(Twips(2400, 4080, 2292, 492));
    QObject::connect(cmdClose_, &QPushButton::clicked, cmdClose_, [this] { vb::Guard([this] { Hide(); }); });

    // Refilling on each activation keeps the owner, holdings and prices current whenever the
    // screen is shown.
    w->onActivate = [this] { ActivateForm(); };
    return w;
}

void frmBankForm::formLoad() {
    for (int k = 0; k < 7; ++k)
        niBank(k).lFontSize(8);
}

void frmBankForm::formUnload() {
    // The boxes go before their parent window.
    for (auto& site : niBank_)
        site.reset();
    // The widgets go with the window, and cleared pointers leave nothing dangling until
    // createWidget builds them again.
    picOwner_ = lblOwner_ = nullptr;
    picSharesColor_.fill(nullptr);
    lblBank_.fill(nullptr);
    cmdSell_ = cmdClose_ = nullptr;
}

void frmBankForm::ActivateForm() {
    if (!isLoaded() || !Economy)
        return;
    // p is the shown owner; for the bank the heading shows no amount.
    const int p = Economy->iIndexBankLading;
    ShowPicture(picOwner_, picColors(p));
    if (p != kBank)
        lblOwner_->setText(QStringLiteral("Owner's Trade Coins: ") + QString::number(qint64(lMoney(p - 1))));
    else
        lblOwner_->setText(QStringLiteral("Federal Reserves:"));
    for (int k = 0; k < 7; ++k) {
        const int c = k + 1;
        ShowPicture(picSharesColor_[k], picColors(c));
        const int n = Economy->iSharesOwner(c, p);
        // The price per share is the colour's running total points over 100, shown as for example
        // "003 shares each 002.50 TC".
        const double price = Economy->dRunningTotalPoints(c) / 100.0;
        lblBank_[k]->setText(vb::Format(n, QStringLiteral("000")) + QStringLiteral(" shares each ") +
                             vb::Format(price, QStringLiteral("000.00")) + QStringLiteral(" TC"));
        const QuilletProxy box = niBank(k);
        box.lMinValue(0);
        box.lValue(0);
        // Each activation resets the boxes to 0. Their maximum is the holding only on the current
        // colour's own screen or the bank's, so on any other owner's screen nothing can be picked.
        box.lMaxValue((p == iAktuelleFarbe || p == kBank) ? n : 0);
    }
    cmdSell_->setText(p != kBank ? QStringLiteral("Sell") : QStringLiteral("Buy"));
}

void frmBankForm::cmdSell_Click() {
    // Nobody trades while no colour is current.
    if (!bColourCurrent())
        return;
    const int p = Economy->iIndexBankLading;
    const int me = iAktuelleFarbe;
    // Index 0 is unused, so both arrays are indexed by colour 1 to 7 directly.
    std::array<vb::Long, 8> n{};
    std::array<vb::Long, 8> amount{};
    for (int c = 1; c <= 7; ++c) {
        n[c] = niBank(c - 1).lValue();
        amount[c] = Amount(c, n[c]);
    }
    if (p != kBank) {
        // Only the current colour's own holdings can be sold (every other owner's
        // boxes have the maximum 0).
        if (p == me) {
            for (int c = 1; c <= 7; ++c) {
                lMoney(me - 1) += amount[c];
                Economy->setISharesOwner(c, p, int(Economy->iSharesOwner(c, p)) - int(n[c]));
                Economy->setISharesOwner(c, kBank, int(Economy->iSharesOwner(c, kBank)) + int(n[c]));
            }
        }
    } else {
        // The total is kept in a Long, so a large purchase is refused by the limit
        // instead of failing with an overflow.
        vb::Long total = 0;
        for (int c = 1; c <= 7; ++c)
            total += amount[c];
        // Up to 100 TC of debt is allowed. With 50 TC, a total of 150 passes and leaves -100,
        // while 151 is refused and nothing changes.
        if (qint64(total) > qint64(lMoney(me - 1)) + 100) {
            ui::MsgBox(QStringLiteral("Total cost of") + kCrLf + QString::number(qint64(total)) +
                           QStringLiteral(" TC") + kCrLf +
                           QStringLiteral("eceed your limits of max. 100 debts."),
                       ui::vbInformation, QStringLiteral("Buy Shares from Bank"));
        } else {
            for (int c = 1; c <= 7; ++c) {
                lMoney(me - 1) -= amount[c];
                // Each colour's picked shares move from the bank to the buyer, and their price
                // leaves the buyer's money.
                Economy->setISharesOwner(c, kBank, int(Economy->iSharesOwner(c, kBank)) - int(n[c]));
                Economy->setISharesOwner(c, me, int(Economy->iSharesOwner(c, me)) + int(n[c]));
            }
        }
    }
    // Runs after every branch, a refused buy included, so the boxes return to 0 and the labels
    // show the new holdings and money.
    ActivateForm();
    frmMDI->DisplayIRunde();
}
