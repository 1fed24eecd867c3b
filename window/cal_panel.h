// The calculator window: a borderless 492 x 63 strip holding one expression line, the last result and
// a row of small buttons.
//
// TCalPanel owns the engine's Line_Store (24 lines) and is its only client: it hands the edited text
// over (PushLine), evaluates through the core's Enter operations, takes the normalised text and the
// caret back (PullLine) and shows the stored value (ShowResult). The edit field shows the engine's
// single-byte text as Unicode (line_edit.h). Menus and keys call the operations declared here; their
// handlers live in menus.cpp and keys.cpp. A one-shot timer completes start-up after the first show
// and ends each result flash.
//
// The path of one Enter: FormKeyDown -> EvaluateLine (t) -> PushLine -> Evaluate_Line -> PullLine ->
// FlashLine -> StoreValue -> SelectWholeLine; a failure puts the caret at the fault and opens TErrBox.
#pragma once

#include <QWidget>
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "desktop/drag_bar.h"
#include "engine/line_store.h"
#include "engine/real.h"
#include "engine/session_file.h"
#include "engine/symbols.h"

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QTimer;
class QToolButton;

namespace tallix {

class Exception;
class TAboutBox;
class TBalloonHints;
class TApplicata;
class TConvPanel;
class TErrBox;
class TxFake32;
class TLineEdit;
struct TCalMenus;

// The ten user variables in the order every menu lists them.
constexpr Symbol_Code User_Variables[] = {144, 145, 146, 147, 157, 158, 159, 164, 165, 166};

class TCalPanel : public QWidget {
    Q_OBJECT

public:
    explicit TCalPanel(QWidget* parent = nullptr);
    ~TCalPanel() override;

    // Start-up around the session file, before the first show: clears the store, centres the window,
    // reads the session when there is one, applies its switches and shows what it holds.
    void Start_Session();

    // Controls, named as on the form.
    TDragBar* xBevel;        // fills the window behind the controls: drags it, right-click menu
    QFrame* xIconizer;
    QFrame* xMask;
    QFrame* xUnderLine;
    TLineEdit* xLine;
    QFrame* xButtonRow;
    QToolButton* xMenu;
    QToolButton* xConvert;
    QToolButton* xFormat;
    QLabel* xResult;
    QLabel* xHint;
    QToolButton* xFun;
    QToolButton* xVar;
    QToolButton* xRadians;
    QLabel* xLineNum;
    QToolButton* xPrevLine;
    QToolButton* xNextLine;
    QToolButton* xEqu;
    QTimer* xTim;
    TBalloonHints* balloons;  // the controls' hints, shown while BalloonHints is 1
    TApplicata* xAppli;       // application settings and the one running copy
    TxFake32* xFake32;        // holds the tray icon, shown while UseTray is 1

    // Set when this window's application manager found the calculator running already (possible
    // only when the start lock was not had in time): the program ends without showing the window.
    bool Surplus_Copy = false;

    // The six popup menus, made on first use (menus.cpp).
    std::unique_ptr<TCalMenus> menus;

    // State of the window. The engine starts (the symbol table restricted to EnabledSymbols) once
    // per process, before the first store is made.
    struct Engine_Start {
        Engine_Start();
    };
    Engine_Start engine_start;
    Line_Store store;
    SessionOptions options;
    std::string LastLine;    // engine text, at most 127 characters; empty: nothing to bring back
    std::string ErasedLine;  // engine text, at most 127 characters
    bool StoreAfterEvaluate = false;
    bool StartupPending = true;
    bool FirstShow = true;

    // The dialogs, made on first use.
    TErrBox& ErrBox();
    TConvPanel& ConvPanel();
    TAboutBox& AboutBox();

