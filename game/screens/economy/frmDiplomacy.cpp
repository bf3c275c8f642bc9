#include "game/screens/main/formWindow.h"
#include "game/screens/economy/frmDiplomacy.h"

#include "game/screens/main/frmMDI.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/services.h"
#include "platform/vb/guard.h"
#include "platform/vb/runtime.h"
#include "platform/vb/types.h"

#include <QEvent>
#include <algorithm>
#include <QPushButton>
#include <QWidget>

using namespace modMain;

namespace {

constexpr int kNoRelation = iNoRelation;
constexpr int kInvestCost = 50;
constexpr int kDebtLimit = -100; // at this money or below no investment on the screen
constexpr int kDriftLimit = 10;
constexpr int kComputerTries = 3;
const QString kCrLf = QStringLiteral("\r\n");

// A draw of the generator that rounds to 1 (halves to even: above one half).
bool DrawRoundsToOne() {
    return vb::CInt(vb::Rnd()) == 1;
}

QString ColourName(int c) {
    return sTypeNames(200 + c);
}

} // namespace

void CoincidenceDiplomacy() {
    // Drift of every pair (i > j) that has a relation.
    for (int i = 1; i <= 7; ++i) {
        for (int j = 1; j < i; ++j) {
            int v = iRelation(i, j);
            if (v == kNoRelation)
                continue;
            if (v != 0) {
                if (DrawRoundsToOne()) {
                    v = std::min(v + 1, kDriftLimit);
                } else {
                    v = std::max(v - 1, -kDriftLimit);
                }
            } else {
                const bool up = DrawRoundsToOne();
                const int k = vb::Int(5 * vb::Rnd());
                v = up ? k + 1 : 1 - k;
            }
            iRelation(i, j) = v;
            iRelation(j, i) = iRelation(i, j);
        }
    }
    // Computer colours invest in a pair now and then, whatever their money.
    for (int t = 0; t < kComputerTries; ++t) {
        const int a = vb::Int(7 * vb::Rnd() + 1);
        const int b = vb::Int(7 * vb::Rnd() + 1);
        if (bytePlayerKind(a - 1) == byteHotSeat || a == b)
            continue;
        if (iRelation(a, b) == kNoRelation || iRelation(a, b) >= kDriftLimit)
            continue;
        lMoney(a - 1) -= kInvestCost;
        iRelation(a, b) += 1;
        // Only (a, b) is tested: its mirror rises with it but no higher than a
        // relation goes.
        if (iRelation(b, a) < kNoRelation)
            iRelation(b, a) += 1;
    }
}

QWidget* frmDiplomacyForm::createWidget() {
    auto* w = new forms::FormWindow;
    w->activateWithWindow = true;
    w->setObjectName(QStringLiteral("frmDiplomacy"));
    w->setWindowTitle(QStringLiteral("Diplomacy"));
    w->setFixedSize(9216 / 15, 6156 / 15);

    auto* flg = new grid::FlexGrid(w);
    flg->setObjectName(QStringLiteral("flg"));
    flg->setFixedRows(1);
    flg->setFixedCols(1);
    flg->setGeometry(120 / 15, 120 / 15, 9012 / 15, 5292 / 15);
    flg->onClick = [this] { vb::Guard([this] { flg_Click(); }); };

    auto* ok = new QPushButton(QStringLiteral("OK Close"), w);
    ok->setObjectName(QStringLiteral("cmdOKClose"));
    ok->setGeometry(120 / 15, 5520 / 15, 9012 / 15, 492 / 15);
    QObject::connect(ok, &QPushButton::clicked, ok, [this] { vb::Guard([this] { cmdOKClose_Click(); }); });

    w->onActivate = [this] { ActivateForm(); };
    return w;
}

grid::FlexGrid* frmDiplomacyForm::flg() const {
    return isLoaded() ? const_cast<frmDiplomacyForm*>(this)->widget()->findChild<grid::FlexGrid*>(
                            QStringLiteral("flg"))
                      : nullptr;
}

QPushButton* frmDiplomacyForm::cmdOKClose() const {
    return isLoaded() ? const_cast<frmDiplomacyForm*>(this)->widget()->findChild<QPushButton*>(
                            QStringLiteral("cmdOKClose"))
                      : nullptr;
}

void frmDiplomacyForm::ActivateForm() {
    grid::FlexGrid* g = flg();
    if (!g)
        return;
    g->setRows(8);
    g->setCols(8);
    // Eight columns side by side across the grid, the names readable in full.
    for (int c = 0; c <= 7; ++c)
        g->setColWidth(c, (9012 - 120) / 8);
    for (int r = 0; r <= 7; ++r) {
        for (int c = 0; c <= 7; ++c) {
            if (r == 0 && c == 0)
                continue;
            if (r == 0)
                g->setTextMatrix(r, c, ColourName(c));
            else if (c == 0)
                g->setTextMatrix(r, c, ColourName(r));
            else
                g->setTextMatrix(r, c, QString::number(int(iRelation(r, c))));
        }
    }
}

void frmDiplomacyForm::flg_Click() {
    grid::FlexGrid* g = flg();
    if (!g)
        return;
    const int c = g->col();
    const int r = g->row();
    if (c == 0 || r == 0 || c == r)
        return;
    const int shown = int(vb::Val(g->textMatrix(c, r)));
    if (shown == kNoRelation || !bColourCurrent())
        return;
    const int payer = iAktuelleFarbe - 1;
    if (lMoney(payer) <= kDebtLimit) {
        ui::MsgBox(QStringLiteral("You cannot afford this.") + kCrLf +
                       QStringLiteral("Your debts are minimum 100 Trade Coins."),
                   ui::vbInformation, QStringLiteral("To invest in diplomacy"));
        return;
    }
    const int answer = ui::MsgBox(QStringLiteral("Do you want to invest") + kCrLf +
                                      QStringLiteral("50 TC for one diplomacy point:") + kCrLf +
                                      ColourName(c) + QStringLiteral(" - ") + ColourName(r),
                                  ui::vbOKCancel, QStringLiteral("Invest in diplomacy"));
    if (answer != ui::vbOK)
        return;
    // Both new values first: a relation at the top of its range raises the overflow
    // error before anything is paid or changed.
    const vb::Integer cr(int(iRelation(c, r)) + 1);
    // The shown value is tested; its mirror rises no higher than a relation goes.
    const vb::Integer rc(int(iRelation(r, c)) + (iRelation(r, c) < kNoRelation ? 1 : 0));
    lMoney(payer) -= kInvestCost;
    iRelation(c, r) = cr;
    iRelation(r, c) = rc;
    ActivateForm();
    frmMDI->DisplayIRunde();
}

void frmDiplomacyForm::cmdOKClose_Click() {
    Unload();
}
