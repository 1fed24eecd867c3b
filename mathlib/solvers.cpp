// The four inverse distributions solved by FindRoot: ipgam (GammaP in x), ipbet (BetaI in x), ippoi
// (GammaP in its shape) and ipbin (BetaI in its first shape).
//
// Each solver first widens or moves a bracket [lo, hi] until it holds the root, then hands it to
// FindRoot with Accuracy as the relative step. A memo per solver keeps the last bracket, the kernel
// values at its ends and the last root, keyed by the shape parameters, so that a series of inverses
// with the same parameters starts where the previous one ended. The key is cleared while a call runs
// and written only when it succeeds. A call that repeats the last parameters and p exactly returns
// the last root: searching again from it could move the result by a few units in the last place,
// and the same line evaluated twice must show the same digits.
#include "mathlib/distributions.h"

#include "engine/exceptions.h"
#include "mathlib/constants.h"
#include "mathlib/densities.h"
#include "mathlib/find_root.h"
#include "mathlib/fp_faults.h"
#include "mathlib/gamma.h"
#include "mathlib/memos.h"

namespace tallix {

namespace {

constexpr Real Derivative_Step = 1.0e-5L;  // relative step of the numerical derivatives
constexpr Real Gamma_Low_Start = 1.0e-8L;  // first lower bound of the gamma solver

// A bound doubles, halves, or halves its distance to an end at every move, so about 32900 moves
// cross the whole range of Real; a bracket still moving after twice that never closes.
constexpr long Max_Bracket_Moves = 1L << 16;

struct Solver_Memo {
    bool valid = false;
    Real key1 = 0.0L;  // a; alpha; m; n
    Real key2 = 0.0L;  // beta; pr (0 for the one-parameter solvers)
    Real lo = 0.0L;
    Real hi = 0.0L;
    Real f_lo = 0.0L;  // the kernel at lo and hi
    Real f_hi = 0.0L;
    Real root = 0.0L;
    Real p = 0.0L;     // the probability the root was found for
};

Solver_Memo gamma_memo;
Solver_Memo beta_memo;
Solver_Memo poisson_memo;
Solver_Memo binomial_memo;

// A problem gives the kernel F, the target, the direction of F, the first bracket and start, and the
// upward move of hi; the downward move of lo halves it for all four. As a Root_Function it is
// F(s) - target with its derivative.
//
// The bracketing loops, for F increasing (the comparisons flip for F decreasing):
//   while F(hi) < target: lo = hi, hi moves up;   while F(lo) > target: hi = lo, lo = lo / 2;
// both recentring the start at (lo + hi) / 2.
template <class Problem>
Real Solve(Solver_Memo& memo, Real key1, Real key2, Real p, const Problem& problem) {
    const bool warm = memo.valid && memo.key1 == key1 && memo.key2 == key2;
    if (warm && memo.p == p) return memo.root;
    memo.valid = false;
    Real x = memo.root;
    if (!warm) {
        problem.First_Bracket(memo.lo, memo.hi, x);
        memo.f_lo = problem.F(memo.lo);
        memo.f_hi = problem.F(memo.hi);
    }
    const Real target = problem.target();
    const auto below = [&](Real f) { return Problem::increasing ? f < target : f > target; };
    const auto above = [&](Real f) { return Problem::increasing ? f > target : f < target; };
    for (long moves = 0; below(memo.f_hi); ++moves) {
        if (moves == Max_Bracket_Moves) Fail_To_Converge();
        memo.lo = memo.hi;
        memo.f_lo = memo.f_hi;
        memo.hi = problem.Raise(memo.lo);
        memo.f_hi = problem.F(memo.hi);
        x = (memo.lo + memo.hi) / 2.0L;
    }
    for (long moves = 0; above(memo.f_lo); ++moves) {
        if (moves == Max_Bracket_Moves) Fail_To_Converge();
        memo.hi = memo.lo;
        memo.f_hi = memo.f_lo;
        memo.lo = memo.lo / 2.0L;
        memo.f_lo = problem.F(memo.lo);
        x = (memo.lo + memo.hi) / 2.0L;
    }
    FindRoot(problem, x, memo.lo, memo.hi, Accuracy);
    Check_Fp_Faults();  // a root reached through a fault must not be kept
    memo.root = x;
    memo.p = p;
    memo.key1 = key1;
    memo.key2 = key2;
    memo.valid = true;
    return x;
}

// GammaP(a, x) = p in x; the derivative is the density fgam(x, a), with lgm(a) taken once.
class Gamma_Problem final : public Root_Function {
public:
    static constexpr bool increasing = true;

    Gamma_Problem(Real a, Real p) : a_(a), p_(p) {}

    Real F(Real x) const { return GammaP(a_, x); }
    Real target() const { return p_; }
    void First_Bracket(Real& lo, Real& hi, Real& x) const {
        lo = Gamma_Low_Start;
        hi = a_ / 4.0L;
        x = (lo + hi) / 2.0L;
    }
    Real Raise(Real lo) const { return 2.0L * lo; }

    Real value(Real x) const override { return F(x) - p_; }
    void operator()(Real x, Real& v, Real& d) const override {
        v = F(x) - p_;
        if (x > 0.0L) {
            if (!have_lgm_) {
                lgm_a_ = fn::lgm(a_);
                have_lgm_ = true;
            }
            d = GammaDensity(x, a_, lgm_a_);
        } else {
            d = fn::fgam(x, a_);
        }
    }

private:
    Real a_;
    Real p_;
    mutable bool have_lgm_ = false;
    mutable Real lgm_a_ = 0.0L;
};

// BetaI(alpha, beta, x) = p in x; the derivative is the density fbet(x, alpha, beta), with
// bet(alpha, beta) taken once.
class Beta_Problem final : public Root_Function {
public:
    static constexpr bool increasing = true;

