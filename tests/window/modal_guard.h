// Keeps a test bounded when a modal window it expected to close stays open.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs action once the event loop turns (inside a modal loop started next); closes whatever modal
// window is still open after the time limit and remembers that it had to.
class Modal_Guard {
public:
    explicit Modal_Guard(std::function<void()> action, int limit_ms = 3000) {
        QTimer::singleShot(0, &context_, std::move(action));
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, &context_, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                timed_out_ = true;
                w->close();
            }
        });
        timer_.start(limit_ms);
    }
    bool timed_out() const { return timed_out_; }

private:
    QObject context_;
    QTimer timer_;
    bool timed_out_ = false;
};
