// Eight bytes at a time: a word of eight bytes, and the tests on all eight at once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tallix::cli::byte_words {

// A word's first byte in memory is its lowest.
static_assert(std::endian::native == std::endian::little);

inline constexpr std::size_t Word = sizeof(std::uint64_t);
inline constexpr std::uint64_t Ones = 0x0101010101010101ULL;
inline constexpr std::uint64_t Lows = 0x7F7F7F7F7F7F7F7FULL;
inline constexpr std::uint64_t Highs = 0x8080808080808080ULL;
inline constexpr std::uint64_t Sixes = 0x4040404040404040ULL;      // set in letters and in none of "0-9 ()*+-./"
inline constexpr std::uint64_t Last_High = 0x8000000000000000ULL;  // the high bit of the word's last byte in memory

inline std::uint64_t Load_Word(const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, Word);
    return w;
}

// The high bit of every byte of w that equals c (c ASCII), and of no other.
constexpr std::uint64_t Bytes_Equal(std::uint64_t w, char c) {
    const std::uint64_t x = w ^ (Ones * static_cast<unsigned char>(c));
    return ~(((x & Lows) + Lows) | x | Lows);
}

// All eight bits of every byte whose high bit is set in marks (high bits only).
constexpr std::uint64_t Whole_Bytes(std::uint64_t marks) { return (marks >> 7) * 0xFF; }

// True when every byte of w is printable ASCII (from " " to "~").
constexpr bool Printable_Word(std::uint64_t w) {
    const bool high = (w & Highs) != 0;
    const bool below_blank = ((w - Ones * 0x20) & ~w & Highs) != 0;  // exact for ASCII bytes
    const bool delete_char = ((w + Ones) & Highs) != 0;              // 0x7F: the only ASCII byte that carries
    return !high && !below_blank && !delete_char;
}

}  // namespace tallix::cli::byte_words
