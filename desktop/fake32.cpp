// The tray icon's holder and the way back from the tray.
#include "desktop/fake32.h"

#include <QGuiApplication>
#include <QWidget>

#include "desktop/bring_to_front.h"
#include "window/program_dir.h"
#include "window/resource_image.h"

namespace tallix {

QIcon Program_Icon() {
    Load_Resources();
    QIcon icon;
    // One pixmap per size, eight in all, so each place that draws the icon can take the nearest
    // size.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(Resource_Png(QStringLiteral(":/icons/tallix_%1.png").arg(size)));
    return icon;
}

TxFake32::TxFake32(QWidget* main_window)
    : QObject(main_window), xTray(new TRxTrayIcon(this)), main_window_(main_window) {
    setObjectName(QStringLiteral("xFake32"));
    xTray->setObjectName(QStringLiteral("xTray"));
    xTray->SetActive(false);
    xTray->SetHint(QStringLiteral("Tallix"));
    const QIcon application = QGuiApplication::windowIcon();
    // The application's own window icon wins; the compiled-in images are only the fallback.
    xTray->SetIcon(application.isNull() ? Program_Icon() : application);
    connect(xTray, &TRxTrayIcon::OnClick, this, &TxFake32::xTrayClick);
}

// Added is asked only when the tray is wanted.
bool TxFake32::Taskbar_Window_May_Hide(bool use_tray) const { return use_tray && xTray->Added(); }

// main_window_ is a QPointer: once the window is gone, a click passes null and Bring_To_Front does
// nothing.
void TxFake32::xTrayClick() { Bring_To_Front(main_window_); }

}  // namespace tallix
