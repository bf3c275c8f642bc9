// The space overview driven as a player drives it: zoom, scroll, the planet list and
// its marker, clicks on the picture, the planet choice, activation and the month's
// redraw.
#include "game/screens/main/frmSpace.h"
#include "controls/support/brimlet/BrimletProxy.h"
#include "game/screens/main/frmChoice.h"
#include "game/screens/main/frmLocation.h"
#include "game/screens/main/frmMDI.h"
#include "game/screens/main/frmPlanet.h"
#include "game/world/monthTurn.h"
#include "tests/game/screens/space/spaceFixture.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <functional>

using namespace modMain;

namespace spacetest {
namespace {

// Screen-level helpers on top of the space fixture. Every test builds its galaxy first, because
// open() draws whatever Cosmos holds.
class SpaceScreen : public SpaceTest {
protected:
    // Three planets; planet 1 is at (1000, 2000).
    void threePlanets() { world({{1000, 2000}, {3000, 1500}, {6000, 6500}}); }

    // Shows the overview and returns its form. Called again after Unload, it returns the reopened
    // form, which the scroll test uses to check what survives unloading.
    frmSpaceForm& open() {
        frmSpace->Show();
        return frmSpace.get();
    }
    // A press of a mouse button on picAll at a point in its twips, as the player gives
    // it; the screen handles it from the event loop.
    void press(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
        // Converts the twip point to a pixel of picAll, so a click lands where the picture drew
        // that galaxy point.
        space::SpacePicture* pic = frmSpace->picAll();
        const QPointF p = pic->toPixel(x, y);
        QMouseEvent e(QEvent::MouseButtonPress, p, pic->mapToGlobal(p), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(pic, &e);
        // sendEvent delivers the press synchronously. processEvents then runs anything the handler
        // posted, so its effects are in place before the test checks them.
        QCoreApplication::processEvents();
    }
    // Answers the planet choice once it is shown modally.
    void whenChoiceShown(std::function<void(frmChoiceForm&)> answer) {
        // A zero-interval timer fires on every pass of whichever event loop is running. That
        // includes the modal choice's own loop, so the answer is given while press() is still
        // blocked inside the dialog.
        auto* poll = new QTimer;
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
            frmChoiceForm& d = frmSpace->frmAuswahl();
            // isLoaded is checked first so that widget() is only asked of a loaded dialog. Until
            // the dialog is visible, the poll simply waits for the next pass.
            if (!d.isLoaded() || !d.widget()->isVisible())
                return;
            // The timer is stopped before answering. Closing the dialog from the answer then
            // cannot lead to a second call. deleteLater frees the timer, which has no parent.
            poll->stop();
            poll->deleteLater();
            answer(d);
        });
        poll->start();
    }
    static bool loaded(bool exists, bool isLoaded) { return exists && isLoaded; }
    // exists() is checked before the arrow, so an absent form counts as not loaded instead of
    // being dereferenced.
    bool spaceLoaded() const { return loaded(frmSpace.exists(), frmSpace.exists() && frmSpace->isLoaded()); }
    bool planetLoaded() const {
        return loaded(frmPlanet.exists(), frmPlanet.exists() && frmPlanet->isLoaded());
    }
};

TEST_F(SpaceScreen, LoadListsThePlanetsAndPreparesPointerHelpAndScrollBars) {
    threePlanets();
    frmSpaceForm& f = open();
    EXPECT_EQ(f.widget()->windowTitle(), QStringLiteral("Cosmos"));
    ASSERT_EQ(f.lstPlanet()->count(), 3);
    EXPECT_EQ(f.lstPlanet()->item(0)->text(), QStringLiteral("Planet 1 - 1"));
    EXPECT_EQ(f.lstPlanet()->item(2)->text(), QStringLiteral("Planet 3 - 3"));
    // Four hot points: one for each of the three planets and one for the galaxy centre.
    EXPECT_EQ(f.sh()->lNumberPositions(), 4);
    EXPECT_EQ(f.sh()->sText(4), QStringLiteral("See all Units in Orbits"));
    EXPECT_EQ(f.sldSpace()->value(), 10);
    for (QScrollBar* bar : {f.hsbSpace(), f.vsbSpace()}) {
        // At zoom 1 the bars run from -1000 to 8000 with a page of 8000, and start at 0.
        EXPECT_EQ(bar->minimum(), -1000);
        EXPECT_EQ(bar->maximum(), 8000);
        EXPECT_EQ(bar->pageStep(), 8000);
        EXPECT_EQ(bar->value(), 0);
    }
    // With no scroll at zoom 1, galaxy point (4000, 4000) is drawn at (4000, 4000) and shows the
    // centre's colour.
    EXPECT_EQ(at(*f.picAll(), 4000, 4000), qRgb(255, 230, 150));
    EXPECT_FALSE(f.picIndicator()->isVisibleTo(f.picAll()));
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(SpaceScreen, ZoomSliderSetsZoomAndScrollSteps) {
    threePlanets();
    frmSpaceForm& f = open();
    struct Case {
        int value;
        float zoom;
        int large;
    };
    // The slider value over 10 is the zoom, and the page step is 8000 divided by the zoom. For
    // example, 25 gives 2.5 and 8000 / 2.5 = 3200.
    for (const Case& c : {Case{5, 0.5f, 16000}, Case{40, 4.0f, 2000}, Case{25, 2.5f, 3200}}) {
        f.sldSpace()->setValue(c.value);
        EXPECT_FLOAT_EQ(sngSpaceZoom, c.zoom) << c.value;
        EXPECT_EQ(f.hsbSpace()->pageStep(), c.large) << c.value;
        EXPECT_EQ(f.vsbSpace()->pageStep(), c.large) << c.value;
        // The galaxy is drawn afresh at the new zoom (scrolled so that its centre shows).
        const int v = std::min(8000, static_cast<int>(4000 * c.zoom) - 4000);
        f.hsbSpace()->setValue(v);
        f.vsbSpace()->setValue(v);
        // The bar's own value is read back because the bar may clamp v. At zoom 0.5, v = -2000 is
        // held at the minimum of -1000, so the centre is drawn at 2000 + 1000 = 3000. At zoom 2.5
        // it is 10000 - 6000 = 4000.
        const double centre = 4000 * c.zoom - f.hsbSpace()->value();
        EXPECT_EQ(at(*f.picAll(), centre, centre), qRgb(255, 230, 150)) << c.value;
        // A point 320 × zoom to the left lies outside the centre disc, whose radius is 300 × zoom.
        EXPECT_NE(at(*f.picAll(), centre - 320 * c.zoom, centre), qRgb(255, 230, 150)) << c.value;
    }
}

TEST_F(SpaceScreen, ScrollBarsShiftThePictureAndReopeningKeepsZoomAndPosition) {
    threePlanets();
    frmSpaceForm& f = open();
    f.sldSpace()->setValue(20);
    f.hsbSpace()->setValue(3000);
    f.vsbSpace()->setValue(2500);
    // The shift is the negated bar value.
    EXPECT_EQ(iSpaceScrollX, -3000);
    EXPECT_EQ(iSpaceScrollY, -2500);
    // At zoom 2 the centre is drawn at (8000, 8000), less the shift: (5000, 5500).
    EXPECT_EQ(at(*f.picAll(), 8000 - 3000, 8000 - 2500), qRgb(255, 230, 150));
    // Scrolled back, the old picture does not remain.
    f.hsbSpace()->setValue(0);
    EXPECT_NE(at(*f.picAll(), 5000, 5500), qRgb(255, 230, 150));

    // Unload keeps the zoom and the shift in the globals, and the reopened form starts from them.
    frmSpace->Unload();
    EXPECT_EQ(iSpaceScrollY, -2500);
    frmSpaceForm& again = open();
    EXPECT_EQ(again.sldSpace()->value(), 20);
    EXPECT_EQ(again.hsbSpace()->value(), 0);
    EXPECT_EQ(again.vsbSpace()->value(), 2500);
    // The page step at zoom 2 is 8000 / 2 = 4000.
    EXPECT_EQ(again.hsbSpace()->pageStep(), 4000);
    EXPECT_EQ(iSpaceScrollY, -2500);
    EXPECT_FLOAT_EQ(sngSpaceZoom, 2.0f);
}

// Row 0 is planet 1, at galaxy (1000, 2000).
TEST_F(SpaceScreen, ListClickMarksThePlanetForThirtyTicks) {
    threePlanets();
    frmSpaceForm& f = open();
    f.sldSpace()->setValue(20);
    f.lstPlanet()->setCurrentRow(0);
    // Marker position in twips: ((1000 + 500) × 2, (2000 + 500) × 2) = (3000, 5000).
    EXPECT_EQ(f.picIndicatorPosition(), QPointF(3000, 5000));
    // In pixels this is 3000 / 15 = 200 and 5000 / 15 ≈ 333.
    EXPECT_EQ(f.picIndicator()->pos(), QPoint(200, 333));
    EXPECT_TRUE(f.picIndicator()->isVisibleTo(f.picAll()));

    // Twenty ticks leave the marker shown. The next click must start the count again at thirty.
    for (int i = 0; i < 20; ++i)
        f.tmr_Timer();
    // A second click restarts the count.
    f.lstPlanet()->setCurrentRow(1);
    const IntegerPunkt p2 = Cosmos->ipAllOrt(2);
    EXPECT_EQ(f.picIndicatorPosition(), QPointF((p2.X + 500) * 2.0, (p2.Y + 500) * 2.0));
    // After the restart, 29 ticks still show the marker. The thirtieth hides it and resets the
    // count to 0.
    for (int i = 0; i < 29; ++i)
        f.tmr_Timer();
    EXPECT_TRUE(f.picIndicator()->isVisibleTo(f.picAll()));
    f.tmr_Timer();
    EXPECT_FALSE(f.picIndicator()->isVisibleTo(f.picAll()));
    EXPECT_EQ(f.iIndicatorTicks(), 0);
    // The timer also shows whose turn it is.
    ASSERT_NE(f.picActualColor(), nullptr);
}

// bSpaceShown follows the window's activation and is cleared again by Unload.
TEST_F(SpaceScreen, ActivationMarksTheOverviewShownUntilDeactivatedOrUnloaded) {
    threePlanets();
    frmSpaceForm& f = open();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(f.widget(), &activate);
    EXPECT_TRUE(bSpaceShown);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(f.widget(), &deactivate);
    EXPECT_FALSE(bSpaceShown);
    QCoreApplication::sendEvent(f.widget(), &activate);
    ASSERT_TRUE(bSpaceShown);
    frmSpace->Unload();
    EXPECT_FALSE(bSpaceShown);
}

// Planet 1 orbits the galaxy centre at radius 2000, and planet 2 orbits planet 1 at radius 800.
TEST_F(SpaceScreen, MonthChangeRedrawsTheOverviewWhileItIsShown) {
    // A sun and its satellite move; the pointer help follows them.
    world({{5500, 3500, 10, tcGreeneryLand, clsSpace::iGalaxyCentre, 2000},
           {5500, 2700, 8, tcDeepSea, 1, 800}});
    frmSpaceForm& f = open();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(f.widget(), &activate);
    const IntegerPunkt before = Cosmos->ipAllOrt(1);
    // The month turn moves the orbits and calls PaintCosmos. The overview is active here, so it is
    // redrawn and its hot points are updated.
    world::MonthTurnWorld(space::PaintCosmos);
    const IntegerPunkt after = Cosmos->ipAllOrt(1);
    ASSERT_NE(before, after);
    // At zoom 1 with no shift, a hot point lies at the galaxy position plus 500.
    EXPECT_DOUBLE_EQ(f.sh()->dPositionX(1), after.X + 500.0);
    EXPECT_DOUBLE_EQ(f.sh()->dPositionY(1), after.Y + 500.0);
    EXPECT_EQ(at(*f.picAll(), after.X + 500, after.Y + 500), TerrainColour(tcGreeneryLand));
}

TEST_F(SpaceScreen, ClickOnAPlanetOpensItsPlanetScreenAndLocationView) {
    threePlanets();
    open();
    // Set by hand so the test can see that opening a planet clears the flag.
    bSpaceShown = true;
    // Planet 2's centre is drawn at (3500, 2000). This click is 150 off it on each axis, inside
    // the catch distance of 200.
    press(3000 + 500 + 150, 1500 + 500 - 150);
    EXPECT_EQ(iAktuellerOrt, 2);
    EXPECT_FALSE(spaceLoaded());
    EXPECT_FALSE(bSpaceShown);
    ASSERT_TRUE(planetLoaded());
    EXPECT_TRUE(frmPlanet->widget()->isVisible());
    EXPECT_TRUE(frmLocation.exists() && frmLocation->isLoaded());
    EXPECT_TRUE(recorder.boxes.empty());
}

// Planet 1's centre is drawn at (1500, 2500). None of these clicks may move away from location 1
// or open a planet screen.
TEST_F(SpaceScreen, ClicksBesideThePlanetsChangeNothing) {
    threePlanets();
    struct Case {
        const char* what;
        double x, y;
        Qt::MouseButton button;
        bool atBound = false;
    };
    const Case cases[] = {
        {"right button on a planet", 1500, 2500, Qt::RightButton},
        {"empty space", 7000, 500, Qt::LeftButton},
        {"the galaxy centre", 4000, 4000, Qt::LeftButton},
        {"exactly 200 beside a centre", 1500 + 200, 2500, Qt::LeftButton, true},
        {"exactly 200 above a centre", 1500, 2500 - 200, Qt::LeftButton, true},
    };
    // The overview stays loaded after each miss, so open() shows the same form again for the next
    // case.
    for (const Case& c : cases) {
        frmSpaceForm& f = open();
        // At the bounds the exact point matters: handed to the handler as it is.
        if (c.atBound)
            f.picAll_MouseDown(1, 0, c.x, c.y);
        else
            press(c.x, c.y, c.button);
        EXPECT_EQ(iAktuellerOrt, 1) << c.what;
        EXPECT_TRUE(spaceLoaded()) << c.what;
        EXPECT_FALSE(planetLoaded()) << c.what;
    }
    // Just inside the bound the planet is hit.
    frmSpace->picAll_MouseDown(1, 0, 1500 + 199, 2500);
    EXPECT_FALSE(spaceLoaded());
    EXPECT_EQ(iAktuellerOrt, 1);
    EXPECT_TRUE(planetLoaded());
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(SpaceScreen, PlanetsCloseTogetherAreOfferedForChoice) {
    // Planets 2 and 3 are drawn at (3500, 3500) and (3600, 3600). The click at (3550, 3550) is 50
    // from each, so both are offered.
    world({{1000, 2000}, {3000, 3000}, {3100, 3100}});
    // A planet screen left open on another location is built afresh for the choice.
    frmPlanet->Show();
    // QPointer becomes null when the old planet widget is destroyed. This shows whether the planet
    // screen was rebuilt.
    QPointer<QWidget> oldPlanetScreen = frmPlanet->widget();
    open();
    QStringList offered;
    QString caption;
    whenChoiceShown([&](frmChoiceForm& d) {
        caption = d.Caption();
        for (int i = 0; i < d.lstChoice()->count(); ++i)
            offered << d.lstChoice()->item(i)->text();
        // Row 1 of the offered list is planet 3.
        d.lstChoice()->setCurrentRow(1);
        d.cmdOk()->click();
    });
    press(3550, 3550);
    EXPECT_EQ(caption, QStringLiteral("Planet Choice"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Planet 2"), QStringLiteral("Planet 3")}));
    EXPECT_EQ(iAktuellerOrt, 3);
    EXPECT_FALSE(spaceLoaded());
    ASSERT_TRUE(planetLoaded());
    EXPECT_TRUE(oldPlanetScreen.isNull());
    EXPECT_TRUE(frmPlanet->widget()->windowTitle().startsWith(QStringLiteral("Planet 3")));
    EXPECT_TRUE(frmLocation.exists() && frmLocation->isLoaded());
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(SpaceScreen, CancelledChoiceAndCrowdedClicksKeepTheOverview) {
    // Eleven planets under one click: all of them are offered.
    std::vector<PlanetSpec> planets;
    // Drawn centres run from 2500 to 2600, so a click at (2550, 2500) is within 50 of each of the
    // eleven planets.
    for (int i = 0; i < 11; ++i)
        planets.push_back({2000 + 10 * i, 2000});
    world(planets);
    open();
    int offered = 0;
    whenChoiceShown([&](frmChoiceForm& d) {
        offered = d.lstChoice()->count();
        d.cmdCancel()->click();
    });
    press(2550, 2500);
    EXPECT_EQ(offered, 11);
    EXPECT_EQ(iAktuellerOrt, 1);
    EXPECT_TRUE(spaceLoaded());
    EXPECT_FALSE(planetLoaded());
    EXPECT_TRUE(recorder.boxes.empty());
    // A choice made in the same dialog for another caption is not the overview's.
    frmSpace->frmAuswahl().setCaption(QStringLiteral("Planet Voyage"));
    frmSpace->frmAuswahl_Choice(2);
    EXPECT_EQ(iAktuellerOrt, 1);
    EXPECT_TRUE(spaceLoaded());
}

TEST_F(SpaceScreen, DoubleClickInTheListOpensThePlanetAndReplacesAnOpenPlanetScreen) {
    threePlanets();
    frmPlanet->Show();
    ASSERT_TRUE(planetLoaded());
    QPointer<QWidget> watch = frmPlanet->widget();
    frmSpaceForm& f = open();
    f.lstPlanet()->setCurrentRow(2);
    // The double click is emitted directly, and processEvents runs what it posted.
    emit f.lstPlanet()->itemDoubleClicked(f.lstPlanet()->item(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(iAktuellerOrt, 3);
    EXPECT_FALSE(spaceLoaded());
    ASSERT_TRUE(planetLoaded());
    EXPECT_TRUE(watch.isNull()); // built afresh for the new location
    EXPECT_TRUE(frmPlanet->widget()->windowTitle().startsWith(QStringLiteral("Planet 3")));
    EXPECT_TRUE(recorder.boxes.empty());
}

} // namespace
} // namespace spacetest

namespace spacetest {
namespace {

TEST_F(SpaceTest, InsideTheMainWindowTheActiveOverviewIsMarkedShown) {
    world({{1000, 2000}, {3000, 1500}});
    frmMDI->window()->show();
    frmSpace->Show();
    // Inside the main window the overview's widget sits in an MDI subwindow frame.
    auto* frame = qobject_cast<QMdiSubWindow*>(frmSpace->widget()->parentWidget());
    ASSERT_NE(frame, nullptr);
    // Activation here comes from the MDI area making the frame active, not from an event sent by
    // hand.
    frmMDI->mdiArea()->setActiveSubWindow(frame);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bSpaceShown);
    frmSpace->Unload();
    EXPECT_FALSE(bSpaceShown);
    // Its frame goes with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Flushing deferred deletions removes a frame that was queued with deleteLater, so the list is
    // checked only after it is gone.
    EXPECT_TRUE(frmMDI->mdiArea()->subWindowList().isEmpty());
}

} // namespace
} // namespace spacetest
