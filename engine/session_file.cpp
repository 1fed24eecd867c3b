// Encoding and decoding of the session file, little-endian, without padding.
#include "engine/session_file.h"

#include <algorithm>
#include <cstring>

#include "engine/line_store.h"

namespace tallix {

namespace {

// The four tag bytes without a terminator, compared by memcmp and copied by memcpy.
constexpr char Session_Tag[4] = {'0', '.', '0', '8'};

// Writes the bytes lowest first, whatever the host order. Going through uint32 keeps negative
// positions whole: -1 is written as FF FF FF FF.
void Put_Int32(std::uint8_t* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t Get_Int32(const std::uint8_t* p) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

}  // namespace

// p starts at offset 4, so p[k] lies at file offset 4 + k, as in the header layout: the marker at
// 6, Left at 7, UseTray at 20. The store image then goes to offset 21.
void Write_Session(const SessionOptions& o, Line_Store& store, Session_Bytes& out) {
    std::memcpy(out.data(), Session_Tag, 4);
    std::uint8_t* p = out.data() + 4;
    p[0] = o.digits;
    p[1] = o.format_kind;
    p[2] = o.marker;
    Put_Int32(p + 3, o.left);
    Put_Int32(p + 7, o.top);
    p[11] = o.balloon_hints;
    p[12] = o.sound;
    p[13] = o.auto_scroll;
    p[14] = o.stay_on_top;
    p[15] = o.insert_t;
    p[16] = o.use_tray;
    Line_Store::Image image;
    store.Save_Image(image);
    std::copy(image.begin(), image.end(), out.begin() + Session_Image_Offset);
}

bool Read_Session(const std::uint8_t* bytes, std::size_t size, SessionOptions& o, Line_Store& store) {
    // The size and the tag are checked before any other byte is read.
    if (size < Session_Size || std::memcmp(bytes, Session_Tag, 4) != 0) return false;
    const std::uint8_t* p = bytes + 4;
    // The marker is tested before anything is written, so a false result leaves the options and
    // the store as they were.
    if (p[2] != 1) return false;
    o.digits = p[0];
    o.format_kind = p[1];
    o.marker = p[2];
    o.left = Get_Int32(p + 3);
    o.top = Get_Int32(p + 7);
    o.balloon_hints = p[11];
    o.sound = p[12];
    o.auto_scroll = p[13];
    o.stay_on_top = p[14];
    o.insert_t = p[15];
    o.use_tray = p[16];
    Line_Store::Image image;
    // The bytes are taken as they are. Range checks of the fields belong to Check_Session.
    std::copy(bytes + Session_Image_Offset, bytes + Session_Size, image.begin());
    store.Load_Image(image);
    return true;
}

}  // namespace tallix
