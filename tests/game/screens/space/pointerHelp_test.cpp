// The planet names of the space overview as the pointer meets them in the main window:
// shown after a rest, never in the way of a click, and never left standing where the
// picture or the pointer has moved on.
#include "game/screens/main/frmLocation.h"
#include "game/screens/main/frmMDI.h"
#include "game/screens/main/frmPlanet.h"
#include "game/screens/main/frmSpace.h"
#include "tests/game/screens/space/spaceFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

using namespace modMain;

namespace spacetest {
namespace {

class PointerHelp : public SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        world({{1000, 2000}, {3000, 1500}, {6000, 6500}});
        frmMDI->widget();
        frmSpace->Show();
        pic = frmSpace->picAll();
        box = pic->findChild<QWidget*>(QStringLiteral("picTextOrt"))->parentWidget();
        timer = box->findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
    }

    // The event goes to whatever lies under the point, as the window system sends it.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
        QWidget* target = pic->childAt(at);
        if (!target)
            target = pic;
        const QPointF local(target->mapFrom(pic, at));
        QMouseEvent e(type, local, target->mapToGlobal(local), button, button, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
        QCoreApplication::processEvents();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            QMetaObject::invokeMethod(timer, "timeout");
    }
    // The pointer rests on the centre of planet 1 until its name shows.
    QPoint restOnPlanet1() {
        const QPoint p = pic->toPixel(1500, 2500).toPoint();
        send(QEvent::MouseMove, p + QPoint(5, 0));
        send(QEvent::MouseMove, p);
        ticks(11);
        EXPECT_GT(box->width(), 0);
        return p;
    }
    bool shown() const { return box->width() > 0; }

    space::SpacePicture* pic = nullptr;
    QWidget* box = nullptr;
    QTimer* timer = nullptr;
};

// A click where the name stands reaches the picture beneath it and opens the planet.
TEST_F(PointerHelp, TheNameTakesNoClick) {
    const QPoint p = restOnPlanet1();
    const QPoint onTheName = p + QPoint(3, 0);
    ASSERT_TRUE(box->geometry().contains(onTheName));
    send(QEvent::MouseButtonPress, onTheName, Qt::LeftButton);
    EXPECT_EQ(iAktuellerOrt, 1);
    EXPECT_TRUE(frmPlanet.exists() && frmPlanet->isLoaded());
    EXPECT_TRUE(recorder.boxes.empty());
}

// A move over the name is a move over the picture: the name goes at the next tick.
TEST_F(PointerHelp, AMoveOverTheNameHidesIt) {
    const QPoint p = restOnPlanet1();
    send(QEvent::MouseMove, p + QPoint(4, -2));
    ticks(1);
    EXPECT_FALSE(shown());
}

// Zooming, scrolling and leaving the picture take the name away; resting again shows
// what lies under the pointer then.
TEST_F(PointerHelp, NoNameOutlivesThePictureOrThePointer) {
    restOnPlanet1();
    frmSpace->sldSpace()->setValue(20); // the planet moves away from the pointer
    ticks(1);
    EXPECT_FALSE(shown());

    frmSpace->sldSpace()->setValue(10);
    restOnPlanet1();
    frmSpace->hsbSpace()->setValue(600);
    ticks(1);
    EXPECT_FALSE(shown());

    frmSpace->hsbSpace()->setValue(0);
    restOnPlanet1();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(pic, &leave);
    ticks(20);
    EXPECT_FALSE(shown());
}

} // namespace
} // namespace spacetest
