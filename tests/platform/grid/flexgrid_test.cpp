// The FlexGrid stand-in: shape, fixed cells, current cell, widths, late-bound access
// and the click events.
#include "platform/grid/flexgrid.h"

#include "platform/vb/error.h"
#include "tests/support/vbError.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using grid::FlexGrid;

namespace {

void ensureApp() {
    static int argc = 1;
    static char name[] = "flexgrid_test";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
}

using testsupport::errorOf;

// Aims at the centre of the cell's visual rectangle and sends the event straight to the viewport,
// so the grid has handled it when this returns; a release carries no buttons still held, unlike a
// press or double-click.
void mouseOnCell(FlexGrid& g, int r, int c, QEvent::Type type) {
    const QPointF p = g.visualItemRect(g.item(r, c)).center();
    QMouseEvent e(type, p, g.viewport()->mapToGlobal(p), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &e);
}

class FlexGridTest : public ::testing::Test {
protected:
    // The grid is sized and shown so its cells have an on-screen rectangle for mouseOnCell to aim
    // at.
    void SetUp() override {
        ensureApp();
        // Each test gets a new grid, so no shape or current cell carries over between tests.
        g = std::make_unique<FlexGrid>();
        g->resize(400, 300);
        g->show();
    }
    std::unique_ptr<FlexGrid> g;
};

} // namespace

TEST_F(FlexGridTest, ShapeAndCellsByDispatchIdentifier) {
    EXPECT_EQ(g->getProperty(FlexGrid::dispFixedRows).toInt(), 1);
    EXPECT_EQ(g->getProperty(FlexGrid::dispFixedCols).toInt(), 1);
    g->setProperty(FlexGrid::dispCols, 5);
    g->setProperty(FlexGrid::dispRows, 4);
    EXPECT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->columnCount(), 5);
    g->setProperty(FlexGrid::dispRow, 2);
    g->setProperty(FlexGrid::dispCol, 0);
    g->setProperty(FlexGrid::dispText, "2");
    EXPECT_EQ(g->textMatrix(2, 0), "2");
    EXPECT_EQ(g->getProperty(FlexGrid::dispText).toString(), "2");
    g->setProperty(FlexGrid::dispTextMatrix, "x", {3, 4});
    EXPECT_EQ(g->getProperty(FlexGrid::dispTextMatrix, {3, 4}).toString(), "x");
    // Width goes in at 15 units to the pixel: 750 / 15 = 50 pixels, and reading it back gives 750
    // again.
    g->setProperty(FlexGrid::dispColWidth, 750, {4});
    EXPECT_EQ(g->columnWidth(4), 50);
    EXPECT_EQ(g->getProperty(FlexGrid::dispColWidth, {4}).toInt(), 750);
    g->setProperty(FlexGrid::dispScrollBars, 3);
    EXPECT_EQ(g->getProperty(FlexGrid::dispScrollBars).toInt(), 3);
    // Fixed cells are not selectable, the others are.
    EXPECT_FALSE(g->item(0, 3)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(g->item(2, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(g->item(2, 3)->flags() & Qt::ItemIsSelectable);
    // Shrinking keeps the current cell inside.
    g->setRows(2);
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->textMatrix(1, 1), "");
}

TEST_F(FlexGridTest, BadValuesRaise) {
    // With four rows the valid rows are 0 to 3, so 7 is refused; -1 is refused for columns alike.
    EXPECT_EQ(errorOf([&] { g->setProperty(FlexGrid::dispRow, 7); }), vb::errInvalidPropertyValue);
    EXPECT_EQ(errorOf([&] { g->setProperty(FlexGrid::dispCol, -1); }), vb::errInvalidPropertyValue);
    EXPECT_EQ(errorOf([&] { g->setProperty(FlexGrid::dispRows, 0); }), vb::errInvalidPropertyValue);
    // The subscript row 5 lies past the last row, which raises a different error from a bad
    // property value.
    EXPECT_EQ(errorOf([&] { g->getProperty(FlexGrid::dispTextMatrix, {5, 0}); }), vb::errSubscriptOutOfRange);
    // An identifier the grid has no property for.
    EXPECT_EQ(errorOf([&] { g->getProperty(999); }), vb::errObjectDoesNotSupport);
    EXPECT_EQ(errorOf([&] { g->setProperty(FlexGrid::dispRows, "many"); }), vb::errTypeMismatch);
}

TEST_F(FlexGridTest, ClickMakesTheCurrentCellAndDoubleClickReports) {
    g->setCols(8);
    g->setRows(8);
    int clicks = 0, doubles = 0;
    g->onClick = [&] { ++clicks; };
    g->onDblClick = [&] { ++doubles; };
    // A click counts only once both the press and the release have reached the cell.
    mouseOnCell(*g, 3, 2, QEvent::MouseButtonPress);
    mouseOnCell(*g, 3, 2, QEvent::MouseButtonRelease);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g->row(), 3);
    EXPECT_EQ(g->col(), 2);
    // The fixed row never becomes the current cell.
    mouseOnCell(*g, 0, 5, QEvent::MouseButtonPress);
    mouseOnCell(*g, 0, 5, QEvent::MouseButtonRelease);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g->row(), 3);
    // A double-click arrives as press, release, double-click, release.
    for (auto t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                   QEvent::MouseButtonRelease})
        mouseOnCell(*g, 4, 4, t);
    EXPECT_EQ(doubles, 1);
}
