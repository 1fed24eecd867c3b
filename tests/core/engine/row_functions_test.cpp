// The binding of function rows to their routines: every row through the whole engine, in both angle
// modes where the calculator enables it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "engine/row_functions.h"
#include "engine/symbol_rows.h"
#include "engine/symbols.h"
#include "mathlib/elementary.h"
#include "numbers/result_format.h"

namespace tallix {
namespace {

// Each test gets a fresh Line_Store with the symbols narrowed to the extended set; the narrowing
// is global, so TearDown rebuilds the table for later suites.
class RowFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Restrict_Symbols(Extended_Symbols());
        Init_Number_Text();
        // A new store per test, so the angle mode and line contents of one test never reach the
        // next.
        store = std::make_unique<Line_Store>();
    }
    // Rebuilding the table undoes the extended restriction made in SetUp.
    void TearDown() override { Init_Symbol_Table(); }

    // Sets the angle mode, writes the input over the current line and evaluates it with the target
    // T; every call reuses that line, so each case's text replaces the last.
    Real Evaluate(const std::string& input, bool degrees) {
        store->Set_Degrees(degrees);
        Expression_Line& line = store->Current_Line();
        Set_Input(line, input, static_cast<std::uint16_t>(input.size()));
        return store->Evaluate(Sym_T);
    }

    std::unique_ptr<Line_Store> store;
};

// Twelve significant digits: every reference below lies at least 3e-15 (relative) from a rounding
// boundary there, more than any row's error on any processor, and a wrong routine or angle rule
// changes the leading digits.
std::string Shown(Real v) { return std::string(FormatResult(FormatExponential, Result_Width, 12, v).view()); }

// The row's name: the input up to its first space or parenthesis.
std::string_view Row_Name(std::string_view input) { return input.substr(0, input.find_first_of(" (")); }

// A row in the enabled set, checked in both angle modes; rows that take no angle give the same
// reference twice.
struct Enabled_Case {
    const char* input;
    Real radians;  // the value in radian mode
    Real degrees;  // the value in degree mode
};

// mpmath 1.3.0 at 50 digits, at the extended values of the arguments.
constexpr Enabled_Case Enabled_Cases[] = {
    {"sqr 2", 1.414213562373095048801689L, 1.414213562373095048801689L},
    {"sq 1.5", 2.25L, 2.25L},
    {"cur 10", 2.154434690031883721759294L, 2.154434690031883721759294L},
    {"cu 1.5", 3.375L, 3.375L},
    {"abs(-2.5)", 2.5L, 2.5L},
    {"int(-2.7)", -2.0L, -2.0L},
    {"fra(-2.75)", -0.75L, -0.75L},
    {"sgn(-3)", -1.0L, -1.0L},
    {"sin 30", -0.9880316240928617899877489L, 0.5L},
    {"cos 60", -0.9524129804151562926938166L, 0.5L},
    {"tan 40", -1.117214930923895968159241L, 0.8390996311772800117631273L},
    {"cot 45", 0.6173696237835550496959889L, 1.0L},
    {"asin 0.5", 0.5235987755982988730771072L, 30.0L},
    {"acos 0.5", 1.047197551196597746154214L, 60.0L},
    {"atan 2", 1.107148717794090503017065L, 63.43494882292201064842781L},
    {"acot 1", 0.7853981633974483096156608L, 45.0L},
    {"ln 10", 2.302585092994045684017991L, 2.302585092994045684017991L},
    {"exp 1.5", 4.481689070338064822602055L, 4.481689070338064822602055L},
    {"log 2", 0.3010299956639811952137389L, 0.3010299956639811952137389L},
    {"ten 0.5", 3.162277660168379331998894L, 3.162277660168379331998894L},
    {"ang(-2,3)", 2.158798930342464170476933L, 123.6900675259797869135255L},
    {"rad(3,4)", 5.0L, 5.0L},
    {"min(2,3)", 2.0L, 2.0L},
    {"max(2,3)", 3.0L, 3.0L},
    {"avg(2,3)", 2.5L, 2.5L},
    {"gav(2,8)", 4.0L, 4.0L},
    {"hav(1,2)", 1.333333333333333333333333L, 1.333333333333333333333333L},
    {"lb(2,8)", 2.5L, 2.5L},
    {"ft(5,6)", 5.5L, 5.5L},
    {"hrs(1,30,36)", 1.51L, 1.51L},
};

// A row outside the enabled set, checked once in radian mode.
struct Extended_Case {
    const char* input;
    Real want;
};

