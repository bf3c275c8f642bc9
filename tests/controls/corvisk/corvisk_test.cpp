// Corvisk as a host has it: created by program identifier through the registry,
// called by dispatch identifier (through the typed proxy and raw Invoke), checked
// against the chart's read-back model, its type information and its property bag.
#include "controls/corvisk/CorviskProxy.h"
#include "controls/support/holiday/HolidayProxy.h"
#include "platform/capture/picturedisp.h"
#include "platform/capture/printers.h"
#include "platform/chart/linechart.h"
#include "platform/com/registry.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"
#include "platform/win/window.h"

#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace corvisk;
using vb::Variant;

namespace {

// Prompts are split on this separator so that a test can compare one line of a multi-line message,
// for example the third line for a refused lAreaBegin.
const QString kCrLf = QStringLiteral("\r\n");
// Gives a date at midnight. The fixed clock adds 0.5 to get noon, which is why the default begin
// and end dates below end in .5.
vb::Date D(int y, int m, int d) {
    return vb::DateSerial(y, m, d);
}

// Builds a one-dimensional Double array with bounds lower to lower + n - 1. For example, eight
// values with lower 1 get bounds 1 to 8. The window test shows that the first element still lands
// on point 0 whatever the lower bound is.
Variant doubles(std::vector<double> v, int lower = 0) {
    vb::VariantArray a(vb::vbDouble, {{lower, lower + static_cast<int>(v.size()) - 1}});
    for (size_t i = 0; i < v.size(); ++i)
        a.set({lower + static_cast<int>(i)}, v[i]);
    return Variant(std::move(a));
}

// Each test gets a new control, created by program identifier inside a shown 800 x 600 host. The
// clock is pinned, so date defaults and labels do not depend on the day the suite runs.
class CorviskHost : public ::testing::Test {
protected:
    void SetUp() override {
        // The control's default dtBeginDate is this instant. A new placement therefore starts at
        // 24.12.24, a Tuesday, two days before Christmas.
        vb::SetFixedNow(D(2024, 12, 24) + 0.5); // Tuesday noon
        host.resize(800, 600);
        host.show();
        // The site is the host's handle for raw Invoke, GetIDsOfNames, Save and changedProperties.
        // The typed proxy is built on top of it.
        site = com::CreateControl(kProgId, &host);
        site->widget()->resize(600, 400);
        cv = CorviskProxy(site);
    }
    // The proxy built from the site is released first, then the site. The fixed clock is cleared
    // so that it cannot leak into later tests.
    void TearDown() override {
        cv.reset();
        site.reset();
        vb::ClearFixedNow();
    }
    // Finds the chart by its object name and throws if it is missing or is not a LineChart, so a
    // broken layout fails the test instead of dereferencing null.
    chart::LineChart& gra() const {
        auto* g = dynamic_cast<chart::LineChart*>(site->widget()->findChild<QWidget*>("gra"));
        if (!g)
            throw std::runtime_error("no chart");
        return *g;
    }
    // Returns null when no child of that type and name exists; the tests dereference the result
    // directly.
    template <typename T> T* child(const QString& name) const { return site->widget()->findChild<T*>(name); }
    // Rows here are 1-based and rowLabels is 0-based. A row past the end gives an empty string
    // through QStringList::value instead of failing.
    QString label(int row) const { return gra().rowLabels().value(row - 1); }
    // Calls by dispatch id without the proxy, so the argument list can leave out optional or even
    // required parameters.
    Variant invoke(com::DispId id, com::InvokeKind kind, com::Args args = {}) {
        return site->Invoke(id, kind, args);
    }

