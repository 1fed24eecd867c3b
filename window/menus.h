// The six popup menus of the calculator window and the commands behind them.
#pragma once

#include <QPoint>

class QMenu;
class QWidget;

namespace tallix {

class TCalPanel;

// The menus, made when one is first opened; they are children of the window.
struct TCalMenus {
    QMenu* MainPopUp = nullptr;
    QMenu* xpFormat = nullptr;
    QMenu* xvSelect = nullptr;
    QMenu* xFunMenu = nullptr;
    QMenu* xVarMenu = nullptr;
    QMenu* pLineMenu = nullptr;
};

// The window's menus, made on first use.
TCalMenus& Menus(TCalPanel& panel);

// Opens the line menu below xLineNum.
void Popup_Line_Menu(TCalPanel& panel);

// Opens the variable chooser below control (xEqu or xResult), each entry checked when its variable
// is defined.
void Popup_Variable_Chooser(TCalPanel& panel, const QWidget* control);

// Opens the main menu at a point of the screen.
void Popup_Main_Menu(TCalPanel& panel, QPoint global);

}  // namespace tallix
