// The line store: line selection, clearing, inserting snippets, and the saved image byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/enter.h"
#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "engine/session_file.h"
#include "mathlib/elementary.h"

namespace tallix {
namespace {

class LineStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Init_Symbol_Table();
        Restrict_Symbols(EnabledSymbols());
        store = std::make_unique<Line_Store>();
    }

    // Returns the value stored by entering the text with the caret at its end.
    Real Enter(Symbol_Code target, const std::string& input) {
        return Enter_Line(*store, input, static_cast<std::uint16_t>(input.size()), target, {}).value;
    }

    std::unique_ptr<Line_Store> store;
};

// TALLIX_FIXTURES is the fixture directory path. If the file cannot be opened, the stream yields
// no bytes and the vector is empty, which the size assertions then report.
std::vector<std::uint8_t> Read_Fixture(const std::string& name) {
    std::ifstream f(std::string(TALLIX_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST_F(LineStoreTest, SelectLineWrapsAround) {
    const int rows[][2] = {{0, 24}, {25, 1}, {24, 24}, {1, 1}, {-1, 23}, {49, 1}};
    for (const auto& r : rows) {
        store->Select_Line(r[0]);
        EXPECT_EQ(store->Line_Number(), r[1]) << "Select_Line(" << r[0] << ")";
        // The current line is the very object Line(n) returns, not a copy.
        EXPECT_EQ(&store->Current_Line(), &store->Line(r[1]));
    }
}

TEST_F(LineStoreTest, ClearAllForgetsNamesButKeepsPredefinedOnes) {
    Enter(Sym_A, "5");
    store->Select_Line(7);
    Set_Input(store->Current_Line(), "1+1", 3);
    store->Clear_All();
    EXPECT_EQ(store->Line_Number(), 1);
    EXPECT_EQ(store->Value(Sym_A), 5.0L);  // forgotten, not erased
    EXPECT_FALSE(store->Is_Defined(Sym_A));
    EXPECT_FALSE(store->Is_Defined(Sym_T));
    EXPECT_TRUE(store->Is_Defined(Sym_Pi));
    EXPECT_EQ(store->Last_Stored(), 0);
    EXPECT_TRUE(Is_Empty(store->Line(7)));
    Set_Input(store->Current_Line(), "A", 1);
    try {
        store->Evaluate(Sym_T);
        ADD_FAILURE() << "A is still defined";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Undefined variable \"A\"");
    }
}

TEST_F(LineStoreTest, EditTextAfterSuccessIsTheDisplayText) {
    // The 8-character display text is what the edit field shows after success, with the caret at
    // its end. The typed input is cleared.
    Enter(Sym_T, "2 sin 30");
    const Line_Text shown = Edit_Text(store->Current_Line());
    EXPECT_EQ(shown.text.view(), "2\xB7sin 30");
    EXPECT_EQ(shown.caret, 8);
    EXPECT_TRUE(store->Current_Line().input.empty());
}

struct Insert_Row {
    const char* input;
    int caret;
    const char* snippet;
    const char* result;
    int new_caret;
    const char* why;
};

TEST_F(LineStoreTest, InsertTextSpacesNamesApart) {
    // A space is put in only where two names, or a name and a digit, would otherwise run together.
    // Upper-case letters and operators join directly. The new caret sits just after the snippet
    // and any space added after it.
    const Insert_Row rows[] = {
        {"2", 1, "sin", "2 sin", 5, "a digit before a longer snippet"},
        {"2", 1, "A", "2A", 2, "a digit before a single letter"},
        {"2+3", 2, "X", "2+X3", 3, "no space after an upper-case letter"},
        {"sin", 3, "A", "sin A", 5, "a lower-case letter before a letter"},
        {"3", 0, "sqr", "sqr 3", 4, "a lower-case end before a digit"},
        {"x", 0, "2", "2 x", 2, "a digit before a letter"},
        {"", 0, "\xB6", "\xB6", 1, "into an empty line"},
        {"1+", 2, "+", "1++", 3, "operators need no space"},
    };
    for (const Insert_Row& r : rows) {
        SCOPED_TRACE(r.why);
        Expression_Line& line = store->Current_Line();
        Set_Input(line, r.input, static_cast<std::uint16_t>(r.caret));
        Insert_Text(line, r.snippet);
        const Line_Text shown = Edit_Text(line);
        EXPECT_EQ(shown.text.view(), r.result);
        EXPECT_EQ(shown.caret, r.new_caret);
        // Inserting always drops the line back to the input stage, so it is tokenized again on the
        // next evaluation.
        EXPECT_EQ(line.stage, Stage_Input);
    }
}

// 118 characters plus "sin" would make 121. The insert is refused with Msg_Line_Too_Long and
// leaves the text and stage as they were.
TEST_F(LineStoreTest, InsertTextRefusesToReach120Characters) {
    Expression_Line& line = store->Current_Line();
    const std::string long_input(118, '1');
    Set_Input(line, long_input, 118);
    try {
        Insert_Text(line, "sin");
        ADD_FAILURE() << "inserted";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Msg_Line_Too_Long);
    }
    EXPECT_EQ(Edit_Text(line).text.view(), long_input);
    EXPECT_EQ(line.stage, Stage_Input);
}

TEST_F(LineStoreTest, InsertTextJoinsADisplayLeftByAnError) {
    Expression_Line& line = store->Current_Line();
    Set_Input(line, "1+#2", 4);
    EXPECT_THROW(store->Evaluate(Sym_T), Error);
    // After the failure the display holds only "1+", the part tokenized before the unknown
    // character. The rest of the line is still raw input.
    ASSERT_EQ(line.display.view(), "1+");
    Insert_Text(line, "A");
    // Insert_Text joins the display and the remaining input before inserting at the caret, giving
    // "1+A#2".
    EXPECT_EQ(Edit_Text(line).text.view(), "1+A#2");
}

// The state tools/make_store_fixture.py encodes.
void Make_Fixture_State(Line_Store& store) {
    // Storing 12.5 into A also makes A the last stored symbol, which the fixture records.
    Set_Random_State(4242);
    store.Set_Degrees(true);
    store.Store_Result(Sym_A, 12.5L);
    store.Select_Line(3);
    Set_Input(store.Current_Line(), "2+2", 3);
}

void Expect_Fixture_State(Line_Store& store) {
    EXPECT_EQ(store.Line_Number(), 3);
    EXPECT_TRUE(store.Degrees());
    EXPECT_EQ(store.Value(Sym_A), 12.5L);
    EXPECT_EQ(store.Last_Stored(), Sym_A);
    EXPECT_EQ(Random_State(), 4242);
    EXPECT_EQ(Edit_Text(store.Current_Line()).text.view(), "2+2");
    // Evaluating the restored line shows that the loaded line works, not just that its text came
    // back.
    EXPECT_EQ(store.Evaluate(Sym_T), 4.0L);
}

TEST_F(LineStoreTest, LineAndValueRefuseWhatTheStoreDoesNotHold) {
    EXPECT_THROW(store->Line(0), std::out_of_range);
    EXPECT_THROW(store->Line(25), std::out_of_range);
    EXPECT_EQ(&store->Line(24), &std::as_const(*store).Line(24));
    EXPECT_THROW(store->Value(5), std::out_of_range);               // an operator, no name
    EXPECT_THROW(store->Value(Sym_Infinity - 1), std::out_of_range);
    EXPECT_THROW(store->Value(Sym_Last_Parameter + 1), std::out_of_range);
    EXPECT_EQ(store->Value(Sym_Infinity), std::numeric_limits<Real>::infinity());
    EXPECT_NO_THROW(store->Value(Sym_Last_Parameter));
}

// ASSERT in the loop stops at the first differing byte and reports its offset.
TEST_F(LineStoreTest, ImageMatchesTheIndependentFixture) {
    Make_Fixture_State(*store);
    Line_Store::Image image;
    store->Save_Image(image);
    const std::vector<std::uint8_t> expected = Read_Fixture("store_basic.img");
    ASSERT_EQ(expected.size(), image.size());
    for (std::size_t i = 0; i < image.size(); ++i) ASSERT_EQ(image[i], expected[i]) << "first difference at offset " << i;
}

TEST_F(LineStoreTest, FixtureLoadsIntoTheSameState) {
    const std::vector<std::uint8_t> bytes = Read_Fixture("store_basic.img");
    Line_Store::Image image;
    ASSERT_EQ(bytes.size(), image.size());
    std::copy(bytes.begin(), bytes.end(), image.begin());
    // The random state is reset first, so a passing check shows that loading restored 4242 rather
    // than keeping it.
    Set_Random_State(0);
    store->Load_Image(image);
    Expect_Fixture_State(*store);
}

// The options of tools/make_session_fixture.py: no two fields alike, so a swap of any two shows.
SessionOptions Fixture_Options() {
    // The field values differ from one another, so a swap of any two fields shows up in the
    // fixture comparison.
    SessionOptions o;
    o.digits = 9;
    o.format_kind = 2;
    o.marker = 1;
    o.left = -1234;
    o.top = 567;
    o.balloon_hints = 0;
    o.sound = 3;
    o.auto_scroll = 4;
    o.stay_on_top = 5;
    o.insert_t = 6;
    o.use_tray = 7;
    return o;
}

TEST_F(LineStoreTest, SessionFileMatchesTheIndependentFixture) {
    Make_Fixture_State(*store);
    auto bytes = std::make_unique<Session_Bytes>();
    Write_Session(Fixture_Options(), *store, *bytes);
    const std::vector<std::uint8_t> expected = Read_Fixture("session_basic.inf");
    ASSERT_EQ(expected.size(), bytes->size());
    for (std::size_t i = 0; i < bytes->size(); ++i)
        ASSERT_EQ((*bytes)[i], expected[i]) << "first difference at offset " << i;
}

TEST_F(LineStoreTest, SessionFixtureReadsIntoTheSameOptionsAndStore) {
    const std::vector<std::uint8_t> bytes = Read_Fixture("session_basic.inf");
    // Read_Session needs exactly Session_Size bytes, as SessionFileNeedsTagMarkerAndFullLength
    // shows for one byte short.
    ASSERT_EQ(bytes.size(), Session_Size);
    Set_Random_State(0);
    SessionOptions read;
    ASSERT_TRUE(Read_Session(bytes.data(), bytes.size(), read, *store));
    const SessionOptions want = Fixture_Options();
    EXPECT_EQ(read.digits, want.digits);
    EXPECT_EQ(read.format_kind, want.format_kind);
    EXPECT_EQ(read.marker, want.marker);
    EXPECT_EQ(read.left, want.left);
    EXPECT_EQ(read.top, want.top);
    EXPECT_EQ(read.balloon_hints, want.balloon_hints);
    EXPECT_EQ(read.sound, want.sound);
    EXPECT_EQ(read.auto_scroll, want.auto_scroll);
    EXPECT_EQ(read.stay_on_top, want.stay_on_top);
    EXPECT_EQ(read.insert_t, want.insert_t);
    EXPECT_EQ(read.use_tray, want.use_tray);
    auto written = std::make_unique<Session_Bytes>();
    Write_Session(read, *store, *written);
    // Writing back the options and store that were read must reproduce the fixture byte for byte.
    EXPECT_TRUE(std::equal(written->begin(), written->end(), bytes.begin())) << "written back differently";
    Expect_Fixture_State(*store);
}

TEST_F(LineStoreTest, SavedAndReloadedStoreGivesBackTheSameBytes) {
    store->Set_Degrees(true);
    Enter(static_cast<Symbol_Code>(Sym_A + 1), "3\xD7(4+5)");
    store->Select_Line(12);
    Enter(Sym_T, "sin 30+B");
    store->Select_Line(13);
    Set_Input(store->Current_Line(), "2\xD7-3", 4);
    // The line stops at the tokenized stage with its caret at the fault. The saved image must
    // carry both through the round trip.
    EXPECT_THROW(store->Evaluate(Sym_T), Error);  // leaves a line at stage 1 with its caret
    Set_Random_State(777);

    Line_Store::Image first;
    store->Save_Image(first);
    Line_Store reloaded;
    reloaded.Load_Image(first);
    Line_Store::Image second;
    reloaded.Save_Image(second);
    // Saving the reloaded store gives the same bytes, so loading neither drops nor changes any
    // field.
    EXPECT_TRUE(first == second);
    EXPECT_EQ(reloaded.Line_Number(), 13);
    EXPECT_EQ(reloaded.Line(13).stage, Stage_Tokenized);
    EXPECT_EQ(reloaded.Line(13).caret, 2);
    // B was entered as 3 × (4 + 5) = 27.
    EXPECT_EQ(reloaded.Value(static_cast<Symbol_Code>(Sym_A + 1)), 27.0L);
    EXPECT_EQ(reloaded.Line(12).stage, Stage_Parsed);
}

TEST_F(LineStoreTest, DamagedImageCannotCrashTheStore) {
    Enter(Sym_T, "1+2\xD7" "3");
    Line_Store::Image image;
    store->Save_Image(image);
    // These bytes are damaged: a line number outside 1 to 24, a display length past its capacity,
    // and a token child index past the tokens.
    image[image::Store_Current_Line] = 99;                             // no such line
    image[image::Line_Offset(1) + image::Line_Display] = 250;           // longer than the text's capacity
    image[image::Line_Offset(1) + image::Expression_Tokens + 1] = 200;  // a child slot past the tokens
    Line_Store damaged;
    damaged.Load_Image(image);
    EXPECT_EQ(damaged.Line_Number(), 1);
    // The display is cut to its 127 characters: the text, then what the image holds past it.
    const Line_Text shown = Edit_Text(damaged.Current_Line());
    // A display length of 250 is cut to 127: the 5 bytes of the text, then 122 more bytes from the
    // image, here zeros.
    EXPECT_EQ(shown.text.view(), std::string("1+2\xD7" "3") + std::string(122, '\0'));
    Set_Input(damaged.Current_Line(), "2+2", 3);
    // Replacing the damaged line's input and evaluating it again works, so the damage does not
    // linger in the store.
    EXPECT_EQ(damaged.Evaluate(Sym_T), 4.0L);
}

TEST_F(LineStoreTest, DamagedImageCannotSpinOrOverflow) {
    Enter(Sym_T, "1+2");  // line 1 at stage 3: 1, +, 2, end marker
    Line_Store::Image image;
    store->Save_Image(image);
    // The "+" becomes its own left operand: every index is in range, but the tree is a loop.
    image[image::Line_Offset(1) + image::Expression_Tokens + 2 * image::Token_Size + 1] = 2;
    // A generator state far outside its range.
    for (std::size_t i = 0; i < 4; ++i) image[image::Store_Random_State + i] = i < 3 ? 0xFF : 0x7F;
    Line_Store damaged;
    damaged.Load_Image(image);
    // A tree that loops on itself must end in an Error, not hang.
    EXPECT_THROW(damaged.Evaluate(Sym_T), Error);
    EXPECT_GE(Random_State(), 0);
    // However the state bytes are damaged, the loaded generator state is kept within [0, 714025),
    // and the next uniform draw lies strictly between 0 and 1.
    EXPECT_LT(Random_State(), 714025);
    const Real u = NextUniform();
    EXPECT_GT(u, 0.0L);
    EXPECT_LT(u, 1.0L);
}

TEST_F(LineStoreTest, SaveStoreWritesTheImageToAFile) {
    Enter(Sym_T, "6\xD7" "7");
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    store->Save_Store(f);
    // The file must be rewound before Load_Store reads what Save_Store wrote.
    std::rewind(f);
    Line_Store loaded;
    loaded.Load_Store(f);
    EXPECT_EQ(loaded.Value(Sym_T), 42.0L);
    std::fclose(f);

    std::FILE* empty = std::tmpfile();
    // An empty file is refused with an Exception instead of loading a blank store.
    EXPECT_THROW(loaded.Load_Store(empty), Exception);
    std::fclose(empty);
}

TEST_F(LineStoreTest, SessionFileNeedsTagMarkerAndFullLength) {
    SessionOptions options;
    options.format_kind = 1;
    options.digits = 4;
    options.left = -30;
    Enter(Sym_T, "7");
    auto bytes = std::make_unique<Session_Bytes>();
    Write_Session(options, *store, *bytes);
    // The session starts with the four-character tag "0.08".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->data()), 4), "0.08");

    SessionOptions read;
    Line_Store target;
    // A rejected read leaves the target store untouched, so t stays undefined.
    EXPECT_FALSE(Read_Session(bytes->data(), Session_Size - 1, read, target));  // one byte short
    EXPECT_FALSE(target.Is_Defined(Sym_T));
    (*bytes)[6] = 2;                                                           // marker
    EXPECT_FALSE(Read_Session(bytes->data(), Session_Size, read, target));
    (*bytes)[6] = 1;
    (*bytes)[3] = '9';                                                         // tag
    EXPECT_FALSE(Read_Session(bytes->data(), Session_Size, read, target));
    (*bytes)[3] = '8';
    // Once the marker and tag bytes are restored, the same bytes read again and give back the
    // options and t.
    ASSERT_TRUE(Read_Session(bytes->data(), Session_Size, read, target));
    EXPECT_EQ(read.format_kind, 1);
    EXPECT_EQ(read.digits, 4);
    EXPECT_EQ(read.left, -30);
    EXPECT_EQ(target.Value(Sym_T), 7.0L);
}

}  // namespace
}  // namespace tallix
