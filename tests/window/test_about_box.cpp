// The about box: its version line and what closes it.
#include <QLabel>
#include <QtTest>

#include "modal_guard.h"
#include "window/about_box.h"

using namespace tallix;

class Test_About_Box : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void version_line_data();
    void version_line();
    void closes_on_enter_escape_and_clicks_data();
    void closes_on_enter_escape_and_clicks();
    void other_keys_leave_it_open();
};

// Fixes the application name and version that the box reads, so the caption it shows is known:
// "Tallix/32 1.23".
void Test_About_Box::initTestCase() {
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tallix"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.23"));
}

// The caption is the title, then "/32 ", then the version, cut to 32 characters. "Tallix" gives
// the 14-character "Tallix/32 1.23". A 40-character title keeps only its first 32 characters. A
// 27-character title leaves room for "/32 1" alone.
void Test_About_Box::version_line_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("caption");
    QTest::newRow("the program's own") << "Tallix" << "1.23" << "Tallix/32 1.23";
    QTest::newRow("a long title cut to 32") << QString(40, u'T') << "1.23" << QString(32, u'T');
    QTest::newRow("the version cut at 32") << QString(27, u'T') << "1.23" << QString(27, u'T') + "/32 1";
}

void Test_About_Box::version_line() {
    QFETCH(QString, title);
    QFETCH(QString, version);
    QFETCH(QString, caption);
    QCOMPARE(About_Caption(title, version), caption);
}

void Test_About_Box::closes_on_enter_escape_and_clicks_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Enter") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("click on the version") << 2;
    QTest::newRow("click on the picture") << 3;
}

void Test_About_Box::closes_on_enter_escape_and_clicks() {
    QFETCH(int, how);
    TAboutBox box;
    QString shown;
    bool open_after = true;
    // This runs inside the modal loop that Show starts below. It reads the version line while the
    // box is up, then closes the box in the row's way; every way must leave the result Accepted.
    Modal_Guard guard([&] {
        shown = box.xVersion->text();
        switch (how) {
            case 0: QTest::keyClick(&box, Qt::Key_Return); break;
            case 1: QTest::keyClick(&box, Qt::Key_Escape); break;
            case 2: QTest::mouseClick(box.xVersion, Qt::LeftButton); break;
            default: QTest::mouseClick(box.xPicture, Qt::LeftButton); break;
        }
        open_after = box.isVisible();
    });
    // Returns only when the box has closed, whether by the action or by the guard.
    box.Show();
    QVERIFY(!guard.timed_out());
    QVERIFY(!open_after);
    QCOMPARE(shown, QStringLiteral("Tallix/32 1.23"));
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QCOMPARE(box.size(), QSize(220, 63));
    QCOMPARE(box.xPicture->pixmap().size(), QSize(40, 60));
}

void Test_About_Box::other_keys_leave_it_open() {
    TAboutBox box;
    bool open_after_key = false;
    Modal_Guard guard([&] {
        QTest::keyClick(&box, Qt::Key_A);
        QTest::keyClick(&box, Qt::Key_F1);
        open_after_key = box.isVisible();
        // A and F1 leave the box open, so the box's own click handler closes it; without that step
        // the guard would close it and timed_out would fail.
        box.xTallixClick();
    });
    box.Show();
    QVERIFY(open_after_key);
    QVERIFY(!guard.timed_out());
}

QTEST_MAIN(Test_About_Box)
#include "test_about_box.moc"
