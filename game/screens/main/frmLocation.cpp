/*
 * Shows one map field as a vertical strip of 32-pixel rows: the terrain, a river row when the
 * field has one, then each object of the field's chain in order. OrtElementeDarstellen draws the
 * strip and sets the scroll range; presses on the strip pick a row's object, moves store the
 * pointer's strip position in iKy, and the 100 ms timer shows the row's name once the pointer has
 * rested more than ten ticks. shownX_, shownY_ and shownOrt_ record the drawn field, so clicks and
 * names act only while it is still the current location.
 */
#include "game/screens/main/frmLocation.h"

#include "game/rules/cargoOrders.h"
#include "game/screens/main/frmMDI.h"
#include "game/screens/main/frmPlanet.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "platform/vb/guard.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

using namespace modMain;

namespace planetscreen {

namespace {
constexpr int kVisible = 315; // strip pixels inside picOrt
constexpr int kRow = 32;
// Room below the pointer's tip for the pointer itself.
constexpr int kPointerHeight = 24;
} // namespace

// The strip: picture rows; reports presses and moves in strip pixels.
class StripLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Left maps to 1, right to 2 and any other button to 4; picOrt1_MouseDown acts only on 1
        // and 2.
        const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
        const QPointF p = e->position();
        // The position is in the strip label's own pixels, so the scroll offset is already part of
        // the y value.
        vb::Guard([&] { frmLocation->picOrt1_MouseDown(button, 0, p.x(), p.y()); });
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const double y = e->position().y();
        vb::Guard([&] { frmLocation->picOrt1_MouseMove(y); });
        e->accept();
    }
};

class LocationWindow : public QWidget {
public:
    LocationWindow() {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
    }
    QWidget* picOrt = nullptr;
    StripLabel* picOrt1 = nullptr;
    QScrollBar* vsbOrt = nullptr;
    QLabel* picTextOrt = nullptr;
    QTimer* tmr = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Keys KeyCodeOf maps to 0 get the default handling; all others go to the planet screen
        // through Form_KeyDown.
        const int code = KeyCodeOf(e);
        if (code == 0) {
            QWidget::keyPressEvent(e);
            return;
        }
        vb::Guard([&] { frmLocation->Form_KeyDown(code, 0); });
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        vb::Guard([] { frmLocation->Form_MouseMove(); });
        QWidget::mouseMoveEvent(e);
    }
    // A pointer that leaves the view rests on none of its rows.
    void leaveEvent(QEvent* e) override {
        vb::Guard([] { frmLocation->Form_MouseMove(); });
        QWidget::leaveEvent(e);
    }
};

namespace {

// Wide enough for the strip with its scroll bar, for the longest name the view can
// show, and for its caption in the title bar beside the window's icon and buttons.
// The view is built anew at every location of a shown computer turn: the widest name
// is measured once for each font and list of names.
int ViewWidth(const LocationWindow& w) {
    QStringList texts;
    auto add = [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            texts << sTypeNames(i);
    };
    add(1, iGoodsCount);
    add(iTerrainNameBase + 1, iTerrainNameBase + iTerrainCount);
    add(iObjectNameBase + 1, iObjectNameBase + otTradeStation);
    const QFont font = w.picTextOrt->font();
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    const int bar = w.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // The key joins everything the width depends on, so a change of name font, title font, title
    // bar height, caption or names measures the width again.
    const QString key = font.key() + QLatin1Char('\n') + titleFont.key() + QLatin1Char('\n') +
                        QString::number(bar) + QLatin1Char('\n') + w.windowTitle() + QLatin1Char('\n') +
                        texts.join(QLatin1Char('\n'));
    static QHash<QString, int> widest;
    if (const auto it = widest.constFind(key); it != widest.constEnd())
        return std::max(w.vsbOrt->geometry().right() + 1, it.value());
    int width = 0;
    const QFontMetrics names(font);
    for (const QString& t : texts)
        width = std::max(width, names.horizontalAdvance(t) + 6);
    width = std::max(width, QFontMetrics(titleFont).horizontalAdvance(w.windowTitle()) + 4 * bar);
    widest.insert(key, width);
    return std::max(w.vsbOrt->geometry().right() + 1, width);
}

} // namespace

} // namespace planetscreen

using namespace planetscreen;

QLabel* frmLocationForm::picOrt1() const {
    return window_ ? window_->picOrt1 : nullptr;
}
QLabel* frmLocationForm::picTextOrt() const {
    return window_ ? window_->picTextOrt : nullptr;
}
QScrollBar* frmLocationForm::vsbOrt() const {
    return window_ ? window_->vsbOrt : nullptr;
}
QWidget* frmLocationForm::picOrt() const {
    return window_ ? window_->picOrt : nullptr;
}