    // Collects the message boxes the control raises, each with a title and a prompt. An empty list
    // means that no error was reported.
    ui::Recorder rec;
    QWidget host;
    std::shared_ptr<com::ControlSite> site;
    CorviskProxy cv;
};

TEST_F(CorviskHost, TypeInformationIsPublished) {
    const com::TypeLibrary& lib = com::LoadTypeLibrary(kProgId);
    EXPECT_EQ(lib.name, "Marvendi_Corvisk");
    ASSERT_TRUE(lib.cls("Corvisk"));
    const com::InterfaceInfo* itf = lib.interface("_Corvisk");
    ASSERT_TRUE(itf);
    const com::InterfaceInfo* events = lib.interface("__Corvisk");
    ASSERT_TRUE(events);
    // The event interface is published but declares no events.
    EXPECT_TRUE(events->members.empty());

    struct Entry {
        const char* name;
        com::DispId id;
    };
    // Expected member names, in the order the interface lists them, with the dispatch id the site
    // must return for each name.
    const std::vector<Entry> order = {{"adFunction2Series", 0x6003000D},
                                      {"bLegend", 0x6803000C},
                                      {"bNavigation", 0x6803000B},
                                      {"bitShowWeekdays", 0x6803000A},
                                      {"lAreaBegin", 0x68030009},
                                      {"lAreaEnd", 0x68030008},
                                      {"lDays", 0x68030007},
                                      {"lMonths", 0x68030006},
                                      {"lYears", 0x68030005},
                                      {"TimeStep", 0x60030010},
                                      {"bGerman", 0x68030004},
                                      {"lNumberValues", 0x68030003},
                                      {"SetSeries", 0x60030011},
                                      {"bTimeAxle", 0x68030002},
                                      {"dtBeginDate", 0x68030001},
                                      {"dtEndDate", 0x68030000},
                                      {"SelectSeries", 0x60030017},
                                      {"abGetSelectedSeries", 0x60030018},
                                      {"DetermineInfoLine", 0x60030019},
                                      {"BMPFromInquiredGraphs", 0x6003001A},
                                      {"PrintPictureToFitPage", 0x6003001B},
                                      {"CaptureWindow", 0x6003001C},
                                      {"SetLegendLabel", 0x6003001F},
                                      {"GetLegendLabel", 0x60030020}};
    // A property's get and let entries share one name. Collapsing adjacent repeats turns them into
    // one entry, so Get bLegend followed by Let bLegend counts once. Repeats that are not adjacent
    // would count twice and fail the size check.
    std::vector<QString> names;
    for (const auto& m : itf->members)
        if (names.empty() || names.back() != m.name)
            names.push_back(m.name);
    ASSERT_EQ(names.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(names[i], order[i].name);
        EXPECT_EQ(site->GetIDsOfNames(order[i].name), order[i].id) << order[i].name;
    }
    // Read-only properties have no writing entry; the others share their help string.
    EXPECT_FALSE(itf->find(0x68030007, com::MemberKind::PropertyLet));
    EXPECT_EQ(itf->find(0x68030003, com::MemberKind::PropertyGet)->help,
              itf->find(0x68030003, com::MemberKind::PropertyLet)->help);
    // The help text is compared exactly, including its embedded CRLF, the doubled space and the
    // trailing blanks.
    EXPECT_EQ(
        itf->find(0x68030003, com::MemberKind::PropertyGet)->help,
        "The attribute states the maximal number of values a series within Corvisk can have. This number is "
        "the number of x values the x-axle is defined for.\r\nThis attribute is not changed by other "
        "settings. The exception is dtEndDate.  ");
    EXPECT_EQ(itf->find("PrintPictureToFitPage")->help,
              "The method prints a the picture object as big as possible.");
    EXPECT_EQ(itf->find("lYears")->help,
              "The read only attribute gives back the respective value determined by the method TimeStep.");
    const com::MemberInfo* capture = itf->find("CaptureWindow");
    // CaptureWindow takes six parameters, the first passed by value, and returns a Picture.
    ASSERT_EQ(capture->params.size(), 6u);
    EXPECT_FALSE(capture->params[0].byRef);
    EXPECT_EQ(capture->resultType, "Picture");
    const com::MemberInfo* setSeries = itf->find("SetSeries");
    // SetSeries' third parameter is optional with a default of True. The raw Invoke later relies
    // on this when it passes only two arguments.
    ASSERT_EQ(setSeries->params.size(), 3u);
    EXPECT_TRUE(setSeries->params[2].optional);
    EXPECT_EQ(setSeries->params[2].defaultValue, Variant(true));
    // A dispatch id that falls in a gap of the numbering maps to no member.
    EXPECT_FALSE(itf->find(0x6003000E));

    const com::EnumInfo* weekdays = lib.enumeration("enumShowWeekdays");
    ASSERT_TRUE(weekdays);
    // Member 7 of the weekday enumeration is 31, the mask for Monday to Friday used by
    // bitShowWeekdays below.
    ASSERT_EQ(weekdays->members.size(), 11u);
    EXPECT_EQ(weekdays->members[7].name, "SWMondayToFriday");
    EXPECT_EQ(weekdays->members[7].value, 31);
    const com::EnumInfo* stats = lib.enumeration("enumCHStats");
    ASSERT_TRUE(stats);
    // The regression line is 16, the same value DetermineInfoLine takes later as a line kind.
    EXPECT_EQ(stats->members[4].name, "VtChStatsRegression");
    EXPECT_EQ(stats->members[4].value, 16);
}

TEST_F(CorviskHost, NewPlacementShowsDatedPointsWithHolidays) {
    // A new placement holds 100 values with the window over all of them, 0 to 99. With one day per
    // point the end date is the begin date plus 99, so 24.12 noon plus 99 gives 99.5.
    EXPECT_EQ(cv.lNumberValues(), 100);
    EXPECT_EQ(cv.lAreaBegin(), 0);
    EXPECT_EQ(cv.lAreaEnd(), 99);
    EXPECT_EQ(cv.dtBeginDate(), D(2024, 12, 24) + 0.5);
    EXPECT_EQ(cv.dtEndDate(), D(2024, 12, 24) + 99.5);
    EXPECT_TRUE(cv.bTimeAxle());
    EXPECT_EQ(cv.lDays(), 1);
    // 127 sets all seven weekday bits, so no day is skipped.
    EXPECT_EQ(cv.bitShowWeekdays(), 127);
    EXPECT_EQ(gra().rowCount(), 100);
    // A plain point shows dd.mm.yy and a two-letter weekday. A holiday shows its name cut to 11
    // characters, so the second point (25.12) shows "Christmas D" and the ninth (1.1.25) shows
    // "New Year's ".
    EXPECT_EQ(label(1), "24.12.24 Tu");
    EXPECT_EQ(label(2), "Christmas D");
    EXPECT_EQ(label(9), "New Year's ");
    // With the window over every value, only zooming in is possible; zooming out and scrolling are
    // disabled.
    EXPECT_TRUE(child<QPushButton>("cmdZoomIn")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdZoomOut")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdLeft")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdRight")->isEnabled());

    // With the Holiday library registered, Corvisk embeds that control beside its own
    // 35 children (chart, four buttons, ten shapes, boxes and labels).
    const auto children = site->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The embedded Holiday control adds one direct child only when either of its program
    // identifiers is registered.
    if (com::Registry::find("Marvendi_Holiday.Holiday") || com::Registry::find("Marvendi_Holiday.uscHoliday"))
        EXPECT_EQ(children.size(), 36);
    else
        EXPECT_EQ(children.size(), 35);

    // German switches the weekday abbreviations, the holiday names and the x-axis title. Point 3
    // (26.12) now shows its own holiday name.
    cv.bGerman(true);
    EXPECT_EQ(label(1), "24.12.24 Di");
    EXPECT_EQ(label(2), "Erster Weih");
    EXPECT_EQ(label(3), "Zweiter Wei");
    EXPECT_EQ(gra().axisTitle(chart::AxisX), "Zeit");
    // 31 keeps only Monday to Friday. After Friday 27.12 the next point is Monday 30.12, because
    // the weekend is skipped.
    cv.bitShowWeekdays(31);
    EXPECT_EQ(label(4), "27.12.24 Fr");
    EXPECT_EQ(label(5), "30.12.24 Mo");
    // A step of one month clears the day step. Point 2 moves from 25.12 to 24.01.25.
    cv.TimeStep(0, 1);
    EXPECT_EQ(cv.lMonths(), 1);
    EXPECT_EQ(cv.lDays(), 0);
    EXPECT_EQ(label(2), "24.01.25 Fr");
    EXPECT_TRUE(rec.boxes.empty());
    // Setters mark the properties they change for the host. TimeStep marks lMonths as well as its
    // own arguments.
    EXPECT_TRUE(site->changedProperties().contains("bGerman"));
    EXPECT_TRUE(site->changedProperties().contains("lMonths"));
}

// A day or month axis that spans years, labelled through the embedded Holiday control:
// each label is the one a Holiday control of its own gives when asked for every date's
// holiday and weekday, in either language and with hidden weekdays.
TEST_F(CorviskHost, TimeAxisLabelsAreThoseTheHolidayControlGives) {
    // Without a registered Holiday control there is nothing to compare the labels with.
    if (!com::Registry::find(HolidayProxy::progId))
        GTEST_SKIP() << "the Holiday control is not registered";
    // A separate Holiday instance supplies the reference holiday names and weekdays.
    const HolidayProxy hd(com::CreateControl(HolidayProxy::progId, &host));
    // Each case fixes a language, a step of days or months, a weekday mask and a point count large
    // enough to span years.
    struct Case {
        const char* what;
        bool german;
        int days, months;
        int weekdays, count;
    } cases[] = {
        {"every day", false, 1, 0, 127, 3000},
        {"German working days", true, 1, 0, 31, 3000},
        {"weekends", false, 1, 0, 96, 1500},
        {"German months", true, 0, 1, 127, 400},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        cv.bGerman(t.german);
        cv.TimeStep(t.days, t.months);
        cv.bitShowWeekdays(t.weekdays);
        // The first point on a shown day: the window's dates are those of the walk.
        cv.dtBeginDate(t.weekdays == 96 ? D(2024, 12, 28) : D(2024, 12, 24));
        // The count is set before the window, so that lAreaEnd = count - 1 is in range when it is
        // assigned.
        cv.lNumberValues(t.count);
        cv.lAreaBegin(0);
        cv.lAreaEnd(t.count - 1);
        // The streamed prompt is built only when the assertion fails, so front() is never called
        // on an empty list.
        ASSERT_TRUE(rec.boxes.empty()) << rec.boxes.front().prompt.toStdString();

        // Selects the Holiday control's language: 1 for the German cases, 2 otherwise, matching
        // the weekday-name lists chosen below.
        hd.lState(t.german ? 1 : 2);
        const QStringList names = t.german ? QStringList{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}
                                           : QStringList{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
        QStringList expected;
        vb::Date d = cv.dtBeginDate();
        for (int row = 0; row < t.count; ++row) {
            const QString name = hd.sIsHoliday(d);
            // lWhichWeekday is 1 for Monday, because it indexes lists that start with Mo. A
            // holiday name replaces the date and weekday and is cut to 11 characters, as the
            // control's labels are.
            expected << (name.isEmpty()
                             ? vb::FormatDate(d, "dd.mm.yy") + " " + names.value(hd.lWhichWeekday(d) - 1)
                             : name.left(11));
            // DateSerial carries a month past 12 into the next year. For example, 24.12.24 plus
            // one month is DateSerial(2024, 13, 24), which is 24.01.25.
            if (t.months != 0) {
                d = D(vb::Year(d), vb::Month(d) + t.months, vb::Day(d));
                continue;
            }
            // Days are stepped until a day whose bit (weekday - 1) is set. With mask 96 (bits 5
            // and 6), Saturday 28.12 leads to Sunday 29.12, and then Monday to Friday are skipped
            // to reach Saturday 04.01.
            do
                d += t.days;
            while ((t.weekdays >> (hd.lWhichWeekday(d) - 1) & 1) == 0);
        }
        EXPECT_EQ(gra().rowLabels(), expected);
    }
}

TEST_F(CorviskHost, ShareScreenUse) {
    // As the share screen sets it up: buttons, ordinal axis, 100 values, seven labels.
    cv.bNavigation(true);
    // With the time axis off, points are labelled by their ordinal number and the axis is titled
    // "ordinal value".
    cv.bTimeAxle(false);
    cv.lNumberValues(100);
    // The labels are deliberately out of order and use indices 1 to 7 only, leaving series 0, 8
    // and 9 unloaded.
    const std::vector<std::pair<int, QString>> labels = {
        {4, "broun"}, {2, "yellow"}, {7, "grey"}, {3, "green"}, {5, "orange"}, {1, "red"}, {6, "white"}};
    for (const auto& [i, name] : labels)
        cv.SetLegendLabel(i, name);
    // History values are i * 0.5, so point 10 holds 5.0.
    std::vector<double> history(100);
    for (int i = 0; i < 100; ++i)
        history[static_cast<size_t>(i)] = i * 0.5;
    for (const auto& [i, name] : labels)
        cv.SetSeries(i, doubles(history));
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(cv.GetLegendLabel(4), "broun");
    EXPECT_EQ(child<QLabel>("lbl4")->text(), "broun");
    EXPECT_EQ(label(1), "01");
    EXPECT_EQ(gra().axisTitle(chart::AxisX), "ordinal value");
    // Chart columns are series index + 1. Cell (11, 5) is series 4 at row 11, i.e. point 10, which
    // is 10 * 0.5 = 5.0.
    EXPECT_EQ(gra().cellValue(11, 5), 5.0);
    EXPECT_EQ(gra().cellValue(11, 1), 0.0); // series 0 is never loaded
    // Returns ten flags, 0 to 9, that are true exactly for the loaded series 1 to 7.
    const Variant shown = cv.abGetSelectedSeries();
    ASSERT_TRUE(shown.isArray());
    EXPECT_EQ(shown.array().LBound(), 0);
    EXPECT_EQ(shown.array().UBound(), 9);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(shown.array()(i).toBool(), i >= 1 && i <= 7) << i;

    // Legend indices run from 0 to 9. Index 10 raises a box whose title names the Sub and its
    // signature.
    cv.SetLegendLabel(10, "x");
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title,
              "Error in Corvisk.Public Sub SetLegendLabel(lIndex As Long, sGraphName As String)");
}

// The legend's texts and check boxes fit the boxes the layout gives them, at the
// control's size and at a lower one.
TEST_F(CorviskHost, LegendTextsAndBoxesFitTheirPlaces) {
    // All ten legend entries get a text and a two-point series, so every label and box is visible
    // and laid out.
    for (int i = 0; i < 10; ++i) {
        cv.SetLegendLabel(i, QStringLiteral("Series %1").arg(i + 1));
        cv.SetSeries(i, doubles({1, 2}));
    }
    // The second size is lower and wider, which squeezes the legend vertically.
    for (const QSize size : {QSize(600, 400), QSize(900, 250)}) {
        site->widget()->resize(size);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            const auto* lbl = child<QLabel>(QStringLiteral("lbl%1").arg(i));
            const QFontMetrics fm(lbl->font());
            // Each label's text must fit its width and its font height must fit its height. The
            // check box indicator must lie inside the box.
            EXPECT_LE(fm.horizontalAdvance(lbl->text()), lbl->width());
            EXPECT_LE(fm.height(), lbl->height());
            auto* box = child<QCheckBox>(QStringLiteral("chk%1").arg(i));
            QStyleOptionButton option;
            option.initFrom(box);
            EXPECT_TRUE(box->rect().contains(
                box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)));
        }
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(CorviskHost, WindowAndNavigationThroughTheHost) {
    // The eight values fill points 0 to 7 although the array starts at 1. The window 2 to 5 below
    // therefore shows 4, 1, 5, 9.
    cv.SetSeries(0, doubles({3, 1, 4, 1, 5, 9, 2, 6}, 1));
    cv.lAreaBegin(25);
    cv.lAreaEnd(74);
    // The window 25 to 74 holds 50 rows.
    EXPECT_EQ(gra().rowCount(), 50);
    // Zooming out widens the 50-point window to 80 points, 11 to 90.
    child<QPushButton>("cmdZoomOut")->click();
    EXPECT_EQ(cv.lAreaBegin(), 11);
    EXPECT_EQ(cv.lAreaEnd(), 90);
    // Scrolling left stops at 0 and keeps the width of 80, giving 0 to 79.
    child<QPushButton>("cmdLeft")->click();
    EXPECT_EQ(cv.lAreaBegin(), 0);
    EXPECT_EQ(cv.lAreaEnd(), 79);
    // Zooming in halves 80 points to 40, 20 to 59, keeping the middle of about 39.5.
    child<QPushButton>("cmdZoomIn")->click();
    EXPECT_EQ(cv.lAreaBegin(), 20);
    EXPECT_EQ(cv.lAreaEnd(), 59);
    cv.lAreaBegin(2);
    cv.lAreaEnd(5);
    EXPECT_EQ(gra().rowCount(), 4);
    EXPECT_EQ(gra().columnValues(1), (std::vector<double>{4, 1, 5, 9}));
    // The four-point window 2 to 5 moves to 4 to 7. Its first label is 24.12 plus 4 days, Saturday
    // 28.12.
    child<QPushButton>("cmdRight")->click();
    EXPECT_EQ(cv.lAreaBegin(), 4);
    EXPECT_EQ(cv.lAreaEnd(), 7);
    EXPECT_EQ(gra().columnValues(1), (std::vector<double>{5, 9, 2, 6}));
    EXPECT_EQ(label(1), "28.12.24 Sa");
    EXPECT_TRUE(rec.boxes.empty());

    // A negative begin is refused with a box, and the old value 4 stays.
    cv.lAreaBegin(-1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt.split(kCrLf).value(2), "Do not state lAreaBegin as a negative value.");
    EXPECT_EQ(cv.lAreaBegin(), 4);

    // The user's click on a legend box hides the series.
    child<QCheckBox>("chk0")->click();
    EXPECT_EQ(gra().columnValues(1), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_FALSE(cv.abGetSelectedSeries().array()(0).toBool());
}

TEST_F(CorviskHost, SelectSeriesOutsideTheRangeRaisesToTheCaller) {
    try {
        // An index outside 0 to 9 raises a subscript error to the caller and shows no box.
        cv.SelectSeries(10);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errSubscriptOutOfRange);
    }
    EXPECT_TRUE(rec.boxes.empty());
    // Series 4 was never loaded. The prompt counts legend entries from 1 and so calls it the 5th.
    cv.SelectSeries(4, false);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt.split(kCrLf).value(0), "No series was read in for the 5. legend entry.");
}

