// Enter on a line: the one order of engine calls that the window, tallix-cli and the benchmarks share.
#include "engine/enter.h"

#include "engine/line_store.h"
#include "engine/result_text.h"

namespace tallix {

Evaluated Evaluate_Line(Line_Store& store, std::string_view text, std::uint16_t caret, Symbol_Code target) {
    Expression_Line& line = store.Current_Line();
    Set_Input(line, text, caret);
    Evaluated evaluated;
    evaluated.value = store.Evaluate(target);
    evaluated.line = Edit_Text(line);
    return evaluated;
}

Entered Enter_Line(Line_Store& store, std::string_view text, std::uint16_t caret, Symbol_Code target, Shown_Format format) {
    Evaluated evaluated = Evaluate_Line(store, text, caret, target);
    return {evaluated.value, evaluated.line, Store_Value(store, target, evaluated.value, format)};
}

Short_Text<40> Store_Value(Line_Store& store, Symbol_Code code, Real value, Shown_Format format) {
    store.Store_Result(code, value);
    return Result_Text(store, format.kind, format.digits);
}

}  // namespace tallix
