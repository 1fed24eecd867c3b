// The popup menus of the calculator window: their entries, check marks, placements and effects.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QToolTip>
#include <QToolButton>
#include <QtTest>

#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "mathlib/elementary.h"
#include "modal_guard.h"
#include "panel_fixture.h"
#include "window/about_box.h"
#include "window/balloon_hints.h"
#include "window/column_menu.h"
#include "window/err_box.h"
#include "window/help_viewer.h"
#include "window/menus.h"
#include "window/popup_menu.h"
#include "window/placement.h"
#include "window/sounds.h"

using namespace tallix;
using namespace panel_fixture;

namespace {

// One entry as the menu shows it: name on the form, caption with its access key, tag (or -1 when
// it does not matter), separator.
struct Shown {
    QString name;
    QString caption;
    // Holds the action's data() as an int; separators always get 0, and an expected value of -1
    // tells Compare_Entries to skip the tag check for that entry.
    int tag;
    bool separator;
};

// Walks the menu's actions in display order and records each one uniformly, so expected lists can
// write every separator as {"name", "-", 0, true} whatever its text or data. Captions keep their &
// access marks. data().toInt() yields 0 when an action carries no numeric data.
QList<Shown> Shown_Entries(const QMenu* menu) {
    QList<Shown> shown;
    for (const QAction* a : menu->actions())
        shown.push_back({a->objectName(), a->isSeparator() ? QStringLiteral("-") : a->text(),
                         a->isSeparator() ? 0 : a->data().toInt(), a->isSeparator()});
    return shown;
}

// Compares the entry count first, then each entry by position. A failing QtTest macro returns from
// this helper only; the calling test goes on but is already marked as failed.
void Compare_Entries(const QMenu* menu, const QList<Shown>& expected) {
    const QList<Shown> shown = Shown_Entries(menu);
    QCOMPARE(shown.size(), expected.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // The expected name serves as the failure message, so a mismatch reports which entry went
        // wrong.
        const QByteArray where = expected[i].name.toLatin1();
        QVERIFY2(shown[i].name == expected[i].name, where);
        // Adds the caption actually shown to the message, because captions differ only in where
        // the & sits.
        QVERIFY2(shown[i].caption == expected[i].caption, where + " caption " + shown[i].caption.toUtf8());
        QVERIFY2(shown[i].separator == expected[i].separator, where);
        // A negative expected tag means the tag does not matter for this entry.
        if (expected[i].tag >= 0) QVERIFY2(shown[i].tag == expected[i].tag, where);
    }
}

// Turns a column of a TColumnMenu into captions. A null pointer in a column stands for a separator
// and becomes "-", matching the caption lists in function_menu_two_columns and
// line_menu_columns_and_checks.
QStringList Captions(const std::vector<QAction*>& column) {
    QStringList captions;
    for (const QAction* a : column) captions << (a == nullptr ? QStringLiteral("-") : a->text());
    return captions;
}

}  // namespace

// QtTest calls initTestCase once, then init, one test slot and cleanup around every slot and every
// data row. Because of this, session_dir lives for the whole run, while the panel and the watchdog
// are built fresh for each row.
class Menus_Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Each *_data slot adds rows that QtTest feeds, one by one, to the slot with the same name
    // without the suffix; QFETCH reads the columns by name.
    void access_keys_of_captions_data();
    void access_keys_of_captions();
    void main_menu_entries();
    void main_menu_opens_at_the_window_corner_and_by_access_keys();
    void main_menu_clear_all_and_minimize();
    void auto_scroll_from_the_menu_moves_on_after_the_flash();
    void options_toggle_and_check_data();
    void options_toggle_and_check();
    void balloon_hints_wait_their_pauses_and_follow_the_option();
    void stay_on_top_is_dropped_while_the_about_box_is_open();
    void format_menu_entries_and_checks_data();
    void format_menu_entries_and_checks();
    void digit_submenus_follow_reduced_precision_data();
    void digit_submenus_follow_reduced_precision();
    void format_entries_show_the_result_data();
    void format_entries_show_the_result();
    void format_keys_reach_the_digits();
    void a_format_failure_shows_the_error_box();
    void function_menu_two_columns();
    void function_menu_hint_strip_follows_mouse_and_keys();
    void function_menu_keys_choose_by_first_letter();
    void variable_menu_values_and_greyed_entries();
    void variable_chooser_checks_defined_variables();
    void line_menu_columns_and_checks();
    void help_entries_open_their_topics_data();
    void help_entries_open_their_topics();

private:
    // Handed to Start_Process once; QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir session_dir;
    // Rebuilt in init and destroyed in cleanup, so no test sees options, lines or variables left
    // by another.
    std::unique_ptr<TCalPanel> panel;
    // Reports through Fired() whether a modal window stayed open during the test; cleanup fails
    // the test when it did.
    std::unique_ptr<Modal_Watchdog> watchdog;
};

// An invalid temporary directory fails here, before any panel is opened.
void Menus_Test::initTestCase() {
    QVERIFY(session_dir.isValid());
    Start_Process(session_dir);
}

// The watchdog is made before the panel, so it is already in place when the panel opens; a null
// panel fails the row before its body runs.
void Menus_Test::init() {
    watchdog = std::make_unique<Modal_Watchdog>();
    panel = Open_Panel();
    QVERIFY(panel != nullptr);
}

