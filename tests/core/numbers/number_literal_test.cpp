// The number reader: plain numbers, angle constants, malformed literals and the conversion to Real.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <locale.h>
#include <random>
#include <vector>
#include <limits>
#include <string>
#include <string_view>

#include "engine/exceptions.h"
#include "engine/messages.h"
#include "numbers/number_literal.h"
#include "numbers/result_format.h"
#include "tests/core/numbers/comma_locale.h"
#include "tests/core/test_chars.h"

namespace tallix {
namespace {

// Expected values of plain literals are the compiler's own conversion of the same text; the angle sums
// were computed with mpmath at 40 digits.
struct Literal_Row {
    const char* what;
    const char* input;
    // The kind names the form that was read: a plain number, a single angle unit, or a compound
    // angle of several marked fields.
    NumberKind kind;
    // text holds exactly the characters consumed, marks included; rest is what stays in the line
    // after them.
    const char* text;
    Real value;
    const char* rest;
};

// Compound angles sum their fields as degrees. 12°30'15" gives 12 + 30/60 + 15/3600 =
// 12.5041666..., and 2147483647" gives 2147483647/3600 = 596523.2352777.... An exponent letter or
// sign with no digits after it goes back to the line.
constexpr Literal_Row Literal_Rows[] = {
    {"integer before an operator", "12+3", PlainNumber, "12", 12.0L, "+3"},
    {"leading blanks are dropped", "   7", PlainNumber, "7", 7.0L, ""},
    {"leading point", ".5", PlainNumber, ".5", 0.5L, ""},
    {"trailing point", "5.", PlainNumber, "5.", 5.0L, ""},
    {"signed exponent", "2.5e-3*x", PlainNumber, "2.5e-3", 2.5e-3L, "*x"},
    {"capital exponent letter and plus", "1E+9", PlainNumber, "1E+9", 1e9L, ""},
    {"point then exponent", "5.e2", PlainNumber, "5.e2", 500.0L, ""},
    {"exponent letter without digits is given back", "2e", PlainNumber, "2", 2.0L, "e"},
    {"exponent sign without digits is given back", "2e+x", PlainNumber, "2", 2.0L, "e+x"},
    {"capital letter and minus given back", "3E-", PlainNumber, "3", 3.0L, "E-"},
    {"a second sign ends the literal", "1e+-5", PlainNumber, "1", 1.0L, "e+-5"},
    {"many digits round to nearest", "0.1000000000000000000000000001", PlainNumber, "0.1000000000000000000000000001",
     0.1000000000000000000000000001L, ""},
    {"exponent 600 converts", "1e600", PlainNumber, "1e600", 1e600L, ""},
    {"exponent -600 converts", "1e-600", PlainNumber, "1e-600", 1e-600L, ""},
    {"leading zeros of the exponent do not count", "1e0000000000000000001", PlainNumber, "1e0000000000000000001",
     10.0L, ""},
    {"largest value", "1.18973149535723176502e4932", PlainNumber, "1.18973149535723176502e4932",
     std::numeric_limits<Real>::max(), ""},
    {"underflow to a denormal", "1e-4950", PlainNumber, "1e-4950", 1e-4950L, ""},
    {"underflow to zero", "1e-4999", PlainNumber, "1e-4999", 0.0L, ""},
    {"degrees", "12.5" DEG "+1", DegreeNumber, "12.5" DEG, 12.5L, "+1"},
    {"degree mark then blank is not a compound angle", "12" DEG " 30'", DegreeNumber, "12" DEG, 12.0L, " 30'"},
    {"minutes", "90'", MinuteNumber, "90'", 90.0L, ""},
    {"seconds", "15\"x", SecondNumber, "15\"", 15.0L, "x"},
    {"degrees with exponent", "1e1" DEG, DegreeNumber, "1e1" DEG, 10.0L, ""},
    {"full compound angle", "12" DEG "30'15\"", AngleNumber, "12" DEG "30'15\"", 12.504166666666666666667L, ""},
    {"compound angle without closing mark", "12" DEG "30'15", AngleNumber, "12" DEG "30'", 12.5L, "15"},
    {"a repeated mark ends the walk", "1" DEG "2" DEG, AngleNumber, "1" DEG, 1.0L, "2" DEG},
    {"the double quote ends the walk", "5\"3" DEG, AngleNumber, "5\"", 0.0013888888888888888888889L, "3" DEG},
    {"marks in any order", "30'12" DEG, AngleNumber, "30'12" DEG, 12.5L, ""},
    {"minutes beyond 59", "1" DEG "90'", AngleNumber, "1" DEG "90'", 2.5L, ""},
    {"an empty field is zero", "1" DEG "2'\"", AngleNumber, "1" DEG "2'\"", 1.0333333333333333333333L, ""},
    {"largest seconds field", "0" DEG "2147483647\"", AngleNumber, "0" DEG "2147483647\"", 596523.23527777777777778L, ""},
    {"huge digits after the last mark stay in the line", "12" DEG "30'99999999999", AngleNumber, "12" DEG "30'", 12.5L,
     "99999999999"},
};

// text starts as "junk" and value as -1, so anything left over from before the call shows up.
TEST(ParseNumberTest, ReadsLiterals) {
    for (const Literal_Row& row : Literal_Rows) {
        SCOPED_TRACE(row.what);
        std::string_view line = row.input;
        Text255 text("junk");
        Real value = -1.0L;
        EXPECT_EQ(ParseNumber(line, text, value), row.kind);
        EXPECT_EQ(text.view(), row.text);
        EXPECT_EQ(line, row.rest);
        // A compound angle adds rounded quotients and may miss the exact sum in the last places.
        // For 12.5041666... the bound is 4e-18 × 13.504 ≈ 5.4e-17. Plain literals must match
        // exactly.
        if (row.kind == AngleNumber)
            EXPECT_LE(std::fabs(value - row.value), 4e-18L * (1.0L + row.value)) << static_cast<double>(value);
        else
            EXPECT_EQ(value, row.value);
    }
}

// A sign is not part of a literal, and neither is an exponent letter or angle mark with no digits
// before it. In each case text is emptied.
TEST(ParseNumberTest, NotANumberLeavesTheLineWithoutLeadingBlanks) {
    const char* const inputs[] = {"-5", "+5", "  sin 30", "e5", "E", "", "   ", DEG "5"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        std::string_view line = input;
        Text255 text("junk");
        Real value = 1.0L;
        EXPECT_EQ(ParseNumber(line, text, value), NotANumber);
        EXPECT_TRUE(text.empty());
        // Only leading blanks are consumed, so "  sin 30" leaves "sin 30".
        std::string_view expected = input;
        while (!expected.empty() && expected.front() == ' ') expected.remove_prefix(1);
        EXPECT_EQ(line, expected);
    }
}

// A blank after the degree mark ends the first literal. The second call skips that blank, reads
// "30'" as minutes and empties the line.
TEST(ParseNumberTest, SuccessiveCallsReadDegreesThenMinutes) {
    std::string_view line = "12" DEG " 30'";
    Text255 text;
    Real value;
    EXPECT_EQ(ParseNumber(line, text, value), DegreeNumber);
    EXPECT_EQ(ParseNumber(line, text, value), MinuteNumber);
    EXPECT_EQ(text.view(), "30'");
    EXPECT_EQ(value, 30.0L);
    EXPECT_TRUE(line.empty());
}

// A malformed literal fails at once and leaves the line holding it (only leading blanks gone).
struct Error_Row {
    const char* what;
    const char* input;
    Message_Code code;
    // rest is the whole input without its leading blanks; nothing of the literal is consumed.
    const char* rest;
};

// Fields of a compound angle must be whole numbers of at most 32 bits. A fraction, an exponent or
// 99999999999 therefore gives Msg_Illegal_Angle_Syntax, not the plain format error. 2147483647
// seconds passes in Literal_Rows, while 2147483648 fails here.
constexpr Error_Row Error_Rows[] = {
    {"a point alone", ".", Msg_Wrong_Number_Format, "."},
    {"a point before an exponent letter", "  .e5", Msg_Wrong_Number_Format, ".e5"},
    {"a point before an operator", ".+1", Msg_Wrong_Number_Format, ".+1"},
    {"a second point", "1.2.3", Msg_Wrong_Number_Format, "1.2.3"},
    {"a second exponent", "1e5e3", Msg_Wrong_Number_Format, "1e5e3"},
    {"a point in the exponent", "1e5.3", Msg_Wrong_Number_Format, "1e5.3"},
    {"a point after the exponent sign", "1e+.5", Msg_Wrong_Number_Format, "1e+.5"},
    {"an error before a later angle mark", "1.2.3" DEG, Msg_Wrong_Number_Format, "1.2.3" DEG},
    {"a fraction in a compound angle", "1.5" DEG "30'", Msg_Illegal_Angle_Syntax, "1.5" DEG "30'"},
    {"an exponent in a compound angle", "1e2" DEG "3'", Msg_Illegal_Angle_Syntax, "1e2" DEG "3'"},
    {"degrees beyond 32 bits", " 99999999999" DEG "1'", Msg_Illegal_Angle_Syntax, "99999999999" DEG "1'"},
    {"seconds beyond 32 bits", "0" DEG "2147483648\"", Msg_Illegal_Angle_Syntax, "0" DEG "2147483648\""},
};

// The error must carry the row's code, and its text must be that code's Message_Text. The line is
// checked after the catch, so it is checked even when no error comes.
TEST(ParseNumberTest, RejectsMalformedLiterals) {
    for (const Error_Row& row : Error_Rows) {
        SCOPED_TRACE(row.what);
        std::string_view line = row.input;
        Text255 text;
        Real value;
        try {
            ParseNumber(line, text, value);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), row.code);
            EXPECT_STREQ(e.what(), std::string(Message_Text(row.code)).c_str());
        }
        EXPECT_EQ(line, row.rest);
    }
}

