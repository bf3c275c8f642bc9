// Controls fed calls no host should make, as a host makes them: created by program
// identifier, called by dispatch identifier (by name here) with values at the edges:
// NaN, counts of 2147483647, dates beyond the year 9999. Each call ends with the
// platform's run-time error or the control's own message, and the control stays usable.
#include "controls/corvisk/CorviskProxy.h"
#include "controls/support/tavenne/TavenneProxy.h"
#include "platform/chart/linechart.h"
#include "platform/com/events.h"
#include "platform/com/registry.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"
#include "platform/win/window.h"
#include "tests/support/defaultLocale.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using com::InvokeKind;
using vb::Variant;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::int32_t kLongMax = std::numeric_limits<std::int32_t>::max();
const std::int32_t kLongMin = std::numeric_limits<std::int32_t>::min();

// Bounds of an array dimension.
struct Dim {
    std::int32_t lower, upper;
};

// Dimensions that end at, or start from, either end of the Long range.
const Dim kHostileDims[] = {
    {kLongMax, kLongMax},
    {kLongMax - 1, kLongMax},
    {kLongMin, kLongMin},
    {kLongMin, kLongMin + 1},
};

// Each index of a dimension, counted wide so that the last one ends the loop.
std::vector<std::int32_t> indexes(const Dim& d) {
    std::vector<std::int32_t> r;
    for (std::int64_t i = d.lower; i <= d.upper; ++i)
        r.push_back(static_cast<std::int32_t>(i));
    return r;
}

std::string describe(std::initializer_list<Dim> dims) {
    std::string s = "(";
    for (const Dim& d : dims)
        s += (s.size() > 1 ? ", " : "") + std::to_string(d.lower) + " To " + std::to_string(d.upper);
    return s + ")";
}

class BadCalls : public ::testing::Test {
protected:
    void SetUp() override {
        vb::SetFixedNow(vb::DateSerial(2024, 12, 24) + 0.5);
        host.resize(800, 600);
        host.show();
    }
    void TearDown() override {
        site.reset();
        vb::ClearFixedNow();
    }
    void create(const char* progId) {
        site = com::CreateControl(QString::fromLatin1(progId), &host);
        site->widget()->resize(600, 400);
    }
    Variant call(const char* name, com::Args args = {}, InvokeKind kind = InvokeKind::Method) {
        return com::CallByName(*site, QString::fromLatin1(name), kind, std::move(args));
    }
    Variant get(const char* name, com::Args index = {}) {
        return call(name, std::move(index), InvokeKind::PropertyGet);
    }
    void let(const char* name, com::Args args) { call(name, std::move(args), InvokeKind::PropertyLet); }
    // The number of the run-time error the call raises, 0 when it raises none.
    template <typename F> static int errorOf(F f) {
        try {
            f();
        } catch (const vb::Error& e) {
            return e.number();
        }
        return 0;
    }
    // By reference, as the declarations have them.
    static com::Args byRef(std::vector<Variant>& cells) {
        com::Args a;
        for (Variant& c : cells)
            a.push_back(Variant::ByRef(c));
        return a;
    }
    std::int32_t hostHandle() { return win::HandleOf(&host); }

    ui::Recorder rec;
    QWidget host;
    std::shared_ptr<com::ControlSite> site;
};

TEST_F(BadCalls, NaNAsTextReachesBrimletCorviskAndPelvane) {
    create("Marvendi_Brimlet.Brimlet");
    std::vector<Variant> g = {hostHandle(), 2, 2};
    call("Generate", byRef(g));
    let("sText", {1, kNaN});
    EXPECT_EQ(get("sText", {1}).toString(), "1.#QNAN");

    create("Marvendi_Corvisk.Corvisk");
    call("SetLegendLabel", {0, kNaN});
    EXPECT_EQ(call("GetLegendLabel", {0}).toString(), "1.#QNAN");
    let("bTimeAxle", {false});
    call("SetSeries", {-1, Variant(vb::VariantArray::FromList({kNaN, 2.5}, vb::vbDouble))});
    auto* chart = site->widget()->findChild<chart::LineChart*>("gra");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->rowLabels().mid(0, 3), QStringList({"1.#QNAN", "2.5", ""}));
    // As a value of a series NaN is no number: the control's own message.
    call("SetSeries", {0, Variant(vb::VariantArray::FromList({kNaN, 1.0}, vb::vbDouble))});
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].prompt.startsWith("An Element of the Array is not numeric."))
        << rec.boxes[0].prompt.toStdString();
    rec.boxes.clear();

    create("Marvendi_Pelvane.Pelvane");
    call("Generate", {640, 480, 10, hostHandle(), 32, true});
    call("DrawText", {10, 10, kNaN, 2});
    call("Refresh");
    EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front().prompt.toStdString();
}

