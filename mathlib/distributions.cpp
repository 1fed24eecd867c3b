// The statistical distributions: densities, cumulative and upper-tail probabilities, and the inverses
// that are not solved directly (those rest on the four solvers of solvers.cpp).
//
// Every cumulative probability is one of the kernels GammaP and BetaI; every q and iq function is its
// p or ip twin at 1 - x or 1 - p, never a tail formula of its own. Counts of the discrete
// distributions are real numbers: nothing is rounded.
#include "mathlib/distributions.h"

#include <cmath>

#include "engine/exceptions.h"
#include "mathlib/constants.h"
#include "mathlib/densities.h"
#include "mathlib/elementary.h"
#include "mathlib/find_root.h"
#include "mathlib/fp_faults.h"
#include "mathlib/gamma.h"
#include "mathlib/memos.h"

namespace tallix {

namespace {

constexpr Real Sqrt_2Pi = 2.506'628'274'631'000'502'415'765'284'811'045'253L;

// From |x - mu| = 9 sigma on the two-sided probability is 1 to within 2.3e-19, below Accuracy.
constexpr Real Gauss_Cutoff = 9.0L;

// Below the cut-off the series needs at most about 110 terms; a NaN argument never ends it.
constexpr int Max_Gauss_Terms = 10'000;

[[noreturn]] void Illegal() { throw Arg_Exception(); }

// The value at an end of its domain of a density that behaves like d^(shape - 1) there, d the
// distance from the end: `at_one` (the limit) when shape is 1, 0 above, undefined below.
Real Density_At_End(Real shape, Real at_one) {
    if (shape == 1.0L) return at_one;
    if (shape > 1.0L) return 0.0L;
    Illegal();
}

// The normalising factor of fstu, kept for the last nu.
struct Student_Memo {
    bool valid = false;
    Real nu = 0.0L;
    Real half = 0.0L;   // (nu + 1) / 2
    Real norm = 0.0L;   // exp(lgm((nu + 1) / 2) - lgm(nu / 2)) / sqrt(nu pi)
};

// The normalising factor of fsne and the derived halves, kept for the last nu1 and nu2.
struct Snedecor_Memo {
    bool valid = false;
    Real nu1 = 0.0L;
    Real nu2 = 0.0L;
    Real ratio = 0.0L;  // nu1 / nu2
    Real half1 = 0.0L;  // nu1 / 2
    Real half2 = 0.0L;  // nu2 / 2
    Real norm = 0.0L;   // Power(nu1 / nu2, nu1 / 2) / bet(nu1 / 2, nu2 / 2)
};

Student_Memo student_memo;
Snedecor_Memo snedecor_memo;

}  // namespace

Real GammaDensity(Real x, Real a, Real lgm_a) { return std::exp((a - 1.0L) * std::log(x) - x - lgm_a); }

Real BetaDensity(Real x, Real a, Real b, Real bet_ab) {
    return std::exp((a - 1.0L) * std::log(x) + (b - 1.0L) * std::log(1.0L - x)) / bet_ab;
}

namespace fn {

// ---- Gauss ----

Real fgau(Real x, Real mu, Real sigma) {
    const Real z = (x - mu) / sigma;
    return std::exp(-z * z / 2.0L) / (sigma * Sqrt_2Pi);
}

// erf(d / sqrt 2) with d = |x - mu| / |sigma|, by the power series
// erf(d / sqrt 2) = 2 d phi(d) (1 + d^2/3 + d^4/(3 5) + ...), phi the standard density; its terms are
// all positive, so nothing cancels.
Real agau(Real x, Real mu, Real sigma) {
    const Real d = std::fabs((x - mu) / sigma);
    if (d >= Gauss_Cutoff) return 1.0L;
    const Real d2 = d * d;
    Real term = 2.0L * d * fgau(d, 0.0L, 1.0L);
    Real sum = term;
    Real j = 1.0L;
    for (int n = 0;; ++n) {
        if (n == Max_Gauss_Terms) Fail_To_Converge();
        j += 2.0L;
        term = term * d2 / j;
        sum += term;
        if (std::fabs(term) < Accuracy) return sum;
    }
}

Real pgau(Real x, Real mu, Real sigma) {
    const Real a = agau(x, mu, sigma);
    return x <= mu ? (1.0L - a) / 2.0L : (1.0L + a) / 2.0L;
}

Real qgau(Real x, Real mu, Real sigma) { return 1.0L - pgau(x, mu, sigma); }

// |X - mu| / sigma is the square root of twice a gamma(1/2) variable.
Real iagau(Real p, Real mu, Real sigma) { return mu + sigma * std::sqrt(2.0L * ipgam(p, 0.5L)); }

Real ipgau(Real p, Real mu, Real sigma) {
    const Real q = 2.0L * p - 1.0L;
    const Real r = std::fabs(sigma) * iagau(std::fabs(q), 0.0L, 1.0L);
    return q >= 0.0L ? mu + r : mu - r;
}

Real iqgau(Real p, Real mu, Real sigma) { return ipgau(1.0L - p, mu, sigma); }

// ---- gamma (unit scale) and chi-square ----

Real fgam(Real x, Real a) {
    if (x < 0.0L) Illegal();
    if (x == 0.0L) return Density_At_End(a, 1.0L);
    return GammaDensity(x, a, lgm(a));
}

Real pgam(Real x, Real a) { return GammaP(a, x); }
Real qgam(Real x, Real a) { return 1.0L - pgam(x, a); }
Real iqgam(Real p, Real a) { return ipgam(1.0L - p, a); }

Real fchi(Real x, Real nu) {
    if (x < 0.0L) Illegal();
    const Real h = nu / 2.0L;
    if (x == 0.0L) return Density_At_End(h, 0.5L);
    return std::exp(-lgm(h) - h * Ln2) * std::exp((h - 1.0L) * std::log(x) - x / 2.0L);
}

Real pchi(Real x, Real nu) { return GammaP(nu / 2.0L, x / 2.0L); }
Real qchi(Real x, Real nu) { return 1.0L - pchi(x, nu); }
Real ipchi(Real p, Real nu) { return 2.0L * ipgam(p, nu / 2.0L); }
Real iqchi(Real p, Real nu) { return ipchi(1.0L - p, nu); }

// ---- Student ----

Real fstu(Real t, Real nu) {
    Student_Memo& m = student_memo;
    const bool warm = m.valid && m.nu == nu;
    m.valid = false;
    if (!warm) {
        m.half = (nu + 1.0L) / 2.0L;
        m.norm = std::exp(lgm(m.half) - lgm(nu / 2.0L)) / std::sqrt(nu * Pi);
        Check_Fp_Faults();  // a faulty factor must not be kept
    }
    const Real f = m.norm / Power(1.0L + t * t / nu, m.half);
    m.nu = nu;
    m.valid = true;
    return f;
}

// With c = t^2 / (nu + t^2), P(|T| < |t|) = I_c(1/2, nu/2); near c = 1 the complement is taken from
// the other side, where BetaI converges fast.
Real astu(Real t, Real nu) {
    const Real c = t * t / (nu + t * t);
    if (c >= 0.5L) return 1.0L - BetaI(nu / 2.0L, 0.5L, 1.0L - c);
    return BetaI(0.5L, nu / 2.0L, c);
}

Real pstu(Real t, Real nu) {
    const Real a = astu(t, nu);
    return t >= 0.0L ? (1.0L + a) / 2.0L : (1.0L - a) / 2.0L;
}

Real qstu(Real t, Real nu) { return 1.0L - pstu(t, nu); }

Real iastu(Real p, Real nu) {
    if (p > 0.5L) {
        const Real d = ipbet(1.0L - p, nu / 2.0L, 0.5L);
        return std::sqrt(nu * (1.0L - d) / d);
    }
    const Real d = ipbet(p, 0.5L, nu / 2.0L);
    return std::sqrt(nu * d / (1.0L - d));
}

Real ipstu(Real p, Real nu) {
    const Real q = 2.0L * p - 1.0L;
    const Real r = iastu(std::fabs(q), nu);
    return q >= 0.0L ? r : -r;
}

Real iqstu(Real p, Real nu) { return ipstu(1.0L - p, nu); }

// ---- Snedecor's F ----

Real fsne(Real x, Real nu1, Real nu2) {
    if (x < 0.0L) Illegal();
    if (x == 0.0L) return Density_At_End(nu1 / 2.0L, 1.0L);
    Snedecor_Memo& m = snedecor_memo;
    const bool warm = m.valid && m.nu1 == nu1 && m.nu2 == nu2;
    m.valid = false;
    if (!warm) {
        m.ratio = nu1 / nu2;
        m.half1 = nu1 / 2.0L;
        m.half2 = nu2 / 2.0L;
        m.norm = Power(m.ratio, m.half1) / bet(m.half1, m.half2);
        Check_Fp_Faults();  // a faulty factor must not be kept
    }
    const Real f = m.norm * std::exp((m.half1 - 1.0L) * std::log(x) - (m.half1 + m.half2) * std::log(1.0L + x * m.ratio));
    m.nu1 = nu1;
    m.nu2 = nu2;
    m.valid = true;
    return f;
}

Real psne(Real x, Real nu1, Real nu2) { return 1.0L - BetaI(nu2 / 2.0L, nu1 / 2.0L, nu2 / (nu2 + nu1 * x)); }
Real qsne(Real x, Real nu1, Real nu2) { return 1.0L - psne(x, nu1, nu2); }

Real ipsne(Real p, Real nu1, Real nu2) {
    const Real d = ipbet(1.0L - p, nu2 / 2.0L, nu1 / 2.0L);
    return nu2 * (1.0L - d) / (nu1 * d);
}

Real iqsne(Real p, Real nu1, Real nu2) { return ipsne(1.0L - p, nu1, nu2); }

// ---- beta ----

// At an end of [0, 1] the density behaves like x^(a - 1) (or (1 - x)^(b - 1)); with a = 1 it tends to
// b there (with b = 1 to a at x = 1), the value given.
Real fbet(Real x, Real a, Real b) {
    if (x < 0.0L || x > 1.0L) Illegal();
    if (x == 0.0L) return Density_At_End(a, b);
    if (x == 1.0L) return Density_At_End(b, a);
    return BetaDensity(x, a, b, bet(a, b));
}

Real pbet(Real x, Real a, Real b) { return BetaI(a, b, x); }
Real qbet(Real x, Real a, Real b) { return 1.0L - pbet(x, a, b); }
Real iqbet(Real p, Real a, Real b) { return ipbet(1.0L - p, a, b); }

// ---- Poisson ----

Real fpoi(Real k, Real m) {
    if (!(k > -1.0L)) Illegal();
    return std::exp(k * std::log(m) - m - lgm(k + 1.0L));
}

// P(K <= k) = Q(k + 1, m), the upper regularized incomplete gamma function.
Real ppoi(Real k, Real m) {
    if (k > -1.0L) return 1.0L - GammaP(k + 1.0L, m);
    if (k == -1.0L) return 0.0L;
    Illegal();
}

Real qpoi(Real k, Real m) { return 1.0L - ppoi(k, m); }
Real iqpoi(Real p, Real m) { return ippoi(1.0L - p, m); }

// ---- binomial ----

Real fbin(Real k, Real n, Real pr) {
    if (!(pr > 0.0L && pr < 1.0L)) Illegal();
    return com(n, k) * Power(pr, k) * Power(1.0L - pr, n - k);
}

// P(K <= k) = 1 - I_pr(k + 1, n - k).
Real pbin(Real k, Real n, Real pr) {
    if (k > -1.0L && k < n) return 1.0L - BetaI(k + 1.0L, n - k, pr);
    if (k == -1.0L) return 0.0L;
    if (k == n) return 1.0L;
    Illegal();
}

Real qbin(Real k, Real n, Real pr) { return 1.0L - pbin(k, n, pr); }
Real iqbin(Real p, Real n, Real pr) { return ipbin(1.0L - p, n, pr); }

}  // namespace fn

namespace memos {
void Reset_Distributions() {
    student_memo = {};
    snedecor_memo = {};
}
}  // namespace memos

}  // namespace tallix