// The conversion refuses overflow and an exponent that goes on after reaching 500.
TEST(ParseNumberTest, ConversionFailureKeepsTheLiteralInTheLine) {
    // The mantissa counts as well: 99999999999999999999e4913 is about 10^4933, beyond the largest
    // value of about 1.19e4932, though its exponent alone is small. The appended "+1" checks that
    // the operator stays in the line too.
    const char* const literals[] = {"1e5000", "1e-5000", "1e4933", "1e4999", "1e500000000000000000001",
                                    "1.2e4932", "99999999999999999999e4913"};
    for (const char* literal : literals) {
        SCOPED_TRACE(literal);
        const std::string input = std::string(literal) + "+1";
        std::string_view line = input;
        Text255 text;
        Real value;
        try {
            ParseNumber(line, text, value);
            ADD_FAILURE() << "no error";
        } catch (const Convert_Error& e) {
            EXPECT_EQ(e.message(), "'" + std::string(literal) + "' is not a valid floating point value");
        }
        EXPECT_EQ(line, input);
    }
}

// The degree mark is left out of the quoted text; only the digits handed to the conversion appear.
TEST(ParseNumberTest, ConversionFailureOfAnAngleNamesTheDigitsOnly) {
    std::string_view line = "1e5000" DEG;
    Text255 text;
    Real value;
    try {
        ParseNumber(line, text, value);
        ADD_FAILURE() << "no error";
    } catch (const Convert_Error& e) {
        EXPECT_EQ(e.message(), "'1e5000' is not a valid floating point value");
    }
}

