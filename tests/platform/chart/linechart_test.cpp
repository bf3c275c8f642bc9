// The line chart component: the grid set cell by cell, row labels, series switches,
// statistics lines and what reaches the Qt chart.
#include "platform/chart/linechart.h"

#include "platform/vb/error.h"
#include "platform/vb/runtime.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <map>

using namespace chart;

namespace {

class LineChartTest : public ::testing::Test {
protected:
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
    QCategoryAxis* xAxis() const {
        return qobject_cast<QCategoryAxis*>(gra.qchart()->axes(Qt::Horizontal).value(0));
    }
    // A shown chart of the given rows labelled "1", "2", ...
    void numberedRows(int rows, int width) {
        gra.resize(width, 300);
        gra.show();
        gra.setRowCount(rows);
        for (int r = 1; r <= rows; ++r) {
            gra.setRow(r);
            gra.setRowLabel(QString::number(r));
        }
    }
    // Synchronises, and lets the chart lay out what it was given.
    void drawn() {
        gra.sync();
        QCoreApplication::processEvents();
    }
    // The pixel column of the plot a row's point is drawn in.
    double pixelColumn(int row, QLineSeries* s) const {
        return std::floor(gra.qchart()->mapToPosition(QPointF(row, 0), s).x());
    }
    struct ShownLabel {
        QString text;
        QRectF rect;
    };
    // The x axis' labels as drawn, from left to right: the visible texts below the plot.
    std::vector<ShownLabel> shownLabels() const {
        std::vector<ShownLabel> shown;
        for (QGraphicsItem* item : gra.view()->scene()->items()) {
            auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            if (text && text->isVisible() && !text->toPlainText().isEmpty() &&
                text->sceneBoundingRect().top() >= gra.qchart()->plotArea().bottom())
                shown.push_back({text->toPlainText(), text->sceneBoundingRect()});
        }
        std::sort(shown.begin(), shown.end(),
                  [](const ShownLabel& a, const ShownLabel& b) { return a.rect.left() < b.rect.left(); });
        return shown;
    }
    // The most room the chart gives a label: half its width.
    int most() const { return gra.width() / 2; }
    // The axis as the chart lays out labels whose widest is `widest` pixels wide: a label
    // is given room for `widest`, but never more than half the chart. The last label's
    // right half is kept free beside the plot, the points labelled are every n-th, n
    // such that they lie the room and a gap of 30 pixels apart, and every label drawn
    // lies inside the widget and clear of the next: whole where it fits the room, else
    // shortened to it. Where the room comes from an upper bound of the widest (`exactly`
    // false), the margin and the spacing are no less than that. Returns the number of
    // labels drawn shortened.
    int expectLabelsSpacedBy(int widest, bool exactly = true) {
        QCategoryAxis* axis = xAxis();
        const int room = std::min(widest, most());
        const QStringList categories = axis->categoriesLabels();
        const auto at = [&](qsizetype i) {
            return gra.qchart()->mapToPosition(QPointF(axis->endValue(categories[i]), 0)).x();
        };
        if (exactly) {
            EXPECT_EQ(gra.qchart()->margins().right(), 2 + room / 2);
            const std::int64_t rows = gra.rowCount();
            const std::int64_t plotWidth = static_cast<std::int64_t>(gra.qchart()->plotArea().width());
            const std::int64_t every =
                std::clamp<std::int64_t>((rows * (room + 30) + plotWidth - 1) / plotWidth, 1, rows);
            EXPECT_EQ(categories.size(), (rows - 1) / every + 1);
            for (qsizetype k = 0; k < categories.size(); ++k)
                EXPECT_EQ(axis->endValue(categories[k]), static_cast<double>(k * every)) << k;
        } else {
            EXPECT_GE(gra.qchart()->margins().right(), 2 + room / 2);
        }
        for (qsizetype k = 1; k < categories.size(); ++k)
            EXPECT_GE(at(k) - at(k - 1), room) << k;
        if (widest <= room) {
            EXPECT_FALSE(axis->labelsTruncated());
        }
        const QStringList labels = gra.rowLabels();
        const std::vector<ShownLabel> shown = shownLabels();
        EXPECT_FALSE(shown.empty());
        int shortened = 0;
        for (size_t k = 0; k < shown.size(); ++k) {
            SCOPED_TRACE(shown[k].text.toStdString());
            QString text = shown[k].text;
            text.remove(QChar(0x200B));
            if (!labels.contains(text)) {
                // Shortened: the beginning of a label wider than the room, and an ellipsis.
                ++shortened;
                EXPECT_GT(widest, room) << "a label shortened though all fit";
                EXPECT_TRUE(text.endsWith(QStringLiteral("...")));
                const QString head = text.chopped(3);
                EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                        [&](const QString& l) { return l.startsWith(head); }));
                EXPECT_LE(shown[k].rect.width(), room + 2);
            }
            EXPECT_GE(shown[k].rect.left(), 0);
            EXPECT_LE(shown[k].rect.right(), gra.width());
            if (k > 0) {
                EXPECT_LE(shown[k - 1].rect.right(), shown[k].rect.left());
            }
        }
        return shortened;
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

// A cell set as a number holds the text vb::CStr makes of it and is drawn as that text
// reads: the same cells, numbers and line as with the text set instead.
TEST_F(LineChartTest, NumberCellsAreTheirCStrTexts) {
    using L = std::numeric_limits<double>;
    const std::vector<double> values = {-0.0,
                                        1e15,
                                        -1e15,
                                        1e-5,
                                        1e-4,
                                        0.1 + 0.2,
                                        1.0 / 3.0,
                                        -2.0 / 3.,
                                        L::max(),
                                        -L::max(),
                                        L::min(),
                                        L::denorm_min(),
                                        1e300,
                                        -2.5e-300,
                                        999999999999999.9,
                                        123456789012345.5,
                                        1234567.125,
                                        74.5,
                                        L::quiet_NaN(),
                                        L::infinity(),
                                        -L::infinity(),
                                        280};
    const int rows = static_cast<int>(values.size());
    LineChart byText;
    for (LineChart* g : {&gra, &byText}) {
        g->setColumnCount(2);
        g->setRowCount(rows);
        g->setColumn(2);
    }
    for (int r = 1; r <= rows; ++r) {
        const double v = values[static_cast<size_t>(r - 1)];
        gra.setRow(r);
        gra.setValue(v);
        byText.setRow(r);
        byText.setData(vb::CStr(v));
    }
    gra.sync();
    byText.sync();
    for (int r = 1; r <= rows; ++r) {
        EXPECT_EQ(gra.cellText(r, 2), byText.cellText(r, 2)) << r;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(gra.cellValue(r, 2)),
                  std::bit_cast<std::uint64_t>(byText.cellValue(r, 2)))
            << r;
    }
    EXPECT_EQ(gra.cellText(1, 2), "0");
    EXPECT_EQ(gra.cellText(9, 2), "1.79769313486232E+308");
    EXPECT_EQ(gra.cellValue(9, 2), 0); // its text reads past the largest Double
    EXPECT_EQ(gra.cellText(19, 2), "1.#QNAN");
    EXPECT_TRUE(gra.cellText(1, 1).isNull());
    EXPECT_EQ(lineSeries()[1]->points(), static_cast<QLineSeries*>(byText.qchart()->series()[1])->points());