    Beta_Problem(Real a, Real b, Real p) : a_(a), b_(b), p_(p) {}

    Real F(Real x) const { return BetaI(a_, b_, x); }
    Real target() const { return p_; }
    void First_Bracket(Real& lo, Real& hi, Real& x) const {
        const Real c = a_ / (a_ + b_);  // the mean
        lo = p_ * c;
        hi = c + p_ * (1.0L - c);
        x = c;
    }
    Real Raise(Real lo) const { return lo + (1.0L - lo) / 2.0L; }

    Real value(Real x) const override { return F(x) - p_; }
    void operator()(Real x, Real& v, Real& d) const override {
        v = F(x) - p_;
        if (x > 0.0L && x < 1.0L) {
            if (!have_bet_) {
                bet_ab_ = fn::bet(a_, b_);
                have_bet_ = true;
            }
            d = BetaDensity(x, a_, b_, bet_ab_);
        } else {
            d = fn::fbet(x, a_, b_);
        }
    }

private:
    Real a_;
    Real b_;
    Real p_;
    mutable bool have_bet_ = false;
    mutable Real bet_ab_ = 0.0L;
};

// GammaP(s, m) = 1 - p in s (decreasing); the Poisson count is s - 1. Forward difference with
// h = m Derivative_Step.
class Poisson_Problem final : public Root_Function {
public:
    static constexpr bool increasing = false;

    Poisson_Problem(Real m, Real p) : m_(m), q_(1.0L - p) {}

    Real F(Real s) const { return GammaP(s, m_); }
    Real target() const { return q_; }
    void First_Bracket(Real& lo, Real& hi, Real& x) const {
        lo = 0.2L * m_;
        hi = 0.5L * m_;
        x = (lo + hi) / 2.0L;
    }
    Real Raise(Real lo) const { return 2.0L * lo; }

    Real value(Real s) const override { return F(s) - q_; }
    void operator()(Real s, Real& v, Real& d) const override {
        const Real f = F(s);
        const Real h = m_ * Derivative_Step;
        v = f - q_;
        d = (F(s + h) - f) / h;
    }

private:
    Real m_;
    Real q_;
};

// BetaI(s, N - s, pr) = 1 - p in s (decreasing), N = n + 1; the binomial count is s - 1. The
// difference steps towards the middle of (0, N), so s + h stays inside.
class Binomial_Problem final : public Root_Function {
public:
    static constexpr bool increasing = false;

    Binomial_Problem(Real n, Real pr, Real p) : big_n_(n + 1.0L), pr_(pr), p_(p), q_(1.0L - p) {}

    Real F(Real s) const { return BetaI(s, big_n_ - s, pr_); }
    Real target() const { return q_; }
    void First_Bracket(Real& lo, Real& hi, Real& x) const {
        const Real c = big_n_ * pr_;  // the mean of s
        lo = p_ * c;
        hi = c + p_ * (big_n_ - c);
        x = c;
    }
    Real Raise(Real lo) const { return lo + (big_n_ - lo) / 2.0L; }

    Real value(Real s) const override { return F(s) - q_; }
    void operator()(Real s, Real& v, Real& d) const override {
        const Real f = F(s);
        const Real h = s < big_n_ / 2.0L ? big_n_ * Derivative_Step : -big_n_ * Derivative_Step;
        v = f - q_;
        d = (F(s + h) - f) / h;
    }

private:
    Real big_n_;
    Real pr_;
    Real p_;
    Real q_;
};

}  // namespace

namespace fn {

Real ipgam(Real p, Real a) {
    if (p == 0.0L) return 0.0L;
    if (!(p >= 0.0L && p < 1.0L)) throw Arg_Exception();
    return Solve(gamma_memo, a, 0.0L, p, Gamma_Problem(a, p));
}

Real ipbet(Real p, Real a, Real b) {
    if (p == 0.0L) return 0.0L;
    if (p == 1.0L) return 1.0L;
    if (!(p > 0.0L && p < 1.0L)) throw Arg_Exception();
    return Solve(beta_memo, a, b, p, Beta_Problem(a, b, p));
}

// p outside [0, 1) is rejected at once: p = 1 has no finite count, and below 0 or above 1 the
// bracket would only move until a kernel rejected it.
Real ippoi(Real p, Real m) {
    if (!(p >= 0.0L && p < 1.0L)) throw Arg_Exception();
    if (p == 0.0L) return -1.0L;
    return Solve(poisson_memo, m, 0.0L, p, Poisson_Problem(m, p)) - 1.0L;
}

Real ipbin(Real p, Real n, Real pr) {
    if (p == 1.0L) return n;
    if (!(p > 0.0L && p < 1.0L)) return -1.0L;
    return Solve(binomial_memo, n, pr, p, Binomial_Problem(n, pr, p)) - 1.0L;
}

}  // namespace fn

namespace memos {
void Reset_Solvers() {
    gamma_memo = {};
    beta_memo = {};
    poisson_memo = {};
    binomial_memo = {};
}
}  // namespace memos

}  // namespace tallix
