// The application manager: settings, events, and the count and hand-over between running copies.
#include "desktop/applicata.h"

#include <QApplication>
#include <QLockFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QStatusTipEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <limits>
#include <memory>

#include "desktop/bring_to_front.h"
#include "desktop/instance_channel.h"
#include "window/help_viewer.h"
#include "window/support_layer.h"

namespace tallix {

namespace {

// What passes between copies, for diagnosis: QT_LOGGING_RULES="tallix.instances.debug=true".
Q_LOGGING_CATEGORY(Instances_Log, "tallix.instances", QtInfoMsg)

int Component_Count = 0;

// Left by HandOverToRunningInstance for Loaded: the start lock and what the slots held under it.
struct Pending_Start {
    // The base name the lock and survey were taken for; Loaded reuses them only when it equals the
    // base of its own ProgramID.
    QString base;
    // Held from HandOverToRunningInstance until Loaded moves it into a local, which releases it on
    // return.
    std::unique_ptr<QLockFile> lock;
    channel::Survey survey;
};
// A function-local static, built on first use.
Pending_Start& Pending() {
    static Pending_Start pending;
    return pending;
}

// Ten capitals from 'A' to 'X', as bounded(24) gives 0 to 23.
QString Random_Program_ID() {
    QString id;
    for (int i = 0; i < 10; ++i) id += QChar(u'A' + QRandomGenerator::global()->bounded(24));
    return id;
}

// The first line says how the receiver delivers the parameters ("PARAM" one at a time, "PARAMS"
// all together); with no parameters the message has no lines and carries only the bring-to-front
// flag.
channel::Message Hand_Over_Message(const QStringList& params, TParamPassing passing, bool bring_to_front) {
    channel::Message message;
    message.bring_to_front = bring_to_front;
    if (!params.isEmpty()) {
        message.lines << (passing == ppSeparate ? QStringLiteral("PARAM") : QStringLiteral("PARAMS"));
        message.lines += params;
    }
    return message;
}

// E.g. one copy allowed and one live makes this one surplus; an allowance of 0 makes every start
// surplus.
bool Surplus(const channel::Survey& survey, int allowed) { return survey.live >= allowed; }

}  // namespace

QString Calculator_ID() {
    constexpr qsizetype Longest = 32;
    const QString chosen = qEnvironmentVariable("TALLIX_PROGRAM_ID");
    // An unusable value is not trimmed: the whole default is used instead.
    if (chosen.isEmpty() || chosen.size() > Longest) return Calculator_Program_ID;
    for (const QChar c : chosen)
        if (c.unicode() >= 0x80 || !(c.isLetterOrNumber() || c == u'_' || c == u'-')) return Calculator_Program_ID;
    return chosen;
}

// Gives true when this copy is surplus, after sending the parameters and a bring-to-front to the
// last live slot (only a slot above 0 is sent to). On false the lock and survey stay pending for
// Loaded.
bool HandOverToRunningInstance(const QStringList& params, const QString& program_id, int allowed_instances,
                               TParamPassing passing) {
    Pending_Start& pending = Pending();
    pending.base = channel::Base_Name(program_id);
    pending.lock = channel::Take_Start_Lock(pending.base);
    pending.survey = channel::Look_At_Slots(pending.base, allowed_instances);
    if (!Surplus(pending.survey, allowed_instances)) return false;  // the lock stays held until Loaded

    if (pending.survey.last_live_slot > 0)
        channel::Hand_Over(pending.base, pending.survey.last_live_slot, Hand_Over_Message(params, passing, true));
    // Releases the lock before the caller quits.
    pending = Pending_Start{};
    return true;
}

TApplicata::TApplicata(QObject* owner) : QObject(owner), ProgramID(Random_Program_ID()) {
    // Counted only once it exists, so a refused second one leaves the first one's count alone.
    if (Component_Count > 0) throw TDuplicateError();
    ++Component_Count;
    // Without the application object Parameters stays empty; the first argument, the program, is
    // skipped.
    if (QCoreApplication::instance() != nullptr) Parameters = QCoreApplication::arguments().mid(1);
}

TApplicata::~TApplicata() { --Component_Count; }

QWidget* TApplicata::Owner_Window() const {
    auto* owner = qobject_cast<QWidget*>(parent());
    return owner != nullptr ? owner->window() : nullptr;
}

void TApplicata::Apply_Settings() {
    Hint_Settings& hints = Hints();
    if (hints.colour != HintColor) hints.colour = HintColor;
    if (hints.pause_ms != HintPause) hints.pause_ms = HintPause;
    // While ShowHint is false, eventFilter swallows every tooltip of the application.
    if (!ShowHint && qApp != nullptr) qApp->installEventFilter(this);
    if (!HelpFile.isEmpty() && HelpFile != Help_File()) Set_Help_File(HelpFile);
    if (Title != QGuiApplication::applicationDisplayName()) QGuiApplication::setApplicationDisplayName(Title);
    QGuiApplication::setWindowIcon(Icon);

    if (QWidget* window = Owner_Window()) window->installEventFilter(this);
    if (qGuiApp != nullptr) {
        // Seeded from the current state, so a signal repeating that state emits nothing.
        active_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            const bool active = state == Qt::ApplicationActive;
            if (active == active_) return;
            active_ = active;
            if (active) emit OnActivate();
            else emit OnDeactivate();
        });
    }
}

