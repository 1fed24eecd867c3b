// Checking a session file from disk before it is used: every session this program writes passes, a
// file out of range in any field that serves as an index, a count, a length or a switch is damaged,
// and no file, however mutated, makes the check or the load that follows it go out of bounds.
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
#include "engine/session_check.h"
#include "engine/session_file.h"
#include "numbers/result_format.h"

namespace tallix {
namespace {

using Bytes = std::vector<std::uint8_t>;

class SessionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        Init_Symbol_Table();
        Restrict_Symbols(EnabledSymbols());
        Init_Number_Text();
    }
};

Bytes Session_Of(const SessionOptions& options, Line_Store& store) {
    auto bytes = std::make_unique<Session_Bytes>();
    Write_Session(options, store, *bytes);
    return {bytes->begin(), bytes->end()};
}

Bytes Read_Fixture(const std::string& name) {
    std::ifstream f(std::string(TALLIX_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Enters text on the current line as the window does; failures stay on the line as the engine leaves them.
void Enter(Line_Store& store, Symbol_Code target, const std::string& text) {
    Set_Input(store.Current_Line(), text, static_cast<std::uint16_t>(text.size()));
    try {
        store.Store_Result(target, store.Evaluate(target));
    } catch (const Exception&) {
    }
}

Session_Verdict Verdict(const Bytes& file) { return Check_Session(file.data(), file.size()); }

// What the calculator itself writes must never be taken for damage, whatever the lines went through:
// errors at every stage, a long expression followed by a short one on the same line (stale token
// slots), every target, the longest line, and options at both ends of their ranges.
TEST_F(SessionCheckTest, EverySavedSessionIsSound) {
    // The fixture pins each switch's place with a distinct value (3 to 7); with switches the window
    // writes, it is sound.
    Bytes fixture = Read_Fixture("session_basic.inf");
    ASSERT_EQ(fixture.size(), Session_Size);
    std::size_t fault = 0;
    EXPECT_EQ(Check_Session(fixture.data(), fixture.size(), &fault), Session_Verdict::Damaged);
    EXPECT_EQ(fault, 16u);
    for (std::size_t at = 15; at <= 20; ++at) fixture[at] = static_cast<std::uint8_t>(fixture[at] % 2);
    EXPECT_EQ(Verdict(fixture), Session_Verdict::Sound);

    const char* const texts[] = {"1+2\xD7" "3", "max(2,3)+min(4,5)", "hrs(1,30,36)", "-2^2", "sqr 16",
                                 "(2+3)(4+1)", "ang(-1,0)", "5!", "sin 30+A", "2\xD7-3", "1+#2", "(((1", "1/0",
                                 "10^4000", "Q+1", "avg(1,2,3)", "", "1,2", "sqr(-1)", "((1+2)\xD7(3+4))^2"};
    const Symbol_Code targets[] = {Sym_T, Sym_A, 145, 146, 147, 157, 158, 159, 164, 165, Sym_Z};
    std::mt19937 rng(4301);
    Line_Store store;
    SessionOptions low;
    low.digits = 0;
    low.balloon_hints = low.sound = 0;
    low.left = -2000;
    low.top = -70000;
    SessionOptions high;
    high.digits = 18;
    high.format_kind = 2;
    high.auto_scroll = high.stay_on_top = high.insert_t = high.use_tray = 1;
    for (int round = 0; round < 300; ++round) {
        store.Select_Line(1 + static_cast<int>(rng() % Line_Count));
        if (round % 50 == 49) store.Set_Degrees(!store.Degrees());
        if (round == 150) store.Clear_All();
        Enter(store, targets[rng() % std::size(targets)], texts[rng() % std::size(texts)]);
        const Bytes file = Session_Of(round % 2 == 0 ? low : high, store);
        ASSERT_EQ(Check_Session(file.data(), file.size(), &fault), Session_Verdict::Sound)
            << "round " << round << ", byte " << fault;
    }
    // The longest line, and a short one written over a long compiled one.
    std::string longest = "1";
    while (longest.size() + 2 <= 120) longest += "+1";
    store.Select_Line(24);
    Enter(store, Sym_T, longest);
    Enter(store, Sym_T, "2");
    store.Select_Line(23);
    Enter(store, Sym_T, longest);
    EXPECT_EQ(Verdict(Session_Of(high, store)), Session_Verdict::Sound);
}

TEST_F(SessionCheckTest, ShortOrForeignFilesAreUnusable) {
    Line_Store store;
    Bytes file = Session_Of(SessionOptions{}, store);
    EXPECT_EQ(Check_Session(file.data(), Session_Size - 1), Session_Verdict::Unusable);
    EXPECT_EQ(Check_Session(file.data(), 0), Session_Verdict::Unusable);
    Bytes longer = file;
    longer.resize(Session_Size + 100, 0xEE);
    EXPECT_EQ(Verdict(longer), Session_Verdict::Sound);
    for (const char* tag : {"0.07", "0.09", "1.08", "\0.08"}) {
        Bytes other = file;
        std::copy(tag, tag + 4, other.begin());
        EXPECT_EQ(Verdict(other), Session_Verdict::Unusable) << tag;
    }
    for (const int marker : {0, 2, 255}) {
        Bytes other = file;
        other[6] = static_cast<std::uint8_t>(marker);
        EXPECT_EQ(Verdict(other), Session_Verdict::Unusable) << marker;
    }
}

// One field out of range per row, the bytes written little-endian at offset; the check names that offset.
struct Field_Row {
    const char* what;
    std::size_t offset;
    Bytes bytes;
    bool damaged;
};

constexpr std::size_t Image = Session_Image_Offset;
constexpr std::size_t Line(int n) { return Image + image::Line_Offset(n); }
constexpr std::size_t Token(std::size_t line, std::size_t k) { return line + image::Expression_Tokens + k * image::Token_Size; }
constexpr std::size_t Function(std::size_t i) { return Image + image::Store_User_Functions + i * image::User_Function_Size; }

TEST_F(SessionCheckTest, EachFieldOutOfRangeMakesTheFileDamaged) {
    const Field_Row rows[] = {
        {"digits 18", 4, {18}, false},
        {"digits 19", 4, {19}, true},
        {"format kind 2", 5, {2}, false},
        {"format kind 3", 5, {3}, true},
        {"balloon hints 2", 15, {2}, true},
        {"sound 255", 16, {255}, true},
        {"auto scroll 2", 17, {2}, true},
        {"stay on top 2", 18, {2}, true},
        {"insert t 2", 19, {2}, true},
        {"use tray 2", 20, {2}, true},
        {"far-off position", 7, {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80}, false},
        {"current line 24", Image, {24, 0}, false},
        {"current line 0", Image, {0, 0}, true},
        {"current line 25", Image, {25, 0}, true},
        {"current line 257", Image, {1, 1}, true},
        {"degree flag 2", Image + image::Store_Degrees, {2}, true},
        {"last stored Z", Image + image::Store_Last_Stored, {Sym_Z}, false},
        {"last stored not a name", Image + image::Store_Last_Stored, {5}, true},
        {"last stored past the table", Image + image::Store_Last_Stored, {206}, true},
        {"count 72", Line(3), {72, 0, 0, 0}, false},
        {"count 73", Line(3), {73, 0, 0, 0}, true},
        {"count negative", Line(3), {0xFF, 0xFF, 0xFF, 0xFF}, true},
        {"count 2^24", Line(3), {0, 0, 0, 1}, true},
        {"parent 73", Token(Line(5), 2), {73}, false},
        {"parent 74", Token(Line(5), 2), {74}, true},
        {"child slot 4 past the tokens", Token(Line(5), 73) + 4, {200}, true},
        {"symbol 205", Token(Line(24), 1) + 6, {205}, false},
        {"symbol 206", Token(Line(24), 1) + 6, {206}, true},
        {"text offset 128", Token(Line(1), 3) + 7, {128}, true},
        {"caret anywhere is repaired", Line(2) + image::Line_Caret, {0xFF, 0xFF}, false},
        {"target Z", Line(2) + image::Line_Target, {Sym_Z}, false},
        {"target e", Line(2) + image::Line_Target, {Sym_E}, true},
        {"target past the variables", Line(2) + image::Line_Target, {167}, true},
        {"stage 3", Line(7) + image::Line_Stage, {3}, false},
        {"stage 4", Line(7) + image::Line_Stage, {4}, true},
        {"display length 127", Line(8) + image::Line_Display, {127}, false},
        {"display length 128", Line(8) + image::Line_Display, {128}, true},
        {"input length 255", Line(24) + image::Line_Input, {255}, true},
        {"function name length 9", Function(0), {9}, true},
        {"function code of another slot", Function(3) + 9, {71}, true},
        {"function with 4 parameters", Function(11) + 10, {4}, true},
        {"function count 73", Function(5) + 11, {73, 0, 0, 0}, true},
        {"function token symbol 255", Token(Function(5) + 11, 0) + 6, {255}, true},
        {"values, sets and the line address take any bytes", Image + image::Store_Defined, Bytes(image::Store_Lines - image::Store_Defined, 0xFF), false},
        {"line address", Image + image::Store_Line_Address, {0xDE, 0xAD, 0xBE, 0xEF}, false},
    };
    Line_Store store;
    Enter(store, Sym_T, "1+2\xD7" "3");
    const Bytes base = Session_Of(SessionOptions{}, store);
    for (const Field_Row& r : rows) {
        SCOPED_TRACE(r.what);
        Bytes file = base;
        std::copy(r.bytes.begin(), r.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(r.offset));
        std::size_t fault = 0;
        EXPECT_EQ(Check_Session(file.data(), file.size(), &fault),
                  r.damaged ? Session_Verdict::Damaged : Session_Verdict::Sound);
        if (r.damaged) {
            EXPECT_EQ(fault, r.offset);
        }
    }
}

// Mutated real sessions: the check and, for what it passes, the load, showing every result format
// and evaluating every line stay inside every record (run under the sanitizers too).
TEST_F(SessionCheckTest, MutatedSessionsAreRejectedOrLoadSafely) {
    std::vector<Bytes> seeds = {Read_Fixture("session_basic.inf")};
    for (std::size_t at = 15; at <= 20; ++at) seeds[0][at] = static_cast<std::uint8_t>(seeds[0][at] % 2);
    {
        Line_Store store;
        const char* const texts[] = {"max(2,3)+min(4,5)", "2\xD7-3", "1+#2", "sin 30+A", "hrs(1,30,36)"};
        int n = 1;
        for (const char* text : texts) {
            store.Select_Line(n++);
            Enter(store, Sym_A, text);
        }
        seeds.push_back(Session_Of(SessionOptions{}, store));
    }
    std::mt19937 rng(20261213);
    int sound = 0;
    int damaged = 0;
    for (int round = 0; round < 1500; ++round) {
        Bytes file = seeds[static_cast<std::size_t>(round) % seeds.size()];
        // Options, the store's head and lines 1 to 6 most of the time; anywhere otherwise.
        const auto changes = 1 + rng() % 4;
        for (std::uint_fast32_t c = 0; c < changes; ++c) {
            const std::size_t at = rng() % 4 != 0 ? rng() % (Line(7) - 4) + 4 : rng() % file.size();
            file[at] = static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() % 4 : rng());
        }
        if (round % 7 == 0) file.resize(rng() % (Session_Size + 10));
        SCOPED_TRACE("round " + std::to_string(round));
        std::size_t fault = 0;
        const Session_Verdict verdict = Check_Session(file.data(), file.size(), &fault);
        if (verdict == Session_Verdict::Damaged) {
            ++damaged;
            ASSERT_GE(fault, 4u);
            ASSERT_LT(fault, Session_Size);
            continue;
        }
        if (verdict == Session_Verdict::Unusable) continue;
        ++sound;
        SessionOptions options;
        Line_Store store;
        ASSERT_TRUE(Read_Session(file.data(), file.size(), options, store));
        ASSERT_LE(options.digits, 18);
        ASSERT_LE(options.format_kind, 2);
        for (int kind = FormatDefault; kind <= FormatHrsMinSec; ++kind)
            Result_Text(store, static_cast<ResultFormat>(kind), options.digits);
        for (int n = 1; n <= Line_Count; ++n) {
            store.Select_Line(n);
            try {
                store.Store_Result(Sym_T, store.Evaluate(Sym_T));
            } catch (const Exception&) {
            }
            const Line_Text after = Edit_Text(store.Current_Line());
            ASSERT_LE(after.caret, after.text.size());
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(sound, 100) << "the mutations no longer leave files to load";
    EXPECT_GT(damaged, 300) << "the mutations no longer reach the checked fields";
}

}  // namespace
}  // namespace tallix
