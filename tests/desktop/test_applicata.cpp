// One running copy: real processes of the test helper started, started together and killed, the
// message between copies, and the one-component rule.
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "desktop/applicata.h"
#include "desktop/instance_channel.h"
#include "tests/desktop/child_process.h"
#include "window/support_layer.h"

using namespace tallix;

namespace {

// One limit for every wait in this file, shared with Child_Process, so a helper that never answers
// fails the test after the same time as a process that hangs.
constexpr int Wait_ms = Child_Process::Wait_ms;

// A program identifier of this test run alone, so parallel runs never meet.
QString Fresh_ID() {
    static int serial = 0;
    return QStringLiteral("TEST%1X%2").arg(QCoreApplication::applicationPid()).arg(++serial);
}

// One started copy of the helper; killed and reaped when the test ends.
class Copy : public Child_Process {
public:
    explicit Copy(const QString& id, const QStringList& params = {}, const QStringList& env = {})
        : Child_Process(QProcess::StandardOutput) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Each entry is "NAME=value", split at the first '='; section from field 1 onward keeps
        // any later '=' inside the value.
        for (const QString& pair : env) environment.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(APPLICATA_HELPER), QStringList{id} + params);
    }

    // Matches whole lines only, so "READY 1" does not match "READY 12".
    bool Said(const QString& line) { return Lines().contains(line); }
    bool Wait_For(const QString& line) { return Wait_Until([&] { return Said(line); }); }
};

// Each int lands as one raw byte, so values such as 0x7F or 0xFF can be written as numbers when a
// message is assembled by hand.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

}  // namespace

// Each slot is one behaviour of the single-copy rule or of the message channel; the _data slots
// feed rows to the slot of the same name.
class Test_Applicata : public QObject {
    Q_OBJECT

private slots:
    void second_copy_hands_over_and_exits_data();
    void second_copy_hands_over_and_exits();
    void copies_started_together_leave_one_running();
    void killed_copy_does_not_stop_the_next_start();
    void copy_killed_holding_the_start_lock_does_not_stop_the_next();
    void two_allowed_copies_run_and_the_third_hands_over();
    void a_stranger_on_the_socket_changes_nothing();
    void a_later_copy_reaches_this_one_data();
    void a_later_copy_reaches_this_one();
    void found_action_data();
    void found_action();
    void settings_and_window_events();
    void message_decoding_data();
    void message_decoding();
    void message_split_across_reads();
    void one_component_per_program();
};

void Test_Applicata::second_copy_hands_over_and_exits_data() {
    QTest::addColumn<QStringList>("params");
    QTest::newRow("no parameters: only brought forward") << QStringList{};
    QTest::newRow("one parameter") << QStringList{QStringLiteral("2+2")};
    QTest::newRow("spaces, an empty one and non-ASCII kept")
        << QStringList{QStringLiteral("a b  c"), QString(), QStringLiteral("12°30'"), QStringLiteral("π×2")};
}

void Test_Applicata::second_copy_hands_over_and_exits() {
    QFETCH(QStringList, params);
    const QString id = Fresh_ID();
    Copy first(id);
    QVERIFY(first.Wait_For(QStringLiteral("READY 1")));

    Copy second(id, params);
    QVERIFY(second.Finished());
    QCOMPARE(second.Exit_Code(), 0);
    // A copy that hands over returns before printing READY, so any line here means it went on to
    // build its window.
    QVERIFY2(second.Lines().isEmpty(), "a surplus copy never gets as far as its window");

    // The first copy's window was minimised; it comes back restored and shown.
    QVERIFY(first.Wait_For(QStringLiteral("FRONT 0 1")));
    QStringList expected;
    if (!params.isEmpty()) {
        expected << QStringLiteral("PARAMS %1").arg(params.size());
        for (const QString& p : params) expected << QStringLiteral("P:") + p;
    }
    expected << QStringLiteral("FRONT 0 1");
    // mid(1) drops the first copy's own "READY 1"; PARAMS is expected only when there were
    // parameters, while FRONT comes in every case and after the parameters.
    QCOMPARE(first.Lines().mid(1), expected);
    QVERIFY(first.Running());
}

