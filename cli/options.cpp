// Parsing of tallix-cli's arguments.
#include "cli/options.h"

#include <cctype>
#include <string_view>

namespace tallix::cli {

// Main prints this whole text on stdout for -h or --help, and on standard error after the message
// of a failed parse; its lists of formats and options are kept in step with Parse_Format and
// Parse_Options by hand.
const char* const Usage_Text =
    "Usage: tallix-cli [options] [EXPRESSION ...]\n"
    "Evaluates each EXPRESSION, or each line of standard input, as the calculator's Enter does;\n"
    "t holds the previous result. NAME=EXPRESSION stores the value into the variable NAME (one of\n"
    "A B C D P Q R X Y Z) and into t, and prints it as NAME = VALUE.\n"
    "Familiar spellings are read as the calculator's: sqrt as sqr, pi as \xCF\x80, a lone e as \xE2\x84\xAF\n"
    "(not the e of 1e5 or 2e), ** as ^; sqrt and pi as whole words only.\n"
    "\n"
    "  -d, --deg             degree mode (default: radians)\n"
    "  -f, --format F        result format: default, fixed:N, exp:N (N 1..18), fraction,\n"
    "                        dms, degrees, ftin, lboz, hms\n"
    "  -l, --line            print LINE<TAB>RESULT, LINE being the normalised expression (what\n"
    "                        was evaluated, familiar spellings replaced)\n"
    "  -s, --session FILE    start from a saved session file (read only)\n"
    "  -x, --extended        also enable the hyperbolic, gamma, random and distribution functions\n"
    "  -c, --convert FROM,TO convert each result from unit FROM to unit TO before it is stored in t\n"
    "                        (names as --units lists them, in any case, a leading \\ optional,\n"
    "                        or the start of a name; e.g. -c feet,meters or -c celsius,fahrenheit)\n"
    "  -u, --units           list the kinds of quantity and their units\n"
    "  -h, --help            show this help\n"
    "      --version         show the version\n"
    "  --                    end of options (for an expression that starts with '-')\n"
    "\n"
    "Exit status: 0 when every expression succeeded, 1 when any failed, 2 for a usage error, an\n"
    "unusable session file, input that could not be read or results that could not be written.\n";

namespace {

// Pairs a format name as typed on the command line with its ResultFormat, for the formats that
// take no digit count.
struct Named_Format {
    const char* name;
    ResultFormat format;
};

// Matched exactly and case-sensitively; fixed and exp are not here because their ":N" count is
// read apart in Parse_Format.
constexpr Named_Format Named_Formats[] = {
    {"default", FormatDefault},     {"fraction", FormatFraction}, {"dms", FormatDegMinSec},
    {"degrees", FormatDegrees},     {"ftin", FormatFeetInches},   {"lboz", FormatPoundsOunces},
    {"hms", FormatHrsMinSec},
};

}  // namespace

// Sets digits only for fixed:N and exp:N, so a named format leaves the earlier value (16 from
// Options) in place; on false neither output changes. Example: "fixed:4" has its colon at 5, kind
// "fixed", count "4", n 4, giving FormatFixed with 4 digits.
bool Parse_Format(const std::string& name, ResultFormat& format, int& digits) {
    for (const Named_Format& n : Named_Formats) {
        if (name == n.name) {
            format = n.format;
            return true;
        }
    }
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos) return false;
    const std::string kind = name.substr(0, colon);
    const std::string count = name.substr(colon + 1);
    if (kind != "fixed" && kind != "exp") return false;
    // One or two decimal digits only, so std::stoi below cannot throw or overflow; "exp:+5",
    // "fixed:" and "fixed:100" fail here.
    if (count.empty() || count.size() > 2 || count.find_first_not_of("0123456789") != std::string::npos) return false;
    const int n = std::stoi(count);
    // "exp:19" passes the digit check as 19 and is refused here, as is "fixed:0".
    if (n < 1 || n > 18) return false;
    format = kind == "fixed" ? FormatFixed : FormatExponential;
    digits = n;
    return true;
}

// Options and expressions may come in any order, and a later option overrides an earlier one (the
// last -f wins). The first error stops the parse and leaves its message in error.
bool Parse_Options(int argc, char** argv, Options& o, std::string& error) {
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only "-" followed by a letter or a second "-" looks like an option: "-", "-5+2" and
        // "-(3)" are taken as expressions, while "-x*2" matches no option and is reported as
        // unknown.
        const bool looks_like_option = arg.size() > 1 && arg[0] == '-' && (std::isalpha(static_cast<unsigned char>(arg[1])) || arg[1] == '-');
        if (options_ended || !looks_like_option) {
            o.expressions.push_back(arg);
            continue;
        }
        // Takes the next argument as the option's value whatever it starts with, and advances i so
        // the loop does not read it again; fails when the option is the last argument.
        auto value = [&](const std::string& option, std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + option + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Filled by either spelling ("-f X" or "--format=X"), so that both go through the one
        // check after the branch.
        std::string format_name;
        bool has_format = false;
        std::string unit_pair;
        bool has_units = false;
        // "--" itself is consumed; every argument after it, even "--help", becomes an expression.
        if (arg == "--") {
            options_ended = true;
        } else if (arg == "-d" || arg == "--deg") {
            o.degrees = true;
        } else if (arg == "-l" || arg == "--line") {
            o.print_line = true;
        } else if (arg == "-x" || arg == "--extended") {
            o.extended = true;
        } else if (arg == "-h" || arg == "--help") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "-f" || arg == "--format") {
            if (!value(arg, format_name)) return false;
            has_format = true;
        } else if (arg.rfind("--format=", 0) == 0) {
            // An empty value from "--format=" gives an empty name, which Parse_Format refuses.
            format_name = arg.substr(9);
            has_format = true;
        } else if (arg == "-u" || arg == "--units") {
            o.list_units = true;
        } else if (arg == "-c" || arg == "--convert") {
            if (!value(arg, unit_pair)) return false;
            has_units = true;
        } else if (arg.rfind("--convert=", 0) == 0) {
            unit_pair = arg.substr(10);
            has_units = true;
        } else if (arg == "-s" || arg == "--session") {
            if (!value(arg, o.session)) return false;
            // An empty value after -s is refused, but "--session=" leaves session empty, which
            // Main reads as a fresh store.
            if (o.session.empty()) {
                error = "option " + arg + " needs a file name";
                return false;
            }
        } else if (arg.rfind("--session=", 0) == 0) {
            o.session = arg.substr(10);
        } else {
            error = "unknown option " + arg + " (put -- before an expression that starts with '-')";
            return false;
        }
        if (has_format) {
            if (!Parse_Format(format_name, o.format, o.digits)) {
                error = "unknown format '" + format_name + "'";
                return false;
            }
            // Tells Main to put this format over the one a session file remembers.
            o.format_given = true;
        }
        if (has_units) {
            // Parse_Unit_Pair writes its own message into error; convert is set only once the pair
            // is read.
            if (!Parse_Unit_Pair(unit_pair, o.units, error)) return false;
            o.convert = true;
        }
    }
    return true;
}

}  // namespace tallix::cli