// Popups and the help viewer are closed before the panel is destroyed, so the next test starts
// with no menu or viewer still on screen.
void Menus_Test::cleanup() {
    QVERIFY2(!watchdog->Fired(), "a modal window stayed open");
    Close_Popups();
    Close_Help();
    panel.reset();
}

// Rows give a caption, its access key (empty when none) and the first character actually shown. In
// "Mi&nimize" the key is n while M is shown first, because the & itself is not shown. In "Feet &&
// &Inches " the doubled && is a literal &, so the key is I. In "x&" no character follows the &, so
// there is no key.
void Menus_Test::access_keys_of_captions_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("access_key");
    QTest::addColumn<QString>("first_shown");
    QTest::newRow("marked first letter") << "&Options" << "O" << "O";
    QTest::newRow("marked inner letter") << "Mi&nimize" << "n" << "M";
    QTest::newRow("a doubled & is no mark") << "Feet && &Inches " << "I" << "F";
    QTest::newRow("only doubled &") << "&Lbs && Ozs" << "L" << "L";
    QTest::newRow("no mark") << "sqr" << "" << "s";
    QTest::newRow("leading blank") << " 7" << "" << "7";
    QTest::newRow("variable with its value") << "B =-3" << "" << "B";
    QTest::newRow("a trailing & marks nothing") << "x&" << "" << "x";
}

void Menus_Test::access_keys_of_captions() {
    QFETCH(QString, caption);
    QFETCH(QString, access_key);
    QFETCH(QString, first_shown);
    const QChar key = Access_Key(caption);
    // A null QChar becomes an empty QString, so rows without a key can give "".
    QCOMPARE(key.isNull() ? QString() : QString(key), access_key);
    QCOMPARE(QString(First_Shown_Char(caption)), first_shown);
}

// The main menu must hold nine entries in this exact order, with separators N1 and N3. Tags are
// not checked (-1). Only the list order fixes the index used below.
void Menus_Test::main_menu_entries() {
    QMenu* main = Menus(*panel).MainPopUp;
    Compare_Entries(main, {
        {"xClearAll", "&Clear All", -1, false},
        {"xMinimize", "Mi&nimize", -1, false},
        {"mOptions", "&Options", -1, false},
        {"N1", "-", 0, true},
        {"xHelp", "&Help", -1, false},
        {"mKeyboard", "&Keyboard shortcuts", -1, false},
        {"xAbout", "&About Tallix...", -1, false},
        {"N3", "-", 0, true},
        {"xExit", "E&xit", -1, false},
    });
    // Index 2 is "&Options" in the list above; its action must carry mOptions as its submenu.
    QCOMPARE(main->actions()[2]->menu(), Menus(*panel).mOptions);
    Compare_Entries(Menus(*panel).mOptions, {
        {"xScroll", "&Auto Scroll", -1, false},
        {"xHints", "&Balloon Hints", -1, false},
        {"xSound", "&Sound", -1, false},
        {"xTop", "Stay on &Top", -1, false},
        {"xUseTray", "&Use Tray", -1, false},
        {"xPrep", "&Insert t", -1, false},
    });
}

// The two placement checks together require the bevel's origin to coincide with the corner of the
// panel's geometry. Keyboard navigation is then checked through the access keys of "&Options" and
// "&Auto Scroll".
void Menus_Test::main_menu_opens_at_the_window_corner_and_by_access_keys() {
    panel->xMenuClick();
    QMenu* main = Menus(*panel).MainPopUp;
    QTRY_VERIFY(main->isVisible());
    QCOMPARE(main->pos(), panel->xBevel->mapToGlobal(QPoint(0, 0)));
    QCOMPARE(main->pos(), panel->geometry().topLeft());
    // "o" opens the options, "a" switches Auto Scroll; the menus close.
    QCOMPARE(panel->options.auto_scroll, std::uint8_t{0});
    Popup_Char('o');
    QTRY_VERIFY(Menus(*panel).mOptions->isVisible());
    Popup_Char('a');
    // Triggering an entry in the submenu closes the whole chain, including the main menu.
    QTRY_VERIFY(!main->isVisible());
    QCOMPARE(panel->options.auto_scroll, std::uint8_t{1});

    // Releasing the right button over the window opens the menu where the mouse is.
    QTest::mouseClick(panel->xBevel, Qt::RightButton, {}, QPoint(3, 30));
    QTRY_VERIFY(main->isVisible());
    QCOMPARE(main->pos(), panel->xBevel->mapToGlobal(QPoint(3, 30)));
    // Closes the menu first, so the programmatic popup below is seen opening again rather than
    // staying open from the click.
    Close_Popups();
    const QPoint at = panel->mapToGlobal(QPoint(300, 40));
    Popup_Main_Menu(*panel, at);
    QTRY_VERIFY(main->isVisible());
    QCOMPARE(main->pos(), at);
}

