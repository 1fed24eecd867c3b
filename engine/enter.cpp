// Enter on a line: the one order of engine calls that the window, tallix-cli and the benchmarks share.
#include "engine/enter.h"

#include "engine/evaluator.h"
#include "engine/line_store.h"
#include "engine/result_text.h"

namespace tallix {

Evaluated Evaluate_Line(Line_Store& store, std::string_view text, std::uint16_t caret, Symbol_Code target,
                        Display_Text display) {
    Expression_Line& line = store.Current_Line();
    Set_Input(line, text, caret);
    Evaluated evaluated;  // not evaluated{}: that zeroes the line's unused characters too
    evaluated.value = Evaluate(line, store, target, display);
    if (display == Display_Text::Built) evaluated.line = Edit_Text(line);
    return evaluated;
}

Entered Enter_Line(Line_Store& store, std::string_view text, std::uint16_t caret, Symbol_Code target, Shown_Format format,
                   Display_Text display) {
    Evaluated evaluated = Evaluate_Line(store, text, caret, target, display);
    try {
        return {evaluated.value, evaluated.line, Store_Value(store, target, evaluated.value, format)};
    } catch (...) {
        // The value is stored but cannot be shown: the line shows its normalised text, as with Built.
        if (display == Display_Text::Deferred) Rebuild_Display(store.Current_Line(), Stage_Parsed, store.Degrees());
        throw;
    }
}

Short_Text<40> Store_Value(Line_Store& store, Symbol_Code code, Real value, Shown_Format format) {
    store.Store_Result(code, value);
    return Result_Text(store, format.kind, format.digits);
}

}  // namespace tallix
