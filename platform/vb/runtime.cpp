#include "platform/vb/runtime.h"
#include "platform/vb/types.h"

#include <QDateTime>
#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace vb {

namespace {
std::uint32_t g_state = 0x50000; // the platform's state before any Randomize
float g_last = 0.0f;
std::optional<double> g_fixedNow;

// Days since 0001-01-01 (proleptic Gregorian) for a valid y, m, d.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 719162;
}
// Days from the start of the count to 1899-12-30, day 0 of an OLE date.
const std::int64_t kDaysFrom0001ToOle = daysFromCivil(1899, 12, 30);

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468 - 719162;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}
// The day part of an OLE date: for negative dates the time counts away from day 0.
std::int64_t dayPart(Date d) {
    return static_cast<std::int64_t>(std::trunc(CheckDate(d)));
}
int secondsOfDay(Date d) {
    CheckDate(d);
    const double frac = std::fabs(d - std::trunc(d));
    return static_cast<int>(std::llround(frac * 86400.0)) % 86400;
}
} // namespace

float Rnd() {
    g_state = (g_state * 1140671485u + 12820163u) & 0xFFFFFFu;
    g_last = static_cast<float>(g_state) / 16777216.0f;
    return g_last;
}

float Rnd(float n) {
    if (n == 0.0f)
        return g_last;
    if (n < 0.0f) {
        std::uint32_t bits;
        std::memcpy(&bits, &n, sizeof bits);
        g_state = (bits + (bits >> 24)) & 0xFFFFFFu;
    }
    return Rnd();
}

void Randomize(double seed) {
    std::uint64_t bits;
    std::memcpy(&bits, &seed, sizeof bits);
    const std::uint32_t hi = static_cast<std::uint32_t>(bits >> 32);
    const std::uint32_t mix = ((hi & 0xFFFFu) ^ (hi >> 16)) << 8;
    g_state = (g_state & 0xFF0000FFu) | (mix & 0x00FFFF00u);
}

void Randomize() {
    Randomize(static_cast<double>(Timer()));
}
std::uint32_t RndState() {
    return g_state;
}
void SetRndState(std::uint32_t state) {
    g_state = state & 0xFFFFFFu;
}

void SetFixedNow(double oleDate) {
    g_fixedNow = oleDate;
}
void ClearFixedNow() {
    g_fixedNow.reset();
}

Date Now() {
    if (g_fixedNow)
        return *g_fixedNow;
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return DateSerial(d.year(), d.month(), d.day()) + (t.msecsSinceStartOfDay() / 86400000.0);
}

Date Today() {
    return std::floor(Now());
}

float Timer() {
    if (g_fixedNow)
        return static_cast<float>(secondsOfDay(*g_fixedNow));
    return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
}

Date CheckDate(double d) {
    // NaN fails both comparisons.
    if (!(d > kFirstDate - 1 && d < kLastDate + 1))
        raise(errOverflow);
    return d;
}

Date AddDays(Date d, double days) {
    const double r = CheckDate(d) + days;
    if (!(r > kFirstDate - 1 && r < kLastDate + 1))
        raise(errInvalidProcedureCall);
    return r;
}

bool IsValidYear(int year) {
    return year >= 100 && year <= 9999;
}

