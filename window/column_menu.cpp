// The column menu: one widget action holding a grid that draws its entries as menu items.
#include "window/column_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>
#include <algorithm>

#include "window/popup_menu.h"

namespace tallix {

// The grid draws the entries with the style's menu items, so that it looks like the other menus.
class Column_Grid : public QWidget {
public:
    // The grid is parented to the menu and keeps it for Choose. Mouse tracking delivers moves
    // without a button pressed, so the highlight follows the pointer. Strong focus lets the grid
    // take keys once showEvent gives it focus.
    explicit Column_Grid(TColumnMenu* owner) : QWidget(owner), menu(owner) {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

    // Entries by column from the top, with null for a separator. cells mirrors this index for
    // index, and every lookup takes the rectangle of columns[c][r] from cells[c][r], so a change
    // here needs a Relayout before the next paint or hit test.
    std::vector<std::vector<QAction*>> columns;
    QAction* current = nullptr;

    // Stacks each column's cells from the top and widens them to the column's widest cell. Columns
    // stand left to right with Column_Gap between them but not after the last. Columns 80 and 60
    // wide put the second at x 85 and make the grid 145 wide; the height is the tallest column's.
    void Relayout() {
        cells.clear();
        int left = 0;
        int height = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            int width = 0;
            int top = 0;
            std::vector<QRect> rects;
            for (QAction* a : columns[c]) {
                const QSize size = Cell_Size(a);
                rects.emplace_back(left, top, size.width(), size.height());
                width = std::max(width, size.width());
                top += size.height();
            }
            for (QRect& r : rects) r.setWidth(width);
            cells.push_back(std::move(rects));
            height = std::max(height, top);
            left += width + (c + 1 < columns.size() ? Column_Gap : 0);
        }
        setFixedSize(left, height);
        update();
    }

    // Searches by pointer, so a null action or one not in the grid gives an empty rectangle.
    QRect Rect_Of(const QAction* action) const {
        for (std::size_t c = 0; c < columns.size(); ++c)
            for (std::size_t r = 0; r < columns[c].size(); ++r)
                if (columns[c][r] == action && action != nullptr) return cells[c][r];
        return {};
    }

    void Set_Current(QAction* action) {
        // The same entry again sends no second hover or hint, so moves within one cell stay quiet.
        if (action == current) return;
        current = action;
        update();
        // The hint of the entry under the highlight, or none.
        if (current != nullptr) {
            current->hover();
            current->showStatusText(this);
        } else {
            // An empty status tip clears the hint the previous entry sent.
            QStatusTipEvent tip{QString()};
            QCoreApplication::sendEvent(this, &tip);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            for (std::size_t r = 0; r < columns[c].size(); ++r) {
                // Option marks current as selected, so the style draws the highlight; a null entry
                // is drawn as a separator.
                QStyleOptionMenuItem option = Option(columns[c][r]);
                option.rect = cells[c][r];
                style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
            }
            if (c + 1 < columns.size()) {
                // The bar between two columns.
                const int x = cells[c].empty() ? 0 : cells[c].front().right() + Column_Gap / 2 + 1;
                painter.setPen(palette().color(QPalette::Mid));
                painter.drawLine(x, 0, x, height());
            }
        }
    }

    // Over the gap, a separator, or a hidden or disabled entry, Usable_At gives null and the
    // highlight clears.
    void mouseMoveEvent(QMouseEvent* event) override { Set_Current(Usable_At(event->position().toPoint())); }

    // Only a left-button release over a usable entry chooses; a release anywhere else leaves the
    // menu open.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        if (QAction* a = Usable_At(event->position().toPoint())) menu->Choose(a);
    }

    void leaveEvent(QEvent*) override { Set_Current(nullptr); }

    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Up: Step_Within(-1); return;
            case Qt::Key_Down: Step_Within(+1); return;
            case Qt::Key_Left: Step_Across(-1); return;
            case Qt::Key_Right: Step_Across(+1); return;
            case Qt::Key_Home: Set_Current(First_Usable()); return;
            case Qt::Key_End: Set_Current(Last_Usable()); return;
            // Enter or Space with nothing highlighted chooses nothing, but the key is still used.
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                if (current != nullptr) menu->Choose(current);
                return;
            default: break;
        }
        // Anything Pick_By_Char declines is ignored, so it goes on to the menu.
        if (Pick_By_Char(event)) return;
        event->ignore();  // Esc and the rest go to the menu
    }

    // Tab would move the focus out of the grid.
    bool focusNextPrevChild(bool) override { return false; }

