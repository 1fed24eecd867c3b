// The distribution functions against independent reference values, their domain errors, the values
// at the ends of their domains, and the memos of fstu and fsne.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/exceptions.h"
#include "real_expect.h"
#include "mathlib/constants.h"
#include "mathlib/distributions.h"
#include "mathlib/fp_faults.h"
#include "mathlib/memos.h"

namespace tallix {
namespace {

using testing::Close;
using testing::Digits;

using Fn2 = Real (*)(Real, Real);
using Fn3 = Real (*)(Real, Real, Real);

// One two-argument case: the label shown by SCOPED_TRACE, the function, its arguments and the
// reference result.
struct Row2 {
    const char* call;
    Fn2 f;
    Real x, y;
    Real expected;
};

// The same for the three-argument functions.
struct Row3 {
    const char* call;
    Fn3 f;
    Real x, y, z;
    Real expected;
};

// Fault flags and memos are cleared before each test, so no test sees a fault raised or a memo
// filled by an earlier one; the memo tests below count on starting cold.
class DistributionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clear_Fp_Faults();
        Reset_Memos();
    }
};

// Reference values: mpmath 1.3.0 at 60 digits (erf, erfinv, gammainc, betainc, loggamma, binomial;
// inverses by bisection of those to 1e-60), taken at the exact extended values of the arguments
// (each decimal argument rounded to a 64-bit mantissa first).
constexpr Row2 Reference2[] = {
    {"fgam(2.5, 3)", fn::fgam, 2.5L, 3.0L, 0.2565156206996837349047771L},
    {"fgam(0.1, 0.5)", fn::fgam, 0.1L, 0.5L, 1.614342258715361850500190L},
    {"fgam(30, 25.5)", fn::fgam, 30.0L, 25.5L, 0.04689558272202039539932341L},
    {"pgam(2.5, 3)", fn::pgam, 2.5L, 3.0L, 0.4561868841166704820018725L},
    {"pgam(10, 2.5)", fn::pgam, 10.0L, 2.5L, 0.9987502694369686245881489L},
    {"pgam(0.5, 0.2)", fn::pgam, 0.5L, 0.2L, 0.8787748330362044017198327L},
    {"pgam(95, 100)", fn::pgam, 95.0L, 100.0L, 0.3173568111697999998802068L},
    {"qgam(4, 2)", fn::qgam, 4.0L, 2.0L, 0.09157819444367090146859011L},
    {"qgam(0.25, 1.5)", fn::qgam, 0.25L, 1.5L, 0.9188914116546758593641153L},
    {"ipgam(0.3, 2)", fn::ipgam, 0.3L, 2.0L, 1.097349210703491649652621L},
    {"ipgam(0.99, 5)", fn::ipgam, 0.99L, 5.0L, 11.60462557947717984039425L},
    {"ipgam(0.01, 0.5)", fn::ipgam, 0.01L, 0.5L, 7.854392895485098874702041e-5L},
    {"ipgam(0.5, 100)", fn::ipgam, 0.5L, 100.0L, 99.66686491931548874369329L},
    {"ipgam(0.75, 0.05)", fn::ipgam, 0.75L, 0.05L, 0.001856735683846250723562812L},
    {"iqgam(0.2, 3)", fn::iqgam, 0.2L, 3.0L, 4.279029860125333559857938L},
    {"fchi(3, 4)", fn::fchi, 3.0L, 4.0L, 0.1673476201113223716999604L},
    {"fchi(0.5, 1)", fn::fchi, 0.5L, 1.0L, 0.4393912894677223970468620L},
    {"pchi(3.5, 1)", fn::pchi, 3.5L, 1.0L, 0.9386311708605978269800110L},
    {"pchi(12, 7)", fn::pchi, 12.0L, 7.0L, 0.8994411314916411576620736L},
    {"qchi(10, 5)", fn::qchi, 10.0L, 5.0L, 0.07523524614651217872207687L},
    {"ipchi(0.05, 10)", fn::ipchi, 0.05L, 10.0L, 3.940299136119060031336555L},
    {"ipchi(0.5, 2)", fn::ipchi, 0.5L, 2.0L, 1.386294361119890618834464L},
    {"iqchi(0.01, 3)", fn::iqchi, 0.01L, 3.0L, 11.34486673014437193135871L},
    {"fstu(0.5, 3)", fn::fstu, 0.5L, 3.0L, 0.3131809110088286198407535L},
    {"fstu(-2, 1)", fn::fstu, -2.0L, 1.0L, 0.06366197723675813430755351L},
    {"fstu(1.3, 2.5)", fn::fstu, 1.3L, 2.5L, 0.1465546185608504937237049L},
    {"astu(2, 5)", fn::astu, 2.0L, 5.0L, 0.8980605211701416437546389L},
    {"astu(0.3, 10)", fn::astu, 0.3L, 10.0L, 0.2296793924342013954270407L},
    {"astu(10, 2)", fn::astu, 10.0L, 2.0L, 0.9901475429766743091532731L},
    {"pstu(1.5, 4)", fn::pstu, 1.5L, 4.0L, 0.8960000000000000000000000L},
    {"pstu(-0.7, 7)", fn::pstu, -0.7L, 7.0L, 0.2532587760977998878114510L},
    {"qstu(2.2, 12)", fn::qstu, 2.2L, 12.0L, 0.02406840672251127037367248L},
    {"iastu(0.95, 10)", fn::iastu, 0.95L, 10.0L, 2.228138851986274748267591L},
    {"iastu(0.3, 4)", fn::iastu, 0.3L, 4.0L, 0.4141632600931062143215965L},
    {"ipstu(0.975, 5)", fn::ipstu, 0.975L, 5.0L, 2.570581835636315515411000L},
    {"ipstu(0.1, 3)", fn::ipstu, 0.1L, 3.0L, -1.637744353696210105445677L},
    {"iqstu(0.05, 20)", fn::iqstu, 0.05L, 20.0L, 1.724718242920787272824686L},
    {"fpoi(3, 2.5)", fn::fpoi, 3.0L, 2.5L, 0.2137630172497364457539809L},
    {"fpoi(0.5, 4)", fn::fpoi, 0.5L, 4.0L, 0.04133397070818410771413788L},
    {"ppoi(3, 2.5)", fn::ppoi, 3.0L, 2.5L, 0.7575761331330659637521084L},
    {"ppoi(10, 15)", fn::ppoi, 10.0L, 15.0L, 0.1184644115290150881536010L},
    {"ppoi(-0.5, 0.8)", fn::ppoi, -0.5L, 0.8L, 0.2059032107320683088665781L},
    {"qpoi(2, 1.5)", fn::qpoi, 2.0L, 1.5L, 0.1911531694619418701168583L},
    {"ippoi(0.5, 4)", fn::ippoi, 0.5L, 4.0L, 3.328380459563287415429517L},
    {"ippoi(0.9, 20)", fn::ippoi, 0.9L, 20.0L, 25.32414411979537191404367L},
    {"ippoi(0.01, 0.3)", fn::ippoi, 0.01L, 0.3L, -0.9889794140640689205247151L},
    {"iqpoi(0.3, 7)", fn::iqpoi, 0.3L, 7.0L, 7.758288319247902490796900L},
};

