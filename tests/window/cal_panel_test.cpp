// The calculator window: its layout, Enter and the result, errors with the caret at the fault, line
// changes, formats, variables, the Unicode of the line, conversion, and the line buffers.
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "engine/char_map.h"
#include "engine/expression_line.h"
#include "engine/symbols.h"
#include "modal_guard.h"
#include "window/cal_panel.h"
#include "window/err_box.h"
#include "window/fonts.h"
#include "window/about_box.h"
#include "window/conv_panel.h"
#include "window/line_edit.h"
#include "window/menus.h"
#include "window/program_dir.h"
#include "window/sounds.h"
#include "window/support_layer.h"

using namespace tallix;

namespace {

// Symbol codes the tests read from the store after choosing the variables captioned "A" and "B".
constexpr Symbol_Code Var_A = 144;
constexpr Symbol_Code Var_B = 145;

// The two colours the line and the result panel swap between: a flash turns the line lime, and
// otherwise the line is yellow and the result lime.
const QColor Yellow(255, 255, 0);
const QColor Lime(0, 255, 0);

// Maps each engine byte through Char_Of_Byte to one QChar, so the text has exactly one character
// per byte; tests use it to write expected line text from engine bytes.
QString Engine(std::string_view bytes) {
    QString s;
    for (const char c : bytes) s.append(QChar(static_cast<char16_t>(Char_Of_Byte(static_cast<std::uint8_t>(c)))));
    return s;
}

// The line is an edit and is read through its Text role; the result is a label and is read through
// WindowText, matching the roles checked in looks().
QColor Line_Colour(const TCalPanel& p) { return p.xLine->palette().color(QPalette::Text); }
QColor Result_Colour(const TCalPanel& p) { return p.xResult->palette().color(QPalette::WindowText); }

}  // namespace

class Cal_Panel_Test : public QObject {
    Q_OBJECT

private:
    // Made the session directory in initTestCase, so windows closed during the tests write their
    // sessions here.
    QTemporaryDir session_dir;
    // Holds the one window under test; every test resets it before making a new one.
    std::unique_ptr<TCalPanel> panel;

    // A shown window past its start-up tick, on an empty store.
    TCalPanel& Fresh() {
        // Resetting first means the old window is destroyed before the new one's constructor runs,
        // not after the assignment.
        panel.reset();  // a program holds one window at a time
        panel = std::make_unique<TCalPanel>();
        panel->show();
        // qFatal, because QVERIFY returns from the function and cannot be used in one that returns
        // a reference.
        if (!QTest::qWaitForWindowExposed(panel.get())) qFatal("window not exposed");
        // With the timer stopped and start-up marked done, no tick fires during a test; tests call
        // xTimTimer themselves to end flashes at a known moment.
        panel->xTim->stop();
        panel->StartupPending = false;
        return *panel;
    }

    // Runs action; gives the text of the error box it opened (closing it), or null when none opened.
    QString Error_Of(const std::function<void()>& action) {
        QString shown;
        bool opened = false;
        // The callback looks for an error box as the active modal widget, records its text and
        // ends it with done(0), so the modal call inside action returns.
        Modal_Guard guard([&] {
            if (auto* box = qobject_cast<TErrBox*>(QApplication::activeModalWidget())) {
                opened = true;
                shown = box->Txt->text();
                box->done(0);
            }
        });
        action();
        // A box that was never closed gives a distinct string, so the comparing test fails with a
        // readable value.
        if (guard.timed_out()) return QStringLiteral("(box stayed open)");
        // A null string when no box opened; tests compare it with QString().
        return opened ? shown : QString();
    }

    // The chooser as the user ends it: its popup closes and an entry is chosen.
    static void Choose(TCalPanel& p, const QString& caption) {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        // Open popups are closed first, since the chooser normally ends through its popup; then
        // the caption is delivered as the chooser's click would deliver it.
        p.xvoClick(caption);
    }

