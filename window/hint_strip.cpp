// The hint handler watches the application's status-tip events, which menus send on every highlight.
#include "window/hint_strip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStatusTipEvent>

namespace tallix {

namespace {

class Hint_Handler : public QObject {
public:
    explicit Hint_Handler(QObject* parent) : QObject(parent) {}

    std::function<void(const QString&)> handler;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A status tip climbs from the entry's widget to its window and may be seen more than once;
        // the handler only copies the text, so a repeat does no harm.
        if (event->type() == QEvent::StatusTip && handler) handler(static_cast<QStatusTipEvent*>(event)->tip());
        return QObject::eventFilter(watched, event);
    }
};

QPointer<Hint_Handler> installed;

}  // namespace

void Install_Hint_Handler(QObject* context, std::function<void(const QString&)> handler) {
    if (installed != nullptr) delete installed.data();
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || context == nullptr) return;
    auto* filter = new Hint_Handler(context);
    filter->handler = std::move(handler);
    app->installEventFilter(filter);
    installed = filter;
}

bool Hint_Handler_Installed() { return installed != nullptr; }

}  // namespace tallix
