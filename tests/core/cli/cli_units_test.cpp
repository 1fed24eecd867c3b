// tallix-cli's unit conversion end to end: --convert on every result, --units, and refused pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/core/cli/cli_fixture.h"

namespace tallix {
namespace {

using CliUnitsTest = Cli_Fixture;

// Each row runs the command and compares its standard output. The t row shows that conversion
// happens before storing: 1 foot becomes 0.3048, so t holds 0.3048, and converting t again gives
// 0.3048 × 0.3048 = 0.09290304.
TEST_F(CliUnitsTest, ConvertsEveryResultBeforeItIsStored) {
    const Output_Row rows[] = {
        {{"-c", "feet,meters", "1"}, "0.3048\n", "feet to meters"},
        {{"-c", "celsius,fahrenheit", "100", "-40"}, "212\n-40\n", "Celsius to Fahrenheit, offsets included"},
        {{"-c", "kelvins,celsius", "0"}, "-273.16\n", "kelvins count from 273.16 below 0 Celsius"},
        {{"-c", "sq.feet,sq.meters", "1"}, "0.09290304\n", "the dialog's first pair"},
        {{"--convert=Fahrenheit,\\Celsius", "212"}, "100\n", "the long form, any case, the backslash written"},
        {{"--convert", "pounds,newtons", "1"}, "4.448222\n", "a prefix settled by the other unit's kind"},
        {{"-c", "feet,meters", "1", "t"}, "0.3048\n0.09290304\n", "t holds the converted value"},
        {{"-l", "-c", "hours,min", "1.5"}, "1.5\t90\n", "the line stays as typed"},
        {{"-f", "fixed:3", "-c", "inches,centimeters", "1/3"}, "0.847\n", "the format applies to the converted value"},
    };
    Expect_Outputs(rows);
}

TEST_F(CliUnitsTest, ConvertsStandardInputLineByLine) {
    // With no value arguments, each line of standard input is converted on its own. For example,
    // 26.2188 miles × 1.609344 gives 42.1950684672 kilometres.
    const Run_Result r = Run({"-c", "miles,kilometers"}, "1\n26.2188\n");
    EXPECT_EQ(r.out, "1.609344\n42.1950684672\n");
    EXPECT_EQ(r.status, 0);
}

// A converted value must stay a result the calculator can hold; a failed conversion stores nothing.
TEST_F(CliUnitsTest, AConversionOutOfRangeFailsLikeAnExpression) {
    // The first value gives 2 km = 2E+06 mm. 9e995 scaled by 1E+06 goes past the range, so it
    // fails. The final t still converts the first result, 2E+06, to 2E+12, which shows the failure
    // stored nothing.
    const Run_Result r = Run({"-c", "kilometers,millimeters", "2", "9e995", "t"});
    EXPECT_EQ(r.out, "2E+06\n2E+12\n");
    // The message repeats the value as the calculator shows it, with the caret under the end of
    // that text. A failed value makes the exit status 1.
    EXPECT_EQ(r.err, "Result out of range\n  9E995\n       ^\n");
    EXPECT_EQ(r.status, 1);
}

struct Usage_Row {
    std::vector<std::string> args;
    const char* first_line;
};

TEST_F(CliUnitsTest, UnusablePairsAreUsageErrorsNamingTheCandidates) {
    const Usage_Row rows[] = {
        {{"-c"}, "tallix-cli: option -c needs a value"},
        {{"-c", "feet", "1"}, "tallix-cli: a conversion is written FROM,TO, not 'feet'"},
        {{"-c", "furlongs,meters", "1"}, "tallix-cli: unknown unit 'furlongs'"},
        {{"-c", "feet,m", "1"},
         "tallix-cli: 'm' is ambiguous in Length: 'meters', 'miles', 'miles (naut)', 'millimeters'"},
        {{"--convert=kelvins,feet", "1"},
         "tallix-cli: no kind of quantity has both 'kelvins' and 'feet': 'kelvins' is 'kelvins' (Temperature); "
         "'feet' is 'feet' (Length), 'feet/second' (Speed)"},
    };
    // The last argument names the row in the trace, because it is the part that differs between
    // rows.
    for (const Usage_Row& r : rows) {
        SCOPED_TRACE(r.args.back());
        const Run_Result res = Run(r.args);
        // Usage errors exit with 2, print nothing on standard output, and are judged only by their
        // first line of standard error. If standard error has no newline, find gives npos and the
        // whole text is compared.
        EXPECT_EQ(res.status, 2);
        EXPECT_EQ(res.out, "");
        EXPECT_EQ(res.err.substr(0, res.err.find('\n')), r.first_line);
    }
}

TEST_F(CliUnitsTest, ListsTheUnitsUnderTheirKinds) {
    for (const char* option : {"-u", "--units"}) {
        SCOPED_TRACE(option);
        const Run_Result r = Run({option});
        EXPECT_EQ(r.status, 0);
        // Only the start of the listing, the Temperature block and the total line count are
        // checked, so the exact list is pinned down without spelling it all out.
        const std::string start = "Area\n  sq.meters\n  ares\n  acres\n  hectares\n";
        EXPECT_EQ(r.out.substr(0, start.size()), start);
        EXPECT_NE(r.out.find("\nTemperature\n  \\Celsius\n  kelvins\n  \\Fahrenheit\nTime\n  seconds\n"), std::string::npos);
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 108);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(CliUnitsTest, HelpNamesTheUnitOptions) {
    // Only checks that both unit options appear in the help text, not the words that describe
    // them.
    const Run_Result r = Run({"--help"});
    EXPECT_NE(r.out.find("-c, --convert FROM,TO"), std::string::npos);
    EXPECT_NE(r.out.find("-u, --units"), std::string::npos);
}

}  // namespace
}  // namespace tallix
