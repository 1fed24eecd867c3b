// Engine text as UTF-8.
#include "engine/char_map.h"

namespace tallix {

void Append_Utf8(std::string_view engine, std::string& out) {
    for (char ch : engine) {
        const char32_t c = Char_Of_Byte(static_cast<std::uint8_t>(ch));
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {  // every character of the table lies below U+10000
            out.push_back(static_cast<char>(0xE0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

}  // namespace tallix
