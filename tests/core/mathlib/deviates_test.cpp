// Normal and Poisson deviates: the spare of the polar method, the sample moments, the edges of rpoi.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "mathlib/elementary.h"
#include "mathlib/gamma.h"
#include "mathlib/memos.h"
#include "real_expect.h"

namespace tallix {
namespace {

using testing::Near_Rel;
using testing::Outcome;
using testing::Outcome_Of;

// The generator's state before the draw that gives u = 1/2 exactly: (85353 * 1366 + 150889) mod 714025
// is 357012, and (357012 + 0.5) / 714025 = 1/2.
constexpr std::int32_t State_Before_Half = 85353;

TEST(RgauTest, ThePolarMethodInPairs) {
    Reset_Memos();  // no spare left from an earlier test
    Set_Random_State(4242);
    const Real z = fn::rgau(0.0L, 1.0L);
    EXPECT_EQ(Random_State(), 330265);  // the first pair of uniforms lies inside the unit circle
    const Real w = fn::rgau(10.0L, 2.0L);
    EXPECT_EQ(Random_State(), 330265);  // the spare: no uniform drawn

    // References: the polar method on the exact uniforms (s + 1/2) / 714025 of the generator, by
    // mpmath at 40 digits: v1 = -0.34663, v2 = -0.074919, r = 0.12576. z = v2 f and the spare
    // v1 f (with the second call's m and s), f = sqrt(-2 ln r / r). v = 2u - 1 magnifies the rounding
    // of u by 1/|v|, and ln r its own by 1/|ln r|: 1/|v1| + 1/|v2| + 1/|ln r| is 16.7 here.
    constexpr Real Tolerance = 4 * testing::Unit_Roundoff * 17 + 8 * testing::Unit_Roundoff;
    EXPECT_TRUE(Near_Rel(z, -0.4301923872664820529976786L, Tolerance));
    EXPECT_TRUE(Near_Rel(w, 6.019236690723115075296989L, Tolerance));

    fn::rgau(0.0L, 1.0L);
    const std::int32_t after_second_pair = Random_State();
    EXPECT_NE(after_second_pair, 330265);  // the third call draws again, and keeps a spare
    Reset_Memos();
    fn::rgau(0.0L, 1.0L);
    EXPECT_NE(Random_State(), after_second_pair);  // forgotten: a new pair is drawn
}

TEST(RgauTest, SampleMoments) {
    Set_Random_State(777);
    constexpr int n = 20000;
    Real sum = 0.0L;
    Real sum_sq = 0.0L;
    for (int i = 0; i < n; ++i) {
        const Real x = fn::rgau(3.0L, 2.0L);
        sum += x;
        sum_sq += x * x;
    }
    const Real mean = sum / n;
    const Real sd = std::sqrt(sum_sq / n - mean * mean);
    // Standard errors: 2 / sqrt(n) = 0.014 for the mean, about 0.01 for sd.
    EXPECT_TRUE(Near_Rel(mean, 3.0L, 0.03L));
    EXPECT_TRUE(Near_Rel(sd, 2.0L, 0.03L));
}

TEST(RpoiTest, NonPositiveMeansGiveZeroAfterOneDraw) {
    for (Real m : {0.0L, -4.0L, -1e5L, -testing::Inf}) {
        SCOPED_TRACE(testing::Digits(m));
        Set_Random_State(100);
        Real k = -1.0L;
        ASSERT_EQ(Outcome_Of([&] { return k = fn::rpoi(m); }), Outcome::Value);
        EXPECT_EQ(k, 0.0L);
        Set_Random_State(100);
        NextUniform();
        const std::int32_t after_one = Random_State();
        Set_Random_State(100);
        fn::rpoi(m);
        EXPECT_EQ(Random_State(), after_one);
    }
}

struct Moment_Row {
    Real m;
    const char* method;
};

constexpr Moment_Row Moment_Rows[] = {
    {3.0L, "product"},
    {12.0L, "product, at the limit"},
    {12.5L, "rejection, just past the limit"},
    {50.0L, "rejection"},
    {1e6L, "rejection, large mean"},
};

TEST(RpoiTest, WholeDeviatesWithMeanAndVarianceM) {
    for (const Moment_Row& row : Moment_Rows) {
        SCOPED_TRACE(row.method);
        Set_Random_State(2024);
        constexpr int n = 20000;
        Real sum = 0.0L;
        Real sum_sq = 0.0L;
        for (int i = 0; i < n; ++i) {
            const Real k = fn::rpoi(row.m);
            ASSERT_EQ(k, std::floor(k));
            ASSERT_GE(k, 0.0L);
            sum += k;
            sum_sq += k * k;
        }
        const Real mean = sum / n;
        const Real var = sum_sq / n - mean * mean;
        // Standard error of the mean: sqrt(m / n), under 1% of m for these means.
        EXPECT_TRUE(Near_Rel(mean, row.m, 0.03L));
        EXPECT_TRUE(Near_Rel(var, row.m, 0.1L));
    }
}

TEST(RpoiTest, TheMemoDoesNotChangeTheDeviates) {
    Set_Random_State(31337);
    const Real first = fn::rpoi(30.0L);    // new mean
    Set_Random_State(31337);
    EXPECT_EQ(fn::rpoi(30.0L), first);     // remembered
    fn::rpoi(7.0L);                        // the product method takes the memo
    Set_Random_State(31337);
    EXPECT_EQ(fn::rpoi(30.0L), first);
}

TEST(RpoiTest, HalfAsUniformDoesNotBreakTheLorentzian) {
    // tan(pi/2) fails on the snapped cosine; rpoi draws again instead.
    Set_Random_State(State_Before_Half);
    ASSERT_EQ(NextUniform(), 0.5L);
    Set_Random_State(State_Before_Half);
    Real k = -1.0L;
    ASSERT_EQ(Outcome_Of([&] { return k = fn::rpoi(20.0L); }), Outcome::Value);
    EXPECT_EQ(k, std::floor(k));
}

TEST(RpoiTest, ArgumentsThatCouldSpin) {
    EXPECT_EQ(Outcome_Of([] { return fn::rpoi(testing::NaN); }),
              Outcome::Illegal_Argument);
    EXPECT_EQ(Outcome_Of([] { return fn::rpoi(testing::Inf); }),
              Outcome::Illegal_Argument);
    // ln m and lgm(m + 1) lose all digits of their difference here: the comparison either always
    // accepts or never does. Either way the call ends.
    for (Real m : {1e30L, 1e300L}) {
        SCOPED_TRACE(testing::Digits(m));
        const Outcome o = Outcome_Of([&] { return fn::rpoi(m); });
        EXPECT_TRUE(o == Outcome::Value || o == Outcome::Accuracy_Not_Reached) << testing::Outcome_Name(o);
    }
}

}  // namespace
}  // namespace tallix
