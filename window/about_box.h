// The about box: the program's name and version over a picture, closed by Enter, Esc or a click.
#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

namespace tallix {

// The version line: title (at most 32 characters) + "/32 " + version, cut to 32 characters.
QString About_Caption(const QString& title, const QString& version);

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Centred over the active window and shown modally.
    void Show();

    QFrame* xPanel;
    QLabel* xPicture;
    QLabel* xVersion;
    QPushButton* xOK;

    void xTallixClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
};

}  // namespace tallix
