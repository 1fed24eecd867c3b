// Spellings that other calculators taught, read at tallix-cli's input as the engine spells them.
#pragma once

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

// Writes text (UTF-8) into out with every familiar spelling replaced, and gives true; gives false and
// leaves out as it was when text has none. A word is bounded by anything but a letter: an ASCII letter
// or a character beyond ASCII other than the engine's signs (² ³ · × ° π ℯ) continues it. A lone e
// also has no digit on either side and no point before it, so a number's exponent stays a number's.
bool Translate_Spellings(std::string_view text, std::string& out);

}  // namespace tallix::cli
