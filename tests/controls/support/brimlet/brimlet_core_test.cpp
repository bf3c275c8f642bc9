// The Brimlet core with a fake host: tables, messages, rest timer, nearest point,
// the drawn box, scale-unit conversions and the property page.
#include "controls/support/brimlet/brimlet.h"
#include "controls/support/brimlet/pbrimlet.h"
#include "controls/support/brimlet/scaleunits.h"

#include "platform/dialogs/colordialog.h"
#include "platform/ui/services.h"
#include "platform/vb/error.h"

#include <QApplication>
#include <QFocusEvent>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace brimlet;

namespace {

// A QApplication must exist before any widget is built; argc and argv are static because
// QApplication keeps references to them for its whole life. Later calls see qApp already set and
// create nothing.
void ensureApp() {
    static int argc = 1;
    static char name[] = "brimlet_core_test";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
}

// Records every host call as data the tests compare afterwards: extender writes by name,
// property-change keys in order, and each subclassing call as a short string. With failHook set,
// the hook call raises errObjectNotSet before anything is recorded.
struct FakeHost : BrimletHost {
    QString scaleUnits = "Twip";
    bool userMode = true;
    std::map<QString, int> extender;
    QStringList changed;
    QStringList scc;
    bool failHook = false;
    QString ambientScaleUnits() override { return scaleUnits; }
    bool ambientUserMode() override { return userMode; }
    void setExtender(const QString& n, std::int32_t v) override { extender[n] = v; }
    void propertyChanged(const QString& k) override { changed << k; }
    void sccNewSetControlHandle(std::int32_t& h) override {
        if (failHook)
            vb::raise(vb::errObjectNotSet);
        scc << QString("hook %1").arg(h);
    }
    void sccSetStopMessage(bool s) override { scc << QString("stop %1").arg(s); }
    void sccEndSubClassing() override { scc << "end"; }
};

// Runs f and returns the vb::Error number it raised, or 0 if it returned normally; exceptions of
// other types pass through.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

std::int32_t lParam(int x, int y) {
    // Packs x into the low 16 bits and y into the high ones. For example, (5, 300) gives 300 << 16
    // | 5, and lHiWord of that is 300. Only x is masked, so a negative x cannot spill into y.
    return (y << 16) | (x & 0xFFFF);
}

class BrimletCore : public ::testing::Test {
protected:
    // restState() is shared by all instances, so it is reset first, or a rest count left by an
    // earlier test would carry over. The host's change list is cleared last, so tests only see
    // notifications caused by their own calls.
    void SetUp() override {
        ensureApp();
        restState() = RestState{};
        parent = std::make_unique<QWidget>();
        parent->resize(600, 400);
        sh = new Brimlet(host, parent.get());
        sh->initProperties();
        parent->show();
        sh->shown();
        host.changed.clear();
    }
    // Destroying the parent also destroys sh through Qt's parent-child ownership.
    void TearDown() override { parent.reset(); }
    // The handle 77 matches the one every test passes to Generate.
    void move(int x, int y) { sh->messageReceived(Brimlet::kMouseMove, 0, lParam(x, y), 77); }
    // tick() is called directly instead of waiting on the 100 ms timer, so the rest count advances
    // by exactly n.
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            sh->tick();
    }
    // Three points with texts; the pointer at (px, py) pixels, twips container.
    void standard() {
        // At 15 twips per pixel, these points lie at pixels (100,100), (200,100) and (300,200).
        sh->Generate(77, 3, 3);
        sh->setSText(1, "Alpha");
        sh->setSText(2, "Beta");
        sh->setSText(3, "Gamma");
        sh->Point(1, 1500, 1500);
        sh->Point(2, 3000, 1500);
        sh->Point(3, 4500, 3000);
    }
    // Catches the message boxes the control would show; each entry keeps its title and prompt for
    // the checks.
    ui::Recorder rec;
    FakeHost host;
    std::unique_ptr<QWidget> parent;
    Brimlet* sh = nullptr;
};

} // namespace

