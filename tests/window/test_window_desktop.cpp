// The calculator window on the desktop: dragging it by its bar, the right-click menu, minimising with
// and without the tray icon, and the way back from the tray.
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include "desktop/applicata.h"
#include "desktop/bring_to_front.h"
#include "desktop/drag_bar.h"
#include "desktop/fake32.h"
#include "panel_fixture.h"
#include "window/menus.h"

using namespace tallix;
using namespace panel_fixture;

namespace {

// Handed to SetTrayProbe so that each row chooses whether a notification area exists, whatever the
// desktop running the test offers.
bool Tray_Present() { return true; }
bool Tray_Absent() { return false; }

}  // namespace

class Test_Window_Desktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void left_drag_on_the_bar_moves_the_window();
    void press_on_the_minimize_panel_starts_no_drag();
    void right_release_opens_the_main_menu_once_at_the_pointer();
    void use_tray_switches_the_icon();
    void minimize_hides_only_with_a_notification_area_data();
    void minimize_hides_only_with_a_notification_area();
    void session_turns_the_icon_on();
    void application_settings();
    void program_id_from_the_environment_data();
    void program_id_from_the_environment();

private:
    // Holds tallix.inf, the saved options, which init deletes so that each test starts from
    // default options, such as use_tray 0.
    QTemporaryDir session_dir;
    std::unique_ptr<TCalPanel> panel;
};

void Test_Window_Desktop::initTestCase() {
    QVERIFY(session_dir.isValid());
    Start_Process(session_dir);
}

void Test_Window_Desktop::init() {
    QFile::remove(session_dir.filePath(QStringLiteral("tallix.inf")));
    panel = Open_Panel();
    QVERIFY(panel != nullptr);
}

void Test_Window_Desktop::cleanup() {
    Close_Popups();
    panel.reset();
}

void Test_Window_Desktop::left_drag_on_the_bar_moves_the_window() {
    TDragBar* bar = panel->xBevel;
    // The bar covers the whole 492 by 63 panel, and the controls lie on top of it.
    QCOMPARE(bar->geometry(), QRect(0, 0, 492, 63));
    QCOMPARE(bar->cursor().hotSpot(), QPoint(15, 15));
    const QPoint start = panel->pos();
    // The bar shows in the 5-pixel border around the controls.
    const QPoint press(250, 60);
    const QPoint origin = bar->mapToGlobal(press);
    QTest::mousePress(bar, Qt::LeftButton, {}, press);
    // Each offset is measured from the press point in global coordinates, so the window follows
    // the total offset, not the last step. After (-60, 40) it sits at start + (-60, 40), not at
    // start + (17, -9) + (-60, 40).
    for (const QPoint offset : {QPoint(17, -9), QPoint(-60, 40), QPoint(3, 3)}) {
        QTest::mouseMove(bar, bar->mapFromGlobal(origin + offset));
        QCOMPARE(panel->pos(), start + offset);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFromGlobal(origin + QPoint(3, 3)));
    // A left release ends the drag without opening the menu.
    QCOMPARE(Popup(), nullptr);
    // Where it was dropped is what closing saves.
    panel->FormClose();
    QCOMPARE(QPoint(panel->options.left, panel->options.top), start + QPoint(3, 3));
}

