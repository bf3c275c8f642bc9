// The Brimlet library as the space screen uses it: created by program identifier on a
// form, watching a picture box's mouse moves through its embedded Subclassing
// control, showing a point's text after the rest ticks, and its property page.
#include "controls/support/brimlet/BrimletProxy.h"

#include "platform/com/events.h"
#include "platform/com/registry.h"
#include "platform/dialogs/colordialog.h"
#include "platform/ui/services.h"
#include "platform/win/window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The space screen's picture box: counts the mouse moves that reach it.
class PictureBox : public QWidget {
public:
    using QWidget::QWidget;
    // Counts the mouse moves that reach the window, to show the hook passes them on.
    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

class BrimletHost : public ::testing::Test {
protected:
    // Mouse tracking makes moves arrive with no button held. The control is created by program
    // identifier with user mode on and twips as the scale units.
    void SetUp() override {
        form.resize(640, 480);
        picAll = new PictureBox(&form);
        picAll->setGeometry(0, 0, 640, 480);
        picAll->setMouseTracking(true);
        site = com::CreateControl(BrimletProxy::progId, &form, nullptr, com::Ambient{true, "Twip"});
        sh = BrimletProxy(site);
        form.show();
    }
    // The event goes to the picture box itself; Brimlet sees it only through the hook on that
    // window's handle.
    void move(int x, int y) {
        const QPointF p(x, y);
        QMouseEvent e(QEvent::MouseMove, p, picAll->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(picAll, &e);
    }
    void ticks(int n) {
        // Emitting timeout by name drives one tick without waiting 100 ms. The check that the
        // timer is active makes any tick before Generate fail the test.
        auto* timer = site->widget()->findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        for (int i = 0; i < n; ++i)
            QMetaObject::invokeMethod(timer, "timeout");
    }
    // Three planets and the centre, in twips, as the space display registers them.
    void galaxy() {
        // The radius is set to its default of 280 explicitly, so the checks do not depend on a
        // loaded value.
        sh.Generate(win::HandleOf(picAll), 4, 4);
        sh.dRadius(280);
        const struct {
            double x, y;
            const char* text;
        } points[] = {{1500, 1500, "Tarsis (1)"},
                      {4500, 1500, "Quorra (2)"},
                      {3000, 4500, "Velm (3)"},
                      {4800, 3600, "See all Units in Orbits"}};
        for (int i = 0; i < 4; ++i) {
            sh.Point(i + 1, points[i].x, points[i].y);
            sh.sText(i + 1, points[i].text);
        }
    }
    ui::Recorder rec;
    QWidget form;
    PictureBox* picAll = nullptr;
    std::shared_ptr<com::ControlSite> site;
    BrimletProxy sh;
};

} // namespace

TEST_F(BrimletHost, ShowsTheNearestTextAfterTheRestTicks) {
    // The sink sees the outer control's events; the inner Subclassing control's events must not
    // leak through it.
    com::RecordingSink sink; // Brimlet declares no events: the inner control's stay inside
    site->Advise(&sink);
    galaxy();
    EXPECT_EQ(site->widget()->width(), 0);
    move(300, 100);              // 4500, 1500 twips: on Quorra
    // (302, 104) is 4530, 1560 twips, about 67 twips from Quorra at 4500, 1500, well inside 280.
    move(302, 104);              // rests here: 4530, 1560
    EXPECT_EQ(picAll->moves, 2); // the window still gets its messages
    ticks(10);
    EXPECT_EQ(site->widget()->width(), 0);
    ticks(1);
    QWidget* box = site->widget();
    ASSERT_GT(box->width(), 0);
    const QFontMetrics fm(box->font());
    // Beside the pointer: one pixel right, the text's height plus one above.
    const int h = box->height() - 4;
    EXPECT_EQ(box->x(), 303);
    EXPECT_EQ(box->y(), 104 - (h + 1));
    // The extender reports in twips: pixel 303 times 15.
    EXPECT_FLOAT_EQ(site->ExtenderProperty("Left").toSingle(), 303 * 15);
    // The picture holds the text in black on white.
    const QImage img = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int dark = 0, white = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            dark += qGray(p) < 80;
            white += p == qRgb(255, 255, 255);
        }
    EXPECT_GT(dark, 20);
    EXPECT_GT(white, dark);
    // The next move hides it at the next tick.
    move(10, 10);
    ticks(1);
    EXPECT_EQ(site->widget()->width(), 0);
    // Far from every point: nothing is shown.
    ticks(11);
    EXPECT_EQ(site->widget()->width(), 0);
    EXPECT_TRUE(sink.events.empty());
    site->Unadvise(&sink);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(BrimletHost, SubclassingOffAndTerminationEndTheHook) {
    const win::HWND h = win::HandleOf(picAll);
    galaxy();
    // While hooked, the window procedure differs from the default one; SubclassingOff restores it.
    EXPECT_NE(win::GetWindowLongA(h, win::GWL_WNDPROC), win::DefaultProcAddress());
    move(100, 100);
    ticks(11);
    ASSERT_GT(site->widget()->width(), 0);
    sh.SubclassingOff();
    EXPECT_EQ(win::GetWindowLongA(h, win::GWL_WNDPROC), win::DefaultProcAddress());
    EXPECT_EQ(site->widget()->width(), 0);
    EXPECT_FALSE(site->widget()->findChild<QTimer*>()->isActive());
    // Generate watches again; releasing the control ends the hook.
    sh.Generate(h, 4, 4);
    EXPECT_NE(win::GetWindowLongA(h, win::GWL_WNDPROC), win::DefaultProcAddress());
    // Releasing both the proxy and the site destroys the control, which ends the hook. The later
    // move still reaches the window, for two moves in all.
    sh = BrimletProxy();
    site.reset();
    EXPECT_EQ(win::GetWindowLongA(h, win::GWL_WNDPROC), win::DefaultProcAddress());
    move(50, 50);
    EXPECT_EQ(picAll->moves, 2);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(BrimletHost, TablesAndTheirErrors) {
    // Over COM the same tables appear: positions beyond the 3 strings share string 3, and
    // positions start at the unplaced mark.
    sh.Generate(win::HandleOf(picAll), 3, 5);
    EXPECT_EQ(sh.lNumberPositions(), 5);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(sh.lAssignment(i), std::min(i, 3));
    EXPECT_EQ(sh.dPositionX(2), -1.111);
    sh.lAssignment(5, 1);
    EXPECT_EQ(sh.lAssignment(5), 1);
    // The indexed Gets raise to the caller; the Lets show their messages.
    try {
        sh.sText(0);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errSubscriptOutOfRange);
    }
    EXPECT_THROW(sh.dPositionY(6), vb::Error);
    EXPECT_THROW(sh.lAssignment(0), vb::Error);
    sh.sText(0, "x");
    sh.dRadius(-0.5);
    sh.lFontSize(73);
    ASSERT_EQ(rec.boxes.size(), 3u);
    EXPECT_EQ(rec.boxes[0].prompt,
              "lIndex is beyond the valid area from 1 to 3.\r\nThe method therefore will not be executed.");
    EXPECT_EQ(rec.boxes[1].title, "Error in Brimlet.Public Property Let dRadius(vData As Double)");
    EXPECT_EQ(rec.boxes[2].title, "Error in Brimlet.Public Property Let lFontSize(vData As Long)");
    EXPECT_EQ(sh.dRadius(), 280);
    EXPECT_EQ(sh.lFontSize(), 11);
    // A second Generate while hooked: the embedded control keeps its hook and says so.
    rec.boxes.clear();
    // The embedded control is still hooked, so it refuses a second hook and shows its own box;
    // Brimlet adds none.
    sh.Generate(win::HandleOf(picAll), 3, 5);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt,
              "Subclassing is already active.\r\nNewSetControlHandle() therefore will not be "
              "executed.");
}

