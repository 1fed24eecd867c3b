// The routines behind the function rows that the evaluator does not compute inline.
#pragma once

#include "engine/real.h"
#include "engine/symbols.h"

namespace tallix {

// Every row routine takes up to three arguments in source order; unused ones are ignored.
using Symbol_Function = Real (*)(Real, Real, Real);

// The routine of a row, or null when the evaluator computes the row inline or nothing implements it.
Symbol_Function Row_Function(Symbol_Code code);

// The number of arguments the bound routine takes (0 when none is bound); it must equal the row's arity.
int Row_Function_Arity(Symbol_Code code);

// The calculator's enabled set plus every function row that can be computed (the hyperbolic, gamma,
// random and distribution rows and the inline reciprocal): the vocabulary of tallix-cli --extended.
Symbol_Set Extended_Symbols();

}  // namespace tallix
