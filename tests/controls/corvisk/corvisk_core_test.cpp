// Corvisk's core, driven directly: series, date axis, window and buttons, function
// to series, statistics lines, capture, printing, layout and the property bag. The
// chart's read-back model shows what reached the chart.
#include "controls/corvisk/corvisk.h"

#include "platform/capture/printers.h"
#include "platform/chart/linechart.h"
#include "platform/ui/services.h"
#include "platform/vb/error.h"
#include "platform/vb/runtime.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace corvisk;

namespace {

// The QApplication is a function-local static, so it is built on the first call and then shared by
// every test and by the fixture's member initializer. argc and argv are static as well because
// QApplication keeps references to them for as long as it lives.
QApplication& app() {
    static int argc = 1;
    static char name[] = "corvisk_core_test";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

// The control joins the lines of its message prompts with carriage return and line feed, so every
// expected prompt below is built with this constant between its lines.
const QString kCrLf = QStringLiteral("\r\n");
// Gives a vb::Date at midnight of the given day. Adding a fraction gives a time of day: D(2024,
// 12, 24) + 10.0 / 24.0 is 10:00 on that day.
vb::Date D(int y, int m, int d) {
    return vb::DateSerial(y, m, d);
}

// Each test gets a fresh Corvisk on a shown host widget, a fixed clock so that the default begin
// date is known, and rec, which records every message box. The control's refusals are checked
// through rec rather than through return values.
class CorviskCore : public ::testing::Test {
protected:
    // The order of steps matters here. The clock is fixed before the control is built, so
    // initProperties takes 24 December 2024 10:00 as its begin date. firstShow runs after resize
    // and show. The propertyChanged hook is attached last, so changes made during setup never
    // reach changed.
    void SetUp() override {
        app();
        // Tuesday, 24 December 2024, 10:00.
        vb::SetFixedNow(D(2024, 12, 24) + 10.0 / 24.0);
        host.resize(800, 600);
        host.show();
        c = std::make_unique<Corvisk>(&host);
        c->initProperties();
        c->resize(600, 400);
        c->show();
        c->firstShow();
        c->propertyChanged = [this](const QString& k) { changed << k; };
    }
    // The control is destroyed before the fixed clock is released, while the host widget still
    // exists.
    void TearDown() override {
        c.reset();
        vb::ClearFixedNow();
    }
    // This is the chart's read-back model. The reference is valid only while c holds the control.
    chart::LineChart& gra() { return *c->chart(); }
    // Chart rows count from 1 and rowLabels counts from 0, so row 1 reads element 0. value() gives
    // an empty string for a row past the end instead of failing.
    QString label(int row) { return gra().rowLabels().value(row - 1); }
    // Needs at least one recorded box, because back() on an empty list is undefined. Callers
    // therefore assert the box count first.
    const ui::Recorder::Box& lastBox() { return rec.boxes.back(); }
    // The end is first set to 99, the last of the default 100 points, so that any begin up to 98
    // passes the begin check. Then the begin and the wanted end are set. For example, going from
    // 25..74 to 80..95 sets the end to 99, then the begin to 80, then the end to 95; setting the
    // begin first would compare 80 against the old end 74.
    void window(int b, int e) {
        c->setLAreaEnd(99);
        c->setLAreaBegin(b);
        c->setLAreaEnd(e);
    }
    // Returns the current window as a (begin, end) pair, so it compares directly with
    // std::make_pair in the expectations.
    std::pair<int, int> area() const { return {c->lAreaBegin(), c->lAreaEnd()}; }

    // This member initializer runs app() while the fixture is being built, before host, a QWidget,
    // is constructed after it; SetUp would come too late for host. Its value is never read.
    bool appReady = (app(), true);
    // rec is declared before host and c, so it is destroyed after them and still records any box
    // raised while they are torn down.
    ui::Recorder rec;
    QWidget host;
    std::unique_ptr<Corvisk> c;
    // Holds the names reported through propertyChanged, in the order of the calls, with one entry
    // per notification.
    QStringList changed;
};

// ---- Start and layout -----------------------------------------------------------------

TEST_F(CorviskCore, NewInstanceShowsHundredDatedPointsWithOnlyZoomInEnabled) {
    // By default the control has 100 points, and the chart shows all of them as rows.
    EXPECT_EQ(c->lNumberValues(), 100);
    EXPECT_EQ(gra().rowCount(), 100);
    // The chart has ten columns, one per series: series i is column i + 1, and every pen colour
    // and cell lookup below uses that offset.
    EXPECT_EQ(gra().columnCount(), 10);
    // The default begin date is the fixed now, including its time of day. The end date lies 99
    // days later, which gives 100 daily points.
    EXPECT_EQ(c->dtBeginDate(), D(2024, 12, 24) + 10.0 / 24.0);
    EXPECT_DOUBLE_EQ(c->dtEndDate(), c->dtBeginDate() + 99);
    EXPECT_EQ(label(1), "24.12.24 Tu");
    // A holiday's name replaces the date text and is cut to 11 characters, so 25 December reads
    // "Christmas D".
    EXPECT_EQ(label(2), "Christmas D");
    EXPECT_EQ(label(3), "26.12.24 Th");
    EXPECT_EQ(gra().axisTitle(chart::AxisX), "time");
    EXPECT_EQ(gra().axisTitle(chart::AxisY), "value");
    EXPECT_FALSE(c->cmdLeft()->isEnabled());
    EXPECT_FALSE(c->cmdRight()->isEnabled());
    EXPECT_TRUE(c->cmdZoomIn()->isEnabled());
    EXPECT_FALSE(c->cmdZoomOut()->isEnabled());
    EXPECT_EQ(c->cmdZoomIn()->text(), "zoom in");
    EXPECT_EQ(c->cmdZoomOut()->text(), "zoom out");
    EXPECT_TRUE(c->bLegend());
    EXPECT_TRUE(c->bNavigation());
    // Every series starts absent, with legend box value 2. The tests below show value 1 for a
    // selected series and 0 for a series that is present but unselected.
    for (int i = 0; i < kSeries; ++i) {
        EXPECT_EQ(c->legendBoxValue(i), 2);
        EXPECT_FALSE(c->seriesPresent(i));
        EXPECT_EQ(gra().penColor(i + 1), kSeriesColors[static_cast<size_t>(i)]);
    }
    // Column 2 has pen 192. The capture test finds this pen as pure red on the picture, so the low
    // byte of the value holds red.
    EXPECT_EQ(gra().penColor(2), 192);
    // Column 10's colour packs 128, 128 and 255 with weights 1, 256 and 65536, starting from the
    // low byte.
    EXPECT_EQ(gra().penColor(10), 128 + 256 * 128 + 65536 * 255);
    // These are the pen styles column 1 uses for each kind of statistics line. The mean's style 5
    // is checked again when series 0 draws its mean line.
    EXPECT_EQ(gra().statStyle(1, VtChStatsMean), 5);
    EXPECT_EQ(gra().statStyle(1, VtChStatsStddev), 1);
    EXPECT_EQ(gra().statStyle(1, VtChStatsRegression), 2);
    EXPECT_EQ(gra().statStyle(1, VtChStatsMaximum), 4);
    EXPECT_EQ(gra().statStyle(1, VtChStatsMinimum), 3);
    EXPECT_FALSE(gra().showLegend());
    // The statistics table has sixteen entries, and all of them read -1 while no series has an
    // info line.
    for (int t = 1; t <= 16; ++t)
        EXPECT_EQ(c->statTableEntry(t), -1);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(CorviskCore, LayoutFollowsSizeLegendAndNavigation) {
    // 500 / 15 is 33 pixels, far below what the control can lay out. The layout then keeps its
    // width at 900 twips and its height between 370 and 385 twips.
    c->resize(500 / 15, 200 / 15);
    EXPECT_EQ(c->layout().width, 900);
    EXPECT_GE(c->layout().height, 370);
    EXPECT_LT(c->layout().height, 385);

    // At 15 twips per pixel, 400 x 300 pixels are 6000 x 4500 twips.
    c->resize(400, 300); // 6000 x 4500 twips
    const auto& l = c->layout();
    // The chart takes the width minus the 900-twip legend (5100) and the height minus the 370-twip
    // button row (4130).
    EXPECT_EQ(l.chart, (TwipsRect{0, 0, 5100, 4130}));
    // The four buttons share the full 6000 twips equally, 1500 each, in the order left, zoom in,
    // zoom out, right.
    EXPECT_EQ(l.left, (TwipsRect{0, 4130, 1500, 370}));
    EXPECT_EQ(l.zoomIn, (TwipsRect{1500, 4130, 1500, 370}));
    EXPECT_EQ(l.zoomOut, (TwipsRect{3000, 4130, 1500, 370}));
    EXPECT_EQ(l.right, (TwipsRect{4500, 4130, 1500, 370}));
    // Each legend row is 4130 / 10 = 413 twips tall, so row 2 starts at 826. Shape, box and label
    // take 160 + 140 + 600 = 900 twips across.
    EXPECT_EQ(l.shape[2], (TwipsRect{5100, 2 * 413, 160, 413}));
    EXPECT_EQ(l.box[2], (TwipsRect{5260, 2 * 413, 140, 413}));
    EXPECT_EQ(l.label[2], (TwipsRect{5400, 2 * 413, 600, 413}));

    // Without navigation the chart takes the whole height, and legend rows grow to 4500 / 10 = 450
    // twips.
    c->setBNavigation(false);
    EXPECT_EQ(c->layout().chart, (TwipsRect{0, 0, 5100, 4500}));
    EXPECT_EQ(c->layout().box[1].height, 450);
    EXPECT_EQ(c->layout().left.width, 1275); // (6000 - 900) / 4
    EXPECT_TRUE(c->cmdLeft()->isHidden());
    c->setBLegend(false);
    EXPECT_EQ(c->layout().chart, (TwipsRect{0, 0, 6000, 4500}));
    // Each setter reports its own property once, and changed keeps the calls in order.
    EXPECT_EQ(changed, (QStringList{"bNavigation", "bLegend"}));
}

// ---- Series -----------------------------------------------------------------------------

TEST_F(CorviskCore, SetSeriesReadsAPaddedSeriesAndShowsIt) {
    // The values land at positions 0 and 1, and the other 98 points read 0, so a short array is
    // filled out to the full count of points.
    c->SetSeries(3, Arg::doubles({5, 7}, 1));
    EXPECT_EQ(c->value(3, 0), 5);
    EXPECT_EQ(c->value(3, 1), 7);
    for (int k = 2; k < 100; ++k)
        ASSERT_EQ(c->value(3, k), 0);
    // Box value 1 means present and selected. The series appears in chart column 4, as cell texts
    // starting at row 1.
    EXPECT_EQ(c->legendBoxValue(3), 1);
    EXPECT_TRUE(c->legendBox(3)->isEnabled());
    EXPECT_TRUE(c->legendBox(3)->isVisibleTo(c.get()));
    EXPECT_TRUE(c->legendLabel(3)->isVisibleTo(c.get()));
    EXPECT_TRUE(c->abGetSelectedSeries()[3]);
    EXPECT_TRUE(gra().seriesShown(4));
    EXPECT_EQ(gra().cellText(1, 4), "5");
    EXPECT_EQ(gra().cellText(2, 4), "7");
    EXPECT_EQ(gra().cellText(3, 4), "0");
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(CorviskCore, SetSeriesUnselectedHidesAndDeletionWorksOnce) {
    // With bSelect false the series is stored but hidden. Its box reads 0, its column is not
    // shown, and its cells read "0" rather than its values.
    c->SetSeries(3, Arg::doubles({1, 2, 3}), false);
    EXPECT_TRUE(c->seriesPresent(3));
    EXPECT_EQ(c->legendBoxValue(3), 0);
    EXPECT_FALSE(gra().seriesShown(4));
    EXPECT_FALSE(c->abGetSelectedSeries()[3]);
    EXPECT_EQ(gra().cellText(1, 4), "0");

    // Selecting the series shows it and fills its cells with the stored values again.
    c->SelectSeries(3);
    EXPECT_EQ(c->legendBoxValue(3), 1);
    EXPECT_EQ(gra().cellText(3, 4), "3");

    // A Boolean in place of an array deletes the series: the box returns to 2 and the stored
    // values become 0.
    c->SetSeries(3, Arg::of(true));
    EXPECT_FALSE(c->seriesPresent(3));
    EXPECT_EQ(c->legendBoxValue(3), 2);
    EXPECT_EQ(c->value(3, 2), 0);
    EXPECT_TRUE(rec.boxes.empty());
    // Deleting a series that is already absent is refused with a critical box, whose title is the
    // method's full declaration.
    c->SetSeries(3, Arg::of(-1));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(lastBox().prompt, "The series with the index 3 is already deleted." + kCrLf +
                                    "The method therefore will not be executed.");
    EXPECT_EQ(lastBox().title, "Error in Corvisk.Public Sub SetSeries(lIndex As Long, adSeries As Variant, "
                               "Optional bSelect As Boolean = True)");
    EXPECT_EQ(lastBox().buttons, ui::vbCritical);
}

TEST_F(CorviskCore, SetSeriesRefusals) {
    // The titles differ in wording: two cases lack the "Corvisk." prefix, and their prompts end in
    // "could not be executed". Each string must therefore be matched exactly.
    const QString decl =
        "Public Sub SetSeries(lIndex As Long, adSeries As Variant, Optional bSelect As Boolean = True)";
    struct Case {
        int index;
        Arg arg;
        QString title;
        QString text;
    };
    // 101 values is one more than the default 100 points, which is the smallest series that is too
    // long.
    std::vector<double> many(101, 1.0);
    const std::vector<Case> cases = {
        {10, Arg::doubles({1, 2}), "Error in Corvisk." + decl,
         "lIndex was stated with a value less than -1 or greater than 9." + kCrLf + "This is not allowed." +
             kCrLf + "The method therefore will not be executed."},
        {-1, Arg::table({{1, 2}, {3, 4}}), "Error in Corvisk." + decl,
         "The array adSeries stated for the x-axle description has" + kCrLf +
             "a number of dimensions different to 1." + kCrLf + "This is not possible." + kCrLf +
             "The method therefore will not be executed."},
        {-1, Arg::doubles(many), "Error in Corvisk." + decl,
         "The series parameter adSeries has too many values" + kCrLf +
             "to fit in. Please enlarge the Corvisk internal memory before" + kCrLf +
             "by using the attribute lNumberValues." + kCrLf + "The method therefore will not be executed."},
        {2, Arg::doubles({4}), "Error in Corvisk." + decl,
         "The series parameter adSeries has less than two values." + kCrLf +
             "Please hand over a larger series," + kCrLf + "for otherwise the display would not make sense." +
             kCrLf + "The method therefore will not be executed."},
        {0, Arg::array1({1.0, QString("abc")}), "Error in " + decl,
         "An Element of the Array is not numeric." + kCrLf +
             "The Method or Attribut therefore could not be executed."},
        {0, Arg::of(QString("12")), "Error in Corvisk." + decl,
         "No array was stated for the parameter adSeries." + kCrLf +
             "The method therefore will not be executed."},
        {0, Arg::table({{1, 2}, {3, 4}}), "Error in " + decl,
         "The Array has not the correct number of dimensions." + kCrLf +
             "The method therefore could not be executed."},
    };
    // The box list is cleared before each call, so each refusal must raise exactly one box.
    for (const Case& k : cases) {
        rec.boxes.clear();
        c->SetSeries(k.index, k.arg);
        ASSERT_EQ(rec.boxes.size(), 1u) << k.text.toStdString();
        EXPECT_EQ(lastBox().title, k.title);
        EXPECT_EQ(lastBox().prompt, k.text);
    }
    // After all the refusals, series 0 is still absent and x text 0 keeps its default "01". None
    // of the refused calls left part of its change behind.
    EXPECT_FALSE(c->seriesPresent(0));
    EXPECT_EQ(c->xText(0), "01");
}

TEST_F(CorviskCore, XTextsLabelTheOrdinalAxis) {
    // On an ordinal axis the x title changes, and the default labels count "01" up to "100".
    c->setBTimeAxle(false);
    EXPECT_EQ(gra().axisTitle(chart::AxisX), "ordinal value");
    EXPECT_EQ(label(1), "01");
    EXPECT_EQ(label(100), "100");
    // A number among the x texts is shown as its text "3.5". Rows past the given texts read an
    // empty string.
    c->SetSeries(-1, Arg::array1({QString("Jan"), QString("Feb"), 3.5}, 5));
    EXPECT_EQ(label(1), "Jan");
    EXPECT_EQ(label(3), "3.5");
    EXPECT_EQ(label(4), "");
    // A Boolean in place of the texts clears every x text.
    c->SetSeries(-1, Arg::of(true));
    EXPECT_EQ(label(1), "");
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(CorviskCore, SelectSeriesOfAnAbsentSeriesAndOutOfRangeIndex) {
    // The message numbers the legend entry from 1, so index 4 reads "5. legend entry". Indices
    // outside 0..9 raise run-time error 9 instead of a box, so the box count stays at 1.
    c->SelectSeries(4);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(lastBox().title,
              "Error in Corvisk.Public Sub SelectSeries(lIndex As Long, Optional bSelect As Boolean = True)");
    EXPECT_EQ(lastBox().prompt, "No series was read in for the 5. legend entry." + kCrLf +
                                    "Such a series therefore cannot be made visible." + kCrLf +
                                    "The method will not be executed.");
    EXPECT_FALSE(c->abGetSelectedSeries()[4]);
    for (int bad : {-1, 10}) {
        try {
            c->SelectSeries(bad);
            FAIL() << "no error for " << bad;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::errSubscriptOutOfRange);
        }
    }
    EXPECT_EQ(rec.boxes.size(), 1u);
}

TEST_F(CorviskCore, LegendBoxClickTogglesTheSeries) {
    // Each click toggles the box between 1 and 0, and the cells follow: row 2, column 2 reads "0"
    // when the series is hidden and "4" when it is shown.
    c->SetSeries(1, Arg::doubles({2, 4, 6}));
    c->legendBox(1)->click();
    EXPECT_EQ(c->legendBoxValue(1), 0);
    EXPECT_FALSE(gra().seriesShown(2));
    EXPECT_EQ(gra().cellText(2, 2), "0");
    c->legendBox(1)->click();
    EXPECT_EQ(c->legendBoxValue(1), 1);
    EXPECT_EQ(gra().cellText(2, 2), "4");
    EXPECT_EQ(c->legendBox(1)->checkState(), Qt::Checked);
}

// The chart's cells read as CStr's texts of the values and are drawn as those texts
// read, also where a value has more digits than its text, or its text reads past the
// largest Double; moving the window or hiding the series keeps to that.
TEST_F(CorviskCore, ChartCellsReadAsTheTextsOfTheValues) {
    using L = std::numeric_limits<double>;
    // Each entry holds a value, the text CStr gives for it, and the number the chart draws. For
    // example, 0.1 + 0.2 is slightly above 0.3, but its 15-digit text is "0.3", so 0.3 is drawn.
    // The text of the largest Double reads back above the largest Double, and such a cell draws 0.
    const struct {
        double value;
        const char* text;
        double drawn;
    } cells[] = {{-0.0, "0", 0},
                 {1e15, "1E+15", 1e15},
                 {-1e15, "-1E+15", -1e15},
                 {1e-5, "1E-05", 1e-5},
                 {1e-4, "0.0001", 1e-4},
                 {0.1 + 0.2, "0.3", 0.3},
                 {1.0 / 3.0, "0.333333333333333", 0.333333333333333},
                 {-2.0 / 3.0, "-0.666666666666667", -0.666666666666667},
                 {L::max(), "1.79769313486232E+308", 0},
                 {-L::max(), "-1.79769313486232E+308", 0},
                 {L::min(), "2.2250738585072E-308", 2.2250738585072E-308},
                 {L::denorm_min(), "5E-324", L::denorm_min()},
                 {999999999999999.9, "1E+15", 1e15},
                 {123456789012345.5, "123456789012346", 123456789012346},
                 {1234567.125, "1234567.125", 1234567.125},
                 {-2.5e-300, "-2.5E-300", -2.5e-300},
                 {74.5, "74.5", 74.5}};
    // There are 17 cells, and they fill points 0..16 of series 2.
    const int n = static_cast<int>(std::size(cells));
    std::vector<double> values;
    for (const auto& cell : cells)
        values.push_back(cell.value);
    // Series 2 is chart column 3.
    c->SetSeries(2, Arg::doubles(values));
    ASSERT_TRUE(rec.boxes.empty());
    // Row r shows cell begin + r - 1. The row after the last value reads "0", because the series
    // is filled out with zeros. A hidden series reads "0" and draws 0 in every row.
    auto expectCells = [&](int begin, bool shown) {
        for (int k = begin; k < n; ++k) {
            const int row = k - begin + 1;
            EXPECT_EQ(gra().cellText(row, 3), shown ? cells[k].text : "0") << k;
            EXPECT_EQ(gra().cellValue(row, 3), shown ? cells[k].drawn : 0) << k;
        }
        EXPECT_EQ(gra().cellText(n - begin + 1, 3), "0");
    };
    expectCells(0, true);
    // Moving the window's begin to 1 shifts every cell up one row.
    c->setLAreaBegin(1);
    expectCells(1, true);
    c->SelectSeries(2, false);
    expectCells(1, false);
    c->SelectSeries(2, true);
    expectCells(1, true);
    // With the window starting at 1, row 3 of column 3 holds cells[3], whose text is "1E-05".
    gra().setRow(3);
    gra().setColumn(3);
    EXPECT_EQ(gra().data(), "1E-05");
}

TEST_F(CorviskCore, LegendLabels) {
    // A legend label sets the label's text and also the tooltip of both the label and its box.
    c->SetLegendLabel(4, "broun");
    EXPECT_EQ(c->GetLegendLabel(4), "broun");
    EXPECT_EQ(c->legendLabel(4)->text(), "broun");
    EXPECT_EQ(c->legendLabel(4)->toolTip(), "broun");
    EXPECT_EQ(c->legendBox(4)->toolTip(), "broun");
    EXPECT_TRUE(rec.boxes.empty());

    // The valid range is 0..9. An index of -1 for SetLegendLabel and an index of 10 for
    // GetLegendLabel each raise one box, and the getter returns an empty string.
    c->SetLegendLabel(-1, "x");
    EXPECT_EQ(lastBox().title,
              "Error in Corvisk.Public Sub SetLegendLabel(lIndex As Long, sGraphName As String)");
    EXPECT_EQ(lastBox().prompt, "You stated a value less than 0 or greater than 9 for lIndex." + kCrLf +
                                    "Use a value within this range instead." + kCrLf +
                                    "The method therefore will not be executed.");
    EXPECT_EQ(c->GetLegendLabel(10), "");
    EXPECT_EQ(lastBox().title, "Error in Corvisk.Public Function GetLegendLabel(lIndex As Long) As String");
    EXPECT_EQ(rec.boxes.size(), 2u);
}

TEST_F(CorviskCore, NumberValuesResizesAndRefusesFewerThanTwo) {
    c->SetSeries(0, Arg::doubles({1, 2, 3}));
    // Assigning the current count of 100 changes nothing and reports nothing.
    c->setLNumberValues(100);
    EXPECT_TRUE(changed.isEmpty());
    // Growing to 150 moves the window's end to 149 and the end date by 49 days. Existing values
    // are kept, and the new points read 0.
    c->setLNumberValues(150);
    EXPECT_EQ(c->lAreaEnd(), 149);
    EXPECT_EQ(gra().rowCount(), 150);
    EXPECT_EQ(c->value(0, 2), 3);
    EXPECT_EQ(c->value(0, 149), 0);
    EXPECT_DOUBLE_EQ(c->dtEndDate(), c->dtBeginDate() + 149);
    EXPECT_TRUE(c->cmdZoomIn()->isEnabled());
    EXPECT_TRUE(changed.contains("lNumberValues"));

    // 1 is refused as well, with the same "0 or negative" message, so at least two points are
    // needed.
    for (int bad : {0, -5, 1}) {
        rec.boxes.clear();
        c->setLNumberValues(bad);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(lastBox().title, "Error in Corvisk.Public Property Let lNumberValues(vData As Long)");
        EXPECT_EQ(lastBox().prompt, "A value that is 0 or negative was assigned to lNumberValues." + kCrLf +
                                        "This is not allowed." + kCrLf +
                                        "The attribute therefore will not be changed.");
        EXPECT_EQ(c->lNumberValues(), 150);
    }
    // Shrinking to 40 pulls the window back to 0..39 and keeps the values at the surviving
    // positions.
    c->setLNumberValues(40);
    EXPECT_EQ(area(), std::make_pair(0, 39));
    EXPECT_EQ(c->value(0, 1), 2);
}

// ---- Date axis --------------------------------------------------------------------------

TEST_F(CorviskCore, GermanLabelsHolidaysAndTitles) {
    // In German, weekdays are abbreviated Mo..So, and 26 December also counts as a holiday. Row 9
    // is 1 January 2025, eight days after the begin date.
    c->setBGerman(true);
    EXPECT_EQ(label(1), "24.12.24 Di");
    EXPECT_EQ(label(2), "Erster Weih");
    EXPECT_EQ(label(3), "Zweiter Wei");
    EXPECT_EQ(label(4), "27.12.24 Fr");
    EXPECT_EQ(label(9), "Neujahr");
    EXPECT_EQ(gra().axisTitle(chart::AxisX), "Zeit");
    EXPECT_EQ(gra().axisTitle(chart::AxisY), "Wert");
    // holiday().state() reads 1 here and 2 after switching back to English and a time axis. The
    // test checks only these two values.
    EXPECT_EQ(c->holiday().state(), 1);
    c->setBTimeAxle(false);
    EXPECT_EQ(gra().axisTitle(chart::AxisX), "ordinaler Wert");
    c->setBGerman(false);
    EXPECT_EQ(gra().axisTitle(chart::AxisX), "ordinal value");
    c->setBTimeAxle(true);
    EXPECT_EQ(label(9), "New Year's ");
    EXPECT_EQ(label(28), "Martin Luth"); // 20 January 2025
    EXPECT_EQ(c->holiday().state(), 2);
}

TEST_F(CorviskCore, WeekdayFilterSkipsWeekends) {
    // With Mondays to Fridays shown, row 5 jumps from Friday the 27th to Monday the 30th. The
    // count stays 100, and the end date is worked out again over working days.
    c->setBitShowWeekdays(SWMondayToFriday);
    EXPECT_EQ(label(1), "24.12.24 Tu");
    EXPECT_EQ(label(3), "26.12.24 Th");
    EXPECT_EQ(label(4), "27.12.24 Fr");
    EXPECT_EQ(label(5), "30.12.24 Mo");
    // 100 working days from 24 December 2024 end on 12 May 2025.
    EXPECT_EQ(vb::FormatDate(c->dtEndDate(), "dd.mm.yyyy"), "12.05.2025");
    EXPECT_EQ(c->lNumberValues(), 100);
    // Steps count only shown days, so Friday to the following Monday is one step.
    EXPECT_EQ(c->StepsBetweenDates(D(2024, 12, 27), D(2024, 12, 30)), 1);
    EXPECT_EQ(c->DateAfterSteps(D(2024, 12, 27), 1), D(2024, 12, 30));
    EXPECT_TRUE(changed.contains("bitShowWeekdays"));
}

TEST_F(CorviskCore, WeekdayMasksWithoutAWeekdayAreRefused) {
    const QString title =
        "Error in Corvisk.Public Property Let bitShowWeekdays(ByVal vData As enumShowWeekdays)";
    const QString none = "No weekday should be displayed." + kCrLf + "This is not allowed." + kCrLf +
                         "The attribute therefore will not be changed.";
    const QString tooBig = "You stated a combination of weekdays to select," + kCrLf +
                           "that does not exists." + kCrLf + "The attribute therefore will not be changed.";
    // Zero and negative masks other than -1 get the "no weekday" message, and 128 or more gets the
    // "does not exist" message. Each refusal leaves SWAll in place.
    const std::vector<std::pair<int, QString>> refused = {
        {0, none}, {200, tooBig}, {128, tooBig}, {-128, none}, {-256, none}};
    for (const auto& [mask, text] : refused) {
        rec.boxes.clear();
        c->setBitShowWeekdays(mask);
        ASSERT_EQ(rec.boxes.size(), 1u) << mask;
        EXPECT_EQ(lastBox().title, title);
        EXPECT_EQ(lastBox().prompt, text);
        EXPECT_EQ(c->bitShowWeekdays(), SWAll);
    }
    rec.boxes.clear();
    // -1 has all bits set and is kept exactly as written.
    c->setBitShowWeekdays(-1);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(c->bitShowWeekdays(), -1);
    // Showing only weekends moves the first label from Tuesday 24 December to Saturday 28
    // December, the first day shown.
    c->setBitShowWeekdays(SWWeekend);
    EXPECT_EQ(label(1), "28.12.24 Sa");
    EXPECT_EQ(label(2), "29.12.24 Su");
    EXPECT_EQ(label(3), "04.01.25 Sa");
}

// d moved by whole months, clipped to the end of a shorter month, its time kept.
vb::Date addMonths(vb::Date d, int months) {
    // Splits off the time of day so that the month arithmetic works on whole days and the time can
    // be added back at the end.
    const vb::Date day = std::floor(d);
    // Counts months from year 0. For example, 31 January 2024 plus one month gives 2024 * 12 + 0 +
    // 1 = 24289.
    const int total = vb::Year(day) * 12 + vb::Month(day) - 1 + months;
    // 24289 gives y = 2024 and m = 2, so the day becomes min(31, 29) = 29: 29 February 2024.
    // Division truncates toward zero, so this holds only for non-negative totals.
    const int y = total / 12, m = total % 12 + 1;
    return vb::DateSerial(y, m, std::min(vb::Day(day), QDate(y, m, 1).daysInMonth())) + (d - day);
}

// The labels of a time axis's window as the plain walk gives them: each date's
// holiday and weekday asked of the control's Holiday link on its own.
QStringList plainLabels(Corvisk& k) {
    // Builds the expected labels one date at a time, using only the control's step settings and
    // its holiday and weekday queries, independently of how the control fills its own labels.
    HolidayLink& hd = k.holiday();
    const int step = k.stepWidth();
    const bool days = k.intervalLetter() == "d";
    // For a step of years, one step is 12 * step months.
    const int monthsPerStep = k.intervalLetter() == "m" ? step : 12 * step;
    const QStringList names = k.bGerman() ? QStringList{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}
                                          : QStringList{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    // The mask has bit w - 1 for weekday w. A weekday outside 1..7 counts as shown.
    auto shown = [&](vb::Date d) {
        const int w = hd.whichWeekday(std::floor(d));
        return w < 1 || w > 7 || (k.bitShowWeekdays() >> (w - 1) & 1) != 0;
    };
    // base lies one step before the begin date, so DateAfterSteps(base, i + 1) gives point i's
    // date. For month or year steps, base is the begin date moved back by that many months.
    const vb::Date base = days ? k.dtBeginDate() - step : addMonths(k.dtBeginDate(), -monthsPerStep);
    vb::Date d = k.DateAfterSteps(base, k.lAreaBegin() + 1);
    const vb::Date last = k.DateAfterSteps(base, k.lAreaEnd() + 1);
    QStringList out;
    // The walk stops at the window's last date or when it has as many labels as the chart has
    // rows, whichever comes first.
    while (d <= last && out.size() < k.chart()->rowCount()) {
        const QString name = hd.isHoliday(std::floor(d));
        // A holiday's name, cut to 11 characters, replaces the date and weekday text.
        out << (name.isEmpty()
                    ? vb::FormatDate(d, "dd.mm.yy") + " " + names.value(hd.whichWeekday(std::floor(d)) - 1)
                    : name.left(11));
        if (d >= last)
            break;
        if (days) {
            // Day steps move by the whole step width and step again while the day is hidden. For
            // example, with a step of 1 and Mondays to Fridays, a Friday is followed by Saturday,
            // then Sunday, then Monday, which is shown.
            do
                d += step;
            while (!shown(d));
        } else {
            // Each month step starts from the clipped date, so 31 January goes to 29 February and
            // then to 29 March.
            d = addMonths(d, monthsPerStep);
        }
    }
    return out;
}

// Every label of a window is the one the plain walk gives, whatever the language, the
// step, the weekdays shown and where the window lies: in a year's first and last days,
// over leap days, across decades, at both ends of the calendar.
TEST_F(CorviskCore, TimeAxisLabelsAreThoseOfThePlainWalk) {
    // Each case gives the language, the step as days, months or years, the weekday mask, the begin
    // date, the count of points, and the window to set.
    struct Case {
        const char* what;
        bool german;
        int days, months, years;
        int weekdays;
        vb::Date begin;
        int count, first, last;
    } cases[] = {
        {"days over Christmas", false, 1, 0, 0, SWAll, D(2024, 12, 24) + 0.5, 100, 0, 99},
        {"German working days", true, 1, 0, 0, SWMondayToFriday, D(2024, 12, 20), 400, 37, 361},
        {"weekends over a leap day", false, 1, 0, 0, SWWeekend, D(2024, 2, 20), 300, 0, 299},
        {"Sundays over decades", true, 1, 0, 0, SWSunday, D(1999, 12, 1), 3000, 1500, 2999},
        {"every other day, three weekdays", false, 2, 0, 0, SWMonday | SWWednesday | SWFriday,
         D(2023, 12, 25), 2000, 5, 1990},
        {"weeks", true, 7, 0, 0, SWAll, D(2020, 1, 1), 800, 100, 799},
        {"three days without Saturdays", false, 3, 0, 0, SWAll - SWSaturday, D(2030, 11, 20), 1000, 0, 999},
        {"months from a month's end", false, 0, 1, 0, SWAll, D(2024, 1, 31) + 0.25, 240, 10, 239},
        {"German quarters", true, 0, 3, 0, SWAll, D(2000, 3, 31), 200, 0, 199},
        {"years from a leap day", false, 0, 0, 1, SWAll, D(2000, 2, 29), 150, 3, 120},
        {"the calendar's last days", false, 1, 0, 0, SWAll, D(9999, 12, 1), 30, 0, 29},
        {"the calendar's first days", true, 1, 0, 0, SWAll, D(100, 1, 2), 400, 0, 399},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const QMap<QString, QVariant> stored{{"bGerman", t.german},           {"lDays", t.days},
                                             {"lMonths", t.months},           {"lYears", t.years},
                                             {"bitShowWeekdays", t.weekdays}, {"dtBeginDate", t.begin},
                                             {"lNumberValues", t.count}};
        // The bag answers each key from stored and falls back to the control's default for any key
        // not listed.
        PropertyBag bag;
        bag.read = [&](const QString& key, const QVariant& def) { return stored.value(key, def); };
        Corvisk k(&host);
        k.readProperties(bag);
        // The window is set end first, then begin, then end again, as in window(). This way the
        // begin is checked against the widest end.
        k.setLAreaEnd(t.count - 1);
        k.setLAreaBegin(t.first);
        k.setLAreaEnd(t.last);
        ASSERT_TRUE(rec.boxes.empty()) << rec.boxes.front().prompt.toStdString();
        // Steps of days that skip hidden weekdays may reach the window's last date
        // before its last row.
        const QStringList expected = plainLabels(k);
        // The walk must give at least nine tenths of the window's rows. For a 0..99 window that is
        // 90 labels.
        ASSERT_GE(expected.size(), (t.last - t.first + 1) * 9 / 10);
        // Only as many chart labels as the walk produced are compared.
        EXPECT_EQ(k.chart()->rowLabels().mid(0, expected.size()), expected);
    }
}

TEST_F(CorviskCore, TimeStepChecksAndMonthSteps) {
    const QString title =
        "Error in Corvisk.TimeStep(lDays As Long, Optional lMonths As Long = 0, Optional lYears As Long = 0)";
    // Each of these four calls is refused with a box. The negative check comes before the
    // common-unit check, and lDays keeps its value of 1.
    c->TimeStep(0, 0, 0);
    c->TimeStep(-1, 0, 0);
    c->TimeStep(1, 1, 0);
    c->TimeStep(-1, 1, 0); // the negative check comes before the common-unit check
    ASSERT_EQ(rec.boxes.size(), 4u);
    for (const auto& b : rec.boxes)
        EXPECT_EQ(b.title, title);
    EXPECT_EQ(rec.boxes[0].prompt, "All parameters of the method Corvisk.TimeStep were 0." + kCrLf +
                                       "This is not allowed." + kCrLf +
                                       "The method therefore will not be executed.");
    EXPECT_TRUE(rec.boxes[1].prompt.startsWith("One of the parameters was stated with a negative value."));
    EXPECT_EQ(rec.boxes[2].prompt, "More than one parameter was stated unequal to 0." + kCrLf +
                                       "Use a common unit." + kCrLf +
                                       "The method therefore will not be executed.");
    EXPECT_TRUE(rec.boxes[3].prompt.startsWith("One of the parameters"));
    EXPECT_EQ(c->lDays(), 1);

    // With steps of three months, row 2 is 24 March 2025. The 99 steps span 297 months, or 24
    // years and 9 months, ending on 24 September 2049.
    c->TimeStep(0, 3, 0);
    EXPECT_EQ(c->intervalLetter(), "m");
    EXPECT_EQ(c->stepWidth(), 3);
    EXPECT_EQ(c->lMonths(), 3);
    EXPECT_EQ(label(1), "24.12.24 Tu");
    EXPECT_EQ(label(2), "24.03.25 Mo");
    EXPECT_EQ(vb::FormatDate(c->dtEndDate(), "dd.mm.yyyy"), "24.09.2049");
    EXPECT_EQ(c->lNumberValues(), 100);
    // TimeStep reports all three step properties, in the order lDays, lMonths, lYears.
    EXPECT_EQ(changed.mid(changed.size() - 3), (QStringList{"lDays", "lMonths", "lYears"}));

    // With steps of two years, row 2 is 24 December 2026, a Thursday.
    c->TimeStep(0, 0, 2);
    EXPECT_EQ(c->intervalLetter(), "yyyy");
    EXPECT_EQ(label(2), "24.12.26 Th");
    // Month steps clip to the end of a shorter month.
    c->TimeStep(0, 1, 0);
    // 2024 is a leap year, so one month after 31 January clips to 29 February.
    c->setDtBeginDate(D(2024, 1, 31));
    EXPECT_EQ(label(2), "29.02.24 Th");
}

TEST_F(CorviskCore, DateWritesKeepTwoPoints) {
    // An end equal to the begin would leave a single point, so it is refused. A begin equal to the
    // end is refused the same way.
    c->setDtEndDate(c->dtBeginDate());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(lastBox().title, "Error in Corvisk.Public Property Let dtEndDate(vData As Date)");
    EXPECT_EQ(lastBox().prompt, "The date stated for the attribute dtEndDate" + kCrLf +
                                    "lies before the first date actual selected for Corvisk," + kCrLf +
                                    "or less than two values would be displayed." + kCrLf +
                                    "The attribute therefore will not be changed.");
    c->setDtBeginDate(c->dtEndDate());
    EXPECT_EQ(lastBox().title, "Error in Corvisk.Public Property Let dtBeginDate(vData As Date)");
    EXPECT_EQ(rec.boxes.size(), 2u);

    // A new end date on a time axis sets the number of points.
    c->setDtEndDate(c->dtBeginDate() + 9);
    // An end 9 days after the begin gives 10 points on a time axis, and the window becomes 0..9.
    EXPECT_EQ(c->lNumberValues(), 10);
    EXPECT_EQ(area(), std::make_pair(0, 9));
    // A new begin keeps the 10 points, so the end moves with it: 1 January plus 9 days is 10
    // January.
    c->setDtBeginDate(D(2025, 1, 1));
    EXPECT_EQ(c->dtEndDate(), D(2025, 1, 10));
    EXPECT_EQ(label(1), "New Year's ");
    EXPECT_EQ(rec.boxes.size(), 2u);
}

TEST_F(CorviskCore, FirstShowSetsPointsFromTheDatesOnAnOrdinalAxis) {
    // Built without a host, this control is never shown, so firstShow is called directly.
    Corvisk d;
    d.initProperties();
    d.setBTimeAxle(false);
    d.setLNumberValues(70);
    d.setDtBeginDate(D(2025, 3, 1));
    d.setDtEndDate(D(2025, 3, 1) + 49); // on an ordinal axis the count stays
    EXPECT_EQ(d.lNumberValues(), 70);
    d.firstShow();
    // firstShow sets the count from the dates even on an ordinal axis: 1 March to 49 days later is
    // 50 points.
    EXPECT_EQ(d.lNumberValues(), 50);
    EXPECT_FALSE(d.bTimeAxle());
    EXPECT_EQ(d.chart()->axisTitle(chart::AxisX), "ordinal value");
    EXPECT_EQ(d.chart()->rowLabels().value(0), "01");
    EXPECT_TRUE(rec.boxes.empty());
}

// ---- Window and navigation ---------------------------------------------------------------

TEST_F(CorviskCore, ButtonsMoveAndZoomTheWindow) {
    struct Case {
        int b, e;
        // Pointer to the member function of the button to click, called on the control.
        void (Corvisk::*click)();
        int nb, ne;
    };
    // In these cases, zoom in keeps the middle half (0..99 becomes 25..74), and zoom out widens
    // the window (50 points to 80). Left and right shift by a whole window, clamped at the ends
    // while keeping the width: 80..95 moved right becomes 84..99. Zooming into three points leaves
    // two.
    const std::vector<Case> cases = {
        {0, 99, &Corvisk::clickZoomIn, 25, 74},  {25, 74, &Corvisk::clickZoomOut, 11, 90},
        {25, 74, &Corvisk::clickLeft, 0, 49},    {25, 74, &Corvisk::clickRight, 50, 99},
        {10, 12, &Corvisk::clickZoomIn, 10, 11}, {0, 2, &Corvisk::clickZoomIn, 0, 1},
        {2, 11, &Corvisk::clickZoomOut, 0, 14},  {80, 95, &Corvisk::clickRight, 84, 99},
    };
    // Each of series 0's values equals its index 0..12, so cell (1, 1) equals the window's begin
    // whenever the begin is at most 12.
    c->SetSeries(0, Arg::doubles(std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    for (const Case& k : cases) {
        window(k.b, k.e);
        (c.get()->*k.click)();
        EXPECT_EQ(area(), std::make_pair(k.nb, k.ne)) << k.b << ".." << k.e;
        EXPECT_EQ(gra().rowCount(), k.ne - k.nb + 1);
        const vb::Date first = c->DateAfterSteps(c->dtBeginDate(), k.nb);
        const QStringList names{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
        // The first label is checked only when the first date is not a holiday, because a
        // holiday's name replaces the date.
        if (c->holiday().isHoliday(std::floor(first)).isEmpty()) {
            EXPECT_EQ(label(1), vb::FormatDate(first, "dd.mm.yy") + " " +
                                    names.value(vb::Weekday(first, vb::vbMonday) - 1))
                << k.nb;
        }
        if (k.nb <= 12) {
            EXPECT_EQ(gra().cellValue(1, 1), k.nb);
        }
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(CorviskCore, ButtonStatesFollowTheWindow) {
    // A two-point window disables zoom in. A window at the first point disables left, one at the
    // last point disables right, and the full window disables zoom out.
    window(0, 1);
    EXPECT_FALSE(c->cmdZoomIn()->isEnabled());
    EXPECT_FALSE(c->cmdLeft()->isEnabled());
    EXPECT_TRUE(c->cmdRight()->isEnabled());
    EXPECT_TRUE(c->cmdZoomOut()->isEnabled());
    window(98, 99);
    EXPECT_TRUE(c->cmdLeft()->isEnabled());
    EXPECT_FALSE(c->cmdRight()->isEnabled());
    window(0, 99);
    EXPECT_FALSE(c->cmdZoomOut()->isEnabled());
    EXPECT_TRUE(c->cmdZoomIn()->isEnabled());
}

TEST_F(CorviskCore, AreaWritesAreChecked) {
    const QString begin = "Error in Corvisk.Public Property Let lAreaBegin(vData As Long)";
    const QString end = "Error in Corvisk.Public Property Let lAreaEnd(vData As Long)";
    // A begin of 98 is accepted, since the end is 99. A begin of 99 would leave a single point and
    // is refused.
    c->setLAreaBegin(98);
    EXPECT_EQ(area(), std::make_pair(98, 99));
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(changed.contains("lAreaBegin"));
    c->setLAreaBegin(99);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(lastBox().title, begin);
    EXPECT_EQ(lastBox().prompt, "The begin of the area, that is to be displayed" + kCrLf +
                                    "in Corvisk, is beyond the last date," + kCrLf +
                                    "that is determined to be displayed." + kCrLf +
                                    "The attribute therefore will not be changed.");
    c->setLAreaBegin(-1);
    // A negative begin gets its own third line in the prompt.
    EXPECT_EQ(lastBox().prompt.split(kCrLf).value(2), "Do not state lAreaBegin as a negative value.");
    c->setLAreaEnd(98);
    EXPECT_EQ(lastBox().title, end);
    EXPECT_EQ(lastBox().prompt, "The end of the area, that is to be displayed" + kCrLf +
                                    "would cause less than two dates to be displayed." + kCrLf +
                                    "The attribute therefore will not be changed.");
    // On an ordinal axis the messages say "value" instead of "date", and an end of 100 lies past
    // the last point, 99.
    c->setBTimeAxle(false);
    c->setLAreaEnd(100);
    EXPECT_EQ(lastBox().prompt, "The end of the area, that is to be displayed" + kCrLf +
                                    "in Corvisk, is beyond the last value," + kCrLf +
                                    "that is determined to be displayed," + kCrLf +
                                    "The attribute therefore will not be changed.");
    c->setLAreaBegin(99);
    EXPECT_EQ(lastBox().prompt.split(kCrLf).value(1), "in Corvisk, is beyond the last value,");
    c->setLAreaEnd(98);
    EXPECT_EQ(lastBox().prompt.split(kCrLf).value(1), "would cause less than two values to be displayed.");
    // Six refusals in all, and the window stays 98..99.
    EXPECT_EQ(rec.boxes.size(), 6u);
    EXPECT_EQ(area(), std::make_pair(98, 99));
}

// ---- Function to series -------------------------------------------------------------------

TEST_F(CorviskCore, FunctionToSeriesInterpolatesAtWholeX) {
    using V = std::vector<double>;
    struct Case {
        std::vector<std::vector<double>> points;
        V expected;
    };
    // The tables are read as lines through their points, giving one value per whole x from the
    // lowest to the highest. For example, (0.5, 1), (2, 4) and (3.5, 7) lie on y = 2x and give
    // five values for x = 0..4. Likewise (-2, 4), (0, 0) gives 4, 2, 0 for x = -2..0.
    const std::vector<Case> cases = {
        {{{0.5, 1}, {2, 4}, {3.5, 7}}, {0, 2, 4, 6, 8}},
        {{{0, 3}, {1, -1}, {2, 5}}, {3, -1, 5}},
        // Two points fill the whole series.
        {{{0, 0}, {4, 8}}, {0, 2, 4, 6, 8}},
        {{{0.5, 1}, {2.5, 5}}, {0, 2, 4, 6}},
        // Points closer than one unit share a position and never write past the end.
        {{{0, 0}, {1.4, 1.4}, {1.6, 1.6}, {3, 3}}, {0, 1, 2, 3}},
        {{{0, 0}, {0.2, 1}, {0.4, 2}, {0.6, 3}, {1, 4}}, {0, 4}},
        // A falling table is read in reverse.
        {{{2, 5}, {1, -1}, {0, 3}}, {3, -1, 5}},
        {{{-2, 4}, {0, 0}}, {4, 2, 0}},
    };
    for (const Case& k : cases) {
        const auto r = c->adFunction2Series(Arg::table(k.points, 3));
        // has_value() is false exactly when the control refuses the table with a box.
        ASSERT_TRUE(r.has_value());
        ASSERT_EQ(r->size(), k.expected.size()) << k.points.size();
        for (size_t i = 0; i < k.expected.size(); ++i)
            EXPECT_NEAR((*r)[i], k.expected[i], 1e-12) << i;
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(CorviskCore, FunctionToSeriesRefusals) {
    const QString decl = "Public Function adFunction2Series(adFunction As Variant) As Variant";
    const QString both = "All array elements must either increase or decrease the x value" + kCrLf +
                         "by every step of the according index." + kCrLf +
                         "The method therefore will not be executed.";
    // Bounds of 1 to 0 give a table with no points at all.
    Arg empty = Arg::table({});
    empty.bounds[0] = {1, 0};
    struct Case {
        Arg arg;
        QString title, text;
    };
    const std::vector<Case> cases = {
        {Arg::doubles({1, 2, 3}), "Error in " + decl,
         "The Array has not the correct number of dimensions." + kCrLf +
             "The method therefore could not be executed."},
        {Arg::of(3.0), "Error in Math." + decl + ":",
         "An Array argument was expected but no Array could be found." + kCrLf +
             "The Method or Attribut therefore could not be executed."},
        {Arg::table({{0, 1, 2}, {1, 2, 3}}), "Error in Corvisk." + decl,
         "The number of elements of the second dimension" + kCrLf +
             "of the parameter adFunction is unequal to two," + kCrLf +
             "so the x and y values are not represented clearly. " + kCrLf +
             "Use only two array elements in the second dimension." + kCrLf +
             "The method therefore will not be executed."},
        {Arg::table({{1, 0}, {1, 1}, {2, 2}}), "Error in Corvisk." + decl,
         "Do not state two points with the same" + kCrLf + "x-value in the parameter adFunction." + kCrLf +
             both},
        {Arg::table({{1, 0}, {3, 1}, {2, 2}, {4, 3}}), "Error in Corvisk." + decl,
         "Please sort the array of the parameter adFunction first." + kCrLf + both},
        {empty, "Error in Corvisk." + decl,
         "The number of function points handed over with" + kCrLf +
             "the parameter adFunction is less than 1." + kCrLf + "Use a greater amount of array elements." +
             kCrLf + "The method therefore will not be executed."},
    };
    for (const Case& k : cases) {
        rec.boxes.clear();
        EXPECT_FALSE(c->adFunction2Series(k.arg).has_value());
        ASSERT_EQ(rec.boxes.size(), 1u) << k.text.toStdString();
        EXPECT_EQ(lastBox().title, k.title);
        EXPECT_EQ(lastBox().prompt, k.text);
    }
    // A four-dimensional array with one element, which exceeds the three dimensions the shared
    // check allows.
    Arg four;
    four.kind = Arg::Array;
    four.bounds = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    four.elements = {1.0};
    rec.boxes.clear();
    EXPECT_FALSE(c->adFunction2Series(four).has_value());
    EXPECT_EQ(lastBox().prompt, "The Array has more than 3 dimensions." + kCrLf +
                                    "The method therefore could not be executed.");

    // Texts that read as infinite are not numbers; a range no array can hold raises.
    rec.boxes.clear();
    Arg inf = Arg::table({{0, 1}, {1, 2}});
    // The text "inf" is refused as not numeric, even though it reads as infinity.
    inf.elements[1] = QString("inf");
    EXPECT_FALSE(c->adFunction2Series(inf).has_value());
    EXPECT_EQ(lastBox().prompt.split(kCrLf).value(0), "An Element of the Array is not numeric.");
    // The most Doubles a block of the platform's memory holds is 8388608.
    for (const auto& [to, number] : {std::pair{1e12, int(vb::errOverflow)},
                                     {6e7, int(vb::errOutOfMemory)},
                                     {8388608.0, int(vb::errOutOfMemory)}}) {
        try {
            // x from 0 to the given end needs end + 1 values. An end of 1e12 overflows, while 6e7
            // and 8388608 need more than 8388608 Doubles and run out of memory.
            c->adFunction2Series(Arg::table({{0, 0}, {to, 1}}));
            ADD_FAILURE() << "no error for " << to;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), number);
        }
    }
    // An end of 8388607 needs exactly 8388608 values, the largest count that still fits.
    const auto most = c->adFunction2Series(Arg::table({{0, 0}, {8388607.0, 1}}));
    ASSERT_TRUE(most.has_value());
    EXPECT_EQ(most->size(), 8388608u);
}

// ---- Statistics lines -----------------------------------------------------------------------

TEST_F(CorviskCore, InfoLinesSetFlagBitsAndAreDrawn) {
    const QString title =
        "Error in Corvisk.DetermineInfoLine(lIndex As Long, lTypeOfLine As enumCHStats, bShow As Boolean)";
    const QString badType = "The value used for the parameter lTypeOfLine is invalid." + kCrLf +
                            "Use one of the values 1,2,4,8,16 or  a sum of 1,2,4,8 instead." + kCrLf +
                            "The method therefore will not be executed.";
    // 17 and 0 are not valid types. The type is checked before the index, so index 10 with type 17
    // gets the type message, and only a valid type 4 reaches the index message.
    c->DetermineInfoLine(0, 17, true);
    c->DetermineInfoLine(0, 0, true);
    c->DetermineInfoLine(10, 17, true);
    c->DetermineInfoLine(10, 4, true);
    ASSERT_EQ(rec.boxes.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rec.boxes[static_cast<size_t>(i)].title, title);
        EXPECT_EQ(rec.boxes[static_cast<size_t>(i)].prompt, badType);
    }
    EXPECT_EQ(rec.boxes[3].prompt, "The value used for the parameter lIndex is invalid." + kCrLf +
                                       "Use a value from 0 to 9 instead." + kCrLf +
                                       "The method therefore will not be executed.");

    c->SetSeries(2, Arg::doubles({1, 3, 2, 6}));
    // The count is shrunk to 4 points, so the statistics cover the values 1, 3, 2 and 6.
    c->setLNumberValues(4);
    c->DetermineInfoLine(2, VtChStatsMinimum + VtChStatsMaximum, true);
    c->DetermineInfoLine(2, VtChStatsMean, true);
    c->DetermineInfoLine(2, VtChStatsRegression, true);
    // Each kind of line sets its own bit in column 3's flags. statTableEntry(3) gives 2, the
    // series drawn in column 3.
    EXPECT_EQ(gra().statFlags(3), 1 + 2 + 4 + 16);
    EXPECT_EQ(c->statTableEntry(3), 2);
    // Switching the maximum off clears only its bit, 2.
    c->DetermineInfoLine(2, VtChStatsMaximum, false);
    EXPECT_EQ(gra().statFlags(3), 1 + 4 + 16);
    c->DetermineInfoLine(2, VtChStatsStddev, true);
    EXPECT_EQ(rec.boxes.size(), 4u);

    const auto lines = gra().statLines();
    auto find = [&](int kind) {
        std::vector<chart::StatLine> r;
        for (const auto& l : lines)
            if (l.series == 3 && l.kind == kind)
                r.push_back(l);
        return r;
    };
    ASSERT_EQ(find(VtChStatsMinimum).size(), 1u);
    EXPECT_EQ(find(VtChStatsMinimum)[0].line.y1(), 1);
    EXPECT_TRUE(find(VtChStatsMaximum).empty());
    // The mean of 1, 3, 2 and 6 is 12 / 4 = 3.
    EXPECT_DOUBLE_EQ(find(VtChStatsMean)[0].line.y1(), 3);
    const auto sd = find(VtChStatsStddev);
    ASSERT_EQ(sd.size(), 2u);
    // The squared deviations from 3 are 4, 0, 1 and 9, which sum to 14. Dividing by n - 1 = 3 and
    // taking the root gives the spread, drawn as two lines around the mean.
    EXPECT_NEAR(sd[0].line.y1() - 3, std::sqrt(14.0 / 3.0), 1e-9);
    // Regression of 1, 3, 2, 6 over x = 0..3: y = 0.9 + 1.4 x.
    const auto reg = find(VtChStatsRegression);
    ASSERT_EQ(reg.size(), 1u);
    // The x mean is 1.5 and the y mean is 3. Sxy = 7 and Sxx = 5, so the slope is 1.4 and the
    // intercept is 3 - 1.4 * 1.5 = 0.9.
    EXPECT_NEAR(reg[0].line.y1(), 0.9, 1e-9);
    EXPECT_NEAR(reg[0].line.y2(), 0.9 + 1.4 * 3, 1e-9);
    EXPECT_EQ(reg[0].line.x2(), 3);

    // Series 1 draws with its own styles; a hidden series draws no lines.
    c->SetSeries(0, Arg::doubles({2, 2}));
    c->DetermineInfoLine(0, VtChStatsMean, true);
    bool found = false;
    for (const auto& l : gra().statLines())
        if (l.series == 1 && l.kind == VtChStatsMean)
            found = l.penStyle == 5;
    EXPECT_TRUE(found);
    // Hiding series 2 removes every statistics line of column 3.
    c->SelectSeries(2, false);
    for (const auto& l : gra().statLines())
        EXPECT_NE(l.series, 3);
}

// ---- Pictures and printing -----------------------------------------------------------------

TEST_F(CorviskCore, CaptureGivesThePixelsOfTheChart) {
    c->SetSeries(1, Arg::doubles({0, 10, 0, 10, 0, 10}));
    c->setLNumberValues(6);
    // The captured picture has the control's size in pixels. Its width is given in hundredths of a
    // millimetre: 600 pixels at 96 per inch is 6.25 inches, or 15875.
    const auto pic = c->BMPFromInquiredGraphs();
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->image().size(), c->size());
    EXPECT_EQ(pic->type(), 1);
    EXPECT_EQ(pic->width(), capture::pixelsToHimetric(600));
    EXPECT_EQ(pic->width(), 15875);
    // The red pen of series 2 (192, 0, 0) is on the picture inside the chart's area.
    const QImage img = pic->image();
    int red = 0;
    const QRect chartArea = c->chart()->geometry();
    for (int y = chartArea.top(); y <= chartArea.bottom(); ++y)
        for (int x = chartArea.left(); x <= chartArea.right(); ++x) {
            const QColor px = img.pixelColor(x, y);
            // A pixel counts as red when its red channel is above 150 and its green and blue are
            // below 60.
            red += px.red() > 150 && px.green() < 60 && px.blue() < 60;
        }
    EXPECT_GT(red, 50);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(CorviskCore, CaptureWindowChecksAndKeepsTheSizeAskedFor) {
    const QString title =
        "Error in Corvisk.Public Function CaptureWindow(ByVal hWndSrc As Long, ByVal client As "
        "Boolean, ByVal LeftSrc As Long, ByVal TopSrc As Long, ByVal WidthSrc As Long, ByVal "
        "HeightSrc As Long) As Picture";
    struct Case {
        int l, t, w, h;
        QString first;
    };
    // The checks allow up to one pixel beyond the window. A width of 602 on a 600-pixel window is
    // refused, while 601 passes further down. A left of 601 or a top of 401 is refused.
    const std::vector<Case> cases = {
        {0, 0, 0, 10, "The Parameter WidthSrc is 0, negative or greater than"},
        {0, 0, 602, 10, "The Parameter WidthSrc is 0, negative or greater than"},
        {0, 0, 10, -1, "The Parameter HeightSrc is 0, negative or greater than"},
        {601, 0, 10, 10, "The Parameter LeftSrc is greater than"},
        {0, 401, 10, 10, "The Parameter TopSrc is greater than"},
    };
    for (const Case& k : cases) {
        rec.boxes.clear();
        EXPECT_FALSE(c->CaptureWindow(c.get(), true, k.l, k.t, k.w, k.h));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(lastBox().title, title);
        EXPECT_EQ(lastBox().prompt.split(kCrLf).value(0), k.first);
        // Each prompt's third line is the fixed closing sentence.
        EXPECT_EQ(lastBox().prompt.split(kCrLf).value(2), "The function therefore will not be executed.");
    }
    rec.boxes.clear();
    // The picture has the size asked for; what lies off the window is black.
    const QImage whole = c->CaptureWindow(c.get(), false, 0, 0, 600, 400)->image();
    ASSERT_EQ(whole.size(), QSize(600, 400));
    auto pic = c->CaptureWindow(c.get(), false, 0, 0, 601, 401);
    ASSERT_TRUE(pic);
    ASSERT_EQ(pic->image().size(), QSize(601, 401)) << "one pixel beyond the window passes the checks";
    EXPECT_EQ(pic->image().pixel(600, 200), qRgb(0, 0, 0));
    EXPECT_EQ(pic->image().pixel(300, 400), qRgb(0, 0, 0));
    EXPECT_EQ(pic->image().copy(0, 0, 600, 400), whole);
    // A left of -10 places the window's columns 0..19 at picture columns 10..29. A top of 390
    // places the window's last ten rows at picture rows 0..9. Everything else in the picture is
    // black.
    pic = c->CaptureWindow(c.get(), true, -10, 390, 30, 20);
    ASSERT_TRUE(pic);
    ASSERT_EQ(pic->image().size(), QSize(30, 20));
    EXPECT_EQ(pic->image().copy(10, 0, 20, 10), whole.copy(0, 390, 20, 10));
    for (const QPoint p : {QPoint(0, 0), QPoint(9, 5), QPoint(15, 10), QPoint(29, 19)})
        EXPECT_EQ(pic->image().pixel(p), qRgb(0, 0, 0)) << p.x() << ", " << p.y();
    EXPECT_TRUE(rec.boxes.empty());
    // A rectangle that lies wholly off the window gives no picture and says so, a
    // negative left as well as one at the window's right edge.
    struct Off {
        int l, t, w, h;
    };
    for (const Off& o :
         {Off{600, 0, 1, 1}, Off{0, 400, 5, 1}, Off{-5, 0, 5, 1}, Off{-40, 10, 20, 5}, Off{0, -3, 10, 3}}) {
        rec.boxes.clear();
        EXPECT_FALSE(c->CaptureWindow(c.get(), true, o.l, o.t, o.w, o.h));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(lastBox().title, title);
        EXPECT_EQ(lastBox().prompt, "The rectangle stated by LeftSrc, TopSrc, WidthSrc and HeightSrc" +
                                        kCrLf + "lies wholly outside the source window." + kCrLf +
                                        "The function therefore will not be executed.")
            << o.l << ", " << o.t;
    }
    // No window: an empty rectangle, then the handle message.
    rec.boxes.clear();
    // With no window, the width of 5 already fails the first check. Only a 1 x 1 rectangle gets as
    // far as the handle check.
    EXPECT_FALSE(c->CaptureWindow(nullptr, true, 0, 0, 5, 1));
    EXPECT_EQ(lastBox().prompt.split(kCrLf).value(0),
              "The Parameter WidthSrc is 0, negative or greater than");
    EXPECT_FALSE(c->CaptureWindow(nullptr, true, 0, 0, 1, 1));
    EXPECT_EQ(lastBox().prompt, "You stated an invalid value for hWndSrc." + kCrLf +
                                    "The function therefore will not be executed.");
}

TEST_F(CorviskCore, PrintFitsThePictureAndRestoresThePrinter) {
    QTemporaryDir dir;
    // PdfPrinters offers the two named printers and records each job as a PDF file in the
    // temporary directory.
    capture::PdfPrinters printers({"Office", "Plotter"}, dir.path());
    capture::currentPrinter() = {"Office", capture::OrientationPortrait};

    auto wide = std::make_shared<capture::Picture>(QImage(400, 100, QImage::Format_RGB32));
    // A 400 x 100 picture is wider than tall, so it prints in landscape at the full page width.
    // Its height is a quarter of that width, keeping the picture's 4 : 1 shape.
    c->PrintPictureToFitPage(wide, "Plotter");
    ASSERT_EQ(printers.jobs.size(), 1u);
    const auto& job = printers.jobs[0];
    EXPECT_EQ(job.printer, "Plotter");
    EXPECT_EQ(job.orientation, capture::OrientationLandscape);
    EXPECT_TRUE(job.ended);
    EXPECT_GT(job.pageTwips.width(), job.pageTwips.height());
    ASSERT_EQ(job.pictures.size(), 1u);
    EXPECT_EQ(job.pictures[0].topLeft(), QPointF(0, 0));
    EXPECT_NEAR(job.pictures[0].width(), job.pageTwips.width(), 0.5);
    EXPECT_NEAR(job.pictures[0].height(), job.pageTwips.width() / 4, 0.5);
    // The current printer and its orientation are restored after the job.
    EXPECT_EQ(capture::currentPrinter().deviceName, "Office");
    EXPECT_EQ(capture::currentPrinter().orientation, capture::OrientationPortrait);
    QFile pdf(job.file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // One A4 page in landscape (842 x 595 points) with the picture on it.
    EXPECT_EQ(bytes.count("/Type /Page\n"), 1);
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 842.000000 595.000000]"));
    EXPECT_TRUE(bytes.contains("/Subtype /Image"));

    // A tall picture on the default printer: portrait, filling the page height.
    auto tall = std::make_shared<capture::Picture>(QImage(100, 400, QImage::Format_RGB32));
    // A 100 x 400 picture on the default printer prints in portrait at the full page height.
    c->PrintPictureToFitPage(tall);
    ASSERT_EQ(printers.jobs.size(), 2u);
    EXPECT_EQ(printers.jobs[1].printer, "Office");
    EXPECT_EQ(printers.jobs[1].orientation, capture::OrientationPortrait);
    EXPECT_NEAR(printers.jobs[1].pictures[0].height(), printers.jobs[1].pageTwips.height(), 0.5);
    EXPECT_TRUE(rec.boxes.empty());

    // The title's quote marks are the typographic closing quote, U+201D, on both sides, so the
    // title is built from UTF-8 to match exactly.
    const QString title =
        QString::fromUtf8("Error in Corvisk.Public Sub PrintPictureToFitPage(Pic As Picture, "
                          "Optional sPrinterName As String = \u201Ddefault\u201D)");
    // An unknown printer and a null picture are each refused with one box. No job is added, and
    // the printer settings stay as they were.
    c->PrintPictureToFitPage(wide, "Nobody");
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(lastBox().title, title);
    EXPECT_EQ(lastBox().prompt, "The parameter value for sPrinterName is invalid." + kCrLf +
                                    "The method therefore will not be executed.");
    c->PrintPictureToFitPage(nullptr, "Plotter");
    EXPECT_EQ(lastBox().prompt, "The parameter pic handed over is invalid." + kCrLf +
                                    "The method therefore will not be executed.");
    EXPECT_EQ(printers.jobs.size(), 2u);
    EXPECT_EQ(capture::currentPrinter().deviceName, "Office");
    EXPECT_EQ(capture::currentPrinter().orientation, capture::OrientationPortrait);
}

// ---- Property bag --------------------------------------------------------------------------

TEST_F(CorviskCore, PropertyBagRoundTrip) {
    c->TimeStep(0, 2, 0);
    c->setBGerman(true);
    c->setBitShowWeekdays(SWMondayToFriday);
    c->setBLegend(false);
    c->setLNumberValues(30);
    c->setLAreaBegin(5);
    c->setLAreaEnd(20);
    QMap<QString, QVariant> stored;
    PropertyBag bag;
    // The writer stores only values that differ from their defaults. That is why bNavigation,
    // still true, is absent, while lMonths is stored as 2.
    bag.write = [&](const QString& k, const QVariant& v, const QVariant& def) {
        if (v != def)
            stored[k] = v;
    };
    bag.read = [&](const QString& k, const QVariant& def) { return stored.value(k, def); };
    c->writeProperties(bag);
    EXPECT_FALSE(stored.contains("bNavigation"));
    EXPECT_EQ(stored.value("lMonths").toInt(), 2);

    Corvisk d;
    // Reading the bag and calling firstShow restores the same state on a control built without a
    // host. The window 5..20 gives 16 rows.
    d.readProperties(bag);
    d.firstShow();
    EXPECT_TRUE(d.bGerman());
    EXPECT_TRUE(d.bTimeAxle());
    EXPECT_EQ(d.intervalLetter(), "m");
    EXPECT_EQ(d.stepWidth(), 2);
    EXPECT_EQ(d.lNumberValues(), 30);
    EXPECT_EQ(d.lAreaBegin(), 5);
    EXPECT_EQ(d.lAreaEnd(), 20);
    EXPECT_EQ(d.bitShowWeekdays(), SWMondayToFriday);
    EXPECT_FALSE(d.bLegend());
    EXPECT_TRUE(d.bNavigation());
    EXPECT_DOUBLE_EQ(d.dtBeginDate(), c->dtBeginDate());
    EXPECT_DOUBLE_EQ(d.dtEndDate(), c->dtEndDate());
    EXPECT_EQ(d.chart()->rowCount(), 16);
    EXPECT_EQ(d.chart()->rowLabels().value(0), c->chart()->rowLabels().value(0));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(CorviskCore, BagWithOnlyTheDatesKeepsTheDefaults) {
    // The end date in this bag would give 20 points, yet the count, 100 by default, decides the
    // end date instead.
    QMap<QString, QVariant> stored{{"dtBeginDate", D(2025, 1, 1)}, {"dtEndDate", D(2025, 1, 20)}};
    PropertyBag bag;
    bag.read = [&](const QString& k, const QVariant& def) { return stored.value(k, def); };
    Corvisk d;
    d.readProperties(bag);
    d.firstShow();
    EXPECT_EQ(d.intervalLetter(), "d");
    EXPECT_EQ(d.stepWidth(), 1);
    // The number of points (default 100) decides the end date.
    EXPECT_EQ(d.lNumberValues(), 100);
    EXPECT_EQ(d.dtEndDate(), D(2025, 1, 1) + 99);
    EXPECT_EQ(d.bitShowWeekdays(), SWAll);
    EXPECT_FALSE(d.bGerman());
    EXPECT_TRUE(d.bLegend());
    // 1 January 2025 is a holiday, so the first label is its name.
    EXPECT_EQ(d.chart()->rowLabels().value(0), "New Year's ");
    EXPECT_TRUE(rec.boxes.empty());

    // Values no write of the control produces fall back to the defaults.
    stored = {{"lDays", 0}, {"bitShowWeekdays", 0}, {"lNumberValues", 1}};
    Corvisk e;
    e.readProperties(bag);
    e.firstShow();
    EXPECT_EQ(e.lDays(), 1);
    EXPECT_EQ(e.bitShowWeekdays(), SWAll);
    EXPECT_EQ(e.lNumberValues(), 100);
    EXPECT_TRUE(rec.boxes.empty());
}

} // namespace
