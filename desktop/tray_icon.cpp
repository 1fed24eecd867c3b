// The notification-area icon: showing it, its tip, and the mouse messages on it.
#include "desktop/tray_icon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

#include <exception>

namespace tallix {

TRxTrayIcon::TRxTrayIcon(QObject* owner)
    : QObject(owner), platform_(new QSystemTrayIcon(this)), probe_(&QSystemTrayIcon::isSystemTrayAvailable) {
    connect(platform_, &QSystemTrayIcon::activated, this, &TRxTrayIcon::Activated);
}

TRxTrayIcon::~TRxTrayIcon() { Hide(); }

void TRxTrayIcon::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active) Show();
    else Hide();
}

void TRxTrayIcon::SetHint(const QString& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    Update();
}

void TRxTrayIcon::SetIcon(const QIcon& icon) {
    icon_ = icon;
    Update();
}

void TRxTrayIcon::SetPopupMenu(QMenu* menu) { popup_menu_ = menu; }

// The platform's own visibility says nothing where there is no notification area, so the probe
// is asked each time: a panel may come or go while the program runs.
bool TRxTrayIcon::Added() const { return shown_ && probe_(); }

QString TRxTrayIcon::Tip() const { return platform_->toolTip(); }

void TRxTrayIcon::Fill() {
    platform_->setIcon(icon_);
    platform_->setToolTip(hint_.section(u'|', 0, 0).left(Max_Tip));
}

// Always removes a shown icon first, so there is never more than one. Put up even while the
// desktop has no notification area: it docks when one appears.
void TRxTrayIcon::Show() {
    Hide();
    if (icon_.isNull()) return;
    pressed_ = {};
    Fill();
    platform_->show();
    shown_ = true;
}

void TRxTrayIcon::Hide() {
    platform_->hide();
    shown_ = false;
    pressed_ = {};
}

void TRxTrayIcon::Update() {
    if (shown_) {
        if (icon_.isNull()) Hide();
        else Fill();
    } else if (active_) {
        Show();
    }
}

void TRxTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
    const QPoint at = QCursor::pos();
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    // A double click comes after the click of its first press, as the desktop reports it.
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        Mouse(Tray_Mouse::Left_Down, at, keys);
        Mouse(Tray_Mouse::Left_Up, at, keys);
        break;
    case QSystemTrayIcon::DoubleClick:
        Mouse(Tray_Mouse::Left_Double, at, keys);
        Mouse(Tray_Mouse::Left_Up, at, keys);
        break;
    case QSystemTrayIcon::Context:
        Mouse(Tray_Mouse::Right_Down, at, keys);
        Mouse(Tray_Mouse::Right_Up, at, keys);
        break;
    case QSystemTrayIcon::MiddleClick:
        Mouse(Tray_Mouse::Middle_Down, at, keys);
        Mouse(Tray_Mouse::Middle_Up, at, keys);
        break;
    case QSystemTrayIcon::Unknown:
        break;
    }
}

void TRxTrayIcon::Mouse(Tray_Mouse message, QPoint at, Qt::KeyboardModifiers keys) {
    const auto with = [keys](Qt::MouseButton button) { return Tray_Shift{keys, button, false}; };
    const Tray_Shift double_click{keys, {}, true};
    // A fault in a handler ends that handler, not the program.
    try {
        switch (message) {
        case Tray_Mouse::Move:
            emit OnMouseMove(Tray_Shift{keys, {}, false}, at);
            break;
        case Tray_Mouse::Left_Down:
            emit OnMouseDown(Qt::LeftButton, with(Qt::LeftButton), at);
            pressed_ |= Qt::LeftButton;
            break;
        case Tray_Mouse::Left_Up:
            if (pressed_ & Qt::LeftButton) {
                pressed_ &= ~Qt::MouseButtons(Qt::LeftButton);
                Click(Qt::LeftButton, with(Qt::LeftButton), at);
            }
            emit OnMouseUp(Qt::LeftButton, with(Qt::LeftButton), at);
            break;
        case Tray_Mouse::Left_Double:
            Double_Click();
            emit OnMouseDown(Qt::LeftButton, double_click, at);
            break;
        case Tray_Mouse::Right_Down:
            emit OnMouseDown(Qt::RightButton, with(Qt::RightButton), at);
            pressed_ |= Qt::RightButton;
            break;
        case Tray_Mouse::Right_Up:
            if (pressed_ & Qt::RightButton) {
                pressed_ &= ~Qt::MouseButtons(Qt::RightButton);
                Click(Qt::RightButton, with(Qt::RightButton), at);
            }
            emit OnMouseUp(Qt::RightButton, with(Qt::RightButton), at);
            break;
        case Tray_Mouse::Right_Double:
            emit OnMouseDown(Qt::RightButton, double_click, at);
            break;
        case Tray_Mouse::Middle_Down:
            emit OnMouseDown(Qt::MiddleButton, with(Qt::MiddleButton), at);
            break;
        case Tray_Mouse::Middle_Up:
            emit OnMouseUp(Qt::MiddleButton, with(Qt::MiddleButton), at);
            break;
        case Tray_Mouse::Middle_Double:
            emit OnMouseDown(Qt::MiddleButton, double_click, at);
            break;
        }
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

// A right click opens the popup menu when there is one; otherwise, and for the other buttons,
// OnClick is raised.
void TRxTrayIcon::Click(Qt::MouseButton button, Tray_Shift shift, QPoint at) {
    if (button == Qt::RightButton && active_ && popup_menu_ != nullptr) {
        popup_menu_->popup(at);
        return;
    }
    emit OnClick(button, shift, at);
}

void TRxTrayIcon::Double_Click() {
    if (!active_ || popup_menu_ == nullptr || popup_menu_->actions().isEmpty()) return;
    QAction* item = popup_menu_->defaultAction();
    if (item != nullptr && item->isEnabled()) item->trigger();
    else emit OnDblClick();
}

}  // namespace tallix
