// The elementary function rows: values, and exactly the arithmetic failures of their tables.
#include <gtest/gtest.h>

#include "mathlib/constants.h"
#include "mathlib/elementary.h"
#include "real_expect.h"

namespace tallix {
namespace {

using testing::Near_Rel;
using testing::Outcome;
using testing::Expect_Values;
using testing::Outcome_Of;
using testing::Value_Row;
using testing::Exp_Relative;
using testing::Ulp;

// 2^32 written out. In the tables, asinh(-2^32) is labelled as the sum cancelling to 0 and must
// fail, while asinh(-(2^32 - 1)) in Not_Failures must not. The two rows pin that edge from both
// sides.
constexpr Real Two_32 = 4294967296.0L;
// 2^63 written out. tan(Two_63) is listed as a 0/0 failure and tan(Two_63 - 1024) as a call that
// must return a value, so the failing point sits between them. Changing this constant moves both
// rows at once.
constexpr Real Two_63 = 9223372036854775808.0L;

// References from mpmath 1.3.0 at 40 digits, or exact. Degree-mode rows scale as the evaluator does.
// A few units cover a library call on an argument that is exact or a few roundings off where the
// condition number is small; an exponential of a large argument takes Exp_Relative.
const Value_Row Values[] = {
    {"cur(2)", [] { return fn::cur(2.0L); }, 1.259921049894873164767211L, 4 * Ulp},
    {"cur(-8) keeps the sign", [] { return fn::cur(-8.0L); }, -2.0L, 4 * Ulp},
    {"cur(0)", [] { return fn::cur(0.0L); }, 0.0L, 0.0L},
    {"cur(1e-300)", [] { return fn::cur(1e-300L); }, 1.0e-100L, Exp_Relative({-300.0L * Ln10 / 3.0L})},
    {"tan(1)", [] { return fn::tan(1.0L); }, 1.557407724654902230506975L, 4 * Ulp},
    {"tan(-0.5)", [] { return fn::tan(-0.5L); }, -0.5463024898437905132551795L, 4 * Ulp},
    {"tan(45 degrees)", [] { return fn::tan(45.0L * Deg_To_Rad); }, 1.0L, 4 * Ulp},
    {"cot(1)", [] { return fn::cot(1.0L); }, 0.64209261593433070300642L, 4 * Ulp},
    {"cot(3)", [] { return fn::cot(3.0L); }, -7.015252551434533469428551L, 8 * Ulp},
    {"cot(45 degrees)", [] { return fn::cot(45.0L * Deg_To_Rad); }, 1.0L, 4 * Ulp},
    {"cot(90 degrees) is exactly 0", [] { return fn::cot(90.0L * Deg_To_Rad); }, 0.0L, 0.0L},
    {"asin(1) is the constant pi/2", [] { return fn::asin(1.0L); }, Pi_Over_2, 0.0L},
    {"asin(1) in degrees", [] { return fn::asin(1.0L) * Rad_To_Deg; }, 90.0L, Ulp},
    {"asin(-1)", [] { return fn::asin(-1.0L); }, -Pi_Over_2, 0.0L},
    {"asin(0.5)", [] { return fn::asin(0.5L); }, 0.5235987755982988730771072L, 4 * Ulp},
    {"asin(-0.9)", [] { return fn::asin(-0.9L); }, -1.119769514998634186686677L, 4 * Ulp},
    {"acos(0.3)", [] { return fn::acos(0.3L); }, 1.266103672779499111259319L, 4 * Ulp},
    {"acos(-1) is pi", [] { return fn::acos(-1.0L); }, 3.141592653589793238462643L, Ulp},
    {"acos(1)", [] { return fn::acos(1.0L); }, 0.0L, 0.0L},
    {"acot(0)", [] { return fn::acot(0.0L); }, 1.570796326794896619231322L, Ulp},
    {"acot(-1) is 3pi/4: range 0..pi", [] { return fn::acot(-1.0L); }, 2.356194490192344928846983L, Ulp},
    {"acot(2)", [] { return fn::acot(2.0L); }, 0.4636476090008061162142562L, 4 * Ulp},
    {"log(2)", [] { return fn::log(2.0L); }, 0.3010299956639811952137389L, 4 * Ulp},
    {"log(1e-300)", [] { return fn::log(1e-300L); }, -300.0L, 4 * Ulp},
    {"ten(0.5)", [] { return fn::ten(0.5L); }, 3.162277660168379331998894L, 4 * Ulp},
    {"ten(-3)", [] { return fn::ten(-3.0L); }, 0.001L, 8 * Ulp},
    {"ten(4932) still fits", [] { return fn::ten(4932.0L); }, 1.0e+4932L, Exp_Relative({4932.0L * Ln10})},
    {"ten(-10000) underflows to 0 without failing", [] { return fn::ten(-10000.0L); }, 0.0L, 0.0L},
    {"ang(0,0) is pi/2", [] { return fn::ang(0.0L, 0.0L); }, Pi_Over_2, 0.0L},
    {"ang(0,-1)", [] { return fn::ang(0.0L, -1.0L); }, -Pi_Over_2, 0.0L},
    {"ang(-1,0) is pi", [] { return fn::ang(-1.0L, 0.0L); }, Pi, 0.0L},
    {"ang(-1,-1e-6) is just above -pi", [] { return fn::ang(-1.0L, -1e-6L); }, -3.141591653589793238795977L, 2 * Ulp},
    {"ang(1,1)", [] { return fn::ang(1.0L, 1.0L); }, 0.7853981633974483096156608L, 2 * Ulp},
    {"ang(-2,3)", [] { return fn::ang(-2.0L, 3.0L); }, 2.158798930342464170476933L, 4 * Ulp},
    {"ang(3,-4)", [] { return fn::ang(3.0L, -4.0L); }, -0.9272952180016122324285125L, 4 * Ulp},
    {"ang(1e-4000, 1e-4000) is no overflow", [] { return fn::ang(1e-4000L, 1e-4000L); }, 0.7853981633974483096156608L, 2 * Ulp},
    {"rad(3,4)", [] { return fn::rad(3.0L, 4.0L); }, 5.0L, 0.0L},
    {"rad(1,1)", [] { return fn::rad(1.0L, 1.0L); }, 1.414213562373095048801689L, Ulp},
    {"rad(1e2466,0) still fits", [] { return fn::rad(1e2466L, 0.0L); }, 1e2466L, Ulp},
    {"min(2,2)", [] { return fn::min(2.0L, 2.0L); }, 2.0L, 0.0L},
    {"min(3,-1)", [] { return fn::min(3.0L, -1.0L); }, -1.0L, 0.0L},
    {"max(2,2)", [] { return fn::max(2.0L, 2.0L); }, 2.0L, 0.0L},
    {"max(-3,-1)", [] { return fn::max(-3.0L, -1.0L); }, -1.0L, 0.0L},
    {"avg(1,4)", [] { return fn::avg(1.0L, 4.0L); }, 2.5L, 0.0L},
    {"gav(2,3)", [] { return fn::gav(2.0L, 3.0L); }, 2.449489742783178098197284L, Ulp},
    {"gav(-2,-8): the product is positive", [] { return fn::gav(-2.0L, -8.0L); }, 4.0L, 0.0L},
    {"hav(1,2)", [] { return fn::hav(1.0L, 2.0L); }, 1.333333333333333333333333L, 2 * Ulp},
    {"lb(2,8)", [] { return fn::lb(2.0L, 8.0L); }, 2.5L, 0.0L},
    {"ft(5,6)", [] { return fn::ft(5.0L, 6.0L); }, 5.5L, Ulp},
    {"ft(5,7)", [] { return fn::ft(5.0L, 7.0L); }, 5.583333333333333333333333L, Ulp},
    {"hrs(1,30,36)", [] { return fn::hrs(1.0L, 30.0L, 36.0L); }, 1.51L, 2 * Ulp},
    {"sinh(1)", [] { return fn::sinh(1.0L); }, 1.175201193643801456882382L, 4 * Ulp},
    {"sinh(-2.5)", [] { return fn::sinh(-2.5L); }, -6.050204481039787321450324L, 4 * Ulp},
    {"sinh(11356) still fits", [] { return fn::sinh(11356.0L); }, 3.524572899992831219230984e+4931L, Exp_Relative({11356.0L})},
    {"cosh(1)", [] { return fn::cosh(1.0L); }, 1.543080634815243778477906L, 4 * Ulp},
    {"cosh(-11356) still fits", [] { return fn::cosh(-11356.0L); }, 3.524572899992831219230984e+4931L, Exp_Relative({11356.0L})},
    {"tanh(0.5)", [] { return fn::tanh(0.5L); }, 0.4621171572600097585023185L, 4 * Ulp},
    {"coth(2)", [] { return fn::coth(2.0L); }, 1.03731472072754809587781L, 4 * Ulp},
    {"asinh(1)", [] { return fn::asinh(1.0L); }, 0.8813735870195430252326093L, 4 * Ulp},
    {"acosh(1)", [] { return fn::acosh(1.0L); }, 0.0L, 0.0L},
    {"acosh(2)", [] { return fn::acosh(2.0L); }, 1.316957896924816708625046L, 4 * Ulp},
    {"atanh(0.5)", [] { return fn::atanh(0.5L); }, 0.5493061443340548456976226L, 4 * Ulp},
    {"acoth(2)", [] { return fn::acoth(2.0L); }, 0.5493061443340548456976226L, 4 * Ulp},
    {"acoth(-3)", [] { return fn::acoth(-3.0L); }, -0.3465735902799726547086161L, 4 * Ulp},
    {"lgb(8)", [] { return fn::lgb(8.0L); }, 3.0L, 2 * Ulp},
    {"lgb(10)", [] { return fn::lgb(10.0L); }, 3.321928094887362347870319L, 4 * Ulp},
    {"two(0.5)", [] { return fn::two(0.5L); }, 1.414213562373095048801689L, 4 * Ulp},
    {"two(-16000)", [] { return fn::two(-16000.0L); }, 3.311840221945501571394728e-4817L, Exp_Relative({16000.0L * Ln2})},
    {"mxa(-3,2): larger magnitude", [] { return fn::mxa(-3.0L, 2.0L); }, -3.0L, 0.0L},
    {"mxa(2,-2): y on a tie", [] { return fn::mxa(2.0L, -2.0L); }, -2.0L, 0.0L},
    {"rou(7,2): 3.5 rounds to 4", [] { return fn::rou(7.0L, 2.0L); }, 8.0L, 0.0L},
    {"rou(5,2): 2.5 rounds to even 2", [] { return fn::rou(5.0L, 2.0L); }, 4.0L, 0.0L},
    {"rou(-7.3,0.5)", [] { return fn::rou(-7.3L, 0.5L); }, -7.5L, 0.0L},
    {"mod(-7,3) takes the sign of y", [] { return fn::mod(-7.0L, 3.0L); }, 2.0L, 0.0L},
    {"mod(7,-3)", [] { return fn::mod(7.0L, -3.0L); }, -2.0L, 0.0L},
    {"mod(7.5,2)", [] { return fn::mod(7.5L, 2.0L); }, 1.5L, 0.0L},
};

// Each row of Values gives a label, a call, a reference and a tolerance. A tolerance of 0 asks for
// the exact value, as in asin(1) against Pi_Over_2 or rou(5,2) giving 4. The Exp_Relative rows
// scale the allowance by the size of the exponent's argument. For example, ten(4932) passes 4932 *
// Ln10, because a fixed few Ulp would be too tight there.
TEST(ElementaryTest, Values) { Expect_Values(Values); }

// Every "fails when" of the two function tables, with the boundary just inside where it is sharp.
const testing::Call_Row Failures[] = {
    {"tan(90 degrees): the snapped cosine is 0", [] { return fn::tan(90.0L * Deg_To_Rad); }},
    {"tan(pi/2)", [] { return fn::tan(Pi_Over_2); }},
    {"tan(-pi/2)", [] { return fn::tan(-Pi_Over_2); }},
    {"tan(2^63): 0/0", [] { return fn::tan(Two_63); }},
    {"tan(-1e30): 0/0", [] { return fn::tan(-1e30L); }},
    {"cot(0)", [] { return fn::cot(0.0L); }},
    {"cot(1e-30): pi/2 - x is pi/2", [] { return fn::cot(1e-30L); }},
    {"asin(1.0000001)", [] { return fn::asin(1.0000001L); }},
    {"asin(-2)", [] { return fn::asin(-2.0L); }},
    {"acos(1.0000001)", [] { return fn::acos(1.0000001L); }},
    {"acos(-1.5)", [] { return fn::acos(-1.5L); }},
    {"log(0)", [] { return fn::log(0.0L); }},
    {"log(-1)", [] { return fn::log(-1.0L); }},
    {"ten(4933)", [] { return fn::ten(4933.0L); }},
    {"ang(1e-4000, 1e4000): y/x overflows", [] { return fn::ang(1e-4000L, 1e4000L); }},
    {"rad(1e2467, 0): the square overflows", [] { return fn::rad(1e2467L, 0.0L); }},
    {"rad(1e2466, 1e2466): the sum overflows", [] { return fn::rad(1e2466L, 1e2466L); }},
    {"avg(1e4932, 1e4932): the sum overflows", [] { return fn::avg(1e4932L, 1e4932L); }},
    {"gav(-2, 8): negative product", [] { return fn::gav(-2.0L, 8.0L); }},
    {"gav(1e3000, 1e3000): the product overflows", [] { return fn::gav(1e3000L, 1e3000L); }},
    {"hav(0, 1)", [] { return fn::hav(0.0L, 1.0L); }},
    {"hav(1, 0)", [] { return fn::hav(1.0L, 0.0L); }},
    {"hav(1, -1)", [] { return fn::hav(1.0L, -1.0L); }},
    {"sinh(11357)", [] { return fn::sinh(11357.0L); }},
    {"sinh(-11357): 1/e overflows", [] { return fn::sinh(-11357.0L); }},
    {"cosh(11357)", [] { return fn::cosh(11357.0L); }},
    {"cosh(-11357)", [] { return fn::cosh(-11357.0L); }},
    {"tanh(11357)", [] { return fn::tanh(11357.0L); }},
    {"tanh(-11357)", [] { return fn::tanh(-11357.0L); }},
    {"coth(0)", [] { return fn::coth(0.0L); }},
    {"coth(11357)", [] { return fn::coth(11357.0L); }},
    {"asinh(1e2467): the square overflows", [] { return fn::asinh(1e2467L); }},
    {"asinh(-2^32): the sum cancels to 0", [] { return fn::asinh(-Two_32); }},
    {"asinh(-1e10)", [] { return fn::asinh(-1e10L); }},
    {"acosh(0.5)", [] { return fn::acosh(0.5L); }},
    {"acosh(-2)", [] { return fn::acosh(-2.0L); }},
    {"acosh(1e2467)", [] { return fn::acosh(1e2467L); }},
    {"atanh(1)", [] { return fn::atanh(1.0L); }},
    {"atanh(-1)", [] { return fn::atanh(-1.0L); }},
    {"atanh(1.5)", [] { return fn::atanh(1.5L); }},
    {"acoth(1)", [] { return fn::acoth(1.0L); }},
    {"acoth(-1)", [] { return fn::acoth(-1.0L); }},
    {"acoth(0.5)", [] { return fn::acoth(0.5L); }},
    {"acoth(0)", [] { return fn::acoth(0.0L); }},
    {"lgb(0)", [] { return fn::lgb(0.0L); }},
    {"lgb(-8)", [] { return fn::lgb(-8.0L); }},
    {"two(16384)", [] { return fn::two(16384.0L); }},
    {"rou(1, 0)", [] { return fn::rou(1.0L, 0.0L); }},
    {"rou(0, 0)", [] { return fn::rou(0.0L, 0.0L); }},
    {"rou(1e10, 1): beyond the 32-bit range", [] { return fn::rou(1e10L, 1.0L); }},
    {"rou(-2147483649, 1)", [] { return fn::rou(-2147483649.0L, 1.0L); }},
    {"mod(1, 0)", [] { return fn::mod(1.0L, 0.0L); }},
    {"mod(0, 0)", [] { return fn::mod(0.0L, 0.0L); }},
};

// Every row in Failures must end in Outcome::Arithmetic_Failure rather than in a value or another
// error. Several rows have a partner on the good side elsewhere. ten(4933) fails while ten(4932)
// fits, and sinh(11357) fails while sinh(11356) fits. rou fails at -2147483649 and 1e10 but
// returns a value at -2147483648 and 2147483647, which bounds it to the 32-bit signed range.
// Moving a limit in the library shows up as a row that changes tables.
TEST(ElementaryTest, Failures) { testing::Expect_Outcome(Failures, Outcome::Arithmetic_Failure); }

// The rows that never fail, at the edges of the failing ones.
const testing::Call_Row Not_Failures[] = {
    {"tan just below 2^63", [] { return fn::tan(Two_63 - 1024.0L); }},
    {"asin of the largest value below 1", [] { return fn::asin(1.0L - 0x1p-64L); }},
    {"asinh(-(2^32 - 1))", [] { return fn::asinh(-(Two_32 - 1.0L)); }},
    {"sinh(-11356)", [] { return fn::sinh(-11356.0L); }},
    {"two(16383.9)", [] { return fn::two(16383.9L); }},
    {"rou(2147483647, 1)", [] { return fn::rou(2147483647.0L, 1.0L); }},
    {"rou(-2147483648, 1)", [] { return fn::rou(-2147483648.0L, 1.0L); }},
    {"cur(-1e4000)", [] { return fn::cur(-1e4000L); }},
    {"acot(-1e4000)", [] { return fn::acot(-1e4000L); }},
    {"hrs of large values", [] { return fn::hrs(1e4000L, 1e4000L, 1e4000L); }},
};

// These rows only have to produce Outcome::Value; their numbers are not checked. Each row sits
// next to a failing one. sinh(-11356) is the partner of sinh(-11357), where the label blames 1/e.
// two(16383.9) is just below two(16384). The cur, acot and hrs rows take arguments near 1e4000,
// which must not overflow.
TEST(ElementaryTest, NoFailureAtTheEdges) { testing::Expect_Outcome(Not_Failures, Outcome::Value); }

// ran(s) must equal s times the uniform that NextUniform would draw from the same state. Exact
// equality works only if ran multiplies that single draw by its argument and does nothing else.
TEST(ElementaryTest, RanScalesTheNextUniform) {
    // Fixes the state, so that the draw taken next is known in advance.
    Set_Random_State(12345);
    // Taking u advances the state. It is read here only as the reference value for the call to ran
    // below.
    const Real u = NextUniform();
    // Puts the state back to 12345 so that ran starts where NextUniform did. Without this reset,
    // ran would use the following draw and the equality would fail.
    Set_Random_State(12345);
    // EXPECT_EQ with no tolerance: 10 * u must be reproduced bit for bit, so ran must compute the
    // same product in the same type.
    EXPECT_EQ(fn::ran(10.0L), 10.0L * u);
    // Traced: 12345 * 1366 = 16863270, plus 150889 gives 17014159. 23 * 714025 = 16422575, and
    // 17014159 - 16422575 = 591584. Landing on this value also shows that ran advanced the state
    // by exactly one step from 12345.
    EXPECT_EQ(Random_State(), 591584);  // one draw: (12345 * 1366 + 150889) mod 714025
}

}  // namespace
}  // namespace tallix
