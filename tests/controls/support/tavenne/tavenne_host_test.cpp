// The Tavenne library as a host uses it: created by program identifier, a matrix
// handed over as a Variant array, the modal pop-up closed by a double-click.
#include "controls/support/tavenne/TavenneProxy.h"

#include "platform/com/registry.h"
#include "platform/ui/services.h"
#include "tests/support/defaultLocale.h"
#include "tests/support/propertyChangeRecorder.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Scans the top-level widgets for one titled "Form1" that holds a QTableWidget named "fgrd", and
// returns nullptr when there is none. The form is still found after it has been closed, which is
// why the test can ask popup()->isVisible() once Show has returned.
QWidget* popup() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Form1" && w->findChild<QTableWidget*>("fgrd"))
            return w;
    return nullptr;
}

// Sends press, release, double-click and release, the order Qt itself delivers for a double-click,
// to the viewport at the centre of cell (1, 1). Releases carry no held button and the others carry
// the left button, so the grid sees the gesture a person would make.
void doubleClick(QTableWidget* g) {
    const QPointF p = g->visualItemRect(g->item(1, 1)).center();
    for (auto t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                   QEvent::MouseButtonRelease}) {
        // p is in viewport coordinates; the global position is mapped from the viewport so both
        // agree on the same point.
        QMouseEvent e(t, p, g->viewport()->mapToGlobal(p), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &e);
    }
}

// Shows the pop-up, copies its cells while it is open and closes it as a person would.
std::vector<QStringList> show(const TavenneProxy& ms) {
    std::vector<QStringList> cells;
    // Show is modal and blocks, so this single-shot timer only runs once its event loop is up. The
    // lambda copies the cells and then double-clicks, and that double-click is what lets Show
    // return.
    QTimer::singleShot(0, [&] {
        QWidget* form = popup();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->isModal());
        auto* g = form->findChild<QTableWidget*>("fgrd");
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < g->columnCount(); ++c)
                row << (g->item(r, c) ? g->item(r, c)->text() : QString());
            cells.push_back(row);
        }
        doubleClick(g);
    });
    // Returns only after the timer's double-click has closed the pop-up, so cells is filled by
    // then.
    ms.Show();
    return cells;
}

// Builds a Double array with rows rl..ru and columns cl..cu, where each cell holds i*10+j; for
// matrix(0, 2, 1, 4), cell (2, 4) holds 24.
vb::Variant matrix(int rl, int ru, int cl, int cu) {
    vb::VariantArray a(vb::vbDouble, {{rl, ru}, {cl, cu}});
    for (int i = rl; i <= ru; ++i)
        for (int j = cl; j <= cu; ++j)
            a.set({i, j}, vb::Variant(i * 10.0 + j));
    return vb::Variant(a);
}

class TavenneHost : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh control, created by program identifier inside host, and a proxy
        // over its site.
        site = com::CreateControl(TavenneProxy::progId, &host);
        ms = TavenneProxy(site);
    }
    // Collects the message boxes the control raises, and the tests check their title and prompt.
    ui::Recorder rec;
    QWidget host;
    std::shared_ptr<com::ControlSite> site;
    TavenneProxy ms;
};

} // namespace

TEST_F(TavenneHost, AssignShowAndChange) {
    // Uses the C locale so that 0.5 is shown as "0.5".
    const testsupport::DefaultLocale plain(QLocale::c()); // the cells' number format
    testsupport::PropertyChangeRecorder changes(site);
    vb::Variant m = matrix(0, 2, 1, 4);
    ms.Assign(m);
    EXPECT_EQ(ms.adMatrix(0, 1), 1.0);
    EXPECT_EQ(ms.adMatrix(2, 4), 24.0);
    ms.SetadMatrix(1, 2, 0.5);
    EXPECT_EQ(changes.keys, QStringList{"adMatrix"});
    const auto cells = show(ms);
    // Rows 0..2 fill grid rows 1..3, so there are four grid rows. Row 0 lists the column numbers
    // 0..4, and column 0 counts the grid rows: matrix row 1 appears as "2", "11", "0.5", which
    // includes the value set above.
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(cells[2], (QStringList{"2", "11", "0.5", "13", "14"}));
    EXPECT_EQ(cells[3], (QStringList{"3", "21", "22", "23", "24"}));
    EXPECT_FALSE(popup()->isVisible());
    // Row 3 lies outside 0..2, so the call gives 0.0 and one box whose prompt names the valid
    // range.
    EXPECT_EQ(ms.adMatrix(3, 1), 0.0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title,
              "Error in Tavenne.Public Property Get adMatrix(lRow As Long, lColumn As Long) As Double");
    EXPECT_EQ(rec.boxes[0].prompt,
              "The paramter lRow is beyond the valid area from 0 to 2.\r\nThe method will not be executed.");
}

