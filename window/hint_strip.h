// The application's hint handler: the status tips of menu entries, passed on as they change.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace tallix {

// Installs handler as the application's hint handler: it receives the status tip of every menu entry
// as the highlight reaches it (an empty text when the highlight leaves). One handler at a time; a later
// call replaces the earlier one; the handler goes when context is destroyed.
void Install_Hint_Handler(QObject* context, std::function<void(const QString&)> handler);

// Whether a handler is installed.
bool Hint_Handler_Installed();

}  // namespace tallix
