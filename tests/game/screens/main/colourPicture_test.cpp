// The current-colour picture ends the turn from every screen that shows it, though
// ending the turn closes the very screen whose picture was clicked.
#include "game/screens/economy/frmShares.h"
#include "game/screens/main/colourIndicator.h"
#include "game/screens/main/frmPlanet.h"
#include "game/screens/main/frmSpace.h"
#include "tests/game/screens/main/playerFixture.h"
#include "tests/game/support/screenDriver.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>

using namespace modMain;

namespace maintest {
namespace {

struct Screen {
    const char* menu;
    QWidget* (*picture)();
};

TEST_F(Screens, TheColourPictureEndsTheTurnOnceFromEachScreen) {
    humanAgainstComputer();
    const Screen screens[] = {
        {"karte", [] { return frmPlanet->control("picActualColor"); }},
        {"all", [] { return frmSpace->picActualColor(); }},
        {"StockExchange", [] { return static_cast<QWidget*>(frmShares->picActualColor()); }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.menu);
        frmMDI->menuItem(QString::fromLatin1(s.menu))->trigger();
        QPointer<QWidget> picture = s.picture();
        ASSERT_FALSE(picture.isNull());
        const int round = iRunde;
        gametest::Click(picture);
        EXPECT_EQ(iRunde, round + 1);
        EXPECT_EQ(iAktuelleFarbe, 1);
        EXPECT_TRUE(bHumanTurn);
        // A screen the turn closed is gone once the click is done.
        if (s.picture() != picture.data()) {
            EXPECT_TRUE(picture.isNull());
        }
    }
    EXPECT_TRUE(recorder->boxes.empty());
}

} // namespace
} // namespace maintest
