// The Quillet number box's core: range checks, buttons, auto-repeat, typing, font
// sizing, the property bag and the property page.
#include "controls/support/quillet/pquillet.h"
#include "controls/support/quillet/quillet.h"

#include "platform/ui/services.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

using namespace quillet;

namespace {

// QApplication keeps references to argc and argv, so they are static to outlive it. A second call
// reuses the existing application.
void ensureApp() {
    static int argc = 1;
    static char name[] = "quillet_core_test";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
}

// The event is placed at the widget's centre. The buttons state holds the button only on press, as
// Qt expects for the state after a release.
void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(type, p, w->mapToGlobal(p), button,
                  type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

const QString kRangeTitle = "Error in Quillet.Public Property Let lValue(vData As Long)";
const QString kRangeText =
    "The element received a value lValue, that was\r\ngreater or smaller than allowed.";

class QuilletCore : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApp();
        // The control is 100 by 40 pixels. The font tests below depend on this size.
        ni = std::make_unique<Quillet>();
        ni->resize(100, 40);
        ni->show(); // a hidden widget gets its resize events only when shown
        // Like the Holiday fixture, this collects each reported property name in order.
        ni->onPropertyChanged = [this](const QString& k) { changed << k; };
    }
    // The text is taken only when the box loses the focus, so a focus-out event is sent after
    // setting it.
    void type(const QString& text) {
        ni->textBox()->setText(text);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(ni->textBox(), &out);
    }
    void click(QPushButton* b) {
        mouse(b, QEvent::MouseButtonPress);
        mouse(b, QEvent::MouseButtonRelease);
    }
    ui::Recorder rec;
    std::unique_ptr<Quillet> ni;
    QStringList changed;
};

} // namespace

TEST_F(QuilletCore, NewControlAndRangeMessage) {
    EXPECT_EQ(ni->lValue(), 1);
    EXPECT_EQ(ni->textBox()->text(), "1");
    EXPECT_EQ(ni->lMinValue(), 0);
    EXPECT_EQ(ni->lMaxValue(), 100);
    EXPECT_EQ(ni->lScrollingDifference(), 10);
    // The repeat timer runs at 500 ms from construction, not only while a button is held.
    EXPECT_EQ(ni->timer()->interval(), 500);
    EXPECT_TRUE(ni->timer()->isActive());

    ni->setLValue(50);
    EXPECT_EQ(changed, QStringList{"lValue"});
    ni->setLValue(101);
    ni->setLValue(-1);
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[0].title, kRangeTitle);
    EXPECT_EQ(rec.boxes[0].prompt, kRangeText);
    EXPECT_EQ(rec.boxes[0].buttons, ui::vbCritical);
    // Both out-of-range values were refused. Value and text stay at 50, and only the first, valid
    // set was reported.
    EXPECT_EQ(ni->lValue(), 50);
    EXPECT_EQ(ni->textBox()->text(), "50");
    EXPECT_EQ(changed, QStringList{"lValue"});
}

TEST_F(QuilletCore, ClicksStopAtTheLimits) {
    ni->setLValue(100);
    // A click steps by 1, not by lScrollingDifference, and never passes a limit.
    click(ni->upButton());
    EXPECT_EQ(ni->lValue(), 100);
    click(ni->downButton());
    EXPECT_EQ(ni->lValue(), 99);
    ni->setLValue(0);
    click(ni->downButton());
    EXPECT_EQ(ni->lValue(), 0);
    click(ni->upButton());
    EXPECT_EQ(ni->lValue(), 1);
    EXPECT_EQ(ni->textBox()->text(), "1");
}

