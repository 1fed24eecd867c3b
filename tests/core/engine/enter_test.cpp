// Enter on a line and the remembered result format: what every front end gets from the core.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/enter.h"
#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "engine/messages.h"
#include "engine/remembered_format.h"
#include "engine/start_up.h"
#include "tests/core/test_chars.h"

namespace tallix {
namespace {

class EnterTest : public ::testing::Test {
protected:
    // Start_Engine runs once for the whole suite, so every test here shares one engine set-up
    // while SetUp gives each test its own empty store.
    static void SetUpTestSuite() { Start_Engine(EnabledSymbols()); }
    // A fresh Line_Store per test means no value, last-stored symbol or line leaks between tests.
    // Calls within one test share it, which is why entering "7" first lets a later failure be
    // checked against t.
    void SetUp() override { store = std::make_unique<Line_Store>(); }

    // The caret passed to Enter_Line is the text's length, so every line is entered with the caret
    // at its end.
    Entered Enter(const std::string& text, Symbol_Code target, Shown_Format format = {}) {
        return Enter_Line(*store, text, static_cast<std::uint16_t>(text.size()), target, format);
    }

    std::unique_ptr<Line_Store> store;
};

TEST_F(EnterTest, StoresTheValueAndGivesTheLineAndTheResult) {
    const Entered into_t = Enter("2 sqr 4+1", Sym_T);
    EXPECT_EQ(into_t.value, 5.0L);
    EXPECT_EQ(into_t.line.text.view(), "2" DOT "sqr 4+1");
    EXPECT_EQ(into_t.line.caret, into_t.line.text.size());
    EXPECT_EQ(into_t.result.view(), "5");

    // t holds 5 from the first line, so t/8 gives 0.625. Fixed with 3 digits shows it as "A =
    // 0.625", because the target is a named variable rather than t.
    const Entered into_a = Enter("t/8", Sym_A, {FormatFixed, 3});
    EXPECT_EQ(into_a.result.view(), "A = 0.625");
    EXPECT_EQ(store->Value(Sym_A), 0.625L);
    EXPECT_EQ(store->Value(Sym_T), 0.625L) << "storing into a variable also sets t";
    EXPECT_EQ(store->Last_Stored(), Sym_A);
    EXPECT_EQ(store->Current_Line().target, Sym_A);
}

TEST_F(EnterTest, AFailedEvaluationStoresNothingAndLeavesTheCaretAtTheFault) {
    Enter("7", Sym_T);
    try {
        Enter("2" TIMES "-3+B", Sym_A);
        ADD_FAILURE() << "evaluated";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Msg_Illegal_Sequence);
    }
    // The failed line leaves A undefined, while t and the last-stored symbol still show the
    // earlier "7": nothing is stored when evaluation throws.
    EXPECT_FALSE(store->Is_Defined(Sym_A));
    EXPECT_EQ(store->Value(Sym_T), 7.0L);
    EXPECT_EQ(store->Last_Stored(), Sym_T);
    const Line_Text shown = Edit_Text(store->Current_Line());
    EXPECT_EQ(shown.text.view(), "2" TIMES "-3+B");
    // The caret marks where the refused sequence starts, not the end of the line where it was
    // entered.
    EXPECT_EQ(shown.caret, 2);
}

TEST_F(EnterTest, AValueTheFormatCannotShowIsStoredBeforeTheFailure) {
    try {
        Enter("1e10", Sym_T, {FormatFraction, 0});
        ADD_FAILURE() << "shown";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Msg_Value_Too_Large);
    }
    // Storing comes before formatting, so t already holds 1e10 when the fraction format throws
    // Msg_Value_Too_Large.
    EXPECT_EQ(store->Value(Sym_T), 1e10L);
    // The symbol after Sym_A is shown as B, and an empty format gives the default look.
    EXPECT_EQ(Store_Value(*store, static_cast<Symbol_Code>(Sym_A + 1), 2.5L, {}).view(), "B = 2.5");
}

TEST(RememberedFormatTest, ReadsTheKindAndDigitsOfTheOptions) {
    struct Row {
        std::uint8_t kind;
        std::uint8_t digits;
        ResultFormat expected_kind;
        int expected_digits;
    };
    // Kind 0 always yields Default with 16 digits, whatever digits holds. Kind 1 with 0 digits is
    // raised to 1. Kind 2 with 200 is held at 18. Unknown kinds 3 and 255 fall back to Default
    // with 16 digits.
    const Row rows[] = {
        {0, 16, FormatDefault, 16},     {0, 3, FormatDefault, 16},  {1, 3, FormatFixed, 3},
        {2, 18, FormatExponential, 18}, {1, 0, FormatFixed, 1},     {2, 200, FormatExponential, 18},
        {3, 5, FormatDefault, 16},      {255, 5, FormatDefault, 16},
    };
    for (const Row& r : rows) {
        // int{} makes the uint8_t fields print as numbers rather than characters in the trace.
        SCOPED_TRACE(testing::Message() << int{r.kind} << "/" << int{r.digits});
        SessionOptions options;
        options.format_kind = r.kind;
        options.digits = r.digits;
        const Shown_Format f = Remembered_Format(options);
        EXPECT_EQ(f.kind, r.expected_kind);
        EXPECT_EQ(f.digits, r.expected_digits);
    }
}

}  // namespace
}  // namespace tallix
