// The placement helpers. Positions are the outer (frame) rectangles; integer division truncates
// toward zero, also for windows partly left of or above the screen.
#include "window/placement.h"

#include <QApplication>
#include <QMenu>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace tallix {

namespace {

QRect Screen_Rect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect();
}

// Puts the form's centre at (x, y).
void Center_At(QWidget* form, int x, int y) {
    const QRect frame = form->frameGeometry();
    form->move(x - frame.width() / 2, y - frame.height() / 2);
}

}  // namespace

void PopupBelow(QMenu* menu, const QWidget* control) {
    menu->popup(control->mapToGlobal(QPoint(0, control->height())));
}

void PopupAtOrigin(QMenu* menu, const QWidget* control) { menu->popup(control->mapToGlobal(QPoint(0, 0))); }

void CenterOnActiveForm(QWidget* form) {
    const QWidget* active = QApplication::activeWindow();
    int x = 0;
    int y = 0;
    if (active != nullptr && active != form) {
        // The centre of the client area, measured from the outer top edge.
        const QRect frame = active->frameGeometry();
        x = frame.left() + frame.width() / 2;
        y = frame.top() + frame.height() - active->height() / 2;
    } else {
        const QRect screen = Screen_Rect();
        x = screen.left() + screen.width() / 2;
        y = screen.top() + screen.height() / 2;
    }
    Center_At(form, x, y);
    KeepOnScreen(form);
}

void CenterOnControl(QWidget* form, const QWidget* control) {
    const QPoint origin = control->mapToGlobal(QPoint(0, 0));
    Center_At(form, origin.x() + control->width() / 2, origin.y() + control->height() / 2);
    KeepOnScreen(form);
}

void KeepOnScreen(QWidget* form) {
    const QRect screen = Screen_Rect();
    const QRect frame = form->frameGeometry();
    int left = frame.left() - screen.left();
    int top = frame.top() - screen.top();
    if (left <= 3)
        left = 4;
    else if (left > screen.width() - (frame.width() + 4))
        left = screen.width() - frame.width() - 4;
    if (top <= 3)
        top = 4;
    else if (top > screen.height() - frame.height() - 4)
        top = screen.height() - frame.height() - 4;
    form->move(screen.left() + left, screen.top() + top);
}

}  // namespace tallix
