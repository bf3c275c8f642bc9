/*
 * Builds and runs the planet map screen: a window with a map control on the left and a panel of
 * display options, foreground buttons and order buttons on the right. createWidget lays out the
 * widgets and attaches the map control; formLoad then generates the map from the current
 * location's terrain and objects, and Refill repeats that in the same window when the location
 * changes. Mouse clicks, keys and buttons go through vb::Guard into handlers that select units and
 * call the rules' movement, build, launch and terraforming code. The seam objects let the rules
 * modules reach this screen, and most of their calls do nothing while it is not loaded. A 100 ms
 * timer repositions the location window, clears the action picture and makes the selected unit
 * blink, all using the globals for current location, selection and display.
 */
#include "game/screens/main/frmPlanet.h"

#include "controls/support/brimlet/BrimletProxy.h"
#include "controls/support/tavenne/TavenneProxy.h"
#include "game/rules/aiScreen.h"
#include "game/rules/buildOrder.h"
#include "game/rules/combat.h"
#include "game/rules/launchLanding.h"
#include "game/rules/mapDrawing.h"
#include "game/rules/movement.h"
#include "game/rules/objectDisplay.h"
#include "game/rules/ordersScreen.h"
#include "game/rules/rangedAttack.h"
#include "game/rules/terraforming.h"
#include "game/rules/voyage.h"
#include "game/screens/economy/cityRules.h"
#include "game/screens/main/colourIndicator.h"
#include "game/screens/main/frmLocation.h"
#include "game/screens/main/frmMDI.h"
#include "game/screens/main/frmSpace.h"
#include "game/startup/gameTest.h"
#include "game/startup/globals.h"
#include "game/startup/mapPictures.h"
#include "game/startup/pictureFiles.h"
#include "game/startup/savedGame.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"
#include "platform/com/events.h"
#include "platform/com/registry.h"
#include "platform/files/seqfile.h"
#include "platform/ui/application.h"
#include "platform/ui/services.h"
#include "platform/vb/guard.h"
#include "platform/win/window.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

using namespace modMain;

