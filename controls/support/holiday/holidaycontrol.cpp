/*
 * Exposes the Holiday core as a control that hosts call by dispatch id. makeLibrary describes the
 * control's interface, enums and class once. table() maps each dispatch id and call kind to a
 * lambda that converts the Variant arguments, calls the core and wraps the result. HolidayControl
 * routes Invoke, loading and saving from the property bag, and the core's change reports between
 * host and core. The control shows a fixed 32-pixel picture, and its event interface declares no
 * events.
 */
#include "controls/support/holiday/holidaycontrol.h"

#include "platform/com/dispatch.h"

#include <QPainter>
#include <QPixmap>

namespace holiday {

namespace {

const QString kLong = QStringLiteral("Long");
const QString kDate = QStringLiteral("Date");

com::TypeLibrary makeLibrary() {
    using namespace com;
    const QString helpDynamic = QStringLiteral("The attribute decides, if  the two attributes lState and "
                                               "lYear automatically will change, when methods of "
                                               "the element will be used with parameters that explicitly "
                                               "state another localization or another year as so "
                                               "far set in the attributes lState or lYear.");
    const QString helpState = QStringLiteral("Sets the language and region ('Germany' or 'USA') and "
                                             "implicitly calculates the corresponding dates for "
                                             "future method calls of the element. The language setting only "
                                             "affects the method sIsHoliday(), in respect "
                                             "to return a string in the correct language. ");
    const QString helpYear =
        QStringLiteral(
            "Sets the year and implicitly calculates the corresponding dates for future method calls of "
            "the element.") +
        QChar(0x00A0);
    const QString helpDtHoliday = QStringLiteral(
        "Enables you to purposeful inquire the date of all kinds of legal holidays existing in the "
        "selected year and for the selected localization.\r\nFor both localizations 'USA' and "
        "'Germany' the given up constants for the legal holidays have values from 1 to 11.");
    // Each property has a get and a let sharing one dispatch id and one help text. The optional
    // parameters declare -1 as their default, which is the value the core treats as not given.
    std::vector<MemberInfo> members = {
        PropertyGet("bDynamicYearState", dispBDynamicYearState, QStringLiteral("Boolean"), helpDynamic),
        PropertyLet("bDynamicYearState", dispBDynamicYearState, {ByVal({}, QStringLiteral("Boolean"))},
                    helpDynamic),
        PropertyGet("lState", dispLState, kLong, helpState),
        PropertyLet("lState", dispLState, {ByVal({}, QStringLiteral("enumState"))}, helpState),
        PropertyGet("lYear", dispLYear, kLong, helpYear),
        PropertyLet("lYear", dispLYear, {ByVal({}, kLong)}, helpYear),
        Function("dtHoliday", dispDtHoliday,
                 {Optional("enumIndexGE", QStringLiteral("enumGermanLegalHolidays"), vb::Variant(-1)),
                  Optional("enumIndexUS", QStringLiteral("enumUSLegalHolidays"), vb::Variant(-1))},
                 kDate, helpDtHoliday),
        Function(
            "bIsHoliday", dispBIsHoliday, {Param("dtDate", kDate)}, QStringLiteral("Boolean"),
            QStringLiteral("Examines for the given up date, whether it is a legal holiday and returns the "
                           "result as a Boolean value.")),
        Function(
            "sIsHoliday", dispSIsHoliday, {Param("dtDate", kDate)}, QStringLiteral("String"),
            QStringLiteral("The method will examine for the stated date if it is a legal holiday and will "
                           "return the result as a string filled with its name.")),
        Function("dtOrdinaleWeekdayOfMonth", dispDtOrdinaleWeekdayOfMonth,
                 {Param("lOrdinale", kLong), Param("lWeekday", QStringLiteral("enumWeekday")),
                  Param("lMonth", kLong), Optional("lYear", kLong, vb::Variant(-1))},
                 kDate,
                 QStringLiteral(
                     "The method calculates the date for a special weekday of a special week in a stated "
                     "month of the selected year. The method helps to calculate further legal holidays "
                     "that are special for your region.")),
        Function("lWhichWeekday", dispLWhichWeekday, {Param("dtDate", kDate)}, kLong,
                 QStringLiteral("The method returns the weekday for a given date in a number code.")),
    };
    // Each enum value's help text is its own name.
    auto enumOf = [](const QString& name, std::vector<std::pair<const char*, int>> values) {
        std::vector<EnumMemberInfo> m;
        for (const auto& [n, v] : values)
            m.push_back(EnumValue(QString::fromLatin1(n), v, QString::fromLatin1(n)));
        return Enum(name, std::move(m));
    };
    // The numbers match the core's enums, so a value a host passes through these types reaches the
    // core unchanged.
    std::vector<EnumInfo> enums = {
        enumOf(QStringLiteral("enumState"), {{"GERMANY", 1}, {"USA", 2}}),
        enumOf(QStringLiteral("enumGermanLegalHolidays"), {{"GE_NewYearsDay", 1},
                                                           {"GE_GoodFriday", 2},
                                                           {"GE_EASTER", 3},
                                                           {"GE_EasterMonday", 4},
                                                           {"GE_LaborDay", 5},
                                                           {"GE_AscensionOfChrist", 6},
                                                           {"GE_Whitsunday", 7},
                                                           {"GE_Whitmonday", 8},
                                                           {"GE_DayOfTheGermanUnification", 9},
                                                           {"GE_ChristmasDay", 10},
                                                           {"GE_BoxingDay", 11}}),
        enumOf(QStringLiteral("enumUSLegalHolidays"), {{"US_NewYearsDay", 1},
                                                       {"US_BirthdayLutherKing", 2},
                                                       {"US_InaugurationDay", 3},
                                                       {"US_WashingtonsBirthday", 4},
                                                       {"US_MemorialDay", 5},
                                                       {"US_IndependenceDay", 6},
                                                       {"US_LaborDay", 7},
                                                       {"US_ColumbusDay", 8},
                                                       {"US_VeteransDay", 9},
                                                       {"US_ThanksgivingDay", 10},
                                                       {"US_ChristmasDay", 11}}),
        enumOf(QStringLiteral("enumWeekday"), {{"MONDAY", 1},
                                               {"TUESDAY", 2},
                                               {"WEDNESDAY", 3},
                                               {"THURSDAY", 4},
                                               {"FRIDAY", 5},
                                               {"SATURDAY", 6},
                                               {"SUNDAY", 7}}),
    };
    // Builds one dispatch interface with the members above, an event interface with no members,
    // and a class uscHoliday that names both; the enums are attached to the library.
    return Library(
        QStringLiteral("Marvendi_Holiday"), QStringLiteral("Marvendi Holiday"),
        QStringLiteral("{6F1C2A40-3B7D-4E21-9A55-0D4E7B6C1102}"),
        {Interface(QStringLiteral("_uscHoliday"), QStringLiteral("{6F1C2A41-3B7D-4E21-9A55-0D4E7B6C1102}"),
                   std::move(members)),
         EventInterface(QStringLiteral("__uscHoliday"),
                        QStringLiteral("{6F1C2A42-3B7D-4E21-9A55-0D4E7B6C1102}"), {})},
        {CoClass(QStringLiteral("uscHoliday"), QStringLiteral("{6F1C2A43-3B7D-4E21-9A55-0D4E7B6C1102}"),
                 QStringLiteral("_uscHoliday"), QStringLiteral("__uscHoliday"))},
        std::move(enums));
}

// The face: a small calendar sheet.
QPixmap face() {
    // Draws a 32 by 32 white sheet with a black frame, a red band across the top and a bold
    // 13-pixel Arial "24" centred below it.
    QPixmap pm(32, 32);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(3, 4, 25, 24);
    p.fillRect(4, 5, 24, 6, QColor(200, 0, 0));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(4, 11, 24, 17), Qt::AlignCenter, QStringLiteral("24"));
    return pm;
}

// Makes the result a Date Variant rather than a double, so hosts see the declared return type.
vb::Variant dateResult(Date d) {
    return vb::Variant::FromDate(d);
}

using Table = com::DispatchTable<HolidayControl>;

const Table& table() {
    using com::arg;
    // A function-local static: built on the first Invoke and then shared by every control
    // instance.
    static const Table t =
        Table()
            .get(dispBDynamicYearState,
                 [](HolidayControl& c, com::Args&) { return vb::Variant(c.core().bDynamicYearState()); })
            .let(dispBDynamicYearState,
                 [](HolidayControl& c, com::Args& a) {
                     com::checkArgs(a, 1, 1);
                     c.core().setBDynamicYearState(arg(a, 0).toBool());
                     return vb::Variant();
                 })
            .get(dispLState, [](HolidayControl& c, com::Args&) { return vb::Variant(c.core().lState()); })
            .let(dispLState,
                 [](HolidayControl& c, com::Args& a) {
                     com::checkArgs(a, 1, 1);
                     // A value other than 1 or 2 brings up the core's message box and leaves
                     // lState as it was; either way the let returns an empty Variant.
                     c.core().setLState(arg(a, 0).toLong());
                     return vb::Variant();
                 })
            .get(dispLYear, [](HolidayControl& c, com::Args&) { return vb::Variant(c.core().lYear()); })
            .let(dispLYear,
                 [](HolidayControl& c, com::Args& a) {
                     com::checkArgs(a, 1, 1);
                     c.core().setLYear(arg(a, 0).toLong());
                     return vb::Variant();
                 })
            .method(dispDtHoliday,
                    [](HolidayControl& c, com::Args& a) {
                        com::checkArgs(a, 0, 2);
                        // Both indexes are optional: an argument left off reads as -1, the core's
                        // mark for not given, and the core handles the cases of none or both.
                        const int ge = com::argOr(a, 0, vb::Variant(-1)).toLong();
                        const int us = com::argOr(a, 1, vb::Variant(-1)).toLong();
                        return dateResult(c.core().dtHoliday(ge, us));
                    })
            .method(dispBIsHoliday,
                    [](HolidayControl& c, com::Args& a) {
                        com::checkArgs(a, 1, 1);
                        return vb::Variant(c.core().bIsHoliday(arg(a, 0).toDate()));
                    })
            .method(dispSIsHoliday,
                    [](HolidayControl& c, com::Args& a) {
                        com::checkArgs(a, 1, 1);
                        return vb::Variant(c.core().sIsHoliday(arg(a, 0).toDate()));
                    })
            .method(dispDtOrdinaleWeekdayOfMonth,
                    [](HolidayControl& c, com::Args& a) {
                        com::checkArgs(a, 3, 4);
                        // lYear is by reference: when absent it reads as -1, which the core
                        // replaces with its own year.
                        int year = com::argOr(a, 3, vb::Variant(-1)).toLong();
                        const Date d = c.core().dtOrdinaleWeekdayOfMonth(
                            arg(a, 0).toLong(), arg(a, 1).toLong(), arg(a, 2).toLong(), year);
                        // The possibly changed year is written back only when the caller supplied
                        // the argument, so a variable passed as -1 comes back holding the year the
                        // core used.
                        if (!com::isMissing(a, 3))
                            com::setArg(a, 3, vb::Variant(year));
                        return dateResult(d);
                    })
            .method(dispLWhichWeekday, [](HolidayControl& c, com::Args& a) {
                com::checkArgs(a, 1, 1);
                return vb::Variant(c.core().lWhichWeekday(arg(a, 0).toDate()));
            });
    return t;
}

} // namespace

