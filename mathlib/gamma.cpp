// The gamma function and its logarithm by the Chebyshev-series method of FNLIB: a series for
// Gamma(1+y) on 0 <= y < 1 with the upward or downward recurrence up to |x| = 13, Stirling's formula
// with a Chebyshev-series correction beyond, the reflection formula for negative x. Beta and the
// binomial coefficient rest on them. Relative accuracy about 1e-17 (the series' own truncation).
#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/exceptions.h"
#include "mathlib/constants.h"
#include "mathlib/elementary.h"
#include "mathlib/fp_faults.h"
#include "mathlib/gamma.h"

namespace tallix {

namespace {

// Remainder of Stirling's series in T_k(200/x^2 - 1), valid for x >= 10.
constexpr Real StirlingCoefficients[] = {
    0.1666389480451860L,
    -1.384948176060e-5L,
    9.8108256e-9L,
    -1.80912e-11L,
    6.22e-14L,
    -3.0e-16L,
};

// Gamma(1+y) - 0.9375 in T_k(2y - 1) for 0 <= y < 1.
constexpr Real GammaCoefficients[] = {
    0.008571195590989331L,
    0.004415381324841007L,
    0.05685043681599363L,
    -0.004219835396418561L,
    0.001326808181212460L,
    -1.893024529798880e-4L,
    3.606925327441240e-5L,
    -6.056761904460800e-6L,
    1.055829546302200e-6L,
    -1.811967365542e-7L,
    3.11772496471e-8L,
    -5.354219639e-9L,
    9.193275519e-10L,
    -1.57794128e-10L,
    2.70798062e-11L,
    -4.6468186e-12L,
    7.97335e-13L,
    -1.368078e-13L,
    2.34731e-14L,
    -4.0274e-15L,
    6.91e-16L,
    -1.185e-16L,
    2.03e-17L,
};
constexpr int StirlingTerms = static_cast<int>(std::size(StirlingCoefficients));
constexpr int GammaTerms = static_cast<int>(std::size(GammaCoefficients));
static_assert(StirlingTerms == 6 && GammaTerms == 23);

constexpr Real GammaSeriesShift = 0.9375L;             // the series holds Gamma(1+y) less this
constexpr Real GammaFudge = 1.0L + 83.0L * 0x1p-63L;   // lifts the series' small bias: gam(1) is 1
constexpr Real StirlingLimit = 4.295e9L;               // beyond, the correction's series is 1/(12x) to full precision
constexpr Real GammaSeriesLimit = 13.0L;               // the recurrence up to here, Stirling beyond
constexpr Real GammaOverflowLimit = 1754.5L;           // Gamma(1755) is past the extended range
constexpr Real LogGammaSeriesLimit = 10.0L;            // ln|gam(x)| up to here, Stirling beyond
constexpr Real LogGammaOverflowLimit = 5.1355e4928L;   // rejected beyond; from about 1.05e4928 x ln x overflows
constexpr Real BetaLogLimit = 50.0L;                   // beyond, gamma products would overflow: use lgm

constexpr Real LnSqrt2Pi = 0.918'938'533'204'672'741'780'329'736'4L;      // ln sqrt(2 pi)
constexpr Real LnSqrtPiOver2 = 0.225'791'352'644'727'432'363'097'614'9L;  // ln sqrt(pi / 2)

[[noreturn]] void Illegal_Argument() { throw Arg_Exception(); }

// 0 and the negative whole numbers are the poles. Tested on x itself on every path: beyond 13 the
// reflection's sin(pi y) with a rounded pi cannot see them.
bool Is_Pole(Real x) { return x == 0.0L || (x < 0.0L && x == std::floor(x)); }

}  // namespace

// Clenshaw's recurrence: b_k = 2t b_{k+1} - b_{k+2} + c_k from the top down, the sum is
// (b_0 - b_2) / 2. The shift comes before each new b_0, so b_2 is two steps old at the end.
Real ChebyshevSum(const Real* table, int count, Real t) {
    const Real two_t = 2.0L * t;
    Real b0 = 0.0L;
    Real b1 = 0.0L;
    Real b2 = 0.0L;
    for (int k = count - 1; k >= 0; --k) {
        b2 = b1;
        b1 = b0;
        b0 = two_t * b1 - b2 + table[k];
    }
    return (b0 - b2) * 0.5L;
}

Real StirlingCorrection(Real x) {
    if (x < StirlingLimit) return ChebyshevSum(StirlingCoefficients, StirlingTerms, 200.0L / (x * x) - 1.0L) / x;
    return Twelfth / x;
}

namespace fn {

Real gam(Real x) {
    if (Is_Pole(x)) Illegal_Argument();
    const Real y = std::fabs(x);
    if (y <= GammaSeriesLimit) {
        // x = n + 1 + f with 0 <= f < 1: Gamma(1+f) from the series, then the recurrence.
        std::int32_t n = Trunc_To_Int32(x);
        if (x < 0.0L) --n;
        const Real f = x - static_cast<Real>(n);
        --n;
        Real g = (ChebyshevSum(GammaCoefficients, GammaTerms, 2.0L * f - 1.0L) + GammaSeriesShift) * GammaFudge;
        if (n > 0) {
            for (std::int32_t i = 1; i <= n; ++i) g *= f + static_cast<Real>(i);
        } else if (n < 0) {
            n = -n;
            for (std::int32_t i = 0; i < n; ++i) g /= x + static_cast<Real>(i);
        }
        return g;
    }
    if (!(y < GammaOverflowLimit)) Illegal_Argument();  // NaN too
    const Real g = std::exp(std::log(y) * (y - 0.5L) - y + LnSqrt2Pi + StirlingCorrection(y)) * GammaFudge;
    if (x > 0.0L) return g;
    const Real s = Sine(Pi * y);
    if (s == 0.0L) Illegal_Argument();
    return -Pi / (y * s * g);
}

Real lgm(Real x) {
    const Real y = std::fabs(x);
    if (y <= LogGammaSeriesLimit) return std::log(std::fabs(gam(x)));
    if (!(y <= LogGammaOverflowLimit)) Illegal_Argument();  // NaN too
    if (x > 0.0L) return StirlingCorrection(y) + std::log(x) * (x - 0.5L) + LnSqrt2Pi - x;
    if (Is_Pole(x)) Illegal_Argument();
    const Real s = std::fabs(Sine(Pi * y));
    if (s == 0.0L) Illegal_Argument();
    return std::log(y) * (x - 0.5L) + LnSqrtPiOver2 - x - std::log(s) - StirlingCorrection(y);
}

Real bet(Real x, Real y) {
    if (x + y > BetaLogLimit) return std::exp(lgm(y) + lgm(x) - lgm(x + y));
    return gam(y) * gam(x) / gam(x + y);
}

Real com(Real n, Real k) {
    const Real n1 = n + 1.0L;
    const Real k1 = k + 1.0L;
    const Real m = n - k + 1.0L;
    if (n1 > BetaLogLimit) return std::exp(lgm(n1) - lgm(k1) - lgm(m));
    return gam(n1) / (gam(k1) * gam(m));
}

Real factorial(Real x) { return gam(x + 1.0L); }

}  // namespace fn

}  // namespace tallix
