// The platform's answers at the edges of its types: numbers that are no number, dates
// outside the calendar, arrays larger than its memory and bounds at the ends of a Long.
#include "platform/vb/array.h"
#include "platform/vb/runtime.h"
#include "platform/vb/variant.h"
#include "tests/support/vbError.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const int kMax = std::numeric_limits<int>::max();
const int kMin = std::numeric_limits<int>::min();

using testsupport::errorOf;

TEST(VbLimits, NumbersThatAreNoNumberHaveTheirTexts) {
    EXPECT_EQ(vb::CStr(kNaN), "1.#QNAN");
    EXPECT_EQ(vb::CStr(-kNaN), "-1.#IND");
    EXPECT_EQ(vb::CStr(kInf), "1.#INF");
    EXPECT_EQ(vb::Str(-kInf), "-1.#INF");
    EXPECT_EQ(vb::Str(kNaN), "1.#QNAN");
    EXPECT_EQ(vb::Format(kNaN, "0.00"), "1.#QNAN");
    EXPECT_EQ(vb::Variant(kNaN).toString(), "1.#QNAN");
    EXPECT_EQ(vb::Variant(static_cast<float>(kInf)).toString(), "1.#INF");
    // Whole numbers beyond 64 bits keep all their digits.
    EXPECT_EQ(vb::Format(-1e20, "0"), "-100000000000000000000");
    EXPECT_EQ(vb::Format(1e19, "0.0"), "10000000000000000000.0");
    // Text never reads as such a number.
    EXPECT_EQ(errorOf([] { vb::Variant("1e400").toDouble(); }), vb::errTypeMismatch);
    EXPECT_EQ(errorOf([] { vb::Variant("inf").toDouble(); }), vb::errTypeMismatch);
}

TEST(VbLimits, DatesOutsideTheCalendarRaise) {
    EXPECT_EQ(vb::Year(vb::kLastDate + 0.99), 9999);
    EXPECT_EQ(vb::Year(vb::kFirstDate - 0.5), 100); // noon of 1 January 100
    for (double d : {kNaN, kInf, -kInf, 1e300, vb::kLastDate + 1, vb::kFirstDate - 1}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(errorOf([&] { vb::Year(d); }), vb::errOverflow);
        EXPECT_EQ(errorOf([&] { vb::Weekday(d); }), vb::errOverflow);
        EXPECT_EQ(errorOf([&] { vb::FormatDate(d, "dd.mm.yyyy"); }), vb::errOverflow);
        EXPECT_EQ(errorOf([&] { vb::Variant(d).toDate(); }), vb::errOverflow);
        EXPECT_EQ(errorOf([&] { vb::Variant(d).convertedTo(vb::vbDate); }), vb::errOverflow);
    }
    // Date addition that leaves the calendar: invalid procedure call, as DateSerial.
    EXPECT_EQ(vb::AddDays(vb::kLastDate - 1, 1), vb::kLastDate);
    EXPECT_EQ(errorOf([] { vb::AddDays(vb::kLastDate, 1); }), vb::errInvalidProcedureCall);
    EXPECT_EQ(errorOf([] { vb::AddDays(vb::kFirstDate, -1); }), vb::errInvalidProcedureCall);
    EXPECT_EQ(errorOf([] { vb::AddDays(vb::kLastDate, kNaN); }), vb::errInvalidProcedureCall);
    EXPECT_EQ(vb::DateSerial(9999, 12, 31), vb::kLastDate);
    EXPECT_EQ(errorOf([] { vb::DateSerial(9999, 12, 32); }), vb::errInvalidProcedureCall);
    // A Date Variant out of range still shows in test output.
    EXPECT_EQ(vb::Variant::FromDate(3e6).debugText(), "Date (3e+06)");
}

