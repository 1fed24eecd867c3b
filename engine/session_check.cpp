// The checks of a session file's bytes, field by field in the image's order.
#include "engine/session_check.h"

#include <cstring>

#include "engine/records.h"
#include "engine/session_file.h"
#include "engine/symbols.h"

namespace tallix {

namespace {

// Offsets of the options inside the file.
constexpr std::size_t Digits_At = 4;
constexpr std::size_t Format_Kind_At = 5;
constexpr std::size_t Marker_At = 6;
constexpr std::size_t First_Switch_At = 15;  // balloon hints, sound, auto scroll, stay on top, insert t, use tray
constexpr std::size_t Last_Switch_At = 20;
constexpr unsigned Max_Digits = 18;
constexpr unsigned Max_Format_Kind = 2;  // Default, Fixed Point, Exponential

// Walks the bytes and remembers the first field out of range.
class Checker {
public:
    explicit Checker(const std::uint8_t* bytes) : bytes_(bytes) {}

    unsigned u8(std::size_t at) const { return bytes_[at]; }
    unsigned u16(std::size_t at) const { return bytes_[at] | static_cast<unsigned>(bytes_[at + 1]) << 8; }
    std::int32_t i32(std::size_t at) const {
        std::uint32_t u = 0;
        for (std::size_t i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[at + i]) << (8 * i);
        return static_cast<std::int32_t>(u);
    }

    void within(std::size_t at, unsigned value, unsigned low, unsigned high) {
        if (fault_ == 0 && (value < low || value > high)) fault_ = at;
    }
    void byte_within(std::size_t at, unsigned low, unsigned high) { within(at, u8(at), low, high); }

    void expression(std::size_t at) {
        const std::int32_t count = i32(at);
        if (fault_ == 0 && (count < 0 || count > Max_Tokens)) fault_ = at;
        for (std::size_t k = 0; k < Token_Slots; ++k) {
            const std::size_t token = at + image::Expression_Tokens + k * image::Token_Size;
            for (std::size_t link = 0; link < 5; ++link) byte_within(token + link, 0, Token_Slots - 1);
            byte_within(token + 6, 0, Symbol_Count - 1);
            byte_within(token + 7, 0, 127);  // text offset: a length of the display text
        }
    }

    std::size_t fault() const { return fault_; }

private:
    const std::uint8_t* bytes_;
    std::size_t fault_ = 0;  // 0: none yet (offset 0 is the tag, never checked here)
};

}  // namespace

Session_Verdict Check_Session(const std::uint8_t* bytes, std::size_t size, std::size_t* fault) {
    if (size < Session_Size || std::memcmp(bytes, "0.08", 4) != 0 || bytes[Marker_At] != 1)
        return Session_Verdict::Unusable;
    Checker c(bytes);
    c.byte_within(Digits_At, 0, Max_Digits);
    c.byte_within(Format_Kind_At, 0, Max_Format_Kind);
    for (std::size_t at = First_Switch_At; at <= Last_Switch_At; ++at) c.byte_within(at, 0, 1);

    const std::size_t store = Session_Image_Offset;
    c.within(store + image::Store_Current_Line, c.u16(store + image::Store_Current_Line), 1, Line_Count);
    c.byte_within(store + image::Store_Degrees, 0, 1);
    // 0 before anything was stored, else the name Store_Result last wrote.
    const std::size_t last = store + image::Store_Last_Stored;
    if (c.u8(last) != 0) c.byte_within(last, Sym_Infinity, Sym_Last_Parameter);
    for (int n = 1; n <= Line_Count; ++n) {
        const std::size_t line = store + image::Line_Offset(n);
        c.expression(line);
        c.byte_within(line + image::Line_Target, Sym_T, Sym_Z);
        c.byte_within(line + image::Line_Stage, Stage_Input, Stage_Parsed);
        c.byte_within(line + image::Line_Display, 0, 127);
        c.byte_within(line + image::Line_Input, 0, 127);
    }
    for (std::size_t i = 0; i < User_Function_Count; ++i) {
        const std::size_t slot = store + image::Store_User_Functions + i * image::User_Function_Size;
        const auto code = static_cast<unsigned>(Sym_First_User_Function + i);
        c.byte_within(slot, 0, 8);          // name length
        c.byte_within(slot + 9, code, code);  // the slot's own code
        c.byte_within(slot + 10, 0, 3);     // parameter count
        c.expression(slot + 11);
    }
    if (c.fault() == 0) return Session_Verdict::Sound;
    if (fault != nullptr) *fault = c.fault();
    return Session_Verdict::Damaged;
}

}  // namespace tallix
