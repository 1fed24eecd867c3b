// The keyboard of the calculator window, driven by key events on its line.
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include "engine/line_store.h"
#include "modal_guard.h"
#include "panel_fixture.h"
#include "window/column_menu.h"
#include "window/err_box.h"
#include "window/help_viewer.h"
#include "window/menus.h"

using namespace tallix;
using namespace panel_fixture;

// One key as the keyboard sends it: the key, its modifiers and the text it types.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
// Registering Key with the meta-type system lets it serve as a column type in the data-driven
// tests, both alone and inside QList<Key>.
Q_DECLARE_METATYPE(Key)

namespace {

// Used for every expected text or key text that holds a non-ASCII sign such as ×, π or °.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

Key Plain(char c) {
    // Qt's key codes for letters match the uppercase ASCII codes, so a lowercase letter is shifted
    // onto Qt::Key_A. For example, 'c' gives Key_A + 2 = Key_C. Any other character is used as its
    // own key code, so '2' gives Key_2 and '*' gives Key_Asterisk.
    const Qt::Key key = (c >= 'a' && c <= 'z') ? Qt::Key(Qt::Key_A + (c - 'a')) : Qt::Key(c);
    return {key, Qt::NoModifier, QString(QChar(c))};
}

// A control character as X11 types it with Ctrl held.
Key Ctrl(char letter) {
    // Only valid for a lowercase letter. The text is the letter's position in the alphabet, so 'd'
    // gives the character 4 and 'p' gives 16.
    return {Qt::Key(Qt::Key_A + (letter - 'a')), Qt::ControlModifier, QString(QChar(letter - 'a' + 1))};
}

}  // namespace

// Each test slot gets a freshly opened panel from init, while the process and its temporary
// session directory are set up once in initTestCase. A slot named with _data supplies the rows
// that QtTest runs through the slot of the same name, one row at a time.
class Keys_Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void key_filter_holds_exactly_the_typable_bytes();
    void typed_keys_reach_the_line_data();
    void typed_keys_reach_the_line();
    void enter_evaluates_and_selects_the_line();
    void operators_after_an_evaluation_data();
    void operators_after_an_evaluation();
    void enter_and_equals_on_an_empty_line_do_nothing();
    void a_failed_evaluation_shows_the_error_and_keeps_the_line();
    void equals_stores_into_a_chosen_variable();
    void shift_enter_stores_the_last_result();
    void esc_alt_delete_and_alt_insert();
    void insert_recalls_the_last_line_until_the_line_changes();
    void up_and_down_wrap_round_the_lines();
    void button_access_keys();
    void function_keys_and_pause();
    void f10_opens_the_main_menu_and_exit_closes();
    void result_copied_as_shown_data();
    void result_copied_as_shown();
    void copy_cut_and_paste_in_the_line();

private:
    // Sends the key together with its exact text and modifiers, so the panel sees what a real
    // keyboard would deliver, including an empty text.
    void Type(const Key& k) { QTest::sendKeyEvent(QTest::Click, panel->xLine, k.key, k.text, k.modifiers); }
    void Type(const QString& text) {
        // Meant for ASCII strings: each character is narrowed with toLatin1 and then sent as its
        // Plain key.
        for (const QChar c : text) Type(Plain(c.toLatin1()));
    }
    // Lets QTest derive the text from the key, for keys whose text does not matter to the test.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(panel->xLine, key, modifiers);
    }
    bool Whole_Line_Selected() const {
        // The emptiness check matters because on an empty line both texts are empty and would
        // otherwise count as wholly selected.
        return !panel->xLine->text().isEmpty() && panel->xLine->selectedText() == panel->xLine->text();
    }

    QTemporaryDir session_dir;
    std::unique_ptr<TCalPanel> panel;
    // Recreated for every test, so a modal window left open by one test is reported against that
    // test alone.
    std::unique_ptr<Modal_Watchdog> watchdog;
};

