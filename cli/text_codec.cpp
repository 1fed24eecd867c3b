// The character mapping between UTF-8 and the engine's bytes, with stand-ins for what has no byte.
#include "cli/text_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/char_map.h"

namespace tallix::cli {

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
std::size_t Decode(std::string_view s, char32_t& cp) {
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

// Eight bytes at a time: a word of eight bytes, and the tests on all eight at once.
constexpr std::size_t Word = sizeof(std::uint64_t);
constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t Highs = 0x8080808080808080ULL;

std::uint64_t Load_Word(const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, Word);
    return w;
}

// True when some byte of w is zero.
constexpr bool Has_Zero_Byte(std::uint64_t w) { return ((w - Ones) & ~w & Highs) != 0; }

// True when every byte of w is ASCII and none is "*".
constexpr bool Plain_Word(std::uint64_t w) { return (w & Highs) == 0 && !Has_Zero_Byte(w ^ (Ones * '*')); }

// True when every byte of w is printable ASCII (from " " to "~").
constexpr bool Printable_Word(std::uint64_t w) {
    const bool high = (w & Highs) != 0;
    const bool below_blank = ((w - Ones * 0x20) & ~w & Highs) != 0;  // exact for ASCII bytes
    const bool delete_char = ((w + Ones) & Highs) != 0;              // 0x7F: the only ASCII byte that carries
    return !high && !below_blank && !delete_char;
}

}  // namespace

std::string Text_Codec::To_Engine(std::string_view utf8, std::size_t limit) {
    std::string out;
    To_Engine(utf8, limit, out);
    return out;
}

void Text_Codec::To_Engine(std::string_view utf8, std::size_t limit, std::string& out) {
    if (limit > Max_Line) limit = Max_Line;
    is_stand_in_.reset();
    out.clear();
    unknown_.clear();

    // First the bytes of the characters the engine knows; the others wait for a byte the line leaves free.
    while (!utf8.empty() && out.size() < limit) {
        // Most of a line is plain ASCII: a run at a time, "*" read as the engine's times sign.
        const std::size_t at = out.size();
        const std::size_t room = std::min(utf8.size(), limit - at);
        out.resize(at + room);
        std::size_t run = 0;
        const char* from = utf8.data();
        char* to = out.data() + at;
        for (; run + Word <= room; run += Word) {
            const std::uint64_t w = Load_Word(from + run);
            if (!Plain_Word(w)) break;
            std::memcpy(to + run, &w, Word);
        }
        for (; run < room && static_cast<unsigned char>(from[run]) < 0x80; ++run)
            to[run] = from[run] == '*' ? '\xD7' : from[run];
        out.resize(at + run);
        if (run > 0) {
            utf8.remove_prefix(run);
            continue;
        }
        char32_t cp;
        const std::size_t n = Decode(utf8, cp);
        const std::optional<std::uint8_t> byte = cp == Invalid ? std::nullopt : Byte_Of_Char(cp);
        if (byte) {
            out.push_back(static_cast<char>(*byte));
        } else {
            unknown_.push_back({out.size(), utf8.substr(0, n)});
            out.push_back('\0');
        }
        utf8.remove_prefix(n);
    }
    if (unknown_.empty()) return;

    std::bitset<256> used;
    for (const char c : out) used.set(static_cast<unsigned char>(c));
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
}

void Text_Codec::To_Utf8(std::string_view engine, std::string& out) const {
    while (!engine.empty()) {
        // Printable ASCII stands for itself and is never a stand-in: copied a run at a time.
        std::size_t n = 0;
        while (n + Word <= engine.size() && Printable_Word(Load_Word(engine.data() + n))) n += Word;
        while (n < engine.size() && engine[n] >= ' ' && engine[n] < '\x7F') ++n;
        out.append(engine.data(), n);
        if (n == engine.size()) return;
        const auto b = static_cast<unsigned char>(engine[n]);
        if (is_stand_in_[b]) out += stand_in_text_[b];
        else Append_Utf8(engine.substr(n, 1), out);
        engine.remove_prefix(n + 1);
    }
}

}  // namespace tallix::cli
