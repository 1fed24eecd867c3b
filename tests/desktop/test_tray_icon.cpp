// The tray icon's mouse messages and clicks, showing and hiding it, and the way back from the tray.
#include <QMenu>
#include <QtTest>

#include "desktop/fake32.h"
#include "desktop/tray_icon.h"

using namespace tallix;

namespace {

// Probes handed to SetTrayProbe, so each test decides whether the icon sees a notification area,
// whatever the platform running the test has.
bool With_Tray() { return true; }
bool Without_Tray() { return false; }

// Gives the word used in the log lines; any other button gives "?", so an unexpected button shows
// up as a mismatch in the compared list rather than as a missing line.
QString Button_Name(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return QStringLiteral("left");
    case Qt::RightButton: return QStringLiteral("right");
    case Qt::MiddleButton: return QStringLiteral("middle");
    default: return QStringLiteral("?");
    }
}

// Appends one tag per set flag in a fixed order: shift key, then the left, right and middle
// buttons, then double. For example, Shift with the left button held gives "+shift+left". The data
// rows expect a double press to report no held button, as in "down left+shift+double".
QString Shift_Text(const Tray_Shift& shift) {
    QString text;
    if (shift.keys & Qt::ShiftModifier) text += QStringLiteral("+shift");
    if (shift.buttons & Qt::LeftButton) text += QStringLiteral("+left");
    if (shift.buttons & Qt::RightButton) text += QStringLiteral("+right");
    if (shift.buttons & Qt::MiddleButton) text += QStringLiteral("+middle");
    if (shift.double_click) text += QStringLiteral("+double");
    return text;
}

// Every event of the icon, one line each.
struct Event_Log {
    // One entry per emitted signal, in emission order; the tests compare the whole list, so both
    // the order and the count of events matter.
    QStringList lines;
    // The lambdas capture this, so the log must stay alive while the tray can emit; each test
    // keeps both as locals of the same scope.
    explicit Event_Log(TRxTrayIcon& tray) {
        // The point of a press or release is dropped; only click lines carry coordinates.
        QObject::connect(&tray, &TRxTrayIcon::OnMouseDown, &tray, [this](Qt::MouseButton b, Tray_Shift s, QPoint) {
            lines << "down " + Button_Name(b) + Shift_Text(s);
        });
        QObject::connect(&tray, &TRxTrayIcon::OnMouseUp, &tray, [this](Qt::MouseButton b, Tray_Shift s, QPoint) {
            lines << "up " + Button_Name(b) + Shift_Text(s);
        });
        // With Shift and the left button at (7,9) this gives "click left+shift+left at 7,9".
        QObject::connect(&tray, &TRxTrayIcon::OnClick, &tray, [this](Qt::MouseButton b, Tray_Shift s, QPoint at) {
            lines << QStringLiteral("click %1%2 at %3,%4").arg(Button_Name(b), Shift_Text(s)).arg(at.x()).arg(at.y());
        });
        // The double-click signal carries no button, modifiers or point, hence the fixed text.
        QObject::connect(&tray, &TRxTrayIcon::OnDblClick, &tray, [this] { lines << "double click"; });
        QObject::connect(&tray, &TRxTrayIcon::OnMouseMove, &tray, [this](Tray_Shift s, QPoint) {
            lines << "move" + Shift_Text(s);
        });
    }
};

// A filled 16x16 pixmap gives a non-null icon; the showing_and_hiding rows expect an empty icon
// never to be added.
QIcon Some_Icon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

}  // namespace

class Test_Tray_Icon : public QObject {
    Q_OBJECT

private slots:
    void mouse_messages_data();
    void mouse_messages();
    void right_click_opens_the_popup_menu_instead();
    void double_click_takes_the_default_menu_entry();
    void showing_and_hiding_data();
    void showing_and_hiding();
    void clicks_bring_the_window_back_data();
    void clicks_bring_the_window_back();
    void minimise_hides_the_taskbar_window_only_with_a_tray();
};

