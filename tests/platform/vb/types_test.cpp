/*
 * Checks the vb value types. Overflow on Integer, Byte and Long raises errOverflow and leaves the
 * target unchanged, conversions round halves to even, and Int, Fix, Mod and IntDiv follow their
 * own rounding and sign rules. The array tests cover bounds checks, ReDim, which discards data,
 * and ReDimPreserve, which keeps it. They also cover a fixed array stored inside a struct, and a
 * Collection that has text keys and keeps insertion order. Each error is read through errorOf,
 * which runs a lambda and returns the error it raised.
 */
#include "platform/vb/array.h"
#include "platform/vb/collection.h"
#include "platform/vb/types.h"
#include "tests/support/vbError.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vb;
using testsupport::errorOf;

TEST(VbNumbers, IntegerAndByteOverflowRaiseError6) {
    Integer i = 32767;
    EXPECT_EQ(errorOf([&] { i += 1; }), errOverflow);
    EXPECT_EQ(i, 32767); // unchanged after the error
    EXPECT_EQ(errorOf([&] {
                  // Assigning -32768 works; only the decrement below it raises.
                  i = Integer(-32768);
                  --i;
              }),
              errOverflow);
    EXPECT_EQ(errorOf([] {
                  Byte b = 255;
                  ++b;
              }),
              errOverflow);
    EXPECT_EQ(errorOf([] {
                  // Building a value out of range raises too, not only arithmetic.
                  Byte b = -1;
                  (void)b;
              }),
              errOverflow);
    EXPECT_EQ(errorOf([] {
                  // 2147483648 fits in a long long, so the rejection comes from Long itself.
                  Long l = 2147483647LL + 1;
                  (void)l;
              }),
              errOverflow);
    Integer ok = 100;
    ok = ok * 300; // 30000 fits
    EXPECT_EQ(ok, 30000);
    // 30000 + 30000 exceeds 32767, so adding two Integers raises instead of widening.
    EXPECT_EQ(errorOf([&] { ok = ok + ok; }), errOverflow);
}

TEST(VbNumbers, ConversionsRoundHalvesToEven) {
    struct Case {
        double in;
        int out;
    } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},   {-0.5, 0},
                 {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(CInt(c.in), c.out) << c.in;
        EXPECT_EQ(CLng(c.in), c.out) << c.in;
    }
    // 254.5 rounds to the even 254 and fits a Byte. 32767.5 rounds to the even 32768, which is
    // beyond Integer, so CInt raises.
    EXPECT_EQ(CByte(254.5), 254);
    EXPECT_EQ(errorOf([] { CInt(32767.5); }), errOverflow);
    // Round to decimals also goes to even on an exact half: 2.125 gives 2.12 and 2.375 gives 2.38.
    EXPECT_DOUBLE_EQ(Round(2.125, 2), 2.12);
    EXPECT_DOUBLE_EQ(Round(2.375, 2), 2.38);
    EXPECT_DOUBLE_EQ(Round(2.5), 2.0);
}

TEST(VbNumbers, IntFixModAndIntegerDivision) {
    // Int rounds toward negative infinity and Fix toward zero, so they differ only on negative
    // fractions.
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Int(2.9), 2);
    EXPECT_EQ(Fix(-2.5), -2);
    // The result takes the sign of the dividend: -7 Mod 3 is -1 and 7 Mod -3 is 1.
    EXPECT_EQ(Mod(-7, 3), -1);
    EXPECT_EQ(Mod(7, -3), 1);
    EXPECT_EQ(Mod(7.5, 3), 2); // 7.5 rounds to 8
    // Integer division truncates toward zero, so -3.5 becomes -3.
    EXPECT_EQ(IntDiv(-7, 2), -3);
    EXPECT_EQ(errorOf([] { Mod(1, 0); }), errDivisionByZero);
    // 0.4 rounds to 0 before dividing, so the divisor is zero.
    EXPECT_EQ(errorOf([] { IntDiv(1, 0.4); }), errDivisionByZero);
}