    // Operations on the line and the result.
    void PushLine();
    void PullLine();
    void GoToLine(int n);
    void RefreshAll();
    void ShowAngleMode();
    void ShowResult(std::uint8_t kind, std::uint8_t digits);
    void StoreValue(Symbol_Code code, bool with_sound, Real value);
    void EvaluateLine(Symbol_Code target);
    void FlashLine();
    void SelectWholeLine();
    void CaretToEnd();
    void EraseLine();
    void RestoreErasedLine();
    void RecallLastLine();
    void PrepareForOperator(bool is_operator);
    void InsertIntoLine(std::string_view snippet);
    void ChooseVariable();

    // Shows a failure of the engine in the error box.
    void Show_Error(const Exception& e);

    // The window's switches as the options say: balloon hints, stay-on-top (also dropped for a dialog).
    void Apply_Balloon_Hints();
    void Apply_Stay_On_Top(bool on_top);
    bool Stays_On_Top() const;
    // The tray icon as UseTray says.
    void Apply_Use_Tray();

    // The result panel's text as shown, for the clipboard.
    QString Result_Caption() const;

    // Types one engine character into the line as a key would, after FormKeyPress: 3, 22 and 24 copy,
    // paste and cut, 8 erases backwards, anything else is inserted at the caret. 0 does nothing.
    void Type_Char(std::uint8_t key);

    // Sends an engine character to the line as if typed: FormKeyPress, then Type_Char.
    void Send_Char(std::uint8_t key);

    // Handlers of the window.
    void FormCreate();
    void FormShow();
    void FormClose();
    void xTimTimer();
    void xLineExit();
    void xEquClick();
    void xResultClick();
    void xvoClick(const QString& caption);
    void xConvertClick();
    void xRadiansClick();
    void xPrevLineClick();
    void xNextLineClick();
    void xLineNumClick();
    void pLineNoClick(int position);
    void mFunClick(const QString& caption);
    void mvClick(const QString& caption);
    void xClearAllClick();
    void xIconizerClick();
    void xAppliMinimize();
    void xBevelMouseDown(QMouseEvent* event);
    void xExitClick();
    void xAboutClick();

    // Handlers of the menus (menus.cpp).
    void xMenuClick();
    void xFormatClick();
    void xFunClick();
    void xVarClick();
    void MainPopUpPopup();
    void xpFormatClick(int tag);
    void xpdClick(int parent_tag, int tag);
    void xScrollClick();
    void xHintsClick();
    void xSoundClick();
    void xTopClick();
    void xUseTrayClick();
    void xPrepClick();
    void xHelpClick();
    void mKeyboardClick();
    void xFunMenuPopup();
    void xAppliHint(const QString& hint);
    void pLineMenuPopup();

    // Keys (keys.cpp). The form sees every key pressed in the line before the line does.
    // FormKeyDown gets the key and the modifiers; it gives true when the key is used up and must not
    // reach the line. Then a key that types a character becomes an engine byte (a character without
    // one is dropped) and goes through FormKeyPress, which may change it or swallow it by setting it
    // to 0; what is left is typed by Type_Char.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormKeyPress(std::uint8_t& key);
    // The engine bytes that may be typed through the default path of FormKeyPress.
    static const std::bitset<256>& KeyFilter();

signals:
    // The window was closed and its session written; the program ends.
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Create_Controls();
    // The controls whose events the window filters: the line's keys and focus, the panels' clicks.
    std::array<QWidget*, 4> Filtered_Controls() const;
    void Connect_Controls();
    // The line's text (engine bytes) as the edit shows it.
    std::string Line_Text() const;
    // Key handling of the line: FormKeyDown, then FormKeyPress and Type_Char.
    bool Line_Key(QKeyEvent* event);
    void Bring_Back(std::string& buffer);
    // Switches the timer on; a timer already running keeps its time.
    void Timer_On();

    TErrBox* err_box_ = nullptr;
    TConvPanel* conv_panel_ = nullptr;
    TAboutBox* about_box_ = nullptr;
};

}  // namespace tallix
