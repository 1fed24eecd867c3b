// The expression line's edit field and its mapping between Unicode and the engine's bytes.
#include "window/line_edit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "engine/char_map.h"
#include "window/engine_text.h"

namespace tallix {

// Works per code point: toUcs4 counts a character outside the basic plane as one. The first
// character with no engine byte, or one whose byte is below 0x20 or is 0x7F, fails the whole text,
// so the caller inserts either everything or nothing.
std::optional<std::string> Engine_Text_Of(const QString& text) {
    std::string out;
    // One byte per UTF-16 unit is always enough, because every code point takes at least one unit.
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t c : text.toUcs4()) {
        const std::optional<std::uint8_t> byte = Byte_Of_Char(c);
        if (!byte || *byte < 0x20 || *byte == 0x7F) return std::nullopt;
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

TLineEdit::TLineEdit(QWidget* parent) : QLineEdit(parent) {
    // Drag and drop are turned off so that text can enter only by typing or through Paste_Mapped.
    setAcceptDrops(false);
    setDragEnabled(false);
    // Characters come from key events only, where the window filters them.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

// Unlike Engine_Text_Of this never fails: a character without a byte is skipped. By the field's
// rule there is none to skip.
std::string TLineEdit::Engine_Text() const {
    std::string out;
    const QString shown = text();
    out.reserve(static_cast<std::size_t>(shown.size()));
    for (const char32_t c : shown.toUcs4())
        if (const std::optional<std::uint8_t> byte = Byte_Of_Char(c)) out.push_back(static_cast<char>(*byte));
    return out;
}

void TLineEdit::Set_Engine_Text(std::string_view engine) { setText(Display_Text(engine)); }

bool TLineEdit::Insert_Engine_Text(std::string_view engine) {
    const QString shown = Display_Text(engine);
    // kept is what survives the insert: the whole text minus the selection it replaces. With
    // maxLength 10, 8 characters shown and 3 selected, kept is 5; inserting 6 gives 11, so the
    // call returns false and nothing changes.
    const qsizetype kept = text().size() - selectedText().size();
    if (kept + shown.size() > maxLength()) return false;
    // insert replaces the selection when there is one, otherwise it inserts at the caret.
    insert(shown);
    return true;
}

bool TLineEdit::Paste_Mapped(QClipboard::Mode mode) {
    if (isReadOnly()) return false;
    QString clip = QApplication::clipboard()->text(mode);
    // Strips a trailing "\n" and then a trailing "\r", so a copied line ending in either "\n" or
    // "\r\n" loses exactly one line break. Any other line break stays and makes Engine_Text_Of
    // fail.
    if (clip.endsWith(u'\n')) clip.chop(1);
    if (clip.endsWith(u'\r')) clip.chop(1);
    const std::optional<std::string> engine = Engine_Text_Of(clip);
    if (!engine || !Insert_Engine_Text(*engine)) {
        // A rejected paste only beeps; the field's text and selection stay as they were.
        QApplication::beep();
        return false;
    }
    return true;
}

void TLineEdit::keyPressEvent(QKeyEvent* event) {
    // The Paste shortcut is caught before the base class can insert unmapped text, and the event
    // is accepted so it goes no further.
    if (event->matches(QKeySequence::Paste)) {
        Paste_Mapped();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    // Where the platform has a selection clipboard, a middle-button release pastes from it through
    // the same mapping. Other releases go to the base class.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        Paste_Mapped(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// The edit's usual context menu, with Paste going through the engine's characters.
void TLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is parented to the field and deletes itself when it closes. This matters because
    // popup returns at once while the menu is still open.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    // Each entry shows its shortcut after a tab, in the platform's own notation. The object name
    // lets the entry be found by name.
    const auto add = [&](const char* name, const QString& caption, QKeySequence::StandardKey key, bool enabled,
                         auto command) {
        QAction* action = menu->addAction(caption + u'\t' + QKeySequence(key).toString(QKeySequence::NativeText));
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, command);
    };
    add("edit-undo", tr("&Undo"), QKeySequence::Undo, editable && isUndoAvailable(), [this] { undo(); });
    add("edit-redo", tr("&Redo"), QKeySequence::Redo, editable && isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("edit-cut", tr("Cu&t"), QKeySequence::Cut, editable && hasSelectedText(), [this] { cut(); });
    add("edit-copy", tr("&Copy"), QKeySequence::Copy, hasSelectedText(), [this] { copy(); });
    // Paste is enabled for any non-empty clipboard text, even text that will not map; Paste_Mapped
    // then beeps and changes nothing.
    add("edit-paste", tr("&Paste"), QKeySequence::Paste,
        editable && !QApplication::clipboard()->text().isEmpty(), [this] { Paste_Mapped(); });
    add("edit-delete", tr("Delete"), QKeySequence::Delete, editable && hasSelectedText(), [this] { del(); });
    menu->addSeparator();
    add("select-all", tr("Select All"), QKeySequence::SelectAll, !text().isEmpty(), [this] { selectAll(); });
    // popup does not block, so the entries' connections to this field stay live after the function
    // returns.
    menu->popup(event->globalPos());
}

}  // namespace tallix
