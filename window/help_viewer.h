// The help viewer: the program's help file shown at a topic, in a window of its own.
#pragma once

#include <QString>

class QTextBrowser;

namespace tallix {

// The help file: the program's path with its extension replaced by ".html".
const QString& Help_File();
void Set_Help_File(const QString& path);

// Opens the viewer (made on first use) at the topic's anchor: "Welcome", "Keyboard", "Unit_Conversion".
void Show_Help(const QString& topic);

// Closes and frees the viewer; nothing happens when it was never opened.
void Close_Help();

// The viewer while it exists, else null.
QTextBrowser* Help_Viewer();

}  // namespace tallix