private:
    // Pixels between two columns; the separating bar is drawn in their middle.
    static constexpr int Column_Gap = 5;

    TColumnMenu* menu;
    std::vector<std::vector<QRect>> cells;

    // Separators, hidden entries and disabled entries can be neither highlighted nor chosen
    // through the grid.
    static bool Usable(const QAction* a) { return a != nullptr && a->isVisible() && a->isEnabled(); }

    // menuHasCheckableItems is set from every entry, so each cell reserves the same check margin
    // and the texts line up. The caller sets rect. No icon or shortcut text is drawn, so both
    // widths are zero.
    QStyleOptionMenuItem Option(const QAction* a) const {
        QStyleOptionMenuItem option;
        option.initFrom(this);
        // This drops the state initFrom took from the widget, so only the flags added below count.
        option.state = QStyle::State_None;
        option.menuRect = rect();
        option.maxIconWidth = 0;
        option.reservedShortcutWidth = 0;
        option.menuHasCheckableItems = false;
        for (const auto& column : columns)
            for (const QAction* e : column)
                if (e != nullptr && e->isCheckable()) option.menuHasCheckableItems = true;
        if (a == nullptr) {
            option.menuItemType = QStyleOptionMenuItem::Separator;
            return option;
        }
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.text = a->text();
        option.checkType = a->isCheckable() ? QStyleOptionMenuItem::NonExclusive : QStyleOptionMenuItem::NotCheckable;
        option.checked = a->isChecked();
        if (a->isEnabled()) option.state |= QStyle::State_Enabled;
        if (a == current) option.state |= QStyle::State_Selected;
        return option;
    }

    // The text is measured with mnemonics shown, so the '&' before an access key adds no width. A
    // separator passes empty contents and gets the style's separator size.
    QSize Cell_Size(const QAction* a) const {
        const QStyleOptionMenuItem option = Option(a);
        QSize contents(0, 0);
        if (a != nullptr) {
            const QRect text = fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, a->text());
            contents = QSize(text.width(), fontMetrics().height());
        }
        return style()->sizeFromContents(QStyle::CT_MenuItem, &option, contents, this);
    }

    QAction* Usable_At(QPoint p) const {
        for (std::size_t c = 0; c < columns.size(); ++c)
            for (std::size_t r = 0; r < columns[c].size(); ++r)
                if (cells[c][r].contains(p) && Usable(columns[c][r])) return columns[c][r];
        return nullptr;
    }

    // The column and row of the current entry; (0, -1) before the first move.
    std::pair<std::size_t, std::ptrdiff_t> Position() const {
        // A null current, or one no longer in the grid, also gives (0, -1).
        for (std::size_t c = 0; c < columns.size(); ++c)
            for (std::size_t r = 0; r < columns[c].size(); ++r)
                if (current != nullptr && columns[c][r] == current) return {c, static_cast<std::ptrdiff_t>(r)};
        return {0, -1};
    }

    QAction* First_Usable() const {
        for (const auto& column : columns)
            for (QAction* a : column)
                if (Usable(a)) return a;
        return nullptr;
    }

    // Searches backwards from the bottom of the last column; End uses it as Home uses
    // First_Usable.
    QAction* Last_Usable() const {
        for (auto c = columns.rbegin(); c != columns.rend(); ++c)
            for (auto a = c->rbegin(); a != c->rend(); ++a)
                if (Usable(*a)) return *a;
        return nullptr;
    }

    // Up and Down stay in the column and wrap round at its ends.
    void Step_Within(int step) {
        // An empty column gives n = 0, so the loop below never runs.
        if (columns.empty()) return;
        auto [c, r] = Position();
        // Before the first move, Down steps from -1 to row 0. Up starts from 0, so its first step
        // reaches row n-1, the bottom.
        if (r < 0 && step < 0) r = 0;
        const auto& column = columns[c];
        const auto n = static_cast<std::ptrdiff_t>(column.size());
        for (std::ptrdiff_t i = 1; i <= n; ++i) {
            // Wraps into 0..n-1; adding n keeps a negative remainder in range. With n = 5, r = 0
            // and step -1: ((-1 % 5) + 5) % 5 = 4. The n tries visit each row once, so a column
            // with nothing usable leaves the highlight unchanged.
            const std::ptrdiff_t k = ((r + step * i) % n + n) % n;
            if (Usable(column[static_cast<std::size_t>(k)])) {
                Set_Current(column[static_cast<std::size_t>(k)]);
                return;
            }
        }
    }

    // Left and Right go to the other column, to the usable entry nearest the same height.
    void Step_Across(int step) {
        if (columns.size() < 2) return;
        auto [c, r] = Position();
        const auto n = static_cast<std::ptrdiff_t>(columns.size());
        // The target wraps: with two columns, Right from column 1 goes to column 0.
        const auto to = static_cast<std::size_t>(((static_cast<std::ptrdiff_t>(c) + step) % n + n) % n);
        // Before the first move the height is 0, so the topmost usable entry of the target column
        // wins.
        const int y = r < 0 ? 0 : cells[c][static_cast<std::size_t>(r)].center().y();
        QAction* best = nullptr;
        int best_distance = 0;
        for (std::size_t k = 0; k < columns[to].size(); ++k) {
            if (!Usable(columns[to][k])) continue;
            const int distance = std::abs(cells[to][k].center().y() - y);
            // The comparison is strict, so on a tie the upper entry stays.
            if (best == nullptr || distance < best_distance) {
                best = columns[to][k];
                best_distance = distance;
            }
        }
        if (best != nullptr) Set_Current(best);
    }

    // A typed character: the entry with that access key, else the entries beginning with it, one
    // chosen at once, several visited in turn.
    bool Pick_By_Char(const QKeyEvent* event) {
        // Only one printable, non-space character typed with no modifier but Shift counts; case
        // folding on both sides makes 'a' and 'A' match alike.
        const QString text = event->text();
        if ((event->modifiers() & ~Qt::ShiftModifier) != Qt::NoModifier) return false;
        if (text.size() != 1 || !text[0].isPrint() || text[0].isSpace()) return false;
        const QChar typed = text[0].toCaseFolded();
        std::vector<QAction*> by_key;
        std::vector<QAction*> by_first;
        for (const auto& column : columns) {
            for (QAction* a : column) {
                if (!Usable(a)) continue;
                const QChar key = Access_Key(a->text());
                // An entry with an access key matches only by that key, one without only by its
                // first shown character, so no entry is in both lists.
                if (!key.isNull() && key.toCaseFolded() == typed) by_key.push_back(a);
                if (key.isNull() && First_Shown_Char(a->text()).toCaseFolded() == typed) by_first.push_back(a);
            }
        }
        const std::vector<QAction*>& matches = by_key.empty() ? by_first : by_key;
        if (matches.empty()) return false;
        if (matches.size() == 1) {
            menu->Choose(matches.front());
            return true;
        }
        // With several matches, the one after current is highlighted, or the first when current is
        // last or not among them, so repeated presses cycle. Nothing is chosen.
        QAction* next = matches.front();
        for (std::size_t i = 0; i + 1 < matches.size(); ++i)
            if (matches[i] == current) next = matches[i + 1];
        Set_Current(next);
        return true;
    }
};