void Test_Applicata::copies_started_together_leave_one_running() {
    const QString id = Fresh_ID();
    constexpr int Count = 4;
    // Loaded, they all look for a running copy at the same moment.
    const QString start_at = QStringLiteral("HELPER_START_AT=%1").arg(QDateTime::currentMSecsSinceEpoch() + 1500);
    std::vector<std::unique_ptr<Copy>> copies;
    for (int i = 0; i < Count; ++i)
        copies.push_back(std::make_unique<Copy>(id, QStringList{QString::number(i)}, QStringList{start_at}));

    const auto exited = [&] {
        return std::count_if(copies.begin(), copies.end(), [](const auto& c) { return c->Ended(); });
    };
    // Three of the four must end; waiting for all four would never succeed, because the survivor
    // keeps running.
    QTRY_VERIFY_WITH_TIMEOUT(exited() >= Count - 1, Wait_ms);
    QTest::qWait(500);  // time for a wrong second survivor to show itself
    Copy* survivor = nullptr;
    for (auto& copy : copies) {
        if (!copy->Ended()) {
            QVERIFY2(survivor == nullptr, "two copies kept running");
            survivor = copy.get();
        } else {
            QCOMPARE(copy->Exit_Code(), 0);
            QVERIFY(copy->Lines().isEmpty());
        }
    }
    QVERIFY(survivor != nullptr);
    QVERIFY(survivor->Wait_For(QStringLiteral("READY 1")));
    // The survivor receives one hand-over from each of the other three, so it prints three FRONT
    // lines and three "PARAMS 1" lines, each copy having passed its own single number.
    QTRY_COMPARE_WITH_TIMEOUT(survivor->Lines().count(QStringLiteral("FRONT 0 1")), qsizetype{Count - 1}, Wait_ms);
    QCOMPARE(survivor->Lines().count(QStringLiteral("PARAMS 1")), qsizetype{Count - 1});
}

void Test_Applicata::killed_copy_does_not_stop_the_next_start() {
    const QString id = Fresh_ID();
    {
        Copy killed(id);
        QVERIFY(killed.Wait_For(QStringLiteral("READY 1")));
        // Kill waits for the process to end, so the destructor at the block's close finds it not
        // running and does nothing more.
        killed.Kill();
    }
    Copy next(id);
    // "READY 1" means the new copy counts itself alone: the killed copy left no count or listener
    // behind.
    QVERIFY(next.Wait_For(QStringLiteral("READY 1")));
    // And it is the one that later copies find.
    Copy later(id, {QStringLiteral("x")});
    QVERIFY(later.Finished());
    QCOMPARE(later.Exit_Code(), 0);
    QVERIFY(next.Wait_For(QStringLiteral("P:x")));
}

void Test_Applicata::copy_killed_holding_the_start_lock_does_not_stop_the_next() {
    const QString id = Fresh_ID();
    {
        // HELPER_STALL makes the helper print LOCKED after its surplus check and then sleep for
        // ever while still holding the start lock.
        Copy stalled(id, {}, {QStringLiteral("HELPER_STALL=1")});
        QVERIFY(stalled.Wait_For(QStringLiteral("LOCKED")));
        stalled.Kill();
    }
    Copy next(id);
    QVERIFY(next.Wait_For(QStringLiteral("READY 1")));
}

void Test_Applicata::two_allowed_copies_run_and_the_third_hands_over() {
    const QString id = Fresh_ID();
    const QStringList two{QStringLiteral("HELPER_ALLOWED=2")};
    Copy first(id, {}, two);
    QVERIFY(first.Wait_For(QStringLiteral("READY 1")));
    Copy second(id, {}, two);
    // With two allowed, the second copy runs too and reports an instance count of 2.
    QVERIFY(second.Wait_For(QStringLiteral("READY 2")));
    Copy third(id, {QStringLiteral("3")}, two);
    QVERIFY(third.Finished());
    QCOMPARE(third.Exit_Code(), 0);
    // The last copy found takes the hand-over.
    QVERIFY(second.Wait_For(QStringLiteral("FRONT 0 1")));
    // Only the second copy receives the third copy's "3" and the call to come forward; the first
    // copy's output stays at its READY line.
    QCOMPARE(second.Lines().mid(1), (QStringList{"PARAMS 1", "P:3", "FRONT 0 1"}));
    QCOMPARE(first.Lines(), QStringList{"READY 1"});
}

void Test_Applicata::a_stranger_on_the_socket_changes_nothing() {
    const QString id = Fresh_ID();
    Copy first(id);
    QVERIFY(first.Wait_For(QStringLiteral("READY 1")));
    // The slot numbered 1 of this program's base name, the one the test connects to as the first
    // copy's listener.
    const QString slot = channel::Slot_Name(channel::Base_Name(id), 1);
    // Three malformed messages: an unknown flag, a length far past the limit and a header cut
    // short after one byte, like the Bad and Need_More rows in message_decoding_data.
    const QByteArray junk[] = {Bytes({7, 0, 0, 0, 0}), Bytes({0, 0x7F, 0xFF, 0xFF, 0xFF}), QByteArray("\0", 1)};
    for (const QByteArray& bytes : junk) {
        QLocalSocket stranger;
#ifdef Q_OS_LINUX
        // On Linux the stranger connects with the abstract-namespace option; the test requires
        // that connection to succeed.
        stranger.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
#endif
        stranger.connectToServer(slot);
        QVERIFY(stranger.waitForConnected(Wait_ms));
        stranger.write(bytes);
        QVERIFY(stranger.waitForBytesWritten(Wait_ms));
        stranger.disconnectFromServer();
    }
    // A normal hand-over after the junk must still arrive whole, with the first copy printing
    // nothing between its READY and this message.
    Copy second(id, {QStringLiteral("after")});
    QVERIFY(second.Finished());
    QCOMPARE(second.Exit_Code(), 0);
    QVERIFY(first.Wait_For(QStringLiteral("FRONT 0 1")));
    QCOMPARE(first.Lines().mid(1), (QStringList{"PARAMS 1", "P:after", "FRONT 0 1"}));
}

