// The engine's single-byte text as the screen shows it.
#pragma once

#include <QString>
#include <string_view>

namespace tallix {

// Windows-1252 with two calculator bytes of its own: 0xB6 is "π" and 0xE9 is "ℯ".
QString Display_Text(std::string_view engine_text);

}  // namespace tallix