TEST_F(BadCalls, PelvaneGenerateBeyondALongOverflowsAndStaysUsable) {
    create("Marvendi_Pelvane.Pelvane");
    EXPECT_EQ(errorOf([&] {
                  call("Generate", {640, 480, kLongMax, hostHandle(), 32, true});
              }),
              vb::errOverflow);
    // Tables or layers larger than the platform's memory: out of memory.
    EXPECT_EQ(errorOf([&] {
                  call("Generate", {640, 480, 200000000, hostHandle(), 32, true});
              }),
              vb::errOutOfMemory);
    EXPECT_EQ(errorOf([&] {
                  call("Generate", {100000, 100000, 10, hostHandle(), 0, true});
              }),
              vb::errOutOfMemory);
    rec.boxes.clear();
    call("Generate", {640, 480, 10, hostHandle(), 32, true});
    // Long arithmetic on a coordinate at the end of a Long overflows.
    EXPECT_EQ(errorOf([&] { call("ForegroundDelete", {kLongMax, 0, -1, -1, true}); }), vb::errOverflow);
    call("Refresh");
    EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front().title.toStdString() << "\n"
                                   << rec.boxes.front().prompt.toStdString();
}

TEST_F(BadCalls, BrimletGenerateBeyondTheMemoryShowsItsMessage) {
    create("Marvendi_Brimlet.Brimlet");
    const QString title =
        "Error in Brimlet.Generate(lHWnd As Long, lNumberStrings As Long, lNumberPositions As Long)";
    for (auto [strings, positions] : {std::pair{kLongMax, 1}, std::pair{1, kLongMax}}) {
        SCOPED_TRACE(strings);
        rec.boxes.clear();
        std::vector<Variant> g = {hostHandle(), strings, positions};
        call("Generate", byRef(g));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].title, title);
        EXPECT_EQ(rec.boxes[0].prompt, "The parameter lHWnd is invalid.\r\nPlease call Generate again.");
        EXPECT_EQ(get("lNumberPositions").toLong(), 0);
    }
    std::vector<Variant> g = {hostHandle(), 3, 5};
    call("Generate", byRef(g));
    EXPECT_EQ(get("lNumberPositions").toLong(), 5);
    EXPECT_EQ(get("lAssignment", {5}).toLong(), 3);
}

// Counts and dates the chart cannot hold raise the platform's error at once and
// change nothing: no table of gigabytes, no walk through millions of days, no loop
// that never reaches a NaN.
TEST_F(BadCalls, CorviskRefusesCountsAndDatesBeyondThePlatform) {
    create("Marvendi_Corvisk.Corvisk");
    const Variant begin = get("dtBeginDate"), end = get("dtEndDate");
    struct Case {
        const char* property;
        Variant value;
        int error;
    } cases[] = {
        {"lNumberValues", kLongMax, vb::errOutOfMemory},
        {"lNumberValues", 300000, vb::errOutOfMemory},
        {"dtEndDate", Variant::FromDate(vb::kLastDate + 1), vb::errOverflow},
        {"dtEndDate", kNaN, vb::errOverflow},
        {"dtBeginDate", kNaN, vb::errOverflow},
        {"dtBeginDate", 1e300, vb::errOverflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + c.value.debugText().toStdString());
        EXPECT_EQ(errorOf([&] { let(c.property, {c.value}); }), c.error);
        EXPECT_EQ(get("lNumberValues").toLong(), 100);
        EXPECT_EQ(get("dtBeginDate"), begin);
        EXPECT_EQ(get("dtEndDate"), end);
    }
    // A step of years beyond the calendar: the labels' dates raise error 5.
    EXPECT_EQ(errorOf([&] { call("TimeStep", {0, 0, kLongMax}); }), vb::errInvalidProcedureCall);
    EXPECT_TRUE(rec.boxes.empty());
}

