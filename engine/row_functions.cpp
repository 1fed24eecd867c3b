// The table binding function rows to their routines.
#include "engine/row_functions.h"

#include <array>
#include <type_traits>

#include "mathlib/distributions.h"
#include "mathlib/elementary.h"
#include "mathlib/gamma.h"

namespace tallix {

namespace {

template <Real (*F)(Real)>
Real One(Real x, Real, Real) { return F(x); }
template <Real (*F)(Real, Real)>
Real Two(Real x, Real y, Real) { return F(x, y); }
template <Real (*F)(Real, Real, Real)>
Real Three(Real x, Real y, Real z) { return F(x, y, z); }

struct Binding {
    Symbol_Code code;
    std::uint8_t arity;
    Symbol_Function routine;
};

template <auto F>
constexpr Binding Bind(Symbol_Code code) {
    if constexpr (std::is_same_v<decltype(F), Real (*)(Real)>) return {code, 1, One<F>};
    else if constexpr (std::is_same_v<decltype(F), Real (*)(Real, Real)>) return {code, 2, Two<F>};
    else return {code, 3, Three<F>};
}

// code, routine. Rows computed inline (sqr, sq, cu, abs, int, rcp, fra, sgn, sin, cos, atan, ln, exp)
// and the reserved rows have none.
constexpr Binding Bindings[] = {
    Bind<fn::cur>(23),      Bind<fn::tan>(32),      Bind<fn::cot>(33),      Bind<fn::asin>(34),
    Bind<fn::acos>(35),     Bind<fn::acot>(37),     Bind<fn::sinh>(38),     Bind<fn::cosh>(39),
    Bind<fn::tanh>(40),     Bind<fn::coth>(41),     Bind<fn::asinh>(42),    Bind<fn::acosh>(43),
    Bind<fn::atanh>(44),    Bind<fn::acoth>(45),    Bind<fn::log>(48),      Bind<fn::ten>(49),
    Bind<fn::lgb>(50),      Bind<fn::two>(51),      Bind<fn::gam>(52),      Bind<fn::lgm>(53),
    Bind<fn::bet>(54),      Bind<fn::com>(55),      Bind<fn::ran>(56),      Bind<fn::rgau>(57),
    Bind<fn::rpoi>(58),     Bind<fn::ang>(83),      Bind<fn::rad>(84),      Bind<fn::min>(85),
    Bind<fn::max>(86),      Bind<fn::mxa>(87),      Bind<fn::avg>(88),      Bind<fn::gav>(89),
    Bind<fn::hav>(90),      Bind<fn::lb>(91),       Bind<fn::ft>(92),       Bind<fn::hrs>(93),
    Bind<fn::rou>(94),      Bind<fn::mod>(95),
    Bind<fn::fbet>(96),   Bind<fn::fbin>(97),   Bind<fn::fchi>(98),     Bind<fn::fgam>(99),
    Bind<fn::fgau>(100),  Bind<fn::fpoi>(101),    Bind<fn::fsne>(102),  Bind<fn::fstu>(103),
    Bind<fn::pbet>(104),  Bind<fn::pbin>(105),  Bind<fn::pchi>(106),    Bind<fn::pgam>(107),
    Bind<fn::pgau>(108),  Bind<fn::ppoi>(109),    Bind<fn::psne>(110),  Bind<fn::pstu>(111),
    Bind<fn::qbet>(112),  Bind<fn::qbin>(113),  Bind<fn::qchi>(114),    Bind<fn::qgam>(115),
    Bind<fn::qgau>(116),  Bind<fn::qpoi>(117),    Bind<fn::qsne>(118),  Bind<fn::qstu>(119),
    Bind<fn::agau>(120),  Bind<fn::astu>(121),
    Bind<fn::ipbet>(122), Bind<fn::ipbin>(123), Bind<fn::ipchi>(124),   Bind<fn::ipgam>(125),
    Bind<fn::ipgau>(126), Bind<fn::ippoi>(127),   Bind<fn::ipsne>(128), Bind<fn::ipstu>(129),
    Bind<fn::iqbet>(130), Bind<fn::iqbin>(131), Bind<fn::iqchi>(132),   Bind<fn::iqgam>(133),
    Bind<fn::iqgau>(134), Bind<fn::iqpoi>(135),   Bind<fn::iqsne>(136), Bind<fn::iqstu>(137),
    Bind<fn::iagau>(138), Bind<fn::iastu>(139),
};

// Rows the evaluator computes itself.
constexpr Symbol_Code Inline_Rows[] = {21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 36, 46, 47};

constexpr std::array<Symbol_Function, Symbol_Count> Make_Table() {
    std::array<Symbol_Function, Symbol_Count> t{};
    for (const Binding& b : Bindings) t[b.code] = b.routine;
    return t;
}
constexpr std::array<Symbol_Function, Symbol_Count> Table = Make_Table();

constexpr bool Bound_To_Function_Rows() {
    for (const Binding& b : Bindings)
        if (b.code < Sym_First_Function || b.code > Sym_Last_Function || (b.code >= 59 && b.code <= 82)) return false;
    return true;
}
static_assert(Bound_To_Function_Rows(), "a routine is bound to a row that is not a function row");

constexpr std::array<std::uint8_t, Symbol_Count> Make_Arities() {
    std::array<std::uint8_t, Symbol_Count> t{};
    for (const Binding& b : Bindings) t[b.code] = b.arity;
    return t;
}
constexpr std::array<std::uint8_t, Symbol_Count> Arities = Make_Arities();

}  // namespace

Symbol_Function Row_Function(Symbol_Code code) { return code < Symbol_Count ? Table[code] : nullptr; }

int Row_Function_Arity(Symbol_Code code) { return code < Symbol_Count ? Arities[code] : 0; }

Symbol_Set Extended_Symbols() {
    Symbol_Set s = EnabledSymbols();
    for (const Binding& b : Bindings) s.include(b.code);
    for (Symbol_Code c : Inline_Rows) s.include(c);
    return s;
}

}  // namespace tallix