TEST(VbLimits, ArraysBeyondThePlatformsMemoryRaiseOutOfMemory) {
    vb::Array<double> a(1, 3);
    EXPECT_EQ(errorOf([&] { a.ReDim(1, kMax); }), vb::errOutOfMemory);
    EXPECT_EQ(errorOf([&] { a.ReDimPreserve(1, kMax); }), vb::errOutOfMemory);
    EXPECT_EQ(a.UBound(), 3); // unchanged
    EXPECT_EQ(errorOf([&] { a.ReDim(kMin, kMax); }), vb::errOutOfMemory);
    EXPECT_EQ(errorOf([&] { a.ReDim(kMax, kMin); }), vb::errSubscriptOutOfRange);
    // Bounds at the ends of a Long are fine as long as the elements fit.
    a.ReDim(kMax - 2, kMax);
    a(kMax) = 1.5;
    EXPECT_EQ(a.UBound(), kMax);
    EXPECT_FALSE(a.inBounds(kMin));
    a.ReDim(kMin, kMin + 1);
    EXPECT_EQ(errorOf([&] { a(kMax); }), vb::errSubscriptOutOfRange);

    vb::Array2<int> b(1, 2, 1, 2);
    EXPECT_EQ(errorOf([&] { b.ReDim(1, 100000, 1, 100000); }), vb::errOutOfMemory);
    EXPECT_EQ(errorOf([&] { b.ReDimPreserve(1, 2, 1, kMax); }), vb::errOutOfMemory);
    EXPECT_EQ(b.UBound(2), 2);
    EXPECT_FALSE(b.inBounds(kMax, kMin));

    EXPECT_EQ(errorOf([] { vb::VariantArray(vb::vbDouble, {{0, kMax}}); }), vb::errOutOfMemory);
    EXPECT_EQ(errorOf([] {
                  vb::VariantArray(vb::vbDouble, {{1, 5000}, {1, 5000}, {1, 5000}});
              }),
              vb::errOutOfMemory);
    vb::VariantArray edge(vb::vbLong, {{kMax - 1, kMax}, {kMin, kMin + 1}});
    edge.set({kMax, kMin + 1}, 7);
    EXPECT_EQ(edge(kMax, kMin + 1), vb::Variant(7));
    EXPECT_EQ(errorOf([&] { edge(kMin, kMin); }), vb::errSubscriptOutOfRange);
}

// A list made into an array from a lower bound at either end of a Long: its upper
// bound is a Long too, or the list overflows.
TEST(VbLimits, ListsFromBoundsAtTheEndsOfALong) {
    const vb::VariantArray top = vb::VariantArray::FromList({2.5}, vb::vbDouble, kMax);
    EXPECT_EQ(top.LBound(), kMax);
    EXPECT_EQ(top.UBound(), kMax);
    EXPECT_EQ(top(kMax), vb::Variant(2.5));
    const vb::VariantArray bottom = vb::VariantArray::FromList({1, 2, 3}, vb::vbLong, kMin);
    EXPECT_EQ(bottom.UBound(), kMin + 2);
    EXPECT_EQ(bottom(kMin + 2), vb::Variant(3));
    EXPECT_EQ(errorOf([] { vb::VariantArray::FromList({1, 2}, vb::vbLong, kMax); }), vb::errOverflow);
    // No upper bound below the smallest Long makes an empty list.
    EXPECT_EQ(errorOf([] { vb::VariantArray::FromList({}, vb::vbLong, kMin); }), vb::errOverflow);
    EXPECT_EQ(vb::VariantArray::FromList({}, vb::vbLong, kMax).count(), 0u);
}

TEST(VbLimits, IndexesRunToTheEndsOfALong) {
    struct Case {
        int lower, upper;
        std::vector<int> indexes;
    } cases[] = {
        {kMax, kMax, {kMax}}, {kMax - 2, kMax, {kMax - 2, kMax - 1, kMax}},
        {kMin, kMin, {kMin}}, {kMin, kMin + 1, {kMin, kMin + 1}},
        {kMax, kMin, {}},     {kMin + 1, kMin, {}},
        {5, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lower) + " To " + std::to_string(c.upper));
        std::vector<int> seen;
        for (int i : vb::Indexes(c.lower, c.upper))
            seen.push_back(i);
        EXPECT_EQ(seen, c.indexes);
        EXPECT_EQ(vb::Indexes(c.lower, c.upper).size(), static_cast<std::int64_t>(c.indexes.size()));
    }
    EXPECT_EQ(vb::Indexes(kMin, kMax).size(), std::int64_t{1} << 32);
}

} // namespace
