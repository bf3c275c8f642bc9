#pragma once
// Random numbers, the clock, dates and text conversions with the platform's semantics.
#include "platform/export.h"

#include <QString>
#include <cstdint>

namespace vb {

// ---- Random numbers -------------------------------------------------------------
// The platform's generator: a 24-bit linear congruential generator,
// state = (state * 1140671485 + 12820163) mod 2^24, Rnd = state / 2^24.
PLATFORM_API float Rnd();
// Rnd(n): n < 0 reseeds from the bits of n first; n = 0 repeats the last number.
PLATFORM_API float Rnd(float n);
// Randomize mixes the clock (Timer) into the current state instead of resetting it.
PLATFORM_API void Randomize();
PLATFORM_API void Randomize(double seed);
// The generator's 24-bit state, for tests and for reproducing a world.
PLATFORM_API std::uint32_t RndState();
PLATFORM_API void SetRndState(std::uint32_t state);

// ---- Clock ----------------------------------------------------------------------
// Seconds since midnight.
PLATFORM_API float Timer();
// A clock that tests can set: while set, Now and Timer return it.
PLATFORM_API void SetFixedNow(double oleDate);
PLATFORM_API void ClearFixedNow();

// ---- Dates (OLE dates: days since 30 December 1899, time as the fraction) -------
using Date = double;
enum VbDayOfWeek {
    vbUseSystemDayOfWeek = 0,
    vbSunday = 1,
    vbMonday,
    vbTuesday,
    vbWednesday,
    vbThursday,
    vbFriday,
    vbSaturday
};
PLATFORM_API Date Now();
PLATFORM_API Date Today();
// DateSerial rolls months and days over like the platform (month 13 is January of the
// next year, day 0 the last day of the previous month). Years below 100 or above 9999
// raise error 5.
PLATFORM_API Date DateSerial(int year, int month, int day);
PLATFORM_API Date TimeSerial(int hour, int minute, int second);
PLATFORM_API int Year(Date d);
PLATFORM_API int Month(Date d);
PLATFORM_API int Day(Date d);
PLATFORM_API int Hour(Date d);
PLATFORM_API int Minute(Date d);
PLATFORM_API int Second(Date d);
// 1 = firstDayOfWeek ... 7.
PLATFORM_API int Weekday(Date d, int firstDayOfWeek = vbSunday);
// Easter Sunday of a year of the Gregorian calendar (Gauss's rule with its two
// exceptions): the holiday tables of the Holiday control and the chart count from it.
PLATFORM_API Date EasterSunday(int year);
PLATFORM_API bool IsValidYear(int year);
// The range of the Date type: 1 January 100 to 31 December 9999.
constexpr Date kFirstDate = -657434.0;
constexpr Date kLastDate = 2958465.0;
// d itself when it lies in the range; else (NaN too) the overflow error (6), as the
// date functions raise for a number that is no date.
PLATFORM_API Date CheckDate(double d);
// d plus a number of days; a result outside the range raises error 5, as the platform's
// date addition does.
PLATFORM_API Date AddDays(Date d, double days);
// "hh:mm:ss" of the time of day, as the platform's Time text.
PLATFORM_API QString TimeText(Date d);

// ---- Text -----------------------------------------------------------------------
// Format for the patterns the program uses: "0", "00", "000", "000.00" (zeros left of
// the point pad, zeros right of it fix the decimals; halves round away from zero) and
// the date patterns built from yyyy, mm, dd, hh, nn, ss.
PLATFORM_API QString Format(double value, const QString& pattern);
PLATFORM_API QString FormatDate(Date d, const QString& pattern);
// The same text appended to out: a caller that builds a longer text around a date
// reserves it once.
PLATFORM_API void AppendFormatDate(QString& out, Date d, const QString& pattern);
// CStr of a number: the shortest text that reads back to the same Double (at most 15
// digits). Infinities and NaN, which no arithmetic of the platform makes but a caller
// can pass, read "1.#INF", "-1.#INF", "1.#QNAN" and "-1.#IND" (NaN with the sign set).
PLATFORM_API QString CStr(double value);
// The Double that CStr(value) reads back as, without making the text: value itself
// wherever the text has every digit the value needs, else the value rounded as the
// text rounds it. Not finite where the text reads as no finite number (those of
// infinities and NaN, and a rounding past the largest Double).
PLATFORM_API double CStrAsDouble(double value);
inline QString CStr(int value) {
    return QString::number(value);
}
inline QString CStr(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
// Str: like CStr with a leading blank for a number that is not negative.
PLATFORM_API QString Str(double value);
// Val: the number at the start of the text (blanks skipped), 0 when there is none.
PLATFORM_API double Val(const QString& text);
PLATFORM_API QString Left(const QString& s, int n);
PLATFORM_API QString Right(const QString& s, int n);
PLATFORM_API QString Mid(const QString& s, int start, int length = -1);
// InStr: 1-based position of what in s from start, 0 when absent.
PLATFORM_API int InStr(const QString& s, const QString& what, int start = 1);

} // namespace vb