// mpmath 1.3.0 at 50 digits; the distribution rows' values are the distribution tests' references
// (mpmath at 60 digits).
constexpr Extended_Case Extended_Cases[] = {
    {"rcp 4", 0.25L},
    {"sinh 1.5", 2.129279455094817496834387L},
    {"cosh 1.5", 2.352409615243247325767668L},
    {"tanh 0.5", 0.4621171572600097585023185L},
    {"coth 2", 1.03731472072754809587781L},
    {"asinh 1.5", 1.194763217287109304111931L},
    {"acosh 2.5", 1.566799236972411078664057L},
    {"atanh 0.3", 0.3095196042031117154859817L},
    {"acoth 3", 0.3465735902799726547086161L},
    {"lgb 10", 3.321928094887362347870319L},
    {"two 0.5", 1.414213562373095048801689L},
    {"gam 4.5", 11.63172839656744892914422L},
    {"lgm 20.5", 40.83150097453079810977609L},
    {"bet(2.5,3.5)", 0.0368155389092553895132341L},
    {"com(10,3)", 120.0L},
    {"mxa(-3,2)", -3.0L},
    {"rou(7.36,0.25)", 7.25L},
    {"mod(7,-3)", -2.0L},
    {"fgam(2.5,3)", 0.2565156206996837349047771L},
    {"pgam(2.5,3)", 0.4561868841166704820018725L},
    {"qgam(4,2)", 0.09157819444367090146859011L},
    {"ipgam(0.3,2)", 1.097349210703491649652621L},
    {"iqgam(0.2,3)", 4.279029860125333559857938L},
    {"fchi(3,4)", 0.1673476201113223716999604L},
    {"pchi(3.5,1)", 0.9386311708605978269800110L},
    {"qchi(10,5)", 0.07523524614651217872207687L},
    {"ipchi(0.05,10)", 3.940299136119060031336555L},
    {"iqchi(0.01,3)", 11.34486673014437193135871L},
    {"fstu(0.5,3)", 0.3131809110088286198407535L},
    {"astu(2,5)", 0.8980605211701416437546389L},
    {"pstu(1.5,4)", 0.8960000000000000000000000L},
    {"qstu(2.2,12)", 0.02406840672251127037367248L},
    {"iastu(0.95,10)", 2.228138851986274748267591L},
    {"ipstu(0.975,5)", 2.570581835636315515411000L},
    {"iqstu(0.05,20)", 1.724718242920787272824686L},
    {"fpoi(3,2.5)", 0.2137630172497364457539809L},
    {"ppoi(3,2.5)", 0.7575761331330659637521084L},
    {"qpoi(2,1.5)", 0.1911531694619418701168583L},
    {"ippoi(0.5,4)", 3.328380459563287415429517L},
    {"iqpoi(0.3,7)", 7.758288319247902490796900L},
    {"fgau(1.5,0.5,2)", 0.1760326633821497388873402L},
    {"agau(1.96,0,1)", 0.9500042097035591317308866L},
    {"pgau(1.2,0,1)", 0.8849303297782917319862013L},
    {"qgau(1.2,0,1)", 0.1150696702217082680137987L},
    {"iagau(0.95,0,1)", 1.959963984540054235431840L},
    {"ipgau(0.975,0,1)", 1.959963984540054235895610L},
    {"iqgau(0.05,0,1)", 1.644853626951472714857279L},
    {"fsne(1.5,3,7)", 0.2339761241306171012573755L},
    {"psne(2.5,4,10)", 0.8906250000000000000000000L},
    {"qsne(3,5,8)", 0.08116820823223676104126335L},
    {"ipsne(0.95,3,12)", 3.490294819497605710107095L},
    {"iqsne(0.05,2,30)", 3.315829501013522258995666L},
    {"fbet(0.3,2,5)", 2.160899999999999999944218L},
    {"pbet(0.3,2,5)", 0.5798250000000000000234285L},
    {"qbet(0.6,4,2)", 0.6630399999999999999625300L},
    {"ipbet(0.5,2,5)", 0.2644499832956599623240552L},
    {"iqbet(0.25,3,3)", 0.6405638352103529118741482L},
    {"fbin(3,10,0.3)", 0.2668279320000000000000000L},
    {"pbin(3,10,0.3)", 0.6496107183999999999710705L},
    {"qbin(4,20,0.25)", 0.5851584974698198493570089L},
    {"ipbin(0.5,10,0.3)", 2.429307955497040542744889L},
    {"iqbin(0.2,15,0.5)", 8.633278797205271777264960L},
};

TEST_F(RowFunctionsTest, EveryEnabledRowInBothAngleModes) {
    for (const Enabled_Case& c : Enabled_Cases) {
        SCOPED_TRACE(c.input);
        // "sin 30" must show -0.988… in radian mode and 0.5 in degree mode, so a routine that
        // ignores the mode fails one of the two lines.
        EXPECT_EQ(Shown(Evaluate(c.input, false)), Shown(c.radians)) << "radians";
        EXPECT_EQ(Shown(Evaluate(c.input, true)), Shown(c.degrees)) << "degrees";
    }
}