constexpr Row3 Reference3[] = {
    {"fgau(1.5, 0.5, 2)", fn::fgau, 1.5L, 0.5L, 2.0L, 0.1760326633821497388873402L},
    {"fgau(-3, 0, 1)", fn::fgau, -3.0L, 0.0L, 1.0L, 0.004431848411938007175602353L},
    {"agau(1.96, 0, 1)", fn::agau, 1.96L, 0.0L, 1.0L, 0.9500042097035591317308866L},
    {"agau(0.3, 1, 0.5)", fn::agau, 0.3L, 1.0L, 0.5L, 0.8384866815324579070011293L},
    {"agau(8.5, 0, 1)", fn::agau, 8.5L, 0.0L, 1.0L, 0.9999999999999999810409304L},
    {"pgau(1.2, 0, 1)", fn::pgau, 1.2L, 0.0L, 1.0L, 0.8849303297782917319862013L},
    {"pgau(-2.5, 1, 1.5)", fn::pgau, -2.5L, 1.0L, 1.5L, 0.009815328628645341081357731L},
    {"pgau(-8.75, 0, 1)", fn::pgau, -8.75L, 0.0L, 1.0L, 1.066763737547485800286258e-18L},
    {"qgau(1.2, 0, 1)", fn::qgau, 1.2L, 0.0L, 1.0L, 0.1150696702217082680137987L},
    {"qgau(4, 1, 0.75)", fn::qgau, 4.0L, 1.0L, 0.75L, 3.167124183311992125377076e-5L},
    {"iagau(0.95, 0, 1)", fn::iagau, 0.95L, 0.0L, 1.0L, 1.959963984540054235431840L},
    {"iagau(0.5, 2, 3)", fn::iagau, 0.5L, 2.0L, 3.0L, 4.023469250588245229606681L},
    {"ipgau(0.975, 0, 1)", fn::ipgau, 0.975L, 0.0L, 1.0L, 1.959963984540054235895610L},
    {"ipgau(0.1, 10, 3)", fn::ipgau, 0.1L, 10.0L, 3.0L, 6.155345303366198599127857L},
    {"ipgau(0.3, -1, -2)", fn::ipgau, 0.3L, -1.0L, -2.0L, -2.048801025416081568014213L},
    {"iqgau(0.05, 0, 1)", fn::iqgau, 0.05L, 0.0L, 1.0L, 1.644853626951472714857279L},
    {"fsne(1.5, 3, 7)", fn::fsne, 1.5L, 3.0L, 7.0L, 0.2339761241306171012573755L},
    {"fsne(0.2, 1, 4)", fn::fsne, 0.2L, 1.0L, 4.0L, 0.7422377218911305485179140L},
    {"fsne(2, 2, 5)", fn::fsne, 2.0L, 2.0L, 5.0L, 0.1278045254629509428674653L},
    {"psne(2.5, 4, 10)", fn::psne, 2.5L, 4.0L, 10.0L, 0.8906250000000000000000000L},
    {"psne(0.5, 2, 3)", fn::psne, 0.5L, 2.0L, 3.0L, 0.3504809471616710149272076L},
    {"qsne(3, 5, 8)", fn::qsne, 3.0L, 5.0L, 8.0L, 0.08116820823223676104126335L},
    {"ipsne(0.95, 3, 12)", fn::ipsne, 0.95L, 3.0L, 12.0L, 3.490294819497605710107095L},
    {"ipsne(0.1, 6, 4)", fn::ipsne, 0.1L, 6.0L, 4.0L, 0.3143899883217684460527290L},
    {"iqsne(0.05, 2, 30)", fn::iqsne, 0.05L, 2.0L, 30.0L, 3.315829501013522258995666L},
    {"fbet(0.3, 2, 5)", fn::fbet, 0.3L, 2.0L, 5.0L, 2.160899999999999999944218L},
    {"fbet(0.9, 0.5, 0.5)", fn::fbet, 0.9L, 0.5L, 0.5L, 1.061032953945968905023636L},
    {"pbet(0.3, 2, 5)", fn::pbet, 0.3L, 2.0L, 5.0L, 0.5798250000000000000234285L},
    {"pbet(0.8, 0.5, 3)", fn::pbet, 0.8L, 0.5L, 3.0L, 0.9972863179649062045989460L},
    {"pbet(0.45, 40, 60)", fn::pbet, 0.45L, 40.0L, 60.0L, 0.8462247976813986604982392L},
    {"qbet(0.6, 4, 2)", fn::qbet, 0.6L, 4.0L, 2.0L, 0.6630399999999999999625300L},
    {"ipbet(0.5, 2, 5)", fn::ipbet, 0.5L, 2.0L, 5.0L, 0.2644499832956599623240552L},
    {"ipbet(0.05, 0.5, 0.5)", fn::ipbet, 0.05L, 0.5L, 0.5L, 0.006155829702431136905146387L},
    {"ipbet(0.99, 10, 3)", fn::ipbet, 0.99L, 10.0L, 3.0L, 0.9610178595067524125142821L},
    {"iqbet(0.25, 3, 3)", fn::iqbet, 0.25L, 3.0L, 3.0L, 0.6405638352103529118741482L},
    {"fbin(3, 10, 0.3)", fn::fbin, 3.0L, 10.0L, 0.3L, 0.2668279320000000000000000L},
    {"fbin(2.5, 6, 0.4)", fn::fbin, 2.5L, 6.0L, 0.4L, 0.3153489504622983611454922L},
    {"pbin(3, 10, 0.3)", fn::pbin, 3.0L, 10.0L, 0.3L, 0.6496107183999999999710705L},
    {"pbin(7.5, 12, 0.6)", fn::pbin, 7.5L, 12.0L, 0.6L, 0.6744428386534722835271743L},
    {"pbin(-0.5, 4, 0.2)", fn::pbin, -0.5L, 4.0L, 0.2L, 0.1678506560570748205662995L},
    {"qbin(4, 20, 0.25)", fn::qbin, 4.0L, 20.0L, 0.25L, 0.5851584974698198493570089L},
    {"ipbin(0.5, 10, 0.3)", fn::ipbin, 0.5L, 10.0L, 0.3L, 2.429307955497040542744889L},
    {"ipbin(0.95, 30, 0.1)", fn::ipbin, 0.95L, 30.0L, 0.1L, 5.384268212505939873356187L},
    {"ipbin(0.05, 8, 0.7)", fn::ipbin, 0.05L, 8.0L, 0.7L, 2.896767501254821141663434L},
    {"iqbin(0.2, 15, 0.5)", fn::iqbin, 0.2L, 15.0L, 0.5L, 8.633278797205271777264960L},
};

