// The line store: the 24 expression lines, the values of all names, the angle mode and the current line.
// It is the engine object a front end owns; one evaluation goes
//   Set_Input -> Evaluate (tokenize, check, parse, load names, walk the tree) -> Edit_Text -> Store_Result.
//
// The core is single-threaded: the symbol table's restriction, the random generator, the math
// library's memos (Reset_Memos) and the floating-point status flags the evaluator tests belong to the
// whole process, so a front end makes every call into the core from one thread.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "engine/records.h"

namespace tallix {

class Line_Store {
public:
    // The store as made at start-up: line 1 current, pi, e and "?" defined, radians, every line empty.
    Line_Store();
    Line_Store(const Line_Store&) = delete;
    Line_Store& operator=(const Line_Store&) = delete;

    int Line_Number() const { return current_line; }
    // n wraps into 1..24: 0 selects line 24, 25 selects line 1.
    void Select_Line(int n);
    Expression_Line& Current_Line() { return lines[current_line - 1u]; }
    const Expression_Line& Current_Line() const { return lines[current_line - 1u]; }
    // Line n of 1..24; any other n raises std::out_of_range.
    Expression_Line& Line(int n);
    const Expression_Line& Line(int n) const;

    // Forgets every name but the predefined ones (values stay, undefined), empties every line, line 1.
    void Clear_All();

    // Evaluates the current line for target (t or a variable); stores nothing.
    Real Evaluate(Symbol_Code target);

    void Set_Variable(Symbol_Code code, Real value);
    // Sets the target and t, and remembers the target as the last stored symbol.
    void Store_Result(Symbol_Code code, Real value);

    bool Is_Defined(Symbol_Code code) const { return defined.has(code); }
    // The value of a name (codes 140 to 205); any other code raises std::out_of_range.
    Real Value(Symbol_Code code) const;
    bool Degrees() const { return degrees != 0; }
    void Set_Degrees(bool on) { degrees = on ? 1 : 0; }
    // 0, or a code whose value Value gives.
    Symbol_Code Last_Stored() const { return last_stored; }

    // The store's bytes as saved (random state taken from the generator first), and back. Loading
    // repairs what a damaged image would make unsafe (store_image.cpp).
    using Image = std::array<std::uint8_t, image::Store_Size>;
    void Save_Image(Image& out);
    void Load_Image(const Image& in);

    // Save_Image to an open file; raises Error 48 when fewer bytes were written.
    void Save_Store(std::FILE* file);
    // Load_Image from an open file; raises an input/output failure when the image is incomplete.
    void Load_Store(std::FILE* file);

private:
    void Empty_User_Functions();

    // The fields of the image, in its order.
    std::uint16_t current_line = 1;  // always 1 to 24
    std::int32_t random_state = 0;
    std::uint8_t degrees = 0;        // 1 = degrees
    Symbol_Code last_stored = 0;
    Symbol_Set defined;              // names holding a value
    Symbol_Set reserved;
    std::array<Real, Name_Count> values{};  // codes 140 to 205
    std::array<Expression_Line, Line_Count> lines;
    std::array<User_Function, User_Function_Count> user_functions;
};

}  // namespace tallix
