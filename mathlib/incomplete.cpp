// The regularized incomplete gamma and beta functions, each by a power series or a continued
// fraction in the form of the first edition of Numerical Recipes, with an absolute tolerance of
// Accuracy instead of a relative one. The distributions call them many times with the same shape
// while a root finder moves x, so the logarithms of each argument are kept in small memos.
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/exceptions.h"
#include "mathlib/constants.h"
#include "mathlib/fp_faults.h"
#include "mathlib/gamma.h"
#include "mathlib/memos.h"

namespace tallix {

namespace {

// Near x = a the gamma loops need about 8 sqrt(a) steps; the beta fraction needs far fewer for
// shapes of the same size. Both caps cover shapes up to about 1e14, beyond which the logarithms in
// front have lost several digits anyway. A loop that reaches its cap does not converge.
constexpr std::int64_t Gamma_Series_Cap = 100'000'000;
constexpr std::int64_t Gamma_Fraction_Cap = 100'000'000;
constexpr std::int64_t Beta_Fraction_Cap = 10'000'000;

// A memo's key is written only after its values were computed without a fault, so a key never
// stands beside a value not derived from it.
struct Log_Memo {
    bool valid = false;
    Real key = 0.0L;
    Real ln = 0.0L;       // ln key
    Real ln_comp = 0.0L;  // ln(1 - key), the beta memo only
};

struct Shape_Memo {
    bool valid = false;
    Real a = 0.0L;
    Real b = 0.0L;      // the beta memo only
    Real value = 0.0L;  // lgm(a), or ln B(a, b)
};

Log_Memo Gamma_X;
Shape_Memo Gamma_A;
Log_Memo Beta_X;
Shape_Memo Beta_AB;

// How often a loop looks at the fault flags: a fault on the way dooms the call, and the NaN or
// infinity it leaves would otherwise run slowly up to the cap.
constexpr std::int64_t Fault_Poll = 1024;

// Ends a loop that cannot converge; a fault on the way (NaN, infinity) is the real cause.
[[noreturn]] void Not_Converged() {
    Check_Fp_Faults();
    throw Error(Msg_Accuracy_Not_Reached);
}

// Called at the top of every step.
void Next_Step(std::int64_t step, std::int64_t cap) {
    if (step > cap) Not_Converged();
    if (step % Fault_Poll == 0) Check_Fp_Faults();
}

// The absolute test; a NaN measure never passes it, so it ends the loop at once.
bool Converged(Real measure) {
    if (measure < Accuracy) return true;
    if (std::isnan(measure)) Not_Converged();
    return false;
}

}  // namespace

// P(a, x) = gamma(a, x) / Gamma(a): the series for x < a + 1, the continued fraction for Q beyond.
Real GammaP(Real a, Real x) {
    if (!(x >= 0.0L)) throw Arg_Exception();  // NaN too
    if (x == 0.0L) return 0.0L;

    const bool new_x = !Gamma_X.valid || Gamma_X.key != x;
    const bool new_a = !Gamma_A.valid || Gamma_A.a != a;
    Real ln_x = new_x ? std::log(x) : Gamma_X.ln;
    Real lgm_a = new_a ? fn::lgm(a) : Gamma_A.value;
    Fp_Barrier(ln_x);
    Fp_Barrier(lgm_a);
    Check_Fp_Faults();
    if (new_x) Gamma_X = {true, x, ln_x, 0.0L};
    if (new_a) Gamma_A = {true, a, 0.0L, lgm_a};

    Real front = std::exp(a * ln_x - x - lgm_a);
    Fp_Barrier(front);
    Check_Fp_Faults();  // an infinite front would keep the loop from ever stopping

    if (x < a + 1.0L) {
        Real ap = a;
        Real term = 1.0L / a;
        Real sum = term;
        for (std::int64_t n = 1;; ++n) {
            Next_Step(n, Gamma_Series_Cap);
            ap += 1.0L;
            term = term * x / ap;
            sum += term;
            if (Converged(std::fabs(term * front))) break;
        }
        return sum * front;
    }

    // Q by the convergents b1/a1 of the continued fraction, rescaled by fac = 1/a1 at every step.
    Real a0 = 1.0L;
    Real a1 = x;
    Real b0 = 0.0L;
    Real b1 = 1.0L;
    Real fac = 1.0L;
    Real g = 0.0L;
    Real g_old = 0.0L;
    for (std::int64_t n = 1;; ++n) {
        Next_Step(n, Gamma_Fraction_Cap);
        const Real rn = static_cast<Real>(n);
        const Real d = rn - a;
        a0 = (a1 + a0 * d) * fac;
        b0 = (b1 + b0 * d) * fac;
        const Real e = rn * fac;
        a1 = x * a0 + e * a1;
        b1 = x * b0 + e * b1;
        if (a1 != 0.0L) {
            fac = 1.0L / a1;
            g = b1 * fac;
            if (Converged(std::fabs((g - g_old) * front))) break;
            g_old = g;
        }
    }
    return 1.0L - front * g;
}

// I_x(a, b) by the continued fraction, on the side of the mean where it converges fast.
Real BetaI(Real a, Real b, Real x) {
    if (!(x >= 0.0L && x <= 1.0L)) throw Arg_Exception();  // NaN too
    if (x == 0.0L) return 0.0L;
    if (x == 1.0L) return 1.0L;
    const bool swapped = x > (a + 1.0L) / (a + b + 2.0L);
    if (swapped) {
        std::swap(a, b);
        x = 1.0L - x;
    }

    const bool new_x = !Beta_X.valid || Beta_X.key != x;
    const bool new_ab = !Beta_AB.valid || Beta_AB.a != a || Beta_AB.b != b;
    Real ln_x = Beta_X.ln;
    Real ln_comp = Beta_X.ln_comp;
    if (new_x) {
        ln_x = std::log(x);
        ln_comp = std::log(1.0L - x);
    }
    Real ln_beta = new_ab ? fn::lgm(a) + fn::lgm(b) - fn::lgm(a + b) : Beta_AB.value;
    Fp_Barrier(ln_x);
    Fp_Barrier(ln_comp);
    Fp_Barrier(ln_beta);
    Check_Fp_Faults();
    if (new_x) Beta_X = {true, x, ln_x, ln_comp};
    if (new_ab) Beta_AB = {true, a, b, ln_beta};

    Real front = std::exp(a * ln_x + b * ln_comp - ln_beta) / a;
    Fp_Barrier(front);
    Check_Fp_Faults();  // an infinite front would keep the loop from ever stopping

    Real am = 1.0L;
    Real bm = 1.0L;
    Real az = 1.0L;
    const Real qab = a + b;
    const Real qap = a + 1.0L;
    const Real qam = a - 1.0L;
    Real bz = 1.0L - qab * x / qap;
    for (std::int64_t m = 1;; ++m) {
        Next_Step(m, Beta_Fraction_Cap);
        const Real rm = static_cast<Real>(m);
        const Real t = rm + rm;
        Real d = rm * (b - rm) * x / ((qam + t) * (a + t));
        const Real ap = az + d * am;
        const Real bp = bz + d * bm;
        d = -(a + rm) * (qab + rm) * x / ((a + t) * (qap + t));
        const Real app = ap + d * az;
        const Real bpp = bp + d * bz;
        const Real az_old = az;
        am = ap / bpp;
        bm = bp / bpp;
        az = app / bpp;
        bz = 1.0L;
        if (Converged(std::fabs(az - az_old) * front)) break;
    }
    return swapped ? 1.0L - front * az : front * az;
}

namespace memos {
void Reset_Incomplete() {
    Gamma_X = {};
    Gamma_A = {};
    Beta_X = {};
    Beta_AB = {};
}
}  // namespace memos

}  // namespace tallix
