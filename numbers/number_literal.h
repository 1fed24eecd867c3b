// Number literals: decimal numbers and angle constants read from the front of an expression line.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/exceptions.h"
#include "engine/real.h"
#include "engine/short_text.h"

namespace tallix {

// The values 1 to 5 double as the symbol codes of number tokens.
enum NumberKind : std::uint8_t {
    NotANumber = 0,
    PlainNumber = 1,
    DegreeNumber = 2,   // followed by the degree sign 0xB0
    MinuteNumber = 3,   // followed by "'"
    SecondNumber = 4,   // followed by '"'
    AngleNumber = 5,    // compound degrees-minutes-seconds, whole parts only
};

constexpr char Degree_Mark = '\xB0';
constexpr char Minute_Mark = '\'';
constexpr char Second_Mark = '"';

// The conversion of the scanned text to a Real refused it (overflow, or an exponent too long).
class Convert_Error : public Exception {
public:
    explicit Convert_Error(std::string_view text);
};

// Deletes leading blanks from line; then reads the literal at its front, if any: its kind, text (with
// its marks) and value in the unit written. The literal is removed from line only on success.
// Raises Error 8 (wrong number format), Error 20 (compound angle) or Convert_Error.
NumberKind ParseNumber(std::string_view& line, Text255& text, Real& value);

// A literal as Scan_Number reads it. The texts view the scanned characters.
struct Scanned_Number {
    NumberKind kind = NotANumber;
    Real value = 0.0L;
    std::string_view text;     // the literal with its marks, as ParseNumber gives it
    std::string_view compact;  // for a plain number laid out as CompactNumberText(18, value) writes it
                               // (what Compact_Literal_Text gives), that text; else empty
};

// ParseNumber reading each character once, without copying: the usual literal is converted and its
// layout judged as it is scanned. Same kinds, values, removals and failures as ParseNumber.
Scanned_Number Scan_Number(std::string_view& line);

// Reads a compound angle constant (whole degrees, minutes, seconds in any order); on failure line is
// unchanged, text empty and value 0. A field beyond 2147483647 fails too (ParseNumber: error 20).
bool ParseAngle(std::string_view& line, Text255& text, Real& value);

// The standard conversion of decimal text to the nearest Real, "." as separator whatever the locale;
// refuses overflow, an exponent whose digits go on after its value reached 500, and any text that is not
// [sign] digits [. digits] [e [sign] digits]. Underflow gives zero or a denormal.
Real Text_To_Real(std::string_view digits);

}  // namespace tallix