// Each row gives a sequence of Tray_Mouse messages and the exact log lines they must produce.
void Test_Tray_Icon::mouse_messages_data() {
    QTest::addColumn<QList<Tray_Mouse>>("messages");
    QTest::addColumn<QStringList>("events");
    using M = Tray_Mouse;
    // The click is logged between the down and the up of the release that completes it, so OnClick
    // is emitted before OnMouseUp.
    QTest::newRow("left click") << QList<M>{M::Left_Down, M::Left_Up}
                                << QStringList{"down left+shift+left", "click left+shift+left at 7,9", "up left+shift+left"};
    QTest::newRow("right click") << QList<M>{M::Right_Down, M::Right_Up}
                                 << QStringList{"down right+shift+right", "click right+shift+right at 7,9", "up right+shift+right"};
    // A release counts as a click only after a press of the same button on the icon.
    QTest::newRow("release without a press on the icon is no click")
        << QList<M>{M::Left_Up, M::Right_Up} << QStringList{"up left+shift+left", "up right+shift+right"};
    QTest::newRow("a press of the other button does not count")
        << QList<M>{M::Right_Down, M::Left_Up} << QStringList{"down right+shift+right", "up left+shift+left"};
    // The press is used up by the first click, so the second release gives only an up line.
    QTest::newRow("one press, one click") << QList<M>{M::Left_Down, M::Left_Up, M::Left_Up}
                                          << QStringList{"down left+shift+left", "click left+shift+left at 7,9",
                                                         "up left+shift+left", "up left+shift+left"};
    // A double press logs a down tagged "+double" and its release gives no click, so a double
    // click without a menu reads as one click followed by a lone down.
    QTest::newRow("double click without a menu: a click, then the double press")
        << QList<M>{M::Left_Down, M::Left_Up, M::Left_Double, M::Left_Up}
        << QStringList{"down left+shift+left", "click left+shift+left at 7,9", "up left+shift+left",
                       "down left+shift+double", "up left+shift+left"};
    QTest::newRow("right double press") << QList<M>{M::Right_Double} << QStringList{"down right+shift+double"};
    // The middle button gives down and up lines but never a click.
    QTest::newRow("middle button: no click") << QList<M>{M::Middle_Down, M::Middle_Up, M::Middle_Double}
                                             << QStringList{"down middle+shift+middle", "up middle+shift+middle",
                                                            "down middle+shift+double"};
    QTest::newRow("move") << QList<M>{M::Move} << QStringList{"move+shift"};
}

// Every message goes at (7,9) with Shift held, which is why every expected line carries "+shift"
// and every click line ends in "at 7,9".
void Test_Tray_Icon::mouse_messages() {
    QFETCH(QList<Tray_Mouse>, messages);
    QFETCH(QStringList, events);
    TRxTrayIcon tray;
    Event_Log log(tray);
    for (Tray_Mouse m : messages) tray.Mouse(m, QPoint(7, 9), Qt::ShiftModifier);
    QCOMPARE(log.lines, events);
}

void Test_Tray_Icon::right_click_opens_the_popup_menu_instead() {
    TRxTrayIcon tray;
    Event_Log log(tray);
    // Made on the heap so the test can delete it while the tray still refers to it.
    auto* menu = new QMenu;
    menu->addAction(QStringLiteral("Restore"));
    tray.SetPopupMenu(menu);
    // No modifiers are passed, so the expected lines carry only the button tags.
    tray.Mouse(Tray_Mouse::Right_Down, QPoint(40, 50), {});
    tray.Mouse(Tray_Mouse::Right_Up, QPoint(40, 50), {});
    // With a popup menu set, the right release opens the menu instead of emitting OnClick; the
    // down and up are still logged.
    QVERIFY(menu->isVisible());
    QCOMPARE(log.lines, (QStringList{"down right+right", "up right+right"}));
    menu->close();

    // Destroying the menu empties the property; the right click is a plain click again.
    delete menu;
    // The tray must report null once the menu object is destroyed; the following right click then
    // logs a click again.
    QCOMPARE(tray.PopupMenu(), nullptr);
    log.lines.clear();
    tray.Mouse(Tray_Mouse::Right_Down, QPoint(40, 50), {});
    tray.Mouse(Tray_Mouse::Right_Up, QPoint(40, 50), {});
    QCOMPARE(log.lines, (QStringList{"down right+right", "click right+right at 40,50", "up right+right"}));
}

