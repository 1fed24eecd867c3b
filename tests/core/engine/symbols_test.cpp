// Symbol rows, name matching and the enabled set.
#include <gtest/gtest.h>

#include <string>

#include "engine/symbols.h"

namespace tallix {
namespace {

class SymbolsTest : public ::testing::Test {
protected:
    void SetUp() override { Init_Symbol_Table(); }
};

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
        std::size_t len = 99;
        EXPECT_EQ(Match_Symbol(r.input, len), r.code);
        EXPECT_EQ(len, r.length);
    }
}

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
    EXPECT_EQ(Symbol_Table(27).name.chars[0], '~');
}

TEST_F(SymbolsTest, EnabledSetIsExactlyTheCalculatorsRows) {
    const Symbol_Set& s = EnabledSymbols();
    std::string names;
    for (unsigned c = Sym_A; c <= Sym_Z; ++c)
        if (s.has(c)) names += Symbol_Table(static_cast<Symbol_Code>(c)).name.view();
    EXPECT_EQ(names, "ABCDPQRXYZ");
    EXPECT_FALSE(s.has(27));
    EXPECT_TRUE(s.has(26));
    EXPECT_TRUE(s.has(193));
    EXPECT_FALSE(s.has(38));
    EXPECT_FALSE(s.has(194));
    unsigned count = 0;
    for (unsigned c = 0; c < Symbol_Count; ++c) count += s.has(c);
    EXPECT_EQ(count, 27u + 10u + 4u + 4u + 6u + 8u + 3u + 3u + 1u);
}

TEST_F(SymbolsTest, FindAndNameSymbols) {
    EXPECT_EQ(Find_Symbol("max"), 86);
    EXPECT_EQ(Find_Symbol("+"), 10);
    EXPECT_EQ(Find_Symbol("Max"), 0);
    EXPECT_EQ(Symbol_Name(193), "t");
    EXPECT_EQ(Symbol_Name(13), "/");
}

TEST_F(SymbolsTest, UserFunctionRowTakesAName) {
    Set_User_Function_Row(75, "foo", 2);
    std::size_t len = 0;
    EXPECT_EQ(Match_Symbol("foo(1,2)", len), 75);
    EXPECT_EQ(Symbol_Table(75).arity, 2);
}

}  // namespace
}  // namespace tallix
