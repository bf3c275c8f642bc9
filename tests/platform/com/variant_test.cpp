/*
 * These tests cover vb::Variant and vb::VariantArray through their observable results: the type
 * tag each constructor produces, numeric and string conversions with banker's rounding and range
 * errors, dates as day counts, the Missing error value, by-reference cells, equality by type and
 * value, and array bounds, storage order, redimensioning and copying. Failures are checked through
 * errorOf, which turns a thrown vb::Error into its number.
 */
#include "platform/vb/variant.h"

#include <gtest/gtest.h>

using vb::Variant;
using vb::VariantArray;

namespace {
// The function returns the number of any vb::Error that is thrown, or 0 if f returns normally. Any
// other exception passes through.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}
} // namespace

// A plain int gives Long and int16_t gives Integer. An array's type is vbArray plus its element
// type.
TEST(Variant, TypesOfTheConstructors) {
    EXPECT_EQ(Variant().type(), vb::vbEmpty);
    EXPECT_EQ(Variant::Null().type(), vb::vbNull);
    EXPECT_EQ(Variant(std::int16_t(3)).type(), vb::vbInteger);
    EXPECT_EQ(Variant(vb::Integer(3)).type(), vb::vbInteger);
    EXPECT_EQ(Variant(3).type(), vb::vbLong);
    EXPECT_EQ(Variant(vb::Long(3)).type(), vb::vbLong);
    EXPECT_EQ(Variant(1.5f).type(), vb::vbSingle);
    EXPECT_EQ(Variant(1.5).type(), vb::vbDouble);
    EXPECT_EQ(Variant::FromDate(45000.5).type(), vb::vbDate);
    EXPECT_EQ(Variant("x").type(), vb::vbString);
    EXPECT_EQ(Variant(true).type(), vb::vbBoolean);
    EXPECT_EQ(Variant(std::uint8_t(200)).type(), vb::vbByte);
    EXPECT_EQ(Variant::Nothing().type(), vb::vbObject);
    EXPECT_EQ(Variant(VariantArray(vb::vbDouble, {{0, 1}})).type(), vb::vbArray + vb::vbDouble);
}

TEST(Variant, ConversionsRoundHalvesToEvenAndCheckRanges) {
    // Halves round to even, so 2.5 becomes 2, 3.5 becomes 4 and -0.5 becomes 0.
    EXPECT_EQ(Variant(2.5).toInteger(), 2);
    EXPECT_EQ(Variant(3.5).toLong(), 4);
    EXPECT_EQ(Variant(-0.5).toLong(), 0);
    EXPECT_EQ(Variant("  12 ").toLong(), 12);
    EXPECT_EQ(Variant("1.5").toInteger(), 2);
    EXPECT_EQ(Variant("&HFFFF").toLong(), -1); // four hex digits are an Integer
    // Five hex digits no longer fit in an Integer, so the value stays positive.
    EXPECT_EQ(Variant("&H10000").toLong(), 65536);
    EXPECT_EQ(Variant(true).toLong(), -1);
    EXPECT_EQ(Variant().toLong(), 0);
    EXPECT_TRUE(Variant("True").toBool());
    EXPECT_FALSE(Variant(0.0).toBool());
    EXPECT_EQ(Variant(7).toString(), "7");
    EXPECT_EQ(Variant(0.1).toString(), "0.1");
    EXPECT_EQ(Variant(0.1f).toString(), "0.1");
    EXPECT_EQ(Variant(true).toString(), "True");
    EXPECT_EQ(Variant().toString(), "");
    EXPECT_EQ(Variant(std::uint8_t(255)).toLong(), 255);

    // 32768 is one past the Integer maximum and 256 is one past the Byte maximum. 3e9 does not fit
    // in a Long.
    EXPECT_EQ(errorOf([] { Variant(32768).toInteger(); }), vb::errOverflow);
    EXPECT_EQ(errorOf([] { Variant(256).toByte(); }), vb::errOverflow);
    EXPECT_EQ(errorOf([] { Variant(3e9).toLong(); }), vb::errOverflow);
    EXPECT_EQ(errorOf([] { Variant("abc").toLong(); }), vb::errTypeMismatch);
    EXPECT_EQ(errorOf([] { Variant::Nothing().toLong(); }), vb::errTypeMismatch);
    EXPECT_EQ(errorOf([] { Variant::Null().toLong(); }), vb::errInvalidUseOfNull);
    EXPECT_EQ(errorOf([] { Variant::Missing().toLong(); }), vb::errTypeMismatch);
    EXPECT_EQ(errorOf([] { Variant(5).toObject(); }), vb::errTypeMismatch);
    // Empty converts to a null object, while Nothing raises a type mismatch on toLong.
    EXPECT_EQ(Variant().toObject(), nullptr);
}

