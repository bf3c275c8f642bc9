/*
 * Wraps a placed Corvisk control behind typed members. Property getters read through
 * com::Proxy::get and convert the returned Variant to bool, Long, Date or String; setters write
 * through let, and methods pass their arguments to call, all keyed by the dispid_ constants of the
 * type library header. The proxy keeps no state of its own beyond what com::Proxy holds.
 */
#pragma once
// The typed proxy hosts use to call a Corvisk they placed: each member calls the
// control late-bound by its dispatch identifier.
#include "controls/corvisk/typelib.h"
#include "platform/com/proxy.h"

namespace corvisk {

// Inherits com::Proxy's constructors, so it is made the same way as any other proxy.
class CorviskProxy : public com::Proxy {
public:
    using com::Proxy::Proxy;

    // adFunction: a two-column table of (x, y) points; the result is an array of
    // Doubles, or Empty when the table was refused.
    vb::Variant adFunction2Series(const vb::Variant& adFunction) const {
        // The table is copied and passed by reference, so the control may write into the copy
        // while the caller's Variant stays as it is.
        vb::Variant a = adFunction;
        return call(dispid_adFunction2Series, {vb::Variant::ByRef(a)});
    }
    bool bLegend() const { return get(dispid_bLegend).toBool(); }
    void bLegend(bool v) const { let(dispid_bLegend, v); }
    bool bNavigation() const { return get(dispid_bNavigation).toBool(); }
    void bNavigation(bool v) const { let(dispid_bNavigation, v); }
    vb::Long bitShowWeekdays() const { return get(dispid_bitShowWeekdays).toLong(); }
    void bitShowWeekdays(vb::Long v) const { let(dispid_bitShowWeekdays, v); }
    vb::Long lAreaBegin() const { return get(dispid_lAreaBegin).toLong(); }
    void lAreaBegin(vb::Long v) const { let(dispid_lAreaBegin, v); }
    vb::Long lAreaEnd() const { return get(dispid_lAreaEnd).toLong(); }
    void lAreaEnd(vb::Long v) const { let(dispid_lAreaEnd, v); }
    vb::Long lDays() const { return get(dispid_lDays).toLong(); }
    // lDays, lMonths and lYears can only be read here; TimeStep sets all three at once.
    vb::Long lMonths() const { return get(dispid_lMonths).toLong(); }
    vb::Long lYears() const { return get(dispid_lYears).toLong(); }
    void TimeStep(vb::Long lDays, vb::Long lMonths = 0, vb::Long lYears = 0) const {
        call(dispid_TimeStep, {lDays, lMonths, lYears});
    }
    bool bGerman() const { return get(dispid_bGerman).toBool(); }
    void bGerman(bool v) const { let(dispid_bGerman, v); }
    vb::Long lNumberValues() const { return get(dispid_lNumberValues).toLong(); }
    void lNumberValues(vb::Long v) const { let(dispid_lNumberValues, v); }
    // adSeries: a one-dimensional array, or True to delete the series (or the x texts).
    void SetSeries(vb::Long lIndex, const vb::Variant& adSeries, bool bSelect = true) const {
        call(dispid_SetSeries, {lIndex, adSeries, bSelect});
    }
    bool bTimeAxle() const { return get(dispid_bTimeAxle).toBool(); }
    void bTimeAxle(bool v) const { let(dispid_bTimeAxle, v); }
    // Dates cross the call as Variants of the Date kind and reach the host as doubles.
    double dtBeginDate() const { return get(dispid_dtBeginDate).toDate(); }
    void dtBeginDate(double v) const { let(dispid_dtBeginDate, vb::Variant::FromDate(v)); }
    double dtEndDate() const { return get(dispid_dtEndDate).toDate(); }
    void dtEndDate(double v) const { let(dispid_dtEndDate, vb::Variant::FromDate(v)); }
    void SelectSeries(vb::Long lIndex, bool bSelect = true) const {
        call(dispid_SelectSeries, {lIndex, bSelect});
    }
    // An array of ten Booleans, index 0 to 9.
    vb::Variant abGetSelectedSeries() const { return call(dispid_abGetSelectedSeries); }
    void DetermineInfoLine(vb::Long lIndex, vb::Long lTypeOfLine, bool bShow) const {
        call(dispid_DetermineInfoLine, {lIndex, lTypeOfLine, bShow});
    }
    // The picture comes back as an object the host can pass on to PrintPictureToFitPage.
    vb::Object BMPFromInquiredGraphs() const { return call(dispid_BMPFromInquiredGraphs).toObject(); }
    void PrintPictureToFitPage(const vb::Object& pic,
                               const QString& sPrinterName = QStringLiteral("default")) const {
        call(dispid_PrintPictureToFitPage, {pic, sPrinterName});
    }
    // The source window is passed as a Long, not as a widget as the control's own CaptureWindow
    // takes it.
    vb::Object CaptureWindow(vb::Long hWndSrc, bool client, vb::Long leftSrc, vb::Long topSrc,
                             vb::Long widthSrc, vb::Long heightSrc) const {
        return call(dispid_CaptureWindow, {hWndSrc, client, leftSrc, topSrc, widthSrc, heightSrc}).toObject();
    }
    void SetLegendLabel(vb::Long lIndex, const QString& sGraphName) const {
        call(dispid_SetLegendLabel, {lIndex, sGraphName});
    }
    QString GetLegendLabel(vb::Long lIndex) const { return call(dispid_GetLegendLabel, {lIndex}).toString(); }
};

} // namespace corvisk
