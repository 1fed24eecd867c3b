// tallix-cli end to end: arguments and standard input in, results, failures and exit status out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cli/assignment.h"
#include "cli/familiar_spellings.h"
#include "cli/options.h"
#include "cli/text_codec.h"
#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "engine/messages.h"
#include "engine/row_functions.h"
#include "engine/session_file.h"
#include "engine/symbols.h"
#include "engine/tokenizer.h"
#include "tests/core/cli/cli_fixture.h"
#include "tests/core/test_chars.h"

namespace tallix {
namespace {

using CliTest = Cli_Fixture;

// Each row is a separate run of tallix-cli, and within a run the arguments are evaluated in order,
// so t in the second row holds the 4 of 2+2 and t*3 gives 12.
TEST_F(CliTest, PrintsOneResultPerExpression) {
    const Output_Row rows[] = {
        {{"2+2"}, "4\n", "one expression"},
        {{"2+2", "t*3"}, "4\n12\n", "t carries the previous result; * means times"},
        {{"-l", "2*3", "2 sqr 4"}, "2" U8_TIMES "3\t6\n2" U8_DOT "sqr 4\t4\n", "the normalised line"},
        {{"-d", "-l", "sin 30", "30" U8_DEG " + 0.50"}, "sin 30\t0.5\n30" U8_DEG "+.5\t30.5\n", "degree mode and re-written numbers"},
        {{U8_PI}, "3.14159265358979324\n", "pi in UTF-8"},
        {{"-f", "fixed:2", "1/3"}, "0.33\n", "fixed point"},
        {{"--format=exp:3", "1234.5"}, "1.23E+03\n", "exponential"},
        {{"-f", "fraction", "2.75"}, "2 3/4\n", "fraction"},
        {{"-d", "-f", "dms", "12.5"}, "12" U8_DEG "30'\n", "angular formats take degrees in degree mode"},
        {{"-f", "hms", "1.51"}, "1:30:36\n", "hours, minutes and seconds"},
        {{"-f", "lboz", "2.53125"}, "2 8 1/2\n", "pounds and ounces"},
        {{"--", "-3+4"}, "1\n", "an expression that starts with a sign"},
        {{"-3+4"}, "1\n", "a sign before a digit is not an option"},
        {{"-x", "gam(5)", "pgau(0,0,1)"}, "24\n0.5\n", "extended rows"},
    };
    // Expect_Outputs also requires an empty standard error and status 0 for every row.
    Expect_Outputs(rows);
}

TEST_F(CliTest, ReadsStandardInputSkippingBlankLines) {
    // A line of spaces counts as blank and the \r of a \r\n ending is not part of the line; t²
    // squares the 2 of 1+1.
    const Run_Result r = Run({}, "1+1\n\n   \nt" U8_SQUARE "\r\n");
    EXPECT_EQ(r.out, "2\n4\n");
    EXPECT_EQ(r.status, 0);
}

// A run that fails: nothing on standard output and err on standard error; a null err means only
// the first line of the message is checked.
struct Failure_Row {
    std::vector<std::string> args;
    const char* err;
    const char* why;
};

TEST_F(CliTest, FailuresGoToStandardErrorWithTheCaret) {
    // The echo is indented two spaces and the caret column counts characters: in "  2×-3" the ×
    // takes one column, so the caret at column 4 sits under the minus.
    const Failure_Row rows[] = {
        {{"1/0"}, "Arithmetic error in \"/\"\n  1/0\n     ^\n", "arithmetic fault"},
        {{"1+\xE2\x82\xAC" "2"}, "Illegal symbol\n  1+\xE2\x82\xAC" "2\n    ^\n", "a character the engine does not read"},
        {{"2*-3"}, "Illegal sequence\n  2" U8_TIMES "-3\n    ^\n", "caret counts characters, not bytes"},
        {{"gam(5)"}, "Illegal symbol\n  gam(5)\n  ^\n", "gam is not enabled without --extended"},
        {{"A"}, "Undefined variable \"A\"\n  A\n   ^\n", "undefined variable"},
        {{std::string(130, '1')}, nullptr, "longer than a line holds"},
    };
    for (const Failure_Row& r : rows) {
        SCOPED_TRACE(r.why);
        const Run_Result res = Run(r.args);
        EXPECT_EQ(res.out, "");
        if (r.err != nullptr) EXPECT_EQ(res.err, r.err);
        else EXPECT_EQ(res.err.substr(0, 25), "Expression line too long\n");
        EXPECT_EQ(res.status, 1);
    }
}

TEST_F(CliTest, EchoesEveryUnknownCharacterOfALongLine) {
    std::string unknown;
    // Encodes U+4E00 onward by hand as three-byte UTF-8: a lead byte 0xE0 with the top four bits,
    // then two continuation bytes of six bits each, so U+4E00 gives E4 B8 80.
    for (char32_t c = 0x4E00; c < 0x4E00 + 60; ++c) {
        unknown += static_cast<char>(0xE0 | c >> 12);
        unknown += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        unknown += static_cast<char>(0x80 | (c & 0x3F));
    }
    const Run_Result r = Run({"1+" + unknown});
    // The whole line is echoed, every unknown character included, and the caret sits at column 4,
    // under the first of them.
    EXPECT_EQ(r.err, "Illegal symbol\n  1+" + unknown + "\n    ^\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(CliTest, ValueTheFormatCannotShowIsStillStored) {
    // 1E10 cannot be shown as a fraction, yet it still becomes t, so the next line divides it by
    // 2E10 and prints 1/2; the run exits 1 for the failed line.
    const Run_Result r = Run({"-f", "fraction", "1e10", "t/2e10"});
    EXPECT_EQ(r.err, "Value too large to convert\n  1E10\n      ^\n");
    EXPECT_EQ(r.out, "1/2\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    // Usage errors (an unknown option, out-of-range digits, a missing value, an unreadable session
    // file) exit 2, unlike expression failures, which exit 1.
    const std::vector<std::string> bad[] = {{"--bogus"}, {"-f", "fixed:19"}, {"-f"}, {"-s", "/nonexistent/tallix.inf", "1"}};
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0]);
        const Run_Result r = Run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    // Asking for help is not a usage error.
    EXPECT_EQ(Run({"--help"}).status, 0);
}

TEST_F(CliTest, StartsFromASessionFile) {
    // The symbol table is set up with the default set enabled before the store is filled and the
    // session written.
    Init_Symbol_Table();
    Restrict_Symbols(EnabledSymbols());
    auto store = std::make_unique<Line_Store>();
    store->Set_Degrees(true);
    store->Store_Result(Sym_A, 12.5L);
    SessionOptions options;
    options.format_kind = 1;  // Fixed Point 3
    options.digits = 3;
    auto bytes = std::make_unique<Session_Bytes>();
    // Write_Session fills the bytes from the options and the store, so the file holds degree mode,
    // A = 12.5 and fixed point with 3 digits.
    Write_Session(options, *store, *bytes);
    const std::string path = dir + "/tallix.inf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));

    // A+1 = 13.5 shows with 3 decimals, sin 30 is 0.5 because the file sets degrees, and t repeats
    // that last result.
    const Run_Result r = Run({"-s", path, "A+1", "sin 30", "t"});
    EXPECT_EQ(r.out, "13.500\n0.500\n0.500\n");
    EXPECT_EQ(r.status, 0);
    // -f on the command line overrides the format from the file, while A still comes from it.
    const Run_Result f = Run({"-s", path, "-f", "default", "A"});
    EXPECT_EQ(f.out, "12.5\n");

    // A file one byte short is refused as a usage error, with exit status 2.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size() - 1));
    EXPECT_EQ(Run({"-s", path, "1"}).status, 2);
}

// On a terminal without arguments: a prompt, line editing, results and failures as lines come.
TEST_F(CliTest, InteractiveSessionOnATerminal) {
    // script(1) runs tallix-cli on a pseudo-terminal, the case without arguments that starts an
    // interactive session; without script the test is skipped.
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to give a terminal";
    std::ofstream(dir + "/keys", std::ios::binary) << "2+2\nt*" U8_PI "\nsqr(-1)\n";
    // Quoted twice: once for the command string that script -c hands to a shell, once for the
    // shell running this line.
    const std::string command = "script -q -e -c " + Quote(Quote(TALLIX_CLI)) + " /dev/null <" + Quote(dir + "/keys") +
                                " >" + Quote(dir + "/screen") + " 2>&1";
    const int raw = std::system(command.c_str());
    std::string screen = Slurp(dir + "/screen");
    // The terminal turns each line end into \r\n, so every \r is removed before searching.
    std::erase(screen, '\r');
    EXPECT_NE(screen.find("tallix> "), std::string::npos) << screen;
    EXPECT_NE(screen.find("\n4\n"), std::string::npos) << screen;
    // t*π multiplies the 4 of the first line.
    EXPECT_NE(screen.find("\n12.566370614359173\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Arithmetic error in \"sqr\"\n  sqr(-1)\n         ^\n"), std::string::npos) << screen;
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);  // one line failed
}

TEST(TextCodecTest, RoundTripsMappedAndUnknownCharacters) {
    cli::Text_Codec codec;
    // The euro sign has a byte; the pilcrow, e-acute and the root sign at the end have none.
    const std::string utf8 = "2*" U8_PI "+" U8_E_CONST "-\xE2\x82\xAC" U8_DEG "\xC2\xB6\xC3\xA9\xE2\x88\x9A";
    // With a limit of 127 all 11 characters fit, one engine byte each, the * of the input becoming
    // the multiplication sign.
    const std::string engine(codec.To_Engine(utf8, 127));
    ASSERT_EQ(engine.size(), 11u);
    EXPECT_EQ(engine.substr(0, 8), "2" TIMES PI "+" E_CONST "-\x80" DEG);
    std::string back;
    codec.To_Utf8(engine, back);
    EXPECT_EQ(back, "2" U8_TIMES U8_PI "+" U8_E_CONST "-\xE2\x82\xAC" U8_DEG "\xC2\xB6\xC3\xA9\xE2\x88\x9A");
}

// More distinct characters without a byte than the high bytes could hold, among characters that take
// high bytes of their own: each comes back as it was, and only the last line's stand-ins count.
TEST(TextCodecTest, ManyUnknownCharactersInOneLineComeBackAsTheyWere) {
    // 100 characters without a byte, from U+4E00 on, with the two mapped characters added after
    // every eighth one (13 times) and a final \x01: 100 + 26 + 1 = 127 engine bytes.
    std::string utf8;
    for (char32_t c = 0x4E00; c < 0x4E00 + 100; ++c) {
        utf8 += static_cast<char>(0xE0 | c >> 12);
        utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
        if (c % 8 == 0) utf8 += "\xC3\xA4\xE2\x82\xAC";  // a-umlaut and the euro sign: 0xE4 and 0x80
    }
    utf8 += "\x01";
    cli::Text_Codec codec;
    // The whole text fits in the 127 bytes, so the round trip can be exact.
    const std::string engine(codec.To_Engine(utf8, cli::Text_Codec::Max_Line));
    ASSERT_EQ(engine.size(), 127u);
    std::string back;
    codec.To_Utf8(engine, back);
    EXPECT_EQ(back, utf8);

    codec.To_Engine("\xC3\xA4", 127);
    back.clear();
    codec.To_Utf8(engine.substr(0, 1), back);
    EXPECT_EQ(back, "\x02") << "a stand-in of the line before is a plain byte now";
}

// Reading the spellings while converting gives the bytes of converting the translated text, on
// lines made of the spellings' pieces, numbers, letters, characters without a byte and bad UTF-8.
TEST(TextCodecTest, ReadsSpellingsAsTheTranslatedTextConverts) {
    // Fragments of the spellings, whole spellings, characters with and without a byte, and broken
    // UTF-8 (a lone 0xFF and a truncated sequence).
    const char* const pieces[] = {"s", "q", "r", "t", "sqrt", "p", "i", "pi", "e", "E", "*", "**", "1", "2", ".", " ",
                                  "(", ")", "^", "x", U8_PI, U8_SQUARE, "\xC3\xA9", "\xE2\x88\x9A", "\xFF", "\xE2\x82"};
    // A fixed seed makes every round reproducible.
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 60);
        for (int k = 0; k < count; ++k) text += pieces[random() % std::size(pieces)];
        // Every third round uses a 40-byte limit, so truncation falls inside spellings and
        // multi-byte characters.
        const std::size_t limit = round % 3 == 0 ? 40 : cli::Text_Codec::Max_Line;
        std::string spelled;
        // Translate_Spellings reports false when nothing changes, and then the original text is
        // what gets converted.
        const std::string read = cli::Translate_Spellings(text, spelled) ? spelled : text;
        cli::Text_Codec separate;
        cli::Text_Codec together;
        const std::string expected(separate.To_Engine(read, limit));
        // The third argument has To_Engine read the spellings while converting, which must give
        // exactly the bytes of translating first.
        const std::string engine(together.To_Engine(text, limit, true));
        ASSERT_EQ(engine, expected) << text;
        std::string back;
        std::string expected_back;
        together.To_Utf8(engine, back);
        separate.To_Utf8(expected, expected_back);
        ASSERT_EQ(back, expected_back) << text;
    }
}