    void Type_Line(TCalPanel& p, const QString& text) {
        // setText and then end(false) leave the caret after the text with nothing selected, as
        // typing would; the caret checks depend on this.
        p.xLine->setText(text);
        p.xLine->end(false);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void layout_data();
    void layout();
    void looks();
    void enter_shows_the_result_and_selects_the_line_data();
    void enter_shows_the_result_and_selects_the_line();
    void enter_on_an_empty_line_does_nothing();
    void errors_put_the_caret_at_the_fault_data();
    void errors_put_the_caret_at_the_fault();
    void lines_wrap_and_keep_their_text();
    void formats_remembered_and_once_data();
    void formats_remembered_and_once();
    void default_format_keeps_its_digit_count();
    void angular_formats_follow_the_angle_mode();
    void variables_from_equals_and_from_the_result_data();
    void variables_from_equals_and_from_the_result();
    void choosers_stay_shut_without_something_to_store();
    void typing_and_pasting_pi_and_e();
    void pasting_text_without_engine_bytes_is_refused();
    void copy_gives_unicode();
    void conversion_without_a_result_is_error_86();
    void erase_restore_and_recall();
    void operator_after_evaluation_data();
    void operator_after_evaluation();
    void inserting_into_a_full_line_fails_with_code_16_data();
    void inserting_into_a_full_line_fails_with_code_16();
    void timer_completes_start_up_then_ends_flashes();
    void evaluation_before_the_first_tick_keeps_its_flash();
    void auto_scroll_moves_on_and_keeps_the_next_line();
    void missing_fonts_are_reported_at_the_first_tick();
    void clear_all_keeps_the_buffers();
    void conversion_stores_into_the_last_stored_name();
    void right_button_released_over_the_window_opens_the_main_menu();
    void closing_writes_the_session_and_start_up_reads_it();
    void first_tick_closes_an_open_about_box();
    void a_failed_save_is_shown_and_the_window_still_closes();
    void angle_mode_button();
};

void Cal_Panel_Test::initTestCase() {
    QVERIFY(session_dir.isValid());
    // The session directory must be set before any window reads or writes a session.
    qputenv("TALLIX_SESSION_DIR", session_dir.path().toLocal8Bit());
    StartLayer(QStringLiteral(TALLIX_RUNTIME_DIR "/tallix"));
    StartUpDuties();
    // The fonts loaded by the start-up duties are needed by looks(), which checks their family
    // names.
    QVERIFY(FontsLoaded());
    // Error boxes use the loaded "T11" font.
    ErrBoxFontName = QStringLiteral("T11");
    // Sound is switched off for the whole run.
    Set_Sound_Switch(false);
}

void Cal_Panel_Test::cleanupTestCase() {
    // The window is destroyed before the fonts are removed, so no window still uses them.
    panel.reset();
    RemoveFonts();
}

// Columns: object name, parent object name ("" meaning the panel itself), geometry in parent
// coordinates, caption (checked only for tool buttons and labels), and tooltip.
void Cal_Panel_Test::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    // The drag bar covers the whole 492x63 client area.
    QTest::newRow("drag bar fills the client") << "xBevel" << "" << QRect(0, 0, 492, 63) << ""
                                               << "Right-click here for menu,\nleft-drag to move the window";
    QTest::newRow("iconizer on the drag bar") << "xIconizer" << "xBevel" << QRect(2, 2, 8, 8) << "" << "Click Here to Minimize";
    QTest::newRow("mask") << "xMask" << "" << QRect(5, 5, 482, 53) << "" << "";
    QTest::newRow("frame of the line") << "xUnderLine" << "xMask" << QRect(0, 0, 482, 28) << "" << "";
    // The expected tooltip keeps its trailing '|'; the row calls the text before it the short
    // hint.
    QTest::newRow("line, short hint only") << "xLine" << "xUnderLine" << QRect(4, 3, 472, 20) << "" << "Enter Your Expression Here|";
    QTest::newRow("button row") << "xButtonRow" << "xMask" << QRect(0, 31, 482, 22) << "" << "";
    QTest::newRow("menu") << "xMenu" << "xButtonRow" << QRect(0, 0, 14, 22) << "?" << "Menu (or press the F10 key)";
    QTest::newRow("convert") << "xConvert" << "xButtonRow" << QRect(16, 0, 35, 22) << "Co&nv" << "Unit Conversion";
    QTest::newRow("format") << "xFormat" << "xButtonRow" << QRect(53, 0, 35, 22) << "For&m" << "Result Reformatting";
    QTest::newRow("result, short hint only") << "xResult" << "xButtonRow" << QRect(90, 0, 261, 22) << "" << "Last Result|";
    // The hint strip lies 4 pixels inside the result on each side (94 to 347 against 90 to 351)
    // and 3 pixels below its top.
    QTest::newRow("hint strip over the result") << "xHint" << "xButtonRow" << QRect(94, 3, 253, 15)
                                                << "Press F1 for help, F10 for menu" << "";
    QTest::newRow("functions") << "xFun" << "xButtonRow" << QRect(353, 0, 16, 22) << "&F" << "Functions";
    QTest::newRow("variables") << "xVar" << "xButtonRow" << QRect(371, 0, 16, 22) << "&V" << "Variables";
    QTest::newRow("angle mode") << "xRadians" << "xButtonRow" << QRect(389, 0, 31, 22) << "Ra&d" << "Radian / Degree Mode";
    QTest::newRow("line number") << "xLineNum" << "xButtonRow" << QRect(422, 0, 29, 22) << "1" << "Go to Line";
    // Previous and next share one 13-pixel column, 11 pixels each, filling the 22-pixel row.
    QTest::newRow("previous line") << "xPrevLine" << "xButtonRow" << QRect(451, 0, 13, 11) << "\u25B2" << "Previous Line";
    QTest::newRow("next line") << "xNextLine" << "xButtonRow" << QRect(451, 11, 13, 11) << "\u25BC" << "Next Line";
    QTest::newRow("evaluate and store") << "xEqu" << "xButtonRow" << QRect(466, 0, 16, 22) << "=" << "Evaluate and Store";
}

// Every control stands where the form puts it, with its caption and balloon hint.
void Cal_Panel_Test::layout() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    TCalPanel& p = Fresh();
    auto* control = p.findChild<QWidget*>(name);
    QVERIFY2(control != nullptr, qPrintable(name));
    // An empty parent name is compared as a null name; the next check then requires that parent to
    // be the panel itself.
    QCOMPARE(control->parentWidget()->objectName(), parent.isEmpty() ? QString() : parent);
    if (parent.isEmpty()) QCOMPARE(control->parentWidget(), static_cast<QWidget*>(&p));
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->toolTip(), hint);
    // Tool buttons must also be auto-raised; controls that are neither buttons nor labels have
    // their caption left unchecked.
    if (auto* button = qobject_cast<QToolButton*>(control)) {
        QCOMPARE(button->text(), caption);
        QVERIFY(button->autoRaise());
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), caption);
    }
}

