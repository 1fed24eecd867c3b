// The tokenizer: tokens, implicit multiplications, display text, angle constants, limits, recovery.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/exceptions.h"
#include "engine/records.h"
#include "engine/symbol_rows.h"
#include "engine/symbols.h"
#include "engine/tokenizer.h"
#include "mathlib/constants.h"
#include "tests/core/test_chars.h"

namespace tallix {
namespace {

// Init and restriction run once for the whole suite, so names the calculator lacks, such as sinh,
// x1 and rcp, are read as the calculator reads them in every test here.
class TokenizerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Init_Symbol_Table();
        Restrict_Symbols(EnabledSymbols());
    }

    // Only the raw input is set; Tokenize moves text from input to display as it reads.
    static Expression_Line Line(const std::string& input) {
        Expression_Line line;
        line.input.assign(input);
        return line;
    }

    // Token 0 is the start token, so the codes of the expression are those at 1 through count.
    static std::vector<int> Codes(const Expression& e) {
        std::vector<int> codes;
        for (int i = 1; i <= e.count; ++i) codes.push_back(e.tokens[i].symbol);
        return codes;
    }
};

std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

struct Display_Row {
    const char* input;
    const char* display;
    std::vector<int> codes;
    const char* why;
};

// In the code lists, 1 is a number, 8 the multiplication dot whether typed or implicit, 2 to 5 the
// degree, minute, second and compound angle constants; other codes are symbol rows, e.g. 144 for
// A.
TEST_F(TokenizerTest, DisplayTextAndTokens) {
    const Display_Row rows[] = {
        {"2A", "2A", {1, 8, 144}, "a number before a name multiplies; the dot is not shown"},
        {"2 sin 30", "2" DOT "sin 30", {1, 8, 30, 1}, "the dot stays before a function"},
        {"sin30", "sin 30", {30, 1}, "a space after a function before its argument"},
        {"sin(30)", "sin(30)", {30, 15, 1, 16}, "no space before a parenthesis"},
        {"sin cos 30", "sin cos 30", {30, 31, 1}, "functions in a row are spaced"},
        {"2(3)", "2(3)", {1, 8, 15, 1, 16}, "a number before a parenthesis multiplies"},
        {"(2)(3)", "(2)(3)", {15, 1, 16, 8, 15, 1, 16}, "parenthesised groups multiply"},
        {"(1)A", "(1)A", {15, 1, 16, 8, 144}, "a group before a name multiplies"},
        {"A B", "AB", {144, 8, 145}, "names side by side multiply"},
        {"2t", "2t", {1, 8, 143}, "t is a single-character name"},
        {"2" PI, "2" PI, {1, 8, 141}, "pi is a single-character name"},
        {"2?", "2" DOT "?", {1, 8, 140}, "the infinity name keeps its dot"},
        {"2" DOT "A", "2A", {1, 8, 144}, "a typed dot is shown like an implicit one"},
        {"2" DOT DOT "A", "2" DOT DOT "A", {1, 8, 8, 144}, "a second typed dot stays"},
        {"2" SQUARE "A", "2" SQUARE "A", {1, 18, 8, 144}, "a postfix operator before a name multiplies"},
        {"3!" SQUARE, "3!" SQUARE, {1, 20, 18}, "postfix operators follow without spaces"},
        {"A2", "A 2", {144, 1}, "a name followed by a number does not multiply"},
        {"2 3", "2 3", {1, 1}, "two numbers stay apart"},
        {"1 + 2 " TIMES " 3", "1+2" TIMES "3", {1, 10, 1, 12, 1}, "spaces around operators go"},
        {"  12   ", "12", {1}, "leading and trailing spaces go"},
        {"a+b", "A+B", {144, 10, 145}, "a lower-case letter reads as its upper-case name"},
        {"x1", "X 1", {164, 1}, "the statistics name x1 is not enabled"},
        {"rcp 2", "RCP 2", {159, 8, 146, 8, 157, 1}, "rcp is not enabled, so it reads as R, C, P"},
        {"x1A", "X 1A", {164, 1, 8, 144}, "the dot hides after a number"},
        {"max(1,2)", "max(1,2)", {86, 15, 1, 17, 1, 16}, "a two-argument call"},
        {"-3", "-3", {11, 1}, "a leading sign is the subtraction row until checked"},
        {"0.50", ".5", {1}, "numbers are re-written compactly"},
        {"12345", "1.2345E4", {1}, "large numbers in the short exponential form"},
        {"1e998", "1E998", {1}, "the largest decade accepted"},
        {"12.5" DEG, "12.5" DEG, {2}, "a degree constant"},
        {"90'", "90'", {3}, "a minute constant"},
        {"5\"", "5\"", {4}, "a second constant"},
        {"12" DEG "30'15\"", "12" DEG "30'15\"", {5}, "a compound angle"},
        {"12" DEG "30'", "12" DEG "30'", {5}, "a compound angle without seconds"},
        {"12" DEG " 30'", "12" DEG " 30'", {2, 3}, "a blank splits a compound angle in two constants"},
        {"sin 30" DEG "+1", "sin 30" DEG "+1", {30, 2, 10, 1}, "an angle constant as an argument"},
    };
    // Both units must give the same text and codes for every row, since the unit only changes the
    // values stored in angle constants.
    for (bool degrees : {true, false}) {
        for (const Display_Row& r : rows) {
            SCOPED_TRACE(std::string(r.why) + (degrees ? " (degrees)" : " (radians)"));
            Expression_Line line = Line(r.input);
            Tokenize(line, degrees);
            EXPECT_EQ(std::string(line.display.view()), r.display);
            EXPECT_EQ(Codes(line.expression), r.codes);
            // After success the input is empty, the stage is Stage_Tokenized and the caret sits at
            // the end of the display.
            EXPECT_EQ(line.stage, Stage_Tokenized);
            EXPECT_TRUE(line.input.empty());
            EXPECT_EQ(line.caret, line.display.size());
        }
    }
}

