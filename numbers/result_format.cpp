// Result formatting: the text styles built from the decimal digits, and the formats of the format menu.
// Nothing here allocates or reads the process locale: "." is the separator and there is no grouping.
#include "numbers/result_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/exceptions.h"
#include "engine/messages.h"
#include "mathlib/constants.h"
#include "mathlib/elementary.h"
#include "mathlib/fp_faults.h"
#include "numbers/decimal_digits.h"
#include "numbers/number_literal.h"

namespace tallix {

namespace {

Real Fraction_Tolerance = 1.0e-17L;

constexpr Real Arc_Minutes_Per_Radian = 3'437.746'770'784'939'252'607'889L;   // 60 x 180/pi
constexpr Real Arc_Seconds_Per_Radian = 206'264.806'247'096'355'156'473L;     // 3600 x 180/pi
constexpr Real Exponent_Nudge = 1.0L + 23.0L / 2'305'843'009'213'693'952.0L;  // 1 + 23 x 2^-61
constexpr Real Int32_Limit = 2'147'483'647.0L;
constexpr Real Default_Upper = 1'000'000.0L;
constexpr Real Default_Lower = 1.0e-6L;
constexpr Real Compact_Limit = 10'000.0L;
constexpr int Largest_Denominator = 999;
constexpr int Fallback_Denominator = 1000;
constexpr int Unit_Fraction = 64;  // compound units are rounded to 1/64 of the small unit

using Text = Number_Text;

void Append_Int(Text& t, long long v) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    t.append({buffer, static_cast<std::size_t>(r.ptr - buffer)});
}

// v with at least two digits.
void Append_Two_Digits(Text& t, long long v) {
    if (v < 10) t.push_back('0');
    Append_Int(t, v);
}

char Digit_At(const Decimal& d, int i) { return i >= 0 && i < d.count ? d.digits[i] : '0'; }

// Append_Digits for any positions, cut at the capacity.
void Append_Any_Digits(Text& t, const Decimal& d, int first, int last) {
    last = std::min(last, first + static_cast<int>(t.room()));
    if (last <= first) return;
    char* out = t.chars + t.size();
    std::memset(out, '0', static_cast<std::size_t>(last - first));
    const int from = std::max(first, 0);
    const int to = std::min(last, d.count);
    if (to > from) std::memcpy(out + (from - first), d.digits + from, static_cast<std::size_t>(to - from));
    t.grow(static_cast<std::size_t>(last - first));
}

// Positions first .. last-1 of d's digits, cut at the capacity: a position outside the digits d holds
// is a zero.
inline void Append_Digits(Text& t, const Decimal& d, int first, int last) {
    if (first < -Max_Digits || last > Max_Digits || t.room() < 2 * Max_Digits) {
        Append_Any_Digits(t, d, first, last);
        return;
    }
    if (last <= first) return;
    // Blocks of fixed size, of which the first last - first characters count: zeros for the
    // positions before the first digit, then the digits with the zeros after them.
    char* out = t.chars + t.size();
    const int zeros = std::max(-first, 0);
    std::memset(out, '0', Max_Digits);
    std::memcpy(out + zeros, d.digits + first + zeros, Max_Digits);
    t.grow(static_cast<std::size_t>(last - first));
}

// The integer part (the digit 0 when there is none), then "." and exactly decimals digits.
void Append_Fixed(Text& t, const Decimal& d, int decimals) {
    if (d.negative) t.push_back('-');
    if (d.exponent <= 0) t.push_back('0');
    Append_Digits(t, d, 0, d.exponent);
    if (decimals > 0) {
        t.push_back('.');
        Append_Digits(t, d, d.exponent, d.exponent + decimals);
    }
}

struct Exponent_Layout {
    int min_digits;  // the exponent padded with zeros to this many digits
    bool plus;       // a "+" before a positive exponent
    bool strip;      // the zeros before the "E", then a "." left there, dropped
};

// d1 "." d2..dp "E" sign exponent; a zero has exponent 0.
void Append_Exponential(Text& t, const Decimal& d, int precision, Exponent_Layout layout) {
    precision = std::clamp(precision, 2, Max_Digits);
    if (d.negative) t.push_back('-');
    t.push_back(Digit_At(d, 0));
    // Stripped of its zeros after the last digit, and then of a "." left last.
    const int end = layout.strip ? std::min(d.count, precision) : precision;
    if (end > 1) {
        t.push_back('.');
        Append_Digits(t, d, 1, end);
    }
    const int exponent = d.count > 0 ? d.exponent - 1 : 0;
    t.push_back('E');
    if (exponent < 0) t.push_back('-');
    else if (layout.plus) t.push_back('+');
    char buffer[12];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, exponent < 0 ? -exponent : exponent);
    for (int pad = layout.min_digits - static_cast<int>(r.ptr - buffer); pad > 0; --pad) t.push_back('0');
    t.append({buffer, static_cast<std::size_t>(r.ptr - buffer)});
}

