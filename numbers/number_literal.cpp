// Number literals: the scanner of decimal numbers and angle constants, and the text-to-Real conversion.
#include "numbers/number_literal.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "engine/messages.h"
#include "mathlib/constants.h"

namespace tallix {

namespace {

constexpr bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// An exponent whose value has reached this takes no further digit.
constexpr int Exponent_Digit_Limit = 500;

// A compound-angle field beyond the signed 32-bit range; the accumulator saturates here.
constexpr std::int64_t Field_Overflow = std::int64_t{INT32_MAX} + 1;

std::string Convert_Message(std::string_view text) {
    std::string m = "'";
    m.append(text);
    m.append("' is not a valid floating point value");
    return m;
}

// The "C" locale, made once: the conversion reads "." whatever locale the process has chosen.
locale_t C_Locale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// digits [. digits] [(e|E) [+|-] digits] with at least one mantissa digit, an optional leading sign,
// and the exponent rule; gives false for any other text.
bool Well_Formed(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool digit = false;
    while (i < t.size() && Is_Digit(t[i])) ++i, digit = true;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && Is_Digit(t[i])) ++i, digit = true;
    }
    if (!digit) return false;
    if (i == t.size()) return true;
    if (t[i] != 'e' && t[i] != 'E') return false;
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i == t.size() || !Is_Digit(t[i])) return false;
    int exponent = 0;
    for (; i < t.size() && Is_Digit(t[i]); ++i) {
        if (exponent >= Exponent_Digit_Limit) return false;
        exponent = exponent * 10 + (t[i] - '0');
    }
    return i == t.size();
}

// Powers of ten that are exact in a Real: 5^27 still fits the 64-bit significand.
constexpr Real Exact_Powers_Of_Ten[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
};
constexpr int Max_Exact_Power = 27;
constexpr int Max_Exact_Digits = 19;  // below 10^19 < 2^64: the digits are an exact Real

// mantissa × 10^scale for |scale| up to Max_Exact_Power: one correctly rounded operation.
Real Scaled(std::uint64_t mantissa, int scale) {
    const Real m = static_cast<Real>(mantissa);
    return scale >= 0 ? m * Exact_Powers_Of_Ten[scale] : m / Exact_Powers_Of_Ten[-scale];
}

// The usual literal (at most 19 significant digits, a small exponent) as one correctly rounded
// multiplication or division of two exact values: the same Real the full conversion gives, far faster.
// False for any text outside that range or not of the form [sign] digits [. digits] [e [sign] digits].
bool Convert_Short(std::string_view t, Real& value) {
    std::size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) ++i;
    std::uint64_t mantissa = 0;
    int digits = 0;
    bool any_digit = false;
    int scale = 0;  // decimal exponent contributed by the point
    bool point = false;
    for (; i < t.size() && (Is_Digit(t[i]) || t[i] == '.'); ++i) {
        if (t[i] == '.') {
            if (point) return false;
            point = true;
            continue;
        }
        any_digit = true;
        if (mantissa == 0 && t[i] == '0') {
            if (point) --scale;
            continue;
        }
        if (++digits > Max_Exact_Digits) return false;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(t[i] - '0');
        if (point) --scale;
    }
    if (!any_digit) return false;
    if (i < t.size()) {
        if (t[i] != 'e' && t[i] != 'E') return false;
        ++i;
        const bool minus = i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (i == t.size()) return false;
        int e = 0;
        for (; i < t.size(); ++i) {
            if (!Is_Digit(t[i])) return false;
            e = e * 10 + (t[i] - '0');
            if (e > 2 * Max_Exact_Power + Max_Exact_Digits) return false;
        }
        scale += minus ? -e : e;
    }
    if (mantissa == 0) {
        value = negative ? -0.0L : 0.0L;
        return true;
    }
    if (scale > Max_Exact_Power || scale < -Max_Exact_Power) return false;
    value = Scaled(mantissa, scale);
    if (negative) value = -value;
    return true;
}

}  // namespace

Convert_Error::Convert_Error(std::string_view text) : Exception(Convert_Message(text)) {}