// Colours, fonts and the form's own look.
void Cal_Panel_Test::looks() {
    TCalPanel& p = Fresh();
    QCOMPARE(p.size(), QSize(492, 63));
    QVERIFY(p.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(!p.Stays_On_Top());
    QCOMPARE(p.windowTitle(), QStringLiteral(" Tallix"));
    QCOMPARE(p.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Dark));
    QCOMPARE(QFontInfo(p.font()).family(), QStringLiteral("P08"));
    QVERIFY(p.font().bold());
    QCOMPARE(p.font().pixelSize(), 11);

    // Each control is checked with its own role pair: the edit uses Base and Text, the labels
    // Window and WindowText.
    struct Look {
        QWidget* control;
        QPalette::ColorRole background_role, text_role;
        QColor background, text;
        const char* family;
        int pixels;
    };
    const Look looks[] = {
        {p.xLine, QPalette::Base, QPalette::Text, Qt::black, Yellow, "T11", 16},
        {p.xResult, QPalette::Window, QPalette::WindowText, Qt::black, Lime, "T11", 16},
        {p.xHint, QPalette::Window, QPalette::WindowText, Yellow, QColor(0, 0, 128), "P08", 11},
        {p.xLineNum, QPalette::Window, QPalette::WindowText, Qt::black, QColor(255, 0, 255), "T11", 16},
    };
    for (const Look& look : looks) {
        const QString name = look.control->objectName();
        // QVERIFY2 carries the object name, so a failure says which control differs.
        QVERIFY2(look.control->palette().color(look.background_role) == look.background, qPrintable(name));
        QVERIFY2(look.control->palette().color(look.text_role) == look.text, qPrintable(name));
        QVERIFY2(QFontInfo(look.control->font()).family() == QLatin1String(look.family), qPrintable(name));
        QVERIFY2(look.control->font().pixelSize() == look.pixels, qPrintable(name));
    }
    QVERIFY(QFontInfo(p.xLine->font()).fixedPitch());
    QVERIFY(!p.xHint->font().bold());
    // The 120-character limit is the one the typing and pasting tests push against.
    QCOMPARE(p.xLine->maxLength(), 120);
    // The drag bar's and the iconizer's cursors are the program's pictures, not the arrow.
    QCOMPARE(p.xBevel->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(p.xBevel->cursor().hotSpot(), QPoint(15, 15));
    QVERIFY(!p.xBevel->cursor().pixmap().isNull());
    QCOMPARE(p.xIconizer->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(p.xIconizer->cursor().hotSpot(), QPoint(6, 11));
    QVERIFY(!p.xHint->isVisible());
    QCOMPARE(p.xResult->alignment(), Qt::AlignCenter);
    // The constructed window starts at 3000 ms, as the timer test shows; the 2000 here comes from
    // the first show.
    QCOMPARE(p.xTim->interval(), 2000);  // the first show set it
    // The selection stays visible without the focus.
    QCOMPARE(p.xLine->palette().color(QPalette::Inactive, QPalette::Highlight),
             p.xLine->palette().color(QPalette::Active, QPalette::Highlight));
}

// Columns: the typed text, the line as the engine leaves it after Enter, and the result text.
void Cal_Panel_Test::enter_shows_the_result_and_selects_the_line_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("result");
    QTest::newRow("sum") << "2+2" << "2+2" << "4";
    QTest::newRow("multiplication sign") << "3" + Engine("\xD7") + "4" << "3" + Engine("\xD7") + "4" << "12";
    // The engine writes "0.50" back in its short form ".5", so the line after Enter differs from
    // what was typed.
    QTest::newRow("number rewritten in its short form") << "0.50+1" << ".5+1" << "1.5";
    QTest::newRow("degrees in radian mode") << "sin 30" + Engine("\xB0") << "sin 30" + Engine("\xB0") << "0.5";
    // Two times pi, as the engine formats it.
    QTest::newRow("pi from its byte") << "2" + Engine("\xB6") << "2" + Engine("\xB6") << "6.28318530717958648";
}

// Enter on a line: the result panel shows the value, the line flashes lime and ends wholly selected.
void Cal_Panel_Test::enter_shows_the_result_and_selects_the_line() {
    QFETCH(QString, typed);
    QFETCH(QString, line);
    QFETCH(QString, result);
    TCalPanel& p = Fresh();
    Type_Line(p, typed);
    // Evaluation into t; no error box may open.
    QCOMPARE(Error_Of([&] { p.EvaluateLine(Sym_T); }), QString());
    QCOMPARE(p.xResult->text(), result);
    QCOMPARE(p.xLine->text(), line);
    // The whole line ends selected, so the next key either replaces it or continues it, as
    // operator_after_evaluation shows.
    QCOMPARE(p.xLine->selectedText(), line);
    QCOMPARE(Line_Colour(p), Lime);
    QCOMPARE(Result_Colour(p), Yellow);
    QVERIFY(p.xTim->isActive());
    // Fresh skipped the start-up tick, so the interval is still the 2000 set at the first show,
    // not the 500 used once start-up is done.
    QCOMPARE(p.xTim->interval(), 2000);
    // LastLine holds the engine bytes of the evaluated line, compared through Engine.
    QCOMPARE(Engine(p.LastLine), line);
    QCOMPARE(p.store.Last_Stored(), Sym_T);
    QVERIFY(!Is_Empty(p.store.Current_Line()));
}

void Cal_Panel_Test::enter_on_an_empty_line_does_nothing() {
    TCalPanel& p = Fresh();
    QCOMPARE(Error_Of([&] { p.EvaluateLine(Sym_T); }), QString());
    QCOMPARE(p.xResult->text(), QString());
    // Nothing was stored: Last_Stored stays 0 and no flash starts.
    QCOMPARE(p.store.Last_Stored(), Symbol_Code{0});
    QVERIFY(!p.xTim->isActive());
}

void Cal_Panel_Test::errors_put_the_caret_at_the_fault_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("caret");
    // Faults found while computing leave the caret after the line; faults of the syntax mark the token.
    QTest::newRow("division by zero") << "1/0" << "Arithmetic error in \"/\"" << "1/0" << 3;
    QTest::newRow("undefined variable") << "2+A" << "Undefined variable \"A\"" << "2+A" << 3;
    QTest::newRow("unbalanced parenthesis") << "(1+2" << "Missing parenthesis" << "(1+2" << 4;
    QTest::newRow("illegal symbol after what was read") << "1+#2" << "Illegal symbol" << "1+#2" << 2;
}

// A failed Enter leaves the line as the engine read it, the caret at the fault, the result alone.
void Cal_Panel_Test::errors_put_the_caret_at_the_fault() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, line);
    QFETCH(int, caret);
    TCalPanel& p = Fresh();
    // A first successful Enter puts "5" in the result and the tick ends its flash, so the test can
    // show that a failed Enter keeps that result and its colours.
    Type_Line(p, QStringLiteral("5"));
    p.EvaluateLine(Sym_T);
    p.xTimTimer();
    Type_Line(p, typed);
    // The caret is read inside the guard while the box is open, showing that it is placed before
    // the box appears.
    int caret_while_shown = -1;
    QString shown;
    {
        Modal_Guard guard([&] {
            if (auto* box = qobject_cast<TErrBox*>(QApplication::activeModalWidget())) {
                shown = box->Txt->text();
                caret_while_shown = p.xLine->cursorPosition();
                box->done(0);
            }
        });
        p.EvaluateLine(Sym_T);
        // The guard lives in its own block, so it ends before the assertions run.
        QVERIFY(!guard.timed_out());
    }
    QCOMPARE(shown, message);
    QCOMPARE(caret_while_shown, caret);
    QCOMPARE(p.xLine->text(), line);
    QCOMPARE(p.xLine->cursorPosition(), caret);
    QCOMPARE(p.xResult->text(), QStringLiteral("5"));
    QCOMPARE(Line_Colour(p), Yellow);
    QCOMPARE(Result_Colour(p), Lime);
    QVERIFY(!p.xTim->isActive());
}

// Up from line 1 reaches 24 and down from 24 reaches 1; each line keeps its text and caret, and a
// change of line empties LastLine and leaves the result panel alone.
void Cal_Panel_Test::lines_wrap_and_keep_their_text() {
    TCalPanel& p = Fresh();
    Type_Line(p, QStringLiteral("1+1"));
    p.EvaluateLine(Sym_T);
    // The Enter fills LastLine; the line change below must empty it.
    p.xTimTimer();
    QVERIFY(!p.LastLine.empty());
    Type_Line(p, QStringLiteral("first"));
    p.xLine->setCursorPosition(2);
    p.xPrevLineClick();
    QCOMPARE(p.store.Line_Number(), 24);
    QCOMPARE(p.xLineNum->text(), QStringLiteral("24"));
    QCOMPARE(p.xLine->text(), QString());
    QVERIFY(p.LastLine.empty());
    Type_Line(p, QStringLiteral("last"));
    p.xNextLineClick();
    QCOMPARE(p.store.Line_Number(), 1);
    QCOMPARE(p.xLineNum->text(), QStringLiteral("1"));
    QCOMPARE(p.xLine->text(), QStringLiteral("first"));
    QCOMPARE(p.xLine->cursorPosition(), 2);
    p.GoToLine(0);
    QCOMPARE(p.xLine->text(), QStringLiteral("last"));
    p.GoToLine(25);
    QCOMPARE(p.store.Line_Number(), 1);
    p.pLineNoClick(11);
    QCOMPARE(p.store.Line_Number(), 12);
    QCOMPARE(p.xLineNum->text(), QStringLiteral("12"));
    // The result still shows "2" from "1+1" after every line change.
    QCOMPARE(p.xResult->text(), QStringLiteral("2"));
}