void Menus_Test::main_menu_clear_all_and_minimize() {
    // In every call in this file, the third argument equals the length of the text: 3 for "1+1", 6
    // for "sin 30", 1 for "A".
    Set_Input(panel->store.Line(5), "1+1", 3);
    panel->xLine->setText(QStringLiteral("2+4"));
    QTest::keyClick(panel->xLine, Qt::Key_Return);
    QCOMPARE(panel->xResult->text(), QStringLiteral("6"));
    // Down moves the current line from 1 to 2, so the "1" expected after Clear All proves that the
    // line number was reset.
    QTest::keyClick(panel->xLine, Qt::Key_Down);
    QCOMPARE(panel->xLineNum->text(), QStringLiteral("2"));
    panel->xMenuClick();
    QTRY_VERIFY(Popup() != nullptr);
    Popup_Char('c');
    QTRY_COMPARE(Popup(), nullptr);
    QCOMPARE(panel->xResult->text(), QString());
    QCOMPARE(panel->xLineNum->text(), QStringLiteral("1"));
    QCOMPARE(panel->xLine->text(), QString());
    QVERIFY(Is_Empty(panel->store.Line(5)));
    // After Clear All, Sym_T must no longer count as defined.
    QVERIFY(!panel->store.Is_Defined(Sym_T));
    panel->xMenuClick();
    QTRY_VERIFY(Popup() != nullptr);
    Popup_Char('n');
    QTRY_VERIFY(panel->isMinimized());
}

void Menus_Test::auto_scroll_from_the_menu_moves_on_after_the_flash() {
    Set_Input(panel->store.Line(2), "9-1", 3);
    panel->xMenuClick();
    QTRY_VERIFY(Popup() != nullptr);
    Popup_Char('o');
    QTRY_COMPARE(Popup(), Menus(*panel).mOptions);
    Popup_Char('a');
    QTRY_COMPARE(Popup(), nullptr);
    QCOMPARE(panel->options.auto_scroll, std::uint8_t{1});
    // After start-up has ended, 500 ms after an evaluation the next line becomes current; the text
    // it held is kept as the erased line.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->StartupPending, 4000);
    panel->xLine->setText(QStringLiteral("1+1"));
    QTest::keyClick(panel->xLine, Qt::Key_Return);
    QCOMPARE(panel->xResult->text(), QStringLiteral("2"));
    // Right after Return the line is still 1, which shows that the move is delayed and not part of
    // the evaluation. QTRY_COMPARE then waits for it.
    QCOMPARE(panel->store.Line_Number(), 1);
    QTRY_COMPARE(panel->store.Line_Number(), 2);
    QCOMPARE(panel->xLine->text(), QString());
    QTest::keyClick(panel->xLine, Qt::Key_Escape);
    QCOMPARE(panel->xLine->text(), QStringLiteral("9-1"));
}

void Menus_Test::options_toggle_and_check_data() {
    QTest::addColumn<QString>("name");
    // The order of these rows must match the fields array in options_toggle_and_check; row n picks
    // fields[n].
    QTest::addColumn<int>("field");  // index into the options below
    QTest::newRow("Auto Scroll") << "xScroll" << 0;
    QTest::newRow("Balloon Hints") << "xHints" << 1;
    QTest::newRow("Sound") << "xSound" << 2;
    QTest::newRow("Stay on Top") << "xTop" << 3;
    QTest::newRow("Use Tray") << "xUseTray" << 4;
    QTest::newRow("Insert t") << "xPrep" << 5;
}

void Menus_Test::options_toggle_and_check() {
    QFETCH(QString, name);
    QFETCH(int, field);
    // Pointers to members, so one test body can read and check any of the six uint8_t switches.
    constexpr Option_Field fields[] = {&SessionOptions::auto_scroll, &SessionOptions::balloon_hints,
                                       &SessionOptions::sound,       &SessionOptions::stay_on_top,
                                       &SessionOptions::use_tray,    &SessionOptions::insert_t};
    const Option_Field option = fields[field];
    QAction* entry = Menu_Entry(*panel, name.toLatin1().constData());
    QVERIFY(entry != nullptr);
    QVERIFY(entry->isCheckable());
    // Two rounds flip the option and flip it back, so both directions are checked and the option
    // ends where it began, whatever its starting value.
    for (int round = 0; round < 2; ++round) {
        const std::uint8_t before = panel->options.*option;
        PopupAtOrigin(Menus(*panel).MainPopUp, panel->xBevel);
        QCOMPARE(entry->isChecked(), before == 1);
        entry->trigger();
        Close_Popups();
        const std::uint8_t after = panel->options.*option;
        // Any nonzero value counts as on; for example, before == 1 must give after == 0, and
        // before == 0 must give 1.
        QCOMPARE(after, std::uint8_t(before == 0 ? 1 : 0));
        // The switch acts at once.
        if (option == &SessionOptions::sound) QCOMPARE(Sound_Switch(), after == 1);
        if (option == &SessionOptions::stay_on_top) QCOMPARE(panel->Stays_On_Top(), after == 1);
        // Opening the menu again shows the new state.
        panel->MainPopUpPopup();
        QCOMPARE(entry->isChecked(), after == 1);
    }
}

