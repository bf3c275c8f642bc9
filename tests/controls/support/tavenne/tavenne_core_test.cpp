// The Tavenne core: assigning, reading and changing the matrix, the pop-up grid and
// its shape when several instances share the one form.
#include "controls/support/tavenne/tavenne.h"

#include "platform/ui/services.h"
#include "platform/vb/error.h"
#include "tests/support/defaultLocale.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavenne;

namespace {

// Drives the Tavenne matrix viewer directly, without a host. Each test assigns a TestArray, reads
// and writes single cells, shows the pop-up form and reads its grid, and checks the boxes the
// ui::Recorder collects. All instances share one form reached through Tavenne::form(), so TearDown
// unloads it after each test. showAndRead reads the grid from a queued callback while Show runs.
// ensureApp creates a QApplication only if none exists, with static arguments that outlive it.
void ensureApp() {
    static int argc = 1;
    static char name[] = "tavenne_core_test";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
}

// A test array: no dimensions (not an array), one, two or three.
struct TestArray : ArrayArgument {
    // Bounds per dimension, with index 0 holding dimension 1; the vector size is the number of
    // dimensions.
    std::vector<int> lower, upper;
    // Default cell value i * 10 + j, so cell (2, 4) is 24.
    std::function<QVariant(int, int)> value = [](int i, int j) { return QVariant(i * 10.0 + j); };
    // False makes isArray report that the argument is no array at all.
    bool array = true;
    bool isArray() const override { return array; }
    int lowerBound(int d) const override { return bound(lower, d); }
    int upperBound(int d) const override { return bound(upper, d); }
    // Elements exist only for exactly two dimensions; any other count raises subscript out of
    // range.
    QVariant element(int i, int j) const override {
        if (lower.size() != 2)
            vb::raise(vb::errSubscriptOutOfRange);
        return value(i, j);
    }
    // Dimension numbers are 1-based. A number outside 1..size raises subscript out of range, so
    // asking a one-dimensional array for dimension 2 fails.
    static int bound(const std::vector<int>& b, int d) {
        if (d < 1 || d > int(b.size()))
            vb::raise(vb::errSubscriptOutOfRange);
        return b[size_t(d - 1)];
    }
};

// A two-dimensional array with rows rl..ru and columns cl..cu.
TestArray matrix(int rl, int ru, int cl, int cu) {
    TestArray a;
    a.lower = {rl, cl};
    a.upper = {ru, cu};
    return a;
}

// Sends press, release, double-click, release to the centre of cell (1, 1), the sequence Qt
// delivers for a real double-click. Releases carry no held button.
void doubleClickGrid() {
    grid::FlexGrid* g = Tavenne::form().fgrd;
    const QPointF p = g->visualItemRect(g->item(1, 1)).center();
    for (auto t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                   QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, p, g->viewport()->mapToGlobal(p), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &e);
    }
}

// Shows the pop-up; while it is open, copies the grid's cells, then closes it with a
// double-click on the grid as a person would.
std::vector<QStringList> showAndRead(Tavenne& t, int* widthTwips = nullptr) {
    std::vector<QStringList> cells;
    bool wasVisible = false;
    // Queued with zero delay before Show, so it runs inside Show while the form is up. cells and
    // wasVisible are captured by reference and filled before Show returns.
    QTimer::singleShot(0, [&] {
        grid::FlexGrid* g = Tavenne::form().fgrd;
        wasVisible = Tavenne::form().isVisible();
        for (int r = 0; r < g->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < g->cols(); ++c)
                row << g->textMatrix(r, c);
            cells.push_back(row);
        }
        // Width of the last column, which reflects the instance's lTwipsWidth.
        if (widthTwips)
            *widthTwips = g->colWidth(g->cols() - 1);
        // The double-click closes the form and lets Show return.
        doubleClickGrid();
    });
    t.Show();
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(Tavenne::form().isVisible());
    return cells;
}

class TavenneCore : public ::testing::Test {
protected:
    void SetUp() override { ensureApp(); }
    // The form is shared by all instances and would otherwise carry one test's grid into the next.
    void TearDown() override { Tavenne::unloadForm(); }
    ui::Recorder rec;
};

} // namespace

