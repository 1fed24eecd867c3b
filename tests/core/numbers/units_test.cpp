// The unit table against the listed decimals, the conversion arithmetic and the dialog's memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include "engine/exceptions.h"
#include "engine/messages.h"
#include "mathlib/elementary.h"
#include "numbers/result_format.h"
#include "numbers/units.h"

namespace tallix {
namespace {

// Every unit as listed, with its size written as a decimal; the sizes given as quotients are written
// as their expansion to 45 digits (Python's decimal module), far closer than a Real can tell apart.
struct Unit_Row {
    // Matched against Unit_Category_Name, so the rows must keep the table's category order.
    const char* category;
    // One-based position within its category; the first unit of each category has size 1 and the
    // others are measured in it.
    int unit;
    const char* name;
    const char* size;
};

// Categories come in index order from 1, Area, to 11, Volume; the test derives each index by
// counting category changes, so a row out of place shifts every later check.
const Unit_Row Unit_Rows[] = {
    {"Area", 1, "sq.meters", "1"},
    {"Area", 2, "ares", "100"},
    {"Area", 3, "acres", "4046.856"},
    {"Area", 4, "hectares", "10000"},
    {"Area", 5, "sq.centimeters", "0.0001"},
    {"Area", 6, "sq.feet", "0.09290304"},
    {"Area", 7, "sq.inches", "0.00064516"},
    {"Area", 8, "sq.kilometers", "1000000"},
    {"Area", 9, "sq.miles", "2589988.110336"},
    {"Area", 10, "sq.millimeters", "0.000001"},
    {"Area", 11, "sq.yards", "0.83612736"},
    {"Energy", 1, "joules", "1"},
    {"Energy", 2, "Btu (int)", "1055.056"},
    {"Energy", 3, "calories (int)", "4.1868"},
    {"Energy", 4, "ergs", "1e-7"},
    {"Energy", 5, "electron-volts", "1.6021773349e-19"},
    {"Energy", 6, "kilowatt-hours", "3600000"},
    {"Energy", 7, "meters*kG.force", "9.80665"},
    {"Energy", 8, "therms (EEC)", "105506000"},
    {"Force", 1, "newtons", "1"},
    {"Force", 2, "dynes", "0.00001"},
    {"Force", 3, "kG force", "9.80665"},
    {"Force", 4, "pounds force", "4.448222"},
    {"Force", 5, "poundals", "0.138255"},
    {"Length", 1, "meters", "1"},
    {"Length", 2, "Angstroms", "1e-10"},
    {"Length", 3, "astron.units", "149598000000"},
    {"Length", 4, "centimeters", "0.01"},
    {"Length", 5, "fathoms", "1.8288"},
    {"Length", 6, "feet", "0.3048"},
    {"Length", 7, "inches", "0.0254"},
    {"Length", 8, "kilometers", "1000"},
    {"Length", 9, "light years", "9460550000000000"},
    {"Length", 10, "miles", "1609.344"},
    {"Length", 11, "miles (naut)", "1852"},
    {"Length", 12, "millimeters", "0.001"},
    {"Length", 13, "parsecs", "3.08374e16"},
    {"Length", 14, "yards", "0.9144"},
    {"Mass", 1, "kilograms", "1"},
    {"Mass", 2, "carats", "0.0002"},
    {"Mass", 3, "grains", "0.00006479891"},
    {"Mass", 4, "grams", "0.001"},
    {"Mass", 5, "pounds", "0.45359235"},
    {"Mass", 6, "pounds (troy)", "0.3732417"},
    {"Mass", 7, "ounces", "0.028349525"},
    {"Mass", 8, "ounces (troy)", "0.031103475"},
    {"Mass", 9, "tons (metr.)", "1000"},
    {"Mass", 10, "tons (long)", "1016.046864"},
    {"Mass", 11, "tons (short)", "907.1847"},
    {"Power", 1, "watts", "1"},
    {"Power", 2, "ft*lb.force/hr", "0.0003766161"},
    {"Power", 3, "ft*lb.force/sec", "1.35581796"},
    {"Power", 4, "horsepower(FPS)", "745.699871582"},
    {"Power", 5, "horsepower(MKS)", "735.499"},
    {"Power", 6, "m*kG.force/hr", "0.00272406944444444444444444444444444444444444444"},  // 9.80665/3600
    {"Power", 7, "m*kG.force/sec", "9.80665"},
    {"Pressure", 1, "pascals", "1"},
    {"Pressure", 2, "atmosph.(phys)", "101325"},
    {"Pressure", 3, "atmosph.(tech)", "98066.5"},
    {"Pressure", 4, "bars", "100000"},
    {"Pressure", 5, "inches mercury", "3386.38815789"},
    {"Pressure", 6, "inches water", "248.84"},
    {"Pressure", 7, "mm mercury", "133.322368421"},
    {"Pressure", 8, "pounds/sq.inch", "6894.757"},
    {"Pressure", 9, "torrs (0\\C)", "133.3224"},
    {"Speed", 1, "meters/second", "1"},
    {"Speed", 2, "feet/second", "0.3048"},
    {"Speed", 3, "knots", "0.514444444444444444444444444444444444444444444"},          // 1852/3600
    {"Speed", 4, "kilometers/hr", "0.277777777777777777777777777777777777777777778"},  // 1000/3600
    {"Speed", 5, "miles/hour", "0.44704"},
    {"Speed", 6, "light speeds", "299792458"},
    {"Temperature", 1, "\\Celsius", "1"},
    {"Temperature", 2, "kelvins", "1"},
    {"Temperature", 3, "\\Fahrenheit", "0.555555555555555555555555555555555555555555556"},  // 5/9
    {"Time", 1, "seconds", "1"},
    {"Time", 2, "days", "86400"},
    {"Time", 3, "days (sidereal)", "86164.09"},
    {"Time", 4, "hours", "3600"},
    {"Time", 5, "minutes", "60"},
    {"Time", 6, "years", "31556952"},
    {"Time", 7, "years(Julian)", "31557600"},
    {"Time", 8, "years(sidereal)", "31558152.96"},
    {"Time", 9, "years(tropical)", "31556926.08"},
    {"Volume", 1, "cu.meters", "1"},
    {"Volume", 2, "barrels (oil)", "0.158987294928"},
    {"Volume", 3, "bushels", "0.03523907"},
    {"Volume", 4, "cu.inches", "0.000016387064"},
    {"Volume", 5, "cu.feet", "0.028316846592"},
    {"Volume", 6, "gallons (US)", "0.0037854116"},
    {"Volume", 7, "gallons (UK)", "0.004546092"},
    {"Volume", 8, "liters", "0.001"},
    {"Volume", 9, "ounces (UK fl)", "0.000028413075"},
    {"Volume", 10, "ounces (US fl)", "0.000029573528125"},
    {"Volume", 11, "pints (US dry)", "0.0005506105"},
    {"Volume", 12, "pints (US liq)", "0.00047317645"},
    {"Volume", 13, "quarts (US dry)", "0.001101221"},
    {"Volume", 14, "quarts (US liq)", "0.0009463529"},
};

TEST(UnitTableTest, EveryUnitIsListedInOrderWithTheRealNearestToItsSize) {
    int category = 0;
    std::string category_name;
    int seen = 0;
    for (const Unit_Row& row : Unit_Rows) {
        SCOPED_TRACE(std::string(row.category) + " / " + row.name);
        if (row.category != category_name) {
            // A category's count can be checked only once the rows move past it; the last one is
            // checked after the loop.
            if (category > 0) {
                EXPECT_EQ(Unit_Count(category), seen) << category_name;
            }
            ++category;
            category_name = row.category;
            seen = 0;
        }
        ++seen;
        EXPECT_EQ(Unit_Category_Name(category), row.category);
        // The running count must equal the listed position, so the units of a category are
        // numbered 1, 2, 3 with no gaps.
        EXPECT_EQ(row.unit, seen);
        // Each name must be exactly the text the lookup and the unit list show.
        EXPECT_EQ(Unit_Name(category, row.unit), row.name);
        // glibc's strtold rounds the decimal text to the nearest long double.
        EXPECT_EQ(Unit_Factor(category, row.unit), std::strtold(row.size, nullptr)) << row.size;
    }
    EXPECT_EQ(Unit_Count(category), seen);
    EXPECT_EQ(category, Unit_Category_Count);
    // The row count must equal the total, so no unit is missing from the rows.
    EXPECT_EQ(std::size(Unit_Rows), static_cast<std::size_t>(Unit_Total_Count));
    EXPECT_EQ(Unit_Category_Name(Temperature_Category), "Temperature");
}

// Out-of-range indices give empty names, a count of 0 and a factor of 0 rather than failing: there
// are 11 categories, Area has 11 units and Time only 9.
TEST(UnitTableTest, OutsideTheTableIsEmpty) {
    EXPECT_EQ(Unit_Category_Name(0), "");
    EXPECT_EQ(Unit_Category_Name(12), "");
    EXPECT_EQ(Unit_Count(12), 0);
    EXPECT_EQ(Unit_Name(1, 0), "");
    EXPECT_EQ(Unit_Name(1, 12), "");
    EXPECT_EQ(Unit_Factor(10, 10), 0.0L);
}

// Celsius has offset 0, kelvins 273.16 and Fahrenheit 32; every other unit in every other category
// must have 0.
TEST(UnitTableTest, OnlyTemperaturesHaveOffsets) {
    EXPECT_EQ(Unit_Offset(Temperature_Category, 1), 0.0L);
    EXPECT_EQ(Unit_Offset(Temperature_Category, 2), 273.16L);
    EXPECT_EQ(Unit_Offset(Temperature_Category, 3), 32.0L);
    for (int c = 1; c <= Unit_Category_Count; ++c) {
        if (c == Temperature_Category) continue;
        for (int u = 1; u <= Unit_Count(c); ++u) EXPECT_EQ(Unit_Offset(c, u), 0.0L) << c << "/" << u;
    }
}

// Results as the calculator shows them, in the Default format.
struct Conversion_Row {
    const char* what;
    Real value;
    int category;
    int from;
    int to;
    const char* shown;
};

// The temperature rows agree with subtracting the source offset, scaling by the source factor over
// the target factor, then adding the target offset: 100 Celsius gives 100 / (5/9) + 32 = 212, and
// 212 Fahrenheit gives (212 - 32) * 5/9 = 100.
const Conversion_Row Conversion_Rows[] = {
    {"the first conversion's pair", 1.0L, 1, 6, 1, "0.09290304"},
    {"feet to meters", 1.0L, 4, 6, 1, "0.3048"},
    {"boiling water in Fahrenheit", 100.0L, 9, 1, 3, "212"},
    {"Celsius and Fahrenheit meet at -40", -40.0L, 9, 1, 3, "-40"},
    {"absolute zero, 273.16 below 0 Celsius", 0.0L, 9, 2, 1, "-273.16"},
    {"Celsius to kelvins adds the offset", 25.0L, 9, 1, 2, "298.16"},
    {"Fahrenheit to Celsius subtracts first", 212.0L, 9, 3, 1, "100"},
    {"Fahrenheit to kelvins through both offsets", 32.0L, 9, 3, 2, "273.16"},
    {"a unit to itself", 7.25L, 11, 6, 6, "7.25"},
    {"a gallon in liters", 1.0L, 11, 6, 8, "3.7854116"},
    {"an hour in seconds", 1.0L, 10, 4, 1, "3600"},
    {"into a smaller unit: a mile in feet", 1.0L, 4, 10, 6, "5280"},
    {"knots from a quotient factor", 3600.0L, 8, 3, 1, "1852"},
    {"the widest ratio: a light year in Angstroms", 1.0L, 4, 9, 2, "9.46055E+25"},
};

TEST(ConvertUnitsTest, ShowsTheConvertedValue) {
    // Prepared the same way as the fraction tolerance test before any result is shown.
    Probe_Precision();
    Init_Number_Text();
    for (const Conversion_Row& row : Conversion_Rows) {
        SCOPED_TRACE(row.what);
        const Real converted = Convert_Units(row.value, row.category, row.from, row.to);
        EXPECT_EQ(FormatResult(FormatDefault, Result_Width, 0, converted).view(), row.shown);
    }
}

TEST(ConvertUnitsTest, MultipliesBeforeDividing) {
    const Real value = 3.0L;
    const Real f = Unit_Factor(11, 2);  // barrels (oil)
    const Real t = Unit_Factor(11, 9);  // ounces (UK fl)
    // The conversion must equal the value times the source factor, then divided by the target
    // factor, exactly.
    EXPECT_EQ(Convert_Units(value, 11, 2, 9), value * f / t);
    // Dividing the factors first is a different Real here, so the order is seen.
    EXPECT_NE(value * f / t, value * (f / t));
}

TEST(ConvertUnitsTest, KeepsTheBoundsOfEveryResult) {
    // Nothing the engine accepts leaves the Real range, but a large value can leave the range of results.
    try {
        // 9e998 light years is about 8.5e1024 Angstroms, inside the Real range but outside the
        // range of results.
        Convert_Units(9e998L, 4, 9, 2);  // light years to Angstroms
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Msg_Result_Out_Of_Range);
    }
    // About -9.46e995, inside the range, and exactly the multiply-then-divide result.
    EXPECT_EQ(Convert_Units(-1e970L, 4, 9, 2), -1e970L * 9'460'550'000'000'000.0L / 1e-10L);
    // 1e-995 Angstroms is about 1.06e-1021 light years, so it becomes zero.
    EXPECT_EQ(Convert_Units(1e-995L, 4, 2, 9), 0.0L);  // at most 1e-999: zero, as for every result
}

TEST(ConvertUnitsTest, RejectsUnitsOutsideTheTable) {
    // In order: category 0, category 12, unit 0, target unit 12 of Area's 11, and unit 4 of
    // Temperature's 3; each must raise Msg_Undefined_Error.
    const int bad[][3] = {{0, 1, 1}, {12, 1, 1}, {1, 0, 1}, {1, 1, 12}, {9, 4, 1}};
    for (const auto& b : bad) {
        try {
            Convert_Units(1.0L, b[0], b[1], b[2]);
            ADD_FAILURE() << b[0] << " " << b[1] << " " << b[2];
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Msg_Undefined_Error);
        }
    }
}

TEST(ConversionSelectionTest, StartsFromTheStartSelections) {
    const Conversion_Selection s;
    EXPECT_EQ(s.Category(), 1);
    // Start pairs by category index, from and to: Area starts at sq.feet to sq.meters, Temperature
    // at Celsius to Fahrenheit, Volume at gallons (US) to liters.
    const int expected[][2] = {{6, 1}, {6, 1}, {4, 1}, {6, 1}, {5, 1}, {5, 1}, {8, 1}, {5, 1}, {1, 3}, {4, 1}, {6, 8}};
    for (int c = 1; c <= Unit_Category_Count; ++c) {
        EXPECT_EQ(s.From(c), expected[c - 1][0]) << Unit_Category_Name(c);
        EXPECT_EQ(s.To(c), expected[c - 1][1]) << Unit_Category_Name(c);
    }
    EXPECT_EQ(Unit_Name(1, s.From(1)), "sq.feet");
    EXPECT_EQ(Unit_Name(11, s.To(11)), "liters");
}

TEST(ConversionSelectionTest, ConfirmRemembersThePairOfItsCategoryOnly) {
    Conversion_Selection s;
    // Confirm takes the category, then the from and to units, and makes that category the current
    // one.
    s.Confirm(4, 10, 8);
    EXPECT_EQ(s.Category(), 4);
    EXPECT_EQ(s.From(4), 10);
    EXPECT_EQ(s.To(4), 8);
    s.Confirm(9, 3, 2);
    EXPECT_EQ(s.Category(), 9);
    EXPECT_EQ(s.From(4), 10);  // the other category keeps its last confirmed pair
    EXPECT_EQ(s.To(4), 8);
    EXPECT_EQ(s.From(1), 6);   // and an unconfirmed one its start pair
    EXPECT_EQ(s.To(1), 1);
}

TEST(ConversionSelectionTest, ConfirmOutsideTheTableChangesNothing) {
    Conversion_Selection s;
    // Temperature has no unit 4 and there is no category 12, so both throw Error, and the checks
    // below show the selection unchanged.
    EXPECT_THROW(s.Confirm(9, 1, 4), Error);
    EXPECT_THROW(s.Confirm(12, 1, 1), Error);
    EXPECT_EQ(s.Category(), 1);
    EXPECT_EQ(s.From(9), 1);
    EXPECT_EQ(s.To(9), 3);
}

}  // namespace
}  // namespace tallix