TEST_F(QuilletCore, HeldButtonStepsOnTheSecondTickAndStopsAtTheLimit) {
    ni->setLValue(85);
    mouse(ni->upButton(), QEvent::MouseButtonPress);
    ni->tick();
    // The first tick after a press only arms the repeat. From the second tick on, each tick steps
    // by lScrollingDifference, clamped: 85, 95, then 100.
    EXPECT_EQ(ni->lValue(), 85); // first tick after the press: no step yet
    ni->tick();
    EXPECT_EQ(ni->lValue(), 95);
    ni->tick();
    EXPECT_EQ(ni->lValue(), 100);
    ni->tick();
    EXPECT_EQ(ni->lValue(), 100);
    mouse(ni->upButton(), QEvent::MouseButtonRelease); // the click on release
    EXPECT_EQ(ni->lValue(), 100);
    EXPECT_EQ(ni->textBox()->text(), "100");
    ni->tick();
    ni->tick();
    EXPECT_EQ(ni->lValue(), 100);

    // Down with a negative step counts up to the maximum; any mouse button holds.
    ni->setLScrollingDifference(-30);
    ni->setLValue(50);
    mouse(ni->downButton(), QEvent::MouseButtonPress, Qt::RightButton);
    ni->tick();
    ni->tick();
    EXPECT_EQ(ni->lValue(), 80);
    ni->tick();
    EXPECT_EQ(ni->lValue(), 100);
    mouse(ni->downButton(), QEvent::MouseButtonRelease, Qt::RightButton);
    // Release resets the tick count. Ticks keep counting without a press, but stop at 1000.
    EXPECT_EQ(ni->ticks(), 0);
    for (int i = 0; i < 1005; ++i)
        ni->tick();
    EXPECT_EQ(ni->ticks(), 1000);
}

TEST_F(QuilletCore, ChangedLimitsDoNotMoveTheValue) {
    ni->setLValue(80);
    // Lowering the maximum below the value leaves the value where it was.
    ni->setLMaxValue(50);
    EXPECT_EQ(ni->lValue(), 80);
    click(ni->downButton());
    EXPECT_EQ(ni->lValue(), 79);
    click(ni->upButton());
    // At 79, which is above the new maximum, an up click does nothing.
    EXPECT_EQ(ni->lValue(), 79);
    mouse(ni->upButton(), QEvent::MouseButtonPress);
    ni->tick();
    ni->tick();
    // The held button is clamped to the new maximum, so it moves 79 down to 50.
    EXPECT_EQ(ni->lValue(), 50);
    mouse(ni->upButton(), QEvent::MouseButtonRelease);
}

TEST_F(QuilletCore, Typing) {
    ni->setLValue(5);
    changed.clear();
    struct Case {
        const char* typed;
        int value;
        const char* shown;
    } cases[] = {
        {"  42 ", 42, "42"},   {"4 2", 42, "42"},   {"+5", 42, "42"},    {"5-", 42, "42"},
        {"1234567", 42, "42"}, {"-5", 42, "42"},    {"007", 7, "7"},     {"", 0, "0"},
        {"abc", 0, "0"},       {"100", 100, "100"}, {"101", 100, "100"}, {"-", 0, "0"},
    };
    for (const auto& c : cases) {
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(ni->lValue(), c.value) << c.typed;
        EXPECT_EQ(ni->textBox()->text(), c.shown) << c.typed;
    }
    ni->setLMinValue(-99999);
    type("-12345");
    // Once the minimum allows it, a leading minus with five digits is accepted.
    EXPECT_EQ(ni->lValue(), -12345);
    // Typed text counts only once the box loses the focus.
    ni->textBox()->setText("17");
    EXPECT_EQ(ni->lValue(), -12345);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_FALSE(changed.contains("lValue")); // typing reports no change
}

TEST_F(QuilletCore, AutomaticFontSizeUntilFixed) {
    // Limits 0..100: 3 digits; the text box is 70 x 40 pixels: min(70/3, 40/2.7).
    EXPECT_NEAR(ni->textBox()->font().pointSizeF(), 40 / 2.7, 0.01);
    ni->resize(60, 100);
    // At 60 by 100 the text box is 42 pixels wide, so the width rule wins: 42/3 = 14.
    EXPECT_NEAR(ni->textBox()->font().pointSizeF(), 42 / 3.0, 0.01);
    ni->setLMinValue(-50);
    // A minimum of -50 counts as four characters, including the sign.
    EXPECT_NEAR(ni->textBox()->font().pointSizeF(), 42 / 4.0, 0.01);
    ni->setLFontSize(8);
    EXPECT_EQ(ni->lFontSize(), 8);
    ni->setLMaxValue(5);
    ni->resize(300, 300);
    // Once a size is set, changes to the limits and resizes no longer recompute it, and nothing is
    // reported.
    EXPECT_EQ(ni->lFontSize(), 8);
    EXPECT_FALSE(changed.contains("lFontSize"));
}

