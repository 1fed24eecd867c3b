// The checker and parser: accepted lines, syntax errors with the token at fault, and the shape of the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/exceptions.h"
#include "engine/parser.h"
#include "engine/records.h"
#include "engine/symbols.h"
#include "engine/tokenizer.h"
#include "tests/core/test_chars.h"
#include "tests/support/allocation_counter.h"

namespace tallix {
namespace {

// Fixture for the parser tests; the symbol table is set up and then narrowed to the enabled
// symbols once for the whole suite, before any test runs.
class ParserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Init_Symbol_Table();
        Restrict_Symbols(EnabledSymbols());
    }

    // Tokenizes, then checks and parses as the line does: the end marker's place is the display's end.
    static void Compile(Expression_Line& line, const std::string& input) {
        line.input.assign(input);
        Tokenize(line, true);
        // Tokens occupy indices 1 to count and the end marker sits at count + 1; giving it the
        // display's length puts the caret of a fault at the line's end just past the text, e.g.
        // "2+" fails at token 3 with caret 2.
        line.expression.tokens[line.expression.count + 1].text_offset = static_cast<std::uint8_t>(line.display.size());
        // Any exception from Check reaches the caller before Parse runs, so a refused line never
        // gets a tree.
        Check(line.expression);
        Parse(line.expression);
    }
};

// Parentheses and commas never become tree nodes; the token count in the precedence test leaves
// them out for that reason.
bool Is_Punctuation(Symbol_Code c) { return c == Sym_Open || c == Sym_Close || c == Sym_Comma; }

// The tree under token i, fully parenthesised; implicit multiplication prints as "*". Every token
// reached is counted, and each child must name its parent.
std::string Tree(const Expression& e, int i, int& reached) {
    const Token& t = e.tokens[i];
    const Symbol_Code c = t.symbol;
    // Counted on entry, so reached ends as the number of nodes visited, the end marker included.
    ++reached;
    // An empty slot (index 0) fails the test and prints "_" so the tree string mismatches too; a
    // child whose parent link does not point back to i also fails.
    auto operand = [&](int slot) {
        const int k = t.child[slot];
        EXPECT_NE(k, 0) << "empty slot " << slot + 1 << " under token " << i;
        if (k == 0) return std::string("_");
        EXPECT_EQ(e.tokens[k].parent, i) << "token " << k;
        return Tree(e, k, reached);
    };
    const std::string name(Symbol_Name(c));
    // The end marker is the root and holds the whole expression in its slot 0.
    if (c == Sym_End) return operand(0);
    if (Is_Number(c) || Is_Name(c)) return std::string(Token_Text(t, true).view());
    // Prefix signs keep their operand in slot 1, so "-2" prints "(-2)".
    if (c == Sym_Unary_Plus || c == Sym_Unary_Minus) return "(" + name + operand(1) + ")";
    // Postfix operators form the code range from Sym_Square to Sym_Factorial and keep their
    // operand in slot 0; "3!" prints "(3!)".
    if (c >= Sym_Square && c <= Sym_Factorial) return "(" + operand(0) + name + ")";
    // Tested before the binary range so an implicit product prints as "*" rather than by its
    // symbol name.
    if (c == Sym_Implicit_Mul) return "(" + operand(0) + "*" + operand(1) + ")";
    // Binary operators hold the left operand in slot 0 and the right one in slot 1.
    if (c >= Sym_Add && c <= Sym_Power) return "(" + operand(0) + name + operand(1) + ")";
    if (Is_Function(c)) {
        // Arguments sit in slots 1 up to the row's arity, so "hrs(1,2,3)" reads slots 1, 2 and 3.
        std::string s = name + "(" + operand(1);
        for (int slot = 2; slot <= Symbol_Table(c).arity; ++slot) s += "," + operand(slot);
        return s + ")";
    }
    // Punctuation or any other code reaching the tree fails the test, and "?" makes the string
    // comparison fail as well.
    ADD_FAILURE() << "token " << i << " with code " << int(c) << " in the tree";
    return "?";
}

