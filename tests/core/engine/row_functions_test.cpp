// The binding of function rows to their routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "engine/row_functions.h"
#include "engine/symbols.h"

namespace tallix {
namespace {

TEST(RowFunctionsTest, EveryBoundRoutineTakesTheRowsArity) {
    Init_Symbol_Table();
    int bound = 0;
    for (unsigned c = Sym_First_Function; c <= Sym_Last_Function; ++c) {
        const auto code = static_cast<Symbol_Code>(c);
        if (Row_Function(code) == nullptr) continue;
        ++bound;
        EXPECT_EQ(Row_Function_Arity(code), Symbol_Table(code).arity) << Symbol_Table(code).name.view();
    }
    EXPECT_GT(bound, 0);
}

TEST(RowFunctionsTest, EnabledRowsAreComputable) {
    Init_Symbol_Table();
    const Symbol_Set& enabled = EnabledSymbols();
    const Symbol_Code inline_rows[] = {21, 22, 24, 25, 26, 28, 29, 30, 31, 36, 46, 47};
    for (unsigned c = Sym_First_Function; c <= Sym_Last_Function; ++c) {
        const auto code = static_cast<Symbol_Code>(c);
        if (!enabled.has(code)) continue;
        const bool computed_inline = std::find(std::begin(inline_rows), std::end(inline_rows), code) != std::end(inline_rows);
        EXPECT_TRUE(computed_inline || Row_Function(code) != nullptr) << Symbol_Table(code).name.view();
    }
}

TEST(RowFunctionsTest, ExtendedSetAddsTheImplementedRowsOnly) {
    const Symbol_Set extended = Extended_Symbols();
    const Symbol_Code added[] = {27, 38, 45, 50, 51, 52, 58, 87, 94, 95, 96, 120, 139};
    for (Symbol_Code c : added) EXPECT_TRUE(extended.has(c)) << int{c};
    const Symbol_Code left_out[] = {59, 67, 70, 71, 82, 148, 167, 194};  // reserved, user functions, names
    for (Symbol_Code c : left_out) EXPECT_FALSE(extended.has(c)) << int{c};
    for (unsigned c = 0; c < Symbol_Count; ++c) {
        if (EnabledSymbols().has(c)) {
            EXPECT_TRUE(extended.has(c)) << c;
        }
    }
}

}  // namespace
}  // namespace tallix
