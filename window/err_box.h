// The error box: a small borderless popup that shows one message until a key or a click.
#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;

namespace tallix {

class Exception;

// The font the error box uses; the program's start-up names "T11".
inline QString ErrBoxFontName;

class TErrBox : public QDialog {
    Q_OBJECT

public:
    explicit TErrBox(QWidget* parent = nullptr);

    // Shows text modally over the active window; returns when the box is closed.
    void Show_Text(const QString& text);

    // Shows the exception's message (cut to 255 characters); the silent abort shows nothing.
    void Display(const Exception& e);

    QFrame* xPanel;
    QLabel* xIcon;
    QLabel* Txt;

    // Any key, modifier keys alone included, and any mouse button close the box.
    void FormKeyDown(QKeyEvent* event);
    void FormMouseDown(QMouseEvent* event);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
};

}  // namespace tallix
