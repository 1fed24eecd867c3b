// A calculator window on the screen for menu and key tests, with its session kept in a temporary
// directory, and helpers for the popup menus it opens.
#pragma once

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "window/cal_panel.h"
#include "window/line_edit.h"
#include "window/support_layer.h"

namespace panel_fixture {

// Starts the support layer once, beside the built program, with the session in a private directory.
inline void Start_Process(QTemporaryDir& session_dir) {
    tallix::StartLayer(QStringLiteral(TALLIX_RUNTIME_DIR "/tallix"));
    tallix::StartUpDuties();
    qputenv("TALLIX_SESSION_DIR", session_dir.path().toLocal8Bit());
}

// A fresh window at a known place, shown and focused on its line.
inline std::unique_ptr<tallix::TCalPanel> Open_Panel() {
    auto panel = std::make_unique<tallix::TCalPanel>();
    panel->move(120, 150);
    panel->show();
    panel->activateWindow();
    if (!QTest::qWaitForWindowExposed(panel.get())) return nullptr;
    panel->xLine->setFocus();
    return panel;
}

// Closes a modal window that a test left open by mistake, so that the test ends and fails instead
// of waiting for ever.
class Modal_Watchdog {
public:
    explicit Modal_Watchdog(int limit_ms = 4000) {
        timer.setInterval(limit_ms);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                fired = true;
                w->close();
            }
        });
        timer.start();
    }
    bool Fired() const { return fired; }

private:
    QTimer timer;
    bool fired = false;
};

// The open popup menu, or null.
inline QWidget* Popup() { return QApplication::activePopupWidget(); }

// Closes every open popup.
inline void Close_Popups() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// A key typed while a popup is open: it goes to the popup's focused widget, as the keyboard sends it.
inline void Popup_Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* popup = Popup();
    QVERIFY(popup != nullptr);
    QWidget* target = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    QTest::keyClick(target, key, modifiers);
}

inline void Popup_Char(char c) {
    QWidget* popup = Popup();
    QVERIFY(popup != nullptr);
    QWidget* target = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    QTest::keyClick(target, c);
}

}  // namespace panel_fixture
