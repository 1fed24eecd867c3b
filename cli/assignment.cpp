// The variable before "=" of a tallix-cli line.
#include "cli/assignment.h"

#include "engine/symbols.h"

namespace tallix::cli {

namespace {

// The variables the window's chooser offers; t, the other letters and the longer names are refused.
constexpr std::string_view Variables = "ABCDPQRXYZ";

}  // namespace

Assignment Split_Assignment(std::string_view line) {
    Assignment a;
    a.target = Sym_T;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return a;

    a.present = true;
    std::string_view name = line.substr(0, equals);
    const std::size_t first = name.find_first_not_of(' ');
    a.name_at = first == std::string_view::npos ? equals : first;
    name = first == std::string_view::npos ? std::string_view() : name.substr(first, name.find_last_not_of(' ') + 1 - first);
    a.target = 0;
    if (name.size() == 1) {
        char c = name.front();
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (Variables.find(c) != std::string_view::npos) a.target = Find_Symbol(std::string_view(&c, 1));
    }
    a.expression_at = equals + 1;
    while (a.expression_at < line.size() && line[a.expression_at] == ' ') ++a.expression_at;
    return a;
}

}  // namespace tallix::cli
