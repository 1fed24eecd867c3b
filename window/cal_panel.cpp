// The calculator window: its controls, start-up, the one-shot timer and the operations on the line.
#include "window/cal_panel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

#include "engine/char_map.h"
#include "engine/enter.h"
#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "engine/messages.h"
#include "engine/remembered_format.h"
#include "engine/result_text.h"
#include "engine/start_up.h"
#include "window/about_box.h"
#include "window/conv_panel.h"
#include "window/engine_text.h"
#include "window/err_box.h"
#include "window/fonts.h"
#include "window/line_edit.h"
#include "window/menus.h"
#include "window/placement.h"
#include "window/sounds.h"
#include "window/support_layer.h"

namespace tallix {

namespace {

constexpr int Client_Width = 492;
constexpr int Client_Height = 63;
constexpr int Max_Line_Length = 120;
constexpr std::size_t Max_Buffer = 127;   // LastLine and ErasedLine
constexpr int Form_Timer_Ms = 3000;       // until the first show
constexpr int Startup_Timer_Ms = 2000;    // from the first show to the end of start-up
constexpr int Flash_Timer_Ms = 500;       // one result flash

const QColor Yellow(255, 255, 0);
const QColor Lime(0, 255, 0);
const QColor Fuchsia(255, 0, 255);
const QColor Navy(0, 0, 128);

// A flat button of the button row: where it stands, its caption and its balloon hint.
struct Button_Row {
    QToolButton* TCalPanel::*member;
    const char* caption;
    const char* hint;
    int left, top, width, height;
};

constexpr Button_Row Buttons[] = {
    {&TCalPanel::xMenu,     "?",     "Menu (or press the F10 key)", 0,   0,  14, 22},
    {&TCalPanel::xConvert,  "Co&nv", "Unit Conversion",             16,  0,  35, 22},
    {&TCalPanel::xFormat,   "For&m", "Result Reformatting",         53,  0,  35, 22},
    {&TCalPanel::xFun,      "&F",    "Functions",                   353, 0,  16, 22},
    {&TCalPanel::xVar,      "&V",    "Variables",                   371, 0,  16, 22},
    {&TCalPanel::xRadians,  "Ra&d",  "Radian / Degree Mode",        389, 0,  31, 22},
    {&TCalPanel::xPrevLine, "\u25B2", "Previous Line",              451, 0,  13, 11},
    {&TCalPanel::xNextLine, "\u25BC", "Next Line",                  451, 11, 13, 11},
    {&TCalPanel::xEqu,      "=",     "Evaluate and Store",          466, 0,  16, 22},
};

QFont Pixel_Font(const char* family, int pixels, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// The hint as a balloon shows it: a hint ending in "|" has an empty long form and shows the part
// before the bar only.
QString Balloon(const char* hint) {
    QString text = QString::fromUtf8(hint);
    if (const qsizetype bar = text.indexOf(u'|'); bar >= 0) text.truncate(bar);
    return text;
}

void Set_Colours(QWidget* w, const QColor& background, const QColor& text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

[[maybe_unused]] void Set_Text_Colour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

QCursor Resource_Cursor(const char* path, int hot_x, int hot_y) {
    const QPixmap image(QString::fromLatin1(path));
    if (image.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(image, hot_x, hot_y);
}

[[maybe_unused]] std::string Cut(std::string text, std::size_t limit) {
    if (text.size() > limit) text.resize(limit);
    return text;
}

}  // namespace

TCalPanel::TCalPanel(QWidget* parent) : QWidget(parent) {
    Create_Controls();
    FormCreate();
    Connect_Controls();
}

TCalPanel::~TCalPanel() = default;

void TCalPanel::Create_Controls() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral(" Tallix"));
    setFixedSize(Client_Width, Client_Height);
    setFont(Pixel_Font("P08", 11, true));
    Set_Colours(this, QApplication::palette().color(QPalette::Dark), QApplication::palette().color(QPalette::WindowText));

    xBevel = new QFrame(this);
    xBevel->setObjectName(QStringLiteral("xBevel"));
    xBevel->setGeometry(0, 0, Client_Width, Client_Height);
    xBevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    xBevel->setLineWidth(2);
    xBevel->setToolTip(QStringLiteral("Right-click here for menu,\nleft-drag to move the window"));

    xIconizer = new QFrame(xBevel);
    xIconizer->setObjectName(QStringLiteral("xIconizer"));
    xIconizer->setGeometry(2, 2, 8, 8);
    xIconizer->setFrameStyle(QFrame::NoFrame);
    xIconizer->setToolTip(QStringLiteral("Click Here to Minimize"));

    xMask = new QFrame(this);
    xMask->setObjectName(QStringLiteral("xMask"));
    xMask->setGeometry(5, 5, 482, 53);
    xMask->setFrameStyle(QFrame::Box | QFrame::Plain);
    xMask->setLineWidth(1);

    xUnderLine = new QFrame(xMask);
    xUnderLine->setObjectName(QStringLiteral("xUnderLine"));
    xUnderLine->setGeometry(0, 0, 482, 28);
    xUnderLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    xUnderLine->setLineWidth(3);
    Set_Colours(xUnderLine, Qt::black, Yellow);

    xLine = new TLineEdit(xUnderLine);
    xLine->setObjectName(QStringLiteral("xLine"));
    xLine->setGeometry(4, 3, 472, 20);
    xLine->setFrame(false);
    xLine->setMaxLength(Max_Line_Length);
    xLine->setFont(Pixel_Font("T11", 16, false));
    Set_Colours(xLine, Qt::black, Yellow);
    {
        // The selection stays visible when the line loses the focus.
        QPalette p = xLine->palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
        xLine->setPalette(p);
    }
    xLine->setToolTip(Balloon("Enter Your Expression Here|"));

    xButtonRow = new QFrame(xMask);
    xButtonRow->setObjectName(QStringLiteral("xButtonRow"));
    xButtonRow->setGeometry(0, 31, 482, 22);
    xButtonRow->setFrameStyle(QFrame::NoFrame);

    for (const Button_Row& row : Buttons) {
        auto* button = new QToolButton(xButtonRow);
        button->setObjectName(QString::fromLatin1(row.caption));
        button->setAutoRaise(true);
        button->setText(QString::fromUtf8(row.caption));
        button->setToolTip(QString::fromUtf8(row.hint));
        button->setGeometry(row.left, row.top, row.width, row.height);
        button->setFocusPolicy(Qt::NoFocus);
        this->*row.member = button;
    }
    xMenu->setObjectName(QStringLiteral("xMenu"));
    xConvert->setObjectName(QStringLiteral("xConvert"));
    xFormat->setObjectName(QStringLiteral("xFormat"));
    xFun->setObjectName(QStringLiteral("xFun"));
    xVar->setObjectName(QStringLiteral("xVar"));
    xRadians->setObjectName(QStringLiteral("xRadians"));
    xPrevLine->setObjectName(QStringLiteral("xPrevLine"));
    xNextLine->setObjectName(QStringLiteral("xNextLine"));
    xEqu->setObjectName(QStringLiteral("xEqu"));

    xResult = new QLabel(xButtonRow);
    xResult->setObjectName(QStringLiteral("xResult"));
    xResult->setGeometry(90, 0, 261, 22);
    xResult->setAlignment(Qt::AlignCenter);
    xResult->setFont(Pixel_Font("T11", 16, false));
    xResult->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    xResult->setLineWidth(2);
    Set_Colours(xResult, Qt::black, Lime);
    xResult->setToolTip(Balloon("Last Result|"));

    xHint = new QLabel(QStringLiteral("Press F1 for help, F10 for menu"), xButtonRow);
    xHint->setObjectName(QStringLiteral("xHint"));
    xHint->setGeometry(94, 3, 253, 15);
    xHint->setAlignment(Qt::AlignCenter);
    xHint->setFont(Pixel_Font("P08", 11, false));
    Set_Colours(xHint, Yellow, Navy);
    xHint->hide();

    xLineNum = new QLabel(xButtonRow);
    xLineNum->setObjectName(QStringLiteral("xLineNum"));
    xLineNum->setGeometry(422, 0, 29, 22);
    xLineNum->setAlignment(Qt::AlignCenter);
    xLineNum->setFont(Pixel_Font("T11", 16, false));
    xLineNum->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    xLineNum->setLineWidth(2);
    Set_Colours(xLineNum, Qt::black, Fuchsia);
    xLineNum->setToolTip(QStringLiteral("Go to Line"));

    xTim = new QTimer(this);
    xTim->setObjectName(QStringLiteral("xTim"));
    xTim->setSingleShot(true);
    xTim->setInterval(Form_Timer_Ms);

    setFocusProxy(xLine);
}

void TCalPanel::Connect_Controls() {
    connect(xTim, &QTimer::timeout, this, &TCalPanel::xTimTimer);
    connect(xMenu, &QToolButton::clicked, this, &TCalPanel::xMenuClick);
    connect(xConvert, &QToolButton::clicked, this, &TCalPanel::xConvertClick);
    connect(xFormat, &QToolButton::clicked, this, &TCalPanel::xFormatClick);
    connect(xFun, &QToolButton::clicked, this, &TCalPanel::xFunClick);
    connect(xVar, &QToolButton::clicked, this, &TCalPanel::xVarClick);
    connect(xRadians, &QToolButton::clicked, this, &TCalPanel::xRadiansClick);
    connect(xPrevLine, &QToolButton::clicked, this, &TCalPanel::xPrevLineClick);
    connect(xNextLine, &QToolButton::clicked, this, &TCalPanel::xNextLineClick);
    connect(xEqu, &QToolButton::clicked, this, &TCalPanel::xEquClick);
    xLine->installEventFilter(this);
    xResult->installEventFilter(this);
    xLineNum->installEventFilter(this);
    xIconizer->installEventFilter(this);
}

void TCalPanel::FormCreate() {
    Start_Engine(EnabledSymbols());
    store.Clear_All();
    // Cursor 2 moves the window, cursor 3 minimizes it.
    xBevel->setCursor(Resource_Cursor(":/cursors/cursor_1.png", 15, 15));
    xIconizer->setCursor(Resource_Cursor(":/cursors/cursor_2.png", 6, 11));
    // The application manager's hint look, applied when the main window is made.
    Hints().colour = QColor(255, 255, 128);
    Hints().pause_ms = 1200;
    xTim->start();
}

// Stubs until the window's operations are filled in.
void TCalPanel::Start_Session() {}
TErrBox& TCalPanel::ErrBox() {
    if (err_box_ == nullptr) err_box_ = new TErrBox(this);
    return *err_box_;
}
TConvPanel& TCalPanel::ConvPanel() {
    if (conv_panel_ == nullptr) conv_panel_ = new TConvPanel(this);
    return *conv_panel_;
}
TAboutBox& TCalPanel::AboutBox() {
    if (about_box_ == nullptr) about_box_ = new TAboutBox(this);
    return *about_box_;
}
void TCalPanel::PushLine() {}
void TCalPanel::PullLine() {}
void TCalPanel::GoToLine(int n) { (void)n; }
void TCalPanel::RefreshAll() {}
void TCalPanel::ShowAngleMode() {}
void TCalPanel::ShowResult(std::uint8_t kind, std::uint8_t digits) {
    (void)kind;
    (void)digits;
}
void TCalPanel::StoreValue(Symbol_Code code, bool with_sound, Real value) {
    (void)code;
    (void)with_sound;
    (void)value;
}
void TCalPanel::EvaluateLine(Symbol_Code target) { (void)target; }
void TCalPanel::FlashLine() {}
void TCalPanel::SelectWholeLine() {}
void TCalPanel::CaretToEnd() {}
void TCalPanel::EraseLine() {}
void TCalPanel::RestoreErasedLine() {}
void TCalPanel::RecallLastLine() {}
void TCalPanel::PrepareForOperator(bool is_operator) { (void)is_operator; }
void TCalPanel::InsertIntoLine(std::string_view snippet) { (void)snippet; }
void TCalPanel::ChooseVariable() {}
void TCalPanel::Show_Error(const Exception& e) { ErrBox().Display(e); }
void TCalPanel::Apply_Balloon_Hints() {}
void TCalPanel::Apply_Stay_On_Top(bool on_top) { (void)on_top; }
bool TCalPanel::Stays_On_Top() const { return (windowFlags() & Qt::WindowStaysOnTopHint) != 0; }
QString TCalPanel::Result_Caption() const { return xResult->text(); }
void TCalPanel::Type_Char(std::uint8_t key) { (void)key; }
void TCalPanel::Send_Char(std::uint8_t key) { (void)key; }
void TCalPanel::FormShow() {}
void TCalPanel::FormClose() {}
void TCalPanel::xTimTimer() {}
void TCalPanel::xLineExit() {}
void TCalPanel::xEquClick() {}
void TCalPanel::xResultClick() {}
void TCalPanel::xvoClick(const QString& caption) { (void)caption; }
void TCalPanel::xConvertClick() {}
void TCalPanel::xRadiansClick() {}
void TCalPanel::xPrevLineClick() {}
void TCalPanel::xNextLineClick() {}
void TCalPanel::xLineNumClick() {}
void TCalPanel::pLineNoClick(int position) { (void)position; }
void TCalPanel::mFunClick(const QString& caption) { (void)caption; }
void TCalPanel::mvClick(const QString& caption) { (void)caption; }
void TCalPanel::xClearAllClick() {}
void TCalPanel::xIconizerClick() {}
void TCalPanel::xAppliMinimize() {}
void TCalPanel::xBevelMouseDown(QMouseEvent* event) { (void)event; }
void TCalPanel::xExitClick() { close(); }
void TCalPanel::xAboutClick() {}
std::string TCalPanel::Line_Text() const { return xLine->Engine_Text(); }
bool TCalPanel::Line_Key(QKeyEvent* event) {
    (void)event;
    return false;
}
bool TCalPanel::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }
void TCalPanel::showEvent(QShowEvent* event) { QWidget::showEvent(event); }
void TCalPanel::closeEvent(QCloseEvent* event) { QWidget::closeEvent(event); }
void TCalPanel::mouseReleaseEvent(QMouseEvent* event) { QWidget::mouseReleaseEvent(event); }

}  // namespace tallix
