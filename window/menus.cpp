// The popup menus of the calculator window and their commands.
#include "window/menus.h"

#include <QMenu>

#include "window/cal_panel.h"

namespace tallix {

TCalMenus& Menus(TCalPanel& panel) {
    if (!panel.menus) panel.menus = std::make_unique<TCalMenus>();
    return *panel.menus;
}

void Popup_Line_Menu(TCalPanel& panel) { Menus(panel); }

void Popup_Variable_Chooser(TCalPanel& panel, const QWidget* control) {
    Menus(panel);
    (void)control;
}

void Popup_Main_Menu(TCalPanel& panel, QPoint global) {
    Menus(panel);
    (void)global;
}

void TCalPanel::xMenuClick() {}
void TCalPanel::xFormatClick() {}
void TCalPanel::xFunClick() {}
void TCalPanel::xVarClick() {}
void TCalPanel::MainPopUpPopup() {}
void TCalPanel::xpFormatClick(int tag) { (void)tag; }
void TCalPanel::xpdClick(int parent_tag, int tag) {
    (void)parent_tag;
    (void)tag;
}
void TCalPanel::xScrollClick() {}
void TCalPanel::xHintsClick() {}
void TCalPanel::xSoundClick() {}
void TCalPanel::xTopClick() {}
void TCalPanel::xUseTrayClick() {}
void TCalPanel::xPrepClick() {}
void TCalPanel::xHelpClick() {}
void TCalPanel::mKeyboardClick() {}
void TCalPanel::xFunMenuPopup() {}
void TCalPanel::xAppliHint(const QString& hint) { (void)hint; }
void TCalPanel::pLineMenuPopup() {}

}  // namespace tallix