TEST_F(CorviskHost, FunctionToSeriesAndSetSeriesByInvoke) {
    // A 1-based table of three (x, y) rows with columns 0 and 1.
    vb::VariantArray table(vb::vbVariant, {{1, 3}, {0, 1}});
    const double pts[3][2] = {{0.5, 1}, {2, 4}, {3.5, 7}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            table.set({i + 1, j}, pts[i][j]);
    // The points (0.5, 1), (2, 4) and (3.5, 7) lie on y = 2x. The result is a Double array 0 to 4
    // holding that line at x = 0 to 4, that is 0, 2, 4, 6, 8, including x values outside 0.5 to
    // 3.5.
    const Variant r = cv.adFunction2Series(Variant(table));
    ASSERT_TRUE(r.isArray());
    EXPECT_EQ(r.type(), vb::vbArray + vb::vbDouble);
    EXPECT_EQ(r.array().UBound(), 4);
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(r.array()(i).toDouble(), 2.0 * i);

    // The series goes straight into SetSeries, by raw Invoke with bSelect left off.
    invoke(dispid_SetSeries, com::InvokeKind::Method, {Variant(std::int32_t{9}), r});
    EXPECT_EQ(gra().columnValues(10)[4], 8.0);
    EXPECT_TRUE(child<QCheckBox>("chk9")->isVisibleTo(site->widget()));

    // A one-dimensional array is not a table of pairs. The call returns Empty and raises a box.
    EXPECT_TRUE(cv.adFunction2Series(doubles({1, 2})).isEmpty());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title,
              "Error in Public Function adFunction2Series(adFunction As Variant) As Variant");

    // Deleting with True, texts that are not numbers, and a missing required argument.
    cv.SetSeries(9, Variant(true));
    EXPECT_FALSE(child<QCheckBox>("chk9")->isVisibleTo(site->widget()));
    // A string that is not numeric rejects the whole array.
    cv.SetSeries(1, Variant(vb::VariantArray::FromList({Variant("1"), Variant("x")})));
    EXPECT_EQ(rec.boxes.back().prompt.split(kCrLf).value(0), "An Element of the Array is not numeric.");
    // Numeric strings and Booleans are converted: "1.5" becomes 1.5, and True becomes -1 as in VB.
    cv.SetSeries(1, Variant(vb::VariantArray::FromList({Variant("1.5"), Variant(true)})));
    EXPECT_EQ(gra().columnValues(2)[0], 1.5);
    EXPECT_EQ(gra().columnValues(2)[1], -1.0);
    // Omitting a required argument raises an error out of Invoke instead of showing a box.
    EXPECT_THROW(invoke(dispid_SetSeries, com::InvokeKind::Method, {Variant(std::int32_t{1})}), vb::Error);
}

