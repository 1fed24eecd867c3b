// Floating-point faults: invalid operation, division by zero and overflow end a computation with an
// arithmetic failure; underflow and inexact results never do. One road for all of them: clear the
// status flags, compute, pin the result, test the three flags.
#pragma once

#include <cstdint>

#include "engine/exceptions.h"
#include "engine/real.h"

namespace tallix {

// The runtime's own failure, shown with the runtime's message; the evaluator maps it to code 1.
class Arithmetic_Failure : public Exception {
public:
    using Exception::Exception;
};

void Clear_Fp_Faults();

// Throws Arithmetic_Failure (and clears the flags) when invalid, divide-by-zero or overflow is raised.
void Check_Fp_Faults();

[[noreturn]] void Raise_Invalid_Operation();
[[noreturn]] void Raise_Division_By_Zero();
[[noreturn]] void Raise_Overflow();

// Forces x to be computed before the next statement, so a flag test cannot be moved above it.
inline void Fp_Barrier(Real& x) { asm volatile("" : "+m"(x)); }

// Runs f with the flags cleared and fails if it raised a fault.
template <class F>
Real Guarded(F&& f) {
    Clear_Fp_Faults();
    Real r = f();
    Fp_Barrier(r);
    Check_Fp_Faults();
    return r;
}

// Truncation toward zero to a signed 32-bit integer; a value that does not fit is an invalid operation.
std::int32_t Trunc_To_Int32(Real x);

// Rounding to the nearest signed 32-bit integer, ties to even; a value that does not fit is an invalid operation.
std::int32_t Round_To_Int32(Real x);

}  // namespace tallix
