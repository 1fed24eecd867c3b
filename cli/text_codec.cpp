// The character mapping between UTF-8 and the engine's bytes, with stand-ins for what has no byte.
#include "cli/text_codec.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

#include "cli/byte_words.h"
#include "cli/familiar_spellings.h"
#include "engine/char_map.h"

namespace tallix::cli {

using namespace byte_words;

namespace {

constexpr char32_t Invalid = 0xFFFFFFFF;

constexpr std::size_t Count_Candidates() {
    std::size_t n = 0;
    for (unsigned b = 0; b < 256; ++b)
        if (Text_Codec::Can_Stand_In(b)) ++n;
    return n;
}
// Distinct characters of a line plus its stand-ins never need more bytes than the line is long.
static_assert(Count_Candidates() >= Text_Codec::Max_Line);

// Decodes one UTF-8 character at the front of s; gives its length, or 1 with Invalid.
constexpr std::size_t Decode(std::string_view s, char32_t& cp) {
    const auto b = static_cast<unsigned char>(s[0]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || n > s.size()) {
        cp = Invalid;
        return 1;
    }
    cp = n == 1 ? b : b & (0x7Fu >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80) {
            cp = Invalid;
            return 1;
        }
        cp = cp << 6 | (c & 0x3Fu);
    }
    return n;
}

// The engine bytes of each familiar spelling, in the order of Familiar_Spellings. Every character
// a spelling stands for has a byte (the compiler checks it).
struct Engine_Spelling {
    std::array<char, 4> bytes;
    std::size_t size;
};
constexpr auto Engine_Spellings = [] {
    std::array<Engine_Spelling, std::size(Familiar_Spellings)> table{};
    for (std::size_t k = 0; k < table.size(); ++k) {
        for (std::string_view u = Familiar_Spellings[k].engine; !u.empty();) {
            char32_t cp = 0;
            u.remove_prefix(Decode(u, cp));
            table[k].bytes.at(table[k].size++) = static_cast<char>(*Byte_Of_Char(cp));
        }
    }
    return table;
}();

// The bytes of w (ASCII up to its first byte beyond) where a spelling's letters may begin: "sq", "pi",
// an "e" with no small letter beside it, or one of these letters last in the word, where the next
// word decides. Spelling_At tells for sure.
constexpr std::uint64_t Spelling_Letters(std::uint64_t w) {
    const std::uint64_t small = (w + Ones * (0x80 - 'a')) & ~(w + Ones * (0x80 - 'z' - 1)) & Highs;
    const std::uint64_t s = Bytes_Equal(w, 's') & ((Bytes_Equal(w, 'q') >> 8) | Last_High);
    const std::uint64_t p = Bytes_Equal(w, 'p') & ((Bytes_Equal(w, 'i') >> 8) | Last_High);
    const std::uint64_t e = Bytes_Equal(w, 'e') & ~(small >> 8) & ~(small << 8);
    return s | p | e;
}

// The UTF-8 of every engine byte: at most three bytes, as every character of the map lies below U+10000.
struct Utf8_Char {
    std::array<char, 3> bytes;
    std::uint8_t size;
};
constexpr auto Utf8_Of_Byte = [] {
    std::array<Utf8_Char, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        const char32_t c = Char_Of_Byte(static_cast<std::uint8_t>(b));
        Utf8_Char& u = table[b];
        if (c < 0x80) {
            u = {{static_cast<char>(c)}, 1};
        } else if (c < 0x800) {
            u = {{static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))}, 2};
        } else {
            u = {{static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))}, 3};
        }
    }
    return table;
}();

}  // namespace