QWidget* frmLocationForm::createWidget() {
    auto* w = new LocationWindow;
    window_ = w;
    w->setObjectName(QStringLiteral("frmLocation"));
    w->setWindowTitle(QStringLiteral("Location Info"));
    w->picOrt = new QWidget(w);
    w->picOrt->setObjectName(QStringLiteral("picOrt"));
    w->picOrt->setGeometry(0, 0, 36, 324);
    w->picOrt->setMouseTracking(true);
    w->picOrt1 = new StripLabel(w->picOrt);
    w->picOrt1->setObjectName(QStringLiteral("picOrt1"));
    w->picOrt1->setMouseTracking(true);
    w->picOrt1->setGeometry(0, 0, kRow, 30 * kRow);
    w->picOrt1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    w->vsbOrt = new QScrollBar(Qt::Vertical, w);
    w->vsbOrt->setObjectName(QStringLiteral("vsbOrt"));
    w->vsbOrt->setGeometry(36, 0, 17, 324);
    // An empty range until rows are drawn; a single step scrolls one 32-pixel row and a page ten
    // rows.
    w->vsbOrt->setRange(0, 0);
    w->vsbOrt->setSingleStep(32);
    w->vsbOrt->setPageStep(320);
    w->vsbOrt->setFocusPolicy(Qt::NoFocus);
    QObject::connect(w->vsbOrt, &QScrollBar::valueChanged, w,
                     [] { vb::Guard([] { frmLocation->vsbOrt_Change(); }); });
    w->picTextOrt = new QLabel(w);
    w->picTextOrt->setObjectName(QStringLiteral("picTextOrt"));
    QPalette pal = w->picTextOrt->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    w->picTextOrt->setPalette(pal);
    w->picTextOrt->setAutoFillBackground(true);
    w->picTextOrt->setFixedHeight(17);
    // The name never takes the pointer: moves and clicks reach the row beneath it.
    w->picTextOrt->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->picTextOrt->hide();
    // The width is measured with the name label's font, so the label must exist before the size is
    // fixed.
    w->setFixedSize(ViewWidth(*w), 324);
    w->tmr = new QTimer(w);
    w->tmr->setObjectName(QStringLiteral("tmr"));
    w->tmr->setInterval(100);
    QObject::connect(w->tmr, &QTimer::timeout, w, [] { vb::Guard([] { frmLocation->tmr_Timer(); }); });
    w->tmr->start();

    // The sub-window becomes the form's widget, so the move in formLoad moves the sub-window.
    if (frmMDI.exists() && frmMDI->isLoaded()) {
        QMdiSubWindow* sub = frmMDI->mdiArea()->addSubWindow(w);
        sub->setObjectName(QStringLiteral("frmLocationWindow"));
        sub->setWindowTitle(QStringLiteral("Location Info"));
        return sub;
    }
    return w;
}

// Resets the loaded view for a new location without rebuilding it: hides the name, empties the
// scroll range, refits the width, restarts the timer and reruns formLoad. When the form is not
// loaded it does nothing and returns false.
bool frmLocationForm::Refill() {
    LocationWindow* w = window_.data();
    if (!isLoaded() || !w)
        return false;
    w->picTextOrt->hide();
    {
        // Blocking signals keeps the range change from resetting iOrtScroll through vsbOrt_Change,
        // so the next drawing keeps the scroll position.
        const QSignalBlocker block(w->vsbOrt);
        w->vsbOrt->setRange(0, 0);
    }
    w->setFixedSize(ViewWidth(*w), 324);
    w->tmr->start();
    formLoad();
    return true;
}

void frmLocationForm::formLoad() {
    Trace(QStringLiteral("frmLocation"), QStringLiteral("Form_Load()"));
    if (frmPlanet.exists() && frmPlanet->isLoaded()) {
        QWidget* p = frmPlanet->widget();
        // The planet screen's left edge plus its frame width puts this window just right of it, at
        // the same height.
        widget()->move(p->x() + p->frameGeometry().width(), p->y());
    }
    // Clearing iKy and the rest count hides any name until the pointer moves and rests again;
    // field 1,1 becomes the clicked field.
    iKy = 0;
    iRestTicks_ = 0;
    iKlickX = 1;
    iKlickY = 1;
    OrtElementeDarstellen(1, 1, iAktuellerOrt, iOrtAnzahl);
}

