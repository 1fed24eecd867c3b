// The store operations: making, line selection, clearing, variables and saving to a file.
#include "engine/line_store.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/evaluator.h"
#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "mathlib/constants.h"
#include "mathlib/elementary.h"

namespace tallix {

namespace {

// Names that hold a value from the start and after Clear_All: ?, pi, e, the hidden t and t1 to t3.
constexpr Symbol_Code Predefined[] = {Sym_Infinity, Sym_Pi, Sym_E, Sym_Hidden_T, 194, 195, 196};

// The constructor and Clear_All both use this set, so they always agree on which names start out
// defined.
Symbol_Set Predefined_Set() {
    Symbol_Set s;
    for (Symbol_Code c : Predefined) s.include(c);
    return s;
}

}  // namespace

Line_Store::Line_Store() {
    // Values are indexed by code minus Sym_Infinity. Only ?, pi and e get values here; the other
    // predefined names keep the zero from values{}.
    values[Sym_Infinity - Sym_Infinity] = std::numeric_limits<Real>::infinity();
    values[Sym_Pi - Sym_Infinity] = Pi;
    values[Sym_E - Sym_Infinity] = E_Value;
    defined = Predefined_Set();
    for (Expression_Line& line : lines) Reset_Line(line);
    // Each slot's symbol is set only here. Empty_User_Functions leaves symbols alone, so Clear_All
    // keeps them.
    for (std::size_t i = 0; i < user_functions.size(); ++i) user_functions[i].symbol = static_cast<Symbol_Code>(Sym_First_User_Function + i);
    Empty_User_Functions();
}

Expression_Line& Line_Store::Line(int n) {
    if (n < 1 || n > Line_Count) throw std::out_of_range("Line_Store::Line: no line " + std::to_string(n));
    return lines[static_cast<std::size_t>(n - 1)];
}

// This forwards to the non-const overload so the range check lives in one place; that overload
// only returns a reference.
const Expression_Line& Line_Store::Line(int n) const { return const_cast<Line_Store&>(*this).Line(n); }

Real Line_Store::Value(Symbol_Code code) const {
    if (!Is_Name(code)) throw std::out_of_range("Line_Store::Value: code " + std::to_string(code) + " is not a name");
    return values[static_cast<std::size_t>(code - Sym_Infinity)];
}

void Line_Store::Empty_User_Functions() {
    for (User_Function& f : user_functions) {
        f.name.clear();
        f.parameters = 0;
        f.expression.count = 0;
        f.expression.names_used.clear();
    }
}

void Line_Store::Select_Line(int n) {
    // Adding Line_Count makes negative remainders positive. Example: n = 0 gives ((-1 % 24) + 24)
    // % 24 + 1 = 24, and n = -30 gives (-7 + 24) % 24 + 1 = 18.
    n = ((n - 1) % Line_Count + Line_Count) % Line_Count + 1;
    current_line = static_cast<std::uint16_t>(n);
}

void Line_Store::Clear_All() {
    // Values, degrees and random_state stay as they are. Only the defined set forgets the user's
    // names.
    reserved.clear();
    defined = Predefined_Set();
    last_stored = 0;
    for (Expression_Line& line : lines) Reset_Line(line);
    Empty_User_Functions();
    current_line = 1;
}

Real Line_Store::Evaluate(Symbol_Code target) { return tallix::Evaluate(Current_Line(), *this, target); }

void Line_Store::Set_Variable(Symbol_Code code, Real value) {
    // Codes that are not names are ignored without any failure.
    if (!Is_Name(code)) return;
    values[static_cast<std::size_t>(code - Sym_Infinity)] = value;
    defined.include(code);
}

void Line_Store::Store_Result(Symbol_Code code, Real value) {
    Set_Variable(code, value);
    Set_Variable(Sym_T, value);
    // A non-name code sets only t, so t is what last_stored records.
    last_stored = Is_Name(code) ? code : Symbol_Code{Sym_T};  // the result panel reads it back through Value
}

void Line_Store::Save_Store(std::FILE* file) {
    Image bytes;
    Save_Image(bytes);
    // errno is cleared first so that any nonzero value afterwards comes from this write. A short
    // write with errno still 0 raises Error 48.
    errno = 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    if (written != bytes.size()) {
        if (errno != 0) throw Exception(std::strerror(errno));
        throw Error(Msg_Error_Writing_Image);
    }
}

void Line_Store::Load_Store(std::FILE* file) {
    Image bytes;
    errno = 0;
    // Exactly the image size must be read, and a short read never reaches Load_Image. Any bytes
    // after the image are not read.
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw Exception(errno != 0 ? std::strerror(errno) : "Read beyond end of file");
    Load_Image(bytes);
}

}  // namespace tallix
