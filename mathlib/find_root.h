// FindRoot: Newton's method kept inside a bracket, falling back to bisection.
#pragma once

#include "engine/real.h"

namespace tallix {

// f gives the value at x and its derivative.
struct Root_Function {
    virtual void operator()(Real x, Real& value, Real& derivative) const = 0;

    // The value alone, taken at the ends of the bracket where the derivative is not used (a density
    // may not exist there, and a numerical derivative would cost a second evaluation).
    virtual Real value(Real x) const {
        Real v = 0.0L;
        Real d = 0.0L;
        (*this)(x, v, d);
        return v;
    }

protected:
    ~Root_Function() = default;
};

// x holds the start value on entry and the root on return; x1 and x2 bracket the root; acc is relative.
// Fails with Error(Msg_Arithmetic_Error) when f does not change sign between x1 and x2, and with
// Error(Msg_Accuracy_Not_Reached) when the search cannot converge (a NaN, an endless bracket).
void FindRoot(const Root_Function& f, Real& x, Real x1, Real x2, Real acc);

// Ends a search that cannot converge with Error(Msg_Accuracy_Not_Reached), or with the arithmetic
// failure when a floating-point fault was raised on the way (the fault is then the real cause).
[[noreturn]] void Fail_To_Converge();

}  // namespace tallix