// Sets the same state as formLoad and counts the rows of field 1,1 into iOrtAnzahl without
// building the window. Example: a river and two objects give 1 + 1 + 2 = 4 rows.
void frmLocationForm::LoadStateOnly() {
    iKy = 0;
    iRestTicks_ = 0;
    iKlickX = 1;
    iKlickY = 1;
    // The rows the view would show: the terrain, a river, every object of the chain.
    const clsPlanet& planet = *Planeten(iAktuellerOrt);
    int rows = (planet.iPlanet(1, 1, 1) & byteRiverBit) ? 2 : 1;
    for (int e = planet.iPlanetReferenz(1, 1); e != 0; e = planet.mmPlanetobjekte(e).Nacher)
        ++rows;
    iOrtAnzahl = rows;
}

void frmLocationForm::OrtElementeDarstellen(vb::Integer iX, vb::Integer iY, vb::Integer xPlanet,
                                            vb::Integer& Anzahl) {
    widget();
    LocationWindow* w = window_.data();
    const clsPlanet& planet = *Planeten(xPlanet);
    const int x = iX, y = iY;
    // The drawn field is kept so that later clicks and names refer to these rows even after
    // iAktuellerOrt changes.
    shownX_ = iX;
    shownY_ = iY;
    shownOrt_ = xPlanet;
    // The rows first, then the picture of all of them.
    std::vector<QImage> rows;
    auto image = [](const StdPicturePtr& p) { return p ? p->image() : QImage(); };
    const int surface = planet.iPlanet(x, y, 1);
    const int t = surface & byteTerrainMask;
    // A terrain value outside the picture table still gets a blank row, so the row numbering still
    // matches objectOfRow.
    if (picTerrain.inBounds(t))
        rows.push_back(image(picTerrain(t)).scaled(kRow, kRow));
    else
        rows.push_back(QImage());
    if (surface & byteRiverBit)
        rows.push_back(image(picTerrain(tcRiver)).scaled(kRow, kRow));
    // The chain is followed through Nacher until 0; objects of colour 0 use the resource pictures,
    // all others the picture of their type in their colour, and a missing picture leaves a blank
    // row.
    for (int e = planet.iPlanetReferenz(x, y); e != 0;) {
        const MoImobil r = planet.mmPlanetobjekte(e);
        if (r.byteFarbe == 0)
            rows.push_back(picResources.inBounds(r.byteTyp) ? image(picResources(r.byteTyp)) : QImage());
        else
            rows.push_back(picUnitsColored.inBounds(r.byteTyp, r.byteFarbe)
                               ? image(picUnitsColored(r.byteTyp, r.byteFarbe))
                               : QImage());
        e = r.Nacher;
    }
    Anzahl = static_cast<int>(rows.size());
    // A name shown for the field drawn before is no longer right.
    w->picTextOrt->hide();

    QImage strip(kRow, std::max(1, int(Anzahl)) * kRow, QImage::Format_RGB32);
    strip.fill(w->palette().color(QPalette::Window));
    {
        QPainter painter(&strip);
        for (int i = 0; i < int(rows.size()); ++i)
            if (!rows[i].isNull())
                painter.drawImage(0, i * kRow, rows[i]);
    }
    w->picOrt1->setPixmap(QPixmap::fromImage(strip));
    w->picOrt1->setGeometry(0, -int(iOrtScroll), kRow, strip.height());
    // Example: 12 rows are 384 pixels, giving a maximum of 384 - 315 = 69; up to 9 rows (288
    // pixels) need no scrolling.
    const int max = std::max(0, Anzahl * kRow - kVisible);
    {
        const QSignalBlocker block(w->vsbOrt);
        w->vsbOrt->setRange(0, max);
        w->vsbOrt->setValue(std::min(int(iOrtScroll), max));
    }
    // When the kept offset is past the new maximum, vsbOrt_Change copies the clamped value back to
    // iOrtScroll and moves the strip to it.
    if (iOrtScroll > max)
        vsbOrt_Change();
}

bool frmLocationForm::showsCurrentLocation() const {
    return shownOrt_ == iAktuellerOrt && Planeten.inBounds(shownOrt_) && Planeten(shownOrt_);
}

// Maps a row number from 1 to its object by walking the chain from the first object row (2, or 3
// after a river row). Terrain and river rows give 0, and so does a row past the chain's end unless
// keepLast, which stops at the last object. Example with a river: row 4 is the second object.
vb::Integer frmLocationForm::objectOfRow(int row, bool& riverRow, bool keepLast) const {
    riverRow = false;
    if (!showsCurrentLocation())
        return 0;
    const clsPlanet& planet = *Planeten(shownOrt_);
    const bool river = (planet.iPlanet(shownX_, shownY_, 1) & byteRiverBit) != 0;
    riverRow = river && row == 2;
    const int first = river ? 3 : 2;
    if (row < first)
        return 0;
    int e = planet.iPlanetReferenz(shownX_, shownY_);
    for (int i = first; i < row && e != 0; ++i) {
        const int next = planet.mmPlanetobjekte(e).Nacher;
        if (next == 0 && keepLast)
            break;
        e = next;
    }
    return e;
}