namespace planetscreen {

// The key code of a key press as the rules know them: keypad digits 96 to 105,
// letters and digits by their character, the function and cursor keys by their codes.
int KeyCodeOf(const QKeyEvent* e) {
    // Keypad digits are tested first because they also fall in Key_0..Key_9: keypad 7 gives 96 + 7
    // = 103, while the top-row 7 returns Qt::Key_7 unchanged. Qt's values for A–Z and 0–9 equal
    // their uppercase character codes. F5 gives 112 + 4 = 116. A return of 0 means the key has no
    // code.
    const int k = e->key();
    if ((e->modifiers() & Qt::KeypadModifier) && k >= Qt::Key_0 && k <= Qt::Key_9)
        return 96 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

// The window content of the planet screen: the map on the left, the panel on the right.
class PlanetWindow : public QWidget {
public:
    // Strong focus lets key presses reach keyPressEvent, and mouse tracking delivers moves with no
    // button held.
    PlanetWindow() {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
    }
    ~PlanetWindow() override {
        // The sink is detached from the map's site before the site pointer is released, and only
        // when both exist.
        if (site && sink)
            site->Unadvise(sink.get());
        site.reset();
        ih.reset();
        ms.reset();
    }
    // site is the map control, hosted in mapHost, and its events arrive through sink; ih and ms
    // are the other two controls created in createWidget.
    std::shared_ptr<com::ControlSite> site;
    // A pointer help and a matrix pop-up placed on the screen; the screen calls neither.
    std::shared_ptr<com::ControlSite> ih;
    std::shared_ptr<com::ControlSite> ms;
    std::unique_ptr<com::CallbackSink> sink;
    QWidget* mapHost = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const int code = KeyCodeOf(e);
        // Keys with no code get the default widget handling; the rest go to Form_KeyDown with a
        // shift state of 0.
        if (code == 0) {
            QWidget::keyPressEvent(e);
            return;
        }
        vb::Guard([&] { frmPlanet->Form_KeyDown(code, 0); });
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Any mouse move over the window content resets frmLocation's iKy through Form_MouseMove.
        vb::Guard([] { frmPlanet->Form_MouseMove(); });
        QWidget::mouseMoveEvent(e);
    }
};

// Sets the caption, fills the list and shows the dialog modally; returns its bCancel.
bool ShowChoice(frmChoiceForm& dialog, const QString& caption, const QStringList& entries) {
    // The list is replaced on every call. Because the dialog is shown modally, bCancel is read
    // only after it has closed.
    dialog.setCaption(caption);
    dialog.lstChoice()->clear();
    dialog.lstChoice()->addItems(entries);
    dialog.Show(forms::vbModal);
    return dialog.bCancel;
}
// The rules' screen seams while the planet screen's default instance exists.
class UnitSeam : public modAnalysis::UnitOrderScreen {
public:
    // The unit-order screen that was installed before this one; ScreenSeams sets it and puts it
    // back on destruction.
    modAnalysis::UnitOrderScreen* previous = nullptr;
    void Hintergrund(vb::Integer iX, vb::Integer iY) override {
        // Every forward except Sound first checks that the planet screen is loaded, so rules calls
        // made while it is unloaded are dropped.
        if (frmPlanet->isLoaded())
            modAnalysis::Hintergrund(iX, iY);
    }
    void Vordergrund(vb::Integer iX, vb::Integer iY) override {
        if (frmPlanet->isLoaded())
            modAnalysis::Vordergrund(iX, iY);
    }
    void ForegroundDisplayAtPosition(vb::Integer iX, vb::Integer iY, bool bDeleteOnly) override {
        if (frmPlanet->isLoaded())
            modAnalysis::ForegroundDisplayAtPosition(iX, iY, bDeleteOnly);
    }
    // Sounds are not the planet screen's: they go to the screen installed before it.
    void Sound(vb::Integer iIndex, vb::Integer iOrt) override {
        if (previous)
            previous->Sound(iIndex, iOrt);
    }
    void mInfoDarstellen() override {
        if (frmPlanet->isLoaded())
            frmPlanet->mInfoDarstellen();
    }
    void SetActionPicture(int iPicture) override {
        if (frmPlanet->isLoaded())
            frmPlanet->SetActionPicture(iPicture);
    }
    void OrtElementeDarstellen(vb::Integer iX, vb::Integer iY, vb::Integer xPlanet, vb::Integer) override {
        if (frmPlanet->isLoaded())
            frmLocation->OrtElementeDarstellen(iX, iY, xPlanet);
    }
};

class BuildSeam : public modAnalysis::BuildOrderScreen {
public:
    bool ShowBuildDialog(const QString& caption, const QStringList& entries) override {
        frmPlanetForm& f = *frmPlanet;
        // Map repainting is off while the modal build dialog is open and back on afterwards; the
        // loaded state is tested again after the dialog instead of being remembered.
        if (f.isLoaded())
            f.pvnPlanet().bRepaint(false);
        const bool cancel = ShowChoice(*f.frmSelectBuild, caption, entries);
        if (f.isLoaded())
            f.pvnPlanet().bRepaint(true);
        return cancel;
    }
    // frmSelectBuild_Choice sets this flag: it is true only when choice 1 was picked.
    bool bCityOrTradePost() override { return frmPlanet->bCityOrTradePost; }
    void ForegroundDisplayAtPosition(vb::Integer x, vb::Integer y, vb::Integer flag) override {
        if (frmPlanet->isLoaded())
            modAnalysis::ForegroundDisplayAtPosition(x, y, flag != 0);
    }
    void OrtElementeDarstellen(vb::Integer x, vb::Integer y, vb::Integer ort, vb::Integer& anzahl) override {
        if (frmPlanet->isLoaded())
            frmLocation->OrtElementeDarstellen(x, y, ort, anzahl);
    }
};

class OrdersSeam : public modAnalysis::OrdersScreen {
public:
    void bRepaint(bool value) override {
        if (frmPlanet->isLoaded())
            frmPlanet->pvnPlanet().bRepaint(value);
    }
    bool ShowSelect(const QString& caption, const QStringList& entries) override {
        return ShowChoice(*frmPlanet->frmSelect, caption, entries);
    }
    // A screen built for another location is built afresh. With the display off a
    // screen not built yet is not built now: nothing of it is seen before it is
    // shown, and showing builds it.
    void LoadPlanetAndLocation() override {
        // The screen is torn down only when it is loaded, was built for another location
        // (loadedOrt differs), and could not be refilled in place. With the display on, a
        // successful Refill keeps the window; with it off, Refill is never tried.
        if (frmPlanet->isLoaded() && loadedOrt != iAktuellerOrt && !(bDisplay && frmPlanet->Refill())) {
            frmLocation->Unload();
            frmPlanet->Unload();
        }
        if (!bDisplay && !frmPlanet->isLoaded()) {
            frmPlanet->LoadStateOnly();
            return;
        }
        // widget() builds a window that does not exist yet, so both screens exist after this call.
        frmPlanet->widget();
        frmLocation->widget();
    }
    void ShowPlanetAndLocation() override {
        frmPlanet->Show();
        frmLocation->Show();
    }
    void HidePlanetAndLocation() override {
        frmPlanet->Hide();
        frmLocation->Hide();
    }
    // The location the screen was last generated for; formLoad sets it.
    int loadedOrt = 0;
};

class AISeam : public modAI::AIScreen {
public:
    // The AI reads and sets the map's scroll position through the map control.
    vb::Long lPosX() override { return frmPlanet->pvnPlanet().lPosX(); }
    vb::Long lPosY() override { return frmPlanet->pvnPlanet().lPosY(); }
    void setLPosX(vb::Long value) override { frmPlanet->pvnPlanet().lPosX(value); }
    void setLPosY(vb::Long value) override { frmPlanet->pvnPlanet().lPosY(value); }
    void setBRepaint(bool value) override { frmPlanet->pvnPlanet().bRepaint(value); }
    void UnloadPlanet() override { frmPlanet->Unload(); }
    void UnloadLocation() override { frmLocation->Unload(); }
    void ShowPlanet() override { frmPlanet->Show(); }
    void ShowLocation() override { frmLocation->Show(); }
    void ReloadScreens() override {
        // With the display on, the screen is refilled or rebuilt through Rebuild; otherwise the
        // base class's behaviour runs.
        if (bDisplay)
            frmPlanet->Rebuild();
        else
            AIScreen::ReloadScreens();
    }
    // Late in a game a shown turn makes thousands of moves: the windows repaint at
    // the screen's pace, not for every move.
    void Refresh() override {
        // The first call always paints because painted_ has not been started. After that, calls 5
        // ms or 10 ms after a paint are skipped, and one 17 ms after it paints and restarts the
        // timer.
        if (painted_.isValid() && painted_.elapsed() < 16)
            return;
        ui::RepaintWindows();
        painted_.start();
    }

private:
    QElapsedTimer painted_;
};

class ScreenSeams {
public:
    ScreenSeams() {
        // The current unit screen is remembered before this seam replaces it, so sounds can still
        // go to it.
        unit.previous = &modAnalysis::unitOrderScreen();
        modAnalysis::SetUnitOrderScreen(&unit);
        modAnalysis::SetBuildOrderScreen(&build);
        modAnalysis::SetOrdersScreen(&orders);
        modAI::SetAIScreen(&ai);
    }
    ~ScreenSeams() {
        // Each seam is removed only if it is still the installed one; a screen installed later by
        // other code is left in place.
        if (&modAnalysis::unitOrderScreen() == &unit)
            modAnalysis::SetUnitOrderScreen(unit.previous);
        if (&modAnalysis::buildOrderScreen() == &build)
            modAnalysis::SetBuildOrderScreen(nullptr);
        if (&modAnalysis::ordersScreen() == &orders)
            modAnalysis::SetOrdersScreen(nullptr);
        if (&modAI::aiScreen() == &ai)
            modAI::SetAIScreen(nullptr);
    }
    UnitSeam unit;
    BuildSeam build;
    OrdersSeam orders;
    AISeam ai;
};

} // namespace planetscreen

