// The program's own images, read from the compiled-in resources.
#include "window/resource_image.h"

#include <QImageReader>

namespace tallix {

QPixmap Resource_Png(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace tallix