// Every row runs through Guarded, the wrapper the tests below also use to see Arg_Exception and
// Arithmetic_Failure, and is judged by Close from real_expect.h.
TEST_F(DistributionsTest, AgreeWithReferenceValues) {
    for (const Row2& row : Reference2) {
        SCOPED_TRACE(row.call);
        EXPECT_TRUE(Close(Guarded([&] { return row.f(row.x, row.y); }), row.expected));
    }
    for (const Row3& row : Reference3) {
        SCOPED_TRACE(row.call);
        EXPECT_TRUE(Close(Guarded([&] { return row.f(row.x, row.y, row.z); }), row.expected));
    }
}

TEST_F(DistributionsTest, ChiSquareNinetyFivePercentPoint) {
    // Tabulated as 3.841458820694124, a double-precision figure; the exact point is
    // 3.84145882069412595800 (mpmath), so the table's digits hold up to its last one.
    const Real x = Guarded([] { return fn::ipchi(0.95L, 1.0L); });
    // The first check holds x to the fifteen decimals of the table.
    EXPECT_LT(std::fabs(x - 3.841458820694124L), 3e-15L) << Digits(x);
    // pchi(x, 1) = P(1/2, x/2) is good to Exp_Sum_Tolerance; the root moves by that over the density.
    const Real exact = 3.841'458'820'694'125'958'0L;
    const Real half = exact / 2.0L;
    // The chi-square density with one degree of freedom at x is e^(-x/2)/sqrt(2 pi x), about
    // 0.146/4.91 ≈ 0.0298 here, so an error e in p moves the root by about e/0.0298, some 34 e.
    const Real density = std::exp(-half) / std::sqrt(2.0L * Pi * exact);
    // The tolerance on p comes from Exp_Sum_Tolerance at p = 0.95, given the three terms
    // 1/2·ln(x/2), x/2 and ln Gamma(1/2) of P(1/2, x/2), and 1 as its last argument.
    const Real p_tol = testing::Exp_Sum_Tolerance(0.95L, {0.5L * std::log(half), half, std::lgamma(0.5L)}, 1);
    EXPECT_LT(std::fabs(x - exact), p_tol / density) << Digits(x);
}

