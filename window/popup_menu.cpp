// First-character selection for popup menus whose entries carry no access key.
#include "window/popup_menu.h"

#include <QKeyEvent>
#include <vector>

namespace tallix {

// Pairs are scanned left to right and "&&" is stepped over as a whole, so in "Save &&&As" the key
// is 'A', and a trailing "&" gives no key.
QChar Access_Key(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] != u'&') return caption[i + 1];
        ++i;  // "&&" shows one "&"
    }
    return {};
}

QChar First_Shown_Char(const QString& caption) {
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        // A lone "&" mark is skipped, but the first "&" of "&&" counts as shown.
        if (c == u'&' && i + 1 < caption.size() && caption[i + 1] != u'&') continue;
        if (!c.isSpace()) return c;
    }
    return {};
}

TPopupMenu::TPopupMenu(QWidget* parent) : QMenu(parent) {}

void TPopupMenu::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Shift is allowed, since it only changes which character is typed.
    const bool plain = (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (plain && text.size() == 1 && text[0].isPrint() && !text[0].isSpace()) {
        const QChar typed = text[0].toCaseFolded();
        std::vector<QAction*> by_access_key;
        std::vector<QAction*> by_first_char;
        for (QAction* a : actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
            const QChar key = Access_Key(a->text());
            if (!key.isNull() && key.toCaseFolded() == typed) by_access_key.push_back(a);
            // Entries with an access key never join the first-character list, even when no access
            // key matches.
            if (key.isNull() && First_Shown_Char(a->text()).toCaseFolded() == typed) by_first_char.push_back(a);
        }
        // Access keys keep the menu's own handling; the first characters come in only without them.
        if (by_access_key.empty() && !by_first_char.empty()) {
            QAction* next = by_first_char.front();
            // The entry after the active one is chosen; when the active one is last or not in the
            // list, the first one is.
            for (std::size_t i = 0; i + 1 < by_first_char.size(); ++i)
                if (by_first_char[i] == activeAction()) next = by_first_char[i + 1];
            setActiveAction(next);
            if (by_first_char.size() == 1) {
                // A sole match is triggered through the menu's own Return handling on the entry
                // just made active.
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QMenu::keyPressEvent(&enter);
            }
            return;
        }
    }
    QMenu::keyPressEvent(event);
}

}  // namespace tallix