    // A text over a number, a number over a text, and no text at all.
    gra.setRow(1);
    gra.setData("12,5");
    EXPECT_EQ(gra.data(), "12,5");
    EXPECT_EQ(gra.cellValue(1, 2), 0);
    gra.setValue(-3.5);
    EXPECT_EQ(gra.data(), "-3.5");
    EXPECT_EQ(gra.cellValue(1, 2), -3.5);
    gra.setData(QString());
    EXPECT_TRUE(gra.data().isNull());
    EXPECT_EQ(gra.cellValue(1, 2), 0);
    gra.setData("");
    EXPECT_FALSE(gra.data().isNull());
    // Cells added by more rows or columns hold no text.
    gra.setColumnCount(3);
    gra.setRowCount(rows + 1);
    EXPECT_TRUE(gra.cellText(rows + 1, 2).isNull());
    EXPECT_TRUE(gra.cellText(1, 3).isNull());
    EXPECT_EQ(gra.cellText(2, 2), "1E+15");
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

    // Up to four rows to a pixel column of the plot every point is drawn.
    gra.show();
    gra.setRowCount(4 * width);
    gra.sync();
    QLineSeries* first = lineSeries()[0];
    const int columns = static_cast<int>(pixelColumn(4 * width - 1, first) - pixelColumn(0, first)) + 1;
    ASSERT_LT(columns, width);
    gra.setRowCount(4 * columns);
    gra.sync();
    EXPECT_EQ(first->points().size(), 4 * columns);
    EXPECT_EQ(first->points()[123], QPointF(123, 123));
}

