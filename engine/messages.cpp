// The numbered messages and the table that fills the process-wide list.
#include "engine/messages.h"

#include <cstddef>
#include <iterator>

namespace tallix {

namespace {

// Each text is kept beside its code so the static_assert can compare codes with table positions.
struct Numbered_Text {
    Message_Code code;
    std::string_view text;
};

// Codes 1 to 87, each beside its text; the codes this calculator raises by their names. 21 and 61
// share a text; both entries stay so the codes keep their numbers.
constexpr Numbered_Text Error_Texts[] = {
    {Msg_Arithmetic_Error, "Arithmetic error in \"@\""},
    {Msg_Result_Out_Of_Range, "Result out of range"},
    {Msg_Undefined_Variable, "Undefined variable \"@\""},
    {Msg_Illegal_Sequence, "Illegal sequence"},
    {Msg_Missing_Parenthesis, "Missing parenthesis"},
    {Msg_Expression_Too_Long, "Expression too long"},
    {7, "Not a variable"},
    {Msg_Wrong_Number_Format, "Wrong number format"},
    {Msg_Illegal_Symbol, "Illegal symbol"},
    {Msg_Incomplete_Expression, "Incomplete expression"},
    {Msg_Empty_Expression_Line, "Empty expression line"},
    {Msg_Too_Few_Arguments, "Too few function arguments"},
    {Msg_Unexpected_Comma, "Unexpected \",\""},
    {Msg_Value_Too_Large, "Value too large to convert"},
    {Msg_Illegal_Argument, "Illegal argument in \"@\""},
    {Msg_Line_Too_Long, "Expression line too long"},
    {Msg_Illegal_Value, "Illegal value in \"@\""},
    {Msg_Unexpected_Parenthesis, "Unexpected parenthesis"},
    {Msg_Value_Out_Of_Range, "Value out of range"},
    {Msg_Illegal_Angle_Syntax, "Illegal angular constant syntax"},
    {21, "Singular matrix"},
    {22, "Illegal accuracy value"},
    {23, "F(x1)*F(x2) > 0"},
    {24, "Function does not compute"},
    {25, "Illegal user function name"},
    {26, "Illegal format"},
    {27, "This name is already used"},
    {28, "Undefined user function \"@\""},
    {29, "Illegal user function nesting"},
    {30, "Cannot kill: function used in \"@\""},
    {31, "Illegal plot limits"},
    {32, "Illegal value on input"},
    {33, "No plot in buffer"},
    {34, "Not enough data in buffer"},
    {35, "Wrong statistical mode"},
    {36, "Bad points in buffer"},
    {37, "Some values could not be computed"},
    {38, "No data in histogram"},
    {39, "Wrong bin parameters"},
    {40, "Missing value on input"},
    {41, "Non-positive limits in log scale"},
    {42, "Illegal parameters"},
    {43, "Illegal coefficients"},
    {44, "Problems in quartic roots"},
    {45, "Plot limits too narrow"},
    {46, "Not enough arguments on stack"},
    {47, "Can't leave: wrong input"},
    {Msg_Error_Writing_Image, "Error writing .QXF file"},
    {49, "Error reading .BMP file"},
    {50, "Call QRV: this should not happen"},
    {51, "Operation not implemented"},
    {52, "Unexpected end of file"},
    {53, "Wrong data format"},
    {54, "Error opening file"},
    {55, "Data buffer too small"},
    {56, "Data buffer full"},
    {57, "Write error, file not saved"},
    {58, "Incompatible .QXF file"},
    {59, "Corrupted program file"},
    {60, "Undefined polynomial coefficients"},
    {61, "Singular matrix"},
    {62, "Matrix/vector size mismatch"},
    {63, "Size not 3 in cross-product"},
    {64, "Illegal index value"},
    {65, "Matrix/vector type mismatch"},
    {66, "Unable to find solution"},
    {67, "No expressions selected"},
    {68, "t cannot be used with t1, t2 or t3"},
    {69, "t1 has to be used if t2 or t3 is"},
    {70, "t or t1..t3 have to be used here"},
    {71, "t has to be used here"},
    {72, "t1 and t2 have to be used if t3 is"},
    {73, "t1..t3 cannot be used here"},
    {74, "v1..v9 cannot be used here"},
    {75, "Too many parameters v1..v9 used"},
    {76, "v1..v9 have to be used here"},
    {77, "Too few parameters v1..v9 used"},
    {78, "t cannot be used here"},
    {79, "t3 cannot be used here"},
    {80, "Starting value not computable"},
    {81, "Unable to find extremum"},
    {82, "Starting point in bad neighborhood"},
    {83, "Negative value of density function"},
    {84, "Density function too far from data"},
    {Msg_Accuracy_Not_Reached, "Can't reach the accuracy requested"},
    {Msg_Nothing_To_Convert, "There is nothing to convert"},
    {87, "Wrong table column assignment"},
};

// The list gives codes in registration order, so the table must run 1, 2, 3, ... without a gap.
constexpr bool Codes_In_Order() {
    // Make_Process_List registers "Undefined error" as code 0, so entry i receives code i + 1 and
    // must carry that number.
    for (std::size_t i = 0; i < std::size(Error_Texts); ++i)
        if (Error_Texts[i].code != i + 1) return false;
    // The count check also catches a table cut short, whose remaining entries would still be in
    // order.
    return std::size(Error_Texts) == 87;
}
static_assert(Codes_In_Order(), "a message text is not beside its code");

// Each slot is a Short_Text of Message_Length characters, so a longer text would not fit its slot.
constexpr bool Texts_Fit() {
    for (const Numbered_Text& t : Error_Texts)
        if (t.text.size() > Message_Length) return false;
    return true;
}
static_assert(Texts_Fit(), "a message slot holds 40 characters");

// Registration order fixes the codes: code 0 first, then 1 to 87. The 88 texts stay below the
// capacity of 256, so no registration here returns 0.
Message_List Make_Process_List() {
    Message_List list;
    list.Register_Message("Undefined error");
    for (const Numbered_Text& t : Error_Texts) list.Register_Message(t.text);
    return list;
}

}  // namespace

// The post-increment returns the slot index just filled, so the first text registered gets 0 and
// the next gets 1.
Message_Code Message_List::Register_Message(std::string_view text) {
    if (count_ >= Message_Capacity) return 0;
    texts_[count_].assign(text);
    return count_++;
}

std::string_view Message_List::text(Message_Code code) const {
    // Any code at or past the count reads as code 0, so callers never index past the registered
    // texts.
    if (code >= count_) code = 0;
    return texts_[code].view();
}

const Message_List& Messages() {
    // A function-local static is built on the first call, and C++ makes that initialisation happen
    // once even if several threads arrive. Being const, the list never changes afterwards.
    static const Message_List list = Make_Process_List();
    return list;
}

// This forwards to the process-wide list, so an unregistered code yields code 0's text.
std::string_view Message_Text(Message_Code code) { return Messages().text(code); }

}  // namespace tallix