// Sends synthetic enter and leave events at local point (2,2) and checks the hint controller's
// state after each one. The pause depends on whether a balloon was just shown: 1200 ms from rest,
// 200 ms when moving on from a shown balloon.
void Menus_Test::balloon_hints_wait_their_pauses_and_follow_the_option() {
    const auto enter = [](QWidget* control) {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(control, &event);
    };
    const auto leave = [](QWidget* control) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(control, &event);
    };
    TBalloonHints& hints = Balloon_Hints(*panel);
    QVERIFY(hints.Enabled());
    // The first balloon waits the long pause and shows the short form of the hint.
    enter(panel->xResult);
    QCOMPARE(hints.Pending(), panel->xResult);
    QCOMPARE(hints.Pending_Pause(), 1200);
    QTRY_COMPARE(hints.Shown(), panel->xResult);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Last Result"));
    // Moving on from a shown balloon takes the short pause.
    leave(panel->xResult);
    // Leaving clears Shown at once, and that is what makes the next enter take the 200 ms pause.
    QCOMPARE(hints.Shown(), nullptr);
    enter(panel->xEqu);
    QCOMPARE(hints.Pending_Pause(), 200);
    QTRY_COMPARE(hints.Shown(), panel->xEqu);
    QCOMPARE(QToolTip::text(), QStringLiteral("Evaluate and Store"));
    // The toolkit's own tool tip never comes through.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), panel->xMenu->mapToGlobal(QPoint(2, 2)));
    // sendEvent must report the ToolTip event as handled, and the text must stay that of the xEqu
    // balloon, so the toolkit did not replace it with its own tip.
    QVERIFY(QCoreApplication::sendEvent(panel->xMenu, &help));
    QCOMPARE(QToolTip::text(), QStringLiteral("Evaluate and Store"));
    // A key hides the balloon.
    QTest::keyClick(panel->xLine, Qt::Key_Left);
    QCOMPARE(hints.Shown(), nullptr);
    QTRY_VERIFY(!QToolTip::isVisible());
    // Switched off from the menu: the next control shows nothing.
    Menu_Entry(*panel, "xHints")->trigger();
    QCOMPARE(panel->options.balloon_hints, std::uint8_t{0});
    QVERIFY(!hints.Enabled());
    enter(panel->xMenu);
    QCOMPARE(hints.Pending(), nullptr);
    // 250 ms is longer than the 200 ms short pause, so a balloon wrongly scheduled while hints are
    // off would have appeared by now.
    QTest::qWait(250);
    QCOMPARE(hints.Shown(), nullptr);
    // And on again.
    Menu_Entry(*panel, "xHints")->trigger();
    // A fresh leave and enter are needed, because the enter sent while hints were off left nothing
    // pending.
    leave(panel->xMenu);
    enter(panel->xMenu);
    QCOMPARE(hints.Pending(), panel->xMenu);
    QTRY_COMPARE(hints.Shown(), panel->xMenu);
    QCOMPARE(QToolTip::text(), QStringLiteral("Menu (or press the F10 key)"));
}

// The Modal_Guard callback runs while the About box is modal: it records whether the box is
// visible and whether the panel is still on top, then closes the box with Escape so trigger() can
// return.
void Menus_Test::stay_on_top_is_dropped_while_the_about_box_is_open() {
    Menu_Entry(*panel, "xTop")->trigger();
    QVERIFY(panel->Stays_On_Top());
    // Both flags start opposite to the values the test expects, so a callback that never ran fails
    // the checks below.
    bool on_top_inside = true;
    bool about_shown = false;
    Modal_Guard guard([&] {
        about_shown = panel->AboutBox().isVisible();
        on_top_inside = panel->Stays_On_Top();
        QTest::keyClick(&panel->AboutBox(), Qt::Key_Escape);
    });
    Menu_Entry(*panel, "xAbout")->trigger();
    QVERIFY(!guard.timed_out());
    QVERIFY(about_shown);
    QVERIFY(!on_top_inside);
    // Once the box is closed, stay-on-top must be back on, since the option itself was never
    // switched off.
    QVERIFY(panel->Stays_On_Top());
    QVERIFY(panel->isVisible());
}

void Menus_Test::format_menu_entries_and_checks_data() {
    // Kinds 0, 1 and 2 match the tags of the first three entries: Default, Fixed Point and
    // Exponential.
    QTest::addColumn<int>("kind");
    QTest::newRow("Default") << 0;
    QTest::newRow("Fixed Point") << 1;
    QTest::newRow("Exponential") << 2;
}

void Menus_Test::format_menu_entries_and_checks() {
    QFETCH(int, kind);
    // The kind is set directly, so the check marks must come from the options when the menu opens,
    // not from an earlier click.
    panel->options.format_kind = static_cast<std::uint8_t>(kind);
    panel->xFormatClick();
    QMenu* format = Menus(*panel).xpFormat;
    QTRY_VERIFY(format->isVisible());
    QCOMPARE(format->pos(), panel->xFormat->mapToGlobal(QPoint(0, panel->xFormat->height())));
    // Tags run 0 to 5 and then 8 to 10; no entry carries 6 or 7.
    Compare_Entries(format, {
        {"xfmDefault", "Def&ault", 0, false},
        {"xfmFixed", "&Fixed Point", 1, false},
        {"xfmFloat", "&Exponential", 2, false},
        {"xfmBreak", "-", 0, true},
        {"xfmFract", "F&raction", 3, false},
        {"xfmDMS", "Deg-Min-Se&c", 4, false},
        {"xfmDeg", "&Degrees", 5, false},
        {"xfmFt", "Feet && &Inches ", 8, false},
        {"xfmLbs", "&Lbs && Ozs", 9, false},
        {"xfmHrs", "&Hrs-Min-Sec", 10, false},
    });
    const QList<QAction*> entries = format->actions();
    // For example, kind 1 must leave only "&Fixed Point" checked, among the first three entries.
    for (int i = 0; i < 3; ++i) QCOMPARE(entries[i]->isChecked(), i == kind);
    // The entries below the separator are never shown as checked, whatever the current kind.
    for (int i = 3; i < entries.size(); ++i) QVERIFY(!entries[i]->isChecked());
    QCOMPARE(entries[1]->menu(), Menus(*panel).xfmFixedDigits);
    QCOMPARE(entries[2]->menu(), Menus(*panel).xfmFloatDigits);
}

