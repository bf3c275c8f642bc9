// The line chart component: the grid set cell by cell, row labels, series switches,
// statistics lines and what reaches the Qt chart.
#include "platform/chart/linechart.h"

#include "platform/vb/error.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <gtest/gtest.h>

using namespace chart;

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "platform_chart_test";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

class LineChartTest : public ::testing::Test {
protected:
    bool ready = (app(), true);
    LineChart gra;

    void fill(int column, const std::vector<double>& v) {
        gra.setColumn(column);
        for (size_t i = 0; i < v.size(); ++i) {
            gra.setRow(static_cast<int>(i) + 1);
            gra.setData(QString::number(v[i]));
        }
    }
    std::vector<QLineSeries*> lineSeries() {
        std::vector<QLineSeries*> r;
        for (auto* s : gra.qchart()->series())
            r.push_back(static_cast<QLineSeries*>(s));
        return r;
    }
};

TEST_F(LineChartTest, GridKeepsCellsAndLabelsWhenResized) {
    gra.setColumnCount(3);
    gra.setRowCount(4);
    fill(2, {1.5, -2, 3, 4});
    gra.setRow(2);
    gra.setRowLabel("Tu");
    gra.setColumn(2);
    EXPECT_EQ(gra.data(), "-2");
    EXPECT_EQ(gra.cellValue(1, 2), 1.5);
    EXPECT_EQ(gra.cellValue(1, 1), 0);
    gra.setRowCount(2);
    gra.setRowCount(5);
    EXPECT_EQ(gra.cellValue(2, 2), -2);
    EXPECT_EQ(gra.cellValue(3, 2), 0);
    EXPECT_EQ(gra.rowLabels(), (QStringList{"", "Tu", "", "", ""}));
    gra.setRow(1);
    gra.setData("not a number");
    EXPECT_EQ(gra.cellValue(1, 2), 0);
}

TEST_F(LineChartTest, OutOfRangeCellsAndSeriesRaise) {
    gra.setColumnCount(2);
    gra.setRowCount(3);
    for (auto f :
         std::vector<std::function<void()>>{[&] { gra.setRow(4); }, [&] { gra.setRow(0); },
                                            [&] { gra.setColumn(3); }, [&] { gra.setRowCount(0); }}) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::errInvalidPropertyValue);
        }
    }
    EXPECT_THROW(gra.setSeriesShown(3, true), vb::Error);
    EXPECT_THROW(gra.setStatStyle(1, 3, PenDashed), vb::Error);
}

TEST_F(LineChartTest, QtChartFollowsTheModel) {
    gra.setColumnCount(2);
    gra.setRowCount(3);
    fill(1, {1, 5, 2});
    fill(2, {7, 7, 7});
    gra.setPenColor(1, 192); // red
    gra.setSeriesShown(2, false);
    for (int r = 1; r <= 3; ++r) {
        gra.setRow(r);
        gra.setRowLabel(r == 3 ? "" : "same");
    }
    gra.setAxisTitle(AxisX, "time");
    gra.sync();
    const auto s = lineSeries();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]->points(), (QList<QPointF>{{0, 1}, {1, 5}, {2, 2}}));
    EXPECT_EQ(s[0]->pen().color(), QColor(192, 0, 0));
    EXPECT_TRUE(s[0]->isVisible());
    EXPECT_FALSE(s[1]->isVisible());
    // Repeated labels still give one category per row.
    auto* axis = qobject_cast<QCategoryAxis*>(gra.qchart()->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->count(), 3);
    EXPECT_EQ(axis->titleText(), "time");
    EXPECT_EQ(gra.axisTitle(AxisX), "time");
}

TEST_F(LineChartTest, StatisticsLinesForShownSeries) {
    gra.setColumnCount(2);
    gra.setRowCount(5);
    fill(1, {2, 4, 4, 4, 6});
    fill(2, {1, 2, 3, 4, 5});
    gra.setStatFlags(1, StatsMinimum | StatsMaximum | StatsMean | StatsStddev);
    gra.setStatStyle(1, StatsMean, PenDashDotDot);
    gra.setStatFlags(2, StatsRegression);
    gra.sync();
    const auto lines = gra.statLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].kind, StatsMinimum);
    EXPECT_EQ(lines[0].line, QLineF(0, 2, 4, 2));
    EXPECT_EQ(lines[1].line.y1(), 6);
    EXPECT_EQ(lines[2].line.y1(), 4);
    EXPECT_EQ(lines[2].penStyle, PenDashDotDot);
    EXPECT_NEAR(lines[3].line.y1(), 4 + std::sqrt(2.0), 1e-12); // sample deviation of 2, 4, 4, 4, 6
    EXPECT_NEAR(lines[4].line.y1(), 4 - std::sqrt(2.0), 1e-12);
    EXPECT_EQ(lines[5].series, 2);
    EXPECT_NEAR(lines[5].line.y1(), 1, 1e-12);
    EXPECT_NEAR(lines[5].line.y2(), 5, 1e-12);
    // Each line is drawn as a series of its own, in the series' colour and the line's style.
    const auto s = lineSeries();
    ASSERT_EQ(s.size(), 2u + 6u);
    EXPECT_EQ(s[4]->pen().style(), Qt::DashDotDotLine);
    gra.setSeriesShown(1, false);
    gra.sync();
    EXPECT_EQ(gra.statLines().size(), 1u);
    EXPECT_EQ(lineSeries().size(), 3u);
}

// Far more rows than the plot has pixels: each series is drawn with at most a few
// points per pixel column, which still reach every column's lowest and highest value,
// and only as many labels are placed as fit. The model keeps every row.
TEST_F(LineChartTest, ManyRowsDrawNoMoreThanThePixelsShow) {
    const int width = 400, rows = 100000;
    gra.resize(width, 300);
    gra.setColumnCount(2);
    gra.setRowCount(rows);
    std::vector<double> v(rows);
    for (int i = 0; i < rows; ++i)
        v[static_cast<size_t>(i)] = i % 1000;
    v[54321] = 1e6;
    v[77777] = -1e6;
    fill(1, v);
    for (int r = 1; r <= rows; ++r) {
        gra.setRow(r);
        gra.setRowLabel(QString::number(r));
    }
    gra.sync();
    for (QLineSeries* s : lineSeries()) {
        const QList<QPointF> pts = s->points();
        EXPECT_LE(pts.size(), 4 * width);
        ASSERT_FALSE(pts.isEmpty());
        EXPECT_EQ(pts.front().x(), 0);
        EXPECT_EQ(pts.back().x(), rows - 1);
        for (qsizetype k = 1; k < pts.size(); ++k)
            ASSERT_LT(pts[k - 1].x(), pts[k].x());
    }
    const QList<QPointF> pts = lineSeries()[0]->points();
    EXPECT_TRUE(pts.contains(QPointF(54321, 1e6)));
    EXPECT_TRUE(pts.contains(QPointF(77777, -1e6)));
    EXPECT_TRUE(pts.contains(QPointF(999, 999)));
    auto* axis = qobject_cast<QCategoryAxis*>(gra.qchart()->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(axis);
    EXPECT_GE(axis->count(), 1);
    EXPECT_LE(axis->count(), width / 30 + 1);
    EXPECT_EQ(gra.cellValue(54322, 1), 1e6);
    EXPECT_EQ(gra.columnValues(1), v);

    // Up to four rows to a pixel column every point is drawn.
    gra.setRowCount(4 * width);
    gra.sync();
    EXPECT_EQ(lineSeries()[0]->points().size(), 4 * width);
    EXPECT_EQ(lineSeries()[0]->points()[123], QPointF(123, 123));
}

} // namespace