TEST(BrimletScale, Conversions) {
    // lHiWord keeps the sign of the high word, so -1 gives -1, while lLoWord is unsigned and gives
    // 65535 for the same input.
    EXPECT_EQ(lHiWord(0x0012FFFF), 18);
    EXPECT_EQ(lHiWord(-1), -1);
    EXPECT_EQ(lLoWord(-1), 65535);
    EXPECT_EQ(lHiWord(lParam(5, 300)), 300);
    // Names map to the VB ScaleMode numbers in German or English, lowercase included; an empty
    // name counts as pixel (3) and a user scale as 0.
    EXPECT_EQ(lScaleModeFromName("Zoll"), 5);
    EXPECT_EQ(lScaleModeFromName("Inch"), 5);
    EXPECT_EQ(lScaleModeFromName("pixel"), 3);
    EXPECT_EQ(lScaleModeFromName(""), 3);
    EXPECT_EQ(lScaleModeFromName("Benutzer"), 0);
    EXPECT_EQ(lScaleModeFromName("Millimeter"), 6);
    EXPECT_EQ(lScaleModeFromName("Zentimeter"), 7);
    // A pixel is 15 twips, so 10 pixels give 150 twips and 7.5 points (20 twips each). In
    // characters, horizontal uses 120 twips per character (1.25) and vertical uses 240 (0.625).
    // User scale gives -1 and an unknown mode gives 0.
    EXPECT_DOUBLE_EQ(dPixelToScale(10, 1, true), 150);
    EXPECT_DOUBLE_EQ(dPixelToScale(10, 2, true), 7.5);
    EXPECT_DOUBLE_EQ(dPixelToScale(10, 4, true), 1.25);
    EXPECT_DOUBLE_EQ(dPixelToScale(10, 4, false), 0.625);
    EXPECT_DOUBLE_EQ(dPixelToScale(10, 3, false), 10);
    EXPECT_DOUBLE_EQ(dPixelToScale(10, 0, true), -1);
    EXPECT_DOUBLE_EQ(dPixelToScale(10, 9, true), 0);
    // Results round half to even: 0.5 twip becomes 0 and 1.5 becomes 2. One vertical millimetre
    // (56.7 twips) rounds to 57. A value of 3e9 does not fit a 32-bit integer, so it raises
    // errOverflow.
    EXPECT_EQ(lScaleToTwips(10, 2, true), 200);
    EXPECT_EQ(lScaleToTwips(1, 6, false), 57);
    EXPECT_EQ(lScaleToTwips(0.5, 1, true), 0);
    EXPECT_EQ(lScaleToTwips(1.5, 1, true), 2);
    EXPECT_EQ(lScaleToTwips(2, 4, false), 480);
    EXPECT_EQ(lScaleToTwips(2, 3, false), 30);
    EXPECT_EQ(lScaleToTwips(2, 0, false), -1);
    EXPECT_EQ(errorOf([] { lScaleToTwips(3e9, 1, true); }), vb::errOverflow);
}

