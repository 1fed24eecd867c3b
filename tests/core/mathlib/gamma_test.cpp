// The gamma function, its logarithm, beta, binomial coefficients and the factorial, with the
// Chebyshev and Stirling kernels under them.
#include <gtest/gtest.h>

#include <cmath>

#include "mathlib/constants.h"
#include "mathlib/gamma.h"
#include "real_expect.h"

namespace tallix {
namespace {

using testing::Near_Abs;
using testing::Near_Rel;
using testing::Outcome;
using testing::Expect_Values;
using testing::Outcome_Of;
using testing::Value_Row;
using testing::Ulp;

using testing::NaN;

// Tolerances, relative, from how each path is conditioned (see Exp_Relative). Up to 13 the 23-term
// series for Gamma(1+y) is good to about 1.2e-17, and the recurrence's steps round correctly on any
// processor; that path uses no library call.
constexpr Real Series_Tol = 2e-17L;

// The terms Stirling's formula sums into ln Gamma(x): (x - 1/2) ln|x|, x and the constants.
Real Stirling_Size(Real x) { return std::fabs((x - 0.5L) * std::log(std::fabs(x))) + std::fabs(x) + 1.0L; }

// Gamma(y) beyond 13: exp of Stirling's sum and its correction.
Real Stirling_Gamma(Real y) { return testing::Exp_Relative({Stirling_Size(y)}, 1); }

// A quotient of gamma functions by exp(lgm + lgm - lgm), or of three gammas beyond 13.
Real Gamma_Quotient(Real a, Real b, Real c) {
    // Three log-gamma terms enter the exponent, so the bound is 4 u times the summed sizes, plus 2
    // u for exp, plus 3 Log_Gamma_Error. Each size is |(x - 1/2) ln|x|| + |x| + 1, which grows
    // like x ln x, so larger arguments get wider bounds.
    return testing::Exp_Relative({Stirling_Size(a), Stirling_Size(b), Stirling_Size(c)}, 3);
}

// ln Gamma(x) by Stirling's formula (the reflection adds a sine of a few units): the error of the sum
// is absolute, so relative to want.
Real Stirling_Log_Gamma(Real x, Real want) {
    // Worked at x = 100, the size is 99.5 ln 100 + 101, about 559. Then 4 u times that is about
    // 1.2e-16, and adding 2e-17 gives 1.4e-16 absolute. Dividing by want = 359.13 leaves a
    // relative bound near 3.9e-19. The bound divides by want, so a want near zero would make it
    // huge; the rows that use it all have want far from zero.
    return (4.0L * testing::Unit_Roundoff * Stirling_Size(x) + testing::Log_Gamma_Error) / std::fabs(want);
}

// ln |Gamma(x)| as the logarithm of the series' value: its relative error becomes absolute.
Real Series_Log_Gamma(Real want) { return Series_Tol / std::fabs(want) + 2.0L * testing::Unit_Roundoff; }

// Checks ChebyshevSum(table, n, t) against hand sums of the series with its first term halved,
// using c = {2, 3, 5}. The second argument is how many coefficients take part.
TEST(ChebyshevSumTest, ClenshawOnASmallTable) {
    // sum' c_k T_k(t) = c0/2 + c1 t + c2 (2t^2 - 1), by hand.
    constexpr Real table[] = {2.0L, 3.0L, 5.0L};
    // At t = 0.3 the sum is 1 + 0.9 + 5 (0.18 - 1) = 1 + 0.9 - 4.1 = -2.2. Neither 0.3 nor -2.2 is
    // an exact binary value, so a few ulps are allowed instead of equality.
    EXPECT_TRUE(Near_Rel(ChebyshevSum(table, 3, 0.3L), -2.2L, 4 * Ulp));
    // At t = 1, -1 and 0 the polynomials take exact values, so the sums are exact and compared
    // with EXPECT_EQ; here 1 + 3 + 5 = 9.
    EXPECT_EQ(ChebyshevSum(table, 3, 1.0L), 9.0L);    // T_k(1) = 1
    // 1 - 3 + 5 = 3.
    EXPECT_EQ(ChebyshevSum(table, 3, -1.0L), 3.0L);   // T_k(-1) = (-1)^k
    // 1 + 0 - 5 = -4.
    EXPECT_EQ(ChebyshevSum(table, 3, 0.0L), -4.0L);   // T_2(0) = -1
    // With one coefficient only c0/2 = 1 is left, whatever t is.
    EXPECT_EQ(ChebyshevSum(table, 1, 0.7L), 1.0L);    // the first coefficient halved
    // With no coefficients the sum is zero.
    EXPECT_EQ(ChebyshevSum(table, 0, 0.7L), 0.0L);
}

// A reference for an absolute comparison: the argument, the expected value and the allowed error.
struct Abs_Row {
    Real x;
    Real want;
    // A bound on |got - want| itself, not scaled by want.
    Real tol;
};

// ln Gamma(x) - ((x - 1/2) ln x - x + ln sqrt(2 pi)) from mpmath 1.3.0 at 40 digits. The coefficients
// are given to about 16 digits, which bounds the absolute accuracy.
constexpr Abs_Row Stirling_Rows[] = {
    {10.0L, 0.008330563433362871256469319L, 4e-18L},
    {13.5L, 0.006171712263039457647534605L, 2e-17L},
    {20.0L, 0.004166319691996922457462923L, 1e-17L},
    {1e5L, 8.333333333305555555556349e-7L, 1e-20L},
    {4e9L, 2.083333333333333333345325e-11L, 1e-24L},
    {1e10L, 8.33333333333333333401239e-12L, 1e-30L},  // beyond the limit: 1/(12x)
};

// The correction is compared absolutely because its truncated coefficients leave an absolute
// error. The tolerances shrink as the correction does, down to 1e-30 for the row past the limit,
// where the bare 1/(12x) is expected.
TEST(StirlingCorrectionTest, AgainstTheRemainderOfTheSeries) {
    for (const Abs_Row& row : Stirling_Rows) {
        // Labels any failure with the argument printed to 21 significant digits.
        SCOPED_TRACE(testing::Digits(row.x));
        // On failure Near_Abs prints got, want, the error and the allowance, so a miss shows how
        // far off it was.
        EXPECT_TRUE(Near_Abs(StirlingCorrection(row.x), row.want, row.tol));
    }
}

// References from mpmath 1.3.0 at 40 digits (gamma, loggamma, beta, binomial).
const Value_Row Values[] = {
    {"gam(1) is 1", [] { return fn::gam(1.0L); }, 1.0L, 2 * Ulp},
    {"gam(2) is 1", [] { return fn::gam(2.0L); }, 1.0L, 2 * Ulp},
    {"gam(0.5) is sqrt(pi)", [] { return fn::gam(0.5L); }, 1.772453850905516027298167L, Series_Tol},
    {"gam(0.1): one step down", [] { return fn::gam(0.1L); }, 9.513507698668731836292487L, Series_Tol},
    {"gam(1e-10)", [] { return fn::gam(1e-10L); }, 9.999999999422784335197373e+9L, Series_Tol},
    {"gam(3.7)", [] { return fn::gam(3.7L); }, 4.170651783796603165393603L, Series_Tol},
    {"gam(6) is 5!", [] { return fn::gam(6.0L); }, 120.0L, 2 * Ulp},
    {"gam(13): series and twelve steps up", [] { return fn::gam(13.0L); }, 4.790016e+8L, 2 * Ulp},
    {"gam(13.5): Stirling", [] { return fn::gam(13.5L); }, 1.710542068319573215695623e+9L, Stirling_Gamma(13.5L)},
    {"gam(100)", [] { return fn::gam(100.0L); }, 9.332621544394415268169924e+155L, Stirling_Gamma(100.0L)},
    {"gam(1754)", [] { return fn::gam(1754.0L); }, 1.128427531416767420400111e+4927L, Stirling_Gamma(1754.0L)},
    {"gam(1754.4): just inside the limit", [] { return fn::gam(1754.4L); }, 2.239008778446658425312282e+4928L, Stirling_Gamma(1754.4L)},
    {"gam(-0.5)", [] { return fn::gam(-0.5L); }, -3.544907701811032054596335L, Series_Tol},
    {"gam(-2.5) = -8 sqrt(pi) / 15", [] { return fn::gam(-2.5L); }, -0.9453087204829418812256893L, Series_Tol},
    {"gam(-12.9): fourteen steps down", [] { return fn::gam(-12.9L); }, -2.117236215720838353578409e-9L, Series_Tol},
    {"gam(-13.5): still the series", [] { return fn::gam(-13.5L); }, 1.360449247303171048629377e-10L, Series_Tol},
    {"gam(-14.5): reflection", [] { return fn::gam(-14.5L); }, -9.382408602090834818133637e-12L, Stirling_Gamma(14.5L) + 4 * Ulp},
    {"gam(-1000.5)", [] { return fn::gam(-1000.5L); }, -2.46798686733393436083165e-2569L, Stirling_Gamma(1000.5L) + 4 * Ulp},
    {"lgm(0.5)", [] { return fn::lgm(0.5L); }, 0.5723649429247000870717137L, Series_Log_Gamma(0.5723649429247000870717137L)},
    {"lgm(2.5)", [] { return fn::lgm(2.5L); }, 0.2846828704729191596324947L, Series_Log_Gamma(0.2846828704729191596324947L)},
    {"lgm(10): through gam", [] { return fn::lgm(10.0L); }, 12.80182748008146961120772L, Series_Log_Gamma(12.80182748008146961120772L)},
    {"lgm(10.5): Stirling", [] { return fn::lgm(10.5L); }, 13.94062521940376363316124L, Stirling_Log_Gamma(10.5L, 13.94062521940376363316124L)},
    {"lgm(100)", [] { return fn::lgm(100.0L); }, 359.134205369575398776044L, Stirling_Log_Gamma(100.0L, 359.134205369575398776044L)},
    {"lgm(1e6)", [] { return fn::lgm(1e6L); }, 1.281550456914761165997697e+7L, Stirling_Log_Gamma(1e6L, 1.281550456914761165997697e+7L)},
    {"lgm(1e300)", [] { return fn::lgm(1e300L); }, 6.897755278982137052053974e+302L, Stirling_Log_Gamma(1e300L, 6.897755278982137052053974e+302L)},
    {"lgm(1e4000)", [] { return fn::lgm(1e4000L); }, 9.209340371976182736071966e+4003L, Stirling_Log_Gamma(1e4000L, 9.209340371976182736071966e+4003L)},
    {"lgm(-5.5): through gam", [] { return fn::lgm(-5.5L); }, -4.517832174007741354378685L, Series_Log_Gamma(-4.517832174007741354378685L)},
    {"lgm(-10.5): through gam", [] { return fn::lgm(-10.5L); }, -15.14727059071784114610118L, Series_Log_Gamma(-15.14727059071784114610118L)},
    {"lgm(-20.5): reflection", [] { return fn::lgm(-20.5L); }, -42.70719597482576043008219L, Stirling_Log_Gamma(-20.5L, -42.70719597482576043008219L)},
    {"lgm(-100.25)", [] { return fn::lgm(-100.25L); }, -363.4009232278215407065775L, Stirling_Log_Gamma(-100.25L, -363.4009232278215407065775L)},
    {"bet(2,3) is 1/12", [] { return fn::bet(2.0L, 3.0L); }, 0.08333333333333333333333333L, 4 * Ulp},
    {"bet(0.5,0.5) is pi", [] { return fn::bet(0.5L, 0.5L); }, 3.141592653589793238462643L, 2 * Series_Tol},
    {"bet(-0.5,2)", [] { return fn::bet(-0.5L, 2.0L); }, -4.0L, 2 * Series_Tol},
    {"bet(0.3,0.4)", [] { return fn::bet(0.3L, 0.4L); }, 5.112091244457351652284922L, 2 * Series_Tol},
    {"bet(25,25): a sum of 50 takes the gamma path", [] { return fn::bet(25.0L, 25.0L); }, 6.3285828819588934353873e-16L, Gamma_Quotient(25.0L, 25.0L, 50.0L)},
    {"bet(30,30): logarithmic path", [] { return fn::bet(30.0L, 30.0L); }, 5.637077964048245185896816e-19L, Gamma_Quotient(30.0L, 30.0L, 60.0L)},
    {"bet(1.5,60)", [] { return fn::bet(1.5L, 60.0L); }, 0.001895041436309536095587754L, Gamma_Quotient(1.5L, 60.0L, 61.5L)},
    {"com(5,2)", [] { return fn::com(5.0L, 2.0L); }, 10.0L, 4 * Ulp},
    {"com(2.5,1)", [] { return fn::com(2.5L, 1.0L); }, 2.5L, 4 * Ulp},
    {"com(10.5,4.25)", [] { return fn::com(10.5L, 4.25L); }, 292.4925263607331673399148L, 2 * Series_Tol},
    {"com(49,20): n + 1 = 50 takes the gamma path", [] { return fn::com(49.0L, 20.0L); }, 2.8277527346376e+13L, Gamma_Quotient(50.0L, 21.0L, 30.0L)},
    {"com(50,25): logarithmic path", [] { return fn::com(50.0L, 25.0L); }, 1.26410606437752e+14L, Gamma_Quotient(51.0L, 26.0L, 26.0L)},
    {"com(60,30)", [] { return fn::com(60.0L, 30.0L); }, 1.18264581564861424e+17L, Gamma_Quotient(61.0L, 31.0L, 31.0L)},
    {"com(100,3)", [] { return fn::com(100.0L, 3.0L); }, 1.617e+5L, Gamma_Quotient(101.0L, 4.0L, 98.0L)},
    {"com(1700,850): far beyond the range of 1700!", [] { return fn::com(1700.0L, 850.0L); }, 1.090546938095497356079364e+510L, Gamma_Quotient(1701.0L, 851.0L, 851.0L)},
    {"5! by gam(6)", [] { return fn::factorial(5.0L); }, 120.0L, 2 * Ulp},
    {"0.5! is Gamma(1.5)", [] { return fn::factorial(0.5L); }, 0.8862269254527580136490837L, Series_Tol},
    {"0!", [] { return fn::factorial(0.0L); }, 1.0L, 2 * Ulp},
    {"(-0.5)!", [] { return fn::factorial(-0.5L); }, 1.772453850905516027298167L, Series_Tol},
    {"20!", [] { return fn::factorial(20.0L); }, 2.43290200817664e+18L, Stirling_Gamma(21.0L)},
    {"170!", [] { return fn::factorial(170.0L); }, 7.257415615307998967396728e+306L, Stirling_Gamma(171.0L)},
    {"1753!: the largest whole factorial", [] { return fn::factorial(1753.0L); }, 1.128427531416767420400111e+4927L, Stirling_Gamma(1754.0L)},
};

// Each row runs inside Guarded through Outcome_Of. The first row that does not end in a value
// stops the rest of the table by ASSERT_EQ. Otherwise the result is compared relatively: 2 Ulp for
// exact whole results, Series_Tol for rows on the series, and the Stirling bounds for the rest,
// with 4 Ulp more where the reflection's sine enters.
TEST(GammaTest, Values) { Expect_Values(Values); }

// Each call here must be rejected as Illegal_Argument, not give a value or an arithmetic failure.
// The rows cover zero of either sign, negative whole numbers, NaN, and magnitudes past the limits,
// such as 1754.5 against the accepted 1754.4 in Values. The bet, com and factorial rows reach the
// same poles, and their labels name which gamma or log-gamma argument is hit.
const testing::Call_Row Illegal[] = {
    {"gam(0)", [] { return fn::gam(0.0L); }},
    {"gam(-0)", [] { return fn::gam(-0.0L); }},
    {"gam(-1)", [] { return fn::gam(-1.0L); }},
    {"gam(-3)", [] { return fn::gam(-3.0L); }},
    {"gam(-13)", [] { return fn::gam(-13.0L); }},
    {"gam(-14): a rounded pi hides it from the sine", [] { return fn::gam(-14.0L); }},
    {"gam(-1000)", [] { return fn::gam(-1000.0L); }},
    {"gam(1754.5)", [] { return fn::gam(1754.5L); }},
    {"gam(-1754.5)", [] { return fn::gam(-1754.5L); }},
    {"gam(1e10)", [] { return fn::gam(1e10L); }},
    {"gam(NaN)", [] { return fn::gam(NaN); }},
    {"lgm(0)", [] { return fn::lgm(0.0L); }},
    {"lgm(-3)", [] { return fn::lgm(-3.0L); }},
    {"lgm(-10)", [] { return fn::lgm(-10.0L); }},
    {"lgm(-11): the reflection's sine cannot see it", [] { return fn::lgm(-11.0L); }},
    {"lgm(-20)", [] { return fn::lgm(-20.0L); }},
    {"lgm(-1e6)", [] { return fn::lgm(-1e6L); }},
    {"lgm(-1e30): every such value is whole", [] { return fn::lgm(-1e30L); }},
    {"lgm(5.2e4928): beyond the limit", [] { return fn::lgm(5.2e4928L); }},
    {"lgm(-5.2e4928)", [] { return fn::lgm(-5.2e4928L); }},
    {"lgm(NaN)", [] { return fn::lgm(NaN); }},
    {"bet(0,1)", [] { return fn::bet(0.0L, 1.0L); }},
    {"bet(-1,0.5)", [] { return fn::bet(-1.0L, 0.5L); }},
    {"bet(0.5,-0.5): gam(0) below", [] { return fn::bet(0.5L, -0.5L); }},
    {"bet(10.5,-20): gam(-20)", [] { return fn::bet(10.5L, -20.0L); }},
    {"bet(80.5,-20): lgm(-20)", [] { return fn::bet(80.5L, -20.0L); }},
    {"com(3,5): k > n whole is no 0", [] { return fn::com(3.0L, 5.0L); }},
    {"com(2,-1)", [] { return fn::com(2.0L, -1.0L); }},
    {"com(100,120): lgm(-19)", [] { return fn::com(100.0L, 120.0L); }},
    {"(-1)!", [] { return fn::factorial(-1.0L); }},
    {"(-15)!", [] { return fn::factorial(-15.0L); }},
    {"(-20)!", [] { return fn::factorial(-20.0L); }},
    {"1754!: Gamma(1755) is beyond the limit", [] { return fn::factorial(1754.0L); }},
};

// Expect_Outcome runs every row through Outcome_Of and traces its label when the outcome differs.
TEST(GammaTest, IllegalArguments) { testing::Expect_Outcome(Illegal, Outcome::Illegal_Argument); }

// A result too large for Real ends as Arithmetic_Failure. This differs from lgm(5.2e4928) in
// Illegal, which is refused as an illegal argument.
TEST(GammaTest, OverflowIsAnArithmeticFailure) {
    // ln Gamma of 2e4928 is below the rejection limit but beyond the range.
    EXPECT_EQ(Outcome_Of([] { return fn::lgm(2e4928L); }), Outcome::Arithmetic_Failure);
    // Gamma(1e-4940) is 1e4940.
    EXPECT_EQ(Outcome_Of([] { return fn::gam(1e-4940L); }), Outcome::Arithmetic_Failure);
}

}  // namespace
}  // namespace tallix