void Menus_Test::digit_submenus_follow_reduced_precision_data() {
    QTest::addColumn<bool>("reduced");
    // Number of digit entries that stay visible in each submenu: all 18 at full precision, 1 to 16
    // when reduced.
    QTest::addColumn<int>("shown");
    QTest::newRow("full precision") << false << 18;
    QTest::newRow("reduced precision") << true << 16;
}

void Menus_Test::digit_submenus_follow_reduced_precision() {
    QFETCH(bool, reduced);
    QFETCH(int, shown);
    // Expected object names, compared exactly and position by position with the entries.
    const QStringList fixed_names = {"pfD01", "pfD02", "pfD03", "pfD04", "pfD05", "pfD06",
                                     "pfD07", "pfD08", "pfD09", "pfD10", "pfD11", "pfD12",
                                     "pfD13", "pfD14", "pfD15", "pfF16", "xpF17", "xpF18"};
    const QStringList float_names = {"peD01", "peD02", "peD03", "peD04", "peD05", "peD06",
                                     "peD07", "peD08", "peD09", "ped10", "peD11", "peD12",
                                     "peD13", "peD14", "peD15", "peD16", "peD17", "peD18"};
    for (QMenu* digits : {Menus(*panel).xfmFixedDigits, Menus(*panel).xfmFloatDigits}) {
        const QStringList& names = digits == Menus(*panel).xfmFixedDigits ? fixed_names : float_names;
        // With reduced true, entries 17 and 18 must be hidden and entries 1 to 16 visible; with
        // false, all 18 are visible.
        Show_Digit_Entries(digits, reduced);
        const QList<QAction*> entries = digits->actions();
        QCOMPARE(entries.size(), 18);
        int visible = 0;
        for (int n = 1; n <= 18; ++n) {
            const QAction* entry = entries[n - 1];
            // Both the caption and the data of entry n are the plain number n, with no access
            // mark.
            QCOMPARE(entry->text(), QString::number(n));
            QCOMPARE(entry->data().toInt(), n);
            QCOMPARE(entry->objectName(), names[n - 1]);
            QCOMPARE(entry->isVisible(), n <= shown);
            visible += entry->isVisible() ? 1 : 0;
        }
        QCOMPARE(visible, shown);
    }
    // Opening the format menu shows what this processor allows.
    panel->xFormatClick();
    QCOMPARE(Menus(*panel).xfmFixedDigits->actions()[17]->isVisible(), !ReducedPrecision());
}

void Menus_Test::format_entries_show_the_result_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("kind_after");
    QTest::addColumn<int>("digits_after");
    // The value is 2.75 with the remembered format Fixed Point 4 before each row.
    QTest::newRow("Default forgets the digits") << "xfmDefault" << "2.75" << 0 << 0;
    QTest::newRow("Fixed Point 2") << "pfD02" << "2.75" << 1 << 2;
    QTest::newRow("Fixed Point 5") << "pfD05" << "2.75000" << 1 << 5;
    QTest::newRow("Exponential 3") << "peD03" << "2.75E+00" << 2 << 3;
    QTest::newRow("Fraction is shown once") << "xfmFract" << "2 3/4" << 1 << 4;
    QTest::newRow("Lbs and Ozs") << "xfmLbs" << "2 12" << 1 << 4;
    QTest::newRow("Hrs-Min-Sec") << "xfmHrs" << "2:45:00" << 1 << 4;
}

void Menus_Test::format_entries_show_the_result() {
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    QFETCH(int, kind_after);
    QFETCH(int, digits_after);
    // Sets up the remembered format Fixed Point 4 and checks that it displays as "2.7500", so each
    // row starts from a known state.
    panel->options.format_kind = 1;
    panel->options.digits = 4;
    panel->store.Store_Result(Sym_T, 2.75L);
    panel->ShowResult(1, 4);
    QCOMPARE(panel->xResult->text(), QStringLiteral("2.7500"));
    // Opens the format menu before triggering, so the entries are prepared as on a real click.
    panel->xFormatClick();
    QAction* chosen = Menu_Entry(*panel, entry.toLatin1().constData());
    QVERIFY(chosen != nullptr);
    chosen->trigger();
    QCOMPARE(panel->xResult->text(), shown);
    QCOMPARE(int(panel->options.format_kind), kind_after);
    QCOMPARE(int(panel->options.digits), digits_after);
}

