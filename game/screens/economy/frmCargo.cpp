/*
 * Dialog for the transport unit at iIndexOrt of the current location. It pictures the unit and up
 * to eight cargo slots. The player ticks slots and chooses between taking out one unit or a
 * percentage of each slot, and OK writes that choice into bLadung, bProzent and bOneUnit, then
 * hides the dialog. Form_Activate refills the slots from the planet's object record on every
 * activation. A 100 ms timer keeps the dialog beside the planet and location screens and shows a
 * name label over a picture the pointer rests on; MouseMoveOver and the background move hook
 * supply the hover state.
 */
#include "game/screens/main/formWindow.h"
#include "game/screens/economy/frmCargo.h"

#include "game/screens/main/frmLocation.h"
#include "game/screens/main/frmPlanet.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/world/clsPlanet.h"
#include "platform/vb/guard.h"
#include "platform/vb/runtime.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>

using namespace modMain;

namespace {

// Hover item for the transport's own picture; slots are 1 to 8, and 0 means no picture is hovered.
constexpr int kTransportItem = 100;
constexpr int kEmptyStorage = 21; // goods code of the "empty storage room" picture
// Slot pictures stand 44 px apart from x = 8, so slot 8 starts at 316. The window width 8*2 + 44*8
// - 12 = 356 leaves 8 px after its 32 px picture.
constexpr int kSlotLeft = 8;
constexpr int kSlotStep = 44;
constexpr int kSlotTop = 50;

// Passes the pointer moves of a picture to the dialog.
class MoveFilter : public QObject {
public:
    MoveFilter(QObject* parent, std::function<void(QWidget*, QPoint)> onMove)
        : QObject(parent), onMove_(std::move(onMove)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // Taken here, so that the move does not reach the form's background too.
        if (e->type() == QEvent::MouseMove) {
            onMove_(static_cast<QWidget*>(o), static_cast<QMouseEvent*>(e)->position().toPoint());
            return true;
        }
        return false;
    }

private:
    std::function<void(QWidget*, QPoint)> onMove_;
};

void ShowPicture(QLabel* label, const StdPicturePtr& picture) {
    if (picture)
        label->setPixmap(QPixmap::fromImage(picture->image()));
    else
        label->clear();
}

// The transport the dialog is about; false when there is none.
bool Transport(MoImobil& mm) {
    // False when there is no object index, or the current location lies outside Planeten's bounds
    // or has an empty entry, so callers never read a missing planet.
    if (iIndexOrt <= 0 || iAktuellerOrt < Planeten.LBound() || iAktuellerOrt > Planeten.UBound() ||
        !Planeten(iAktuellerOrt))
        return false;
    mm = Planeten(iAktuellerOrt)->mmPlanetobjekte(iIndexOrt);
    return true;
}

StdPicturePtr UnitPicture(int type, int colour) {
    if (type < 1 || type > iObjectTypeCount || colour < 1 || colour > iColourCount)
        return nullptr;
    return picUnitsColored(type, colour);
}

StdPicturePtr GoodsPicture(int code) {
    if (code < 1 || code > iGoodsCount)
        return nullptr;
    return picResources(code);
}

int Capacity(int type) {
    if (type < 1 || type > iObjectTypeCount)
        return 0;
    // Only eight slots have controls, so a table capacity above 8 counts as 8; the table row is
    // zero-based, hence type - 1.
    return std::min<int>(byteUnitTable(type - 1, 2), 8);
}

} // namespace

