// The Quillet library as the bank screen and a designer use it: created by program
// identifier, called by dispatch identifier, the property bag and the property page.
#include "controls/support/quillet/QuilletProxy.h"

#include "platform/com/events.h"
#include "platform/com/registry.h"
#include "platform/ui/services.h"
#include "tests/support/propertyChangeRecorder.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives the number box through its proxy the way a host does. SetUp creates it by program
// identifier inside a shown host widget. Each test then reads and writes its properties, clicks
// its buttons, fires its repeat timer, edits its text box, saves and reloads it through a property
// bag, or edits it through the property page. Message boxes land in the ui::Recorder member, so an
// empty recorder at the end of a test shows that no error box was raised. The two range strings
// are the box shown when lValue is set outside lMinValue..lMaxValue, and they are compared
// exactly.
const QString kRangeTitle = "Error in Quillet.Public Property Let lValue(vData As Long)";
const QString kRangeText =
    "The element received a value lValue, that was\r\ngreater or smaller than allowed.";

// Sends a left-button press or release to the widget's centre. A press reports LeftButton as held;
// any other type reports no held button, as Qt does after a release.
void mouse(QWidget* w, QEvent::Type type) {
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(type, p, w->mapToGlobal(p), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class QuilletHost : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(400, 300);
        site = com::CreateControl(QuilletProxy::progId, &host);
        site->SetExtenderProperty("Width", 972);
        site->SetExtenderProperty("Height", 372);
        host.show();
        // The proxy is built last, from the finished site; every test reads and writes the control
        // through it.
        ni = QuilletProxy(site);
    }
    // Child lookups by object name return null when no such child exists, hence the ASSERT_NE
    // before the text box is used.
    QLineEdit* text() const { return site->widget()->findChild<QLineEdit*>("txtHaupt"); }
    QPushButton* button(const char* name) const { return site->widget()->findChild<QPushButton*>(name); }
    // Fires the first QTimer child's timeout directly, so a repeat step of a held button runs at
    // once instead of after the timer's real interval.
    void tick() const { QMetaObject::invokeMethod(site->widget()->findChild<QTimer*>(), "timeout"); }

    // Declared before the control, so it is in place for every message box the control raises
    // during a test.
    ui::Recorder rec;
    QWidget host;
    std::shared_ptr<com::ControlSite> site;
    QuilletProxy ni;
};

} // namespace

TEST_F(QuilletHost, BankScreenUse) {
    // Records the names of the properties the control reports as changed from here on.
    testsupport::PropertyChangeRecorder changes(site);
    EXPECT_EQ(ni.lValue(), 1);
    EXPECT_EQ(ni.lMinValue(), 0);
    EXPECT_EQ(ni.lMaxValue(), 100);
    EXPECT_EQ(ni.lScrollingDifference(), 10);
    ASSERT_NE(text(), nullptr);
    EXPECT_EQ(text()->text(), "1");
    ni.lFontSize(8);
    EXPECT_EQ(ni.lFontSize(), 8);
    ni.lMinValue(0);
    // The maximum is raised before the value is set, because 2500 would lie outside the default
    // 0..100 range and be refused.
    ni.lMaxValue(2500);
    EXPECT_EQ(ni.lFontSize(), 8);
    ni.lValue(2500);
    EXPECT_EQ(text()->text(), "2500");
    // Setting lMinValue to its unchanged 0 is still reported, while the font size change is not
    // reported at all.
    EXPECT_EQ(changes.keys, (QStringList{"lMinValue", "lMaxValue", "lValue"}));
    // 2501 is one past lMaxValue, so the control shows one critical box with the range message and
    // keeps 2500.
    ni.lValue(2501);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, kRangeTitle);
    EXPECT_EQ(rec.boxes[0].prompt, kRangeText);
    EXPECT_EQ(rec.boxes[0].buttons, ui::vbCritical);
    EXPECT_EQ(ni.lValue(), 2500);
}

