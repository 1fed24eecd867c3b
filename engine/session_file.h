// The session file: a tag, the window's options and the line store's image, 58815 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/records.h"

namespace tallix {

class Line_Store;

// Layout: 0 tag "0.08" (4) | 4 Digits | 5 FormatKind | 6 Marker (1) | 7 Left (int32) | 11 Top (int32)
// | 15 BalloonHints | 16 Sound | 17 AutoScroll | 18 StayOnTop | 19 InsertT | 20 UseTray | 21 store image
struct SessionOptions {
    std::uint8_t digits = 16;        // of the remembered format
    std::uint8_t format_kind = 0;    // 0 Default, 1 Fixed Point, 2 Exponential
    std::uint8_t marker = 1;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::uint8_t balloon_hints = 1;
    std::uint8_t sound = 1;
    std::uint8_t auto_scroll = 0;
    std::uint8_t stay_on_top = 0;
    std::uint8_t insert_t = 0;
    std::uint8_t use_tray = 0;
};

constexpr std::size_t Session_Options_Size = 17;
constexpr std::size_t Session_Image_Offset = 4 + Session_Options_Size;
constexpr std::size_t Session_Size = Session_Image_Offset + image::Store_Size;
static_assert(Session_Size == 58815);

using Session_Bytes = std::array<std::uint8_t, Session_Size>;

void Write_Session(const SessionOptions& options, Line_Store& store, Session_Bytes& out);

// Uses the bytes only when there are at least 58815 of them, the tag is "0.08" and the marker 1; then
// the options and the store are replaced and true is given. Otherwise nothing changes.
bool Read_Session(const std::uint8_t* bytes, std::size_t size, SessionOptions& options, Line_Store& store);

}  // namespace tallix
