// The location view beside the map as a player meets it in the main window: the name of
// the row under a resting pointer, and clicks on the rows.
#include "game/screens/economy/frmCargo.h"
#include "game/screens/main/frmLocation.h"
#include "tests/game/screens/main/playerFixture.h"

#include <QLabel>
#include <QTimer>

using namespace modMain;

namespace maintest {
namespace {

class LocationView : public PlayerTest {
protected:
    // Two own soldiers on a quiet field, shown in the view by a click on the map.
    void SetUp() override {
        PlayerTest::SetUp();
        f = quietField();
        first = put(1, otSoldier, f.x(), f.y());
        second = put(1, otSoldier, f.x(), f.y());
        menu("karte");
        click(map(), fieldPoint(f.x(), f.y()));
        ASSERT_EQ(iKlickX, f.x());
    }
    static QWidget* view() { return frmLocation->picOrt()->parentWidget(); }
    static QLabel* name() { return frmLocation->picTextOrt(); }
    // The view's point in the middle of strip row r (from 1).
    static QPoint row(int r) { return frmLocation->picOrt1()->mapTo(view(), QPoint(16, 32 * (r - 1) + 16)); }
    static void ticks(int n) {
        auto* timer = view()->findChild<QTimer*>(QStringLiteral("tmr"));
        for (int i = 0; i < n; ++i)
            QMetaObject::invokeMethod(timer, "timeout");
    }
    // The pointer comes to rest on row r until its name shows.
    static void restOn(int r) {
        move(view(), row(r) + QPoint(2, 0));
        move(view(), row(r));
        ticks(11);
        ASSERT_TRUE(name()->isVisible());
    }
    static bool nameShown() { return name()->isVisible(); }

    QPoint f;
    int first = 0, second = 0;
};

// The name stands clear above the pointer, and a click where it stands picks the row
// beneath it.
TEST_F(LocationView, TheNameStandsAboveThePointerAndTakesNoClick) {
    restOn(3);
    EXPECT_EQ(name()->text(), sTypeNames(100 + otSoldier));
    EXPECT_FALSE(name()->geometry().contains(row(3)));
    EXPECT_EQ(name()->geometry().bottom() + 1, row(3).y() - 12);
    const int head = Planeten(1)->iPlanetReferenz(f.x(), f.y());
    const QPoint onTheName = name()->geometry().center();
    ASSERT_EQ((onTheName.y() - frmLocation->picOrt1()->mapTo(view(), QPoint()).y()) / 32 + 1, 2);
    click(view(), onTheName);
    EXPECT_EQ(iIndexOrt, head);
    EXPECT_EQ(iIndexAktuell, head);
    // The whole name is shown: the view is wide enough for it.
    EXPECT_LE(name()->geometry().right(), view()->width() - 1);
    EXPECT_TRUE(recorder->boxes.empty());
}

// Any move hides the name at the next tick, also a move over the name itself; so does
// the pointer leaving the view.
TEST_F(LocationView, MovingOrLeavingHidesTheName) {
    restOn(3);
    move(view(), name()->geometry().center());
    ticks(1);
    EXPECT_FALSE(nameShown());

    restOn(3);
    leave(view());
    ticks(20);
    EXPECT_FALSE(nameShown());
}

// A name belongs to the field it was shown for: another field clicked on the map takes
// it away at once, and a row that no longer exists is not named.
TEST_F(LocationView, ANewFieldTakesTheOldNameAway) {
    restOn(3);
    click(map(), fieldPoint(f.x() + 1, f.y() + 1)); // a field of one row
    EXPECT_FALSE(nameShown());
    ticks(20);
    EXPECT_FALSE(nameShown());
}

// A right click on a row whose object has left the field since the view was drawn
// opens no screen.
TEST_F(LocationView, ARowPastTheFieldsObjectsOpensNothing) {
    const int vessel = put(1, otContainerVessel, f.x(), f.y());
    click(map(), fieldPoint(f.x(), f.y()));
    ASSERT_EQ(frmLocation->picOrt1()->height(), 4 * 32);
    ASSERT_TRUE(Planeten(1)->DelMm(first)); // the field changes under the view
    bool cargoShown = false;
    QTimer::singleShot(0, [&cargoShown] {
        if (frmCargo.exists() && frmCargo->isLoaded() && frmCargo->widget()->isVisible()) {
            cargoShown = true;
            frmCargo->Hide();
        }
    });
    click(view(), row(4), Qt::RightButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(cargoShown);
    EXPECT_EQ(iIndexOrt, 0);
    (void)vessel;
}

} // namespace
} // namespace maintest
