/*
 * Builds Corvisk's type library once. Helper functions append MemberInfo entries to one vector in
 * the order they are called, and that vector becomes the dispatch interface _Corvisk, published
 * next to an empty event interface __Corvisk, two flag enums and the Corvisk class that names both
 * interfaces. Each property yields a PropertyGet entry followed, unless read-only, by a
 * PropertyLet entry under the same identifier. Each method becomes a Sub when it has no result
 * type and a Function otherwise. typeLibrary() hands out the same instance on every call.
 */
#include "controls/corvisk/typelib.h"

namespace corvisk {

namespace {

using com::MemberInfo;
using com::MemberKind;
using com::ParamInfo;

// Parameters are by reference unless byRef is false, which makes a by-value parameter; only
// CaptureWindow and the Let of bitShowWeekdays ask for by-value here.
ParamInfo p(const char* name, const char* type, bool byRef = true) {
    return byRef ? com::Param(QString::fromLatin1(name), QString::fromLatin1(type))
                 : com::ByVal(QString::fromLatin1(name), QString::fromLatin1(type));
}

// An optional parameter together with its default value, as it is published in the type
// information.
ParamInfo opt(const char* name, const char* type, const vb::Variant& def) {
    return com::Optional(QString::fromLatin1(name), QString::fromLatin1(type), def);
}

// A property's reading and writing entries; read-only properties have the first only.
void property(std::vector<MemberInfo>& m, const char* name, com::DispId id, const char* type,
              const QString& help, bool readOnly = false, bool letByVal = false) {
    const QString n = QString::fromLatin1(name);
    // Both entries share the name and identifier, and only the kind tells a read from a write: the
    // Get has no parameters and its result type, the Let takes the new value as vData.
    m.push_back(MemberInfo{.name = n,
                           .id = id,
                           .kind = MemberKind::PropertyGet,
                           .params = {},
                           .resultType = QString::fromLatin1(type),
                           .help = help});
    // With letByVal set, the Let's vData is passed by value; otherwise it is passed by reference
    // like the other parameters.
    if (!readOnly)
        m.push_back(MemberInfo{.name = n,
                               .id = id,
                               .kind = MemberKind::PropertyLet,
                               .params = {p("vData", type, !letByVal)},
                               .resultType = {},
                               .help = help});
}

void method(std::vector<MemberInfo>& m, const char* name, com::DispId id, std::vector<ParamInfo> params,
            const char* result, const QString& help) {
    // A null result pointer is what marks a Sub; any result type string, even Variant, makes a
    // Function.
    m.push_back(MemberInfo{.name = QString::fromLatin1(name),
                           .id = id,
                           .kind = result ? MemberKind::Function : MemberKind::Sub,
                           .params = std::move(params),
                           .resultType = result ? QString::fromLatin1(result) : QString(),
                           .help = help});
}

com::TypeLibrary build() {
    std::vector<MemberInfo> m;
    // One help text serves the three read-only step properties lDays, lMonths and lYears.
    const QString steps =
        QStringLiteral("The read only attribute gives back the respective value determined by the "
                       "method TimeStep.");
    method(m, "adFunction2Series", dispid_adFunction2Series, {p("adFunction", "Variant")}, "Variant",
           QStringLiteral(
               "This method converts a function (handed over with the parameter adFunction) into a series "
               "with its uniformly separated values of the same distance and returns the series. The x "
               "distance of the series values returned is always 1."));
    property(m, "bLegend", dispid_bLegend, "Boolean",
             QStringLiteral("The attribute determines, whether the legend is visible in Corvisk."));
    property(
        m, "bNavigation", dispid_bNavigation, "Boolean",
        QStringLiteral("The attribute determines, whether the navigation buttons are visible in Corvisk."));
    // The last two arguments mean writable and a by-value Let, so vData for this enum-typed
    // property goes by value.
    property(m, "bitShowWeekdays", dispid_bitShowWeekdays, "enumShowWeekdays",
             QStringLiteral(
                 "This attribute determines, if all weekdays should be displayed in Corvisk. This setting "
                 "does only have an effect in the case the attribute bTimeAxle is set to true (what is the "
                 "default) and the attribute lDays is 1 (also the default)."),
             false, true);
    property(m, "lAreaBegin", dispid_lAreaBegin, "Long",
             QStringLiteral(
                 "The attribute determines the distance from the absolute first value in x-axle steps of "
                 "single series values that leads to the first value that is actually displayed within "
                 "the selected area of Corvisk."));
    property(m, "lAreaEnd", dispid_lAreaEnd, "Long",
             QStringLiteral(
                 "The attribute determines the distance in x-axle steps of single values from the "
                 "absolute first value that leads to the last value that is actually displayed within the "
                 "selected area of Corvisk."));
    // readOnly is true for these three, so each gets only a PropertyGet entry and no write is
    // published.
    property(m, "lDays", dispid_lDays, "Long", steps, true);
    property(m, "lMonths", dispid_lMonths, "Long", steps, true);
    property(m, "lYears", dispid_lYears, "Long", steps, true);
    // lDays is required; lMonths and lYears default to a Long 0, so TimeStep(1) is published as
    // TimeStep(1, 0, 0).
    method(m, "TimeStep", dispid_TimeStep,
           {p("lDays", "Long"), opt("lMonths", "Long", vb::Variant(std::int32_t{0})),
            opt("lYears", "Long", vb::Variant(std::int32_t{0}))},
           nullptr,
           QStringLiteral(
               "The method determines the period of time, that is used as the difference between each two "
               "neighbouring values of a series stated by the method SetSeries. Only effective, if the "
               "scale of the x-axle corresponds to time according to bTimeAxle."));
    property(m, "bGerman", dispid_bGerman, "Boolean",
             QStringLiteral(
                 "The attribute allows to change the localization. This changes the language of the "
                 "textual elements displayed in Corvisk. Further more the legal holidays of the selected "
                 "localization are displayed on the x-axle. Germany and USA are supported."));
    property(m, "lNumberValues", dispid_lNumberValues, "Long",
             QStringLiteral(
                 "The attribute states the maximal number of values a series within Corvisk can have. "
                 "This number is the number of x values the x-axle is defined for.\r\nThis attribute is "
                 "not changed by other settings. The exception is dtEndDate.  "));
    // bSelect defaults to True, so a call without it is published as if bSelect were True.
    method(m, "SetSeries", dispid_SetSeries,
           {p("lIndex", "Long"), p("adSeries", "Variant"), opt("bSelect", "Boolean", vb::Variant(true))},
           nullptr,
           QStringLiteral(
               "The method reads in a series, that is stated as a one-dimensional array in the parameter "
               "adSeries and normally shows this series."));
    property(m, "bTimeAxle", dispid_bTimeAxle, "Boolean",
             QStringLiteral(
                 "Determines, whether the x-axle of Corvisk is labeled corresponding to dates beginning "
                 "with the one stated in the attribute dtBeginDate and ending with the one stated in the "
                 "attribute dtEndDate or a part of this area related to the zoom status."));
    property(m, "dtBeginDate", dispid_dtBeginDate, "Date",
             QStringLiteral(
                 "The attribute determines the date the x-axle labels are beginning with in the case the "
                 "attribute bTimeAxle is True."));
    property(
        m, "dtEndDate", dispid_dtEndDate, "Date",
        QStringLiteral("The attribute determines the date the x-axle labels are ending with in the case the "
                       "attribute bTimeAxle is True."));
    method(m, "SelectSeries", dispid_SelectSeries,
           {p("lIndex", "Long"), opt("bSelect", "Boolean", vb::Variant(true))}, nullptr,
           QStringLiteral(
               "The method allows to display or to hide the display of a series handed over to Corvisk by "
               "the method SetSeries."));
    method(m, "abGetSelectedSeries", dispid_abGetSelectedSeries, {}, "Variant",
           QStringLiteral("The method gives back the values determined by calls of the method SelectSeries, "
                          "indicating the series that are actually shown in Corvisk."));
    method(
        m, "DetermineInfoLine", dispid_DetermineInfoLine,
        {p("lIndex", "Long"), p("lTypeOfLine", "enumCHStats"), p("bShow", "Boolean")}, nullptr,
        QStringLiteral("The method allows to display statistical measures to one of the series displayed in "
                       "Corvisk."));
    method(m, "BMPFromInquiredGraphs", dispid_BMPFromInquiredGraphs, {}, "Picture",
           QStringLiteral(
               "The function returns a bitmap from the actual display of Corvisk as a picture object."));
    // sPrinterName defaults to the text default, not to an empty string.
    method(m, "PrintPictureToFitPage", dispid_PrintPictureToFitPage,
           {p("Pic", "Picture"), opt("sPrinterName", "String", vb::Variant(QStringLiteral("default")))},
           nullptr, QStringLiteral("The method prints a the picture object as big as possible."));
    // All six parameters are by value, unlike the rest of this interface.
    method(m, "CaptureWindow", dispid_CaptureWindow,
           {p("hWndSrc", "Long", false), p("Client", "Boolean", false), p("LeftSrc", "Long", false),
            p("TopSrc", "Long", false), p("WidthSrc", "Long", false), p("HeightSrc", "Long", false)},
           "Picture",
           QStringLiteral(
               "Returns a Picture object containing a bitmap of the specified portion of the window that "
               "was captured."));
    method(
        m, "SetLegendLabel", dispid_SetLegendLabel, {p("lIndex", "Long"), p("sGraphName", "String")}, nullptr,
        QStringLiteral("The method reads in the labels of the graphs displayed in the legend of Corvisk."));
    method(
        m, "GetLegendLabel", dispid_GetLegendLabel, {p("lIndex", "Long")}, "String",
        QStringLiteral("The method gives out the labels of the graphs displayed in the legend of Corvisk."));

    // Each enum member uses its own name as its help text.
    auto e = [](const char* name, std::int32_t v) {
        return com::EnumMemberInfo{QString::fromLatin1(name), v, QString::fromLatin1(name)};
    };
    com::TypeLibrary lib;
    lib.name = QStringLiteral("Marvendi_Corvisk");
    lib.help = QStringLiteral("Marvendi Corvisk");
    lib.libid = QStringLiteral("{5B0C8E21-6A4D-4C7E-9E1F-3C2A7D40C101}");
    // The first interface takes every member built above, moved out of m; the second is flagged as
    // the event interface and has no members.
    lib.interfaces = {
        com::InterfaceInfo{.name = QStringLiteral("_Corvisk"),
                           .iid = QStringLiteral("{5B0C8E21-6A4D-4C7E-9E1F-3C2A7D40C102}"),
                           .events = false,
                           .members = std::move(m)},
        com::InterfaceInfo{.name = QStringLiteral("__Corvisk"),
                           .iid = QStringLiteral("{5B0C8E21-6A4D-4C7E-9E1F-3C2A7D40C103}"),
                           .events = true,
                           .members = {}},
    };
    // enumCHStats values are distinct powers of two, 1 to 16. enumShowWeekdays has one bit per
    // day, Monday 1 to Sunday 64, and its combined members are sums: Monday to Friday 1+2+4+8+16 =
    // 31, adding Saturday 32 gives 63, Saturday plus Sunday 32+64 = 96, and all seven days 127.
    lib.enums = {
        com::EnumInfo{.name = QStringLiteral("enumCHStats"),
                      .members = {e("VtChStatsMinimum", 1), e("VtChStatsMaximum", 2), e("VtChStatsMean", 4),
                                  e("VtChStatsStddev", 8), e("VtChStatsRegression", 16)},
                      .help = {}},
        com::EnumInfo{.name = QStringLiteral("enumShowWeekdays"),
                      .members = {e("SWMonday", 1), e("SWTuesday", 2), e("SWWednesday", 4),
                                  e("SWThursday", 8), e("SWFriday", 16), e("SWSaturday", 32),
                                  e("SWSunday", 64), e("SWMondayToFriday", 31), e("SWMondayToSaturday", 63),
                                  e("SWWeekend", 96), e("SWAll", 127)},
                      .help = {}},
    };
    // The class refers to its default and event interfaces by name, so these strings must match
    // the InterfaceInfo names above; no property pages are published.
    lib.classes = {com::ClassInfo{.name = QStringLiteral("Corvisk"),
                                  .clsid = QStringLiteral("{5B0C8E21-6A4D-4C7E-9E1F-3C2A7D40C104}"),
                                  .defaultInterface = QStringLiteral("_Corvisk"),
                                  .eventInterface = QStringLiteral("__Corvisk"),
                                  .propertyPage = false,
                                  .propertyPages = {}}};
    return lib;
}

} // namespace

const com::TypeLibrary& typeLibrary() {
    // A function-local static is built on the first call only, and C++ runs that initialization
    // once even with concurrent callers; later calls return the same object.
    static const com::TypeLibrary lib = build();
    return lib;
}

} // namespace corvisk
