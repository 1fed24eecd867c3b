// Placing popup menus and small windows relative to a control, the active window or the screen.
#pragma once

class QMenu;
class QWidget;

namespace tallix {

// Opens the menu at the control's top-left corner moved down by the control's height.
void PopupBelow(QMenu* menu, const QWidget* control);

// Opens the menu at the control's top-left corner.
void PopupAtOrigin(QMenu* menu, const QWidget* control);

// Centres the form on the active window (on the screen when there is none), then KeepOnScreen.
void CenterOnActiveForm(QWidget* form);

// Centres the form on the control, then KeepOnScreen.
void CenterOnControl(QWidget* form, const QWidget* control);

// Moves the form inside the screen, 4 pixels from an edge it crossed.
void KeepOnScreen(QWidget* form);

}  // namespace tallix
