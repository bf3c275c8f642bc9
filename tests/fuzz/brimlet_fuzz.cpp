// Brimlet, the pointer help, fed call sequences by dispatch identifier and pointer moves.
#include "tests/fuzz/support/controlTarget.h"

ZARNITH_CONTROL_FUZZ_TARGET("Marvendi_Brimlet.Brimlet")

namespace fuzz {

std::vector<QByteArray> Seeds() {
    DispatchFuzzer& f = Control();
    const Arg host = f.special(kHostWindow);
    return {
        // The space screen's use: texts and points, a radius; the pointer rests near a point.
        f.script()
            .call("Generate", {Arg::ByRef(host), Arg::ByRef(3), Arg::ByRef(5)})
            .let("dRadius", {280.0})
            .let("sText", {1, "Mars"})
            .let("sText", {2, "Venus"})
            .call("Point", {Arg::ByRef(1), Arg::ByRef(100.0), Arg::ByRef(100.0)})
            .call("Point", {Arg::ByRef(2), Arg::ByRef(400.0), Arg::ByRef(300.0)})
            .let("lAssignment", {3, 1})
            .mouse(0, 0, 7, 7, false)
            .timers(12)
            .get("dPositionX", {Arg::ByRef(1)})
            .get("sText", {2})
            .let("lFontSize", {20})
            .let("lFontForeColor", {255})
            .let("lFontBackColor", {65535})
            .mouse(0, 0, 9, 9, false)
            .timers(2)
            .call("SubclassingOff")
            .roundTrip()
            .bytes(),
        // Refusals and values at the edges.
        f.script()
            .get("sText", {0})
            .let("sText", {0, "x"})
            .call("Generate", {Arg::ByRef(host), Arg::ByRef(0), Arg::ByRef(1)})
            .call("Generate", {Arg::ByRef(host), Arg::ByRef(f.special(kLongMax)), Arg::ByRef(1)})
            .call("Generate", {Arg::ByRef(0), Arg::ByRef(2), Arg::ByRef(2)})
            .let("dRadius", {f.special(kNaN)})
            .call("Point", {Arg::ByRef(1), Arg::ByRef(f.special(kNaN)), Arg::ByRef(f.special(kInfinity))})
            .let("sText", {1, f.special(kNaN)})
            .timers(12)
            .bytes(),
    };
}

} // namespace fuzz
