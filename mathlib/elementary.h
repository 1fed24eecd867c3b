// Elementary functions of the symbol table and the helpers the evaluator uses for inline rows.
// All work in radians; the evaluator applies the angle mode around them. A fault (invalid operation,
// division by zero, overflow) is left in the floating-point status flags for the caller's
// Check_Fp_Faults, or raised at once where the routine must not go on.
#pragma once

#include <cstdint>

#include "engine/real.h"

namespace tallix {

// Sine and cosine; 0 for |x| >= 2^63, beyond the range of the argument reduction.
Real Sine(Real x);
Real Cosine(Real x);

// The cosine with a result of magnitude below 5e-20 made exactly 0 (so cos 90 degrees is 0).
Real SnapCos(Real x);

// 1, 0 or -1.
int Sign(Real x);

// x^y: whole y (fitting a signed 32-bit integer) by repeated squaring, otherwise exp(y ln x).
Real Power(Real x, Real y);
Real IntPower(Real x, std::int32_t n);

// The uniform generator: state = (state * 1366 + 150889) mod 714025; gives (state + 0.5) / 714025.
Real NextUniform();
std::int32_t Random_State();
void Set_Random_State(std::int32_t state);

// Runs the precision probe (1/3 at run time against the stored 1/3) and gives ReducedPrecision.
void Probe_Precision();
bool ReducedPrecision();

namespace fn {
// Rows with their own routine, reachable in this calculator.
Real cur(Real x);
Real tan(Real x);
Real cot(Real x);
Real asin(Real x);
Real acos(Real x);
Real acot(Real x);
Real log(Real x);
Real ten(Real x);
Real ang(Real x, Real y);
Real rad(Real x, Real y);
Real min(Real x, Real y);
Real max(Real x, Real y);
Real avg(Real x, Real y);
Real gav(Real x, Real y);
Real hav(Real x, Real y);
Real lb(Real x, Real y);
Real ft(Real x, Real y);
Real hrs(Real x, Real y, Real z);

// Rows kept in the table but not enabled in the calculator window.
Real sinh(Real x);
Real cosh(Real x);
Real tanh(Real x);
Real coth(Real x);
Real asinh(Real x);
Real acosh(Real x);
Real atanh(Real x);
Real acoth(Real x);
Real lgb(Real x);
Real two(Real x);
Real ran(Real x);
Real mxa(Real x, Real y);
Real rou(Real x, Real y);
Real mod(Real x, Real y);
}  // namespace fn

}  // namespace tallix
