// The conversion dialog as a person drives it from the keyboard: what it opens with, what it
// converts, what it remembers after OK and after Cancel, and the keys ignored while a list is open.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>
#include <cstdlib>

#include "modal_guard.h"
#include "numbers/result_format.h"
#include "window/conv_panel.h"
#include "window/fonts.h"
#include "window/help_viewer.h"
#include "window/support_layer.h"

using namespace tallix;

namespace {

using Keys = QList<int>;

// What the dialog showed when it opened, and how the conversion ended.
struct Outcome {
    // The three list texts read as the dialog opened, before any key was typed.
    QStringList opened;  // category, from, to
    bool confirmed = false;
    // Goes in as the number to convert; Convert overwrites it on OK and leaves it alone on Cancel.
    Real value = 0;
    bool timed_out = false;
};

QStringList Shown(const TConvPanel& p) {
    return {p.xcoConv->currentText(), p.xcoFrom->currentText(), p.xcoTo->currentText()};
}

// Each key goes where the focus is, as typed.
void Type(TConvPanel& panel, const Keys& keys) {
    // If the dialog never becomes active, no keys are sent and the test fails later on what it
    // sees.
    if (QApplication::activeWindow() != &panel && !QTest::qWaitForWindowActive(&panel)) return;
    for (const int key : keys) {
        // The focus is looked up again for each key, so a Tab moves the keys that follow to the
        // next list.
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &panel;
        QTest::keyClick(target, static_cast<Qt::Key>(key));
    }
}

// Convert starts the modal loop, and the guard's action types the keys inside it. Unless a key
// closes the dialog, the guard closes it after its time limit and the outcome records that.
Outcome Run(TConvPanel& panel, Real value, const Keys& keys) {
    Outcome o;
    o.value = value;
    Modal_Guard guard([&] {
        o.opened = Shown(panel);
        Type(panel, keys);
    });
    o.confirmed = panel.Convert(o.value);
    o.timed_out = guard.timed_out();
    return o;
}

// The text the program shows for a result in its default format, so results compare as shown and
// not as exact binary values.
QString Default_Text(Real v) { return QString::fromLatin1(FormatResult(FormatDefault, Result_Width, 16, v).view()); }

constexpr int Down = Qt::Key_Down;
constexpr int Up = Qt::Key_Up;
constexpr int Home = Qt::Key_Home;
constexpr int End = Qt::Key_End;
constexpr int Tab = Qt::Key_Tab;
constexpr int Enter = Qt::Key_Return;
constexpr int Escape = Qt::Key_Escape;

// From Area, the first category, eight steps down reach Temperature.
Keys Down_To_Temperature() { return Keys(8, Down); }

}  // namespace

class Test_Conv_Panel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void the_dialog_as_built();
    void converts_by_keys_data();
    void converts_by_keys();
    void remembers_pairs_after_ok_only();
    void keys_ignored_while_a_list_is_dropped_data();
    void keys_ignored_while_a_list_is_dropped();
    void f1_opens_the_help_topic();
    void buttons_confirm_and_cancel();
};

void Test_Conv_Panel::initTestCase() {
    StartLayer(QStringLiteral(TALLIX_RUNTIME_DIR "/tallix"));
    InstallFonts();
    QVERIFY(FontsLoaded());
}

void Test_Conv_Panel::cleanupTestCase() { RemoveFonts(); }

void Test_Conv_Panel::the_dialog_as_built() {
    TConvPanel panel;
    // The lists and their drop-downs are in the dialog's own font, which shows "\Celsius" as "°Celsius".
    for (const QWidget* w : {static_cast<QWidget*>(panel.xcoConv), static_cast<QWidget*>(panel.xcoTo->view()),
                             static_cast<QWidget*>(panel.xConvert)})
        QCOMPARE(QFontInfo(w->font()).family(), QStringLiteral("P08"));
    QCOMPARE(panel.windowTitle(), QStringLiteral(" Convert Last Result"));
    for (const QComboBox* list : {panel.xcoConv, panel.xcoFrom, panel.xcoTo}) {
        QVERIFY(!list->isEditable());
        QCOMPARE(list->maxVisibleItems(), 12);
    }
    QCOMPARE(panel.xOK->property("Tag").toInt(), 1);
    QCOMPARE(panel.xCancel->property("Tag").toInt(), 0);
    // The lists are filled on first use, not before.
    QCOMPARE(panel.xcoConv->count(), 0);
    // Dropped down, a list of 14 lengths shows 12 of them.
    int rows_shown = 0;
    Real value = 1;
    Modal_Guard guard([&] {
        // Three Downs choose Length, and Tab moves the focus to the from list.
        Type(panel, Keys{Down, Down, Down, Tab});
        panel.xcoFrom->showPopup();
        QAbstractItemView* view = panel.xcoFrom->view();
        // Visible rows are the viewport height divided by the height of one row.
        rows_shown = view->viewport()->height() / view->sizeHintForRow(0);
        panel.xcoFrom->hidePopup();
        Type(panel, {Escape});
    });
    // Escape cancels, so Convert returns false.
    QVERIFY(!panel.Convert(value));
    QVERIFY(!guard.timed_out());
    // Length has 14 units, and the drop-down is capped at 12 rows.
    QCOMPARE(panel.xcoFrom->count(), 14);
    QCOMPARE(rows_shown, 12);
}

