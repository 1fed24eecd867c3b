// The unit table, the arithmetic of a unit conversion and the conversion dialog's remembered choices.
#pragma once

#include <array>
#include <string_view>

#include "engine/real.h"

namespace tallix {

// The unit table: 11 categories, 97 units. Categories and units are numbered from 1, as the dialog shows them.
constexpr int Unit_Category_Count = 11;
constexpr int Unit_Total_Count = 97;
constexpr int Temperature_Category = 9;
constexpr std::size_t Unit_Name_Capacity = 16;

std::string_view Unit_Category_Name(int category);   // 1..11; empty outside
int Unit_Count(int category);                        // units in the category; 0 outside 1..11
std::string_view Unit_Name(int category, int unit);  // 1..Unit_Count(category), exactly as listed; empty outside
Real Unit_Factor(int category, int unit);            // the size in the category's first unit; 0 outside
Real Unit_Offset(int category, int unit);            // subtracted to reach the zero of the first unit; 0 but for temperatures

// value in unit `from` -> unit `to` of the category: temperature offsets subtracted/added, then
// value * factor[from] / factor[to], multiplication first, in extended precision.
// The converted value becomes the last result, so it obeys the rule of every final result: Error 2
// ("Result out of range") unless its magnitude is below 1e999, and 0 when it is at most 1e-999.
// Error 0 for a category or unit outside the table.
Real Convert_Units(Real value, int category, int from, int to);

// The dialog's memory for the life of the program: the current category and each category's from/to
// pair, starting from the table of start selections; changed only by a confirmed conversion.
class Conversion_Selection {
public:
    Conversion_Selection();
    int Category() const;
    int From(int category) const;   // 0 outside 1..11
    int To(int category) const;     // 0 outside 1..11
    void Confirm(int category, int from, int to);   // what OK records; Error 0 outside the table

private:
    struct Pair {
        int from;
        int to;
    };
    int category_;
    std::array<Pair, Unit_Category_Count> pairs_;
};

}  // namespace tallix
