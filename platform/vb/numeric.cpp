/*
 * Integer remainder and division on both operands converted to Long first, raising division by
 * zero for a zero divisor, plus banker's-style rounding to given decimals.
 */
#include "platform/vb/types.h"

namespace vb {

std::int32_t Mod(double a, double b) {
    const Long la(a);
    const Long lb(b);
    if (lb.value() == 0)
        raise(errDivisionByZero);
    // A divisor of -1 always leaves remainder 0; returning early avoids the int32 minimum % -1
    // overflow.
    if (lb.value() == -1)
        return 0;
    return la.value() % lb.value();
}

std::int32_t IntDiv(double a, double b) {
    const Long la(a);
    const Long lb(b);
    if (lb.value() == 0)
        raise(errDivisionByZero);
    return Long(static_cast<std::int64_t>(la.value()) / lb.value());
}

double Round(double x, int digits) {
    if (digits < 0)
        raise(errInvalidProcedureCall);
    if (digits == 0)
        return roundEven(x);
    const double scale = std::pow(10.0, digits);
    return roundEven(x * scale) / scale;
}

} // namespace vb
