// A started child process for the desktop tests: its output read as lines, waited on with a limit,
// and killed and reaped when the test ends.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <signal.h>

class Child_Process {
public:
    static constexpr int Wait_ms = 15000;

    explicit Child_Process(QProcess::ProcessChannel channel) { process_.setReadChannel(channel); }
    ~Child_Process() {
        if (process_.state() != QProcess::NotRunning) Kill();
    }
    Child_Process(const Child_Process&) = delete;
    Child_Process& operator=(const Child_Process&) = delete;

    // The lines printed so far on the read channel.
    const QStringList& Lines() {
        buffer_ += process_.readAll();
        while (buffer_.contains('\n')) {
            const qsizetype end = buffer_.indexOf('\n');
            lines_ << QString::fromUtf8(buffer_.left(end));
            buffer_.remove(0, end + 1);
        }
        return lines_;
    }
    // Waits until seen() holds, the process ends or the limit passes; gives seen() then.
    template <typename Seen>
    bool Wait_Until(Seen seen) {
        QElapsedTimer timer;
        timer.start();
        while (!seen()) {
            if (timer.elapsed() > Wait_ms || process_.state() == QProcess::NotRunning) return seen();
            process_.waitForReadyRead(100);
        }
        return true;
    }
    bool Finished(int ms = Wait_ms) { return process_.state() == QProcess::NotRunning || process_.waitForFinished(ms); }
    bool Ended() const { return process_.state() == QProcess::NotRunning; }
    bool Running() const { return process_.state() == QProcess::Running; }
    int Exit_Code() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }
    void Signal(int signal) { ::kill(static_cast<pid_t>(process_.processId()), signal); }
    void Kill() {
        process_.kill();
        process_.waitForFinished(Wait_ms);
    }

protected:
    QProcess process_;

private:
    QByteArray buffer_;
    QStringList lines_;
};
