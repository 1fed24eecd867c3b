// Whole-line evaluation: results as the result panel shows them, and every mapped failure with its caret.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/enter.h"
#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "engine/result_text.h"
#include "mathlib/constants.h"
#include "numbers/result_format.h"

// One armed allocation fails, so a test can run out of memory at a chosen moment.
namespace {
// Arms the replaced operator new. exchange(false) reads and clears the flag in one step, so each
// arming fails exactly one allocation.
std::atomic<bool> Fail_Next_Allocation{false};
}

// Replaces the global operator new for the whole test binary. A zero-byte request becomes one
// byte, so malloc still returns a usable pointer. A real malloc failure still throws
// std::bad_alloc.
[[gnu::noinline]] void* operator new(std::size_t n) {
    if (Fail_Next_Allocation.exchange(false)) throw std::bad_alloc();
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
// Both delete forms call free to match the malloc in operator new. The sized form is replaced too,
// so sized deallocation never reaches the library's own deallocator.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tallix {
namespace {

class EvaluatorTest : public ::testing::Test {
protected:
    // Each test sets up the symbol table, the enabled symbols and number text afresh, then takes a
    // new empty store.
    void SetUp() override {
        Init_Symbol_Table();
        Restrict_Symbols(EnabledSymbols());
        Init_Number_Text();
        store = std::make_unique<Line_Store>();
    }

    // Enter on the current line: evaluate into t, then store.
    std::string Enter(const std::string& input) {
        // Every line goes into t with the default format, and only the result text comes back, so
        // rows compare against exactly what the result panel would show.
        return std::string(Enter_Line(*store, input, static_cast<std::uint16_t>(input.size()), Sym_T, {}).result.view());
    }

    std::unique_ptr<Line_Store> store;
};

struct Result_Row {
    const char* input;
    bool degrees;
    const char* shown;
    const char* why;
};

TEST_F(EvaluatorTest, ComputesLinesAsTheResultPanelShowsThem) {
    // Worked rows: "2^3^2" is 2^9 = 512, not 8^2 = 64. "-2^2" is -(4). "1-2-3" is (1-2)-3 = -4.
    // The inline row is 3+2+0.5-1 = 4.5. "hrs(1,30,36)" is 1 + 30/60 + 36/3600 = 1.51. In degree
    // mode "90'" is 90/60 = 1.5.
    const Result_Row rows[] = {
        {"2+2", false, "4", "addition"},
        {"1-2-3", false, "-4", "subtraction is left-associative"},
        {"2^3^2", false, "512", "power is right-associative"},
        {"-2^2", false, "-4", "unary minus binds looser than power"},
        {"-2+3", false, "1", "unary minus then addition"},
        {"2\xD7(-3)", false, "-6", "signed group in parentheses"},
        {"3\xB2+4\xB3", false, "73", "postfix square and cube"},
        {"5!", false, "120", "factorial"},
        {"sqr 16", false, "4", "inline square root without parentheses"},
        {"1/3", false, "0.33333333333333333", "Default shows 17 decimals"},
        {"sin 30", true, "0.5", "degree mode scales the sine's argument"},
        {"atan 1", true, "45", "degree mode scales the arc tangent's result"},
        {"cos 90", true, "0", "the cosine snaps to zero"},
        {"asin 1", true, "90", "arc sine through its own routine"},
        {"ang(-1,0)", true, "180", "polar angle in degrees"},
        {"30\xB0", false, "0.52359877559829887", "an angle constant in radian mode"},
        {"90'", true, "1.5", "minutes in degree mode"},
        {"abs(-3)+int 2.7+fra 2.5+sgn(-4)", false, "4.5", "inline one-argument rows"},
        {"\xB6", false, "3.14159265358979324", "pi"},
        {"1e-1000\xD7" "1", false, "0", "a tiny final value is flushed to zero"},
        {"2^(-2000)\xD7" "2^(-2000)\xD7" "2^4000", false, "1", "tiny intermediate values are kept"},
        {"hrs(1,30,36)", false, "1.51", "three-argument row"},
        {"(2+3)(4+1)", false, "25", "implicit multiplication between groups"},
        {"max(2,3)+min(4,5)", false, "7", "two-argument rows"},
    };
    // All rows share one store, so t is overwritten row by row. The angle mode is set before each
    // row because rows differ in it.
    for (const Result_Row& r : rows) {
        SCOPED_TRACE(r.why);
        // Set_Degrees changes how the sine, arc functions, angle constants and minutes rows are
        // read, as their expected results show.
        store->Set_Degrees(r.degrees);
        EXPECT_EQ(Enter(r.input), r.shown) << r.input;
    }
}

// Pairs the numeric message code with its text, plus the edit field's text and caret after the
// line fails.
struct Failure_Row {
    const char* input;
    bool degrees;
    Message_Code code;
    const char* message;
    const char* edit_text;  // what the edit field shows after the failure
    int caret;
    const char* why;
};

TEST_F(EvaluatorTest, FailuresCarryTheirMessageAndCaret) {
    // The caret is the position after the named fault: 3 after "1/0", 7 after "sqr(-1)", 2 at the
    // end marker of "2+", and 0 for the empty line. The out-of-range row's edit text shows the
    // display form, with an upper-case exponent letter, and its caret at the line's end.
    const Failure_Row rows[] = {
        {"t", false, 3, "Undefined variable \"t\"", "t", 1, "nothing stored yet"},
        {"?", false, 17, "Illegal value in \"?\"", "?", 1, "? holds infinity"},
        {"1/0", false, 1, "Arithmetic error in \"/\"", "1/0", 3, "division by zero names the operator"},
        {"sqr(-1)", false, 1, "Arithmetic error in \"sqr\"", "sqr(-1)", 7, "the inline square root faults"},
        {"ln 0", false, 1, "Arithmetic error in \"ln\"", "ln 0", 4, "logarithm of zero"},
        {"2A", false, 3, "Undefined variable \"A\"", "2A", 2, "undefined variable"},
        {"(-3)!", false, 15, "Illegal argument in \"!\"", "(-3)!", 5, "factorial at a negative whole number"},
        {"1e500\xD7" "1e500", false, 2, "Result out of range", "1E500\xD7" "1E500", 11, "only the final value is range-checked"},
        {"2+", false, 10, "Incomplete expression", "2+", 2, "syntax error at the end marker"},
        {"2\xD7-3", false, 4, "Illegal sequence", "2\xD7-3", 2, "caret before the refused token"},
        {"1+#2", false, 9, "Illegal symbol", "1+#2", 2, "caret before the unknown character"},
        {"", false, 11, "Empty expression line", "", 0, "empty line"},
        {"tan 90", true, 1, "Arithmetic error in \"tan\"", "tan 90", 6, "tangent at 90 degrees"},
        {"hav(1,-1)", false, 1, "Arithmetic error in \"hav\"", "hav(1,-1)", 9, "harmonic mean with x = -y"},
        {"1\xB7" "5", false, 4, "Illegal sequence", "1\xB7" "5", 2, "a typed implicit multiplication before a number"},
    };
    for (const Failure_Row& r : rows) {
        SCOPED_TRACE(r.why);
        store->Set_Degrees(r.degrees);
        Expression_Line& line = store->Current_Line();
        // Set_Input puts the caret at the end of the typed text, so any other caret afterwards was
        // placed by the failure.
        Set_Input(line, r.input, static_cast<std::uint16_t>(std::string(r.input).size()));
        try {
            // Evaluate is called directly rather than Enter_Line, so the test reads the line the
            // failure left behind without going through storing.
            store->Evaluate(Sym_T);
            ADD_FAILURE() << r.input << " evaluated";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), r.code) << r.input;
            EXPECT_STREQ(e.what(), r.message);
        }
        // Edit_Text is what the edit field shows after the failure: the display text plus any part
        // of the input not yet tokenized, with the caret at the fault.
        const Line_Text shown = Edit_Text(line);
        EXPECT_EQ(shown.text.view(), r.edit_text);
        EXPECT_EQ(shown.caret, r.caret);
    }
}

