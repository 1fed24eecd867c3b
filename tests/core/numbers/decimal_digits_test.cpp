// The 18-digit rounding behind every result text: the integer path against the C library's conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "numbers/decimal_digits.h"

namespace tallix {
namespace {

// Prints all Max_Digits characters, then " E" and the exponent, with the point before the first
// digit: 0.1 gives "100000000000000000 E0" and 1e-5 gives "100000000000000000 E-4", that is 0.1 ×
// 10^-4.
std::string Digits(const Digit_String& d) { return std::string(d.digits, Max_Digits) + " E" + std::to_string(d.exponent); }

// Exact expansions of the extended values, rounded to 18 digits with ties to even, computed with
// Python's fractions and decimal modules (values parsed with mpmath at 64-bit precision).
struct Exact_Row {
    const char* what;
    Real value;
    // Always 18 characters, padded with zeros, as the 12345.678 row shows.
    const char* digits;
    int exponent;
};

// The 19- and 20-digit rows are exact integers, so only the digits past the 18th decide a tie. In
// 9999999999999999995 the odd 18th digit 9 rounds up and carries into a new place, hence the
// leading 1 with E20.
constexpr Exact_Row Exact_Rows[] = {
    {"one tenth", 0.1L, "100000000000000000", 0},
    {"two thirds", 2.0L / 3.0L, "666666666666666667", 0},
    {"1e-5 lies just below", 1e-5L, "100000000000000000", -4},
    {"a typed decimal", 12345.678L, "123456780000000000", 5},
    {"a tie at the 18th digit stays even", 123456789012345678.5L, "123456789012345678", 18},
    {"a tie at the 18th digit rounds to even", 123456789012345679.5L, "123456789012345680", 18},
    {"a 19-digit tie carries into a new digit", 9999999999999999995.0L, "100000000000000000", 20},
    {"a 19-digit tie stays even", 9999999999999999985.0L, "999999999999999998", 19},
    {"a 20-digit tie stays even", 10000000000000000050.0L, "100000000000000000", 20},
    {"a 20-digit tie rounds to even", 10000000000000000150.0L, "100000000000000002", 20},
    {"lowest power of two of the integer path's range", 0.015625L, "156250000000000000", -1},
    {"largest value", std::numeric_limits<Real>::max(), "118973149535723177", 4933},
    {"smallest denormal", std::numeric_limits<Real>::denorm_min(), "364519953188247460", -4950},
};

// The integer path and the printf path are held to the same exact text, so a failure shows which
// one went wrong.
TEST(DecimalDigitsTest, MatchesTheExactExpansion) {
    for (const Exact_Row& row : Exact_Rows) {
        SCOPED_TRACE(row.what);
        const std::string expected = std::string(row.digits) + " E" + std::to_string(row.exponent);
        Digit_String fast, reference;
        Round_To_18_Digits(row.value, fast);
        Round_To_18_Digits_By_Printf(row.value, reference);
        EXPECT_EQ(Digits(fast), expected);
        EXPECT_EQ(Digits(reference), expected);
    }
}

// The integer path must agree with the C library's exact conversion everywhere: random bit patterns
// across and beyond its range, typed decimals, integers and exact ties at the 18th digit.
TEST(DecimalDigitsTest, IntegerPathAgreesWithTheLibrary) {
    // A fixed seed repeats the values on each run. Only the first five mismatches are reported,
    // and the count still catches the rest.
    std::mt19937_64 random(20240611);
    int mismatches = 0;
    auto check = [&](Real v) {
        Digit_String fast, reference;
        Round_To_18_Digits(v, fast);
        Round_To_18_Digits_By_Printf(v, reference);
        if (Digits(fast) != Digits(reference) && ++mismatches <= 5)
            ADD_FAILURE() << "value " << static_cast<double>(v) << ": " << Digits(fast) << " against "
                          << Digits(reference);
    };
    for (int i = 0; i < 200'000; ++i) {
        // Setting bit 63 gives a full 64-bit mantissa, and scaling by 2^(e - 63) puts the value in
        // [2^e, 2^(e+1)): for e = 0 it lies in [1, 2).
        const std::uint64_t mantissa = random() | (std::uint64_t{1} << 63);
        const int binary_exponent = static_cast<int>(random() % 210) - 75;  // 2^-75 .. 2^134
        check(std::ldexp(static_cast<Real>(mantissa), binary_exponent - 63));
    }
    for (int i = 0; i < 50'000; ++i) {
        // Integers below 10^11, divided by 10^0 to 10^24, stand for typed decimals. The next line
        // shifts a random word right by 0 to 63 bits, giving integers of every width.
        const auto digits = static_cast<Real>(random() % 100'000'000'000ULL);
        check(digits / std::pow(10.0L, static_cast<Real>(random() % 25)));
        check(static_cast<Real>(random() >> (random() % 64)));
    }
    for (int i = 0; i < 20'000; ++i) {
        // n runs from 10^17 to 2^59 - 2, where Real steps by 2^-5, so n + 0.5 is exact and lies
        // just past the 18th digit.
        const std::uint64_t n = 100'000'000'000'000'000ULL + random() % 476'460'752'303'423'487ULL;  // below 2^59
        check(static_cast<Real>(n) + 0.5L);
        // q * 10 + 5 runs from 9223372036854775815 to 18446744073709551605, which still fits in
        // uint64.
        const std::uint64_t q = 922'337'203'685'477'581ULL + random() % 922'337'203'685'477'580ULL;
        check(static_cast<Real>(q * 10 + 5));  // 19-digit ties from 2^63 to 2^64
    }
    EXPECT_EQ(mismatches, 0);
}

// decimals is the number of places kept after the point, or No_Fixed_Decimals to round to
// precision significant digits. digits holds only the significant digits, in the same 0.d × 10^e
// form.
struct Cut_Row {
    const char* what;
    Real value;
    int precision;
    int decimals;
    bool negative;
    const char* digits;
    int exponent;
};

// For example, 9.96 to one decimal is 10.0, kept as "1" with E2. -0.04 rounds to zero but stays
// negative, while -0.004, cut before its first digit, is a positive zero.
constexpr Cut_Row Cut_Rows[] = {
    {"half rounds away from zero", 0.125L, 18, 2, false, "13", 0},
    {"a carry out of the first digit", 9.96L, 18, 1, false, "1", 2},
    {"a cut at the first digit keeps the sign", -0.04L, 18, 1, true, "", 0},
    {"a cut before the first digit is plain zero", -0.004L, 18, 1, false, "", 0},
    {"a cut at the first digit that rounds up", -0.06L, 18, 1, true, "1", 0},
    {"precision 1 means 2", 1234.5L, 1, No_Fixed_Decimals, false, "12", 4},
    {"precision above 18 means 18", 1.0L / 3.0L, 25, No_Fixed_Decimals, false, "333333333333333333", 0},
    {"trailing zeros dropped", 2.5L, 18, No_Fixed_Decimals, false, "25", 1},
    {"zero has no digits", 0.0L, 18, 4, false, "", 0},
};

TEST(DecimalDigitsTest, CutsAtThePosition) {
    for (const Cut_Row& row : Cut_Rows) {
        SCOPED_TRACE(row.what);
        const Decimal d = To_Decimal(row.value, row.precision, row.decimals);
        EXPECT_EQ(d.negative, row.negative);
        EXPECT_EQ(std::string_view(d.digits, static_cast<std::size_t>(d.count)), row.digits);
        EXPECT_EQ(d.exponent, row.exponent);
    }
}

}  // namespace
}  // namespace tallix
