// The numbered messages and the table that fills the process-wide list.
#include "engine/messages.h"

#include <iterator>

namespace tallix {

namespace {

// Codes 1 to 87 in code order. 21 and 61 share a text; both entries stay so the codes keep their numbers.
constexpr std::string_view Error_Texts[] = {
    "Arithmetic error in \"@\"",             // 1
    "Result out of range",                    // 2
    "Undefined variable \"@\"",               // 3
    "Illegal sequence",                       // 4
    "Missing parenthesis",                    // 5
    "Expression too long",                    // 6
    "Not a variable",                         // 7
    "Wrong number format",                    // 8
    "Illegal symbol",                         // 9
    "Incomplete expression",                  // 10
    "Empty expression line",                  // 11
    "Too few function arguments",             // 12
    "Unexpected \",\"",                       // 13
    "Value too large to convert",             // 14
    "Illegal argument in \"@\"",              // 15
    "Expression line too long",               // 16
    "Illegal value in \"@\"",                 // 17
    "Unexpected parenthesis",                 // 18
    "Value out of range",                     // 19
    "Illegal angular constant syntax",        // 20
    "Singular matrix",                        // 21
    "Illegal accuracy value",                 // 22
    "F(x1)*F(x2) > 0",                        // 23
    "Function does not compute",              // 24
    "Illegal user function name",             // 25
    "Illegal format",                         // 26
    "This name is already used",              // 27
    "Undefined user function \"@\"",          // 28
    "Illegal user function nesting",          // 29
    "Cannot kill: function used in \"@\"",    // 30
    "Illegal plot limits",                    // 31
    "Illegal value on input",                 // 32
    "No plot in buffer",                      // 33
    "Not enough data in buffer",              // 34
    "Wrong statistical mode",                 // 35
    "Bad points in buffer",                   // 36
    "Some values could not be computed",      // 37
    "No data in histogram",                   // 38
    "Wrong bin parameters",                   // 39
    "Missing value on input",                 // 40
    "Non-positive limits in log scale",       // 41
    "Illegal parameters",                     // 42
    "Illegal coefficients",                   // 43
    "Problems in quartic roots",              // 44
    "Plot limits too narrow",                 // 45
    "Not enough arguments on stack",          // 46
    "Can't leave: wrong input",               // 47
    "Error writing .QXF file",                // 48
    "Error reading .BMP file",                // 49
    "Call QRV: this should not happen",       // 50
    "Operation not implemented",              // 51
    "Unexpected end of file",                 // 52
    "Wrong data format",                      // 53
    "Error opening file",                     // 54
    "Data buffer too small",                  // 55
    "Data buffer full",                       // 56
    "Write error, file not saved",            // 57
    "Incompatible .QXF file",                 // 58
    "Corrupted program file",                 // 59
    "Undefined polynomial coefficients",      // 60
    "Singular matrix",                        // 61
    "Matrix/vector size mismatch",            // 62
    "Size not 3 in cross-product",            // 63
    "Illegal index value",                    // 64
    "Matrix/vector type mismatch",            // 65
    "Unable to find solution",                // 66
    "No expressions selected",                // 67
    "t cannot be used with t1, t2 or t3",     // 68
    "t1 has to be used if t2 or t3 is",       // 69
    "t or t1..t3 have to be used here",       // 70
    "t has to be used here",                  // 71
    "t1 and t2 have to be used if t3 is",     // 72
    "t1..t3 cannot be used here",             // 73
    "v1..v9 cannot be used here",             // 74
    "Too many parameters v1..v9 used",        // 75
    "v1..v9 have to be used here",            // 76
    "Too few parameters v1..v9 used",         // 77
    "t cannot be used here",                  // 78
    "t3 cannot be used here",                 // 79
    "Starting value not computable",          // 80
    "Unable to find extremum",                // 81
    "Starting point in bad neighborhood",     // 82
    "Negative value of density function",     // 83
    "Density function too far from data",     // 84
    "Can't reach the accuracy requested",     // 85
    "There is nothing to convert",            // 86
    "Wrong table column assignment",          // 87
};
static_assert(std::size(Error_Texts) == 87);

constexpr bool Texts_Fit() {
    for (std::string_view t : Error_Texts)
        if (t.size() > Message_Length) return false;
    return true;
}
static_assert(Texts_Fit(), "a message slot holds 40 characters");

Message_List Make_Process_List() {
    Message_List list;
    list.Register_Message("Undefined error");
    for (std::string_view t : Error_Texts) list.Register_Message(t);
    return list;
}

}  // namespace

Message_Code Message_List::Register_Message(std::string_view text) {
    if (count_ >= Message_Capacity) return 0;
    texts_[count_].assign(text);
    return count_++;
}

std::string_view Message_List::text(Message_Code code) const {
    if (code >= count_) code = 0;
    return texts_[code].view();
}

const Message_List& Messages() {
    static const Message_List list = Make_Process_List();
    return list;
}

std::string_view Message_Text(Message_Code code) { return Messages().text(code); }

}  // namespace tallix
