// The holiday table and the date functions of the Holiday core, checked against
// dates computed independently with QDate and the Meeus/Jones/Butcher Easter rule.
#include "controls/support/holiday/holiday.h"

#include "platform/ui/services.h"
#include "platform/vb/runtime.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace holiday;

namespace {

// Passing the date functions' own DateSerial result lets EXPECT_EQ compare exact date values with
// the control's answers.
vb::Date D(int y, int m, int d) {
    return vb::DateSerial(y, m, d);
}

// Gregorian Easter by the anonymous Meeus/Jones/Butcher formula, computed apart from
// vb::EasterSunday. For 2024: a=10, b=20, c=24, d=5, e=0, f=1, g=6, h=4, i=6, k=0, l=5 and m=0, so
// month=123/31=3 and day=123%31+1=31, which is March 31.
QDate meeusEaster(int y) {
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25,
              g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(y, month, day);
}

// Converts a date that QDate computed into the same date type the control returns, so the two can
// be compared directly.
vb::Date fromQDate(QDate q) {
    return D(q.year(), q.month(), q.day());
}

// n-th given weekday (1 Monday .. 7 Sunday) of a month, by walking the calendar.
QDate nthWeekday(int y, int month, int weekday, int n) {
    // Walks forward from the 1st to the first matching weekday, then adds whole weeks. For
    // November 2024 with weekday 4 and n=4: the 1st is a Friday, the first Thursday is the 7th,
    // and 7+21 gives the 28th.
    QDate d(y, month, 1);
    while (d.dayOfWeek() != weekday)
        d = d.addDays(1);
    return d.addDays(7 * (n - 1));
}

// Mirrors nthWeekday from the month's last day backwards. May 2021 ends on a Monday, so weekday 1
// gives May 31.
QDate lastWeekday(int y, int month, int weekday) {
    QDate d(y, month, QDate(y, month, 1).daysInMonth());
    while (d.dayOfWeek() != weekday)
        d = d.addDays(-1);
    return d;
}

// Each test gets a fresh Holiday. The tests read rec.boxes for the message boxes the control
// raised, and changed for the property names it reported.
class HolidayCore : public ::testing::Test {
protected:
    ui::Recorder rec;
    Holiday hd;
    QStringList changed;
    void SetUp() override {
        // Reports are collected in order, so a test can assert exactly which properties changed
        // and how often.
        hd.onPropertyChanged = [this](const QString& k) { changed << k; };
    }
};

} // namespace

TEST(HolidayEaster, KnownSundays) {
    EXPECT_EQ(vb::EasterSunday(2008), D(2008, 3, 23));
    EXPECT_EQ(vb::EasterSunday(2024), D(2024, 3, 31));
    EXPECT_EQ(vb::EasterSunday(2025), D(2025, 4, 20));
    EXPECT_EQ(vb::EasterSunday(2000), D(2000, 4, 23));
    EXPECT_EQ(vb::EasterSunday(1999), D(1999, 4, 4));
}

// The loop runs over every year from the first Gregorian year to the last four-digit year. ASSERT
// stops at the first year that differs and prints it.
TEST(HolidayEaster, MatchesTheGregorianRuleFrom1583To9999) {
    for (int y = 1583; y <= 9999; ++y)
        ASSERT_EQ(vb::EasterSunday(y), fromQDate(meeusEaster(y))) << y;
}