TEST_F(DistributionsTest, DomainErrorsAreIllegalArguments) {
    // Each call must end in the Illegal_Argument outcome; after a colon the label names the inner
    // call that refuses the argument, e.g. fgam(1, 0) reaching lgm(0).
    const testing::Call_Row rows[] = {
        {"fgam(-1, 2)", [] { return fn::fgam(-1.0L, 2.0L); }},
        {"fgam(0, 0.5)", [] { return fn::fgam(0.0L, 0.5L); }},
        {"fgam(1, 0): lgm(0)", [] { return fn::fgam(1.0L, 0.0L); }},
        {"pgam(1, -2): lgm(-2)", [] { return fn::pgam(1.0L, -2.0L); }},
        {"pgam(-1, 2): GammaP below 0", [] { return fn::pgam(-1.0L, 2.0L); }},
        {"fchi(-0.1, 3)", [] { return fn::fchi(-0.1L, 3.0L); }},
        {"fchi(0, 1)", [] { return fn::fchi(0.0L, 1.0L); }},
        {"fchi(1, 0): lgm(0)", [] { return fn::fchi(1.0L, 0.0L); }},
        {"pchi(-1, 2)", [] { return fn::pchi(-1.0L, 2.0L); }},
        {"fstu(1, 0): lgm(0)", [] { return fn::fstu(1.0L, 0.0L); }},
        {"fsne(-1, 3, 4)", [] { return fn::fsne(-1.0L, 3.0L, 4.0L); }},
        {"fsne(0, 1, 5)", [] { return fn::fsne(0.0L, 1.0L, 5.0L); }},
        {"psne(-1, 2, 3): BetaI at 3", [] { return fn::psne(-1.0L, 2.0L, 3.0L); }},
        {"fbet(-0.1, 2, 2)", [] { return fn::fbet(-0.1L, 2.0L, 2.0L); }},
        {"fbet(1.1, 2, 2)", [] { return fn::fbet(1.1L, 2.0L, 2.0L); }},
        {"fbet(0, 0.5, 2)", [] { return fn::fbet(0.0L, 0.5L, 2.0L); }},
        {"fbet(1, 2, 0.5)", [] { return fn::fbet(1.0L, 2.0L, 0.5L); }},
        {"pbet(1.5, 2, 2)", [] { return fn::pbet(1.5L, 2.0L, 2.0L); }},
        {"fpoi(-1, 2)", [] { return fn::fpoi(-1.0L, 2.0L); }},
        {"ppoi(-1.5, 2)", [] { return fn::ppoi(-1.5L, 2.0L); }},
        {"fbin(2, 5, 0)", [] { return fn::fbin(2.0L, 5.0L, 0.0L); }},
        {"fbin(2, 5, 1)", [] { return fn::fbin(2.0L, 5.0L, 1.0L); }},
        {"pbin(6, 5, 0.3)", [] { return fn::pbin(6.0L, 5.0L, 0.3L); }},
        {"pbin(-1.5, 5, 0.3)", [] { return fn::pbin(-1.5L, 5.0L, 0.3L); }},
        {"ipgau(0, 0, 1): ipgam(1, 1/2)", [] { return fn::ipgau(0.0L, 0.0L, 1.0L); }},
        {"ipgau(1, 0, 1)", [] { return fn::ipgau(1.0L, 0.0L, 1.0L); }},
        {"ipchi(1, 2)", [] { return fn::ipchi(1.0L, 2.0L); }},
        {"iqgam(0, 2): ipgam(1, 2)", [] { return fn::iqgam(0.0L, 2.0L); }},
        {"ipstu(1.5, 3): ipbet(2, ...)", [] { return fn::ipstu(1.5L, 3.0L); }},
        {"ipsne(-0.5, 2, 3): ipbet(1.5, ...)", [] { return fn::ipsne(-0.5L, 2.0L, 3.0L); }},
    };
    testing::Expect_Outcome(rows, testing::Outcome::Illegal_Argument);
}

