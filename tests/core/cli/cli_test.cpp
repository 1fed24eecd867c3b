// tallix-cli end to end: arguments and standard input in, results, failures and exit status out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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

struct Output_Row {
    std::vector<std::string> args;
    const char* out;
    const char* why;
};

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
    for (const Output_Row& r : rows) {
        SCOPED_TRACE(r.why);
        const Run_Result res = Run(r.args);
        EXPECT_EQ(res.out, r.out);
        EXPECT_EQ(res.err, "");
        EXPECT_EQ(res.status, 0);
    }
}

TEST_F(CliTest, ReadsStandardInputSkippingBlankLines) {
    const Run_Result r = Run({}, "1+1\n\n   \nt" U8_SQUARE "\r\n");
    EXPECT_EQ(r.out, "2\n4\n");
    EXPECT_EQ(r.status, 0);
}

struct Failure_Row {
    std::vector<std::string> args;
    const char* err;
    const char* why;
};

TEST_F(CliTest, FailuresGoToStandardErrorWithTheCaret) {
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
    for (char32_t c = 0x4E00; c < 0x4E00 + 60; ++c) {
        unknown += static_cast<char>(0xE0 | c >> 12);
        unknown += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        unknown += static_cast<char>(0x80 | (c & 0x3F));
    }
    const Run_Result r = Run({"1+" + unknown});
    EXPECT_EQ(r.err, "Illegal symbol\n  1+" + unknown + "\n    ^\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(CliTest, ValueTheFormatCannotShowIsStillStored) {
    const Run_Result r = Run({"-f", "fraction", "1e10", "t/2e10"});
    EXPECT_EQ(r.err, "Value too large to convert\n  1E10\n      ^\n");
    EXPECT_EQ(r.out, "1/2\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    const std::vector<std::string> bad[] = {{"--bogus"}, {"-f", "fixed:19"}, {"-f"}, {"-s", "/nonexistent/tallix.inf", "1"}};
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0]);
        const Run_Result r = Run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    EXPECT_EQ(Run({"--help"}).status, 0);
}

TEST_F(CliTest, StartsFromASessionFile) {
    Init_Symbol_Table();
    Restrict_Symbols(EnabledSymbols());
    auto store = std::make_unique<Line_Store>();
    store->Set_Degrees(true);
    store->Store_Result(Sym_A, 12.5L);
    SessionOptions options;
    options.format_kind = 1;  // Fixed Point 3
    options.digits = 3;
    auto bytes = std::make_unique<Session_Bytes>();
    Write_Session(options, *store, *bytes);
    const std::string path = dir + "/tallix.inf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));

    const Run_Result r = Run({"-s", path, "A+1", "sin 30", "t"});
    EXPECT_EQ(r.out, "13.500\n0.500\n0.500\n");
    EXPECT_EQ(r.status, 0);
    const Run_Result f = Run({"-s", path, "-f", "default", "A"});
    EXPECT_EQ(f.out, "12.5\n");

    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size() - 1));
    EXPECT_EQ(Run({"-s", path, "1"}).status, 2);
}

// On a terminal without arguments: a prompt, line editing, results and failures as lines come.
TEST_F(CliTest, InteractiveSessionOnATerminal) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to give a terminal";
    std::ofstream(dir + "/keys", std::ios::binary) << "2+2\nt*" U8_PI "\nsqr(-1)\n";
    const std::string command = "script -q -e -c " + Quote(Quote(TALLIX_CLI)) + " /dev/null <" + Quote(dir + "/keys") +
                                " >" + Quote(dir + "/screen") + " 2>&1";
    const int raw = std::system(command.c_str());
    std::string screen = Slurp(dir + "/screen");
    std::erase(screen, '\r');
    EXPECT_NE(screen.find("tallix> "), std::string::npos) << screen;
    EXPECT_NE(screen.find("\n4\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\n12.566370614359173\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Arithmetic error in \"sqr\"\n  sqr(-1)\n         ^\n"), std::string::npos) << screen;
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);  // one line failed
}

TEST(TextCodecTest, RoundTripsMappedAndUnknownCharacters) {
    cli::Text_Codec codec;
    // The euro sign has a byte; the pilcrow, e-acute and the root sign at the end have none.
    const std::string utf8 = "2*" U8_PI "+" U8_E_CONST "-\xE2\x82\xAC" U8_DEG "\xC2\xB6\xC3\xA9\xE2\x88\x9A";
    const std::string engine = codec.To_Engine(utf8, 127);
    ASSERT_EQ(engine.size(), 11u);
    EXPECT_EQ(engine.substr(0, 8), "2" TIMES PI "+" E_CONST "-\x80" DEG);
    std::string back;
    codec.To_Utf8(engine, back);
    EXPECT_EQ(back, "2" U8_TIMES U8_PI "+" U8_E_CONST "-\xE2\x82\xAC" U8_DEG "\xC2\xB6\xC3\xA9\xE2\x88\x9A");
}

// More distinct characters without a byte than the high bytes could hold, among characters that take
// high bytes of their own: each comes back as it was, and only the last line's stand-ins count.
TEST(TextCodecTest, ManyUnknownCharactersInOneLineComeBackAsTheyWere) {
    std::string utf8;
    for (char32_t c = 0x4E00; c < 0x4E00 + 100; ++c) {
        utf8 += static_cast<char>(0xE0 | c >> 12);
        utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
        if (c % 8 == 0) utf8 += "\xC3\xA4\xE2\x82\xAC";  // a-umlaut and the euro sign: 0xE4 and 0x80
    }
    utf8 += "\x01";
    cli::Text_Codec codec;
    const std::string engine = codec.To_Engine(utf8, cli::Text_Codec::Max_Line);
    ASSERT_EQ(engine.size(), 127u);
    std::string back;
    codec.To_Utf8(engine, back);
    EXPECT_EQ(back, utf8);

    codec.To_Engine("\xC3\xA4", 127);
    back.clear();
    codec.To_Utf8(engine.substr(0, 1), back);
    EXPECT_EQ(back, "\x02") << "a stand-in of the line before is a plain byte now";
}

// A stand-in must end tokenizing where it stands, whatever surrounds it, with or without --extended.
TEST(TextCodecTest, EveryStandInIsAnIllegalSymbol) {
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
    Restrict_Symbols(EnabledSymbols());
}

TEST(OptionsTest, ParsesFormats) {
    struct Row {
        const char* name;
        bool ok;
        ResultFormat format;
        int digits;
    };
    const Row rows[] = {
        {"default", true, FormatDefault, 16}, {"fixed:1", true, FormatFixed, 1}, {"exp:18", true, FormatExponential, 18},
        {"fixed:0", false, FormatDefault, 16}, {"exp:x", false, FormatDefault, 16}, {"ftin", true, FormatFeetInches, 16},
        {"fixed:", false, FormatDefault, 16},  {"dms", true, FormatDegMinSec, 16},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ResultFormat f = FormatDefault;
        int d = 16;
        EXPECT_EQ(cli::Parse_Format(r.name, f, d), r.ok);
        if (r.ok) {
            EXPECT_EQ(f, r.format);
            EXPECT_EQ(d, r.digits);
        }
    }
}

}  // namespace
}  // namespace tallix