TEST_F(TavenneCore, AssignShapesTheGridAndShowFillsIt) {
    Tavenne ms;
    QStringList changed;
    ms.onPropertyChanged = [&](const QString& k) { changed << k; };
    // Rows 0..2 and columns 1..4 give 3 + 1 fixed = 4 grid rows and 4 + 1 fixed = 5 grid columns.
    ms.Assign(matrix(0, 2, 1, 4));
    ASSERT_TRUE(ms.assigned());
    grid::FlexGrid* g = Tavenne::form().fgrd;
    EXPECT_EQ(g->rows(), 4);
    EXPECT_EQ(g->cols(), 5);
    EXPECT_EQ(g->fixedRows(), 1);
    EXPECT_EQ(g->fixedCols(), 1);
    EXPECT_EQ(g->scrollBars(), 3);
    EXPECT_EQ(Tavenne::form().windowTitle(), "Form1");
    // (0, 1) is 0 * 10 + 1 = 1, and (2, 4) is 24.
    EXPECT_EQ(ms.adMatrix(0, 1), 1.0);
    EXPECT_EQ(ms.adMatrix(2, 4), 24.0);
    EXPECT_EQ(g->textMatrix(1, 1), ""); // cells are filled by Show only

    // Setting a cell reports adMatrix once as changed.
    ms.SetadMatrix(1, 2, 1.5);
    EXPECT_EQ(changed, QStringList{"adMatrix"});
    {
        const testsupport::DefaultLocale plain(QLocale::c());
        const auto cells = showAndRead(ms);
        ASSERT_EQ(cells.size(), 4u);
        // Headers number rows and columns from 1 whatever the matrix bounds, so matrix row 0 is
        // labelled 1, with "0" in the corner.
        EXPECT_EQ(cells[0], (QStringList{"0", "1", "2", "3", "4"}));
        EXPECT_EQ(cells[1], (QStringList{"1", "1", "2", "3", "4"}));
        // Row 1, column 2 holds the 1.5 set above.
        EXPECT_EQ(cells[2], (QStringList{"2", "11", "1.5", "13", "14"}));
        EXPECT_EQ(cells[3], (QStringList{"3", "21", "22", "23", "24"}));
    }
    {
        // The cells are in the user's number format.
        const testsupport::DefaultLocale german(QLocale(QLocale::German));
        EXPECT_EQ(showAndRead(ms).at(2), (QStringList{"2", "11", "1,5", "13", "14"}));
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(TavenneCore, CellChecksNameTheBounds) {
    Tavenne ms;
    ms.Assign(matrix(0, 2, 1, 4));
    // Row 3 is past 0..2 and column 5 is past 1..4. Each get shows a box naming the bounds and
    // returns 0.
    EXPECT_EQ(ms.adMatrix(3, 1), 0.0);
    EXPECT_EQ(ms.adMatrix(0, 5), 0.0);
    // Row -1 and column 0 are refused the same way by the Let.
    ms.SetadMatrix(-1, 1, 9);
    ms.SetadMatrix(0, 0, 9);
    ASSERT_EQ(rec.boxes.size(), 4u);
    const QString getTitle =
        "Error in Tavenne.Public Property Get adMatrix(lRow As Long, lColumn As Long) As Double";
    const QString letTitle =
        "Error in Tavenne.Public Property Let adMatrix(lRow As Long, lColumn As Long, dData As Double)";
    EXPECT_EQ(rec.boxes[0].title, getTitle);
    EXPECT_EQ(rec.boxes[0].prompt,
              "The paramter lRow is beyond the valid area from 0 to 2.\r\nThe method will not be executed.");
    EXPECT_EQ(
        rec.boxes[1].prompt,
        "The paramter lColumn is beyond the valid area from 1 to 4.\r\nThe method will not be executed.");
    EXPECT_EQ(rec.boxes[2].title, letTitle);
    EXPECT_EQ(rec.boxes[3].title, letTitle);
    EXPECT_EQ(rec.boxes[0].buttons, ui::vbCritical);
    // The refused sets left the matrix unchanged.
    EXPECT_EQ(ms.adMatrix(0, 1), 1.0);
}

TEST_F(TavenneCore, EverythingBeforeAssignIsRejected) {
    Tavenne ms;
    // Before any Assign, Show, SetadMatrix, adMatrix and setLTwipsWidth each show one box and do
    // nothing.
    ms.Show();
    ms.SetadMatrix(0, 0, 1);
    EXPECT_EQ(ms.adMatrix(0, 0), 0.0);
    ms.setLTwipsWidth(900);
    // The width keeps its default of 750.
    EXPECT_EQ(ms.lTwipsWidth(), 750);
    ASSERT_EQ(rec.boxes.size(), 4u);
    EXPECT_EQ(rec.boxes[0].title, "Error in Tavenne.Public Sub Show()");
    EXPECT_EQ(rec.boxes[0].prompt,
              "No matrix has been assigned to Tavenne yet.\r\nThe method cannot be executed.");
    EXPECT_EQ(rec.boxes[1].prompt, rec.boxes[0].prompt);
    EXPECT_EQ(rec.boxes[2].prompt, rec.boxes[0].prompt);
    EXPECT_EQ(rec.boxes[3].title, "Error in Tavenne.Public Property Let lTwipsWidth(lData As Long)");
    EXPECT_EQ(rec.boxes[3].prompt,
              "No matrix has been assigned to Tavenne yet.\r\nNo value can be assigned to the attribute.");
    EXPECT_EQ(Tavenne::loadedForm(), nullptr); // nothing was shown or loaded
}

TEST_F(TavenneCore, TwipsWidth) {
    Tavenne ms;
    ms.Assign(matrix(1, 2, 1, 3));
    // 99 is under the 100-twip minimum and refused; exactly 100 is accepted.
    ms.setLTwipsWidth(99);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt, "For the attribute lTwipsWidth a value less than 100 twips was "
                                   "stated.\r\nThe assignment therefore will not be executed.");
    ms.setLTwipsWidth(100);
    EXPECT_EQ(ms.lTwipsWidth(), 100);
    ms.setLTwipsWidth(1500);
    grid::FlexGrid* g = Tavenne::form().fgrd;
    // 1500 is applied to every column, the fixed header column 0 included.
    for (int j = 0; j <= 3; ++j)
        EXPECT_EQ(g->colWidth(j), 1500) << j;
}

// A failing Assign keeps the matrix, its bounds and the assigned state as they were.
TEST_F(TavenneCore, FailedAssignCommitsNothing) {
    Tavenne ms;
    ms.Assign(matrix(0, 1, 0, 1));
    TestArray oneDim;
    oneDim.lower = {5};
    oneDim.upper = {9};
    TestArray threeDim;
    threeDim.lower = {0, 0, 0};
    threeDim.upper = {1, 1, 1};
    TestArray notNumeric = matrix(3, 8, 3, 8);
    // Only (7, 7) fails, after most cells have been read, yet none of the read values are kept.
    notNumeric.value = [](int i, int j) { return i == 7 && j == 7 ? QVariant("abc") : QVariant(1); };
    TestArray plain;
    plain.array = false;
    for (const TestArray* bad : {&oneDim, &threeDim, &notNumeric}) {
        rec.boxes.clear();
        ms.Assign(*bad);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].title, "Error on Tavenne.Public Sub Assign(adMatrix As Variant)");
        EXPECT_EQ(rec.boxes[0].prompt,
                  "An error occured. Probably the parameter adMatrix handed over\r\nhas more or "
                  "less than two dimensions.\r\nThe method will not be executed.");
        // The old 0..1 matrix survives: (1, 1) is 1 * 10 + 1 = 11.
        EXPECT_EQ(ms.adMatrix(1, 1), 11.0);
        EXPECT_EQ(rec.boxes.size(), 1u); // (1, 1) is still inside the old bounds
    }
    rec.boxes.clear();
    ms.Assign(plain);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, "Error in Tavenne.Public Sub Assign(adMatrix As Variant)");
    EXPECT_EQ(rec.boxes[0].prompt,
              "No array was stated in adMatrix.\r\nThe method therefore will not be executed.");
    // The grid keeps the old shape of 2 rows plus the fixed one.
    EXPECT_EQ(Tavenne::form().fgrd->rows(), 3);

    Tavenne fresh;
    fresh.Assign(oneDim);
    // A first Assign that fails leaves the instance unassigned.
    EXPECT_FALSE(fresh.assigned());
}