void Menus_Test::format_keys_reach_the_digits() {
    panel->store.Store_Result(Sym_T, 2.75L);
    // Shows the value in Default format first; choosing "5" below must then display 2.75 with five
    // decimals.
    panel->ShowResult(0, 0);
    // "f" opens Fixed Point, "5" is the only entry beginning with 5.
    panel->xFormatClick();
    QTRY_VERIFY(Popup() != nullptr);
    Popup_Char('f');
    QTRY_COMPARE(Popup(), Menus(*panel).xfmFixedDigits);
    // Among the visible entries 1 to 18, only "5" begins with 5, so the key chooses it at once and
    // closes the menus.
    Popup_Char('5');
    QTRY_COMPARE(Popup(), nullptr);
    QCOMPARE(panel->xResult->text(), QStringLiteral("2.75000"));
    // Opened from the keyboard, the submenu highlights "1"; "1" then visits 10, 11, ... in turn and
    // Enter takes the one reached.
    panel->xFormatClick();
    QTRY_VERIFY(Popup() != nullptr);
    Popup_Char('e');
    QTRY_COMPARE(Popup(), Menus(*panel).xfmFloatDigits);
    QCOMPARE(Menus(*panel).xfmFloatDigits->activeAction()->text(), QStringLiteral("1"));
    // "1" begins 1 and 10 to 18, so the key only moves the highlight to the next match, from "1"
    // to "10", instead of choosing.
    Popup_Char('1');
    QCOMPARE(Menus(*panel).xfmFloatDigits->activeAction()->text(), QStringLiteral("10"));
    Popup_Key(Qt::Key_Return);
    QTRY_COMPARE(Popup(), nullptr);
    // Exponential with 10 significant digits: 2.750000000E+00.
    QCOMPARE(panel->xResult->text(), QStringLiteral("2.750000000E+00"));
    QCOMPARE(int(panel->options.format_kind), 2);
    QCOMPARE(int(panel->options.digits), 10);
    // Choosing Fixed Point itself changes nothing.
    panel->xFormatClick();
    QTRY_VERIFY(Popup() != nullptr);
    // "Fixed Point" carries a submenu, so triggering its action itself must leave the Exponential
    // 10 format as it was.
    Menu_Entry(*panel, "xfmFixed")->trigger();
    QCOMPARE(panel->xResult->text(), QStringLiteral("2.750000000E+00"));
    QCOMPARE(int(panel->options.format_kind), 2);
}

// 1e10 cannot be shown as a fraction. The guard callback reads the error text while the box is
// modal and then closes it; the result text must stay as it was before the attempt.
void Menus_Test::a_format_failure_shows_the_error_box() {
    panel->store.Store_Result(Sym_T, 1e10L);
    panel->ShowResult(0, 0);
    const QString before = panel->xResult->text();
    QString message;
    Modal_Guard guard([&] {
        message = panel->ErrBox().Txt->text();
        panel->ErrBox().close();
    });
    Menu_Entry(*panel, "xfmFract")->trigger();
    QVERIFY(!guard.timed_out());
    QCOMPARE(message, QStringLiteral("Value too large to convert"));
    QCOMPARE(panel->xResult->text(), before);
}

// Each column holds 20 rows, with separators at the same rows in both columns, so entries in the
// same row line up side by side.
void Menus_Test::function_menu_two_columns() {
    TColumnMenu* functions = Menus(*panel).xFunMenu;
    QCOMPARE(functions->Column_Count(), 2);
    QCOMPARE(Captions(functions->Column(0)),
             QStringList({"sqr", "cur", "-", "ln", "log", "-", "sin", "cos", "tan", "cot", "-", "abs", "int",
                          "min", "-", "rad", "-", "lb", "ft", "hrs"}));
    QCOMPARE(Captions(functions->Column(1)),
             QStringList({"sq", "cu", "-", "exp", "ten", "-", "asin", "acos", "atan", "acot", "-", "sgn", "fra",
                          "max", "-", "ang", "-", "avg", "gav", "hav"}));
    // Names in the order mf01..mf27, mF28..mF30 and their hints.
    const std::vector<QAction*> entries = functions->Entries();
    QCOMPARE(entries.size(), std::size_t{30});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Pads the number to two digits: i = 0 gives "mf01" and i = 27 gives "mF28".
        const QString expected = QStringLiteral("%1%2").arg(i < 27 ? "mf" : "mF").arg(i + 1, 2, 10, QChar(u'0'));
        QCOMPARE(entries[i]->objectName(), expected);
        // Every hint begins with the entry's caption followed by "(", as in "cos(x) - cosine of
        // x".
        QVERIFY(entries[i]->statusTip().startsWith(entries[i]->text() + u'('));
    }
    QCOMPARE(Menu_Entry(*panel, "mf12")->statusTip(), QStringLiteral("rad(x,y) - polar radius of (x,y), i.e. sqr(x*x+y*y)"));
    QCOMPARE(Menu_Entry(*panel, "mF28")->statusTip(), QStringLiteral("avg(a,b) - arithmetic mean of x and y: (x+y)/2"));

    // Opened below its button, side by side: "sq" stands right of "sqr" at the same height.
    panel->xFunClick();
    QTRY_VERIFY(functions->isVisible());
    QCOMPARE(functions->pos(), panel->xFun->mapToGlobal(QPoint(0, panel->xFun->height())));
    // mf01 is sqr, mf16 is sq (first of column 1) and mf15 is hrs (last of column 0).
    const QRect sqr = functions->Entry_Rect(Menu_Entry(*panel, "mf01"));
    const QRect sq = functions->Entry_Rect(Menu_Entry(*panel, "mf16"));
    const QRect hrs = functions->Entry_Rect(Menu_Entry(*panel, "mf15"));
    QCOMPARE(sq.top(), sqr.top());
    QVERIFY(sq.left() > sqr.right());
    QVERIFY(hrs.top() > sqr.bottom());
    // The whole grid is inside the menu.
    const QRect grid(functions->Grid()->mapTo(functions, QPoint(0, 0)), functions->Grid()->size());
    QVERIFY(functions->rect().contains(grid));
    // Entry_Rect is used in the grid's coordinates, as the mouse calls below show, so this
    // requires the second column to fit within the grid's width.
    QVERIFY(functions->Grid()->width() >= sq.right());
}

