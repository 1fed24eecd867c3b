// FindRoot: Newton's method kept inside a bracket, falling back to bisection.
#pragma once

#include "engine/real.h"

namespace tallix {

// f gives the value at x and its derivative.
struct Root_Function {
    virtual void operator()(Real x, Real& value, Real& derivative) const = 0;

protected:
    ~Root_Function() = default;
};

// x holds the start value on entry and the root on return; x1 and x2 bracket the root; acc is relative.
void FindRoot(const Root_Function& f, Real& x, Real x1, Real x2, Real acc);

}  // namespace tallix
