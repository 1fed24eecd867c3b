// The keyboard of the calculator window: the form's key handlers and the line's character filter.
//
// FormKeyDown reads Key_Rows from the top and runs the first row that fits; FormKeyPress runs the
// steps of Press_Rows for the typed engine byte; KeyFilter lets the other bytes through.
#include <QClipboard>
#include <QGuiApplication>

#include "engine/line_store.h"
#include "window/cal_panel.h"
#include "window/line_edit.h"

namespace tallix {

namespace {

// Which modifiers a key row asks for.
enum class Held : std::uint8_t {
    Alt,         // Alt held (with anything else)
    Shift,       // Shift held, Alt not
    No_Shift,    // neither Shift nor Alt
    Any,         // whatever Shift or Ctrl is held, Alt not
    Nothing,     // no Shift, Ctrl, Alt or mouse button
    Ctrl_Alone,  // Ctrl without Shift and Alt
};

using Key_Action = void (*)(TCalPanel& panel);

template <void (TCalPanel::*Handler)()>
void Do(TCalPanel& panel) {
    (panel.*Handler)();
}

void Evaluate_Into_T(TCalPanel& panel) { panel.EvaluateLine(Sym_T); }
void Previous_Line(TCalPanel& panel) { panel.GoToLine(panel.store.Line_Number() - 1); }
void Next_Line(TCalPanel& panel) { panel.GoToLine(panel.store.Line_Number() + 1); }
void Copy_Result(TCalPanel& panel) { QGuiApplication::clipboard()->setText(panel.Result_Caption()); }

// Esc empties a line that has text and brings the erased text back into an empty one.
void Erase_Or_Restore(TCalPanel& panel) {
    if (!panel.xLine->text().isEmpty())
        panel.EraseLine();
    else
        panel.RestoreErasedLine();
}

// Ctrl with a key types one of the calculator's own characters.
template <std::uint8_t Byte>
void Send(TCalPanel& panel) {
    panel.Send_Char(Byte);
}

struct Key_Row {
    int key;
    Held held;
    Key_Action action;
};

// key              held              action
constexpr Key_Row Key_Rows[] = {
    {Qt::Key_Insert, Held::Alt,        &Do<&TCalPanel::RestoreErasedLine>},
    {Qt::Key_Delete, Held::Alt,        &Do<&TCalPanel::EraseLine>},
    {Qt::Key_Return, Held::Shift,      &Do<&TCalPanel::xResultClick>},
    {Qt::Key_Enter,  Held::Shift,      &Do<&TCalPanel::xResultClick>},
    {Qt::Key_Return, Held::No_Shift,   &Evaluate_Into_T},
    {Qt::Key_Enter,  Held::No_Shift,   &Evaluate_Into_T},
    {Qt::Key_Pause,  Held::Any,        &Do<&TCalPanel::xIconizerClick>},
    {Qt::Key_Escape, Held::Any,        &Erase_Or_Restore},
    {Qt::Key_Up,     Held::Any,        &Previous_Line},
    {Qt::Key_Down,   Held::Any,        &Next_Line},
    {Qt::Key_Insert, Held::Nothing,    &Do<&TCalPanel::RecallLastLine>},
    {Qt::Key_F1,     Held::Any,        &Do<&TCalPanel::xHelpClick>},
    {Qt::Key_F10,    Held::Any,        &Do<&TCalPanel::xMenuClick>},
    {Qt::Key_F12,    Held::Any,        &Copy_Result},
    {Qt::Key_2,      Held::Ctrl_Alone, &Send<0xB2>},  // superscript two
    {Qt::Key_3,      Held::Ctrl_Alone, &Send<0xB3>},  // superscript three
    {Qt::Key_D,      Held::Ctrl_Alone, &Send<0xB0>},  // degree sign
    {Qt::Key_E,      Held::Ctrl_Alone, &Send<0xE9>},  // the name of e
    {Qt::Key_P,      Held::Ctrl_Alone, &Send<0xB6>},  // the name of pi
};

bool Fits(Held held, Qt::KeyboardModifiers modifiers) {
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    switch (held) {
        case Held::Alt: return alt;
        case Held::Shift: return !alt && shift;
        case Held::No_Shift: return !alt && !shift;
        case Held::Any: return !alt;
        case Held::Nothing:
            return !alt && !shift && !ctrl && !modifiers.testFlag(Qt::MetaModifier) &&
                   QGuiApplication::mouseButtons() == Qt::NoButton;
        case Held::Ctrl_Alone: return ctrl && !shift && !alt;
    }
    return false;
}

// What FormKeyPress does with a typed byte before the filter.
enum class Press : std::uint8_t {
    Operator,         // PrepareForOperator (true), then typed
    Pass,             // typed unchanged: copy, paste and cut reach the line
    Copy_Result,      // the result panel's text to the clipboard; not typed
    Choose_Variable,  // not typed; the variable chooser for "evaluate and store"
};

struct Press_Row {
    std::uint8_t key;
    Press effect;
};

constexpr std::uint8_t Times_Sign = 0xD7;

constexpr Press_Row Press_Rows[] = {
    {Times_Sign, Press::Operator},
    {'+',        Press::Operator},
    {'-',        Press::Operator},
    {'/',        Press::Operator},
    {3,          Press::Pass},             // Ctrl+C
    {22,         Press::Pass},             // Ctrl+V
    {24,         Press::Pass},             // Ctrl+X
    {18,         Press::Copy_Result},      // Ctrl+R
    {'=',        Press::Choose_Variable},
};

// The bytes of the default path: backspace, space and the characters an expression uses, with the
// calculator's own superscripts, pi, e, degree and multiplication signs.
struct Byte_Range {
    std::uint8_t first;
    std::uint8_t last;
};

constexpr Byte_Range Typable[] = {
    {8, 8},       {' ', '#'},   {'\'', ')'},  {'+', '/'},   {'0', '9'},   {'=', '='},
    {'?', '?'},   {'A', 'Z'},   {'^', '^'},   {'a', 'z'},   {0xB0, 0xB0}, {0xB2, 0xB3},
    {0xB6, 0xB6}, {0xD7, 0xD7}, {0xE9, 0xE9},
};

}  // namespace

bool TCalPanel::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    for (const Key_Row& row : Key_Rows) {
        if (row.key != key || !Fits(row.held, modifiers)) continue;
        row.action(*this);
        return true;
    }
    return false;
}

void TCalPanel::FormKeyPress(std::uint8_t& key) {
    if (key == '*') key = Times_Sign;
    for (const Press_Row& row : Press_Rows) {
        if (row.key != key) continue;
        switch (row.effect) {
            case Press::Operator: PrepareForOperator(true); return;
            case Press::Pass: return;
            case Press::Copy_Result:
                QGuiApplication::clipboard()->setText(Result_Caption());
                key = 0;
                return;
            case Press::Choose_Variable:
                key = 0;
                StoreAfterEvaluate = true;
                ChooseVariable();
                return;
        }
    }
    if (!KeyFilter().test(key)) key = 0;
}

const std::bitset<256>& TCalPanel::KeyFilter() {
    static const std::bitset<256> filter = [] {
        std::bitset<256> bytes;
        for (const Byte_Range& range : Typable)
            for (unsigned b = range.first; b <= range.last; ++b) bytes.set(b);
        return bytes;
    }();
    return filter;
}

}  // namespace tallix
