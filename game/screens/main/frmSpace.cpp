/*
 * Shows the galaxy overview window, which zooms and scrolls a picture of the cosmos, lists the
 * planets, and opens a chosen planet's screen. The scroll bars and slider write the shared zoom
 * and offset globals (sngSpaceZoom, iSpaceScrollX, iSpaceScrollY), and each change repaints the
 * galaxy. Picking a list row places a marker, which a 100 ms timer hides after 30 ticks. A double
 * click or a picture click runs later from the event loop, because opening a planet unloads this
 * overview and its window.
 */
#include "game/screens/main/frmSpace.h"
#include "controls/support/brimlet/BrimletProxy.h"
#include "game/screens/main/colourIndicator.h"
#include "game/screens/main/frmChoice.h"
#include "game/screens/main/frmLocation.h"
#include "game/screens/main/frmMDI.h"
#include "game/screens/main/frmPlanet.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsSpace.h"
#include "platform/com/registry.h"
#include "platform/vb/guard.h"
#include "platform/vb/types.h"
#include "platform/win/window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

using namespace modMain;

namespace {

const QString kOwner = QStringLiteral("frmSpace");

// Twips to the screen's pixels.
int px(double twips) {
    // For example, 8052 twips is 536.8 pixels, which rounds to 537; 252 twips rounds to 17.
    return static_cast<int>(std::lround(twips / 15.0));
}

// Runs a handler later, from the event loop, inside the guard: for handlers that
// unload the overview whose widget raised the event.
void Later(const std::function<void()>& f) {
    // Queued on the application object, so f runs after the current event has finished. f is
    // captured by value and outlives the caller's reference.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [f] { vb::Guard(f); }, Qt::QueuedConnection);
}

// The marker: an arrow whose tip is the marker's top left corner.
QPixmap MarkerPicture() {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 2));
    g.setBrush(QColor(255, 60, 40));
    // Seven points, starting at the tip (1, 1) near the top left corner.
    const QPointF arrow[] = {{1, 1}, {30, 12}, {19, 16}, {30, 27}, {27, 30}, {16, 19}, {12, 30}};
    g.drawPolygon(arrow, 7);
    return p;
}

} // namespace

