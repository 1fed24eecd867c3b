// How long a surplus start takes: the hand-over inside a process, and a whole surplus process from
// start to exit, against a running copy of the test helper and against the running calculator
// itself. Run by hand (see bench/README.md):
//
//   handover_bench [runs]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "desktop/applicata.h"
#include "desktop/instance_channel.h"

namespace {

// Each figure is in milliseconds.
struct Figures {
    double median_ms;
    double p90_ms;
    double max_ms;
};

// Takes its own copy of the times and sorts it. Each quantile is the entry at index
// floor(q·(n−1)); with 200 runs the median is entry 99 and p90 is entry 179 (0.9·199 = 179.1).
// main always passes at least ten times.
Figures Summary(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))]; };
    return {at(0.5), at(0.9), times.back()};
}

void Print(const char* what, const Figures& f) {
    std::printf("%-44s median %7.3f ms   p90 %7.3f ms   max %7.3f ms\n", what, f.median_ms, f.p90_ms, f.max_ms);
}

// The timer starts before the process is created, so the figure covers spawning, running and
// reaping. A run that passes 10 s or ends with another code stops the whole bench, so no failed
// run enters the figures.
double Run_Process(const QString& program, const QStringList& arguments, int expected_code = 0,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != expected_code) {
        std::fprintf(stderr, "%s did not end with %d\n", qPrintable(program), expected_code);
        std::exit(1);
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A count given on the command line is raised to at least 10; a non-number reads as 0 and so
    // also gives 10.
    const int runs = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    const QString helper = QStringLiteral(APPLICATA_HELPER);
    // The bench's own process id goes into the identifier, so each bench run uses a channel of its
    // own.
    const QString id = QStringLiteral("BENCH%1").arg(QCoreApplication::applicationPid());

    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the helper run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(environment);
    first.start(helper, {id});
    // Nothing is timed until the helper has printed its first whole line.
    while (!first.canReadLine()) {
        if (!first.waitForReadyRead(10000)) {
            std::fprintf(stderr, "the first copy did not start\n");
            return 1;
        }
    }

    std::vector<double> in_process;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // A false return means no running copy answered, so the bench ends at once.
        if (!tallix::HandOverToRunningInstance({QStringLiteral("2+2")}, id)) {
            std::fprintf(stderr, "the running copy was not found\n");
            return 1;
        }
        in_process.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        // Discards what the helper printed for this hand-over, so its output does not pile up
        // across the runs.
        first.readAllStandardOutput();
    }

    // The same, step by step.
    namespace channel = tallix::channel;
    const QString base = channel::Base_Name(id);
    std::vector<double> lock_times, survey_times, send_times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The lock lives until the end of this iteration, so the survey and the hand-over below
        // both run while it is held.
        auto lock = channel::Take_Start_Lock(base);
        lock_times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        const channel::Survey survey = channel::Look_At_Slots(base, 1);
        survey_times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        // The message is built by hand here: a flag, then the PARAMS tag with the line.
        channel::Hand_Over(base, survey.last_live_slot, {true, {QStringLiteral("PARAMS"), QStringLiteral("2+2")}});
        send_times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        first.readAllStandardOutput();
    }

    std::vector<double> surplus;
    std::vector<double> loading;
    std::vector<double> baseline;
    for (int i = 0; i < runs; ++i) {
        surplus.push_back(Run_Process(helper, {id, QStringLiteral("2+2")}));
        // Without arguments the helper ends at once with code 2: what loading the program costs.
        loading.push_back(Run_Process(helper, {}, 2));
        // Timed with the same Run_Process, this gives the cost of starting and reaping any process
        // at all.
        baseline.push_back(Run_Process(QStringLiteral("/bin/true"), {}));
        first.readAllStandardOutput();
    }
    // The helper is stopped before the calculator's runs, so only one running copy is present
    // during those measurements.
    first.kill();
    first.waitForFinished(10000);

    // The calculator itself: a surplus `tallix 2+2` against a running one, offscreen, with a
    // session directory and program identifier of its own.
    QTemporaryDir session;
    QProcessEnvironment calculator_env = environment;
    // The "C" suffix gives the calculator a channel apart from the helper's. The temporary session
    // folder is removed when the QTemporaryDir goes out of scope.
    calculator_env.insert(QStringLiteral("TALLIX_PROGRAM_ID"), id + QStringLiteral("C"));
    calculator_env.insert(QStringLiteral("TALLIX_SESSION_DIR"), session.path());
    calculator_env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tallix.instances.debug=true"));
    QProcess calculator;
    calculator.setProcessEnvironment(calculator_env);
    // The debug logging goes to standard error, and the bench waits there for "answering on"
    // before it times anything.
    calculator.setReadChannel(QProcess::StandardError);
    calculator.start(QStringLiteral(TALLIX_PROGRAM), {});
    while (!calculator.readAllStandardError().contains("answering on")) {
        if (!calculator.waitForReadyRead(10000)) {
            std::fprintf(stderr, "the calculator did not start\n");
            return 1;
        }
    }
    // The logging rule is dropped only for the surplus copies, so they do not print debug lines;
    // the running calculator keeps it.
    calculator_env.remove(QStringLiteral("QT_LOGGING_RULES"));
    std::vector<double> surplus_calculator;
    for (int i = 0; i < runs; ++i) {
        surplus_calculator.push_back(Run_Process(QStringLiteral(TALLIX_PROGRAM), {QStringLiteral("2+2")}, 0, calculator_env));
        calculator.readAllStandardError();
    }
    calculator.kill();
    calculator.waitForFinished(10000);

    std::printf("%d runs each\n", runs);
    Print("hand-over inside a process (lock to answer)", Summary(in_process));
    Print("  taking the start lock", Summary(lock_times));
    Print("  finding the running copy", Summary(survey_times));
    Print("  sending and waiting for the answer", Summary(send_times));
    Print("surplus process, start to exit", Summary(surplus));
    Print("the same program ending at once (loading)", Summary(loading));
    Print("surplus tallix against a running tallix", Summary(surplus_calculator));
    Print("/bin/true, start to exit (same way)", Summary(baseline));
    return 0;
}
