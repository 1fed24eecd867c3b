// TDragBar: the panel behind the calculator's controls that moves the borderless window.
//
// A left drag on the bar moves the top-level window by exactly the pointer's movement; releasing
// the right button over it asks for the main menu at the pointer. Presses that a control on the bar
// takes (the expression line, a button) never reach it, so they start no drag.
//
// How the calculator wires it: TCalPanel makes xBevel a TDragBar in place of its placeholder frame,
// filling the client area behind the other controls, and opens its main menu from the request:
//     xBevel = new TDragBar(this);            // raised bevel 2 px, cursor "CURSOR_1", the hint
//     xBevel->setGeometry(0, 0, 492, 63);
//     connect(xBevel, &TDragBar::menuRequested, this, [this](QPoint at) { MainPopUp->popup(at); });
// (the window handles a right release over itself, outside the bar, the same way).
#pragma once

#include <QFrame>
#include <QPoint>

namespace tallix {

class TDragBar : public QFrame {
    Q_OBJECT

public:
    explicit TDragBar(QWidget* parent = nullptr);

signals:
    // The right button was released over the bar; `at` is the pointer in screen coordinates.
    void menuRequested(QPoint at);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
    QPoint anchor_;   // the pointer on the screen where the drag began
    QPoint origin_;   // the window's position then
    QPoint pointer_;  // the pointer at the last step
};

}  // namespace tallix
