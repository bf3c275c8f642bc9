// The production lists worked with the keys, and what a full factory tells the player.
#include "tests/game/screens/city/cityScreenFixture.h"

#include <QKeyEvent>

using namespace modMain;
using citytest::CityScreenTest;

namespace {

using CityProductionKeys = CityScreenTest;

void press(QWidget* w, Qt::Key key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// An arrow key that moves a list's selection clicks the entry it moves to, as a click
// with the mouse does: "to trade" builds nothing, "tools" builds tools.
TEST_F(CityProductionKeys, ArrowKeysBuildLikeClicks) {
    city->iStorage(1, 5);
    city->iFoodStorage = 30;
    auto& s = screen();
    s.lstCopper->setFocus();
    ASSERT_EQ(s.lstCopper->currentRow(), 0);
    press(s.lstCopper, Qt::Key_Down); // "to trade"
    EXPECT_TRUE(units().empty());
    EXPECT_TRUE(recorder.boxes.empty());
    press(s.lstCopper, Qt::Key_Down); // "tools 4"
    ASSERT_EQ(units().size(), 1u);
    EXPECT_EQ(planet->mmPlanetobjekte(units()[0]).byteTyp, otTools);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].prompt, "Unit created.");
    EXPECT_EQ(city->byteMobil2Produce(1), otTools);
    // A key that does not move the selection clicks nothing.
    press(s.lstCopper, Qt::Key_Shift);
    EXPECT_EQ(units().size(), 1u);
}

// A factory with all its 255 steps takes no further one, and the player is told so;
// nothing is spent.
TEST_F(CityProductionKeys, AFullFactorySaysWhyItTakesNoStep) {
    city->iStorage(6, 100);
    city->iFactorySteps(1, 255);
    auto& s = screen();
    clickRow(s.lstResources, 4); // coffee factory step
    EXPECT_EQ(city->iFactorySteps(1), 255);
    EXPECT_EQ(city->iStorage(6), 100);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].title, "coffee factory step");
    EXPECT_TRUE(recorder.boxes[0].prompt.contains("255 steps"));
    EXPECT_EQ(recorder.boxes[0].buttons & 0x40, 0x40); // information icon
}

} // namespace
