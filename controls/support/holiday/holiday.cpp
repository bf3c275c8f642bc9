/*
 * Computes and caches, for one year, a table of eleven holiday dates for each country and answers
 * queries from it. Setters validate their input, recalculate the table and report the change
 * through onPropertyChanged. Queries first reconcile the year and the country with the stored
 * ones: they switch them when bDynamicYearState is on and refuse otherwise. Each refusal shows a
 * critical message box naming the declaration; setters then keep the old value, and queries return
 * January 1 of lYear_, false, an empty string or -1. The constructor, initProperties and
 * readProperties each call calculateHolidays last, so the table is filled before any query.
 */
#include "controls/support/holiday/holiday.h"

#include "platform/ui/services.h"
#include "platform/vb/types.h"

#include <cmath>

namespace holiday {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

const QString kYearMismatch =
    QStringLiteral("You statet the parameter dtDate with a year") + kCrLf +
    QStringLiteral("that is not equal to the attribute lYear.") + kCrLf +
    QStringLiteral("That is not possible, if leaving the attribute bDynamicYearState false.") + kCrLf +
    QStringLiteral("The function will not be executed.");

// The row is the holiday's enum value minus one; column 0 holds German names and column 1 US
// names, and a row means different holidays in the two columns.
const char* const kNames[11][2] = {
    {"Neujahr", "New Year's Day"},
    {"Karfreitag", "Martin Luther King Jr.'s Birthday"},
    {"Ostern", "Inauguration Day"},
    {"Ostermontag", "Washingtons Birthday"},
    {"Erster Mai", "Memorial Day"},
    {"Himmelfahrt", "Independence Day"},
    {"Pfingstsonntag", "Labor Day"},
    {"Pfingstmontag", "Columbus Day"},
    {"Tag der Deutschen Einheit", "Veterans Day"},
    {"Erster Weihnachstag", "Thanksgiving Day"},
    {"Zweiter Weihnachtstag", "Christmas Day"},
};

// Only shows the message; each caller returns its own fallback after it.
void reject(const QString& declaration, const QString& text) {
    ui::MsgBox(text, ui::vbCritical, QStringLiteral("Error in ") + declaration);
}

// The calendar day of a date: the whole-day part, whatever the time of day.
double calendarDay(Date d) {
    return std::trunc(d);
}

// The year range that setLYear and stored properties accept, 100 to 9999 inclusive.
bool yearTheDateTypeHolds(long long year) {
    return year >= 100 && year <= 9999;
}

int currentYear() {
    return vb::Year(vb::Now());
}

} // namespace

// Filling the table here means a query made before any property call still finds Easter and every
// other entry.
Holiday::Holiday() {
    lYear_ = currentYear();
    calculateHolidays();
}

QString Holiday::holidayName(int i, int state) {
    // Indexes the names directly, so i must be 1 to 11 and state 1 or 2: (3, 1) gives "Ostern" and
    // (3, 2) gives "Inauguration Day".
    return QString::fromUtf8(kNames[i - 1][state - 1]);
}

void Holiday::initProperties() {
    lYear_ = currentYear();
    lState_ = GERMANY;
    bDynamicYearState_ = true;
    calculateHolidays();
}

void Holiday::readProperties(const PropertyReader& read) {
    const int year = currentYear();
    bool ok = false;
    const long long storedYear = read(QStringLiteral("lYear"), year).toLongLong(&ok);
    // A year the date type cannot hold would leave no table to answer from.
    lYear_ = ok && yearTheDateTypeHolds(storedYear) ? static_cast<int>(storedYear) : year;
    const int storedState = read(QStringLiteral("lState"), 1).toInt(&ok);
    // Only 1 or 2 is kept; anything else, including a value that does not convert, becomes
    // GERMANY.
    lState_ = ok && (storedState == GERMANY || storedState == USA) ? storedState : GERMANY;
    bDynamicYearState_ = read(QStringLiteral("bDynamicYearState"), true).toBool();
    calculateHolidays();
}

