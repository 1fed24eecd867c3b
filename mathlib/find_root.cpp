// FindRoot: Newton's method safeguarded by bisection (rtsafe of Numerical Recipes, with a relative
// stopping step).
#include "mathlib/find_root.h"

#include <cmath>
#include <utility>

#include "engine/exceptions.h"
#include "engine/messages.h"
#include "mathlib/fp_faults.h"

namespace tallix {

namespace {

// Every step either halves the bracket (bisection) or moves less than half the step before it
// (Newton), so a search over finite values ends: bisection alone brings the widest finite bracket of
// Real down to the stopping step in about 16500 steps. The cap lies far past any such search.
constexpr long Max_Root_Steps = 1L << 16;

}  // namespace

void Fail_To_Converge() {
    Check_Fp_Faults();
    throw Error(Msg_Accuracy_Not_Reached);
}

void FindRoot(const Root_Function& f, Real& x, Real x1, Real x2, Real acc) {
    const Real f1 = f.value(x1);
    const Real f2 = f.value(x2);
    if (std::isnan(f1) || std::isnan(f2)) Fail_To_Converge();
    if (f1 * f2 > 0.0L) throw Error(Msg_Arithmetic_Error);
    if (f1 > 0.0L) std::swap(x1, x2);  // now f <= 0 at x1 and f >= 0 at x2

    Real step = std::fabs(x2 - x1);
    if ((x - x1) * (x - x2) > 0.0L) x = (x1 + x2) / 2.0L;
    Real v = 0.0L;
    Real dv = 0.0L;
    f(x, v, dv);

    for (long n = 0;; ++n) {
        // A NaN value or slope turns x into NaN, which no later step can leave.
        if (std::isnan(x) || std::isnan(v) || std::isnan(dv) || n == Max_Root_Steps) Fail_To_Converge();
        const Real last = step;
        if (((x - x2) * dv - v) * ((x - x1) * dv - v) > 0.0L || std::fabs(2.0L * v) > std::fabs(last * dv)) {
            step = (x2 - x1) / 2.0L;  // Newton would leave the bracket or not halve the step: bisect
            x = x1 + step;
            if (x == x1) return;
        } else {
            step = v / dv;
            const Real before = x;
            x -= step;
            if (x == before) return;
        }
        if (std::fabs(step) < (std::fabs(x) + 1.0L) * acc) return;
        f(x, v, dv);
        if (v < 0.0L) {
            x1 = x;
        } else {
            x2 = x;
        }
    }
}

}  // namespace tallix
