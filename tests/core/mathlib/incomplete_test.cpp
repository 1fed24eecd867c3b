// The incomplete gamma and beta kernels: values on both sides of the series / continued-fraction
// split, the domain, the memos, and loops that cannot converge.
#include <gtest/gtest.h>

#include <cmath>

#include "mathlib/gamma.h"
#include "mathlib/memos.h"
#include "real_expect.h"

namespace tallix {
namespace {

using testing::Near_Abs;
using testing::Outcome;
using testing::Outcome_Of;

using testing::Inf;
using testing::NaN;

struct Gamma_Row {
    Real a;
    Real x;
    Real want;
};

// The front exp(a ln x - x - lgm(a)) and the loop that stops on an absolute Accuracy.
Real Tolerance(const Gamma_Row& row) {
    return testing::Exp_Sum_Tolerance(row.want, {row.a * std::log(row.x), row.x, std::lgamma(row.a)}, 1);
}

// gammainc(a, 0, x, regularized=True) from mpmath 1.3.0 at 40 digits.
constexpr Gamma_Row Gamma_Rows[] = {
    // x < a + 1: the series
    {1.0L, 0.5L, 0.3934693402873665763962005L},
    {5.0L, 2.0L, 0.05265301734371115674200354L},
    {0.5L, 0.2L, 0.4729107431344619148675175L},
    {100.0L, 90.0L, 0.1582209891864301681049697L},
    {3.0L, 3.5L, 0.6791528011378659296397706L},
    {1e-3L, 0.5L, 0.9994399333435292501229799L},
    {2.5L, 0.001L, 9.508534598607949318872574e-9L},
    {1000.0L, 1000.5L, 0.5105107109231790315901323L},
    {1e6L, 1e6L, 0.5001329807608725912443228L},
    // x >= a + 1: the continued fraction
    {1.0L, 3.0L, 0.9502129316321360570206576L},
    {5.0L, 10.0L, 0.9707473119230389273272339L},
    {0.5L, 2.0L, 0.9544997361036415855994347L},
    {100.0L, 120.0L, 0.9721362601094793385158148L},
    {3.0L, 50.0L, 0.9999999999999999997490696L},
    {20.0L, 21.0L, 0.6157372277356578393866837L},
    {1000.0L, 1001.0L, 0.5168114529297862207501826L},
};

TEST(GammaPTest, AgainstReference) {
    for (const Gamma_Row& row : Gamma_Rows) {
        SCOPED_TRACE("a = " + testing::Digits(row.a) + ", x = " + testing::Digits(row.x));
        Real got = 0.0L;
        ASSERT_EQ(Outcome_Of([&] { return got = GammaP(row.a, row.x); }), Outcome::Value);
        EXPECT_TRUE(Near_Abs(got, row.want, Tolerance(row)));
    }
}

struct Beta_Row {
    Real a;
    Real b;
    Real x;
    Real want;
};

// The front exp(a ln x + b ln(1 - x) - ln B(a, b)), ln B from three log-gammas, and the fraction.
Real Tolerance(const Beta_Row& row) {
    return testing::Exp_Sum_Tolerance(row.want,
                                      {row.a * std::log(row.x), row.b * std::log1p(-row.x), std::lgamma(row.a),
                                       std::lgamma(row.b), std::lgamma(row.a + row.b)},
                                      3);
}

// betainc(a, b, 0, x, regularized=True) from mpmath 1.3.0 at 40 digits; the (1e4, 1e4) row by its
// hypergeometric form x^a (1-x)^b 2F1(a+b, 1; a+1; x) / (a B(a, b)), which betainc did not reach.
constexpr Beta_Row Beta_Rows[] = {
    {2.0L, 3.0L, 0.4L, 0.5248L},
    {0.5L, 0.5L, 0.3L, 0.3690101195655453827554306L},
    {1.0L, 1.0L, 0.7L, 0.7L},
    {30.0L, 40.0L, 0.45L, 0.6447480085585680436438341L},
    {0.1L, 10.0L, 0.01L, 0.8244896709066987716511412L},
    {3.0L, 2.0L, 0.2L, 0.0272L},
    {200.0L, 300.0L, 0.41L, 0.6776281647721793462581759L},
    {1e4L, 1e4L, 0.499L, 0.3886499521425376458623033L},
    // x beyond (a + 1) / (a + b + 2): swapped and complemented
    {5.0L, 2.0L, 0.9L, 0.885735L},
    {10.0L, 10.0L, 0.5L, 0.5L},
    {2.0L, 3.0L, 0.8L, 0.9728L},
    {0.5L, 3.0L, 0.99L, 0.9999996863210445527564548L},
};

TEST(BetaITest, AgainstReference) {
    for (const Beta_Row& row : Beta_Rows) {
        SCOPED_TRACE("a = " + testing::Digits(row.a) + ", b = " + testing::Digits(row.b) +
                     ", x = " + testing::Digits(row.x));
        Real got = 0.0L;
        ASSERT_EQ(Outcome_Of([&] { return got = BetaI(row.a, row.b, row.x); }), Outcome::Value);
        EXPECT_TRUE(Near_Abs(got, row.want, Tolerance(row)));
    }
}

TEST(IncompleteTest, EndsOfTheRangeEvaluateNothing) {
    // Shapes that lgm rejects are never looked at.
    EXPECT_EQ(GammaP(0.0L, 0.0L), 0.0L);
    EXPECT_EQ(GammaP(-3.0L, 0.0L), 0.0L);
    EXPECT_EQ(BetaI(0.0L, -1.0L, 0.0L), 0.0L);
    EXPECT_EQ(BetaI(0.0L, -1.0L, 1.0L), 1.0L);
}

const testing::Outcome_Row Failures[] = {
    {"GammaP with x < 0", [] { return GammaP(1.0L, -0.5L); }, Outcome::Illegal_Argument},
    {"GammaP with x NaN", [] { return GammaP(1.0L, NaN); }, Outcome::Illegal_Argument},
    {"GammaP with a = 0", [] { return GammaP(0.0L, 1.0L); }, Outcome::Illegal_Argument},
    {"GammaP with a = -2", [] { return GammaP(-2.0L, 1.0L); }, Outcome::Illegal_Argument},
    {"GammaP with x infinite: inf - inf in front", [] { return GammaP(1.0L, Inf); }, Outcome::Arithmetic_Failure},
    {"BetaI with x < 0", [] { return BetaI(1.0L, 1.0L, -0.1L); }, Outcome::Illegal_Argument},
    {"BetaI with x > 1", [] { return BetaI(1.0L, 1.0L, 1.1L); }, Outcome::Illegal_Argument},
    {"BetaI with x NaN", [] { return BetaI(1.0L, 1.0L, NaN); }, Outcome::Illegal_Argument},
    {"BetaI with a = 0", [] { return BetaI(0.0L, 1.0L, 0.5L); }, Outcome::Illegal_Argument},
    {"BetaI with a + b = 0", [] { return BetaI(0.5L, -0.5L, 0.3L); }, Outcome::Illegal_Argument},
    {"BetaI whose front overflows", [] { return BetaI(338995.72L, -302311.28L, 0.879202L); }, Outcome::Arithmetic_Failure},
};

TEST(IncompleteTest, Failures) { testing::Expect_Outcomes(Failures); }

// Shapes so large that the loops run into their caps (the results would be meaningless anyway):
// error 85, in well under a second each rather than a hang.
TEST(IncompleteTest, LoopsThatCannotConvergeEndWithError85) {
    EXPECT_EQ(Outcome_Of([] { return GammaP(1e15L, 1e15L); }), Outcome::Accuracy_Not_Reached);  // series
    EXPECT_EQ(Outcome_Of([] { return GammaP(1e17L, 1e17L); }), Outcome::Accuracy_Not_Reached);  // fraction
    EXPECT_EQ(Outcome_Of([] { return BetaI(1e18L, 1e18L, 0.5L); }), Outcome::Accuracy_Not_Reached);
}

TEST(IncompleteMemoTest, ResultsDoNotDependOnWhatCameBefore) {
    Reset_Memos();
    for (const Gamma_Row& row : Gamma_Rows) {
        SCOPED_TRACE("a = " + testing::Digits(row.a) + ", x = " + testing::Digits(row.x));
        GammaP(7.25L, 3.5L);
        const Real fresh = GammaP(row.a, row.x);        // both keys new
        EXPECT_EQ(GammaP(row.a, row.x), fresh);          // both remembered
        GammaP(row.a, 0.25L);
        EXPECT_EQ(GammaP(row.a, row.x), fresh);          // the shape remembered
        GammaP(7.25L, row.x);
        EXPECT_EQ(GammaP(row.a, row.x), fresh);          // x remembered
    }
    for (const Beta_Row& row : Beta_Rows) {
        SCOPED_TRACE("a = " + testing::Digits(row.a) + ", b = " + testing::Digits(row.b));
        BetaI(7.25L, 1.5L, 0.125L);
        const Real fresh = BetaI(row.a, row.b, row.x);
        EXPECT_EQ(BetaI(row.a, row.b, row.x), fresh);
        BetaI(row.a, row.b, 0.0625L);
        EXPECT_EQ(BetaI(row.a, row.b, row.x), fresh);
        BetaI(7.25L, 1.5L, row.x);
        EXPECT_EQ(BetaI(row.a, row.b, row.x), fresh);
    }
}

TEST(IncompleteMemoTest, AFailedCallLeavesNoKey) {
    Reset_Memos();
    // lgm(2e4928) overflows while GammaP stores the shape; ln B overflows while BetaI stores the pair.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(Outcome_Of([] { return GammaP(2e4928L, 1.0L); }), Outcome::Arithmetic_Failure);
        EXPECT_EQ(Outcome_Of([] { return GammaP(0.0L, 1.0L); }), Outcome::Illegal_Argument);
        EXPECT_EQ(Outcome_Of([] { return BetaI(2e4928L, 1.0L, 0.5L); }), Outcome::Arithmetic_Failure);
        EXPECT_EQ(Outcome_Of([] { return BetaI(0.5L, -0.5L, 0.3L); }), Outcome::Illegal_Argument);
    }
    // The x halves of the memos are still sound after those failures.
    const Gamma_Row& g = Gamma_Rows[0];
    const Beta_Row& b = Beta_Rows[0];
    EXPECT_TRUE(Near_Abs(GammaP(g.a, g.x), g.want, Tolerance(g)));
    EXPECT_TRUE(Near_Abs(BetaI(b.a, b.b, b.x), b.want, Tolerance(b)));
}

}  // namespace
}  // namespace tallix
