// The symbol table: every operator, function, constant and name an expression line may hold.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/short_text.h"

namespace tallix {

using Symbol_Code = std::uint8_t;

constexpr std::size_t Symbol_Count = 206;

// Codes that the engine names in its rules; the table below gives all of them.
enum Symbol : Symbol_Code {
    Sym_Start = 0,           // slot 0 of every expression
    Sym_Number = 1,          // plain number
    Sym_Degrees = 2,         // number with the degree sign
    Sym_Minutes = 3,         // number with "'"
    Sym_Seconds = 4,         // number with '"'
    Sym_Angle = 5,           // compound degrees-minutes-seconds constant
    Sym_Unary_Plus = 6,
    Sym_Unary_Minus = 7,
    Sym_Implicit_Mul = 8,
    Sym_End = 9,             // end marker, root of the operator tree
    Sym_Add = 10,
    Sym_Subtract = 11,
    Sym_Multiply = 12,
    Sym_Divide = 13,
    Sym_Power = 14,
    Sym_Open = 15,
    Sym_Close = 16,
    Sym_Comma = 17,
    Sym_Square = 18,
    Sym_Cube = 19,
    Sym_Factorial = 20,
    Sym_First_Function = 21,  // function rows are bound to their routines by name (row_functions.cpp)
    Sym_First_User_Function = 71,
    Sym_Last_User_Function = 82,
    Sym_Last_Function = 139,
    Sym_Infinity = 140,      // "?", always plus infinity
    Sym_Pi = 141,
    Sym_E = 142,
    Sym_T = 143,             // the last result, default target of an evaluation
    Sym_A = 144,
    Sym_Z = 166,
    Sym_First_Stat_Name = 167,
    Sym_Last_Stat_Name = 192,
    Sym_Hidden_T = 193,      // predefined; named "t" in messages
    Sym_First_Parameter = 194,
    Sym_Last_Parameter = 205,
};

// Row classes; an operator's precedence starts from its class.
enum Symbol_Class : std::uint8_t {
    Class_Operand = 0,         // operand, punctuation or marker
    Class_Additive = 1,        // binary and unary plus and minus
    Class_Multiplicative = 2,
    Class_Power = 3,           // power, postfix operators, implicit multiplication, functions
};

struct Symbol_Row {
    Short_Text<8> name;        // empty: can never be matched
    std::uint8_t cls;
    std::uint8_t arity;        // arguments of a function, 1 for unary signs, else 0
};

// A set of symbol codes 0 to 207: code n is bit n mod 8 of byte n div 8, as in the saved image.
struct Symbol_Set {
    std::array<std::uint8_t, 26> bytes{};

    constexpr bool has(unsigned code) const { return code < 208 && (static_cast<unsigned>(bytes[code / 8]) >> (code % 8)) & 1u; }
    constexpr void include(unsigned code) {
        if (code < 208) bytes[code / 8] = static_cast<std::uint8_t>(bytes[code / 8] | 1u << (code % 8));
    }
    constexpr void clear() { bytes = {}; }
    friend constexpr bool operator==(const Symbol_Set&, const Symbol_Set&) = default;
};

// The rows this calculator enables; the window restricts the table to them once at start-up.
const Symbol_Set& EnabledSymbols();

// The row of code (row 0 beyond the table). The rows are built at compile time and never change; a
// restricted row keeps its class and arity but loses its name (see Symbol_Name).
//
// Rows 71 to 82 are the twelve user-function slots. This calculator never defines a user function
// and never enables those rows, so they stay nameless: the names a store's image holds for its slots
// are data of that store (kept in its User_Function records and saved back unchanged), not words of
// the language, and one store's image cannot change what another store, or any later input, reads.
const Symbol_Row& Symbol_Table(Symbol_Code code);

// Makes every row matchable again, as at start-up (for tests).
void Init_Symbol_Table();

// Makes only the rows in the set matchable; every other name reads as empty from then on.
void Restrict_Symbols(const Symbol_Set& set);

// The code of the longest row name that is a prefix of input (lower code on a tie), else the
// upper-case single-letter name for a lower-case first letter, else 0; matched gets the length used.
Symbol_Code Match_Symbol(std::string_view input, std::size_t& matched);

// The first code in 8 to 205 whose name equals name exactly, else 0.
Symbol_Code Find_Symbol(std::string_view name);

// The row's name, empty for a restricted row; code 193 reads as "t".
std::string_view Symbol_Name(Symbol_Code code);

constexpr bool Is_Name(unsigned code) { return code >= Sym_Infinity && code <= Sym_Last_Parameter; }
constexpr bool Is_Function(unsigned code) { return code >= Sym_First_Function && code <= Sym_Last_Function; }
constexpr bool Is_Number(unsigned code) { return code >= Sym_Number && code <= Sym_Angle; }

}  // namespace tallix
