// UTF-8 on the terminal side, the engine's single bytes on the other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tallix::cli {

// Characters the engine has no byte for stand in the engine text as bytes it never matches (so the
// tokenizer reports an illegal symbol with the caret on them) and come back unchanged on output.
class Text_Codec {
public:
    // Appends the engine bytes of utf8 to out, at most limit bytes in all.
    void To_Engine(std::string_view utf8, std::string& out, std::size_t limit);
    // Appends the UTF-8 of engine bytes to out.
    void To_Utf8(std::string_view engine, std::string& out) const;
    // Forgets the stand-ins of earlier lines.
    void Reset() { stand_in_count_ = 0; }

private:
    static constexpr unsigned First_Stand_In = 0x80;  // 0x80..0xAF: no symbol name uses them
    static constexpr unsigned Stand_In_Count = 0x30;
    char Stand_In(std::string_view utf8_char);

    std::string stand_ins_[Stand_In_Count];
    unsigned stand_in_count_ = 0;
};

}  // namespace tallix::cli
