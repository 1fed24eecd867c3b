// The helpers behind inline rows and operators: sine and cosine with the calculator's cut-off, the
// snapped cosine, the sign and the power.
#include <cmath>
#include <cstdint>

#include "mathlib/constants.h"
#include "mathlib/elementary.h"
#include "mathlib/fp_faults.h"

namespace tallix {

namespace {
// At and beyond 2^63 the hardware reduction gives up; the calculator's answer there is 0, not the
// exact reduction the C library would do.
constexpr Real Reduction_Limit = 9'223'372'036'854'775'808.0L;  // 2^63
}  // namespace

Real Sine(Real x) { return std::fabs(x) >= Reduction_Limit ? 0.0L : std::sin(x); }

Real Cosine(Real x) { return std::fabs(x) >= Reduction_Limit ? 0.0L : std::cos(x); }

// cos(pi/2) in extended precision is about 2.5e-20, so the snap makes cos 90 degrees exactly 0.
Real SnapCos(Real x) {
    const Real v = Cosine(x);
    return std::fabs(v) < Snap_Threshold ? 0.0L : v;
}

int Sign(Real x) {
    if (x > 0.0L) return 1;
    if (x < 0.0L) return -1;
    return 0;
}

// A whole exponent goes by repeated squaring, so 2^10 is exact; any other by exp(y ln x), so a
// negative or zero base fails there. An exponent beyond the 32-bit range is an invalid operation.
Real Power(Real x, Real y) {
    const std::int32_t n = Trunc_To_Int32(y);
    if (y == static_cast<Real>(n)) return IntPower(x, n);
    return std::exp(y * std::log(x));
}

// x^n by squaring. 0^n is 0 for every n (0^0 and 0^-1 included). x is squared after every bit, the
// last one too, so an overflow of that final square fails the power even when r would fit; a
// negative exponent takes the reciprocal of the positive power, which may overflow first.
Real IntPower(Real x, std::int32_t n) {
    if (x == 0.0L) return 0.0L;
    Real r = 1.0L;
    std::uint32_t m = n < 0 ? 0U - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    while (m > 0) {
        if (m & 1U) r *= x;
        x *= x;
        Fp_Barrier(x);  // the last square is otherwise dead and would be dropped with its overflow
        m >>= 1;
    }
    return n < 0 ? 1.0L / r : r;
}

}  // namespace tallix
