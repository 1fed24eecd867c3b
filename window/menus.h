// The six popup menus of the calculator window and the commands behind them.
//
// Every menu is a table: one row per entry with its name on the form, caption ("&" marks the access
// key, "&&" shows one "&", "-" is a separator), tag, the option its check mark follows and its command.
// The menus are made from the tables when one is first opened; each entry's QAction carries the row's
// name as its object name and the tag as its data, so that an entry can be found by name.
#pragma once

#include <QPoint>
#include <cstdint>
#include <span>
#include <string>

#include "engine/session_file.h"
#include "engine/symbols.h"

class QAction;
class QMenu;
class QWidget;

namespace tallix {

class TCalPanel;
class TColumnMenu;
class Line_Store;

// An option byte of the session, 0 or 1.
using Option_Field = std::uint8_t SessionOptions::*;
// What choosing an entry does; the action is the chosen entry.
using Menu_Command = void (*)(TCalPanel& panel, const QAction& entry);

struct Menu_Row {
    const char* name;
    const char* caption;
    int tag;
    Option_Field check;    // the check mark follows this option; null: no check mark
    Menu_Command command;  // null: a separator or an entry that opens a submenu
};

// An entry of a two-column menu: column 0 or 1, top to bottom.
struct Column_Row {
    const char* name;
    const char* caption;  // "-": a separator
    const char* hint;     // shown in the hint strip while the entry is highlighted
    int column;
};

// A user variable in the variable menu and the chooser.
struct Variable_Row {
    const char* menu_name;     // entry of the variable menu
    const char* chooser_name;  // entry of the variable chooser
    Symbol_Code code;
};

std::span<const Menu_Row> Main_Menu_Rows();
std::span<const Menu_Row> Options_Rows();
std::span<const Menu_Row> Format_Rows();
// The digit submenus under "&Fixed Point" (tag 1) and "&Exponential" (tag 2): captions "1" to "18",
// tags 1 to 18.
std::span<const char* const> Digit_Names(int format_tag);
std::span<const Column_Row> Function_Rows();
std::span<const Variable_Row> Variable_Rows();
// The line menu: captions " 1" to " 9" and "10" to "24", tags 1 to 24; the second column starts at 13.
std::span<const char* const> Line_Names();
std::string Line_Caption(int line);

// How many digit entries the digit submenus show: 18, or 16 with reduced precision.
int Digit_Entry_Count(bool reduced_precision);
// Shows the first Digit_Entry_Count entries of a digit submenu and hides the rest.
void Show_Digit_Entries(QMenu* digits, bool reduced_precision);

// The variable menu's caption of a variable, in engine text: the name alone when it is undefined,
// else the name, " =", a blank unless the value begins with "-", and the value in the Default format
// (cut to 32 characters).
std::string Variable_Caption(const Line_Store& store, Symbol_Code code);

// The menus, made when one is first opened; they are children of the window.
struct TCalMenus {
    QMenu* MainPopUp = nullptr;
    QMenu* mOptions = nullptr;
    QMenu* xpFormat = nullptr;
    QMenu* xfmFixedDigits = nullptr;
    QMenu* xfmFloatDigits = nullptr;
    QMenu* xvSelect = nullptr;
    TColumnMenu* xFunMenu = nullptr;
    QMenu* xVarMenu = nullptr;
    TColumnMenu* pLineMenu = nullptr;
};

// The window's menus, made on first use.
TCalMenus& Menus(TCalPanel& panel);

// An entry of the window's menus by its name on the form, or null.
QAction* Menu_Entry(TCalPanel& panel, const char* name);

// Opens the line menu below xLineNum.
void Popup_Line_Menu(TCalPanel& panel);

// Opens the variable chooser below control (xEqu or xResult), each entry checked when its variable
// is defined.
void Popup_Variable_Chooser(TCalPanel& panel, const QWidget* control);

// Opens the main menu at a point of the screen.
void Popup_Main_Menu(TCalPanel& panel, QPoint global);

}  // namespace tallix
