// The about box. Its OK button lies outside the visible area: it is there for Enter and Esc.
#include "window/about_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "window/placement.h"
#include "window/program_dir.h"
#include "window/resource_image.h"

namespace tallix {

namespace {

constexpr qsizetype Caption_Length = 32;
constexpr int Font_Pixels = 11;
const QColor Maroon(128, 0, 0);

}  // namespace

QString About_Caption(const QString& title, const QString& version) {
    // The title is cut first so that "/32 " follows even a long title, and then the whole line is
    // cut. "Tallix" with "2.1" gives "Tallix/32 2.1". A 30-character title gives itself plus "/3",
    // losing the version.
    return (title.left(Caption_Length) + QStringLiteral("/32 ") + version).left(Caption_Length);
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      xPanel(new QFrame(this)),
      xPicture(new QLabel(xPanel)),
      xVersion(new QLabel(xPanel)),
      xOK(new QPushButton(this)) {
    setObjectName(QStringLiteral("AboutBox"));
    // The dialog is 63 pixels high, so xOK, placed at y 256, lies outside it and is never seen.
    setFixedSize(220, 63);

    xPanel->setGeometry(0, 0, 220, 63);
    xPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    xPanel->setLineWidth(1);
    xPanel->setAutoFillBackground(true);

    Load_Resources();
    xPicture->setGeometry(6, 1, 40, 60);
    xPicture->setPixmap(Resource_Png(QStringLiteral(":/pictures/about.png")));
    // A press on the picture, as on the version line, closes the box through eventFilter.
    xPicture->installEventFilter(this);

    xVersion->setGeometry(48, 5, 168, 13);
    xVersion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont f(QStringLiteral("P08"));
    f.setPixelSize(Font_Pixels);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    xVersion->setFont(f);
    QPalette pal = xVersion->palette();
    pal.setColor(QPalette::WindowText, Maroon);
    xVersion->setPalette(pal);
    xVersion->installEventFilter(this);

    xOK->setGeometry(184, 256, 21, 14);
    // As the default button, the unseen xOK still answers Enter.
    xOK->setDefault(true);
    connect(xOK, &QPushButton::clicked, this, &TAboutBox::accept);
    FormCreate();
}

void TAboutBox::FormCreate() {
    xVersion->setText(About_Caption(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationVersion()));
}

void TAboutBox::Show() {
    CenterOnActiveForm(this);
    exec();
}

void TAboutBox::xTallixClick() { accept(); }

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && (watched == xVersion || watched == xPicture)) {
        xTallixClick();
        // Returning true consumes the press, so the label does nothing more with it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    // Esc closes with the same result as Enter: the one button is both default and cancel.
    if (event->key() == Qt::Key_Escape) {
        // Clicking xOK sends Esc through the same accept as Enter.
        xOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tallix
