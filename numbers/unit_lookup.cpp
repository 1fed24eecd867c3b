// Units named in text: matching names against the unit table, and the table as a list.
#include "numbers/unit_lookup.h"

#include <algorithm>
#include <vector>

#include "numbers/units.h"

namespace tallix {

namespace {

// A unit as its category and unit number, both counted from 1 as Unit_Name and Unit_Count take
// them.
struct Unit_Ref {
    int category;
    int unit;
};

// Folds only the ASCII capitals A to Z; every other byte is compared as it stands.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when query is a case-insensitive prefix of name, so a query longer than the name fails at
// once; an empty query begins every name, but Find_Unit_Pair rejects empty names before any
// matching.
bool Starts_With(std::string_view name, std::string_view query) {
    if (query.size() > name.size()) return false;
    for (std::size_t i = 0; i < query.size(); ++i)
        if (Lower(name[i]) != Lower(query[i])) return false;
    return true;
}

enum class Fit { None, Prefix, Full };

// How query names a unit: the name as stored or without its leading "\", in full or in part.
Fit Match(std::string_view name, std::string_view query) {
    Fit best = Fit::None;
    // The second form drops a leading "\", so "celsius" names "\Celsius" in full; for a name
    // without it both forms are equal and the second test repeats the first.
    std::string_view forms[] = {name, name};
    if (!name.empty() && name.front() == '\\') forms[1].remove_prefix(1);
    for (std::string_view form : forms) {
        if (!Starts_With(form, query)) continue;
        // A full match on either form wins over a prefix match found on the other.
        if (form.size() == query.size()) return Fit::Full;
        best = Fit::Prefix;
    }
    return best;
}

// The units a query names in full, and those it only begins.
struct Matches {
    std::vector<Unit_Ref> full;
    std::vector<Unit_Ref> prefix;
};

Matches Find_Matches(std::string_view query) {
    Matches m;
    // Walks the table in order, so each list comes out sorted by category and then unit; Match
    // gives each unit one fit, so no unit lands in both lists.
    for (int c = 1; c <= Unit_Category_Count; ++c) {
        for (int u = 1; u <= Unit_Count(c); ++u) {
            const Fit fit = Match(Unit_Name(c, u), query);
            if (fit == Fit::Full) m.full.push_back({c, u});
            if (fit == Fit::Prefix) m.prefix.push_back({c, u});
        }
    }
    return m;
}

// A full name anywhere hides every prefix.
Matches Full_If_Any(const Matches& m) { return m.full.empty() ? m : Matches{m.full, {}}; }

// The units matched in a category: the full names there, else the prefixes there.
std::vector<Unit_Ref> In_Category(const Matches& m, int category) {
    // Full names in this category hide its prefixes even when the matches still hold both lists,
    // as on the second pass of Find_Unit_Pair.
    std::vector<Unit_Ref> found;
    for (const Unit_Ref& r : m.full)
        if (r.category == category) found.push_back(r);
    if (!found.empty()) return found;
    for (const Unit_Ref& r : m.prefix)
        if (r.category == category) found.push_back(r);
    return found;
}

std::vector<int> Shared_Categories(const Matches& a, const Matches& b) {
    std::vector<int> shared;
    for (int c = 1; c <= Unit_Category_Count; ++c)
        if (!In_Category(a, c).empty() && !In_Category(b, c).empty()) shared.push_back(c);
    return shared;
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted += text;
    quoted += '\'';
    return quoted;
}

// 'feet', 'feet/second'
std::string Names(const std::vector<Unit_Ref>& units) {
    std::string text;
    for (const Unit_Ref& r : units) {
        if (!text.empty()) text += ", ";
        text += Quoted(Unit_Name(r.category, r.unit));
    }
    return text;
}

// 'light years' (Length), 'light speeds' (Speed)
std::string Names_With_Categories(const Matches& m) {
    // Full and prefix matches merged and sorted by category, then unit, so the message lists
    // candidates in table order whatever their fit.
    std::vector<Unit_Ref> units = m.full;
    units.insert(units.end(), m.prefix.begin(), m.prefix.end());
    std::sort(units.begin(), units.end(), [](const Unit_Ref& a, const Unit_Ref& b) {
        return a.category != b.category ? a.category < b.category : a.unit < b.unit;
    });
    std::string text;
    for (const Unit_Ref& r : units) {
        if (!text.empty()) text += ", ";
        text += Quoted(Unit_Name(r.category, r.unit)) + " (" + std::string(Unit_Category_Name(r.category)) + ")";
    }
    return text;
}

// Only blanks and tabs are trimmed; text made only of them becomes empty, which Find_Unit_Pair
// reports as a missing name.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Rejects empty names, then names matching nothing, then finds the shared categories, then
// requires one unit per side in the one category; each failure fills problem and returns false
// with pair untouched.
bool Find_Unit_Pair(std::string_view from, std::string_view to, Unit_Pair& pair, std::string& problem) {
    from = Trimmed(from);
    to = Trimmed(to);
    if (from.empty() || to.empty()) {
        problem = "a conversion needs two unit names, FROM,TO";
        return false;
    }
    const Matches from_all = Find_Matches(from);
    const Matches to_all = Find_Matches(to);
    const bool from_known = !from_all.full.empty() || !from_all.prefix.empty();
    const bool to_known = !to_all.full.empty() || !to_all.prefix.empty();
    if (!from_known || !to_known) {
        problem = !from_known && !to_known ? "unknown units " + Quoted(from) + " and " + Quoted(to)
                  : !from_known            ? "unknown unit " + Quoted(from)
                                           : "unknown unit " + Quoted(to);
        return false;
    }

    // Full names first; where they share no category, the prefixes may settle it ("pounds,newtons"
    // is pounds force).
    Matches from_units = Full_If_Any(from_all);
    Matches to_units = Full_If_Any(to_all);
    std::vector<int> shared = Shared_Categories(from_units, to_units);
    // Second pass over every match: In_Category still prefers a full name within each category, so
    // only where a side has no full name in a category do its prefixes count there.
    if (shared.empty()) {
        from_units = from_all;
        to_units = to_all;
        shared = Shared_Categories(from_units, to_units);
    }
    if (shared.empty()) {
        problem = "no kind of quantity has both " + Quoted(from) + " and " + Quoted(to) + ": " + Quoted(from) +
                  " is " + Names_With_Categories(from_all) + "; " + Quoted(to) + " is " +
                  Names_With_Categories(to_all);
        return false;
    }
    // Example: "m,f" has no full names; "m" begins meters, m*kG.force/hr and meters/second, "f"
    // begins feet, ft*lb.force/hr and feet/second, so Length, Power and Speed are all shared and
    // each is listed.
    if (shared.size() > 1) {
        problem = Quoted(from) + " and " + Quoted(to) + " fit more than one kind of quantity:";
        for (std::size_t i = 0; i < shared.size(); ++i) {
            const int c = shared[i];
            problem += i == 0 ? " " : ", ";
            problem += std::string(Unit_Category_Name(c)) + " (" + Names(In_Category(from_units, c)) + " to " +
                       Names(In_Category(to_units, c)) + ")";
        }
        return false;
    }

    const int category = shared.front();
    const std::vector<Unit_Ref> from_here = In_Category(from_units, category);
    const std::vector<Unit_Ref> to_here = In_Category(to_units, category);
    // Cleared first so that two ambiguity messages can be joined with "; " and so that a
    // successful call leaves problem empty.
    problem.clear();
    const std::string kind(Unit_Category_Name(category));
    // Example: in "mi,meters" the full name "meters" settles Length, but "mi" begins miles, miles
    // (naut) and millimeters there, so the pair fails as ambiguous.
    if (from_here.size() > 1) problem = Quoted(from) + " is ambiguous in " + kind + ": " + Names(from_here);
    if (to_here.size() > 1) {
        if (!problem.empty()) problem += "; ";
        problem += Quoted(to) + " is ambiguous in " + kind + ": " + Names(to_here);
    }
    if (!problem.empty()) return false;
    // Both lists hold exactly one unit here: the category is shared, so neither is empty, and
    // larger ones returned above.
    pair = {category, from_here.front().unit, to_here.front().unit};
    return true;
}

bool Parse_Unit_Pair(std::string_view text, Unit_Pair& pair, std::string& problem) {
    const std::size_t comma = text.find(',');
    // Exactly one comma: "feet" and "a,b,c" are both rejected, quoting the whole text.
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
        problem = "a conversion is written FROM,TO, not " + Quoted(text);
        return false;
    }
    return Find_Unit_Pair(text.substr(0, comma), text.substr(comma + 1), pair, problem);
}

// Names are written as stored, so "\Celsius" keeps its backslash; a line break ends every line,
// the last included.
std::string Unit_List_Text() {
    std::string text;
    for (int c = 1; c <= Unit_Category_Count; ++c) {
        text += Unit_Category_Name(c);
        text += '\n';
        for (int u = 1; u <= Unit_Count(c); ++u) {
            text += "  ";
            text += Unit_Name(c, u);
            text += '\n';
        }
    }
    return text;
}

}  // namespace tallix
