// Pelvane, the tile map, fed call sequences by dispatch identifier.
#include "tests/fuzz/support/controlTarget.h"

// Registers the fuzz target for this program identifier; the scripts below are its starting
// inputs.
ZARNITH_CONTROL_FUZZ_TARGET("Marvendi_Pelvane.Pelvane")

namespace fuzz {

// Returns four scripts, each serialised to bytes: ordinary use, animations with a nested Generate,
// calls made before Generate, and Long edges.
std::vector<QByteArray> Seeds() {
    DispatchFuzzer& f = Control();
    // These special arguments stand for the host window and a picture file that the fuzzer
    // provides when it runs.
    const Arg host = f.special(kHostWindow);
    const Arg picture = f.special(kPictureFile);
    // Byte-typed Variants for colour parts, passed to rgbTransparencyDirect and to Generate's
    // trailing arguments.
    const vb::Variant b255(std::uint8_t{255}), b0(std::uint8_t{0});
    return {
        // The planet screen's map: 32-pixel fields, a foreground, pictures, a combination,
        // drawing, scrolling, zoom, clicks and ticks.
        f.script()
            .let("lInterval", {100})
            .call("Generate", {320, 320, 20, host, 32, true})
            .call("lPictureFileLoad", {picture})
            .call("lPictureFileLoad", {picture, 16, 16})
            .call("lPictureCompose", {1, 3, 4})
            .call("Blit", {0, 0, 3})
            .call("Blit", {1, 1, 23, true})
            .call("SetDrawWidth", {2, 1})
            .call("SetForeColor", {255, 2})
            .call("DrawLine", {0, 0, 100, 100, 1})
            .call("DrawText", {10, 10, "Zarnith", 2})
            .call("Refresh")
            .resize(430, 330)
            .flush()
            .mouse(1, 1, 40, 40, true)
            .mouse(0, 0, 5, 100, false)
            .timers(3)
            .let("lPosX", {64})
            .let("lSizePerCent", {50})
            .let("bRaster", {true})
            .call("ForegroundDelete", {0, 0, 2, 2})
            .call("Refresh", {2})
            .bytes(),
        // Animations in place and moving ones; a new map from inside the NoGoes event.
        f.script()
            .call("Generate", {640, 480, 10, host, 32, true})
            .call("lPictureFileLoad", {picture})
            .call("lPictureFileLoad", {picture})
            .call("lPictureCompose", {2, 3, 4})
            .call("Blit", {2, 2, 13})
            .call("AnimationMove", {2, 2, 3, 3})
            .let("bSimultaneousGo", {true})
            .call("AnimationGo", {1, 8, 3, 4, false, 1, 1, 5, 5, 8, 2})
            .nested(f.script().call("Generate", {320, 320, 5, host, 32, true}))
            .timers(16)
            .timers(16)
            .call("AnimationDelete", {3, 3})
            .call("PictureCombiDelete", {13})
            .call("DrawExistingAnimations", {0})
            .get("lGoes")
            .bytes(),
        // Calls before Generate, fonts, colours and the property bag.
        f.script()
            .call("Blit", {0, 0, 3})
            .call("Refresh")
            .call("lPictureFileLoad", {picture})
            .get("fnFont")
            .set("fnFont", {f.special(kLastObject)})
            .call("rgbTransparencyDirect", {Arg(b255), Arg(b0), Arg(b255)})
            .let("lNavBarPixelWidth", {20})
            .let("bFit", {true})
            .call("Generate", {64, 64, 2, host, 0, false, Arg(b255), Arg(b0), Arg(b0)})
            .call("fnFontAssign", {0})
            .call("lPictureFileLoad", {f.special(kMissingFile)})
            .call("lPictureFileLoad", {f.special(kTextFile)})
            .call("lPictureFileLoad", {"picture.bmp"})
            .roundTrip()
            .bytes(),
        // Values at the edges of a Long.
        f.script()
            .call("Generate", {f.special(kLongMax), 480, f.special(kLongMax), host})
            .call("Generate", {640, 480, 10, host, 32, true})
            .let("lPosX", {f.special(kNaN)})
            .let("lSizePerCent", {f.special(kLongMax)})
            .call("Blit", {f.special(kLongMin), f.special(kLongMax), 3, false, false})
            .bytes(),
    };
}

} // namespace fuzz