// The spacing of the labels and the room at the plot's right edge come from the widest
// of all labels, as if every label were measured however many rows there are.
TEST_F(LineChartTest, TheWidestOfAllLabelsSpacesThem) {
    const int rows = 10000;
    numberedRows(rows, 400);
    drawn();
    QCategoryAxis* axis = xAxis();
    ASSERT_TRUE(axis);
    const QFontMetrics fm(axis->labelsFont());
    int widest = 0;
    for (const QString& l : gra.rowLabels())
        widest = std::max(widest, fm.horizontalAdvance(l));
    ASSERT_LE(widest, most()) << "five digits fit half the chart in any font";
    expectLabelsSpacedBy(widest);
    // Each point labelled has its own label.
    const QStringList ticks = axis->categoriesLabels();
    ASSERT_GE(ticks.size(), 2);
    for (const QString& t : ticks)
        EXPECT_EQ(t, QString::number(axis->endValue(t) + 1));
}

// One long label among many short ones, wherever it stands and whatever it holds,
// spaces the labels; the labels drawn are whole, apart and inside the widget. The chart
// is wide enough for each of these labels to fit half of it in any font, so that each
// is measured as the chart's font draws it, with the characters this machine's fonts
// give it (the wide characters are far wider where a font has them).
TEST_F(LineChartTest, OneLongLabelAmongShortOnesSpacesThemAll) {
    const int rows = 10000;
    const QString kerned = QStringLiteral("AVATAR WAVY To Ye LT Wo");
    const struct {
        const char* what;
        QString label;
        int row;
    } cases[] = {
        {"plain, first", QStringLiteral("an uncommonly long label"), 1},
        {"plain, amid", QStringLiteral("an uncommonly long label"), 5003},
        {"plain, last", QStringLiteral("an uncommonly long label"), rows},
        {"kerning pairs", kerned, 7001},
        {"ligatures", QStringLiteral("office affluent fjord ffl"), 7001},
        {"accented", QStringLiteral("Ångström café naïve Œuvre"), 7001},
        {"combining marks", QString(QStringLiteral("e\u0301a\u0308")).repeated(6), 7001},
        {"beyond the basic plane",
         QString::fromUcs4(U"\U0001D400\U0001D401\U0001D402 \U0001F600 abc").repeated(2), 7001},
        {"other scripts", QStringLiteral("Привет Ωmega мир"), 7001},
        {"scripts among common characters", QStringLiteral("«12» Ωμέγα, 3.5 ж; 漢字 42"), 7001},
        {"shaped script", QStringLiteral("مرحبا بالعالم يا صديقي"), 7001},
        {"wide characters", QStringLiteral("漢字かなカナ漢字").repeated(3), 7001},
        {"controls", QStringLiteral("tab\there\nnext\rline\x9cend"), 7001},
        {"markup", QStringLiteral("<b>bold</b> &amp; <i>x</i>"), 7001},
    };
    numberedRows(rows, 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int r = 1; r <= rows; ++r) {
            gra.setRow(r);
            gra.setRowLabel(r == c.row ? c.label : QString::number(r));
        }
        drawn();
        // Each control character shows as a blank.
        QString shown = c.label;
        for (QChar& ch : shown)
            if (ch.category() == QChar::Other_Control)
                ch = QLatin1Char(' ');
        const QFontMetrics fm(xAxis()->labelsFont());
        const int widest =
            std::max(fm.horizontalAdvance(shown), fm.horizontalAdvance(QStringLiteral("10000")));
        ASSERT_GT(widest, 2 * fm.horizontalAdvance(QStringLiteral("10000"))) << "the label is not long";
        ASSERT_LE(widest, most()) << "the label is wider than half the chart";
        expectLabelsSpacedBy(widest);
    }
}