void Test_Applicata::a_later_copy_reaches_this_one_data() {
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<int>("params_events");  // OnParams raised
    QTest::addColumn<QStringList>("param_events");  // OnParam raised, in order
    QTest::newRow("in one turn") << QStringList{} << 1 << QStringList{};
    QTest::newRow("one by one") << QStringList{QStringLiteral("HELPER_SEPARATE=1")} << 0
                                << QStringList{"1+1", "sin 30"};
}

// This process is the running calculator; the helper is the copy started later.
void Test_Applicata::a_later_copy_reaches_this_one() {
    QFETCH(QStringList, env);
    QFETCH(int, params_events);
    QFETCH(QStringList, param_events);
    const QString id = Fresh_ID();
    QWidget window;
    window.showMinimized();
    auto* appli = new TApplicata(&window);
    appli->ProgramID = id;
    QSignalSpy params(appli, &TApplicata::OnParams);
    QStringList one_by_one;
    connect(appli, &TApplicata::OnParam, this, [&one_by_one](const QString& p) { one_by_one << p; });
    QSignalSpy front(appli, &TApplicata::OnBringToFront);
    // Loaded is false here because no other copy runs under this fresh id, so this process becomes
    // the running one.
    QVERIFY(!appli->Loaded());
    QCOMPARE(appli->InstanceCount(), 1);

    Copy later(id, {QStringLiteral("1+1"), QStringLiteral("sin 30")}, env);
    QTRY_COMPARE_WITH_TIMEOUT(front.size(), 1, Wait_ms);
    QVERIFY(later.Finished());
    QCOMPARE(later.Exit_Code(), 0);
    QCOMPARE(params.size(), params_events);
    // The first recorded signal's first argument carries the whole parameter list.
    if (params_events == 1) QCOMPARE(params.front().front().toStringList(), (QStringList{"1+1", "sin 30"}));
    QCOMPARE(one_by_one, param_events);
    // The window was shown minimised; the helper's hand-over must both restore and show it.
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    delete appli;
}

void Test_Applicata::found_action_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<bool>("brought_forward");
    QTest::newRow("restore and quit") << int(faRestoreAndQuit) << true << true;
    QTest::newRow("restore") << int(faRestore) << false << true;
    QTest::newRow("quit") << int(faQuit) << true << false;
    QTest::newRow("none") << int(faNone) << false << false;
}

// This process starts while the helper runs, and does what FoundAction says.
void Test_Applicata::found_action() {
    QFETCH(int, action);
    QFETCH(bool, quits);
    QFETCH(bool, brought_forward);
    const QString id = Fresh_ID();
    Copy running(id);
    QVERIFY(running.Wait_For(QStringLiteral("READY 1")));

    TApplicata appli;
    appli.ProgramID = id;
    // The row's int is cast back to the enum, because the rows store the action as an int.
    appli.FoundAction = static_cast<TFoundAction>(action);
    appli.Parameters = QStringList{QStringLiteral("7")};
    QSignalSpy second(&appli, &TApplicata::OnSecondInstance);
    // Loaded returns true exactly for the actions that quit, since this process is the second copy
    // under the same id.
    QCOMPARE(appli.Loaded(), quits);
    QCOMPARE(second.size(), 1);
    QCOMPARE(appli.InstanceCount(), 2);

    // "7" reaches the running helper in every row, even faNone; only FRONT depends on the action.
    QVERIFY(running.Wait_For(QStringLiteral("P:7")));
    QStringList expected{"READY 1", "PARAMS 1", "P:7"};
    if (brought_forward) {
        QVERIFY(running.Wait_For(QStringLiteral("FRONT 0 1")));
        expected << QStringLiteral("FRONT 0 1");
    }
    // A short pause so that a FRONT line sent by mistake has time to arrive before the exact
    // comparison of all the helper's lines.
    QTest::qWait(100);
    QCOMPARE(running.Lines(), expected);
}

