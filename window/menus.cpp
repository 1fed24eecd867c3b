// The popup menus of the calculator window, made from their tables, and the commands behind them.
#include "window/menus.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <iterator>

#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "mathlib/elementary.h"
#include "numbers/result_format.h"
#include "window/cal_panel.h"
#include "window/column_menu.h"
#include "window/engine_text.h"
#include "window/help_viewer.h"
#include "window/hint_strip.h"
#include "window/line_edit.h"
#include "window/placement.h"
#include "window/popup_menu.h"
#include "window/sounds.h"

namespace tallix {

namespace {

// Table commands that call a handler of the window.
template <void (TCalPanel::*Handler)()>
void Call(TCalPanel& panel, const QAction&) {
    (panel.*Handler)();
}

// The int argument is the entry's data, which Make_Entry or Fill set from the row's tag. For
// example, the Fraction row passes FormatFraction to xpFormatClick.
template <void (TCalPanel::*Handler)(int)>
void Call_With_Tag(TCalPanel& panel, const QAction& entry) {
    (panel.*Handler)(entry.data().toInt());
}

// The argument is the entry's current text. For function entries this is the caption, such as
// "sqr". For variable entries it is whatever xVarClick last wrote there.
template <void (TCalPanel::*Handler)(const QString&)>
void Call_With_Caption(TCalPanel& panel, const QAction& entry) {
    (panel.*Handler)(entry.text());
}

// name          caption                  tag  check                      command
constexpr Menu_Row Main_Menu[] = {
    {"xClearAll", "&Clear All",           0,   nullptr,                   &Call<&TCalPanel::xClearAllClick>},
    {"xMinimize", "Mi&nimize",            0,   nullptr,                   &Call<&TCalPanel::xIconizerClick>},
    {"mOptions",  "&Options",             0,   nullptr,                   nullptr},
    {"N1",        "-",                    0,   nullptr,                   nullptr},
    {"xHelp",     "&Help",                0,   nullptr,                   &Call<&TCalPanel::xHelpClick>},
    {"mKeyboard", "&Keyboard shortcuts",  0,   nullptr,                   &Call<&TCalPanel::mKeyboardClick>},
    {"xAbout",    "&About Tallix...",     0,   nullptr,                   &Call<&TCalPanel::xAboutClick>},
    {"N3",        "-",                    0,   nullptr,                   nullptr},
    {"xExit",     "E&xit",                0,   nullptr,                   &Call<&TCalPanel::xExitClick>},
};

// Each entry toggles its option between 0 and 1; the check mark shows the option.
constexpr Menu_Row Options_Menu[] = {
    {"xScroll",   "&Auto Scroll",         0,   &SessionOptions::auto_scroll,   &Call<&TCalPanel::xScrollClick>},
    {"xHints",    "&Balloon Hints",       0,   &SessionOptions::balloon_hints, &Call<&TCalPanel::xHintsClick>},
    {"xSound",    "&Sound",               0,   &SessionOptions::sound,         &Call<&TCalPanel::xSoundClick>},
    {"xTop",      "Stay on &Top",         0,   &SessionOptions::stay_on_top,   &Call<&TCalPanel::xTopClick>},
    {"xUseTray",  "&Use Tray",            0,   &SessionOptions::use_tray,      &Call<&TCalPanel::xUseTrayClick>},
    {"xPrep",     "&Insert t",            0,   &SessionOptions::insert_t,      &Call<&TCalPanel::xPrepClick>},
};

// The tag is the result format. The first three are checked when their tag is the remembered kind;
// Fixed Point and Exponential open their digit submenus.
constexpr Menu_Row Format_Menu[] = {
    {"xfmDefault", "Def&ault",            FormatDefault,      &SessionOptions::format_kind, &Call_With_Tag<&TCalPanel::xpFormatClick>},
    {"xfmFixed",   "&Fixed Point",        FormatFixed,        &SessionOptions::format_kind, nullptr},
    {"xfmFloat",   "&Exponential",        FormatExponential,  &SessionOptions::format_kind, nullptr},
    {"xfmBreak",   "-",                   0,                  nullptr,                      nullptr},
    {"xfmFract",   "F&raction",           FormatFraction,     nullptr, &Call_With_Tag<&TCalPanel::xpFormatClick>},
    {"xfmDMS",     "Deg-Min-Se&c",        FormatDegMinSec,    nullptr, &Call_With_Tag<&TCalPanel::xpFormatClick>},
    {"xfmDeg",     "&Degrees",            FormatDegrees,      nullptr, &Call_With_Tag<&TCalPanel::xpFormatClick>},
    {"xfmFt",      "Feet && &Inches ",    FormatFeetInches,   nullptr, &Call_With_Tag<&TCalPanel::xpFormatClick>},
    {"xfmLbs",     "&Lbs && Ozs",         FormatPoundsOunces, nullptr, &Call_With_Tag<&TCalPanel::xpFormatClick>},
    {"xfmHrs",     "&Hrs-Min-Sec",        FormatHrsMinSec,    nullptr, &Call_With_Tag<&TCalPanel::xpFormatClick>},
};

// The number of entries in each digit submenu; entry n is captioned and tagged n, for n from 1 to
// 18.
constexpr int Max_Digits = 18;
// Object names of the Fixed Point digit entries; index n-1 names the entry for n digits.
constexpr const char* Fixed_Digits[Max_Digits] = {
    "pfD01", "pfD02", "pfD03", "pfD04", "pfD05", "pfD06", "pfD07", "pfD08", "pfD09",
    "pfD10", "pfD11", "pfD12", "pfD13", "pfD14", "pfD15", "pfF16", "xpF17", "xpF18",
};
// Object names of the Exponential digit entries, indexed the same way as the fixed table.
constexpr const char* Exponential_Digits[Max_Digits] = {
    "peD01", "peD02", "peD03", "peD04", "peD05", "peD06", "peD07", "peD08", "peD09",
    "ped10", "peD11", "peD12", "peD13", "peD14", "peD15", "peD16", "peD17", "peD18",
};

// In screen order; the second column starts at "sq".
constexpr Column_Row Function_Menu[] = {
    {"mf01", "sqr",  "sqr(x) - square root of x", 0},
    {"mf02", "cur",  "cur(x) - cubic root of x", 0},
    {"mfN1", "-",    nullptr, 0},
    {"mf03", "ln",   "ln(x) - natural (base e) logarithm of x", 0},
    {"mf04", "log",  "log(x) - decimal (base 10) logarithm of x", 0},
    {"mfN2", "-",    nullptr, 0},
    {"mf05", "sin",  "sin(x) - sine of x", 0},
    {"mf06", "cos",  "cos(x) - cosine of x", 0},
    {"mf07", "tan",  "tan(x) - tangent of x", 0},
    {"mf08", "cot",  "cot(x) - cotangent of x", 0},
    {"mfN3", "-",    nullptr, 0},
    {"mf09", "abs",  "abs(x) - absolute value of x", 0},
    {"mf10", "int",  "int(x) - integer part of x (rounded towards 0)", 0},
    {"mf11", "min",  "min(x,y) - lesser of x and y", 0},
    {"mfN4", "-",    nullptr, 0},
    {"mf12", "rad",  "rad(x,y) - polar radius of (x,y), i.e. sqr(x*x+y*y)", 0},
    {"mfN5", "-",    nullptr, 0},
    {"mf13", "lb",   "lb(x,y) - convert x pounds, y ounces into pounds", 0},
    {"mf14", "ft",   "ft(x,y) - convert x feet and y inches into feet", 0},
    {"mf15", "hrs",  "hrs(x,y,z) - x hours, y min and z sec into hours", 0},
    {"mf16", "sq",   "sq(x) - square of x, i.e. x*x", 1},
    {"mf17", "cu",   "cu(x) - cube of x, i.e. x*x*x", 1},
    {"mfN6", "-",    nullptr, 1},
    {"mf18", "exp",  "exp(x) - e to the power of x", 1},
    {"mf19", "ten",  "ten(x) - 10 to the power of x", 1},
    {"mfN7", "-",    nullptr, 1},
    {"mf20", "asin", "asin(x) - arc sine of x", 1},
    {"mf21", "acos", "acos(x) - arc cosine of x", 1},
    {"mf22", "atan", "atan(x) - arc tangent of x", 1},
    {"mf23", "acot", "acot(x) - arc cotangent of x", 1},
    {"mfN8", "-",    nullptr, 1},
    {"mf24", "sgn",  "sgn(x) - sign of x, i.e. -1, 0 or +1", 1},
    {"mf25", "fra",  "fra(x) - fractional part of x (negative for x<0)", 1},
    {"mf26", "max",  "max(x,y) - greater of x and y", 1},
    {"mfN9", "-",    nullptr, 1},
    {"mf27", "ang",  "ang(x,y) - polar angle of point (x,y)", 1},
    {"mfNa", "-",    nullptr, 1},
    {"mF28", "avg",  "avg(a,b) - arithmetic mean of x and y: (x+y)/2", 1},
    {"mF29", "gav",  "gav(x,y) - geometric mean of x and y: sqrt(x*y)", 1},
    {"mF30", "hav",  "hav(x,y) - harmonic mean of x and y: 2/(1/x+1/y)", 1},
};

// For each variable: the object name of its entry in xVarMenu, the object name of its entry in
// xvSelect, and the Symbol_Code that both entries carry as data.
constexpr Variable_Row Variables[] = {
    {"mvA", "xvoA", 144}, {"mvB", "xvoB", 145}, {"mvC", "xvoC", 146}, {"mvD", "xvoD", 147},
    {"mvP", "xvoP", 157}, {"mvQ", "vxoQ", 158}, {"mvR", "xvoR", 159}, {"mvX", "xvoX", 164},
    {"mvY", "xvoY", 165}, {"mvZ", "xvoZ", 166},
};
// Ties the table's length to User_Variables; if either list changes alone, compilation fails.
static_assert(std::size(Variables) == std::size(User_Variables));

constexpr int Line_Count_Shown = 24;
constexpr const char* Lines[Line_Count_Shown] = {
    "pl01", "pl02", "pl03", "pl04", "pl05", "pl06", "pl07", "pl08", "pl09", "pl10", "pl11", "pl12",
    "pl13", "pl14", "pl15", "pl16", "pl17", "pl18", "pl19", "pl20", "pl21", "pl22", "pl23", "pl24",
};
// Entries 1 to 12 go in column 0 and entries 13 to 24 in column 1.
constexpr int Lines_Per_Column = 12;

// Limits how long a value in the variable menu's captions can be.
constexpr std::size_t Variable_Value_Limit = 32;

// The entry is parented to owner, so deleting the menu deletes it too. The tag is stored as the
// entry's data, where commands and check marks read it back.
QAction* Make_Entry(QObject* owner, const char* name, const QString& caption, int tag) {
    auto* entry = new QAction(caption, owner);
    entry->setObjectName(QString::fromLatin1(name));
    entry->setData(tag);
    return entry;
}

// A row with no command leaves its entry unconnected; this covers separators, the Options entry
// and the Fixed Point and Exponential entries that open submenus. The panel is the connection's
// context, so the connection also ends if the panel goes first.
void Connect_Command(TCalPanel& panel, QAction* entry, Menu_Command command) {
    if (command == nullptr) return;
    QObject::connect(entry, &QAction::triggered, &panel, [&panel, entry, command] { command(panel, *entry); });
}

// Adds the rows to menu in order; a row for which sub gives a submenu becomes the entry that opens it.
template <typename Sub>
void Fill(TCalPanel& panel, QMenu* menu, std::span<const Menu_Row> rows, Sub&& sub) {
    // Rows are taken in table order, so the menu shows them exactly as the table lists them.
    for (const Menu_Row& row : rows) {
        if (std::string_view(row.caption) == "-") {
            // A separator also gets the row's name, so Menu_Entry can find it like any other
            // entry.
            menu->addSeparator()->setObjectName(QString::fromLatin1(row.name));
            continue;
        }
        const QString caption = QString::fromLatin1(row.caption);
        QAction* entry = nullptr;
        // When sub hands back a submenu, the submenu's own action becomes the entry. It takes the
        // row's name and tag, so name lookups and tag-based check marks reach it like a plain
        // entry.
        if (QMenu* submenu = sub(row)) {
            submenu->setTitle(caption);
            entry = menu->addMenu(submenu);
            entry->setObjectName(QString::fromLatin1(row.name));
            entry->setData(row.tag);
        } else {
            entry = Make_Entry(menu, row.name, caption, row.tag);
            menu->addAction(entry);
        }
        // Only rows that name an option become checkable; Check_From_Options sets their marks
        // before the menu is shown.
        entry->setCheckable(row.check != nullptr);
        Connect_Command(panel, entry, row.command);
    }
}

// Builds 18 entries captioned "1" to "18". Each calls xpdClick with the format and its own n;
// choosing "4" under Fixed Point calls xpdClick(FormatFixed, 4), which shows the result with that
// format and 4.
QMenu* Make_Digit_Menu(TCalPanel& panel, QWidget* parent, int format_tag) {
    auto* digits = new TPopupMenu(parent);
    // FormatExponential gets the exponential names; any other tag gets the fixed names.
    const std::span<const char* const> names = Digit_Names(format_tag);
    for (int n = 1; n <= Max_Digits; ++n) {
        QAction* entry = Make_Entry(digits, names[static_cast<std::size_t>(n - 1)], QString::number(n), n);
        digits->addAction(entry);
        QObject::connect(entry, &QAction::triggered, &panel,
                         [&panel, format_tag, n] { panel.xpdClick(format_tag, n); });
    }
    return digits;
}

// Order matters here. mOptions must exist before MainPopUp is filled, and both digit menus before
// xpFormat, because Fill's sub lambdas hand out these pointers. Building them later would leave
// the opening entries as plain entries with no submenu.
void Make_Menus(TCalPanel& panel, TCalMenus& m) {
    m.mOptions = new TPopupMenu(&panel);
    m.mOptions->setObjectName(QStringLiteral("mOptions"));
    // No options row opens a submenu, so sub always returns null here.
    Fill(panel, m.mOptions, Options_Rows(), [](const Menu_Row&) -> QMenu* { return nullptr; });

    m.MainPopUp = new TPopupMenu(&panel);
    m.MainPopUp->setObjectName(QStringLiteral("MainPopUp"));
    Fill(panel, m.MainPopUp, Main_Menu_Rows(), [&m](const Menu_Row& row) -> QMenu* {
        return std::string_view(row.name) == "mOptions" ? m.mOptions : nullptr;
    });
    // The option check marks are refreshed each time the main menu opens; this always happens
    // before its Options submenu can be reached.
    QObject::connect(m.MainPopUp, &QMenu::aboutToShow, &panel, &TCalPanel::MainPopUpPopup);

    m.xfmFixedDigits = Make_Digit_Menu(panel, &panel, FormatFixed);
    m.xfmFloatDigits = Make_Digit_Menu(panel, &panel, FormatExponential);
    m.xpFormat = new TPopupMenu(&panel);
    m.xpFormat->setObjectName(QStringLiteral("xpFormat"));
    Fill(panel, m.xpFormat, Format_Rows(), [&m](const Menu_Row& row) -> QMenu* {
        // Only the Fixed Point and Exponential rows open submenus; they are chosen by tag, not by
        // name.
        if (row.tag == FormatFixed) return m.xfmFixedDigits;
        if (row.tag == FormatExponential) return m.xfmFloatDigits;
        return nullptr;
    });

    // Each function row goes into the column its table row names. Separators are placed per
    // column, so each column keeps its own grouping.
    m.xFunMenu = new TColumnMenu(&panel);
    m.xFunMenu->setObjectName(QStringLiteral("xFunMenu"));
    for (const Column_Row& row : Function_Rows()) {
        if (std::string_view(row.caption) == "-") {
            m.xFunMenu->Add_Separator(row.column);
            continue;
        }
        QAction* entry = Make_Entry(m.xFunMenu, row.name, QString::fromLatin1(row.caption), 0);
        // The hint travels as a status tip; while the entry is highlighted, the application's hint
        // handler passes it to xAppliHint.
        entry->setStatusTip(QString::fromLatin1(row.hint));
        m.xFunMenu->Add_Entry(row.column, entry);
        // mFunClick receives the entry's caption, such as "sqr".
        Connect_Command(panel, entry, &Call_With_Caption<&TCalPanel::mFunClick>);
    }
    QObject::connect(m.xFunMenu, &QMenu::aboutToShow, &panel, &TCalPanel::xFunMenuPopup);
    // The hint strip is shown when the function menu opens (xFunMenuPopup) and hidden when it
    // closes.
    QObject::connect(m.xFunMenu, &QMenu::aboutToHide, panel.xHint, &QWidget::hide);

    m.xVarMenu = new TPopupMenu(&panel);
    m.xVarMenu->setObjectName(QStringLiteral("xVarMenu"));
    m.xvSelect = new TPopupMenu(&panel);
    m.xvSelect->setObjectName(QStringLiteral("xvSelect"));
    // Each variable row gives one entry in the menu that lists values and one in the chooser. Both
    // carry the same code as data.
    for (const Variable_Row& row : Variable_Rows()) {
        // The caption starts as the variable's engine name, mapped to Unicode by Display_Text.
        const QString name = Display_Text(Symbol_Name(row.code));
        QAction* shown = Make_Entry(m.xVarMenu, row.menu_name, name, row.code);
        shown->setCheckable(true);
        m.xVarMenu->addAction(shown);
        Connect_Command(panel, shown, &Call_With_Caption<&TCalPanel::mvClick>);
        QAction* chosen = Make_Entry(m.xvSelect, row.chooser_name, name, row.code);
        chosen->setCheckable(true);
        m.xvSelect->addAction(chosen);
        Connect_Command(panel, chosen, &Call_With_Caption<&TCalPanel::xvoClick>);
    }

    // 24 numbered entries with data 1 to 24; captions come from Line_Caption, so single digits are
    // padded.
    m.pLineMenu = new TColumnMenu(&panel);
    m.pLineMenu->setObjectName(QStringLiteral("pLineMenu"));
    for (int n = 1; n <= Line_Count_Shown; ++n) {
        QAction* entry = Make_Entry(m.pLineMenu, Lines[n - 1], QString::fromLatin1(Line_Caption(n)), n);
        entry->setCheckable(true);
        m.pLineMenu->Add_Entry(n <= Lines_Per_Column ? 0 : 1, entry);
        // The entry's position in the menu, counted from 0.
        QObject::connect(entry, &QAction::triggered, &panel, [&panel, n] { panel.pLineNoClick(n - 1); });
    }
    // The line menu's check marks are worked out anew each time it opens.
    QObject::connect(m.pLineMenu, &QMenu::aboutToShow, &panel, &TCalPanel::pLineMenuPopup);
}

// The check marks of a table's entries from the options: on when the option holds the row's value
// (1 for a switch, the tag for the format kind).
void Check_From_Options(QMenu* menu, std::span<const Menu_Row> rows, const SessionOptions& options, bool by_tag) {
    for (const Menu_Row& row : rows) {
        if (row.check == nullptr) continue;
        // A switch row is checked when its option equals 1; a format row is checked when
        // format_kind equals its tag. For example, Fixed Point is checked when format_kind is
        // FormatFixed.
        const int on_value = by_tag ? row.tag : 1;
        // Entries are matched by object name. This also reaches the entries that open submenus,
        // since Fill named their actions.
        for (QAction* entry : menu->actions())
            if (entry->objectName() == QLatin1String(row.name)) entry->setChecked(options.*row.check == on_value);
    }
}

// Visits the nine menus in a fixed order; the two column menus are passed as plain QMenu pointers.
template <typename Visit>
void Every_Menu(TCalMenus& m, Visit&& visit) {
    for (QMenu* menu : {m.MainPopUp, m.mOptions, m.xpFormat, m.xfmFixedDigits, m.xfmFloatDigits, m.xvSelect,
                        static_cast<QMenu*>(m.xFunMenu), m.xVarMenu, static_cast<QMenu*>(m.pLineMenu)})
        visit(menu);
}

// An option switch flipped between 0 and 1.
void Toggle(std::uint8_t& option) { option = option != 0 ? 0 : 1; }

}  // namespace

std::span<const Menu_Row> Main_Menu_Rows() { return Main_Menu; }
std::span<const Menu_Row> Options_Rows() { return Options_Menu; }
std::span<const Menu_Row> Format_Rows() { return Format_Menu; }
// Any tag other than FormatExponential returns the fixed names.
std::span<const char* const> Digit_Names(int format_tag) {
    return format_tag == FormatExponential ? std::span<const char* const>(Exponential_Digits)
                                           : std::span<const char* const>(Fixed_Digits);
}
std::span<const Column_Row> Function_Rows() { return Function_Menu; }
std::span<const Variable_Row> Variable_Rows() { return Variables; }
std::span<const char* const> Line_Names() { return Lines; }

// Pads a one-digit number with a leading space, so 7 gives " 7" and 12 gives "12".
std::string Line_Caption(int line) {
    std::string caption = std::to_string(line);
    if (caption.size() < 2) caption.insert(0, 1, ' ');
    return caption;
}

// Reduced precision offers 16 digit entries instead of 18.
int Digit_Entry_Count(bool reduced_precision) { return reduced_precision ? 16 : Max_Digits; }

void Show_Digit_Entries(QMenu* digits, bool reduced_precision) {
    const int shown = Digit_Entry_Count(reduced_precision);
    // Entries are hidden rather than removed. With reduced precision, entries 17 and 18 are
    // hidden; they come back the next time the call runs without it.
    for (QAction* entry : digits->actions()) entry->setVisible(entry->data().toInt() <= shown);
}

// An undefined variable's caption is just its name. A defined one gets " =" and the value in the
// default format, cut to 32 characters. A space goes before the value only when the value does not
// start with '-', so a name N reads "N = 5" or "N =-5".
std::string Variable_Caption(const Line_Store& store, Symbol_Code code) {
    std::string caption(Symbol_Name(code));
    if (!store.Is_Defined(code)) return caption;
    std::string value(FormatResult(FormatDefault, Result_Width, 0, store.Value(code)).view());
    if (value.size() > Variable_Value_Limit) value.resize(Variable_Value_Limit);
    caption += " =";
    if (value.empty() || value.front() != '-') caption += ' ';
    return caption + value;
}

// Builds the menus on first use; every later call returns the same set. The panel owns the
// TCalMenus, and each menu in it is a child of the panel.
TCalMenus& Menus(TCalPanel& panel) {
    if (!panel.menus) {
        panel.menus = std::make_unique<TCalMenus>();
        Make_Menus(panel, *panel.menus);
    }
    return *panel.menus;
}

// Searches the nine menus in Every_Menu order and stops at the first menu that has a match;
// returns null when no entry has the name. Column menus are searched through Entries().
QAction* Menu_Entry(TCalPanel& panel, const char* name) {
    QAction* found = nullptr;
    const QString wanted = QString::fromLatin1(name);
    Every_Menu(Menus(panel), [&](QMenu* menu) {
        if (found != nullptr) return;
        if (auto* columns = qobject_cast<TColumnMenu*>(menu)) {
            for (QAction* a : columns->Entries())
                if (a->objectName() == wanted) found = a;
            return;
        }
        for (QAction* a : menu->actions())
            if (a->objectName() == wanted) found = a;
    });
    return found;
}

// Opens below the line-number control.
void Popup_Line_Menu(TCalPanel& panel) { PopupBelow(Menus(panel).pLineMenu, panel.xLineNum); }

// Each chooser entry is checked when its variable holds a value, refreshed just before the chooser
// opens below control.
void Popup_Variable_Chooser(TCalPanel& panel, const QWidget* control) {
    QMenu* chooser = Menus(panel).xvSelect;
    for (QAction* entry : chooser->actions())
        entry->setChecked(panel.store.Is_Defined(static_cast<Symbol_Code>(entry->data().toInt())));
    PopupBelow(chooser, control);
}

void Popup_Main_Menu(TCalPanel& panel, QPoint global) { Menus(panel).MainPopUp->popup(global); }

// Focus goes back to the line before the menu opens at the origin of xBevel.
void TCalPanel::xMenuClick() {
    xLine->setFocus();
    PopupAtOrigin(Menus(*this).MainPopUp, xBevel);
}

// Only the Options submenu carries check marks from the options, so it alone is refreshed here.
void TCalPanel::MainPopUpPopup() {
    TCalMenus& m = Menus(*this);
    Check_From_Options(m.mOptions, Options_Rows(), options, false);
}

// Check marks and visible digit counts are set again on every opening, because the options and the
// precision can change between openings.
void TCalPanel::xFormatClick() {
    xLine->setFocus();
    TCalMenus& m = Menus(*this);
    Check_From_Options(m.xpFormat, Format_Rows(), options, true);
    Show_Digit_Entries(m.xfmFixedDigits, ReducedPrecision());
    Show_Digit_Entries(m.xfmFloatDigits, ReducedPrecision());
    PopupBelow(m.xpFormat, xFormat);
}

// Digits 0 go with the chosen format. An Exception from ShowResult is shown in the error box
// rather than leaving the slot.
void TCalPanel::xpFormatClick(int tag) {
    try {
        ShowResult(static_cast<std::uint8_t>(tag), 0);
    } catch (const Exception& e) {
        Show_Error(e);
    }
}

// Called from a digit entry with the submenu's format and the chosen digit count.
void TCalPanel::xpdClick(int parent_tag, int tag) {
    try {
        ShowResult(static_cast<std::uint8_t>(parent_tag), static_cast<std::uint8_t>(tag));
    } catch (const Exception& e) {
        Show_Error(e);
    }
}

// Only flips the switch; nothing else here depends on it.
void TCalPanel::xScrollClick() { Toggle(options.auto_scroll); }

// Each option below is flipped first and then applied, so the applying call sees the new value.
void TCalPanel::xHintsClick() {
    Toggle(options.balloon_hints);
    Apply_Balloon_Hints();
}

void TCalPanel::xSoundClick() {
    Toggle(options.sound);
    Set_Sound_Switch(options.sound != 0);
}

void TCalPanel::xTopClick() {
    Toggle(options.stay_on_top);
    Apply_Stay_On_Top(options.stay_on_top != 0);
}

void TCalPanel::xUseTrayClick() {
    Toggle(options.use_tray);
    Apply_Use_Tray();
}

void TCalPanel::xPrepClick() { Toggle(options.insert_t); }

// The topic names an anchor in the help file.
void TCalPanel::xHelpClick() { Show_Help(QStringLiteral("Welcome")); }

void TCalPanel::mKeyboardClick() { Show_Help(QStringLiteral("Keyboard")); }

// The hint handler is installed only on the first opening, with the panel as context, so it is
// removed when the panel is destroyed.
void TCalPanel::xFunClick() {
    if (!Hint_Handler_Installed())
        Install_Hint_Handler(this, [this](const QString& hint) { xAppliHint(hint); });
    PopupBelow(Menus(*this).xFunMenu, xFun);
}

void TCalPanel::xFunMenuPopup() {
    // The strip first shows the button's tooltip; the first highlighted entry's status tip then
    // replaces it.
    xHint->setText(xFun->toolTip());
    xHint->show();
}

// An empty hint, sent when the highlight leaves an entry, leaves the strip empty.
void TCalPanel::xAppliHint(const QString& hint) { xHint->setText(hint); }

// The captions are rebuilt with current values on every opening. Undefined variables are disabled
// as well as unchecked, so only variables with a value can be chosen.
void TCalPanel::xVarClick() {
    QMenu* menu = Menus(*this).xVarMenu;
    for (QAction* entry : menu->actions()) {
        const auto code = static_cast<Symbol_Code>(entry->data().toInt());
        const bool defined = store.Is_Defined(code);
        entry->setText(Display_Text(Variable_Caption(store, code)));
        entry->setChecked(defined);
        entry->setEnabled(defined);
    }
    PopupBelow(menu, xVar);
}

void TCalPanel::pLineMenuPopup() {
    // The current line's text is the one in the edit, which the store may not have yet.
    for (QAction* entry : Menus(*this).pLineMenu->Entries()) {
        const int n = entry->data().toInt();
        // Data runs 1 to 24 and is compared with Line_Number as it stands. If the current line's
        // edit holds "2+2" not yet in the store, its entry is still checked.
        const bool holds_text = n == store.Line_Number() ? !xLine->text().isEmpty() : !Is_Empty(store.Line(n));
        entry->setChecked(holds_text);
    }
}

}  // namespace tallix
