// Spellings that other calculators taught, read at tallix-cli's input as the engine spells them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tallix::cli {

// The spellings, in the order --help lists them.
struct Familiar_Spelling {
    std::string_view typed;
    std::string_view engine;  // UTF-8, as a terminal would type it
};

inline constexpr Familiar_Spelling Familiar_Spellings[] = {
    {"sqrt", "sqr"},                // a whole word: sqrt(2), not sqrtx
    {"pi", "\xCF\x80"},             // a whole word: 2pi, not pie
    {"e", "\xE2\x84\xAF"},          // alone: e^2, 2*e; not 1e5, 2e, exp, sec
    {"**", "^"},
};

// Only the first characters of the spellings begin one; a text without them is read as it is.
inline constexpr std::array<bool, 256> Spelling_Starts = [] {
    std::array<bool, 256> starts{};
    for (const Familiar_Spelling& s : Familiar_Spellings) starts[static_cast<unsigned char>(s.typed.front())] = true;
    return starts;
}();

constexpr bool May_Begin_Spelling(char c) { return Spelling_Starts[static_cast<unsigned char>(c)]; }

// The spelling that stands at text[i] (UTF-8), or nullptr.
const Familiar_Spelling* Spelling_At(std::string_view text, std::size_t i);

// Writes text (UTF-8) into out with every familiar spelling replaced, and gives true; gives false and
// leaves out as it was when text has none. A word is bounded by anything but a letter: an ASCII letter
// or a character beyond ASCII other than the engine's signs (² ³ · × ° π ℯ) continues it. A lone e
// also has no digit on either side and no point before it, so a number's exponent stays a number's.
bool Translate_Spellings(std::string_view text, std::string& out);

}  // namespace tallix::cli
