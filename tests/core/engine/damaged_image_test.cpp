// Loading a damaged saved image: every field that could lead a read out of range is repaired or the
// line goes back to being its text, and invalid reals read as non-finite values. A fuzz loop mutates
// real images and session files, and loads, shows and evaluates them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "engine/result_text.h"
#include "engine/session_file.h"
#include "mathlib/elementary.h"
#include "numbers/result_format.h"

namespace tallix {
namespace {

using image::Expression_Tokens;
using image::Line_Offset;
using image::Token_Size;

struct Patch {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};

// Offsets inside line 1 of the image.
constexpr std::size_t Line1 = Line_Offset(1);
constexpr std::size_t Slot(std::size_t k) { return Line1 + Expression_Tokens + k * Token_Size; }
constexpr std::size_t Parent = 0, Child1 = 1, Child4 = 4, Symbol_Field = 6, Has_Value = 8, Value_Field = 9;
constexpr std::size_t Count = Line1;
constexpr std::size_t Stage = Line1 + image::Line_Stage;
constexpr std::size_t Caret = Line1 + image::Line_Caret;
constexpr std::size_t Target = Line1 + image::Line_Target;
constexpr std::size_t A_Value = image::Value_Offset(Sym_A);
constexpr std::size_t T_Defined = image::Store_Defined + Sym_T / 8;

// Ten-byte reals: mantissa (integer bit 63 explicit), then sign and exponent.
std::vector<std::uint8_t> Real10(std::uint64_t mantissa, std::uint16_t exponent) {
    std::vector<std::uint8_t> b;
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(mantissa >> (8 * i)));
    b.push_back(static_cast<std::uint8_t>(exponent));
    b.push_back(static_cast<std::uint8_t>(exponent >> 8));
    return b;
}

constexpr std::uint64_t Integer_Bit = 1ULL << 63;

class DamagedImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Init_Symbol_Table();
        Restrict_Symbols(EnabledSymbols());
        Init_Number_Text();
    }

    static void Enter(Line_Store& store, Symbol_Code target, const std::string& input) {
        Set_Input(store.Current_Line(), input, static_cast<std::uint16_t>(input.size()));
        store.Store_Result(target, store.Evaluate(target));
    }

    // Line 1 parsed: 1, +, 2, x, 3 in slots 1 to 5, the end marker in slot 6; A = 5 from line 2;
    // t = 7 shown; line 1 current.
    static Line_Store::Image Base_Image() {
        Line_Store store;
        store.Select_Line(2);
        Enter(store, Sym_A, "5");
        store.Select_Line(1);
        Enter(store, Sym_T, "1+2\xD7" "3");
        Line_Store::Image image;
        store.Save_Image(image);
        return image;
    }
};

// The outcome of evaluating the current line: its value as the result panel shows it, or the message.
std::string Outcome(Line_Store& store) {
    try {
        return std::string(FormatResult(FormatDefault, Result_Width, 0, store.Evaluate(Sym_T)).view());
    } catch (const Exception& e) {
        return e.what();
    }
}

struct Damage_Row {
    const char* what;
    std::vector<Patch> patches;
    int stage;              // line 1's stage after loading
    const char* shown;      // the result panel's text after loading
    const char* line1;      // line 1 evaluated as loaded
    const char* a_plus_1;   // "A+1" entered on another line
};

