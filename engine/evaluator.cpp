// Evaluation of an operator tree. Faults are mapped here: an Error passes unchanged, an argument
// outside a function's domain becomes code 15 and an arithmetic failure (floating-point invalid
// operation, division by zero, overflow) code 1, both naming the token's symbol. Anything else, such
// as running out of memory, is no fault of the expression and passes unchanged.
#include "engine/evaluator.h"

#include <cmath>

#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "engine/row_functions.h"
#include "mathlib/elementary.h"
#include "mathlib/fp_faults.h"
#include "mathlib/gamma.h"
#include "numbers/result_format.h"

namespace tallix {

namespace {

constexpr Real Max_Result = 1e999L;   // final values must stay below this magnitude
constexpr Real Flush_Limit = 1e-999L; // final values at most this small become 0

// A well-formed tree is walked in fewer moves than this; a corrupt one (loaded from a damaged image)
// must not spin.
constexpr int Max_Walk_Steps = 8 * Token_Slots;

// The value of one token from its operands: L, R, S, U are child slots 1 to 4.
Real Compute(Symbol_Code code, Real l, Real r, Real s, Real u, bool degrees) {
    switch (code) {
        case Sym_Unary_Plus: return r;
        case Sym_Unary_Minus: return -r;
        case Sym_Implicit_Mul:
        case Sym_Multiply: return l * r;
        case Sym_End: return l;
        case Sym_Add: return l + r;
        case Sym_Subtract: return l - r;
        case Sym_Divide: return l / r;
        case Sym_Power: return Power(l, r);
        case Sym_Square: return l * l;
        case Sym_Cube: return l * l * l;
        case Sym_Factorial: return fn::factorial(l);
        default: break;
    }
    const Row_Binding* row = Row_Binding_Of(code);
    if (row == nullptr) throw Token_Error(Msg_Arithmetic_Error, code);  // a row nothing computes
    return Apply_Row(*row, r, s, u, degrees);
}

// Loads the names the expression uses; numbers are ready, operators wait for the walk.
void Load_Names(Expression& e, const Line_Store& store) {
    for (int i = 1; i <= e.count; ++i) {
        Token& t = e.tokens[i];
        t.has_value = Is_Number(t.symbol);
        if (!Is_Name(t.symbol)) continue;
        if (!store.Is_Defined(t.symbol)) throw Token_Error(Msg_Undefined_Variable, t.symbol);
        t.value = store.Value(t.symbol);
        if (IsNonFinite(t.value)) throw Token_Error(Msg_Illegal_Value, t.symbol);
        t.has_value = true;
    }
    e.tokens[e.count + 1].has_value = false;
}

}  // namespace

Real Evaluate(Expression_Line& line, const Line_Store& store, Symbol_Code target) {
    const bool degrees = store.Degrees();
    Bring_To_Stage(line, Stage_Parsed, degrees);
    Expression& e = line.expression;
    Load_Names(e, store);
    line.caret = line.display.length;
    if (target >= Sym_T && target <= Sym_Z) line.target = target;

    auto& tokens = e.tokens;
    const int end = e.count + 1;
    int i = end;
    // Flags are sticky: cleared once here and tested after each token, so a raised flag belongs to the
    // token just computed.
    Clear_Fp_Faults();
    for (int steps = 0;; ++steps) {
        if (steps > Max_Walk_Steps || i < 0 || i > end) throw Error(Msg_Undefined_Error);
        Token& t = tokens[i];
        // A sound tree links only the tokens in use; a damaged one is followed no further.
        for (const std::uint8_t c : t.child)
            if (c > end) throw Error(Msg_Undefined_Error);
        const int arity = Symbol_Table(t.symbol).arity;
        if (!tokens[t.child[0]].has_value) { i = t.child[0]; continue; }
        if (!tokens[t.child[1]].has_value) { i = t.child[1]; continue; }
        if (arity >= 2 && !tokens[t.child[2]].has_value) { i = t.child[2]; continue; }
        if (arity == 3 && !tokens[t.child[3]].has_value) { i = t.child[3]; continue; }
        try {
            Real v = Compute(t.symbol, tokens[t.child[0]].value, tokens[t.child[1]].value, tokens[t.child[2]].value,
                             tokens[t.child[3]].value, degrees);
            Fp_Barrier(v);
            Check_Fp_Faults();
            t.value = v;
        } catch (const Error&) {
            throw;
        } catch (const Arg_Exception&) {
            throw Token_Error(Msg_Illegal_Argument, t.symbol);
        } catch (const Arithmetic_Failure&) {
            throw Token_Error(Msg_Arithmetic_Error, t.symbol);
        }
        t.has_value = true;
        if (t.parent == 0) break;
        i = t.parent;
    }

    Real result = tokens[end].value;
    if (!(std::fabs(result) < Max_Result)) throw Error(Msg_Result_Out_Of_Range);
    if (std::fabs(result) <= Flush_Limit) result = 0;
    return result;
}

}  // namespace tallix
