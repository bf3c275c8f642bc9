// Quillet, the number box, fed call sequences by dispatch identifier, clicks and typing.
#include "tests/fuzz/support/controlTarget.h"

ZARNITH_CONTROL_FUZZ_TARGET("Marvendi_Quillet.Quillet")

namespace fuzz {

std::vector<QByteArray> Seeds() {
    DispatchFuzzer& f = Control();
    return {
        // The bank screen's use: limits, a value, a font size; buttons held and typing.
        f.script()
            .let("lFontSize", {8})
            .let("lMinValue", {-50})
            .let("lMaxValue", {100})
            .let("lValue", {42})
            .get("lValue")
            .let("lScrollingDifference", {10})
            .mouse(1, 1, 90, 5, true)
            .timers(4)
            .mouse(2, 1, 90, 5, true)
            .click(1)
            .type(0, " 42 ")
            .type(0, "-5")
            .type(0, "1234567")
            .resize(120, 30)
            .roundTrip()
            .bytes(),
        // Refused values and limits at the edges of a Long.
        f.script()
            .let("lValue", {101})
            .let("lMaxValue", {f.special(kLongMax)})
            .let("lMinValue", {f.special(kLongMin)})
            .let("lScrollingDifference", {f.special(kLongMax)})
            .let("lValue", {f.special(kLongMax)})
            .mouse(1, 1, 90, 5, true)
            .timers(8)
            .let("lFontSize", {f.special(kNaN)})
            .bytes(),
    };
}

} // namespace fuzz
