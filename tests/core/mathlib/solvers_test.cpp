// The four solvers behind the inverses (ipgam, ipbet, ippoi, ipbin): ends of p, round trips through
// their kernels over wide parameter ranges, their memos, and arguments for which they cannot converge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/exceptions.h"
#include "engine/messages.h"
#include "real_expect.h"
#include "mathlib/distributions.h"
#include "mathlib/memos.h"
#include "mathlib/fp_faults.h"

namespace tallix {
namespace {

using testing::Close;
using testing::Digits;

using testing::NaN;
using testing::Outcome;

class SolversTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clear_Fp_Faults();
        Reset_Memos();
    }
};

// p = 0 and p = 1 are answered before any solving, so even shapes no kernel accepts pass.
TEST_F(SolversTest, EndsOfPNeedNoSolving) {
    const testing::Value_Row rows[] = {
        {"ipgam(0, -1)", [] { return fn::ipgam(0.0L, -1.0L); }, 0.0L, 0.0L},
        {"ipbet(0, -1, 2)", [] { return fn::ipbet(0.0L, -1.0L, 2.0L); }, 0.0L, 0.0L},
        {"ipbet(1, -1, 2)", [] { return fn::ipbet(1.0L, -1.0L, 2.0L); }, 1.0L, 0.0L},
        {"ippoi(0, -5)", [] { return fn::ippoi(0.0L, -5.0L); }, -1.0L, 0.0L},
        {"ipbin(1, 7, 2)", [] { return fn::ipbin(1.0L, 7.0L, 2.0L); }, 7.0L, 0.0L},
        {"ipbin(0, 7, 0.3)", [] { return fn::ipbin(0.0L, 7.0L, 0.3L); }, -1.0L, 0.0L},
        {"ipbin(-0.5, 7, 0.3)", [] { return fn::ipbin(-0.5L, 7.0L, 0.3L); }, -1.0L, 0.0L},
        {"ipbin(1.5, 7, 0.3)", [] { return fn::ipbin(1.5L, 7.0L, 0.3L); }, -1.0L, 0.0L},
        {"iqbin(0, 7, 0.3)", [] { return fn::iqbin(0.0L, 7.0L, 0.3L); }, 7.0L, 0.0L},
        {"iqpoi(1, 3)", [] { return fn::iqpoi(1.0L, 3.0L); }, -1.0L, 0.0L},
    };
    testing::Expect_Values(rows);
}

// ippoi rejects p outside [0, 1) at once, like ipgam and ipbet outside their ranges (NaN included).
TEST_F(SolversTest, ProbabilitiesOutsideTheRangeAreIllegal) {
    const testing::Call_Row rows[] = {
        {"ipgam(1, 2)", [] { return fn::ipgam(1.0L, 2.0L); }},
        {"ipgam(-0.1, 2)", [] { return fn::ipgam(-0.1L, 2.0L); }},
        {"ipgam(NaN, 2)", [] { return fn::ipgam(NaN, 2.0L); }},
        {"ipbet(1.2, 2, 3)", [] { return fn::ipbet(1.2L, 2.0L, 3.0L); }},
        {"ipbet(-0.2, 2, 3)", [] { return fn::ipbet(-0.2L, 2.0L, 3.0L); }},
        {"ipbet(NaN, 2, 3)", [] { return fn::ipbet(NaN, 2.0L, 3.0L); }},
        {"ippoi(1, 3)", [] { return fn::ippoi(1.0L, 3.0L); }},
        {"ippoi(-0.2, 3)", [] { return fn::ippoi(-0.2L, 3.0L); }},
        {"ippoi(1.5, 3)", [] { return fn::ippoi(1.5L, 3.0L); }},
        {"ippoi(NaN, 3)", [] { return fn::ippoi(NaN, 3.0L); }},
        {"iqpoi(0, 3): ippoi(1, 3)", [] { return fn::iqpoi(0.0L, 3.0L); }},
        {"ipgam(0.5, 0): lgm(0)", [] { return fn::ipgam(0.5L, 0.0L); }},
        {"ipgam(0.5, -0.5): GammaP below 0", [] { return fn::ipgam(0.5L, -0.5L); }},
    };
    testing::Expect_Outcome(rows, Outcome::Illegal_Argument);
}

