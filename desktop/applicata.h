// TApplicata, the application manager: application-wide settings and events, and one running copy.
//
// How the calculator wires it:
//
//   main(), first of all (before the application object, the fonts, any window or the session file):
//       QStringList params;  for (int i = 1; i < argc; ++i) params << QString::fromLocal8Bit(argv[i]);
//       if (tallix::HandOverToRunningInstance(params)) return 0;   // surplus: handed over, no window
//
//   TCalPanel holds `TApplicata* xAppli = new TApplicata(this);` and, in its construction:
//       xAppli->HintPause = 1200;  xAppli->Title = "Tallix";  xAppli->Icon = Program_Icon();  // fake32.h
//       xAppli->ProgramID = tallix::Calculator_ID();  // "QKZTRMWBNE" unless tests chose another
//       connect(xAppli, &TApplicata::OnMinimize, this, &TCalPanel::xAppliMinimize);
//       xAppli->Loaded();   // applies the settings and starts answering later copies; true only
//                           // for a surplus copy, which main() has already ended: then end, code 0
//   and, where the window shows a control's long hint: connect OnHint to its hint handler.
//   A copy started between the surplus check and Loaded waits on the start lock until Loaded
//   listens (at most Lock_Timeout_ms), so Loaded belongs early in the window's construction.
//   A later copy's request to come forward restores, raises and focuses the panel's window
//   (Bring_To_Front); the calculator connects nothing to OnParams or OnParam, so handed-over
//   parameters are dropped.
//
// Running copies are found and reached through desktop/instance_channel.h (local sockets keyed by
// ProgramID and the user, guarded by a start lock).
#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "engine/exceptions.h"

class QWidget;

namespace tallix {

namespace channel {
class Instance_Server;
struct Message;
}  // namespace channel

enum TParamPassing : std::uint8_t { ppSeparate, ppOneTurn };
enum TFoundAction : std::uint8_t { faRestoreAndQuit, faRestore, faQuit, faNone };

inline const QString Calculator_Program_ID = QStringLiteral("QKZTRMWBNE");

// The identifier the calculator runs under: Calculator_Program_ID, or TALLIX_PROGRAM_ID from the
// environment when that holds 1 to 32 ASCII letters, digits, "_" or "-", so that copies started by
// tests running side by side never find each other (or a calculator the user has open).
QString Calculator_ID();

// A second TApplicata in one program.
class TDuplicateError : public Exception {
public:
    TDuplicateError() : Exception("You can have only one TApplicata component in a project") {}
};

// The surplus check, for main() to call before anything else. Looks for running copies of the
// program; when `allowed_instances` of them run, hands `params` to the last one found ("PARAMS"
// or "PARAM" first, then one line per parameter; nothing when there are none), asks it to come to
// the front, and returns true: the caller ends with exit code 0 without showing a window. Returns
// false when this copy goes on; it then keeps the start lock until TApplicata::Loaded listens for
// later copies, so that a copy started meanwhile waits and finds this one.
bool HandOverToRunningInstance(const QStringList& params,
                               const QString& program_id = Calculator_Program_ID,
                               int allowed_instances = 1, TParamPassing passing = ppOneTurn);

class TApplicata : public QObject {
    Q_OBJECT

public:
    // The owner is the main form: its window is the one brought forward and watched for
    // minimising. Throws TDuplicateError while another TApplicata exists.
    explicit TApplicata(QObject* owner = nullptr);
    ~TApplicata() override;

    // Applies the settings, counts the running copies (this one included) and, when this copy is
    // surplus, fires OnSecondInstance, hands Parameters over and asks the running copy to come
    // forward as FoundAction says. Returns true when FoundAction then ends the program: the caller
    // returns exit code 0 at once. Otherwise this copy answers later copies from now on.
    bool Loaded();

    std::uint16_t InstanceCount() const { return instance_count_; }

    // Settings, applied by Loaded.
    QColor HintColor = QColor(255, 255, 128);
    int HintPause = 800;
    bool ShowHint = true;
    QString HelpFile;                   // applied when not empty
    QString Title;                      // the application's display name
    QIcon Icon;                         // the application's window icon
    std::int32_t AllowedInstances = 1;
    QString ProgramID;                  // ten random capitals "A" to "X" until set
    TParamPassing ParamPassing = ppOneTurn;
    TFoundAction FoundAction = faRestoreAndQuit;
    QStringList Parameters;             // handed over by a surplus copy; the command line's by default

signals:
    void OnSecondInstance();                          // in a surplus copy, before the hand-over
    void OnParams(const QStringList& parameters);     // a later copy's parameters, in one turn
    void OnParam(const QString& parameter);           // ... or one by one
    void OnBringToFront();                            // a later copy asked this one to come forward
    void OnMinimize();                                // the owner's window was minimised
    void OnRestore();                                 // ... and is no longer
    void OnActivate();                                // the application became active
    void OnDeactivate();                              // ... or stopped being active
    void OnHint(const QString& hint);                 // the long hint of the control under the pointer

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply_Settings();
    void Receive(const channel::Message& message);
    QWidget* Owner_Window() const;

    channel::Instance_Server* server_ = nullptr;
    std::uint16_t instance_count_ = 0;
    bool active_ = false;
    bool loaded_ = false;
};

}  // namespace tallix