// A stand-in must end tokenizing where it stands, whatever surrounds it, with or without --extended.
TEST(TextCodecTest, EveryStandInIsAnIllegalSymbol) {
    // The symbol table is rebuilt and restricted for each set, since the two sets enable different
    // names.
    for (const Symbol_Set& enabled : {EnabledSymbols(), Extended_Symbols()}) {
        Init_Symbol_Table();
        Restrict_Symbols(enabled);
        for (unsigned b = 0; b < 256; ++b) {
            if (!cli::Text_Codec::Can_Stand_In(b)) continue;
            SCOPED_TRACE(b);
            for (const char* after : {"", "2", "e", "'", "\"", "(", " "}) {
                Expression_Line line;
                Set_Input(line, "1+" + std::string(1, static_cast<char>(b)) + after, 3);
                try {
                    Tokenize(line, false);
                    ADD_FAILURE() << "tokenized";
                } catch (const Error& e) {
                    EXPECT_EQ(e.code(), Msg_Illegal_Symbol);
                    EXPECT_EQ(line.caret, 2);
                }
            }
        }
    }
    // Leaves the default set enabled for tests that run after this one in the same process.
    Restrict_Symbols(EnabledSymbols());
}

TEST_F(CliTest, StoresIntoTheTenVariables) {
    // An assignment prints NAME = value and the value also becomes t; the lower-case b is stored
    // and shown as B, and in "B =-5" the minus takes the place of the space.
    const Output_Row rows[] = {
        {{"A=2+3", "A*2"}, "A = 5\n10\n", "the variable holds the value"},
        {{"Z=4", "t"}, "Z = 4\n4\n", "t holds it too"},
        {{"  b  =  -5 ", "B"}, "B =-5\n-5\n", "spaces around the name and =, a lower-case name, a negative value"},
        {{"-l", "X = 1+2", "Y=X" U8_SQUARE}, "X=1+2\tX = 3\nY=X" U8_SQUARE "\tY = 9\n", "-l shows NAME= and the normalised line"},
        {{"-f", "fixed:2", "P=1/3"}, "P = 0.33\n", "the result format applies"},
        {{"-c", "feet,meters", "Q=1"}, "Q = 0.3048\n", "the converted value is stored"},
    };
    Expect_Outputs(rows);
    // Lines on standard input share one session, so D = C + t = 7 + 7 = 14.
    const Run_Result piped = Run({}, "C=7\nD = C+t\n");
    EXPECT_EQ(piped.out, "C = 7\nD = 14\n");
}