std::string_view Text_Codec::To_Engine(std::string_view utf8, std::size_t limit, bool spellings) {
    if (limit > Max_Line) limit = Max_Line;
    is_stand_in_.reset();
    unknown_.clear();
    char* const out = engine_.data();
    const char* const from = utf8.data();
    const std::size_t size = utf8.size();
    std::size_t n = 0;  // engine bytes written
    std::size_t i = 0;  // UTF-8 bytes read

    // First the bytes of the characters the engine knows; the others wait for a byte the line leaves free.
    while (i < size && n < limit) {
        // Most of a line is plain ASCII: a word at a time, "*" read as the engine's times sign. The
        // last bytes of a line go as the end of the line's last word, moved down.
        for (;;) {
            std::uint64_t w;
            std::size_t taken = Word;
            if (i + Word <= size) {
                w = Load_Word(from + i);
            } else if (size >= Word) {
                taken = size - i;
                w = Load_Word(from + size - Word) >> (8 * (Word - taken));
            } else {
                break;
            }
            if (n + taken > limit) break;
            // The bytes that go one character at a time: beyond ASCII, and with spellings what may
            // begin one, even a "**" that goes on in the next word. Digits, signs and brackets lie
            // below 0x40, the letters of the spellings above.
            const std::uint64_t stars = Bytes_Equal(w, '*');
            std::uint64_t special = w & Highs;
            if (spellings) {
                special |= stars & ((stars >> 8) | Last_High);
                if ((w & Sixes) != 0) special |= Spelling_Letters(w);
            }
            // The plain bytes before them go now.
            if (special != 0) taken = static_cast<std::size_t>(std::countr_zero(special)) / 8;
            w = (w & ~Whole_Bytes(stars)) | (Whole_Bytes(stars) & Ones * 0xD7);
            std::memcpy(out + n, &w, Word);
            i += taken;
            n += taken;
            if (special != 0 || i == size) break;
        }
        if (i == size || n == limit) break;

        const char c = from[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            if (spellings && May_Begin_Spelling(c)) {
                if (const Familiar_Spelling* s = Spelling_At(utf8, i)) {
                    const Engine_Spelling& e = Engine_Spellings[static_cast<std::size_t>(s - Familiar_Spellings)];
                    for (std::size_t k = 0; k < e.size && n < limit; ++k) out[n++] = e.bytes[k];
                    i += s->typed.size();
                    continue;
                }
            }
            out[n++] = c == '*' ? '\xD7' : c;
            ++i;
            continue;
        }
        char32_t cp;
        const std::size_t length = Decode(utf8.substr(i), cp);
        const std::optional<std::uint8_t> byte = cp == Invalid ? std::nullopt : Byte_Of_Char(cp);
        if (byte) {
            out[n] = static_cast<char>(*byte);
        } else {
            unknown_.push_back({n, utf8.substr(i, length)});
            out[n] = '\0';
        }
        ++n;
        i += length;
    }
    const std::string_view engine(out, n);
    if (unknown_.empty()) return engine;

    std::bitset<256> used;
    for (const char c : engine) used.set(static_cast<unsigned char>(c));
    unsigned next = 0;
    for (const Unknown& u : unknown_) {
        unsigned byte = 256;
        for (unsigned b = 0; b < 256; ++b) {
            if (is_stand_in_[b] && stand_in_text_[b] == u.text) {
                byte = b;
                break;
            }
        }
        if (byte == 256) {
            while (!Can_Stand_In(next) || used[next]) ++next;  // found: see the static_assert
            byte = next++;
            is_stand_in_.set(byte);
            stand_in_text_[byte].assign(u.text);
        }
        out[u.at] = static_cast<char>(byte);
    }
    return engine;
}

char* Text_Codec::To_Utf8_Mixed(std::string_view engine, char* to) const {
    const char* const from = engine.data();
    const std::size_t size = engine.size();
    std::size_t i = 0;
    for (;;) {
        // Printable ASCII stands for itself and is never a stand-in: copied a word at a time.
        for (std::uint64_t w; i + Word <= size && Printable_Word(w = Load_Word(from + i)); i += Word, to += Word)
            std::memcpy(to, &w, Word);
        if (i == size) return to;
        const auto b = static_cast<unsigned char>(from[i++]);
        if (b >= ' ' && b < 0x7F) {
            *to++ = static_cast<char>(b);
        } else if (is_stand_in_[b]) {
            const std::string& text = stand_in_text_[b];
            std::memcpy(to, text.data(), text.size());
            to += text.size();
        } else {
            const Utf8_Char& u = Utf8_Of_Byte[b];
            std::memcpy(to, u.bytes.data(), u.bytes.size());
            to += u.size;
        }
        if (i == size) return to;
    }
}

void Text_Codec::To_Utf8(std::string_view engine, std::string& out) const {
    const std::size_t at = out.size();
    out.resize(at + Utf8_Room(engine.size()));
    char* const end = To_Utf8(engine, out.data() + at);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace tallix::cli