TEST_F(QuilletCore, PropertyBagRoundTripAndAnOutOfRangeValueIsPulledIn) {
    ni->setLMaxValue(500);
    ni->setLMinValue(-20);
    ni->setLValue(-7);
    ni->setLScrollingDifference(25);
    QVariantMap bag;
    // This writer skips values equal to their defaults, so only the four changed properties reach
    // the bag.
    ni->writeProperties([&](const QString& k, const QVariant& v, const QVariant& def) {
        if (v != def)
            bag[k] = v;
    });
    EXPECT_EQ(bag.size(), 4);
    auto reader = [&](const QString& k, const QVariant& def) { return bag.value(k, def); };
    Quillet loaded;
    loaded.readProperties(reader);
    EXPECT_EQ(loaded.lMaxValue(), 500);
    EXPECT_EQ(loaded.lMinValue(), -20);
    EXPECT_EQ(loaded.lValue(), -7);
    EXPECT_EQ(loaded.lScrollingDifference(), 25);

    bag = {{"lMaxValue", 10}, {"lValue", 50}};
    loaded.readProperties(reader);
    // Missing keys load as defaults, so the minimum returns to 0, and 50 is pulled down to the
    // maximum of 10.
    EXPECT_EQ(loaded.lValue(), 10);
    bag = {{"lMinValue", 20}, {"lValue", 3}};
    loaded.readProperties(reader);
    // The maximum returns to 100 and 3 is pulled up to the minimum of 20. The text follows, with
    // no box.
    EXPECT_EQ(loaded.lValue(), 20);
    EXPECT_EQ(loaded.textBox()->text(), "20");
    EXPECT_TRUE(rec.boxes.empty());
}

namespace {
// Adapts the control to the property page by name. Any name other than the first three falls
// through to lScrollingDifference.
struct QuilletTarget : PropertyTarget {
    Quillet& q;
    explicit QuilletTarget(Quillet& q) : q(q) {}
    QVariant get(const QString& n) override {
        if (n == "lValue")
            return q.lValue();
        if (n == "lMinValue")
            return q.lMinValue();
        if (n == "lMaxValue")
            return q.lMaxValue();
        return q.lScrollingDifference();
    }
    void let(const QString& n, const QVariant& v) override {
        if (n == "lValue")
            q.setLValue(v.toInt());
        else if (n == "lMinValue")
            q.setLMinValue(v.toInt());
        else if (n == "lMaxValue")
            q.setLMaxValue(v.toInt());
        else
            q.setLScrollingDifference(v.toInt());
    }
};
} // namespace

TEST_F(QuilletCore, PropertyPageAppliesValueLast) {
    ni->setLValue(50);
    QuilletTarget target(*ni);
    pQuillet page;
    page.selectionChanged(target);
    EXPECT_EQ(page.txtRollabstand->text(), "10");
    EXPECT_EQ(page.txtMindestwert->text(), "0");
    EXPECT_EQ(page.txtHoechstwert->text(), "100");
    EXPECT_EQ(page.txtWert->text(), "50");
    EXPECT_FALSE(page.changed());
    page.txtHoechstwert->setText("40");
    EXPECT_TRUE(page.changed());
    // The page sets the maximum of 40 first and then re-applies the value 50, which is now out of
    // range, so one range box appears and the value stays.
    page.applyChanges(target);
    EXPECT_EQ(ni->lMaxValue(), 40);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt, kRangeText);
    EXPECT_EQ(ni->lValue(), 50);

    page.txtMindestwert->setText("-10");
    page.txtHoechstwert->setText("20");
    page.txtWert->setText("-2.5"); // halves to even
    page.txtRollabstand->setText("3");
    page.applyChanges(target);
    EXPECT_EQ(ni->lMinValue(), -10);
    EXPECT_EQ(ni->lMaxValue(), 20);
    // The limits and step are applied before the value, so -2 is in range when it arrives.
    EXPECT_EQ(ni->lValue(), -2);
    EXPECT_EQ(ni->lScrollingDifference(), 3);
    page.txtWert->setText("many");
    page.applyChanges(target);
    // Text that is not a number leaves the value unchanged and raises no further box.
    EXPECT_EQ(ni->lValue(), -2);
    EXPECT_EQ(rec.boxes.size(), 1u);
}