// Only the digits that exist: fixed notation when -3 <= k <= precision, else 1.5E20 or 1E-5.
void Append_General(Text& t, const Decimal& d, int precision) {
    precision = std::clamp(precision, 2, Max_Digits);
    if (d.count == 0) {
        t.push_back('0');
        return;
    }
    const int k = d.exponent;
    if (k < -3 || k > precision) {
        Append_Exponential(t, d, d.count, {1, false, true});
        return;
    }
    if (d.negative) t.push_back('-');
    if (k <= 0) {
        t.append("0.");
        for (int i = k; i < 0; ++i) t.push_back('0');
        t.append({d.digits, static_cast<std::size_t>(d.count)});
        return;
    }
    Append_Digits(t, d, 0, k);
    if (d.count > k) {
        t.push_back('.');
        t.append({d.digits + k, static_cast<std::size_t>(d.count - k)});
    }
}

// Formats 0, 1 and 2: fixed with n decimals while they fit the field and the 18 digits, else exponential.
void Fixed_Or_Exponential(Text& t, Real value, int width, int n, bool exponential, bool strip) {
    const Rounded_Value rounded = Round_Value(value);
    const int e = DecimalExponent(rounded, value);
    if (!exponential) {
        const int decimals = std::min({n, Max_Digits - (e + 1), width - 2 - std::max(e + 1, 1)});
        if (decimals >= 0) {
            const Decimal d = To_Decimal(rounded, Max_Digits, decimals);
            // Stripped of its zeros after the last digit, then of a "." left last, the text keeps
            // the decimals up to the last digit.
            const int shown = strip ? std::clamp(d.count - d.exponent, 0, decimals) : decimals;
            Append_Fixed(t, d, shown);
            if (shown == 0 && !strip) t.push_back('.');
            return;
        }
    }
    const int precision = std::min(n, (e >= 100 || e <= -100) ? width - 7 : width - 6);
    Append_Exponential(t, To_Decimal(rounded, precision), precision, {2, true, strip});
}

// value in the general style with 16 digits, followed by mark.
void Angle_Text(Text& t, Real value, char mark) {
    Append_General(t, To_Decimal(value, 16), 16);
    t.push_back(mark);
}

void Fraction_Text(Text& t, Real value) {
    if (value == 0.0L) {
        t.push_back('0');
        return;
    }
    if (value < 0.0L) t.push_back('-');
    const Fraction f = FindFraction(std::fabs(value));
    if (f.whole > 0 || f.numerator == 0) {
        Append_Int(t, f.whole);
        t.push_back(' ');
    }
    if (f.numerator > 0 || !f.found) {
        Append_Int(t, f.numerator);
        t.push_back('/');
        Append_Int(t, f.denominator);
    }
}

// Large and small units (feet and inches, pounds and ounces), the small ones to 1/64.
void Compound_Unit_Text(Text& t, Real value, int small_per_large) {
    t.push_back(' ');
    if (value < 0.0L) t.push_back('-');
    const Real step = 1.0L / static_cast<Real>(Unit_Fraction * small_per_large);
    const Real rounded = step * static_cast<Real>(Round_To_Int32(value / step));
    const Fraction f = FindFraction(std::fabs(rounded) * static_cast<Real>(small_per_large));
    Append_Int(t, f.whole / small_per_large);
    t.push_back(' ');
    Append_Int(t, f.whole % small_per_large);
    if (f.numerator > 0) {
        t.push_back(' ');
        Append_Int(t, f.numerator);
        t.push_back('/');
        Append_Int(t, f.denominator);
    }
}