TEST_F(RowFunctionsTest, EveryExtendedRowOnce) {
    for (const Extended_Case& c : Extended_Cases) {
        SCOPED_TRACE(c.input);
        // Degree mode is never set here, so these rows are checked only in radians.
        EXPECT_EQ(Shown(Evaluate(c.input, false)), Shown(c.want));
    }
}

// The random rows have no reference outside the generator: ran scales the next uniform number of
// the same state, a spread of 0 gives the mean, and a mean of 0 gives 0.
TEST_F(RowFunctionsTest, RandomRows) {
    // Seeding the same state twice makes "ran 2" consume the very uniform number u drawn here.
    Set_Random_State(12345);
    const Real u = NextUniform();
    Set_Random_State(12345);
    // Exact equality: ran scales that draw by 2 with no other step.
    EXPECT_EQ(Evaluate("ran 2", false), 2.0L * u);
    // With spread 0 the draw is exactly the mean 5.
    EXPECT_EQ(Evaluate("rgau(5,0)", false), 5.0L);
    // A mean of 0 gives exactly 0.
    EXPECT_EQ(Evaluate("rpoi 0", false), 0.0L);
}

// The tables above reach every bound row: the enabled ones among the enabled cases, the rest among
// the extended ones or the random rows.
TEST_F(RowFunctionsTest, TheCasesCoverEveryBinding) {
    // These rows have no entry in either table, so they are matched by name.
    const std::string_view random_rows[] = {"ran", "rgau", "rpoi"};
    for (const Row_Binding& b : Row_Bindings()) {
        SCOPED_TRACE(std::string(b.name));
        // Row_Name cuts at the first space or parenthesis: "hrs(1,30,36)" gives "hrs" and "sin 30"
        // gives "sin".
        const auto named = [&b](const auto& c) { return Row_Name(c.input) == b.name; };
        // An enabled row must sit among the enabled cases, where both angle modes are tried.
        if (EnabledSymbols().has(b.code)) {
            EXPECT_TRUE(std::any_of(std::begin(Enabled_Cases), std::end(Enabled_Cases), named));
        } else {
            EXPECT_TRUE(std::any_of(std::begin(Extended_Cases), std::end(Extended_Cases), named) ||
                        std::find(std::begin(random_rows), std::end(random_rows), b.name) != std::end(random_rows));
        }
    }
}

TEST(RowBindingsTest, EveryEnabledFunctionRowIsBoundToItsOwnName) {
    // Walks the whole function code range, skipping codes the enabled set leaves out.
    for (unsigned c = Sym_First_Function; c <= Sym_Last_Function; ++c) {
        const auto code = static_cast<Symbol_Code>(c);
        if (!EnabledSymbols().has(code)) continue;
        // An enabled function with no binding stops the test here, before b is dereferenced.
        const Row_Binding* b = Row_Binding_Of(code);
        ASSERT_NE(b, nullptr) << Symbol_Table(code).name.view();
        EXPECT_EQ(b->name, Symbol_Table(code).name.view());
        // The binding's code must point back to the row it was found for.
        EXPECT_EQ(b->code, code);
    }
}

TEST(RowBindingsTest, ReservedRowsAndUserSlotsHaveNone) {
    // Every code from that of "x#" through the last user function slot has no binding.
    for (unsigned c = Code_Of("x#"); c <= Sym_Last_User_Function; ++c)
        EXPECT_EQ(Row_Binding_Of(static_cast<Symbol_Code>(c)), nullptr) << c;
    // Operators and variables have none either.
    EXPECT_EQ(Row_Binding_Of(Sym_Add), nullptr);
    EXPECT_EQ(Row_Binding_Of(Sym_A), nullptr);
}

TEST(RowBindingsTest, ExtendedSetAddsTheImplementedRowsOnly) {
    const Symbol_Set extended = Extended_Symbols();
    // Every bound row is in the extended set.
    for (const Row_Binding& b : Row_Bindings()) EXPECT_TRUE(extended.has(b.code)) << b.name;
    const Symbol_Code left_out[] = {59, 67, 70, 71, 82, 148, 167, 194};  // reserved, user functions, names
    for (Symbol_Code c : left_out) EXPECT_FALSE(extended.has(c)) << int{c};
    for (unsigned c = 0; c < Symbol_Count; ++c) {
        // The extended set contains all of the enabled set.
        if (EnabledSymbols().has(c)) {
            EXPECT_TRUE(extended.has(c)) << c;
        }
    }
}

}  // namespace
}  // namespace tallix