TEST_F(DamagedImageTest, LoadsEveryRowSafely) {
    const Line_Store::Image base = Base_Image();
    const char* const illegal = "Illegal value in \"A\"";
    const Damage_Row rows[] = {
        {"sound image", {}, Stage_Parsed, "7", "7", "6"},
        {"last stored symbol not a name", {{image::Store_Last_Stored, {5}}}, Stage_Parsed, "7", "7", "6"},
        {"last stored symbol past the table", {{image::Store_Last_Stored, {250}}}, Stage_Parsed, "7", "7", "6"},
        {"last stored name that is no target", {{image::Store_Last_Stored, {Sym_Pi}}}, Stage_Parsed, "7", "7", "6"},
        {"last stored symbol bad, t undefined", {{image::Store_Last_Stored, {5}}, {T_Defined, {0}}}, Stage_Parsed, "", "7", "6"},
        {"last stored A is kept", {{image::Store_Last_Stored, {Sym_A}}}, Stage_Parsed, "A = 5", "7", "6"},
        {"token 0 with a child past the tokens", {{Slot(0) + Child1, {200}}, {Slot(0) + Has_Value, {0}}}, Stage_Parsed, "7", "7", "6"},
        {"token 0 an open parenthesis at stage 1", {{Slot(0) + Symbol_Field, {Sym_Open}}, {Stage, {Stage_Tokenized}}}, Stage_Tokenized, "7", "7", "6"},
        {"parent past the tokens", {{Slot(2) + Parent, {200}}}, Stage_Input, "7", "7", "6"},
        {"parent one past the end marker", {{Slot(2) + Parent, {7}}}, Stage_Input, "7", "7", "6"},
        {"a wrong parent in range is kept", {{Slot(1) + Parent, {6}}}, Stage_Parsed, "7", "7", "6"},
        {"child past the tokens at stage 3", {{Slot(4) + Child4, {200}}}, Stage_Input, "7", "7", "6"},
        {"child past the tokens at stage 2", {{Slot(4) + Child1, {200}}, {Stage, {Stage_Checked}}}, Stage_Input, "7", "7", "6"},
        {"child past the tokens at stage 1", {{Slot(4) + Child1, {200}}, {Stage, {Stage_Tokenized}}}, Stage_Input, "7", "7", "6"},
        {"child past the slots in an unused slot", {{Slot(40) + Child1, {74}}}, Stage_Input, "7", "7", "6"},
        {"damaged links at stage 0 are dropped", {{Slot(4) + Child1, {200}}, {Stage, {Stage_Input}}}, Stage_Input, "7", "7", "6"},
        {"symbol past the table", {{Slot(2) + Symbol_Field, {250}}}, Stage_Input, "7", "7", "6"},
        {"count above 72", {{Count, {73, 0, 0, 0}}}, Stage_Input, "7", "7", "6"},
        {"count negative", {{Count, {0xFF, 0xFF, 0xFF, 0xFF}}}, Stage_Input, "7", "7", "6"},
        {"stage 4", {{Stage, {4}}}, Stage_Input, "7", "7", "6"},
        {"stage 255", {{Stage, {255}}}, Stage_Input, "7", "7", "6"},
        {"caret past the text", {{Caret, {0xFF, 0xFF}}}, Stage_Parsed, "7", "7", "6"},
        {"target not a name", {{Target, {5}}}, Stage_Parsed, "7", "7", "6"},
        {"unnormal value of A", {{A_Value, Real10(1ULL << 61, 0x4001)}}, Stage_Parsed, "7", "7", illegal},
        {"pseudo-denormal value of A", {{A_Value, Real10(Integer_Bit, 0)}}, Stage_Parsed, "7", "7", illegal},
        {"pseudo-infinity in A", {{A_Value, Real10(0, 0x7FFF)}}, Stage_Parsed, "7", "7", illegal},
        {"pseudo-NaN in A", {{A_Value, Real10(1ULL << 62, 0xFFFF)}}, Stage_Parsed, "7", "7", illegal},
        {"a true denormal in A is a number", {{A_Value, Real10(1, 0)}}, Stage_Parsed, "7", "7", "1"},
        {"one in A", {{A_Value, Real10(Integer_Bit, 0x3FFF)}}, Stage_Parsed, "7", "7", "2"},
        {"unnormal shown as the last result", {{image::Store_Last_Stored, {Sym_A}}, {A_Value, Real10(0, 0x3FFF)}}, Stage_Parsed, "A = ?", "7", illegal},
        {"unnormal number token", {{Slot(1) + Value_Field, Real10(0, 0x3FFF)}}, Stage_Input, "7", "7", "6"},
        {"infinite number token", {{Slot(3) + Value_Field, Real10(Integer_Bit, 0x7FFF)}}, Stage_Input, "7", "7", "6"},
        {"current line 0", {{image::Store_Current_Line, {0, 0}}}, Stage_Parsed, "7", "7", "6"},
        {"current line 25", {{image::Store_Current_Line, {25, 0}}}, Stage_Parsed, "7", "7", "6"},
    };
    for (const Damage_Row& r : rows) {
        SCOPED_TRACE(r.what);
        Line_Store::Image image = base;
        for (const Patch& p : r.patches)
            for (std::size_t i = 0; i < p.bytes.size(); ++i) image[p.offset + i] = p.bytes[i];
        Line_Store store;
        store.Load_Image(image);
        const Expression_Line& line = store.Line(1);
        EXPECT_EQ(line.stage, r.stage);
        EXPECT_EQ(Edit_Text(line).text.view(), "1+2\xD7" "3");
        EXPECT_LE(Edit_Text(line).caret, 5);
        EXPECT_EQ(line.target, Sym_T);
        EXPECT_EQ(Result_Text(store, FormatDefault, 16).view(), r.shown);
        EXPECT_EQ(Outcome(store), r.line1);
        store.Select_Line(24);
        Set_Input(store.Current_Line(), "A+1", 3);
        EXPECT_EQ(Outcome(store), r.a_plus_1);
    }
}

