/*
 * Implements Variant's storage, coercion and text forms, and VariantArray's bounds, indexing and
 * element conversion. Every reader first goes through value(), which follows by-reference links to
 * the cell that holds the data, while writers use target() or assign(). Numeric conversions all go
 * through number(), which maps each alternative to a double that the checked Integer, Long and
 * Byte types then round and range-check. Text is read by parseNumber and parseDate, which accept a
 * fixed set of forms. Arrays live behind an owning pointer that is deep-copied, so copying a
 * Variant copies its array, and set() converts each stored value with convertedTo.
 */
#include "platform/vb/variant.h"
#include "platform/vb/array.h"
#include "platform/vb/runtime.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <limits>
#include <ostream>

namespace vb {

// ---- Variant -------------------------------------------------------------------------

Variant::ArrayBox::ArrayBox(const ArrayBox& o) : p(o.p ? std::make_unique<VariantArray>(*o.p) : nullptr) {}
// Deep copy: the new box owns its own VariantArray, so changing an array through one Variant never
// shows through a copy; a box without an array stays without one.
Variant::ArrayBox& Variant::ArrayBox::operator=(const ArrayBox& o) {
    if (this != &o)
        p = o.p ? std::make_unique<VariantArray>(*o.p) : nullptr;
    return *this;
}
Variant::ArrayBox::~ArrayBox() = default;

Variant::Variant(const VariantArray& a) : v_(ArrayBox(std::make_unique<VariantArray>(a))) {}
Variant::Variant(VariantArray&& a) : v_(ArrayBox(std::make_unique<VariantArray>(std::move(a)))) {}

Variant Variant::Null() {
    Variant v;
    v.v_ = NullT{};
    return v;
}
Variant Variant::Missing() {
    return ErrorValue(kParamNotFound);
}
Variant Variant::ErrorValue(std::int32_t code) {
    Variant v;
    v.v_ = ErrorT{code};
    return v;
}
Variant Variant::FromDate(double oleDate) {
    Variant v;
    v.v_ = DateT{oleDate};
    return v;
}
// The link goes to the cell's final target rather than to the cell, so a ByRef made from another
// ByRef still points straight at the storage.
Variant Variant::ByRef(Variant& cell) {
    Variant v;
    v.v_ = Ref{&cell.target()};
    return v;
}

const Variant& Variant::value() const {
    const Variant* p = this;
    // Follows links until a non-reference is reached; each hop is one Ref stored by ByRef or
    // copied from one.
    while (auto r = std::get_if<Ref>(&p->v_))
        p = r->p;
    return *p;
}
Variant& Variant::target() {
    Variant* p = this;
    while (auto r = std::get_if<Ref>(&p->v_))
        p = r->p;
    return *p;
}
void Variant::assign(const Variant& v) {
    // Without the copy, moving into the target would destroy v's storage while it is being read,
    // for example when v is an element of an array held by the target.
    Variant copy = v.value(); // v may live inside the target
    target() = std::move(copy);
}

int Variant::type() const {
    const Storage& s = value().v_;
    // The cases follow the order of the Storage alternatives; Ref is never seen here because
    // value() has already followed it.
    switch (s.index()) {
    case 0:
        return vbEmpty;
    case 1:
        return vbNull;
    case 2:
        return vbInteger;
    case 3:
        return vbLong;
    case 4:
        return vbSingle;
    case 5:
        return vbDouble;
    case 6:
        return vbDate;
    case 7:
        return vbString;
    case 8:
        return vbObject;
    case 9:
        return vbError;
    case 10:
        return vbBoolean;
    case 11:
        return vbByte;
    case 12: {
        const auto& a = std::get<ArrayBox>(s);
        // An array box without an array reports vbArray + vbVariant, 8204.
        return vbArray + (a.p ? a.p->elementType() : vbVariant);
    }
    }
    return vbEmpty;
}

bool Variant::isNull() const {
    return std::holds_alternative<NullT>(value().v_);
}
bool Variant::isMissing() const {
    auto e = std::get_if<ErrorT>(&value().v_);
    return e && e->code == kParamNotFound;
}
bool Variant::isError() const {
    return std::holds_alternative<ErrorT>(value().v_);
}
bool Variant::isObject() const {
    return std::holds_alternative<Object>(value().v_);
}
bool Variant::isArray() const {
    return std::holds_alternative<ArrayBox>(value().v_);
}
bool Variant::isString() const {
    return std::holds_alternative<QString>(value().v_);
}
// Empty counts as numeric because number() reads it as 0; String is excluded even when its text
// would parse.
bool Variant::isNumeric() const {
    switch (type()) {
    case vbEmpty:
    case vbInteger:
    case vbLong:
    case vbSingle:
    case vbDouble:
    case vbDate:
    case vbBoolean:
    case vbByte:
        return true;
    default:
        return false;
    }
}

namespace {

// Text to number as the platform's coercion reads it: blanks around, a period as the
// decimal point, &H and &O prefixes, and the words True and False.
bool parseNumber(const QString& text, double& out) {
    // The order of the checks matters: the words True and False are matched before the prefixes
    // and before the plain number parse, so "true" gives -1.
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        out = -1;
        return true;
    }
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        out = 0;
        return true;
    }
    bool ok = false;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        // The second character picks the base, so "&o17" reads as octal 15.
        const int base = s[1].toUpper() == QLatin1Char('H') ? 16 : 8;
        const qulonglong u = s.mid(2).toULongLong(&ok, base);
        if (!ok)
            return false;
        // Up to four hex digits are an Integer, up to eight a Long (both signed).
        if (u <= 0xFFFF && s.size() - 2 <= (base == 16 ? 4 : 6))
            out = static_cast<std::int16_t>(static_cast<std::uint16_t>(u));
        else if (u <= 0xFFFFFFFFull)
            out = static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
        else
            return false;
        return true;
    }
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

