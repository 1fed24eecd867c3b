// FindRoot: Newton inside the bracket, bisection when Newton would leave it or stall, and the two
// failures (no sign change; no convergence).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/exceptions.h"
#include "engine/messages.h"
#include "mathlib/constants.h"
#include "mathlib/find_root.h"
#include "mathlib/fp_faults.h"

namespace tallix {
namespace {

constexpr Real Sqrt2 = 1.414'213'562'373'095'048'801'688'724'2L;  // mpmath, 30 digits
constexpr Real Half_Pi = 1.570'796'326'794'896'619'231'321'691'6L;

// x^2 - 2 with its true slope; records every point evaluated with the slope.
struct Square_Minus_Two final : Root_Function {
    mutable Real lowest = std::numeric_limits<Real>::infinity();
    mutable Real highest = -std::numeric_limits<Real>::infinity();
    mutable int slopes = 0;
    void operator()(Real x, Real& v, Real& d) const override {
        lowest = std::fmin(lowest, x);
        highest = std::fmax(highest, x);
        ++slopes;
        v = x * x - 2.0L;
        d = 2.0L * x;
    }
    Real value(Real x) const override { return x * x - 2.0L; }
};

// cos x, decreasing through its root pi/2.
struct Cosine final : Root_Function {
    void operator()(Real x, Real& v, Real& d) const override {
        v = std::cos(x);
        d = -std::sin(x);
    }
};

// x - 0.3 with a slope that is wrong by the factor `scale` (0: no slope at all).
struct Wrong_Slope final : Root_Function {
    Real scale;
    explicit Wrong_Slope(Real s) : scale(s) {}
    void operator()(Real x, Real& v, Real& d) const override {
        v = x - 0.3L;
        d = scale;
    }
};

// A density-like slope that does not exist at the ends of [0, 1]: asking for it there is a fault.
struct No_Slope_At_Ends final : Root_Function {
    void operator()(Real x, Real& v, Real& d) const override {
        if (x <= 0.0L || x >= 1.0L) throw Arg_Exception();
        v = value(x);
        d = 3.0L * x * x;
    }
    Real value(Real x) const override { return x * x * x - 0.125L; }
};

// A jump at 1 with no slope, so every step bisects. Towards an infinite end the bisection computes
// inf - inf; with `forget_faults` the invalid operation is cleared at each evaluation, so only the
// cap on the steps can end the search.
struct Step_Function final : Root_Function {
    bool forget_faults;
    explicit Step_Function(bool forget) : forget_faults(forget) {}
    void operator()(Real x, Real& v, Real& d) const override {
        if (forget_faults) Clear_Fp_Faults();
        v = std::isless(x, 1.0L) ? -1.0L : 1.0L;  // a quiet comparison: x may be NaN
        d = 0.0L;
    }
};

struct Always_Nan final : Root_Function {
    void operator()(Real, Real& v, Real& d) const override {
        v = std::numeric_limits<Real>::quiet_NaN();
        d = 1.0L;
    }
};

// 0/0 at the start value: the invalid operation is the cause, not the search.
struct Zero_Over_Zero final : Root_Function {
    void operator()(Real x, Real& v, Real& d) const override {
        Real zero = x - x;
        Fp_Barrier(zero);
        v = zero / zero;
        d = 1.0L;
    }
    Real value(Real x) const override { return x - 1.0L; }
};

Real Stop_Step(Real x) { return (std::fabs(x) + 1.0L) * Accuracy; }

class FindRootTest : public ::testing::Test {
protected:
    void SetUp() override { Clear_Fp_Faults(); }
};

TEST_F(FindRootTest, NewtonFindsTheRootWithinTheStoppingStep) {
    Square_Minus_Two f;
    Real x = 1.5L;
    FindRoot(f, x, 0.0L, 2.0L, Accuracy);
    EXPECT_LE(std::fabs(x - Sqrt2), Stop_Step(x)) << static_cast<double>(x - Sqrt2);
    EXPECT_LT(f.slopes, 10);  // quadratic convergence, no bisection
}

TEST_F(FindRootTest, BracketGivenWithTheRisingEndFirstIsTurned) {
    Square_Minus_Two f;
    Real x = 1.0L;
    FindRoot(f, x, 2.0L, 0.0L, Accuracy);
    EXPECT_LE(std::fabs(x - Sqrt2), Stop_Step(x));

    Cosine c;
    Real y = 1.0L;
    FindRoot(c, y, 0.0L, 3.0L, Accuracy);  // cos falls through pi/2
    EXPECT_LE(std::fabs(y - Half_Pi), Stop_Step(y));
}

TEST_F(FindRootTest, StartOutsideTheBracketBeginsAtItsMiddle) {
    Square_Minus_Two f;
    Real x = 40.0L;
    FindRoot(f, x, 1.0L, 2.0L, Accuracy);
    EXPECT_LE(std::fabs(x - Sqrt2), Stop_Step(x));
    EXPECT_GE(f.lowest, 1.0L);  // no evaluation left the bracket, the start included
    EXPECT_LE(f.highest, 2.0L);
}

TEST_F(FindRootTest, BadSlopesFallBackToBisection) {
    struct Row {
        const char* what;
        Real scale;
    };
    constexpr Row rows[] = {
        {"slope far too small: Newton leaves the bracket", 1e-30L},
        {"slope too small by half: Newton does not halve the step", 0.5L},
        {"no slope", 0.0L},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Wrong_Slope f(row.scale);
        Real x = 0.9L;
        FindRoot(f, x, 0.0L, 1.0L, Accuracy);
        EXPECT_LE(std::fabs(x - 0.3L), 2.0L * Stop_Step(x));
    }
}

TEST_F(FindRootTest, EndsAreEvaluatedWithoutTheirSlope) {
    No_Slope_At_Ends f;
    Real x = 0.9L;
    FindRoot(f, x, 0.0L, 1.0L, Accuracy);
    EXPECT_LE(std::fabs(x - 0.5L), Stop_Step(x));
}

TEST_F(FindRootTest, NoSignChangeIsTheArithmeticError) {
    Square_Minus_Two f;
    Real x = 3.0L;
    try {
        FindRoot(f, x, 2.0L, 4.0L, Accuracy);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Msg_Arithmetic_Error);
    }
}

TEST_F(FindRootTest, SearchesThatCannotConvergeEnd) {
    struct Row {
        const char* what;
        const Root_Function& f;
        Real x1, x2;
    };
    const Step_Function step(true);
    const Always_Nan nan;
    const Row rows[] = {
        {"bisection towards an infinite end, faults forgotten", step, 0.0L, std::numeric_limits<Real>::infinity()},
        {"a quiet NaN value", nan, 0.0L, 1.0L},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Real x = 0.5L;
        try {
            FindRoot(row.f, x, row.x1, row.x2, Accuracy);
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Msg_Accuracy_Not_Reached);
        }
    }
}

TEST_F(FindRootTest, FaultOfAFailedSearchIsReportedAsTheFault) {
    Zero_Over_Zero nan;
    Real x = 0.5L;
    EXPECT_THROW(FindRoot(nan, x, 0.0L, 2.0L, Accuracy), Arithmetic_Failure);

    Step_Function step(false);
    Real y = 0.5L;
    EXPECT_THROW(FindRoot(step, y, 0.0L, std::numeric_limits<Real>::infinity(), Accuracy), Arithmetic_Failure);
}

}  // namespace
}  // namespace tallix
