// The mapping from the engine's bytes to Unicode.
#include "window/engine_text.h"

namespace tallix {

namespace {

// 0x80..0x9F of Windows-1252; the five unassigned bytes keep their own code points.
constexpr char16_t Cp1252_High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr unsigned char Pi_Byte = 0xB6;
constexpr unsigned char Euler_Byte = 0xE9;

}  // namespace

QString Display_Text(std::string_view engine_text) {
    QString s;
    s.reserve(static_cast<qsizetype>(engine_text.size()));
    for (const char c : engine_text) {
        const auto b = static_cast<unsigned char>(c);
        if (b == Pi_Byte)
            s += QChar(0x03C0);
        else if (b == Euler_Byte)
            s += QChar(0x212F);
        else if (b >= 0x80 && b < 0xA0)
            s += QChar(Cp1252_High[b - 0x80]);
        else
            s += QChar(b);
    }
    return s;
}

}  // namespace tallix
