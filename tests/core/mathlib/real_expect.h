// Test helpers for the math library: how a guarded call ends, and Real comparisons that print
// enough digits to see the difference.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>

#include "engine/exceptions.h"
#include "engine/messages.h"
#include "engine/real.h"
#include "mathlib/constants.h"
#include "mathlib/fp_faults.h"

namespace tallix::testing {

enum class Outcome { Value, Arithmetic_Failure, Illegal_Argument, Accuracy_Not_Reached, Other_Error };

inline const char* Outcome_Name(Outcome o) {
    switch (o) {
        case Outcome::Value: return "a value";
        case Outcome::Arithmetic_Failure: return "an arithmetic failure";
        case Outcome::Illegal_Argument: return "an illegal argument";
        case Outcome::Accuracy_Not_Reached: return "error 85";
        case Outcome::Other_Error: return "another error";
    }
    return "?";
}

inline void PrintTo(Outcome o, std::ostream* os) { *os << Outcome_Name(o); }

// Runs f as the evaluator does, inside Guarded, and says how it ended.
template <class F>
Outcome Outcome_Of(F&& f) {
    try {
        Real r = Guarded(f);
        (void)r;
        return Outcome::Value;
    } catch (const Arithmetic_Failure&) {
        return Outcome::Arithmetic_Failure;
    } catch (const Arg_Exception&) {
        return Outcome::Illegal_Argument;
    } catch (const Error& e) {
        return e.code() == Msg_Accuracy_Not_Reached ? Outcome::Accuracy_Not_Reached : Outcome::Other_Error;
    }
}

// A guarded call and what it is about.
struct Call_Row {
    const char* what;
    Real (*f)();
};

// Every call of the table ends as want says.
template <std::size_t N>
void Expect_Outcome(const Call_Row (&rows)[N], Outcome want) {
    for (const Call_Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Outcome_Of(row.f), want);
    }
}

// A guarded call and how it must end.
struct Outcome_Row {
    const char* what;
    Real (*f)();
    Outcome want;
};

template <std::size_t N>
void Expect_Outcomes(const Outcome_Row (&rows)[N]) {
    for (const Outcome_Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Outcome_Of(row.f), row.want);
    }
}

constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();
constexpr Real Inf = std::numeric_limits<Real>::infinity();

inline std::string Digits(Real x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.21Lg", x);
    return buf;
}

// |got - want| <= rel * |want|; rel = 0 asks for the exact value.
inline ::testing::AssertionResult Near_Rel(Real got, Real want, Real rel) {
    if (std::fabs(got - want) <= rel * std::fabs(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Digits(got) << ", want " << Digits(want) << " (relative error "
                                         << Digits(std::fabs(got - want) / std::fabs(want)) << ", allowed "
                                         << Digits(rel) << ")";
}

// |got - want| <= tol.
inline ::testing::AssertionResult Near_Abs(Real got, Real want, Real tol) {
    if (std::fabs(got - want) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Digits(got) << ", want " << Digits(want) << " (error "
                                         << Digits(std::fabs(got - want)) << ", allowed " << Digits(tol) << ")";
}


// A table of guarded calls and the values they must give: rows of what, f, want and rel (0: exact).
struct Value_Row {
    const char* what;
    Real (*f)();
    Real want;
    Real rel;
};

template <std::size_t N>
void Expect_Values(const Value_Row (&rows)[N]) {
    for (const Value_Row& row : rows) {
        SCOPED_TRACE(row.what);
        Real got = 0.0L;
        ASSERT_EQ(Outcome_Of([&] { return got = row.f(); }), Outcome::Value);
        EXPECT_TRUE(Near_Rel(got, row.want, row.rel));
    }
}

// One unit in the last place of a Real near 1, as a relative tolerance.
constexpr Real Ulp = 0x1p-63L;

// The unit roundoff of Real: half a unit in the last place.
constexpr Real Unit_Roundoff = 0x1p-64L;

// Tolerances follow from how a computation is conditioned, never from the digits one processor
// happened to give: the x87 instructions behind expl, logl, sinl and the like are not bit-identical
// across processor makers, so a bound fitted to one machine's last bits fails on another. Basic
// arithmetic and square roots round correctly everywhere; a library call is good to about a unit.
//
// exp(t1 + t2 + ...): each term (a product with a logarithm, a log-gamma) comes out within about two
// roundings of its own size, and the sum adds one or two more, so the exponent is off by up to
// 4 u sum|ti|, which exp turns into that relative error, beside two units for exp itself. A log-gamma
// carries besides an absolute error from its kernel's truncation: the gamma series is good to about
// 1.2e-17 relative, the Stirling correction's coefficients to about 1e-17 absolute; each log-gamma
// term adds Log_Gamma_Error for it.
constexpr Real Log_Gamma_Error = 2e-17L;

inline Real Exp_Relative(std::initializer_list<Real> terms, int log_gamma_terms = 0) {
    Real size = 0.0L;
    for (Real t : terms) size += std::fabs(t);
    return 4.0L * Unit_Roundoff * size + 2.0L * Unit_Roundoff + Log_Gamma_Error * static_cast<Real>(log_gamma_terms);
}

// The incomplete gamma and beta kernels: exp(...) in front of a sum that stops once a step falls
// below the absolute Accuracy, leaving a remainder about as large again. A kernel sums P or its
// complement, whichever converges, so the relative part applies to the larger of the two.
inline Real Exp_Sum_Tolerance(Real want, std::initializer_list<Real> terms, int log_gamma_terms) {
    return Exp_Relative(terms, log_gamma_terms) * std::fmax(std::fabs(want), std::fabs(1.0L - want)) +
           2.0L * Accuracy;
}

// The distributions' accuracy: their kernels stop on an absolute Accuracy, so a value carries that
// much absolute error beside its relative one. The largest exponent in their tables sums terms of
// about 700 (pbet with shapes 40 and 60), which Exp_Relative bounds by 2.2e-16; the inverses in them
// have condition numbers of a few units. 1e-15 relative plus 1e-17 absolute covers both with room.
inline ::testing::AssertionResult Close(Real got, Real want) {
    return Near_Abs(got, want, 1e-15L * std::fabs(want) + 1e-17L);
}

}  // namespace tallix::testing
