// The colour chooser behind the common dialog object, answered by the stand-in.
#include "platform/dialogs/colordialog.h"

#include "platform/vb/error.h"

#include <gtest/gtest.h>

using namespace dialogs;

TEST(ColorDialog, ChosenColourBecomesColorAndCancelLeavesIt) {
    ColorChooserStandIn chooser;
    // Answers are used in order; std::nullopt stands for a cancelled dialog.
    chooser.answers = {255, std::nullopt, 0xFF8000};
    CommonDialog cd;
    EXPECT_EQ(cd.getProperty(CommonDialog::dispColor).toInt(), 0);
    cd.call(CommonDialog::dispShowColor);
    EXPECT_FALSE(cd.cancelled());
    EXPECT_EQ(cd.getProperty(CommonDialog::dispColor).toInt(), 255);
    cd.call(CommonDialog::dispShowColor);
    EXPECT_TRUE(cd.cancelled());
    // A cancelled dialog leaves the colour as it was.
    EXPECT_EQ(cd.color(), 255);
    cd.setProperty(CommonDialog::dispColor, 65280);
    cd.showColor();
    EXPECT_EQ(cd.color(), 0xFF8000);
    // Each dialog opens on the current colour; an empty queue cancels.
    cd.showColor();
    EXPECT_TRUE(cd.cancelled());
    // Each showing records the colour it opened on. The 65280 set through the property is seen by
    // the third showing.
    EXPECT_EQ(chooser.shown, (std::vector<int>{0, 255, 65280, 0xFF8000}));
}

TEST(ColorDialog, StandInsNestAndUnknownMembersRaise) {
    ColorChooserStandIn outer;
    {
        ColorChooserStandIn inner;
        EXPECT_EQ(&colorChooser(), &inner);
    }
    EXPECT_EQ(&colorChooser(), &outer);
    CommonDialog cd;
    try {
        // A member number the dialog does not know raises errObjectDoesNotSupport.
        cd.call(0x21);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errObjectDoesNotSupport);
    }
}