// Lines are only damaged through an image, but the walk still stops at any link outside the tokens in
// use rather than follow it into a stale slot or past the array.
TEST_F(DamagedImageTest, EvaluationFollowsNoLinkPastTheTokensInUse) {
    for (const int link : {7, 60, 200}) {
        SCOPED_TRACE(link);
        Line_Store store;
        Enter(store, Sym_T, "1+2\xD7" "3");
        Expression_Line& line = store.Current_Line();
        line.expression.tokens[4].child[1] = static_cast<std::uint8_t>(link);  // the right operand of "x"
        try {
            store.Evaluate(Sym_T);
            ADD_FAILURE() << "evaluated";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Msg_Undefined_Error);
        }
    }
    Line_Store store;
    Enter(store, Sym_T, "1+2");
    store.Current_Line().expression.count = 80;
    EXPECT_THROW(store.Evaluate(Sym_T), Error);
}

// A repaired image is a sound one: saving it and loading it again changes nothing more. Gives the
// repaired image.
Line_Store::Image Expect_Repair_Is_Stable(Line_Store& store) {
    Line_Store::Image first;
    store.Save_Image(first);
    Line_Store again;
    again.Load_Image(first);
    Line_Store::Image second;
    again.Save_Image(second);
    const auto differ = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_TRUE(differ.first == first.end())
        << "loading a repaired image repairs it again at offset " << differ.first - first.begin();
    return first;
}

// Shows the result in every format, then evaluates every line as the window would on Enter. Only
// the calculator's own failures may come out.
void Use_Everything(Line_Store& store) {
    for (int kind = FormatDefault; kind <= FormatHrsMinSec; ++kind)
        for (const int digits : {0, 5, 18}) Result_Text(store, static_cast<ResultFormat>(kind), digits);
    for (int n = 1; n <= Line_Count; ++n) {
        store.Select_Line(n);
        const Line_Text before = Edit_Text(store.Current_Line());
        ASSERT_LE(before.caret, before.text.size());
        try {
            const Real v = store.Evaluate(Sym_T);
            store.Store_Result(Sym_T, v);
            Result_Text(store, FormatDefault, 16);
        } catch (const Exception&) {
        }
        const Line_Text after = Edit_Text(store.Current_Line());
        ASSERT_LE(after.caret, after.text.size());
    }
}