QWidget* frmCargoForm::createWidget() {
    auto* w = new forms::FormWindow;
    w->setObjectName(QStringLiteral("frmCargo"));
    w->setWindowTitle(QStringLiteral("Cargo"));
    w->setFixedSize(kSlotLeft * 2 + kSlotStep * 8 - 12, 262);
    w->setMouseTracking(true);

    // One filter serves all nine pictures and tells them apart by pointer: picMain_ maps to
    // kTransportItem and pic_[i] to slot i + 1.
    auto* filter = new MoveFilter(w, [this](QWidget* picture, QPoint pos) {
        if (picture == picMain_) {
            MouseMoveOver(kTransportItem, picture, pos);
            return;
        }
        for (int i = 0; i < 8; ++i)
            if (picture == pic_[i])
                MouseMoveOver(i + 1, picture, pos);
    });

    picMain_ = new QLabel(w);
    picMain_->setObjectName(QStringLiteral("picMain"));
    picMain_->setGeometry(kSlotLeft, 8, 32, 32);
    picMain_->setMouseTracking(true);
    picMain_->installEventFilter(filter);

    for (int i = 0; i < 8; ++i) {
        const int left = kSlotLeft + kSlotStep * i;
        auto* p = new QLabel(w);
        p->setObjectName(QStringLiteral("pic%1").arg(i));
        p->setGeometry(left, kSlotTop, 32, 32);
        p->setMouseTracking(true);
        p->installEventFilter(filter);
        pic_[i] = p;
        auto* c = new QCheckBox(w);
        c->setObjectName(QStringLiteral("chk%1").arg(i));
        c->setGeometry(left + 8, kSlotTop + 36, 20, 20);
        chk_[i] = c;
        auto* l = new QLabel(w);
        l->setObjectName(QStringLiteral("lblAnzahl%1").arg(i));
        l->setGeometry(left - 2, kSlotTop + 58, 38, 18);
        l->setAlignment(Qt::AlignCenter);
        lblAnzahl_[i] = l;
    }

    auto* frame = new QGroupBox(QStringLiteral("Options"), w);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(kSlotLeft, 138, 250, 82);
    optOneUnit_ = new QRadioButton(QStringLiteral("one unit get out"), frame);
    optOneUnit_->setObjectName(QStringLiteral("optOneUnit"));
    optOneUnit_->setGeometry(10, 22, 230, 22);
    optPercent_ = new QRadioButton(QStringLiteral("percent each to trade station"), frame);
    optPercent_->setObjectName(QStringLiteral("optPercent"));
    optPercent_->setGeometry(10, 50, 230, 22);
    auto* group = new QButtonGroup(frame);
    group->addButton(optOneUnit_);
    group->addButton(optPercent_);

    txt_ = new QLineEdit(QStringLiteral("100"), w);
    txt_->setObjectName(QStringLiteral("txt"));
    txt_->setGeometry(270, 186, 44, 24);
    txt_->setAlignment(Qt::AlignRight);
    // A share of a slot: more than 100 per cent would take more than the slot holds.
    txt_->setValidator(new QIntValidator(0, 100, txt_));
    auto* percent = new QLabel(QStringLiteral("%"), w);
    percent->setObjectName(QStringLiteral("Label1"));
    percent->setGeometry(318, 186, 16, 24);

    cmdAll_ = new QPushButton(QStringLiteral("Select all"), w);
    cmdAll_->setObjectName(QStringLiteral("cmdAll"));
    cmdAll_->setGeometry(kSlotLeft, 228, 120, 28);
    QObject::connect(cmdAll_, &QPushButton::clicked, cmdAll_,
                     [this] { vb::Guard([this] { cmdAll_Click(); }); });
    cmdOK_ = new QPushButton(QStringLiteral("OK"), w);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(w->width() - kSlotLeft - 120, 228, 120, 28);
    cmdOK_->setDefault(true);
    QObject::connect(cmdOK_, &QPushButton::clicked, cmdOK_, [this] { vb::Guard([this] { cmdOK_Click(); }); });

    picTextLadung_ = new QLabel(w);
    picTextLadung_->setObjectName(QStringLiteral("picTextLadung"));
    picTextLadung_->setAutoFillBackground(true);
    picTextLadung_->setStyleSheet(QStringLiteral("background: #ffffe1; border: 1px solid black;"));
    picTextLadung_->hide();

    // Ticks from creation until formUnload stops it; tmr_Timer does nothing while the form is not
    // loaded.
    tmr_ = new QTimer(w);
    tmr_->setObjectName(QStringLiteral("tmr"));
    tmr_->setInterval(100);
    QObject::connect(tmr_, &QTimer::timeout, tmr_, [this] { vb::Guard([this] { tmr_Timer(); }); });
    tmr_->start();

    w->onActivate = [this] { Form_Activate(); };
    // Moving over the form's own background clears the hover item, so the next tick hides the name
    // label.
    w->onBackgroundMove = [this] { iHoverItem = 0; };
    return w;
}

