// The checker and parser: neighbouring tokens are checked, then linked into an operator tree in place.
#include "engine/parser.h"

#include <array>
#include <cstdint>

#include "engine/exceptions.h"
#include "engine/messages.h"
#include "engine/symbol_rows.h"
#include "engine/symbols.h"

namespace tallix {

namespace {

constexpr bool In(unsigned c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

// A binary operator or the end marker.
constexpr bool Binary_Or_End(unsigned c) { return In(c, Sym_Implicit_Mul, Sym_Power); }

// ")", ",", or a postfix operator.
constexpr bool Closing_Or_Postfix(unsigned c) { return In(c, Sym_Close, Sym_Factorial); }

// The row of a code, row 0 beyond the table, as Symbol_Table reads it.
constexpr const Symbol_Row& Row(unsigned c) { return Symbol_Rows[c < Symbol_Count ? c : 0]; }

// Whether next may follow current. A "+" or "-" at the start, after "(" or after "," becomes a
// unary sign (Check does that). closed_call: current is a ")" that closed an argument list or a
// signed group.
constexpr bool Allowed(unsigned c, unsigned n, bool closed_call) {
    if (c == Sym_Start || c == Sym_Open || c == Sym_Comma) {
        if (n == Sym_Add || n == Sym_Subtract) return true;
        return !Binary_Or_End(n) && !Closing_Or_Postfix(n);
    }
    if (c == Sym_Close) {
        if (Is_Number(n)) return false;
        // f(x) and -(x) are complete operands: no power, postfix or implicit multiplication may follow.
        if (closed_call) return !Is_Name(n) && Row(n).cls != Class_Power && n != Sym_Open;
        return true;
    }
    if (c == Sym_Number || In(c, Sym_Square, Sym_Factorial) || Is_Name(c)) return !Is_Number(n);
    if (In(c, Sym_Degrees, Sym_Angle)) return Binary_Or_End(n) || n == Sym_Close || n == Sym_Comma;
    if (Binary_Or_End(c)) {  // the end marker itself never stands as current
        if (c == Sym_Implicit_Mul && Is_Number(n)) return false;
        return !Binary_Or_End(n) && !Closing_Or_Postfix(n);
    }
    const unsigned arity = Row(c).arity;
    if (c == Sym_Unary_Plus || c == Sym_Unary_Minus || (Is_Function(c) && arity <= 1))
        return !Binary_Or_End(n) && !Closing_Or_Postfix(n);
    if (Is_Function(c)) return n == Sym_Open;  // several arguments need their parentheses
    return true;
}

// The rules above as a table: codes that follow the same rule share a column of allowed successors.
enum Follow_Rule : std::uint8_t {
    Follow_Opening,       // start, "(", ","
    Follow_Close,         // ")" of a plain group
    Follow_Closed_Call,   // ")" of an argument list or a signed group: Follow_Close + 1
    Follow_Operand,       // number, postfix operator, name
    Follow_Angle,
    Follow_Implicit_Mul,
    Follow_Binary,        // other binary operators and the end marker
    Follow_Prefix,        // unary sign, one-argument function
    Follow_Call,          // function of several arguments
    Follow_Anything,
    Follow_Rule_Count
};

constexpr Follow_Rule Rule_Of(unsigned c) {
    if (c == Sym_Start || c == Sym_Open || c == Sym_Comma) return Follow_Opening;
    if (c == Sym_Close) return Follow_Close;
    if (c == Sym_Number || In(c, Sym_Square, Sym_Factorial) || Is_Name(c)) return Follow_Operand;
    if (In(c, Sym_Degrees, Sym_Angle)) return Follow_Angle;
    if (c == Sym_Implicit_Mul) return Follow_Implicit_Mul;
    if (Binary_Or_End(c)) return Follow_Binary;
    const unsigned arity = Row(c).arity;
    if (c == Sym_Unary_Plus || c == Sym_Unary_Minus || (Is_Function(c) && arity <= 1)) return Follow_Prefix;
    if (Is_Function(c)) return Follow_Call;
    return Follow_Anything;
}

// A code standing for each rule, to fill its column from Allowed.
constexpr unsigned Example_Of(Follow_Rule rule) {
    for (unsigned c = 0; c < 256; ++c)
        if (Rule_Of(c) == rule || (rule == Follow_Closed_Call && c == Sym_Close)) return c;
    return 0;
}

struct Follow_Table {
    std::array<Follow_Rule, 256> rule{};
    std::array<std::array<bool, 256>, Follow_Rule_Count> allowed{};
};

constexpr Follow_Table Make_Follow_Table() {
    Follow_Table t;
    for (unsigned c = 0; c < 256; ++c) t.rule[c] = Rule_Of(c);
    for (unsigned r = 0; r < Follow_Rule_Count; ++r) {
        const auto rule = static_cast<Follow_Rule>(r);
        for (unsigned n = 0; n < 256; ++n) t.allowed[r][n] = Allowed(Example_Of(rule), n, rule == Follow_Closed_Call);
    }
    return t;
}
constexpr Follow_Table Follows = Make_Follow_Table();

constexpr bool Follow_Table_Agrees() {
    for (unsigned c = 0; c < Symbol_Count; ++c) {
        for (unsigned n = 0; n < Symbol_Count; ++n) {
            for (const bool closed : {false, true}) {
                const unsigned r = Follows.rule[c] + (c == Sym_Close && closed ? 1u : 0u);
                if (Follows.allowed[r][n] != Allowed(c, n, closed)) return false;
            }
        }
    }
    return true;
}
static_assert(Follow_Closed_Call == Follow_Close + 1);
static_assert(Follow_Table_Agrees(), "the follow table departs from its rules");

// What Parse links for each code: a name is a leaf; binary and postfix operators (and the end
// marker) take a left operand; signs, binary operators and functions a right one and their arguments.
struct Link_Row {
    bool name = false;
    bool left = false;
    bool right = false;
    std::uint8_t arity = 0;
};

constexpr std::array<Link_Row, 256> Make_Links() {
    std::array<Link_Row, 256> rows{};
    for (unsigned c = 0; c < 256; ++c) {
        rows[c].name = Is_Name(c);
        rows[c].left = !Is_Name(c) && (Binary_Or_End(c) || In(c, Sym_Square, Sym_Factorial));
        rows[c].right = !Is_Name(c) && (c == Sym_Unary_Plus || c == Sym_Unary_Minus || (Binary_Or_End(c) && c != Sym_End) || Is_Function(c));
        rows[c].arity = Row(c).arity;
    }
    return rows;
}
constexpr std::array<Link_Row, 256> Links = Make_Links();

// The end marker, fresh except for its text offset, which the line sets to the display length.
void Make_End_Marker(Token& t) {
    const std::uint8_t offset = t.text_offset;
    t = Token{};
    t.symbol = Sym_End;
    t.text_offset = offset;
}

// Makes token k operand s of token i, unless k is punctuation or already hangs under an operator that
// binds at least as tightly. Equal precedences tie right-associatively in the power class and
// left-associatively otherwise. On success i takes k's place under k's parent.
bool Link(Expression& e, int i, int k, int slot) {
    Token& ti = e.tokens[i];
    Token& tk = e.tokens[k];
    if (In(tk.symbol, Sym_Open, Sym_Comma)) return false;
    const int q = tk.parent;
    if (q != 0) {
        const unsigned pi = ti.precedence;
        const unsigned pq = e.tokens[q].precedence;
        const bool wins = pi > pq || (pi == pq && (pi % 5 == Class_Power ? i > k : i < k));
        if (!wins) return false;
        Token& tq = e.tokens[q];
        for (std::uint8_t& child : tq.child) {
            if (child == k) {
                child = static_cast<std::uint8_t>(i);
                break;
            }
        }
        ti.parent = static_cast<std::uint8_t>(q);
    }
    tk.parent = static_cast<std::uint8_t>(i);
    ti.child[slot] = static_cast<std::uint8_t>(k);
    return true;
}

// Links operand slot of token i to the first token from 'from' (stepping by step) that accepts it.
// The checked neighbour rules make the search end on a token; the bounds only guard the array.
void Link_First(Expression& e, int i, int from, int step, int slot) {
    for (int k = from; k >= 1 && k <= e.count; k += step)
        if (Link(e, i, k, slot)) return;
}

}  // namespace

// Walks the tokens once: parentheses and commas, precedence = class + 5 x depth, unary signs, and
// each neighbouring pair against the adjacency rules.
void Check(Expression& e) {
    if (e.count == 0) Raise(Msg_Empty_Expression_Line);
    const int end = e.count + 1;
    Make_End_Marker(e.tokens[end]);

    // Per open-parenthesis depth: commas still expected, and whether it holds arguments or a signed group.
    std::uint8_t commas[Token_Slots + 1] = {};
    bool call[Token_Slots + 1] = {};
    int depth = 0;

    for (int j = 0; j <= e.count; ++j) {
        Token& t = e.tokens[j];
        switch (t.symbol) {
        case Sym_Open: {
            const Symbol_Code p = e.tokens[j - 1].symbol;
            ++depth;
            call[depth] = p == Sym_Unary_Plus || p == Sym_Unary_Minus || Is_Function(p);
            const unsigned arity = Symbol_Table(p).arity;
            commas[depth] = arity == 2 ? 1 : arity == 3 ? 2 : 0;
            break;
        }
        case Sym_Comma:
            if (commas[depth] == 0) Raise_Syntax(Msg_Unexpected_Comma, static_cast<std::uint16_t>(j));
            --commas[depth];
            break;
        case Sym_Close:
            if (commas[depth] > 0) Raise_Syntax(Msg_Too_Few_Arguments, static_cast<std::uint16_t>(j));
            if (depth == 0) Raise_Syntax(Msg_Unexpected_Parenthesis, static_cast<std::uint16_t>(j));
            --depth;
            break;
        default:
            if (t.precedence > 0) t.precedence = static_cast<std::uint8_t>(t.precedence % 5 + 5 * depth);
            break;
        }
        Symbol_Code& next = e.tokens[j + 1].symbol;
        const unsigned rule = Follows.rule[t.symbol];
        if (rule == Follow_Opening) {
            if (next == Sym_Add) next = Sym_Unary_Plus;
            else if (next == Sym_Subtract) next = Sym_Unary_Minus;
        }
        if (!Follows.allowed[rule + (rule == Follow_Close && call[depth + 1] ? 1u : 0u)][next]) {
            const Message_Code code = j + 1 == end ? Msg_Incomplete_Expression : Msg_Illegal_Sequence;
            Raise_Syntax(code, static_cast<std::uint16_t>(j + 1));
        }
    }
    if (depth > 0) Raise_Syntax(Msg_Missing_Parenthesis, static_cast<std::uint16_t>(end));
}

// Links right to left: each operator takes its left operand, then its right operand or arguments,
// displacing a lower-precedence parent. The end marker ends up as the root.
void Parse(Expression& e) {
    const int end = e.count + 1;
    Make_End_Marker(e.tokens[end]);
    e.names_used.clear();
    for (int i = 1; i < end; ++i) {
        e.tokens[i].parent = 0;
        for (std::uint8_t& child : e.tokens[i].child) child = 0;
    }

    for (int i = end; i >= 1; --i) {
        const Symbol_Code c = e.tokens[i].symbol;
        const Link_Row links = Links[c];
        if (links.name) {
            e.names_used.include(c);
            continue;
        }
        if (links.left) Link_First(e, i, i - 1, -1, 0);
        if (links.right) {
            Token& t = e.tokens[i];
            Link_First(e, i, i + 1, +1, 1);
            if (links.arity >= 2) Link_First(e, i, t.child[1] + 1, +1, 2);
            if (links.arity == 3) Link_First(e, i, t.child[2] + 1, +1, 3);
        }
    }
}

}  // namespace tallix
