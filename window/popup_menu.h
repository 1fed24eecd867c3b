// Popup menus whose entries are reached from the keyboard as in a classic desktop menu.
#pragma once

#include <QMenu>

class QKeyEvent;

namespace tallix {

// A popup menu where a typed character picks the entry with that access key ("&x") and, when no
// entry has one, the entries that begin with the character: one such entry is chosen at once,
// several are visited in turn.
class TPopupMenu : public QMenu {
    Q_OBJECT

public:
    explicit TPopupMenu(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The access key of a caption: the character after a single "&", else a null character.
QChar Access_Key(const QString& caption);

// The first character a caption shows, blanks and "&" marks skipped; a null character for none.
QChar First_Shown_Char(const QString& caption);

}  // namespace tallix
