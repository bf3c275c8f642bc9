// The current-colour picture ends the turn from every screen that shows it, though
// ending the turn closes the very screen whose picture was clicked.
#include "game/screens/economy/frmShares.h"
#include "game/screens/main/colourIndicator.h"
#include "game/screens/main/frmPlanet.h"
#include "game/screens/main/frmSpace.h"
#include "tests/game/screens/main/mainFixture.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>

using namespace modMain;

namespace maintest {
namespace {

void leftClick(QWidget* w) {
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

struct Screen {
    const char* menu;
    QWidget* (*picture)();
};

TEST_F(Screens, TheColourPictureEndsTheTurnOnceFromEachScreen) {
    kinds({0, 3, 9, 9, 9, 9, 9});
    bDisplay = true;
    frmMDI->window()->show();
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
        leftClick(picture);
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