TEST_F(BrimletHost, PropertyBagAndDesigner) {
    sh.lFontSize(14);
    sh.lFontForeColor(255);
    sh.dRadius(90.5);
    com::PropertyBag bag;
    // Save writes the keys in a fixed order. The designer instance loads them and keeps its 32×32
    // size even after an extender Width is set.
    site->Save(bag);
    EXPECT_EQ(bag.keys(), (QStringList{"dRadius", "lFontSize", "lFontForeColor", "lFontBackColor"}));
    auto designer = com::CreateControl(BrimletProxy::progId, &form, &bag, com::Ambient{false, "Twip"});
    BrimletProxy sh2(designer);
    EXPECT_EQ(sh2.lFontSize(), 14);
    EXPECT_EQ(sh2.lFontForeColor(), 255);
    EXPECT_EQ(sh2.lFontBackColor(), 16777215);
    EXPECT_EQ(sh2.dRadius(), 90.5);
    EXPECT_EQ(designer->widget()->size(), QSize(32, 32));
    designer->SetExtenderProperty("Width", 3000);
    EXPECT_EQ(designer->widget()->size(), QSize(32, 32));
    // Defaults of a new placement: only the radius is left out at its default.
    com::PropertyBag fresh;
    // On a fresh control the radius is at its default 280 and is not written; the font values are
    // written even at their defaults.
    com::CreateControl(BrimletProxy::progId, &form)->Save(fresh);
    EXPECT_EQ(fresh.keys(), (QStringList{"lFontSize", "lFontForeColor", "lFontBackColor"}));
    EXPECT_EQ(fresh.ReadProperty("lFontSize").toLong(), 11);
}