void Holiday::writeProperties(const PropertyWriter& write) const {
    write(QStringLiteral("lYear"), lYear_, QVariant());
    write(QStringLiteral("lState"), lState_, QVariant());
    write(QStringLiteral("bDynamicYearState"), bDynamicYearState_, QVariant());
}

void Holiday::setBDynamicYearState(bool value) {
    // There is no recalculation, because the flag changes how queries reconcile year and country,
    // not the dates themselves.
    bDynamicYearState_ = value;
    if (onPropertyChanged)
        onPropertyChanged(QStringLiteral("bDynamicYearState"));
}

void Holiday::setLState(int value) {
    if (value != GERMANY && value != USA) {
        reject(QStringLiteral("Holiday.Property Let lState(enumState As enumState)"),
               QStringLiteral("You tried to set lState to a value different to 1 for Germany or 2 for USA.") +
                   kCrLf + QStringLiteral("The value will not be changed."));
        return;
    }
    lState_ = value;
    calculateHolidays();
    if (onPropertyChanged)
        onPropertyChanged(QStringLiteral("lState"));
}

void Holiday::setLYear(int value) {
    const QString declaration = QStringLiteral("Holiday.Property Let lYear(lFourDigit As Long)");
    // A negative year gets its own message before the general range check; in both cases lYear_
    // and the table stay as they were and nothing is reported.
    if (value < 0) {
        reject(declaration,
               QStringLiteral("You tried to calculte the legal holidays of a negative year number."));
        return;
    }
    if (!yearTheDateTypeHolds(value)) {
        reject(declaration,
               QStringLiteral("The legal holidays can only be calculated for the years 100 to 9999.") +
                   kCrLf + QStringLiteral("The value will not be changed."));
        return;
    }
    lYear_ = value;
    calculateHolidays();
    if (onPropertyChanged)
        onPropertyChanged(QStringLiteral("lYear"));
}

Date Holiday::newYear() const {
    return vb::DateSerial(lYear_, 1, 1);
}

int Holiday::weekdayFromTable(Date dtDate) const {
    // Easter Sunday falls on a Sunday, so the day distance to it modulo 7 gives the weekday, with
    // 0 mapped to 7 (Monday 1 to Sunday 7). Example: ten days before Easter, fmod gives -3, which
    // becomes 4, Thursday. This works for a date in any year, but it needs the Easter entry.
    const double days = calendarDay(dtDate) - calendarDay(dtHolidays_[GE_EASTER - 1][GERMANY - 1]);
    int r = static_cast<int>(std::fmod(days, 7.0));
    if (r < 0)
        r += 7;
    if (r == 0)
        r = 7;
    return r;
}

Date Holiday::ordinaleWeekday(int lOrdinale, int lWeekday, int lMonth, int year) const {
    const Date first = vb::DateSerial(year, lMonth, 1);
    // The number of days from the first of the month to the first wanted weekday, kept in 0 to 6.
    // Example: for a month starting on a Thursday (4) with Monday (1) wanted, -3 becomes 4, so the
    // first Monday is the 5th and the third Monday is the 19th.
    int o = (lWeekday - weekdayFromTable(first)) % 7;
    if (o < 0)
        o += 7;
    return first + o + 7.0 * (static_cast<double>(lOrdinale) - 1);
}