// Columns: format kind, digit count, how 5/2 shows, how the next result 3 shows, and the
// remembered kind afterwards.
void Cal_Panel_Test::formats_remembered_and_once_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("after_next");
    QTest::addColumn<int>("remembered_kind");
    // Kinds 1 and 2 are remembered, so 3 then shows as "3.000" or "3.0E+00"; kinds 3 and 10 fall
    // back to kind 0, so 3 shows plainly.
    QTest::newRow("fixed point is remembered") << 1 << 3 << "2.500" << "3.000" << 1;
    QTest::newRow("exponential is remembered") << 2 << 2 << "2.5E+00" << "3.0E+00" << 2;
    QTest::newRow("fraction shows once") << 3 << 0 << "2 1/2" << "3" << 0;
    QTest::newRow("hours-minutes-seconds shows once") << 10 << 0 << "2:30:00" << "3" << 0;
}

// Default, Fixed Point and Exponential become the remembered format; the other kinds show once.
void Cal_Panel_Test::formats_remembered_and_once() {
    QFETCH(int, kind);
    QFETCH(int, digits);
    QFETCH(QString, shown);
    QFETCH(QString, after_next);
    QFETCH(int, remembered_kind);
    TCalPanel& p = Fresh();
    Type_Line(p, QStringLiteral("5/2"));
    p.EvaluateLine(Sym_T);
    // Reformats the current t at once, without evaluating again.
    p.ShowResult(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(digits));
    QCOMPARE(p.xResult->text(), shown);
    Type_Line(p, QStringLiteral("3"));
    p.EvaluateLine(Sym_T);
    QCOMPARE(p.xResult->text(), after_next);
    // options.format_kind holds the remembered kind.
    QCOMPARE(int(p.options.format_kind), remembered_kind);
}

// Default keeps the digit count 0 it was chosen with; a damaged kind reads as Default.
void Cal_Panel_Test::default_format_keeps_its_digit_count() {
    TCalPanel& p = Fresh();
    Type_Line(p, QStringLiteral("1/3"));
    p.EvaluateLine(Sym_T);
    // Choosing kind 0 with 0 digits; Clear All must leave both values as chosen.
    p.ShowResult(0, 0);
    p.xClearAllClick();
    QCOMPARE(int(p.options.format_kind), 0);
    QCOMPARE(int(p.options.digits), 0);
    // Out-of-range values are written directly; the next result still shows as 0.25, and
    // RefreshAll resets the kind to 0, while the digit count is left unchecked.
    p.options.format_kind = 7;
    p.options.digits = 40;
    Type_Line(p, QStringLiteral("1/4"));
    p.EvaluateLine(Sym_T);
    QCOMPARE(p.xResult->text(), QStringLiteral("0.25"));
    p.RefreshAll();
    QCOMPARE(int(p.options.format_kind), 0);
}

// Degrees-minutes-seconds and degrees take t as degrees in degree mode, as radians otherwise.
void Cal_Panel_Test::angular_formats_follow_the_angle_mode() {
    TCalPanel& p = Fresh();
    // The window starts in radian mode; one click switches to degrees.
    p.xRadiansClick();
    QVERIFY(p.store.Degrees());
    Type_Line(p, QStringLiteral("30.5"));
    p.EvaluateLine(Sym_T);
    // Kind 5 shows 30.5 with the engine's degree mark, and kind 4 splits the .5 into 30 minutes.
    p.ShowResult(5, 0);
    QCOMPARE(p.xResult->text(), QStringLiteral("30.5") + Engine("\xB0"));
    p.ShowResult(4, 0);
    QCOMPARE(p.xResult->text(), QStringLiteral("30") + Engine("\xB0") + QStringLiteral("30'"));
    p.xRadiansClick();
    p.ShowResult(5, 0);
    // Back in radian mode, 30.5 is read as radians: 30.5 × 180/π ≈ 1747.52.
    QVERIFY2(p.xResult->text().startsWith(QStringLiteral("1747.52")), qPrintable(p.xResult->text()));
}

// A positive value is shown after a space following the "=", and a negative sign takes that space.
void Cal_Panel_Test::variables_from_equals_and_from_the_result_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("positive value after a space") << "12.5" << "A = 12.5";
    QTest::newRow("negative value takes the space's place") << "-12.5" << "A =-12.5";
}

// "=" evaluates into the chosen variable; the result panel stores t into another one without sound
// or line flash.
void Cal_Panel_Test::variables_from_equals_and_from_the_result() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TCalPanel& p = Fresh();
    Type_Line(p, typed);
    // "=" sets StoreAfterEvaluate and pops the chooser at the button's bottom-left corner, 22
    // pixels being the row height.
    p.xEquClick();
    QVERIFY(p.StoreAfterEvaluate);
    QCOMPARE(QApplication::activePopupWidget(), Menus(p).xvSelect);
    QCOMPARE(Menus(p).xvSelect->pos(), p.xEqu->mapToGlobal(QPoint(0, 22)));
    // Choosing A evaluates the line into A; t gets the same value, the line's target becomes A,
    // and the line flashes.
    Choose(p, QStringLiteral("A"));
    QCOMPARE(p.xResult->text(), shown);
    QVERIFY(p.store.Is_Defined(Var_A));
    QCOMPARE(p.store.Value(Var_A), p.store.Value(Sym_T));
    QCOMPARE(p.store.Current_Line().target, Var_A);
    QCOMPARE(Line_Colour(p), Lime);
    // The flash is ended before the result panel is used.
    p.xTimTimer();

    // A result click stores t without evaluating, so StoreAfterEvaluate is false and the chooser
    // opens under the result panel.
    p.xResultClick();
    QVERIFY(!p.StoreAfterEvaluate);
    QCOMPARE(QApplication::activePopupWidget(), Menus(p).xvSelect);
    QCOMPARE(Menus(p).xvSelect->pos(), p.xResult->mapToGlobal(QPoint(0, 22)));
    Choose(p, QStringLiteral("B"));
    QCOMPARE(p.xResult->text(), QString(shown).replace(u'A', u'B'));
    QCOMPARE(p.store.Value(Var_B), p.store.Value(Var_A));
    // Storing from the result gives no line flash; both the line and the result read yellow.
    QCOMPARE(Line_Colour(p), Yellow);
    QCOMPARE(Result_Colour(p), Yellow);
    // A caption that names no variable stores nothing; Last_Stored stays B.
    Choose(p, QStringLiteral("not a variable"));
    QCOMPARE(p.store.Last_Stored(), Var_B);
}

