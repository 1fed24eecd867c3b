// The tokenizer: an expression line's input text becomes its tokens and normalised display text.
#include "engine/tokenizer.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "engine/exceptions.h"
#include "engine/messages.h"
#include "engine/symbol_rows.h"
#include "engine/symbols.h"
#include "mathlib/constants.h"
#include "numbers/number_literal.h"
#include "numbers/result_format.h"

namespace tallix {

namespace {

constexpr std::size_t Max_Number_Text = 32;  // a number's display text is cut to this
constexpr int Number_Digits = 18;            // significant digits of a re-written number
constexpr Real Max_Magnitude = 1e999L;       // a literal must stay below this after angle conversion

constexpr bool In(unsigned c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

// An operand just ended: a number, ")", a postfix operator or a name.
constexpr bool Ends_Operand(unsigned c) { return c == Sym_Number || c == Sym_Close || In(c, Sym_Square, Sym_Factorial) || Is_Name(c); }

// An operand starts: a sign, "(", a function or a name. Side by side with an ended operand these
// multiply. Numbers are left out: a name followed by a number is refused later, not multiplied.
constexpr bool Starts_Operand(unsigned c) {
    return c == Sym_Unary_Plus || c == Sym_Unary_Minus || c == Sym_Open || In(c, Sym_First_Function, Sym_Last_Parameter);
}

// The "·" of an implicit multiplication is dropped before "(" or a single-character name (2A, 2(3)),
// unless what stands before it would then read as a longer name (x1A) or it is a second "·".
constexpr bool Hides_Dot(unsigned before_dot, unsigned next) {
    return before_dot != Sym_Implicit_Mul && !In(before_dot, Sym_First_Stat_Name, Sym_Last_Stat_Name)
           && !In(before_dot, Sym_First_Parameter, Sym_Last_Parameter) && (next == Sym_Open || In(next, Sym_Pi, Sym_Z));
}

// A space separates a number, postfix operator, function or name from a following function, name or
// number; never before an operator, parenthesis or comma. Rows whose names end in "#" need none.
constexpr bool Spaced(unsigned prev, unsigned next) {
    const bool after = In(prev, Sym_Number, Sym_Angle) || In(prev, Sym_Square, 58) || In(prev, 61, 63) || In(prev, 67, Sym_Last_Parameter);
    return after && !In(next, Sym_Implicit_Mul, Sym_Factorial);
}

constexpr bool Starts_Number(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The rules above and the class, per code: each appended token reads them with two loads.
enum Append_Trait : std::uint8_t {
    Trait_Ends_Operand = 1,
    Trait_Starts_Operand = 2,
    Trait_Space_After = 4,     // Spaced: what may stand before a space
    Trait_Unspaced = 8,        // Spaced: what never follows a space
    Trait_Keeps_Dot = 16,      // Hides_Dot: a "·" after it stays
    Trait_Hides_Dot = 32,      // Hides_Dot: a "·" before it is dropped
};

struct Append_Row {
    std::uint8_t traits = 0;
    std::uint8_t cls = 0;
};

constexpr std::array<Append_Row, 256> Make_Append_Rows() {
    std::array<Append_Row, 256> rows{};
    for (unsigned c = 0; c < Symbol_Count; ++c) {
        unsigned t = 0;
        if (Ends_Operand(c)) t |= Trait_Ends_Operand;
        if (Starts_Operand(c)) t |= Trait_Starts_Operand;
        if (Spaced(c, Sym_Number)) t |= Trait_Space_After;
        if (!Spaced(Sym_Number, c)) t |= Trait_Unspaced;
        if (!Hides_Dot(c, Sym_Open)) t |= Trait_Keeps_Dot;
        if (Hides_Dot(Sym_Start, c)) t |= Trait_Hides_Dot;
        rows[c] = {static_cast<std::uint8_t>(t), Symbol_Rows[c].cls};
    }
    return rows;
}
constexpr std::array<Append_Row, 256> Append_Rows = Make_Append_Rows();

// The table says what the rules say.
constexpr bool Append_Rows_Agree() {
    for (unsigned a = 0; a < Symbol_Count; ++a) {
        for (unsigned b = 0; b < Symbol_Count; ++b) {
            const unsigned ta = Append_Rows[a].traits, tb = Append_Rows[b].traits;
            if (Spaced(a, b) != ((ta & Trait_Space_After) && !(tb & Trait_Unspaced))) return false;
            if (Hides_Dot(a, b) != (!(ta & Trait_Keeps_Dot) && (tb & Trait_Hides_Dot))) return false;
        }
    }
    return true;
}
static_assert(Append_Rows_Agree(), "the appender's table departs from its rules");

// Appends tokens to one line's expression and, when given one, to its display text; counts the
// display text's length either way (without the text: at most that length). Lives for one Tokenize call.
class Appender {
public:
    Appender(Expression_Line& line, bool degrees, Short_Text<127>* display)
        : expr_(line.expression), display_(display), degrees_(degrees) {}

    // The display text's length so far; without the text, a length it does not exceed.
    std::size_t Length() const { return length_; }

    void Append_Symbol(Symbol_Code a) {
        if (expr_.count == 0) preceding_ = Sym_Start;
        if (expr_.count == Max_Tokens) Raise(Msg_Expression_Too_Long);
        Symbol_Code prev = expr_.tokens[expr_.count].symbol;
        const unsigned traits = Append_Rows[a].traits;

        if ((Append_Rows[prev].traits & Trait_Ends_Operand) && (traits & Trait_Starts_Operand)) {
            if (expr_.count >= Max_Tokens - 1) Raise(Msg_Expression_Too_Long);
            // An implicit "·" never needs a space before it (it is unspaced).
            Push(Sym_Implicit_Mul, prev);
            prev = Sym_Implicit_Mul;
        }

        if (prev == Sym_Implicit_Mul && (traits & Trait_Hides_Dot) && !(Append_Rows[preceding_].traits & Trait_Keeps_Dot))
            Drop_Last();
        else if ((Append_Rows[prev].traits & Trait_Space_After) && !(traits & Trait_Unspaced))
            Put(' ');
        Push(a, prev);
    }

    // Angle constants are held in the unit of the current angle mode.
    void Append_Number(const Scanned_Number& number) {
        Real x = number.value;
        const NumberKind kind = number.kind;
        if (kind != PlainNumber) {
            if (!degrees_) x *= Deg_To_Rad;
            if (kind == MinuteNumber)
                x *= Sixtieth;
            else if (kind == SecondNumber)
                x *= Per_3600;
        }
        if (!(std::fabs(x) < Max_Magnitude)) Raise(Msg_Value_Out_Of_Range);

        Append_Symbol(kind);
        Token& t = expr_.tokens[expr_.count];
        t.value = x;

        // A literal laid out as the compact text writes it is its own text. Unwritten, any other plain
        // number counts as long as a number's text may be: its text cannot fail, and a line that only
        // seems too long fails here and is tokenized again with the text written.
        if (!number.compact.empty()) {
            Put_Number(number.compact);
        } else if (display_ == nullptr && kind == PlainNumber) {
            if (length_ + Max_Number_Text >= Max_Display) Raise(Msg_Line_Too_Long);
            length_ += Max_Number_Text;
        } else {
            const Text255 text = Token_Text(t, degrees_);
            Put_Number(text.view().substr(0, Max_Number_Text));
        }
    }

private:
    // The token itself, its text, and prev remembered as the code before it.
    void Push(Symbol_Code a, Symbol_Code prev) {
        const std::string_view text = Symbol_Name(a);
        if (length_ + text.size() >= Max_Display) Raise(Msg_Line_Too_Long);

        ++expr_.count;
        Token& t = expr_.tokens[expr_.count];
        t = Token{};
        t.precedence = Append_Rows[a].cls;
        t.symbol = a;
        t.text_offset = static_cast<std::uint8_t>(length_);
        Put(text);
        preceding_ = prev;
    }

    void Put_Number(std::string_view shown) {
        if (length_ + shown.size() >= Max_Display) Raise(Msg_Line_Too_Long);
        Put(shown);
    }
    void Put(char c) {
        if (display_ != nullptr) display_->push_back(c);
        ++length_;
    }
    void Put(std::string_view text) {
        if (display_ != nullptr) display_->append(text);
        length_ += text.size();
    }
    void Drop_Last() {
        if (display_ != nullptr) display_->pop_back();
        --length_;
    }

    Expression& expr_;
    Short_Text<127>* display_;
    std::size_t length_ = 0;
    bool degrees_;
    Symbol_Code preceding_ = Sym_Start;  // the code before the last appended token
};

}  // namespace

Text255 Token_Text(const Token& token, bool degrees) {
    const Symbol_Code code = token.symbol;
    if (!Is_Number(code)) return Text255(Symbol_Name(code));
    if (code == Sym_Number) return CompactNumberText(Number_Digits, token.value);

    const Real in_degrees = degrees ? token.value : token.value * Rad_To_Deg;
    Text255 text;
    switch (code) {
    case Sym_Degrees:
        text = CompactNumberText(Number_Digits, in_degrees);
        text.push_back(Degree_Mark);
        break;
    case Sym_Minutes:
        text = CompactNumberText(Number_Digits, 60.0L * in_degrees);
        text.push_back(Minute_Mark);
        break;
    case Sym_Seconds:
        text = CompactNumberText(Number_Digits, 3600.0L * in_degrees);
        text.push_back(Second_Mark);
        break;
    default:
        if (!Sexagesimal_Text(in_degrees, false, text)) throw Error(Msg_Value_Too_Large);
        break;
    }
    return text;
}

// Reads the input text from the front: a number if one starts there, else the longest symbol name.
// On a failure the display keeps what was read, the input becomes the failing token's text and the
// unread rest, and the caret marks the place between them.
void Tokenize(Expression_Line& line, bool degrees, Display_Text display) {
    if (line.stage >= Stage_Tokenized) return;

    // Text read before an earlier failure goes back in front of the input, to be read again.
    const bool built = display == Display_Text::Built || !line.display.empty();
    if (!line.display.empty()) {
        line.input.insert(0, line.display.view());
        line.display.clear();
    }
    std::string_view rest = line.input.view();
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    if (built)
        while (line.input.size() > rest.size()) line.input.pop_back();

    Expression& expr = line.expression;
    expr.count = 0;
    expr.tokens[0] = Token{};
    expr.tokens[0].has_value = true;

    Appender appender(line, degrees, built ? &line.display : nullptr);
    std::string_view pending;  // text of the token being appended
    try {
        while (!rest.empty()) {
            pending = {};
            while (rest.front() == ' ') rest.remove_prefix(1);  // the trailing blanks are gone: a token follows
            if (Starts_Number(rest.front())) {
                const Scanned_Number number = Scan_Number(rest);
                if (number.kind != NotANumber) {
                    pending = number.text;
                    appender.Append_Number(number);
                    continue;
                }
            }
            std::size_t matched = 0;
            const Symbol_Code code = Match_Symbol(rest, matched);
            if (code == 0) Raise(Msg_Illegal_Symbol);
            rest.remove_prefix(matched);
            pending = Symbol_Name(code);
            appender.Append_Symbol(code);
        }
    } catch (const Error&) {
        if (!built) throw;
        if (!rest.empty() && Starts_Number(rest.front()) && !line.display.empty()) line.display.push_back(' ');
        line.caret = static_cast<std::uint16_t>(line.display.size());
        const Text255 token(pending);  // pending may view the input, which changes now
        line.input.erase_front(line.input.size() - rest.size());
        line.input.insert(0, token.view());
        throw;
    } catch (const Convert_Error&) {
        if (built) {
            // The scanner keeps an unconverted number in the input, so the rest already begins with it.
            line.caret = static_cast<std::uint16_t>(line.display.size());
            line.input.erase_front(line.input.size() - rest.size());
        }
        throw Error(Msg_Value_Out_Of_Range);
    }

    if (built) line.input.clear();
    line.stage = Stage_Tokenized;
    line.caret = static_cast<std::uint16_t>(appender.Length());
}

}  // namespace tallix