TEST(Variant, DatesConvertBothWays) {
    const Variant d = Variant::FromDate(45292.0); // 1 January 2024
    EXPECT_EQ(d.toDouble(), 45292.0);
    EXPECT_EQ(d.toString(), "2024-01-01");
    EXPECT_EQ(Variant("2024-01-01").toDate(), 45292.0);
    // Noon is half a day, so it adds 0.5 to the day count.
    EXPECT_DOUBLE_EQ(Variant("2024-01-01 12:00:00").toDate(), 45292.5);
    // A converted Long compares equal to the FromDate value, so the conversion gives the Date type
    // and not just the number.
    EXPECT_EQ(Variant(45292).convertedTo(vb::vbDate), d);
}

TEST(Variant, MissingIsAnErrorValueOfItsOwn) {
    // Missing is an error value with the code kParamNotFound. Other error values and Empty are not
    // Missing.
    EXPECT_TRUE(Variant::Missing().isMissing());
    EXPECT_TRUE(Variant::Missing().isError());
    EXPECT_EQ(Variant::Missing().errorCode(), vb::kParamNotFound);
    EXPECT_FALSE(Variant::ErrorValue(5).isMissing());
    EXPECT_FALSE(Variant().isMissing());
}

TEST(Variant, ByReferenceReadsAndWritesTheCell) {
    Variant cell = 5;
    Variant ref = Variant::ByRef(cell);
    EXPECT_TRUE(ref.isByRef());
    // A reference reports the type and value of its cell.
    EXPECT_EQ(ref.type(), vb::vbLong);
    EXPECT_EQ(ref.toLong(), 5);
    ref.assign(Variant("changed"));
    EXPECT_EQ(cell, Variant("changed"));
    EXPECT_EQ(ref, Variant("changed"));
    // A reference to a reference refers to the same cell; a copy of a reference too.
    Variant ref2 = Variant::ByRef(ref);
    Variant copy = ref;
    // ref2 sets the cell to 1.5, and then copy doubles it to 3.0. Both write the same cell.
    ref2.assign(1.5);
    copy.assign(copy.toDouble() * 2);
    EXPECT_EQ(cell, Variant(3.0));
    // Assigning a value that comes from the cell itself.
    ref.assign(ref);
    EXPECT_EQ(cell, Variant(3.0));
    // A plain Variant takes the value.
    Variant plain = 1;
    plain.assign(Variant("x"));
    EXPECT_EQ(plain, Variant("x"));
}

TEST(Variant, EqualityIsByTypeAndValue) {
    EXPECT_EQ(Variant(1), Variant(1));
    // Type is compared first, so Long 1 differs from Integer 1 and from Double 1.0.
    EXPECT_NE(Variant(1), Variant(std::int16_t(1)));
    EXPECT_NE(Variant(1), Variant(1.0));
    EXPECT_NE(Variant(), Variant::Null());
    EXPECT_EQ(Variant("a"), Variant(QStringLiteral("a")));
}