using namespace planetscreen;

// ---------------------------------------------------------------- the form

frmPlanetForm::frmPlanetForm() : seams_(std::make_unique<ScreenSeams>()) {
    // The blinker accessors go through the global frmPlanet, not through this object.
    SetBlinkerAccess([] { return frmPlanet->bBlinker; }, [](bool v) { frmPlanet->bBlinker = v; });
}

frmPlanetForm::~frmPlanetForm() = default;

QWidget* frmPlanetForm::control(const char* name) const {
    // content_ is cleared by formUnload, so every lookup returns null after an unload until the
    // window is built again.
    if (content_.isNull())
        return nullptr;
    if (QString::fromLatin1(name) == QLatin1String("frmPlanet"))
        return content_.data();
    if (QString::fromLatin1(name) == QLatin1String("pvnPlanet"))
        return content_->site ? content_->site->widget() : nullptr;
    // Other names are the object names given in createWidget.
    return content_->findChild<QWidget*>(QString::fromLatin1(name));
}

const PelvaneProxy& frmPlanetForm::pvnPlanet() {
    // widget() builds the window on first use, and createMap fills pvn_ there, so the dereference
    // relies on that build having attached a map.
    widget();
    return *pvn_;
}

QString frmPlanetForm::Caption() const {
    return content_.isNull() ? QString() : content_->windowTitle();
}