TEST_F(DistributionsTest, FloatingPointFaultsAreArithmeticFailures) {
    // These arguments get past the domain checks but fault inside, and the fault must come out as
    // Arithmetic_Failure rather than as an illegal argument: a zero sigma, the logarithm of a mean
    // of 0 or below, and d = 0 in the inverse Student and Snedecor functions.
    const testing::Call_Row rows[] = {
        {"fgau(1, 0, 0): sigma 0", [] { return fn::fgau(1.0L, 0.0L, 0.0L); }},
        {"fpoi(2, 0): ln 0", [] { return fn::fpoi(2.0L, 0.0L); }},
        {"fpoi(2, -1): ln of a negative mean", [] { return fn::fpoi(2.0L, -1.0L); }},
        {"iastu(1, 5): d = 0", [] { return fn::iastu(1.0L, 5.0L); }},
        {"ipsne(1, 3, 4): d = 0", [] { return fn::ipsne(1.0L, 3.0L, 4.0L); }},
    };
    testing::Expect_Outcome(rows, testing::Outcome::Arithmetic_Failure);
}

// Densities at the lower (and, for fbet, upper) end, and the cumulative values fixed by definition.
TEST_F(DistributionsTest, ValuesAtTheEndsOfTheDomain) {
    // Exact values at the ends: a density is 0 at x = 0 when its power of x is positive (fgam with
    // shape 2.5, fchi with 3 degrees, fsne with 3), and finite when that power is 0: fchi(0, 2) =
    // 1/2, fsne(0, 2, 7) = (2/7) × 3.5 = 1, fbet(0, 1, 3) = 3; the cumulative rows are fixed
    // values such as 1/2 at the mean or at 0 for Student.
    const testing::Value_Row rows[] = {
        {"fgam(0, 1)", [] { return fn::fgam(0.0L, 1.0L); }, 1.0L, 0.0L},
        {"fgam(0, 2.5)", [] { return fn::fgam(0.0L, 2.5L); }, 0.0L, 0.0L},
        {"fchi(0, 2)", [] { return fn::fchi(0.0L, 2.0L); }, 0.5L, 0.0L},
        {"fchi(0, 3)", [] { return fn::fchi(0.0L, 3.0L); }, 0.0L, 0.0L},
        {"fsne(0, 2, 7)", [] { return fn::fsne(0.0L, 2.0L, 7.0L); }, 1.0L, 0.0L},
        {"fsne(0, 3, 7)", [] { return fn::fsne(0.0L, 3.0L, 7.0L); }, 0.0L, 0.0L},
        {"fbet(0, 1, 3): the limit 3 of the density", [] { return fn::fbet(0.0L, 1.0L, 3.0L); }, 3.0L, 0.0L},
        {"fbet(1, 4.5, 1): the limit 4.5", [] { return fn::fbet(1.0L, 4.5L, 1.0L); }, 4.5L, 0.0L},
        {"fbet(0, 1, 1)", [] { return fn::fbet(0.0L, 1.0L, 1.0L); }, 1.0L, 0.0L},
        {"fbet(0, 2, 0.5)", [] { return fn::fbet(0.0L, 2.0L, 0.5L); }, 0.0L, 0.0L},
        {"fbet(1, 0.5, 3)", [] { return fn::fbet(1.0L, 0.5L, 3.0L); }, 0.0L, 0.0L},
        {"ppoi(-1, 3)", [] { return fn::ppoi(-1.0L, 3.0L); }, 0.0L, 0.0L},
        {"pbin(-1, 5, 0.3)", [] { return fn::pbin(-1.0L, 5.0L, 0.3L); }, 0.0L, 0.0L},
        {"pbin(5, 5, 0.3)", [] { return fn::pbin(5.0L, 5.0L, 0.3L); }, 1.0L, 0.0L},
        {"pbin(2, 5, 0): BetaI at 0", [] { return fn::pbin(2.0L, 5.0L, 0.0L); }, 1.0L, 0.0L},
        {"pbin(2, 5, 1): BetaI at 1", [] { return fn::pbin(2.0L, 5.0L, 1.0L); }, 0.0L, 0.0L},
        {"pgau(2, 2, 3)", [] { return fn::pgau(2.0L, 2.0L, 3.0L); }, 0.5L, 0.0L},
        {"pstu(0, 4)", [] { return fn::pstu(0.0L, 4.0L); }, 0.5L, 0.0L},
        {"ipgau(0.5, 2, 3)", [] { return fn::ipgau(0.5L, 2.0L, 3.0L); }, 2.0L, 0.0L},
        {"ipstu(0.5, 4)", [] { return fn::ipstu(0.5L, 4.0L); }, 0.0L, 0.0L},
    };
    testing::Expect_Values(rows);
}