TEST_F(TavenneCore, NumericTextsConvert) {
    Tavenne ms;
    TestArray a = matrix(1, 1, 1, 3);
    a.value = [](int, int j) {
        // Column 1 is 1.5 in the current locale's format, column 2 is a number padded with spaces,
        // and column 3 is a Boolean.
        return j == 1 ? QVariant(QLocale().toString(1.5)) : j == 2 ? QVariant(" 2 ") : QVariant(true);
    };
    ms.Assign(a);
    EXPECT_EQ(ms.adMatrix(1, 1), 1.5);
    EXPECT_EQ(ms.adMatrix(1, 2), 2.0);
    // True converts to -1.
    EXPECT_EQ(ms.adMatrix(1, 3), -1.0);
    EXPECT_TRUE(rec.boxes.empty());
}

// Two instances share the form; each Show puts its own shape, headers and width back.
TEST_F(TavenneCore, SharedFormShowsEachInstancesOwnGrid) {
    Tavenne a, b;
    a.Assign(matrix(1, 2, 1, 2));
    a.setLTwipsWidth(1200);
    b.Assign(matrix(0, 4, 0, 0));
    int width = 0;
    // a's grid has rows and columns 1..2 and width 1200. b's, shown next, has rows 0..4, one
    // column, and the default width 750 again.
    const auto cellsA = showAndRead(a, &width);
    ASSERT_EQ(cellsA.size(), 3u);
    EXPECT_EQ(cellsA[0], (QStringList{"0", "1", "2"}));
    EXPECT_EQ(cellsA[2], (QStringList{"2", "21", "22"}));
    EXPECT_EQ(width, 1200);
    const auto cellsB = showAndRead(b, &width);
    ASSERT_EQ(cellsB.size(), 6u);
    EXPECT_EQ(cellsB[0], (QStringList{"0", "1"}));
    // Matrix row 4, column 0 holds 40 and is labelled 5.
    EXPECT_EQ(cellsB[5], (QStringList{"5", "40"}));
    EXPECT_EQ(width, 750);
}