std::vector<std::uint8_t> Read_Fixture(const std::string& name) {
    std::ifstream f(std::string(TALLIX_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST_F(DamagedImageTest, MutatedImagesLoadShowAndEvaluateSafely) {
    // Real images: the independent fixture, and a store with lines left at every stage.
    std::vector<Line_Store::Image> seeds;
    {
        const std::vector<std::uint8_t> bytes = Read_Fixture("store_basic.img");
        ASSERT_EQ(bytes.size(), image::Store_Size);
        Line_Store::Image fixture;
        std::copy(bytes.begin(), bytes.end(), fixture.begin());
        seeds.push_back(fixture);
    }
    {
        Line_Store store;
        store.Set_Degrees(true);
        const char* const lines[] = {"1+2\xD7" "3", "max(2,3)+min(4,5)", "hrs(1,30,36)", "-2^2", "sqr 16",
                                     "(2+3)(4+1)", "ang(-1,0)", "5!", "abs(-3)+int 2.7+fra 2.5+sgn(-4)", "sin 30+A"};
        int n = 1;
        for (const char* text : lines) {
            store.Select_Line(n++);
            Enter(store, n % 2 == 0 ? Sym_A : Sym_T, text);
        }
        store.Select_Line(n++);
        Set_Input(store.Current_Line(), "2\xD7-3", 4);  // a syntax error leaves stage 1
        EXPECT_THROW(store.Evaluate(Sym_T), Error);
        store.Select_Line(n++);
        Set_Input(store.Current_Line(), "1+#2", 4);  // a scanning error leaves stage 0 with both texts
        EXPECT_THROW(store.Evaluate(Sym_T), Error);
        Line_Store::Image image;
        store.Save_Image(image);
        seeds.push_back(image);
    }

    const std::vector<std::uint8_t> session = Read_Fixture("session_basic.inf");
    ASSERT_EQ(session.size(), Session_Size);

    // Most mutations hit the lines in use, where the compiled tokens and their links are; the rest
    // land anywhere. Every third image goes through a session file whose options are damaged too.
    constexpr std::uint8_t interesting[] = {0, 1, 2, 5, 6, 7, 9, 15, 72, 73, 74, 0x7F, 0x80, 0xC8, 0xFF};
    std::mt19937 rng(20261213);
    const int rounds = 1200;
    int repaired = 0;
    for (int round = 0; round < rounds; ++round) {
        Line_Store::Image image = seeds[static_cast<std::size_t>(round) % seeds.size()];
        const auto changes = 1 + rng() % 6;
        for (std::uint_fast32_t c = 0; c < changes; ++c) {
            const std::size_t at =
                rng() % 4 != 0 ? Line_Offset(1 + static_cast<int>(rng() % 12)) + rng() % image::Line_Size : rng() % image.size();
            image[at] = rng() % 2 == 0 ? interesting[rng() % std::size(interesting)] : static_cast<std::uint8_t>(rng());
        }
        SCOPED_TRACE("round " + std::to_string(round));
        Line_Store store;
        if (round % 3 == 2) {
            std::vector<std::uint8_t> file(session.begin(), session.begin() + Session_Image_Offset);
            file.insert(file.end(), image.begin(), image.end());
            file[4 + rng() % Session_Options_Size] = static_cast<std::uint8_t>(rng());
            SessionOptions options;
            ASSERT_EQ(Read_Session(file.data(), file.size(), options, store), file[6] == 1);
        } else {
            store.Load_Image(image);
        }
        ASSERT_GE(store.Line_Number(), 1);
        ASSERT_LE(store.Line_Number(), Line_Count);
        const Symbol_Code shown = store.Last_Stored();
        ASSERT_TRUE(shown == 0 || (shown >= Sym_T && shown <= Sym_Z)) << int{shown};
        if (Expect_Repair_Is_Stable(store) != image) ++repaired;
        Use_Everything(store);
        if (HasFailure()) return;
    }
    EXPECT_GT(repaired, rounds / 4) << "the mutations no longer reach what loading repairs";
}

}  // namespace
}  // namespace tallix