TEST_F(BrimletHost, PropertyPage) {
    dialogs::ColorChooserStandIn chooser;
    auto page = com::CreatePropertyPage(BrimletProxy::pageProgId, &form);
    page->setSelectedControls({site});
    auto box = [&](const char* n) { return page->widget()->findChild<QLineEdit*>(n); };
    EXPECT_EQ(page->widget()->windowTitle(), "Brimlet Properties Page");
    EXPECT_EQ(box("txtFontSize")->text(), "11");
    EXPECT_EQ(box("txtFontForeColor")->text(), "0");
    EXPECT_EQ(box("txtFontBackColor")->text(), "16777215");
    EXPECT_EQ(box("txtfBreite")->text(), "280");
    EXPECT_FALSE(page->changed());
    // The two answers feed the two dialog openings in order: red for the text colour, then a
    // cancel for the background.
    chooser.answers = {255, std::nullopt};
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason), out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box("txtFontForeColor"), &in);
    EXPECT_EQ(box("txtFontForeColor")->text(), "255");
    EXPECT_TRUE(page->changed());
    QApplication::sendEvent(box("txtFontForeColor"), &out);
    QApplication::sendEvent(box("txtFontBackColor"), &in); // cancelled: stays
    EXPECT_EQ(box("txtFontBackColor")->text(), "16777215");
    EXPECT_EQ(chooser.shown.size(), 2u);
    box("txtFontSize")->setText("80");
    box("txtfBreite")->setText("140.5");
    // Each field is applied separately: 80 is refused with a box, while the fractional radius
    // 140.5 is taken as is.
    page->apply();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt,
              "vData is beyond the valid area from 6 to 72.\r\nThe attribute therefore will not be changed.");
    EXPECT_EQ(sh.lFontSize(), 11);
    EXPECT_EQ(sh.lFontForeColor(), 255);
    EXPECT_EQ(sh.dRadius(), 140.5);
    // Text that is no number: the call fails with a type mismatch to the container.
    box("txtFontSize")->setText("big");
    try {
        page->apply();
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errTypeMismatch);
    }
}

TEST(BrimletTypeInfo, HelpStrings) {
    const com::TypeLibrary& lib = com::LoadTypeLibrary(BrimletProxy::progId);
    EXPECT_EQ(lib.name, "Marvendi_Brimlet");
    EXPECT_EQ(lib.help, "Marvendi Brimlet");
    EXPECT_EQ(lib.cls("Brimlet")->propertyPages, QStringList{"pBrimlet"});
    const com::InterfaceInfo* itf = lib.interface("_Brimlet");
    ASSERT_NE(itf, nullptr);
    // Help strings are compared exactly, including the trailing non-breaking space on
    // lNumberPositions and the double space in SubclassingOff's help.
    EXPECT_EQ(itf->find("lFontSize")->help, "determines the font size of the help texts displayed");
    EXPECT_EQ(
        itf->find("lNumberPositions")->help,
        QString("Read only attribute for the number of positions, that can be used to display help texts at. "
                "This number was stated in the call of the method Generate.") +
            QChar(0x00A0));
    EXPECT_EQ(itf->find("dRadius")->help, "");
    EXPECT_TRUE(itf->find("SubclassingOff")->help.contains("no further display of  help texts"));
    // Members can also be found by dispatch id; one id has no member, and another names a member
    // with three parameters.
    EXPECT_EQ(
        itf->find(0x68030003)->help,
        "Read only attribute in the measure of the container (for example twips or pixel) that gives out the "
        "x "
        "value of the position that was defined with the method Point and the according parameter lIndex.");
    EXPECT_EQ(itf->find(0x6003000b), nullptr);
    EXPECT_EQ(itf->find(0x6003000c)->params.size(), 3u);
    // The event interface is empty because Brimlet declares no events.
    EXPECT_TRUE(lib.interface("__Brimlet")->members.empty());
}