TEST_F(TavenneCore, PropertyBagAndSize) {
    Tavenne ms;
    EXPECT_EQ(ms.size(), QSize(32, 32));
    // The control keeps 32 by 32 whatever size is asked for.
    ms.resize(200, 100);
    EXPECT_EQ(ms.size(), QSize(32, 32));
    QVariantMap bag{{"lTwipsWidth", 50}};
    // The reader is given each key with its default and returns the stored value or that default.
    ms.readProperties([&](const QString& k, const QVariant& d) { return bag.value(k, d); });
    EXPECT_EQ(ms.lTwipsWidth(), 50); // no range check on loading
    EXPECT_FALSE(ms.assigned());
    QVariantMap out;
    ms.writeProperties([&](const QString& k, const QVariant& v, const QVariant& d) {
        // lTwipsWidth is written together with its default 750, and it is the only property
        // written.
        EXPECT_EQ(d.toInt(), 750);
        out[k] = v;
    });
    EXPECT_EQ(out, (QVariantMap{{"lTwipsWidth", 50}}));
}

TEST(TavenneText, DoubleToString) {
    const testsupport::DefaultLocale plain(QLocale::c());
    EXPECT_EQ(DoubleText(0), "0");
    EXPECT_EQ(DoubleText(1.5), "1.5");
    EXPECT_EQ(DoubleText(-24), "-24");
    // 0.1 + 0.2 is 0.30000000000000004 as a double, yet it prints as 0.3.
    EXPECT_EQ(DoubleText(0.1 + 0.2), "0.3");
    // Large and small magnitudes switch to an E exponent with a sign and at least two digits.
    EXPECT_EQ(DoubleText(1e20), "1E+20");
    EXPECT_EQ(DoubleText(1.25e-5), "1.25E-05");
    // A 15-digit integer prints in full.
    EXPECT_EQ(DoubleText(123456789012345.0), "123456789012345");
    const testsupport::DefaultLocale german(QLocale(QLocale::German));
    // The decimal separator follows the default locale.
    EXPECT_EQ(DoubleText(1.5), "1,5");
}