QWidget* frmPlanetForm::createWidget() {
    // Builds the window content, the panel's controls and the map. The timer is only created here;
    // formLoad starts it.
    auto* w = new PlanetWindow;
    content_ = w;
    w->setObjectName(QStringLiteral("frmPlanet"));
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(4, 4, 4, 4);
    w->mapHost = new QWidget(w);
    w->mapHost->setMinimumSize(480, 480);
    auto* mapLayout = new QVBoxLayout(w->mapHost);
    mapLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(w->mapHost, 1);

    auto* panel = new QWidget(w);
    panel->setFixedWidth(210);
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    auto* picActualColor = new colourIndicator(panel);
    picActualColor->setObjectName(QStringLiteral("picActualColor"));
    picActualColor->setFixedSize(32, 32);
    auto* picAction = new QLabel(panel);
    picAction->setObjectName(QStringLiteral("picAction"));
    picAction->setFixedSize(32, 32);
    auto* pics = new QHBoxLayout;
    pics->addWidget(picActualColor);
    pics->addWidget(picAction);
    pics->addStretch();
    // ih gets the window as parent and is placed in no layout; ms joins the picture row only when
    // its control yields a widget.
    w->ih = com::CreateControl(QString::fromLatin1(BrimletProxy::progId), w);
    if (QWidget* ih = w->ih->widget())
        ih->setObjectName(QStringLiteral("ih"));
    w->ms = com::CreateControl(QString::fromLatin1(TavenneProxy::progId), panel);
    if (QWidget* ms = w->ms->widget()) {
        ms->setObjectName(QStringLiteral("ms"));
        pics->addWidget(ms);
    }
    pl->addLayout(pics);

    auto* lblInfo = new QLabel(panel);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setMinimumHeight(44);
    lblInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    pl->addWidget(lblInfo);

    auto* frmDisplay = new QGroupBox(QStringLiteral("Display:"), panel);
    frmDisplay->setObjectName(QStringLiteral("frmDisplay"));
    auto* dl = new QVBoxLayout(frmDisplay);
    auto* lblSize = new QLabel(QStringLiteral("Adjust Size:"), frmDisplay);
    lblSize->setObjectName(QStringLiteral("lblSize"));
    dl->addWidget(lblSize);
    auto* sld = new QSlider(Qt::Horizontal, frmDisplay);
    sld->setObjectName(QStringLiteral("sld"));
    sld->setFocusPolicy(Qt::NoFocus);
    // The slider's range 10–300 is the same range formLoad and LoadStateOnly clamp lPlanetZoom to.
    sld->setRange(10, 300);
    dl->addWidget(sld);
    auto* chkFit = new QCheckBox(QStringLiteral("Fit in"), frmDisplay);
    chkFit->setObjectName(QStringLiteral("chkFit"));
    chkFit->setFocusPolicy(Qt::NoFocus);
    auto* chkRaster = new QCheckBox(QStringLiteral("Raster"), frmDisplay);
    chkRaster->setObjectName(QStringLiteral("chkRaster"));
    chkRaster->setFocusPolicy(Qt::NoFocus);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkFit);
    checks->addWidget(chkRaster);
    dl->addLayout(checks);
    pl->addWidget(frmDisplay);

    auto* frmForeground = new QGroupBox(QStringLiteral("Into the Foreground:"), panel);
    frmForeground->setObjectName(QStringLiteral("frmForeground"));
    auto* fl = new QGridLayout(frmForeground);
    fl->setSpacing(2);
    const char* const names[] = {"Persons",   "Natural Produce", "Street / Fort",
                                 "Technique", "Resources",       "Cities"};
    // Button i goes to row (i−1)/2 and column (i−1)%2: for example, button 5 lands at row 2,
    // column 0. Its number is passed to cmdAnzeige_Click as the category.
    for (int i = 1; i <= 6; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(names[i - 1]), frmForeground);
        b->setObjectName(QStringLiteral("cmdAnzeige%1").arg(i));
        b->setFocusPolicy(Qt::NoFocus);
        fl->addWidget(b, (i - 1) / 2, (i - 1) % 2);
        QObject::connect(b, &QPushButton::clicked, w,
                         [i] { vb::Guard([i] { frmPlanet->cmdAnzeige_Click(i); }); });
    }
    pl->addWidget(frmForeground);

    auto* orders = new QGroupBox(panel);
    auto* ol = new QGridLayout(orders);
    ol->setSpacing(2);
    struct Cmd {
        const char* name;
        const char* text;
        void (frmPlanetForm::*handler)();
    };
    // The table order fixes each button's place in the grid.
    const Cmd cmds[] = {{"cmdBuild", "Build", &frmPlanetForm::cmdBuild_Click},
                        {"cmdStart", "Start", &frmPlanetForm::cmdStart_Click},
                        {"cmdLand", "Land", &frmPlanetForm::cmdLand_Click},
                        {"cmdAll", "Cosmos", &frmPlanetForm::cmdAll_Click},
                        {"cmdOrbitPlanet", "Orbit/Planet Toggle", &frmPlanetForm::cmdOrbitPlanet_Click},
                        {"cmdVordergrund", "Vordergrund", &frmPlanetForm::cmdVordergrund_Click},
                        {"cmdCreateCity", "create random City", &frmPlanetForm::cmdCreateCity_Click},
                        {"cmdGameTest", "Game Test", &frmPlanetForm::cmdGameTest_Click},
                        {"cmdGameTest2", "Game Test 2", &frmPlanetForm::cmdGameTest2_Click}};
    int n = 0;
    for (const Cmd& c : cmds) {
        auto* b = new QPushButton(QString::fromLatin1(c.text), orders);
        b->setObjectName(QString::fromLatin1(c.name));
        b->setFocusPolicy(Qt::NoFocus);
        // The wide captions take a whole row.
        const bool wide = n >= 4;
        // The first four buttons fill two rows of two: n = 3 goes to (1, 1). From n = 4 on, each
        // button spans both columns of its own row, so cmdGameTest2 at n = 8 takes row 6.
        if (wide)
            ol->addWidget(b, 2 + (n - 4), 0, 1, 2);
        else
            ol->addWidget(b, n / 2, n % 2);
        ++n;
        const auto handler = c.handler;
        // The handler is a pointer to a member function called on the global frmPlanet, not on the
        // form that built the button.
        QObject::connect(b, &QPushButton::clicked, w,
                         [handler] { vb::Guard([handler] { ((*frmPlanet).*handler)(); }); });
    }
    pl->addWidget(orders);
    pl->addStretch();

    // The slider and both check boxes run their handlers on any change, including programmatic
    // ones, unless the signals are blocked.
    QObject::connect(sld, &QSlider::valueChanged, w, [] { vb::Guard([] { frmPlanet->sld_Change(); }); });
    QObject::connect(chkFit, &QCheckBox::stateChanged, w,
                     [] { vb::Guard([] { frmPlanet->chkFit_Click(); }); });
    QObject::connect(chkRaster, &QCheckBox::stateChanged, w,
                     [] { vb::Guard([] { frmPlanet->chkRaster_Click(); }); });

    auto* tmr = new QTimer(w);
    tmr->setObjectName(QStringLiteral("tmr"));
    // tmr_Timer counts these 100 ms ticks to pace the action picture and the blinking.
    tmr->setInterval(100);
    QObject::connect(tmr, &QTimer::timeout, w, [] { vb::Guard([] { frmPlanet->tmr_Timer(); }); });

    createMap(w);

    // The design size; placed in the main window when it is there.
    w->resize(712, 540);
    // Inside the main window the sub-window is returned as the screen's widget; without it, the
    // bare content is.
    if (frmMDI.exists() && frmMDI->isLoaded()) {
        QMdiSubWindow* sub = frmMDI->mdiArea()->addSubWindow(w);
        sub->setObjectName(QStringLiteral("frmPlanetWindow"));
        sub->resize(sub->sizeHint());
        // The screen's own size inside the sub-window, before Form_Load generates the
        // map for it.
        if (sub->layout())
            sub->layout()->activate();
        return sub;
    }
    return w;
}

void frmPlanetForm::createMap(PlanetWindow* w) {
    // Creates the map control inside mapHost and shows it at once if the host is already visible,
    // because a widget added to a shown parent stays hidden otherwise.
    w->site = com::CreateControl(QString::fromLatin1(PelvaneProxy::progId), w->mapHost);
    QWidget* map = w->site->widget();
    w->mapHost->layout()->addWidget(map);
    if (w->mapHost->isVisible())
        map->show();
    pvn_.emplace(w->site);
    w->sink = std::make_unique<com::CallbackSink>([](com::DispId id, com::Args& a) {
        // Only map mouse clicks with at least six arguments are handled: button, shift, x pixel, y
        // pixel, x field and y field, in that order.
        if (id != PelvaneProxy::MouseClickEvent || a.size() < 6)
            return;
        vb::Guard([&] {
            frmPlanet->pvnPlanet_MouseClick(a[0].toInteger(), a[1].toInteger(), int(a[2].toLong()),
                                            int(a[3].toLong()), int(a[4].toLong()), int(a[5].toLong()));
        });
    });
    w->site->Advise(w->sink.get());
}

