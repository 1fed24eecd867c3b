// One expression line: its texts, the stages that compile it, and the edits the window makes.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/records.h"
#include "engine/scratch_text.h"
#include "engine/short_text.h"
#include "engine/tokenizer.h"

namespace tallix {

// What the edit field shows: the display text, then the unread input, and the caret. Never stored.
struct Line_Text {
    Scratch_Text<254> text;
    std::uint16_t caret = 0;
};

// Empty line, counted as tokenized; caret 0, target t.
void Reset_Line(Expression_Line& line);

bool Is_Empty(const Expression_Line& line);

// The edit field's text (cut to 127 characters) and caret become the line's input; back to stage 0.
void Set_Input(Expression_Line& line, std::string_view text, std::uint16_t caret);

Line_Text Edit_Text(const Expression_Line& line);

// Inserts a snippet from the menus at the caret, with a space where names would otherwise run
// together. Raises Error 16 when the line would reach 120 characters. Always leaves stage 0.
void Insert_Text(Expression_Line& line, std::string_view snippet);

// Runs the stages up to stage (tokenize, check, parse), skipping those already done. After a syntax
// error the caret marks the token at fault. With Display_Text::Deferred a line that compiles keeps
// its input text (see Tokenize); one that fails is compiled again with the display text built, so it
// ends as with Built (a line that only seemed too long then compiles, with its display text).
void Bring_To_Stage(Expression_Line& line, Line_Stage stage, bool degrees, Display_Text display = Display_Text::Built);

// After a failure past the stages of a line compiled with Display_Text::Deferred: compiles it again
// with the display text built, up to stage, leaving the caret at the end, as the failure would have
// left it with Built.
void Rebuild_Display(Expression_Line& line, Line_Stage stage, bool degrees);

}  // namespace tallix