// A label wider than half the chart gets half the chart as its room: the labels are
// spaced by that, and the axis shortens those wider; a label no wider is shown whole
// and spaces the labels by its width. Each side of the rule with a label that lies on
// it in any font, and the edge itself with labels made from this machine's widths: the
// longest run of one letter that fits half the chart, and one letter more.
TEST_F(LineChartTest, ALabelWiderThanHalfTheChartGetsHalfTheChart) {
    // Rows enough, and a plot wide enough beside the axis' numbers, for more than the
    // first point to be labelled: the first label reaches past the left axis, and the
    // chart may leave it out.
    const int rows = 1000;
    numberedRows(rows, 600);
    drawn();
    // Labels of basic Latin are drawn in the font the axis has now.
    const QFont font = xAxis()->labelsFont();
    const QFontMetrics fm(font);
    int fit = 1;
    while (fm.horizontalAdvance(QString(fit + 1, u'x')) <= most())
        ++fit;
    const struct {
        const char* what;
        QString label;
        bool wider;
    } cases[] = {
        {"far narrower", QStringLiteral("a label"), false},
        {"at the edge", QString(fit, u'x'), false},
        {"past the edge", QString(fit + 1, u'x'), true},
        {"far wider", QStringLiteral("an uncommonly long label, ").repeated(6), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row has the label, so that the labels drawn are of it.
        for (int r = 1; r <= rows; ++r) {
            gra.setRow(r);
            gra.setRowLabel(c.label);
        }
        drawn();
        ASSERT_EQ(xAxis()->labelsFont(), font);
        const int widest = fm.horizontalAdvance(c.label);
        ASSERT_EQ(widest > most(), c.wider) << widest << " against half the chart, " << most();
        const int shortened = expectLabelsSpacedBy(widest);
        if (!c.wider) {
            EXPECT_EQ(shortened, 0);
        } else if (widest > 2 * most()) {
            EXPECT_GT(shortened, 0) << "the labels are drawn whole";
        }
    }
}

// An axis of many labels that are all shaped: not every one is laid out, yet the
// labels are spaced by no less than the widest of them, and exactly by one long label
// that stands out, wherever it stands. The chart is wide enough for every label to fit
// half of it in any font.
TEST_F(LineChartTest, ManyShapedLabelsAreSpacedByNoLessThanTheWidest) {
    const int rows = 10000;
    const QString word = QStringLiteral("\u0642\u064A\u0645\u0629 ");
    const QString long_ =
        QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
                       "\u064A\u0627 \u0635\u062F\u064A\u0642\u064A");
    numberedRows(rows, 1000);
    for (const int longRow : {0, 1, 6007, rows}) {
        SCOPED_TRACE(longRow);
        for (int r = 1; r <= rows; ++r) {
            gra.setRow(r);
            gra.setRowLabel(r == longRow ? long_ : word + QString::number(r));
        }
        drawn();
        const QFontMetrics fm(xAxis()->labelsFont());
        int widest = 0;
        for (const QString& l : gra.rowLabels())
            widest = std::max(widest, fm.horizontalAdvance(l));
        ASSERT_LE(widest, most()) << "a label is wider than half the chart";
        expectLabelsSpacedBy(widest, longRow != 0);
    }
}

