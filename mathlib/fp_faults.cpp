// Detection of floating-point faults through the status flags.
#include "mathlib/fp_faults.h"

#include <cfenv>
#include <cmath>

namespace tallix {

namespace {
constexpr int Fault_Flags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The extended values just outside the signed 32-bit range.
constexpr Real Int32_Low = -2147483648.0L;
constexpr Real Int32_High = 2147483648.0L;
}  // namespace

#if defined(__x86_64__)
// The evaluator clears and tests the flags around every token: the x87 and SSE status registers are
// read and written directly, which costs a fraction of the library's full environment save and load.
// Both units' flag bits share the C library's FE_ values.
void Clear_Fp_Faults() {
    asm volatile("fnclex");
    unsigned mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    mxcsr &= ~static_cast<unsigned>(FE_ALL_EXCEPT);
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

int Raised_Faults() {
    unsigned short status;
    unsigned mxcsr;
    asm volatile("fnstsw %0" : "=am"(status));
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    return static_cast<int>((status | mxcsr) & Fault_Flags);
}
#else
void Clear_Fp_Faults() { std::feclearexcept(FE_ALL_EXCEPT); }

int Raised_Faults() { return std::fetestexcept(Fault_Flags); }
#endif

void Check_Fp_Faults() {
    const int raised = Raised_Faults();
    if (raised == 0) return;
    std::feclearexcept(FE_ALL_EXCEPT);
    if (raised & FE_INVALID) Raise_Invalid_Operation();
    if (raised & FE_DIVBYZERO) Raise_Division_By_Zero();
    Raise_Overflow();
}

void Raise_Invalid_Operation() { throw Arithmetic_Failure("Invalid floating point operation"); }
void Raise_Division_By_Zero() { throw Arithmetic_Failure("Floating point division by zero"); }
void Raise_Overflow() { throw Arithmetic_Failure("Floating point overflow"); }

std::int32_t Trunc_To_Int32(Real x) {
    const Real t = std::trunc(x);
    if (!(t >= Int32_Low && t < Int32_High)) Raise_Invalid_Operation();
    return static_cast<std::int32_t>(t);
}

std::int32_t Round_To_Int32(Real x) {
    const Real r = std::nearbyint(x);  // the default rounding mode: to nearest, ties to even
    if (!(r >= Int32_Low && r < Int32_High)) Raise_Invalid_Operation();
    return static_cast<std::int32_t>(r);
}

}  // namespace tallix