bool TApplicata::Loaded() {
    if (loaded_) return false;  // once per component: a second server would take a second slot
    loaded_ = true;
    Apply_Settings();

    const QString base = channel::Base_Name(ProgramID);
    // Moves the pending start out and leaves a fresh value behind, so no lock stays in the static.
    Pending_Start start = std::move(Pending());
    Pending() = Pending_Start{};
    // When no pending start exists or it was for another base, the old lock is released and the
    // lock and survey are taken anew for this ProgramID.
    if (start.base != base) {
        start.lock.reset();
        start.base = base;
        start.lock = channel::Take_Start_Lock(base);
        start.survey = channel::Look_At_Slots(base, AllowedInstances);
    }
    // This copy counts itself, capped at 65535 to fit the 16-bit field.
    instance_count_ = static_cast<std::uint16_t>(
        std::min(start.survey.live + 1, int{std::numeric_limits<std::uint16_t>::max()}));

    if (Surplus(start.survey, AllowedInstances)) {
        emit OnSecondInstance();
        const bool restore = FoundAction == faRestore || FoundAction == faRestoreAndQuit;
        const channel::Message message = Hand_Over_Message(Parameters, ParamPassing, restore);
        // Sent only when there is something to do: bring the other copy forward, or parameters to
        // pass on.
        if (start.survey.last_live_slot > 0 && (restore || !message.lines.isEmpty()))
            channel::Hand_Over(base, start.survey.last_live_slot, message);
        // Other found actions go on and serve as one more copy.
        if (FoundAction == faQuit || FoundAction == faRestoreAndQuit) return true;
    }

    if (start.survey.first_free_slot > 0) {
        server_ = new channel::Instance_Server(this);
        connect(server_, &channel::Instance_Server::Received, this, &TApplicata::Receive);
        // When listening fails the server is deleted and this copy runs without one.
        if (server_->Listen(base, start.survey.first_free_slot)) {
            qCDebug(Instances_Log).noquote() << "answering on" << server_->Name();
        } else {
            delete server_;
            server_ = nullptr;
        }
    }
    return false;  // the start lock goes with `start`, now that later copies can find this one
}

void TApplicata::Receive(const channel::Message& message) {
    qCDebug(Instances_Log).noquote() << "received" << message.lines.size() << "lines";
    for (const QString& line : message.lines) qCDebug(Instances_Log).noquote() << "line:" << line;
    if (!message.lines.isEmpty()) {
        const QString& first = message.lines.front();
        const QStringList params = message.lines.mid(1);
        // Any other first line delivers nothing; bring_to_front is still handled below.
        if (first == QLatin1String("PARAMS")) {
            emit OnParams(params);
        } else if (first == QLatin1String("PARAM")) {
            for (const QString& param : params) emit OnParam(param);
        }
    }
    if (message.bring_to_front) {
        QWidget* window = Owner_Window();
        Bring_To_Front(window);
        if (window != nullptr)
            qCDebug(Instances_Log) << "came forward, visible" << window->isVisible() << "minimised" << window->isMinimized();
        emit OnBringToFront();
    }
}

bool TApplicata::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        // Returning true swallows the tooltip; with ShowHint true it passes on to its target.
        return !ShowHint;
    case QEvent::WindowStateChange:
        if (watched == Owner_Window()) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            // The old state comes from the event and the new one from the window, so only a real
            // change emits, and a minimised window minimised again emits nothing.
            const bool was = (change->oldState() & Qt::WindowMinimized) != 0;
            const bool is = Owner_Window()->isMinimized();
            if (is && !was) emit OnMinimize();
            if (was && !is) emit OnRestore();
        }
        break;
    case QEvent::StatusTip:
        if (watched == Owner_Window()) emit OnHint(static_cast<QStatusTipEvent*>(event)->tip());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tallix
