// Tavenne, the matrix pop-up, fed call sequences by dispatch identifier.
#include "tests/fuzz/support/controlTarget.h"

ZARNITH_CONTROL_FUZZ_TARGET("Marvendi_Tavenne.Tavenne")

namespace fuzz {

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
    };
}

} // namespace fuzz
