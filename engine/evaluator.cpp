// Evaluation of an operator tree. Faults are mapped here: an Error passes unchanged, an argument
// outside a function's domain becomes code 15 and an arithmetic failure (floating-point invalid
// operation, division by zero, overflow) code 1, both naming the token's symbol. Anything else, such
// as running out of memory, is no fault of the expression and passes unchanged.
#include "engine/evaluator.h"

#include <array>
#include <cmath>

#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "engine/row_functions.h"
#include "engine/symbol_rows.h"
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

// The operators computed here, in line: arithmetic that cannot throw, whose only trace of a fault is
// the sticky status flags. Every other token calls out (Power and factorial included), and may throw.
constexpr bool Is_Inline(Symbol_Code code) {
    switch (code) {
        case Sym_Unary_Plus: case Sym_Unary_Minus: case Sym_Implicit_Mul: case Sym_Multiply: case Sym_End:
        case Sym_Add: case Sym_Subtract: case Sym_Divide: case Sym_Square: case Sym_Cube:
            return true;
        default:
            return false;
    }
}

// What the walk needs of each code, read with one load per step.
struct Walk_Row {
    std::uint8_t arity = 0;
    bool inline_op = false;
};

constexpr std::array<Walk_Row, 256> Make_Walk_Rows() {
    std::array<Walk_Row, 256> rows{};
    for (unsigned c = 0; c < Symbol_Count; ++c)
        rows[c] = {Symbol_Rows[c].arity, Is_Inline(static_cast<Symbol_Code>(c))};
    return rows;
}
constexpr std::array<Walk_Row, 256> Walk_Rows = Make_Walk_Rows();

// An inline operator raised a fault flag before the token being computed.
struct Earlier_Fault {};

// Walks the tree from the end marker, computing each token once its operands have values, and gives
// the end marker's value. Reading the status flags costs more than the arithmetic, so inline operators
// are not tested one by one: the flags are tested before and after each call out and at the end.
// When that finds a fault of an inline operator, the walk runs again testing after every inline
// operator, so the first one at fault is named as if each had been tested; the calls out already made
// are not made again (a random function draws once, a memo is not touched), and their subtrees, which
// raised nothing, are not walked again.
class Walker {
public:
    Walker(Expression& e, bool degrees) : e_(e), degrees_(degrees) {}

    Real Run() {
        // Flags a fault left set outside the walk are cleared; reading them costs less than clearing
        // them, which a line rarely needs.
        try {
            Check_Fp_Faults();
        } catch (const Arithmetic_Failure&) {
        }
        try {
            Walk(false);
            Check_Fp_Faults();
            return e_.tokens[e_.count + 1].value;
        } catch (const Earlier_Fault&) {
        } catch (const Arithmetic_Failure&) {
        }
        // An inline operator raised a fault: find it.
        Clear_Fp_Faults();
        for (int i = 1; i <= e_.count; ++i) e_.tokens[i].has_value = Is_Number(e_.tokens[i].symbol) || Is_Name(e_.tokens[i].symbol);
        e_.tokens[e_.count + 1].has_value = false;
        Walk(true);
        return e_.tokens[e_.count + 1].value;
    }

private:
    void Walk(bool each_token) {
        auto& tokens = e_.tokens;
        const int end = e_.count + 1;
        int i = end;
        for (int steps = 0;; ++steps) {
            if (steps > Max_Walk_Steps || i < 0 || i > end) Raise(Msg_Undefined_Error);
            Token& t = tokens[i];
            // A sound tree links only the tokens in use; a damaged one is followed no further.
            for (const std::uint8_t c : t.child)
                if (c > end) Raise(Msg_Undefined_Error);
            const Walk_Row row = Walk_Rows[t.symbol];
            const bool inline_op = row.inline_op;
            if (!(each_token && called_[i])) {
                const int arity = row.arity;
                if (!tokens[t.child[0]].has_value) { i = t.child[0]; continue; }
                if (!tokens[t.child[1]].has_value) { i = t.child[1]; continue; }
                if (arity >= 2 && !tokens[t.child[2]].has_value) { i = t.child[2]; continue; }
                if (arity == 3 && !tokens[t.child[3]].has_value) { i = t.child[3]; continue; }
                if (!inline_op && !each_token) {
                    try {
                        Check_Fp_Faults();
                    } catch (const Arithmetic_Failure&) {
                        throw Earlier_Fault{};
                    }
                }
                try {
                    Real v = Compute(t.symbol, tokens[t.child[0]].value, tokens[t.child[1]].value, tokens[t.child[2]].value,
                                     tokens[t.child[3]].value, degrees_);
                    Fp_Barrier(v);
                    if (!inline_op || each_token) Check_Fp_Faults();
                    t.value = v;
                } catch (const Error&) {
                    throw;
                } catch (const Arg_Exception&) {
                    throw Token_Error(Msg_Illegal_Argument, t.symbol);
                } catch (const Arithmetic_Failure&) {
                    throw Token_Error(Msg_Arithmetic_Error, t.symbol);
                }
                if (!inline_op) called_[i] = true;
            }
            t.has_value = true;
            if (t.parent == 0) break;
            i = t.parent;
        }
    }

    Expression& e_;
    bool degrees_;
    bool called_[Token_Slots] = {};  // tokens that called out in the first walk
};

}  // namespace

Real Evaluate(Expression_Line& line, const Line_Store& store, Symbol_Code target, Display_Text display) {
    const bool degrees = store.Degrees();
    Bring_To_Stage(line, Stage_Parsed, degrees, display);
    Expression& e = line.expression;
    const bool built = display == Display_Text::Built || !line.display.empty();
    try {
        Load_Names(e, store);
        if (built) line.caret = line.display.length;
        if (target >= Sym_T && target <= Sym_Z) line.target = target;

        Real result = Walker(e, degrees).Run();
        if (!(std::fabs(result) < Max_Result)) throw Error(Msg_Result_Out_Of_Range);
        if (std::fabs(result) <= Flush_Limit) result = 0;
        return result;
    } catch (...) {
        if (!built) Rebuild_Display(line, Stage_Parsed, degrees);
        throw;
    }
}

}  // namespace tallix