void Test_Conv_Panel::converts_by_keys_data() {
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("result");
    // A fresh dialog opens on Area, sq.feet to sq.meters, so Enter alone converts 1 square foot to
    // 0.09290304.
    QTest::newRow("first conversion: Area, sq.feet to sq.meters")
        << Keys{Enter} << "1.0" << QStringList{"Area", "sq.feet", "sq.meters"} << "0.09290304";
    QTest::newRow("Celsius to Fahrenheit, 100")
        << Down_To_Temperature() + Keys{Enter} << "100.0" << QStringList{"Temperature", "\\Celsius", "\\Fahrenheit"} << "212";
    QTest::newRow("Celsius to Fahrenheit, -40")
        << Down_To_Temperature() + Keys{Enter} << "-40.0" << QStringList{"Temperature", "\\Celsius", "\\Fahrenheit"} << "-40";
    // In the from list one Down moves from Celsius to kelvins. In the to list Home goes back to
    // Celsius, its first entry. 0 K comes out as -273.16.
    QTest::newRow("kelvins to Celsius, 0")
        << Down_To_Temperature() + Keys{Tab, Down, Tab, Home, Enter} << "0.0"
        << QStringList{"Temperature", "kelvins", "\\Celsius"} << "-273.16";
    // End picks the last from unit, Fahrenheit, and Home makes Celsius the target.
    QTest::newRow("Fahrenheit to Celsius, 212")
        << Down_To_Temperature() + Keys{Tab, End, Tab, Home, Enter} << "212.0"
        << QStringList{"Temperature", "\\Fahrenheit", "\\Celsius"} << "100";
    QTest::newRow("the last category: gallons (US) to liters")
        << Keys{End, Enter} << "1.0" << QStringList{"Volume", "gallons (US)", "liters"} << "3.7854116";
    // Two Downs in the from list move from gallons (US) to liters, and two Ups in the to list move
    // back to gallons (US).
    QTest::newRow("liters back to gallons (US)")
        << Keys{End, Tab, Down, Down, Tab, Up, Up, Enter} << "3.7854116"
        << QStringList{"Volume", "liters", "gallons (US)"} << "1";
}

void Test_Conv_Panel::converts_by_keys() {
    QFETCH(Keys, keys);
    QFETCH(QString, input);
    QFETCH(QStringList, chosen);
    QFETCH(QString, result);
    TConvPanel panel;
    QStringList at_enter;
    // Everything but the final key, so the lists can be read just before Enter confirms them.
    Keys before_enter = keys;
    before_enter.removeLast();
    Outcome o;
    o.value = std::strtold(input.toLatin1().constData(), nullptr);
    Modal_Guard guard([&] {
        o.opened = Shown(panel);
        Type(panel, before_enter);
        at_enter = Shown(panel);
        Type(panel, {keys.constLast()});
    });
    o.confirmed = panel.Convert(o.value);
    QVERIFY(!guard.timed_out());
    QCOMPARE(o.opened, (QStringList{"Area", "sq.feet", "sq.meters"}));
    QCOMPARE(at_enter, chosen);
    QVERIFY(o.confirmed);
    QCOMPARE(Default_Text(o.value), result);
    // Two exact checks, past the shown text, that the stored value equals the constant itself.
    if (result == QStringLiteral("0.09290304")) QVERIFY(o.value == 0.09290304L);
    if (result == QStringLiteral("-273.16")) QVERIFY(o.value == -273.16L);
}

