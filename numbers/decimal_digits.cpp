// Decimal digits of a Real: the exact 18-digit rounding and the cut at a position.
#include "numbers/decimal_digits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tallix {

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr std::uint64_t Ten_To_17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t Ten_To_18 = 1'000'000'000'000'000'000ULL;

struct Pow10_Table {
    U128 value[39];  // 10^0 .. 10^38, all below 2^128
};

constexpr Pow10_Table Make_Pow10() {
    Pow10_Table t{};
    U128 p = 1;
    for (int i = 0; i <= 38; ++i) {
        t.value[i] = p;
        p *= 10;
    }
    return t;
}

constexpr Pow10_Table Pow10 = Make_Pow10();

// The integer path's range of binary exponents b (2^b <= magnitude < 2^(b+1)). Below 2^59 a magnitude
// has at most 18 integer digits, so the scale 10^s needs s >= 0; from 2^-66 on, s stays within 10^38.
// From 2^63 on the value is an integer below 2^128.
constexpr int Scaled_Low = -66;
constexpr int Scaled_High = 58;
constexpr int Integer_Low = 63;
constexpr int Integer_High = 127;

// The 64-bit significand (explicit integer bit) and unbiased exponent of an 80-bit value.
struct Unpacked {
    std::uint64_t significand;
    int exponent;
    bool normal;
};

Unpacked Unpack(Real x) {
    unsigned char bytes[sizeof(Real)];
    std::memcpy(bytes, &x, sizeof bytes);
    Unpacked u;
    std::memcpy(&u.significand, bytes, 8);
    const unsigned biased = (static_cast<unsigned>(bytes[9]) << 8 | bytes[8]) & 0x7FFFu;
    u.exponent = static_cast<int>(biased) - 16383;
    u.normal = biased != 0 && biased != 0x7FFF && (u.significand >> 63) != 0;
    return u;
}

struct Digit_Pair_Table {
    char pair[200];  // "00" "01" .. "99"
};

