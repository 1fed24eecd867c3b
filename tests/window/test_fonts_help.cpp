// The private fonts, the lookup of resource files, the help viewer and the exit duties.
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "window/fonts.h"
#include "window/help_viewer.h"
#include "window/program_dir.h"
#include "window/support_layer.h"

using namespace tallix;

namespace {

const QString Built = QStringLiteral(TALLIX_RUNTIME_DIR);

// Creates the directory first and copies one file of the build into it. The result is
// QFile::copy's, which is false if the source is absent or the target already exists.
bool Copy(const QString& name, const QString& to_dir) {
    QDir().mkpath(to_dir);
    return QFile::copy(Built + u'/' + name, to_dir + u'/' + name);
}

}  // namespace

class Test_Fonts_Help : public QObject {
    Q_OBJECT

private slots:
    void fonts_load_from_beside_the_program();
    void a_missing_font_file_is_reported_data();
    void a_missing_font_file_is_reported();
    void resources_beside_the_program_win_over_the_data_directory();
    void help_opens_at_its_topics_data();
    void help_opens_at_its_topics();
    void a_missing_help_file_is_named();
    void exit_duties_close_help_and_remove_fonts();
};

void Test_Fonts_Help::fonts_load_from_beside_the_program() {
    StartLayer(Built + QStringLiteral("/tallix"));
    InstallFonts();
    QVERIFY(FontsLoaded());
    const QStringList families = QFontDatabase::families();
    QVERIFY(families.contains(QStringLiteral("P08")));
    QVERIFY(families.contains(QStringLiteral("T11")));
    QFont t11(QStringLiteral("T11"));
    t11.setPixelSize(16);
    // The installed T11 must match exactly at 16 pixels, not be replaced by another family.
    QVERIFY(QFontInfo(t11).exactMatch());
    RemoveFonts();
    QVERIFY(!QFontDatabase::families().contains(QStringLiteral("T11")));
}

void Test_Fonts_Help::a_missing_font_file_is_reported_data() {
    QTest::addColumn<QStringList>("present");
    QTest::newRow("both missing") << QStringList{};
    // Each row copies only the listed font files; with either one absent, FontsLoaded must report
    // false.
    QTest::newRow("T11 missing") << QStringList{"P08.FON"};
    QTest::newRow("P08 missing") << QStringList{"T11.FON"};
}

void Test_Fonts_Help::a_missing_font_file_is_reported() {
    QFETCH(QStringList, present);
    QTemporaryDir dir;
    for (const QString& name : present) QVERIFY(Copy(name, dir.path()));
    StartLayer(dir.filePath(QStringLiteral("tallix")));
    InstallFonts();
    QVERIFY(!FontsLoaded());
    // RemoveFonts must clear whatever did load, such as P08 in the "T11 missing" row.
    RemoveFonts();
    QVERIFY(!QFontDatabase::families().contains(QStringLiteral("P08")));
}

// An installed program: bin/tallix with its files in share/tallix.
void Test_Fonts_Help::resources_beside_the_program_win_over_the_data_directory() {
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString data = prefix.filePath(QStringLiteral("share/tallix"));
    QDir().mkpath(bin);
    QVERIFY(Copy(QStringLiteral("P08.FON"), data));
    QVERIFY(Copy(QStringLiteral("T11.FON"), data));
    QVERIFY(Copy(QStringLiteral("tallix.html"), data));
    StartLayer(bin + QStringLiteral("/tallix"));
    // ProgramDir is the directory of the path given to StartLayer, with a trailing slash.
    QCOMPARE(ProgramDir(), bin + u'/');
    QCOMPARE(Resource_Path(QStringLiteral("P08.FON")), data + QStringLiteral("/P08.FON"));
    // A file found in neither directory is looked up beside the program.
    QCOMPARE(Resource_Path(QStringLiteral("tall_err.wav")), bin + QStringLiteral("/tall_err.wav"));
    StartUpDuties();
    QVERIFY(FontsLoaded());
    QCOMPARE(Help_File(), data + QStringLiteral("/tallix.html"));
    RemoveFonts();
    QVERIFY(Copy(QStringLiteral("P08.FON"), bin));
    // Once a copy stands beside the program, the lookup takes it there over the data directory.
    QCOMPARE(Resource_Path(QStringLiteral("P08.FON")), bin + QStringLiteral("/P08.FON"));
}

void Test_Fonts_Help::help_opens_at_its_topics_data() {
    QTest::addColumn<QString>("topic");
    QTest::newRow("Welcome") << "Welcome";
    QTest::newRow("Keyboard") << "Keyboard";
    QTest::newRow("Unit_Conversion") << "Unit_Conversion";
}

void Test_Fonts_Help::help_opens_at_its_topics() {
    QFETCH(QString, topic);
    StartLayer(Built + QStringLiteral("/tallix"));
    StartUpDuties();
    QCOMPARE(Help_File(), Built + QStringLiteral("/tallix.html"));
    // A help file whose topics lie far apart.
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tallix.html"));
    QFile html(file);
    QVERIFY(html.open(QIODevice::WriteOnly));
    for (const char* name : {"Welcome", "Keyboard", "Unit_Conversion"}) {
        html.write(QByteArray("<h2 id=\"") + name + "\">" + name + "</h2>\n");
        // Sixty paragraphs between headings put each topic far enough apart that the scroll
        // position tells them apart.
        for (int i = 0; i < 60; ++i) html.write("<p>Tallix line</p>\n");
    }
    html.close();
    Set_Help_File(file);
    Show_Help(topic);
    QTextBrowser* viewer = Help_Viewer();
    QVERIFY(viewer != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QCOMPARE(viewer->source().fragment(), topic);
    QVERIFY(viewer->toPlainText().contains(topic));
    // The topic's anchor is at the top of the view: later topics scroll further down.
    static int last_scroll = -1;
    const int scroll = viewer->verticalScrollBar()->value();
    QVERIFY2(scroll > last_scroll || topic == QStringLiteral("Welcome"), qPrintable(QString::number(scroll)));
    last_scroll = scroll;
    // Asking again reuses the one viewer.
    Show_Help(QStringLiteral("Welcome"));
    QCOMPARE(Help_Viewer(), viewer);
}

void Test_Fonts_Help::a_missing_help_file_is_named() {
    const QString saved = Help_File();
    Set_Help_File(QStringLiteral("/nonexistent/tallix.html"));
    Show_Help(QStringLiteral("Keyboard"));
    QVERIFY(Help_Viewer()->toPlainText().contains(QStringLiteral("/nonexistent/tallix.html")));
    // Restores the earlier help file for the tests that follow.
    Set_Help_File(saved);
}

void Test_Fonts_Help::exit_duties_close_help_and_remove_fonts() {
    StartLayer(Built + QStringLiteral("/tallix"));
    StartUpDuties();
    QVERIFY(FontsLoaded());
    Show_Help(QStringLiteral("Keyboard"));
    QVERIFY(Help_Viewer() != nullptr);
    // The exit duties run when the application ends.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
    QCOMPARE(Help_Viewer(), nullptr);
    QVERIFY(!QFontDatabase::families().contains(QStringLiteral("P08")));
    QVERIFY(!QFontDatabase::families().contains(QStringLiteral("T11")));
}

QTEST_MAIN(Test_Fonts_Help)
#include "test_fonts_help.moc"