// Running out of memory is no fault of the expression: it must not come back as an arithmetic error.
TEST_F(EvaluatorTest, OutOfMemoryPassesThrough) {
    Expression_Line& line = store->Current_Line();
    Set_Input(line, "(-3)!", 5);
    // Parsing first keeps tokenizing and parsing allocations from taking the armed failure, so it
    // lands during evaluation itself.
    Bring_To_Stage(line, Stage_Parsed, false);
    Fail_Next_Allocation = true;  // the first allocation is the illegal argument's message
    EXPECT_THROW(store->Evaluate(Sym_T), std::bad_alloc);
    // Disarms the flag in case Evaluate threw without allocating, so later allocations in this
    // binary are not hit by it.
    Fail_Next_Allocation = false;
    // The same line evaluated again still fails with the engine's Error, so the bad_alloc left the
    // parsed line usable.
    EXPECT_THROW(store->Evaluate(Sym_T), Error);  // and the line still fails as before
}

TEST_F(EvaluatorTest, StoreResultSetsTargetAndT) {
    // Result_Text formats the last stored symbol: after the 4 is entered into t, the value at
    // Sym_T is 4.
    EXPECT_EQ(Enter("2+2"), "4");
    EXPECT_EQ(store->Value(Sym_T), 4.0L);
    EXPECT_EQ(store->Last_Stored(), Sym_T);

    Expression_Line& line = store->Current_Line();
    Set_Input(line, "t\xD7" "3", 3);
    // With t at 4 this line gives 12. Evaluate records A as the line's target even before anything
    // is stored.
    const Real v = store->Evaluate(Sym_A);
    EXPECT_EQ(line.target, Sym_A);
    // Store_Result sets the target and t together and makes the target the last stored symbol.
    store->Store_Result(Sym_A, v);
    EXPECT_EQ(store->Value(Sym_A), 12.0L);
    EXPECT_EQ(store->Value(Sym_T), 12.0L);
    EXPECT_EQ(store->Last_Stored(), Sym_A);
    EXPECT_EQ(Result_Text(*store, FormatDefault, 16).view(), "A = 12");
    store->Set_Variable(Sym_A, -2.5L);
    // Set_Variable changes A without a line, and the result text follows the new value. A negative
    // sign takes the place of the space after "=".
    EXPECT_EQ(Result_Text(*store, FormatDefault, 16).view(), "A =-2.5");
}