TEST_F(HolidayCore, EveryGermanAndUsHolidayOverATableOfYears) {
    // The table covers both ends of the range, century years that are not leap years (1700, 1900,
    // 2100) and one that is (2400), and the years either side of the first inauguration year the
    // rule accepts.
    const int years[] = {1583, 1700, 1900, 1965, 1969, 1997, 1999, 2000, 2008, 2019,
                         2021, 2022, 2024, 2025, 2038, 2100, 2400, 4099, 9999};
    for (int y : years) {
        hd.setLYear(y);
        const QDate easter = meeusEaster(y);
        // Index order 1..11 for Germany: New Year, Easter-2, Easter, Easter+1, May 1, Easter+39,
        // Easter+49, Easter+50, October 3, December 25 and 26.
        const vb::Date ge[11] = {D(y, 1, 1),
                                 fromQDate(easter.addDays(-2)),
                                 fromQDate(easter),
                                 fromQDate(easter.addDays(1)),
                                 D(y, 5, 1),
                                 fromQDate(easter.addDays(39)),
                                 fromQDate(easter.addDays(49)),
                                 fromQDate(easter.addDays(50)),
                                 D(y, 10, 3),
                                 D(y, 12, 25),
                                 D(y, 12, 26)};
        // Only every fourth year after 1965 counts, so 1965 itself does not, while 1969 and 2021
        // do. In any other year the inauguration slot holds January 1.
        const bool inauguration = y > 1965 && (y - 1965) % 4 == 0;
        // US order: New Year, third Monday of January, inauguration, third Monday of February,
        // last Monday of May, July 4, first Monday of September, second Monday of October,
        // November 11, fourth Thursday of November, December 25.
        const vb::Date us[11] = {D(y, 1, 1),
                                 fromQDate(nthWeekday(y, 1, 1, 3)),
                                 inauguration ? D(y, 1, 20) : D(y, 1, 1),
                                 fromQDate(nthWeekday(y, 2, 1, 3)),
                                 fromQDate(lastWeekday(y, 5, 1)),
                                 D(y, 7, 4),
                                 fromQDate(nthWeekday(y, 9, 1, 1)),
                                 fromQDate(nthWeekday(y, 10, 1, 2)),
                                 D(y, 11, 11),
                                 fromQDate(nthWeekday(y, 11, 4, 4)),
                                 D(y, 12, 25)};
        for (int i = 1; i <= 11; ++i) {
            // tableEntry reads both states' tables whatever lState is, so both are checked before
            // the state is switched below.
            EXPECT_EQ(hd.tableEntry(i, GERMANY), ge[i - 1]) << y << " GE " << i;
            EXPECT_EQ(hd.tableEntry(i, USA), us[i - 1]) << y << " US " << i;
        }
        // Both through the members a host calls.
        hd.setLState(GERMANY);
        for (int i = 1; i <= 11; ++i) {
            EXPECT_EQ(hd.dtHoliday(i), ge[i - 1]) << y << " GE " << i;
            EXPECT_TRUE(hd.bIsHoliday(ge[i - 1]));
        }
        hd.setLState(USA);
        for (int i = 1; i <= 11; ++i) {
            // -1 leaves the German index out, so the second argument selects the US holiday.
            EXPECT_EQ(hd.dtHoliday(-1, i), us[i - 1]) << y << " US " << i;
            EXPECT_TRUE(hd.bIsHoliday(us[i - 1]));
        }
    }
    // Not one of the roughly 850 checks above may raise a message box.
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(HolidayCore, NamesAndTheLowerNumberWins) {
    hd.setLYear(2008);
    hd.setLState(GERMANY);
    EXPECT_EQ(hd.sIsHoliday(D(2008, 5, 1)), "Erster Mai");
    // In 2008 Easter was March 23, so Easter+39 falls on May 1 and two holidays share one day.
    EXPECT_EQ(hd.dtHoliday(GE_AscensionOfChrist), D(2008, 5, 1));
    // When two entries fall on one day, the name comes from the lower index, so May 1 (index 5)
    // beats Ascension (index 6).
    EXPECT_TRUE(hd.bIsHoliday(D(2008, 5, 1)));
    EXPECT_EQ(hd.sIsHoliday(D(2008, 12, 25)), "Erster Weihnachstag");
    EXPECT_EQ(hd.sIsHoliday(D(2008, 5, 2)), "");
    hd.setLYear(1997);
    hd.setLState(USA);
    // In 1997 the third Monday of January and Inauguration Day were both January 20, and the
    // birthday's lower index gives the name.
    EXPECT_EQ(hd.sIsHoliday(D(1997, 1, 20)), "Martin Luther King Jr.'s Birthday");
    hd.setLYear(2022);
    EXPECT_EQ(hd.dtHoliday(-1, US_InaugurationDay), D(2022, 1, 1));
    // Outside inauguration years the slot's January 1 takes New Year's name, the lower index.
    EXPECT_EQ(hd.sIsHoliday(D(2022, 1, 1)), "New Year's Day");
    hd.setLYear(2021);
    EXPECT_EQ(hd.dtHoliday(-1, US_InaugurationDay), D(2021, 1, 20));
    EXPECT_EQ(hd.sIsHoliday(D(2021, 1, 20)), "Inauguration Day");
    EXPECT_EQ(hd.dtHoliday(-1, US_MemorialDay), D(2021, 5, 31));
    hd.setLYear(1965);
    EXPECT_EQ(hd.dtHoliday(-1, US_InaugurationDay), D(1965, 1, 1));
    hd.setLYear(2024);
    EXPECT_EQ(hd.dtHoliday(-1, US_ThanksgivingDay), D(2024, 11, 28));
    EXPECT_EQ(hd.dtHoliday(-1, US_LaborDay), D(2024, 9, 2));
    EXPECT_EQ(hd.dtHoliday(-1, US_ColumbusDay), D(2024, 10, 14));
    EXPECT_EQ(hd.dtHoliday(-1, US_WashingtonsBirthday), D(2024, 2, 19));
    EXPECT_EQ(hd.dtHoliday(-1, US_BirthdayLutherKing), D(2024, 1, 15));
    // A date with a time part is not matched, even though the day is a holiday.
    EXPECT_FALSE(hd.bIsHoliday(D(2024, 12, 25) + 0.5));
    EXPECT_EQ(hd.sIsHoliday(D(2024, 12, 25) + 0.5), "");
}

TEST_F(HolidayCore, WeekdaysAndOrdinals) {
    hd.setLYear(2024);
    EXPECT_EQ(hd.lWhichWeekday(D(2024, 1, 1)), 1);
    EXPECT_EQ(hd.lWhichWeekday(D(2024, 3, 31)), 7);
    // Here the time part is ignored: December 31, 2024 plus 18 hours still counts as a Tuesday.
    EXPECT_EQ(hd.lWhichWeekday(D(2024, 12, 31) + 0.75), 2);
    for (QDate q(2024, 1, 1); q.year() == 2024; q = q.addDays(1))
        ASSERT_EQ(hd.lWhichWeekday(fromQDate(q)), q.dayOfWeek()) << q.toString().toStdString();
    hd.setLYear(2021);
    int year = -1;
    // February 2021 has only four Mondays (1, 8, 15, 22), so the fifth one runs on into March 1.
    // The year of -1 matches the parameter's default in the type library (-1) and raises no
    // message.
    EXPECT_EQ(hd.dtOrdinaleWeekdayOfMonth(5, MONDAY, 2, year), D(2021, 3, 1));
    EXPECT_EQ(year, 2021); // the by-reference year receives the control's year
    year = 2021;
    // Ordinal 0 selects the last such weekday of the month, here February 22.
    EXPECT_EQ(hd.dtOrdinaleWeekdayOfMonth(0, MONDAY, 3, year), D(2021, 2, 22));
    EXPECT_EQ(hd.dtOrdinaleWeekdayOfMonth(1, SUNDAY, 8, year), D(2021, 8, 1));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(HolidayCore, RejectedPropertiesChangeNothing) {
    hd.setLYear(2024);
    hd.setLState(USA);
    changed.clear();
    const vb::Date thanksgiving = hd.tableEntry(US_ThanksgivingDay, USA);
    // State 3 and a negative year are each refused with one message box. Nothing is stored and no
    // change is reported.
    hd.setLState(3);
    hd.setLYear(-1);
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[0].title, "Error in Holiday.Property Let lState(enumState As enumState)");
    EXPECT_EQ(rec.boxes[0].prompt, "You tried to set lState to a value different to 1 for Germany or 2 for "
                                   "USA.\r\nThe value will not be changed.");
    EXPECT_EQ(rec.boxes[0].buttons, ui::vbCritical);
    EXPECT_EQ(rec.boxes[1].title, "Error in Holiday.Property Let lYear(lFourDigit As Long)");
    EXPECT_EQ(rec.boxes[1].prompt, "You tried to calculte the legal holidays of a negative year number.");
    EXPECT_EQ(hd.lState(), USA);
    EXPECT_EQ(hd.lYear(), 2024);
    // The US table is compared as well, to show the refused year did not rebuild it.
    EXPECT_EQ(hd.tableEntry(US_ThanksgivingDay, USA), thanksgiving);
    EXPECT_TRUE(changed.isEmpty());
}

// Years the date type cannot hold are refused at once, with the control's message.
TEST_F(HolidayCore, YearsOutsideTheDateRangeAreRefused) {
    hd.setLYear(2024);
    // Both sides of the 100..9999 window are tried, including a value far beyond it.
    for (int y : {0, 99, 10000, 2000000}) {
        rec.boxes.clear();
        hd.setLYear(y);
        ASSERT_EQ(rec.boxes.size(), 1u) << y;
        EXPECT_EQ(rec.boxes[0].title, "Error in Holiday.Property Let lYear(lFourDigit As Long)");
        EXPECT_EQ(rec.boxes[0].prompt,
                  "The legal holidays can only be calculated for the years 100 to 9999.\r\n"
                  "The value will not be changed.");
        EXPECT_EQ(hd.lYear(), 2024);
    }
    // The two boundary years themselves are accepted.
    hd.setLYear(100);
    hd.setLYear(9999);
    EXPECT_EQ(hd.lYear(), 9999);
    // Through the dynamic switch of dtOrdinaleWeekdayOfMonth: two messages, no date fault.
    rec.boxes.clear();
    int year = 50;
    // A refused call answers with January 1 of the current lYear. This test asserts the text of
    // the second message only.
    EXPECT_EQ(hd.dtOrdinaleWeekdayOfMonth(1, MONDAY, 1, year), D(9999, 1, 1));
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[1].prompt,
              "lYear has a value less than 100.\r\nTherefore the date cannot be calculated.");
    EXPECT_EQ(hd.lYear(), 9999);
}

