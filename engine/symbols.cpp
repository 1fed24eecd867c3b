// The symbol table rows, name matching and the enabled set.
#include "engine/symbols.h"

#include <array>
#include <cstddef>

#include "engine/symbol_rows.h"

namespace tallix {

namespace {

constexpr bool Rows_Consistent() {
    for (std::size_t c = 0; c < Symbol_Count; ++c) {
        const Symbol_Row& r = Symbol_Rows[c];
        const bool function = c >= Sym_First_Function && c <= Sym_Last_Function;
        const bool user_slot = c >= Sym_First_User_Function && c <= Sym_Last_User_Function;
        if (function != (r.cls == Class_Power && c >= Sym_First_Function)) return false;
        if (user_slot != (function && r.arity == 0)) return false;
        if (user_slot && !r.name.empty()) return false;
        if (function && !user_slot && (r.arity < 1 || r.arity > 3)) return false;
        if (c >= Sym_Infinity && r.cls != Class_Operand) return false;
    }
    return Symbol_Rows[Sym_A].name == "A" && Symbol_Rows[Sym_Z].name == "Z" && Symbol_Rows[Sym_T].name == "t"
           && Symbol_Rows[Sym_First_Function].name == "sqr" && Symbol_Rows[Sym_Last_Function].name == "iastu"
           && Symbol_Rows[Sym_Infinity].name == "?" && Symbol_Rows[Sym_Last_Parameter].name == "v9";
}
static_assert(Rows_Consistent(), "symbol rows out of place");

constexpr Symbol_Set Make_Enabled() {
    Symbol_Set s;
    auto range = [&s](unsigned lo, unsigned hi) {
        for (unsigned c = lo; c <= hi; ++c) s.include(c);
    };
    range(0, 26);
    range(28, 37);
    range(46, 49);
    range(83, 86);
    range(88, 93);
    range(140, 147);  // ?, pi, e, t, A, B, C, D
    range(157, 159);  // P, Q, R
    range(164, 166);  // X, Y, Z
    range(193, 193);
    return s;
}
constexpr Symbol_Set Enabled = Make_Enabled();

constexpr Symbol_Set Every_Symbol() {
    Symbol_Set s;
    for (unsigned c = 0; c < Symbol_Count; ++c) s.include(c);
    return s;
}

// The names of the rows in a set, empty for the others; views, so that reading a name, which every
// token does, is one load.
using Name_Views = std::array<std::string_view, Symbol_Count>;

constexpr Name_Views Names_Of(const Symbol_Set& set) {
    Name_Views names{};
    for (unsigned c = 0; c < Symbol_Count; ++c)
        if (set.has(c)) names[c] = Symbol_Rows[c].name.view();
    return names;
}

// Rows that can match, bucketed by first name byte in code order, so a match tries only candidates
// and the first of equal length found is the lower code.
struct Match_Index {
    std::array<std::uint8_t, 257> start{};
    std::array<Symbol_Code, Symbol_Count> codes{};
};

constexpr Match_Index Make_Index(const Name_Views& names) {
    Match_Index index;
    std::array<unsigned, 256> counts{};
    for (std::size_t c = Sym_Implicit_Mul; c < Symbol_Count; ++c)
        if (!names[c].empty()) ++counts[static_cast<std::uint8_t>(names[c][0])];
    unsigned at = 0;
    for (unsigned b = 0; b < 256; ++b) {
        index.start[b] = static_cast<std::uint8_t>(at);
        at += counts[b];
    }
    index.start[256] = static_cast<std::uint8_t>(at);
    std::array<unsigned, 256> fill{};
    for (unsigned b = 0; b < 256; ++b) fill[b] = index.start[b];
    for (std::size_t c = Sym_Implicit_Mul; c < Symbol_Count; ++c)
        if (!names[c].empty()) index.codes[fill[static_cast<std::uint8_t>(names[c][0])]++] = static_cast<Symbol_Code>(c);
    return index;
}
constexpr Match_Index Index = Make_Index(Names_Of(Every_Symbol()));

constexpr unsigned Named_Rows() {
    unsigned n = 0;
    for (std::size_t c = Sym_Implicit_Mul; c < Symbol_Count; ++c) n += !Symbol_Rows[c].name.empty();
    return n;
}

// Every bucket holds exactly the named rows of its first byte, in ascending code order.
constexpr bool Index_Sound() {
    for (unsigned b = 0; b < 256; ++b) {
        if (Index.start[b] > Index.start[b + 1]) return false;
        for (unsigned i = Index.start[b]; i < Index.start[b + 1]; ++i) {
            const Symbol_Code c = Index.codes[i];
            if (static_cast<std::uint8_t>(Symbol_Rows[c].name[0]) != b) return false;
            if (i > Index.start[b] && Index.codes[i - 1] >= c) return false;
        }
    }
    return true;
}
static_assert(Named_Rows() <= 255, "bucket starts are single bytes");
static_assert(Index.start[256] == Named_Rows(), "every named row is in the index once");
static_assert(Index_Sound(), "the match index is out of order");

// The one piece of the table that changes (Restrict_Symbols): the names that can match, and their
// index, so that a match never tries a row it cannot take.
constinit Name_Views Current_Names = Names_Of(Every_Symbol());
constinit Match_Index Current_Index = Index;

void Make_Matchable(const Symbol_Set& set) {
    Current_Names = Names_Of(set);
    Current_Index = Make_Index(Current_Names);
}

std::string_view Current_Name(Symbol_Code code) { return Current_Names[code]; }

// Names are at most eight bytes: comparing them in line costs less than a call to memcmp.
constexpr bool Begins_With(std::string_view input, std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i)
        if (input[i] != name[i]) return false;
    return true;
}

bool Is_Lower_Letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFE); }

}  // namespace

