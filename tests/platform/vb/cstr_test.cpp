// CStr of a Double makes its text from one rounded whole number and only falls back
// to the platform's number formatting where it must; CStrAsDouble gives the number
// that text reads as. Both are held to the formatting's own results over a large
// table of values: saved games and the chart's cells keep these texts.
#include "platform/vb/runtime.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

// CStr as it is made with the platform's formatting, for a finite value that is not 0.
QString formattedCStr(double value) {
    int precision = 0;
    for (const QChar c : QString::number(value, 'e', QLocale::FloatingPointShortest)) {
        if (c == QLatin1Char('e'))
            break;
        precision += c.isDigit();
    }
    precision = std::clamp(precision, 1, 15);
    while (precision < 15 && QString::number(value, 'g', precision).toDouble() != value)
        ++precision;
    const double magnitude = std::fabs(QString::number(value, 'g', precision).toDouble());
    if (magnitude >= 1e15 || magnitude < 1e-4) {
        QString t = QString::number(value, 'E', precision - 1);
        const qsizetype e = t.indexOf(QLatin1Char('E'));
        QString mantissa = t.left(e);
        if (mantissa.contains(QLatin1Char('.'))) {
            while (mantissa.endsWith(QLatin1Char('0')))
                mantissa.chop(1);
            if (mantissa.endsWith(QLatin1Char('.')))
                mantissa.chop(1);
        }
        const int exponent = t.mid(e + 1).toInt();
        return mantissa + QStringLiteral("E%1%2")
                              .arg(exponent < 0 ? '-' : '+')
                              .arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    }
    const int intDigits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    QString t = QString::number(value, 'f', std::max(0, precision - intDigits));
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

double bits(std::uint64_t b) {
    return std::bit_cast<double>(b);
}

std::vector<double> tableOfValues() {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kMin = std::numeric_limits<double>::min();
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    std::vector<double> v = {1, 0.1, 0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0, 74.5, 280, 1e15, 1e15 - 1,
                             999999999999999.5, 999999999999999.9, 99999999999999.99, 99.99999999999999,
                             0.9999999999999999, 1e-4, 1e-5, 9.99999999999999e-5, 0.00010000000000000002,
                             1.25e-7, kMax, kMin, kTiny, 2.2250738585072009e-308, 1.7976931348623155e308,
                             // Exactly half-way between two 15-digit texts.
                             123456789012345.5, 1234567890123455.0, 0.1234567890123455, 0.125, 2.5,
                             4503599627370497.0, 9007199254740993.0, 1e22, 1e23, std::ldexp(1.0, 53),
                             std::ldexp(1.0, -60)};
    // Powers of ten and two, with their neighbours.
    for (int k = -325; k <= 308; ++k) {
        const double p = std::pow(10.0, k);
        double below = p, above = p;
        for (int n = 0; n < 12; ++n) {
            v.push_back(below);
            v.push_back(above);
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, kMax);
        }
        for (double f : {1.5, 2.5, 5.0, 9.5, 9.99999999999999, 9.999999999999999})
            v.push_back(p * f);
    }
    for (int k = -1074; k <= 1023; ++k) {
        const double p = std::ldexp(1.0, k);
        v.push_back(p);
        v.push_back(std::nextafter(p, 0.0));
        v.push_back(std::nextafter(p, kMax));
        v.push_back(p * 3);
    }
    std::mt19937_64 rng(20240611);
    // Any Double at all.
    for (int i = 0; i < 60000; ++i) {
        const double d = bits(rng());
        if (std::isfinite(d))
            v.push_back(d);
    }
    // Doubles of every magnitude a chart shows.
    std::uniform_int_distribution<std::uint64_t> moderate(std::bit_cast<std::uint64_t>(1e-6),
                                                          std::bit_cast<std::uint64_t>(1e17));
    for (int i = 0; i < 60000; ++i)
        v.push_back(bits(moderate(rng)));
    // Decimals of a few to all digits, as a host computes or types them.
    std::uniform_int_distribution<std::int64_t> whole(-999999999999999999, 999999999999999999);
    std::uniform_int_distribution<int> digits(1, 18), shift(-25, 25);
    for (int i = 0; i < 60000; ++i) {
        std::int64_t w = whole(rng);
        for (int k = digits(rng); k < 18; ++k)
            w /= 10;
        const int s = shift(rng);
        v.push_back(s >= 0 ? static_cast<double>(w) * std::pow(10.0, s)
                           : static_cast<double>(w) / std::pow(10.0, -s));
        // Sums and quotients that leave the last bits uneven.
        v.push_back(static_cast<double>(w % 100000) / 7.0 + 0.1);
    }
    // Halves of odd whole numbers up to 2^53: exactly half-way at the last digit.
    std::uniform_int_distribution<std::int64_t> odd(0, (std::int64_t{1} << 52) - 1);
    for (int i = 0; i < 20000; ++i) {
        const double h = static_cast<double>(2 * odd(rng) + 1);
        v.push_back(h / 2);
        v.push_back(h / 8);
        v.push_back(h);
    }
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i)
        v.push_back(-v[i]);
    return v;
}