TEST_F(HolidayCore, YearRuleOfTheDateFunctions) {
    hd.setLYear(2024);
    hd.setBDynamicYearState(false);
    const QString mismatch =
        "You statet the parameter dtDate with a year\r\nthat is not equal to the attribute "
        "lYear.\r\nThat is not possible, if leaving the attribute bDynamicYearState "
        "false.\r\nThe function will not be executed.";
    // With switching off, a date from another year is refused. The answers fall back to false, an
    // empty name and -1.
    EXPECT_FALSE(hd.bIsHoliday(D(2023, 12, 25)));
    EXPECT_EQ(hd.sIsHoliday(D(2023, 12, 25)), "");
    EXPECT_EQ(hd.lWhichWeekday(D(2023, 12, 25)), -1);
    ASSERT_EQ(rec.boxes.size(), 3u);
    EXPECT_EQ(rec.boxes[0].title, "Error in Holiday.bIsHoliday(dtDate As Date) As Boolean");
    EXPECT_EQ(rec.boxes[1].title, "Error in Holiday.sIsHoliday(dtDate As Date) As String");
    EXPECT_EQ(rec.boxes[2].title, "Error in Holiday.lWhichWeekday(dtDate As Date) As Long");
    for (const auto& b : rec.boxes)
        EXPECT_EQ(b.prompt, mismatch);
    EXPECT_EQ(hd.lYear(), 2024);

    hd.setBDynamicYearState(true);
    changed.clear();
    // With switching on, the same call moves lYear to the date's year. This is reported exactly
    // once and raises no further box.
    EXPECT_TRUE(hd.bIsHoliday(D(2023, 12, 25)));
    EXPECT_EQ(hd.lYear(), 2023);
    EXPECT_EQ(changed, QStringList{"lYear"});
    EXPECT_EQ(rec.boxes.size(), 3u);
}

