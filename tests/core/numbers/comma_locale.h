// A process locale whose decimal point is a comma, to show that numbers are read and written without it.
#pragma once

#include <clocale>
#include <cstring>

namespace tallix {

// Switches LC_ALL to a locale with a decimal comma; false when none is installed
// (scripts/install-deps.sh generates de_DE.UTF-8).
inline bool Use_Comma_Locale() {
    auto comma = [] { return std::strcmp(std::localeconv()->decimal_point, ",") == 0; };
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name) != nullptr && comma()) return true;
    return false;
}

inline void Restore_C_Locale() { std::setlocale(LC_ALL, "C"); }

}  // namespace tallix