TEST_F(ParserTest, PrecedenceAndAssociativityShapeTheTree) {
    struct Row {
        const char* input;
        const char* tree;
        const char* why;
    };
    const Row rows[] = {
        {"1-2-3", "((1-2)-3)", "subtraction is left-associative"},
        {"1-2+3", "((1-2)+3)", "additive operators tie to the left"},
        {"8/4/2", "((8/4)/2)", "division is left-associative"},
        {"1+2" TIMES "3", "(1+(2" TIMES "3))", "multiplication before addition"},
        {"(1+2)" TIMES "3", "((1+2)" TIMES "3)", "parentheses first"},
        {"1-(2-3)", "(1-(2-3))", "a parenthesised right operand"},
        {"2^3^2", "(2^(3^2))", "power is right-associative"},
        {"-2^2", "(-(2^2))", "unary minus under a power"},
        {"-2+3", "((-2)+3)", "unary minus before an addition"},
        {"-2" TIMES "3", "(-(2" TIMES "3))", "unary minus binds like subtraction"},
        {"+3", "(+3)", "unary plus"},
        {"2A^2", "(2*(A^2))", "implicit multiplication shares the class of power"},
        {"A^2B", "(A^(2*B))", "an implicit product as an exponent"},
        {"2(3+4)", "(2*(3+4))", "a number before a group"},
        {"(1+2)(3+4)", "((1+2)*(3+4))", "two groups side by side"},
        {"2" TIMES "(3+4)^2", "(2" TIMES "((3+4)^2))", "a group under a power"},
        {"sin 2^2", "sin((2^2))", "a function takes the power as its argument"},
        {"sin 30+1", "(sin(30)+1)", "a function binds before addition"},
        {"sin sin 30", "sin(sin(30))", "functions nest to the right"},
        {"2^sin 30", "(2^sin(30))", "a function as an exponent"},
        {"2 sin 30^2", "(2*sin((30^2)))", "implicit product, function and power"},
        {"-3!", "(-(3!))", "the factorial before the sign"},
        {"3!" SQUARE, "((3!)" SQUARE ")", "postfix operators apply left to right"},
        {"A^2!", "(A^(2!))", "a postfix operator binds its exponent"},
        {"(2+3)!", "((2+3)!)", "a postfix operator after a group"},
        {"max(1+2,3)" TIMES "2", "(max((1+2),3)" TIMES "2)", "two arguments, then a product"},
        {"max(-1,+2)", "max((-1),(+2))", "signs at the start of arguments"},
        {"hrs(1,2,3)", "hrs(1,2,3)", "three arguments"},
        {"-(2+3)", "(-(2+3))", "a signed group"},
        {"(sin(30))^2", "(sin(30)^2)", "a call in parentheses may be raised"},
        {"sin 30" DEG "+1", "(sin(30" DEG ")+1)", "an angle constant as an argument"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Expression_Line line;
        // A throw here ends the whole test, not only this row, because ASSERT returns from the
        // test body.
        ASSERT_NO_THROW(Compile(line, r.input)) << r.input;
        const Expression& e = line.expression;
        int reached = 0;
        // The walk starts at the root, the end marker at index count + 1.
        EXPECT_EQ(Tree(e, e.count + 1, reached), r.tree);
        int operands_and_operators = 0;
        // The end marker is included. For "max(1+2,3)×2" the eleven tokens less "(", "," and ")"
        // leave 8: end, ×, max, +, 1, 2, 3 and 2.
        for (int i = 1; i <= e.count + 1; ++i) operands_and_operators += !Is_Punctuation(e.tokens[i].symbol);
        EXPECT_EQ(reached, operands_and_operators) << "every token but punctuation hangs in the tree once";
        // The root has no parent; 0 stands for no token.
        EXPECT_EQ(e.tokens[e.count + 1].parent, 0);
    }
}

TEST_F(ParserTest, AcceptedLines) {
    const char* const rows[] = {
        "-3", "2" TIMES "(-3)", "sin 30", "sin 30^2", "3!!", "A(2)", "2" DEG "+1", "max(1,2)",
        "(2)(3)", "-(2)", "2" DOT "A", "(((1)))", "ang(1,2)+rad(3,4)",
    };
    for (const char* input : rows) {
        SCOPED_TRACE(input);
        Expression_Line line;
        // EXPECT rather than ASSERT, so the remaining rows are still tried after one fails.
        EXPECT_NO_THROW(Compile(line, input));
    }
}

// Each refused line: the message, the token at fault and the caret the line then shows (its text offset).
TEST_F(ParserTest, SyntaxErrorsNameTheTokenAtFault) {
    struct Row {
        const char* input;
        int code;
        int token;
        int caret;
        const char* why;
    };
    const Row rows[] = {
        {"2" TIMES "-3", 4, 3, 2, "a sign after a binary operator"},
        {"2^-3", 4, 3, 2, "a sign after a power"},
        {"--3", 4, 2, 1, "a second sign"},
        {"1+" TIMES "2", 4, 3, 2, "two operators in a row"},
        {"2+", 10, 3, 2, "a line ending in an operator"},
        {"sin", 10, 2, 3, "a function without its argument"},
        {"(", 10, 2, 1, "a line ending in a parenthesis"},
        {"max(1)", 12, 4, 5, "a two-argument function closed after one"},
        {"hrs(1,2)", 12, 6, 7, "a three-argument function closed after two"},
        {"max(1,2,3)", 13, 6, 7, "one comma too many"},
        {"1,2", 13, 2, 1, "a comma outside an argument list"},
        {"(1,2)", 13, 3, 2, "a comma in a plain group"},
        {"(1+2", 5, 5, 4, "an unclosed parenthesis"},
        {"((1)", 5, 5, 4, "one of two left open"},
        {"1+2)", 18, 4, 3, "a parenthesis with none open"},
        {")", 4, 1, 0, "a parenthesis cannot start a line"},
        {"()", 4, 2, 1, "an empty group"},
        {"(,1)", 4, 2, 1, "a comma after a parenthesis"},
        {"max(1,)", 4, 5, 6, "a missing argument"},
        {"sin(30)^2", 4, 5, 7, "no power after a call"},
        {"sin(30)!", 4, 5, 7, "no postfix operator after a call"},
        {"-(2)^2", 4, 5, 4, "no power after a signed group"},
        {"ang(1,2)(3)", 4, 7, 8, "no implicit product after a call"},
        {"sin(30)A", 4, 5, 7, "no name after a call"},
        {"max 1,2", 4, 2, 4, "several arguments need parentheses"},
        {"(2)3", 4, 4, 3, "a number after a parenthesis"},
        {"A2", 4, 2, 2, "a number after a name"},
        {"2 3", 4, 2, 2, "a number after a number"},
        {"2" DOT "3", 4, 3, 2, "a number after a typed dot"},
        {"2" DEG "3", 4, 2, 3, "a number after an angle constant"},
        {"30" DEG "A", 4, 2, 4, "a name after an angle constant"},
        {"2" DEG "!", 4, 2, 2, "a postfix operator after an angle constant"},
        {"2" DEG "(1)", 4, 2, 2, "a parenthesis after an angle constant"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Expression_Line line;
        try {
            Compile(line, r.input);
            // Reached only when nothing was thrown; an exception other than Syntax_Error escapes
            // the catch and gtest reports the test failed.
            ADD_FAILURE() << "accepted";
        } catch (const Syntax_Error& e) {
            EXPECT_EQ(e.code(), r.code);
            EXPECT_EQ(e.token_index(), r.token);
            // The caret is the text offset of the token at fault: for "sin" that is token 2, the
            // end marker, whose offset Compile set to the display length 3.
            EXPECT_EQ(line.expression.tokens[e.token_index()].text_offset, r.caret);
        }
    }
}

TEST_F(ParserTest, AnEmptyLineIsNotASyntaxError) {
    for (const char* input : {"", "   "}) {
        SCOPED_TRACE(input);
        Expression_Line line;
        try {
            Compile(line, input);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            // An empty or all-blank line is refused with its own message rather than accepted.
            EXPECT_EQ(e.code(), Msg_Empty_Expression_Line);
            // The empty-line error is an Error but not a Syntax_Error, so a handler catching
            // Syntax_Error alone does not take it.
            EXPECT_EQ(dynamic_cast<const Syntax_Error*>(&e), nullptr);
        }
    }
}

TEST_F(ParserTest, SignsBecomeUnaryOnlyWhereAnOperandStarts) {
    Expression_Line line;
    // The same minus gets code 7 at the line's start, after "(" and after ",", where an operand
    // starts, and 11 after the operand 1.
    Compile(line, "-1-(+2)" TIMES "0+max(-4,-5)");
    std::vector<int> codes;
    // Only tokens 1 to count; the end marker is left out.
    for (int i = 1; i <= line.expression.count; ++i) codes.push_back(line.expression.tokens[i].symbol);
    //                                 -  1  -   (   +  2  )   ×   0  +   max (   -  4  ,   -  5  )
    const std::vector<int> expected = {7, 1, 11, 15, 6, 1, 16, 12, 1, 10, 86, 15, 7, 1, 17, 7, 1, 16};
    EXPECT_EQ(codes, expected);
}

TEST_F(ParserTest, PrecedenceGrowsFiveWithEachParenthesis) {
    Expression_Line line;
    Compile(line, "1+(2" TIMES "(3^4))");
    const Expression& e = line.expression;
    // 1 + ( 2 × ( 3 ^ 4 ) )
    const int precedence[] = {0, 1, 0, 0, 7, 0, 0, 13, 0, 0, 0};
    // Eleven tokens: five operands and operators and six parentheses.
    ASSERT_EQ(e.count, 11);
    // Each parenthesis adds 5: "+" at depth 0 is 1, "×" at depth 1 is 2 + 5 = 7 and "^" at depth 2
    // is 3 + 10 = 13; operands and parentheses stay 0.
    for (int i = 1; i <= e.count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e.tokens[i].precedence, precedence[i - 1]);
    }
    // The end marker closes every level and carries precedence 0.
    EXPECT_EQ(e.tokens[e.count + 1].precedence, 0);
}

TEST_F(ParserTest, NamesUsedHoldsEveryNameOnce) {
    struct Row {
        const char* input;
        std::vector<int> names;
    };
    const Row rows[] = {
        {"A+B" TIMES "t", {143, 144, 145}},
        {"2" PI "A+A", {141, 144}},
        {"?+1", {140}},
        {"2 sin 30", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.input);
        Expression_Line line;
        // With Sym_Z set beforehand, "2 sin 30" must still yield no names, so compiling empties
        // the set before filling it.
        line.expression.names_used.include(Sym_Z);  // left over from an earlier parse
        Compile(line, r.input);
        std::vector<int> names;
        // Scanning codes upward lists each name once in code order, so "A+A" contributes a single
        // entry.
        for (unsigned c = 0; c < Symbol_Count; ++c)
            if (line.expression.names_used.has(c)) names.push_back(static_cast<int>(c));
        EXPECT_EQ(names, r.names);
    }
}

// A line compiled again keeps its old tokens past the new end; the end marker's slot must not keep
// the precedence of the power that stood there.
TEST_F(ParserTest, AStaleEndMarkerSlotIsRemade) {
    Expression_Line line;
    // "1^2^3" fills tokens 1 to 5 with its end marker at 6; slot 4 holds the second power.
    Compile(line, "1^2^3");
    // Display and stage are reset as for freshly typed input while the token array keeps the old
    // parse.
    line.display.clear();
    line.stage = Stage_Input;
    // "1+2" puts its end marker at index 4, over the old power.
    Compile(line, "1+2");
    int reached = 0;
    EXPECT_EQ(Tree(line.expression, 4, reached), "(1+2)");
    EXPECT_EQ(line.expression.tokens[4].precedence, 0);
}

TEST_F(ParserTest, CompilingALineAllocatesNothing) {
    Expression_Line line;
    line.input.assign("2 sin 30" DEG "+(max(1.5,A))^2-12" DEG "30'15\"/0.25+3!" SQUARE "-(X)(Y)");
    // Counted after the input is assigned, so only tokenising, checking and parsing are measured.
    const long before = Allocation_Count();
    Tokenize(line, false);
    // The same end-marker step as Compile, done inline so nothing outside the engine's calls runs
    // between the two counts.
    line.expression.tokens[line.expression.count + 1].text_offset = static_cast<std::uint8_t>(line.display.size());
    Check(line.expression);
    Parse(line.expression);
    EXPECT_EQ(Allocation_Count() - before, 0);

    // The counter does see allocations: this failure builds its message on the heap.
    Expression_Line bad;
    bad.input.assign("1e999");
    const long before_failure = Allocation_Count();
    EXPECT_THROW(Tokenize(bad, false), Error);
    // The failing tokenise must raise the count, which shows that the zero above is not from a
    // counter that never moves.
    EXPECT_GT(Allocation_Count() - before_failure, 0);
}

}  // namespace
}  // namespace tallix