Date DateSerial(int year, int month, int day) {
    // Roll months into years first, then add the days to the first of the month.
    std::int64_t y = year;
    std::int64_t m0 = month - 1;
    y += (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    if (y < 100 || y > 9999)
        raise(errInvalidProcedureCall);
    const std::int64_t days = daysFromCivil(y, static_cast<unsigned>(m0 + 1), 1) + (day - 1);
    const Date result = static_cast<double>(days - kDaysFrom0001ToOle);
    if (result < kFirstDate || result > kLastDate)
        raise(errInvalidProcedureCall);
    return result;
}

Date EasterSunday(int year) {
    const int a = year % 19;
    const int b = year % 4;
    const int c = year % 7;
    const int k = year / 100;
    const int p = (8 * k + 13) / 25;
    const int q = year / 400;
    const int m = (15 + k - p - q) % 30;
    const int n = (4 + k - q) % 7;
    int d = (19 * a + m) % 30;
    if (d == 29)
        d = 28;
    else if (d == 28 && a > 10)
        d = 27;
    const int e = (2 * b + 4 * c + 6 * d + n) % 7;
    return DateSerial(year, 3, 22) + d + e;
}

Date TimeSerial(int hour, int minute, int second) {
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

int Year(Date d) {
    int y, m, dd;
    civilFromDays(dayPart(d) + kDaysFrom0001ToOle, y, m, dd);
    return y;
}
int Month(Date d) {
    int y, m, dd;
    civilFromDays(dayPart(d) + kDaysFrom0001ToOle, y, m, dd);
    return m;
}
int Day(Date d) {
    int y, m, dd;
    civilFromDays(dayPart(d) + kDaysFrom0001ToOle, y, m, dd);
    return dd;
}
int Hour(Date d) {
    return secondsOfDay(d) / 3600;
}
int Minute(Date d) {
    return secondsOfDay(d) / 60 % 60;
}
int Second(Date d) {
    return secondsOfDay(d) % 60;
}

int Weekday(Date d, int firstDayOfWeek) {
    if (firstDayOfWeek == vbUseSystemDayOfWeek)
        firstDayOfWeek = vbSunday;
    // 1899-12-30 was a Saturday (7 when Sunday is 1).
    const std::int64_t sundayBased = (((dayPart(d) + 6) % 7) + 7) % 7 + 1;
    return static_cast<int>((sundayBased - firstDayOfWeek + 7) % 7) + 1;
}

QString TimeText(Date d) {
    const int s = secondsOfDay(d);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

namespace {

// A pattern letter in lower case, as QChar::toLower gives it.
QChar lowerLetter(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return QChar(u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + (u'a' - u'A')) : u);
    return c.toLower();
}

// The decimal digits of v (not negative), at least width of them, padded with zeros.
char16_t* putNumber(char16_t* out, int v, int width) {
    char16_t digits[10];
    int n = 0;
    auto u = static_cast<unsigned>(v);
    do {
        digits[n++] = static_cast<char16_t>(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    for (int k = n; k < width; ++k)
        *out++ = u'0';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// No letter of a pattern gives more than two characters.
using DateText = QVarLengthArray<char16_t, 64>;

// The text of a date by a pattern, written into a buffer that is not allocated for
// the short patterns of labels and file names.
void formatDateInto(DateText& buffer, Date d, const QString& pattern) {
    const int s = secondsOfDay(d);
    int year, month, day;
    civilFromDays(dayPart(d) + kDaysFrom0001ToOle, year, month, day);
    buffer.resize(2 * pattern.size());
    char16_t* const begin = buffer.data();
    char16_t* p = begin;
    const QChar* const text = pattern.constData();
    const qsizetype size = pattern.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = lowerLetter(text[i]);
        qsizetype n = 1;
        while (i + n < size && lowerLetter(text[i + n]) == c)
            ++n;
        switch (c.unicode()) {
        case u'y':
            p = n >= 4 ? putNumber(p, year, 4) : putNumber(p, year % 100, 2);
            break;
        case u'm':
            p = putNumber(p, month, n >= 2 ? 2 : 1);
            break;
        case u'd':
            p = putNumber(p, day, n >= 2 ? 2 : 1);
            break;
        case u'h':
            p = putNumber(p, s / 3600, n >= 2 ? 2 : 1);
            break;
        case u'n':
            p = putNumber(p, s / 60 % 60, n >= 2 ? 2 : 1);
            break;
        case u's':
            p = putNumber(p, s % 60, n >= 2 ? 2 : 1);
            break;
        default:
            *p++ = text[i].unicode();
            n = 1;
        }
        i += n;
    }
    buffer.resize(p - begin);
}

} // namespace

QString FormatDate(Date d, const QString& pattern) {
    DateText buffer;
    formatDateInto(buffer, d, pattern);
    if (buffer.isEmpty())
        return QString();
    return QString(reinterpret_cast<const QChar*>(buffer.constData()), buffer.size());
}

void AppendFormatDate(QString& out, Date d, const QString& pattern) {
    DateText buffer;
    formatDateInto(buffer, d, pattern);
    if (!buffer.isEmpty())
        out.append(reinterpret_cast<const QChar*>(buffer.constData()), buffer.size());
}

namespace {
// The platform's texts of the values that are no number.
QString nonFiniteText(double value) {
    if (std::isnan(value))
        return std::signbit(value) ? QStringLiteral("-1.#IND") : QStringLiteral("1.#QNAN");
    return value < 0 ? QStringLiteral("-1.#INF") : QStringLiteral("1.#INF");
}
} // namespace

QString Format(double value, const QString& pattern) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const int point = static_cast<int>(pattern.indexOf(QLatin1Char('.')));
    const int intZeros = static_cast<int>(point < 0 ? pattern.count(QLatin1Char('0'))
                                                    : pattern.left(point).count(QLatin1Char('0')));
    const int decimals = point < 0 ? 0 : static_cast<int>(pattern.mid(point + 1).count(QLatin1Char('0')));
    const double scale = std::pow(10.0, decimals);
    // Format rounds halves away from zero.
    const double scaled = std::round(std::fabs(value) * scale);
    const bool negative = value < 0 && scaled != 0;
    // Beyond the whole numbers a 64-bit integer holds: every digit, no fraction left.
    if (scaled / scale >= 9.2e18) {
        QString text = QString::number(std::fabs(value), 'f', decimals);
        return negative ? QLatin1Char('-') + text : text;
    }
    const long long whole = static_cast<long long>(scaled / scale);
    const long long frac = static_cast<long long>(scaled - static_cast<double>(whole) * scale + 0.5);
    QString text =
        QString::number(whole).rightJustified(std::max(intZeros, 1) == 0 ? 1 : intZeros, QLatin1Char('0'));
    if (intZeros == 0 && whole == 0)
        text.clear();
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

namespace {

// CStr by the platform's own number formatting: the reference the faster way below
// keeps to, and the way taken wherever that one cannot be sure of the same text.
QString cstrFormatted(double value) {
    // The fewest significant digits (at most 15) that read back to the same value. No
    // text shorter than the shortest that reads back does: the search starts there.
    int precision = 0;
    for (const QChar c : QString::number(value, 'e', QLocale::FloatingPointShortest)) {
        if (c == QLatin1Char('e'))
            break;
        precision += c.isDigit();
    }
    precision = std::clamp(precision, 1, 15);
    while (precision < 15 && QString::number(value, 'g', precision).toDouble() != value)
        ++precision;
    // The form is that of the rounded value: 999999999999999.9 reads "1E+15".
    const double magnitude = std::fabs(QString::number(value, 'g', precision).toDouble());
    if (magnitude >= 1e15 || magnitude < 1e-4) {
        QString t = QString::number(value, 'E', precision - 1);
        // "1.5E+020" style exponents are written without leading zeros: "1.5E+20".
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

// CStr's text is the value rounded to 15 significant digits (halves away from zero),
// without the zeros they end in: where at most 15 digits read back to the value, those
// are the text's. Its Double is what that text reads as. Both come from one whole
// number here, without the platform's formatting or reading, for all but a few values.
struct CStrRounding {
    bool negative = false;
    std::uint64_t digits = 0; // the significant digits as a whole number, at most 16 of them
    int scale = 0;            // the text reads as digits * 10^scale
    double number = 0;        // and that is this Double (infinite beyond the largest)
};

// 10^k for k = 0 to 22, each exactly a Double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// 10^-k for k = 1 to 4 are no Doubles; the nearest Double of each lies above it, so it
// is the least Double not below 10^-k.
constexpr double kLeastNotBelowTenths[] = {1e-1, 1e-2, 1e-3, 1e-4};

// The least Double not below 10^k, for k from -4 to 22.
double leastNotBelowPowerOfTen(int k) {
    return k >= 0 ? kPowersOfTen[k] : kLeastNotBelowTenths[-k - 1];
}

// The count of a's integer digits as the reference takes it from the decimal
// logarithm, for 1e-4 <= a < 1e15: that is the k with 10^(k - 1) <= a < 10^k, which
// the logarithm can miss only next to a power of ten; 0 where it does.
int integerDigits(double a) {
    // From the binary exponent (log10(2) is nearly 1233 / 4096), then stepped to the
    // powers of ten on either side.
    int k = ((std::ilogb(a) * 1233) >> 12) + 1;
    while (a >= leastNotBelowPowerOfTen(k))
        ++k;
    while (a < leastNotBelowPowerOfTen(k - 1))
        --k;
    constexpr double kNear = 1e-12;
    if (a < leastNotBelowPowerOfTen(k - 1) * (1 + kNear) || a > leastNotBelowPowerOfTen(k) * (1 - kNear)) {
        if (static_cast<int>(std::floor(std::log10(a))) + 1 != k)
            return 0;
    }
    return k;
}

// digits * 10^scale as a Double, correctly rounded.
double decimalValue(std::uint64_t digits, int scale) {
    if (digits < (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
        // Both factors are exact: one rounding, that of the product or quotient.
        const auto d = static_cast<double>(digits);
        return scale >= 0 ? d * kPowersOfTen[scale] : d / kPowersOfTen[-scale];
    }
    // At most 20 digits, an "e" and an exponent of at most 11 characters.
    char text[48];
    char* end = std::to_chars(text, text + 24, digits).ptr;
    *end = 'e';
    end = std::to_chars(end + 1, text + sizeof text, scale).ptr;
    double d = 0;
    const auto [ptr, ec] = std::from_chars(text, end, d);
    if (ec == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity();
    return d;
}

// Which side of m * 10^q the Double a lies, exactly (-1 below, 0 on it, 1 above), for
// an a within a few units of its last place of that decimal; false where m or 10^q is
// no exact Double.
bool sideOfDecimal(double a, std::uint64_t m, int q, int& side) {
    if (m >= (std::uint64_t{1} << 53) || q < -22 || q > 22)
        return false;
    const auto md = static_cast<double>(m);
    const double power = kPowersOfTen[q < 0 ? -q : q];
    // A product of two Doubles is the rounded product and its exact error; a difference
    // of two Doubles less than a factor of two apart is exact.
    if (q >= 0) {
        const double p = md * power;
        const double error = std::fma(md, power, -p); // m * 10^q = p + error
        const double diff = a - p;
        side = diff > error ? 1 : (diff < error ? -1 : 0);
    } else {
        const double p = a * power;
        const double error = std::fma(a, power, -p); // a * 10^-q = p + error
        const double diff = p - md;
        side = diff > -error ? 1 : (diff < -error ? -1 : 0);
    }
    return true;
}

// CStr's rounding of a finite value that is not 0, halves away from zero as the
// platform's formatting rounds them; false where only that formatting is sure to give
// the same text: a value next to a power of ten whose decimal logarithm miscounts its
// integer digits (the reference formats it with a decimal too few or too many), or
// one beyond 1e38 or below 1e-7 whose shortest digits end just past the fifteenth in a
// 5.
bool roundForCStr(double value, CStrRounding& r) {
    const double a = std::fabs(value);
    r.negative = value < 0;
    if (a < 1e15 && a >= 1e-4) {
        // a * 10^(15 - intDigits) rounded to a whole number: every product here is of
        // two exact Doubles and below 2^53, so its rounding error is a Double too.
        const int intDigits = integerDigits(a);
        if (intDigits == 0)
            return false;
        const double power = kPowersOfTen[15 - intDigits];
        const double product = a * power;
        double whole = std::nearbyint(product);
        const double part = product - whole; // exact, from -0.5 to 0.5
        if (part == 0.5 || part == -0.5) {
            // The product was rounded to the half: its error says to which side of
            // the half a * power lies. On it, the larger whole number.
            const double error = std::fma(a, power, -product);
            if (part > 0 && error >= 0)
                whole += 1;
            else if (part < 0 && error < 0)
                whole -= 1;
        }
        r.digits = static_cast<std::uint64_t>(whole);
        r.scale = intDigits - 15;
        r.number = whole / power;
        if (r.negative)
            r.number = -r.number;
        return true;
    }
    // The shortest digits that read back: at most 15 of them are the text's, more are
    // rounded to 15. Rounding those rounds the value alike, except where they end in a
    // 5 just past the fifteenth: the value may lie on that half or across it.
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific).ptr;
    const char* e = std::find(static_cast<const char*>(text), end, 'e');
    std::uint64_t digits = 0;
    int count = 0;
    for (const char* c = text; c < e; ++c)
        if (*c != '.') {
            digits = digits * 10 + static_cast<std::uint64_t>(*c - '0');
            ++count;
        }
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    if (count <= 15) {
        r.digits = digits;
        r.scale = exponent - (count - 1);
        r.number = value;
        return true;
    }
    std::uint64_t dropped = 1;
    for (int k = 15; k < count; ++k)
        dropped *= 10;
    bool up = digits % dropped * 2 > dropped;
    if (count == 16 && digits % 10 == 5) {
        // Digits on the half: the value's own side of them decides, on it up.
        int side = 0;
        if (!sideOfDecimal(a, digits, exponent - 15, side))
            return false;
        up = side >= 0;
    }
    digits = digits / dropped + (up ? 1 : 0);
    r.digits = digits;
    r.scale = exponent - 14;
    r.number = decimalValue(digits, r.scale);
    if (r.negative)
        r.number = -r.number;
    return true;
}

QString cstrText(const CStrRounding& r) {
    // The digits without the zeros they end in, first digit first.
    std::uint64_t digits = r.digits;
    int scale = r.scale;
    while (digits % 10 == 0) {
        digits /= 10;
        ++scale;
    }
    char ds[24];
    const int count = static_cast<int>(std::to_chars(ds, ds + sizeof ds, digits).ptr - ds);
    const int exponent = scale + count - 1; // of the first digit
    // The form is that of the rounded value: 999999999999999.9 reads "1E+15" and
    // 9.999999999999999E-05 reads "0.0001".
    const bool exponentForm = exponent >= 15 || exponent < -4;
    char out[48];
    char* p = out;
    if (r.negative)
        *p++ = '-';
    if (exponentForm) {
        *p++ = ds[0];
        if (count > 1) {
            *p++ = '.';
            p = std::copy(ds + 1, ds + count, p);
        }
        *p++ = 'E';
        *p++ = exponent < 0 ? '-' : '+';
        const int e = std::abs(exponent);
        if (e < 10)
            *p++ = '0';
        p = std::to_chars(p, out + sizeof out, e).ptr;
    } else if (exponent >= 0) {
        for (int k = 0; k <= exponent; ++k)
            *p++ = k < count ? ds[k] : '0';
        if (count > exponent + 1) {
            *p++ = '.';
            p = std::copy(ds + exponent + 1, ds + count, p);
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, -exponent - 1, '0');
        p = std::copy(ds, ds + count, p);
    }
    return QString::fromLatin1(out, p - out);
}

} // namespace

QString CStr(double value) {
    if (value == 0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return nonFiniteText(value);
    CStrRounding r;
    return roundForCStr(value, r) ? cstrText(r) : cstrFormatted(value);
}

double CStrAsDouble(double value) {
    if (value == 0)
        return 0.0;
    if (!std::isfinite(value))
        return std::numeric_limits<double>::quiet_NaN();
    CStrRounding r;
    if (roundForCStr(value, r))
        return r.number;
    bool ok = false;
    const double d = cstrFormatted(value).toDouble(&ok);
    return ok ? d : std::numeric_limits<double>::quiet_NaN();
}

QString Str(double value) {
    return value >= 0 ? QLatin1Char(' ') + CStr(value) : CStr(value);
}

double Val(const QString& text) {
    QString s = text.trimmed();
    int end = 0;
    bool seenDigit = false, seenPoint = false, seenExp = false;
    while (end < s.size()) {
        const QChar c = s[end];
        if (c.isDigit()) {
            seenDigit = true;
        } else if (c == '.' && !seenPoint && !seenExp) {
            seenPoint = true;
        } else if ((c == '-' || c == '+') && (end == 0 || s[end - 1].toLower() == 'e')) {
        } else if ((c == 'e' || c == 'E') && seenDigit && !seenExp) {
            seenExp = true;
        } else {
            break;
        }
        ++end;
    }
    bool ok = false;
    while (end > 0) {
        const double v = s.left(end).toDouble(&ok);
        if (ok)
            return v;
        --end;
    }
    return 0.0;
}

QString Left(const QString& s, int n) {
    if (n < 0)
        raise(errInvalidProcedureCall);
    return s.left(n);
}
QString Right(const QString& s, int n) {
    if (n < 0)
        raise(errInvalidProcedureCall);
    return s.right(n);
}
QString Mid(const QString& s, int start, int length) {
    if (start < 1)
        raise(errInvalidProcedureCall);
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}
int InStr(const QString& s, const QString& what, int start) {
    if (start < 1)
        raise(errInvalidProcedureCall);
    if (start > s.size() + 1)
        return 0;
    return static_cast<int>(s.indexOf(what, start - 1)) + 1;
}

} // namespace vb