const Symbol_Set& EnabledSymbols() { return Enabled; }

const Symbol_Row& Symbol_Table(Symbol_Code code) { return Symbol_Rows[code < Symbol_Count ? code : 0]; }

void Init_Symbol_Table() { Make_Matchable(Every_Symbol()); }

void Restrict_Symbols(const Symbol_Set& set) { Make_Matchable(set); }

Symbol_Code Match_Symbol(std::string_view input, std::size_t& matched) {
    matched = 0;
    if (input.empty()) return 0;
    const auto first = static_cast<std::uint8_t>(input[0]);
    Symbol_Code best = 0;
    for (unsigned i = Current_Index.start[first]; i < Current_Index.start[first + 1u]; ++i) {
        const std::string_view name = Current_Names[Current_Index.codes[i]];
        if (name.size() > matched && name.size() <= input.size() && Begins_With(input, name)) {
            best = Current_Index.codes[i];
            matched = name.size();
        }
    }
    if (best != 0) return best;
    if (Is_Lower_Letter(first)) {
        for (unsigned c = Sym_A; c <= Sym_Z; ++c) {
            const std::string_view name = Current_Name(static_cast<Symbol_Code>(c));
            if (!name.empty() && static_cast<unsigned>(static_cast<std::uint8_t>(name[0])) + 32 == first) {
                matched = 1;
                return static_cast<Symbol_Code>(c);
            }
        }
    }
    return 0;
}

Symbol_Code Find_Symbol(std::string_view name) {
    for (std::size_t c = Sym_Implicit_Mul; c < Symbol_Count; ++c)
        if (Current_Name(static_cast<Symbol_Code>(c)) == name) return static_cast<Symbol_Code>(c);
    return 0;
}

std::string_view Symbol_Name(Symbol_Code code) {
    if (code == Sym_Hidden_T) code = Sym_T;
    return code < Symbol_Count ? Current_Name(code) : std::string_view{};
}

}  // namespace tallix