namespace {
// A new map control's zoom (Form_Load sets it only after generating the map).
constexpr int kNewMapSizePerCent = 100;
} // namespace

// Regenerates the map in the existing window. It returns false, changing nothing, when either
// screen is unloaded, there is no window or map, or an event of the map is being handled; Rebuild
// then rebuilds through unload and show.
bool frmPlanetForm::Refill() {
    PlanetWindow* w = content_.data();
    // The map is generated afresh: not while one of its own handlers runs.
    if (!isLoaded() || !frmLocation->isLoaded() || !w || !pvn_ || ui::IsHandlingEvent(w->site->widget()))
        return false;
    // What an unload resets ...
    Trace(QStringLiteral("frmPlanet"), QStringLiteral("Form_Unload(0)"));
    iIndexAktuell = 0;
    iIndexVorher = 0;
    // ... and what a new window starts with: the map's properties that Form_Load does
    // not set as a new control has them (Form_Load generates the map afresh, which
    // clears its drawings and pictures) and the panel as built.
    {
        // Repainting is off while the map properties are reset, so the intermediate states are not
        // drawn.
        const PelvaneProxy& pvn = *pvn_;
        pvn.bRepaint(false);
        pvn.bFit(false);
        pvn.bRaster(false);
        pvn.lSizePerCent(kNewMapSizePerCent);
        pvn.lPosX(0);
        pvn.lPosY(0);
        pvn.bRepaint(true);
    }
    static_cast<QLabel*>(control("picAction"))->clear();
    static_cast<QLabel*>(control("lblInfo"))->clear();
    for (const char* name : {"chkFit", "chkRaster"}) {
        auto* box = static_cast<QCheckBox*>(control(name));
        // The blocker keeps the unchecking from running chkFit_Click or chkRaster_Click against
        // the map.
        const QSignalBlocker block(box);
        box->setChecked(false);
        box->setEnabled(true);
    }
    // The planet screen is regenerated before the location screen is refilled.
    formLoad();
    frmLocation->Refill();
    return true;
}

void frmPlanetForm::formLoad() {
    Trace(QStringLiteral("frmPlanet"), QStringLiteral("Form_Load()"));
    PlanetWindow* w = content_.data();
    // The dialogs outlive a reload: a voyage chosen in frmSelect rebuilds the screen
    // while the dialog's own handler runs.
    if (!frmSelect) {
        // Each dialog is created only once and kept across reloads; its Choice callback goes
        // through the global frmPlanet.
        frmSelect = std::make_unique<frmChoiceForm>();
        frmSelect->Choice = [](vb::Integer i) { frmPlanet->frmSelect_Choice(i); };
    }
    if (!frmSelectBuild) {
        frmSelectBuild = std::make_unique<frmChoiceForm>();
        frmSelectBuild->Choice = [](vb::Integer i) { frmPlanet->frmSelectBuild_Choice(i); };
    }
    // RestoreCursor's destructor restores the cursor on every exit from formLoad, including an
    // exception.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;

    widget()->move(1, 1);
    clsPlanet& planet = *Planeten(iAktuellerOrt);
    const int s = planet.iPlanetgröße();
    // The map has its size on the screen before it is generated, as a control placed
    // on a form has (a window not shown yet has its layouts pending): the map's
    // position and the fit test depend on it.
    w->layout()->setGeometry(w->rect());
    w->mapHost->layout()->setGeometry(w->mapHost->rect());
    const PelvaneProxy& pvn = *pvn_;
    // The map is generated at 32 pixels per field: a planet of size 20 gives 640 × 640.
    pvn.Generate(32 * s, 32 * s, 100, win::HandleOf(w), 32, true);
    pvn.bRepaint(false);
    LoadPVNPictureSources(pvn);
    pvn.lInterval(100);
    pvn.lSpeed(128);

    QString caption;
    // Planet locations are captioned with their own number. For an orbit, the planet number is
    // iAktuellerOrt − iErsterOrbit + 1, so with iErsterOrbit = 10, location 12 reads "Orbit of"
    // the name of planet 3, then " - 3".
    if (iAktuellerOrt < iErsterOrbit) {
        caption = Cosmos->sNamen(iAktuellerOrt) + QStringLiteral(" - ") + QString::number(int(iAktuellerOrt));
    } else {
        const int p = iAktuellerOrt - iErsterOrbit + 1;
        caption =
            QStringLiteral("Orbit of ") + Cosmos->sNamen(p) + QStringLiteral(" - ") + QString::number(p);
    }
    w->setWindowTitle(caption);
    widget()->setWindowTitle(caption);
    iOrtScroll = 0;

    // Fields are numbered from 1 and map cells from 0. Only the terrain bits of layer 1 choose
    // each picture.
    for (int y = 1; y <= s; ++y)
        for (int x = 1; x <= s; ++x)
            pvn.Blit(x - 1, y - 1, lPvnPictureSource(planet.iPlanet(x, y, 1) & byteTerrainMask));
    pvn.SetForeColor(0xFF0000, 1); // RGB(0, 0, 255)
    pvn.SetDrawWidth(10, 1);
    modAnalysis::DrawRivers(iAktuellerOrt);
    modAnalysis::mmPlanetobjekteDarstellen(iAktuellerOrt);

    auto* sld = static_cast<QSlider*>(control("sld"));
    // An out-of-range zoom is clamped: 5 becomes 10 and 500 becomes 300.
    if (lPlanetZoom < 10 || lPlanetZoom > 300)
        lPlanetZoom = lPlanetZoom < 10 ? 10 : 300;
    {
        // Blocked so that setting the slider does not run sld_Change.
        const QSignalBlocker block(sld);
        sld->setValue(lPlanetZoom);
    }
    pvn.lSizePerCent(lPlanetZoom);

    // A selection carried over from a voyage becomes the current unit exactly once; with one
    // present, the map starts in fit mode.
    iIndexAktuell = iIndexAfterVoyage;
    iIndexAfterVoyage = 0;
    auto* chkFit = static_cast<QCheckBox*>(control("chkFit"));
    if (iIndexAktuell != 0) {
        pvn.bFit(true);
        chkFit->setChecked(true);
    }
    bBlinker = true;
    // When the map already fits, Fit in is checked and disabled, as sld_Change does.
    if (fitTestHolds()) {
        chkFit->setChecked(true);
        chkFit->setEnabled(false);
    }
    // LoadPlanetAndLocation later compares this with iAktuellerOrt to decide whether to rebuild.
    seams_->orders.loadedOrt = iAktuellerOrt;
    iCategory_ = 0;
    iBlinkDivider_ = 0;
    iFarbeDarstellen();
    content_->findChild<QTimer*>(QStringLiteral("tmr"))->start();

    pvn.bRepaint(true);
    frmLocation->Show();
}

