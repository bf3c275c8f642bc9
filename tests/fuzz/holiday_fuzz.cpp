// Holiday fed call sequences by dispatch identifier.
#include "tests/fuzz/support/controlTarget.h"

ZARNITH_CONTROL_FUZZ_TARGET("Marvendi_Holiday.uscHoliday")

namespace fuzz {

std::vector<QByteArray> Seeds() {
    DispatchFuzzer& f = Control();
    const vb::Variant christmas = vb::Variant::FromDate(45651);
    return {
        // Corvisk's use: a country, holidays and weekdays of dates of any year.
        f.script()
            .let("bDynamicYearState", {true})
            .let("lState", {2})
            .call("sIsHoliday", {Arg::ByRef(christmas)})
            .call("bIsHoliday", {Arg::ByRef(vb::Variant::FromDate(30000.5))})
            .call("lWhichWeekday", {Arg::ByRef(christmas)})
            .call("dtHoliday", {Arg::ByRef(-1), Arg::ByRef(10)})
            .let("lState", {1})
            .call("dtHoliday", {Arg::ByRef(3)})
            .call("dtOrdinaleWeekdayOfMonth", {Arg::ByRef(5), Arg::ByRef(1), Arg::ByRef(2), Arg::ByRef(2021)})
            .roundTrip()
            .bytes(),
        // A fixed year and refused values.
        f.script()
            .let("lYear", {2024})
            .let("bDynamicYearState", {false})
            .call("bIsHoliday", {Arg::ByRef(vb::Variant::FromDate(45000))})
            .let("lState", {3})
            .let("lYear", {-1})
            .let("lYear", {f.special(kLongMax)})
            .call("sIsHoliday", {Arg::ByRef(f.special(kDayAfterLastDate))})
            .call("lWhichWeekday", {Arg::ByRef(f.special(kNaN))})
            .bytes(),
    };
}

} // namespace fuzz
