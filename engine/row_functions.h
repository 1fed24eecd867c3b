// The routines behind the function rows, bound to the rows by name, with the angle rule of each.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/real.h"
#include "engine/symbols.h"

namespace tallix {

// Every row routine takes up to three arguments in source order; unused ones are ignored.
using Symbol_Function = Real (*)(Real, Real, Real);

// How a row meets the angle mode: in degree mode an Angle_Argument row takes its first argument in
// degrees, an Angle_Result row gives its result in degrees; the routines themselves work in radians.
enum class Angle : std::uint8_t { None, Argument, Result };

struct Row_Binding {
    std::string_view name;     // the row's name in the symbol table
    Symbol_Code code;          // found from the name at compile time
    std::uint8_t arity;        // the routine's, checked against the row's at compile time
    Angle angle;
    Symbol_Function routine;
};

// Every function row that can be computed, in code order.
std::span<const Row_Binding> Row_Bindings();

// The binding of a row, or null when nothing computes it (reserved rows, user-function slots).
const Row_Binding* Row_Binding_Of(Symbol_Code code);

// The row's value from its arguments in the given angle mode: the one place where degrees are turned
// into radians and back.
Real Apply_Row(const Row_Binding& row, Real x, Real y, Real z, bool degrees);

// The calculator's enabled set plus every function row that can be computed (the hyperbolic, gamma,
// random and distribution rows and the reciprocal): the vocabulary of tallix-cli --extended.
Symbol_Set Extended_Symbols();

}  // namespace tallix
