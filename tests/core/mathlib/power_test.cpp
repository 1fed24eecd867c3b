// Sine and cosine with their cut-off, the snapped cosine, the sign and the power operator.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "mathlib/constants.h"
#include "mathlib/elementary.h"
#include "real_expect.h"

namespace tallix {
namespace {

using testing::Near_Rel;
using testing::Outcome;
using testing::Outcome_Of;
using testing::Exp_Relative;
using testing::Ulp;

// 2^63, written out as a decimal literal so that the constant is exact. It is the cut-off from
// which Sine and Cosine give 0.
constexpr Real Two_63 = 9223372036854775808.0L;

// At and beyond 2^63 in magnitude, for either sign and for huge values such as 1e4000, the results
// are exactly 0 rather than a reduced argument's sine or cosine. SnapCos follows the same rule.
TEST(SineCosineTest, ZeroFromTwoToTheSixtyThreeOn) {
    EXPECT_EQ(Sine(Two_63), 0.0L);
    EXPECT_EQ(Sine(-Two_63), 0.0L);
    EXPECT_EQ(Cosine(Two_63), 0.0L);
    EXPECT_EQ(Cosine(1e4000L), 0.0L);
    EXPECT_EQ(SnapCos(-1e30L), 0.0L);
}

// Below the cut-off the argument is fully reduced, so values just under 2^63 and at 2^62 must
// still match the reference to one unit.
TEST(SineCosineTest, FullReductionBelowTheCutOff) {
    // mpmath 1.3.0, 40 digits.
    EXPECT_TRUE(Near_Rel(Sine(1.0L), 0.8414709848078965066525023L, Ulp));
    EXPECT_TRUE(Near_Rel(Cosine(1.0L), 0.5403023058681397174009366L, Ulp));
    EXPECT_TRUE(Near_Rel(Sine(Two_63 - 1024.0L), 0.9891555813908109690851897L, Ulp));
    EXPECT_TRUE(Near_Rel(Sine(4611686018427387904.0L), -0.7029224436192088764153816L, Ulp));  // 2^62
}

// SnapCos gives exactly 0 for right angles, whether given in radians or converted from degrees. It
// gives exactly 1 at 0 and -1 at pi.
TEST(SnapCosTest, RightAnglesAreExactlyZero) {
    EXPECT_EQ(SnapCos(Pi_Over_2), 0.0L);
    EXPECT_EQ(SnapCos(-Pi_Over_2), 0.0L);
    EXPECT_EQ(SnapCos(90.0L * Deg_To_Rad), 0.0L);   // cos 90 in degree mode
    EXPECT_EQ(SnapCos(0.0L), 1.0L);
    EXPECT_EQ(SnapCos(Pi), -1.0L);
    // 1e-19 is above the threshold and stays.
    EXPECT_NE(SnapCos(Pi_Over_2 - 1e-19L), 0.0L);
    // The sine is not snapped: sin 180 degrees is a tiny non-zero number.
    EXPECT_NE(Sine(180.0L * Deg_To_Rad), 0.0L);
    // The sine at 180 degrees keeps its computed value: non-zero, yet below 1e-18 in size.
    EXPECT_LT(std::fabs(Sine(180.0L * Deg_To_Rad)), 1e-18L);
}

// Sign returns -1, 0 or 1. Both zeros give 0, and even a value as small as -1e-4000 gives -1.
TEST(SignTest, ThreeValues) {
    EXPECT_EQ(Sign(2.5L), 1);
    EXPECT_EQ(Sign(-1e-4000L), -1);
    EXPECT_EQ(Sign(0.0L), 0);
    EXPECT_EQ(Sign(-0.0L), 0);
}

// One Power case: the trace label, base x, exponent y, expected value and relative tolerance,
// where 0 asks for the exact value.
struct Power_Row {
    const char* what;
    Real x;
    Real y;
    Real want;
    Real rel;
};

// Values from mpmath 1.3.0 (40 digits) or exact.
const Power_Row Power_Values[] = {
    {"whole exponent by squaring is exact", 2.0L, 10.0L, 1024.0L, 0.0L},
    {"0^0 is 0", 0.0L, 0.0L, 0.0L, 0.0L},
    {"0^-1 is 0, not a failure", 0.0L, -1.0L, 0.0L, 0.0L},
    {"0^2 is 0", 0.0L, 2.0L, 0.0L, 0.0L},
    {"negative base, odd whole exponent", -2.0L, 3.0L, -8.0L, 0.0L},
    {"negative base, even whole exponent", -3.0L, 4.0L, 81.0L, 0.0L},
    {"x^0 is 1", 7.5L, 0.0L, 1.0L, 0.0L},
    {"negative whole exponent", 1.5L, -3.0L, 0.2962962962962962962962963L, 2 * Ulp},
    {"negative power of ten", 10.0L, -5.0L, 1.0e-5L, 2 * Ulp},
    {"exponent truncated: 2^-2147483648 of 1", 1.0L, -2147483648.0L, 1.0L, 0.0L},
    {"-1 to the largest odd exponent", -1.0L, 2147483647.0L, -1.0L, 0.0L},
    {"square root through exp and ln", 2.0L, 0.5L, 1.414213562373095048801689L, Exp_Relative({0.5L * Ln2})},
    {"fourth root", 3.0L, 0.25L, 1.316074012952492460819219L, Exp_Relative({0.25L * 1.0986122886681098L})},  // ln 3
};

// A row that does not end in a value stops the loop through ASSERT_EQ. The others are compared
// relatively, and exactly where rel is 0.
TEST(PowerTest, Values) {
    for (const Power_Row& row : Power_Values) {
        SCOPED_TRACE(row.what);
        Real got = 0.0L;
        ASSERT_EQ(Outcome_Of([&] { return got = Power(row.x, row.y); }), Outcome::Value);
        EXPECT_TRUE(Near_Rel(got, row.want, row.rel));
    }
}

struct Failure_Row {
    const char* what;
    Real x;
    Real y;
};

// Each of these must end as Arithmetic_Failure. That includes ln of zero or of a negative base,
// and whole exponents outside the 32-bit range; none of them counts as an illegal argument.
constexpr Failure_Row Power_Failures[] = {
    {"0^0.5: ln 0", 0.0L, 0.5L},
    {"(-8)^(1/3): ln of a negative number", -8.0L, 1.0L / 3.0L},
    {"exponent beyond the 32-bit range", 2.0L, 3000000000.0L},
    {"exponent just past 2^31 - 1", 1.0L, 2147483648.0L},
    {"exponent below -2^31", 1.0L, -2147483649.0L},
    {"2^-20000: the positive power overflows before the reciprocal", 2.0L, -20000.0L},
    {"the last squaring overflows although x^1 fits", 1e3000L, 1.0L},
    {"the result overflows", 10.0L, 5000.0L},
    {"non-whole exponent overflows", 10.0L, 4932.5L},
};

TEST(PowerTest, Failures) {
    for (const Failure_Row& row : Power_Failures) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Outcome_Of([&] { return Power(row.x, row.y); }), Outcome::Arithmetic_Failure);
    }
}

TEST(IntPowerTest, SquaresAfterEveryBit) {
    // x^2 with x = 1e2000: r = 1e4000 fits, but x is squared once more, to 1e8000.
    EXPECT_EQ(Outcome_Of([] { return IntPower(1e2000L, 2); }), Outcome::Arithmetic_Failure);
    // With exponent 1 the single squaring gives 1e4000, which fits, so the call ends in a value.
    EXPECT_EQ(Outcome_Of([] { return IntPower(1e2000L, 1); }), Outcome::Value);
    // 0 raised to the most negative 32-bit exponent is 0, just as 0^-1 is in Power_Values.
    EXPECT_EQ(IntPower(0.0L, std::numeric_limits<std::int32_t>::min()), 0.0L);
    EXPECT_EQ(IntPower(2.0L, 62), 4611686018427387904.0L);
    // (-0.5)^3 = -0.125, and its reciprocal -8 is exact.
    EXPECT_EQ(IntPower(-0.5L, -3), -8.0L);
}

}  // namespace
}  // namespace tallix