TEST(VariantArray, BoundsOfEachDimension) {
    // The bounds 0 To 2 and 1 To 4 give 3 * 4 = 12 elements.
    VariantArray a(vb::vbDouble, {{0, 2}, {1, 4}});
    EXPECT_EQ(a.dimensions(), 2);
    EXPECT_EQ(a.LBound(1), 0);
    EXPECT_EQ(a.UBound(1), 2);
    EXPECT_EQ(a.LBound(2), 1);
    EXPECT_EQ(a.UBound(2), 4);
    EXPECT_EQ(a.count(), 12u);
    EXPECT_EQ(a(0, 1), Variant(0.0)); // elements start as the element type's zero
    a.set({2, 4}, 7);                 // stored converted to Double
    EXPECT_EQ(a(2, 4), Variant(7.0));
    EXPECT_EQ(a.elements().back(), Variant(7.0)); // the first index runs fastest
    a.set({1, 1}, "1.5");
    // With the first index fastest, (1, 1) sits at offset (1 - 0) + (1 - 1) * 3 = 1.
    EXPECT_EQ(a.elements()[1], Variant(1.5));

    // The cases are an index past UBound, an index under LBound, a missing index, a nonexistent
    // dimension, and a string that cannot convert to Double.
    EXPECT_EQ(errorOf([&] { a(3, 1); }), vb::errSubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { a(0, 0); }), vb::errSubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { a(0); }), vb::errSubscriptOutOfRange); // wrong number of indexes
    EXPECT_EQ(errorOf([&] { a.UBound(3); }), vb::errSubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { a.set({0, 1}, "x"); }), vb::errTypeMismatch);
}

TEST(VariantArray, OneToFourDimensionsAndNoMore) {
    // The four dimensions hold 2 * 2 * 1 * 3 = 12 elements, and negative lower bounds are allowed.
    VariantArray four(vb::vbLong, {{-1, 0}, {1, 2}, {0, 0}, {5, 7}});
    four.at({0, 2, 0, 7}) = Variant(9);
    EXPECT_EQ(four.at({0, 2, 0, 7}), Variant(9));
    EXPECT_EQ(four.count(), 12u);
    // A fifth dimension is rejected with subscript out of range.
    EXPECT_EQ(errorOf([] {
                  VariantArray(vb::vbLong, {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}});
              }),
              vb::errSubscriptOutOfRange);
    // An array 0 To -1 is empty but dimensioned.
    VariantArray empty(vb::vbVariant, {{0, -1}});
    EXPECT_TRUE(empty.isDimensioned());
    EXPECT_EQ(empty.count(), 0u);
}

TEST(VariantArray, UndimensionedArrayRaisesOnEveryAccess) {
    // An array built without bounds is undimensioned. ReDim gives it bounds, and Erase takes them
    // away again.
    VariantArray a(vb::vbDouble);
    EXPECT_FALSE(a.isDimensioned());
    EXPECT_EQ(errorOf([&] { a.LBound(); }), vb::errSubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { a(0); }), vb::errSubscriptOutOfRange);
    a.ReDim({{1, 3}});
    EXPECT_EQ(a.UBound(), 3);
    a.Erase();
    EXPECT_FALSE(a.isDimensioned());
}

TEST(VariantArray, CopiedWithItsVariantButSharedThroughAReference) {
    // FromList gives bounds 0 To 2.
    Variant v = VariantArray::FromList({1, 2, 3}, vb::vbLong);
    EXPECT_EQ(v.array().LBound(), 0);
    EXPECT_EQ(v.array().UBound(), 2);
    // Copying the Variant copies its array, but a reference reaches the original array, so only
    // the write through ref is seen in v.
    Variant copy = v;
    copy.array().set({0}, 100);
    EXPECT_EQ(v.array()(0), Variant(1)); // a copy is a copy
    Variant ref = Variant::ByRef(v);
    ref.array().set({0}, 100);
    EXPECT_EQ(v.array()(0), Variant(100));
    EXPECT_EQ(errorOf([] { Variant(5).array(); }), vb::errTypeMismatch);
    // The type name is the element type followed by parentheses.
    EXPECT_EQ(TypeName(v), "Long()");
}
