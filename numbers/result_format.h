// Result formatting: a Real as the text of the result field, the variables menu and the expression line.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/real.h"
#include "engine/scratch_text.h"
#include "engine/short_text.h"

namespace tallix {

struct Rounded_Value;  // numbers/decimal_digits.h

enum ResultFormat : std::uint8_t {
    FormatDefault = 0,
    FormatFixed = 1,
    FormatExponential = 2,
    FormatFraction = 3,
    FormatDegMinSec = 4,
    FormatDegrees = 5,
    FormatArcMinutes = 6,
    FormatArcSeconds = 7,
    FormatFeetInches = 8,
    FormatPoundsOunces = 9,
    FormatHrsMinSec = 10,
};

constexpr int Result_Width = 25;

// A number's text while it is built, before it is copied where it goes.
using Number_Text = Scratch_Text<255>;

// The value in format (digits 1..18 for Fixed Point and Exponential); angular formats take radians.
// Raises Error 14 where a value cannot be written in the format; trims blanks.
Text255 FormatResult(ResultFormat format, int width, int digits, Real value);

// The same text written into text, for a caller that copies it on.
void FormatResult(ResultFormat format, int width, int digits, Real value, Number_Text& text);

// The short form the engine writes into an expression line (.5, 1.2345E4, 1E-5).
Text255 CompactNumberText(int precision, Real value);

// CompactNumberText(18, v) for v the Real nearest to a decimal literal (digits and a point only),
// found from the literal's text alone where that is certain; false where it must be computed.
bool Compact_Literal_Text(std::string_view literal, Text255& text);

// The decimal exponent E with 1 <= |value| * 10^-E < 10 after a tiny upward nudge; -1 for zero, 0 for a
// non-finite value.
int DecimalExponent(Real value);

// DecimalExponent(value) for value already rounded: read from its digits where that is certain.
int DecimalExponent(const Rounded_Value& rounded, Real value);

struct Fraction {
    bool found;
    std::int32_t whole;
    std::int32_t numerator;
    std::int32_t denominator;
};

// The smallest denominator up to 999 that reproduces x >= 0 within the fraction tolerance, else thousandths.
Fraction FindFraction(Real x);

// True for an infinity or a not-a-number (the exponent field all ones).
bool IsNonFinite(Real value);

// Degrees (or hours) as 12°30'05"; force writes every part. False when |value| * 3600 exceeds 2^31 - 1.
bool Sexagesimal_Text(Real value, bool force, Text255& text);

// Chooses the fraction tolerance from ReducedPrecision; runs once at start-up, after the precision probe.
void Init_Number_Text();

// The fraction tolerance itself: 1e-16 for a processor with reduced precision, else 1e-17.
void Set_Fraction_Tolerance(bool reduced_precision);

}  // namespace tallix