TEST_F(QuilletHost, ButtonsTimerAndTyping) {
    com::RecordingSink sink; // the number box raises no events
    site->Advise(&sink);
    // The value is 95 and the step is 10. Holding cmdMehr through two timer ticks stops at the
    // maximum 100 without a range box; the check for no boxes comes at the end.
    ni.lValue(95);
    mouse(button("cmdMehr"), QEvent::MouseButtonPress);
    tick();
    tick();
    EXPECT_EQ(ni.lValue(), 100);
    mouse(button("cmdMehr"), QEvent::MouseButtonRelease);
    EXPECT_EQ(ni.lValue(), 100);
    // A press and release with no tick in between steps down once, by 1 rather than by
    // lScrollingDifference: 100 becomes 99.
    mouse(button("cmdWeniger"), QEvent::MouseButtonPress);
    mouse(button("cmdWeniger"), QEvent::MouseButtonRelease);
    EXPECT_EQ(ni.lValue(), 99);
    text()->setText(" 42 ");
    EXPECT_EQ(ni.lValue(), 99); // not before the box loses the focus
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(text(), &out);
    EXPECT_EQ(ni.lValue(), 42);
    // The typed text is trimmed when it is taken over on focus-out.
    EXPECT_EQ(text()->text(), "42");
    // None of the changes above raised an event to the host.
    EXPECT_TRUE(sink.events.empty());
    site->Unadvise(&sink);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(QuilletHost, PropertyBagRoundTripPullsAStoredValueIntoTheLimits) {
    // Both limits are set before the value, so -7 already lies inside -20..500 when it is written.
    ni.lMaxValue(500);
    ni.lMinValue(-20);
    ni.lValue(-7);
    ni.lScrollingDifference(25);
    com::PropertyBag bag;
    site->Save(bag);
    // Only properties that differ from their defaults are written, in this order.
    EXPECT_EQ(bag.keys(), (QStringList{"lMaxValue", "lMinValue", "lValue", "lScrollingDifference"}));
    auto again = com::CreateControl(QuilletProxy::progId, &host, &bag);
    QuilletProxy ni2(again);
    EXPECT_EQ(ni2.lMaxValue(), 500);
    EXPECT_EQ(ni2.lMinValue(), -20);
    EXPECT_EQ(ni2.lValue(), -7);
    EXPECT_EQ(ni2.lScrollingDifference(), 25);
    // A control loaded from a bag starts clean: reading the stored values counts neither as dirty
    // nor as changed.
    EXPECT_FALSE(again->dirty());
    EXPECT_TRUE(again->changedProperties().isEmpty());

    // Defaults are not stored; a stored value beyond the stored limits is pulled in.
    com::PropertyBag defaults;
    com::CreateControl(QuilletProxy::progId, &host)->Save(defaults);
    EXPECT_TRUE(defaults.isEmpty());
    com::PropertyBag odd;
    odd.WriteProperty("lMaxValue", 10);
    odd.WriteProperty("lValue", 50);
    QuilletProxy ni3(com::CreateControl(QuilletProxy::progId, &host, &odd));
    // The stored 50 is pulled down to the stored maximum 10 without a range box, unlike the lValue
    // setter.
    EXPECT_EQ(ni3.lValue(), 10);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(QuilletHost, PropertyPageAppliedToTheSelectedControl) {
    ni.lValue(50);
    auto page = com::CreatePropertyPage(QuilletProxy::pageProgId, &host);
    page->setSelectedControls({site});
    auto* max = page->widget()->findChild<QLineEdit*>(QString::fromUtf8("txtHöchstwert"));
    auto* value = page->widget()->findChild<QLineEdit*>("txtWert");
    auto* min = page->widget()->findChild<QLineEdit*>("txtMindestwert");
    auto* step = page->widget()->findChild<QLineEdit*>("txtRollabstand");
    ASSERT_TRUE(max && value && min && step);
    EXPECT_EQ(step->text(), "10");
    EXPECT_EQ(min->text(), "0");
    EXPECT_EQ(max->text(), "100");
    EXPECT_EQ(value->text(), "50");
    // The four fields show the selected control's current values, and changed() stays false until
    // a field is edited.
    EXPECT_FALSE(page->changed());
    max->setText("40");
    EXPECT_TRUE(page->changed());
    // Apply accepts the maximum 40 although lValue is 50. The single box that follows carries the
    // lValue range message, and lValue stays at 50, now above the maximum.
    page->apply();
    EXPECT_EQ(ni.lMaxValue(), 40);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt, kRangeText);
    EXPECT_EQ(ni.lValue(), 50);
    // New limits and a value within them in one step; only the first control is changed.
    auto other = com::CreateControl(QuilletProxy::progId, &host);
    // With two controls selected, apply writes only to the first; the second keeps its default
    // maximum of 100.
    page->setSelectedControls({site, other});
    min->setText("10");
    max->setText("20");
    value->setText("15");
    step->setText("2");
    page->apply();
    EXPECT_EQ(ni.lMinValue(), 10);
    EXPECT_EQ(ni.lMaxValue(), 20);
    EXPECT_EQ(ni.lValue(), 15);
    EXPECT_EQ(ni.lScrollingDifference(), 2);
    EXPECT_EQ(QuilletProxy(other).lMaxValue(), 100);
    // Limits 10..20 together with value 15 raise no new box.
    EXPECT_EQ(rec.boxes.size(), 1u);
}

TEST(QuilletTypeInfo, HelpStrings) {
    // Loads the type library registered for the program identifier. Members are looked up by
    // dispatch id and kind, or by name.
    const com::TypeLibrary& lib = com::LoadTypeLibrary(QuilletProxy::progId);
    EXPECT_EQ(lib.name, "Marvendi_Quillet");
    EXPECT_EQ(lib.help, "Marvendi Quillet");
    ASSERT_NE(lib.cls("Quillet"), nullptr);
    EXPECT_EQ(lib.cls("Quillet")->propertyPages, QStringList{"pQuillet"});
    ASSERT_NE(lib.cls("pQuillet"), nullptr);
    EXPECT_TRUE(lib.cls("pQuillet")->propertyPage);
    EXPECT_NE(lib.interface("_pQuillet"), nullptr);
    const com::InterfaceInfo* itf = lib.interface("_Quillet");
    ASSERT_NE(itf, nullptr);
    EXPECT_EQ(itf->find(0x68030004, com::MemberKind::PropertyGet)->help,
              "Actual value selected within Quillet. The value has to lie between lMinValue and lMaxValue.");
    EXPECT_EQ(itf->find(0x68030004, com::MemberKind::PropertyLet)->params[0].name, "vData");
    EXPECT_EQ(itf->find("lMaxValue")->help, "greatest long number allowed for input");
    EXPECT_EQ(itf->find("lMinValue")->help, "smallest long number allowed for input");
    EXPECT_EQ(itf->find("lScrollingDifference")->help,
              "number advance and/or decrease by durable pressing of one of the two buttons");
    // lFontSize has an empty help string.
    EXPECT_EQ(itf->find("lFontSize")->help, "");
    EXPECT_TRUE(itf->find(0x68030000, com::MemberKind::PropertyLet)->params[0].byRef);
    EXPECT_FALSE(itf->find(0x68030003, com::MemberKind::PropertyLet)->params[0].byRef);
    // The event interface has no members, matching the sink at ButtonsTimerAndTyping receiving
    // nothing.
    EXPECT_TRUE(lib.interface("__Quillet")->members.empty());
}