// The hint strip xHint is visible only while the function menu is open. It shows "Functions" at
// first and then the hint of the current entry, whether that entry was reached by the mouse or by
// the keys.
void Menus_Test::function_menu_hint_strip_follows_mouse_and_keys() {
    QVERIFY(!panel->xHint->isVisible());
    panel->xFunClick();
    TColumnMenu* functions = Menus(*panel).xFunMenu;
    QTRY_VERIFY(functions->isVisible());
    QVERIFY(panel->xHint->isVisible());
    QCOMPARE(panel->xHint->text(), QStringLiteral("Functions"));
    // The mouse over "cos".
    const QRect cos = functions->Entry_Rect(Menu_Entry(*panel, "mf06"));
    QTest::mouseMove(functions->Grid(), cos.center());
    QTRY_COMPARE(panel->xHint->text(), QStringLiteral("cos(x) - cosine of x"));
    // The keyboard: Down, then Right to the entry at the same height in the other column.
    Popup_Key(Qt::Key_Down);
    QCOMPARE(functions->Current(), Menu_Entry(*panel, "mf07"));
    QCOMPARE(panel->xHint->text(), QStringLiteral("tan(x) - tangent of x"));
    // tan is in row 8 of column 0, counting separators, and atan is in row 8 of column 1, so Right
    // keeps the row.
    Popup_Key(Qt::Key_Right);
    QCOMPARE(functions->Current(), Menu_Entry(*panel, "mf22"));
    QCOMPARE(panel->xHint->text(), QStringLiteral("atan(x) - arc tangent of x"));
    // Down skips the separator below "acot"; Up on the first entry wraps to the last.
    Popup_Key(Qt::Key_Down);
    Popup_Key(Qt::Key_Down);
    QCOMPARE(functions->Current(), Menu_Entry(*panel, "mf24"));
    QCOMPARE(panel->xHint->text(), QStringLiteral("sgn(x) - sign of x, i.e. -1, 0 or +1"));
    Popup_Key(Qt::Key_Home);
    Popup_Key(Qt::Key_Up);
    // Home followed by Up must land on mf15, hrs at the foot of the first column, rather than on
    // hav, the last of all entries.
    QCOMPARE(functions->Current(), Menu_Entry(*panel, "mf15"));
    // Esc closes the menu and the strip.
    Popup_Key(Qt::Key_Escape);
    QTRY_VERIFY(!functions->isVisible());
    QVERIFY(!panel->xHint->isVisible());
}

// Keys choose by the first shown letter: with several matches a key moves the highlight to the
// next one, and with a single match it chooses at once. Choosing puts the caption into the input
// line.
void Menus_Test::function_menu_keys_choose_by_first_letter() {
    panel->xFunClick();
    TColumnMenu* functions = Menus(*panel).xFunMenu;
    QTRY_VERIFY(functions->isVisible());
    // "c" visits cur, cos, cot, cu in turn; Enter chooses.
    Popup_Char('c');
    QCOMPARE(functions->Current()->text(), QStringLiteral("cur"));
    Popup_Char('c');
    QCOMPARE(functions->Current()->text(), QStringLiteral("cos"));
    Popup_Key(Qt::Key_Return);
    QTRY_VERIFY(!functions->isVisible());
    QVERIFY(!panel->xHint->isVisible());
    QCOMPARE(panel->xLine->text(), QStringLiteral("cos"));
    // The only entry beginning with "g" is chosen at once.
    panel->xLine->clear();
    panel->xFunClick();
    QTRY_VERIFY(functions->isVisible());
    Popup_Char('g');
    QTRY_VERIFY(!functions->isVisible());
    QCOMPARE(panel->xLine->text(), QStringLiteral("gav"));
    // A click chooses too.
    panel->xLine->clear();
    panel->xFunClick();
    QTRY_VERIFY(functions->isVisible());
    // The click goes to the centre of asin's cell in grid coordinates.
    QTest::mouseClick(functions->Grid(), Qt::LeftButton, {}, functions->Entry_Rect(Menu_Entry(*panel, "mf20")).center());
    QTRY_VERIFY(!functions->isVisible());
    QCOMPARE(panel->xLine->text(), QStringLiteral("asin"));
}

