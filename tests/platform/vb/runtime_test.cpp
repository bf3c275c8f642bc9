/*
 * Checks the runtime's random numbers, date serials and patterns, number formatting and the Guard
 * wrapper against fixed expected values. The Rnd tests set the generator state directly, so each
 * result depends only on SetRndState and the calls after it. The date-format test runs a
 * letter-run reference formatter beside FormatDate and AppendFormatDate over dates across the
 * whole calendar and many odd patterns. It requires the same text and the same null-ness from all
 * three. Guard is checked through a ui::Recorder, which collects the message boxes that Guard
 * shows.
 */
#include "platform/vb/guard.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"
#include "platform/vb/types.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace vb;

TEST(VbRnd, ReproducesThePlatformSequence) {
    // Setting the state fixes the sequence. Rnd(0) repeats the last number instead of advancing,
    // as the fourth check shows.
    SetRndState(0x50000);
    // The platform's first three numbers after start without Randomize.
    EXPECT_FLOAT_EQ(Rnd(), 0.7055475f);
    EXPECT_FLOAT_EQ(Rnd(), 0.533424f);
    EXPECT_FLOAT_EQ(Rnd(), 0.5795186f);
    EXPECT_FLOAT_EQ(Rnd(0), 0.5795186f);
}

TEST(VbRnd, RandomizeMixesIntoTheStateInsteadOfResetting) {
    SetRndState(0x123456);
    Randomize(1000.0);
    const auto a = RndState();
    SetRndState(0x654321);
    Randomize(1000.0);
    const auto b = RndState();
    EXPECT_NE(a, b); // the same seed on different states gives different worlds
    // Randomize mixes into the state but leaves the bits under the 0xFF0000FF mask untouched, so
    // they still equal those of the state set before it.
    EXPECT_EQ(a & 0xFF0000FFu, 0x123456u & 0xFF0000FFu);
    // Rnd(negative) resets: the same number twice gives the same sequence.
    Rnd(-3.0f);
    // Rnd(-3.0f) sets the state from its argument alone, so x is the first number of that sequence
    // and must come back after the second reset.
    const float x = Rnd();
    Rnd(-3.0f);
    EXPECT_EQ(Rnd(), x);
}

TEST(VbDates, SerialsWeekdaysAndFormats) {
    // Serial 0 is 30 December 1899, so 1 January 2000 lies 36526 days later.
    EXPECT_EQ(DateSerial(1899, 12, 30), 0.0);
    EXPECT_EQ(DateSerial(2000, 1, 1), 36526.0);
    // Out-of-range months and days roll over. Month 13 becomes January of the next year, and day 0
    // becomes the last day of the month before, here 29 February of a leap year.
    EXPECT_EQ(DateSerial(2024, 13, 1), DateSerial(2025, 1, 1));
    EXPECT_EQ(DateSerial(2024, 3, 0), DateSerial(2024, 2, 29));
    EXPECT_EQ(Weekday(DateSerial(2026, 12, 12)), vbSaturday);
    // With vbMonday as the first day of the week, the Monday two days after that Saturday counts
    // as 1.
    EXPECT_EQ(Weekday(DateSerial(2026, 12, 14), vbMonday), 1);
    const Date d = DateSerial(1999, 7, 4) + TimeSerial(13, 5, 9);
    EXPECT_EQ(Year(d), 1999);
    EXPECT_EQ(Month(d), 7);
    EXPECT_EQ(Day(d), 4);
    EXPECT_EQ(FormatDate(d, QStringLiteral("yyyy-mm-dd")), QStringLiteral("1999-07-04"));
    EXPECT_EQ(TimeText(d), QStringLiteral("13:05:09"));
    // Years 99 and 10000 lie outside the calendar and throw Error.
    EXPECT_THROW(DateSerial(99, 1, 1), Error);
    EXPECT_THROW(DateSerial(10000, 1, 1), Error);
}

// The date patterns as they were first written (a text per letter run), kept to check
// the faster formatting against.
QString formerFormatDate(Date d, const QString& pattern) {
    QString out;
    // Hour, minute and second are read once for the whole pattern, while year, month and day are
    // read again for each letter run.
    const int h = Hour(d), n0 = Minute(d), sec = Second(d);
    // Each pass consumes one run of the same letter, compared in lowercase, so i only moves
    // forward by the run length.
    for (int i = 0; i < pattern.size();) {
        auto run = [&](QChar c) {
            int n = 0;
            // The run starts at i itself, so n is at least 1.
            while (i + n < pattern.size() && pattern[i + n].toLower() == c)
                ++n;
            return n;
        };
        const QChar c = pattern[i].toLower();
        int n = run(c);
        auto pad = [&](int v, int width) { out += QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); };
        if (c == 'y') {
            // Four or more y give the full year padded to four digits, and fewer give the last two
            // digits, so "yyy" on 1999 gives "99".
            if (n >= 4)
                pad(Year(d), 4);
            else
                pad(Year(d) % 100, 2);
        } else if (c == 'm') {
            // m is always the month here, even right after h; minutes use n.
            pad(Month(d), n >= 2 ? 2 : 1);
        } else if (c == 'd') {
            pad(Day(d), n >= 2 ? 2 : 1);
        } else if (c == 'h') {
            pad(h, n >= 2 ? 2 : 1);
        } else if (c == 'n') {
            pad(n0, n >= 2 ? 2 : 1);
        } else if (c == 's') {
            pad(sec, n >= 2 ? 2 : 1);
        } else {
            // Any other character is copied once. n is reset to 1 because run counted the whole
            // run of that character, and each character of the run gets its own pass.
            out += pattern[i];
            n = 1;
        }
        i += n;
    }
    return out;
}