void frmCargoForm::formUnload() {
    if (tmr_)
        tmr_->stop();
    picMain_ = nullptr;
    pic_.fill(nullptr);
    chk_.fill(nullptr);
    lblAnzahl_.fill(nullptr);
    optOneUnit_ = optPercent_ = nullptr;
    txt_ = nullptr;
    cmdAll_ = cmdOK_ = nullptr;
    picTextLadung_ = nullptr;
    tmr_ = nullptr;
    // Hover state is cleared so a later load starts with no pending label.
    iHoverItem = iHoverTicks = 0;
}

// The outer frame of a form's window in screen coordinates (its sub-window inside the
// main window, or the window itself).
static QRect ScreenFrame(QWidget* w) {
    // Forms shown inside the main window are framed by their QMdiSubWindow, whose position is
    // mapped to screen coordinates.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
    if (frame->isWindow())
        return frame->frameGeometry();
    return QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
}

void frmCargoForm::PlaceWindow(bool activating) {
    // Beside the planet screen and the location view, following them when they move.
    // Nothing to follow while they are not loaded.
    if (!frmPlanet.exists() || !frmPlanet->isLoaded() || !frmLocation.exists() || !frmLocation->isLoaded())
        return;
    const QRect planet = ScreenFrame(frmPlanet->widget());
    const QRect location = ScreenFrame(frmLocation->widget());
    // x lies right of the two screens' widths plus 3 px (50 / 15), and y lies 53 px (800 / 15)
    // below the planet screen's top. A planet screen at x 10, 400 wide, and a location view 300
    // wide give x = 713.
    const QPoint at(planet.left() + planet.width() + location.width() + 50 / 15, planet.top() + 800 / 15);
    // Between activations the dialog moves only when the screens beside it did: where
    // the player has put it, it stays.
    if (!activating && at == placedBeside_)
        return;
    placedBeside_ = at;
    // Beside a map window that reaches the screen's edge, that place would lie partly
    // off the screen, and the modal dialog out of reach would block every window.
    forms::MoveOnScreen(widget(), at);
}

void frmCargoForm::Form_Activate() {
    // Placed on every activation, even where the player had moved it.
    PlaceWindow(true);
    optOneUnit_->setChecked(true);
    picMain_->clear();
    // Stays 0 until OK is pressed, so a dialog closed any other way selects no slots.
    bLadung = 0;
    MoImobil mm;
    const bool known = Transport(mm);
    const int colour = known ? int(mm.byteFarbe) : 0;
    const int capacity = known ? Capacity(mm.byteTyp) : 0;
    if (known)
        ShowPicture(picMain_, UnitPicture(mm.byteTyp, colour));
    for (int n = 1; n <= 8; ++n) {
        QLabel* p = pic_[n - 1];
        QCheckBox* c = chk_[n - 1];
        QLabel* l = lblAnzahl_[n - 1];
        p->clear();
        c->setChecked(false);
        const int value = known ? int(mm.iCargo(n)) : 0;
        const int amount = known ? int(mm.iCargoAmount(n)) : 0;
        // Codes above 100 are unit types offset by 100, drawn in the transport's colour. Codes 1
        // to 99 are goods. An empty slot within capacity gets the empty storage picture.
        if (value > 100)
            ShowPicture(p, UnitPicture(value - 100, colour));
        else if (value >= 1 && value <= 99)
            ShowPicture(p, GoodsPicture(value));
        else if (value == 0 && n <= capacity)
            ShowPicture(p, GoodsPicture(kEmptyStorage));
        // Slots past the capacity are hidden and their boxes disabled, so neither a click nor
        // Select all can tick them.
        const bool exists = n <= capacity;
        c->setEnabled(exists);
        c->setVisible(exists);
        p->setVisible(exists);
        // A slot with cargo shows its amount in a frame, even past the capacity. An empty existing
        // slot shows 0, and a missing slot shows nothing.
        if (amount > 0) {
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
            l->setText(QString::number(amount));
        } else if (exists) {
            l->setText(QStringLiteral("0"));
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
        } else {
            l->setText(QString());
            l->setFrameStyle(QFrame::NoFrame);
        }
    }
}

