#pragma once
// Holiday: the legal holidays of one year for Germany or the USA, the weekday of a
// date and the n-th weekday of a month. This is the control's core; the dispatch
// layer of the library forwards the host's calls here.
#include "platform/vb/runtime.h"

#include <QString>
#include <QVariant>
#include <array>
#include <functional>

namespace holiday {

using vb::Date;

enum enumState : int { GERMANY = 1, USA = 2 };
enum enumGermanLegalHolidays : int {
    GE_NewYearsDay = 1,
    GE_GoodFriday = 2,
    GE_EASTER = 3,
    GE_EasterMonday = 4,
    GE_LaborDay = 5,
    GE_AscensionOfChrist = 6,
    GE_Whitsunday = 7,
    GE_Whitmonday = 8,
    GE_DayOfTheGermanUnification = 9,
    GE_ChristmasDay = 10,
    GE_BoxingDay = 11
};
enum enumUSLegalHolidays : int {
    US_NewYearsDay = 1,
    US_BirthdayLutherKing = 2,
    US_InaugurationDay = 3,
    US_WashingtonsBirthday = 4,
    US_MemorialDay = 5,
    US_IndependenceDay = 6,
    US_LaborDay = 7,
    US_ColumbusDay = 8,
    US_VeteransDay = 9,
    US_ThanksgivingDay = 10,
    US_ChristmasDay = 11
};
enum enumWeekday : int { MONDAY = 1, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY, SUNDAY };

// Reads a stored property (key, default) and writes one (key, value, default; an
// invalid default means "always written").
using PropertyReader = std::function<QVariant(const QString& key, const QVariant& defaultValue)>;
using PropertyWriter =
    std::function<void(const QString& key, const QVariant& value, const QVariant& defaultValue)>;

class Holiday {
public:
    Holiday();

    // Reported for every property that gets a new value (the container's PropertyChanged).
    std::function<void(const QString& key)> onPropertyChanged;

    // New placement: the current year, Germany, dynamic switching on.
    void initProperties();
    void readProperties(const PropertyReader& read);
    void writeProperties(const PropertyWriter& write) const;

    bool bDynamicYearState() const { return bDynamicYearState_; }
    void setBDynamicYearState(bool value);
    int lState() const { return lState_; }
    void setLState(int value);
    int lYear() const { return lYear_; }
    void setLYear(int value);

    // A parameter of -1 counts as not given.
    Date dtHoliday(int enumIndexGE = -1, int enumIndexUS = -1);
    bool bIsHoliday(Date dtDate);
    QString sIsHoliday(Date dtDate);
    // lYear is passed by reference: -1 is replaced by the control's year.
    Date dtOrdinaleWeekdayOfMonth(int lOrdinale, int lWeekday, int lMonth, int& lYear);
    int lWhichWeekday(Date dtDate);

    // The table entry (i, s) as it stands, for white-box tests.
    Date tableEntry(int i, int state) const { return dtHolidays_[i - 1][state - 1]; }
    static QString holidayName(int i, int state);

private:
    void calculateHolidays();
    bool yearRule(Date dtDate, const QString& declaration);
    int weekdayFromTable(Date dtDate) const;
    Date ordinaleWeekday(int lOrdinale, int lWeekday, int lMonth, int year) const;
    Date newYear() const;

    int lYear_ = 0;
    int lState_ = GERMANY;
    bool bDynamicYearState_ = true;
    std::array<std::array<Date, 2>, 11> dtHolidays_{};
};

} // namespace holiday
