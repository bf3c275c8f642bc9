// A modal screen blocks every other window while it is open: it opens wholly on the
// screen, where the player reaches its close box, and it stays where the player moves
// it.
#include "game/screens/economy/frmBank.h"
#include "game/screens/economy/frmCargo.h"
#include "game/screens/economy/frmCity.h"
#include "game/screens/economy/frmDiplomacy.h"
#include "game/screens/economy/frmTradeStation.h"
#include "game/screens/main/frmChoice.h"
#include "game/screens/main/frmLocation.h"
#include "game/screens/main/frmPlanet.h"
#include "game/screens/main/frmSettings.h"
#include "tests/game/screens/main/playerFixture.h"
#include "tests/game/support/screenDriver.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

using namespace modMain;

namespace maintest {
namespace {

using gametest::Click;
using gametest::FrameOf;
using gametest::WhenShown;

QRect Available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

std::string Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The frame of a shown window lies wholly inside the screen's available area; a frame
// wider or higher than that area starts at its left or top edge.
::testing::AssertionResult OnTheScreen(QWidget* w) {
    const QRect frame = w->frameGeometry(), area = Available();
    const bool across = frame.width() > area.width()
                            ? frame.left() == area.left()
                            : frame.left() >= area.left() && frame.right() <= area.right();
    const bool down = frame.height() > area.height()
                          ? frame.top() == area.top()
                          : frame.top() >= area.top() && frame.bottom() <= area.bottom();
    if (across && down)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame " << Describe(frame) << " outside " << Describe(area);
}

// Where a window of its own goes: the place asked for when it fits, else the nearest
// place that does.
TEST(MoveOnScreen, KeepsThePlaceWhereItFitsAndMovesInAsLittleAsNeeded) {
    gametest::EnsureApplication();
    const QRect area = Available();
    QWidget w;
    w.setFixedSize(300, 200);
    w.show();
    const QMargins m = w.windowHandle()->frameMargins();
    const int fw = 300 + m.left() + m.right(), fh = 200 + m.top() + m.bottom();
    const int right = area.right() + 1 - fw, bottom = area.bottom() + 1 - fh;
    struct Case {
        QPoint asked, placed;
    };
    const Case cases[] = {
        {{area.left() + 40, area.top() + 30}, {area.left() + 40, area.top() + 30}},
        {{right, bottom}, {right, bottom}},
        {{area.right() - 10, area.top() + 30}, {right, area.top() + 30}},
        {{area.left() + 40, area.bottom() + 100}, {area.left() + 40, bottom}},
        {{area.right() + 500, area.bottom() + 500}, {right, bottom}},
        {{area.left() - 50, area.top() - 50}, area.topLeft()},
    };
    for (const Case& k : cases) {
        forms::MoveOnScreen(&w, k.asked);
        EXPECT_EQ(w.frameGeometry().topLeft(), k.placed) << k.asked.x() << "," << k.asked.y();
        EXPECT_TRUE(OnTheScreen(&w));
    }
    // Larger than the screen: the title bar and the top left corner stay on it.
    w.setFixedSize(area.width() + 100, area.height() + 100);
    forms::MoveOnScreen(&w, QPoint(area.right() - 10, area.bottom() - 10));
    EXPECT_EQ(w.frameGeometry().topLeft(), area.topLeft());
}

class ModalOnScreen : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        humanAgainstComputer();
        menu("karte");
    }

    // The main window enlarged to the screen and standing at its right edge: the
    // place beside the planet screen and the location view lies beyond that edge.
    static void MapWindowAtTheRightEdge() {
        QMainWindow* w = frmMDI->window();
        const QRect area = Available();
        w->resize(area.size() - QSize(40, 40));
        w->move(area.right() + 1 - w->frameGeometry().width(), area.top() + 20);
        QCoreApplication::processEvents();
    }
    // The cargo dialog's place beside the two screens.
    static QPoint BesideTheScreens() {
        QWidget* planet = FrameOf(frmPlanet->widget());
        const QRect p(planet->mapToGlobal(QPoint(0, 0)), planet->size());
        return QPoint(p.left() + p.width() + FrameOf(frmLocation->widget())->width() + 3, p.top() + 53);
    }
    // An own container vessel alone on a quiet field of plain land, shown in the
    // location view: the point of its row, the one below the terrain's.
    QPoint ContainerVesselRow() {
        const QPoint f = quietField();
        put(1, otContainerVessel, f.x(), f.y());
        click(map(), fieldPoint(f.x(), f.y()));
        EXPECT_EQ(QPoint(iKlickX, iKlickY), f);
        return QPoint(16, 32 + 16);
    }
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            frmCargo->tmr_Timer();
    }
};

