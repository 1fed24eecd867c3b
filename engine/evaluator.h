// The evaluator: a parsed expression line computed to a value, with names, angle mode and range checks.
#pragma once

#include "engine/records.h"

namespace tallix {

class Line_Store;

// Brings line to stage 3, loads the names it uses from store, walks its operator tree and checks the
// final value. Records target (143 to 166) in the line; stores nothing. Every failure is an Error.
Real Evaluate(Expression_Line& line, const Line_Store& store, Symbol_Code target);

}  // namespace tallix
