// The error box. Its width follows the message; it has no time-out.
#include "window/err_box.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "engine/exceptions.h"
#include "window/abort.h"
#include "window/engine_text.h"
#include "window/placement.h"
#include "window/program_dir.h"
#include "window/resource_image.h"
#include "window/sounds.h"

namespace tallix {

namespace {

// The width the box starts at; Show_Text replaces it with one that fits the message.
constexpr int Design_Width = 244;
// The height never changes, since word wrap is off and the message stays on one line.
constexpr int Box_Height = 57;
constexpr int Txt_Left = 61;
constexpr int Txt_Top = 20;
constexpr int Right_Margin = 18;
// T11 carries a bitmap strike for 15 px, so the box's smaller text stays crisp.
constexpr int Font_Pixels = 15;
// Messages are cut to this many characters after conversion by Display_Text.
constexpr qsizetype Max_Message = 255;

}  // namespace

TErrBox::TErrBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      xPanel(new QFrame(this)),
      xIcon(new QLabel(xPanel)),
      Txt(new QLabel(xPanel)) {
    setObjectName(QStringLiteral("ErrBox"));
    setFocusPolicy(Qt::StrongFocus);
    // Without autofill, the black Window colour would not be painted behind the panel.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::red);
    setPalette(pal);
    resize(Design_Width, Box_Height);

    xPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    xPanel->setLineWidth(1);
    xPanel->setGeometry(0, 0, Design_Width, Box_Height);

    Load_Resources();
    xIcon->setGeometry(16, 12, 32, 32);
    xIcon->setPixmap(Resource_Png(QStringLiteral(":/icons/error.png")));
    xIcon->setAttribute(Qt::WA_TransparentForMouseEvents);

    Txt->move(Txt_Left, Txt_Top);
    Txt->setWordWrap(false);
    Txt->setTextFormat(Qt::PlainText);
    FormCreate();
}

void TErrBox::FormCreate() {
    QFont f = font();
    // An empty name keeps the inherited family; size, no antialiasing and hinting are set either
    // way.
    if (!ErrBoxFontName.isEmpty()) f.setFamily(ErrBoxFontName);
    f.setPixelSize(Font_Pixels);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);  // whole-pixel advances
    setFont(f);
}

void TErrBox::Show_Text(const QString& text) {
    Txt->setText(text);
    Txt->adjustSize();
    // The text's left offset plus its width plus the margin: a message 200 px wide gives 61 + 200
    // + 18 = 279.
    const int width = Txt->x() + Txt->width() + Right_Margin;
    setFixedSize(width, Box_Height);
    xPanel->setGeometry(0, 0, width, Box_Height);
    CenterOnActiveForm(this);
    exec();
}

void TErrBox::Display(const Exception& e) {
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
    // An EAbort shows no box at all.
    if (dynamic_cast<const EAbort*>(&e) != nullptr) return;
    Show_Text(Display_Text(e.message()).left(Max_Message));
}

void TErrBox::FormActivate() { PlaySound(ErrorSound); }

// Any key closes the box with result 0; a mouse press does the same below.
void TErrBox::FormKeyDown(QKeyEvent* event) {
    event->accept();
    done(0);
}

void TErrBox::FormMouseDown(QMouseEvent* event) {
    event->accept();
    done(0);
}

void TErrBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The focus lets the closing key reach the box; the sound plays on each showing.
    setFocus();
    FormActivate();
}

void TErrBox::keyPressEvent(QKeyEvent* event) { FormKeyDown(event); }

void TErrBox::mousePressEvent(QMouseEvent* event) { FormMouseDown(event); }

}  // namespace tallix