// "=" on an empty line and a click on an empty result panel open no chooser and store nothing.
void Cal_Panel_Test::choosers_stay_shut_without_something_to_store() {
    TCalPanel& p = Fresh();
    p.xEquClick();
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // With no chooser open, a choice after "=" on an empty line stores nothing.
    Choose(p, QStringLiteral("A"));
    QVERIFY(!p.store.Is_Defined(Var_A));
    p.xResultClick();
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // Forced to the result-click path; with an empty result that stores nothing either.
    p.StoreAfterEvaluate = false;
    Choose(p, QStringLiteral("A"));
    QVERIFY(!p.store.Is_Defined(Var_A));
}

// "π" and "ℯ" typed or pasted become the engine's bytes and evaluate.
void Cal_Panel_Test::typing_and_pasting_pi_and_e() {
    TCalPanel& p = Fresh();
    p.xLine->setFocus();
    // Send_Char takes engine bytes; the pi byte shows in the line as U+03C0.
    p.Send_Char(Byte_Of_Char(U'2').value());
    p.Send_Char(char_map::Pi_Byte);
    QCOMPARE(p.xLine->text(), QStringLiteral("2\u03C0"));
    QApplication::clipboard()->setText(QStringLiteral("+\u212F"));
    // Shift+Insert pastes, and the clipboard's U+212F becomes the engine's e byte.
    QTest::keyClick(p.xLine, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(p.xLine->text(), QStringLiteral("2\u03C0+\u212F"));
    // PushLine copies the edit into the store's current line, so its bytes can be checked before
    // evaluation.
    p.PushLine();
    QCOMPARE(Edit_Text(p.store.Current_Line()).text.view(), std::string_view("2\xB6+\xE9"));
    p.EvaluateLine(Sym_T);
    QCOMPARE(p.xResult->text(), QStringLiteral("9.00146713563863171"));
    // A typed key whose text is the Unicode character goes in as its byte.
    Type_Line(p, QString());
    for (const QString& typed : {QStringLiteral("\u03C0"), QStringLiteral("\u212F")}) {
        // Key_unknown with text: the line maps the event text, not the key code.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(p.xLine, &press);
    }
    QCOMPARE(p.xLine->text(), QStringLiteral("\u03C0\u212F"));
    QCOMPARE(p.xLine->Engine_Text(), std::string("\xB6\xE9"));
    // A character without an engine byte types nothing.
    for (const QString& typed : {QStringLiteral("\u221A"), QStringLiteral("\u00B6"), QStringLiteral("\u20AC")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(p.xLine, &press);
    }
    QCOMPARE(p.xLine->Engine_Text(), std::string("\xB6\xE9"));
    // The line takes 120 characters and no more.
    Type_Line(p, QString());
    // Of 130 sends only 120 characters are kept, the line's maximum length.
    for (int i = 0; i < 130; ++i) p.Send_Char('7');
    QCOMPARE(p.xLine->text(), QString(120, u'7'));
}

// Pasted text with a character the engine has no byte for, or too long for the line, changes nothing.
void Cal_Panel_Test::pasting_text_without_engine_bytes_is_refused() {
    TCalPanel& p = Fresh();
    Type_Line(p, QStringLiteral("1+2"));
    p.xLine->setCursorPosition(1);
    // With "1+2" in the line, each clip is refused: an unmapped character, a tab, or 118
    // characters that would make 121.
    const QString refused[] = {
        QStringLiteral("3\u221A2"),     // square root sign
        QStringLiteral("\u00B6"),       // the pilcrow: its byte holds pi
        QStringLiteral("\u00E9"),       // e-acute: its byte holds e
        QStringLiteral("1\t2"),
        QString(118, u'9'),             // 3 + 118 > 120
    };
    for (const QString& clip : refused) {
        QApplication::clipboard()->setText(clip);
        // Paste_Mapped reports false, and Ctrl+V takes the same path, leaving text and caret
        // unchanged.
        QVERIFY(!p.xLine->Paste_Mapped());
        QTest::keyClick(p.xLine, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(p.xLine->text(), QStringLiteral("1+2"));
        QCOMPARE(p.xLine->cursorPosition(), 1);
    }
    // The edit's own context menu pastes the same way.
    QApplication::clipboard()->setText(QStringLiteral("\u221A"));
    // The edit's standard context menu names its paste action "edit-paste"; triggering it must
    // refuse the unmapped clip too.
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, QPoint(5, 5), p.xLine->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(p.xLine, &menu_event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
    QVERIFY(paste != nullptr);
    paste->trigger();
    menu->close();
    QCOMPARE(p.xLine->text(), QStringLiteral("1+2"));
    // π pasted at caret 1 gives "1π+2", the bytes "1", pi byte, "+2".
    QApplication::clipboard()->setText(QStringLiteral("\u03C0"));
    QApplication::sendEvent(p.xLine, &menu_event);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    menu->findChild<QAction*>(QStringLiteral("edit-paste"))->trigger();
    menu->close();
    QCOMPARE(p.xLine->Engine_Text(), std::string("1\xB6+2"));
    Type_Line(p, QStringLiteral("1+2"));

    // Three characters plus 117 nines make exactly 120; the trailing newline is not counted, and
    // the paste is accepted.
    QApplication::clipboard()->setText(QString(117, u'9') + u'\n');
    QVERIFY(p.xLine->Paste_Mapped());
    QCOMPARE(p.xLine->text().size(), 120);
}

void Cal_Panel_Test::copy_gives_unicode() {
    TCalPanel& p = Fresh();
    Type_Line(p, QString());
    // Typed as engine bytes; with the line selected, the copy must give their Unicode, "2ℯ²".
    for (const std::uint8_t byte : {std::uint8_t{'2'}, char_map::E_Byte, std::uint8_t{0xB2}}) p.Send_Char(byte);
    p.xLine->selectAll();
    QApplication::clipboard()->clear();
    // By the checks here, code 3 copies the selection, 24 empties the line and 22 pastes it back,
    // yielding the same three bytes.
    p.Type_Char(3);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2\u212F\u00B2"));
    p.Type_Char(24);
    QCOMPARE(p.xLine->text(), QString());
    p.Type_Char(22);
    QCOMPARE(p.xLine->Engine_Text(), std::string("2\xE9\xB2"));
}

void Cal_Panel_Test::conversion_without_a_result_is_error_86() {
    TCalPanel& p = Fresh();
    // With t undefined, Convert shows this error, leaves t undefined and the result empty.
    QCOMPARE(Error_Of([&] { p.xConvertClick(); }), QStringLiteral("There is nothing to convert"));
    QVERIFY(!p.store.Is_Defined(Sym_T));
    QCOMPARE(p.xResult->text(), QString());
}

// Esc-style erasing, bringing the erased line back, swapping it, and Insert recalling the last line.
void Cal_Panel_Test::erase_restore_and_recall() {
    TCalPanel& p = Fresh();
    // Restoring from an empty buffer leaves the line empty.
    p.RestoreErasedLine();
    QCOMPARE(p.xLine->text(), QString());
    Type_Line(p, QStringLiteral("1+2"));
    p.EraseLine();
    QCOMPARE(p.xLine->text(), QString());
    QCOMPARE(p.ErasedLine, std::string("1+2"));
    p.EraseLine();  // an empty line keeps the buffer
    QCOMPARE(p.ErasedLine, std::string("1+2"));
    p.RestoreErasedLine();
    QCOMPARE(p.xLine->text(), QStringLiteral("1+2"));
    // The restored line has its caret at the end and nothing selected.
    QCOMPARE(p.xLine->cursorPosition(), 3);
    QVERIFY(!p.xLine->hasSelectedText());
    // On a line with text the buffer and the line swap; here both hold the same text.
    p.RestoreErasedLine();
    QCOMPARE(p.xLine->text(), QStringLiteral("1+2"));
    QCOMPARE(p.ErasedLine, std::string("1+2"));
    Type_Line(p, QStringLiteral("7"));
    // With "7" in the line, the line and the buffer swap: the line gets "1+2" and the buffer "7".
    p.RestoreErasedLine();
    QCOMPARE(p.xLine->text(), QStringLiteral("1+2"));
    QCOMPARE(p.ErasedLine, std::string("7"));

    Type_Line(p, QStringLiteral("4") + Engine("\xD7") + QStringLiteral("5"));
    p.EvaluateLine(Sym_T);
    const QString evaluated = p.xLine->text();
    Type_Line(p, QString());
    p.RecallLastLine();
    // Insert recalls LastLine, the line as the engine left it after Enter.
    QCOMPARE(p.xLine->text(), evaluated);
    Type_Line(p, QString());
    p.GoToLine(2);
    p.GoToLine(1);
    // The line changes emptied LastLine, so the recall brings nothing.
    p.RecallLastLine();
    QCOMPARE(p.xLine->text(), QString());
    // A long line goes into the buffer cut to 127 characters.
    p.xLine->setMaxLength(200);
    Type_Line(p, QString(150, u'1'));
    p.EraseLine();
    QCOMPARE(p.ErasedLine.size(), std::size_t{127});
}

// Columns: the insert_t option, the snippet inserted after Enter, and the expected line.
void Cal_Panel_Test::operator_after_evaluation_data() {
    QTest::addColumn<bool>("insert_t");
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<QString>("line");
    QTest::newRow("operator with Insert t") << true << "+" << "t+";
    QTest::newRow("multiplication sign with Insert t") << true << Engine("\xD7") << "t" + Engine("\xD7");
    QTest::newRow("operator without Insert t") << false << "-" << "-";
    // A function replaces the selected line even with insert_t on.
    QTest::newRow("function replaces the line") << true << "sqr" << "sqr";
}

// After Enter the whole line is selected: an operator starts "t" followed by it when Insert t is on.
void Cal_Panel_Test::operator_after_evaluation() {
    QFETCH(bool, insert_t);
    QFETCH(QString, snippet);
    QFETCH(QString, line);
    TCalPanel& p = Fresh();
    p.options.insert_t = insert_t ? 1 : 0;
    Type_Line(p, QStringLiteral("2+2"));
    p.EvaluateLine(Sym_T);
    QCOMPARE(p.xResult->text(), QStringLiteral("4"));
    // The snippet is converted to engine bytes first, since InsertIntoLine takes engine text.
    p.InsertIntoLine(*Engine_Text_Of(snippet));
    QCOMPARE(p.xLine->text(), line);
    QVERIFY(!p.xLine->hasSelectedText());
    // The insertion leaves the caret at the end and nothing selected.
    QCOMPARE(p.xLine->cursorPosition(), line.size());
}

void Cal_Panel_Test::inserting_into_a_full_line_fails_with_code_16_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("snippet");
    QTest::newRow("function into 118 characters") << 118 << "sqr";
    QTest::newRow("variable into 119 characters") << 119 << "A";
}

void Cal_Panel_Test::inserting_into_a_full_line_fails_with_code_16() {
    QFETCH(int, length);
    QFETCH(QString, snippet);
    TCalPanel& p = Fresh();
    // Builds the line to exactly length characters ending in '+': 117 ones and '+' make 118, and
    // "sqr" would make 121, past the 120 limit.
    const QString full = QString(length - 1, u'1') + u'+';
    Type_Line(p, full);
    QCOMPARE(Error_Of([&] { p.InsertIntoLine(snippet.toStdString()); }), QStringLiteral("Expression line too long"));
    // A refused insertion leaves the line unchanged.
    QCOMPARE(p.xLine->text(), full);
    Type_Line(p, QStringLiteral("1+"));
    // A variable caption such as "A = 12.5" inserts only the name, giving "1+A", with no error.
    QCOMPARE(Error_Of([&] { p.mvClick(QStringLiteral("A = 12.5")); }), QString());
    QCOMPARE(p.xLine->text(), QStringLiteral("1+A"));
}

// Timer: 3000 ms as made, 2000 ms from the first show, then one start-up tick, then 500 ms flashes.
void Cal_Panel_Test::timer_completes_start_up_then_ends_flashes() {
    panel.reset();  // a program holds one window at a time
    panel = std::make_unique<TCalPanel>();
    TCalPanel& p = *panel;
    // Constructed and not yet shown: a single-shot timer running at 3000 ms, with start-up
    // pending.
    QVERIFY(p.StartupPending && p.FirstShow);
    QCOMPARE(p.xTim->interval(), 3000);
    QVERIFY(p.xTim->isActive());
    QVERIFY(p.xTim->isSingleShot());
    // Stay-on-top is set before the show and is found applied once start-up completes.
    p.options.stay_on_top = 1;
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QVERIFY(!p.FirstShow);
    QCOMPARE(p.xTim->interval(), 2000);
    QVERIFY(p.xTim->isActive());
    // Waits up to 4000 ms for the real 2000-ms tick.
    QTRY_VERIFY_WITH_TIMEOUT(!p.StartupPending, 4000);
    QVERIFY(!p.xTim->isActive());
    // After start-up the timer stops and is left at 500 ms for the flashes.
    QCOMPARE(p.xTim->interval(), 500);
    QVERIFY(p.Stays_On_Top());
    QVERIFY(p.isVisible());

    Type_Line(p, QStringLiteral("6") + Engine("\xD7") + QStringLiteral("7"));
    p.EvaluateLine(Sym_T);
    QCOMPARE(Line_Colour(p), Lime);
    // The 500-ms flash ends within 2000 ms: the line is yellow again, the result lime, and the
    // line stays selected.
    QTRY_COMPARE_WITH_TIMEOUT(Line_Colour(p), Yellow, 2000);
    QCOMPARE(Result_Colour(p), Lime);
    QCOMPARE(p.xLine->selectedText(), p.xLine->text());
}

// Within 2000 ms of the first show the tick only completes start-up: the flash stays until later.
void Cal_Panel_Test::evaluation_before_the_first_tick_keeps_its_flash() {
    panel.reset();  // a program holds one window at a time
    panel = std::make_unique<TCalPanel>();
    TCalPanel& p = *panel;
    // Auto-scroll is on, so the second tick can show the move to the next line that the first tick
    // must not make.
    p.options.auto_scroll = 1;
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    Type_Line(p, QStringLiteral("1+1"));
    p.EvaluateLine(Sym_T);
    // Start-up is still pending, so this tick only completes it: the flash stays and the line
    // number stays 1.
    p.xTimTimer();
    QVERIFY(!p.StartupPending);
    QCOMPARE(Line_Colour(p), Lime);
    QCOMPARE(Result_Colour(p), Yellow);
    QCOMPARE(p.store.Line_Number(), 1);
    p.xTimTimer();
    QCOMPARE(Line_Colour(p), Yellow);
    QCOMPARE(p.store.Line_Number(), 2);
}

// With AutoScroll the next line becomes current; its text moves into ErasedLine.
void Cal_Panel_Test::auto_scroll_moves_on_and_keeps_the_next_line() {
    TCalPanel& p = Fresh();
    p.GoToLine(2);
    Type_Line(p, QStringLiteral("9-1"));
    p.GoToLine(1);
    p.options.auto_scroll = 1;
    Type_Line(p, QStringLiteral("2") + Engine("\xD7") + QStringLiteral("3"));
    p.EvaluateLine(Sym_T);
    p.xTimTimer();
    QCOMPARE(p.store.Line_Number(), 2);
    QCOMPARE(p.xLine->text(), QString());
    QCOMPARE(p.ErasedLine, std::string("9-1"));
    QVERIFY(p.LastLine.empty());
    p.RestoreErasedLine();
    QCOMPARE(p.xLine->text(), QStringLiteral("9-1"));
}

void Cal_Panel_Test::missing_fonts_are_reported_at_the_first_tick() {
    QTemporaryDir empty;
    // The program file points into an empty directory, so InstallFonts finds no font files.
    Set_Program_File(empty.filePath(QStringLiteral("tallix")));
    RemoveFonts();
    InstallFonts();
    const bool loaded = FontsLoaded();
    // Paths are restored before any check, and the result was kept in loaded, so a failing check
    // cannot leave later tests without fonts.
    Set_Program_File(QStringLiteral(TALLIX_RUNTIME_DIR "/tallix"));
    panel.reset();  // a program holds one window at a time
    panel = std::make_unique<TCalPanel>();
    // The missing fonts are reported at the first tick, not when the window is made.
    const QString shown = Error_Of([&] { panel->xTimTimer(); });
    InstallFonts();
    QVERIFY(!loaded);
    QCOMPARE(shown, QStringLiteral("Error finding or loading font files"));
    QVERIFY(FontsLoaded());
    // With the fonts installed again, a later tick shows no error.
    QCOMPARE(Error_Of([&] { panel->xTimTimer(); }), QString());
}

void Cal_Panel_Test::clear_all_keeps_the_buffers() {
    TCalPanel& p = Fresh();
    Type_Line(p, QStringLiteral("2"));
    p.xEquClick();
    // Stores 2 through the chooser, so there is a defined value for Clear All to remove.
    Choose(p, QStringLiteral("C"));
    p.GoToLine(5);
    Type_Line(p, QStringLiteral("8"));
    // "8" goes into the erase buffer, which Clear All must keep.
    p.EraseLine();
    Type_Line(p, QStringLiteral("3"));
    p.xClearAllClick();
    QCOMPARE(p.store.Line_Number(), 1);
    QCOMPARE(p.xLineNum->text(), QStringLiteral("1"));
    QCOMPARE(p.xLine->text(), QString());
    QCOMPARE(p.xResult->text(), QString());
    QVERIFY(!p.store.Is_Defined(Sym_T));
    QVERIFY(!p.store.Is_Defined(146));
    QCOMPARE(p.ErasedLine, std::string("8"));
    // All 24 lines are empty after Clear All.
    for (int n = 1; n <= 24; ++n) QVERIFY(Is_Empty(p.store.Line(n)));
}

// The mode button flips the angle mode and its caption, not the result panel.
void Cal_Panel_Test::angle_mode_button() {
    TCalPanel& p = Fresh();
    Type_Line(p, QStringLiteral("sin 90"));
    // Evaluated in radian mode first, to show that the mode click does not recompute the result.
    p.EvaluateLine(Sym_T);
    const QString before = p.xResult->text();
    p.xRadians->click();
    QVERIFY(p.store.Degrees());
    QCOMPARE(p.xRadians->text(), QStringLiteral("&Deg"));
    QCOMPARE(p.xResult->text(), before);
    Type_Line(p, QStringLiteral("sin 90"));
    p.EvaluateLine(Sym_T);
    // Evaluated again in degree mode, sin 90 gives 1.
    QCOMPARE(p.xResult->text(), QStringLiteral("1"));
    p.xRadians->click();
    QCOMPARE(p.xRadians->text(), QStringLiteral("Ra&d"));
}

// The dialog's first pair (square feet to square metres) converts 10 into 0.9290304; the window
// drops stay-on-top while the dialog is open and stores into the name stored last, with t.
void Cal_Panel_Test::conversion_stores_into_the_last_stored_name() {
    TCalPanel& p = Fresh();
    p.options.stay_on_top = 1;
    // Stay-on-top is applied before the dialog, so the test can see it dropped while the dialog is
    // open and restored afterwards.
    p.Apply_Stay_On_Top(true);
    Type_Line(p, QStringLiteral("10"));
    p.xEquClick();
    // Storing into A makes A the name stored last, which the conversion then stores into.
    Choose(p, QStringLiteral("A"));
    p.xTimTimer();
    bool on_top_while_open = true;
    QString first_pair;
    {
        // Runs while the dialog is modal: records stay-on-top and the first unit pair, then clicks
        // OK.
        Modal_Guard guard([&] {
            on_top_while_open = p.Stays_On_Top();
            first_pair = p.ConvPanel().xcoFrom->currentText() + u'>' + p.ConvPanel().xcoTo->currentText();
            QTest::mouseClick(p.ConvPanel().xOK, Qt::LeftButton);
        });
        p.xConvertClick();
        QVERIFY(!guard.timed_out());
    }
    QVERIFY(!on_top_while_open);
    QVERIFY(p.Stays_On_Top());
    QVERIFY2(first_pair.startsWith(QStringLiteral("sq")), qPrintable(first_pair));
    QCOMPARE(p.xResult->text(), QStringLiteral("A = 0.9290304"));
    // 10 × 0.09290304 = 0.9290304, compared exactly against the long-double product.
    QVERIFY(p.store.Value(Var_A) == 10 * 0.092'903'04L);
    QVERIFY(p.store.Value(Sym_T) == p.store.Value(Var_A));
    QCOMPARE(Result_Colour(p), Yellow);
    QCOMPARE(Line_Colour(p), Yellow);
    // Cancel stores nothing.
    {
        // Cancel closes the dialog; the result and A keep their converted values.
        Modal_Guard guard([&] { QTest::mouseClick(p.ConvPanel().xCancel, Qt::LeftButton); });
        p.xConvertClick();
    }
    QCOMPARE(p.xResult->text(), QStringLiteral("A = 0.9290304"));
    QVERIFY(p.store.Value(Var_A) == 10 * 0.092'903'04L);
}

void Cal_Panel_Test::right_button_released_over_the_window_opens_the_main_menu() {
    TCalPanel& p = Fresh();
    // A left click on the drag bar opens no menu.
    QTest::mouseClick(p.xBevel, Qt::LeftButton, {}, QPoint(2, 30));
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QTest::mouseClick(p.xBevel, Qt::RightButton, {}, QPoint(2, 30));
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup != nullptr);
    QCOMPARE(popup, Menus(p).MainPopUp);
    // The right-button release opens the main menu at the click point, in global coordinates.
    QCOMPARE(popup->pos(), p.xBevel->mapToGlobal(QPoint(2, 30)));
    popup->close();
    // A right click on the result panel opens the same main menu.
    QTest::mouseClick(p.xResult, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(QApplication::activePopupWidget(), Menus(p).MainPopUp);
    QApplication::activePopupWidget()->close();
}

// Closing keeps the line being edited, the values, the angle mode, the options and the position;
// the next start shows them again.
void Cal_Panel_Test::closing_writes_the_session_and_start_up_reads_it() {
    {
        // The close writes the session into the test's session directory; resetting the panel
        // inside the block ends the reference's life there.
        TCalPanel& p = Fresh();
        Type_Line(p, QStringLiteral("7"));
        p.xEquClick();
        Choose(p, QStringLiteral("B"));
        p.GoToLine(3);
        Type_Line(p, QStringLiteral("2+"));
        p.xRadiansClick();
        p.options.insert_t = 1;
        p.move(33, 44);
        QVERIFY(p.close());
        panel.reset();
    }
    panel.reset();  // a program holds one window at a time
    panel = std::make_unique<TCalPanel>();
    TCalPanel& p = *panel;
    p.Start_Session();
    QCOMPARE(p.store.Line_Number(), 3);
    QCOMPARE(p.xLineNum->text(), QStringLiteral("3"));
    QCOMPARE(p.xLine->text(), QStringLiteral("2+"));
    QCOMPARE(p.xResult->text(), QStringLiteral("B = 7"));
    QCOMPARE(p.xRadians->text(), QStringLiteral("&Deg"));
    QCOMPARE(int(p.options.insert_t), 1);
    QCOMPARE(p.pos(), QPoint(33, 44));
    p.GoToLine(1);
    QCOMPARE(p.xLine->text(), QStringLiteral("7"));
    // Removing the session file lets later tests start without it.
    QVERIFY(QFile::remove(session_dir.filePath(QStringLiteral("tallix.inf"))));
}

void Cal_Panel_Test::first_tick_closes_an_open_about_box() {
    panel.reset();  // a program holds one window at a time
    panel = std::make_unique<TCalPanel>();
    TCalPanel& p = *panel;
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    p.AboutBox().show();
    QVERIFY(p.AboutBox().isVisible());
    // The first tick hides the about box and shows the hint strip with its text.
    p.xTimTimer();
    QVERIFY(!p.AboutBox().isVisible());
    QVERIFY(p.xHint->isVisible());
    QCOMPARE(p.xHint->text(), QStringLiteral("Press F1 for help, F10 for menu"));
}

// A session directory that cannot be made (a file stands in its path) fails the save.
void Cal_Panel_Test::a_failed_save_is_shown_and_the_window_still_closes() {
    const QString blocker = session_dir.filePath(QStringLiteral("not_a_directory"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The session path lies under a file, so the directory cannot be made and the save fails.
    qputenv("TALLIX_SESSION_DIR", (blocker + QStringLiteral("/sub")).toLocal8Bit());
    TCalPanel& p = Fresh();
    bool closed = false;
    const QString shown = Error_Of([&] { closed = p.close(); });
    // The good directory is restored before the checks, so a failing check leaves later tests with
    // a working session directory.
    qputenv("TALLIX_SESSION_DIR", session_dir.path().toLocal8Bit());
    QCOMPARE(shown, QStringLiteral("Write error, file not saved"));
    // The failed save is shown in an error box, yet close still returns true and the window hides.
    QVERIFY(closed);
    QVERIFY(!p.isVisible());
    QVERIFY(QFile::remove(blocker));
}

QTEST_MAIN(Cal_Panel_Test)
#include "cal_panel_test.moc"
