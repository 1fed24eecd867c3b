// The error box: its text, its width, where it stands, and what closes it.
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include "engine/exceptions.h"
#include "engine/messages.h"
#include "modal_guard.h"
#include "window/abort.h"
#include "window/err_box.h"
#include "window/fonts.h"
#include "window/support_layer.h"

using namespace tallix;

class Test_Err_Box : public QObject {
    Q_OBJECT

private:
    // Shows text in a fresh box; inside the modal loop records what is shown and runs close.
    struct Shown {
        bool visible = false;
        QString text;
        QRect frame;
        int txt_right = 0;
        bool timed_out = false;
        bool open_after_close = false;
    };
    // Show_Text runs a modal loop. The snapshot is taken inside it before close runs, and
    // open_after_close is read right after close, before the loop ends.
    template <class Close>
    Shown Show(TErrBox& box, const QString& text, Close close) {
        Shown s;
        Modal_Guard guard([&] {
            s.visible = box.isVisible();
            s.text = box.Txt->text();
            s.frame = box.frameGeometry();
            s.txt_right = box.Txt->geometry().right();
            close();
            s.open_after_close = box.isVisible();
        });
        box.Show_Text(text);
        s.timed_out = guard.timed_out();
        return s;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void shows_the_text_and_fits_its_width();
    void stays_inside_the_screen_data();
    void stays_inside_the_screen();
    void closes_on_any_key_data();
    void closes_on_any_key();
    void closes_on_any_mouse_button_data();
    void closes_on_any_mouse_button();
    void display_shows_the_engine_message_data();
    void display_shows_the_engine_message();
    void display_of_the_silent_abort_shows_nothing();
};

// The box as the program shows it: in its own fixed-pitch font, 8 pixels a character.
void Test_Err_Box::initTestCase() {
    StartLayer(QStringLiteral(TALLIX_RUNTIME_DIR "/tallix"));
    InstallFonts();
    QVERIFY(FontsLoaded());
    // The box is laid out in T11, one of the fonts installed just above.
    ErrBoxFontName = QStringLiteral("T11");
}

void Test_Err_Box::cleanupTestCase() { RemoveFonts(); }

void Test_Err_Box::shows_the_text_and_fits_its_width() {
    TErrBox box;
    const auto press_key = [&] { QTest::keyClick(&box, Qt::Key_Space); };
    const QString short_text = QStringLiteral("Arithmetic error in \"/\"");
    const QString long_text = QString(60, u'W');
    const Shown a = Show(box, short_text, press_key);
    const Shown b = Show(box, long_text, press_key);
    QVERIFY(a.visible && !a.timed_out);
    QCOMPARE(a.text, short_text);
    QCOMPARE(b.text, long_text);
    // The height stays 57 whatever the text, since only the width grows with it.
    QCOMPARE(a.frame.height(), 57);
    // The label keeps its place and the box ends 18 pixels after the text.
    QCOMPARE(box.Txt->pos(), QPoint(61, 20));
    // Width is the label's left edge at 61, plus the label's width, plus an 18-pixel margin.
    QCOMPARE(b.frame.width(), 61 + box.Txt->width() + 18);
    // QRect::right is left plus width minus one, so the label's last pixel column is one short of
    // that sum.
    QCOMPARE(b.txt_right, 61 + box.Txt->width() - 1);
    QVERIFY(b.frame.width() > a.frame.width());
    QVERIFY(b.frame.width() > 244);
    // 60 characters of 8 pixels give a label 480 wide, so the box is 61 + 480 + 18 = 559.
    QCOMPARE(b.frame.width(), 61 + 60 * 8 + 18);
    QCOMPARE(box.xIcon->pixmap().size(), QSize(32, 32));
}

void Test_Err_Box::stays_inside_the_screen_data() {
    QTest::addColumn<QPoint>("window_pos");
    QTest::newRow("window in the middle") << QPoint(200, 200);
    QTest::newRow("window at the top-left corner") << QPoint(0, 0);
    QTest::newRow("window partly off the right edge") << QPoint(600, 300);
    QTest::newRow("window partly off the bottom-left") << QPoint(-200, 580);
}

// A 60-character message over a window anywhere on the screen stays 4 pixels inside it.
void Test_Err_Box::stays_inside_the_screen() {
    QFETCH(QPoint, window_pos);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    // The window the box opens over; only its place differs between rows, and some rows put it
    // partly off the screen.
    window.setGeometry(QRect(window_pos, QSize(492, 63)));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    TErrBox box;
    const QString message = QStringLiteral("Value out of range for \"asin\" in line 12 of your saved work!");
    // Checks the length so that the 559-pixel width worked out above holds here too.
    QCOMPARE(message.size(), 60);
    const Shown s = Show(box, message, [&] { QTest::keyClick(&box, Qt::Key_Escape); });
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The frame must lie at least 4 pixels inside every edge of the primary screen, even when the
    // window behind it does not.
    QVERIFY2(screen.adjusted(4, 4, -4, -4).contains(s.frame),
             qPrintable(QStringLiteral("box at %1,%2 size %3x%4")
                            .arg(s.frame.x()).arg(s.frame.y()).arg(s.frame.width()).arg(s.frame.height())));
    if (window_pos == QPoint(200, 200)) {
        // Over a window it fits in, the box is centred on that window.
        QCOMPARE(s.frame.left(), 200 + 492 / 2 - s.frame.width() / 2);
        // In integer division 63 / 2 is 31 and 57 / 2 is 28, so the top is 200 + 63 - 31 - 28 =
        // 204.
        QCOMPARE(s.frame.top(), 200 + 63 - 63 / 2 - 57 / 2);
    }
}

void Test_Err_Box::closes_on_any_key_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Shift alone") << int(Qt::Key_Shift);
    QTest::newRow("Control alone") << int(Qt::Key_Control);
    QTest::newRow("a letter") << int(Qt::Key_A);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("F1") << int(Qt::Key_F1);
}

