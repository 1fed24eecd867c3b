// The drag bar: moving the borderless window with the left button, the menu on the right one.
#include "desktop/drag_bar.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QWindow>

#include "window/program_dir.h"
#include "window/resource_image.h"

namespace tallix {

namespace {

constexpr QPoint Cursor_Hotspot{15, 15};

}  // namespace

TDragBar::TDragBar(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    Load_Resources();
    const QPixmap cursor = Resource_Png(QStringLiteral(":/cursors/cursor_1.png"));
    if (!cursor.isNull()) setCursor(QCursor(cursor, Cursor_Hotspot.x(), Cursor_Hotspot.y()));
    setToolTip(QStringLiteral("Right-click here for menu,\nleft-drag to move the window"));
}

void TDragBar::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || dragging_) return;
    // Wayland lets no window place itself: the compositor moves it.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        if (QWindow* handle = window()->windowHandle(); handle != nullptr && handle->startSystemMove()) return;
    }
    dragging_ = true;
    anchor_ = event->globalPosition().toPoint();
    pointer_ = anchor_;
    origin_ = window()->pos();
}

void TDragBar::mouseMoveEvent(QMouseEvent* event) {
    QFrame::mouseMoveEvent(event);
    if (!dragging_) return;
    const QPoint pointer = event->globalPosition().toPoint();
    if (pointer == pointer_) return;
    pointer_ = pointer;
    // Placed from where the drag began, not stepped from the window's position: the window system
    // confirms a move later, and until then that position is out of date.
    window()->move(origin_ + (pointer - anchor_));
}

void TDragBar::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    dragging_ = false;
    if (event->button() != Qt::RightButton) return;
    // Taken here, so the window under the bar does not open the menu a second time.
    event->accept();
    emit menuRequested(event->globalPosition().toPoint());
}

}  // namespace tallix
