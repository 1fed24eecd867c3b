// The uniform generator shared by ran, rgau and rpoi, and the precision probe.
#include <cmath>

#include "mathlib/constants.h"
#include "mathlib/elementary.h"

namespace tallix {

namespace {

// Travels with the saved image, so the sequence continues across sessions.
std::int32_t State = 0;

bool Reduced = false;

// Kept out of line and volatile so the quotient is computed at run time by the processor.
Real Run_Time_Third() {
    volatile Real one = 1.0L;
    volatile Real three = 3.0L;
    return one / three;
}

}  // namespace

Real NextUniform() {
    // 714024 * 1366 + 150889 < 2^31: nothing overflows.
    State = (State * 1366 + 150889) % 714025;
    return (static_cast<Real>(State) + 0.5L) / 714025.0L;
}

std::int32_t Random_State() { return State; }

// A state from a damaged image is brought into the generator's range, where nothing can overflow.
void Set_Random_State(std::int32_t state) { State = (state % 714025 + 714025) % 714025; }

void Probe_Precision() { Reduced = std::fabs(Run_Time_Third() - Third) > 1e-18L; }

bool ReducedPrecision() { return Reduced; }

}  // namespace tallix
