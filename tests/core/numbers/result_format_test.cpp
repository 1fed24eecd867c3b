// Result texts in every format, the compact line form, and the helpers behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "engine/exceptions.h"
#include "engine/messages.h"
#include "mathlib/constants.h"
#include "mathlib/elementary.h"
#include "mathlib/fp_faults.h"
#include "numbers/decimal_digits.h"
#include "numbers/number_literal.h"
#include "numbers/result_format.h"
#include "tests/core/numbers/comma_locale.h"
#include "tests/core/test_chars.h"
#include "tests/support/allocation_counter.h"

namespace tallix {
namespace {

// Positive infinity, used in the rows that expect "?" and as the upward target of std::nextafter
// when the exponent check walks past a power of ten.
constexpr Real Inf = std::numeric_limits<Real>::infinity();
// A quiet NaN; the rows show every format it goes through writing "?", and IsNonFiniteTest also
// checks it negated.
constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();

// Texts follow the digit rules by hand; 18-digit roundings were checked against the exact expansion
// of each extended value computed with Python's fractions and mpmath 1.3.0.
struct Format_Row {
    // Label handed to SCOPED_TRACE so a failing row names itself among the many checked in one
    // loop.
    const char* what;
    Real value;
    ResultFormat format;
    // Its meaning depends on the format: decimals after the point for FormatFixed, significant
    // digits for FormatExponential (1234.5 with 3 gives 1.23E+03); the rows pass 0 for the other
    // formats.
    int digits;
    const char* expected;
};

// Default writes fixed text from 1e-6 through 1000000 and switches to exponential outside, so 1e-6
// is 0.000001 but 1e-7 is 1E-07. Fixed rounds half away from zero: 0.125 cut to 2 decimals is
// 0.13. Exponential holds its digits between 2 and 18, so 1 writes 1.2E+03 and 25 writes 18
// significant digits. Fixed text with more than 18 integer digits falls back to exponential.
constexpr Format_Row Format_Rows[] = {
    {"zero", 0.0L, FormatDefault, 0, "0"},
    {"negative zero has no sign", -0.0L, FormatDefault, 0, "0"},
    {"a third keeps 17 decimals", 1.0L / 3.0L, FormatDefault, 0, "0.33333333333333333"},
    {"ten thirds keep 17 decimals", 10.0L / 3.0L, FormatDefault, 0, "3.33333333333333333"},
    {"two thirds round the 17th decimal up", 2.0L / 3.0L, FormatDefault, 0, "0.66666666666666667"},
    {"trailing zeros stripped", 123.456L, FormatDefault, 0, "123.456"},
    {"zeros of the integer part stay", -1200.0L, FormatDefault, 0, "-1200"},
    {"a fraction past the 17th decimal goes with the point", 1.0L + 1e-18L, FormatDefault, 0, "1"},
    {"zeros between the point and the first digit", 0.000123L, FormatDefault, 0, "0.000123"},
    {"pi with 18 digits", Pi, FormatDefault, 0, "3.14159265358979324"},
    {"lower threshold stays fixed", 1e-6L, FormatDefault, 0, "0.000001"},
    {"below the lower threshold", 1e-7L, FormatDefault, 0, "1E-07"},
    {"upper threshold stays fixed", 1000000.0L, FormatDefault, 0, "1000000"},
    {"above the upper threshold", 1000001.0L, FormatDefault, 0, "1.000001E+06"},
    {"exponential with a fraction", 1.5e20L, FormatDefault, 0, "1.5E+20"},
    {"exponential point stripped", 1e20L, FormatDefault, 0, "1E+20"},
    {"negative", -2.5L, FormatDefault, 0, "-2.5"},
    {"three-digit exponent", -1e-300L, FormatDefault, 0, "-1E-300"},
    {"largest value rounds its 18th digit", std::numeric_limits<Real>::max(), FormatDefault, 0,
     "1.18973149535723177E+4932"},
    {"fixed two decimals", 3.14159L, FormatFixed, 2, "3.14"},
    {"cut rounds half away from zero", 0.125L, FormatFixed, 2, "0.13"},
    {"trailing zeros stay", 2.0L, FormatFixed, 2, "2.00"},
    {"zero fixed", 0.0L, FormatFixed, 3, "0.000"},
    {"negative zero fixed", -0.0L, FormatFixed, 2, "0.00"},
    {"sign kept when the cut is at the first digit", -0.04L, FormatFixed, 1, "-0.0"},
    {"sign dropped when the cut is before the first digit", -0.004L, FormatFixed, 1, "0.0"},
    {"cut at the first digit rounds up", -0.06L, FormatFixed, 1, "-0.1"},
    {"carry adds an integer digit", 9.96L, FormatFixed, 1, "10.0"},
    {"cut at first digit, below half", -2.5e-5L, FormatFixed, 4, "-0.0000"},
    {"cut at first digit, above half", -7.5e-5L, FormatFixed, 4, "-0.0001"},
    {"cut before first digit", -2.5e-6L, FormatFixed, 4, "0.0000"},
    {"eighteen decimals of a third", 1.0L / 3.0L, FormatFixed, 18, "0.333333333333333333"},
    {"decimals limited to 18 digits", 12345.678L, FormatFixed, 18, "12345.6780000000000"},
    {"18 integer digits end in a point", 123456789012345678.0L, FormatFixed, 3, "123456789012345678."},
    {"19 integer digits fall back to exponential", 1234567890123456789.0L, FormatFixed, 3, "1.23E+18"},
    {"exponential fallback has at least 2 digits", 1e20L, FormatFixed, 2, "1.0E+20"},
    {"exponential 3", 1234.5L, FormatExponential, 3, "1.23E+03"},
    {"exponential 1 writes 2 digits", 1234.5L, FormatExponential, 1, "1.2E+03"},
    {"exponential of zero", 0.0L, FormatExponential, 4, "0.000E+00"},
    {"negative exponent", -0.00002L, FormatExponential, 2, "-2.0E-05"},
    {"carry into the exponent", 9.9999L, FormatExponential, 3, "1.00E+01"},
    {"precision held to 18", 1.5L, FormatExponential, 25, "1.50000000000000000E+00"},
    {"exponent of three digits", 1e123L, FormatExponential, 2, "1.0E+123"},
    {"smallest denormal", std::numeric_limits<Real>::denorm_min(), FormatExponential, 3, "3.65E-4951"},
    {"fraction", 0.75L, FormatFraction, 0, "3/4"},
    {"fraction of a third", 1.0L / 3.0L, FormatFraction, 0, "1/3"},
    {"mixed fraction", 2.75L, FormatFraction, 0, "2 3/4"},
    {"half", 0.5L, FormatFraction, 0, "1/2"},
    {"negative half", -0.5L, FormatFraction, 0, "-1/2"},
    {"negative mixed fraction", -2.75L, FormatFraction, 0, "-2 3/4"},
    {"whole number", 3.0L, FormatFraction, 0, "3"},
    {"zero fraction", 0.0L, FormatFraction, 0, "0"},
    {"largest denominator", 1.0L / 999.0L, FormatFraction, 0, "1/999"},
    {"no fraction: thousandths", Pi, FormatFraction, 0, "3 142/1000"},
    {"no fraction: zero thousandths", 5.0004L, FormatFraction, 0, "5 0/1000"},
    {"no fraction below a thousandth", 0.0004L, FormatFraction, 0, "0 0/1000"},
    {"deg-min-sec of zero", 0.0L, FormatDegMinSec, 0, "0" DEG},
    {"half a degree", 12.5L * Deg_To_Rad, FormatDegMinSec, 0, "12" DEG "30'"},
    {"whole degrees", 12.0L * Deg_To_Rad, FormatDegMinSec, 0, "12" DEG},
    {"seconds pad the minutes", (12.0L + 5.0L / 3600.0L) * Deg_To_Rad, FormatDegMinSec, 0, "12" DEG "00'05\""},
    {"negative angle", -0.5L * Deg_To_Rad, FormatDegMinSec, 0, "-0" DEG "30'"},
    {"degrees of pi/4", Pi / 4.0L, FormatDegrees, 0, "45" DEG},
    {"degrees of a radian", 1.0L, FormatDegrees, 0, "57.29577951308232" DEG},
    {"tiny degrees go exponential", 1e-30L, FormatDegrees, 0, "5.729577951308232E-29" DEG},
    {"arc minutes of a radian", 1.0L, FormatArcMinutes, 0, "3437.746770784939'"},
    {"arc seconds of a radian", 1.0L, FormatArcSeconds, 0, "206264.8062470964\""},
    {"feet and inches", 5.5L, FormatFeetInches, 0, "5 6"},
    {"quarter inch", 5.0L + 6.25L / 12.0L, FormatFeetInches, 0, "5 6 1/4"},
    {"negative feet", -1.25L, FormatFeetInches, 0, "-1 3"},
    {"one 64th of an inch", 1.0L / 768.0L, FormatFeetInches, 0, "0 0 1/64"},
    {"rounds up to a whole foot", 0.99999L, FormatFeetInches, 0, "1 0"},
    {"pounds", 2.5L, FormatPoundsOunces, 0, "2 8"},
    {"half an ounce", 2.53125L, FormatPoundsOunces, 0, "2 8 1/2"},
    {"hours", 1.51L, FormatHrsMinSec, 0, "1:30:36"},
    {"half an hour shows every part", 0.5L, FormatHrsMinSec, 0, "0:30:00"},
    {"negative hours", -1.51L, FormatHrsMinSec, 0, "-1:30:36"},
    {"most hours that fit", 596523.2352L, FormatHrsMinSec, 0, "596523:14:07"},
    {"infinity", Inf, FormatDefault, 0, "?"},
    {"minus infinity in hours", -Inf, FormatHrsMinSec, 0, "?"},
    {"not a number as a fraction", NaN, FormatFraction, 0, "?"},
    {"not a number fixed", NaN, FormatFixed, 2, "?"},
};

TEST(FormatResultTest, WritesEveryFormat) {
    for (const Format_Row& row : Format_Rows) {
        SCOPED_TRACE(row.what);
        // Every row uses the same Result_Width, so the expected texts are the ones that width
        // allows.
        EXPECT_EQ(FormatResult(row.format, Result_Width, row.digits, row.value).view(), row.expected);
    }
}

// Only the value and format vary; the failure tests always pass 0 digits.
struct Failure_Row {
    const char* what;
    Real value;
    ResultFormat format;
};

// 596523 hours 14 minutes 7 seconds is 596523 * 3600 + 847 = 2147483647 seconds, the largest
// signed 32-bit count, so 596523.2352 hours still formats while 596523.2353 and everything above
// must fail with Msg_Value_Too_Large.
constexpr Failure_Row Too_Large_Rows[] = {
    {"fraction beyond 32 bits", 1e10L, FormatFraction},
    {"fraction search passes 2^31 - 1", 3000000.3183098861837906715L, FormatFraction},
    {"hours beyond 32-bit seconds", 1e6L, FormatHrsMinSec},
    {"just past the largest hours", 596523.2353L, FormatHrsMinSec},
    {"angle beyond 32-bit seconds", 1e5L, FormatDegMinSec},
    {"angle that overflows in degrees", std::numeric_limits<Real>::max(), FormatDegMinSec},
};

TEST(FormatResultTest, ValueTooLargeToConvert) {
    for (const Failure_Row& row : Too_Large_Rows) {
        SCOPED_TRACE(row.what);
        // try and catch rather than EXPECT_THROW, because the message code of the Error must be
        // checked as well as its type.
        try {
            FormatResult(row.format, Result_Width, 0, row.value);
            // Reached only when FormatResult returns normally; ADD_FAILURE marks the row and lets
            // the loop go on to the next.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Msg_Value_Too_Large);
        }
    }
}

// The 32-bit roundings of the compound units and of the thousandths fallback fail as arithmetic.
constexpr Failure_Row Arithmetic_Rows[] = {
    {"feet beyond 2^31 / 768", 3000000.0L, FormatFeetInches},
    {"negative pounds beyond 2^31 / 1024", -3000000.0L, FormatPoundsOunces},
    {"pounds of a huge value", 1e300L, FormatPoundsOunces},
    {"thousandths beyond 32 bits", 2148000.3183098861837906715L, FormatFraction},
};

// Here 2^31 / 768 matches twelve inches of 64ths per foot and 2^31 / 1024 matches sixteen ounces
// of 64ths per pound: 3000000 * 768 is 2304000000, past 2147483647. Likewise 2148000.3 in
// thousandths is about 2148000318, also past it.
TEST(FormatResultTest, CompoundRoundingOutside32BitsIsAnArithmeticFailure) {
    for (const Failure_Row& row : Arithmetic_Rows) {
        SCOPED_TRACE(row.what);
        // EXPECT_THROW checks only the type, Arithmetic_Failure, not a message code.
        EXPECT_THROW(FormatResult(row.format, Result_Width, 0, row.value), Arithmetic_Failure);
    }
}

struct Compact_Row {
    Real value;
    int precision;
    const char* expected;
};

// The line form drops the zero before the point and writes the exponent with no plus sign or
// padding. The rows keep fixed text from .0001 up to 9999.5 and go exponential at 12345 and at
// 0.00001; precision 3 cuts 1234.5 to 1.23E3.
constexpr Compact_Row Compact_Rows[] = {
    {0.5L, 18, ".5"},
    {-0.25L, 18, "-.25"},
    {1234.5L, 18, "1234.5"},
    {9999.5L, 18, "9999.5"},
    {12345.0L, 18, "1.2345E4"},
    {-12345.0L, 18, "-1.2345E4"},
    {100000.0L, 18, "1E5"},
    {0.00001L, 18, "1E-5"},
    {0.0001L, 18, ".0001"},
    {0.1L, 18, ".1"},
    {0.0L, 18, "0"},
    {-0.0L, 18, "0"},
    {1.0L / 3.0L, 18, ".333333333333333333"},
    {1e-300L, 18, "1E-300"},
    {1e17L, 18, "1E17"},
    {123456789012345678.0L, 18, "1.23456789012345678E17"},
    {std::numeric_limits<Real>::max(), 18, "1.18973149535723177E4932"},
    {1234.5L, 3, "1.23E3"},
    {Inf, 18, "?"},
    {NaN, 18, "?"},
};

TEST(CompactNumberTextTest, WritesTheLineForm) {
    for (const Compact_Row& row : Compact_Rows) {
        // The expected text is the trace, since the Real value itself does not print usefully.
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(CompactNumberText(row.precision, row.value).view(), row.expected);
    }
}

// What the line shows is read back to the same value for typical typed numbers.
TEST(CompactNumberTextTest, ReadsBackToTheSameValue) {
    // The values include 1e-4000 and 2.5e300, outside what a double can hold, so the whole
    // extended range is read back.
    const Real values[] = {0.5L, 123.456L, 1e-5L, 2.5e300L, 12345.678L, 1e-4000L, 7e22L, 0.1L};
    for (Real v : values) {
        const Text255 text = CompactNumberText(18, v);
        SCOPED_TRACE(std::string(text.view()));
        // Exact equality: with 18 significant digits, each of these values survives writing and
        // reading back without any change.
        EXPECT_EQ(Text_To_Real(text.view()), v);
    }
}

TEST(DecimalExponentTest, ScalesIntoOneToTen) {
    struct Row {
        Real value;
        int expected;
    };
    // The exponent is the power p with 1 <= |v| / 10^p < 10, so -2500 gives 3 and 1e-5 gives -5;
    // the rows fix zero at -1 and infinity at 0.
    const Row rows[] = {
        {0.0L, -1},
        {1.0L, 0},
        {9.5L, 0},
        {10.0L, 1},
        {std::nextafter(10.0L, 0.0L), 1},  // the nudge carries a value just below 10 up
        {0.1L, -1},
        {1e-5L, -5},
        {-2500.0L, 3},
        {1e300L, 300},
        {1e-300L, -300},
        {std::numeric_limits<Real>::max(), 4932},
        {Inf, 0},
    };
    for (const Row& row : rows) {
        // Cast to double only for the trace text; values beyond the double range print as infinity
        // or zero there.
        SCOPED_TRACE(static_cast<double>(row.value));
        EXPECT_EQ(DecimalExponent(row.value), row.expected);
    }
}

// Read from the rounded digits, the exponent must be DecimalExponent's own wherever it is taken:
// random values across the range, and values around each power of ten, where the nudge and the
// 18-digit rounding decide.
TEST(DecimalExponentTest, RoundedDigitsGiveTheSameExponent) {
    // All mismatches are counted but only the first five are reported, so one broken rule cannot
    // flood the output.
    int mismatches = 0;
    auto check = [&](Real v) {
        const int expected = DecimalExponent(v);
        // The two-argument form reads the exponent back from the rounded digits; it must agree
        // with the one-argument form for every value checked.
        const int read = DecimalExponent(Round_Value(v), v);
        if (read != expected && ++mismatches <= 5)
            ADD_FAILURE() << "value " << static_cast<double>(v) << ": " << read << " against " << expected;
    };
    // A fixed seed, so every run checks the same 200000 values.
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 200'000; ++i) {
        // Setting bit 63 makes the 64-bit significand normalized, so ldexp by binary_exponent - 63
        // lands in [2^e, 2^(e+1)) for e from -400 to 399, about 1e-120 to 1e120.
        const std::uint64_t mantissa = random() | (std::uint64_t{1} << 63);
        const int binary_exponent = static_cast<int>(random() % 800) - 400;
        const Real v = std::ldexp(static_cast<Real>(mantissa), binary_exponent - 63);
        check(i % 2 == 0 ? v : -v);
    }
    // Each power of ten from 1e-110 to 1e110, scaled slightly above and below 1, is probed where
    // rounding to 18 digits can carry into the next exponent.
    for (int j = -110; j <= 110; ++j) {
        const Real power = std::pow(10.0L, static_cast<Real>(j));
        for (const Real scale : {1.0L, 1.0L + 1e-7L, 1.0L + 2e-6L, 1.0L - 1e-7L, 1.0L - 2e-7L, 1.0L - 1e-17L}) {
            Real v = power * scale;
            // Step 40 representable values down first, so the 80 steps up cover 40 on each side of
            // the start.
            for (int step = 0; step < 40; ++step) v = std::nextafter(v, 0.0L);
            for (int step = 0; step < 80; ++step) {
                check(v);
                v = std::nextafter(v, Inf);
            }
        }
    }
    // The ends of the range, which the random and power walks do not reach: zero, the largest
    // value and the smallest denormal.
    check(0.0L);
    check(std::numeric_limits<Real>::max());
    check(std::numeric_limits<Real>::denorm_min());
}

class FindFractionTest : public ::testing::Test {
protected:
    // Resets the tolerance after each test so a test that turns it on cannot change the fractions
    // seen by later tests.
    void TearDown() override { Set_Fraction_Tolerance(false); }
};

TEST_F(FindFractionTest, SmallestDenominatorOrThousandths) {
    struct Row {
        Real x;
        Fraction expected;
    };
    // A found fraction has the smallest denominator up to 999; otherwise found is false and the
    // value is given in thousandths. 0.9996 rounds to 999.6, then 1000 thousandths, which carries
    // into the whole part as 1 and 0/1000.
    const Row rows[] = {
        {0.0L, {true, 0, 0, 1}},
        {0.75L, {true, 0, 3, 4}},
        {2.75L, {true, 2, 3, 4}},
        {0.6L, {true, 0, 3, 5}},
        {1.0L / 7.0L, {true, 0, 1, 7}},
        {2000000.5L, {true, 2000000, 1, 2}},
        {Pi, {false, 3, 142, 1000}},
        {0.9996L, {false, 1, 0, 1000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<double>(row.x));
        const Fraction f = FindFraction(row.x);
        EXPECT_EQ(f.found, row.expected.found);
        EXPECT_EQ(f.whole, row.expected.whole);
        EXPECT_EQ(f.numerator, row.expected.numerator);
        EXPECT_EQ(f.denominator, row.expected.denominator);
    }
}

// A third off by 5e-17 is a third only under the tolerance of a reduced-precision processor.
TEST_F(FindFractionTest, ToleranceFollowsThePrecisionProbe) {
    // 1/3 + 5e-17 lies outside the exact tolerance, so the search finds no third and falls back to
    // thousandths.
    const Real near_third = 1.0L / 3.0L + 5e-17L;
    Set_Fraction_Tolerance(false);
    EXPECT_EQ(FormatResult(FormatFraction, Result_Width, 0, near_third).view(), "333/1000");
    Set_Fraction_Tolerance(true);
    EXPECT_EQ(FormatResult(FormatFraction, Result_Width, 0, near_third).view(), "1/3");
    // Probe then init, the same order the conversion test uses; the expected text then follows
    // whatever the probe found.
    Probe_Precision();
    Init_Number_Text();
    EXPECT_EQ(FormatResult(FormatFraction, Result_Width, 0, near_third).view(),
              ReducedPrecision() ? "1/3" : "333/1000");
}

// Only infinities and NaNs of either sign count; the largest finite value, a negative denormal and
// zero are finite.
TEST(IsNonFiniteTest, OnlyInfinitiesAndNaNs) {
    EXPECT_TRUE(IsNonFinite(Inf));
    EXPECT_TRUE(IsNonFinite(-Inf));
    EXPECT_TRUE(IsNonFinite(NaN));
    EXPECT_TRUE(IsNonFinite(-NaN));
    EXPECT_FALSE(IsNonFinite(std::numeric_limits<Real>::max()));
    EXPECT_FALSE(IsNonFinite(-std::numeric_limits<Real>::denorm_min()));
    EXPECT_FALSE(IsNonFinite(0.0L));
}

TEST(SexagesimalTextTest, WritesDegreesMinutesSeconds) {
    struct Row {
        const char* what;
        Real degrees;
        bool force;
        const char* expected;
    };
    // force writes minutes and seconds even when they are zero; otherwise zero seconds are
    // dropped, and zero minutes only when seconds are dropped too, so whole degrees end at the
    // degree sign. 1 + 59.6/3600 rounds to 60 seconds, which carries into one minute and leaves
    // "1°01'". A negative value that rounds to zero loses its sign.
    const Row rows[] = {
        {"half a degree", 12.5L, false, "12" DEG "30'"},
        {"whole degrees", 12.0L, false, "12" DEG},
        {"seconds only", 12.0L + 5.0L / 3600.0L, false, "12" DEG "00'05\""},
        {"negative", -0.5L, false, "-0" DEG "30'"},
        {"forced parts", 0.0L, true, "0" DEG "00'00\""},
        {"rounds to the nearest second", 1.0L + 59.6L / 3600.0L, false, "1" DEG "01'"},
        {"a negative that rounds to zero has no sign", -0.0001L, false, "0" DEG},
        {"largest that fits", 596523.2352L, false, "596523" DEG "14'07\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Text255 text;
        // ASSERT, so a false return stops before the text of that row is read.
        ASSERT_TRUE(Sexagesimal_Text(row.degrees, row.force, text));
        EXPECT_EQ(text.view(), row.expected);
    }
    // The false returns: just past the largest count of seconds, a large negative even with forced
    // parts, and NaN.
    Text255 text("junk");
    EXPECT_FALSE(Sexagesimal_Text(596523.2353L, false, text));
    EXPECT_FALSE(Sexagesimal_Text(-1e6L, true, text));
    EXPECT_FALSE(Sexagesimal_Text(NaN, false, text));
}

// Allocations are counted around formatting only, after text is built; the large values run only
// from FormatDefault to FormatExponential, since the later formats fail for values this large.
TEST(FormatResultTest, DoesNotAllocate) {
    const Real values[] = {0.0L, 1.0L / 3.0L, -2.5L, 1e-300L, Pi, 1234.5678L, 1e-4950L};
    const Real large[] = {1e20L, -3e300L, std::numeric_limits<Real>::max()};
    Text255 text;
    long allocations = Allocation_Count();
    for (Real v : values) {
        for (int format = FormatDefault; format <= FormatHrsMinSec; ++format)
            text = FormatResult(static_cast<ResultFormat>(format), Result_Width, 7, v);
        text = CompactNumberText(18, v);
    }
    for (Real v : large) {
        for (int format = FormatDefault; format <= FormatExponential; ++format)
            text = FormatResult(static_cast<ResultFormat>(format), Result_Width, 7, v);
        text = CompactNumberText(18, v);
    }
    EXPECT_EQ(Allocation_Count() - allocations, 0) << "formatting";
    // Three numbers to read: 12.5e3 followed by a degree sign, a degrees-minutes-seconds angle,
    // and 0.125, with blanks around them.
    std::string_view line = "  12.5e3" DEG " 4" DEG "30'15\" 0.125";
    Real value;
    allocations = Allocation_Count();
    // Each call takes one number from the front of line; the empty body just repeats until
    // ParseNumber reports NotANumber.
    while (ParseNumber(line, text, value) != NotANumber) {
    }
    EXPECT_EQ(Allocation_Count() - allocations, 0) << "reading";
    // An empty line shows the three numbers were all consumed, not that reading stopped early.
    EXPECT_TRUE(line.empty());
}

// The texts must not depend on the locale a front end may have chosen.
TEST(FormatResultTest, IgnoresTheProcessLocale) {
    // Switches the process to a locale that writes a decimal comma; without one the test cannot
    // show anything, so it stops here.
    ASSERT_TRUE(Use_Comma_Locale()) << "no locale with a decimal comma; scripts/install-deps.sh makes de_DE.UTF-8";
    const Text255 general = FormatResult(FormatDefault, Result_Width, 0, 1234.5L);
    const Text255 exponential = FormatResult(FormatExponential, Result_Width, 3, 1e-20L);
    const Text255 compact = CompactNumberText(18, 0.5L);
    const Text255 tiny = CompactNumberText(18, 1e-4000L);  // outside the integer digit path
    // The C locale is restored right after the four texts are made, so nothing else in this test
    // runs under the comma locale.
    Restore_C_Locale();
    EXPECT_EQ(general.view(), "1234.5");
    EXPECT_EQ(exponential.view(), "1.00E-20");
    EXPECT_EQ(compact.view(), ".5");
    EXPECT_EQ(tiny.view(), "1E-4000");
}

// A literal already laid out as its compact text is used as it stands; that must be exactly the text
// computed from its value, and every other literal must be left to the computation.
TEST(CompactLiteralTextTest, MatchesTheComputedText) {
    struct Row {
        const char* literal;
        const char* shortcut;  // nullptr: must be computed
    };
    // The shortcut is taken only for up to four integer digits with no leading zero, an optional
    // fraction with no trailing zero, and no exponent; 10000, 0.00001 and 0.0 must be computed
    // because their compact text differs from the literal.
    const Row rows[] = {
        {"0", "0"},         {"7", "7"},           {"9999", "9999"},       {"0.5", ".5"},
        {".5", ".5"},       {"12.25", "12.25"},   {"0.0001", ".0001"},    {"1234.5678", "1234.5678"},
        {"10000", nullptr}, {"0.00001", nullptr}, {"0.50", nullptr},      {"5.", nullptr},
        {"007", nullptr},   {"1e3", nullptr},     {"0.0", nullptr},       {"1234.12345678901234567", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.literal);
        Text255 text;
        // The return value must say whether a shortcut exists; the text is compared only when one
        // does.
        EXPECT_EQ(Compact_Literal_Text(r.literal, text), r.shortcut != nullptr);
        if (r.shortcut != nullptr) {
            EXPECT_EQ(text.view(), r.shortcut);
        }
    }

    std::mt19937_64 rng(5);
    int taken = 0;
    for (int i = 0; i < 200000; ++i) {
        // Digits with leading zeros now and then, and a point somewhere in most of them.
        char digits[32];
        // Widths of 1 to 12 against numbers below 10^11: %0* pads with leading zeros only when the
        // width exceeds the digit count, so width 12 always gives one.
        const int width = 1 + static_cast<int>(rng() % 12);
        std::snprintf(digits, sizeof digits, "%0*llu", width, static_cast<unsigned long long>(rng() % 100'000'000'000ULL));
        std::string literal = digits;
        // Three literals in four get a point, at any position including either end, giving forms
        // like ".123" and "123.".
        if (rng() % 4 != 0) literal.insert(literal.begin() + static_cast<std::ptrdiff_t>(rng() % (literal.size() + 1)), '.');
        Text255 text;
        if (!Compact_Literal_Text(literal, text)) continue;
        ++taken;
        // ASSERT stops at the first mismatch and names the literal, since later ones add nothing.
        ASSERT_EQ(text.view(), CompactNumberText(18, Text_To_Real(literal)).view()) << literal;
    }
    // More than 10000 accepted literals shows the random input did reach the shortcut often enough
    // to matter.
    EXPECT_GT(taken, 10000);
}

}  // namespace
}  // namespace tallix
