// Corvisk, the chart, fed call sequences by dispatch identifier.
#include "tests/fuzz/support/controlTarget.h"

ZARNITH_CONTROL_FUZZ_TARGET("Marvendi_Corvisk.Corvisk")

namespace fuzz {

namespace {

vb::Variant series(int n, double scale, int lower = 0) {
    vb::VariantArray a(vb::vbDouble, {{lower, lower + n - 1}});
    for (int i = 0; i < n; ++i)
        a.set({lower + i}, vb::Variant(scale * (i % 17) - 3.5));
    return vb::Variant(std::move(a));
}

constexpr int kLargestLong = std::numeric_limits<std::int32_t>::max();
constexpr int kSmallestLong = std::numeric_limits<std::int32_t>::min();

// A series or x texts of n elements that end at the largest Long or start at the
// smallest.
vb::Variant atEnd(int n, bool top, int type = vb::vbDouble) {
    const int lower = top ? kLargestLong - (n - 1) : kSmallestLong;
    vb::VariantArray a(type, {{lower, lower + (n - 1)}});
    for (int k = 0; k < n; ++k)
        a.set({lower + k}, vb::Variant(k * 1.5 - 1));
    return vb::Variant(std::move(a));
}

// A table of (x, y) points whose rows and columns lie at the ends of the Long range.
vb::Variant pointsAtEnds(int rowLower, int rows, int columnLower) {
    vb::VariantArray a(vb::vbDouble, {{rowLower, rowLower + (rows - 1)}, {columnLower, columnLower + 1}});
    for (int k = 0; k < rows; ++k) {
        a.set({rowLower + k, columnLower}, vb::Variant(0.5 + 2 * k));
        a.set({rowLower + k, columnLower + 1}, vb::Variant(k * k - 1.0));
    }
    return vb::Variant(std::move(a));
}

} // namespace

std::vector<QByteArray> Seeds() {
    DispatchFuzzer& f = Control();
    vb::VariantArray points(vb::vbDouble, {{0, 2}, {0, 1}});
    const double xy[3][2] = {{0.5, 1}, {2, 4}, {3.5, 7}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            points.set({i, j}, vb::Variant(xy[i][j]));
    vb::VariantArray labels(vb::vbString, {{1, 3}});
    labels.set({1}, vb::Variant("Jan"));
    labels.set({2}, vb::Variant("Feb"));
    labels.set({3}, vb::Variant("Mar"));
    return {
        // The share screen: an ordinal axis of 100 points, seven series with their labels.
        f.script()
            .let("bNavigation", {true})
            .let("bTimeAxle", {false})
            .let("lNumberValues", {100})
            .call("SetLegendLabel", {0, "gruen"})
            .call("SetLegendLabel", {1, "grau"})
            .call("SetSeries", {0, series(100, 1)})
            .call("SetSeries", {1, series(60, 2.5, 1)})
            .call("SetSeries", {-1, vb::Variant(labels)})
            .call("SelectSeries", {1, false})
            .call("abGetSelectedSeries")
            .call("GetLegendLabel", {1})
            .resize(600, 400)
            .click(0)
            .click(2)
            .click(5)
            .flush()
            .bytes(),
        // A time axis in days, weeks without weekends, German holidays, zoom and the window.
        f.script()
            .call("TimeStep", {1})
            .let("dtBeginDate", {vb::Variant::FromDate(45650)})
            .let("bitShowWeekdays", {31})
            .let("bGerman", {true})
            .let("lAreaBegin", {10})
            .let("lAreaEnd", {50})
            .call("SetSeries", {3, series(40, 0.25)})
            .call("DetermineInfoLine", {3, 4, true})
            .call("TimeStep", {0, 3})
            .let("dtEndDate", {vb::Variant::FromDate(47000)})
            .get("lNumberValues")
            .call("SetSeries", {3, true})
            .roundTrip()
            .bytes(),
        // Functions to series, pictures, capture and printing.
        f.script()
            .call("adFunction2Series", {vb::Variant(points)})
            .call("SetSeries", {2, f.special(kLastObject)})
            .call("BMPFromInquiredGraphs")
            .call("PrintPictureToFitPage", {f.special(kLastObject)})
            .call("PrintPictureToFitPage", {f.special(kLastObject), "Fuzz printer"})
            .call("CaptureWindow", {f.special(kControlWindow), false, 0, 0, 100, 50})
            .call("CaptureWindow", {f.special(kHostWindow), true, -5, -5, 10, 10})
            .bytes(),
        // Values at the edges: a huge count, dates beyond the platform's range, NaN.
        f.script()
            .let("lNumberValues", {f.special(kLongMax)})
            .let("dtEndDate", {f.special(kDayAfterLastDate)})
            .let("dtBeginDate", {f.special(kNaN)})
            .call("SetSeries",
                  {0, vb::Variant(vb::VariantArray::FromList(
                          {vb::Variant(std::numeric_limits<double>::quiet_NaN()), vb::Variant(1e300),
                           vb::Variant(-std::numeric_limits<double>::infinity())},
                          vb::vbDouble))})
            .call("TimeStep", {0, 0, f.special(kLongMax)})
            .bytes(),
        // A window of many points: what is drawn stays within what the picture shows.
        f.script()
            .let("lNumberValues", {60000})
            .call("SetSeries", {0, series(300, 4)})
            .let("lAreaBegin", {1})
            .call("DetermineInfoLine", {0, 8, true})
            .let("bTimeAxle", {false})
            .let("lAreaEnd", {59998})
            .flush()
            .bytes(),
        // Arrays whose bounds lie at both ends of the Long range, for every member that
        // takes one.
        f.script()
            .let("bTimeAxle", {false})
            .call("SetSeries", {0, atEnd(3, true)})
            .call("SetSeries", {1, atEnd(2, false)})
            .call("SetSeries", {2, atEnd(1, true)})
            .call("SetSeries", {-1, atEnd(4, true, vb::vbString)})
            .call("SetSeries", {-1, atEnd(3, false, vb::vbString)})
            .call("adFunction2Series", {pointsAtEnds(kLargestLong - 1, 2, 0)})
            .call("adFunction2Series", {pointsAtEnds(kSmallestLong, 3, kLargestLong - 1)})
            .call("adFunction2Series", {pointsAtEnds(kLargestLong, 1, kSmallestLong)})
            .call("adFunction2Series",
                  {vb::Variant(vb::VariantArray(
                      vb::vbDouble, {{kSmallestLong, kSmallestLong}, {kLargestLong, kLargestLong}}))})
            .bytes(),
    };
}

} // namespace fuzz
