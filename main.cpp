// tallix: the calculator window.
#include <QApplication>

#include "window/cal_panel.h"
#include "window/err_box.h"
#include "window/session.h"
#include "window/support_layer.h"

int main(int argc, char** argv) {
    tallix::StartLayer();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallix"));
    QApplication::setApplicationVersion(QStringLiteral("1.23"));
    tallix::ErrBoxFontName = QStringLiteral("T11");
    tallix::StartUpDuties();

    // Closing the calculator ends the program, even with the help viewer still open.
    QApplication::setQuitOnLastWindowClosed(false);
    tallix::TCalPanel panel;
    QObject::connect(&panel, &tallix::TCalPanel::Closed, &app, &QCoreApplication::quit);
    tallix::CloseOnSessionEnd(panel);
    panel.Start_Session();
    panel.show();
    return QApplication::exec();
}
