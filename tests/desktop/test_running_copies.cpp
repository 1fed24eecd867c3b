// The built calculator as a person starts it: a second copy hands its parameters to the running one
// and ends, copies started together leave one running, a killed copy does not stop the next start,
// and SIGTERM saves the session. Each copy runs offscreen with its own session directory and a
// program identifier of this test run alone, and tells what passes between copies on its log.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <signal.h>
#include <memory>
#include <vector>

#include "tests/desktop/child_process.h"

namespace {

constexpr int Wait_ms = Child_Process::Wait_ms;
constexpr qint64 Session_Size = 58815;

QString Fresh_ID() {
    static int serial = 0;
    return QStringLiteral("TALLIXTEST%1X%2").arg(QCoreApplication::applicationPid()).arg(++serial);
}

// One started calculator; killed and reaped when the test ends.
class Calculator : public Child_Process {
public:
    Calculator(const QString& id, const QString& session_dir, const QStringList& params = {})
        : Child_Process(QProcess::StandardError) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TALLIX_PROGRAM_ID"), id);
        environment.insert(QStringLiteral("TALLIX_SESSION_DIR"), session_dir);
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tallix.instances.debug=true"));
        environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{message}"));
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(TALLIX_PROGRAM), params);
    }

    bool Said(const QString& start) {
        return std::any_of(Lines().begin(), Lines().end(), [&](const QString& l) { return l.startsWith(start); });
    }
    bool Wait_For(const QString& start) { return Wait_Until([&] { return Said(start); }); }
    // Waits until it answers later copies.
    bool Ready() { return Wait_For(QStringLiteral("answering on")); }
};

}  // namespace

class Test_Running_Copies : public QObject {
    Q_OBJECT

private slots:
    void init();
    void second_copy_hands_over_and_exits_data();
    void second_copy_hands_over_and_exits();
    void copies_started_together_leave_one_running();
    void killed_copy_does_not_stop_the_next_start();
    void sigterm_saves_the_session();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString Dir() const { return dir_->path(); }
    QString Session_File() const { return dir_->filePath(QStringLiteral("tallix.inf")); }
};

void Test_Running_Copies::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void Test_Running_Copies::second_copy_hands_over_and_exits_data() {
    QTest::addColumn<QStringList>("params");
    QTest::newRow("no parameters") << QStringList{};
    QTest::newRow("parameters") << QStringList{QStringLiteral("2+3"), QStringLiteral("with blank"), QStringLiteral("\u00E9")};
}

void Test_Running_Copies::second_copy_hands_over_and_exits() {
    QFETCH(QStringList, params);
    const QString id = Fresh_ID();
    Calculator first(id, Dir());
    QVERIFY(first.Ready());

    Calculator second(id, Dir(), params);
    QVERIFY(second.Finished());
    QCOMPARE(second.Exit_Code(), 0);
    QVERIFY2(!second.Said(QStringLiteral("answering on")), "the surplus copy went on to listen");

    QVERIFY(first.Wait_For(QStringLiteral("came forward")));
    QVERIFY(first.Said(QStringLiteral("came forward, visible true minimised false")));
    QStringList expected;
    if (!params.isEmpty()) {
        expected << QStringLiteral("received %1 lines").arg(params.size() + 1) << QStringLiteral("line: PARAMS");
        for (const QString& p : params) expected << QStringLiteral("line: ") + p;
    } else {
        expected << QStringLiteral("received 0 lines");
    }
    QStringList got = first.Lines();
    got.erase(std::remove_if(got.begin(), got.end(), [](const QString& l) {
                  return !l.startsWith(QLatin1String("received")) && !l.startsWith(QLatin1String("line:"));
              }), got.end());
    QCOMPARE(got, expected);
    QVERIFY(first.Running());
    // Only the running copy writes the session, when it closes.
    QVERIFY(!QFileInfo::exists(Session_File()));
}

void Test_Running_Copies::copies_started_together_leave_one_running() {
    const QString id = Fresh_ID();
    constexpr int Count = 3;
    std::vector<std::unique_ptr<Calculator>> copies;
    for (int i = 0; i < Count; ++i) copies.push_back(std::make_unique<Calculator>(id, Dir(), QStringList{QString::number(i)}));

    const auto ended = [&] {
        return std::count_if(copies.begin(), copies.end(), [](const auto& c) { return c->Ended(); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(ended() >= Count - 1, Wait_ms);
    QTest::qWait(500);  // time for a wrong second survivor to show itself
    Calculator* survivor = nullptr;
    for (auto& copy : copies) {
        if (copy->Ended()) {
            QCOMPARE(copy->Exit_Code(), 0);
        } else {
            QVERIFY2(survivor == nullptr, "two copies kept running");
            survivor = copy.get();
        }
    }
    QVERIFY(survivor != nullptr);
    QVERIFY(survivor->Ready());
    QTRY_COMPARE_WITH_TIMEOUT(survivor->Lines().count(QStringLiteral("line: PARAMS")), qsizetype{Count - 1}, Wait_ms);
}

void Test_Running_Copies::killed_copy_does_not_stop_the_next_start() {
    const QString id = Fresh_ID();
    {
        Calculator killed(id, Dir());
        QVERIFY(killed.Ready());
        killed.Kill();
    }
    QVERIFY2(!QFileInfo::exists(Session_File()), "a killed copy wrote its session");
    Calculator next(id, Dir());
    QVERIFY(next.Ready());
    QTest::qWait(300);
    QVERIFY(next.Running());
    // And it is the one later copies find.
    Calculator later(id, Dir(), {QStringLiteral("x")});
    QVERIFY(later.Finished());
    QCOMPARE(later.Exit_Code(), 0);
    QVERIFY(next.Wait_For(QStringLiteral("line: x")));
}

void Test_Running_Copies::sigterm_saves_the_session() {
    const QString id = Fresh_ID();
    Calculator calculator(id, Dir());
    QVERIFY(calculator.Ready());
    // Once it has answered a later copy it runs its event loop, with the signals' handlers in place.
    Calculator later(id, Dir());
    QVERIFY(later.Finished());
    QVERIFY(calculator.Wait_For(QStringLiteral("came forward")));
    QVERIFY(!QFileInfo::exists(Session_File()));

    calculator.Signal(SIGTERM);
    QVERIFY(calculator.Finished());
    QCOMPARE(calculator.Exit_Code(), 0);
    QCOMPARE(QFileInfo(Session_File()).size(), Session_Size);
    // Nothing is left beside it.
    QCOMPARE(QDir(Dir()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tallix.inf")});
}

QTEST_GUILESS_MAIN(Test_Running_Copies)
#include "test_running_copies.moc"