// From 9 sigma on the two-sided probability is exactly 1, so pgau is exactly 1 or 0 and qgau, being
// 1 - pgau, exactly 0 or 1.
TEST_F(DistributionsTest, GaussCutOffAtNineSigma) {
    // With mean 1 and sigma 3, 1 ± 27 lies exactly 9 sigma away, at the cut-off itself.
    EXPECT_EQ(fn::agau(1.0L + 27.0L, 1.0L, 3.0L), 1.0L);
    EXPECT_EQ(fn::pgau(1.0L + 27.0L, 1.0L, 3.0L), 1.0L);
    EXPECT_EQ(fn::qgau(1.0L + 27.0L, 1.0L, 3.0L), 0.0L);
    EXPECT_EQ(fn::pgau(1.0L - 27.0L, 1.0L, 3.0L), 0.0L);
    EXPECT_EQ(fn::qgau(1.0L - 27.0L, 1.0L, 3.0L), 1.0L);
}

// Each q is 1 - p and each iq is ip at 1 - p, to the bit.
TEST_F(DistributionsTest, UpperTailsGoThroughTheirTwins) {
    // Each upper tail is compared with EXPECT_EQ, not Close, against 1 - p or against the inverse
    // at 1 - p, so it must give exactly the twin's bits; the twin receives 1.0L - 0.3L rounded in
    // long double, as written in the test.
    struct Row {
        const char* call;
        Real (*upper)();
        Real (*twin)();
    };
    const Row rows[] = {
        {"qgau", [] { return fn::qgau(0.7L, 0.2L, 1.5L); }, [] { return 1.0L - fn::pgau(0.7L, 0.2L, 1.5L); }},
        {"qgam", [] { return fn::qgam(3.0L, 2.5L); }, [] { return 1.0L - fn::pgam(3.0L, 2.5L); }},
        {"qchi", [] { return fn::qchi(3.0L, 4.0L); }, [] { return 1.0L - fn::pchi(3.0L, 4.0L); }},
        {"qstu", [] { return fn::qstu(1.1L, 6.0L); }, [] { return 1.0L - fn::pstu(1.1L, 6.0L); }},
        {"qsne", [] { return fn::qsne(1.1L, 3.0L, 6.0L); }, [] { return 1.0L - fn::psne(1.1L, 3.0L, 6.0L); }},
        {"qbet", [] { return fn::qbet(0.4L, 2.0L, 3.0L); }, [] { return 1.0L - fn::pbet(0.4L, 2.0L, 3.0L); }},
        {"qpoi", [] { return fn::qpoi(2.0L, 3.5L); }, [] { return 1.0L - fn::ppoi(2.0L, 3.5L); }},
        {"qbin", [] { return fn::qbin(3.0L, 9.0L, 0.4L); }, [] { return 1.0L - fn::pbin(3.0L, 9.0L, 0.4L); }},
        {"iqgau", [] { return fn::iqgau(0.3L, 1.0L, 2.0L); }, [] { return fn::ipgau(1.0L - 0.3L, 1.0L, 2.0L); }},
        {"iqgam", [] { return fn::iqgam(0.3L, 2.5L); }, [] { return fn::ipgam(1.0L - 0.3L, 2.5L); }},
        {"iqchi", [] { return fn::iqchi(0.3L, 4.0L); }, [] { return fn::ipchi(1.0L - 0.3L, 4.0L); }},
        {"iqstu", [] { return fn::iqstu(0.3L, 6.0L); }, [] { return fn::ipstu(1.0L - 0.3L, 6.0L); }},
        {"iqsne", [] { return fn::iqsne(0.3L, 3.0L, 6.0L); }, [] { return fn::ipsne(1.0L - 0.3L, 3.0L, 6.0L); }},
        {"iqbet", [] { return fn::iqbet(0.3L, 2.0L, 3.0L); }, [] { return fn::ipbet(1.0L - 0.3L, 2.0L, 3.0L); }},
        {"iqpoi", [] { return fn::iqpoi(0.3L, 3.5L); }, [] { return fn::ippoi(1.0L - 0.3L, 3.5L); }},
        {"iqbin", [] { return fn::iqbin(0.3L, 9.0L, 0.4L); }, [] { return fn::ipbin(1.0L - 0.3L, 9.0L, 0.4L); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        // Both sides run through Guarded; on a mismatch the upper value is printed with all its
        // digits.
        const Real upper = Guarded(row.upper);
        EXPECT_EQ(upper, Guarded(row.twin)) << Digits(upper);
    }
}

// The fstu and fsne memos only save work: a repeated call, and a call after other parameters, give
// the first call's result to the bit.
TEST_F(DistributionsTest, DensityMemosKeepResults) {
    const Real t_first = fn::fstu(0.7L, 2.5L);
    EXPECT_EQ(fn::fstu(0.7L, 2.5L), t_first);
    (void)fn::fstu(0.7L, 9.0L);
    EXPECT_EQ(fn::fstu(0.7L, 2.5L), t_first);
    // With the memo already holding 2.5 degrees, a new x is checked against a reference value, so
    // the warm path is accurate and not only repeatable.
    EXPECT_TRUE(Close(fn::fstu(-1.2L, 2.5L), 0.1632133434476691511837517L));  // mpmath, warm memo

    const Real f_first = fn::fsne(1.3L, 3.0L, 7.0L);
    EXPECT_EQ(fn::fsne(1.3L, 3.0L, 7.0L), f_first);
    (void)fn::fsne(1.3L, 7.0L, 3.0L);
    EXPECT_EQ(fn::fsne(1.3L, 3.0L, 7.0L), f_first);
    // The warm memo for (3, 7) is checked against a reference value at a new x, as for fstu above.
    EXPECT_TRUE(Close(fn::fsne(0.4L, 3.0L, 7.0L), 0.6555047581751857690141575L));  // mpmath, warm memo
}

// A call that fails while building a memo leaves no key: the same call fails again instead of
// reusing what it half computed, and the parameters before it are computed afresh.
TEST_F(DistributionsTest, FailedDensityLeavesNoMemoKey) {
    // Computed while the memo is cold, for comparison once the failures below have passed.
    const Real before = fn::fstu(0.7L, 3.0L);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Zero degrees fail in lgm(0); the second call must fail the same way, so the first left
        // nothing behind that a repeat would reuse.
        EXPECT_THROW(Guarded([] { return fn::fstu(1.0L, 0.0L); }), Arg_Exception);
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Negative degrees get past lgm and fault later in the computation, so a memo begun for
        // -0.5 and left half built is the case tested.
        EXPECT_THROW(Guarded([] { return fn::fstu(0.5L, -0.5L); }), Arithmetic_Failure);  // sqrt(-pi/2)
    }
    // After the failures the memo no longer holds 3 degrees, so this call computes afresh and must
    // give the same bits as before.
    EXPECT_EQ(fn::fstu(0.7L, 3.0L), before);

    const Real before_f = fn::fsne(1.3L, 3.0L, 7.0L);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Zero as the last degrees of freedom fails with Arg_Exception, twice alike, as fstu(1, 0)
        // does.
        EXPECT_THROW(Guarded([] { return fn::fsne(1.0L, 2.0L, 0.0L); }), Arg_Exception);
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Negative degrees in the numerator fault in the power, again after the memo has begun to
        // be built.
        EXPECT_THROW(Guarded([] { return fn::fsne(0.5L, -3.0L, 2.0L); }), Arithmetic_Failure);  // (-1.5)^(-1.5)
    }
    // The earlier parameters are computed again and give the result of the first call to the bit.
    EXPECT_EQ(fn::fsne(1.3L, 3.0L, 7.0L), before_f);
}

}  // namespace
}  // namespace tallix
