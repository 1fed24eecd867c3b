// Balloon hints timed by the window itself, since the toolkit's tool-tip delays are not the program's.
#include "window/balloon_hints.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

#include "window/support_layer.h"

namespace tallix {

// The short hint is the text before the first '|': "Sum|Adds two" gives "Sum". Text without a bar
// is kept whole, and a leading bar gives an empty hint, which Enter treats as no hint.
QString Short_Hint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

// Parented to the owner, so it is deleted with the window. It filters events application-wide, and
// eventFilter keeps only those for widgets in the owner's window.
TBalloonHints::TBalloonHints(QWidget* owner) : QObject(owner), window(owner) {
    wake.setSingleShot(true);
    connect(&wake, &QTimer::timeout, this, &TBalloonHints::Show_Now);
    qApp->installEventFilter(this);
}

TBalloonHints::~TBalloonHints() {
    // At shutdown the application object may already be gone.
    if (qApp != nullptr) qApp->removeEventFilter(this);
}

void TBalloonHints::Set_Enabled(bool on) {
    enabled = on;
    if (!on) Hide();
}

QWidget* TBalloonHints::Pending() const { return wake.isActive() ? pending.data() : nullptr; }

int TBalloonHints::Pending_Pause() const { return wake.isActive() ? wake.interval() : 0; }

QWidget* TBalloonHints::Shown() const { return shown.data(); }

TBalloonHints& Balloon_Hints(QWidget& window) {
    // One hint object per window: an existing direct child is reused, otherwise a new one is
    // created and owned by the window.
    if (auto* hints = window.findChild<TBalloonHints*>(QString(), Qt::FindDirectChildrenOnly)) return *hints;
    return *new TBalloonHints(&window);
}

bool TBalloonHints::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
        case QEvent::Hide: break;
        default: return false;  // the rest pass untouched, and quickly
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window) return false;
    switch (event->type()) {
        // Swallowing ToolTip stops the toolkit's own delayed tool tip, leaving only the balloons
        // timed by wake.
        case QEvent::ToolTip: return true;  // the balloons come from here, timed here
        case QEvent::Enter: Enter(widget); break;
        case QEvent::Leave: Leave(widget); break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
        case QEvent::Hide: Hide(); break;
        default: break;
    }
    return false;
}

void TBalloonHints::Enter(QWidget* control) {
    // A control without a hint of its own shows none, even over a parent that has one.
    QWidget* target = Short_Hint(control->toolTip()).isEmpty() ? nullptr : control;
    if (!enabled) return;
    if (target == nullptr) {
        // left_shown records when a shown balloon was left, so that a quick move onto another
        // control takes the short pause.
        if (shown != nullptr) left_shown.start();
        Hide();
        return;
    }
    // Re-entering the control already shown or waiting neither restarts the timer nor shows the
    // balloon again.
    if (target == shown || (wake.isActive() && target == pending)) return;
    // Moving on from a shown balloon takes the short pause, as long as the move is quick.
    const Hint_Settings& hints = Hints();
    // Example: a balloon left 300 ms ago, with pause_ms above 300, counts as moving on, so the
    // next balloon waits short_pause_ms instead of pause_ms.
    const bool moving_on = shown != nullptr ||
                           (left_shown.isValid() && left_shown.elapsed() < hints.pause_ms);
    if (shown != nullptr) QToolTip::hideText();
    shown = nullptr;
    pending = target;
    wake.start(moving_on ? hints.short_pause_ms : hints.pause_ms);
}

void TBalloonHints::Leave(QWidget* control) {
    if (control != pending && control != shown) return;
    if (shown != nullptr) left_shown.start();
    Hide();
}

void TBalloonHints::Hide() {
    wake.stop();
    pending = nullptr;
    if (shown != nullptr) QToolTip::hideText();
    shown = nullptr;
}

void TBalloonHints::Show_Now() {
    // The timer can still fire after hints were switched off or the target was cleared, so both
    // are checked again.
    if (!enabled || pending == nullptr) return;
    const Hint_Settings& hints = Hints();
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, hints.colour);
    // The colour is set on each show, so a changed Hints colour applies to the next balloon.
    QToolTip::setPalette(tips);
    shown = pending;
    pending = nullptr;
    QToolTip::showText(QCursor::pos(), Short_Hint(shown->toolTip()), shown, {}, hints.hide_pause_ms);
}

}  // namespace tallix
