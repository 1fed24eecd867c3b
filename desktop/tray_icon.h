// TRxTrayIcon: one icon in the desktop's notification area, with its hint and mouse events.
//
// Qt reports activity on the icon as whole clicks (QSystemTrayIcon::activated); Activated turns
// each into the button messages it stands for, and Mouse raises the events for one message: a
// click needs a press on the icon before the release, a right click opens PopupMenu when there is
// one, a double click triggers the menu's enabled default entry. The calculator's icon lives on
// TxFake32 (fake32.h).
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

namespace tallix {

// One mouse message on the icon.
enum class Tray_Mouse { Move, Left_Down, Left_Up, Left_Double, Right_Down, Right_Up, Right_Double,
                        Middle_Down, Middle_Up, Middle_Double };

// The shift state an event carries: the keys held, and the message's button or its double-click mark.
struct Tray_Shift {
    Qt::KeyboardModifiers keys;
    Qt::MouseButtons buttons;
    bool double_click = false;
};

class TRxTrayIcon : public QObject {
    Q_OBJECT

public:
    // Longest tip the notification area takes.
    static constexpr qsizetype Max_Tip = 63;

    explicit TRxTrayIcon(QObject* owner = nullptr);
    ~TRxTrayIcon() override;

    // The icon is shown while Active (and an icon is set); default true.
    bool Active() const { return active_; }
    void SetActive(bool active);
    // The tip is the text before the first "|", cut to Max_Tip characters.
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& hint);
    const QIcon& Icon() const { return icon_; }
    void SetIcon(const QIcon& icon);
    // Not owned; empty again once the menu is destroyed.
    QMenu* PopupMenu() const { return popup_menu_; }
    void SetPopupMenu(QMenu* menu);

    // Whether the icon is in a notification area now: false while the desktop has none.
    bool Added() const;
    // The tip the notification area shows.
    QString Tip() const;

    // Qt's report of a click on the icon, as the button messages behind it.
    void Activated(QSystemTrayIcon::ActivationReason reason);
    // One mouse message at the pointer's screen position.
    void Mouse(Tray_Mouse message, QPoint at, Qt::KeyboardModifiers keys);

    // Asks whether the desktop has a notification area; tests put their own answer here.
    using Tray_Probe = bool (*)();
    void SetTrayProbe(Tray_Probe probe) { probe_ = probe; }

signals:
    void OnClick(Qt::MouseButton button, tallix::Tray_Shift shift, QPoint at);
    void OnDblClick();
    void OnMouseMove(tallix::Tray_Shift shift, QPoint at);
    void OnMouseDown(Qt::MouseButton button, tallix::Tray_Shift shift, QPoint at);
    void OnMouseUp(Qt::MouseButton button, tallix::Tray_Shift shift, QPoint at);

private:
    void Show();
    void Hide();
    void Update();
    void Fill();
    void Click(Qt::MouseButton button, Tray_Shift shift, QPoint at);
    void Double_Click();

    QSystemTrayIcon* platform_;
    Tray_Probe probe_;
    bool active_ = true;
    bool shown_ = false;  // put up, which is in the notification area when there is one
    Qt::MouseButtons pressed_;
    QString hint_;
    QIcon icon_;
    QPointer<QMenu> popup_menu_;
};

}  // namespace tallix
