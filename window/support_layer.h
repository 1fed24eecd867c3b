// Start-up and exit duties of the window's support layer.
//
// The layer under the calculator window, on Qt 6 Widgets: the error box (err_box.h) and about box
// (about_box.h), the conversion dialog (conv_panel.h), sounds played by the desktop's player
// (sounds.h), the private fonts (fonts.h), the placement of popups and small windows (placement.h),
// the help viewer (help_viewer.h) and the program directory with the lookup of resource files
// (program_dir.h). The program calls StartLayer first, then StartUpDuties once its application
// object exists; ExitDuties runs when the application ends.
#pragma once

#include <QColor>
#include <QString>

namespace tallix {

// Balloon-hint look and timing; the window's hint machinery reads them.
struct Hint_Settings {
    QColor colour = QColor(255, 255, 0);
    int pause_ms = 1000;        // before the first hint shows
    int short_pause_ms = 200;   // between hints of neighbouring controls
    int hide_pause_ms = 10000;  // before a shown hint hides
};

Hint_Settings& Hints();

// Before the program's own start-up: the program directory (from program_file, the running
// executable when empty) and the two sounds, ErrorSound then DoneSound. Runs once; later calls only
// set the program directory.
void StartLayer(const QString& program_file = {});

// The program's start-up duties, once the application object exists: the hint settings, the private
// fonts (a failure leaves FontsLoaded false and nothing more), the help file's name, and the exit
// duties chained to the application's end.
void StartUpDuties();

// At exit: the help viewer closes and the private fonts are removed.
void ExitDuties();

}  // namespace tallix
