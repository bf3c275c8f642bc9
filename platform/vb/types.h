#pragma once
// The numeric types of the program with the platform's semantics: Integer is 16-bit,
// Long 32-bit, Byte 0 to 255. Storing a value that does not fit raises the overflow
// error (6) instead of wrapping; storing a fraction rounds halves to the even
// neighbour. Arithmetic happens in int through the implicit conversion and is
// checked when the result is stored back.
#include "platform/vb/error.h"

#include <cmath>
#include <concepts>
#include <cstdint>

namespace vb {

// Rounds halves to the even neighbour (the conversions' rule). Never std::round.
inline double roundEven(double d) {
    return std::nearbyint(d);
}

template <typename T, std::int64_t Lo, std::int64_t Hi> class Checked {
public:
    using value_type = T;
    static constexpr std::int64_t min() { return Lo; }
    static constexpr std::int64_t max() { return Hi; }

    constexpr Checked() = default;
    template <std::integral I> constexpr Checked(I v) : v_(check(static_cast<std::int64_t>(v))) {}
    template <std::floating_point F> Checked(F v) : v_(checkDouble(static_cast<double>(v))) {}
    template <typename U, std::int64_t L2, std::int64_t H2>
    constexpr Checked(Checked<U, L2, H2> o) : v_(check(static_cast<std::int64_t>(o.value()))) {}

    constexpr operator T() const { return v_; }
    constexpr T value() const { return v_; }

    template <std::integral I> Checked& operator+=(I d) { return *this = Checked(wide() + d); }
    template <std::integral I> Checked& operator-=(I d) { return *this = Checked(wide() - d); }
    template <std::integral I> Checked& operator*=(I d) { return *this = Checked(wide() * d); }
    template <std::floating_point F> Checked& operator+=(F d) { return *this = Checked(double(v_) + d); }
    template <std::floating_point F> Checked& operator-=(F d) { return *this = Checked(double(v_) - d); }
    template <std::floating_point F> Checked& operator*=(F d) { return *this = Checked(double(v_) * d); }
    template <typename U, std::int64_t L2, std::int64_t H2> Checked& operator+=(Checked<U, L2, H2> d) {
        return *this = Checked(wide() + d.value());
    }
    template <typename U, std::int64_t L2, std::int64_t H2> Checked& operator-=(Checked<U, L2, H2> d) {
        return *this = Checked(wide() - d.value());
    }
    Checked& operator++() { return *this += 1; }
    Checked& operator--() { return *this -= 1; }
    Checked operator++(int) {
        Checked old = *this;
        ++*this;
        return old;
    }
    Checked operator--(int) {
        Checked old = *this;
        --*this;
        return old;
    }

    // Whether v fits without raising.
    static constexpr bool fits(std::int64_t v) { return v >= Lo && v <= Hi; }

private:
    constexpr std::int64_t wide() const { return static_cast<std::int64_t>(v_); }
    static constexpr T check(std::int64_t v) {
        if (v < Lo || v > Hi)
            raise(errOverflow);
        return static_cast<T>(v);
    }
    static T checkDouble(double d) {
        if (std::isnan(d))
            raise(errOverflow);
        const double r = roundEven(d);
        if (r < static_cast<double>(Lo) || r > static_cast<double>(Hi))
            raise(errOverflow);
        return static_cast<T>(r);
    }
    T v_{};
};

using Integer = Checked<std::int16_t, -32768, 32767>;
using Long = Checked<std::int32_t, -2147483647 - 1, 2147483647>;
using Byte = Checked<std::uint8_t, 0, 255>;
using Boolean = bool;
using Single = float;
using Double = double;

// Conversions (CInt, CLng, CByte): halves to even, overflow error when out of range.
inline Integer CInt(double d) {
    return Integer(d);
}
inline Long CLng(double d) {
    return Long(d);
}
inline Byte CByte(double d) {
    return Byte(d);
}
// A Boolean as a number: True is -1.
constexpr int CBoolNum(bool b) {
    return b ? -1 : 0;
}

// Int rounds down, Fix towards zero.
inline double Int(double d) {
    return std::floor(d);
}
inline double Fix(double d) {
    return std::trunc(d);
}

// Mod: both operands are rounded to whole numbers first; the result keeps the
// dividend's sign. A zero divisor raises the division-by-zero error.
PLATFORM_API std::int32_t Mod(double a, double b);
// Integer division (\): operands rounded first, result truncated.
PLATFORM_API std::int32_t IntDiv(double a, double b);
// Round(x, digits): halves to even.
PLATFORM_API double Round(double x, int digits = 0);
inline int Sgn(double d) {
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

} // namespace vb
