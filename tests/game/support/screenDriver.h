#pragma once
// Drives the game's screens as a player does: mouse clicks delivered through the
// application, the close box of a window, and the dialogs a modal show opens, which
// are acted on from inside their own event loop.
#include "controls/pelvane/PelvaneProxy.h"
#include "game/screens/main/form.h"
#include "game/screens/main/frmPlanet.h"
#include "game/startup/globals.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsPlanet.h"
#include "game/world/clssCities.h"
#include "game/world/clssTradeStations.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <string>

namespace gametest {

// A press and a release of `button` at `at` (the widget's middle by default).
inline void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPointF at = QPointF(-1, -1)) {
    if (at.x() < 0)
        at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// The planet map widget's point at the middle of field f, as the map shows it now:
// stretched over the room inside its bars where it fits, else zoomed and scrolled. The
// room follows the window's layout, and so the fonts the machine has.
inline QPoint MapFieldPoint(QPoint f) {
    const PelvaneProxy& pvn = frmPlanet->pvnPlanet();
    const QWidget* map = frmPlanet->control("pvnPlanet");
    const int bar = pvn.lNavBarPixelWidth();
    const double side = 32.0 * modMain::Planeten(modMain::iAktuellerOrt)->iPlanetgröße();
    const double cx = 32.0 * f.x() - 16, cy = 32.0 * f.y() - 16;
    if (pvn.bFit())
        return QPoint(bar + int(cx / side * (map->width() - 2 * bar)),
                      bar + int(cy / side * (map->height() - 2 * bar)));
    const double z = pvn.lSizePerCent() / 100.0;
    return QPoint(bar + int((cx - pvn.lPosX()) * z), bar + int((cy - pvn.lPosY()) * z));
}

// A left click on the middle of field f of the planet map.
inline void ClickMapField(QPoint f) {
    Click(frmPlanet->control("pvnPlanet"), Qt::LeftButton, MapFieldPoint(f));
}

// The window a form stands in: its sub-window of the main window, or its own.
inline QWidget* FrameOf(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
        return sub;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        return sub;
    return w;
}

// The player closes the form's window with its close box.
inline void CloseBox(forms::Form& form) {
    if (form.isLoaded())
        FrameOf(form.widget())->close();
}

// Runs `act` whenever `form` is shown while the scope lasts, from the event loop of
// its modal show; a form still shown afterwards is closed by its close box.
class WhenShown {
public:
    WhenShown(forms::Form& form, std::function<void()> act) : form_(form), act_(std::move(act)) {
        poll_.setInterval(0);
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
            if (!form_.isLoaded() || !form_.widget()->isVisible())
                return;
            ++times_;
            act_();
            if (form_.isLoaded() && form_.widget()->isVisible())
                CloseBox(form_);
        });
        poll_.start();
    }
    bool ran() const { return times_ > 0; }
    int times() const { return times_; }

private:
    forms::Form& form_;
    std::function<void()> act_;
    QTimer poll_;
    int times_ = 0;
};

// What a player's action may change: money, relations, shares, and every object,
// station and city of every location.
inline std::string WorldDigest() {
    using namespace modMain;
    QStringList d;
    for (int c = 1; c <= iColourCount; ++c)
        d << QString::number(qint64(lMoney(c - 1)));
    for (int r = 1; r <= iColourCount; ++r)
        for (int c = 1; c <= iColourCount; ++c)
            d << QString::number(int(iRelation(r, c)));
    if (Economy)
        for (int c = 1; c <= iColourCount; ++c)
            for (int o = 1; o <= 8; ++o)
                d << QString::number(int(Economy->iSharesOwner(c, o)));
    for (int ort = Planeten.LBound(); ort <= Planeten.UBound(); ++ort) {
        if (!Planeten(ort))
            continue;
        clsPlanet& p = *Planeten(ort);
        for (int i = 1; i <= p.iPlanetobjekteCounterMax(); ++i) {
            const MoImobil m = p.mmPlanetobjekte(i);
            QString s = QStringLiteral("%1:%2/%3@%4,%5c%6")
                            .arg(i)
                            .arg(int(m.byteTyp))
                            .arg(int(m.byteFarbe))
                            .arg(int(m.iPosX))
                            .arg(int(m.iPosY))
                            .arg(int(m.iCrew));
            for (int k = 1; k <= 8; ++k)
                s += QStringLiteral(" %1x%2").arg(int(m.iCargo(k))).arg(int(m.iCargoAmount(k)));
            d << s;
        }
        for (const auto& t : p.cllTradeStations) {
            for (int g = 1; g <= 19; ++g)
                d << QString::number(int(t->iImmo(g)));
            for (int u = 1; u <= 29; ++u)
                d << QString::number(int(t->iMobil(u)));
        }
        for (const auto& c : p.cllCities)
            for (int i = 1; i <= 6; ++i)
                d << QString::number(int(c->byteMobil2Produce(i))) + '/' +
                         QString::number(int(c->iStorage(i)));
    }
    return d.join(QLatin1Char(' ')).toStdString();
}

} // namespace gametest