// X texts a host sets on a window of many points: the one long text among them spaces
// the labels and leaves its room at the plot's right edge, before and after the window
// moves. The text is narrower than half the chart in any font; were it wider, half the
// chart would be its room.
TEST_F(CorviskHost, TheLongestXTextSpacesTheLabels) {
    // 40000 plain numeric texts with one long text at point 20011, far from both windows tested.
    const int points = 40000;
    cv.lNumberValues(points);
    cv.bTimeAxle(false);
    vb::VariantArray texts(vb::vbString, {{0, points - 1}});
    for (int i = 0; i < points; ++i)
        texts.set({i}, Variant(i == 20011 ? QStringLiteral("one text far longer than the rest")
                                          : QString::number(i)));
    // Series index -1 sets the x-axis texts instead of a data series.
    cv.SetSeries(-1, Variant(texts));
    for (const int begin : {0, 5}) {
        SCOPED_TRACE(begin);
        cv.lAreaBegin(begin);
        // Lets the chart finish its pending layout before the axis and margins are read.
        QCoreApplication::processEvents();
        auto* axis = qobject_cast<QCategoryAxis*>(gra().qchart()->axes(Qt::Horizontal).value(0));
        ASSERT_NE(axis, nullptr);
        const QFontMetrics fm(axis->labelsFont());
        const int widest = fm.horizontalAdvance(QStringLiteral("one text far longer than the rest"));
        // The room is the long text's width, capped at half the chart width. The right margin is 2
        // plus half the room; a width of 180 would give 92.
        const int room = std::min(widest, gra().width() / 2);
        EXPECT_EQ(gra().qchart()->margins().right(), 2 + room / 2);
        const QStringList categories = axis->categoriesLabels();
        ASSERT_GE(categories.size(), 2);
        // Every pair of neighbouring category ends must be at least one room apart, so no label
        // overlaps the next.
        for (qsizetype k = 1; k < categories.size(); ++k) {
            const auto at = [&](qsizetype i) {
                return gra().qchart()->mapToPosition(QPointF(axis->endValue(categories[i]), 0)).x();
            };
            EXPECT_GE(at(k) - at(k - 1), room);
        }
        // Truncation is only ruled out when the whole text fits its room.
        if (widest <= room) {
            EXPECT_FALSE(axis->labelsTruncated());
        }
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(CorviskHost, StatisticsLinesByDispatch) {
    cv.SetSeries(5, doubles({2, 4, 6}));
    cv.lNumberValues(3);
    // Line kinds combine as bits: 3 requests 1 and 2, 16 adds the regression line, and the false
    // call clears 2. That leaves 1 + 16 on column 6, which is series 5.
    cv.DetermineInfoLine(5, 3, true);
    cv.DetermineInfoLine(5, 16, true);
    cv.DetermineInfoLine(5, 2, false);
    EXPECT_EQ(gra().statFlags(6), 1 + 16);
    std::vector<int> kinds;
    for (const auto& l : gra().statLines())
        kinds.push_back(l.kind);
    EXPECT_EQ(kinds, (std::vector<int>{1, 16}));
    EXPECT_TRUE(rec.boxes.empty());
    // This call with series 10 and kind 17 is refused, and the message names lTypeOfLine.
    cv.DetermineInfoLine(10, 17, true);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt.split(kCrLf).value(0),
              "The value used for the parameter lTypeOfLine is invalid.");
}

TEST_F(CorviskHost, PicturesAndPrinting) {
    cv.SetSeries(1, doubles({0, 10, 0, 10}));
    cv.lNumberValues(4);
    // The picture of the whole control has type 1, and its size is the 600 x 400 pixel widget
    // converted to himetric.
    const vb::Object pic = cv.BMPFromInquiredGraphs();
    ASSERT_TRUE(pic);
    com::Args none;
    EXPECT_EQ(pic->Invoke(capture::dispidPictureType, com::InvokeKind::PropertyGet, none).toLong(), 1);
    EXPECT_EQ(pic->Invoke(capture::dispidPictureWidth, com::InvokeKind::PropertyGet, none).toLong(),
              capture::pixelsToHimetric(600));
    EXPECT_EQ(pic->Invoke(capture::dispidPictureHeight, com::InvokeKind::PropertyGet, none).toLong(),
              capture::pixelsToHimetric(400));
    const capture::PicturePtr p = capture::PictureOf(Variant(pic));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->image().size(), QSize(600, 400));
    // The legend's colour shape of series 1 (192, 0, 0) is on the picture.
    const QRect shape = child<QWidget>("shp1")->geometry();
    EXPECT_EQ(p->image().pixelColor(shape.center()), QColor(192, 0, 0));

    const std::int32_t h = win::HandleOf(site->widget());
    // Captures the 20 x 20 square in the control's bottom right corner, at 590, 390.
    const vb::Object part = cv.CaptureWindow(h, true, 590, 390, 20, 20);
    ASSERT_TRUE(part);
    EXPECT_EQ(capture::PictureOf(Variant(part))->image().size(), QSize(20, 20));
    // A zero width and an unknown window handle each return no picture and add a box. The second
    // box names hWndSrc.
    EXPECT_FALSE(cv.CaptureWindow(h, true, 0, 0, 0, 5));
    EXPECT_FALSE(cv.CaptureWindow(123456789, false, 0, 0, 1, 1));
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[1].prompt.split(kCrLf).value(0), "You stated an invalid value for hWndSrc.");

    QTemporaryDir dir;
    // Print jobs go to a PDF printer writing into the temporary directory and are recorded for
    // inspection.
    capture::PdfPrinters printers({"PDF"}, dir.path());
    cv.PrintPictureToFitPage(pic, "PDF");
    ASSERT_EQ(printers.jobs.size(), 1u);
    // The 600 x 400 picture is printed landscape and scaled so its width matches the page width to
    // within half a twip.
    EXPECT_EQ(printers.jobs[0].orientation, capture::OrientationLandscape);
    EXPECT_EQ(printers.jobs[0].pictureSizes.at(0), QSize(600, 400));
    EXPECT_NEAR(printers.jobs[0].pictures[0].width(), printers.jobs[0].pageTwips.width(), 0.5);
    EXPECT_TRUE(QFile::exists(printers.jobs[0].file));
    // An empty picture object is refused with a box.
    cv.PrintPictureToFitPage(vb::Object(), "PDF");
    EXPECT_EQ(rec.boxes.back().prompt.split(kCrLf).value(0), "The parameter pic handed over is invalid.");
}

