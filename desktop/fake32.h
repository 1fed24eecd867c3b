// TxFake32: the never-shown holder of the calculator's tray icon, and the way back from the tray.
//
// How the calculator wires it (the window owns `TxFake32* xFake32`, made after TErrBox):
//     xFake32 = new TxFake32(this);                 // xTray: inactive, tip "Tallix", the program's icon
//   at the end of LoadSession and in "&Use Tray":
//     xFake32->xTray->SetActive(UseTray != 0);
//   in xAppliMinimize (connected to TApplicata::OnMinimize):
//     if (xFake32->Taskbar_Window_May_Hide(UseTray != 0)) hide();
//   A left or right click on the icon (xTrayClick) shows, restores, raises and focuses the window.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>

#include "desktop/tray_icon.h"

class QWidget;

namespace tallix {

// The program's icon, from the compiled-in images.
QIcon Program_Icon();

class TxFake32 : public QObject {
    Q_OBJECT

public:
    // `main_window`: the window a click on the icon brings back.
    explicit TxFake32(QWidget* main_window);

    // Hiding the task-bar window on minimise leaves a way back only while the icon is in a
    // notification area: without one the window stays in the task bar.
    bool Taskbar_Window_May_Hide(bool use_tray) const;

    void xTrayClick();

    TRxTrayIcon* xTray;

private:
    QPointer<QWidget> main_window_;
};

}  // namespace tallix
