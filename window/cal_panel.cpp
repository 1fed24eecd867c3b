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
#include <algorithm>

#include "desktop/applicata.h"
#include "desktop/drag_bar.h"
#include "desktop/fake32.h"
#include "engine/char_map.h"
#include "engine/enter.h"
#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "engine/messages.h"
#include "engine/remembered_format.h"
#include "engine/result_text.h"
#include "engine/start_up.h"
#include "window/about_box.h"
#include "window/balloon_hints.h"
#include "window/conv_panel.h"
#include "window/engine_text.h"
#include "window/err_box.h"
#include "window/fonts.h"
#include "window/line_edit.h"
#include "window/menus.h"
#include "window/placement.h"
#include "window/resource_image.h"
#include "window/session.h"
#include "window/sounds.h"
#include "window/support_layer.h"

namespace tallix {

namespace {

// The window's fixed client size; every control's geometry below is laid out in pixels inside
// these 492 by 63 pixels.
constexpr int Client_Width = 492;
constexpr int Client_Height = 63;
// The longest text the edit line accepts, passed to setMaxLength.
constexpr int Max_Line_Length = 120;
constexpr std::size_t Max_Buffer = 127;   // LastLine and ErasedLine
constexpr int Form_Timer_Ms = 3000;       // until the first show
constexpr int Startup_Timer_Ms = 2000;    // from the first show to the end of start-up
constexpr int Flash_Timer_Ms = 500;       // one result flash

const QColor Yellow(255, 255, 0);
const QColor Lime(0, 255, 0);
const QColor Fuchsia(255, 0, 255);
const QColor Navy(0, 0, 128);

// A flat button of the button row: its name, where it stands, its caption and its balloon hint.
struct Button_Row {
    // A pointer to the TCalPanel field that receives the button, so the loop in Create_Controls
    // can fill each named member from this table.
    QToolButton* TCalPanel::*member;
    const char* name;
    const char* caption;
    const char* hint;
    int left, top, width, height;
};

// xPrevLine and xNextLine share left 451 and stack at top 0 and 11, each 11 high, so together they
// fill the row's 22 pixels.
constexpr Button_Row Buttons[] = {
    {&TCalPanel::xMenu,     "xMenu",     "?",      "Menu (or press the F10 key)", 0,   0,  14, 22},
    {&TCalPanel::xConvert,  "xConvert",  "Co&nv",  "Unit Conversion",             16,  0,  35, 22},
    {&TCalPanel::xFormat,   "xFormat",   "For&m",  "Result Reformatting",         53,  0,  35, 22},
    {&TCalPanel::xFun,      "xFun",      "&F",     "Functions",                   353, 0,  16, 22},
    {&TCalPanel::xVar,      "xVar",      "&V",     "Variables",                   371, 0,  16, 22},
    {&TCalPanel::xRadians,  "xRadians",  "Ra&d",   "Radian / Degree Mode",        389, 0,  31, 22},
    {&TCalPanel::xPrevLine, "xPrevLine", "\u25B2", "Previous Line",               451, 0,  13, 11},
    {&TCalPanel::xNextLine, "xNextLine", "\u25BC", "Next Line",                   451, 11, 13, 11},
    {&TCalPanel::xEqu,      "xEqu",      "=",      "Evaluate and Store",          466, 0,  16, 22},
};

// Builds a font sized in pixels rather than points, without antialiasing and with full hinting, so
// the small bitmap-style families keep their exact pixel height.
QFont Pixel_Font(const char* family, int pixels, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Both the Window and Base roles are set so that frames, labels and the edit line all take the
// colour; autoFillBackground is needed for a plain widget to paint its Window colour at all.
void Set_Colours(QWidget* w, const QColor& background, const QColor& text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Changes one role only, keeping the background; the result flash uses it to swap text colours and
// back.
void Set_Text_Colour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

// When the image resource is missing or fails to load, the control falls back to the ordinary
// arrow cursor.
QCursor Resource_Cursor(const char* path, int hot_x, int hot_y) {
    const QPixmap image = Resource_Png(QString::fromLatin1(path));
    if (image.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(image, hot_x, hot_y);
}

// Truncates by bytes; the line buffers hold engine text, so the limit counts engine characters.
std::string Cut(std::string text, std::size_t limit) {
    if (text.size() > limit) text.resize(limit);
    return text;
}

}  // namespace

// The order matters: FormCreate uses xBevel, xIconizer and xTim, so it needs Create_Controls to
// have run first; Connect_Controls connects signals of controls that must already exist.
TCalPanel::TCalPanel(QWidget* parent) : QWidget(parent) {
    // First of all: a copy started meanwhile waits on the start lock until this one answers.
    xAppli = new TApplicata(this);
    xAppli->HintPause = 1200;
    xAppli->Title = QStringLiteral("Tallix");
    xAppli->Icon = Program_Icon();
    xAppli->ProgramID = Calculator_ID();
    connect(xAppli, &TApplicata::OnMinimize, this, &TCalPanel::xAppliMinimize);
    // Loaded reports whether the calculator is already running; the result only sets the flag
    // here, and the caller decides what to do with it.
    Surplus_Copy = xAppli->Loaded();
    Create_Controls();
    FormCreate();
    Connect_Controls();
    // Made last; Apply_Use_Tray reaches its tray icon, so Start_Session can only run after
    // construction.
    xFake32 = new TxFake32(this);
}

// The line's filter goes first: the line loses its focus while the window's children are deleted.
TCalPanel::~TCalPanel() {
    for (QWidget* control : Filtered_Controls()) control->removeEventFilter(this);
}

void TCalPanel::Create_Controls() {
    // Frameless: the window is moved through the drag bar and minimized through the iconizer
    // panel.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral(" Tallix"));
    setFixedSize(Client_Width, Client_Height);
    setFont(Pixel_Font("P08", 11, true));
    Set_Colours(this, QApplication::palette().color(QPalette::Dark), QApplication::palette().color(QPalette::WindowText));

    // Created before xMask, so the mask and everything inside it stack above the bar; the bar
    // stays reachable only in the uncovered border around the mask.
    xBevel = new TDragBar(this);  // raised, 2 px, with its hint
    xBevel->setObjectName(QStringLiteral("xBevel"));
    xBevel->setGeometry(0, 0, Client_Width, Client_Height);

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
    // Text after the bar is left out of the short hint that the balloons show.
    xLine->setToolTip(QStringLiteral("Enter Your Expression Here|"));

    xButtonRow = new QFrame(xMask);
    xButtonRow->setObjectName(QStringLiteral("xButtonRow"));
    xButtonRow->setGeometry(0, 31, 482, 22);
    xButtonRow->setFrameStyle(QFrame::NoFrame);

    for (const Button_Row& row : Buttons) {
        auto* button = new QToolButton(xButtonRow);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setAutoRaise(true);
        button->setText(QString::fromUtf8(row.caption));
        button->setToolTip(QString::fromUtf8(row.hint));
        button->setGeometry(row.left, row.top, row.width, row.height);
        // Buttons never take the focus, so clicking one leaves the caret and selection in the
        // line.
        button->setFocusPolicy(Qt::NoFocus);
        // Stores the new button in the member that the table row names.
        this->*row.member = button;
    }

    // Sits between xFormat, which ends at 88, and xFun, which starts at 353.
    xResult = new QLabel(xButtonRow);
    xResult->setObjectName(QStringLiteral("xResult"));
    xResult->setGeometry(90, 0, 261, 22);
    xResult->setAlignment(Qt::AlignCenter);
    xResult->setFont(Pixel_Font("T11", 16, false));
    xResult->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    xResult->setLineWidth(2);
    Set_Colours(xResult, Qt::black, Lime);
    xResult->setToolTip(QStringLiteral("Last Result|"));

    // Covers the result panel from just inside its edges; it stays hidden until start-up finds the
    // about box open.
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
    // 3000 ms is the start-up limit when no show comes first; FormShow shortens it on the first
    // show, and xTimTimer later switches to the flash length.
    xTim->setInterval(Form_Timer_Ms);

    // Focus given to the window goes to the edit line.
    setFocusProxy(xLine);
    // Made after all the tool tips above are set, since TBalloonHints takes over the window's tool
    // tips.
    balloons = new TBalloonHints(this);
}

void TCalPanel::Connect_Controls() {
    connect(xTim, &QTimer::timeout, this, &TCalPanel::xTimTimer);
    connect(xBevel, &TDragBar::menuRequested, this, [this](QPoint at) { Popup_Main_Menu(*this, at); });
    connect(xMenu, &QToolButton::clicked, this, &TCalPanel::xMenuClick);
    connect(xConvert, &QToolButton::clicked, this, &TCalPanel::xConvertClick);
    connect(xFormat, &QToolButton::clicked, this, &TCalPanel::xFormatClick);
    connect(xFun, &QToolButton::clicked, this, &TCalPanel::xFunClick);
    connect(xVar, &QToolButton::clicked, this, &TCalPanel::xVarClick);
    connect(xRadians, &QToolButton::clicked, this, &TCalPanel::xRadiansClick);
    connect(xPrevLine, &QToolButton::clicked, this, &TCalPanel::xPrevLineClick);
    connect(xNextLine, &QToolButton::clicked, this, &TCalPanel::xNextLineClick);
    connect(xEqu, &QToolButton::clicked, this, &TCalPanel::xEquClick);
    // Keys of the line and clicks on the panels pass the form first.
    for (QWidget* control : Filtered_Controls()) control->installEventFilter(this);
}

TCalPanel::Engine_Start::Engine_Start() {
    // A function-local static is initialised once per process, on the first construction; the
    // comma operator runs Start_Engine and yields true. The member engine_start is declared before
    // store, so this runs before the store is built.
    static const bool started = (Start_Engine(EnabledSymbols()), true);
    (void)started;
}

// The symbols are restricted and the store made by the members engine_start and store, in this order.
std::array<QWidget*, 4> TCalPanel::Filtered_Controls() const { return {xLine, xResult, xLineNum, xIconizer}; }

void TCalPanel::FormCreate() {
    // Cursor 2 moves the window, cursor 3 minimizes it.
    xBevel->setCursor(Resource_Cursor(":/cursors/cursor_1.png", 15, 15));
    xIconizer->setCursor(Resource_Cursor(":/cursors/cursor_2.png", 6, 11));
    // Starts the one-shot timer at its 3000 ms interval.
    xTim->start();
}

void TCalPanel::Start_Session() {
    QCoreApplication::processEvents();
    store.Clear_All();
    RefreshAll();
    CenterOnActiveForm(this);
    // A session position replaces the centred one only when the session file was read;
    // RestoredPosition gets the saved corner and the frame size.
    if (LoadSession(options, store)) move(RestoredPosition(QPoint(options.left, options.top), frameGeometry().size()));
    options.marker = 1;
    Apply_Balloon_Hints();
    Set_Sound_Switch(options.sound != 0);
    Apply_Use_Tray();
    // Runs a second time so the panel shows what the session loaded rather than the cleared store.
    RefreshAll();
}

TErrBox& TCalPanel::ErrBox() {
    // Each dialog is made on first use with this window as its parent, and the pointer is kept for
    // every later call.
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

// The line's text and the caret at the end of the selection go to the current line.
void TCalPanel::PushLine() {
    // With a selection, the caret is taken as the selection's end rather than the cursor position.
    const int caret = xLine->hasSelectedText() ? xLine->selectionEnd() : xLine->cursorPosition();
    Set_Input(store.Current_Line(), Line_Text(), static_cast<std::uint16_t>(caret));
}

void TCalPanel::PullLine() {
    const tallix::Line_Text line = Edit_Text(store.Current_Line());
    xLine->Set_Engine_Text(line.text.view());
    xLine->setCursorPosition(line.caret);
    // The focus is only set while the window is visible; before the first show, PullLine only
    // loads the text and caret.
    if (isVisible()) xLine->setFocus();
}

void TCalPanel::GoToLine(int n) {
    // The current line is saved before switching, so edits carry over when the user returns to it.
    PushLine();
    store.Select_Line(n);
    xLineNum->setText(QString::number(store.Line_Number()));
    PullLine();
    // Recall brings back only a line evaluated since the last change of line.
    LastLine.clear();
}

// A result the remembered format cannot show leaves the panel as it was; everything else is still
// brought up to date before the error box shows why.
void TCalPanel::RefreshAll() {
    xLineNum->setText(QString::number(store.Line_Number()));
    // A kind or digit count out of range (a damaged session) reads as Remembered_Format gives it; the
    // Default format keeps the digit count it was given, 0 after "Default" was chosen.
    const Shown_Format remembered = Remembered_Format(options);
    // For example, after the user chooses "Default" options.digits is 0, so ShowResult gets 0 even
    // if Remembered_Format holds some other count.
    const int digits = remembered.kind == FormatDefault ? options.digits : remembered.digits;
    try {
        ShowResult(remembered.kind, static_cast<std::uint8_t>(digits));
    } catch (const Exception& e) {
        // On failure the angle mode and the line are still updated before the error box opens.
        ShowAngleMode();
        PullLine();
        Show_Error(e);
        return;
    }
    ShowAngleMode();
    PullLine();
}

void TCalPanel::ShowAngleMode() {
    xRadians->setText(store.Degrees() ? QStringLiteral("&Deg") : QStringLiteral("Ra&d"));
}

void TCalPanel::ShowResult(std::uint8_t kind, std::uint8_t digits) {
    // The start-up hint goes away once any value has been stored.
    if (store.Last_Stored() != 0) xHint->hide();
    const Short_Text<40> text = Result_Text(store, static_cast<ResultFormat>(kind), digits);
    // Only kinds up to FormatExponential are written back to the options; other kinds show once
    // without becoming the remembered format.
    if (kind <= FormatExponential) {
        options.format_kind = kind;
        options.digits = digits;
    }
    xResult->setText(Display_Text(text.view()));
}

void TCalPanel::StoreValue(Symbol_Code code, bool with_sound, Real value) {
    const Shown_Format remembered = Remembered_Format(options);
    const Short_Text<40> text = Store_Value(store, code, value, remembered);
    xHint->hide();
    xResult->setText(Display_Text(text.view()));
    // The result flashes yellow; Timer_On makes the later tick in xTimTimer set it back to lime.
    Set_Text_Colour(xResult, QPalette::WindowText, Yellow);
    Timer_On();
    if (with_sound) PlaySound(DoneSound);
}

void TCalPanel::EvaluateLine(Symbol_Code target) {
    // An empty line is not evaluated, and nothing is stored.
    if (xLine->text().isEmpty()) return;
    try {
        PushLine();
        const int caret = xLine->hasSelectedText() ? xLine->selectionEnd() : xLine->cursorPosition();
        const Evaluated evaluated = Evaluate_Line(store, Line_Text(), static_cast<std::uint16_t>(caret), target);
        PullLine();
        FlashLine();
        StoreValue(target, true, evaluated.value);
        SelectWholeLine();
    } catch (const Exception& e) {
        // The line and caret come back from the store as the engine left them after the failure.
        PullLine();
        Show_Error(e);
    }
}

void TCalPanel::FlashLine() {
    Set_Text_Colour(xLine, QPalette::Text, Lime);
    Timer_On();
}

void TCalPanel::SelectWholeLine() {
    xLine->selectAll();
    // The evaluated text is kept so that RecallLastLine can bring it back.
    LastLine = Cut(Line_Text(), Max_Buffer);
}

void TCalPanel::CaretToEnd() {
    if (!isVisible()) return;
    xLine->deselect();
    // Moves the caret to the end without extending a selection.
    xLine->end(false);
    xLine->setFocus();
}

void TCalPanel::EraseLine() {
    std::string text = Line_Text();
    if (text.empty()) return;
    // The erased text is kept, truncated to 127 characters, for RestoreErasedLine.
    ErasedLine = Cut(std::move(text), Max_Buffer);
    xLine->Set_Engine_Text({});
}

// Puts a buffer into the line; a line that held text takes the buffer's place.
void TCalPanel::Bring_Back(std::string& buffer) {
    if (buffer.empty()) return;
    std::string kept = Line_Text();
    xLine->Set_Engine_Text(buffer);
    // The buffer and the line swap. For example, with the line "2*3" and the buffer "x+1", the
    // line becomes "x+1" and the buffer "2*3", so a second call swaps them back. An empty line
    // leaves the buffer as it was.
    if (!kept.empty()) buffer = Cut(std::move(kept), Max_Buffer);
    CaretToEnd();
}

void TCalPanel::RestoreErasedLine() { Bring_Back(ErasedLine); }

void TCalPanel::RecallLastLine() { Bring_Back(LastLine); }

// After an evaluation the whole line is selected, so that what is typed next starts a new line, with
// "t" in front of an operator when Insert t is on.
void TCalPanel::PrepareForOperator(bool is_operator) {
    // Only runs when the whole line is selected. An empty line also passes, since both sizes are
    // 0.
    if (xLine->selectedText().size() != xLine->text().size()) return;
    xLine->Set_Engine_Text(is_operator && options.insert_t != 0 ? "t" : "");
    // The caret goes after the "t", or to 0 when the line was cleared.
    xLine->setCursorPosition(std::min<int>(1, static_cast<int>(xLine->text().size())));
}

void TCalPanel::InsertIntoLine(std::string_view snippet) {
    // A snippet counts as an operator when its first byte is one of the four listed bytes.
    const bool is_operator = !snippet.empty() && std::string_view("+-/\xD7").find(snippet.front()) != std::string_view::npos;
    PrepareForOperator(is_operator);
    try {
        PushLine();
        Insert_Text(store.Current_Line(), snippet);
    } catch (const Exception& e) {
        Show_Error(e);
    }
    PullLine();
}

void TCalPanel::ChooseVariable() {
    xLine->setFocus();
    // Storing after evaluation needs text in the line; storing the last result needs t to be
    // defined. Otherwise no chooser opens.
    if (StoreAfterEvaluate ? xLine->text().isEmpty() : !store.Is_Defined(Sym_T)) return;
    // The chooser opens at the control that started it: the "=" button or the result panel.
    Popup_Variable_Chooser(*this, StoreAfterEvaluate ? static_cast<QWidget*>(xEqu) : static_cast<QWidget*>(xResult));
}

void TCalPanel::Show_Error(const Exception& e) { ErrBox().Display(e); }

void TCalPanel::Apply_Balloon_Hints() { balloons->Set_Enabled(options.balloon_hints != 0); }

void TCalPanel::Apply_Stay_On_Top(bool on_top) {
    // Returns early when nothing changes, because changing window flags hides a visible window.
    if (Stays_On_Top() == on_top) return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
    // Qt hides the window when its flags change, so a window that was shown is shown again.
    if (shown) show();
}

bool TCalPanel::Stays_On_Top() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void TCalPanel::Apply_Use_Tray() { xFake32->xTray->SetActive(options.use_tray != 0); }

QString TCalPanel::Result_Caption() const { return xResult->text(); }

void TCalPanel::Type_Char(std::uint8_t key) {
    switch (key) {
        case 0:
            return;
        case 3:
            xLine->copy();
            return;
        case 8:
            xLine->backspace();
            return;
        case 22:
            xLine->Paste_Mapped();
            return;
        case 24:
            xLine->cut();
            return;
        default:
            // Only bytes from 0x20 up, except 0x7F, are inserted; any other control code not
            // handled above is ignored.
            if (key >= 0x20 && key != 0x7F) xLine->Insert_Engine_Text(std::string(1, static_cast<char>(key)));
    }
}

void TCalPanel::Send_Char(std::uint8_t key) {
    // FormKeyPress may rewrite the byte, or set it to 0, which Type_Char then ignores.
    FormKeyPress(key);
    Type_Char(key);
}

void TCalPanel::FormShow() {
    RefreshAll();
    if (FirstShow) {
        // Restarting with 2000 ms replaces the 3000 ms count from FormCreate, so start-up
        // completes 2 seconds after the first show.
        xTim->start(Startup_Timer_Ms);
        FirstShow = false;
    }
}

void TCalPanel::FormClose() {
    PushLine();
    // The position is written into the options before the session is saved, so it is included in
    // the file.
    options.left = x();
    options.top = y();
    try {
        SaveSession(options, store);
    } catch (const Exception& e) {
        Show_Error(e);
    }
}

// The timer is one-shot: its first tick completes start-up, every later one ends a result flash.
void TCalPanel::xTimTimer() {
    if (StartupPending) {
        if (about_box_ != nullptr && about_box_->isVisible()) {
            about_box_->close();
            xHint->show();
        }
        StartupPending = false;
        // From now on every Timer_On start runs a 500 ms flash.
        xTim->setInterval(Flash_Timer_Ms);
        Apply_Stay_On_Top(options.stay_on_top != 0);
        if (!FontsLoaded()) ErrBox().Show_Text(QStringLiteral("Error finding or loading font files"));
    } else {
        Set_Text_Colour(xLine, QPalette::Text, Yellow);
        Set_Text_Colour(xResult, QPalette::WindowText, Lime);
        if (options.auto_scroll != 0) {
            // With auto-scroll on, each flash ends on the next line; a line there that already
            // holds text is erased into ErasedLine.
            GoToLine(store.Line_Number() + 1);
            if (!xLine->text().isEmpty()) EraseLine();
        }
        SelectWholeLine();
    }
    xTim->stop();
}

// The line keeps what was typed when the focus goes elsewhere.
void TCalPanel::xLineExit() { PushLine(); }

void TCalPanel::xEquClick() {
    StoreAfterEvaluate = true;
    ChooseVariable();
}

void TCalPanel::xResultClick() {
    StoreAfterEvaluate = false;
    ChooseVariable();
}

void TCalPanel::xvoClick(const QString& caption) {
    // The mnemonic ampersands are removed from the caption before it is looked up; a caption with
    // no engine text or no symbol gives code 0, and nothing happens.
    const std::optional<std::string> name = Engine_Text_Of(QString(caption).remove(u'&'));
    const Symbol_Code code = name ? Find_Symbol(*name) : Symbol_Code{0};
    if (code == 0) return;
    if (StoreAfterEvaluate) {
        // In "=" mode the line is evaluated straight into the chosen variable.
        EvaluateLine(code);
        return;
    }
    if (!store.Is_Defined(Sym_T)) return;
    try {
        // Otherwise the value of t is copied into the chosen variable without sound.
        StoreValue(code, false, store.Value(Sym_T));
    } catch (const Exception& e) {
        Show_Error(e);
    }
}

void TCalPanel::xConvertClick() {
    // The value stays 0 when t is undefined, but that case throws just below before any
    // conversion.
    Real value = store.Is_Defined(Sym_T) ? store.Value(Sym_T) : 0.0L;
    const bool on_top = Stays_On_Top();
    try {
        if (!store.Is_Defined(Sym_T)) throw Error(Msg_Nothing_To_Convert);
        // Stay-on-top is dropped while the conversion dialog is open, so the dialog is not hidden
        // behind the window.
        Apply_Stay_On_Top(false);
        // The converted value is stored in the last stored symbol, or in t when nothing was stored
        // yet.
        if (ConvPanel().Convert(value)) StoreValue(store.Last_Stored() != 0 ? store.Last_Stored() : Symbol_Code{Sym_T}, true, value);
    } catch (const Exception& e) {
        Show_Error(e);
    }
    xLine->setFocus();
    // The earlier stay-on-top state is restored whether the conversion succeeded, was cancelled or
    // failed.
    Apply_Stay_On_Top(on_top);
}

void TCalPanel::xRadiansClick() {
    store.Set_Degrees(!store.Degrees());
    ShowAngleMode();
    xLine->setFocus();
}

void TCalPanel::xPrevLineClick() { GoToLine(store.Line_Number() - 1); }

void TCalPanel::xNextLineClick() { GoToLine(store.Line_Number() + 1); }

void TCalPanel::xLineNumClick() { Popup_Line_Menu(*this); }

void TCalPanel::pLineNoClick(int position) { GoToLine(position + 1); }

void TCalPanel::mFunClick(const QString& caption) {
    xHint->hide();
    if (const std::optional<std::string> name = Engine_Text_Of(QString(caption).remove(u'&'))) InsertIntoLine(*name);
}

void TCalPanel::mvClick(const QString& caption) {
    // Only the caption's first character is taken as the variable's name.
    const std::optional<std::string> name = Engine_Text_Of(QString(caption).remove(u'&').left(1));
    if (name && !name->empty()) InsertIntoLine(*name);
}

void TCalPanel::xClearAllClick() {
    store.Clear_All();
    RefreshAll();
}

void TCalPanel::xIconizerClick() { showMinimized(); }

// Only the tray icon is left to bring back a window taken off the task bar, so without a
// notification area the window stays there.
void TCalPanel::xAppliMinimize() {
    // When the taskbar window must not hide, the window simply stays minimized on the task bar.
    if (!xFake32->Taskbar_Window_May_Hide(options.use_tray != 0)) return;
    // Once the minimise is complete: showMinimized shows the window again after its state changed.
    QTimer::singleShot(0, this, [this] {
        // The window is hidden only if it is still minimized when the deferred call runs.
        if (isMinimized()) hide();
    });
}

void TCalPanel::xBevelMouseDown(QMouseEvent* event) {
    // Opens the main menu at the screen position of the mouse; other buttons do nothing.
    if (event->button() == Qt::RightButton) Popup_Main_Menu(*this, event->globalPosition().toPoint());
}

void TCalPanel::xExitClick() { close(); }

void TCalPanel::xAboutClick() {
    const bool on_top = Stays_On_Top();
    Apply_Stay_On_Top(false);
    // Stay-on-top is dropped around the about box and restored after Show returns.
    AboutBox().Show();
    Apply_Stay_On_Top(on_top);
}

std::string TCalPanel::Line_Text() const { return xLine->Engine_Text(); }

void TCalPanel::Timer_On() {
    if (!xTim->isActive()) xTim->start();
}

// The form sees the key first; a key that types goes through FormKeyPress as engine bytes. The
// line's own editing keys (arrows, Home, End, Delete, Backspace) reach the line unchanged.
bool TCalPanel::Line_Key(QKeyEvent* event) {
    // Keys that FormKeyDown uses up never reach the line.
    if (FormKeyDown(event->key(), event->modifiers())) return true;
    // Returning false lets the line handle these keys itself.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) return false;
    QString text = event->text();
    if (text.isEmpty()) return false;
    // Alt and Meta combinations that produce text are swallowed instead of typed.
    if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return true;
    if ((event->modifiers() & Qt::ControlModifier) && text.size() == 1 && text[0].isLetter() && text[0].unicode() < 0x80)
        text = QChar(static_cast<char16_t>(text[0].toUpper().unicode() & 0x1F));
    for (const char32_t c : text.toUcs4()) {
        const std::optional<std::uint8_t> byte = Byte_Of_Char(c);
        // A character with no engine byte is dropped.
        if (!byte) continue;
        Send_Char(*byte);
    }
    // The key is used up even when every character was dropped.
    return true;
}

bool TCalPanel::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            // Only key presses in the edit line are filtered; keys anywhere else take the normal
            // path.
            if (watched == xLine) return Line_Key(static_cast<QKeyEvent*>(event));
            break;
        case QEvent::FocusOut:
            if (watched == xLine) xLineExit();
            break;
        case QEvent::MouseButtonPress:
            // The minimize panel lies on the drag bar: its press must not start a drag.
            if (watched == xIconizer && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) return true;
            break;
        case QEvent::MouseButtonRelease:
            // Only left-button releases count as clicks on the panels.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
            if (watched == xResult) {
                xResultClick();
                return true;
            }
            if (watched == xLineNum) {
                xLineNumClick();
                return true;
            }
            if (watched == xIconizer) {
                xIconizerClick();
                return true;
            }
            break;
        default:
            break;
    }
    // Any other event continues to its control as usual.
    return QWidget::eventFilter(watched, event);
}

void TCalPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows, which come from the window system (for example restoring a minimized
    // window), do not rerun FormShow; only shows made by the program refresh it.
    if (!event->spontaneous()) FormShow();
}

void TCalPanel::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    // Emitted after the session is saved and the close accepted.
    emit Closed();
}

// A right button pressed over the window is taken here so that its release comes here too.
void TCalPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) event->accept();
    else QWidget::mousePressEvent(event);
}

// The main menu opens on release of the right button; xBevelMouseDown gets the release event and
// ignores other buttons.
void TCalPanel::mouseReleaseEvent(QMouseEvent* event) { xBevelMouseDown(event); }
}  // namespace tallix
