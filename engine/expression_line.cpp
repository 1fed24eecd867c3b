// Line operations and the stage driver.
#include "engine/expression_line.h"

#include <algorithm>

#include "engine/exceptions.h"
#include "engine/parser.h"
#include "engine/tokenizer.h"

namespace tallix {

namespace {

// ASCII a to z, plus bytes 0xE0 to 0xFE except 0xF7. Is_Letter, by contrast, accepts only ASCII
// letters.
bool Is_Lower_Letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFE); }
bool Is_Digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool Is_Letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// The stage is set to Tokenized, so Run_Stages never tokenizes the empty texts. With count 0,
// Check then raises Msg_Empty_Expression_Line.
void Reset_Line(Expression_Line& line) {
    Expression& e = line.expression;
    e.count = 0;
    e.names_used.clear();
    e.tokens[0] = Token{};
    e.tokens[0].has_value = true;
    line.display.clear();
    line.input.clear();
    line.stage = Stage_Tokenized;
    line.caret = 0;
    line.target = Sym_T;
}

bool Is_Empty(const Expression_Line& line) { return line.display.empty() && line.input.empty(); }

// Clearing the display makes Edit_Text show exactly this input. Stage_Input forces the next
// Bring_To_Stage to tokenize it again.
void Set_Input(Expression_Line& line, std::string_view text, std::uint16_t caret) {
    line.input.assign(text);
    line.caret = caret;
    line.display.clear();
    line.stage = Stage_Input;
}

Line_Text Edit_Text(const Expression_Line& line) {
    Line_Text t;  // not t{}: that zeroes the unused characters too
    t.text.assign(line.display.view());
    // The caret counts positions in this combined text of display followed by input.
    t.text.append(line.input.view());
    t.caret = line.caret;
    return t;
}

void Insert_Text(Expression_Line& line, std::string_view snippet) {
    line.stage = Stage_Input;
    // The stage is lowered before the length test, so even a rejected insert leaves the line to be
    // tokenized again. Example: display 60, input 50 and snippet 10 make 120, which reaches the
    // limit.
    if (line.display.size() + line.input.size() + snippet.size() >= Max_Display) throw Error(Msg_Line_Too_Long);
    // After this merge, input holds the whole text, so the caret, which indexes the combined text,
    // indexes input directly.
    if (!line.display.empty()) {
        Short_Text<127> joined = line.display;
        joined.append(line.input.view());
        line.input = joined;
        line.display.clear();
    }
    // The snippet is cut to 40 characters, so with at most one space before and one after it fits
    // the 42 characters of s.
    snippet = snippet.substr(0, 40);
    const std::string_view input = line.input.view();
    const std::size_t caret = line.caret < input.size() ? line.caret : input.size();

    Short_Text<42> s;
    if (caret > 0 && !snippet.empty()) {
        const auto c = static_cast<unsigned char>(input[caret - 1]);
        const auto d = static_cast<unsigned char>(snippet.front());
        // A space goes before the snippet when a lower-case letter precedes a letter or digit, so
        // "sin" then "pi" gives "sin pi". It also goes in when a digit precedes a snippet longer
        // than one character: "2" then "pi" gives "2 pi", but "2" then "5" gives "25".
        if ((Is_Lower_Letter(c) && (Is_Letter(d) || Is_Digit(d))) || (Is_Digit(c) && snippet.size() > 1)) s.push_back(' ');
    }
    s.append(snippet);
    if (caret < input.size() && !snippet.empty()) {
        const auto e = static_cast<unsigned char>(snippet.back());
        const auto f = static_cast<unsigned char>(input[caret]);
        // The same test after the snippet: a lower-case letter followed by a letter or digit, or a
        // digit followed by a letter, gets a space between them.
        if ((Is_Lower_Letter(e) && (Is_Letter(f) || Is_Digit(f))) || (Is_Digit(e) && Is_Letter(f))) s.push_back(' ');
    }
    line.input.insert(caret, s.view());
    const std::size_t moved = caret + s.size();
    // The caret lands after the inserted text and any spaces, but never past the end of the input.
    line.caret = static_cast<std::uint16_t>(moved < line.input.size() ? moved : line.input.size());
}

namespace {

void Run_Stages(Expression_Line& line, Line_Stage stage, bool degrees, Display_Text display) {
    if (line.stage < Stage_Tokenized) Tokenize(line, degrees, display);
    // The caret is taken as the text length further down when no display text exists. This flag
    // records which case applies.
    const bool built = display == Display_Text::Built || !line.display.empty();
    Expression& e = line.expression;
    if (e.count < 0 || e.count > Max_Tokens) Raise(Msg_Undefined_Error);  // the image's loader prevents it
    if (stage >= Stage_Checked && line.stage < Stage_Checked) {
        const auto end = static_cast<std::uint16_t>(e.count + 1);
        // Deferred: the caret holds a length the display text would not exceed (see Tokenize); the
        // carets it gives are never shown, since a failure compiles the line again with the text.
        const std::uint16_t length = built ? line.display.length : line.caret;
        // Make_End_Marker in Check keeps this offset, so a fault reported at the end marker can
        // place the caret at the text's end.
        e.tokens[end].text_offset = static_cast<std::uint8_t>(length);
        try {
            Check(e);
        } catch (const Syntax_Error& s) {
            const std::uint16_t at = s.token_index();
            // A fault at or past the end marker, such as a missing parenthesis, puts the caret at
            // the end of the text. Any other fault puts it at the faulty token's offset, limited
            // to the length.
            line.caret = at >= end ? length : std::min<std::uint16_t>(e.tokens[at].text_offset, length);
            // The rethrow lets Bring_To_Stage compile the line again with the display text.
            throw;
        }
        line.caret = length;
        line.stage = Stage_Checked;
    }
    // Parse runs only when Check has run on this text, either in this call or earlier.
    if (stage >= Stage_Parsed && line.stage < Stage_Parsed) {
        Parse(e);
        line.stage = Stage_Parsed;
    }
}

}  // namespace

void Bring_To_Stage(Expression_Line& line, Line_Stage stage, bool degrees, Display_Text display) {
    if (display == Display_Text::Built) {
        // With Built there is no second attempt: any failure reaches the caller unchanged.
        Run_Stages(line, stage, degrees, display);
        return;
    }
    try {
        Run_Stages(line, stage, degrees, display);
    } catch (...) {
        // Again with the display text written: the same stages fail the same way on the same text, or
        // a line that only seemed too long (see Tokenize) compiles.
        line.stage = Stage_Input;
        // If this second run fails too, its exception leaves the catch block and reaches the
        // caller.
        Run_Stages(line, stage, degrees, Display_Text::Built);
    }
}

void Rebuild_Display(Expression_Line& line, Line_Stage stage, bool degrees) {
    line.stage = Stage_Input;
    Run_Stages(line, stage, degrees, Display_Text::Built);
    // This line is reached only when every stage succeeds. A failure instead leaves the caret
    // where Run_Stages placed it.
    line.caret = line.display.length;
}

}  // namespace tallix