// The axis shows each label's own characters, also those that read as markup, and
// draws a script that is shaped shaped: as wide as the font lays out the joined letters,
// which is narrower than the letters apart wherever a font joins them (DejaVu Sans, which
// the test script installs, does).
TEST_F(LineChartTest, LabelsShowTheirOwnCharacters) {
    const QString joined = QStringLiteral("مرحبا");
    const QStringList labels = {"<b>bold</b>", "1 < 2", "x &amp; y", "a&b", joined};
    gra.resize(1000, 300);
    gra.show();
    gra.setRowCount(static_cast<int>(labels.size()));
    for (int r = 1; r <= labels.size(); ++r) {
        gra.setRow(r);
        gra.setRowLabel(labels[r - 1]);
    }
    drawn();
    QStringList texts;
    for (const ShownLabel& l : shownLabels()) {
        texts.append(l.text);
        if (l.text == joined) {
            const QFont font = xAxis()->labelsFont();
            QFont apart = font;
            apart.setStyleStrategy(QFont::PreferNoShaping);
            const double shaped = QFontMetricsF(font).horizontalAdvance(joined);
            const double unshaped = QFontMetricsF(apart).horizontalAdvance(joined);
            EXPECT_LE(std::abs(l.rect.width() - shaped), std::abs(l.rect.width() - unshaped))
                << "shaped " << shaped << ", apart " << unshaped;
        }
    }
    EXPECT_EQ(texts, labels);
}

// Beyond four rows to a pixel column of the plot, each column of the plot is drawn with
// no more than four of its points, among them its first, last, lowest and highest;
// the plot is narrower than the widget.
TEST_F(LineChartTest, PointsAreKeptByThePlotsPixelColumns) {
    for (const int rows : {1500, 100000}) {
        SCOPED_TRACE(rows);
        gra.resize(400, 300);
        gra.show();
        gra.setRowCount(rows);
        std::vector<double> v(static_cast<size_t>(rows));
        std::uint32_t x = 12345;
        for (double& y : v) {
            x = x * 1664525u + 1013904223u;
            y = static_cast<double>(x >> 8) / (1 << 24);
        }
        fill(1, v);
        v = gra.columnValues(1);
        gra.sync();
        QLineSeries* s = lineSeries()[0];
        ASSERT_LT(pixelColumn(rows - 1, s) - pixelColumn(0, s), gra.width() - 40);
        struct Column {
            int first = -1, last = -1;
            double low = 0, high = 0;
            std::vector<QPointF> drawn;
        };
        std::map<double, Column> columns;
        for (int i = 0; i < rows; ++i) {
            Column& c = columns[pixelColumn(i, s)];
            const double y = v[static_cast<size_t>(i)];
            if (c.first < 0) {
                c.first = i;
                c.low = c.high = y;
            }
            c.last = i;
            c.low = std::min(c.low, y);
            c.high = std::max(c.high, y);
        }
        for (const QPointF& p : s->points()) {
            const int i = static_cast<int>(p.x());
            ASSERT_EQ(p, QPointF(i, v[static_cast<size_t>(i)]));
            columns[pixelColumn(i, s)].drawn.push_back(p);
        }
        EXPECT_GT(columns.size() * 4, static_cast<size_t>(rows) / 100) << "a plot of few columns";
        for (const auto& [column, c] : columns) {
            SCOPED_TRACE(column);
            EXPECT_LE(c.drawn.size(), 4u);
            const auto has = [&](auto pred) { return std::any_of(c.drawn.begin(), c.drawn.end(), pred); };
            EXPECT_TRUE(has([&](const QPointF& p) { return p.x() == c.first; }));
            EXPECT_TRUE(has([&](const QPointF& p) { return p.x() == c.last; }));
            EXPECT_TRUE(has([&](const QPointF& p) { return p.y() == c.low; }));
            EXPECT_TRUE(has([&](const QPointF& p) { return p.y() == c.high; }));
        }
    }
}

} // namespace