void Holiday::calculateHolidays() {
    auto& t = dtHolidays_;
    const Date easter = vb::EasterSunday(lYear_);
    const int ge = GERMANY - 1;
    const int us = USA - 1;
    // Easter has to be stored first, because the ordinaleWeekday calls below read weekdays from
    // this entry.
    t[GE_EASTER - 1][ge] = easter;
    t[GE_NewYearsDay - 1][ge] = vb::DateSerial(lYear_, 1, 1);
    t[GE_GoodFriday - 1][ge] = easter - 2;
    t[GE_EasterMonday - 1][ge] = easter + 1;
    t[GE_LaborDay - 1][ge] = vb::DateSerial(lYear_, 5, 1);
    t[GE_AscensionOfChrist - 1][ge] = easter + 39;
    t[GE_Whitsunday - 1][ge] = easter + 49;
    t[GE_Whitmonday - 1][ge] = easter + 50;
    t[GE_DayOfTheGermanUnification - 1][ge] = vb::DateSerial(lYear_, 10, 3);
    t[GE_ChristmasDay - 1][ge] = vb::DateSerial(lYear_, 12, 25);
    t[GE_BoxingDay - 1][ge] = vb::DateSerial(lYear_, 12, 26);

    t[US_NewYearsDay - 1][us] = vb::DateSerial(lYear_, 1, 1);
    t[US_BirthdayLutherKing - 1][us] = ordinaleWeekday(3, MONDAY, 1, lYear_);
    // The inauguration years are 1969, 1973 and every fourth year after. In other years the entry
    // repeats New Year's Day, so January 1 then appears twice in the US column.
    const bool inaugurationYear = lYear_ > 1965 && (lYear_ - 1965) % 4 == 0;
    t[US_InaugurationDay - 1][us] =
        inaugurationYear ? vb::DateSerial(lYear_, 1, 20) : t[US_NewYearsDay - 1][us];
    t[US_WashingtonsBirthday - 1][us] = ordinaleWeekday(3, MONDAY, 2, lYear_);
    // The first Monday of June minus seven days is the last Monday of May.
    t[US_MemorialDay - 1][us] = ordinaleWeekday(1, MONDAY, 6, lYear_) - 7;
    t[US_IndependenceDay - 1][us] = vb::DateSerial(lYear_, 7, 4);
    t[US_LaborDay - 1][us] = ordinaleWeekday(1, MONDAY, 9, lYear_);
    t[US_ColumbusDay - 1][us] = ordinaleWeekday(2, MONDAY, 10, lYear_);
    t[US_VeteransDay - 1][us] = vb::DateSerial(lYear_, 11, 11);
    t[US_ThanksgivingDay - 1][us] = ordinaleWeekday(4, THURSDAY, 11, lYear_);
    t[US_ChristmasDay - 1][us] = vb::DateSerial(lYear_, 12, 25);
}

bool Holiday::yearRule(Date dtDate, const QString& declaration) {
    const int year = vb::Year(dtDate);
    if (year == lYear_)
        return true;
    if (!bDynamicYearState_) {
        reject(declaration, kYearMismatch);
        return false;
    }
    // setLYear recalculates the table and reports the change; if it refuses, lYear_ keeps the old
    // year and the comparison below fails.
    setLYear(year);
    // The year may have been refused: then there is no table to answer from.
    return lYear_ == year;
}

Date Holiday::dtHoliday(int enumIndexGE, int enumIndexUS) {
    const QString declaration = QStringLiteral(
        "Holiday.dtHoliday(Optional enumIndexGE As enumGermanLegalHolidays = -1, Optional enumIndexUS As "
        "enumUSLegalHolidays = -1) As Date");
    const bool geGiven = enumIndexGE != -1;
    const bool usGiven = enumIndexUS != -1;
    if (!geGiven && !usGiven) {
        reject(declaration, QStringLiteral("You requested the function dtHoliday with no parameters.") +
                                kCrLf + QStringLiteral("Exactly one parameter has to be stated.") + kCrLf +
                                QStringLiteral("The function will not be executed."));
        return newYear();
    }
    if (geGiven && usGiven) {
        reject(declaration, QStringLiteral("You requested the function dtHoliday with two parameters.") +
                                kCrLf + QStringLiteral("Omit on of them by using only a comma.") + kCrLf +
                                QStringLiteral("The function will not be executed."));
        return newYear();
    }
    const int index = geGiven ? enumIndexGE : enumIndexUS;
    // Both enums run from 1 to 11, so one range check serves either country.
    if (index < 1 || index > 11) {
        reject(declaration,
               QStringLiteral("The value you statet as a parameter is greater than 11 or less than 1.") +
                   kCrLf + QStringLiteral("The function will not be executed."));
        return newYear();
    }
    const int wanted = geGiven ? GERMANY : USA;
    if (lState_ != wanted) {
        if (!bDynamicYearState_) {
            reject(declaration, QStringLiteral("You gave a parameter for a state") + kCrLf +
                                    QStringLiteral("that is not equal to the attribute lState.") + kCrLf +
                                    QStringLiteral("That is not possible, if leaving the attribute "
                                                   "bDynamicYearState false.") +
                                    kCrLf + QStringLiteral("The function will not be executed."));
            return newYear();
        }
        // Switching recalculates the table and reports lState, so the lookup below reads from the
        // new column.
        setLState(wanted);
    }
    return dtHolidays_[index - 1][lState_ - 1];
}