Real Text_To_Real(std::string_view digits) {
    char buffer[Text255::capacity + 1];
    if (Real value; Convert_Short(digits, value)) return value;
    if (digits.size() > Text255::capacity || !Well_Formed(digits)) throw Convert_Error(digits);
    digits.copy(buffer, digits.size());
    buffer[digits.size()] = '\0';
    char* end = nullptr;
    const Real value = strtold_l(buffer, &end, C_Locale());
    // Underflow to zero or a denormal is a value; only overflow is refused.
    if (end != buffer + digits.size() || std::isinf(value)) throw Convert_Error(digits);
    return value;
}

// number: digits with at most one point, then an exponent letter after a digit, its sign, its digits.
// A number followed by a mark is an angle in that unit; a mark followed by a digit starts a compound angle.
// While it scans, it gathers what Convert_Short and Compact_Literal_Text would read from the text.
Scanned_Number Scan_Number(std::string_view& line) {
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    Scanned_Number s;
    if (line.empty() || !(Is_Digit(line.front()) || line.front() == '.')) return s;  // most tokens: no number

    // The value as Convert_Short forms it, while short_form holds.
    bool short_form = true;
    std::uint64_t mantissa = 0;
    int significant = 0;
    // A run of digits from n: leading zeros count for nothing; past them every digit is significant.
    // Once there are too many, the mantissa (which may wrap) is no longer read.
    const auto take_run = [&](std::size_t& n) {
        if (mantissa == 0)
            while (n < line.size() && line[n] == '0') ++n;
        const std::size_t first = n;
        std::uint64_t m = mantissa;
        for (; n < line.size() && Is_Digit(line[n]); ++n) m = m * 10 + static_cast<std::uint64_t>(line[n] - '0');
        mantissa = m;
        significant += static_cast<int>(n - first);
        if (significant > Max_Exact_Digits) short_form = false;
    };

    // The usual literal: digits, a point, digits; its layout is the digit counts either side.
    std::size_t n = 0;
    take_run(n);
    const std::size_t whole = n;
    bool point = false;
    if (n < line.size() && line[n] == '.') {
        point = true;
        ++n;
        take_run(n);
    }
    const std::size_t mantissa_end = n;
    const std::size_t fraction = point ? mantissa_end - whole - 1 : 0;
    int scale = -static_cast<int>(fraction);

    // Then an exponent, or a second point: read as ever, one character at a time.
    bool digit = mantissa_end > (point ? 1u : 0u);
    bool exponent = false, exponent_sign = false, exponent_minus = false;
    int exponent_value = 0;
    std::size_t exponent_digits = 0;
    for (; n < line.size(); ++n) {
        const char c = line[n];
        if (Is_Digit(c)) {  // past the mantissa only an exponent's digits come
            digit = true;
            ++exponent_digits;
            if (short_form) {
                exponent_value = exponent_value * 10 + (c - '0');
                if (exponent_value > 2 * Max_Exact_Power + Max_Exact_Digits) short_form = false;
            }
        } else if ((c == 'E' || c == 'e') && digit) {
            if (exponent) Raise(Msg_Wrong_Number_Format);
            exponent = true;
        } else if (c == '.') {
            if (point || exponent || exponent_sign) Raise(Msg_Wrong_Number_Format);
            point = true;
        } else if ((c == '+' || c == '-') && n > 0 && (line[n - 1] == 'E' || line[n - 1] == 'e')) {
            exponent_sign = true;
            exponent_minus = c == '-';
        } else {
            break;
        }
    }
    // An exponent letter or sign with no digits after it is left to the symbol table.
    while (n > 0 && !Is_Digit(line[n - 1]) && line[n - 1] != '.') --n;
    if (n == 1 && line.front() == '.') Raise(Msg_Wrong_Number_Format);
    if (n == 0) return s;

    NumberKind kind = PlainNumber;
    if (n < line.size()) {
        switch (line[n]) {
            case Degree_Mark: kind = DegreeNumber; break;
            case Minute_Mark: kind = MinuteNumber; break;
            case Second_Mark: kind = SecondNumber; break;
            default: break;
        }
        if (kind != PlainNumber && n + 1 < line.size() && Is_Digit(line[n + 1])) {
            const std::string_view angle = line;
            Text255 text;
            if (!ParseAngle(line, text, s.value)) Raise(Msg_Illegal_Angle_Syntax);
            s.kind = AngleNumber;
            s.text = angle.substr(0, angle.size() - line.size());  // no blanks lead: ParseAngle keeps all it read
            return s;
        }
    }

    const std::string_view digits(line.data(), n);  // n is within the line: no bounds check
    if (exponent_digits > 0) scale += exponent_minus ? -exponent_value : exponent_value;
    if (short_form && mantissa == 0) {
        s.value = 0.0L;
    } else if (short_form && scale <= Max_Exact_Power && scale >= -Max_Exact_Power) {
        s.value = Scaled(mantissa, scale);
    } else {
        s.value = Text_To_Real(digits);
    }

    // Compact_Literal_Text's test: no exponent, at most four whole digits without a leading zero, a
    // fraction that does not end in 0, at most three zeros after the point before a number below one,
    // at most 18 significant digits.
    const char first = whole > 0 ? line[0] : '\0';
    if (kind == PlainNumber && exponent_digits == 0 && whole <= 4 && !(whole > 1 && first == '0') &&
        !(point && (fraction == 0 || line[mantissa_end - 1] == '0'))) {
        const bool below_one = (whole == 0 || first == '0') && fraction > 0;
        std::size_t leading_zeros = 0;
        if (below_one)
            while (line[whole + 1 + leading_zeros] == '0') ++leading_zeros;  // the last digit is no 0
        const std::size_t shown = below_one ? fraction - leading_zeros : whole + fraction;
        if (leading_zeros <= 3 && shown <= 18 && whole + fraction > 0)
            s.compact = below_one ? digits.substr(whole) : digits;
    }

    const std::size_t consumed = kind != PlainNumber ? n + 1 : n;
    s.kind = kind;
    s.text = std::string_view(line.data(), consumed);
    line.remove_prefix(consumed);
    return s;
}