// Sets the same state as formLoad without building any window, so a screen that is not displayed
// still has its zoom, selection and blinker.
void frmPlanetForm::LoadStateOnly() {
    iOrtScroll = 0;
    if (lPlanetZoom < 10 || lPlanetZoom > 300)
        lPlanetZoom = lPlanetZoom < 10 ? 10 : 300;
    iIndexAktuell = iIndexAfterVoyage;
    iIndexAfterVoyage = 0;
    bBlinker = true;
    if (!frmLocation->isLoaded())
        frmLocation->LoadStateOnly();
}

// After an unload pvn_ is empty and control() returns null, so map calls need a rebuilt window
// first.
void frmPlanetForm::formUnload() {
    Trace(QStringLiteral("frmPlanet"), QStringLiteral("Form_Unload(0)"));
    iIndexAktuell = 0;
    iIndexVorher = 0;
    if (frmLocation.exists())
        frmLocation->Hide();
    pvn_.reset();
    content_.clear();
}

// True when the drawn map side fits the control's width or height less two navigation bars. Size
// 20 at zoom 50 gives 320 pixels; with a 500 × 500 control and 10-pixel bars, 320 < 480 holds,
// while at zoom 100 the 640 pixels do not.
bool frmPlanetForm::fitTestHolds() {
    const PelvaneProxy& pvn = *pvn_;
    QWidget* map = control("pvnPlanet");
    const double n = pvn.lNavBarPixelWidth();
    const double z = pvn.lSizePerCent();
    const double side = 32.0 * Planeten(iAktuellerOrt)->iPlanetgröße() * z / 100.0;
    const double W = map->width(), H = map->height();
    return side < W - 2 * n || side < H - 2 * n;
}

void frmPlanetForm::sld_Change() {
    Trace(QStringLiteral("frmPlanet"), QStringLiteral("sld_Change()"));
    auto* sld = static_cast<QSlider*>(control("sld"));
    auto* chkFit = static_cast<QCheckBox*>(control("chkFit"));
    // The zoom is stored in lPlanetZoom so the next formLoad keeps it, and Fit in is forced on and
    // disabled exactly while the map fits.
    lPlanetZoom = sld->value();
    pvnPlanet().lSizePerCent(lPlanetZoom);
    if (fitTestHolds()) {
        chkFit->setChecked(true);
        chkFit->setEnabled(false);
    } else {
        chkFit->setChecked(false);
        chkFit->setEnabled(true);
    }
    pvnPlanet().Refresh();
}

void frmPlanetForm::chkFit_Click() {
    pvnPlanet().bFit(static_cast<QCheckBox*>(control("chkFit"))->isChecked());
}

void frmPlanetForm::chkRaster_Click() {
    pvnPlanet().bRaster(static_cast<QCheckBox*>(control("chkRaster"))->isChecked());
}

// Any mouse move over the planet screen resets the location screen's iKy, if that screen exists.
void frmPlanetForm::Form_MouseMove() {
    if (frmLocation.exists())
        frmLocation->iKy = 0;
}

// ---------------------------------------------------------------- selection and orders