// A root x within the accuracy promised for the inverses (1e-15 relative plus 1e-17 absolute) puts
// its kernel F within slope * (1e-15 |x| + 1e-17) of p, plus the kernel's own 1e-17.
::testing::AssertionResult Reproduces(Real f_of_x, Real p, Real x, Real slope) {
    const Real tolerance = std::fabs(slope) * (1e-15L * std::fabs(x) + 1e-17L) + 1e-17L;
    if (std::fabs(f_of_x - p) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "root " << Digits(x) << " gives " << Digits(f_of_x) << ", tolerance " << Digits(tolerance);
}

// The slope of a count's cumulative probability, by a difference towards the middle of its range.
Real Count_Slope(Real (*cumulative)(Real k), Real k, Real width) {
    const Real h = k < width / 2.0L - 1.0L ? 1e-4L * width : -1e-4L * width;
    return (cumulative(k + h) - cumulative(k)) / h;
}

// Each root put back into its kernel gives p again, over shapes from tiny to large and p from tiny to
// nearly 1, so the bracketing loops run far up and down. Near 0 a root is found to 1e-18 absolute
// only, which for a tiny shape leaves F(x) visibly off p: the slope there is enormous.
TEST_F(SolversTest, RootsReproduceTheirProbability) {
    constexpr Real Ps[] = {1e-12L, 0.001L, 0.2L, 0.5L, 0.9L, 0.999999L};
    constexpr Real Shapes[] = {0.01L, 0.5L, 1.0L, 3.7L, 50.0L, 1e4L};
    static Real shape = 0.0L;  // the parameter of the count slopes below
    static Real count_n = 0.0L;
    static Real count_pr = 0.0L;
    for (Real p : Ps) {
        for (Real a : Shapes) {
            SCOPED_TRACE("p " + Digits(p) + ", shape " + Digits(a));
            shape = a;
            Guarded([&] {
                const Real x = fn::ipgam(p, a);
                EXPECT_TRUE(Reproduces(fn::pgam(x, a), p, x, fn::fgam(x, a))) << "ipgam";
                const Real y = fn::ipbet(p, a, 2.5L);
                EXPECT_TRUE(Reproduces(fn::pbet(y, a, 2.5L), p, y, fn::fbet(y, a, 2.5L))) << "ipbet(p, a, 2.5)";
                const Real k = fn::ippoi(p, a);
                const Real slope = Count_Slope([](Real j) { return fn::ppoi(j, shape); }, k, 2.0L * a + 10.0L);
                EXPECT_TRUE(Reproduces(fn::ppoi(k, a), p, k + 1.0L, slope)) << "ippoi";
                return 0.0L;
            });
            if (a < 0.5L) continue;  // below, the root for p >= 0.5 lies closer to 1 than Real can tell
            Guarded([&] {
                const Real y = fn::ipbet(p, 0.7L, a);
                EXPECT_TRUE(Reproduces(fn::pbet(y, 0.7L, a), p, y, fn::fbet(y, 0.7L, a))) << "ipbet(p, 0.7, a)";
                return 0.0L;
            });
        }
        for (Real n : {1.0L, 4.5L, 30.0L, 2000.0L}) {
            for (Real pr : {0.001L, 0.3L, 0.95L}) {
                SCOPED_TRACE("p " + Digits(p) + ", n " + Digits(n) + ", pr " + Digits(pr));
                count_n = n;
                count_pr = pr;
                Guarded([&] {
                    const Real k = fn::ipbin(p, n, pr);
                    const Real slope = Count_Slope([](Real j) { return fn::pbin(j, count_n, count_pr); }, k, n);
                    EXPECT_TRUE(Reproduces(fn::pbin(k, n, pr), p, k + 1.0L, slope));
                    return 0.0L;
                });
            }
        }
    }
}

// For a tiny p the downward loop halves the lower bound thousands of times; the root then lies in the
// last bracket [lo, 2 lo], and the search stops at once on its absolute step (|x| + 1) * Accuracy.
TEST_F(SolversTest, TinyProbabilitiesAreBracketed) {
    struct Row {
        const char* call;
        Real p;
        Real expected;  // sqrt(2 p), the root of P(2, x) = x^2/2 - x^3/3 + ... for tiny x (mpmath)
    };
    constexpr Row rows[] = {
        {"ipgam(1e-300, 2)", 1e-300L, 1.414213562373095048777152159e-150L},
        {"ipgam(1e-4900, 2)", 1e-4900L, 1.414213562373095048780212226e-2450L},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        const Real x = Guarded([&] { return fn::ipgam(row.p, 2.0L); });
        EXPECT_GT(x, row.expected / 2.0L) << Digits(x);
        EXPECT_LT(x, row.expected * 2.0L) << Digits(x);
    }
}

// Makes each solver's memo hold other parameters.
void Cool_Down() {
    (void)fn::ipgam(0.5L, 11.0L);
    (void)fn::ipbet(0.5L, 11.0L, 12.0L);
    (void)fn::ippoi(0.5L, 11.0L);
    (void)fn::ipbin(0.5L, 11.0L, 0.25L);
}

struct Inverse {
    const char* name;
    Real (*f)(Real p);
};

const Inverse Inverses[] = {
    {"ipgam(p, 2.5)", [](Real p) { return fn::ipgam(p, 2.5L); }},
    {"ipbet(p, 2, 5)", [](Real p) { return fn::ipbet(p, 2.0L, 5.0L); }},
    {"ippoi(p, 6)", [](Real p) { return fn::ippoi(p, 6.0L); }},
    {"ipbin(p, 20, 0.35)", [](Real p) { return fn::ipbin(p, 20.0L, 0.35L); }},
};

// A repeated call, and a call after other parameters, give the first call's root to the bit.
TEST_F(SolversTest, RepeatedCallGivesTheSameRoot) {
    for (const Inverse& inv : Inverses) {
        SCOPED_TRACE(inv.name);
        for (Real p : {0.05L, 0.37L, 0.8L}) {
            Reset_Memos();
            const Real cold = inv.f(p);
            EXPECT_EQ(inv.f(p), cold) << "repeated";
            Cool_Down();
            EXPECT_EQ(inv.f(p), cold) << "after other parameters";
        }
    }
}

// With the same parameters and another p the search starts from the kept bracket and root; the
// bracketing loops move it up or down as needed, and the root agrees with a cold search within the
// accuracy of the search (the path differs, so the last bits may).
TEST_F(SolversTest, WarmStartFindsTheColdRoot) {
    constexpr Real Ps[] = {0.5L, 0.9L, 0.999L, 0.3L, 1e-6L, 0.6L};
    for (const Inverse& inv : Inverses) {
        SCOPED_TRACE(inv.name);
        Real cold[std::size(Ps)];
        for (std::size_t i = 0; i < std::size(Ps); ++i) {
            Reset_Memos();
            cold[i] = inv.f(Ps[i]);
        }
        Reset_Memos();
        for (std::size_t i = 0; i < std::size(Ps); ++i) {
            SCOPED_TRACE("p " + Digits(Ps[i]));
            EXPECT_TRUE(Close(inv.f(Ps[i]), cold[i]));
        }
    }
}

// A call that fails after clearing the memo key leaves none: the same call fails again the same way,
// and the parameters kept before it are solved afresh, to the bit of a cold search.
TEST_F(SolversTest, FailedCallLeavesNoMemoKey) {
    Reset_Memos();
    const Real cold = fn::ipgam(0.42L, 2.5L);
    (void)fn::ipgam(0.7L, 2.5L);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The first bracket end is accepted, the second (a/4 < 0) is not.
        EXPECT_THROW(Guarded([] { return fn::ipgam(0.5L, -0.5L); }), Arg_Exception);
    }
    EXPECT_EQ(fn::ipgam(0.42L, 2.5L), cold);

    Reset_Memos();
    const Real cold_poisson = fn::ippoi(0.42L, 6.0L);
    (void)fn::ippoi(0.7L, 6.0L);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        try {  // mean 0: every GammaP is 0, the lower bound halves for ever
            (void)Guarded([] { return fn::ippoi(0.5L, 0.0L); });
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Msg_Accuracy_Not_Reached);
        }
    }
    EXPECT_EQ(fn::ippoi(0.42L, 6.0L), cold_poisson);
}