// text_offset is where a token's text begins in the display: in "2·sin 30" the 2 is at 0, the dot
// at 1, sin at 2, and 30 at 6 after "sin ", the dot taking one character.
TEST_F(TokenizerTest, TokensRecordWhereTheirTextStarts) {
    struct Row {
        const char* input;
        std::vector<int> offsets;
    };
    const Row rows[] = {
        {"2 sin 30", {0, 1, 2, 6}},  // 2·sin 30
        {"2A", {0, 1, 1}},           // the hidden dot and A start at the same place
        {"A2+1", {0, 2, 3, 4}},      // A 2+1
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.input);
        Expression_Line line = Line(r.input);
        Tokenize(line, true);
        std::vector<int> offsets;
        for (int i = 1; i <= line.expression.count; ++i) offsets.push_back(line.expression.tokens[i].text_offset);
        EXPECT_EQ(offsets, r.offsets);
    }
}

// In "1+2×3^sin 4" the eight tokens get precedence 0 for numbers, 1 for +, 2 for ×, and 3 for ^
// and sin; parent links and values are left for later stages.
TEST_F(TokenizerTest, NewTokensCarryTheirRowClassAndNoLinks) {
    Expression_Line line = Line("1+2" TIMES "3^sin 4");
    Tokenize(line, true);
    const Expression& e = line.expression;
    const int classes[] = {0, 1, 0, 2, 0, 3, 3, 0};
    ASSERT_EQ(e.count, 8);
    for (int i = 1; i <= e.count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e.tokens[i].precedence, classes[i - 1]);
        EXPECT_EQ(e.tokens[i].parent, 0);
        EXPECT_FALSE(e.tokens[i].has_value);
    }
    // Of all the tokens, only the start token at index 0 carries a value.
    EXPECT_TRUE(e.tokens[0].has_value);
    EXPECT_EQ(e.tokens[0].symbol, Sym_Start);
}