void frmPlanetForm::pvnPlanet_MouseClick(int Button, int, int XPixel, int YPixel, int XField, int YField) {
    // callText is used only in the caption of the error box below.
    const QString callText = QStringLiteral(
        "frmPlanet.pvnPlanet_MouseClick(ByVal Button As Variant, ByVal Shift As Variant, ByVal XPixel As "
        "Variant, ByVal YPixel As Variant, ByVal XField As Variant, ByVal YField As Variant):");
    // A press on a navigation bar or beside a small map is no field: its "field" only
    // tells the edge, so it selects, moves and fires nothing.
    if (XPixel == -1 || YPixel == -1)
        return;
    // The control's fields count from 0 and the rules' from 1.
    iKlickX = XField + 1;
    iKlickY = YField + 1;
    if (Button == 1 || Button == 2)
        frmLocation->OrtElementeDarstellen(iKlickX, iKlickY, iAktuellerOrt);
    clsPlanet& planet = *Planeten(iAktuellerOrt);
    if (Button == 1) {
        int e = planet.iPlanetReferenz(iKlickX, iKlickY);
        if (e != 0) {
            // The field's object chain is walked through Nacher up to the first object flagged as
            // shown.
            while (e != 0 && (planet.mmPlanetobjekte(e).iFlags & iFlagShown) == 0)
                e = planet.mmPlanetobjekte(e).Nacher;
            if (e == 0) {
                ui::MsgBox(QStringLiteral("Unexpected 'clsP(iPlanet).mmPlanetobjekte(e).Nacher=0'.\r\n"
                                          "There should be one visible unit on this position."),
                           ui::vbCritical, QStringLiteral("Error in: ") + callText);
            } else {
                const MoImobil r = planet.mmPlanetobjekte(e);
                // Only a movable object of the current colour becomes the selection, and the old
                // selection is kept in iIndexVorher so blinkStep can redraw its field.
                if ((r.iFlags & iFlagMovable) != 0 && r.byteFarbe == iAktuelleFarbe) {
                    iIndexVorher = iIndexAktuell;
                    iIndexAktuell = e;
                }
            }
        }
    }
    if (Button == 2) {
        iOrtScroll = 0;
        frmLocation->OrtElementeDarstellen(iKlickX, iKlickY, iAktuellerOrt, iOrtAnzahl);
    }
    // A right click next to or on the selected own unit moves it, and any other field gets a
    // ranged attack. The direction is (dy+1)*3 + dx + 2: up-left gives 1, the unit's own field
    // gives 5, down-right gives 9, the same numbering as the keypad table.
    if (iIndexAktuell != 0 && Button == 2 &&
        planet.mmPlanetobjekte(iIndexAktuell).byteFarbe == iAktuelleFarbe) {
        const IntegerPunkt p = planet.XyMm(iIndexAktuell);
        const int dx = iKlickX - p.X, dy = iKlickY - p.Y;
        if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)
            modAnalysis::Bewegung((dy + 1) * 3 + dx + 2, bDisplay);
        else
            modAnalysis::BewegungFernkampf(iKlickX, iKlickY, bDisplay);
    }
}

void frmPlanetForm::Form_KeyDown(int KeyCode, int) {
    // Keypad codes 97–105 index this table: keypad 1 (97) gives 7 and keypad 9 (105) gives 3.
    // Keypad 5 (101) is excluded, and a move needs a selected unit.
    static const int directions[] = {7, 8, 9, 4, 0, 6, 1, 2, 3}; // keypad 1 to 9
    if (iIndexAktuell != 0 && KeyCode >= 97 && KeyCode <= 105 && KeyCode != 101)
        modAnalysis::Bewegung(directions[KeyCode - 97], bDisplay);
    // Every key reaches terraforming, even one that just moved a unit.
    modAnalysis::PerformTerraforming(KeyCode);
}

void frmPlanetForm::cmdBuild_Click() {
    modAnalysis::BuildCmd(true, true, true);
}
void frmPlanetForm::cmdStart_Click() {
    modAnalysis::StartCmd();
}
void frmPlanetForm::cmdLand_Click() {
    modAnalysis::LandCmd();
}

void frmPlanetForm::cmdOrbitPlanet_Click() {
    // Toggles between a planet and its orbit: with iErsterOrbit = 10, planet 3 becomes 3 + 10 − 1
    // = 12, and location 12 becomes 3.
    if (iAktuellerOrt < iErsterOrbit)
        iAktuellerOrt = iAktuellerOrt + iErsterOrbit - 1;
    else
        iAktuellerOrt = iAktuellerOrt - iErsterOrbit + 1;
    Rebuild();
}

void frmPlanetForm::Rebuild() {
    // A shown screen is refilled where it stands: built anew at every location of a
    // shown computer turn, a new window each time would cost most of the turn.
    if (Refill()) {
        // Refilling in place is tried first; only when it fails are both screens unloaded and
        // shown again, which builds fresh windows.
        Show();
        frmLocation->Show();
        return;
    }
    frmLocation->Unload();
    Unload();
    Show();
    frmLocation->Show();
}

void frmPlanetForm::cmdAll_Click() {
    // The location screen is unloaded before the planet screen, in the same order Rebuild uses.
    frmLocation->Unload();
    Unload();
    frmSpace->Show();
}

void frmPlanetForm::cmdCreateCity_Click() {
    vb::Integer size = 11;
    Planeten(iAktuellerOrt)->bCreateRandomCity(size);
}

void frmPlanetForm::cmdVordergrund_Click() {
    modAnalysis::mmPlanetobjekteDarstellen(iAktuellerOrt);
}

void frmPlanetForm::cmdGameTest_Click() {
    GameTest();
}

void frmPlanetForm::cmdGameTest2_Click() {
    frmCityRules::NewManCmd(true);
}

void frmPlanetForm::frmSelect_Choice(int iNummer) {
    // Only choices from a dialog captioned "Planet Voyage" are acted on; other uses of frmSelect
    // are ignored here.
    if (!frmSelect || frmSelect->Caption() != QLatin1String("Planet Voyage"))
        return;
    modAnalysis::PlanetVoyageChosen(iNummer);
}

void frmPlanetForm::frmSelectBuild_Choice(int iNummer) {
    bCityOrTradePost = iNummer == 1;
}

// ---------------------------------------------------------------- panel, foreground, timer

void frmPlanetForm::mInfoDarstellen() {
    auto* lbl = static_cast<QLabel*>(control("lblInfo"));
    if (!lbl)
        return;
    // Without a selection the label is emptied; with an object type outside 1..iObjectTypeCount it
    // is left as it was.
    if (iIndexAktuell == 0) {
        lbl->setText(QString());
        return;
    }
    const clsPlanet& planet = *Planeten(iAktuellerOrt);
    const MoImobil r = planet.mmPlanetobjekte(iIndexAktuell);
    const int t = r.byteTyp;
    if (t < 1 || t > iObjectTypeCount)
        return;
    auto row = [&](int column) { return QString::number(int(byteUnitTable(t - 1, column))); };
    // A crew value above 100 names a specialist by its own index; otherwise the human name at crew
    // + 100 is used, so crew 5 reads sTypeNames(105).
    const QString person = r.iCrew > 100 ? QStringLiteral("specialist ") + sTypeNames(r.iCrew)
                                         : QStringLiteral("human ") + sTypeNames(r.iCrew + 100);
    lbl->setText(sTypeNames(t + 100) + QLatin1Char(' ') + row(0) + QLatin1Char('/') + row(1) +
                 QStringLiteral("/(") + QString::number(int(planet.GetGetankt(iIndexAktuell))) +
                 QStringLiteral(" of ") + row(3) + QLatin1Char(')') + row(6) + QLatin1Char(' ') + person);
}

