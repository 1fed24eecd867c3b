// The placement helpers at the middle and at the edges of the screen.
#include <QMenu>
#include <QScreen>
#include <QtTest>

#include "window/placement.h"

using namespace tallix;

namespace {

// The primary screen's rectangle, read when each test runs; keep_on_screen uses only its width and
// height to turn gaps from the far edge into positions.
QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }

// A borderless window, so that its outer and inner rectangles are the same.
struct Form : QWidget {
    // Without a frame, frameGeometry() and geometry() coincide, so the expected corners in the
    // tests need no frame offsets.
    explicit Form(QRect r) : QWidget(nullptr, Qt::FramelessWindowHint) { setGeometry(r); }
};

}  // namespace

class Test_Placement : public QObject {
    Q_OBJECT

private slots:
    void keep_on_screen_data();
    void keep_on_screen();
    void center_on_active_form_data();
    void center_on_active_form();
    void center_on_the_screen_without_an_active_form();
    void center_on_control_data();
    void center_on_control();
    void popups_below_and_at_origin();
};

void Test_Placement::keep_on_screen_data() {
    // The screen's size is read at run time; positions are given from its edges.
    QTest::addColumn<QPoint>("from_origin");  // left/top measured from the top-left corner, or
    QTest::addColumn<QPoint>("from_end");     // from the right/bottom edge (minus the form's size)
    QTest::addColumn<QPoint>("expected_origin");
    QTest::addColumn<QPoint>("expected_end");
    // INT_MIN marks a coordinate that is given in the other column instead; place() below takes
    // whichever column is not INT_MIN.
    const QPoint none(INT_MIN, INT_MIN);
    // Every row expects a gap of at least 4 px to each screen edge: 3 px is pushed to 4, 4 px or
    // more is left alone, and a form partly off the screen is pulled back to 4.
    QTest::newRow("3 px from the top-left corner moves to 4") << QPoint(3, 3) << none << QPoint(4, 4) << none;
    QTest::newRow("4 px from the top-left corner stays") << QPoint(4, 4) << none << QPoint(4, 4) << none;
    QTest::newRow("off the top-left corner") << QPoint(-50, -20) << none << QPoint(4, 4) << none;
    QTest::newRow("in the middle stays") << QPoint(300, 200) << none << QPoint(300, 200) << none;
    QTest::newRow("4 px from the bottom-right stays") << none << QPoint(4, 4) << none << QPoint(4, 4);
    QTest::newRow("3 px from the bottom-right moves to 4") << none << QPoint(3, 3) << none << QPoint(4, 4);
    QTest::newRow("off the bottom-right corner") << none << QPoint(-30, -70) << none << QPoint(4, 4);
    // Mixed row: x is measured from the left (-5, expected 4) and y from the bottom (a 3 px gap,
    // expected 4 px).
    QTest::newRow("off the left, 3 px above the bottom") << QPoint(-5, INT_MIN) << QPoint(INT_MIN, 3)
                                                         << QPoint(4, INT_MIN) << QPoint(INT_MIN, 4);
}

void Test_Placement::keep_on_screen() {
    QFETCH(QPoint, from_origin);
    QFETCH(QPoint, from_end);
    QFETCH(QPoint, expected_origin);
    QFETCH(QPoint, expected_end);
    const QRect screen = Screen();
    const QSize size(101, 57);
    // A coordinate given from the far edge is the gap between the form and that edge.
    const auto place = [&](int origin, int end, int extent, int span) {
        // For example, with a screen 800 wide, a form 101 wide and a gap of 3 from the right, the
        // left edge is 800 - 101 - 3 = 696.
        return origin != INT_MIN ? origin : span - extent - end;
    };
    Form form(QRect(QPoint(place(from_origin.x(), from_end.x(), size.width(), screen.width()),
                           place(from_origin.y(), from_end.y(), size.height(), screen.height())),
                    size));
    KeepOnScreen(&form);
    const QPoint expected(place(expected_origin.x(), expected_end.x(), size.width(), screen.width()),
                          place(expected_origin.y(), expected_end.y(), size.height(), screen.height()));
    QCOMPARE(form.frameGeometry().topLeft(), expected);
    // Only the position may change; the size must stay 101 x 57.
    QCOMPARE(form.size(), size);
}