// On failure ParseAngle returns false and undoes everything: the line is as given, text is empty
// and value is 0. This holds even when digits or a mark were read first, as in "12" or "1.5°".
TEST(ParseAngleTest, FailureLeavesEverythingCleared) {
    const char* const inputs[] = {"12", ("1.5" DEG), "'5", "abc", ""};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        std::string_view line = input;
        Text255 text("junk");
        Real value = 3.0L;
        EXPECT_FALSE(ParseAngle(line, text, value));
        EXPECT_EQ(line, input);
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(value, 0.0L);
    }
}

// On success the leading blanks and the whole angle are consumed; the blank after the last mark
// stays.
TEST(ParseAngleTest, SkipsBlanksAndConsumesThem) {
    std::string_view line = "  2" DEG "30' rest";
    Text255 text;
    Real value;
    ASSERT_TRUE(ParseAngle(line, text, value));
    EXPECT_EQ(text.view(), "2" DEG "30'");
    EXPECT_EQ(value, 2.5L);
    EXPECT_EQ(line, " rest");
}

// Text_To_Real takes the whole text as one decimal with an optional sign. Blanks at either end, a
// comma, hex, inf, nan, an exponent without digits and an overflow all throw Convert_Error.
TEST(TextToRealTest, AcceptsOnlyDecimalText) {
    EXPECT_EQ(Text_To_Real("-2.5"), -2.5L);
    EXPECT_EQ(Text_To_Real("1e499"), 1e499L);
    const char* const refused[] = {"", ".", "e5", "1e", "1e+", "0x10", "inf", "nan", " 1", "1 ", "1,5", "1e5000"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Text_To_Real(text), Convert_Error);
    }
}

