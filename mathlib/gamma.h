// Gamma, beta, binomial coefficients, random deviates, and the incomplete gamma and beta kernels.
#pragma once

#include "engine/real.h"

namespace tallix {

// Sum' c_k T_k(t) for k = 0 .. count-1, the first coefficient halved (Clenshaw's recurrence).
Real ChebyshevSum(const Real* table, int count, Real t);

// The remainder of Stirling's series for ln Gamma(x), x > 0.
Real StirlingCorrection(Real x);

// Regularized lower incomplete gamma P(a, x).
Real GammaP(Real a, Real x);

// Regularized incomplete beta I_x(a, b).
Real BetaI(Real a, Real b, Real x);

namespace fn {
Real gam(Real x);
Real lgm(Real x);
Real bet(Real x, Real y);
Real com(Real n, Real k);
Real factorial(Real x);   // the postfix "!": gam(x + 1)
Real rgau(Real m, Real s);
Real rpoi(Real m);
}  // namespace fn

}  // namespace tallix