constexpr Digit_Pair_Table Make_Digit_Pairs() {
    Digit_Pair_Table t{};
    for (int i = 0; i < 100; ++i) {
        t.pair[2 * i] = static_cast<char>('0' + i / 10);
        t.pair[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}

constexpr Digit_Pair_Table Digit_Pairs = Make_Digit_Pairs();

// Eight digits of n below 10^8 at once: two four-digit halves, then four two-digit quarters, then the
// digits, each step a multiplication by a reciprocal in every lane of one word (no lane carries into
// the next: 9999 x 10486 < 2^32 and 99 x 103 < 2^16). Checked against counting for every n below 10^8.
void Write_8_Digits(std::uint32_t n, char* at) {
    static_assert(std::endian::native == std::endian::little, "the first digit goes in the lowest byte");
    const std::uint64_t high = n / 10'000;
    std::uint64_t v = high | (static_cast<std::uint64_t>(n - high * 10'000) << 32);
    std::uint64_t q = ((v * 10'486) >> 20) & 0x0000'007F'0000'007FULL;  // v / 100 in each 32-bit lane
    v = q | ((v - q * 100) << 16);
    q = ((v * 103) >> 10) & 0x000F'000F'000F'000FULL;  // v / 10 in each 16-bit lane
    v = q | ((v - q * 10) << 8);
    v |= 0x3030'3030'3030'3030ULL;  // '0' in every byte
    std::memcpy(at, &v, sizeof v);
}

// n below 10^18: two digits, then two runs of eight.
void Write_18_Digits(std::uint64_t n, Digit_String& out) {
    constexpr std::uint64_t Ten_To_8 = 100'000'000ULL;
    const std::uint64_t high = n / Ten_To_8;  // below 10^10
    const std::uint64_t top = high / Ten_To_8;  // below 100
    std::memcpy(out.digits, Digit_Pairs.pair + 2 * top, 2);
    Write_8_Digits(static_cast<std::uint32_t>(high - top * Ten_To_8), out.digits + 2);
    Write_8_Digits(static_cast<std::uint32_t>(n - high * Ten_To_8), out.digits + 10);
}

// A 192-bit product, least significant limb first.
struct U192 {
    std::uint64_t limb[3];

    bool bit(int pos) const { return (limb[pos / 64] >> (pos % 64)) & 1u; }

    // Bits pos .. pos+63.
    std::uint64_t window(int pos) const {
        const int i = pos / 64;
        const int off = pos % 64;
        std::uint64_t w = limb[i] >> off;
        if (off != 0 && i + 1 < 3) w |= limb[i + 1] << (64 - off);
        return w;
    }

    // True when any bit below pos is set.
    bool any_below(int pos) const {
        for (int i = 0; i < pos / 64; ++i)
            if (limb[i] != 0) return true;
        const int off = pos % 64;
        return off != 0 && (limb[pos / 64] & ((std::uint64_t{1} << off) - 1)) != 0;
    }
};

U192 Multiply(std::uint64_t m, U128 t) {
    const U128 low = static_cast<U128>(m) * static_cast<std::uint64_t>(t);
    const U128 high = static_cast<U128>(m) * static_cast<std::uint64_t>(t >> 64);
    const U128 middle = (low >> 64) + static_cast<std::uint64_t>(high);
    return {{static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(middle),
             static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64)}};
}

// magnitude = m x 2^(b-63) below 2^59: N = round(m x 10^s / 2^(63-b)) with s = 18 - k, where k is the
// decimal exponent; k is first estimated from b, then corrected until N has 18 digits.
void Scaled_Digits(std::uint64_t m, int b, Digit_String& out) {
    const int shift = 63 - b;
    int k = ((b * 78913) >> 18) + 1;  // floor(b log10 2) + 1: the decimal exponent or one below it
    for (;;) {
        const int s = 18 - k;
        const U192 p = Multiply(m, Pow10.value[s]);
        std::uint64_t n = p.window(shift);
        if (n >= Ten_To_18 && s > 0) {
            ++k;
            continue;
        }
        if (n < Ten_To_17 && s < 38) {
            --k;
            continue;
        }
        if (p.bit(shift - 1) && ((n & 1u) != 0 || p.any_below(shift - 1))) ++n;
        if (n == Ten_To_18) {
            n = Ten_To_17;
            ++k;
        }
        Write_18_Digits(n, out);
        out.exponent = k;
        return;
    }
}

// magnitude = m x 2^(b-63), an integer from 2^63 to below 2^128: divide off the digits past the 18th.
void Integer_Digits(std::uint64_t m, int b, Digit_String& out) {
    const U128 n = static_cast<U128>(m) << (b - 63);
    int count = 19;  // n >= 2^63 > 10^18
    while (count < 39 && n >= Pow10.value[count]) ++count;
    const U128 divisor = Pow10.value[count - Max_Digits];
    std::uint64_t q = static_cast<std::uint64_t>(n / divisor);
    const U128 twice_rest = (n % divisor) * 2;
    if (twice_rest > divisor || (twice_rest == divisor && (q & 1u) != 0)) ++q;
    int k = count;
    if (q == Ten_To_18) {
        q = Ten_To_17;
        ++k;
    }
    Write_18_Digits(q, out);
    out.exponent = k;
}

}  // namespace

void Round_To_18_Digits_By_Printf(Real magnitude, Digit_String& out) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
    // d.ddd...e+x; the point is whatever the process locale makes it, so only digits are taken.
    int i = 0;
    int n = 0;
    for (; i < length && buffer[i] != 'e'; ++i)
        if (buffer[i] >= '0' && buffer[i] <= '9' && n < Max_Digits) out.digits[n++] = buffer[i];
    while (n < Max_Digits) out.digits[n++] = '0';
    int exponent = 0;
    bool negative = false;
    for (++i; i < length; ++i) {
        if (buffer[i] == '-') negative = true;
        if (buffer[i] >= '0' && buffer[i] <= '9') exponent = exponent * 10 + (buffer[i] - '0');
    }
    out.exponent = (negative ? -exponent : exponent) + 1;
}

void Round_To_18_Digits(Real magnitude, Digit_String& out) {
    const Unpacked u = Unpack(magnitude);
    if (u.normal && u.exponent >= Scaled_Low && u.exponent <= Scaled_High)
        Scaled_Digits(u.significand, u.exponent, out);
    else if (u.normal && u.exponent >= Integer_Low && u.exponent <= Integer_High)
        Integer_Digits(u.significand, u.exponent, out);
    else
        Round_To_18_Digits_By_Printf(magnitude, out);
}

Rounded_Value Round_Value(Real value) {
    Rounded_Value r;
    r.zero = value == 0.0L;
    r.negative = value < 0.0L;
    if (!r.zero) Round_To_18_Digits(std::fabs(value), r.rounded);
    return r;
}

Decimal To_Decimal(Real value, int precision, int decimals) { return To_Decimal(Round_Value(value), precision, decimals); }

Decimal To_Decimal(const Rounded_Value& value, int precision, int decimals) {
    Decimal d{};
    std::memset(d.digits, '0', sizeof d.digits);
    if (value.zero) return d;
    precision = std::clamp(precision, 2, Max_Digits);
    const Digit_String& s = value.rounded;
    int k = s.exponent;
    const int p = decimals == No_Fixed_Decimals ? precision : std::min(k + decimals, precision);
    if (p < 0) return d;
    d.negative = value.negative;
    std::memcpy(d.digits, s.digits, Max_Digits);
    std::memset(d.digits + p, '0', Max_Digits);  // the digits past the cut
    int count = p;
    if (p < Max_Digits && s.digits[p] >= '5') {
        int i = p - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i < 0) {
            d.digits[0] = '1';
            ++k;
            count = 1;
        } else {
            ++d.digits[i];
        }
    }
    while (count > 0 && d.digits[count - 1] == '0') --count;
    d.count = count;
    d.exponent = count > 0 ? k : 0;
    return d;
}

}  // namespace tallix