[[noreturn]] void mismatch() {
    raise(errTypeMismatch);
}

QString dateText(double d) {
    // floor splits off the whole days, so for -1.25 the day is -2 and the fraction is 0.75.
    const double day = std::floor(d);
    const double time = d - day;
    QString s;
    // The date part is written when there is a whole day or no time at all; a value with day 0 and
    // a fraction shows the time alone.
    if (day != 0 || time == 0)
        s = FormatDate(d, QStringLiteral("yyyy-mm-dd"));
    if (time != 0) {
        if (!s.isEmpty())
            s += QLatin1Char(' ');
        s += TimeText(d);
    }
    return s;
}

bool parseDate(const QString& text, double& out) {
    const QString s = text.trimmed();
    // The formats are tried in this order, each first as a date with time and then as a plain
    // date; the first valid reading wins.
    for (const char* f :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "dd.MM.yyyy", "dd.MM.yyyy HH:mm:ss", "HH:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
        if (dt.isValid()) {
            const QDate base(1899, 12, 30);
            // A time-only format has no date, so it is pinned to day zero and only the fraction
            // remains.
            const QDate date = QLatin1String(f) == QLatin1String("HH:mm:ss") ? base : dt.date();
            const double days = static_cast<double>(base.daysTo(date));
            const double secs = dt.time().msecsSinceStartOfDay() / 1000.0;
            // Negative dates carry the time with a minus sign: 1899-12-29 12:00:00 gives days -1
            // and 43200 seconds, so -1 - 0.5 = -1.5.
            out = days + (days < 0 ? -secs : secs) / 86400.0;
            return true;
        }
        const QDate d = QDate::fromString(s, QLatin1String(f));
        if (d.isValid()) {
            out = static_cast<double>(QDate(1899, 12, 30).daysTo(d));
            return true;
        }
    }
    return false;
}

} // namespace

