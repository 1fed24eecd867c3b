// The drag bar as a person uses it: dragging the borderless window, and the right-click menu.
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "desktop/drag_bar.h"

using namespace tallix;

namespace {

// The calculator's strip in small: a borderless window, the bar filling it, an expression line and
// a label (which takes no presses) on the bar.
struct Strip {
    QWidget form{nullptr, Qt::FramelessWindowHint};
    TDragBar* bar = new TDragBar(&form);
    QLineEdit* line = new QLineEdit(bar);
    QLabel* label = new QLabel(QStringLiteral("0"), bar);

    Strip() {
        form.setGeometry(200, 150, 492, 63);
        bar->setGeometry(0, 0, 492, 63);
        line->setGeometry(9, 8, 472, 20);
        label->setGeometry(95, 36, 253, 15);
        form.show();
    }
};

}  // namespace

class Test_Drag_Bar : public QObject {
    Q_OBJECT

private slots:
    void drag_data();
    void drag();
    void look();
};

void Test_Drag_Bar::drag_data() {
    QTest::addColumn<QString>("target");       // what the press lands on
    QTest::addColumn<QPoint>("press");         // in the target
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<QPoint>>("path");   // the pointer's later screen positions, from the press
    QTest::addColumn<bool>("moves");

    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    QTest::newRow("left drag in one step") << "bar" << QPoint(3, 40) << left << QList<QPoint>{{30, -15}} << true;
    QTest::newRow("left drag back and forth, a still step between")
        << "bar" << QPoint(480, 5) << left << QList<QPoint>{{5, 2}, {5, 2}, {-130, 61}, {-1, -1}, {0, 0}} << true;
    QTest::newRow("left drag off the screen's edge") << "bar" << QPoint(250, 60) << left
                                                     << QList<QPoint>{{-400, -300}} << true;
    QTest::newRow("right drag leaves the window") << "bar" << QPoint(200, 30) << right
                                                  << QList<QPoint>{{40, 40}, {80, 10}} << false;
    QTest::newRow("press on the expression line starts no drag") << "line" << QPoint(20, 10) << left
                                                                 << QList<QPoint>{{50, 30}} << false;
    QTest::newRow("press on a label reaches the bar") << "label" << QPoint(5, 5) << left
                                                      << QList<QPoint>{{-7, 12}} << true;
}

void Test_Drag_Bar::drag() {
    QFETCH(QString, target);
    QFETCH(QPoint, press);
    QFETCH(int, button);
    QFETCH(QList<QPoint>, path);
    QFETCH(bool, moves);

    Strip strip;
    QVERIFY(QTest::qWaitForWindowExposed(&strip.form));
    QWidget* widget = target == "line" ? static_cast<QWidget*>(strip.line)
                    : target == "label" ? static_cast<QWidget*>(strip.label)
                                        : strip.bar;
    QSignalSpy menu(strip.bar, &TDragBar::menuRequested);
    const auto mouse = static_cast<Qt::MouseButton>(button);
    const QPoint start = strip.form.pos();
    const QPoint origin = widget->mapToGlobal(press);

    QTest::mousePress(widget, mouse, {}, press);
    for (const QPoint& offset : path) {
        // The pointer's screen position, in the widget wherever the window has got to by now.
        QTest::mouseMove(widget, widget->mapFromGlobal(origin + offset));
        const QPoint expected = moves ? start + offset : start;
        QCOMPARE(strip.form.pos(), expected);
    }
    const QPoint last = origin + path.back();
    QTest::mouseRelease(widget, mouse, {}, widget->mapFromGlobal(last));

    if (button == Qt::RightButton) {
        QCOMPARE(menu.size(), 1);
        QCOMPARE(menu.front().front().toPoint(), last);
    } else {
        QCOMPARE(menu.size(), 0);
    }
    // Released: moving on without a button moves nothing.
    const QPoint rest = strip.form.pos();
    QTest::mouseMove(strip.bar, QPoint(100, 20));
    QCOMPARE(strip.form.pos(), rest);
}

void Test_Drag_Bar::look() {
    TDragBar bar;
    QCOMPARE(bar.toolTip(), QStringLiteral("Right-click here for menu,\nleft-drag to move the window"));
    QCOMPARE(bar.lineWidth(), 2);
    QCOMPARE(bar.frameShadow(), QFrame::Raised);
    // The drag cursor is the compiled-in image with its hotspot at the middle.
    QCOMPARE(bar.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(bar.cursor().hotSpot(), QPoint(15, 15));
}

QTEST_MAIN(Test_Drag_Bar)
#include "test_drag_bar.moc"