namespace spacescreen {

class SpaceWindow : public QWidget {
public:
    explicit SpaceWindow(frmSpaceForm& form) : form_(form) {
        setObjectName(QStringLiteral("frmSpace"));
        setWindowTitle(QStringLiteral("Cosmos"));
        // Closing the window does not delete it; the form decides when it goes away.
        setAttribute(Qt::WA_DeleteOnClose, false);

        picAll = new space::SpacePicture(this);
        picAll->setObjectName(QStringLiteral("picAll"));
        picAll->setTwipSize(8052, 8052);
        picAll->move(px(240), px(120));

        vsbSpace = new QScrollBar(Qt::Vertical, this);
        vsbSpace->setObjectName(QStringLiteral("vsbSpace"));
        // The vertical bar sits just right of picAll and the horizontal bar just below it, each 17
        // pixels thick and matching picAll's length.
        vsbSpace->setGeometry(picAll->geometry().right() + 2, picAll->y(), 17, picAll->height());
        hsbSpace = new QScrollBar(Qt::Horizontal, this);
        hsbSpace->setObjectName(QStringLiteral("hsbSpace"));
        hsbSpace->setGeometry(picAll->x(), picAll->geometry().bottom() + 2, picAll->width(), 17);

        const int right = vsbSpace->geometry().right() + 12;
        sldSpace = new QSlider(Qt::Horizontal, this);
        sldSpace->setObjectName(QStringLiteral("sldSpace"));
        // Slider values are ten times the zoom, so the range 5 to 40 gives zoom 0.5 to 4.0.
        sldSpace->setRange(5, 40);
        sldSpace->setSingleStep(1);
        sldSpace->setPageStep(5);
        sldSpace->setTickInterval(1);
        sldSpace->setTickPosition(QSlider::TicksBelow);
        sldSpace->setGeometry(right, picAll->y(), 200, 30);

        lstPlanet = new QListWidget(this);
        lstPlanet->setObjectName(QStringLiteral("lstPlanet"));
        lstPlanet->setGeometry(right, sldSpace->geometry().bottom() + 8, 200, 420);

        picActualColor = new colourIndicator(this);
        picActualColor->setObjectName(QStringLiteral("picActualColor"));
        picActualColor->setGeometry(right, lstPlanet->geometry().bottom() + 10, 32, 32);

        picIndicator = new QLabel(picAll);
        picIndicator->setObjectName(QStringLiteral("picIndicator"));
        picIndicator->setPixmap(
            MarkerPicture().scaled(px(252), px(252), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        picIndicator->resize(px(252), px(252));
        // The marker lets clicks pass through to picAll, so a click on the marker still reaches
        // the picture's mouse handler.
        picIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
        picIndicator->hide();

        // The scratch picture of the space display: hidden, at a finer resolution than
        // the screen's so that the planets stay sharp when zoomed in.
        picTemp = new space::SpacePicture(this, 3.0);
        picTemp->setObjectName(QStringLiteral("picTemp"));
        picTemp->hide();

        tmr = new QTimer(this);
        // The timer is started in formLoad; 30 ticks at this interval hide the marker after about
        // three seconds.
        tmr->setInterval(100);

        setFixedSize(right + 200 + 12, hsbSpace->geometry().bottom() + 10);
    }

    space::SpacePicture* picAll;
    space::SpacePicture* picTemp;
    QScrollBar* vsbSpace;
    QScrollBar* hsbSpace;
    QSlider* sldSpace;
    QListWidget* lstPlanet;
    colourIndicator* picActualColor;
    QLabel* picIndicator;
    QTimer* tmr;

protected:
    bool event(QEvent* e) override {
        // A child of the main window gets these from its frame when it becomes or stops
        // being the active window.
        if (e->type() == QEvent::WindowActivate)
            vb::Guard([this] { form_.Form_Activate(); });
        else if (e->type() == QEvent::WindowDeactivate)
            vb::Guard([this] { form_.Form_Deactivate(); });
        return QWidget::event(e);
    }

private:
    frmSpaceForm& form_;
};

} // namespace spacescreen

frmSpaceForm::frmSpaceForm() = default;
frmSpaceForm::~frmSpaceForm() = default;

// Created on first use and kept; its answers are routed to frmAuswahl_Choice.
frmChoiceForm& frmSpaceForm::frmAuswahl() {
    if (!frmAuswahl_) {
        frmAuswahl_ = std::make_unique<frmChoiceForm>();
        frmAuswahl_->Choice = [this](vb::Integer i) { frmAuswahl_Choice(i); };
    }
    return *frmAuswahl_;
}

QWidget* frmSpaceForm::createWidget() {
    auto* w = new spacescreen::SpaceWindow(*this);
    window_ = w;

    QObject::connect(w->sldSpace, &QSlider::valueChanged, w,
                     [this] { vb::Guard([this] { sldSpace_Change(); }); });
    QObject::connect(w->hsbSpace, &QScrollBar::valueChanged, w,
                     [this] { vb::Guard([this] { hsbSpace_Change(); }); });
    QObject::connect(w->vsbSpace, &QScrollBar::valueChanged, w,
                     [this] { vb::Guard([this] { vsbSpace_Change(); }); });
    // Both signals are connected, so a click on the row that is already current also shows the
    // marker again.
    QObject::connect(w->lstPlanet, &QListWidget::currentRowChanged, w,
                     [this] { vb::Guard([this] { lstPlanet_Click(); }); });
    QObject::connect(w->lstPlanet, &QListWidget::itemClicked, w,
                     [this] { vb::Guard([this] { lstPlanet_Click(); }); });
    // Deferred with Later, because the double click opens a planet and unloads this window. The
    // alive pointer skips the handler if the window is gone before it runs.
    QObject::connect(w->lstPlanet, &QListWidget::itemDoubleClicked, w, [this] {
        QPointer<spacescreen::SpaceWindow> alive = window_;
        Later([this, alive] {
            if (alive)
                lstPlanet_DblClick();
        });
    });
    QObject::connect(w->tmr, &QTimer::timeout, w, [this] { vb::Guard([this] { tmr_Timer(); }); });
    // Deferred for the same reason as the double click, since a click on a planet also unloads the
    // overview.
    w->picAll->onMouseDown = [this](int button, int shift, double x, double y) {
        QPointer<spacescreen::SpaceWindow> alive = window_;
        Later([this, alive, button, shift, x, y] {
            if (alive)
                picAll_MouseDown(button, shift, x, y);
        });
    };
    w->picAll->onPaint = [this] { vb::Guard([this] { picAll_Paint(); }); };

    // A child window of the main window when that is open.
    if (frmMDI.exists() && frmMDI->isLoaded())
        frmMDI->mdiArea()->addSubWindow(w);
    return w;
}

void frmSpaceForm::formLoad() {
    Trace(kOwner, QStringLiteral("Form_Load()"));
    spacescreen::SpaceWindow& w = *window_;
    frmAuswahl();
    // Without a cosmos the list stays empty and n is 0.
    const int n = Cosmos ? iPlanetenAnzahl.value() : 0;

    shSite_ = com::CreateControl(QString::fromLatin1(BrimletProxy::progId), w.picAll, nullptr,
                                 com::Ambient{true, QStringLiteral("Twip")});
    sh_ = std::make_unique<BrimletProxy>(shSite_);
    sh_->Generate(win::HandleOf(w.picAll), n + 1, n + 1);

    // The zoom handler runs for the kept zoom, so that the scroll ranges are set before
    // the scroll bars take the kept offsets.
    {
        const QSignalBlocker block(w.sldSpace);
        w.sldSpace->setValue(vb::CLng(sngSpaceZoom * 10.0).value());
    }
    // The kept offsets are copied first, because setting the vertical bar runs vsbSpace_Change,
    // which rewrites the offset globals. The bar value is the negated offset, and an offset
    // outside -8000 to 1000 is clamped by the bar's range and stored clamped.
    const int keptX = iSpaceScrollX;
    const int keptY = iSpaceScrollY;
    sldSpace_Change();
    w.vsbSpace->setValue(-keptY);
    w.hsbSpace->setValue(-keptX);

    // Row i - 1 holds planet i, shown as its name followed by " - i".
    for (int i = 1; i <= n; ++i)
        w.lstPlanet->addItem(Cosmos->sNamen(i) + QStringLiteral(" - ") + QString::number(i));
    w.tmr->start();
}

void frmSpaceForm::formUnload() {
    Trace(kOwner, QStringLiteral("Form_Unload()"));
    bSpaceShown = false;
    if (window_)
        window_->tmr->stop();
    // The control proxy is released before its site.
    sh_.reset();
    shSite_.reset();
}

space::SpacePicture* frmSpaceForm::picAll() const {
    return window_ ? window_->picAll : nullptr;
}
space::SpacePicture* frmSpaceForm::picTemp() const {
    return window_ ? window_->picTemp : nullptr;
}
const BrimletProxy* frmSpaceForm::sh() const {
    // Returns nullptr once the window is gone, even if the proxy still exists.
    return window_ ? sh_.get() : nullptr;
}
QSlider* frmSpaceForm::sldSpace() const {
    return window_ ? window_->sldSpace : nullptr;
}
QScrollBar* frmSpaceForm::hsbSpace() const {
    return window_ ? window_->hsbSpace : nullptr;
}
QScrollBar* frmSpaceForm::vsbSpace() const {
    return window_ ? window_->vsbSpace : nullptr;
}
QListWidget* frmSpaceForm::lstPlanet() const {
    return window_ ? window_->lstPlanet : nullptr;
}
QWidget* frmSpaceForm::picIndicator() const {
    return window_ ? window_->picIndicator : nullptr;
}
QWidget* frmSpaceForm::picActualColor() const {
    return window_ ? window_->picActualColor : nullptr;
}
QTimer* frmSpaceForm::tmr() const {
    return window_ ? window_->tmr : nullptr;
}

void frmSpaceForm::redrawGalaxy() {
    if (!window_)
        return;
    window_->picAll->Cls();
    if (Cosmos)
        Cosmos->PaintSpace();
}

void frmSpaceForm::Form_Activate() {
    Trace(kOwner, QStringLiteral("Form_Activate()"));
    bSpaceShown = true;
    if (Cosmos)
        Cosmos->PaintSpace();
}

void frmSpaceForm::Form_Deactivate() {
    Trace(kOwner, QStringLiteral("Form_Deactivate()"));
    bSpaceShown = false;
}

void frmSpaceForm::picAll_Paint() {
    Trace(kOwner, QStringLiteral("Form_Paint()"));
    redrawGalaxy();
}

void frmSpaceForm::sldSpace_Change() {
    if (!window_)
        return;
    Trace(kOwner, QStringLiteral("sldSpace_Change()"));
    // For example, slider value 20 gives zoom 2.0, and the page step becomes 8000 / 2.0 = 4000.
    // Signals are blocked on both bars, so a range change does not start their redraws; one redraw
    // follows at the end.
    sngSpaceZoom = static_cast<float>(window_->sldSpace->value()) / 10.0f;
    const int large = vb::CInt(8000.0f / sngSpaceZoom).value();
    for (QScrollBar* bar : {window_->hsbSpace, window_->vsbSpace}) {
        const QSignalBlocker block(bar);
        bar->setRange(-1000, 8000);
        bar->setPageStep(large);
    }
    redrawGalaxy();
}

void frmSpaceForm::hsbSpace_Change() {
    if (!window_)
        return;
    // The offset is the negated bar value, so bar value 300 gives iSpaceScrollX = -300.
    iSpaceScrollX = -window_->hsbSpace->value();
    redrawGalaxy();
}

void frmSpaceForm::vsbSpace_Change() {
    if (!window_)
        return;
    iSpaceScrollY = -window_->vsbSpace->value();
    redrawGalaxy();
}

void frmSpaceForm::lstPlanet_Click() {
    if (!window_ || !Cosmos)
        return;
    const int row = window_->lstPlanet->currentRow();
    if (row < 0)
        return;
    const IntegerPunkt p = Cosmos->ipAllOrt(row + 1);
    // Marker position in twips: (planet + 500) * zoom + offset. For example, planet X 1000 at zoom
    // 2 with offset -300 gives 1500 * 2 - 300 = 2700.
    indicatorAt_ =
        QPointF((p.X + 500) * sngSpaceZoom + iSpaceScrollX, (p.Y + 500) * sngSpaceZoom + iSpaceScrollY);
    window_->picIndicator->move(window_->picAll->toPixel(indicatorAt_.x(), indicatorAt_.y()).toPoint());
    window_->picIndicator->show();
    window_->picIndicator->raise();
    // Resetting the count gives the marker its full 30 ticks again after each pick.
    iIndicatorTicks_ = 0;
}

void frmSpaceForm::tmr_Timer() {
    if (!window_)
        return;
    // The current-colour picture is refreshed on every tick, whether or not the marker is shown.
    window_->picActualColor->iFarbeDarstellen();
    if (!window_->picIndicator->isHidden())
        ++iIndicatorTicks_;
    if (iIndicatorTicks_ == 30) {
        iIndicatorTicks_ = 0;
        window_->picIndicator->hide();
    }
}

void frmSpaceForm::openPlanet(bool unloadPlanet) {
    // The screens are unloaded before they are shown again, so they are loaded for the new
    // iAktuellerOrt. The overview is unloaded last, after the planet screen and location view are
    // up.
    if (unloadPlanet && frmPlanet.exists())
        frmPlanet->Unload();
    if (frmLocation.exists())
        frmLocation->Unload();
    // Switching the map's repaint on builds the planet screen for the new location.
    frmPlanet->pvnPlanet().bRepaint(true);
    frmPlanet->Show(forms::vbModeless);
    frmLocation->Show(forms::vbModeless);
    frmSpace->Unload();
}

void frmSpaceForm::lstPlanet_DblClick() {
    if (!window_)
        return;
    const int row = window_->lstPlanet->currentRow();
    if (row < 0)
        return;
    iAktuellerOrt = row + 1;
    openPlanet(true);
}

void frmSpaceForm::picAll_MouseDown(int Button, int, double X, double Y) {
    if (!Cosmos)
        return;
    // Inverse of the marker mapping in lstPlanet_Click: X = 2700 with offset -300 at zoom 2 gives
    // 1500, which minus 500 matches planet X 1000.
    const double gx = (X - iSpaceScrollX) / sngSpaceZoom;
    const double gy = (Y - iSpaceScrollY) / sngSpaceZoom;
    if (Button != 1)
        return;
    // Every planet under the click is offered, however many lie there.
    aiPlanetCandidate_.clear();
    for (int i = 1; i <= iPlanetenAnzahl; ++i) {
        const IntegerPunkt p = Cosmos->ipAllOrt(i);
        // A planet counts as hit within 200 units on each axis, so the hit area is a 400 by 400
        // square around the planet.
        if (std::abs(gx - 500 - p.X) < 200 && std::abs(gy - 500 - p.Y) < 200)
            aiPlanetCandidate_.push_back(i);
    }
    const int count = static_cast<int>(aiPlanetCandidate_.size());
    // Dialog row k names candidate k, in planet-number order. A click that hits no planet does
    // nothing.
    if (count > 1) {
        frmChoiceForm& dialog = frmAuswahl();
        dialog.lstChoice()->clear();
        for (int k = 0; k < count; ++k)
            dialog.lstChoice()->addItem(Cosmos->sNamen(aiPlanetCandidate_[static_cast<size_t>(k)]));
        dialog.setCaption(QStringLiteral("Planet Choice"));
        dialog.Show(forms::vbModal);
    } else if (count == 1) {
        iAktuellerOrt = aiPlanetCandidate_[0];
        openPlanet(true);
    }
}

void frmSpaceForm::frmAuswahl_Choice(int iNummer) {
    // Only answers to the "Planet Choice" question are acted on; iNummer is a 1-based index into
    // the candidates, and a value out of range is ignored.
    if (frmAuswahl().Caption() != QStringLiteral("Planet Choice"))
        return;
    if (iNummer < 1 || iNummer > static_cast<int>(aiPlanetCandidate_.size()))
        return;
    iAktuellerOrt = aiPlanetCandidate_[static_cast<size_t>(iNummer - 1)];
    // A planet screen still open shows another location: it is built afresh too.
    openPlanet(true);
}