double Variant::number() const {
    const Storage& s = value().v_;
    // Object, Error and Array fall to the default and raise type mismatch.
    switch (s.index()) {
    case 0:
        return 0;
    case 1:
        raise(errInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    case 2:
        return std::get<std::int16_t>(s);
    case 3:
        return std::get<std::int32_t>(s);
    case 4:
        return std::get<float>(s);
    case 5:
        return std::get<double>(s);
    case 6:
        return std::get<DateT>(s).v;
    case 7: {
        double d = 0;
        if (!parseNumber(std::get<QString>(s), d))
            mismatch();
        return d;
    }
    case 10:
        return std::get<bool>(s) ? -1 : 0;
    case 11:
        return std::get<std::uint8_t>(s);
    default:
        mismatch();
    }
}

Integer Variant::toInteger() const {
    return Integer(number());
}
Long Variant::toLong() const {
    return Long(number());
}
Byte Variant::toByte() const {
    return Byte(number());
}
float Variant::toSingle() const {
    const double d = number();
    // Infinities and NaN pass unchanged; a finite value such as 1e39 is larger than the largest
    // float and raises overflow.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        raise(errOverflow);
    return static_cast<float>(d);
}
double Variant::toDouble() const {
    return number();
}
bool Variant::toBool() const {
    return number() != 0;
}
double Variant::toDate() const {
    // Text is tried as a date before it is tried as a number, and both results pass through
    // CheckDate.
    if (auto s = std::get_if<QString>(&value().v_)) {
        double d = 0;
        if (parseDate(*s, d) || parseNumber(*s, d))
            return CheckDate(d);
        mismatch();
    }
    return CheckDate(number());
}

QString Variant::toString() const {
    const Storage& s = value().v_;
    switch (s.index()) {
    case 0:
        return {};
    case 1:
        raise(errInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    case 2:
        return QString::number(std::get<std::int16_t>(s));
    case 3:
        return QString::number(std::get<std::int32_t>(s));
    case 4: {
        // A Single shows at most 7 significant digits.
        const float f = std::get<float>(s);
        return CStr(QString::number(static_cast<double>(f), 'g', 7).toDouble());
    }
    case 5:
        return CStr(std::get<double>(s));
    case 6:
        return dateText(std::get<DateT>(s).v);
    case 7:
        return std::get<QString>(s);
    case 9:
        // For example an Error value with code 448 shows as "Error 448".
        return QStringLiteral("Error %1").arg(std::get<ErrorT>(s).code);
    case 10:
        return std::get<bool>(s) ? QStringLiteral("True") : QStringLiteral("False");
    case 11:
        return QString::number(std::get<std::uint8_t>(s));
    default:
        mismatch();
    }
}

Object Variant::toObject() const {
    const Storage& s = value().v_;
    if (auto o = std::get_if<Object>(&s))
        return *o;
    // Empty converts to Nothing; every other non-object raises type mismatch.
    if (s.index() == 0)
        return {};
    mismatch();
}

std::int32_t Variant::errorCode() const {
    if (auto e = std::get_if<ErrorT>(&value().v_))
        return e->code;
    mismatch();
}

const VariantArray& Variant::array() const {
    auto a = std::get_if<ArrayBox>(&value().v_);
    if (!a || !a->p)
        mismatch();
    return *a->p;
}
VariantArray& Variant::array() {
    // Goes through target(), so changes made through a by-reference Variant reach the referenced
    // cell's array.
    auto a = std::get_if<ArrayBox>(&target().v_);
    if (!a || !a->p)
        mismatch();
    return *a->p;
}

// The conversion reads the referenced value, so the result never carries a reference.
Variant Variant::convertedTo(int varType) const {
    const Variant& v = value();
    switch (varType) {
    case vbVariant:
        return v;
    case vbEmpty:
        return {};
    case vbNull:
        return Null();
    case vbInteger:
        return v.toInteger();
    case vbLong:
        return v.toLong();
    case vbSingle:
        return v.toSingle();
    case vbDouble:
        return v.toDouble();
    case vbDate:
        return FromDate(v.toDate());
    case vbString:
        return v.toString();
    case vbObject:
        return v.toObject();
    case vbBoolean:
        return v.toBool();
    case vbByte:
        return v.toByte();
    case vbError:
        if (v.isError())
            return v;
        // A number becomes an Error value with that code after the Long range check, so 5 gives
        // Error 5 and 2.5 gives Error 2.
        return ErrorValue(v.toLong());
    default:
        // Any array VarType accepts any array unchanged; the elements are not converted to the
        // requested element type.
        if (varType & vbArray) {
            if (!v.isArray())
                mismatch();
            return v;
        }
        // VarTypes without a case, vbCurrency among them, raise type mismatch.
        mismatch();
    }
}

bool operator==(const Variant& a, const Variant& b) {
    const Variant& x = a.value();
    const Variant& y = b.value();
    // Different alternatives are never equal, so the Integer 5 and the Long 5 compare unequal.
    if (x.v_.index() != y.v_.index())
        return false;
    // Arrays are compared here because ArrayBox's own equality always answers false.
    if (auto p = std::get_if<Variant::ArrayBox>(&x.v_)) {
        const auto& q = std::get<Variant::ArrayBox>(y.v_);
        if (!p->p || !q.p)
            return !p->p && !q.p;
        return *p->p == *q.p;
    }
    return x.v_ == y.v_;
}

QString Variant::debugText() const {
    const Variant& v = value();
    // The prefix looks at this Variant itself, not at its value, so only the outer link is
    // reported.
    QString prefix = isByRef() ? QStringLiteral("ByRef ") : QString();
    if (v.isMissing())
        return prefix + QStringLiteral("Missing");
    if (v.isArray()) {
        const VariantArray& a = v.array();
        QString s = prefix + TypeName(v) + QLatin1Char('(');
        // Each dimension adds its bounds, for example "Long()(0 To 1) {Long 0, Long 0}" for a
        // two-element Long array.
        for (int d = 1; d <= a.dimensions(); ++d)
            s += QStringLiteral("%1%2 To %3").arg(d > 1 ? ", " : "").arg(a.LBound(d)).arg(a.UBound(d));
        s += QStringLiteral(") {");
        for (std::size_t i = 0; i < a.elements().size(); ++i)
            s += (i ? QStringLiteral(", ") : QString()) + a.elements()[i].debugText();
        return s + QLatin1Char('}');
    }
    switch (v.type()) {
    case vbEmpty:
        return prefix + QStringLiteral("Empty");
    case vbNull:
        return prefix + QStringLiteral("Null");
    case vbObject:
        return prefix + (v.toObject() ? QStringLiteral("Object") : QStringLiteral("Nothing"));
    case vbString:
        return prefix + QStringLiteral("String \"%1\"").arg(v.toString());
    case vbDate:
        // A number that is no date still shows.
        if (const double d = std::get<DateT>(v.v_).v; !(d > kFirstDate - 1 && d < kLastDate + 1))
            return prefix + QStringLiteral("Date (%1)").arg(d);
        return prefix + QStringLiteral("Date ") + v.toString();
    default:
        return prefix + TypeName(v) + QLatin1Char(' ') + v.toString();
    }
}

void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.debugText().toStdString();
}

QString TypeName(const Variant& v) {
    const int t = v.type();
    if (t & vbArray) {
        // The element name comes from the element type's zero value, so a Long array is named
        // "Long()".
        Variant e = ZeroOf(t & ~vbArray);
        return (t & ~vbArray) == vbVariant ? QStringLiteral("Variant()") : TypeName(e) + QStringLiteral("()");
    }
    switch (t) {
    case vbEmpty:
        return QStringLiteral("Empty");
    case vbNull:
        return QStringLiteral("Null");
    case vbInteger:
        return QStringLiteral("Integer");
    case vbLong:
        return QStringLiteral("Long");
    case vbSingle:
        return QStringLiteral("Single");
    case vbDouble:
        return QStringLiteral("Double");
    case vbDate:
        return QStringLiteral("Date");
    case vbString:
        return QStringLiteral("String");
    case vbObject:
        return v.toObject() ? QStringLiteral("Object") : QStringLiteral("Nothing");
    case vbError:
        return QStringLiteral("Error");
    case vbBoolean:
        return QStringLiteral("Boolean");
    case vbByte:
        return QStringLiteral("Byte");
    }
    return QStringLiteral("Unknown");
}

Variant ZeroOf(int varType) {
    switch (varType) {
    case vbInteger:
        return std::int16_t(0);
    case vbLong:
        return std::int32_t(0);
    case vbSingle:
        return 0.0f;
    case vbDouble:
        return 0.0;
    case vbDate:
        return Variant::FromDate(0);
    case vbString:
        return QString();
    case vbObject:
        return Variant::Nothing();
    case vbBoolean:
        return false;
    case vbByte:
        return std::uint8_t(0);
    default:
        // Variant, Null, Error and unknown VarTypes all start as Empty.
        return {};
    }
}

// ---- VariantArray --------------------------------------------------------------------

VariantArray::VariantArray(int elementType, std::vector<Bounds> bounds) : type_(elementType) {
    ReDim(std::move(bounds));
}

VariantArray VariantArray::FromList(std::vector<Variant> values, int elementType, int lower) {
    // The upper bound is a Long too: a list whose end lies beyond the Longs overflows
    // (an empty one from the smallest Long as well).
    const std::int64_t upper =
        static_cast<std::int64_t>(lower) + static_cast<std::int64_t>(values.size()) - 1;
    if (upper > std::numeric_limits<std::int32_t>::max() || upper < std::numeric_limits<std::int32_t>::min())
        raise(errOverflow);
    VariantArray a(elementType);
    // Dimensions the array first so that each set() below finds the index in range and converts
    // the value to the element type.
    a.ReDim({{lower, static_cast<int>(upper)}});
    std::size_t k = 0;
    for (int i : Indexes(lower, static_cast<int>(upper)))
        a.set({i}, values[k++]);
    return a;
}

void VariantArray::ReDim(std::vector<Bounds> bounds) {
    // One to four dimensions are allowed; an empty list or a fifth dimension raises subscript out
    // of range.
    if (bounds.empty() || bounds.size() > 4)
        raise(errSubscriptOutOfRange);
    std::int64_t n = 1;
    for (const Bounds& b : bounds) {
        const std::int64_t count = BoundsCount(b.lower, b.upper);
        // Each dimension's count and the running product are checked before the storage is
        // touched, so a raise here leaves the old bounds and contents in place.
        CheckBlock(count, sizeof(Variant));
        n *= count;
        CheckBlock(n, sizeof(Variant));
    }
    // Every element starts as the element type's zero, for example Integer 0 in an Integer array.
    data_.assign(static_cast<std::size_t>(n), ZeroOf(type_));
    bounds_ = std::move(bounds);
}

void VariantArray::Erase() {
    // The element type is kept, so a later ReDim fills with the same type's zero.
    bounds_.clear();
    data_.clear();
}

int VariantArray::LBound(int dimension) const {
    if (dimension < 1 || dimension > dimensions())
        raise(errSubscriptOutOfRange);
    // Dimensions are numbered from 1.
    return bounds_[static_cast<std::size_t>(dimension - 1)].lower;
}
int VariantArray::UBound(int dimension) const {
    if (dimension < 1 || dimension > dimensions())
        raise(errSubscriptOutOfRange);
    return bounds_[static_cast<std::size_t>(dimension - 1)].upper;
}

std::size_t VariantArray::offset(const int* index, std::size_t n) const {
    // The number of indexes must equal the number of dimensions.
    if (n != bounds_.size())
        raise(errSubscriptOutOfRange);
    std::size_t off = 0, stride = 1;
    for (std::size_t d = 0; d < n; ++d) {
        const Bounds& b = bounds_[d];
        if (index[d] < b.lower || index[d] > b.upper)
            raise(errSubscriptOutOfRange);
        // The index is widened to 64 bits before subtracting the lower bound, so bounds near the
        // Long limits do not overflow. For bounds (1 To 3, 0 To 1), the index (2, 1) gives (2 - 1)
        // * 1 + (1 - 0) * 3 = 4.
        off += static_cast<std::size_t>(static_cast<std::int64_t>(index[d]) - b.lower) * stride;
        stride *= static_cast<std::size_t>(static_cast<std::int64_t>(b.upper) - b.lower + 1);
    }
    return off;
}

const Variant& VariantArray::at(std::initializer_list<int> index) const {
    return data_[offset(index.begin(), index.size())];
}
Variant& VariantArray::at(std::initializer_list<int> index) {
    return data_[offset(index.begin(), index.size())];
}

void VariantArray::set(std::initializer_list<int> index, const Variant& v) {
    // The value is converted before it is stored, so a Long array stores 2.5 as 2 and raises type
    // mismatch for "x".
    data_[offset(index.begin(), index.size())] = v.convertedTo(type_);
}

bool VariantArray::operator==(const VariantArray& o) const {
    // Arrays are equal only if the element type, the number of dimensions and each bound match;
    // elements are then compared with Variant equality.
    if (type_ != o.type_ || bounds_.size() != o.bounds_.size() || data_.size() != o.data_.size())
        return false;
    for (std::size_t d = 0; d < bounds_.size(); ++d)
        if (bounds_[d].lower != o.bounds_[d].lower || bounds_[d].upper != o.bounds_[d].upper)
            return false;
    for (std::size_t i = 0; i < data_.size(); ++i)
        if (!(data_[i] == o.data_[i]))
            return false;
    return true;
}

} // namespace vb
