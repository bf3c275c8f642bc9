/*
 * Declares the program identifiers of Corvisk and of the Holiday control, the identifiers
 * typelib.cpp publishes for the members of _Corvisk, the Holiday members' identifiers, and the
 * accessor for the built type library.
 */
#pragma once
// Corvisk's published type information and dispatch identifiers.
#include "platform/com/typeinfo.h"

#include <QStringList>

namespace corvisk {

inline const QString kProgId = QStringLiteral("Marvendi_Corvisk.Corvisk");
// The embedded Holiday control.
inline const QString kHolidayProgId = QStringLiteral("Marvendi_Holiday.uscHoliday");

// A property's Get and Let share one identifier, because property() in typelib.cpp uses the same
// id for both entries.
enum DispIds : com::DispId {
    dispid_adFunction2Series = 0x6003000D,
    dispid_bLegend = 0x6803000C,
    dispid_bNavigation = 0x6803000B,
    dispid_bitShowWeekdays = 0x6803000A,
    dispid_lAreaBegin = 0x68030009,
    dispid_lAreaEnd = 0x68030008,
    dispid_lDays = 0x68030007,
    dispid_lMonths = 0x68030006,
    dispid_lYears = 0x68030005,
    dispid_TimeStep = 0x60030010,
    dispid_bGerman = 0x68030004,
    dispid_lNumberValues = 0x68030003,
    dispid_SetSeries = 0x60030011,
    dispid_bTimeAxle = 0x68030002,
    dispid_dtBeginDate = 0x68030001,
    dispid_dtEndDate = 0x68030000,
    dispid_SelectSeries = 0x60030017,
    dispid_abGetSelectedSeries = 0x60030018,
    dispid_DetermineInfoLine = 0x60030019,
    dispid_BMPFromInquiredGraphs = 0x6003001A,
    dispid_PrintPictureToFitPage = 0x6003001B,
    dispid_CaptureWindow = 0x6003001C,
    dispid_SetLegendLabel = 0x6003001F,
    dispid_GetLegendLabel = 0x60030020,
};

// The Holiday control's members Corvisk calls.
enum HolidayDispIds : com::DispId {
    // These values are in the Holiday control's own numbering and repeat numbers of DispIds
    // (0x68030002 is also dispid_bTimeAxle), so the two enums must not be mixed.
    dispidHd_bDynamicYearState = 0x68030002,
    dispidHd_lState = 0x68030001,
    dispidHd_lYear = 0x68030000,
    dispidHd_sIsHoliday = 0x60030005,
    dispidHd_lWhichWeekday = 0x60030008,
};

const com::TypeLibrary& typeLibrary();

} // namespace corvisk
