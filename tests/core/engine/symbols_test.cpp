// Symbol rows, name matching and the enabled set.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/line_store.h"
#include "engine/records.h"
#include "engine/symbol_rows.h"
#include "engine/symbols.h"

namespace tallix {
namespace {

// Each test starts from Init_Symbol_Table, so a restriction applied by Restrict_Symbols in one
// test is gone before the next; without it the order in which tests run would change which names
// match.
class SymbolsTest : public ::testing::Test {
protected:
    void SetUp() override { Init_Symbol_Table(); }
};

// One expected result of Match_Symbol: the code, and how many characters it consumed; code 0 with
// length 0 stands for input that matches nothing.
struct Match_Row {
    const char* input;
    Symbol_Code code;
    std::size_t length;
    const char* why;
};

void Expect_Matches(const Match_Row* rows, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const Match_Row& r = rows[i];
        SCOPED_TRACE(r.why);
        // len starts at 99, a value no row expects, so a call that returns without writing the
        // length fails even the rows that expect 0.
        std::size_t len = 99;
        EXPECT_EQ(Match_Symbol(r.input, len), r.code);
        EXPECT_EQ(len, r.length);
    }
}

// Rows are read straight by code, with name, class and arity as separate fields; an unnamed row
// such as 71 reads as an empty name.
TEST_F(SymbolsTest, RowsCarryNameClassAndArity) {
    EXPECT_EQ(Symbol_Table(21).name, "sqr");
    EXPECT_EQ(Symbol_Table(93).name, "hrs");
    EXPECT_EQ(Symbol_Table(93).arity, 3);
    EXPECT_EQ(Symbol_Table(14).cls, Class_Power);
    EXPECT_EQ(Symbol_Table(12).cls, Class_Multiplicative);
    EXPECT_EQ(Symbol_Table(7).arity, 1);
    EXPECT_EQ(Symbol_Table(96).name, "fbet");
    EXPECT_EQ(Symbol_Table(139).name, "iastu");
    EXPECT_EQ(Symbol_Table(166).name, "Z");
    EXPECT_EQ(Symbol_Table(205).name, "v9");
    EXPECT_TRUE(Symbol_Table(71).name.empty());
}

TEST_F(SymbolsTest, LongestNameWinsAndCaseMatters) {
    // Only the start of the input is read and the rest ("2", " 1", "(1,2)") is left alone, so the
    // length shows which name won: "sqr2" consumes 3 for sqr, not 2 for sq.
    const Match_Row rows[] = {
        {"sqr2", 21, 3, "sqr before a digit"},
        {"sq2", 22, 2, "sq before a digit"},
        {"asin 1", 34, 4, "asin is the function"},
        {"a", 144, 1, "lower-case a alone falls back to A"},
        {"ln", 46, 2, "ln is matched before any single-letter fallback"},
        {"x1", 171, 2, "the statistics name x1 exists while unrestricted"},
        {"\xB6" "2", 141, 1, "pi"},
        {"e", 0, 0, "there is no E row and no name is e alone"},
        {"E", 0, 0, "no upper-case E"},
        {"#", 0, 0, "no row"},
        {"+", 10, 1, "plus is always the binary row"},
        {"", 0, 0, "empty input"},
    };
    Expect_Matches(rows, std::size(rows));
}

TEST_F(SymbolsTest, RestrictedTableRefusesDisabledRows) {
    // Restricting blanks the names of rows outside the enabled set, so matching falls back to
    // shorter or single-letter names and Find_Symbol no longer finds a blanked name.
    Restrict_Symbols(EnabledSymbols());
    const Match_Row rows[] = {
        {"sinh 1", 30, 3, "sinh is blanked, so sin matches"},
        {"x1", 164, 1, "x1 is blanked: the fallback gives X"},
        {"f", 0, 0, "F is blanked, so f has no fallback"},
        {"rcp", 159, 1, "rcp is blanked: r falls back to R"},
        {"e", 0, 0, "still no e"},
        {"t", 143, 1, "t"},
        {"A", 144, 1, "A"},
    };
    Expect_Matches(rows, std::size(rows));
    EXPECT_EQ(Find_Symbol("sinh"), 0);
    EXPECT_EQ(Symbol_Name(27), "");
    // A row whose name is blanked keeps its arity, so code that reads a row by number still sees
    // it.
    EXPECT_EQ(Symbol_Table(27).arity, 1);  // only the name goes

    // Init_Symbol_Table brings every name back: the same input now reaches the four-letter row 38
    // instead of sin.
    Init_Symbol_Table();
    std::size_t len = 0;
    EXPECT_EQ(Match_Symbol("sinh 1", len), 38);
}

TEST_F(SymbolsTest, EnabledSetIsExactlyTheCalculatorsRows) {
    // The operators and internal codes, the thirty functions, ?, pi, e, t, the ten variables and the
    // hidden t, listed by name.
    Symbol_Set want;
    // The expected set is built without EnabledSymbols: every code up to Sym_Factorial, the code
    // of each listed name, and Sym_Hidden_T.
    for (unsigned c = 0; c <= Sym_Factorial; ++c) want.include(c);
    const char* const names[] = {
        "sqr", "sq",  "cur", "cu",  "abs", "int", "fra", "sgn", "sin", "cos", "tan", "cot", "asin", "acos", "atan",
        "acot", "ln", "exp", "log", "ten", "ang", "rad", "min", "max", "avg", "gav", "hav", "lb",   "ft",   "hrs",
        "?",   "\xB6", "\xE9", "t", "A", "B", "C", "D", "P", "Q", "R", "X", "Y", "Z",
    };
    for (const char* name : names) {
        const Symbol_Code c = Code_Of(name);
        // Code_Of runs on the unrestricted table from SetUp; a listed name it cannot find stops
        // the test instead of putting code 0 into the set.
        ASSERT_NE(c, 0) << name;
        want.include(c);
    }
    want.include(Sym_Hidden_T);
    EXPECT_TRUE(EnabledSymbols() == want);
    // The whole-set comparison above settles equality; this loop repeats it per code so that a
    // failure names each code that differs.
    for (unsigned c = 0; c < Symbol_Count; ++c) EXPECT_EQ(EnabledSymbols().has(c), want.has(c)) << c;
}

TEST_F(SymbolsTest, FindAndNameSymbols) {
    EXPECT_EQ(Find_Symbol("max"), 86);
    EXPECT_EQ(Find_Symbol("+"), 10);
    EXPECT_EQ(Find_Symbol("Max"), 0);
    EXPECT_EQ(Symbol_Name(193), "t");
    EXPECT_EQ(Symbol_Name(13), "/");
}

TEST_F(SymbolsTest, UserFunctionNamesStayWithTheirStore) {
    // In the global table every user-function row starts with no name and arity 0.
    for (unsigned c = Sym_First_User_Function; c <= Sym_Last_User_Function; ++c) {
        EXPECT_TRUE(Symbol_Table(static_cast<Symbol_Code>(c)).name.empty()) << c;
        EXPECT_EQ(Symbol_Table(static_cast<Symbol_Code>(c)).arity, 0) << c;
    }
    // An image naming slot 75 "foo" with two parameters, as a foreign or damaged file might.
    auto first = std::make_unique<Line_Store>();
    Line_Store::Image bytes;
    first->Save_Image(bytes);
    // The record at index 4 of the user-function area; in a record the first byte is the name
    // length, the name follows, and byte 10 holds the parameter count.
    const std::size_t slot = image::Store_User_Functions + 4 * image::User_Function_Size;
    const std::string_view foo = "foo";
    bytes[slot] = static_cast<std::uint8_t>(foo.size());
    std::memcpy(&bytes[slot + 1], foo.data(), foo.size());
    bytes[slot + 10] = 2;
    // Loading the image writes "foo" into this store only; the checks below show the global table
    // unchanged.
    first->Load_Image(bytes);
    auto second = std::make_unique<Line_Store>();

    std::size_t len = 0;
    EXPECT_EQ(Match_Symbol("foo(1,2)", len), Code_Of("F"));  // not a word of the language: f falls back to F
    // Neither matching nor lookup sees the loaded name, and row 75 keeps arity 0.
    EXPECT_EQ(Find_Symbol("foo"), 0);
    EXPECT_EQ(Symbol_Table(75).arity, 0);
    // Each store keeps its own slots, and saves them back as they came.
    Line_Store::Image again;
    // The first store saves the name and arity back as loaded; the fresh second store saves that
    // slot with length 0.
    first->Save_Image(again);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(&again[slot + 1]), again[slot]), "foo");
    EXPECT_EQ(again[slot + 10], 2);
    second->Save_Image(again);
    EXPECT_EQ(again[slot], 0);
}

}  // namespace
}  // namespace tallix
