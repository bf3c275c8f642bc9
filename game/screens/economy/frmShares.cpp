/*
 * Builds the share screen from a hosted chart control, a current-colour indicator and eight owner
 * buttons: seven from the kRows table and one for the bank. formLoad sets up the chart and its
 * legends once per load. Each activation copies every colour's history from Economy into the
 * chart's series and refreshes the indicator. Activation comes from the window itself and, when
 * the screen is a child of the main window, also from the sub-window's active state. bSharesShown
 * follows activation, deactivation and unload, and the owner buttons store their owner in Economy
 * before showing the bank screen modally.
 */
#include "game/screens/main/formWindow.h"
#include "game/screens/economy/frmShares.h"

#include "game/screens/economy/frmBank.h"
#include "game/screens/main/colourIndicator.h"
#include "game/screens/main/frmMDI.h"
#include "game/startup/globals.h"
#include "game/startup/pictureFiles.h"
#include "game/startup/stdPicture.h"
#include "game/world/clsEconomy.h"
#include "platform/com/registry.h"
#include "platform/files/seqfile.h"
#include "platform/vb/guard.h"

#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

using namespace modMain;

namespace {

// Twips per pixel: the layout numbers are twips and Twips() divides each by 15 with integer
// division, so a width of 8292 twips becomes 552 pixels.
constexpr int kTwips = 15;

QRect Twips(int left, int top, int width, int height) {
    return QRect(left / kTwips, top / kTwips, width / kTwips, height / kTwips);
}

// Per colour 1 to 7: the chart series, its legend label and the owner button.
struct ColourRow {
    int series;
    const char* legend;
    const char* caption;
    int top; // twips
    QColor colour;
};
// Indexed by colour minus 1. series is the chart series and top is the button's y in twips, so the
// buttons stack by series and not by colour number; for example colour 6 (series 1) sits at the
// top, at 120 twips.
const ColourRow kRows[7] = {
    {4, "broun", "brown", 2280, QColor(128, 0, 0)},      {2, "yellow", "yellow", 840, QColor(255, 255, 0)},
    {7, "grey", "grey", 4440, QColor(55, 55, 55)},       {3, "green", "green", 1560, QColor(0, 255, 0)},
    {5, "orange", "orange", 3000, QColor(255, 128, 64)}, {1, "red", "red", 120, QColor(255, 0, 0)},
    {6, "white", "white", 3720, QColor(255, 255, 255)},
};
constexpr int kBankTop = 5160;

// A colour's button picture: a square of the colour in a light grey border.
QPixmap ColourSquare(const QColor& colour) {
    QPixmap pm(32, 32);
    pm.fill(QColor(200, 200, 200));
    QPainter p(&pm);
    p.fillRect(4, 4, 24, 24, colour);
    return pm;
}

// The bank's button picture: two coins on pale yellow.
QPixmap TwoCoins() {
    QPixmap pm(32, 32);
    pm.fill(QColor(255, 255, 128));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 90, 0), 1.5));
    p.setBrush(QColor(230, 180, 30));
    p.drawEllipse(QRectF(3, 9, 17, 17));
    p.drawEllipse(QRectF(12, 5, 17, 17));
    p.setPen(QColor(120, 90, 0));
    p.drawText(QRectF(12, 5, 17, 17), Qt::AlignCenter, QStringLiteral("$"));
    return pm;
}

} // namespace

// c must be 1 to 7 because kRows is indexed by c - 1 with no check; colour 2 reads kRows[1] and
// gives series 2.
int frmSharesForm::SeriesOfColour(int c) {
    return kRows[c - 1].series;
}

