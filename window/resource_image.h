// The program's own images, read from the compiled-in resources.
#pragma once

#include <QPixmap>
#include <QString>

namespace tallix {

// Reads a PNG of the program's resources. The format is named outright: a reader left to detect it
// loads every image plugin to ask it first, which costs start-up time and memory.
QPixmap Resource_Png(const QString& path);

}  // namespace tallix