TEST_F(BrimletCore, GenerateTablesAndStandardAssignment) {
    // Generate hooks the handle, clears the stop flag and starts the timer. Position i is assigned
    // to string min(i, 3), so the positions beyond the string count share the last string. Each
    // position starts at the unplaced mark -1.111.
    sh->Generate(77, 3, 5);
    EXPECT_EQ(host.scc, (QStringList{"hook 77", "stop 0"}));
    EXPECT_TRUE(sh->timer()->isActive());
    EXPECT_EQ(sh->timer()->interval(), 100);
    EXPECT_EQ(sh->lNumberPositions(), 5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(sh->lAssignment(i), std::min(i, 3));
        EXPECT_EQ(sh->dPositionX(i), -1.111);
        EXPECT_EQ(sh->dPositionY(i), -1.111);
    }
    EXPECT_EQ(restState().sScaleUnits, "Twip");
    // Point reports two changes, X and Y, so three Lets produce four keys.
    sh->setSText(2, "two");
    sh->Point(1, 10, 20);
    sh->setLAssignment(1, 2);
    EXPECT_EQ(host.changed, (QStringList{"sText", "dPositionX", "dPositionY", "lAssignment"}));
    // A second Generate keeps the texts, unplaces the points, restores the assignment.
    sh->Generate(77, 4, 2);
    // With 4 strings and 2 positions, string 2 survives, new string 4 is empty, and position 3 no
    // longer exists.
    EXPECT_EQ(sh->sText(2), "two");
    EXPECT_EQ(sh->sText(4), "");
    EXPECT_EQ(sh->dPositionX(1), -1.111);
    EXPECT_EQ(sh->lAssignment(1), 1);
    EXPECT_EQ(errorOf([&] { sh->dPositionX(3); }), vb::errSubscriptOutOfRange);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(BrimletCore, GenerateRejections) {
    const QString title =
        "Error in Brimlet.Generate(lHWnd As Long, lNumberStrings As Long, lNumberPositions As Long)";
    // Each count is checked before anything else, so a rejected call shows its message and leaves
    // no hook, timer or tables behind.
    sh->Generate(77, 0, 5);
    sh->Generate(77, 5, -1);
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[0].title, title);
    EXPECT_EQ(rec.boxes[0].prompt,
              "The parameter lNumberStrings is 0 or negative.\r\nThe method therefore will not be executed.");
    EXPECT_EQ(
        rec.boxes[1].prompt,
        "The parameter lNumberPositions is 0 or negative.\r\nThe method therefore will not be executed.");
    EXPECT_FALSE(sh->timer()->isActive());
    EXPECT_EQ(sh->lNumberPositions(), 0);
    EXPECT_TRUE(host.scc.isEmpty());

    // The hook call now raises. By then the tables for 2 positions are already built; only the
    // message tells the caller to call Generate again.
    host.failHook = true;
    rec.boxes.clear();
    sh->Generate(-5, 2, 2);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, title);
    EXPECT_EQ(rec.boxes[0].prompt, "The parameter lHWnd is invalid.\r\nPlease call Generate again.");
    EXPECT_EQ(sh->lNumberPositions(), 2); // the steps before the failing call stay done
}

TEST_F(BrimletCore, IndexChecksBeforeAndAfterGenerate) {
    // Before Generate every index is refused, and the indexed Gets raise.
    sh->setSText(0, "x");
    sh->Point(1, 0, 0);
    sh->setLAssignment(1, 1);
    EXPECT_EQ(errorOf([&] { sh->sText(0); }), vb::errSubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { sh->sText(1); }), vb::errSubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { sh->lAssignment(1); }), vb::errSubscriptOutOfRange);
    ASSERT_EQ(rec.boxes.size(), 3u);
    EXPECT_EQ(rec.boxes[0].title,
              "Error in Brimlet.Public Property Let sText(lIndex As Long, vData As String)");
    EXPECT_EQ(rec.boxes[0].prompt,
              "lIndex is beyond the valid area from 1 to 0.\r\nThe method therefore will not be executed.");
    EXPECT_EQ(rec.boxes[1].title,
              "Error in Brimlet.Public Sub Point(lIndex As Long, dX As Double, dY As Double)");
    EXPECT_EQ(rec.boxes[2].title,
              "Error in Brimlet.Brimlet.Public Property Let lAssignment(lPositionIndex As "
              "Long, lStringIndex As Long)");
    EXPECT_EQ(rec.boxes[2].prompt,
              "The value stated for lPositionIndex does not refer to a valid position.The "
              "method therefore will not be executed.");
    // With 2 strings and 3 positions: string 3 is refused as an assignment target, position 4 is
    // out of range, and string 3 is out of range. The refused Lets change nothing and notify
    // nothing.
    sh->Generate(77, 2, 3);
    rec.boxes.clear();
    sh->setLAssignment(3, 3);
    sh->Point(4, 1, 1);
    sh->setSText(3, "x");
    ASSERT_EQ(rec.boxes.size(), 3u);
    EXPECT_EQ(rec.boxes[0].prompt,
              "The value stated for lStringIndex does not refer to a valid string.The method "
              "therefore will not be executed.");
    EXPECT_EQ(rec.boxes[1].prompt,
              "lIndex is beyond the valid area from 1 to 3.\r\nThe method therefore will not be executed.");
    EXPECT_EQ(rec.boxes[2].prompt,
              "lIndex is beyond the valid area from 1 to 2.\r\nThe method therefore will not be executed.");
    EXPECT_EQ(sh->lAssignment(3), 2);
    EXPECT_TRUE(host.changed.isEmpty());
}

