// The sounds: when a player is started, with what, and that nothing waits for it. A stand-in player
// on PATH logs its arguments and then keeps running like a long sound.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "modal_guard.h"
#include "window/err_box.h"
#include "window/program_dir.h"
#include "window/sounds.h"
#include "window/support_layer.h"

using namespace tallix;

// Each slot builds on the ones before it: Qt runs them in declaration order, the player started by
// one test is often still running in the next, and later tests call Sound_Process() without a null
// check. Counts are therefore always taken relative to a 'before' value read from the growing log.
class Test_Sounds : public QObject {
    Q_OBJECT

private:
    QTemporaryDir program_dir_;  // the program's directory with the two sound files
    QTemporaryDir player_dir_;   // holds the stand-in player
    // PATH as it was before the tests, put back in cleanupTestCase because Put_Player_On_Path
    // overwrites it for the whole process.
    QByteArray saved_path_;

    QString Log_File() const { return player_dir_.filePath(QStringLiteral("played.log")); }
    // The script appends one line per start, so the list has one entry per player started; before
    // any start the log is missing and the list is empty instead of failing.
    QStringList Played() const {
        QFile f(Log_File());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Signal 0 only checks that the process exists. The pid > 0 guard keeps a 0 from a stopped
    // QProcess from becoming kill(0, 0), which would address the whole process group.
    static bool Running(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }
    // With it on, the script's directory comes first, so its paplay is found before any system
    // one. With it off, PATH names a directory that does not exist, so no player can be found.
    void Put_Player_On_Path(bool on) {
        qputenv("PATH", on ? player_dir_.path().toLocal8Bit() + ":/usr/bin:/bin"
                           : QByteArray("/nonexistent"));
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void nothing_is_loaded_while_no_sound_plays();
    void a_sound_starts_its_player_and_returns_at_once();
    void a_new_sound_stops_the_one_playing();
    void switched_off_plays_nothing_and_stops_nothing();
    void a_missing_file_or_player_gives_silence();
    void the_error_box_plays_the_error_sound();
};

void Test_Sounds::initTestCase() {
    QVERIFY(program_dir_.isValid() && player_dir_.isValid());
    // Only the files' existence matters, since the script never reads them; four bytes are enough.
    for (const char* name : {"tall_err.wav", "tall_don.wav"}) {
        QFile f(program_dir_.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    QFile player(player_dir_.filePath(QStringLiteral("paplay")));
    QVERIFY(player.open(QIODevice::WriteOnly));
    // The script logs its arguments to the file named by TALLIX_TEST_PLAYED. It then execs sleep,
    // so the pid stays the same and the process keeps running for 30 seconds like a long sound.
    player.write("#!/bin/sh\necho \"$*\" >> \"$TALLIX_TEST_PLAYED\"\nexec sleep 30\n");
    player.close();
    // Without the owner execute bit the script could not be started as the player.
    player.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("TALLIX_TEST_PLAYED", Log_File().toLocal8Bit());
    saved_path_ = qgetenv("PATH");
    // The layer is given a program path inside program_dir_, beside the two sound files.
    StartLayer(program_dir_.filePath(QStringLiteral("tallix")));
}

void Test_Sounds::cleanupTestCase() {
    ExitDuties();
    qputenv("PATH", saved_path_);
}

void Test_Sounds::nothing_is_loaded_while_no_sound_plays() {
    QCOMPARE(ErrorSound, 1);
    QCOMPARE(DoneSound, 2);
    QCOMPARE(Sound_Count(), 2);
    QVERIFY(Sound_Switch());
    Put_Player_On_Path(true);
    // 0 and 3 lie outside 1..Sound_Count(), so neither starts a process and Sound_Process stays
    // null.
    PlaySound(0);
    PlaySound(3);
    QCOMPARE(Sound_Process(), nullptr);
}

void Test_Sounds::a_sound_starts_its_player_and_returns_at_once() {
    Put_Player_On_Path(true);
    PlaySound(DoneSound);
    QProcess* p = Sound_Process();
    QVERIFY(p != nullptr);
    // PlaySound has returned while the player still plays: nothing waited for it.
    QVERIFY(p->state() != QProcess::NotRunning);
    // QTRY because the script writes its log line some time after the process has started.
    QTRY_COMPARE(Played().size(), 1);
    QCOMPARE(Played().constLast(), program_dir_.filePath(QStringLiteral("tall_don.wav")));
    QVERIFY(Running(p->processId()));
}

void Test_Sounds::a_new_sound_stops_the_one_playing() {
    Put_Player_On_Path(true);
    PlaySound(DoneSound);
    QTRY_VERIFY(Running(Sound_Process()->processId()));
    const qint64 first = Sound_Process()->processId();
    const qsizetype before = Played().size();
    PlaySound(ErrorSound);
    QTRY_COMPARE(Played().size(), before + 1);
    QCOMPARE(Played().constLast(), program_dir_.filePath(QStringLiteral("tall_err.wav")));
    // The old player may take a moment to end after being stopped, hence the retry.
    QTRY_VERIFY(!Running(first));
    QVERIFY(Running(Sound_Process()->processId()));
}

void Test_Sounds::switched_off_plays_nothing_and_stops_nothing() {
    Put_Player_On_Path(true);
    // Plus one for the sound started just below, so the same value can be compared again after the
    // switched-off calls.
    const qsizetype before = Played().size() + 1;
    PlaySound(ErrorSound);
    QTRY_COMPARE(Played().size(), before);
    const qint64 playing = Sound_Process()->processId();
    QVERIFY(Running(playing));
    Set_Sound_Switch(false);
    PlaySound(DoneSound);
    PlaySound(ErrorSound);
    // Gives any player that was wrongly started time to write its line before the count is
    // compared.
    QTest::qWait(200);
    // Turned back on before the checks, so that a failing check does not leave sounds off for the
    // tests that follow.
    Set_Sound_Switch(true);
    QCOMPARE(Played().size(), before);
    QVERIFY(Running(playing));
    QCOMPARE(Sound_Process()->processId(), playing);
}

void Test_Sounds::a_missing_file_or_player_gives_silence() {
    Put_Player_On_Path(true);
    const qsizetype before = Played().size();
    const qint64 earlier = Sound_Process()->processId();
    // A program directory without the sound files: the sound playing stops, no new one starts.
    QTemporaryDir empty;
    StartLayer(empty.filePath(QStringLiteral("tallix")));
    PlaySound(ErrorSound);
    StartLayer(program_dir_.filePath(QStringLiteral("tallix")));
    // Sound_Process still holds the earlier process, which playing into the empty directory
    // stopped.
    QTRY_VERIFY(Sound_Process()->state() == QProcess::NotRunning);
    QVERIFY(!Running(earlier));
    // The files are there, but no player is installed.
    Put_Player_On_Path(false);
    PlaySound(DoneSound);
    QVERIFY(Sound_Process()->state() == QProcess::NotRunning);
    // Waits so that a player started late would have written to the log before the count is
    // checked.
    QTest::qWait(200);
    QCOMPARE(Played().size(), before);
}

void Test_Sounds::the_error_box_plays_the_error_sound() {
    Put_Player_On_Path(true);
    const qsizetype before = Played().size();
    TErrBox box;
    // The guard sends Esc to the box from inside its modal loop so that Show_Text can return;
    // timed_out tells whether that happened in time.
    Modal_Guard guard([&] { QTest::keyClick(&box, Qt::Key_Escape); });
    box.Show_Text(QStringLiteral("Undefined variable"));
    QVERIFY(!guard.timed_out());
    QTRY_COMPARE(Played().size(), before + 1);
    QCOMPARE(Played().constLast(), program_dir_.filePath(QStringLiteral("tall_err.wav")));
}

QTEST_MAIN(Test_Sounds)
#include "test_sounds.moc"
