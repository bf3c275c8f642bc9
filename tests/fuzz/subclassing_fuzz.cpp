// Subclassing, the window hook, fed call sequences by dispatch identifier and messages.
#include "tests/fuzz/support/controlTarget.h"

ZARNITH_CONTROL_FUZZ_TARGET("Marvendi_Subclassing.Subclassing")

namespace fuzz {

std::vector<QByteArray> Seeds() {
    DispatchFuzzer& f = Control();
    const Arg host = f.special(kHostWindow);
    return {
        // A hook on the host window: its messages, one of them swallowed from inside the event.
        f.script()
            .call("NewSetControlHandle", {Arg::ByRef(host)})
            .let("StopMessage", {false})
            .mouse(0, 0, 10, 20, false)
            .nested(f.script().let("StopMessage", {true}))
            .mouse(1, 1, 10, 20, false)
            .flush()
            .call("NewSetControlHandle", {Arg::ByRef(host)})
            .call("EndSubClassing")
            .call("EndSubClassing")
            .roundTrip()
            .bytes(),
        // The word helpers at their edges; a hook on the control's own window.
        f.script()
            .call("iHiWordToInteger", {65536})
            .call("iLoWordToInteger", {-1})
            .call("iHiWordToInteger", {f.special(kLongMin)})
            .call("NewSetControlHandle", {Arg::ByRef(f.special(kControlWindow))})
            .resize(100, 100)
            .flush()
            .call("EndSubClassing")
            .call("NewSetControlHandle", {Arg::ByRef(0)})
            .bytes(),
    };
}

} // namespace fuzz
