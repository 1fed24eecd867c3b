// The character mapping between UTF-8 and the engine's Windows-1252 bytes.
#include "cli/text_codec.h"

namespace tallix::cli {

namespace {

struct Mapped_Char {
    char32_t code_point;
    unsigned char byte;
    const char* utf8;
};

// code point, engine byte, UTF-8
constexpr Mapped_Char Mapped[] = {
    {0x00B0, 0xB0, "\xC2\xB0"},          // degree sign
    {0x00B2, 0xB2, "\xC2\xB2"},          // superscript two
    {0x00B3, 0xB3, "\xC2\xB3"},          // superscript three
    {0x00B7, 0xB7, "\xC2\xB7"},          // middle dot: implicit multiplication
    {0x00D7, 0xD7, "\xC3\x97"},          // multiplication sign
    {0x03C0, 0xB6, "\xCF\x80"},          // pi
    {0x212F, 0xE9, "\xE2\x84\xAF"},      // script small e
};

// Decodes one UTF-8 character at the front of s; gives its length, or 1 with an invalid mark.
std::size_t Decode(std::string_view s, char32_t& cp) {
    const auto b = static_cast<unsigned char>(s[0]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || n > s.size()) {
        cp = 0xFFFFFFFF;
        return 1;
    }
    cp = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80) {
            cp = 0xFFFFFFFF;
            return 1;
        }
        cp = cp << 6 | (c & 0x3F);
    }
    return n;
}

}  // namespace

char Text_Codec::Stand_In(std::string_view utf8_char) {
    for (unsigned i = 0; i < stand_in_count_; ++i)
        if (stand_ins_[i] == utf8_char) return static_cast<char>(First_Stand_In + i);
    unsigned i = stand_in_count_ < Stand_In_Count ? stand_in_count_++ : Stand_In_Count - 1;
    stand_ins_[i].assign(utf8_char);
    return static_cast<char>(First_Stand_In + i);
}

void Text_Codec::To_Engine(std::string_view utf8, std::string& out, std::size_t limit) {
    while (!utf8.empty() && out.size() < limit) {
        const char c = utf8.front();
        if (static_cast<unsigned char>(c) < 0x80) {  // most of a line: plain ASCII
            out.push_back(c == '*' ? '\xD7' : c);
            utf8.remove_prefix(1);
            continue;
        }
        char32_t cp;
        const std::size_t n = Decode(utf8, cp);
        char byte = 0;
        for (const Mapped_Char& m : Mapped)
            if (m.code_point == cp) byte = static_cast<char>(m.byte);
        out.push_back(byte != 0 ? byte : Stand_In(utf8.substr(0, n)));
        utf8.remove_prefix(n);
    }
}

void Text_Codec::To_Utf8(std::string_view engine, std::string& out) const {
    for (char ch : engine) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
            continue;
        }
        if (b >= First_Stand_In && b < First_Stand_In + stand_in_count_) {
            out += stand_ins_[b - First_Stand_In];
            continue;
        }
        const char* mapped = nullptr;
        for (const Mapped_Char& m : Mapped)
            if (m.byte == b) mapped = m.utf8;
        if (mapped != nullptr) {
            out += mapped;
        } else {  // any other byte: its Latin-1 character
            out.push_back(static_cast<char>(0xC0 | b >> 6));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
}

}  // namespace tallix::cli