TEST(VbArray, BoundsReDimAndPreserve) {
    Array<int> a(1, 3);
    a(1) = 10;
    a(3) = 30;
    EXPECT_EQ(a.LBound(), 1);
    EXPECT_EQ(a.UBound(), 3);
    EXPECT_EQ(errorOf([&] { a(0); }), errSubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { a(4); }), errSubscriptOutOfRange);
    a.ReDimPreserve(1, 5);
    EXPECT_EQ(a(1), 10);
    EXPECT_EQ(a(3), 30);
    // Elements added by ReDimPreserve start at zero.
    EXPECT_EQ(a(5), 0);
    a.ReDim(0, 1);
    EXPECT_EQ(a(0), 0);
    // ReDimPreserve may not change the lower bound, so moving from 0 To 1 to 1 To 3 raises.
    EXPECT_EQ(errorOf([&] { a.ReDimPreserve(1, 3); }), errSubscriptOutOfRange);
    // An array that was never dimensioned has no bounds, so UBound and every index raise.
    Array<int> none;
    EXPECT_EQ(errorOf([&] { none(0); }), errSubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { none.UBound(); }), errSubscriptOutOfRange);

    Array2<int> g(1, 7, 1, 7);
    g(7, 1) = 5;
    EXPECT_EQ(g(7, 1), 5);
    EXPECT_EQ(errorOf([&] { g(8, 1); }), errSubscriptOutOfRange);
    g.ReDimPreserve(1, 7, 1, 9);
    EXPECT_EQ(g(7, 1), 5);
    // The last dimension may grow under ReDimPreserve, but changing the first dimension's upper
    // bound raises.
    EXPECT_EQ(errorOf([&] { g.ReDimPreserve(1, 6, 1, 9); }), errSubscriptOutOfRange);
}

namespace {
struct Record {
    int n = 0;
    vb::FixedArray<int, 1, 8> cells;
    bool operator==(const Record&) const = default;
};
} // namespace

TEST(VbArray, FixedBoundsAreCheckedAndCopiedWithTheRecord) {
    // This holds only if FixedArray keeps exactly its eight ints in place beside n, so copying a
    // Record copies the cells with it.
    static_assert(sizeof(Record) == 9 * sizeof(int)); // in place, no heap block
    Record a;
    EXPECT_EQ(a.cells(1), 0);
    a.cells(8) = 80;
    EXPECT_EQ(a.cells.LBound(), 1);
    EXPECT_EQ(a.cells.UBound(), 8);
    EXPECT_EQ(errorOf([&] { a.cells(0); }), errSubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { a.cells(9); }), errSubscriptOutOfRange);
    Record b = a;
    EXPECT_TRUE(b == a);
    // b is an independent copy, so changing its cell leaves a unchanged.
    b.cells(8) = 81;
    EXPECT_EQ(a.cells(8), 80);
    EXPECT_FALSE(b == a);
}

TEST(VbCollection, InsertionOrderKeysAndErrors) {
    Collection<std::shared_ptr<int>> c;
    c.Add(std::make_shared<int>(1), QStringLiteral("12"));
    c.Add(std::make_shared<int>(2), QStringLiteral("3"));
    c.Add(std::make_shared<int>(3));
    EXPECT_EQ(c.Count(), 3);
    // Keys are text, so "3" finds the second item. A number passed to Item is a 1-based position,
    // which is why 4 is out of range with three items.
    EXPECT_EQ(*c.Item(QStringLiteral("3")), 2);
    EXPECT_EQ(*c.Item(1), 1);
    EXPECT_EQ(errorOf([&] { c.Add(std::make_shared<int>(9), QStringLiteral("12")); }),
              errKeyAlreadyAssociated);
    EXPECT_EQ(errorOf([&] { c.Item(QStringLiteral("nope")); }), errInvalidProcedureCall);
    EXPECT_EQ(errorOf([&] { c.Item(4); }), errInvalidProcedureCall);
    // After removal by key, the rest keep their insertion order.
    c.Remove(QStringLiteral("12"));
    std::vector<int> seen;
    for (auto& p : c)
        seen.push_back(*p);
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
}