TEST_F(HolidayCore, DtHolidayRejectionsAndStateSwitch) {
    hd.setLYear(2024);
    hd.setLState(GERMANY);
    const QString title = "Error in Holiday.dtHoliday(Optional enumIndexGE As enumGermanLegalHolidays = -1, "
                          "Optional enumIndexUS As enumUSLegalHolidays = -1) As Date";
    // Every refused dtHoliday call answers with January 1 of lYear.
    EXPECT_EQ(hd.dtHoliday(), D(2024, 1, 1));
    EXPECT_EQ(hd.dtHoliday(2, 3), D(2024, 1, 1));
    EXPECT_EQ(hd.dtHoliday(12), D(2024, 1, 1));
    EXPECT_EQ(hd.dtHoliday(0), D(2024, 1, 1));
    // Four calls give four boxes, all with the same title. The prompt for index 0 is not asserted
    // here.
    ASSERT_EQ(rec.boxes.size(), 4u);
    for (const auto& b : rec.boxes)
        EXPECT_EQ(b.title, title);
    EXPECT_EQ(rec.boxes[0].prompt, "You requested the function dtHoliday with no parameters.\r\nExactly one "
                                   "parameter has to be stated.\r\nThe function will not be executed.");
    EXPECT_EQ(rec.boxes[1].prompt,
              "You requested the function dtHoliday with two parameters.\r\nOmit on of them "
              "by using only a comma.\r\nThe function will not be executed.");
    EXPECT_EQ(rec.boxes[2].prompt, "The value you statet as a parameter is greater than 11 or less than "
                                   "1.\r\nThe function will not be executed.");

    hd.setBDynamicYearState(false);
    rec.boxes.clear();
    // With switching off, a US index while lState is Germany is refused rather than changing the
    // state.
    EXPECT_EQ(hd.dtHoliday(-1, US_MemorialDay), D(2024, 1, 1));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt,
              "You gave a parameter for a state\r\nthat is not equal to the attribute "
              "lState.\r\nThat is not possible, if leaving the attribute bDynamicYearState "
              "false.\r\nThe function will not be executed.");
    EXPECT_EQ(hd.lState(), GERMANY);
    hd.setBDynamicYearState(true);
    // With switching on, the US index moves lState to USA and answers with the last Monday of May
    // 2024.
    EXPECT_EQ(hd.dtHoliday(-1, US_MemorialDay), D(2024, 5, 27));
    EXPECT_EQ(hd.lState(), USA);
}