void Test_Tray_Icon::double_click_takes_the_default_menu_entry() {
    TRxTrayIcon tray;
    Event_Log log(tray);
    QMenu menu;
    // Triggering this entry fails the test, so only the default action may fire on a double press.
    QAction* other = menu.addAction(QStringLiteral("Other"));
    QAction* entry = menu.addAction(QStringLiteral("Open"));
    menu.setDefaultAction(entry);
    tray.SetPopupMenu(&menu);
    int triggered = 0;
    connect(entry, &QAction::triggered, this, [&triggered] { ++triggered; });
    connect(other, &QAction::triggered, this, [] { QFAIL("not the default entry"); });

    // With the default action enabled, a double press triggers it once and emits no OnDblClick.
    tray.Mouse(Tray_Mouse::Left_Double, {}, {});
    QCOMPARE(triggered, 1);
    QVERIFY(!log.lines.contains("double click"));

    // With the default action disabled, the double press falls back to the double-click signal.
    entry->setEnabled(false);
    tray.Mouse(Tray_Mouse::Left_Double, {}, {});
    QCOMPARE(triggered, 1);
    QVERIFY(log.lines.contains("double click"));

    // Inactive, nothing happens.
    log.lines.clear();
    tray.SetActive(false);
    tray.Mouse(Tray_Mouse::Left_Double, {}, {});
    // Inactive, the double press still logs its down event, but neither the menu action nor the
    // double-click signal follows.
    QCOMPARE(log.lines, QStringList{"down left+double"});
}

// Columns: whether a notification area exists, whether the icon is non-empty, the hint set,
// whether the icon is then added, and the expected tip.
void Test_Tray_Icon::showing_and_hiding_data() {
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("with_icon");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("tip");
    // A 70-character hint checks that the tip is cut to its first 63 characters.
    const QString long_hint(70, u'w');
    QTest::newRow("shown with its tip") << true << true << "Tallix" << true << "Tallix";
    // Only the text before the '|' becomes the tip.
    QTest::newRow("tip before the bar") << true << true << "Tallix|the calculator" << true << "Tallix";
    QTest::newRow("tip cut to 63") << true << true << long_hint << true << QString(63, u'w');
    // An empty icon is not added, and the tip is expected to be empty as well.
    QTest::newRow("an empty icon is never added") << true << false << "Tallix" << false << QString();
    // Without a notification area nothing is added, but the tip is still taken from the hint.
    QTest::newRow("no notification area") << false << true << "Tallix" << false << "Tallix";
}

void Test_Tray_Icon::showing_and_hiding() {
    QFETCH(bool, tray);
    QFETCH(bool, with_icon);
    QFETCH(QString, hint);
    QFETCH(bool, added);
    QFETCH(QString, tip);
    TRxTrayIcon icon;
    icon.SetTrayProbe(tray ? &With_Tray : &Without_Tray);
    // Made inactive before the hint and icon are set, so that setting them cannot add the icon
    // early; the next check relies on this.
    icon.SetActive(false);
    icon.SetHint(hint);
    icon.SetIcon(with_icon ? Some_Icon() : QIcon());
    QVERIFY(!icon.Added());  // inactive: nothing shows

    icon.SetActive(true);
    QCOMPARE(icon.Added(), added);
    QCOMPARE(icon.Tip(), tip);
    // A second SetActive(true) must not add a second icon; the added state stays as it was.
    icon.SetActive(true);  // unchanged: still one icon
    QCOMPARE(icon.Added(), added);

    icon.SetActive(false);
    QVERIFY(!icon.Added());
    if (added) {
        // Shown again, then its icon emptied: it goes away.
        icon.SetActive(true);
        QVERIFY(icon.Added());
        // Emptying the icon of an active, added tray removes it.
        icon.SetIcon(QIcon());
        QVERIFY(!icon.Added());
    }
}

