// Decimal digits of a Real: every result text is built from them in two rounding steps.
#pragma once

#include "engine/real.h"

namespace tallix {

constexpr int Max_Digits = 18;

// Digits d1..d18 ('0'..'9') and exponent k with |value| = 0.d1d2...d18 x 10^k.
struct Digit_String {
    char digits[Max_Digits];
    int exponent;
};

// The 18 significant digits of magnitude (finite, greater than zero), rounded to nearest with ties to
// even from its exact binary value. Integer arithmetic where the product fits 192 bits, else the C library.
void Round_To_18_Digits(Real magnitude, Digit_String& out);

// The same digits taken from snprintf("%.17Le"), which converts exactly here; the reference for the
// integer path and its fallback outside that path's range.
void Round_To_18_Digits_By_Printf(Real magnitude, Digit_String& out);

// The digits of a value after the cut: count significant digits with trailing zeros dropped (none for
// a zero result), exponent k as above, and whether a "-" is written. Every position from count on
// holds '0', so Max_Digits characters can be read from any position up to Max_Digits.
struct Decimal {
    bool negative;
    int exponent;
    int count;
    char digits[2 * Max_Digits];
};

constexpr int No_Fixed_Decimals = 9999;

// A finite value rounded to 18 digits, the first step of every result text: a zero has no digits.
struct Rounded_Value {
    bool zero;
    bool negative;
    Digit_String rounded;
};

Rounded_Value Round_Value(Real value);

// value (finite) rounded to 18 digits, then cut half away from zero at p = k + decimals for the fixed
// style, or p = precision (held to 2..18) otherwise; p never exceeds the precision. A cut before the
// first digit gives zero; the sign stays whenever p >= 0 and the value is below zero.
Decimal To_Decimal(Real value, int precision, int decimals = No_Fixed_Decimals);

// The same cut of a value already rounded.
Decimal To_Decimal(const Rounded_Value& value, int precision, int decimals = No_Fixed_Decimals);

}  // namespace tallix