// A day axis that ends on the last day of 9999 is still a valid chart, and counting
// its points is quick.
TEST_F(BadCalls, CorviskReachesTheLastDayOfTheCalendar) {
    create("Marvendi_Corvisk.Corvisk");
    let("bTimeAxle", {false});
    let("bitShowWeekdays", {31});
    let("dtEndDate", {Variant::FromDate(vb::kLastDate)});
    // A new beginning keeps the number of points; the end moves with it.
    let("dtBeginDate", {Variant::FromDate(vb::DateSerial(9999, 1, 4))});
    let("dtEndDate", {Variant::FromDate(vb::kLastDate)});
    let("bTimeAxle", {true});
    // Monday 4 January to Friday 31 December 9999, Mondays to Fridays.
    EXPECT_EQ(get("lNumberValues").toLong(), 260);
    EXPECT_EQ(get("dtEndDate").toDate(), vb::kLastDate);
    EXPECT_EQ(errorOf([&] { let("lNumberValues", {261}); }), vb::errInvalidProcedureCall);
    EXPECT_EQ(get("lNumberValues").toLong(), 260);
    EXPECT_TRUE(rec.boxes.empty());
}

// Column widths in twips up to the end of a Long become pixels without overflow.
TEST_F(BadCalls, TavenneTakesColumnWidthsToTheEndOfALong) {
    create("Marvendi_Tavenne.Tavenne");
    Variant matrix(vb::VariantArray(vb::vbDouble, {{0, 1}, {0, 1}}));
    call("Assign", {Variant::ByRef(matrix)});
    let("lTwipsWidth", {kLongMax});
    EXPECT_EQ(get("lTwipsWidth").toLong(), kLongMax);
    EXPECT_TRUE(rec.boxes.empty());
}

// A hook on the control's own window meets its own paint request: that request goes
// on to the window instead of asking again without end.
TEST_F(BadCalls, SubclassingHooksItsOwnWindowWithoutEndlessRecursion) {
    create("Marvendi_Subclassing.Subclassing");
    com::RecordingSink sink;
    site->Advise(&sink);
    std::vector<Variant> own = {win::HandleOf(site->widget())};
    call("NewSetControlHandle", byRef(own));
    win::SendMessageA(own[0].toLong(), 512, 0, win::MakeLParam(3, 4));
    ASSERT_FALSE(sink.events.empty());
    EXPECT_EQ(sink.events.front().args[0], Variant(512));
    call("EndSubClassing");
    site->Unadvise(&sink);
    EXPECT_TRUE(rec.boxes.empty());
}

// Arrays whose bounds lie at either end of the Long range, handed over by dispatch
// identifier: every element is read and written back at its own index, and no index
// steps past the end of a Long.
TEST_F(BadCalls, TavenneTakesMatricesAtBothEndsOfALong) {
    create("Marvendi_Tavenne.Tavenne");
    const TavenneProxy ms(site);
    const testsupport::DefaultLocale plain(QLocale::c()); // the cells' number format
    for (const Dim& rows : kHostileDims)
        for (const Dim& columns : kHostileDims) {
            SCOPED_TRACE(describe({rows, columns}));
            vb::VariantArray a(vb::vbDouble, {{rows.lower, rows.upper}, {columns.lower, columns.upper}});
            double k = 1;
            for (int i : indexes(rows))
                for (int j : indexes(columns))
                    a.set({i, j}, Variant(k++));
            Variant m(std::move(a));
            ms.Assign(m);
            EXPECT_EQ(ms.adMatrix(rows.lower, columns.lower), 1.0);
            EXPECT_EQ(ms.adMatrix(rows.upper, columns.upper), k - 1);
            ms.SetadMatrix(rows.upper, columns.upper, -2.5);
            EXPECT_EQ(ms.adMatrix(rows.upper, columns.upper), -2.5);
            // The pop-up lists the cells row by row under headers that count from 1.
            QStringList shown;
            QTimer::singleShot(0, [&] {
                QWidget* form = QApplication::activeModalWidget();
                ASSERT_NE(form, nullptr);
                auto* g = form->findChild<QTableWidget*>("fgrd");
                ASSERT_NE(g, nullptr);
                for (int r = 1; r < g->rowCount(); ++r)
                    for (int c = 1; c < g->columnCount(); ++c)
                        shown << g->item(r, c)->text();
                form->hide();
            });
            ms.Show();
            QStringList expected;
            for (int v = 1; v < k - 1; ++v)
                expected << QString::number(v);
            expected << "-2.5";
            EXPECT_EQ(shown, expected);
            EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front().prompt.toStdString();
        }
}

