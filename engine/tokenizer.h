// The tokenizer: an expression line's input text becomes its tokens and normalised display text.
#pragma once

#include <cstdint>

#include "engine/records.h"
#include "engine/short_text.h"

namespace tallix {

// Whether the stages write a line's normalised display text. Deferred leaves it to a failure: a line
// that compiles keeps its input text and an empty display text (a front end that shows neither saves
// the writing), and a stage that fails tokenizes again with the text built, so the line ends exactly
// as with Built.
enum class Display_Text : std::uint8_t { Built, Deferred };

// Stage 1 of a line: does nothing when the line is already tokenized. On success the input text is
// empty, the display text holds the whole expression and the stage is 1. On failure the display text
// holds what was read, the input text the rest from the failing token, the caret the place of the fault.
// degrees: the angle mode, which scales angle constants.
// With Display_Text::Deferred the line's texts stay as they are, success or failure: the stage becomes
// 1 and the caret a length the display text would not exceed. A failure raises what Built raises,
// with the line's texts untouched (the caller tokenizes again with Built for the place of the fault),
// or Error 16 for a line whose unwritten numbers might make it too long, which Built may then accept.
void Tokenize(Expression_Line& line, bool degrees, Display_Text display = Display_Text::Built);

// The text shown for a token (numbers re-written compactly, angle constants in their marks).
Text255 Token_Text(const Token& token, bool degrees);

}  // namespace tallix
