// Tavenne, the matrix pop-up, fed call sequences by dispatch identifier.
#include "tests/fuzz/support/controlTarget.h"

ZARNITH_CONTROL_FUZZ_TARGET("Marvendi_Tavenne.Tavenne")

namespace fuzz {

namespace {

constexpr int kLargestLong = std::numeric_limits<std::int32_t>::max();
constexpr int kSmallestLong = std::numeric_limits<std::int32_t>::min();

// A matrix of rows x columns from the lower bounds given.
vb::Variant matrix(int rowLower, int rows, int columnLower, int columns) {
    vb::VariantArray m(vb::vbDouble,
                       {{rowLower, rowLower + (rows - 1)}, {columnLower, columnLower + (columns - 1)}});
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            m.set({rowLower + i, columnLower + j}, vb::Variant(i - j / 8.0));
    return vb::Variant(std::move(m));
}

} // namespace

std::vector<QByteArray> Seeds() {
    DispatchFuzzer& f = Control();
    vb::VariantArray m(vb::vbDouble, {{0, 2}, {1, 4}});
    for (int i = 0; i <= 2; ++i)
        for (int j = 1; j <= 4; ++j)
            m.set({i, j}, vb::Variant(i * 10.0 + j / 4.0));
    return {
        // A matrix assigned, shown, changed, read back; a column width.
        f.script()
            .call("Assign", {Arg::ByRef(vb::Variant(m))})
            .call("Show")
            .call("SetadMatrix", {0, 1, 2.5})
            .call("adMatrix", {0, 1})
            .call("adMatrix", {3, 1})
            .let("lTwipsWidth", {1000})
            .call("Show")
            .roundTrip()
            .bytes(),
        // Refusals: no matrix yet, no array, one dimension, odd values.
        f.script()
            .call("Show")
            .let("lTwipsWidth", {99})
            .call("Assign", {Arg::ByRef(5)})
            .call("Assign", {Arg::ByRef(vb::Variant(vb::VariantArray::FromList({1, 2, 3})))})
            .call("SetadMatrix", {f.special(kLongMax), f.special(kLongMin), f.special(kNaN)})
            .bytes(),
        // Matrices whose bounds lie at both ends of the Long range, shown and changed there.
        f.script()
            .call("Assign", {Arg::ByRef(matrix(kLargestLong, 1, kLargestLong, 1))})
            .call("Show")
            .call("Assign", {Arg::ByRef(matrix(kLargestLong - 1, 2, kSmallestLong, 3))})
            .call("SetadMatrix", {f.special(kLongMax), f.special(kLongMin), 4.5})
            .call("adMatrix", {f.special(kLongMax), f.special(kLongMin)})
            .call("Show")
            .call("Assign", {Arg::ByRef(matrix(kSmallestLong, 2, kLargestLong - 2, 3))})
            .call("Show")
            .roundTrip()
            .bytes(),
    };
}

} // namespace fuzz