TEST(VbCStr, TextsAndTheirNumbersAreThoseOfThePlatformsFormatting) {
    int mismatches = 0;
    for (const double value : tableOfValues()) {
        if (value == 0 || !std::isfinite(value))
            continue;
        const QString expected = formattedCStr(value);
        const QString text = vb::CStr(value);
        bool ok = false;
        const double read = expected.toDouble(&ok);
        const double number = vb::CStrAsDouble(value);
        bool same = text == expected;
        if (ok && std::isfinite(read))
            same = same && std::bit_cast<std::uint64_t>(number) == std::bit_cast<std::uint64_t>(read);
        else
            same = same && !std::isfinite(number);
        if (!same && ++mismatches <= 20)
            ADD_FAILURE() << QString::number(value, 'g', 17).toStdString() << ": " << text.toStdString()
                          << " for " << expected.toStdString() << ", " << number << " for " << read;
    }
    EXPECT_EQ(mismatches, 0);
}

// The text's form (plain or with an exponent) is that of the value rounded to 15
// digits: a value that rounds up to 10^15 or to 10^-4 is written as that power is.
TEST(VbCStr, TheFormIsThatOfTheRoundedValue) {
    const struct {
        double value;
        const char* text;
        double number;
    } cases[] = {
        {999999999999999.9, "1E+15", 1e15},
        {999999999999999.5, "1E+15", 1e15},
        {999999999999999.4, "999999999999999", 999999999999999.0},
        {1e15, "1E+15", 1e15},
        {99999999999999.99, "100000000000000", 1e14},
        {9.999999999999999e-05, "0.0001", 1e-4},
        {9.9999999999999995e-05, "0.0001", 1e-4},
        {9.99999999999999e-05, "9.99999999999999E-05", 9.99999999999999e-05},
        {1e-4, "0.0001", 1e-4},
        {9.999999999999999e-06, "1E-05", 1e-5},
        {-999999999999999.9, "-1E+15", -1e15},
        {-9.999999999999999e-05, "-0.0001", -1e-4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::CStr(c.value), c.text) << QString::number(c.value, 'g', 17).toStdString();
        EXPECT_EQ(vb::CStrAsDouble(c.value), c.number) << QString::number(c.value, 'g', 17).toStdString();
    }
}

TEST(VbCStr, ZeroesAndValuesThatAreNoNumber) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(vb::CStr(0.0), "0");
    EXPECT_EQ(vb::CStr(-0.0), "0");
    EXPECT_EQ(std::bit_cast<std::uint64_t>(vb::CStrAsDouble(-0.0)), std::bit_cast<std::uint64_t>(0.0));
    for (const double d : {kInf, -kInf, kNaN, -kNaN})
        EXPECT_FALSE(std::isfinite(vb::CStrAsDouble(d)));
    // The largest Double's text rounds past it.
    EXPECT_EQ(vb::CStr(std::numeric_limits<double>::max()), "1.79769313486232E+308");
    EXPECT_FALSE(std::isfinite(vb::CStrAsDouble(std::numeric_limits<double>::max())));
    EXPECT_EQ(vb::CStrAsDouble(0.1 + 0.2), 0.3);
    EXPECT_EQ(vb::CStrAsDouble(1e-5), 1e-5);
}

} // namespace