QWidget* frmSharesForm::createWidget() {
    auto* w = new forms::FormWindow;
    w->activateWithWindow = true;
    w->setObjectName(QStringLiteral("frmShares"));
    w->setWindowTitle(QStringLiteral("Shares"));
    w->setFixedSize(9792 / kTwips, 6264 / kTwips);

    // The chart is a hosted control whose widget may be null; in that case it is neither named nor
    // placed.
    giShares_ = com::CreateControl(QStringLiteral("Marvendi_Corvisk.Corvisk"), w);
    if (QWidget* chart = giShares_->widget()) {
        chart->setObjectName(QStringLiteral("giShares"));
        chart->setGeometry(Twips(0, 0, 8292, 6132));
        chart->show();
    }

    picActualColor_ = new colourIndicator(w);
    picActualColor_->move(8292 / kTwips + 4, 120 / kTwips);

    // Indices 0 to 6 are the colours in kRows order and index 7 is the bank; the lambda captures
    // index so that a click reports it to cmdCredits_Click.
    for (int index = 0; index < 8; ++index) {
        auto* b = new QToolButton(w);
        b->setObjectName(QStringLiteral("cmdCredits%1").arg(index));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (index < 7) {
            b->setText(QString::fromLatin1(kRows[index].caption));
            b->setIcon(ColourSquare(kRows[index].colour));
            b->setIconSize(QSize(20, 20));
            b->setGeometry(Twips(8880, kRows[index].top, 852, 612));
        } else {
            b->setText(QStringLiteral("Bank"));
            b->setIcon(TwoCoins());
            b->setIconSize(QSize(32, 32));
            b->setGeometry(Twips(8880, kBankTop, 852, 972));
        }
        QObject::connect(b, &QToolButton::clicked, b,
                         [this, index] { vb::Guard([this, index] { cmdCredits_Click(index); }); });
        cmdCredits_[index] = b;
    }

    w->onActivate = [this] { Form_Activate(); };
    w->onDeactivate = [this] { Form_Deactivate(); };

    // A child window of the main window when that is open; its activation is the
    // screen's.
    if (frmMDI.exists() && frmMDI->isLoaded()) {
        // The screen becomes an MDI child only when the main window is loaded. The sub-window's
        // state changes then call Form_Activate and Form_Deactivate, but only when the
        // WindowActive flag actually flips.
        QMdiSubWindow* sub = frmMDI->mdiArea()->addSubWindow(
            w, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
        sub->setObjectName(QStringLiteral("frmSharesWindow"));
        QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub,
                         [this](Qt::WindowStates before, Qt::WindowStates now) {
                             if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
                                 vb::Guard([this] { Form_Activate(); });
                             else if ((before & Qt::WindowActive) && !(now & Qt::WindowActive))
                                 vb::Guard([this] { Form_Deactivate(); });
                         });
    }
    return w;
}

void frmSharesForm::formLoad() {
    // Runs once per load: navigation is turned on, the time axis off, each series gets 100 values,
    // and each of the seven series gets its legend label from kRows.
    const corvisk::CorviskProxy chart = giShares();
    chart.bNavigation(true);
    chart.bTimeAxle(false);
    chart.lNumberValues(100);
    for (const ColourRow& row : kRows)
        chart.SetLegendLabel(row.series, QString::fromLatin1(row.legend));
}

// Clears bSharesShown and drops the chart control and all control pointers, so the accessors
// return null after unload.
void frmSharesForm::formUnload() {
    bSharesShown = false;
    giShares_.reset();
    cmdCredits_.fill(nullptr);
    picActualColor_ = nullptr;
}

void frmSharesForm::Form_Activate() {
    // bSharesShown is set before the loaded and Economy checks, so an activation that finds no
    // economy still marks the screen shown.
    bSharesShown = true;
    if (!isLoaded() || !Economy)
        return;
    const corvisk::CorviskProxy chart = giShares();
    for (int c = 1; c <= 7; ++c) {
        // Each colour's history is copied element by element into a Double variant array with the
        // same bounds, then handed to that colour's chart series.
        const vb::Array<double> history = Economy->vGetSingleHistory(c);
        vb::VariantArray values(vb::vbDouble, {{history.LBound(), history.UBound()}});
        for (int i = history.LBound(); i <= history.UBound(); ++i)
            values.set({i}, history(i));
        chart.SetSeries(SeriesOfColour(c), vb::Variant(std::move(values)));
    }
    iFarbeDarstellen();
}

void frmSharesForm::Form_Deactivate() {
    bSharesShown = false;
}

void frmSharesForm::iFarbeDarstellen() {
    if (picActualColor_)
        picActualColor_->iFarbeDarstellen();
}

void frmSharesForm::cmdCredits_Click(int index) {
    // Button index 0 to 6 becomes owner 1 to 7 and the bank's index 7 becomes 8; the owner is
    // stored in Economy before the bank screen is shown modally.
    Economy->iIndexBankLading = index + 1;
    frmBank->Show(forms::vbModal);
}