// Sexagesimal_Text appended to text.
bool Append_Sexagesimal(Text& text, Real value, bool force) {
    const Real s = value * 3600.0L;
    if (!(std::fabs(s) <= Int32_Limit)) return false;
    const auto rounded = static_cast<long long>(std::nearbyint(s));
    const long long seconds = rounded < 0 ? -rounded : rounded;
    const long long h = seconds / 3600, m = seconds % 3600 / 60, c = seconds % 60;
    if (rounded < 0) text.push_back('-');
    Append_Int(text, h);
    text.push_back(Degree_Mark);
    if (force || c > 0 || m > 0) {
        Append_Two_Digits(text, m);
        text.push_back(Minute_Mark);
    }
    if (force || c > 0) {
        Append_Two_Digits(text, c);
        text.push_back(Second_Mark);
    }
    return true;
}

// 1.51 hours: 1°30'36" becomes 1:30:36.
void Hours_Text(Text& t, Real value) {
    if (!Append_Sexagesimal(t, value, true)) throw Error(Msg_Value_Too_Large);
    t.pop_back();
    const std::size_t last = t.size() - 1;
    t.chars[last - 2] = ':';
    t.chars[last - 5] = ':';
}

void Trim_Blanks(Text& t) {
    while (t.size() > 0 && t[t.size() - 1] == ' ') t.pop_back();
    std::size_t lead = 0;
    while (lead < t.size() && t[lead] == ' ') ++lead;
    t.erase_front(lead);
}

}  // namespace

void FormatResult(ResultFormat format, int width, int digits, Real value, Number_Text& t) {
    t.clear();
    if (IsNonFinite(value)) {
        t.push_back('?');
        return;
    }
    switch (format) {
        case FormatFixed: Fixed_Or_Exponential(t, value, width, digits, false, false); break;
        case FormatExponential: Fixed_Or_Exponential(t, value, width, digits, true, false); break;
        case FormatFraction: Fraction_Text(t, value); break;
        case FormatDegMinSec:
            if (!Append_Sexagesimal(t, value * Rad_To_Deg, false)) throw Error(Msg_Value_Too_Large);
            break;
        case FormatDegrees: Angle_Text(t, value * Rad_To_Deg, Degree_Mark); break;
        case FormatArcMinutes: Angle_Text(t, value * Arc_Minutes_Per_Radian, Minute_Mark); break;
        case FormatArcSeconds: Angle_Text(t, value * Arc_Seconds_Per_Radian, Second_Mark); break;
        case FormatFeetInches: Compound_Unit_Text(t, value, 12); break;
        case FormatPoundsOunces: Compound_Unit_Text(t, value, 16); break;
        case FormatHrsMinSec: Hours_Text(t, value); break;
        case FormatDefault:
        default: {
            const Real magnitude = std::fabs(value);
            const bool exponential = value != 0.0L && (magnitude > Default_Upper || magnitude < Default_Lower);
            Fixed_Or_Exponential(t, value, width, exponential ? 18 : 17, exponential, true);
            break;
        }
    }
    Trim_Blanks(t);
}

Text255 FormatResult(ResultFormat format, int width, int digits, Real value) {
    Number_Text t;
    FormatResult(format, width, digits, value, t);
    return Text255(t.view());
}

Text255 CompactNumberText(int precision, Real value) {
    if (IsNonFinite(value)) return Text255("?");
    Number_Text t;
    if (std::fabs(value) < Compact_Limit)
        Append_General(t, To_Decimal(value, precision), precision);
    else
        Append_Exponential(t, To_Decimal(value, precision), precision, {1, false, true});
    if (t.size() > 1 && t[0] == '0') {
        t.erase_front(1);
    } else if (t.size() > 1 && t[0] == '-' && t[1] == '0') {
        t.chars[1] = '-';  // "-0.5" becomes "-.5"
        t.erase_front(1);
    }
    return Text255(t.view());
}

