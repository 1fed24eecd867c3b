// A stand-in for the calculator's start-up, for the single-copy tests: the surplus check first, then
// the application object and a window owning a TApplicata, as the program's main does.
//
//   applicata_helper <program id> [parameters...]
//
// Environment: HELPER_ALLOWED (AllowedInstances, default 1); HELPER_SEPARATE=1 hands parameters over
// one by one; HELPER_STALL=1 stops after the surplus check, holding the start lock, until killed;
// HELPER_START_AT (milliseconds since the epoch) holds the surplus check back until then, so that
// copies started one after the other make it at the same moment.
// Prints, one line each, flushed: "READY <instance count>" once it answers later copies;
// "PARAMS <n>" then "P:<parameter>" per handed-over parameter; "FRONT <minimised> <visible>" when
// asked to come forward, with the window's state after it came.
#include <QApplication>
#include <QDateTime>
#include <QThread>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <thread>

#include "desktop/applicata.h"

namespace {

void Say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const QString id = QString::fromLocal8Bit(argv[1]);
    QStringList params;
    for (int i = 2; i < argc; ++i) params << QString::fromLocal8Bit(argv[i]);
    const int allowed = qEnvironmentVariableIsSet("HELPER_ALLOWED") ? qEnvironmentVariableIntValue("HELPER_ALLOWED") : 1;

    const auto passing = qEnvironmentVariableIntValue("HELPER_SEPARATE") == 1 ? tallix::ppSeparate : tallix::ppOneTurn;

    if (const qint64 start_at = qEnvironmentVariable("HELPER_START_AT").toLongLong(); start_at > 0) {
        const qint64 wait = start_at - QDateTime::currentMSecsSinceEpoch();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    if (tallix::HandOverToRunningInstance(params, id, allowed, passing)) return 0;
    if (qEnvironmentVariableIntValue("HELPER_STALL") == 1) {
        Say(QStringLiteral("LOCKED"));
        for (;;) QThread::sleep(60);
    }

    QApplication app(argc, argv);
    QWidget window;
    window.showMinimized();
    auto* appli = new tallix::TApplicata(&window);
    appli->ProgramID = id;
    appli->AllowedInstances = allowed;
    QObject::connect(appli, &tallix::TApplicata::OnParams, &window, [](const QStringList& received) {
        Say(QStringLiteral("PARAMS %1").arg(received.size()));
        for (const QString& p : received) Say(QStringLiteral("P:") + p);
    });
    QObject::connect(appli, &tallix::TApplicata::OnBringToFront, &window, [&window] {
        Say(QStringLiteral("FRONT %1 %2").arg(int{window.isMinimized()}).arg(int{window.isVisible()}));
    });
    if (appli->Loaded()) return 0;
    Say(QStringLiteral("READY %1").arg(appli->InstanceCount()));
    return QApplication::exec();
}
