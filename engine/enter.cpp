// Enter on a line: the one order of engine calls that the window, tallix-cli and the benchmarks share.
#include "engine/enter.h"

#include "engine/line_store.h"
#include "engine/result_text.h"

namespace tallix {

Entered Enter_Line(Line_Store& store, std::string_view text, std::uint16_t caret, Symbol_Code target, Shown_Format format) {
    Expression_Line& line = store.Current_Line();
    Set_Input(line, text, caret);
    Entered entered;
    entered.value = store.Evaluate(target);
    entered.line = Edit_Text(line);
    entered.result = Store_Value(store, target, entered.value, format);
    return entered;
}

Short_Text<40> Store_Value(Line_Store& store, Symbol_Code code, Real value, Shown_Format format) {
    store.Store_Result(code, value);
    return Result_Text(store, format.kind, format.digits);
}

}  // namespace tallix
