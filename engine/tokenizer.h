// The tokenizer: an expression line's input text becomes its tokens and normalised display text.
#pragma once

#include "engine/records.h"
#include "engine/short_text.h"

namespace tallix {

// Stage 1 of a line: does nothing when the line is already tokenized. On success the input text is
// empty, the display text holds the whole expression and the stage is 1. On failure the display text
// holds what was read, the input text the rest from the failing token, the caret the place of the fault.
// degrees: the angle mode, which scales angle constants.
void Tokenize(Expression_Line& line, bool degrees);

// The text shown for a token (numbers re-written compactly, angle constants in their marks).
Text255 Token_Text(const Token& token, bool degrees);

}  // namespace tallix