TEST_F(CorviskHost, PropertyBagRoundTripAndFirstShowRenewal) {
    // A step of one year clears the day step, so the bag holds lDays 0 and lYears 1.
    cv.TimeStep(0, 0, 1);
    cv.bLegend(false);
    cv.lNumberValues(20);
    cv.lAreaBegin(3);
    cv.lAreaEnd(12);
    cv.bitShowWeekdays(96);
    com::PropertyBag bag;
    site->Save(bag);
    // bNavigation, never set in this test, is absent from the saved bag.
    EXPECT_FALSE(bag.contains("bNavigation"));
    EXPECT_EQ(bag.ReadProperty("lDays"), Variant(std::int32_t{0}));
    EXPECT_EQ(bag.ReadProperty("lYears"), Variant(std::int32_t{1}));

    // A control created from the bag gets back the step, count, window, legend, weekday mask and
    // end date.
    auto again = com::CreateControl(kProgId, &host, &bag);
    CorviskProxy cv2(again);
    EXPECT_EQ(cv2.lYears(), 1);
    EXPECT_EQ(cv2.lNumberValues(), 20);
    EXPECT_EQ(cv2.lAreaBegin(), 3);
    EXPECT_EQ(cv2.lAreaEnd(), 12);
    EXPECT_FALSE(cv2.bLegend());
    EXPECT_EQ(cv2.bitShowWeekdays(), 96);
    EXPECT_EQ(cv2.dtEndDate(), cv.dtEndDate());
    EXPECT_TRUE(rec.boxes.empty());

    // Showing a loaded ordinal chart renews its titles and labels.
    com::PropertyBag ordinal;
    ordinal.WriteProperty("bTimeAxle", false);
    ordinal.WriteProperty("bGerman", true);
    ordinal.WriteProperty("lNumberValues", std::int32_t{70});
    ordinal.WriteProperty("lAreaEnd", std::int32_t{69});
    ordinal.WriteProperty("dtBeginDate", Variant::FromDate(D(2025, 2, 1)));
    ordinal.WriteProperty("dtEndDate", Variant::FromDate(D(2025, 2, 1) + 49));
    auto third = com::CreateControl(kProgId, &host, &ordinal);
    CorviskProxy cv3(third);
    auto* g3 = dynamic_cast<chart::LineChart*>(third->widget()->findChild<QWidget*>("gra"));
    ASSERT_TRUE(g3);
    EXPECT_EQ(cv3.lNumberValues(), 70);
    EXPECT_FALSE(cv3.bTimeAxle());
    // The end date follows the 70 values, one day each: 01.02.25 plus 69 days.
    EXPECT_EQ(cv3.dtEndDate(), D(2025, 2, 1) + 69);
    // The ordinal axis titles are in German and the last of the 70 rows is labelled "70".
    EXPECT_EQ(g3->axisTitle(chart::AxisX), "ordinaler Wert");
    EXPECT_EQ(g3->axisTitle(chart::AxisY), "Wert");
    EXPECT_EQ(g3->rowCount(), 70);
    EXPECT_EQ(g3->rowLabels().value(69), "70");
    EXPECT_TRUE(rec.boxes.empty());
}

} // namespace
