// Balloon hints of one window: the short hint of the control under the mouse, after a pause.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

namespace tallix {

// The short form of a hint: the text before "|" (all of it when there is no bar).
QString Short_Hint(const QString& hint);

// Shows the balloon hints of the widgets of one window with the timings of Hints(): the pause before
// the first balloon, the short pause when the mouse moves on from a shown balloon to the next control,
// and the hide pause. The toolkit's own tool tips of the window are replaced by these. While switched
// off, no balloon shows.
class TBalloonHints : public QObject {
    Q_OBJECT

public:
    explicit TBalloonHints(QWidget* window);
    ~TBalloonHints() override;

    void Set_Enabled(bool on);
    bool Enabled() const { return enabled; }

    // The control whose balloon is waiting to show, and the pause it waits; null and 0 when none.
    QWidget* Pending() const;
    int Pending_Pause() const;
    // The control whose balloon is shown, or null.
    QWidget* Shown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Enter(QWidget* control);
    void Leave(QWidget* control);
    void Hide();
    void Show_Now();

    QWidget* window;
    bool enabled = true;
    QTimer wake;
    QPointer<QWidget> pending;
    QPointer<QWidget> shown;
    QElapsedTimer left_shown;  // since the mouse left a control whose balloon was shown
};

// The balloon hints of window, made on first use.
TBalloonHints& Balloon_Hints(QWidget& window);

}  // namespace tallix
