// The table binding function rows to their routines: one row per binding, found by name.
#include "engine/row_functions.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "engine/symbol_rows.h"
#include "mathlib/constants.h"
#include "mathlib/distributions.h"
#include "mathlib/elementary.h"
#include "mathlib/gamma.h"

namespace tallix {

namespace {

// The rows with no routine of their own in the math library.
Real Sqr(Real x) { return std::sqrt(x); }
Real Sq(Real x) { return x * x; }
Real Cu(Real x) { return x * x * x; }
Real Abs(Real x) { return std::fabs(x); }
// trunc cuts toward zero, so int(-2.5) is -2, and Fra keeps the sign: fra(-2.5) is -0.5.
Real Int(Real x) { return std::trunc(x); }
Real Rcp(Real x) { return 1.0L / x; }
Real Fra(Real x) { return x - std::trunc(x); }
Real Sgn(Real x) { return static_cast<Real>(Sign(x)); }
// atan2(x, 1) is the arctangent of x, in radians between -pi/2 and pi/2.
Real Atan(Real x) { return std::atan2(x, 1.0L); }
Real Ln(Real x) { return std::log(x); }
Real Exp(Real x) { return std::exp(x); }

// One, Two and Three fit a routine of one, two or three Reals to the shared three-argument
// Symbol_Function type by dropping the surplus arguments; each instantiation is its own function,
// so its address can sit in the constexpr table.
template <Real (*F)(Real)>
Real One(Real x, Real, Real) { return F(x); }
template <Real (*F)(Real, Real)>
Real Two(Real x, Real y, Real) { return F(x, y); }
template <Real (*F)(Real, Real, Real)>
Real Three(Real x, Real y, Real z) { return F(x, y, z); }

// The routine's pointer type picks the adapter and the arity at compile time, and Code_Of resolves
// the name during constant evaluation; Bindings_Match_Rows then checks that arity against the row.
template <auto F>
constexpr Row_Binding Bind(std::string_view name, Angle angle = Angle::None) {
    const Symbol_Code code = Code_Of(name);
    if constexpr (std::is_same_v<decltype(F), Real (*)(Real)>) return {name, code, 1, angle, One<F>};
    else if constexpr (std::is_same_v<decltype(F), Real (*)(Real, Real)>) return {name, code, 2, angle, Two<F>};
    else return {name, code, 3, angle, Three<F>};
}

// Short names for the angle rules, used in the table below.
constexpr Angle In = Angle::Argument;
constexpr Angle Out = Angle::Result;

// name, routine, angle rule; in the symbol table's order.
constexpr Row_Binding Bindings[] = {
    Bind<Sqr>("sqr"),            Bind<Sq>("sq"),              Bind<fn::cur>("cur"),        Bind<Cu>("cu"),
    Bind<Abs>("abs"),            Bind<Int>("int"),            Bind<Rcp>("rcp"),            Bind<Fra>("fra"),
    Bind<Sgn>("sgn"),            Bind<Sine>("sin", In),       Bind<SnapCos>("cos", In),    Bind<fn::tan>("tan", In),
    Bind<fn::cot>("cot", In),    Bind<fn::asin>("asin", Out), Bind<fn::acos>("acos", Out), Bind<Atan>("atan", Out),
    Bind<fn::acot>("acot", Out), Bind<fn::sinh>("sinh"),      Bind<fn::cosh>("cosh"),      Bind<fn::tanh>("tanh"),
    Bind<fn::coth>("coth"),      Bind<fn::asinh>("asinh"),    Bind<fn::acosh>("acosh"),    Bind<fn::atanh>("atanh"),
    Bind<fn::acoth>("acoth"),    Bind<Ln>("ln"),              Bind<Exp>("exp"),            Bind<fn::log>("log"),
    Bind<fn::ten>("ten"),        Bind<fn::lgb>("lgb"),        Bind<fn::two>("two"),        Bind<fn::gam>("gam"),
    Bind<fn::lgm>("lgm"),        Bind<fn::bet>("bet"),        Bind<fn::com>("com"),        Bind<fn::ran>("ran"),
    Bind<fn::rgau>("rgau"),      Bind<fn::rpoi>("rpoi"),
    Bind<fn::ang>("ang", Out),   Bind<fn::rad>("rad"),        Bind<fn::min>("min"),        Bind<fn::max>("max"),
    Bind<fn::mxa>("mxa"),        Bind<fn::avg>("avg"),        Bind<fn::gav>("gav"),        Bind<fn::hav>("hav"),
    Bind<fn::lb>("lb"),          Bind<fn::ft>("ft"),          Bind<fn::hrs>("hrs"),        Bind<fn::rou>("rou"),
    Bind<fn::mod>("mod"),
    Bind<fn::fbet>("fbet"),      Bind<fn::fbin>("fbin"),      Bind<fn::fchi>("fchi"),      Bind<fn::fgam>("fgam"),
    Bind<fn::fgau>("fgau"),      Bind<fn::fpoi>("fpoi"),      Bind<fn::fsne>("fsne"),      Bind<fn::fstu>("fstu"),
    Bind<fn::pbet>("pbet"),      Bind<fn::pbin>("pbin"),      Bind<fn::pchi>("pchi"),      Bind<fn::pgam>("pgam"),
    Bind<fn::pgau>("pgau"),      Bind<fn::ppoi>("ppoi"),      Bind<fn::psne>("psne"),      Bind<fn::pstu>("pstu"),
    Bind<fn::qbet>("qbet"),      Bind<fn::qbin>("qbin"),      Bind<fn::qchi>("qchi"),      Bind<fn::qgam>("qgam"),
    Bind<fn::qgau>("qgau"),      Bind<fn::qpoi>("qpoi"),      Bind<fn::qsne>("qsne"),      Bind<fn::qstu>("qstu"),
    Bind<fn::agau>("agau"),      Bind<fn::astu>("astu"),
    Bind<fn::ipbet>("ipbet"),    Bind<fn::ipbin>("ipbin"),    Bind<fn::ipchi>("ipchi"),    Bind<fn::ipgam>("ipgam"),
    Bind<fn::ipgau>("ipgau"),    Bind<fn::ippoi>("ippoi"),    Bind<fn::ipsne>("ipsne"),    Bind<fn::ipstu>("ipstu"),
    Bind<fn::iqbet>("iqbet"),    Bind<fn::iqbin>("iqbin"),    Bind<fn::iqchi>("iqchi"),    Bind<fn::iqgam>("iqgam"),
    Bind<fn::iqgau>("iqgau"),    Bind<fn::iqpoi>("iqpoi"),    Bind<fn::iqsne>("iqsne"),    Bind<fn::iqstu>("iqstu"),
    Bind<fn::iagau>("iagau"),    Bind<fn::iastu>("iastu"),
};

// Each binding names a computable function row (not a reserved row or a user-function slot), takes
// that row's arity, and comes after the one before it, so no row is bound twice.
constexpr bool Bindings_Match_Rows() {
    // previous starts at 0, so the first binding only needs a code above 0; after that each code
    // must be strictly greater than the one before, which rules out a second binding of the same
    // row.
    Symbol_Code previous = 0;
    for (const Row_Binding& b : Bindings) {
        if (b.code < Sym_First_Function || b.code > Sym_Last_Function) return false;
        // Codes from "x#" through Sym_Last_User_Function are the user-function slots, which have
        // no routine here.
        if (b.code >= Code_Of("x#") && b.code <= Sym_Last_User_Function) return false;
        if (Symbol_Rows[b.code].arity != b.arity || b.code <= previous) return false;
        previous = b.code;
    }
    return true;
}
// A mismatch stops the build instead of binding a routine to the wrong row.
static_assert(Bindings_Match_Rows(), "a binding does not match its row by name, arity or order");

// Where each code's binding sits in Bindings, or -1.
constexpr std::array<std::int16_t, Symbol_Count> Make_Places() {
    // Places maps each code to its index in Bindings, so a lookup is one array read; since "sqr"
    // is Bindings[0], Places[Code_Of("sqr")] is 0, and codes with no binding keep -1.
    std::array<std::int16_t, Symbol_Count> places{};
    for (std::int16_t& p : places) p = -1;
    for (std::size_t i = 0; i < std::size(Bindings); ++i) places[Bindings[i].code] = static_cast<std::int16_t>(i);
    return places;
}
constexpr std::array<std::int16_t, Symbol_Count> Places = Make_Places();

}  // namespace

std::span<const Row_Binding> Row_Bindings() { return Bindings; }

const Row_Binding* Row_Binding_Of(Symbol_Code code) {
    // The bound on code keeps the Places index inside its Symbol_Count entries.
    if (code >= Symbol_Count || Places[code] < 0) return nullptr;
    return &Bindings[Places[code]];
}

Real Apply_Row(const Row_Binding& row, Real x, Real y, Real z, bool degrees) {
    // Only the first argument is converted: sin(90) in degree mode becomes sin(pi/2), which is 1.
    // The y and z arguments and Angle::None rows pass through unchanged.
    if (degrees && row.angle == Angle::Argument) x *= Deg_To_Rad;
    const Real v = row.routine(x, y, z);
    // asin(1) gives pi/2 from the routine, which becomes 90 in degree mode.
    return degrees && row.angle == Angle::Result ? v * Rad_To_Deg : v;
}

Symbol_Set Extended_Symbols() {
    Symbol_Set s = EnabledSymbols();
    // Adds each bound code to the enabled set, so codes already enabled are unaffected.
    for (const Row_Binding& b : Bindings) s.include(b.code);
    return s;
}

}  // namespace tallix