bool Holiday::bIsHoliday(Date dtDate) {
    if (!yearRule(dtDate, QStringLiteral("Holiday.bIsHoliday(dtDate As Date) As Boolean")))
        return false;
    // Table entries are whole days, and the date must equal one of them exactly.
    for (int i = 0; i < 11; ++i)
        if (dtHolidays_[i][lState_ - 1] == dtDate)
            return true;
    return false;
}

QString Holiday::sIsHoliday(Date dtDate) {
    if (!yearRule(dtDate, QStringLiteral("Holiday.sIsHoliday(dtDate As Date) As String")))
        return QString();
    // The lowest matching index wins: in a US year without an inauguration, January 1 returns New
    // Year's Day rather than Inauguration Day.
    for (int i = 1; i <= 11; ++i)
        if (dtHolidays_[i - 1][lState_ - 1] == dtDate)
            return holidayName(i, lState_);
    return QString();
}

int Holiday::lWhichWeekday(Date dtDate) {
    if (!yearRule(dtDate, QStringLiteral("Holiday.lWhichWeekday(dtDate As Date) As Long")))
        return -1;
    return weekdayFromTable(dtDate);
}

Date Holiday::dtOrdinaleWeekdayOfMonth(int lOrdinale, int lWeekday, int lMonth, int& lYear) {
    const QString declaration = QStringLiteral(
        "Holiday.dtOrdinaleWeekdayOfMonth(lOrdinale As Long, lWeekday As enumWeekday, lMonth As "
        "Long, lYear As Long) As Date");
    // -1 resolves to lYear_, and because lYear is a reference, the caller gets that year back.
    if (lYear == -1)
        lYear = lYear_;
    if (lYear != lYear_) {
        if (!bDynamicYearState_) {
            reject(declaration, QStringLiteral("You statet the parameter lYear with a value") + kCrLf +
                                    QStringLiteral("that is not equal to the attribute lYear.") + kCrLf +
                                    QStringLiteral("That is not possible, if leaving the attribute "
                                                   "bDynamicYearState false.") +
                                    kCrLf + QStringLiteral("The function will not be executed."));
            return newYear();
        }
        // If setLYear refuses the year, the checks below still run on the caller's lYear.
        setLYear(lYear);
    }
    const QString consequence = kCrLf + QStringLiteral("Therefore the date cannot be calculated.");
    QString reason;
    // Only the first failing check is reported, in this order.
    if (lOrdinale > 5)
        reason = QStringLiteral("lOrdinale has a value greater than 5.");
    else if (lWeekday < 1 || lWeekday > 7)
        reason = QStringLiteral("lWeekday has a value greater than 7 or less than 1.");
    else if (lMonth < 1 || lMonth > 12)
        reason = QStringLiteral("lMonth has a value greater than 12 or less than 1.");
    else if (lYear < 0 || lYear > 9999)
        reason = QStringLiteral("lYear has a value greater than 9999 or less than 0.");
    else if (lYear < 100)
        reason = QStringLiteral("lYear has a value less than 100.");
    if (!reason.isEmpty()) {
        reject(declaration, reason + consequence);
        return newYear();
    }
    // Computed directly rather than taken from the table, in lYear, which after the branch above
    // is the year lYear_ was asked to hold.
    return ordinaleWeekday(lOrdinale, lWeekday, lMonth, lYear);
}

} // namespace holiday
