// A process locale whose decimal point is a comma, to show that numbers are read and written without it.
#pragma once

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace tallix {

// Switches LC_ALL to a locale with a decimal comma. When none is installed, builds de_DE.UTF-8 with
// localedef in a private directory (the data stays mapped after the directory is gone). False when
// neither works.
inline bool Use_Comma_Locale() {
    auto comma = [] { return std::strcmp(std::localeconv()->decimal_point, ",") == 0; };
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name) != nullptr && comma()) return true;
    char dir[] = "/tmp/tallix-locale-XXXXXX";
    if (mkdtemp(dir) == nullptr) return false;
    const std::string command = std::string("localedef -i de_DE -f UTF-8 ") + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(command.c_str());  // warnings alone make it non-zero
    setenv("LOCPATH", dir, 1);
    const bool ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && comma();
    unsetenv("LOCPATH");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return ok;
}

inline void Restore_C_Locale() { std::setlocale(LC_ALL, "C"); }

}  // namespace tallix
