// Unit names as a command line gives them: matching, settling by the other name, and the messages.
#include <gtest/gtest.h>

#include <string>

#include "numbers/unit_lookup.h"
#include "numbers/units.h"

namespace tallix {
namespace {

// pair is the text as typed, FROM,TO; category, from and to are the names expected back through
// Unit_Category_Name and Unit_Name.
struct Found_Row {
    const char* pair;
    const char* category;
    const char* from;
    const char* to;
    const char* why;
};

// Names match in any case, with blanks trimmed and a leading backslash optional, and a prefix may
// stand for a name. A full name wins unless it shares no category with the other name, then a
// prefix reading is used instead.
const Found_Row Found_Rows[] = {
    {"feet,meters", "Length", "feet", "meters", "full names"},
    {"FEET,Meters", "Length", "feet", "meters", "any case"},
    {"celsius,fahrenheit", "Temperature", "\\Celsius", "\\Fahrenheit", "the leading backslash left out"},
    {"\\Celsius,kelvins", "Temperature", "\\Celsius", "kelvins", "the leading backslash written"},
    {"kelvins,cel", "Temperature", "kelvins", "\\Celsius", "a prefix without the backslash"},
    {"sq.feet,sq.meters", "Area", "sq.feet", "sq.meters", "full names that begin others' names"},
    {" feet , inches ", "Length", "feet", "inches", "blanks around the names"},
    {"pounds,kilo", "Mass", "pounds", "kilograms", "a prefix found in four categories, settled by the other"},
    {"lig,ang", "Length", "light years", "Angstroms", "both prefixes, one shared category"},
    {"ounces,grams", "Mass", "ounces", "grams", "a full name wins over 'ounces (troy)' and the fluid ounces"},
    {"inches,feet", "Length", "inches", "feet", "a full name wins over 'inches mercury'"},
    {"pounds,newtons", "Force", "pounds force", "newtons", "a full name of no shared kind gives way to a prefix"},
    {"feet,meters/s", "Speed", "feet/second", "meters/second", "the same for 'feet/second'"},
    {"torrs,mm", "Pressure", "torrs (0\\C)", "mm mercury", "a backslash inside a name stays"},
    {"hours,hours", "Time", "hours", "hours", "a unit to itself"},
};

TEST(UnitLookupTest, FindsThePair) {
    for (const Found_Row& row : Found_Rows) {
        SCOPED_TRACE(std::string(row.pair) + ": " + row.why);
        // Value-initialized so the fields are defined even if parsing fails.
        Unit_Pair pair{};
        std::string problem;
        // ASSERT, since pair holds nothing usable after a failure; problem says why.
        ASSERT_TRUE(Parse_Unit_Pair(row.pair, pair, problem)) << problem;
        // The category and both units are checked by name, so the expected values read as the user
        // would see them.
        EXPECT_EQ(Unit_Category_Name(pair.category), row.category);
        EXPECT_EQ(Unit_Name(pair.category, pair.from), row.from);
        EXPECT_EQ(Unit_Name(pair.category, pair.to), row.to);
    }
}

struct Problem_Row {
    const char* pair;
    const char* problem;
    const char* why;
};

// Each problem text names the candidates: every unit a prefix matches in the category that was
// settled, or, when several categories fit both names, every such category with the candidates on
// each side.
const Problem_Row Problem_Rows[] = {
    {"feet", "a conversion is written FROM,TO, not 'feet'", "no comma"},
    {"feet,meters,inches", "a conversion is written FROM,TO, not 'feet,meters,inches'", "two commas"},
    {",meters", "a conversion needs two unit names, FROM,TO", "an empty name"},
    {"feet, ", "a conversion needs two unit names, FROM,TO", "a blank name"},
    {"furlongs,meters", "unknown unit 'furlongs'", "an unknown name"},
    {"feet,cubits", "unknown unit 'cubits'", "an unknown second name"},
    {"furlongs,cubits", "unknown units 'furlongs' and 'cubits'", "both unknown"},
    {"\\kelvins,celsius", "unknown unit '\\kelvins'", "a backslash the name does not have"},
    {"feet,m",
     "'m' is ambiguous in Length: 'meters', 'miles', 'miles (naut)', 'millimeters'",
     "a prefix of four units of the settled category"},
    {"ounces,liters",
     "'ounces' is ambiguous in Volume: 'ounces (UK fl)', 'ounces (US fl)'",
     "the fluid ounces both fit liters"},
    {"inches,mm",
     "'inches' is ambiguous in Pressure: 'inches mercury', 'inches water'",
     "the full name fits no kind of 'mm mercury', its prefixes two units of one"},
    {"m,m", "'m' and 'm' fit more than one kind of quantity: Energy ('meters*kG.force' to 'meters*kG.force'), "
     "Length ('meters', 'miles', 'miles (naut)', 'millimeters' to 'meters', 'miles', 'miles (naut)', 'millimeters'), "
     "Power ('m*kG.force/hr', 'm*kG.force/sec' to 'm*kG.force/hr', 'm*kG.force/sec'), "
     "Pressure ('mm mercury' to 'mm mercury'), Speed ('meters/second', 'miles/hour' to 'meters/second', 'miles/hour'), "
     "Time ('minutes' to 'minutes')",
     "the same prefix twice"},
    {"kelvins,feet",
     "no kind of quantity has both 'kelvins' and 'feet': 'kelvins' is 'kelvins' (Temperature); 'feet' is "
     "'feet' (Length), 'feet/second' (Speed)",
     "a temperature and a length"},
};

TEST(UnitLookupTest, NamesTheCandidatesOfAnUnusablePair) {
    for (const Problem_Row& row : Problem_Rows) {
        SCOPED_TRACE(std::string(row.pair) + ": " + row.why);
        Unit_Pair pair{};
        std::string problem;
        // Only the message is checked on failure, not what pair holds.
        EXPECT_FALSE(Parse_Unit_Pair(row.pair, pair, problem));
        EXPECT_EQ(problem, row.problem);
    }
}

TEST(UnitLookupTest, NamesEveryKindAPairFits) {
    Unit_Pair pair{};
    std::string problem;
    // Both names are prefixes, and three categories have a unit for each, so all three are listed.
    EXPECT_FALSE(Parse_Unit_Pair("kilo,m", pair, problem));
    EXPECT_EQ(problem,
              "'kilo' and 'm' fit more than one kind of quantity: Energy ('kilowatt-hours' to 'meters*kG.force'), "
              "Length ('kilometers' to 'meters', 'miles', 'miles (naut)', 'millimeters'), "
              "Speed ('kilometers/hr' to 'meters/second', 'miles/hour')");
}

TEST(UnitLookupTest, ListsEveryUnitUnderItsCategory) {
    // Each category name on its own line, followed by its units indented by two blanks, each line
    // ending in a newline.
    const std::string list = Unit_List_Text();
    EXPECT_EQ(list.substr(0, 30), "Area\n  sq.meters\n  ares\n  acre");
    EXPECT_NE(list.find("  sq.yards\nEnergy\n  joules\n"), std::string::npos);
    EXPECT_NE(list.find("Temperature\n  \\Celsius\n  kelvins\n  \\Fahrenheit\nTime\n"), std::string::npos);
    EXPECT_EQ(list.substr(list.size() - 36), "  quarts (US dry)\n  quarts (US liq)\n");
    int lines = 0;
    // Counting newlines counts lines, so every category and every unit must appear exactly once.
    for (char c : list) lines += c == '\n';
    EXPECT_EQ(lines, Unit_Category_Count + Unit_Total_Count);
}

}  // namespace
}  // namespace tallix