TEST_F(BadCalls, CorviskTakesSeriesAndFunctionsAtBothEndsOfALong) {
    create("Marvendi_Corvisk.Corvisk");
    const corvisk::CorviskProxy chart(site);
    chart.bTimeAxle(false);
    auto* gra = site->widget()->findChild<chart::LineChart*>("gra");
    ASSERT_NE(gra, nullptr);
    for (const Dim& d : kHostileDims) {
        SCOPED_TRACE(describe({d}));
        vb::VariantArray values(vb::vbDouble, {{d.lower, d.upper}}),
            texts(vb::vbString, {{d.lower, d.upper}});
        for (int i : indexes(d)) {
            values.set({i}, Variant(i == d.lower ? 1.5 : -4.0));
            texts.set({i}, Variant(QString::number(i)));
        }
        // One point is too few for a series: the control's own message.
        chart.SetSeries(0, Variant(values));
        chart.SetSeries(-1, Variant(texts));
        if (values.count() < 2) {
            ASSERT_EQ(rec.boxes.size(), 2u);
            EXPECT_TRUE(
                rec.boxes[0].prompt.startsWith("The series parameter adSeries has less than two values."));
            rec.boxes.clear();
            continue;
        }
        EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front().prompt.toStdString();
        EXPECT_EQ(gra->cellValue(1, 1), 1.5);
        EXPECT_EQ(gra->cellValue(2, 1), -4.0);
        EXPECT_EQ(gra->rowLabels().mid(0, 2),
                  QStringList({QString::number(d.lower), QString::number(d.lower + 1)}));
    }
    // A table of (x, y) points from 1 to 3: one value per whole x, in between on the line.
    for (const Dim& points : kHostileDims)
        for (const Dim& xy : kHostileDims) {
            SCOPED_TRACE(describe({points, xy}));
            vb::VariantArray table(vb::vbDouble, {{points.lower, points.upper}, {xy.lower, xy.upper}});
            double x = 1;
            for (int i : indexes(points)) {
                table.set({i, xy.lower}, Variant(x));
                table.set({i, xy.upper}, Variant(x * 10));
                x += 2;
            }
            const Variant r = chart.adFunction2Series(Variant(std::move(table)));
            if (xy.lower == xy.upper) {
                // One column is no table of x and y.
                EXPECT_TRUE(r.isEmpty());
                ASSERT_EQ(rec.boxes.size(), 1u);
                EXPECT_TRUE(rec.boxes[0].prompt.startsWith("The number of elements of the second dimension"));
                rec.boxes.clear();
                continue;
            }
            EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front().prompt.toStdString();
            ASSERT_TRUE(r.isArray());
            std::vector<double> got;
            for (const Variant& v : r.array().elements())
                got.push_back(v.toDouble());
            const std::vector<double> expected =
                points.lower == points.upper ? std::vector<double>{10} : std::vector<double>{10, 20, 30};
            EXPECT_EQ(got, expected);
        }
}