TEST_F(EvaluatorTest, FailedEvaluationStoresNothing) {
    EXPECT_EQ(Enter("7"), "7");
    // Division by zero throws before storing, so t keeps the 7 entered before it.
    EXPECT_THROW(Enter("7/0"), Error);
    EXPECT_EQ(store->Value(Sym_T), 7.0L);
}

TEST_F(EvaluatorTest, AngularFormatsTakeDegreesInDegreeMode) {
    store->Set_Degrees(true);
    Enter("12.5");
    // In degree mode, 12.5 is split into 12 whole degrees and 0.5 × 60 = 30 minutes.
    EXPECT_EQ(Result_Text(*store, FormatDegMinSec, 0).view(), "12\xB0" "30'");
    store->Set_Degrees(false);
    Enter("\xB6/4");
    // In radian mode the stored value, pi/4, is converted to degrees for the degrees format,
    // giving 45.
    EXPECT_EQ(Result_Text(*store, FormatDegrees, 0).view(), "45\xB0");
}

TEST_F(EvaluatorTest, ValueTooLargeForTheFormatIsStillStored) {
    Enter("1e10");
    // The throw comes from formatting alone, so the value stays stored in t.
    EXPECT_THROW(Result_Text(*store, FormatFraction, 0), Error);
    EXPECT_EQ(store->Value(Sym_T), 1e10L);
}

}  // namespace
}  // namespace tallix

namespace tallix {
namespace {

// Inline operators are tested for faults once per line; the fault named must still be the first one
// in the order the tree is walked, whether an operator or a function comes first.
TEST_F(EvaluatorTest, NamesTheFirstFaultInWalkOrder) {
    // The product of five 9e998 factors faults at the multiplication itself rather than as an
    // out-of-range result, and it is still named ahead of a later division by zero. Each pair of
    // rows swaps the order of two faults to show that the first in walk order wins.
    const std::pair<const char*, const char*> rows[] = {
        {"1/0+sqr(-1)", "Arithmetic error in \"/\""},
        {"sqr(-1)+1/0", "Arithmetic error in \"sqr\""},
        {"9e998\xD7" "9e998\xD7" "9e998\xD7" "9e998\xD7" "9e998+1/0", "Arithmetic error in \"\xD7\""},
        {"1/0+9e998\xD7" "9e998\xD7" "9e998\xD7" "9e998\xD7" "9e998", "Arithmetic error in \"/\""},
        {"2^(1/0)", "Arithmetic error in \"/\""},
        {"(0/0)+ln(0)", "Arithmetic error in \"/\""},
        {"ln(0)+0/0", "Arithmetic error in \"ln\""},
        {"(1/0)\xB2", "Arithmetic error in \"/\""},
        {"sin(9e998\xD7" "9e998\xD7" "9e998\xD7" "9e998\xD7" "9e998)", "Arithmetic error in \"\xD7\""},
        {"max(1/0,sqr(-1))", "Arithmetic error in \"/\""},
        {"max(sqr(-1),1/0)", "Arithmetic error in \"sqr\""},
    };
    // Every row must throw, and the message is compared in full, symbol name included.
    for (const auto& [input, message] : rows) {
        try {
            Enter(input);
            ADD_FAILURE() << input << " evaluated";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), message) << input;
        }
    }
    // 1/3 + 6 = 6.333…, shown with 17 decimals: the earlier faults leave nothing behind that
    // spoils a clean line.
    EXPECT_EQ(Enter("1/3+2\xD7" "3"), "6.33333333333333333") << "a line without a fault after faulty ones";
}