void frmCargoForm::cmdAll_Click() {
    MoImobil mm;
    const int capacity = Transport(mm) ? Capacity(mm.byteTyp) : 0;
    // Only slots within the transport's capacity are ticked; with no transport the capacity is 0
    // and nothing changes.
    for (int n = 1; n <= 8; ++n)
        if (n <= capacity)
            chk_[n - 1]->setChecked(true);
}

void frmCargoForm::cmdOK_Click() {
    // Slot n sets bit n - 1, so ticking slots 1 and 3 gives 1 + 4 = 5.
    int mask = 0;
    for (int n = 1; n <= 8; ++n)
        if (chk_[n - 1]->isChecked())
            mask += 1 << (n - 1);
    bLadung = mask;
    // A text that is no whole number from 0 to 100 is taken as the nearest such value.
    const double typed = vb::Val(txt_->text());
    // Text 150 gives 100, and 2.5 rounds to the even 2.
    bProzent = vb::CByte(std::clamp(vb::roundEven(typed), 0.0, 100.0));
    bOneUnit = optOneUnit_->isChecked();
    Hide();
}

void frmCargoForm::MouseMoveOver(int item, QWidget* picture, const QPoint& pos) {
    // The position is stored in form coordinates by adding the picture's offset, so the label can
    // be placed at the pointer.
    iHoverX = pos.x() + picture->x();
    iHoverY = pos.y() + picture->y();
    // Resetting the count restarts the wait: each move makes the next tick hide the label until
    // the pointer has rested for more than 10 ticks.
    iHoverTicks = 0;
    iHoverItem = item;
}

void frmCargoForm::tmr_Timer() {
    if (!isLoaded())
        return;
    PlaceWindow(false);
    // Capped at 1000 so a long rest cannot grow it without bound; any value above 10 counts as
    // rested.
    iHoverTicks = std::min(iHoverTicks + 1, 1000);
    if (iHoverItem != 0 && iHoverTicks > 10 && picTextLadung_->isHidden()) {
        MoImobil mm;
        if (!Transport(mm))
            return;
        // The transport's own picture is named by its type + 100, the code that type has as cargo.
        // An empty slot is named by the empty storage code.
        int code = iHoverItem == kTransportItem ? int(mm.byteTyp) + 100 : int(mm.iCargo(iHoverItem));
        if (code == 0)
            code = kEmptyStorage;
        // A code beyond sTypeNames leaves the label empty.
        const QString name = code <= sTypeNames.UBound() ? sTypeNames(code) : QString();
        const QFontMetrics fm(picTextLadung_->font());
        picTextLadung_->setText(name);
        // The label sits 12 px above the pointer, sized to the name plus a few pixels of margin.
        picTextLadung_->setGeometry(iHoverX, iHoverY - 12, fm.horizontalAdvance(name) + 6, fm.height() + 2);
        picTextLadung_->show();
        picTextLadung_->raise();
    } else if (iHoverItem == 0 || iHoverTicks <= 10) {
        picTextLadung_->hide();
    }
}
