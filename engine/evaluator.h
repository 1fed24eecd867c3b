// The evaluator: a parsed expression line computed to a value, with names, angle mode and range checks.
#pragma once

#include "engine/records.h"
#include "engine/tokenizer.h"

namespace tallix {

class Line_Store;

// Brings line to stage 3, loads the names it uses from store, walks its operator tree and checks the
// final value. Records target (143 to 166) in the line; stores nothing. Every failure is an Error.
// display: whether the line's display text is written (Bring_To_Stage); after a failure it always is.
Real Evaluate(Expression_Line& line, const Line_Store& store, Symbol_Code target,
              Display_Text display = Display_Text::Built);

}  // namespace tallix
