// The rows of the symbol table as built into the program, and the code of a name, both at compile
// time: other tables bind to rows by name and are checked against these.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "engine/symbols.h"

namespace tallix {

namespace symbol_rows {

// Builds an operator, punctuation or marker row with the class as given; arity stays 0 except for
// the unary signs at codes 6 and 7, which pass 1.
constexpr Symbol_Row Op(std::string_view n, std::uint8_t cls, std::uint8_t arity = 0) { return {n, cls, arity}; }
// Every function row takes Class_Power. An arity of 0 marks one of the user-function slots, which
// Rows_Consistent in symbols.cpp also requires to be nameless, while every other function row must
// take 1 to 3 arguments.
constexpr Symbol_Row Fn(std::string_view n, std::uint8_t arity) { return {n, Class_Power, arity}; }
// Builds a row for a constant, a single-letter name, a statistical name or a parameter: class
// Class_Operand, no arguments.
constexpr Symbol_Row Nm(std::string_view n) { return {n, Class_Operand, 0}; }

// name, class, arity; index = symbol code. The single-byte names are Windows-1252:
// B7 "·", D7 "×", B2 "²", B3 "³", B6 pi, E9 e. Rows 71 to 82 are the user-function slots: they stay
// nameless here (see Symbol_Table).
constexpr std::array<Symbol_Row, Symbol_Count> Make() {
    // A row's place in this list is its symbol code, so inserting or removing a row renumbers
    // every row after it and breaks the Symbol enum. Row 193 (Sym_Hidden_T) is nameless here, and
    // Symbol_Name reports it as "t".
    constexpr Symbol_Row rows[] = {
        Op("", 0),          Op("", 0),        Op("", 0),        Op("", 0),        // 0 start, 1-3 numbers
        Op("", 0),          Op("", 0),        Op("+", 1, 1),    Op("-", 1, 1),    // 4-5 numbers, 6-7 unary signs
        Op("\xB7", 3),      Op("", 0),        Op("+", 1),       Op("-", 1),       // 8 implicit ×, 9 end, 10 +, 11 -
        Op("\xD7", 2),      Op("/", 2),       Op("^", 3),       Op("(", 0),       // 12-15
        Op(")", 0),         Op(",", 0),       Op("\xB2", 3),    Op("\xB3", 3),    // 16-19
        Op("!", 3),                                                                 // 20
        Fn("sqr", 1),  Fn("sq", 1),    Fn("cur", 1),   Fn("cu", 1),    Fn("abs", 1),   // 21-25
        Fn("int", 1),  Fn("rcp", 1),   Fn("fra", 1),   Fn("sgn", 1),   Fn("sin", 1),   // 26-30
        Fn("cos", 1),  Fn("tan", 1),   Fn("cot", 1),   Fn("asin", 1),  Fn("acos", 1),  // 31-35
        Fn("atan", 1), Fn("acot", 1),  Fn("sinh", 1),  Fn("cosh", 1),  Fn("tanh", 1),  // 36-40
        Fn("coth", 1), Fn("asinh", 1), Fn("acosh", 1), Fn("atanh", 1), Fn("acoth", 1), // 41-45
        Fn("ln", 1),   Fn("exp", 1),   Fn("log", 1),   Fn("ten", 1),   Fn("lgb", 1),   // 46-50
        Fn("two", 1),  Fn("gam", 1),   Fn("lgm", 1),   Fn("bet", 2),   Fn("com", 2),   // 51-55
        Fn("ran", 1),  Fn("rgau", 2),  Fn("rpoi", 1),  Fn("x#", 1),    Fn("y#", 1),    // 56-60
        Fn("a#", 2),   Fn("b#", 2),    Fn("c#", 2),    Fn("u#", 1),    Fn("v#", 1),    // 61-65
        Fn("w#", 1),   Fn("poly", 1),  Fn("ifz", 3),   Fn("ifp", 3),   Fn("ifn", 3),   // 66-70
        Fn("", 0), Fn("", 0), Fn("", 0), Fn("", 0), Fn("", 0), Fn("", 0),              // 71-76 user functions
        Fn("", 0), Fn("", 0), Fn("", 0), Fn("", 0), Fn("", 0), Fn("", 0),              // 77-82 user functions
        Fn("ang", 2),  Fn("rad", 2),   Fn("min", 2),   Fn("max", 2),   Fn("mxa", 2),   // 83-87
        Fn("avg", 2),  Fn("gav", 2),   Fn("hav", 2),   Fn("lb", 2),    Fn("ft", 2),    // 88-92
        Fn("hrs", 3),  Fn("rou", 2),   Fn("mod", 2),                                   // 93-95
        Fn("fbet", 3), Fn("fbin", 3),  Fn("fchi", 2),  Fn("fgam", 2),  Fn("fgau", 3),  // 96-100
        Fn("fpoi", 2), Fn("fsne", 3),  Fn("fstu", 2),                                  // 101-103
        Fn("pbet", 3), Fn("pbin", 3),  Fn("pchi", 2),  Fn("pgam", 2),  Fn("pgau", 3),  // 104-108
        Fn("ppoi", 2), Fn("psne", 3),  Fn("pstu", 2),                                  // 109-111
        Fn("qbet", 3), Fn("qbin", 3),  Fn("qchi", 2),  Fn("qgam", 2),  Fn("qgau", 3),  // 112-116
        Fn("qpoi", 2), Fn("qsne", 3),  Fn("qstu", 2),                                  // 117-119
        Fn("agau", 3), Fn("astu", 2),                                                  // 120-121
        Fn("ipbet", 3), Fn("ipbin", 3), Fn("ipchi", 2), Fn("ipgam", 2), Fn("ipgau", 3), // 122-126
        Fn("ippoi", 2), Fn("ipsne", 3), Fn("ipstu", 2),                                 // 127-129
        Fn("iqbet", 3), Fn("iqbin", 3), Fn("iqchi", 2), Fn("iqgam", 2), Fn("iqgau", 3), // 130-134
        Fn("iqpoi", 2), Fn("iqsne", 3), Fn("iqstu", 2),                                 // 135-137
        Fn("iagau", 3), Fn("iastu", 2),                                                 // 138-139
        Nm("?"),  Nm("\xB6"), Nm("\xE9"), Nm("t"),                                      // 140-143
        Nm("A"),  Nm("B"),  Nm("C"),  Nm("D"),  Nm("F"),  Nm("G"),  Nm("H"),  Nm("I"),  // 144-151
        Nm("J"),  Nm("K"),  Nm("L"),  Nm("M"),  Nm("N"),  Nm("P"),  Nm("Q"),  Nm("R"),  // 152-159
        Nm("S"),  Nm("U"),  Nm("V"),  Nm("W"),  Nm("X"),  Nm("Y"),  Nm("Z"),            // 160-166
        Nm("nn"), Nm("mx"), Nm("sx"), Nm("vx"), Nm("x1"), Nm("x2"), Nm("my"), Nm("sy"), // 167-174
        Nm("vy"), Nm("y1"), Nm("y2"), Nm("cv"), Nm("a0"), Nm("a1"), Nm("a2"), Nm("a3"), // 175-182
        Nm("a4"), Nm("a5"), Nm("a6"), Nm("a7"), Nm("a8"), Nm("a9"), Nm("h1"), Nm("h2"), // 183-190
        Nm("dh"), Nm("nh"), Nm(""),                                                     // 191-193
        Nm("t1"), Nm("t2"), Nm("t3"), Nm("v1"), Nm("v2"), Nm("v3"),                     // 194-199
        Nm("v4"), Nm("v5"), Nm("v6"), Nm("v7"), Nm("v8"), Nm("v9"),                     // 200-205
    };
    // Catches a row count that differs from Symbol_Count. A row that is out of place while the
    // count still matches is caught by the landmark checks in Rows_Consistent, such as A at 144, Z
    // at 166 and v9 at 205.
    static_assert(std::size(rows) == Symbol_Count, "one row per symbol code");
    // The rows are copied one at a time into a value-initialised std::array, so the whole table
    // can be built inside a constexpr function and returned by value.
    std::array<Symbol_Row, Symbol_Count> table{};
    for (std::size_t c = 0; c < Symbol_Count; ++c) table[c] = rows[c];
    return table;
}

}  // namespace symbol_rows

// Built once during compilation. Because it is inline, every translation unit that includes this
// header shares this one table, and the static_asserts in symbols.cpp and the tokenizer's
// Append_Rows are computed from it.
inline constexpr std::array<Symbol_Row, Symbol_Count> Symbol_Rows = symbol_rows::Make();

// The code of the function, operator or name row called name (8 to 205, the first on a tie), else 0.
constexpr Symbol_Code Code_Of(std::string_view name) {
    // The search starts at 8, so the nameless rows below 8 and the unary signs are never returned.
    // For example, Code_Of("+") finds row 10 (binary add), not row 6, because the loop returns on
    // the first equal name. Without the empty-name check, an empty argument would match the
    // nameless end marker at 9.
    for (std::size_t c = Sym_Implicit_Mul; c < Symbol_Count; ++c)
        if (!name.empty() && Symbol_Rows[c].name.view() == name) return static_cast<Symbol_Code>(c);
    // Code 0 here means "not found". Callers cannot tell this apart from Sym_Start, but Sym_Start
    // is never a valid result, because the search begins at 8.
    return 0;
}

}  // namespace tallix