TEST_F(TavenneHost, ArgumentsThatAreNoMatrix) {
    // Four refused Assign calls (a number, a one-dimensional array, a three-dimensional array and
    // a text that is not a number) give one box each. Only the first box's title reads "Error in";
    // the other three read "Error on".
    vb::Variant number = 5;
    ms.Assign(number);
    vb::Variant oneDim = vb::Variant(vb::VariantArray::FromList({1.0, 2.0}, vb::vbDouble));
    ms.Assign(oneDim);
    vb::VariantArray threeD(vb::vbDouble, {{0, 1}, {0, 1}, {0, 1}});
    vb::Variant three = vb::Variant(threeD);
    ms.Assign(three);
    vb::VariantArray texts(vb::vbVariant, {{1, 1}, {1, 2}});
    texts.set({1, 1}, "1.5");
    texts.set({1, 2}, "x");
    vb::Variant bad = vb::Variant(texts);
    ms.Assign(bad);
    ASSERT_EQ(rec.boxes.size(), 4u);
    EXPECT_EQ(rec.boxes[0].title, "Error in Tavenne.Public Sub Assign(adMatrix As Variant)");
    EXPECT_EQ(rec.boxes[0].prompt,
              "No array was stated in adMatrix.\r\nThe method therefore will not be executed.");
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(rec.boxes[size_t(i)].title, "Error on Tavenne.Public Sub Assign(adMatrix As Variant)");
    // Nothing was assigned.
    rec.boxes.clear();
    // Show raises a box instead of a pop-up, which proves none of the refused calls stored a
    // matrix.
    ms.Show();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt,
              "No matrix has been assigned to Tavenne yet.\r\nThe method cannot be executed.");
    // Numeric texts convert.
    texts.set({1, 2}, "2");
    vb::Variant good = vb::Variant(texts);
    ms.Assign(good);
    EXPECT_EQ(ms.adMatrix(1, 1), 1.5);
    EXPECT_EQ(ms.adMatrix(1, 2), 2.0);
}

TEST_F(TavenneHost, TwipsWidthAndPropertyBag) {
    // Before any Assign the width reads 750, and setting it is refused with a box.
    EXPECT_EQ(ms.lTwipsWidth(), 750);
    ms.lTwipsWidth(900);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt,
              "No matrix has been assigned to Tavenne yet.\r\nNo value can be assigned to the attribute.");
    vb::Variant m = matrix(1, 1, 1, 1);
    ms.Assign(m);
    // 99 is refused, which adds the second box, while 100 is accepted.
    ms.lTwipsWidth(99);
    ms.lTwipsWidth(100);
    EXPECT_EQ(ms.lTwipsWidth(), 100);
    EXPECT_EQ(rec.boxes.size(), 2u);
    com::PropertyBag bag;
    site->Save(bag);
    EXPECT_EQ(bag.ReadProperty("lTwipsWidth").toLong(), 100);
    TavenneProxy again(com::CreateControl(TavenneProxy::progId, &host, &bag));
    EXPECT_EQ(again.lTwipsWidth(), 100);
    // A control made from the bag reads the width back but has no matrix, so this read gives 0.0
    // and a third box.
    EXPECT_EQ(again.adMatrix(1, 1), 0.0); // the matrix is never persisted
    EXPECT_EQ(rec.boxes.size(), 3u);
    com::PropertyBag defaults;
    com::CreateControl(TavenneProxy::progId, &host)->Save(defaults);
    // A control left at its defaults writes nothing to its bag.
    EXPECT_TRUE(defaults.isEmpty());
    EXPECT_EQ(site->widget()->size(), QSize(32, 32));
}

// Looks up members of the type library both by dispatch identifier and by name. Member 0x60030005
// is absent, and "__Tavenne" has no members.
TEST(TavenneTypeInfo, HelpStrings) {
    const com::TypeLibrary& lib = com::LoadTypeLibrary(TavenneProxy::progId);
    EXPECT_EQ(lib.name, "Marvendi_Tavenne");
    EXPECT_EQ(lib.help, "Marvendi Tavenne");
    const com::InterfaceInfo* itf = lib.interface("_Tavenne");
    ASSERT_NE(itf, nullptr);
    EXPECT_EQ(itf->find(0x60030001)->help,
              "Shows the matrix content while program execution or in debugging mode "
              "of an integrated development environment.");
    EXPECT_EQ(
        itf->find("SetadMatrix")->help,
        "The method allows the manipulation of single values of the matrix stored within Tavenne after an "
        "assignment was performed by a call of the method Assign.");
    EXPECT_EQ(itf->find("adMatrix")->help,
              "The method allows the read out of single values of the matrix stored "
              "within Tavenne after an assignment was performed by a call of the method "
              "Assign.");
    EXPECT_EQ(
        itf->find("lTwipsWidth")->help,
        "Determines the width of the columns of the MSFlexGrid component the matrix content is showed with.");
    EXPECT_EQ(itf->find("Assign")->help, "Assigns a matrix to the component.");
    EXPECT_EQ(itf->find(0x60030005), nullptr);
    EXPECT_TRUE(lib.interface("__Tavenne")->members.empty());
}