void Test_Err_Box::closes_on_any_key() {
    QFETCH(int, key);
    TErrBox box;
    const Shown s = Show(box, QStringLiteral("Undefined variable"),
                         [&] { QTest::keyPress(&box, static_cast<Qt::Key>(key)); });
    QVERIFY(s.visible);
    QVERIFY(!s.open_after_close);
    QVERIFY(!s.timed_out);
    QVERIFY(!box.isVisible());
}

void Test_Err_Box::closes_on_any_mouse_button_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("where");
    QTest::newRow("left button on the text") << int(Qt::LeftButton) << QPoint(70, 28);
    QTest::newRow("right button on the panel") << int(Qt::RightButton) << QPoint(5, 50);
    QTest::newRow("middle button on the icon") << int(Qt::MiddleButton) << QPoint(32, 28);
    QTest::newRow("left button on the icon") << int(Qt::LeftButton) << QPoint(20, 15);
}

void Test_Err_Box::closes_on_any_mouse_button() {
    QFETCH(int, button);
    QFETCH(QPoint, where);
    TErrBox box;
    const Shown s = Show(box, QStringLiteral("Missing parenthesis"),
                         [&] { QTest::mousePress(&box, static_cast<Qt::MouseButton>(button), {}, where); });
    QVERIFY(s.visible);
    QVERIFY(!s.open_after_close);
    QVERIFY(!s.timed_out);
}

void Test_Err_Box::display_shows_the_engine_message_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    // A numbered error shows its message text; the second row's bytes must appear as those
    // characters; and 300 characters are cut to 255.
    QTest::newRow("numbered error") << 0 << QStringLiteral("There is nothing to convert");
    QTest::newRow("calculator bytes as their characters") << 1 << QStringLiteral("Illegal symbol π·ℯ × 2²");
    QTest::newRow("message cut to 255 characters") << 2 << QString(255, u'x');
}

void Test_Err_Box::display_shows_the_engine_message() {
    QFETCH(int, kind);
    QFETCH(QString, expected);
    TErrBox box;
    QString shown;
    Modal_Guard guard([&] {
        shown = box.Txt->text();
        QTest::keyClick(&box, Qt::Key_Space);
    });
    if (kind == 0)
        box.Display(Error(Msg_Nothing_To_Convert));
    else if (kind == 1)
        box.Display(Exception("Illegal symbol \xB6\xB7\xE9 \xD7 2\xB2"));
    else
        box.Display(Exception(std::string(300, 'x')));
    QVERIFY(!guard.timed_out());
    QCOMPARE(shown, expected);
}

void Test_Err_Box::display_of_the_silent_abort_shows_nothing() {
    TErrBox box;
    bool opened = false;
    // The short 500 ms limit keeps the test quick, since the box should never open.
    Modal_Guard guard([&] { opened = QApplication::activeModalWidget() != nullptr; }, 500);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The abort closes nothing and shows nothing, yet it still clears the busy cursor set just
    // above.
    box.Display(EAbort());
    QVERIFY(!box.isVisible());
    QVERIFY(!guard.timed_out());
    // The busy cursor is gone even though nothing is shown.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The guard's action runs only once the event loop turns; with no modal loop started, this
    // wait lets it run and record that no modal widget was up.
    QTest::qWait(10);
    QVERIFY(!opened);
}

QTEST_MAIN(Test_Err_Box)
#include "test_err_box.moc"