// Reference values from mpmath at 40 digits: 30 pi/180 = 0.52359877559829887307710723054658381403,
// 12 + 30/60 + 15/3600 = 12.504166666666666666667, times pi/180 = 0.21823887855145762751449983317643028138.
// The tokenizer scales by products with the rounded constants, so those rows compare exactly.
TEST_F(TokenizerTest, AngleConstantsHoldTheCurrentUnit) {
    // A tolerance of 0 asks for equality to the bit.
    struct Row {
        const char* input;
        bool degrees;
        Real expected;
        Real tolerance;
        const char* why;
    };
    // 1e1000° in radians is 1e1000 × about 0.01745, some 1.7e998, under the 1e999 limit, so it is
    // accepted here though the failure rows refuse it in degrees.
    const Row rows[] = {
        {"30", false, 30.0L, 0, "a plain number is never converted"},
        {"30" DEG, true, 30.0L, 0, "degrees stay degrees"},
        {"30" DEG, false, 0.523'598'775'598'298'873'077'107'230'5L, 0, "pi/6 rounded"},
        {"30" DEG, false, 30.0L * Deg_To_Rad, 0, "radians: times the rounded pi/180"},
        {"90'", true, 90.0L * Sixtieth, 0, "minutes: times the rounded 1/60"},
        {"90'", true, 1.5L, std::ldexp(1.0L, -63), "which is 1.5 within one unit in the last place"},
        {"90'", false, 90.0L * Deg_To_Rad * Sixtieth, 0, "radian conversion first, then 1/60"},
        {"5\"", true, 5.0L * Per_3600, 0, "seconds: times the rounded 1/3600"},
        {"5\"", false, 5.0L * Deg_To_Rad * Per_3600, 0, "radian conversion first, then 1/3600"},
        {"12" DEG "30'15\"", true, 12.504'166'666'666'666'666'667L, 2e-18L, "a compound angle in degrees"},
        {"12" DEG "30'15\"", false, 0.218'238'878'551'457'627'514'5L, 1e-19L, "a compound angle in radians"},
        {"1e1000" DEG, false, 1e1000L * Deg_To_Rad, 0, "below 1e999 once converted to radians"},
    };
    // Products of Deg_To_Rad, Sixtieth and Per_3600 match to the bit only if the tokenizer
    // multiplies by the same constants in the same order, the radian conversion first.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Expression_Line line = Line(r.input);
        Tokenize(line, r.degrees);
        // Each row must give exactly one constant token, with its value in tokens[1].
        ASSERT_EQ(line.expression.count, 1);
        const Real v = line.expression.tokens[1].value;
        if (r.tolerance == 0)
            EXPECT_EQ(v, r.expected);
        else
            EXPECT_LE(std::fabs(v - r.expected), r.tolerance) << static_cast<double>(v - r.expected);
    }
}

TEST_F(TokenizerTest, TokenTextRewritesAnglesInTheirMarks) {
    struct Row {
        Symbol_Code code;
        Real value;
        bool degrees;
        const char* text;
    };
    const Row rows[] = {
        {Sym_Number, 0.25L, true, ".25"},
        {Sym_Degrees, Pi / 4, false, "45" DEG},
        {Sym_Minutes, 0.5L, true, "30'"},
        {Sym_Seconds, 1.0L / 240, true, "15\""},
        {Sym_Angle, 12.5L, true, "12" DEG "30'"},
        {Sym_Angle, Pi / 8, false, "22" DEG "30'"},
        {Code_Of("sin"), 0, true, "sin"},
        {Sym_Hidden_T, 0, true, "t"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // Only the symbol and the value are set; the other fields keep their defaults.
        Token t;
        t.symbol = r.code;
        t.value = r.value;
        EXPECT_EQ(std::string(Token_Text(t, r.degrees).view()), r.text);
    }
}

// Every failure leaves the line in stage 0 with the normalised text read so far, the caret after it,
// and the failing token's text with the unread rest as the input.
struct Failure_Row {
    std::string input;
    bool degrees;
    int code;
    int caret;
    std::string display;
    std::string rest;
    const char* why;
};

TEST_F(TokenizerTest, FailuresKeepTheTextAndMarkThePlace) {
    const std::string groups = Repeat("1234+", 23);  // 115 characters, 46 tokens
    const std::string ones = "1" + Repeat("+1", 35);  // 71 tokens
    // Worked cases: ones is 71 characters and 71 tokens, so A would add an implicit dot and A, 73
    // tokens where 72 fit, and the caret stays at 71; groups plus "1234" is 119 characters, so the
    // "+" after it would make the display 120.
    const Failure_Row rows[] = {
        {"1+#2", true, 9, 2, "1+", "#2", "nothing matches the #"},
        {"e", true, 9, 0, "", "e", "there is no name e"},
        {"sinh 1", true, 9, 3, "sin", "h 1", "sinh is not enabled: sin is read, then h fails"},
        {"2+1.2.3", true, 8, 3, "2+ ", "1.2.3", "a bad number: a space before the rest that starts with a digit"},
        {"1.2.3", true, 8, 0, "", "1.2.3", "no space while nothing was read"},
        {"2+.", true, 8, 3, "2+ ", ".", "a lone point"},
        {"2+1.5" DEG "30'", true, 20, 3, "2+ ", "1.5" DEG "30'", "a compound angle with a fraction"},
        {"1e999", true, 19, 0, "", "1e999", "the nearest value to 1e999 is refused"},
        {"2+1e999+3", true, 19, 2, "2+", "1e999+3", "the literal goes back in front of the rest"},
        {"1e1000" DEG, true, 19, 0, "", "1e1000" DEG, "too large in degrees"},
        {"2+1e5000", true, 19, 2, "2+", "1e5000", "a number the conversion refuses"},
        {"2+ 1e5000", true, 19, 2, "2+", "1e5000", "the scanner has dropped the blank"},
        {"2 1e5000", true, 19, 1, "2", "1e5000", "no space is added after a refused conversion"},
        {"1+600000" DEG "1'", true, 14, 2, "1+", "600000" DEG "1'", "a compound angle too large to write"},
        {ones + "A", true, 6, 71, ones, "A", "no room for an implicit multiplication"},
        {groups + "1234+", true, 16, 119, groups + "1234", "+", "the display would reach 120"},
        {groups + "12345", true, 16, 115, groups, "12345", "the number as typed goes back"},
        {groups + "12+sqr9", true, 16, 119, groups + "12+ ", "sqr9", "the rest starts with a digit"},
        {groups + "123+b", true, 16, 119, groups + "123+", "B", "the matched name goes back"},
    };
    for (const Failure_Row& r : rows) {
        SCOPED_TRACE(r.why);
        Expression_Line line = Line(r.input);
        // Tokenize must throw, and the line's state is checked whether it threw or not.
        try {
            Tokenize(line, r.degrees);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), r.code);
        }
        EXPECT_EQ(line.caret, r.caret);
        EXPECT_EQ(std::string(line.display.view()), r.display);
        EXPECT_EQ(std::string(line.input.view()), r.rest);
        EXPECT_EQ(line.stage, Stage_Input);
    }
}