// Arguments for which a search cannot converge end with an error instead of looping: a bound that
// moves for ever, NaN shapes, shapes whose densities are undefined.
TEST_F(SolversTest, HopelessSearchesEnd) {
    const testing::Outcome_Row rows[] = {
        {"ippoi(0.5, 0): GammaP(s, 0) is 0 for every s", [] { return fn::ippoi(0.5L, 0.0L); }, Outcome::Accuracy_Not_Reached},
        {"ipbin(0.5, 5, 0): BetaI at 0 is 0", [] { return fn::ipbin(0.5L, 5.0L, 0.0L); }, Outcome::Accuracy_Not_Reached},
        {"ipbin(0.5, 5, 1): BetaI at 1 is 1", [] { return fn::ipbin(0.5L, 5.0L, 1.0L); }, Outcome::Accuracy_Not_Reached},
        {"ipgam(0.5, NaN)", [] { return fn::ipgam(0.5L, NaN); }, Outcome::Illegal_Argument},
        {"ipbet(0.5, NaN, 2)", [] { return fn::ipbet(0.5L, NaN, 2.0L); }, Outcome::Illegal_Argument},
        {"ippoi(0.5, NaN)", [] { return fn::ippoi(0.5L, NaN); }, Outcome::Illegal_Argument},
        {"ipbin(0.5, 5, NaN)", [] { return fn::ipbin(0.5L, 5.0L, NaN); }, Outcome::Illegal_Argument},
        {"ipbin(0.5, NaN, 0.3)", [] { return fn::ipbin(0.5L, NaN, 0.3L); }, Outcome::Illegal_Argument},
    };
    testing::Expect_Outcomes(rows);
}

}  // namespace
}  // namespace tallix