// A literal of at most 18 significant digits converts to a Real whose 18-digit rounding gives back its
// own digits (the conversion errs by under 2^-64 relative, far below half a unit of the 18th digit).
// Between 1e-4 and 1e4 the compact text lays those digits out as written, so a literal already in
// that layout is its own compact text.
bool Compact_Literal_Text(std::string_view literal, Text255& text) {
    constexpr std::size_t Max_Integer_Digits = 4;  // below 10000
    constexpr std::size_t Max_Leading_Zeros = 3;   // from 0.0001 on
    constexpr std::size_t Max_Significant = 18;
    const std::size_t point = literal.find('.');
    const std::string_view whole = literal.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : literal.substr(point + 1);
    const auto all_digits = [](std::string_view d) { return d.find_first_not_of("0123456789") == std::string_view::npos; };
    if (!all_digits(whole) || !all_digits(fraction) || whole.size() > Max_Integer_Digits) return false;
    if (point != std::string_view::npos && (fraction.empty() || fraction.back() == '0')) return false;
    const bool zero_whole = whole.empty() || whole == "0";
    if (whole.size() > 1 && whole.front() == '0') return false;
    std::size_t significant = zero_whole ? 0 : whole.size();
    if (zero_whole && !fraction.empty()) {
        const std::size_t leading = fraction.find_first_not_of('0');
        if (leading > Max_Leading_Zeros) return false;
        significant = fraction.size() - leading;
    } else {
        significant += fraction.size();
    }
    if (significant > Max_Significant || (whole.empty() && fraction.empty())) return false;
    text.assign(zero_whole && !fraction.empty() ? literal.substr(whole.size()) : literal);
    return true;
}

int DecimalExponent(Real value) {
    if (value == 0.0L) return -1;
    if (IsNonFinite(value)) return 0;
    // Near the top of the range the nudge would overflow to infinity and the loop never end.
    Real v = std::fabs(value);
    int e = 0;
    if (v > std::numeric_limits<Real>::max() / Exponent_Nudge) {
        v *= 0.1L;
        e = 1;
    }
    v *= Exponent_Nudge;
    while (v >= 10.0L) {
        v *= 0.1L;
        ++e;
    }
    while (v < 1.0L) {
        v *= 10.0L;
        --e;
    }
    return e;
}

// Unless d1..d7 are 1000000 or 9999999, the value lies at least 10^-7 (relatively) inside the decade
// from 10^(k-1) to 10^k, while DecimalExponent's nudge and its |k - 1| roundings, even at 53 bits,
// move it by less than 10^-13 when |k| <= 100. So its loops end at k - 1.
int DecimalExponent(const Rounded_Value& r, Real value) {
    constexpr int Largest_Exponent = 100;
    if (r.zero) return DecimalExponent(value);
    const int k = r.rounded.exponent;
    if (k < -Largest_Exponent || k > Largest_Exponent) return DecimalExponent(value);
    const std::string_view leading(r.rounded.digits, 7);
    if (leading == "1000000" || leading == "9999999") return DecimalExponent(value);
    return k - 1;
}

Fraction FindFraction(Real x) {
    for (int i = 1; i <= Largest_Denominator; ++i) {
        const Real b = static_cast<Real>(i) * x;
        if (!(std::fabs(b) <= Int32_Limit)) throw Error(Msg_Value_Too_Large);
        const Real r = std::nearbyint(b);
        if (std::fabs(r / static_cast<Real>(i) - x) / (std::fabs(x) + 1.0L) < Fraction_Tolerance) {
            const auto whole = static_cast<std::int32_t>(r);
            return {true, whole / i, whole % i, i};
        }
    }
    const std::int32_t r = Round_To_Int32(x * static_cast<Real>(Fallback_Denominator));
    return {false, r / Fallback_Denominator, r % Fallback_Denominator, Fallback_Denominator};
}

bool IsNonFinite(Real value) {
    unsigned char bytes[sizeof(Real)];
    std::memcpy(bytes, &value, sizeof bytes);
    return ((bytes[9] & 0x7Fu) << 8 | bytes[8]) == 0x7FFFu;
}

bool Sexagesimal_Text(Real value, bool force, Text255& text) {
    text.clear();
    Number_Text t;
    if (!Append_Sexagesimal(t, value, force)) return false;
    text.assign(t.view());
    return true;
}

void Set_Fraction_Tolerance(bool reduced_precision) { Fraction_Tolerance = reduced_precision ? 1.0e-16L : 1.0e-17L; }

void Init_Number_Text() { Set_Fraction_Tolerance(ReducedPrecision()); }

}  // namespace tallix
