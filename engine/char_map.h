// The engine's single-byte characters and their Unicode: Windows-1252, with pi at 0xB6 and the
// exponential e at 0xE9 in place of the pilcrow and e-acute, which no expression needs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallix {

namespace char_map {

// Unicode of the bytes 0x80 to 0x9F. The five bytes Windows-1252 leaves open keep the control
// character of their own number, so that every byte a saved line may hold has a character.
constexpr std::array<char32_t, 32> High_Controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr std::uint8_t Pi_Byte = 0xB6;
constexpr std::uint8_t E_Byte = 0xE9;
constexpr char32_t Pi_Char = 0x03C0;  // Greek small letter pi
constexpr char32_t E_Char = 0x212F;   // script small e

}  // namespace char_map

// The character an engine byte shows as; every byte has one.
constexpr char32_t Char_Of_Byte(std::uint8_t byte) {
    if (byte == char_map::Pi_Byte) return char_map::Pi_Char;
    if (byte == char_map::E_Byte) return char_map::E_Char;
    if (byte >= 0x80 && byte < 0xA0) return char_map::High_Controls[byte - 0x80u];
    return byte;
}

// The engine byte of a character, or nothing when the engine has no byte for it (the pilcrow and
// e-acute among them: their bytes hold pi and e).
constexpr std::optional<std::uint8_t> Byte_Of_Char(char32_t c) {
    if (c == char_map::Pi_Char) return char_map::Pi_Byte;
    if (c == char_map::E_Char) return char_map::E_Byte;
    if (c < 0x80) return static_cast<std::uint8_t>(c);
    if (c >= 0xA0 && c <= 0xFF) {
        if (c == char_map::Pi_Byte || c == char_map::E_Byte) return std::nullopt;
        return static_cast<std::uint8_t>(c);
    }
    for (std::uint8_t i = 0; i < char_map::High_Controls.size(); ++i)
        if (char_map::High_Controls[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

// Appends the UTF-8 of the characters of engine text, for terminals and logs.
void Append_Utf8(std::string_view engine, std::string& out);

}  // namespace tallix