void frmLocationForm::picOrt1_MouseDown(int Button, int, double, double Y) {
    // The click acts on the rows shown: their field becomes the clicked field, on which
    // the cargo, station and city orders place what they hand out. Rows of another
    // location (drawn by a voyage before the screens follow it) pick nothing.
    if (showsCurrentLocation()) {
        iKlickX = shownX_;
        iKlickY = shownY_;
    }
    bool riverRow = false;
    // A row whose object has left the field picks nothing.
    iIndexOrt = objectOfRow(int(Y / kRow) + 1, riverRow, false);
    if (Button == 1 && iIndexOrt != 0) {
        clsPlanet& planet = *Planeten(iAktuellerOrt);
        const MoImobil r = planet.mmPlanetobjekte(iIndexOrt);
        // Only a movable object of the current colour becomes iIndexAktuell and is passed to the
        // planet's Sichtbarmachen.
        if ((r.iFlags & iFlagMovable) != 0 && r.byteFarbe == iAktuelleFarbe) {
            iIndexAktuell = iIndexOrt;
            planet.Sichtbarmachen(iIndexAktuell);
        }
    }
    if (Button == 2)
        modAnalysis::CheckIfCargo();
    if (!isLoaded())
        return;
    // Rows of another location are redrawn as they stood; otherwise the clicked field of the
    // current location is drawn again, so the strip shows any change the click made.
    if (shownOrt_ != iAktuellerOrt && Planeten.inBounds(shownOrt_) && Planeten(shownOrt_))
        OrtElementeDarstellen(shownX_, shownY_, shownOrt_, iOrtAnzahl);
    else
        OrtElementeDarstellen(iKlickX, iKlickY, iAktuellerOrt, iOrtAnzahl);
}

void frmLocationForm::picOrt1_MouseMove(double Y) {
    iKy = static_cast<int>(std::lround(Y));
    iRestTicks_ = 0;
}

void frmLocationForm::Form_MouseMove() {
    iKy = 0;
}

void frmLocationForm::Form_KeyDown(int KeyCode, int Shift) {
    frmPlanet->Form_KeyDown(KeyCode, Shift);
}

void frmLocationForm::tmr_Timer() {
    LocationWindow* w = window_.data();
    if (!w)
        return;
    iRestTicks_ = std::min(iRestTicks_ + 1, 1000);
    QLabel* label = w->picTextOrt;
    // A field drawn anew under a resting pointer may end above it.
    const bool overRow = iKy != 0 && iKy < w->picOrt1->height();
    if (label->isHidden() && iRestTicks_ > 10 && overRow) {
        // The rows name what they show, of their own field.
        if (!showsCurrentLocation())
            return;
        const int row = int(iKy) / kRow + 1;
        bool riverRow = false;
        // With keepLast, a row past the chain's current end names the chain's last object.
        iIndexOrt = objectOfRow(row, riverRow, true);
        QString name;
        const clsPlanet& planet = *Planeten(shownOrt_);
        if (iIndexOrt != 0) {
            const MoImobil r = planet.mmPlanetobjekte(iIndexOrt);
            name = r.byteFarbe == 0 ? sTypeNames(r.byteTyp) : sTypeNames(100 + r.byteTyp);
        } else if (row == 1) {
            name = sTypeNames(50 + (planet.iPlanet(shownX_, shownY_, 1) & byteTerrainMask));
        } else if (riverRow) {
            name = sTypeNames(73);
        }
        if (name.isEmpty())
            return;
        label->setText(name);
        label->setFixedWidth(label->fontMetrics().horizontalAdvance(name) + 6);
        // 12 pixels above the pointer, clear of it; below it where the view has no room
        // above.
        const int pointer = int(iKy) + w->picOrt->y() + w->picOrt1->y();
        int top = pointer - 12 - label->height();
        if (top < 0)
            top = pointer + kPointerHeight;
        label->move(w->picOrt->x(), top);
        label->show();
        label->raise();
    } else if (!overRow || iRestTicks_ <= 10) {
        label->hide();
    }
}

void frmLocationForm::vsbOrt_Change() {
    LocationWindow* w = window_.data();
    if (!w)
        return;
    iOrtScroll = w->vsbOrt->value();
    w->picOrt1->move(0, -w->vsbOrt->value());
    w->picTextOrt->hide(); // the row under the pointer changed
}