TEST_F(BrimletCore, PropertyRanges) {
    // Each case holds both accepted limits and the nearest value outside each. After the two
    // refusals the value must still be ok2, and two boxes appear. A colour runs from 0 to
    // 0xFFFFFF.
    struct Case {
        std::function<void(int)> let;
        std::function<int()> get;
        int ok1, ok2, bad1, bad2;
        QString title, text;
    } cases[] = {
        {[&](int v) { sh->setLFontSize(v); }, [&] { return sh->lFontSize(); }, 6, 72, 5, 73,
         "Error in Brimlet.Public Property Let lFontSize(vData As Long)",
         "vData is beyond the valid area from 6 to 72.\r\nThe attribute therefore will not be changed."},
        {[&](int v) { sh->setLFontForeColor(v); }, [&] { return sh->lFontForeColor(); }, 0, 16777215, -1,
         16777216, "Error in Public Property Let lFontForeColor(vData As Long)",
         "The value stated for lFontForeColor is invalid.\r\nIt has to be a valid RGB() color.\r\nThe "
         "attribute "
         "therefore will not be changed."},
        {[&](int v) { sh->setLFontBackColor(v); }, [&] { return sh->lFontBackColor(); }, 0, 16777215, -1,
         16777216, "Error in Public Property Let lFontBackColor(vData As Long)",
         "The value stated for lFontBackColor is invalid.\r\nIt has to be a valid RGB() color.\r\nThe "
         "attribute "
         "therefore will not be changed."},
    };
    for (auto& c : cases) {
        rec.boxes.clear();
        c.let(c.ok1);
        EXPECT_EQ(c.get(), c.ok1);
        c.let(c.ok2);
        EXPECT_EQ(c.get(), c.ok2);
        c.let(c.bad1);
        c.let(c.bad2);
        EXPECT_EQ(c.get(), c.ok2);
        ASSERT_EQ(rec.boxes.size(), 2u);
        EXPECT_EQ(rec.boxes[0].title, c.title);
        EXPECT_EQ(rec.boxes[0].prompt, c.text);
    }
    rec.boxes.clear();
    // A negative radius is refused and the default 280 stays; a radius of 0 is accepted.
    sh->setDRadius(-0.5);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, "Error in Brimlet.Public Property Let dRadius(vData As Double)");
    EXPECT_EQ(rec.boxes[0].prompt, "vData is negative.\r\nThe attribute therefore will not be changed.");
    EXPECT_EQ(sh->dRadius(), 280);
    sh->setDRadius(0);
    EXPECT_EQ(sh->dRadius(), 0);
}

