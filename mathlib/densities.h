// The gamma and beta densities inside their domains with the normalising term supplied, so that a
// solver computes that term once per search; fgam and fbet evaluate the very same expressions.
#pragma once

#include "engine/real.h"

namespace tallix {

// fgam(x, a) for x > 0, given lgm_a = lgm(a).
Real GammaDensity(Real x, Real a, Real lgm_a);

// fbet(x, a, b) for 0 < x < 1, given bet_ab = bet(a, b).
Real BetaDensity(Real x, Real a, Real b, Real bet_ab);

}  // namespace tallix
