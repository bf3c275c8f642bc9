// Forms: default instances, their public variables, loading, unloading and the
// modal show.
#include "game/screens/economy/frmCargo.h"
#include "game/screens/main/form.h"
#include "game/startup/modMain.h"
#include "tests/game/support/gameTestSupport.h"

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