TEST_F(HolidayCore, OrdinalRejections) {
    hd.setLYear(2021);
    const QString title =
        "Error in Holiday.dtOrdinaleWeekdayOfMonth(lOrdinale As Long, lWeekday As enumWeekday, "
        "lMonth As Long, lYear As Long) As Date";
    // Each case breaks exactly one range, so each call should raise exactly one box with that
    // reason.
    struct Case {
        int ord, wd, month;
        const char* reason;
    } cases[] = {
        {6, 1, 1, "lOrdinale has a value greater than 5."},
        {1, 0, 1, "lWeekday has a value greater than 7 or less than 1."},
        {1, 8, 1, "lWeekday has a value greater than 7 or less than 1."},
        {1, 1, 13, "lMonth has a value greater than 12 or less than 1."},
        {1, 1, 0, "lMonth has a value greater than 12 or less than 1."},
    };
    for (const auto& c : cases) {
        rec.boxes.clear();
        int year = 2021;
        EXPECT_EQ(hd.dtOrdinaleWeekdayOfMonth(c.ord, c.wd, c.month, year), D(2021, 1, 1));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].title, title);
        EXPECT_EQ(rec.boxes[0].prompt, QString(c.reason) + "\r\nTherefore the date cannot be calculated.");
    }
    hd.setBDynamicYearState(false);
    rec.boxes.clear();
    int year = 2020;
    // With switching off, a year different from lYear is refused even though it is within range.
    EXPECT_EQ(hd.dtOrdinaleWeekdayOfMonth(1, 1, 1, year), D(2021, 1, 1));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt, "You statet the parameter lYear with a value\r\nthat is not equal to the "
                                   "attribute lYear.\r\nThat is not possible, if leaving the attribute "
                                   "bDynamicYearState false.\r\nThe function will not be executed.");
    // Negative year with switching on: the lYear message, then the range check.
    hd.setBDynamicYearState(true);
    rec.boxes.clear();
    year = -5;
    EXPECT_EQ(hd.dtOrdinaleWeekdayOfMonth(1, 1, 1, year), D(2021, 1, 1));
    ASSERT_EQ(rec.boxes.size(), 2u);
    // This range message differs from the one raised by a year below 100 in the test above.
    EXPECT_EQ(
        rec.boxes[1].prompt,
        "lYear has a value greater than 9999 or less than 0.\r\nTherefore the date cannot be calculated.");
}

TEST_F(HolidayCore, PropertyBag) {
    // Now is pinned, so the default year from initProperties is deterministic. It is released at
    // the end of the test.
    vb::SetFixedNow(D(2031, 6, 15));
    Holiday fresh;
    fresh.initProperties();
    EXPECT_EQ(fresh.lYear(), 2031);
    EXPECT_EQ(fresh.lState(), GERMANY);
    EXPECT_TRUE(fresh.bDynamicYearState());
    EXPECT_EQ(fresh.lWhichWeekday(D(2031, 6, 15)), 7);

    QVariantMap bag;
    hd.setLYear(1999);
    hd.setLState(USA);
    hd.setBDynamicYearState(false);
    hd.writeProperties([&](const QString& k, const QVariant& v, const QVariant& def) {
        // The writer is given no default, so every property is written, including ones equal to
        // their defaults.
        EXPECT_FALSE(def.isValid()) << k.toStdString(); // always written
        bag[k] = v;
    });
    EXPECT_EQ(bag.size(), 3);
    auto reader = [&](const QString& k, const QVariant& def) { return bag.value(k, def); };
    Holiday loaded;
    loaded.readProperties(reader);
    EXPECT_EQ(loaded.lYear(), 1999);
    EXPECT_EQ(loaded.lState(), USA);
    EXPECT_FALSE(loaded.bDynamicYearState());
    // The loaded control recomputes its table from the restored year and state: November 25, 1999.
    EXPECT_EQ(loaded.dtHoliday(-1, US_ThanksgivingDay), D(1999, 11, 25));

    // A bag with values the control never writes loads as the defaults.
    bag = {{"lYear", 42}, {"lState", 7}};
    // Year 42 and state 7 are outside what the setters accept, so loading falls back to the pinned
    // current year and Germany.
    loaded.readProperties(reader);
    EXPECT_EQ(loaded.lYear(), 2031);
    EXPECT_EQ(loaded.lState(), GERMANY);
    EXPECT_TRUE(loaded.bIsHoliday(D(2031, 10, 3)));
    vb::ClearFixedNow();
}