TEST_F(BrimletCore, RestTicksShowTheNearestPointAndAMoveHidesIt) {
    standard();
    // 110 and 105 pixels times 15 give 1650 and 1575 twips.
    move(110, 105); // 1650, 1575 twips: nearest is point 1
    EXPECT_EQ(restState().dRestX, 1650);
    // Ten ticks are not enough; the box appears on the eleventh. Its width is at least the 6
    // pixels of padding around the text.
    ticks(10);
    EXPECT_EQ(sh->width(), 0);
    ticks(1);
    EXPECT_GT(sh->width(), 6);
    // Left one pixel right of the pointer, top h + 1 pixels above it (twips container).
    const int h = sh->height() - 4;
    // One pixel is 15 twips, so Left is the pointer plus 15 and Top sits the text height plus one
    // pixel above it.
    EXPECT_EQ(host.extender["Left"], 1650 + 15);
    EXPECT_EQ(host.extender["Top"], 1575 - 15 * (h + 1));
    // A shown box stays as it is while the pointer rests.
    host.extender.clear();
    ticks(5);
    EXPECT_TRUE(host.extender.empty());
    // A move of less than 0.001 units does not restart the count; a real one does.
    move(110, 105);
    EXPECT_EQ(restState().lRestTicks, 16);
    move(111, 105);
    EXPECT_EQ(restState().lRestTicks, 0);
    ticks(1);
    EXPECT_EQ(sh->width(), 0);
    // Other messages are ignored.
    sh->messageReceived(513, 0, lParam(300, 300), 77);
    EXPECT_EQ(sh->lastX(), 1665);
}

TEST_F(BrimletCore, NearestValidPointWithinTheRadius) {
    sh->Generate(77, 4, 4);
    sh->setSText(1, "one");
    sh->setSText(2, "two");
    sh->setSText(3, ""); // point 3 has no text
    sh->setSText(4, "four");
    sh->Point(1, 1000, 1000);
    sh->Point(2, 1600, 1000);
    sh->Point(3, 1300, 1000);
    sh->Point(4, -1.111, 1000); // unplaced mark
    sh->setDRadius(300);
    QString shown;
    // The width is forced to 0 before each rest, so a box left from the previous call cannot make
    // the result look shown.
    auto restAt = [&](double x, double y) {
        sh->resize(0, sh->height());
        SetRestPoint(x, y);
        ticks(11);
        shown = sh->width() ? QString("shown") : QString("hidden");
        return shown;
    };
    // Equal distance to 1 and 2: the lower index wins (Left says which).
    EXPECT_EQ(restAt(1300, 1000), "shown");
    EXPECT_EQ(host.extender["Left"], 1315);
    EXPECT_EQ(sh->textBox()->picture.isNull(), false);
    // Exactly at the radius is inside, a little farther is not.
    EXPECT_EQ(restAt(1000, 1300), "shown");
    EXPECT_EQ(restAt(1000, 1300.01), "hidden");
    // A point still at the unplaced mark is skipped even with the pointer exactly on it.
    EXPECT_EQ(restAt(-1.111, 1000), "hidden"); // the unplaced point is never shown
    sh->setDRadius(0);
    // With radius 0 only an exact hit counts; 0.5 twips away is already outside.
    EXPECT_EQ(restAt(1600, 1000), "shown");
    EXPECT_EQ(restAt(1600.5, 1000), "hidden");
}

TEST_F(BrimletCore, TheBoxIsDrawnBesideThePoint) {
    // Colours use the VB layout 0x00BBGGRR, so 0x0000FF is red and 0x00FFFF is yellow.
    host.scaleUnits = "Pixel";
    sh->setLFontForeColor(0x0000FF); // red
    sh->setLFontBackColor(0x00FFFF); // yellow
    sh->Generate(77, 1, 1);
    sh->setSText(1, "Zarnith");
    sh->Point(1, 200, 150);
    sh->setDRadius(20);
    move(205, 152);
    ticks(11);
    // Pixel container: the extender gets pixels.
    const QFontMetrics fm(sh->textBox()->font());
    // In a pixel container no twip conversion happens: Left is 205 + 1.
    EXPECT_EQ(host.extender["Left"], 206);
    EXPECT_EQ(host.extender["Top"], 152 - (fm.height() + 1));
    // The box is the text's advance plus 6 pixels wide and the font height plus 4 pixels high.
    EXPECT_EQ(sh->width(), fm.horizontalAdvance("Zarnith") + 6);
    EXPECT_EQ(sh->height(), fm.height() + 4);
    const QImage img = sh->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), sh->size());
    // Red pixels are counted with a tolerance because anti-aliased text is rarely pure red; the
    // background is compared exactly.
    int red = 0, yellow = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            red += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
            yellow += p == qRgb(255, 255, 0);
        }
    EXPECT_GT(red, 20);     // the text in the text colour
    EXPECT_GT(yellow, red); // on the background colour
    EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1), qRgb(255, 255, 0));
}

