// The keyboard of the calculator window: the form's key handlers and the line's character filter.
#include "window/cal_panel.h"

namespace tallix {

bool TCalPanel::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    (void)key;
    (void)modifiers;
    return false;
}

void TCalPanel::FormKeyPress(std::uint8_t& key) { (void)key; }

const std::bitset<256>& TCalPanel::KeyFilter() {
    static const std::bitset<256> filter;
    return filter;
}

}  // namespace tallix
