// NAME=EXPRESSION: a line that stores its value into one of the ten variables.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/records.h"

namespace tallix::cli {

struct Assignment {
    bool present = false;          // the line has an "="
    Symbol_Code target = 0;        // t without "="; the variable; 0 when the name is none of the ten
    std::size_t name_at = 0;       // where the name (or, without one, the "=") starts
    std::size_t expression_at = 0; // where the expression starts, past "=" and the spaces after it
};

// Reads the name before the first "=" of a line (UTF-8). The ten variables A B C D P Q R X Y Z are
// named in either case, as the engine reads them, with spaces allowed around the name and the "=".
Assignment Split_Assignment(std::string_view line);

}  // namespace tallix::cli
