// Enter on a line as every front end runs it: Set_Input, Evaluate, Edit_Text, Store_Result and the
// text of the result panel.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/expression_line.h"
#include "engine/real.h"
#include "engine/records.h"
#include "engine/short_text.h"
#include "engine/tokenizer.h"
#include "numbers/result_format.h"

namespace tallix {

class Line_Store;

// How the result panel writes a value: a kind and its digit count.
struct Shown_Format {
    ResultFormat kind = FormatDefault;
    int digits = 16;
};

// The evaluation half of Enter: Set_Input, Evaluate and Edit_Text; stores nothing.
struct Evaluated {
    Real value;
    Line_Text line;          // the line as the edit field takes it back
};

struct Entered {
    Real value;
    Line_Text line;          // the line as the edit field takes it back
    Short_Text<40> result;   // the result panel's text
};

// display: Display_Text::Deferred for a caller that shows the line only after a failure: the
// normalised text is then written only when the evaluation fails (Edit_Text of the current line gives
// it, exactly as with Built), and on success the result's line is left empty.
Evaluated Evaluate_Line(Line_Store& store, std::string_view text, std::uint16_t caret, Symbol_Code target,
                        Display_Text display = Display_Text::Built);

// Evaluates text on the current line into target (t or a variable) and stores the value. When the
// evaluation fails nothing is stored and the failure travels on; Edit_Text of the current line then
// gives the text read so far, the unread rest and the caret at the fault. When only the result text
// fails (a value the format cannot show), the value is stored before the failure travels on.
Entered Enter_Line(Line_Store& store, std::string_view text, std::uint16_t caret, Symbol_Code target, Shown_Format format,
                   Display_Text display = Display_Text::Built);

// Stores a value into a name and t, then gives the result panel's text: what Enter does after the
// evaluation, and what storing the last result into a variable does on its own.
Short_Text<40> Store_Value(Line_Store& store, Symbol_Code code, Real value, Shown_Format format);

}  // namespace tallix
