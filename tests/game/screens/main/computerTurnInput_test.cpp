// What the player clicks or types while the computer plays is dropped: the window
// system hands it over once the computer's turn is done, and the next player's turn
// must not be ended or changed by it.
#include "game/rules/aiScreen.h"
#include "game/screens/main/frmPlanet.h"
#include "tests/game/screens/main/playerFixture.h"

#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QWheelEvent>
#include <functional>

using namespace modMain;

namespace maintest {
namespace {

// Runs `act` as the computer's turn ends, after its last repaint: what is posted then
// waits in the queue, as the window system holds the player's input back while the
// windows repaint, until the event loop turns again.
class AtTheTurnsEnd : public modAI::AIScreen {
public:
    explicit AtTheTurnsEnd(std::function<void()> act) : previous_(&modAI::aiScreen()), act_(std::move(act)) {
        modAI::SetAIScreen(this);
    }
    ~AtTheTurnsEnd() override { modAI::SetAIScreen(previous_); }
    int times = 0;

    vb::Long lPosX() override { return previous_->lPosX(); }
    vb::Long lPosY() override { return previous_->lPosY(); }
    void setLPosX(vb::Long value) override { previous_->setLPosX(value); }
    // The view's position is put back last of all.
    void setLPosY(vb::Long value) override {
        previous_->setLPosY(value);
        ++times;
        act_();
    }
    void setBRepaint(bool value) override { previous_->setBRepaint(value); }
    void UnloadPlanet() override { previous_->UnloadPlanet(); }
    void UnloadLocation() override { previous_->UnloadLocation(); }
    void ShowPlanet() override { previous_->ShowPlanet(); }
    void ShowLocation() override { previous_->ShowLocation(); }
    void ReloadScreens() override { previous_->ReloadScreens(); }
    void Refresh() override { previous_->Refresh(); }

private:
    modAI::AIScreen* previous_;
    std::function<void()> act_;
};

void PostMouse(QWidget* w, QEvent::Type type, QPoint at, QPoint global) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(
        w, new QMouseEvent(type, QPointF(at), QPointF(global), Qt::LeftButton, held, Qt::NoModifier));
}

// A click on Time, then on Next in the menu it opens.
void ClickTimeNext() {
    QMenuBar* bar = frmMDI->window()->menuBar();
    auto* time = bar->findChild<QMenu*>(QStringLiteral("Time"));
    const QRect title = bar->actionGeometry(time->menuAction());
    PostMouse(bar, QEvent::MouseButtonPress, title.center(), bar->mapToGlobal(title.center()));
    PostMouse(bar, QEvent::MouseButtonRelease, title.center(), bar->mapToGlobal(title.center()));
    // The menu opens below its title.
    time->ensurePolished();
    const QPoint next = time->actionGeometry(frmMDI->menuItem("nächster")).center();
    const QPoint global = bar->mapToGlobal(title.bottomLeft()) + next;
    PostMouse(time, QEvent::MouseButtonPress, next, global);
    PostMouse(time, QEvent::MouseButtonRelease, next, global);
}

QSlider* ZoomSlider() {
    return static_cast<QSlider*>(frmPlanet->control("sld"));
}

// A key and a turn of the wheel on the planet screen's zoom slider.
void KeyAndWheelOnTheZoom() {
    QSlider* sld = ZoomSlider();
    QCoreApplication::postEvent(sld, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    QCoreApplication::postEvent(sld, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier));
    const QPointF middle = QRectF(sld->rect()).center();
    QCoreApplication::postEvent(sld,
                                new QWheelEvent(middle, sld->mapToGlobal(middle), QPoint(), QPoint(0, 120),
                                                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
}

class ComputerTurnInput : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        humanAgainstComputer();
        menu("karte");
    }
};

// The same input given in the player's own turn does what it says: it ends the turn
// and zooms the map.
TEST_F(ComputerTurnInput, GivenInThePlayersTurnTheInputIsHandled) {
    const int zoom = ZoomSlider()->value();
    KeyAndWheelOnTheZoom();
    ClickTimeNext();
    QCoreApplication::processEvents();
    EXPECT_EQ(iRunde, 2);
    EXPECT_EQ(iAktuelleFarbe, 1);
    EXPECT_GT(ZoomSlider()->value(), zoom);
}

TEST_F(ComputerTurnInput, GivenWhileTheComputerPlaysTheInputIsDropped) {
    struct Case {
        const char* name;
        std::function<void()> give;
    };
    const Case cases[] = {
        {"a click on Time, Next", ClickTimeNext},
        {"a key and the wheel", KeyAndWheelOnTheZoom},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int round = iRunde;
        const int zoom = ZoomSlider()->value();
        AtTheTurnsEnd hook(k.give);
        menu("nächster");
        ASSERT_EQ(hook.times, 1);
        ASSERT_EQ(iRunde, round + 1);
        // The event loop turns: the player's turn has begun.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(iRunde, round + 1);
        EXPECT_EQ(iAktuelleFarbe, 1);
        EXPECT_TRUE(bHumanTurn);
        EXPECT_EQ(ZoomSlider()->value(), zoom);
        EXPECT_EQ(frmMDI->Caption().toStdString(), QStringLiteral("Zarnith MDI Round %1| Trade: %2")
                                                       .arg(round + 1)
                                                       .arg(int(lMoney(0)))
                                                       .toStdString());
        // Nothing was left open by the click on the menu.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    EXPECT_TRUE(recorder->boxes.empty());
}

// The player's input after the computer's turn is handled again.
TEST_F(ComputerTurnInput, AfterTheComputersTurnTheInputIsHandledAgain) {
    menu("nächster");
    ASSERT_EQ(iRunde, 2);
    ClickTimeNext();
    QCoreApplication::processEvents();
    EXPECT_EQ(iRunde, 3);
    EXPECT_EQ(iAktuelleFarbe, 1);
}

} // namespace
} // namespace maintest