TEST_F(CliTest, RefusesOtherNamesAndReportsOnTheWholeLine) {
    // Carets count the whole line, name and spaces included: "A=1/0" puts the caret two columns
    // further right than "1/0" alone.
    const Failure_Row rows[] = {
        {{"t=1"}, "Not a variable\n  t=1\n  ^\n", "t is stored by every line, not by name"},
        {{"  E = 2"}, "Not a variable\n    E = 2\n    ^\n", "a letter that is no variable; the caret on it"},
        {{"foo=3"}, "Not a variable\n  foo=3\n  ^\n", "a longer name"},
        {{"  =3"}, "Not a variable\n    =3\n    ^\n", "no name: the caret on ="},
        {{"2+3=5"}, "Not a variable\n  2+3=5\n  ^\n", "an equation"},
        {{"A=1/0"}, "Arithmetic error in \"/\"\n  A=1/0\n       ^\n", "a fault in the expression: caret in the whole line"},
        {{"X = 1+#2"}, "Illegal symbol\n  X = 1+#2\n        ^\n", "the caret counts the name and spaces"},
        {{"A="}, "Empty expression line\n  A=\n    ^\n", "nothing to store"},
        {{"A==2"}, "Illegal symbol\n  A==2\n    ^\n", "a second ="},
    };
    for (const Failure_Row& r : rows) {
        SCOPED_TRACE(r.why);
        const Run_Result res = Run(r.args);
        EXPECT_EQ(res.out, "");
        EXPECT_EQ(res.err, r.err);
        EXPECT_EQ(res.status, 1);
    }
    const Run_Result after = Run({"A=1/0", "A"});
    // The first report is the division failure; the search skips to the second one, which shows
    // that A was left undefined.
    EXPECT_EQ(after.err.substr(after.err.find("Undefined")), "Undefined variable \"A\"\n  A\n   ^\n") << "a failed store stores nothing";
}

