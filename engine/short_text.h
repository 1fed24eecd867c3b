// Length-prefixed single-byte texts of fixed capacity: the strings of the records and of the messages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace tallix {

// A length byte and Capacity characters (Windows-1252). Longer texts are cut silently; the bytes
// past the length keep whatever was there, as in the saved image.
template <std::size_t Capacity>
struct Short_Text {
    static_assert(Capacity <= 255);
    std::uint8_t length = 0;
    std::array<char, Capacity> chars{};

    static constexpr std::size_t capacity = Capacity;

    constexpr Short_Text() = default;
    constexpr Short_Text(std::string_view s) { assign(s); }

    constexpr std::string_view view() const { return {chars.data(), length}; }
    constexpr std::size_t size() const { return length; }
    constexpr bool empty() const { return length == 0; }
    constexpr char operator[](std::size_t i) const { return chars[i]; }

    constexpr void clear() { length = 0; }
    constexpr void assign(std::string_view s) {
        length = 0;
        append(s);
    }
    // The copies run byte by byte only where memcpy and memmove cannot: in constant evaluation.
    constexpr void append(std::string_view s) {
        std::size_t n = s.size();
        if (n > Capacity - length) n = Capacity - length;
        if (std::is_constant_evaluated()) {
            for (std::size_t i = 0; i < n; ++i) chars[length + i] = s[i];
        } else if (n > 0) {
            std::memcpy(chars.data() + length, s.data(), n);
        }
        length = static_cast<std::uint8_t>(length + n);
    }
    constexpr void push_back(char c) {
        if (length < Capacity) chars[length++] = c;
    }
    constexpr void pop_back() {
        if (length > 0) --length;
    }
    constexpr void erase_front(std::size_t n) {
        if (n > length) n = length;
        if (n == 0) return;
        if (std::is_constant_evaluated()) {
            for (std::size_t i = n; i < length; ++i) chars[i - n] = chars[i];
        } else {
            std::memmove(chars.data(), chars.data() + n, length - n);
        }
        length = static_cast<std::uint8_t>(length - n);
    }
    // Inserts s at position pos (clamped to the length), cutting what no longer fits.
    constexpr void insert(std::size_t pos, std::string_view s) {
        if (pos > length) pos = length;
        std::size_t n = s.size();
        if (n > Capacity - pos) n = Capacity - pos;
        std::size_t tail = length - pos;
        if (tail > Capacity - pos - n) tail = Capacity - pos - n;
        if (std::is_constant_evaluated()) {
            for (std::size_t i = tail; i-- > 0;) chars[pos + n + i] = chars[pos + i];
            for (std::size_t i = 0; i < n; ++i) chars[pos + i] = s[i];
        } else if (n > 0) {
            std::memmove(chars.data() + pos + n, chars.data() + pos, tail);
            std::memmove(chars.data() + pos, s.data(), n);
        }
        length = static_cast<std::uint8_t>(pos + n + tail);
    }

    friend constexpr bool operator==(const Short_Text& a, std::string_view b) { return a.view() == b; }
};

using Text255 = Short_Text<255>;

}  // namespace tallix
