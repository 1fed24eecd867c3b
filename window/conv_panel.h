// The unit conversion dialog: picks a kind of quantity and two units for the last result.
#pragma once

#include <QDialog>

#include "engine/real.h"
#include "numbers/units.h"

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace tallix {

class TConvPanel : public QDialog {
    Q_OBJECT

public:
    explicit TConvPanel(QWidget* parent = nullptr);

    // Shows the dialog modally; on OK converts value in place and gives true, on Cancel gives false
    // and leaves value alone.
    bool Convert(Real& value);

    QFrame* xBevel;
    QLabel* xConvert;
    QLabel* xFrom;
    QLabel* xTo;
    QComboBox* xcoConv;
    QComboBox* xcoFrom;
    QComboBox* xcoTo;
    QPushButton* xOK;
    QPushButton* xCancel;

    // Enter acts as OK, Escape as Cancel, F1 opens help; all three are ignored while a list is
    // dropped down. Gives true when the key was used.
    bool FormKeyDown(QKeyEvent* event);
    void xcoConvChange(int row);
    void xOKClick(QObject* sender);

    // True while one of the three lists shows its drop-down.
    bool Any_List_Dropped() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void Fill_Categories();
    void Fill_Units(int category);

    Conversion_Selection selection_;
    bool lists_filled_ = false;
    bool confirmed_ = false;
};

}  // namespace tallix
