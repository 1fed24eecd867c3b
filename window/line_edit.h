// The expression line's edit field: the engine's single-byte text shown as Unicode.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <optional>
#include <string>
#include <string_view>

namespace tallix {

// The engine text of a Unicode text, or nothing when a character has no engine byte or is a control
// character.
std::optional<std::string> Engine_Text_Of(const QString& text);

// Every character the field holds has an engine byte: typed characters come in as engine bytes, and
// pasted or dropped text goes in whole or not at all.
class TLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TLineEdit(QWidget* parent = nullptr);

    std::string Engine_Text() const;
    void Set_Engine_Text(std::string_view engine);

    // Replaces the selection (or inserts at the caret) by engine text; gives false and changes
    // nothing when the result would be longer than the maximum length.
    bool Insert_Engine_Text(std::string_view engine);

    // Pastes the clipboard's text when all of it has engine bytes and fits; else changes nothing and
    // gives false. One line break at the end (a copied line) is left out.
    bool Paste_Mapped(QClipboard::Mode mode = QClipboard::Clipboard);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace tallix
