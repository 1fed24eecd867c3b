// The one number type of the calculator: the 80-bit x87 extended real.
#pragma once

#include <limits>

#ifdef __FAST_MATH__
#error "Tallix detects floating-point faults: build without -ffast-math"
#endif

namespace tallix {

using Real = long double;

static_assert(std::numeric_limits<Real>::digits == 64, "Real must be the x87 extended type (64-bit mantissa)");
static_assert(std::numeric_limits<Real>::is_iec559, "Real must follow IEEE arithmetic");

}  // namespace tallix
