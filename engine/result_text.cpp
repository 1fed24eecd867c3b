// Composition of the result panel's text.
#include "engine/result_text.h"

#include "engine/line_store.h"
#include "engine/symbols.h"
#include "mathlib/constants.h"

namespace tallix {

Short_Text<40> Result_Text(const Line_Store& store, ResultFormat kind, int digits) {
    Short_Text<40> text;
    // Last_Stored gives 0 until something has been stored, and then the panel text stays empty.
    const Symbol_Code shown = store.Last_Stored();
    if (shown == 0) return text;
    Real v = store.Value(shown);
    const bool angular = kind >= FormatDegMinSec && kind <= FormatArcSeconds;
    // In degree mode the stored value is in degrees, so angular formats (DegMinSec through
    // ArcSeconds) get it multiplied by Deg_To_Rad before formatting.
    if (angular && store.Degrees()) v *= Deg_To_Rad;
    Number_Text formatted;
    FormatResult(kind, Result_Width, digits, v, formatted);
    if (shown != Sym_T) {
        text.assign(Symbol_Name(shown));
        text.append(" =");
        // The space is left out only when the formatted number starts with '-'; an empty number
        // still gets it.
        if (formatted.empty() || formatted[0] != '-') text.push_back(' ');
    }
    text.append(formatted.view());
    return text;
}

}  // namespace tallix