const com::TypeLibrary& typeLibrary() {
    // Built once and shared; the control constructor passes it to com::Control, so it exists
    // before any Invoke.
    static const com::TypeLibrary lib = makeLibrary();
    return lib;
}

HolidayControl::HolidayControl(QWidget* parent) : com::Control(typeLibrary(), QStringLiteral("uscHoliday")) {
    // The label is parented to the host's widget and handed to setWidget as the control's visible
    // face.
    auto* w = new QLabel(parent);
    w->setPixmap(face());
    w->setFixedSize(32, 32);
    setWidget(w);
    // Changes made through the core's setters reach the container as PropertyChanged with the
    // property name, including changes made by a query that switches year or country.
    core_.onPropertyChanged = [this](const QString& key) { PropertyChanged(key); };
}

vb::Variant HolidayControl::Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) {
    return table().invoke(*this, id, kind, args);
}

void HolidayControl::InitProperties() {
    core_.initProperties();
}

void HolidayControl::ReadProperties(const com::PropertyBag& bag) {
    // The core's default becomes a Boolean or a Long Variant, chosen by its Qt type. The bag's
    // answer comes back as a bool, as a double for any number, or as an invalid QVariant
    // otherwise. Example: a stored Long 150 becomes 150.0, which the core's toLongLong accepts; a
    // stored string becomes invalid, and lYear falls back to the current year.
    core_.readProperties([&bag](const QString& key, const QVariant& def) -> QVariant {
        const vb::Variant v = bag.ReadProperty(
            key, def.typeId() == QMetaType::Bool ? vb::Variant(def.toBool()) : vb::Variant(def.toInt()));
        if (v.type() == vb::vbBoolean)
            return v.toBool();
        if (v.isNumeric())
            return v.toDouble();
        return QVariant();
    });
}

void HolidayControl::WriteProperties(com::PropertyBag& bag) {
    // The default is ignored, so every property is always written: booleans as Boolean, everything
    // else as a 32-bit Long.
    core_.writeProperties([&bag](const QString& key, const QVariant& value, const QVariant&) {
        if (value.typeId() == QMetaType::Bool)
            bag.WriteProperty(key, vb::Variant(value.toBool()));
        else
            bag.WriteProperty(key, vb::Variant(static_cast<std::int32_t>(value.toInt())));
    });
}

com::Dispatch* createInstance(const QString& className, QWidget* parent) {
    // The name is compared without regard to case, so "USCHOLIDAY" also creates the control; any
    // other name returns nullptr.
    if (className.compare(QStringLiteral("uscHoliday"), Qt::CaseInsensitive) != 0)
        return nullptr;
    return new HolidayControl(parent);
}

} // namespace holiday
