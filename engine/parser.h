// The checker and parser: neighbouring tokens are checked, then linked into an operator tree.
#pragma once

#include "engine/records.h"

namespace tallix {

// Stage 2: balances parentheses and commas, stamps precedences, marks unary signs and tests the
// adjacency rules. Raises Error 11 or a Syntax_Error carrying the index of the token at fault.
void Check(Expression& expression);

// Stage 3: links the tokens right to left into a tree rooted at the end marker; fills names used.
void Parse(Expression& expression);

}  // namespace tallix
