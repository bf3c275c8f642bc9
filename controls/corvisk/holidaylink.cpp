/*
 * Supplies a HolidayLink that computes holidays itself instead of asking a separate control. For a
 * given year it fills an eleven-slot date table for Germany (state 1) or the USA (any other
 * state), in the same order as the name arrays, and caches the table by year and state. isHoliday
 * looks for an exact date match in that table and returns the name at the same index. whichWeekday
 * returns the Monday-based weekday.
 */
#include "controls/corvisk/holidaylink.h"

#include <array>
#include <cmath>

namespace corvisk {

namespace {

using vb::Date;

// The n-th weekday (1 Monday .. 7 Sunday) of a month.
Date ordinalWeekday(int ordinal, int weekday, int month, int year) {
    const Date first = vb::DateSerial(year, month, 1);
    // C++ % keeps the sign of its left operand, so a negative offset is lifted into 0..6. Example:
    // a month starting on a Wednesday (3) asked for Monday (1) gives -2, then 5, so the first
    // Monday is the 6th; ordinal 3 adds 14 and gives the 20th.
    int o = (weekday - vb::Weekday(first, vb::vbMonday)) % 7;
    if (o < 0)
        o += 7;
    return first + o + 7 * (ordinal - 1);
}

class BuiltInHoliday : public HolidayLink {
public:
    void setState(int state) override { state_ = state; }
    int state() const override { return state_; }

    QString isHoliday(Date date) override {
        static const std::array<const char*, 11> german = {"Neujahr",
                                                           "Karfreitag",
                                                           "Ostern",
                                                           "Ostermontag",
                                                           "Erster Mai",
                                                           "Himmelfahrt",
                                                           "Pfingstsonntag",
                                                           "Pfingstmontag",
                                                           "Tag der Deutschen Einheit",
                                                           "Erster Weihnachstag",
                                                           "Zweiter Weihnachtstag"};
        static const std::array<const char*, 11> us = {
            "New Year's Day",   "Martin Luther King Jr.'s Birthday",
            "Inauguration Day", "Washingtons Birthday",
            "Memorial Day",     "Independence Day",
            "Labor Day",        "Columbus Day",
            "Veterans Day",     "Thanksgiving Day",
            "Christmas Day"};
        const int y = vb::Year(date);
        // A window of many days asks for the same year again and again.
        if (y != tableYear_ || state_ != tableState_) {
            // tableState_ starts at 0 while state_ starts at 1, so the first call always builds
            // the table, and a setState between calls forces a rebuild on the next query.
            table_ = holidays(y);
            tableYear_ = y;
            tableState_ = state_;
        }
        const std::array<Date, 11>& t = table_;
        // The first matching slot wins: in a US year without an inauguration the third slot
        // repeats 1 January, and the scan reports New Year's Day for that date.
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i] == date)
                return QString::fromUtf8(state_ == 1 ? german[i] : us[i]);
        return {};
    }

    int whichWeekday(Date date) override { return vb::Weekday(date, vb::vbMonday); }

private:
    // The holidays of a year in the country of the state, in the order of their names.
    std::array<Date, 11> holidays(int y) const {
        if (state_ == 1) {
            const Date e = vb::EasterSunday(y);
            // The movable dates are offsets from Easter Sunday: two days before, one day after,
            // and 39, 49 and 50 days after.
            return {vb::DateSerial(y, 1, 1),
                    e - 2,
                    e,
                    e + 1,
                    vb::DateSerial(y, 5, 1),
                    e + 39,
                    e + 49,
                    e + 50,
                    vb::DateSerial(y, 10, 3),
                    vb::DateSerial(y, 12, 25),
                    vb::DateSerial(y, 12, 26)};
        }
        // Inauguration years are 1969, 1973 and so on: for 1969, 1969 - 1965 = 4 and 4 % 4 == 0,
        // so 20 January is used.
        const bool inauguration = y > 1965 && (y - 1965) % 4 == 0;
        // ordinalWeekday(n, 1, m, y) is the n-th Monday of month m (third of January and February,
        // first of September, second of October); the first Monday of June minus 7 is the last
        // Monday of May; weekday 4 gives the fourth Thursday of November.
        return {vb::DateSerial(y, 1, 1),
                ordinalWeekday(3, 1, 1, y),
                inauguration ? vb::DateSerial(y, 1, 20) : vb::DateSerial(y, 1, 1),
                ordinalWeekday(3, 1, 2, y),
                ordinalWeekday(1, 1, 6, y) - 7,
                vb::DateSerial(y, 7, 4),
                ordinalWeekday(1, 1, 9, y),
                ordinalWeekday(2, 1, 10, y),
                vb::DateSerial(y, 11, 11),
                ordinalWeekday(4, 4, 11, y),
                vb::DateSerial(y, 12, 25)};
    }

    int state_ = 1;
    std::array<Date, 11> table_{};
    int tableYear_ = 0;
    int tableState_ = 0;
};

} // namespace

std::unique_ptr<HolidayLink> makeBuiltInHoliday() {
    return std::make_unique<BuiltInHoliday>();
}

} // namespace corvisk