NumberKind ParseNumber(std::string_view& line, Text255& text, Real& value) {
    text.clear();
    value = 0.0L;
    const Scanned_Number s = Scan_Number(line);
    text.assign(s.text);
    value = s.value;
    return s.kind;
}

// angle: whole numbers each closed by one of the marks, each mark at most once, in any order; the
// double quote ends it. A field beyond the signed 32-bit range makes it fail.
bool ParseAngle(std::string_view& line, Text255& text, Real& value) {
    value = 0.0L;
    text.clear();
    bool degree_free = true, minute_free = true, second_free = true;
    std::int64_t fields[3] = {0, 0, 0};  // degrees, minutes, seconds
    std::int64_t accumulator = 0;
    std::size_t start = 0;
    while (start < line.size() && line[start] == ' ') ++start;
    std::size_t last_mark = 0;
    bool marked = false;

    for (std::size_t i = start; i < line.size(); ++i) {
        const char c = line[i];
        int field;
        if (Is_Digit(c)) {
            accumulator = std::min(accumulator * 10 + (c - '0'), Field_Overflow);
            continue;
        } else if (c == Degree_Mark && degree_free) {
            degree_free = false;
            field = 0;
        } else if (c == Minute_Mark && minute_free) {
            minute_free = false;
            field = 1;
        } else if (c == Second_Mark && second_free) {
            second_free = false;
            field = 2;
        } else {
            break;
        }
        if (accumulator >= Field_Overflow) return false;
        fields[field] = accumulator;
        accumulator = 0;
        last_mark = i;
        marked = true;
        if (field == 2) break;
    }
    if (!marked || last_mark <= start) return false;

    value = static_cast<Real>(fields[0]) + static_cast<Real>(fields[1]) * Sixtieth +
            static_cast<Real>(fields[2]) * Per_3600;
    text.assign(line.substr(start, last_mark + 1 - start));
    line.remove_prefix(last_mark + 1);
    return true;
}

}  // namespace tallix