// The grid's widget action is the QMenu's only action, so QMenu draws no items of its own.
TColumnMenu::TColumnMenu(QWidget* parent)
    : QMenu(parent), grid(new Column_Grid(this)), grid_action(new QWidgetAction(this)) {
    grid_action->setDefaultWidget(grid);
    addAction(grid_action);
    // The hint strip follows the highlight; it ends with the menu.
    connect(this, &QMenu::aboutToShow, this, [this] { grid->Relayout(); });
    connect(this, &QMenu::aboutToHide, this, [this] { grid->Set_Current(nullptr); });
}

// Resizing adds an empty column for each index skipped. An action with no parent is given the menu
// as parent and goes with it. The grid is laid out again after every addition.
void TColumnMenu::Add_Entry(int column, QAction* action) {
    const auto c = static_cast<std::size_t>(column);
    if (c >= grid->columns.size()) grid->columns.resize(c + 1);
    grid->columns[c].push_back(action);
    if (action != nullptr) {
        if (action->parent() == nullptr) action->setParent(this);
        connect(action, &QAction::changed, grid, [this] { grid->update(); });
    }
    grid->Relayout();
}

void TColumnMenu::Add_Separator(int column) { Add_Entry(column, nullptr); }

int TColumnMenu::Column_Count() const { return static_cast<int>(grid->columns.size()); }

const std::vector<QAction*>& TColumnMenu::Column(int column) const {
    // at throws std::out_of_range for an index past the last column.
    return grid->columns.at(static_cast<std::size_t>(column));
}

std::vector<QAction*> TColumnMenu::Entries() const {
    std::vector<QAction*> all;
    for (const auto& column : grid->columns)
        for (QAction* a : column)
            if (a != nullptr) all.push_back(a);
    return all;
}

QAction* TColumnMenu::Current() const { return grid->current; }

void TColumnMenu::Set_Current(QAction* action) { grid->Set_Current(action); }

QRect TColumnMenu::Entry_Rect(const QAction* action) const { return grid->Rect_Of(action); }

QWidget* TColumnMenu::Grid() const { return grid; }

// The menu hides before the action's handlers run, then triggered is emitted, as QMenu does for
// its own items.
void TColumnMenu::Choose(QAction* action) {
    if (action == nullptr || !action->isEnabled()) return;
    hide();
    action->trigger();
    emit triggered(action);
}

void TColumnMenu::showEvent(QShowEvent* event) {
    QMenu::showEvent(event);
    // With the focus on the grid, arrows and typed characters reach its keyPressEvent; keys it
    // ignores go on to the menu.
    grid->setFocus(Qt::PopupFocusReason);
}

}  // namespace tallix
