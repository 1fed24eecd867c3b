// Units named in text: the pair of a command-line conversion, and the table as a list to pick from.
#pragma once

#include <string>
#include <string_view>

namespace tallix {

// A conversion from unit `from` to unit `to` of one category, all numbered from 1 as in the table.
struct Unit_Pair {
    int category;
    int from;
    int to;
};

// Finds the units named `from` and `to`. A name matches a unit case-insensitively, with or without the
// leading "\" of names such as "\Celsius", in full or as a prefix; full names win over prefixes. A name
// found in several categories is settled by the category of the other. False and a message naming
// the candidates when a name is unknown, the pair fits no category or more than one unit or category.
bool Find_Unit_Pair(std::string_view from, std::string_view to, Unit_Pair& pair, std::string& problem);

// The same for "FROM,TO", blanks around either name ignored.
bool Parse_Unit_Pair(std::string_view text, Unit_Pair& pair, std::string& problem);

// Every category in table order, each followed by its units, one a line and indented by two blanks.
std::string Unit_List_Text();

}  // namespace tallix