TEST_F(TokenizerTest, SeventyTwoTokensFitAndTheNextFails) {
    // "-1" is two tokens and each "+1" two more: 2 + 70 = 72, exactly Max_Tokens.
    const std::string full = "-1" + Repeat("+1", 35);  // 72 tokens
    Expression_Line line = Line(full);
    Tokenize(line, true);
    EXPECT_EQ(line.expression.count, Max_Tokens);

    // One more "+" would be the 73rd token; full is 72 characters, so with the added space the
    // caret is 73.
    line = Line(full + "+1");
    try {
        Tokenize(line, true);
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Msg_Expression_Too_Long);
    }
    EXPECT_EQ(std::string(line.display.view()), full + " ");  // the unread rest starts with a digit
    EXPECT_EQ(line.caret, 73);
    EXPECT_EQ(std::string(line.input.view()), "+1");
}

TEST_F(TokenizerTest, DisplayStaysBelow120Characters) {
    // 23 × 5 + 4 = 119 characters, the longest display accepted.
    Expression_Line line = Line(Repeat("1234+", 23) + "1234");
    Tokenize(line, true);
    EXPECT_EQ(line.display.size(), 119u);
}

// A line already at Stage_Tokenized is left as it is: the "#" that would fail is never read.
TEST_F(TokenizerTest, TokenizedLineIsLeftAlone) {
    Expression_Line line = Line("1+#");
    line.stage = Stage_Tokenized;
    Tokenize(line, true);
    EXPECT_EQ(std::string(line.input.view()), "1+#");
    EXPECT_TRUE(line.display.empty());
}

// Each failure puts the unread rest back as input and keeps the display, so a second try fails at
// the same place; once the input is valid, "2+ " and "1.2" are read as one text and the space
// added at the failure is gone.
TEST_F(TokenizerTest, FailedLineReadsItsWholeTextAgain) {
    Expression_Line line = Line("2+1.2.3");
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_THROW(Tokenize(line, true), Error);
        EXPECT_EQ(std::string(line.display.view()), "2+ ");
        EXPECT_EQ(std::string(line.input.view()), "1.2.3");
        EXPECT_EQ(line.caret, 3);
    }
    line.input.assign("1.2");
    Tokenize(line, true);
    EXPECT_EQ(std::string(line.display.view()), "2+1.2");
}

// Blank input succeeds with no tokens and still moves the line to Stage_Tokenized.
TEST_F(TokenizerTest, AnEmptyLineHasNoTokens) {
    for (const char* input : {"", "    "}) {
        SCOPED_TRACE(input);
        Expression_Line line = Line(input);
        Tokenize(line, true);
        EXPECT_EQ(line.expression.count, 0);
        EXPECT_EQ(line.stage, Stage_Tokenized);
        EXPECT_EQ(line.caret, 0);
    }
}

}  // namespace
}  // namespace tallix
