// UTF-8 on the terminal side, the engine's single bytes on the other.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_words.h"

namespace tallix::cli {

// Characters the engine has no byte for stand in the engine text as bytes the tokenizer never reads
// (so it reports an illegal symbol with the caret on them) and come back unchanged on output. A line
// gets its stand-ins from the bytes it does not use itself, so every character comes back as it was.
class Text_Codec {
public:
    // Gives the engine bytes of one line, at most limit of them (limit at most Max_Line), and forgets
    // the stand-ins of the line before. With spellings the familiar spellings are read as the engine
    // spells them, as Translate_Spellings writes them. The bytes last until the next call.
    std::string_view To_Engine(std::string_view utf8, std::size_t limit, bool spellings = false);
    // Writes the UTF-8 of engine text of the last line at to, which has room for Utf8_Room bytes;
    // gives the end of what it wrote.
    char* To_Utf8(std::string_view engine, char* to) const {
        using namespace byte_words;
        // Printable ASCII stands for itself and is never a stand-in. A text of it alone, as most
        // results are, goes a word at a time, the last word over the end of the one before.
        const char* const from = engine.data();
        const std::size_t size = engine.size();
        if (size < Word) return To_Utf8_Mixed(engine, to);
        for (std::size_t i = 0; i + Word < size; i += Word) {
            const std::uint64_t w = Load_Word(from + i);
            if (!Printable_Word(w)) return To_Utf8_Mixed(engine, to);
            std::memcpy(to + i, &w, Word);
        }
        const std::uint64_t w = Load_Word(from + size - Word);
        if (!Printable_Word(w)) return To_Utf8_Mixed(engine, to);
        std::memcpy(to + size - Word, &w, Word);
        return to + size;
    }
    // Appends the UTF-8 of engine text of the last line to out.
    void To_Utf8(std::string_view engine, std::string& out) const;

    static constexpr std::size_t Max_Line = 128;
    // The most UTF-8 bytes that engine text of size bytes turns into: a stand-in is one character
    // of at most four bytes.
    static constexpr std::size_t Utf8_Room(std::size_t size) { return 4 * size; }

    // Bytes the tokenizer reads as an illegal symbol wherever they stand: the controls that are not
    // white space and every high byte that begins no symbol name and no number.
    static constexpr bool Can_Stand_In(unsigned byte) {
        constexpr std::uint8_t engine_high_bytes[] = {0xB0, 0xB2, 0xB3, 0xB6, 0xB7, 0xD7, 0xE9};
        if (byte >= 0x100) return false;
        if (byte >= 0x80) {
            for (std::uint8_t e : engine_high_bytes)
                if (e == byte) return false;
            return true;
        }
        return (byte >= 0x01 && byte <= 0x08) || (byte >= 0x0E && byte <= 0x1F) || byte == 0x7F;
    }

private:
    char* To_Utf8_Mixed(std::string_view engine, char* to) const;

    struct Unknown {
        std::size_t at;
        std::string_view text;
    };

    std::array<char, Max_Line + 8> engine_;  // room for a word stored at any byte before the limit
    std::bitset<256> is_stand_in_;
    std::vector<Unknown> unknown_;  // the characters of the line that wait for a stand-in
    std::array<std::string, 256> stand_in_text_;
};

}  // namespace tallix::cli