// Each row is a sequence of activation reasons sent to Activated, and whether the hidden window
// comes back.
void Test_Tray_Icon::clicks_bring_the_window_back_data() {
    QTest::addColumn<QList<QSystemTrayIcon::ActivationReason>>("reasons");
    QTest::addColumn<bool>("back");
    using R = QSystemTrayIcon::ActivationReason;
    QTest::newRow("left click") << QList<R>{R::Trigger} << true;
    QTest::newRow("right click") << QList<R>{R::Context} << true;
    // The double click restores the window only through the Trigger that comes before it; the next
    // row shows that a DoubleClick on its own does not.
    QTest::newRow("double click (its first click comes before)") << QList<R>{R::Trigger, R::DoubleClick} << true;
    QTest::newRow("a lone double click report") << QList<R>{R::DoubleClick} << false;
    QTest::newRow("middle click") << QList<R>{R::MiddleClick} << false;
}

void Test_Tray_Icon::clicks_bring_the_window_back() {
    QFETCH(QList<QSystemTrayIcon::ActivationReason>, reasons);
    QFETCH(bool, back);
    // A frameless 492x63 window, minimised and then hidden, as it is when minimised into the tray.
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(492, 63);
    window.showMinimized();
    window.hide();  // minimised into the tray
    auto* fake = new TxFake32(&window);
    // The fake's tray is given a notification area and made active before any activation; its tip
    // and icon come from the fake, as the two checks after this show.
    fake->xTray->SetTrayProbe(&With_Tray);
    fake->xTray->SetActive(true);
    QCOMPARE(fake->xTray->Tip(), QStringLiteral("Tallix"));
    QVERIFY(!fake->xTray->Icon().isNull());

    // Reasons are delivered in order; back means visible and not minimised, otherwise the window
    // stays hidden and minimised.
    for (auto reason : reasons) fake->xTray->Activated(reason);
    QCOMPARE(window.isVisible(), back);
    QCOMPARE(window.isMinimized(), !back);
}

void Test_Tray_Icon::minimise_hides_the_taskbar_window_only_with_a_tray() {
    QWidget window;
    TxFake32 fake(&window);
    // Clears the fake's QObject parent, so only this scope ends its life.
    fake.setParent(nullptr);
    // Inactive (the option off), the window stays in the task bar.
    fake.xTray->SetTrayProbe(&With_Tray);
    // The argument is the option; with it off the answer is false even when the tray is active and
    // an area exists.
    QVERIFY(!fake.Taskbar_Window_May_Hide(false));
    fake.xTray->SetActive(true);
    QVERIFY(fake.Taskbar_Window_May_Hide(true));
    QVERIFY(!fake.Taskbar_Window_May_Hide(false));
    // The notification area goes away (or never was): the window must stay reachable.
    fake.xTray->SetTrayProbe(&Without_Tray);
    QVERIFY(!fake.Taskbar_Window_May_Hide(true));
    // Reactivating does not change this while the probe still reports no area.
    fake.xTray->SetActive(false);
    fake.xTray->SetActive(true);
    QVERIFY(!fake.Taskbar_Window_May_Hide(true));
    // A panel started later takes the icon that is already up.
    fake.xTray->SetTrayProbe(&With_Tray);
    // The probe is asked again at query time, so switching it back gives true without
    // reactivation.
    QVERIFY(fake.Taskbar_Window_May_Hide(true));
    // The offscreen platform has none either, asked the real way.
    TxFake32 real(&window);
    real.setParent(nullptr);
    real.xTray->SetActive(true);
    QCOMPARE(real.Taskbar_Window_May_Hide(true), QSystemTrayIcon::isSystemTrayAvailable());
}

QTEST_MAIN(Test_Tray_Icon)
#include "test_tray_icon.moc"