void Keys_Test::initTestCase() {
    QVERIFY(session_dir.isValid());
    Start_Process(session_dir);
}

void Keys_Test::init() {
    watchdog = std::make_unique<Modal_Watchdog>();
    panel = Open_Panel();
    QVERIFY(panel != nullptr);
}

void Keys_Test::cleanup() {
    // The watchdog is checked before anything is closed. Otherwise closing popups and help could
    // hide a modal window that was never dismissed.
    QVERIFY2(!watchdog->Fired(), "a modal window stayed open");
    Close_Popups();
    Close_Help();
    panel.reset();
}

void Keys_Test::key_filter_holds_exactly_the_typable_bytes() {
    std::bitset<256> expected;
    // The expected set is built by hand from the listed punctuation, the digits and both letter
    // ranges.
    for (const char c : std::string_view(" !\"#'()+,-./0123456789=?^")) expected.set(static_cast<unsigned char>(c));
    for (unsigned c = 'A'; c <= 'Z'; ++c) expected.set(c);
    for (unsigned c = 'a'; c <= 'z'; ++c) expected.set(c);
    // Besides the ASCII set, backspace (8) and six bytes above 127 must pass the filter.
    for (const unsigned b : {8u, 0xB2u, 0xB3u, 0xB6u, 0xE9u, 0xB0u, 0xD7u}) expected.set(b);
    // All 256 bytes are compared both ways, so a byte wrongly accepted fails just as a missing one
    // does. The failure message names the byte number.
    for (unsigned b = 0; b < 256; ++b) QVERIFY2(TCalPanel::KeyFilter().test(b) == expected.test(b), QByteArray::number(b));
}

void Keys_Test::typed_keys_reach_the_line_data() {
    QTest::addColumn<QList<Key>>("keys");
    QTest::addColumn<QString>("shown");
    const auto with = [](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        return Key{key, modifiers, text};
    };
    QTest::newRow("digits, letters, point and blank") << QList<Key>{Plain('2'), Plain('.'), Plain('5'), Plain(' '), Plain('a')} << "2.5 a";
    QTest::newRow("the apostrophe and the quote of angles") << QList<Key>{Plain('3'), Plain('\''), Plain('4'), Plain('"')} << "3'4\"";
    QTest::newRow("* types the multiplication sign") << QList<Key>{Plain('2'), Plain('*'), Plain('3')} << U("2×3");
    // A row of refused keys expects an empty line, so not one of them may get through.
    QTest::newRow("< > ; : _ | ~ $ % & @ [ { are refused")
        << QList<Key>{Plain('<'), Plain('>'), Plain(';'), Plain(':'), Plain('_'), Plain('|'), Plain('~'),
                      Plain('$'), Plain('%'), Plain('&'), Plain('@'), Plain('['), Plain('{')}
        << "";
    // These keys carry empty text, so the panel has to act on the key and modifier rather than on
    // the text.
    QTest::newRow("Ctrl+2 and Ctrl+3 type the superscripts")
        << QList<Key>{Plain('x'), with(Qt::Key_2, Qt::ControlModifier, ""), with(Qt::Key_3, Qt::ControlModifier, "")}
        << U("x²³");
    QTest::newRow("Ctrl+D types the degree sign") << QList<Key>{Plain('3'), Plain('0'), Ctrl('d')} << U("30°");
    // This row sends the same text as Ctrl+D but adds Shift, and expects nothing typed, so the
    // modifiers must match exactly.
    QTest::newRow("Ctrl with Shift and D types nothing")
        << QList<Key>{with(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(4)))} << "";
    QTest::newRow("Ctrl+E and Ctrl+P type e and pi") << QList<Key>{Ctrl('e'), Ctrl('p')} << U("ℯπ");
    // With Qt::Key_unknown, only the text can decide what is typed.
    QTest::newRow("typed pi and script e are kept")
        << QList<Key>{with(Qt::Key_unknown, {}, U("π")), with(Qt::Key_unknown, {}, U("ℯ"))} << U("πℯ");
    // The key has text, yet the expected line stays empty.
    QTest::newRow("e acute has no byte of its own") << QList<Key>{with(Qt::Key_Eacute, {}, U("é"))} << "";
    QTest::newRow("backspace erases") << QList<Key>{Plain('1'), Plain('2'), with(Qt::Key_Backspace, {}, "\b")} << "1";
    QTest::newRow("Tab types nothing") << QList<Key>{Plain('1'), with(Qt::Key_Tab, {}, "\t")} << "1";
    // Ctrl+A neither types nor selects here: the 2 lands after the 1.
    QTest::newRow("Ctrl+A types nothing") << QList<Key>{Plain('1'), Ctrl('a'), Plain('2')} << "12";
}

