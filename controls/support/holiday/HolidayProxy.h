/*
 * Wraps a late-bound Holiday object in typed C++ calls. Each property reads or writes one dispatch
 * id through get and let. Each method copies its arguments into Variants, passes them by reference
 * to call, and converts the returned Variant back. progId is the class name a host creates the
 * object by.
 */
#pragma once
// The typed proxy hosts use to call a Holiday control late-bound.
#include "platform/com/proxy.h"

class HolidayProxy : public com::Proxy {
public:
    using com::Proxy::Proxy;
    static constexpr const char* progId = "Marvendi_Holiday.uscHoliday";

    bool bDynamicYearState() const { return get(0x68030002).toBool(); }
    void bDynamicYearState(bool vData) const { let(0x68030002, vData); }
    vb::Long lState() const { return get(0x68030001).toLong(); }
    void lState(vb::Long vData) const { let(0x68030001, vData); }
    vb::Long lYear() const { return get(0x68030000).toLong(); }
    void lYear(vb::Long vData) const { let(0x68030000, vData); }
    // -1 (or leaving a parameter off) means not given.
    double dtHoliday(vb::Long enumIndexGE = -1, vb::Long enumIndexUS = -1) const {
        // By-reference arguments need storage of their own, so the values are copied first; the
        // core wants exactly one of the two to be other than -1.
        vb::Variant ge = enumIndexGE, us = enumIndexUS;
        return call(0x60030003, {vb::Variant::ByRef(ge), vb::Variant::ByRef(us)}).toDate();
    }
    bool bIsHoliday(double dtDate) const {
        // FromDate marks the double as a Date, so the control receives a date rather than a plain
        // number.
        vb::Variant d = vb::Variant::FromDate(dtDate);
        return call(0x60030004, {vb::Variant::ByRef(d)}).toBool();
    }
    QString sIsHoliday(double dtDate) const {
        vb::Variant d = vb::Variant::FromDate(dtDate);
        return call(0x60030005, {vb::Variant::ByRef(d)}).toString();
    }
    // lYear is by reference: -1 comes back as the control's year.
    double dtOrdinaleWeekdayOfMonth(vb::Long lOrdinale, vb::Long lWeekday, vb::Long lMonth,
                                    vb::Long& lYear) const {
        vb::Variant o = lOrdinale, w = lWeekday, m = lMonth, y = lYear;
        const double d = call(0x60030007, {vb::Variant::ByRef(o), vb::Variant::ByRef(w),
                                           vb::Variant::ByRef(m), vb::Variant::ByRef(y)})
                             .toDate();
        // The year is read back after the call, so the caller sees the year the control actually
        // used.
        lYear = y.toLong();
        return d;
    }
    double dtOrdinaleWeekdayOfMonth(vb::Long lOrdinale, vb::Long lWeekday, vb::Long lMonth) const {
        // Passes -1 so the control uses its own year, and throws away the year it hands back.
        vb::Long year = -1;
        return dtOrdinaleWeekdayOfMonth(lOrdinale, lWeekday, lMonth, year);
    }
    vb::Long lWhichWeekday(double dtDate) const {
        vb::Variant d = vb::Variant::FromDate(dtDate);
        return call(0x60030008, {vb::Variant::ByRef(d)}).toLong();
    }
};
