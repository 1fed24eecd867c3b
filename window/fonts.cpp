// Private fonts through the application font database: nothing is installed for other programs.
#include "window/fonts.h"

#include <QFontDatabase>
#include <QString>
#include <array>

#include "window/program_dir.h"

namespace tallix {

namespace {

// The two font files are found through Resource_Path, and font_ids below keeps one slot for each
// of them, in the same order.
constexpr std::array<const char*, 2> Font_Files = {"P08.FON", "T11.FON"};

// -1 marks a slot with no font added; addApplicationFont also returns -1 when it fails. A slot
// that is not -1 holds the id RemoveFonts needs to remove that font.
std::array<int, Font_Files.size()> font_ids = {-1, -1};
bool fonts_loaded = false;

}  // namespace

void InstallFonts() {
    std::size_t loaded = 0;
    for (std::size_t i = 0; i < Font_Files.size(); ++i) {
        // Only empty slots are tried, so calling again never adds a font twice and only retries
        // the files that failed. If one of the two fails, loaded ends at 1 of 2 and fonts_loaded
        // is false.
        if (font_ids[i] < 0)
            font_ids[i] = QFontDatabase::addApplicationFont(Resource_Path(QString::fromLatin1(Font_Files[i])));
        if (font_ids[i] >= 0) ++loaded;
    }
    fonts_loaded = loaded == Font_Files.size();
}

void RemoveFonts() {
    for (int& id : font_ids) {
        if (id >= 0) QFontDatabase::removeApplicationFont(id);
        // Every slot goes back to -1, so a later InstallFonts adds both files afresh.
        id = -1;
    }
}

bool FontsLoaded() { return fonts_loaded; }

}  // namespace tallix
