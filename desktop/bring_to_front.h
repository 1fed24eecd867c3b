// Bringing the calculator's window back: from the tray icon and for a copy started while it runs.
#pragma once

class QWidget;

namespace tallix {

// Shows the widget's top-level window when hidden (minimised into the tray), restores it when
// minimised, raises it and gives it the focus.
void Bring_To_Front(QWidget* widget);

}  // namespace tallix