TEST_F(CliTest, ReadsFamiliarSpellingsAndShowsWhatWasEvaluated) {
    // -l prints the line as evaluated after the spellings are translated; 2**3**2 becomes 2^3^2,
    // and 512 = 2^9 shows that the powers group from the right.
    const Output_Row rows[] = {
        {{"-l", "2", "sqrt(16)"}, "2\t2\nsqr(16)\t4\n", "sqrt after a result is the root, not sqr t(...)"},
        {{"-l", "2pi", "e^2", "2**3**2", "sqrt 2*pi"},
         "2" U8_PI "\t6.28318530717958648\n" U8_E_CONST "^2\t7.38905609893065023\n2^3^2\t512\n"
         "sqr 2" U8_TIMES U8_PI "\t4.44288293815836625\n",
         "pi, a lone e and **"},
        {{"-l", "1e5", "1e-5", "2E3", "exp(1)", "4", "sqr t"},
         "1E5\t100000\n1E-5\t0.00001\n2000\t2000\nexp(1)\t2.71828182845904524\n4\t4\nsqr t\t2\n",
         "exponents, exp and sqr t stay as they are"},
    };
    Expect_Outputs(rows);
    // These keep their letters and each one fails; the report echoes the line as evaluated, so
    // sqrt is shown as sqr.
    const Failure_Row untouched[] = {
        {{"2e"}, "Illegal symbol\n  2e\n   ^\n", "2e is no number and no constant"},
        {{"pie"}, "Illegal symbol\n  Pie\n   ^\n", "pie is no pi"},
        {{"sec 1"}, "Illegal symbol\n  sec 1\n  ^\n", "sec keeps its e"},
        {{"sqrt(-1)"}, "Arithmetic error in \"sqr\"\n  sqr(-1)\n         ^\n", "a failure shows what was evaluated"},
    };
    for (const Failure_Row& r : untouched) {
        SCOPED_TRACE(r.why);
        const Run_Result res = Run(r.args);
        EXPECT_EQ(res.err, r.err);
        EXPECT_EQ(res.status, 1);
    }
}

