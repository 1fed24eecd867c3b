// Bringing the calculator's window back.
#include "desktop/bring_to_front.h"

#include <QWidget>

namespace tallix {

void Bring_To_Front(QWidget* widget) {
    if (widget == nullptr) return;
    QWidget* window = widget->window();
    // Cleared before showing, so a window hidden while minimised comes back open.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace tallix
