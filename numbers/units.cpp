// The unit table and the conversion arithmetic.
#include "numbers/units.h"

#include <cmath>
#include <iterator>

#include "engine/exceptions.h"
#include "engine/messages.h"

namespace tallix {

namespace {

// factor: the size of the unit in the first unit of its category; 0 starts a category and the name is
// the category's. Decimals are written out in full so that each literal is the Real nearest to it; a
// quotient of two integers is rounded once, by the division.
struct Unit_Record {
    Real factor;
    // Names are looked up as stored, so a leading "\" as in "\Celsius" is part of the name; each
    // must be shorter than Unit_Name_Capacity.
    std::string_view name;
};

// A unit's number is its place after the header record of its category, counting from 1;
// Start_Selections and Temperature_Offsets use these numbers, so inserting or moving a record
// shifts what they point at.
constexpr Unit_Record Unit_Table[] = {
    // factor                               name
    {0.0L,                                  "Area"},
    {1.0L,                                  "sq.meters"},
    {100.0L,                                "ares"},
    {4'046.856L,                            "acres"},
    {10'000.0L,                             "hectares"},
    {0.000'1L,                              "sq.centimeters"},
    {0.092'903'04L,                         "sq.feet"},
    {0.000'645'16L,                         "sq.inches"},
    {1'000'000.0L,                          "sq.kilometers"},
    {2'589'988.110'336L,                    "sq.miles"},
    {0.000'001L,                            "sq.millimeters"},
    {0.836'127'36L,                         "sq.yards"},
    {0.0L,                                  "Energy"},
    {1.0L,                                  "joules"},
    {1'055.056L,                            "Btu (int)"},
    {4.186'8L,                              "calories (int)"},
    {1e-7L,                                 "ergs"},
    {1.602'177'334'9e-19L,                  "electron-volts"},
    {3'600'000.0L,                          "kilowatt-hours"},
    {9.806'65L,                             "meters*kG.force"},
    {105'506'000.0L,                        "therms (EEC)"},
    {0.0L,                                  "Force"},
    {1.0L,                                  "newtons"},
    {0.000'01L,                             "dynes"},
    {9.806'65L,                             "kG force"},
    {4.448'222L,                            "pounds force"},
    {0.138'255L,                            "poundals"},
    {0.0L,                                  "Length"},
    {1.0L,                                  "meters"},
    {1e-10L,                                "Angstroms"},
    {149'598'000'000.0L,                    "astron.units"},
    {0.01L,                                 "centimeters"},
    {1.828'8L,                              "fathoms"},
    {0.304'8L,                              "feet"},
    {0.025'4L,                              "inches"},
    {1'000.0L,                              "kilometers"},
    {9'460'550'000'000'000.0L,              "light years"},
    {1'609.344L,                            "miles"},
    {1'852.0L,                              "miles (naut)"},
    {0.001L,                                "millimeters"},
    {3.083'74e16L,                          "parsecs"},
    {0.914'4L,                              "yards"},
    {0.0L,                                  "Mass"},
    {1.0L,                                  "kilograms"},
    {0.000'2L,                              "carats"},
    {0.000'064'798'91L,                     "grains"},
    {0.001L,                                "grams"},
    {0.453'592'35L,                         "pounds"},
    {0.373'241'7L,                          "pounds (troy)"},
    {0.028'349'525L,                        "ounces"},
    {0.031'103'475L,                        "ounces (troy)"},
    {1'000.0L,                              "tons (metr.)"},
    {1'016.046'864L,                        "tons (long)"},
    {907.184'7L,                            "tons (short)"},
    {0.0L,                                  "Power"},
    {1.0L,                                  "watts"},
    {0.000'376'616'1L,                      "ft*lb.force/hr"},
    {1.355'817'96L,                         "ft*lb.force/sec"},
    {745.699'871'582L,                      "horsepower(FPS)"},
    {735.499L,                              "horsepower(MKS)"},
    {980'665.0L / 360'000'000.0L,           "m*kG.force/hr"},      // 9.80665 / 3600
    {9.806'65L,                             "m*kG.force/sec"},
    {0.0L,                                  "Pressure"},
    {1.0L,                                  "pascals"},
    {101'325.0L,                            "atmosph.(phys)"},
    {98'066.5L,                             "atmosph.(tech)"},
    {100'000.0L,                            "bars"},
    {3'386.388'157'89L,                     "inches mercury"},
    {248.84L,                               "inches water"},
    {133.322'368'421L,                      "mm mercury"},
    {6'894.757L,                            "pounds/sq.inch"},
    {133.322'4L,                            "torrs (0\\C)"},
    {0.0L,                                  "Speed"},
    {1.0L,                                  "meters/second"},
    {0.304'8L,                              "feet/second"},
    {1'852.0L / 3'600.0L,                   "knots"},
    {1'000.0L / 3'600.0L,                   "kilometers/hr"},
    {0.447'04L,                             "miles/hour"},
    {299'792'458.0L,                        "light speeds"},
    {0.0L,                                  "Temperature"},
    {1.0L,                                  "\\Celsius"},
    {1.0L,                                  "kelvins"},
    {5.0L / 9.0L,                           "\\Fahrenheit"},
    {0.0L,                                  "Time"},
    {1.0L,                                  "seconds"},
    {86'400.0L,                             "days"},
    {86'164.09L,                            "days (sidereal)"},
    {3'600.0L,                              "hours"},
    {60.0L,                                 "minutes"},
    {31'556'952.0L,                         "years"},
    {31'557'600.0L,                         "years(Julian)"},
    {31'558'152.96L,                        "years(sidereal)"},
    {31'556'926.08L,                        "years(tropical)"},
    {0.0L,                                  "Volume"},
    {1.0L,                                  "cu.meters"},
    {0.158'987'294'928L,                    "barrels (oil)"},
    {0.035'239'07L,                         "bushels"},
    {0.000'016'387'064L,                    "cu.inches"},
    {0.028'316'846'592L,                    "cu.feet"},
    {0.003'785'411'6L,                      "gallons (US)"},
    {0.004'546'092L,                        "gallons (UK)"},
    {0.001L,                                "liters"},
    {0.000'028'413'075L,                    "ounces (UK fl)"},
    {0.000'029'573'528'125L,                "ounces (US fl)"},
    {0.000'550'610'5L,                      "pints (US dry)"},
    {0.000'473'176'45L,                     "pints (US liq)"},
    {0.001'101'221L,                        "quarts (US dry)"},
    {0.000'946'352'9L,                      "quarts (US liq)"},
};

// One header record per category plus every unit: a record added without changing
// Unit_Total_Count, or the reverse, stops the build.
static_assert(std::size(Unit_Table) == Unit_Category_Count + Unit_Total_Count);

// Offsets of the temperature units, by unit number: kelvins count from 273.16 below 0 Celsius.
constexpr Real Temperature_Offsets[] = {0.0L, 273.16L, 32.0L};

// Index of each category record in the table, and one past the end.
constexpr std::array<int, Unit_Category_Count + 1> Category_Starts = [] {
    // Computed at compile time by scanning for factor 0; a unit given factor 0 would be taken for
    // a header, making the count wrong.
    std::array<int, Unit_Category_Count + 1> starts{};
    int found = 0;
    for (int i = 0; i < static_cast<int>(std::size(Unit_Table)); ++i) {
        if (Unit_Table[i].factor == 0.0L) {
            // Writes only while found is below the count, so an extra zero record cannot write
            // past the array; found is still counted.
            if (found < Unit_Category_Count) starts[static_cast<std::size_t>(found)] = i;
            ++found;
        }
    }
    // The end entry lets Unit_Count treat the last category like any other: the units of category
    // c lie between starts[c-1] and starts[c].
    starts[Unit_Category_Count] = static_cast<int>(std::size(Unit_Table));
    // A wrong number of headers yields all zeros, whose end entry of 0 makes Table_Is_Well_Formed
    // fail and so stops the build.
    return found == Unit_Category_Count ? starts : std::array<int, Unit_Category_Count + 1>{};
}();

// Ties the table to its lookups: the table must open with a header, every category needs at least
// one unit, the first of which has factor 1, every name must be non-empty and fit the capacity,
// and no factor may be negative.
constexpr bool Table_Is_Well_Formed() {
    if (Category_Starts[0] != 0 || Category_Starts[Unit_Category_Count] == 0) return false;
    for (std::size_t c = 0; c < Unit_Category_Count; ++c) {
        const int first = Category_Starts[c] + 1;
        if (first >= Category_Starts[c + 1]) return false;                       // a category without units
        if (Unit_Table[first].factor != 1.0L) return false;                      // sizes count in the first unit
    }
    for (const Unit_Record& r : Unit_Table)
        if (r.name.empty() || r.name.size() >= Unit_Name_Capacity || r.factor < 0.0L) return false;
    return true;
}

static_assert(Table_Is_Well_Formed(), "11 categories, each led by a unit of factor 1, names below 16 characters");
// Unit_Offset finds temperatures by Temperature_Category, so that number must index the header
// named Temperature, and Temperature_Offsets must hold one entry per temperature unit.
static_assert(Unit_Table[Category_Starts[Temperature_Category - 1]].name == "Temperature");
static_assert(Category_Starts[Temperature_Category] - Category_Starts[Temperature_Category - 1] - 1 ==
              static_cast<int>(std::size(Temperature_Offsets)));

constexpr Real Max_Result = 1e999L;    // the bound of every final result
constexpr Real Flush_Limit = 1e-999L;  // final results at most this small become 0

bool Valid_Category(int category) { return category >= 1 && category <= Unit_Category_Count; }

// The accessors check this before calling Record, answering an empty name or 0 for a bad pair;
// Convert_Units and Confirm throw instead.
bool Valid_Unit(int category, int unit) { return Valid_Category(category) && unit >= 1 && unit <= Unit_Count(category); }

// No range check of its own: the index is the header index plus unit, e.g. Area's header is at 0,
// so acres, unit 3, is record 3.
const Unit_Record& Record(int category, int unit) {
    return Unit_Table[static_cast<std::size_t>(Category_Starts[static_cast<std::size_t>(category - 1)] + unit)];
}

// The start selections of the dialog: from and to for each category.
struct Start_Pair {
    int from;
    int to;
};

// Indexed by category number minus 1, with unit numbers as counted in Unit_Table; the names in the
// remarks must be checked by hand when the table changes, as the static check tests only the
// range.
constexpr Start_Pair Start_Selections[] = {
    {6, 1},  // Area: sq.feet -> sq.meters
    {6, 1},  // Energy: kilowatt-hours -> joules
    {4, 1},  // Force: pounds force -> newtons
    {6, 1},  // Length: feet -> meters
    {5, 1},  // Mass: pounds -> kilograms
    {5, 1},  // Power: horsepower(MKS) -> watts
    {8, 1},  // Pressure: pounds/sq.inch -> pascals
    {5, 1},  // Speed: miles/hour -> meters/second
    {1, 3},  // Temperature: \Celsius -> \Fahrenheit
    {4, 1},  // Time: hours -> seconds
    {6, 8},  // Volume: gallons (US) -> liters
};

static_assert(std::size(Start_Selections) == Unit_Category_Count);

// Each start pair must lie within its category's unit count, read from Category_Starts as
// Unit_Count does.
constexpr bool Start_Selections_Are_Units() {
    for (std::size_t c = 0; c < Unit_Category_Count; ++c) {
        const int count = Category_Starts[c + 1] - Category_Starts[c] - 1;
        const Start_Pair p = Start_Selections[c];
        if (p.from < 1 || p.from > count || p.to < 1 || p.to > count) return false;
    }
    return true;
}

static_assert(Start_Selections_Are_Units());

}  // namespace

std::string_view Unit_Category_Name(int category) {
    if (!Valid_Category(category)) return {};
    // A category's name is the name of its header record.
    return Unit_Table[static_cast<std::size_t>(Category_Starts[static_cast<std::size_t>(category - 1)])].name;
}

int Unit_Count(int category) {
    // 0 for an unknown category, so loops from 1 to Unit_Count run no times.
    if (!Valid_Category(category)) return 0;
    const auto c = static_cast<std::size_t>(category);
    // Example: Area's header is at 0 and Energy's at 12, so Area has 12 - 0 - 1 = 11 units.
    return Category_Starts[c] - Category_Starts[c - 1] - 1;
}

std::string_view Unit_Name(int category, int unit) {
    if (!Valid_Unit(category, unit)) return {};
    return Record(category, unit).name;
}

Real Unit_Factor(int category, int unit) {
    // 0 for an unknown pair; Convert_Units checks validity itself, so it does not divide by this
    // 0.
    if (!Valid_Unit(category, unit)) return 0.0L;
    return Record(category, unit).factor;
}

Real Unit_Offset(int category, int unit) {
    // Offsets apply only in Temperature; every other category converts by factors alone.
    if (category != Temperature_Category || !Valid_Unit(category, unit)) return 0.0L;
    // Indexed by unit - 1: Celsius 0, kelvins 273.16, Fahrenheit 32, matching the table order
    // Celsius, kelvins, Fahrenheit.
    return Temperature_Offsets[static_cast<std::size_t>(unit - 1)];
}

// Converts through the first unit of the category: subtract the source offset, scale to the first
// unit, scale to the target, add its offset. Example: 212 Fahrenheit to Celsius is (212 - 32) x
// (5/9) / 1 + 0 = 100.
Real Convert_Units(Real value, int category, int from, int to) {
    // An unknown category or unit raises Msg_Undefined_Error before any arithmetic.
    if (!Valid_Unit(category, from) || !Valid_Unit(category, to)) throw Error(Msg_Undefined_Error);
    // Multiplication first, then division, each step rounded to Real.
    const Real shifted = value - Unit_Offset(category, from);
    Real result = shifted * Unit_Factor(category, from) / Unit_Factor(category, to) + Unit_Offset(category, to);
    // Written as a negated comparison so that a NaN as well as a result at or beyond Max_Result
    // raises the out-of-range error.
    if (!(std::fabs(result) < Max_Result)) throw Error(Msg_Result_Out_Of_Range);
    // Results no larger in magnitude than Flush_Limit, negative ones included, become exactly 0.
    if (std::fabs(result) <= Flush_Limit) result = 0.0L;
    return result;
}

// Starts on category 1 with each category's pair from Start_Selections, so From and To have an
// answer for every category before anything is confirmed.
Conversion_Selection::Conversion_Selection() : category_(1), pairs_{} {
    for (std::size_t c = 0; c < Unit_Category_Count; ++c) pairs_[c] = {Start_Selections[c].from, Start_Selections[c].to};
}

int Conversion_Selection::Category() const { return category_; }

// 0 for an unknown category; the pair is kept per category, so switching categories brings back
// that category's last confirmed pair.
int Conversion_Selection::From(int category) const {
    return Valid_Category(category) ? pairs_[static_cast<std::size_t>(category - 1)].from : 0;
}

int Conversion_Selection::To(int category) const {
    return Valid_Category(category) ? pairs_[static_cast<std::size_t>(category - 1)].to : 0;
}

// Both units are checked before any state changes, so a throw leaves the category and every pair
// as they were; a valid call sets both the current category and that category's pair.
void Conversion_Selection::Confirm(int category, int from, int to) {
    if (!Valid_Unit(category, from) || !Valid_Unit(category, to)) throw Error(Msg_Undefined_Error);
    category_ = category;
    pairs_[static_cast<std::size_t>(category - 1)] = {from, to};
}

}  // namespace tallix
