// Normal and Poisson random deviates drawn from the shared uniform generator.
#include <cmath>
#include <cstdint>

#include "engine/exceptions.h"
#include "mathlib/constants.h"
#include "mathlib/elementary.h"
#include "mathlib/fp_faults.h"
#include "mathlib/gamma.h"
#include "mathlib/memos.h"

namespace tallix::fn {

namespace {

// With its constants fixed, a rejection attempt depends only on the generator state at its start, so
// an attempt that begins in the same state twice has entered a cycle. More attempts than the
// generator has states means the loop can never accept.
constexpr std::int64_t Rejection_Cap = 714'025;

constexpr Real Product_Method_Limit = 12.0L;  // above it, rejection with a Lorentzian comparison
constexpr Real Comparison_Scale = 0.9L;       // keeps the Lorentzian above the Poisson terms

// The polar method makes deviates in pairs; the second waits here for the next call.
struct Gauss_Spare {
    bool valid = false;
    Real z = 0.0L;
};
Gauss_Spare Spare;

struct Poisson_Memo {
    bool valid = false;
    Real mean = 0.0L;
    Real exp_neg = 0.0L;  // e^-m (product method)
    Real sqrt_2m = 0.0L;  // the rest for the rejection method
    Real ln_m = 0.0L;
    Real g = 0.0L;        // m ln m - lgm(m + 1)
};
Poisson_Memo Poisson;

[[noreturn]] void Never_Accepts() {
    Check_Fp_Faults();
    throw Error(Msg_Accuracy_Not_Reached);
}

}  // namespace

// m + s z with z standard normal (Marsaglia's polar method); m and s are not checked.
Real rgau(Real m, Real s) {
    Real z;
    if (Spare.valid) {
        z = Spare.z;
        Spare.valid = false;
    } else {
        Real v1;
        Real v2;
        Real r;
        std::int64_t attempts = 0;
        do {
            if (attempts++ == Rejection_Cap) Never_Accepts();  // only a state outside the generator's range
            v1 = 2.0L * NextUniform() - 1.0L;
            v2 = 2.0L * NextUniform() - 1.0L;
            r = v1 * v1 + v2 * v2;
        } while (!(r < 1.0L));
        const Real f = std::sqrt(-2.0L * std::log(r) / r);
        Spare = {true, v1 * f};
        z = v2 * f;
    }
    return z * s + m;
}

// A Poisson deviate with mean m: multiplying uniforms while the product stays above e^-m for small m,
// rejection against a Lorentzian for larger m (Numerical Recipes' poidev).
Real rpoi(Real m) {
    if (std::isnan(m)) throw Arg_Exception();
    if (m <= Product_Method_Limit) {
        if (m <= 0.0L) {
            // The product stops at its first factor; e^-m is not formed, it would overflow for large -m.
            NextUniform();
            return 0.0L;
        }
        if (!Poisson.valid || Poisson.mean != m) {
            Real exp_neg = std::exp(-m);
            Fp_Barrier(exp_neg);
            Check_Fp_Faults();
            Poisson = {true, m, exp_neg, 0.0L, 0.0L, 0.0L};
        }
        Real k = -1.0L;
        Real t = 1.0L;
        do {
            k += 1.0L;
            t *= NextUniform();
        } while (t > Poisson.exp_neg);
        return k;
    }

    if (!Poisson.valid || Poisson.mean != m) {
        Real sqrt_2m = std::sqrt(2.0L * m);
        Real ln_m = std::log(m);
        Real g = m * ln_m - lgm(m + 1.0L);
        Fp_Barrier(sqrt_2m);
        Fp_Barrier(g);
        Check_Fp_Faults();
        Poisson = {true, m, 0.0L, sqrt_2m, ln_m, g};
    }
    for (std::int64_t attempts = 0;; ++attempts) {
        if (attempts == Rejection_Cap) Never_Accepts();
        const Real angle = Pi * NextUniform();
        // At u = 1/2 the snapped cosine is 0 and the Lorentzian deviate infinite: draw again.
        if (SnapCos(angle) == 0.0L) continue;
        const Real y = tan(angle);
        Real k = Poisson.sqrt_2m * y + m;
        if (k < 0.0L) continue;
        k = std::trunc(k);
        const Real u = NextUniform();
        if (std::log(u / (Comparison_Scale * (1.0L + y * y))) <= k * Poisson.ln_m - lgm(k + 1.0L) - Poisson.g) return k;
    }
}

}  // namespace tallix::fn

namespace tallix::memos {
void Reset_Deviates() {
    fn::Spare = {};
    fn::Poisson = {};
}
}  // namespace tallix::memos
