// tallix: the calculator window.
#include <QApplication>

#include "window/cal_panel.h"
#include "window/err_box.h"
#include "window/support_layer.h"

int main(int argc, char** argv) {
    tallix::StartLayer();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallix"));
    QApplication::setApplicationVersion(QStringLiteral("1.23"));
    tallix::ErrBoxFontName = QStringLiteral("T11");
    tallix::StartUpDuties();

    tallix::TCalPanel panel;
    panel.Start_Session();
    panel.show();
    return QApplication::exec();
}