TEST(FamiliarSpellingsTest, TranslatesWholeSpellingsOnly) {
    // A null reading means Translate_Spellings returns false and leaves its output untouched,
    // which the "unchanged" start value checks.
    const std::pair<const char*, const char*> rows[] = {
        // translated
        {"sqrt(2)", "sqr(2)"}, {"sqrt 2", "sqr 2"}, {"2sqrt2", "2sqr2"}, {"pi", U8_PI}, {"2pi", "2" U8_PI},
        {"(pi)", "(" U8_PI ")"}, {"e", U8_E_CONST}, {"e^2", U8_E_CONST "^2"}, {"2*e", "2*" U8_E_CONST},
        {"2 e", "2 " U8_E_CONST}, {"(e)", "(" U8_E_CONST ")"}, {"e" U8_SQUARE, U8_E_CONST U8_SQUARE},
        {U8_PI "*e", U8_PI "*" U8_E_CONST}, {"2**3", "2^3"}, {"2***3", "2^*3"}, {"pi e sqrt", U8_PI " " U8_E_CONST " sqr"},
        // untouched: parts of numbers and of longer words
        {"1e5", nullptr}, {"1e-5", nullptr}, {"1.e5", nullptr}, {"2e", nullptr}, {"2.e", nullptr}, {"e2", nullptr},
        {"1 e5", nullptr}, {"sec", nullptr}, {"exp(1)", nullptr}, {"pie", nullptr}, {"spi", nullptr}, {"sqrtx", nullptr},
        {"asqrt", nullptr}, {"E", nullptr}, {"PI", nullptr}, {"SQRT(2)", nullptr}, {"sqr t", nullptr}, {"2*3", nullptr},
        {"Ã©" "e", nullptr}, {"eâ¬", nullptr}, {"", nullptr},
    };
    for (const auto& [typed, read] : rows) {
        std::string out = "unchanged";
        const bool translated = cli::Translate_Spellings(typed, out);
        EXPECT_EQ(translated, read != nullptr) << typed;
        EXPECT_EQ(out, read != nullptr ? read : "unchanged") << typed;
    }
}

