// The message list, the failure classes and the "@" substitution.
#include <gtest/gtest.h>

#include <string>

#include "engine/exceptions.h"
#include "engine/messages.h"
#include "engine/symbols.h"

namespace tallix {
namespace {

TEST(MessagesTest, ListHoldsUndefinedErrorThenTheErrorTable) {
    // There are 88 messages, codes 0 to 87. Code 0 is "Undefined error", and codes 21 and 61 share
    // the same text.
    EXPECT_EQ(Messages().count(), 88);
    EXPECT_EQ(Message_Text(0), "Undefined error");
    EXPECT_EQ(Message_Text(1), "Arithmetic error in \"@\"");
    EXPECT_EQ(Message_Text(13), "Unexpected \",\"");
    EXPECT_EQ(Message_Text(48), "Error writing .QXF file");
    EXPECT_EQ(Message_Text(85), "Can't reach the accuracy requested");
    EXPECT_EQ(Message_Text(87), "Wrong table column assignment");
    EXPECT_EQ(Message_Text(21), "Singular matrix");
    EXPECT_EQ(Message_Text(61), "Singular matrix");
}

TEST(MessagesTest, UnregisteredCodeReadsAsCodeZero) {
    // A code at or past the count reads as code 0. Error stores the normalized code, so code()
    // then returns 0 rather than 200.
    EXPECT_EQ(Message_Text(88), "Undefined error");
    Error e(200);
    EXPECT_EQ(e.code(), 0);
    EXPECT_STREQ(e.what(), "Undefined error");
}

TEST(MessagesTest, RegisterStopsAt256Entries) {
    Message_List list;
    // A new list hands out indices 0 to 255 in order. The 257th registration returns 0, and the
    // count stays at 256.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(list.Register_Message("x"), i);
    EXPECT_EQ(list.Register_Message("one too many"), 0);
    EXPECT_EQ(list.count(), 256);
}

TEST(MessagesTest, RegisteredTextIsCutToFortyCharacters) {
    Message_List list;
    list.Register_Message(std::string(50, 'm'));
    // A 50-character text is stored as its first 40 characters.
    EXPECT_EQ(list.text(0).size(), 40u);
}

TEST(ExceptionsTest, ErrorKeepsTheAtSign) {
    Error e(Msg_Illegal_Argument);
    // Error has no symbol to put in, so the "@" in the text stays as it is.
    EXPECT_STREQ(e.what(), "Illegal argument in \"@\"");
}

TEST(ExceptionsTest, TokenErrorNamesItsSymbol) {
    // The symbol table must be set up before Token_Error can look up a symbol's name for "@".
    Init_Symbol_Table();
    struct Row {
        Message_Code code;
        Symbol_Code symbol;
        const char* message;
    };
    // Each "@" is replaced by the symbol's shown name; Sym_Hidden_T shows as "t". A message
    // without "@" passes through unchanged, while code() and symbol() keep what was given.
    const Row rows[] = {
        {Msg_Undefined_Variable, Sym_A, "Undefined variable \"A\""},
        {Msg_Arithmetic_Error, Sym_Divide, "Arithmetic error in \"/\""},
        {Msg_Arithmetic_Error, Sym_Implicit_Mul, "Arithmetic error in \"\xB7\""},
        {Msg_Undefined_Variable, Sym_Hidden_T, "Undefined variable \"t\""},
        {Msg_Result_Out_Of_Range, Sym_A, "Result out of range"},  // no "@": unchanged
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        Token_Error e(r.code, r.symbol);
        EXPECT_STREQ(e.what(), r.message);
        EXPECT_EQ(e.code(), r.code);
        EXPECT_EQ(e.symbol(), r.symbol);
    }
}

TEST(ExceptionsTest, OnlyTheFirstAtSignIsReplaced) {
    EXPECT_EQ(Replace_At_Sign("@ and @", "sin"), "sin and @");
    EXPECT_EQ(Replace_At_Sign("no sign", "sin"), "no sign");
    // 254 x's plus "long" would be 258 characters, but the result is capped at 255.
    EXPECT_EQ(Replace_At_Sign(std::string(254, 'x') + "@", "long").size(), 255u);
}

TEST(ExceptionsTest, ArgExceptionCarriesCode15TextUnreplaced) {
    // Arg_Exception takes its text unreplaced; it is the same text that ErrorKeepsTheAtSign gets
    // for Msg_Illegal_Argument.
    Arg_Exception e;
    EXPECT_STREQ(e.what(), "Illegal argument in \"@\"");
}

TEST(ExceptionsTest, SyntaxErrorCarriesItsTokenIndex) {
    try {
        // Syntax_Error is caught through Error yet keeps its token index. Its message has no "@"
        // to fill in.
        throw Syntax_Error(Msg_Illegal_Sequence, 3);
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Msg_Illegal_Sequence);
        EXPECT_EQ(dynamic_cast<const Syntax_Error&>(e).token_index(), 3);
        EXPECT_STREQ(e.what(), "Illegal sequence");
    }
}

}  // namespace
}  // namespace tallix