void frmPlanetForm::cmdAnzeige_Click(int Index) {
    iCategory_ = Index;
    clsPlanet& planet = *Planeten(iAktuellerOrt);
    // byteFarbe 0 counts as unowned: persons, technique and cities need an owner, while produce,
    // streets and forts, and resources need none.
    auto matches = [Index](const MoImobil& r) {
        const int t = r.byteTyp;
        const bool owned = r.byteFarbe != 0;
        switch (Index) {
        case 1:
            return owned && t >= 1 && t <= byteLastPerson;
        case 2:
            return !owned && t >= 1 && t <= byteLastProduce;
        case 3:
            return !owned && (t == gcStreet || t == gcCastle);
        case 4:
            return owned && t > byteLastPerson && t != otCity;
        case 5:
            return !owned && t >= gcUranium && t <= gcCopper;
        case 6:
            return owned && (t == otCity || t == otTradeStation);
        default:
            return false;
        }
    };
    const int s = planet.iPlanetgröße();
    for (int y = 1; y <= s; ++y)
        for (int x = 1; x <= s; ++x) {
            int V = 0, C = 0;
            // For each field, V ends as the last shown object in the chain and C as the last
            // match. A match is made visible only when it is not already the shown one.
            for (int e = planet.iPlanetReferenz(x, y); e != 0; e = planet.mmPlanetobjekte(e).Nacher) {
                const MoImobil r = planet.mmPlanetobjekte(e);
                if (r.iFlags & iFlagShown)
                    V = e;
                if (matches(r))
                    C = e;
            }
            if (C != 0 && C != V)
                planet.Sichtbarmachen(C);
        }
    modAnalysis::mmPlanetobjekteDarstellen(iAktuellerOrt);
    // A selected unit that the new category has hidden is deselected and the info label cleared.
    if (iIndexAktuell != 0 && (planet.mmPlanetobjekte(iIndexAktuell).iFlags & iFlagShown) == 0) {
        iIndexAktuell = 0;
        mInfoDarstellen();
    }
}

void frmPlanetForm::iFarbeDarstellen() {
    if (auto* pic = dynamic_cast<colourIndicator*>(control("picActualColor")))
        pic->iFarbeDarstellen();
}

void frmPlanetForm::SetActionPicture(int iPicture) {
    auto* pic = static_cast<QLabel*>(control("picAction"));
    if (!pic)
        return;
    // picActions counts from 1, so picture 0 is element 1. A negative index, one out of bounds or
    // an empty slot clears the picture.
    if (iPicture < 0 || !picActions.inBounds(iPicture + 1) || !picActions(iPicture + 1)) {
        pic->clear();
        return;
    }
    pic->setPixmap(QPixmap::fromImage(picActions(iPicture + 1)->image()).scaled(32, 32));
}

void frmPlanetForm::tmr_Timer() {
    // Every tick keeps the location window just right of this window's frame and redraws the
    // colour indicator, but only while the screen is displayed.
    if (!isLoaded())
        return;
    if (bDisplay) {
        if (frmLocation.exists() && frmLocation->isLoaded()) {
            QWidget* me = widget();
            QWidget* loc = frmLocation->widget();
            loc->move(me->x() + me->frameGeometry().width(), me->y());
        }
        iFarbeDarstellen();
    }
    iActionTicks = iActionTicks + 1;
    // Every fifth tick, 500 ms, clears the action picture.
    if (iActionTicks >= 5) {
        iActionTicks = 0;
        if (bDisplay)
            SetActionPicture(-1);
    }
    // The blink runs every third tick, about every 300 ms.
    if (++iBlinkDivider_ >= 3) {
        iBlinkDivider_ = 0;
        blinkStep();
    }
}

void frmPlanetForm::blinkStep() {
    clsPlanet& planet = *Planeten(iAktuellerOrt);
    if (iIndexAktuell != 0) {
        // While a unit is selected the marker alternates: red marker drawn, then the field's
        // foreground redrawn.
        bBlinker = !bBlinker;
        const MoImobil r = planet.mmPlanetobjekte(iIndexAktuell);
        if (r.byteTyp != 0 && bDisplay) {
            const IntegerPunkt p = planet.XyMm(iIndexAktuell);
            if (bBlinker)
                pvnPlanet().Blit(p.X - 1, p.Y - 1, lPvnResourceSource(gcRedMarker), true);
            else
                modAnalysis::ForegroundDisplayAtPosition(p.X, p.Y, false);
        }
    }
    // The info label is refreshed while the selection differs from iIndexVorher. The block below
    // then redraws the old field, without its marker, and catches iIndexVorher up, but only if it
    // was nonzero.
    if (iIndexAktuell != iIndexVorher && bDisplay)
        mInfoDarstellen();
    if (iIndexVorher != iIndexAktuell && iIndexVorher != 0 &&
        planet.mmPlanetobjekte(iIndexVorher).byteTyp != 0) {
        if (bDisplay) {
            const IntegerPunkt p = planet.XyMm(iIndexVorher);
            modAnalysis::ForegroundDisplayAtPosition(p.X, p.Y, false);
        }
        bBlinker = false;
        iIndexVorher = iIndexAktuell;
    }
}