TEST(VbDates, FormatDateGivesTheTextsItAlwaysGave) {
    // The list covers both ends of the calendar, zero and negative serials, and values just short
    // of the next day.
    std::vector<Date> dates = {kFirstDate,
                               kFirstDate - 0.5,
                               kLastDate,
                               kLastDate + 0.99999,
                               0,
                               -0.25,
                               -1.75,
                               0.5,
                               DateSerial(1999, 12, 31) + TimeSerial(23, 59, 59),
                               DateSerial(2000, 1, 1),
                               DateSerial(2024, 2, 29) + TimeSerial(7, 8, 9),
                               DateSerial(2024, 12, 24) + 0.999999,
                               DateSerial(100, 12, 31) + TimeSerial(12, 0, 1),
                               DateSerial(1009, 10, 1)};
    // Days spread over the whole calendar, each with a time of its own.
    for (Date d = kFirstDate; d <= kLastDate; d += 997)
        dates.push_back(d + std::fmod(d * 0.618034, 1.0));
    // Repeating the patterns gives outputs over a hundred characters long.
    const QString longPattern = QStringLiteral("dd.mm.yyyy hh:nn:ss / d.m.y h:n:s / ").repeated(4);
    // The patterns cover mixed case, runs of every length, the empty pattern, text with no pattern
    // letters, and non-ASCII characters, including one that takes two QChars.
    const QStringList patterns = {"dd.mm.yy",
                                  "yyyy-mm-dd",
                                  "d.m.y",
                                  "y",
                                  "yy",
                                  "yyy",
                                  "yyyyyy",
                                  "YYYY-MM-DD",
                                  "Mm/Dd/Yy",
                                  "hh:nn:ss",
                                  "h:n:s",
                                  "HH:NN:SS",
                                  "mmmm ddd",
                                  "",
                                  "x",
                                  "at dd.mm",
                                  QString::fromUtf8("\u0130y \u212Add \u00FFmm \U0001F600ss"),
                                  longPattern,
                                  QStringLiteral("y.m.d.").repeated(30)};
    for (const QString& pattern : patterns) {
        for (Date d : dates) {
            const QString former = formerFormatDate(d, pattern);
            const QString now = FormatDate(d, pattern);
            ASSERT_EQ(now.toStdString(), former.toStdString()) << pattern.toStdString() << " " << d;
            // For the empty pattern the reference returns a default-constructed, null QString, so
            // FormatDate must return null there too, not just empty.
            ASSERT_EQ(now.isNull(), former.isNull()) << pattern.toStdString() << " " << d;
            QString text = QStringLiteral("on ");
            // AppendFormatDate must add to the existing text and not replace it, so the prefix
            // stays in front.
            AppendFormatDate(text, d, pattern);
            ASSERT_EQ(text.toStdString(), "on " + former.toStdString()) << pattern.toStdString() << " " << d;
        }
    }
}

TEST(VbFormat, NumberPatterns) {
    struct Case {
        double v;
        const char* pattern;
        const char* out;
    } cases[] = {{5, "00", "05"},
                 {12, "00", "12"},
                 {123, "00", "123"},
                 {7, "000", "007"},
                 {3.14159, "000.00", "003.14"},
                 {2.005, "000.00", "002.01"},
                 {-4.5, "00", "-05"}};
    // Zeros set a minimum digit count, and the integer part is never cut. Halves round away from
    // zero here: 2.005 gives 002.01 and -4.5 gives -05.
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.v, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.out))
            << c.v << c.pattern;
    struct Text {
        double v;
        const char* text;
    } texts[] = {{1.5, "1.5"},
                 {0.1, "0.1"},
                 {280, "280"},
                 {-1234567, "-1234567"},
                 {1e20, "1E+20"},
                 {1.25e-7, "1.25E-07"},
                 {0.001, "0.001"},
                 {123456789012345.0, "123456789012345"},
                 {2.0 / 3.0, "0.666666666666667"},
                 {74.5, "74.5"}};
    // CStr gives at most 15 significant digits, as 2/3 shows. It switches to E notation with a
    // signed two-digit exponent for very large or small values: 1e20 gives 1E+20 and 1.25e-7 gives
    // 1.25E-07.
    for (const Text& t : texts)
        EXPECT_EQ(CStr(t.v), QString::fromLatin1(t.text)) << t.v;
    // Str puts a space before a non-negative number. Val reads the leading number past blanks and
    // ignores the rest.
    EXPECT_EQ(Str(3), QStringLiteral(" 3"));
    EXPECT_EQ(Val(QStringLiteral("  12.5abc")), 12.5);
    // The third argument is a 1-based start, so the search from 4 skips the c at 3 and finds the
    // one at 6.
    EXPECT_EQ(InStr(QStringLiteral("abcabc"), QStringLiteral("c"), 4), 6);
}

TEST(VbGuard, ShowsTheErrorAndKeepsRunning) {
    ui::Recorder rec;
    // Guard catches the overflow from incrementing 32767, shows one box in the wording checked
    // below and returns false. Without an error it returns true.
    const bool ok = Guard([] {
        Integer i = 32767;
        ++i;
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt, QStringLiteral("Run-time error '6':\n\nOverflow"));
    // Masking with 0x70 compares only the bits where vbCritical lies and leaves the other button
    // flags free.
    EXPECT_EQ(rec.boxes[0].buttons & 0x70, ui::vbCritical);
    EXPECT_TRUE(Guard([] {}));
}