void Test_Conv_Panel::remembers_pairs_after_ok_only() {
    TConvPanel panel;
    // OK: Length, meters to feet.
    Outcome a = Run(panel, 1, Keys{Down, Down, Down, Tab, Home, Tab, Down, Down, Down, Down, Down, Enter});
    QVERIFY(a.confirmed && !a.timed_out);
    QCOMPARE(Default_Text(a.value), QStringLiteral("3.28083989501312336"));
    // Reopened as left; now Mass, grams to carats, then Cancel.
    Outcome b = Run(panel, 5, Keys{Down, Tab, Home, Down, Down, Down, Tab, Down, Escape});
    QCOMPARE(b.opened, (QStringList{"Length", "meters", "feet"}));
    QVERIFY(!b.confirmed && !b.timed_out);
    // Cancel leaves the number as it was passed in.
    QVERIFY(b.value == 5);
    // The lists still show the cancelled choice ...
    QStringList back_to_length;
    QStringList back_to_mass;
    Outcome c;
    c.value = 2;
    // Reopens the same panel without typing a pair: one step up to Length, one back to Mass, then
    // cancel.
    Modal_Guard guard([&] {
        c.opened = Shown(panel);
        Type(panel, {Up});
        back_to_length = Shown(panel);
        Type(panel, {Down});
        back_to_mass = Shown(panel);
        Type(panel, {Escape});
    });
    QVERIFY(!panel.Convert(c.value));
    QVERIFY(!guard.timed_out());
    QCOMPARE(c.opened, (QStringList{"Mass", "grams", "carats"}));
    // ... but switching category shows the pair last confirmed, or the start pair.
    QCOMPARE(back_to_length, (QStringList{"Length", "meters", "feet"}));
    // Mass was never confirmed, so it shows its start pair, not the grams and carats chosen before
    // Cancel.
    QCOMPARE(back_to_mass, (QStringList{"Mass", "pounds", "kilograms"}));
    QVERIFY(c.value == 2);
}

void Test_Conv_Panel::keys_ignored_while_a_list_is_dropped_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("list");
    QTest::newRow("Enter, category list dropped") << Enter << 0;
    QTest::newRow("Escape, from list dropped") << Escape << 1;
    QTest::newRow("F1, to list dropped") << int(Qt::Key_F1) << 2;
}

void Test_Conv_Panel::keys_ignored_while_a_list_is_dropped() {
    QFETCH(int, key);
    QFETCH(int, list);
    Close_Help();
    TConvPanel panel;
    QComboBox* lists[] = {panel.xcoConv, panel.xcoFrom, panel.xcoTo};
    QComboBox* dropped = lists[list];
    bool used = true;
    bool open_after_preview = false;
    bool open_after_typing = false;
    bool was_dropped = false;
    Real value = 1;
    Modal_Guard guard([&] {
        dropped->showPopup();
        // Read after showPopup, so it tells whether the panel sees one of its lists as open.
        was_dropped = panel.Any_List_Dropped();
        // The dialog's own look at the key ...
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The key goes straight to the dialog's key handler. False means the dialog left the key
        // alone, so Enter, Escape or F1 must not end the dialog or open help while a list is down.
        used = panel.FormKeyDown(&press);
        open_after_preview = panel.isVisible();
        // ... and the key typed into the open list, which it closes or ignores.
        QTest::keyClick(dropped->view(), static_cast<Qt::Key>(key));
        open_after_typing = panel.isVisible();
        dropped->hidePopup();
        // The list is shut and Escape cancels, so Convert returns and the value stays 1.
        Type(panel, {Escape});
    });
    QVERIFY(!panel.Convert(value));
    QVERIFY(!guard.timed_out());
    QVERIFY(was_dropped);
    QVERIFY(!used);
    QVERIFY(open_after_preview);
    QVERIFY(open_after_typing);
    // Close_Help at the start makes this null beforehand, so a viewer here could only come from
    // the F1 tried above.
    QCOMPARE(Help_Viewer(), nullptr);
    QVERIFY(value == 1);
}

void Test_Conv_Panel::f1_opens_the_help_topic() {
    Close_Help();
    Set_Help_File(QStringLiteral(TALLIX_RUNTIME_DIR "/tallix.html"));
    TConvPanel panel;
    bool open_after_f1 = false;
    Real value = 1;
    Modal_Guard guard([&] {
        // F1 opens help while the dialog stays open and modal.
        Type(panel, {Qt::Key_F1});
        open_after_f1 = panel.isVisible();
        Type(panel, {Escape});
    });
    QVERIFY(!panel.Convert(value));
    QVERIFY(!guard.timed_out());
    QVERIFY(open_after_f1);
    QVERIFY(Help_Viewer() != nullptr);
    // The viewer opens at the conversion dialog's own topic.
    QCOMPARE(Help_Viewer()->source().fragment(), QStringLiteral("Unit_Conversion"));
    Close_Help();
}

void Test_Conv_Panel::buttons_confirm_and_cancel() {
    TConvPanel panel;
    Real value = 1;
    // This guard's action runs in the first modal loop, and the ok guard's action runs in the
    // second.
    Modal_Guard cancel([&] { QTest::mouseClick(panel.xCancel, Qt::LeftButton); });
    QVERIFY(!panel.Convert(value));
    QVERIFY(value == 1);
    Modal_Guard ok([&] { QTest::mouseClick(panel.xOK, Qt::LeftButton); });
    QVERIFY(panel.Convert(value));
    // A fresh panel opens on sq.feet to sq.meters, so OK turns 1 into 0.09290304.
    QVERIFY(value == 0.09290304L);
    QVERIFY(!cancel.timed_out() && !ok.timed_out());
}

QTEST_MAIN(Test_Conv_Panel)
#include "test_conv_panel.moc"