void Keys_Test::typed_keys_reach_the_line() {
    QFETCH(QList<Key>, keys);
    QFETCH(QString, shown);
    for (const Key& k : keys) Type(k);
    QCOMPARE(panel->xLine->text(), shown);
    // The line must keep the focus after every row, including the rows that type nothing.
    QVERIFY(panel->xLine->hasFocus());
}

void Keys_Test::enter_evaluates_and_selects_the_line() {
    Type(QStringLiteral("2+2"));
    Press(Qt::Key_Return);
    QCOMPARE(panel->xResult->text(), QStringLiteral("4"));
    QCOMPARE(panel->xLine->text(), QStringLiteral("2+2"));
    QVERIFY(Whole_Line_Selected());
    // The keypad's Enter does the same.
    Type(QStringLiteral("3*3"));
    QTest::keyClick(panel->xLine, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(panel->xResult->text(), QStringLiteral("9"));
    // The typed * is shown as ×, even though the line was evaluated.
    QCOMPARE(panel->xLine->text(), U("3×3"));
    QVERIFY(Whole_Line_Selected());
    // A digit replaces the selected line.
    Type(QStringLiteral("7"));
    // After an evaluation the whole line is selected, so a typed digit replaces it instead of
    // appending.
    QCOMPARE(panel->xLine->text(), QStringLiteral("7"));
}

void Keys_Test::operators_after_an_evaluation_data() {
    QTest::addColumn<Key>("op");
    QTest::addColumn<bool>("insert_t");
    QTest::addColumn<QString>("shown");
    // Six keys are tried in each of the two insert_t settings, giving twelve rows. For example, "+
    // with Insert t" expects "t+", and "+ without Insert t" expects "+".
    for (const bool insert_t : {true, false}) {
        const QString t = insert_t ? QStringLiteral("t") : QString();
        const char* mode = insert_t ? "with Insert t" : "without Insert t";
        QTest::addRow("+ %s", mode) << Plain('+') << insert_t << t + u'+';
        QTest::addRow("- %s", mode) << Plain('-') << insert_t << t + u'-';
        QTest::addRow("/ %s", mode) << Plain('/') << insert_t << t + u'/';
        QTest::addRow("* %s", mode) << Plain('*') << insert_t << t + u'×';
        QTest::addRow("x sign %s", mode) << Key{Qt::Key_multiply, {}, U("×")} << insert_t << t + u'×';
        // A digit replaces the selected line in both settings, so its expected text never has the
        // t.
        QTest::addRow("digit %s", mode) << Plain('5') << insert_t << QStringLiteral("5");
    }
}

void Keys_Test::operators_after_an_evaluation() {
    QFETCH(Key, op);
    QFETCH(bool, insert_t);
    QFETCH(QString, shown);
    // The option is set before anything is typed, so it is already in force at the first operator.
    panel->options.insert_t = insert_t ? 1 : 0;
    Type(QStringLiteral("6/3"));
    Press(Qt::Key_Return);
    QCOMPARE(panel->xResult->text(), QStringLiteral("2"));
    Type(op);
    // Here the operator replaces the selected line "6/3" that evaluated to 2.
    QCOMPARE(panel->xLine->text(), shown);
    // An operator typed inside a line that is not wholly selected is only typed.
    Press(Qt::Key_End);
    Type(op);
    // End clears the selection, so the second operator is simply appended. The replace turns the *
    // row's text into ×, so "* with Insert t" expects "t××" and the digit row expects "55". The
    // change only affects this fetched copy of op.
    QCOMPARE(panel->xLine->text(), shown + op.text.replace(u'*', u'×'));
}

void Keys_Test::enter_and_equals_on_an_empty_line_do_nothing() {
    Press(Qt::Key_Return);
    Type(Plain('='));
    QCOMPARE(panel->xResult->text(), QString());
    QCOMPARE(Popup(), nullptr);
    // Neither the variable chooser nor any modal box may appear for an empty line.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(panel->xLine->text(), QString());
    // Shift+Enter without a last result opens nothing either.
    Press(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(Popup(), nullptr);
}

void Keys_Test::a_failed_evaluation_shows_the_error_and_keeps_the_line() {
    Type(QStringLiteral("1/0"));
    QString message;
    // The callback is installed before the Return press that raises the error box. It reads the
    // box's text and dismisses it with Space.
    Modal_Guard guard([&] {
        message = panel->ErrBox().Txt->text();
        QTest::keyClick(&panel->ErrBox(), Qt::Key_Space);
    });
    Press(Qt::Key_Return);
    // The guard must not have timed out, which shows that the callback ran.
    QVERIFY(!guard.timed_out());
    QCOMPARE(message, QStringLiteral("Arithmetic error in \"/\""));
    QCOMPARE(panel->xLine->text(), QStringLiteral("1/0"));
    QCOMPARE(panel->xResult->text(), QString());
    // Unlike a successful evaluation, a failure leaves the line unselected.
    QVERIFY(!Whole_Line_Selected());
}

void Keys_Test::equals_stores_into_a_chosen_variable() {
    Type(QStringLiteral("2+2.5"));
    Type(Plain('='));
    QMenu* chooser = Menus(*panel).xvSelect;
    QTRY_COMPARE(Popup(), chooser);
    // The chooser opens just below the = button.
    QCOMPARE(chooser->pos(), panel->xEqu->mapToGlobal(QPoint(0, panel->xEqu->height())));
    QCOMPARE(panel->xLine->text(), QStringLiteral("2+2.5"));  // "=" is not typed
    Popup_Char('b');
    QTRY_COMPARE(Popup(), nullptr);
    QCOMPARE(panel->xResult->text(), QStringLiteral("B = 4.5"));
    // After choosing b, the store holds 4.5 at index 145 and also under Sym_T.
    QVERIFY(panel->store.Is_Defined(145));
    QCOMPARE(panel->store.Value(145), 4.5L);
    QCOMPARE(panel->store.Value(Sym_T), 4.5L);
}

void Keys_Test::shift_enter_stores_the_last_result() {
    Type(QStringLiteral("0-3"));
    Press(Qt::Key_Return);
    Press(Qt::Key_Return, Qt::ShiftModifier);
    QMenu* chooser = Menus(*panel).xvSelect;
    QTRY_COMPARE(Popup(), chooser);
    // Opened by Shift+Enter, the chooser appears below the result label instead of the = button.
    QCOMPARE(chooser->pos(), panel->xResult->mapToGlobal(QPoint(0, panel->xResult->height())));
    Popup_Char('z');
    QTRY_COMPARE(Popup(), nullptr);
    // The expected text has no blank between = and the minus sign.
    QCOMPARE(panel->xResult->text(), QStringLiteral("Z =-3"));
    QCOMPARE(panel->store.Value(166), -3.0L);
}

void Keys_Test::esc_alt_delete_and_alt_insert() {
    Type(QStringLiteral("12"));
    Press(Qt::Key_Escape);
    QCOMPARE(panel->xLine->text(), QString());
    Press(Qt::Key_Escape);
    QCOMPARE(panel->xLine->text(), QStringLiteral("12"));
    // The restored line puts the caret at its end.
    QCOMPARE(panel->xLine->cursorPosition(), 2);
    Press(Qt::Key_Delete, Qt::AltModifier);
    QCOMPARE(panel->xLine->text(), QString());
    Press(Qt::Key_Insert, Qt::AltModifier);
    QCOMPARE(panel->xLine->text(), QStringLiteral("12"));
    // On a line with text the buffer and the line change places.
    Type(QStringLiteral("3"));
    // Alt+Insert on the empty line brought 12 back and still kept it in the buffer. So this swap
    // shows 12 and stores 123, and the next swap brings 123 back.
    Press(Qt::Key_Insert, Qt::AltModifier);
    QCOMPARE(panel->xLine->text(), QStringLiteral("12"));
    Press(Qt::Key_Insert, Qt::AltModifier);
    QCOMPARE(panel->xLine->text(), QStringLiteral("123"));
    // Alt with another key does nothing here.
    Press(Qt::Key_Escape, Qt::AltModifier);
    QCOMPARE(panel->xLine->text(), QStringLiteral("123"));
}

void Keys_Test::insert_recalls_the_last_line_until_the_line_changes() {
    Type(QStringLiteral("5*3"));
    Press(Qt::Key_Return);
    // Backspace erases the whole selected line left by the evaluation.
    Press(Qt::Key_Backspace);
    QCOMPARE(panel->xLine->text(), QString());
    Press(Qt::Key_Insert);
    QCOMPARE(panel->xLine->text(), U("5×3"));
    // With Shift or Ctrl, Insert is not the recall key.
    panel->xLine->clear();
    Press(Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(panel->xLine->text(), QString());
    // Moving to another line and back forgets it.
    Press(Qt::Key_Down);
    Press(Qt::Key_Up);
    Press(Qt::Key_Insert);
    QCOMPARE(panel->xLine->text(), QString());
}

void Keys_Test::up_and_down_wrap_round_the_lines() {
    Type(QStringLiteral("11"));
    Press(Qt::Key_Left);
    Press(Qt::Key_Up);
    QCOMPARE(panel->store.Line_Number(), 24);
    QCOMPARE(panel->xLineNum->text(), QStringLiteral("24"));
    QCOMPARE(panel->xLine->text(), QString());
    Type(QStringLiteral("24"));
    Press(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(panel->store.Line_Number(), 1);
    QCOMPARE(panel->xLine->text(), QStringLiteral("11"));
    QCOMPARE(panel->xLine->cursorPosition(), 1);  // each line keeps its caret
    Press(Qt::Key_Down);
    QCOMPARE(panel->store.Line_Number(), 2);
    QCOMPARE(panel->xLineNum->text(), QStringLiteral("2"));
}

void Keys_Test::button_access_keys() {
    // Alt with a button's access key clicks it: the angle mode and its caption.
    QCOMPARE(panel->xRadians->text(), QStringLiteral("Ra&d"));
    // (A button clicked by its access key shows itself pressed for a moment first.)
    Press(Qt::Key_D, Qt::AltModifier);
    // QTRY waits out the moment the button is shown pressed before it acts.
    QTRY_COMPARE(panel->xRadians->text(), QStringLiteral("&Deg"));
    QVERIFY(panel->store.Degrees());
    Press(Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(panel->xRadians->text(), QStringLiteral("Ra&d"));
    QVERIFY(!panel->store.Degrees());
    // The menus of the format, function and variable buttons.
    Press(Qt::Key_M, Qt::AltModifier);
    QTRY_COMPARE(Popup(), Menus(*panel).xpFormat);
    Close_Popups();
    Press(Qt::Key_F, Qt::AltModifier);
    // The cast gives both sides of the comparison the same pointer type.
    QTRY_COMPARE(Popup(), static_cast<QWidget*>(Menus(*panel).xFunMenu));
    Close_Popups();
    Press(Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE(Popup(), Menus(*panel).xVarMenu);
    Close_Popups();
    // Alt with any other letter types nothing.
    Type(Key{Qt::Key_Q, Qt::AltModifier, QStringLiteral("q")});
    QCOMPARE(panel->xLine->text(), QString());
}

void Keys_Test::function_keys_and_pause() {
    Press(Qt::Key_F1);
    QVERIFY(Help_Viewer() != nullptr);
    QCOMPARE(Help_Viewer()->source().fragment(), QStringLiteral("Welcome"));
    Close_Help();
    Press(Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(Help_Viewer() != nullptr);
    Close_Help();
    // After help has been shown, the panel is activated and its line focused again so that Pause
    // reaches the line.
    panel->activateWindow();
    panel->xLine->setFocus();
    Press(Qt::Key_Pause);
    QTRY_VERIFY(panel->isMinimized());
}

void Keys_Test::f10_opens_the_main_menu_and_exit_closes() {
    Press(Qt::Key_F10);
    QMenu* main = Menus(*panel).MainPopUp;
    QTRY_COMPARE(Popup(), main);
    // The main menu opens at the panel's top-left corner.
    QCOMPARE(main->pos(), panel->mapToGlobal(QPoint(0, 0)));
    // Choosing x exits, and that is seen as the panel no longer being visible.
    Popup_Char('x');
    QTRY_VERIFY(!panel->isVisible());
}

void Keys_Test::result_copied_as_shown_data() {
    QTest::addColumn<Key>("copy");
    QTest::newRow("F12") << Key{Qt::Key_F12, {}, {}};
    QTest::newRow("Ctrl+R") << Ctrl('r');
}

void Keys_Test::result_copied_as_shown() {
    QFETCH(Key, copy);
    Type(QStringLiteral("12.5"));
    Type(Plain('='));
    QTRY_VERIFY(Popup() != nullptr);
    Popup_Char('a');
    QTRY_COMPARE(Popup(), nullptr);
    QCOMPARE(panel->xResult->text(), QStringLiteral("A = 12.5"));
    // Clearing first ensures that the text found on the clipboard came from the copy key itself.
    QGuiApplication::clipboard()->clear();
    Type(copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("A = 12.5"));
    // The copy key must leave the line untouched.
    QCOMPARE(panel->xLine->text(), QStringLiteral("12.5"));
}

void Keys_Test::copy_cut_and_paste_in_the_line() {
    Type(QStringLiteral("2"));
    Type(Ctrl('p'));
    Type(Ctrl('d'));
    // All is selected through the widget itself because Ctrl+A types nothing in this panel.
    panel->xLine->selectAll();
    Type(Ctrl('c'));
    QCOMPARE(QGuiApplication::clipboard()->text(), U("2π°"));
    Type(Ctrl('x'));
    QCOMPARE(panel->xLine->text(), QString());
    Type(Ctrl('v'));
    // The second paste appends, since the first paste left the caret at the end.
    Type(Ctrl('v'));
    QCOMPARE(panel->xLine->text(), U("2π°2π°"));
    // Text with a character the engine has no byte for goes in whole or not at all.
    QGuiApplication::clipboard()->setText(U("1+中"));
    Type(Ctrl('v'));
    // The pasted text holds a character the engine has no byte for, so the line stays exactly as
    // it was and even 1+ is not inserted.
    QCOMPARE(panel->xLine->text(), U("2π°2π°"));
}

// QTEST_MAIN supplies the main function, and including the moc output lets a Q_OBJECT class
// declared in a .cpp file build.
QTEST_MAIN(Keys_Test)
#include "keys_test.moc"
