// The statistical distributions: densities (f), cumulative (p) and upper-tail (q) probabilities,
// their inverses (ip, iq), and the two-sided central probability (a, ia) of Gauss and Student.
#pragma once

#include "engine/real.h"

namespace tallix {

namespace fn {
// Throws the argument error outside [0, 1]. At x = 0 it returns b when a = 1, 0 when a > 1, and
// throws when a < 1.
Real fbet(Real x, Real a, Real b);
// Throws unless 0 < pr < 1. Neither k nor n is rounded.
Real fbin(Real k, Real n, Real pr);
Real fchi(Real x, Real nu);
Real fgam(Real x, Real a);
Real fgau(Real x, Real mu, Real sigma);
Real fpoi(Real k, Real m);
Real fsne(Real x, Real nu1, Real nu2);
// Keeps its normalising factor for the last nu, so repeated calls with the same nu skip the lgm
// work.
Real fstu(Real t, Real nu);
Real pbet(Real x, Real a, Real b);
// Returns 0 at k = -1 and 1 at k = n. Any other k outside (-1, n) throws.
Real pbin(Real k, Real n, Real pr);
Real pchi(Real x, Real nu);
Real pgam(Real x, Real a);
Real pgau(Real x, Real mu, Real sigma);
Real ppoi(Real k, Real m);
Real psne(Real x, Real nu1, Real nu2);
Real pstu(Real t, Real nu);
// Each q function is 1 minus its p twin. Example: 9 sigma above mu, agau gives 1, so pgau is (1 +
// 1) / 2 = 1 and qgau is exactly 0.
Real qbet(Real x, Real a, Real b);
Real qbin(Real k, Real n, Real pr);
Real qchi(Real x, Real nu);
Real qgam(Real x, Real a);
Real qgau(Real x, Real mu, Real sigma);
Real qpoi(Real k, Real m);
Real qsne(Real x, Real nu1, Real nu2);
Real qstu(Real t, Real nu);
Real agau(Real x, Real mu, Real sigma);
Real astu(Real t, Real nu);
Real ipbet(Real p, Real a, Real b);
Real ipbin(Real p, Real n, Real pr);
Real ipchi(Real p, Real nu);
Real ipgam(Real p, Real a);
Real ipgau(Real p, Real mu, Real sigma);
Real ippoi(Real p, Real m);
Real ipsne(Real p, Real nu1, Real nu2);
Real ipstu(Real p, Real nu);
// Each iq function is its ip twin at 1 - p. Example: iqgau(0.25, 0, 1) is ipgau(0.75, 0, 1).
Real iqbet(Real p, Real a, Real b);
Real iqbin(Real p, Real n, Real pr);
Real iqchi(Real p, Real nu);
Real iqgam(Real p, Real a);
Real iqgau(Real p, Real mu, Real sigma);
Real iqpoi(Real p, Real m);
Real iqsne(Real p, Real nu1, Real nu2);
Real iqstu(Real p, Real nu);
// Computes mu + sigma sqrt(2 ipgam(p, 1/2)), so a negative sigma gives a point below mu.
Real iagau(Real p, Real mu, Real sigma);
Real iastu(Real p, Real nu);
}  // namespace fn

}  // namespace tallix