// Extreme values of the properties that size the chart's axis: whatever the number of
// points in the window, the chart draws no more points per series than four to a
// pixel column and no more labels than fit, and it still shows the highest value.
TEST_F(BadCalls, CorviskDrawsNoMoreThanItsPictureShows) {
    create("Marvendi_Corvisk.Corvisk");
    const corvisk::CorviskProxy chart(site);
    auto* gra = site->widget()->findChild<chart::LineChart*>("gra");
    ASSERT_NE(gra, nullptr);
    vb::VariantArray values(vb::vbDouble, {{0, 511}}), texts(vb::vbString, {{0, 511}});
    for (int i = 0; i <= 511; ++i) {
        values.set({i}, Variant(i == 300 ? 1e9 : i % 7));
        texts.set({i}, Variant(QString::number(i)));
    }
    const int many = 40000;
    struct Step {
        const char* what;
        std::function<void()> run;
        int window; // points in the window afterwards
    } steps[] = {
        {"lNumberValues", [&] { chart.lNumberValues(many); }, many},
        {"SetSeries", [&] { chart.SetSeries(0, Variant(values)); }, many},
        {"DetermineInfoLine", [&] { chart.DetermineInfoLine(0, 16, true); }, many},
        {"bTimeAxle", [&] { chart.bTimeAxle(false); }, many},
        {"x texts", [&] { chart.SetSeries(-1, Variant(texts)); }, many},
        {"lAreaBegin", [&] { chart.lAreaBegin(5); }, many - 5},
        {"lAreaEnd", [&] { chart.lAreaEnd(many - 2); }, many - 6},
        {"TimeStep", [&] { chart.TimeStep(2); }, many - 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        QCoreApplication::sendPostedEvents();
        gra->sync();
        ASSERT_TRUE(rec.boxes.empty()) << rec.boxes.front().prompt.toStdString();
        EXPECT_EQ(gra->rowCount(), step.window);
        const qsizetype most = 4 * gra->width();
        for (QAbstractSeries* s : gra->qchart()->series())
            EXPECT_LE(static_cast<QLineSeries*>(s)->count(), most);
        auto* axis = qobject_cast<QCategoryAxis*>(gra->qchart()->axes(Qt::Horizontal).value(0));
        ASSERT_NE(axis, nullptr);
        EXPECT_LE(axis->count(), gra->width() / 30 + 1);
    }
    auto* first = static_cast<QLineSeries*>(gra->qchart()->series().value(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->points().contains(QPointF(300 - 5, 1e9)));
}

// Saved properties a host hands back: a count of points no memory holds is refused
// as its assignment is, and a window that starts before the first point or holds
// fewer than two falls back to the whole chart.
TEST_F(BadCalls, CorviskReadsHostileCountsAndWindowsFromItsBag) {
    com::PropertyBag huge;
    huge.WriteProperty("lNumberValues", kLongMax);
    EXPECT_EQ(errorOf([&] { com::CreateControl("Marvendi_Corvisk.Corvisk", &host, &huge); }),
              vb::errOutOfMemory);

    struct Case {
        std::int32_t begin, end, beginRead, endRead;
    } cases[] = {
        {10, 50, 10, 50}, {-5, 50, 0, 79}, {kLongMin, kLongMax, 0, 79},
        {40, 40, 0, 79},  {60, 20, 0, 79}, {kLongMax, kLongMin, 0, 79},
    };
    vb::VariantArray values(vb::vbDouble, {{1, 80}});
    for (int i = 1; i <= 80; ++i)
        values.set({i}, Variant(i * 0.5));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.begin) + " To " + std::to_string(c.end));
        com::PropertyBag bag;
        bag.WriteProperty("bTimeAxle", false);
        bag.WriteProperty("lNumberValues", std::int32_t{80});
        bag.WriteProperty("lAreaBegin", c.begin);
        bag.WriteProperty("lAreaEnd", c.end);
        site = com::CreateControl("Marvendi_Corvisk.Corvisk", &host, &bag);
        const corvisk::CorviskProxy chart(site);
        EXPECT_EQ(chart.lNumberValues(), 80);
        EXPECT_EQ(chart.lAreaBegin(), c.beginRead);
        EXPECT_EQ(chart.lAreaEnd(), c.endRead);
        chart.SetSeries(0, Variant(values));
        auto* gra = site->widget()->findChild<chart::LineChart*>("gra");
        ASSERT_NE(gra, nullptr);
        EXPECT_EQ(gra->rowCount(), c.endRead - c.beginRead + 1);
        EXPECT_EQ(gra->cellValue(1, 1), (c.beginRead + 1) * 0.5);
        EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front().prompt.toStdString();
    }
}

} // namespace
