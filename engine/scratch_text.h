// A text built and read within one call, such as a number's text before it is copied where it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tallix {

// Like Short_Text, but the characters past the length are never set: making one costs no fill, and
// a copy copies only the characters up to the length. It never goes into a record (their bytes past
// the length are saved) and converts to no Short_Text; a record takes its view(). Longer texts are
// cut silently.
template <std::size_t Capacity>
struct Scratch_Text {
    static_assert(Capacity <= 255);
    std::uint8_t length = 0;
    char chars[Capacity];

    static constexpr std::size_t capacity = Capacity;

    Scratch_Text() noexcept {}  // user-provided, so that even Scratch_Text{} leaves chars unset
    Scratch_Text(const Scratch_Text& other) noexcept : length(other.length) { std::memcpy(chars, other.chars, length); }
    Scratch_Text& operator=(const Scratch_Text& other) noexcept {
        length = other.length;
        std::memmove(chars, other.chars, length);
        return *this;
    }

    std::string_view view() const { return {chars, length}; }
    std::size_t size() const { return length; }
    bool empty() const { return length == 0; }
    char operator[](std::size_t i) const { return chars[i]; }
    char back() const { return chars[length - 1]; }
    std::size_t room() const { return Capacity - length; }

    void clear() { length = 0; }
    void assign(std::string_view s) {
        length = 0;
        append(s);
    }
    void append(std::string_view s) {
        std::size_t n = s.size();
        if (n > Capacity - length) n = Capacity - length;
        if (n > 0) std::memcpy(chars + length, s.data(), n);
        length = static_cast<std::uint8_t>(length + n);
    }
    void push_back(char c) {
        if (length < Capacity) chars[length++] = c;
    }
    void pop_back() {
        if (length > 0) --length;
    }
    void erase_front(std::size_t n) {
        if (n > length) n = length;
        if (n == 0) return;
        std::memmove(chars, chars + n, length - n);
        length = static_cast<std::uint8_t>(length - n);
    }
    // n more characters written at chars + size() by the caller (n <= room()).
    void grow(std::size_t n) { length = static_cast<std::uint8_t>(length + n); }
};

}  // namespace tallix
