// The conversion dialog. The unit table, the remembered pairs and the arithmetic are the core's;
// the dialog only lists and picks. The lists are filled on first use and then kept, so a cancelled
// dialog reopens as the user left it while only OK changes the remembered pairs.
#include "window/conv_panel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "window/engine_text.h"
#include "window/help_viewer.h"
#include "window/placement.h"

namespace tallix {

namespace {

constexpr int Font_Pixels = 11;
constexpr int Dropped_Rows = 12;
const char* const Tag = "Tag";

// "P08" bold: the font draws the backslash of "\Celsius" as a degree ring.
QFont Panel_Font() {
    QFont f(QStringLiteral("P08"));
    f.setPixelSize(Font_Pixels);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// Pick-only, yellow, 12 rows when dropped down (also in styles that would open a menu instead).
// A list with a style sheet of its own does not take its parent's font: it and its drop-down get it
// here.
QComboBox* Make_List(QWidget* parent, const QString& hint, QRect where) {
    auto* list = new QComboBox(parent);
    list->setEditable(false);
    list->setMaxVisibleItems(Dropped_Rows);
    list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; background-color: yellow; color: black; }"));
    list->setFont(Panel_Font());
    list->view()->setFont(Panel_Font());
    list->setToolTip(hint);
    list->setGeometry(where);
    return list;
}

QLabel* Make_Label(QWidget* parent, const QString& caption, QComboBox* buddy, QPoint where) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    label->move(where);
    label->adjustSize();
    return label;
}

QPushButton* Make_Button(QWidget* parent, const QString& caption, int tag, const QString& hint, QRect where) {
    auto* button = new QPushButton(caption, parent);
    button->setProperty(Tag, tag);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    button->setGeometry(where);
    return button;
}

}  // namespace

TConvPanel::TConvPanel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      xBevel(new QFrame(this)),
      xConvert(nullptr),
      xFrom(nullptr),
      xTo(nullptr),
      xcoConv(Make_List(xBevel, QStringLiteral("Kind of quantity to convert"), QRect(64, 8, 156, 21))),
      xcoFrom(Make_List(xBevel, QStringLiteral("Units to convert from"), QRect(64, 36, 156, 21))),
      xcoTo(Make_List(xBevel, QStringLiteral("Units to convert to"), QRect(64, 64, 156, 21))),
      xOK(Make_Button(this, QStringLiteral("&OK"), 1, QStringLiteral("Do the conversion and exit"), QRect(40, 108, 75, 25))),
      xCancel(Make_Button(this, QStringLiteral("&Cancel"), 0, QStringLiteral("Don't do the conversion and exit"),
                          QRect(128, 108, 75, 25))) {
    setObjectName(QStringLiteral("ConvPanel"));
    setWindowTitle(QStringLiteral(" Convert Last Result"));
    // A help viewer opened from here stays usable while the dialog is open.
    setWindowModality(Qt::WindowModal);
    setFont(Panel_Font());
    setFixedSize(244, 142);

    xBevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    xBevel->setGeometry(8, 8, 228, 93);
    xConvert = Make_Label(xBevel, QStringLiteral("Co&nvert"), xcoConv, QPoint(8, 12));
    xFrom = Make_Label(xBevel, QStringLiteral("&From"), xcoFrom, QPoint(8, 40));
    xTo = Make_Label(xBevel, QStringLiteral("&To"), xcoTo, QPoint(8, 68));

    setTabOrder(xcoConv, xcoFrom);
    setTabOrder(xcoFrom, xcoTo);
    setTabOrder(xcoTo, xOK);
    setTabOrder(xOK, xCancel);
    for (QWidget* w : {static_cast<QWidget*>(xcoConv), static_cast<QWidget*>(xcoFrom), static_cast<QWidget*>(xcoTo),
                       static_cast<QWidget*>(xOK), static_cast<QWidget*>(xCancel)})
        w->installEventFilter(this);

    connect(xcoConv, &QComboBox::currentIndexChanged, this, &TConvPanel::xcoConvChange);
    connect(xOK, &QPushButton::clicked, this, [this] { xOKClick(xOK); });
    connect(xCancel, &QPushButton::clicked, this, [this] { xOKClick(xCancel); });
}

void TConvPanel::Fill_Categories() {
    const QSignalBlocker quiet(xcoConv);
    xcoConv->clear();
    for (int c = 1; c <= Unit_Category_Count; ++c) xcoConv->addItem(Display_Text(Unit_Category_Name(c)));
}

void TConvPanel::Fill_Units(int category) {
    const QSignalBlocker quiet_from(xcoFrom);
    const QSignalBlocker quiet_to(xcoTo);
    xcoFrom->clear();
    xcoTo->clear();
    for (int u = 1; u <= Unit_Count(category); ++u) {
        const QString name = Display_Text(Unit_Name(category, u));
        xcoFrom->addItem(name);
        xcoTo->addItem(name);
    }
    xcoFrom->setCurrentIndex(selection_.From(category) - 1);
    xcoTo->setCurrentIndex(selection_.To(category) - 1);
}

bool TConvPanel::Convert(Real& value) {
    CenterOnActiveForm(this);
    if (!lists_filled_) {
        Fill_Categories();
        {
            const QSignalBlocker quiet(xcoConv);
            xcoConv->setCurrentIndex(0);
        }
        Fill_Units(1);
        lists_filled_ = true;
    }
    confirmed_ = false;
    exec();
    if (!confirmed_) return false;
    const int category = xcoConv->currentIndex() + 1;
    const int from = xcoFrom->currentIndex() + 1;
    const int to = xcoTo->currentIndex() + 1;
    selection_.Confirm(category, from, to);
    value = Convert_Units(value, category, from, to);
    return true;
}

void TConvPanel::FormActivate() { xcoConv->setFocus(); }

void TConvPanel::xcoConvChange(int row) {
    if (row >= 0) Fill_Units(row + 1);
}

void TConvPanel::xOKClick(QObject* sender) {
    confirmed_ = sender != nullptr && sender->property(Tag).toInt() == 1;
    done(confirmed_ ? Accepted : Rejected);
}

bool TConvPanel::Any_List_Dropped() const {
    for (const QComboBox* list : {xcoConv, xcoFrom, xcoTo})
        if (list->view()->isVisible()) return true;
    return false;
}

bool TConvPanel::FormKeyDown(QKeyEvent* event) {
    const int key = event->key();
    const bool ours = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_F1;
    if (!ours || Any_List_Dropped()) return false;
    if (key == Qt::Key_F1)
        Show_Help(QStringLiteral("Unit_Conversion"));
    else
        xOKClick(key == Qt::Key_Escape ? xCancel : xOK);
    event->accept();
    return true;
}

bool TConvPanel::eventFilter(QObject* watched, QEvent* event) {
    // The dialog sees each key before the control with the focus does.
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

void TConvPanel::keyPressEvent(QKeyEvent* event) {
    if (FormKeyDown(event)) return;
    // The dialog's own Enter and Escape handling would bypass the checks above.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TConvPanel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

}  // namespace tallix
