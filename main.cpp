// tallix: the calculator window.
#include <QApplication>
#include <QStringList>
#include <cstring>

#include "desktop/applicata.h"
#include "window/cal_panel.h"
#include "window/err_box.h"
#include "window/session.h"
#include "window/support_layer.h"
#include "tallix_version.h"

namespace {

// On a Wayland desktop a client may neither place itself nor stay on top, and the window is dragged
// by placing it. Through XWayland it can, so it goes there unless the user chose a platform; without
// a reachable X server Qt falls back to Wayland.
void Prefer_X11(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0) return;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY")) return;
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

}  // namespace

int main(int argc, char** argv) {
    // A copy started while the calculator runs hands its parameters over and brings it forward
    // before it loads a font, reads the session or makes a window.
    QStringList params;
    for (int i = 1; i < argc; ++i) params << QString::fromLocal8Bit(argv[i]);
    if (tallix::HandOverToRunningInstance(params, tallix::Calculator_ID())) return 0;

    tallix::StartLayer();
    Prefer_X11(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallix"));
    QApplication::setApplicationVersion(QString::fromLatin1(tallix::Version_Text));
    // The Wayland app id, matched with the desktop entry of the same name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(tallix::App_Id));
    tallix::ErrBoxFontName = QStringLiteral("T11");
    tallix::StartUpDuties();

    // Closing the calculator ends the program, even with the help viewer still open.
    QApplication::setQuitOnLastWindowClosed(false);
    tallix::TCalPanel panel;
    // Only when the start lock could not be had in time can a surplus copy get this far.
    if (panel.Surplus_Copy) return 0;
    QObject::connect(&panel, &tallix::TCalPanel::Closed, &app, &QCoreApplication::quit);
    tallix::CloseOnSessionEnd(panel);
    panel.Start_Session();
    panel.show();
    return QApplication::exec();
}
