// Forms: default instances, their public variables, loading, unloading and the
// modal show.
#include "game/screens/economy/frmCargo.h"
#include "game/screens/main/form.h"
#include "game/startup/modMain.h"
#include "tests/game/support/gameTestSupport.h"
#include "tests/game/support/screenDriver.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Forms : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::EnsureApplication();
        modMain::ResetGameState();
    }
    void TearDown() override { modMain::ResetGameState(); }
};

TEST_F(Forms, PublicVariablesLiveWithoutTheWindow) {
    EXPECT_EQ(int(frmCargo->bProzent), 200);
    frmCargo->bLadung = 9;
    EXPECT_FALSE(frmCargo->isLoaded());

    QWidget* w = frmCargo->widget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Cargo");
    EXPECT_EQ(frmCargo->widget(), w); // one window per instance

    frmCargo->Unload();
    EXPECT_FALSE(frmCargo->isLoaded());
    EXPECT_EQ(int(frmCargo->bLadung), 9); // unloading keeps the variables
    frmCargo->Unload();                   // unloading what is not loaded does nothing

    frmCargo.release();
    EXPECT_FALSE(frmCargo.exists());
    EXPECT_EQ(int(frmCargo->bLadung), 0); // a new instance
}

TEST_F(Forms, AModalShowReturnsWhenTheFormHides) {
    frmCargo->widget();
    QTimer::singleShot(0, [] {
        frmCargo->bOneUnit = true;
        frmCargo->Hide();
    });
    frmCargo->Show(forms::vbModal);
    EXPECT_TRUE(frmCargo->bOneUnit);
    EXPECT_TRUE(frmCargo->isLoaded());
    EXPECT_FALSE(frmCargo->widget()->isVisible());
}

TEST_F(Forms, AModalShowAlsoReturnsWhenTheFormIsUnloaded) {
    QTimer::singleShot(0, [] { frmCargo->Unload(); });
    frmCargo->Show(forms::vbModal);
    EXPECT_FALSE(frmCargo->isLoaded());
}

} // namespace

namespace {

// A click whose handler unloads its own form and then loads and unloads it again
// many times, as the computer's turn does with the planet screen.
TEST_F(Forms, AWindowOutlivesItsOwnRunningHandlerAndNoLonger) {
    QPointer<QWidget> first = frmCargo->widget();
    auto* button = new QPushButton(first);
    button->resize(40, 20);
    int windowsAlive = 0;
    bool firstAliveInHandler = false;
    QObject::connect(button, &QPushButton::clicked, [&] {
        frmCargo->Unload();
        EXPECT_FALSE(frmCargo->isLoaded());
        for (int i = 0; i < 50; ++i) {
            QPointer<QWidget> again = frmCargo->widget();
            EXPECT_NE(again.data(), first.data());
            frmCargo->Unload();
            windowsAlive += again.isNull() ? 0 : 1;
        }
        firstAliveInHandler = !first.isNull() && first->isHidden();
    });
    gametest::Click(button);
    EXPECT_TRUE(firstAliveInHandler); // hidden, and kept for the running handler
    EXPECT_EQ(windowsAlive, 0);       // the others went at once
    EXPECT_TRUE(first.isNull());      // and the first once the click was done
}

TEST_F(Forms, UnloadedOutsideAHandlerTheWindowGoesAtOnce) {
    QPointer<QWidget> w = frmCargo->widget();
    frmCargo->Unload();
    EXPECT_TRUE(w.isNull());
}

} // namespace