// Short literals take a faster road than the C library's conversion; it must give the same Real.
TEST(TextToRealTest, ShortLiteralsConvertAsTheLibraryDoes) {
    // The reference is strtold_l under a "C" locale, so the expected value does not depend on the
    // process locale.
    locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    std::mt19937_64 rng(20261212);
    const char* const fixed[] = {"0", "0.0", "-0", ".5", "5.", "0.1", "0.3", "123.456", "9999999999999999999",
                                 "1e27", "1e-27", "1.5e-30", "0.000001", "3.14159265358979323846", "1e19", "12E+5"};
    std::vector<std::string> texts(std::begin(fixed), std::end(fixed));
    for (int i = 0; i < 200000; ++i) {
        // Each random text has up to ten digits. Three times in four a point goes in at any
        // position, ends included, so "4096" may become ".4096" or "4096."; one time in three an
        // exponent from -40 to 40 follows.
        std::string t = std::to_string(rng() % 10'000'000'000ULL);
        const std::size_t point = rng() % (t.size() + 1);
        if (rng() % 4 != 0) t.insert(t.begin() + static_cast<std::ptrdiff_t>(point), '.');
        if (rng() % 3 == 0) {
            t += 'e';
            t += std::to_string(static_cast<int>(rng() % 81) - 40);
        }
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        const Real expected = strtold_l(t.c_str(), nullptr, c_locale);
        const Real got = Text_To_Real(t);
        // Comparing the first 10 bytes compares the bit patterns of the extended values, so -0 and
        // 0, which == treats as equal, must also match.
        ASSERT_EQ(std::memcmp(&got, &expected, 10), 0) << t;
    }
    freelocale(c_locale);
}

// The one-pass scanner must agree with the conversion and the layout test it stands in for: the same
// Real as Text_To_Real of the digits, and its compact text exactly when Compact_Literal_Text finds one.
TEST(ScanNumberTest, AgreesWithTheConversionAndTheCompactLayout) {
    // Random texts are mostly digits and points, with exponent letters and signs mixed in, so
    // malformed and partial literals are common.
    std::mt19937_64 rng(20261213);
    const char* const fixed[] = {"0", "00", "0.", ".5", "0.5", "0.50", "5.", "0.0001", "0.00001", ".0001", "1234",
                                 "12345", "1234.5", "0012", "10", "10.0", "123456789012345678", "1.23456789012345678",
                                 "0.123456789012345678", "0.1234567890123456789", "9999999999999999999",
                                 "99999999999999999999", "1e5", "1E-5", "1.5e+3", "2e", "2e+", "1e999", "1e5000",
                                 "0e5000", "0e73", "0e74", "1e27", "1e28", "1e-27", "1e-28", ".000000000000000000000000001"};
    std::vector<std::string> texts(std::begin(fixed), std::end(fixed));
    const char alphabet[] = "0123456789.eE+-";
    for (int i = 0; i < 100000; ++i) {
        std::string t;
        const std::size_t length = 1 + rng() % 24;
        // The per-character draw takes an index below 11, giving only digits and the point, except
        // one time in three, when all 15 characters can appear, adding e, E, + and -.
        for (std::size_t k = 0; k < length; ++k) t += alphabet[rng() % (rng() % 3 == 0 ? 15 : 11)];
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        std::string_view scanned = t;
        std::string_view parsed = t;
        Text255 text;
        Real value = 0.0L;
        bool scan_failed = false, parse_failed = false;
        Scanned_Number s;
        try {
            s = Scan_Number(scanned);
        } catch (const Exception&) {
            scan_failed = true;
        }
        try {
            ParseNumber(parsed, text, value);
        } catch (const Exception&) {
            parse_failed = true;
        }
        // The scanner and the reader must fail on the same texts; a NotANumber text has nothing
        // more to compare.
        ASSERT_EQ(scan_failed, parse_failed) << t;
        if (scan_failed || s.kind == NotANumber) continue;
        const std::string_view digits = s.text;
        const Real expected = Text_To_Real(digits);
        ASSERT_EQ(std::memcmp(&s.value, &expected, 10), 0) << t;
        Text255 compact;
        const bool is_compact = Compact_Literal_Text(digits, compact);
        ASSERT_EQ(s.compact, is_compact ? compact.view() : std::string_view()) << t;
    }
}

// The reader's "." must not depend on the locale a front end may have chosen.
TEST(TextToRealTest, IgnoresTheProcessLocale) {
    // The test stops here when no locale with a decimal comma is installed.
    ASSERT_TRUE(Use_Comma_Locale()) << "no locale with a decimal comma; scripts/install-deps.sh makes de_DE.UTF-8";
    Real value = 0.0L;
    Text255 text;
    std::string_view line = "2.5";
    const NumberKind kind = ParseNumber(line, text, value);
    // The C locale comes back right after the parse, before any expectation is checked.
    Restore_C_Locale();
    EXPECT_EQ(kind, PlainNumber);
    EXPECT_EQ(value, 2.5L);
}

}  // namespace
}  // namespace tallix