void Test_Applicata::settings_and_window_events() {
    QWidget window;
    window.show();
    auto* appli = new TApplicata(&window);
    appli->ProgramID = Fresh_ID();
    appli->Title = QStringLiteral("Tallix");
    appli->HintPause = 1200;
    appli->Icon = QIcon(QPixmap(8, 8));
    QSignalSpy minimised(appli, &TApplicata::OnMinimize);
    QSignalSpy restored(appli, &TApplicata::OnRestore);
    QVERIFY(!appli->Loaded());

    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Tallix"));
    // The pause set on the component is passed on to Hints(), while the colour checked next is
    // never set here and keeps its default.
    QCOMPARE(Hints().pause_ms, 1200);
    QCOMPARE(Hints().colour, QColor(255, 255, 128));
    QVERIFY(!QGuiApplication::windowIcon().isNull());

    window.showMinimized();
    // OnMinimize is counted straight after showMinimized, with no wait, so the signal must already
    // have fired by the time that call returns.
    QCOMPARE(minimised.size(), 1);
    QCOMPARE(restored.size(), 0);
    window.showNormal();
    QCOMPARE(minimised.size(), 1);
    QCOMPARE(restored.size(), 1);
    delete appli;
}

void Test_Applicata::message_decoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");  // channel::Decode_Result
    QTest::addColumn<bool>("front");
    QTest::addColumn<QStringList>("lines");
    using R = channel::Decode_Result;
    QTest::newRow("empty text, brought forward") << Bytes({1, 0, 0, 0, 0}) << int(R::Done) << true << QStringList{};
    QTest::newRow("two lines") << Bytes({0, 0, 0, 0, 12}) + "PARAMS\r\nab\r\n" << int(R::Done) << false
                               << QStringList{"PARAMS", "ab"};
    QTest::newRow("empty last line kept") << Bytes({0, 0, 0, 0, 9}) + "PARAM\r\n\r\n" << int(R::Done) << false
                                          << QStringList{"PARAM", ""};
    QTest::newRow("last line without CR LF") << Bytes({0, 0, 0, 0, 4}) + "a\r\nb" << int(R::Done) << false
                                             << QStringList{"a", "b"};
    QTest::newRow("header cut short") << Bytes({0, 0, 0}) << int(R::Need_More) << false << QStringList{};
    QTest::newRow("text cut short") << Bytes({0, 0, 0, 0, 5}) + "ab" << int(R::Need_More) << false << QStringList{};
    QTest::newRow("unknown flag") << Bytes({2}) << int(R::Bad) << false << QStringList{};
    QTest::newRow("length past the limit") << Bytes({0, 0, 0x10, 0, 1}) << int(R::Bad) << false << QStringList{};
    QTest::newRow("bytes past the end") << Bytes({0, 0, 0, 0, 1}) + "ab" << int(R::Bad) << false << QStringList{};
}

void Test_Applicata::message_decoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(bool, front);
    QFETCH(QStringList, lines);
    channel::Message message;
    QCOMPARE(int(channel::Decode(bytes, message)), result);
    if (result == int(channel::Decode_Result::Done)) {
        QCOMPARE(message.bring_to_front, front);
        QCOMPARE(message.lines, lines);
        channel::Message again;
        // Whatever decodes to Done must encode back to bytes that decode to an equal message.
        QCOMPARE(channel::Decode(channel::Encode(message), again), channel::Decode_Result::Done);
        QCOMPARE(again, message);
    }
}

void Test_Applicata::message_split_across_reads() {
    const channel::Message sent{true, {"PARAMS", "a b", "", "π"}};
    const QByteArray bytes = channel::Encode(sent);
    // Every prefix, from the empty one up to one byte short, must ask for more, never report Bad
    // or Done, so a message split across socket reads is never misread.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        channel::Message received;
        QCOMPARE(channel::Decode(bytes.left(cut), received), channel::Decode_Result::Need_More);
    }
    channel::Message received;
    QCOMPARE(channel::Decode(bytes, received), channel::Decode_Result::Done);
    QCOMPARE(received, sent);
}

void Test_Applicata::one_component_per_program() {
    auto first = std::make_unique<TApplicata>();
    // A second component while the first lives must throw; the try below constructs one again to
    // check the error's text.
    QVERIFY_THROWS_EXCEPTION(TDuplicateError, TApplicata{});
    try {
        TApplicata second;
    } catch (const TDuplicateError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("You can have only one TApplicata component in a project"));
    }
    // Destroying the first one frees the place, so the next construction succeeds only if the
    // refused attempt did not count as a component.
    first.reset();
    // The refused one is not left counted.
    TApplicata again;
    // With no ProgramID set, the component's own identifier is ten characters, each from A to X.
    QCOMPARE(again.ProgramID.size(), 10);
    for (QChar c : again.ProgramID) QVERIFY(c >= u'A' && c <= u'X');
}

QTEST_MAIN(Test_Applicata)
#include "test_applicata.moc"