// The numbers passed to Set_Variable are the store's variable indices, matching the tags checked
// in the variable chooser test: A is 144, B 145, P 157 and Z 166.
void Menus_Test::variable_menu_values_and_greyed_entries() {
    panel->store.Set_Variable(144, 12.5L);            // A
    panel->store.Set_Variable(145, -3.0L);            // B
    panel->store.Set_Variable(166, 1.0L / 3.0L);      // Z
    panel->store.Set_Variable(157, 1.5e20L);          // P
    panel->xVarClick();
    QMenu* variables = Menus(*panel).xVarMenu;
    QTRY_VERIFY(variables->isVisible());
    QCOMPARE(variables->pos(), panel->xVar->mapToGlobal(QPoint(0, panel->xVar->height())));
    struct Row {
        const char* name;
        const char* caption;
        bool defined;
    };
    // A defined variable shows "=" and its value; a negative value follows "=" without the blank,
    // as in "B =-3". An undefined variable shows only its letter and is disabled and unchecked.
    const Row rows[] = {
        {"mvA", "A = 12.5", true}, {"mvB", "B =-3", true}, {"mvC", "C", false},
        {"mvD", "D", false},       {"mvP", "P = 1.5E+20", true}, {"mvQ", "Q", false},
        {"mvR", "R", false},       {"mvX", "X", false},    {"mvY", "Y", false},
        {"mvZ", "Z = 0.33333333333333333", true},
    };
    const QList<QAction*> entries = variables->actions();
    QCOMPARE(entries.size(), qsizetype(std::size(rows)));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const QAction* entry = entries[qsizetype(i)];
        QCOMPARE(entry->objectName(), QString::fromLatin1(rows[i].name));
        QCOMPARE(entry->text(), QString::fromLatin1(rows[i].caption));
        QCOMPARE(entry->isChecked(), rows[i].defined);
        QCOMPARE(entry->isEnabled(), rows[i].defined);
    }
    // "b" chooses B, which puts its name into the line.
    Popup_Char('b');
    QTRY_VERIFY(!variables->isVisible());
    QCOMPARE(panel->xLine->text(), QStringLiteral("B"));
}

void Menus_Test::variable_chooser_checks_defined_variables() {
    panel->store.Set_Variable(146, 7.0L);  // C
    // A zero value still counts as defined, so X must be checked.
    panel->store.Set_Variable(164, 0.0L);  // X
    Popup_Variable_Chooser(*panel, panel->xEqu);
    QMenu* chooser = Menus(*panel).xvSelect;
    QTRY_VERIFY(chooser->isVisible());
    QCOMPARE(chooser->pos(), panel->xEqu->mapToGlobal(QPoint(0, panel->xEqu->height())));
    // The tags are the variable indices, from 144 for A to 166 for Z. Names are compared exactly
    // as listed.
    Compare_Entries(chooser, {
        {"xvoA", "A", 144, false}, {"xvoB", "B", 145, false}, {"xvoC", "C", 146, false},
        {"xvoD", "D", 147, false}, {"xvoP", "P", 157, false}, {"vxoQ", "Q", 158, false},
        {"xvoR", "R", 159, false}, {"xvoX", "X", 164, false}, {"xvoY", "Y", 165, false},
        {"xvoZ", "Z", 166, false},
    });
    for (const QAction* entry : chooser->actions()) {
        // Unlike the variable menu, the chooser keeps undefined variables enabled and marks only
        // the defined ones.
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->isChecked(), entry->text() == u"C" || entry->text() == u"X");
    }
    Close_Popups();
    // From the result panel it opens below the result.
    Popup_Variable_Chooser(*panel, panel->xResult);
    QTRY_VERIFY(chooser->isVisible());
    QCOMPARE(chooser->pos(), panel->xResult->mapToGlobal(QPoint(0, panel->xResult->height())));
}

// Lines with input are checked. Captions are line numbers right-aligned to two characters, 12 per
// column, and object names follow the pattern pl01 to pl24.
void Menus_Test::line_menu_columns_and_checks() {
    Set_Input(panel->store.Line(3), "1+1", 3);
    Set_Input(panel->store.Line(13), "sin 30", 6);
    Set_Input(panel->store.Line(24), "A", 1);
    panel->xLine->setText(QStringLiteral("2"));  // line 1, not yet handed to the store
    Popup_Line_Menu(*panel);
    TColumnMenu* lines = Menus(*panel).pLineMenu;
    QTRY_VERIFY(lines->isVisible());
    QCOMPARE(lines->pos(), panel->xLineNum->mapToGlobal(QPoint(0, panel->xLineNum->height())));
    QCOMPARE(Captions(lines->Column(0)),
             QStringList({" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10", "11", "12"}));
    QCOMPARE(Captions(lines->Column(1)),
             QStringList({"13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24"}));
    for (QAction* entry : lines->Entries()) {
        const int n = entry->data().toInt();
        QCOMPARE(entry->objectName(), QStringLiteral("pl%1").arg(n, 2, 10, QChar(u'0')));
        QCOMPARE(entry->isChecked(), n == 1 || n == 3 || n == 13 || n == 24);
    }
    // Choosing "13" goes to line 13.
    lines->Choose(Menu_Entry(*panel, "pl13"));
    QTRY_VERIFY(!lines->isVisible());
    QCOMPARE(panel->store.Line_Number(), 13);
    QCOMPARE(panel->xLineNum->text(), QStringLiteral("13"));
    QCOMPARE(panel->xLine->text(), QStringLiteral("sin 30"));
}

void Menus_Test::help_entries_open_their_topics_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("topic");
    // Each row pairs a menu entry with the fragment of the help source it must open.
    QTest::newRow("Help") << "xHelp" << "Welcome";
    QTest::newRow("Keyboard shortcuts") << "mKeyboard" << "Keyboard";
}

void Menus_Test::help_entries_open_their_topics() {
    QFETCH(QString, entry);
    QFETCH(QString, topic);
    Menu_Entry(*panel, entry.toLatin1().constData())->trigger();
    QTextBrowser* viewer = Help_Viewer();
    QVERIFY(viewer != nullptr);
    QVERIFY(viewer->isVisible());
    // The topic is checked through the fragment of the viewer's source URL.
    QCOMPARE(viewer->source().fragment(), topic);
}

// Creates the application object that the widgets need and runs every slot of Menus_Test.
QTEST_MAIN(Menus_Test)
#include "menus_test.moc"
