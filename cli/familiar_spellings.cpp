// Familiar spellings: found by their first character, checked against their neighbours.
#include "cli/familiar_spellings.h"

#include <cstddef>

namespace tallix::cli {

namespace {

// Characters beyond ASCII that the engine reads as operators, marks or constants: they end a word.
constexpr std::string_view Engine_Signs[] = {
    "\xC2\xB2", "\xC2\xB3", "\xC2\xB7", "\xC3\x97", "\xC2\xB0", "\xCF\x80", "\xE2\x84\xAF",
};

constexpr bool Is_Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
constexpr bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// The UTF-8 character that ends just before text[i], or that starts at text[i]; empty at the edges.
std::string_view Char_Before(std::string_view text, std::size_t i) {
    std::size_t start = i;
    while (start > 0 && i - start < 4) {
        --start;
        if (!Is_Continuation(text[start])) break;
    }
    return text.substr(start, i - start);
}
std::string_view Char_At(std::string_view text, std::size_t i) {
    std::size_t end = i < text.size() ? i + 1 : i;
    while (end < text.size() && end - i < 4 && Is_Continuation(text[end])) ++end;
    return text.substr(i, end - i);
}

// A letter continues a word: an ASCII letter, or any character beyond ASCII but the engine's signs.
bool Continues_Word(std::string_view ch) {
    if (ch.empty()) return false;
    if (ch.size() == 1) {
        const char c = ch.front();
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
    }
    for (const std::string_view sign : Engine_Signs)
        if (ch == sign) return false;
    return true;
}

// The length of the spelling s found at text[i], or 0 when it is not there as a spelling.
std::size_t Found(std::string_view text, std::size_t i, const Familiar_Spelling& s) {
    if (text.size() - i < s.typed.size()) return 0;
    for (std::size_t k = 0; k < s.typed.size(); ++k)  // a few bytes: no call
        if (text[i + k] != s.typed[k]) return 0;
    if (s.typed == "**") return s.typed.size();  // wherever it stands
    const std::size_t after = i + s.typed.size();
    const std::string_view before_c = Char_Before(text, i);
    const std::string_view after_c = Char_At(text, after);
    if (Continues_Word(before_c) || Continues_Word(after_c)) return 0;
    if (s.typed == "e") {
        const char b = before_c.empty() ? ' ' : before_c.back();
        const char a = after_c.empty() ? ' ' : after_c.front();
        if (Is_Digit(b) || b == '.' || Is_Digit(a)) return 0;
    }
    return s.typed.size();
}

}  // namespace

const Familiar_Spelling* Spelling_At(std::string_view text, std::size_t i) {
    for (const Familiar_Spelling& s : Familiar_Spellings)
        if (s.typed.front() == text[i] && Found(text, i, s) != 0) return &s;
    return nullptr;
}

bool Translate_Spellings(std::string_view text, std::string& out) {
    std::size_t i = 0;
    for (; i < text.size(); ++i)
        if (May_Begin_Spelling(text[i]) && Spelling_At(text, i) != nullptr) break;
    if (i == text.size()) return false;

    out.assign(text.substr(0, i));
    while (i < text.size()) {
        const Familiar_Spelling* s = May_Begin_Spelling(text[i]) ? Spelling_At(text, i) : nullptr;
        if (s != nullptr) {
            out.append(s->engine);
            i += s->typed.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    return true;
}

}  // namespace tallix::cli