TEST_F(BrimletCore, SubclassingOffStopsAllDisplay) {
    standard();
    move(100, 100);
    ticks(11);
    ASSERT_GT(sh->width(), 0);
    // SubclassingOff ends the hook, stops the timer and hides a shown box at once.
    sh->SubclassingOff();
    EXPECT_EQ(host.scc.last(), "end");
    EXPECT_FALSE(sh->timer()->isActive());
    EXPECT_EQ(sh->width(), 0);
    // Generate starts watching again.
    sh->Generate(77, 3, 3);
    EXPECT_TRUE(sh->timer()->isActive());
}

TEST_F(BrimletCore, TerminationEndsTheHook) {
    sh->Generate(77, 1, 1);
    host.scc.clear();
    // The destructor ends the hook only if Generate hooked one.
    delete sh;
    EXPECT_EQ(host.scc, QStringList{"end"});
    // An instance that never hooked ends nothing.
    auto* idle = new Brimlet(host, parent.get());
    delete idle;
    EXPECT_EQ(host.scc, QStringList{"end"});
}

TEST_F(BrimletCore, DesignerAndPropertyBag) {
    // At run time the control has zero width and no icon; the defaults are font size 11, black on
    // white and radius 280.
    EXPECT_EQ(sh->width(), 0); // invisible at run time
    EXPECT_TRUE(sh->icon()->isHidden());
    EXPECT_EQ(sh->lFontSize(), 11);
    EXPECT_EQ(sh->lFontForeColor(), 0);
    EXPECT_EQ(sh->lFontBackColor(), 16777215);
    EXPECT_EQ(sh->dRadius(), 280);

    sh->setLFontSize(14);
    sh->setDRadius(12.5);
    sh->setLFontBackColor(255);
    QVariantMap bag;
    QStringList order;
    // The callback mimics a property bag that keeps a value only when it differs from its default.
    // All four keys are stored, so lFontForeColor at 0 is written with no default given.
    sh->writeProperties([&](const QString& k, const QVariant& v, const QVariant& d) {
        order << k;
        if (!d.isValid() || v != d)
            bag[k] = v;
    });
    EXPECT_EQ(order, (QStringList{"dRadius", "lFontSize", "lFontForeColor", "lFontBackColor"}));
    EXPECT_EQ(bag.size(), 4);

    FakeHost designer;
    // Without user mode (the designer), loading keeps the shared rest count. The control stays
    // 32×32 however it is resized, and shows its icon rather than the text box.
    designer.userMode = false;
    QWidget form;
    auto* loaded = new Brimlet(designer, &form);
    restState().lRestTicks = 7;
    loaded->readProperties([&](const QString& k, const QVariant& d) { return bag.value(k, d); });
    EXPECT_EQ(restState().lRestTicks, 7); // only a run-time load resets the rest count
    form.show();
    loaded->shown();
    EXPECT_EQ(loaded->lFontSize(), 14);
    EXPECT_EQ(loaded->dRadius(), 12.5);
    EXPECT_EQ(loaded->lFontBackColor(), 255);
    EXPECT_EQ(loaded->size(), QSize(32, 32));
    loaded->resize(100, 80);
    EXPECT_EQ(loaded->size(), QSize(32, 32));
    EXPECT_FALSE(loaded->icon()->isHidden());
    EXPECT_TRUE(loaded->textBox()->isHidden());
    // Loading takes a stored radius without the range check.
    bag["dRadius"] = -3.0;
    sh->readProperties([&](const QString& k, const QVariant& d) { return bag.value(k, d); });
    EXPECT_EQ(sh->dRadius(), -3.0);
    EXPECT_EQ(restState().lRestTicks, 0);
}