TEST_F(ModalOnScreen, CargoBesideAMapAtTheScreensEdgeOpensOnTheScreenAndStaysWhereMoved) {
    MapWindowAtTheRightEdge();
    const QPoint row = ContainerVesselRow();
    ASSERT_GT(BesideTheScreens().x(), Available().right() - 300) << "the place beside lies past the edge";
    bool shown = false;
    WhenShown check(*frmCargo, [&shown] {
        shown = true;
        QWidget* w = frmCargo->widget();
        EXPECT_TRUE(OnTheScreen(w));
        // Moved in no further than needed: against the right edge, at the height the
        // place beside the screens has.
        EXPECT_EQ(w->frameGeometry().right(), Available().right());
        EXPECT_EQ(w->frameGeometry().top(), BesideTheScreens().y());

        // The player drags it elsewhere; it stays there, tick after tick.
        const QPoint moved = Available().topLeft() + QPoint(30, 40);
        w->move(moved);
        Ticks(5);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->frameGeometry().topLeft(), moved);

        // The screens beside it move: it follows them, onto the screen again.
        frmMDI->window()->move(frmMDI->window()->pos() - QPoint(20, 0));
        QCoreApplication::processEvents();
        Ticks(1);
        EXPECT_TRUE(OnTheScreen(w));
        EXPECT_EQ(w->frameGeometry().top(), BesideTheScreens().y());
    });
    Click(frmLocation->picOrt1(), Qt::RightButton, row);
    ASSERT_TRUE(shown);
    // Its close box is in reach and answered: the dialog is gone, nothing unloaded.
    EXPECT_FALSE(frmCargo->widget()->isVisible());
    EXPECT_TRUE(frmCargo->closedByCloseBox());
    EXPECT_TRUE(recorder->boxes.empty());
}

// Where it fits, the cargo dialog opens beside the two screens as before.
TEST_F(ModalOnScreen, CargoOpensBesideTheScreensWhereThatFits) {
    // A narrow planet screen leaves room for the dialog on the screen.
    QWidget* planet = FrameOf(frmPlanet->widget());
    planet->resize(160, planet->height());
    frmMDI->window()->move(Available().topLeft());
    QCoreApplication::processEvents();
    const QPoint row = ContainerVesselRow();
    bool shown = false;
    WhenShown check(*frmCargo, [&shown] {
        shown = true;
        QWidget* w = frmCargo->widget();
        ASSERT_TRUE(OnTheScreen(w));
        EXPECT_EQ(w->frameGeometry().topLeft(), BesideTheScreens());
    });
    Click(frmLocation->picOrt1(), Qt::RightButton, row);
    ASSERT_TRUE(shown);
}

// Every modal screen, left off the screen by an earlier showing, opens on it again and
// stays where the player moves it.
TEST_F(ModalOnScreen, EveryModalScreenOpensOnTheScreenAndStaysWhereMoved) {
    clsPlanet& p = *Planeten(iAktuellerOrt);
    const QPoint a(2, 2), c(2, 3), d(6, 6);
    vb::Integer station = 0, city = 0, settler = 0;
    ASSERT_TRUE(p.AddMm(modAnalysis::mmFill(1, otTradeStation, 0), a.x(), a.y(), station));
    ASSERT_TRUE(p.AddMm(modAnalysis::mmFill(1, otCity, 0), c.x(), c.y(), city));
    ASSERT_TRUE(p.AddMm(modAnalysis::mmFill(1, otSettler, 0), d.x(), d.y(), settler));
    // A click of `button` on the location view's row of record e, which stands on f.
    auto clickObject = [&p](QPoint f, int e, Qt::MouseButton button) {
        gametest::ClickMapField(f);
        int row = (p.iPlanet(f.x(), f.y(), 1) & byteRiverBit) ? 3 : 2;
        for (int k = p.iPlanetReferenz(f.x(), f.y()); k != 0 && k != e; k = p.mmPlanetobjekte(k).Nacher)
            ++row;
        Click(frmLocation->picOrt1(), button, QPointF(16, 32 * (row - 1) + 16));
    };
    struct Case {
        const char* name;
        forms::Form& form;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"trade station", *frmTradeStation, [&] { clickObject(a, station, Qt::RightButton); }},
        {"city", *frmCity, [&] { clickObject(c, city, Qt::RightButton); }},
        {"choice", *frmPlanet->frmSelectBuild,
         [&] {
             clickObject(d, settler, Qt::LeftButton);
             Click(static_cast<QPushButton*>(frmPlanet->control("cmdBuild")));
         }},
        {"bank", *frmBank, [] { menu("BuyShares"); }},
        {"diplomacy", *frmDiplomacy, [] { menu("Diplomacy"); }},
        {"settings", *frmSettings, [] { menu("neues_spiel"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!frmPlanet->isLoaded())
            menu("karte");
        QWidget* w = FrameOf(k.form.widget());
        w->move(Available().bottomRight() - QPoint(40, 40));
        int shown = 0;
        WhenShown check(k.form, [&shown, w] {
            ++shown;
            EXPECT_TRUE(OnTheScreen(w));
            const QPoint moved = Available().topLeft() + QPoint(25, 35);
            w->move(moved);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(w->frameGeometry().topLeft(), moved);
        });
        k.open();
        EXPECT_EQ(shown, 1);
    }
    EXPECT_TRUE(recorder->boxes.empty());
}

} // namespace
} // namespace maintest
