// The two private fonts the window's look depends on, added for the length of the run.
#pragma once

namespace tallix {

// Adds "P08.FON" and "T11.FON" (families "P08" and "T11") to the application's fonts.
void InstallFonts();

// Removes the fonts that InstallFonts added.
void RemoveFonts();

// True when every file of the font list was added by the last InstallFonts.
bool FontsLoaded();

}  // namespace tallix