namespace {
// Maps the property page's names to the control's accessors; any other name is treated as dRadius.
struct CoreTarget : PropertyTarget {
    Brimlet& b;
    explicit CoreTarget(Brimlet& b) : b(b) {}
    QVariant get(const QString& n) override {
        if (n == "lFontSize")
            return b.lFontSize();
        if (n == "lFontForeColor")
            return b.lFontForeColor();
        if (n == "lFontBackColor")
            return b.lFontBackColor();
        return b.dRadius();
    }
    void let(const QString& n, const QVariant& v) override {
        if (n == "lFontSize")
            b.setLFontSize(v.toInt());
        else if (n == "lFontForeColor")
            b.setLFontForeColor(v.toInt());
        else if (n == "lFontBackColor")
            b.setLFontBackColor(v.toInt());
        else
            b.setDRadius(v.toDouble());
    }
};

// Sends a synthetic focus event, so the page reacts without a real focus change or window
// activation.
void focus(QWidget* w, QEvent::Type t) {
    QFocusEvent e(t, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}
} // namespace

TEST_F(BrimletCore, PropertyPage) {
    dialogs::ColorChooserStandIn chooser;
    CoreTarget target(*sh);
    pBrimlet page;
    EXPECT_EQ(page.windowTitle(), "Brimlet Properties Page");
    EXPECT_TRUE(pBrimlet::explanatoryText().endsWith(" the ScaleMode Twip.\r\n"));
    EXPECT_TRUE(pBrimlet::explanatoryText().contains(
        "place only in the code.\r\n\r\nThe only adjustable characteristic beside the ones\r\n"));
    EXPECT_TRUE(pBrimlet::explanatoryText().contains(
        "dRadius:\r\n\r\n 280 [Twip] mean approximately a square centimeter \r\n to meet the point,"));
    page.selectionChanged(target);
    EXPECT_EQ(page.txtFontSize->text(), "11");
    EXPECT_EQ(page.txtFontForeColor->text(), "0");
    EXPECT_EQ(page.txtFontBackColor->text(), "16777215");
    EXPECT_EQ(page.txtfBreite->text(), "280");
    EXPECT_FALSE(page.changed());

    // Entering the colour box opens the dialog once; red goes into the box.
    chooser.answers = {255};
    focus(page.txtFontForeColor, QEvent::FocusIn);
    EXPECT_EQ(page.txtFontForeColor->text(), "255");
    EXPECT_TRUE(page.changed());
    // A second FocusIn without a FocusOut in between does not open the dialog again, so focus
    // coming back from the dialog does not start a loop.
    focus(page.txtFontForeColor, QEvent::FocusIn); // focus back from the dialog
    EXPECT_EQ(chooser.shown.size(), 1u);
    focus(page.txtFontForeColor, QEvent::FocusOut);
    // Re-entering opens it again; a cancel leaves the box as it was.
    page.txtFontBackColor->setText("16777215");
    // nullopt is a cancel, so the box keeps its text.
    chooser.answers = {std::nullopt};
    focus(page.txtFontBackColor, QEvent::FocusIn);
    EXPECT_EQ(chooser.shown.size(), 2u);
    EXPECT_EQ(page.txtFontBackColor->text(), "16777215");
    focus(page.txtFontBackColor, QEvent::FocusIn);
    EXPECT_EQ(page.txtFontBackColor->text(), "16777215");

    page.txtFontSize->setText("80");
    page.txtfBreite->setText("140");
    // Each field is applied separately. Font size 80 is refused with one box and stays 11, while
    // the colour and radius are still taken.
    page.applyChanges(target);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt,
              "vData is beyond the valid area from 6 to 72.\r\nThe attribute therefore will "
              "not be changed.");
    EXPECT_EQ(sh->lFontSize(), 11);
    EXPECT_EQ(sh->lFontForeColor(), 255);
    EXPECT_EQ(sh->lFontBackColor(), 16777215);
    EXPECT_EQ(sh->dRadius(), 140);
}