void Test_Window_Desktop::press_on_the_minimize_panel_starts_no_drag() {
    const QPoint start = panel->pos();
    QWidget* iconizer = panel->xIconizer;
    // The press lands on the iconizer, not on the bar, so the move to (40, 30) must not shift the
    // window.
    QTest::mousePress(iconizer, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(iconizer, QPoint(40, 30));
    QCOMPARE(panel->pos(), start);
    QTest::mouseRelease(iconizer, Qt::LeftButton, {}, QPoint(40, 30));
    QTRY_VERIFY(panel->isMinimized());
    // The bar is not left dragging: a later plain move does not carry the window along.
    Bring_To_Front(panel.get());
    // No button is held here; a bar still in drag mode would move the window by this offset.
    QTest::mouseMove(panel->xBevel, QPoint(300, 60));
    QCOMPARE(panel->pos(), start);
}

void Test_Window_Desktop::right_release_opens_the_main_menu_once_at_the_pointer() {
    QMenu* main = Menus(*panel).MainPopUp;
    QSignalSpy opened(main, &QMenu::aboutToShow);
    const QPoint at(480, 59);
    QTest::mouseClick(panel->xBevel, Qt::RightButton, {}, at);
    QTRY_VERIFY(main->isVisible());
    // The menu's top-left corner is the global position of the release.
    QCOMPARE(main->pos(), panel->xBevel->mapToGlobal(at));
    // aboutToShow is counted so that a click opening the menu twice, once on press and once on
    // release, would fail.
    QCOMPARE(opened.size(), 1);
    Close_Popups();
    // A right drag moves nothing and still opens the menu where the button comes up.
    const QPoint start = panel->pos();
    QTest::mousePress(panel->xBevel, Qt::RightButton, {}, QPoint(2, 20));
    QTest::mouseMove(panel->xBevel, QPoint(30, 60));
    QCOMPARE(panel->pos(), start);
    QTest::mouseRelease(panel->xBevel, Qt::RightButton, {}, QPoint(30, 60));
    QTRY_VERIFY(main->isVisible());
    QCOMPARE(main->pos(), panel->xBevel->mapToGlobal(QPoint(30, 60)));
    QCOMPARE(opened.size(), 2);
}

void Test_Window_Desktop::use_tray_switches_the_icon() {
    TRxTrayIcon* tray = panel->xFake32->xTray;
    QCOMPARE(tray->Active(), false);
    QCOMPARE(tray->Hint(), QStringLiteral("Tallix"));
    QVERIFY(!tray->Icon().isNull());
    QAction* use_tray = Menu_Entry(*panel, "xUseTray");
    QVERIFY(use_tray != nullptr);
    use_tray->trigger();
    QCOMPARE(panel->options.use_tray, std::uint8_t{1});
    QCOMPARE(tray->Active(), true);
    QCOMPARE(tray->Tip(), QStringLiteral("Tallix"));
    use_tray->trigger();
    QCOMPARE(panel->options.use_tray, std::uint8_t{0});
    QCOMPARE(tray->Active(), false);
}

void Test_Window_Desktop::minimize_hides_only_with_a_notification_area_data() {
    QTest::addColumn<bool>("use_tray");
    QTest::addColumn<bool>("area");
    QTest::addColumn<bool>("hides");
    QTest::newRow("tray on, notification area") << true << true << true;
    QTest::newRow("tray on, no notification area") << true << false << false;
    QTest::newRow("tray off, notification area") << false << true << false;
}

void Test_Window_Desktop::minimize_hides_only_with_a_notification_area() {
    QFETCH(bool, use_tray);
    QFETCH(bool, area);
    QFETCH(bool, hides);
    TRxTrayIcon* tray = panel->xFake32->xTray;
    tray->SetTrayProbe(area ? &Tray_Present : &Tray_Absent);
    // use_tray starts at 0 after init, so a single trigger turns it on.
    if (use_tray) Menu_Entry(*panel, "xUseTray")->trigger();

    panel->xIconizerClick();
    QTRY_VERIFY(panel->isMinimized());
    // Without the icon in a notification area the task-bar window is the only way back.
    QTest::qWait(20);
    QCOMPARE(panel->isHidden(), hides);
    if (!hides) return;

    // A left or right click on the icon brings the window back, restored and active.
    for (const auto& [down, up] : {std::pair{Tray_Mouse::Left_Down, Tray_Mouse::Left_Up},
                                  std::pair{Tray_Mouse::Right_Down, Tray_Mouse::Right_Up}}) {
        // The first pass leaves the window shown, so the second pass minimises it again before
        // clicking.
        if (!panel->isHidden()) {
            panel->xIconizerClick();
            QTRY_VERIFY(panel->isHidden());
        }
        // Meanwhile another window has the focus.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        // A release alone is no click.
        tray->Mouse(up, QPoint(5, 5), {});
        QVERIFY(panel->isHidden());
        tray->Mouse(down, QPoint(5, 5), {});
        tray->Mouse(up, QPoint(5, 5), {});
        // Visible at once after the release; activation needs the event loop, hence the QTRY
        // below.
        QVERIFY(panel->isVisible());
        QVERIFY(!panel->isMinimized());
        QTRY_VERIFY(panel->isActiveWindow());
    }
}

void Test_Window_Desktop::session_turns_the_icon_on() {
    Menu_Entry(*panel, "xUseTray")->trigger();
    panel->close();
    panel.reset();
    // A fresh panel does not switch its icon on while being built; the use_tray set before closing
    // only takes effect through Start_Session.
    panel = std::make_unique<TCalPanel>();
    QCOMPARE(panel->xFake32->xTray->Active(), false);
    panel->Start_Session();
    QCOMPARE(panel->options.use_tray, std::uint8_t{1});
    QCOMPARE(panel->xFake32->xTray->Active(), true);
}

void Test_Window_Desktop::application_settings() {
    QCOMPARE(panel->xAppli->ProgramID, Calculator_ID());
    QCOMPARE(panel->xAppli->HintPause, 1200);
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Tallix"));
    QVERIFY(!QGuiApplication::windowIcon().isNull());
    QCOMPARE(panel->xAppli->InstanceCount(), std::uint16_t{1});
    QVERIFY(!panel->Surplus_Copy);
    // One application manager per program.
    QVERIFY_THROWS_EXCEPTION(TDuplicateError, TApplicata extra);
}

void Test_Window_Desktop::program_id_from_the_environment_data() {
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QString>("used");
    // The ID used whenever the variable is unset or its value is rejected.
    const QString standard = QStringLiteral("QKZTRMWBNE");
    QTest::newRow("unset") << QByteArray() << standard;
    QTest::newRow("letters, digits, _ and -") << QByteArray("run_7-b") << QStringLiteral("run_7-b");
    QTest::newRow("a blank") << QByteArray("a b") << standard;
    QTest::newRow("a path") << QByteArray("../x") << standard;
    QTest::newRow("not ASCII") << QByteArray("\xC3\xA9") << standard;
    QTest::newRow("33 characters") << QByteArray(33, 'A') << standard;
    // 32 is the longest value accepted, so the 33-character row falls back to the standard ID.
    QTest::newRow("32 characters") << QByteArray(32, 'A') << QString(32, u'A');
}

void Test_Window_Desktop::program_id_from_the_environment() {
    QFETCH(QByteArray, chosen);
    QFETCH(QString, used);
    const QByteArray kept = qgetenv("TALLIX_PROGRAM_ID");
    // A null QByteArray marks the unset row, which is distinct from an empty value.
    if (chosen.isNull()) qunsetenv("TALLIX_PROGRAM_ID");
    else qputenv("TALLIX_PROGRAM_ID", chosen);
    const QString got = Calculator_ID();
    // Restored before the comparison, so that a failing row does not leave its value for later
    // rows.
    qputenv("TALLIX_PROGRAM_ID", kept);
    QCOMPARE(got, used);
}

QTEST_MAIN(Test_Window_Desktop)
#include "test_window_desktop.moc"
