// A popup menu laid out in columns, for the function and line menus.
#pragma once

#include <QMenu>
#include <QRect>
#include <vector>

class QAction;
class QWidgetAction;

namespace tallix {

class Column_Grid;

// The entries stand in columns side by side, each read from top to bottom, with separators inside a
// column. The keyboard works as in any menu: Up and Down within a column, Left and Right across,
// Home and End, Enter or Space to choose, Esc to close, and a typed character picks the entry with
// that access key or, without one, the entries that begin with it. The highlighted entry's status
// tip is sent as the menu's hint, by mouse or by keyboard.
//
// The entries are actions of the menu object, not of the QMenu list, so the QMenu shows one item:
// the grid. Choosing an entry closes the menu, triggers the action and emits triggered(action).
class TColumnMenu : public QMenu {
    Q_OBJECT

public:
    explicit TColumnMenu(QWidget* parent = nullptr);

    // Appends an entry or a separator (a null action) to column, which must be 0 or 1 more than the
    // last column used.
    void Add_Entry(int column, QAction* action);
    void Add_Separator(int column);

    int Column_Count() const;
    // A column's entries from the top, separators as null.
    const std::vector<QAction*>& Column(int column) const;
    // Every entry, column after column, separators left out.
    std::vector<QAction*> Entries() const;

    // The highlighted entry, or null.
    QAction* Current() const;
    void Set_Current(QAction* action);
    // An entry's rectangle in the grid, and the grid itself (the widget the menu shows).
    QRect Entry_Rect(const QAction* action) const;
    QWidget* Grid() const;

    // Closes the menu and runs the entry, as choosing it does.
    void Choose(QAction* action);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Column_Grid* grid;
    QWidgetAction* grid_action;
};

}  // namespace tallix