void Test_Placement::center_on_active_form_data() {
    QTest::addColumn<QRect>("active");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");
    // centre = (left + width div 2, top + height - height div 2); form at centre - size div 2
    QTest::newRow("odd sizes truncate") << QRect(101, 51, 493, 63) << QSize(245, 57) << QPoint(101 + 246 - 122, 51 + 63 - 31 - 28);
    // Here x = -400 + 246 - 122 = -276, off the screen, so it is clamped to the 4 px margin while
    // y = 200 + 32 - 28 = 204 stays.
    QTest::newRow("window partly off the left keeps 4 px") << QRect(-400, 200, 492, 63) << QSize(244, 57) << QPoint(4, 200 + 32 - 28);
    // Here y = 0 + 20 - 10 - 28 = -18, again clamped to 4.
    QTest::newRow("window at the top keeps 4 px") << QRect(300, 0, 492, 20) << QSize(244, 57) << QPoint(300 + 246 - 122, 4);
}

void Test_Placement::center_on_active_form() {
    QFETCH(QRect, active);
    QFETCH(QSize, size);
    QFETCH(QPoint, expected);
    Form window(active);
    window.show();
    window.activateWindow();
    // CenterOnActiveForm is measured against this window, so the test waits until the window
    // system reports it active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    Form form(QRect(QPoint(0, 0), size));
    CenterOnActiveForm(&form);
    QCOMPARE(form.pos(), expected);
}

void Test_Placement::center_on_the_screen_without_an_active_form() {
    // Polls until no window is active, so the fallback to the screen is what gets tested.
    QTRY_VERIFY(QApplication::activeWindow() == nullptr);
    const QRect screen = Screen();
    Form form(QRect(0, 0, 221, 63));
    CenterOnActiveForm(&form);
    // With a 221 x 63 form the offsets are 221 / 2 = 110 and 63 / 2 = 31, truncated as in the rows
    // above.
    QCOMPARE(form.pos(), QPoint(screen.width() / 2 - 110, screen.height() / 2 - 31));
}

void Test_Placement::center_on_control_data() {
    QTest::addColumn<QPoint>("control_pos");
    QTest::addColumn<QPoint>("expected");
    // A 35 x 22 control inside a window at (200, 150); the form is 101 x 41.
    QTest::newRow("in the middle") << QPoint(16, 31) << QPoint(200 + 16 + 17 - 50, 150 + 31 + 11 - 20);
    // The control's centre lies at x = -13, so the form's left edge of -63 is clamped to 4 while y
    // stays as in the middle row.
    QTest::newRow("far left, kept 4 px inside") << QPoint(-230, 31) << QPoint(4, 150 + 31 + 11 - 20);
}

void Test_Placement::center_on_control() {
    QFETCH(QPoint, control_pos);
    QFETCH(QPoint, expected);
    Form window(QRect(200, 150, 492, 63));
    QWidget control(&window);
    control.setGeometry(QRect(control_pos, QSize(35, 22)));
    window.show();
    // The control's position on the screen is only settled once its window is exposed, so the test
    // waits before placing the form.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Form form(QRect(0, 0, 101, 41));
    CenterOnControl(&form, &control);
    QCOMPARE(form.pos(), expected);
}

void Test_Placement::popups_below_and_at_origin() {
    Form window(QRect(150, 120, 492, 63));
    QWidget control(&window);
    control.setGeometry(90, 31, 261, 22);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenu menu;
    menu.addAction(QStringLiteral("A"));
    menu.addAction(QStringLiteral("B"));
    PopupBelow(&menu, &control);
    QVERIFY(menu.isVisible());
    // The menu opens at the control's bottom-left corner in screen coordinates: window left 150
    // plus control left 90, window top 120 plus control top 31 plus its height 22.
    QCOMPARE(menu.pos(), QPoint(150 + 90, 120 + 31 + 22));
    // Closed before the next call, so each helper is checked on a menu that opens afresh.
    menu.close();
    PopupAtOrigin(&menu, &control);
    // PopupAtOrigin uses the control's top-left corner, without adding the height.
    QCOMPARE(menu.pos(), QPoint(150 + 90, 120 + 31));
    menu.close();
}

QTEST_MAIN(Test_Placement)
#include "test_placement.moc"
