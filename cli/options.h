// Command-line options of tallix-cli.
#pragma once

#include <string>
#include <vector>

#include "numbers/result_format.h"
#include "numbers/unit_lookup.h"

namespace tallix::cli {

struct Options {
    bool degrees = false;
    bool format_given = false;
    ResultFormat format = FormatDefault;
    int digits = 16;
    bool print_line = false;
    bool extended = false;
    std::string session;          // empty: a fresh store
    bool help = false;
    bool version = false;
    bool list_units = false;
    bool convert = false;         // convert each result by units
    Unit_Pair units{};
    std::vector<std::string> expressions;
};

// Parses argv; on a usage error gives false and a message in error.
bool Parse_Options(int argc, char** argv, Options& options, std::string& error);

// Reads a format name: default, fixed:N, exp:N (N 1..18), fraction, dms, degrees, ftin, lboz, hms.
bool Parse_Format(const std::string& name, ResultFormat& format, int& digits);

extern const char* const Usage_Text;

}  // namespace tallix::cli