// What a line ends as: its value and result text, or its failure and the edit field's text and caret.
struct Outcome {
    bool failed = false;
    Real value = 0;
    std::string text;  // the result text, or the failure's message
    std::string edit;  // the edit field after a failure
    int caret = 0;
    // The defaulted comparison covers every field. A success keeps an empty edit field and caret
    // 0, and a failure keeps value 0, so unused fields match between the two modes.
    bool operator==(const Outcome&) const = default;
};

// Runs one line into t with the given display mode and folds either outcome into an Outcome.
// Successes take the value and result text. Failures take the message and the current line's edit
// text and caret.
Outcome Enter_With(Line_Store& store, const std::string& input, Display_Text display, Shown_Format format) {
    Outcome o;
    try {
        const Entered e = Enter_Line(store, input, static_cast<std::uint16_t>(input.size()), Sym_T, format, display);
        o.value = e.value;
        o.text = e.result.view();
        // In deferred mode a successful line returns no display text; this is checked for every
        // success.
        if (display == Display_Text::Deferred) {
            EXPECT_TRUE(e.line.text.view().empty());
        }
    } catch (const Exception& e) {
        o.failed = true;
        o.text = e.message();
        const Line_Text shown = Edit_Text(store.Current_Line());
        o.edit = shown.text.view();
        o.caret = shown.caret;
    }
    return o;
}

// The display text is written only for a failure when the caller says so: every failure must leave
// the line exactly as when the text is always written, whichever stage fails.
TEST_F(EvaluatorTest, DeferredDisplayEndsAsBuilt) {
    // Starts at "1" and adds four characters at a time until the length reaches 110: 1 + 28 × 4 =
    // 113 characters.
    const std::string long_sum = [] {
        std::string s = "1";
        while (s.size() < 110) s += "+1e5";
        return s;
    }();
    // "1" followed by 36 "+1" gives 73 characters and 73 tokens. The extra "+1" added below makes
    // 75.
    const std::string many_tokens = [] {
        std::string s = "1";
        for (int i = 0; i < 36; ++i) s += "+1";
        return s;
    }();
    const char* inputs[] = {
        "2+2", "  12.50 \xD7 3 ", "2 sin 30+cos(45)", "12\xB0" "30'15\"+5!", "0.000123+1e-5+00.50", "sqr 2\xD7\xB6",
        "t", "B", "2A", "1/0", "sqr(-1)", "1/0+sqr(-1)", "1e500\xD7" "1e500", "1e5000", "1e99999999", "2+", "2\xD7-3",
        "(1", "1)", "max(1)", "max(1,2,3)", ",", "1+#2", "", "   ", "1.2.3", "12\xB0" "30\xB0", "x1", "sin 1e400",
        "1e30", "2^0.5", "(-3)!", "1+ #2", "1 2", "2 3+#", "99999999999999999999999+1",
        "1.50+2.50+3.50+4.50+5.50", "1.50+2.50+3.50+4.50+5.50+#",  // unwritten, these seem too long
        "12\xB0" "30'15\"+12\xB0" "30'15\"+12\xB0" "30'15\"+12\xB0" "30'15\"+12\xB0" "30'15\"+12\xB0" "30'15\"+1.50",
    };
    // The fraction and hrs-min-sec formats add failures that happen only when the result is shown,
    // after storing.
    const Shown_Format formats[] = {{}, {FormatFraction, 0}, {FormatHrsMinSec, 0}};
    // A second store takes the same inputs in deferred mode. Both stores get the same angle mode
    // and A = 3 before each pass, so any difference comes from the display mode alone.
    auto other = std::make_unique<Line_Store>();
    for (bool degrees : {false, true}) {
        store->Set_Degrees(degrees);
        other->Set_Degrees(degrees);
        // Storing 3 in A also sets t and the last stored symbol in both stores, so lines reading t
        // or A start out alike.
        store->Store_Result(Sym_A, 3);
        other->Store_Result(Sym_A, 3);
        for (const Shown_Format& format : formats) {
            std::vector<std::string> lines(std::begin(inputs), std::end(inputs));
            lines.push_back(long_sum);
            lines.push_back(many_tokens);
            lines.push_back(many_tokens + "+1");
            for (const std::string& input : lines) {
                const Outcome built = Enter_With(*store, input, Display_Text::Built, format);
                const Outcome deferred = Enter_With(*other, input, Display_Text::Deferred, format);
                EXPECT_TRUE(built == deferred) << input << ": " << built.text << " / " << deferred.text << " | "
                                               << built.edit << " / " << deferred.edit;
                // t is compared separately because Outcome holds only what the line returned, not
                // what the store kept after a failure.
                EXPECT_EQ(store->Value(Sym_T), other->Value(Sym_T)) << input;
            }
        }
    }
}

}  // namespace
}  // namespace tallix
