// The floor for the start-up bench: a bare Qt window of the calculator's shape and flags, one line
// field and nothing else.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setFixedSize(492, 63);
    auto* line = new QLineEdit(&window);
    line->setGeometry(9, 8, 472, 20);
    window.setFocusProxy(line);
    window.show();
    line->setFocus();
    return QApplication::exec();
}
