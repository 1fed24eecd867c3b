// The fixed records of an expression line and of the line store, and the byte layout of their image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/real.h"
#include "engine/short_text.h"
#include "engine/symbols.h"

namespace tallix {

constexpr int Max_Tokens = 72;             // tokens per line
constexpr int Token_Slots = Max_Tokens + 2;  // start token, 72 tokens, end marker
constexpr std::size_t Max_Display = 120;   // the display text stays below this length
constexpr int Line_Count = 24;
constexpr int User_Function_Count = 12;
constexpr int Name_Count = Symbol_Count - Sym_Infinity;  // values of codes 140 to 205

// In memory the records use natural alignment; the image (store_image.cpp) writes them field by
// field, little-endian, with ten-byte reals. The offsets below are the image's.

// A record's array, indexed as the stages count (int, or a byte read from a link) as well as by size.
// An index outside the array aborts in builds with the standard library's assertions.
template <typename T, std::size_t N>
struct Index_Array : std::array<T, N> {
    using std::array<T, N>::operator[];
    T& operator[](int i) { return std::array<T, N>::operator[](static_cast<std::size_t>(i)); }
    const T& operator[](int i) const { return std::array<T, N>::operator[](static_cast<std::size_t>(i)); }
};

// Token (19 bytes):
//   0 parent | 1 child slots 1-4 | 5 precedence | 6 symbol | 7 text offset | 8 has value | 9 value (10)
struct Token {
    std::uint8_t parent = 0;       // token whose operand this is; 0 = none
    Index_Array<std::uint8_t, 4> child{};  // slot 1 = child[0]: left operand; slot 2: right operand or first argument
    std::uint8_t precedence = 0;   // class, then class + 5 x depth
    Symbol_Code symbol = 0;
    std::uint8_t text_offset = 0;  // display length before this token's text
    bool has_value = false;
    Real value = 0;
};

// Expression (1436 bytes): 0 count (int32) | 4 names used (26) | 30 tokens, slot n at 30 + 19n
struct Expression {
    std::int32_t count = 0;
    Symbol_Set names_used;
    Index_Array<Token, Token_Slots> tokens;
};

enum Line_Stage : std::uint8_t { Stage_Input = 0, Stage_Tokenized = 1, Stage_Checked = 2, Stage_Parsed = 3 };

// Expression_Line (1696 bytes):
//   0 expression | 1436 caret (uint16) | 1438 target | 1439 stage | 1440 display text (1+127) | 1568 input text (1+127)
struct Expression_Line {
    Expression expression;
    std::uint16_t caret = 0;
    Symbol_Code target = Sym_T;
    std::uint8_t stage = Stage_Input;
    Short_Text<127> display;  // normalised text written by the tokenizer
    Short_Text<127> input;    // text not yet read
};

// User_Function (1447 bytes): 0 name (1+8) | 9 symbol | 10 parameter count | 11 expression
struct User_Function {
    Short_Text<8> name;
    Symbol_Code symbol = 0;
    std::uint8_t parameters = 0;
    Expression expression;
};

// Image layout.
namespace image {
constexpr std::size_t Real_Size = 10;
constexpr std::size_t Set_Size = 26;
constexpr std::size_t Token_Size = 9 + Real_Size;
constexpr std::size_t Expression_Tokens = 4 + Set_Size;
constexpr std::size_t Expression_Size = Expression_Tokens + Token_Slots * Token_Size;
constexpr std::size_t Line_Caret = Expression_Size;
constexpr std::size_t Line_Target = Line_Caret + 2;
constexpr std::size_t Line_Stage = Line_Target + 1;
constexpr std::size_t Line_Display = Line_Stage + 1;
constexpr std::size_t Line_Input = Line_Display + 128;
constexpr std::size_t Line_Size = Line_Input + 128;
constexpr std::size_t User_Function_Size = 9 + 1 + 1 + Expression_Size;

// Line_Store (58794 bytes):
//   0 current line (uint16) | 2 unused (2) | 4 random state (int32) | 8 degree flag | 9 last stored symbol
//   10 defined names (26) | 36 reserved set (26) | 62 values of codes 140-205 (66 x 10)
//   722 lines (24 x 1696) | 41426 user functions (12 x 1447) | 58790 current line address (4)
constexpr std::size_t Store_Current_Line = 0;
constexpr std::size_t Store_Random_State = 4;
constexpr std::size_t Store_Degrees = 8;
constexpr std::size_t Store_Last_Stored = 9;
constexpr std::size_t Store_Defined = 10;
constexpr std::size_t Store_Reserved = Store_Defined + Set_Size;
constexpr std::size_t Store_Values = Store_Reserved + Set_Size;
constexpr std::size_t Store_Lines = Store_Values + Name_Count * Real_Size;
constexpr std::size_t Store_User_Functions = Store_Lines + Line_Count * Line_Size;
constexpr std::size_t Store_Line_Address = Store_User_Functions + User_Function_Count * User_Function_Size;
constexpr std::size_t Store_Size = Store_Line_Address + 4;

constexpr std::size_t Value_Offset(unsigned code) { return Store_Values + Real_Size * (code - Sym_Infinity); }
constexpr std::size_t Line_Offset(int n) { return Store_Lines + Line_Size * static_cast<std::size_t>(n - 1); }

static_assert(Token_Size == 19);
static_assert(Expression_Size == 1436);
static_assert(Line_Caret == 1436 && Line_Display == 1440 && Line_Input == 1568 && Line_Size == 1696);
static_assert(User_Function_Size == 1447);
static_assert(Store_Values == 62 && Store_Lines == 722 && Store_User_Functions == 41426);
static_assert(Store_Line_Address == 58790 && Store_Size == 58794);
static_assert(Value_Offset(Sym_T) == 92 && Line_Offset(24) == 39730);
}  // namespace image

}  // namespace tallix