TEST(AssignmentTest, FindsTheNameBeforeTheFirstEquals) {
    struct Row {
        const char* line;
        bool present;
        Symbol_Code target;
        std::size_t name_at, expression_at;
    };
    // present is true whenever the line has an =, even without a valid name, and target 0 marks a
    // name that is no variable. In " z = 1" the name is at 1 and the expression at 5, past the
    // space after =; in "B==1" the expression starts at the second =.
    const Row rows[] = {
        {"2+3", false, Sym_T, 0, 0},   {"A=1", true, Sym_A, 0, 2},   {" z = 1", true, Sym_Z, 1, 5},
        {"B==1", true, Sym_A + 1, 0, 2},   {"t=1", true, 0, 0, 2},       {"F=1", true, 0, 0, 2},
        {"AB=1", true, 0, 0, 3},       {"=1", true, 0, 0, 1},        {"  =", true, 0, 2, 3},
        {"x1=2", true, 0, 0, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const cli::Assignment a = cli::Split_Assignment(r.line);
        EXPECT_EQ(a.present, r.present);
        EXPECT_EQ(a.target, r.target);
        if (r.present) {
            EXPECT_EQ(a.name_at, r.name_at);
            EXPECT_EQ(a.expression_at, r.expression_at);
        }
    }
}

TEST(OptionsTest, ParsesFormats) {
    struct Row {
        const char* name;
        bool ok;
        ResultFormat format;
        int digits;
    };
    // fixed:0, a non-number and an empty count are refused; the formats without a count end with
    // the digits at 16, the value passed in.
    const Row rows[] = {
        {"default", true, FormatDefault, 16}, {"fixed:1", true, FormatFixed, 1}, {"exp:18", true, FormatExponential, 18},
        {"fixed:0", false, FormatDefault, 16}, {"exp:x", false, FormatDefault, 16}, {"ftin", true, FormatFeetInches, 16},
        {"fixed:", false, FormatDefault, 16},  {"dms", true, FormatDegMinSec, 16},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ResultFormat f = FormatDefault;
        int d = 16;
        // On failure only the return value is checked.
        EXPECT_EQ(cli::Parse_Format(r.name, f, d), r.ok);
        if (r.ok) {
            EXPECT_EQ(f, r.format);
            EXPECT_EQ(d, r.digits);
        }
    }
}

}  // namespace
}  // namespace tallix
