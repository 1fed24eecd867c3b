// The elementary function rows: roots, trigonometric and inverse, logarithms, means, conversions,
// and the hyperbolic and rounding rows kept out of the enabled set. Each is carried out as written;
// an invalid operation, division by zero or overflow stays in the status flags for the caller's guard.
#include <cmath>
#include <cstdint>

#include "mathlib/constants.h"
#include "mathlib/elementary.h"
#include "mathlib/fp_faults.h"

namespace tallix::fn {

namespace {
constexpr Real Ounces_Per_Pound = 0.0625L;  // 1/16
}  // namespace

// The real cube root, sign kept: exp(ln|x| / 3).
Real cur(Real x) {
    if (x == 0.0L) return 0.0L;
    const Real r = std::exp(std::log(std::fabs(x)) * Third);
    return x < 0.0L ? -r : r;
}

// sin/cos with the snapped cosine, so an odd multiple of 90 degrees divides by zero; beyond 2^63 both
// are 0 and the quotient is 0/0.
Real tan(Real x) { return Sine(x) / SnapCos(x); }

// Through the tangent of the complement rather than 1/tan, so cot 90 degrees is exactly 0.
Real cot(Real x) { return tan(Pi_Over_2 - x); }

// atan(x / sqrt(1 - x^2)); |x| > 1 takes the square root of a negative number.
Real asin(Real x) {
    if (x == 1.0L) return Pi_Over_2;
    if (x == -1.0L) return -Pi_Over_2;
    return std::atan(x / std::sqrt(1.0L - x * x));
}

Real acos(Real x) { return Pi_Over_2 - asin(x); }

// Range 0 to pi.
Real acot(Real x) { return Pi_Over_2 - std::atan(x); }

Real log(Real x) { return std::log(x) / Ln10; }

Real ten(Real x) { return std::exp(x * Ln10); }

// Polar angle in (-pi, pi]; ang(0, 0) is pi/2.
Real ang(Real x, Real y) {
    if (x == 0.0L) return y < 0.0L ? -Pi_Over_2 : Pi_Over_2;
    const Real t = std::atan(y / x);
    if (x > 0.0L) return t;
    return y >= 0.0L ? t + Pi : t - Pi;
}

// Without scaling, so a square beyond the range overflows.
Real rad(Real x, Real y) { return std::sqrt(x * x + y * y); }

Real min(Real x, Real y) { return y <= x ? y : x; }

Real max(Real x, Real y) { return y >= x ? y : x; }

Real avg(Real x, Real y) { return (x + y) * 0.5L; }

Real gav(Real x, Real y) { return std::sqrt(x * y); }

Real hav(Real x, Real y) { return 2.0L / (1.0L / x + 1.0L / y); }

// Pounds and ounces to pounds.
Real lb(Real x, Real y) { return x + y * Ounces_Per_Pound; }

// Feet and inches to feet.
Real ft(Real x, Real y) { return x + y * Twelfth; }

// Hours, minutes and seconds to hours.
Real hrs(Real x, Real y, Real z) { return (x + y * Sixtieth) + z * Per_3600; }

// The hyperbolic rows go through e = exp(x) and 1/e, so they fail once either leaves the range
// (|x| above about 11356.52).
Real sinh(Real x) {
    const Real e = std::exp(x);
    return (e - 1.0L / e) * 0.5L;
}

Real cosh(Real x) {
    const Real e = std::exp(x);
    return (e + 1.0L / e) * 0.5L;
}

Real tanh(Real x) {
    const Real e = std::exp(x);
    const Real r = 1.0L / e;
    return (e - r) / (e + r);
}

Real coth(Real x) { return 1.0L / tanh(x); }

// For x <= -2^32 the sum cancels to 0 and the logarithm fails.
Real asinh(Real x) { return std::log(x + std::sqrt(x * x + 1.0L)); }

Real acosh(Real x) { return std::log(x + std::sqrt(x * x - 1.0L)); }

Real atanh(Real x) { return 0.5L * std::log((1.0L + x) / (1.0L - x)); }

Real acoth(Real x) { return 0.5L * std::log((x + 1.0L) / (x - 1.0L)); }

Real lgb(Real x) { return std::log(x) / Ln2; }

Real two(Real x) { return std::exp(x * Ln2); }

Real ran(Real x) { return x * NextUniform(); }

// The argument of larger magnitude; y on a tie.
Real mxa(Real x, Real y) { return std::fabs(x) > std::fabs(y) ? x : y; }

// y times x/y rounded half to even through a 32-bit integer, which fails for y = 0 or a quotient
// beyond its range.
Real rou(Real x, Real y) { return y * static_cast<Real>(Round_To_Int32(x / y)); }

// The remainder with the sign of y.
Real mod(Real x, Real y) { return x - y * std::floor(x / y); }

}  // namespace tallix::fn
