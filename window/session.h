// The session file "tallix.inf" on disk: where it lives, reading it at start-up, writing it when the
// window closes, and closing the window when the desktop session or the process is ended.
//
// The bytes are the engine's session codec (engine/session_file.h); this layer adds the file handling.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include "engine/session_file.h"

class QWidget;

namespace tallix {

class Line_Store;

// Where tallix.inf lives: the program's directory when it is writable (a portable install), else
// $XDG_CONFIG_HOME/tallix/ (by default ~/.config/tallix/). Loading looks in the same place.
// The environment variable TALLIX_SESSION_DIR, when set and not empty, names the directory instead
// (tests and real-process checks use it).
QString SessionPath();

// Reads the session file into options and store. A missing, short or wrongly tagged file is ignored
// without a message (false, nothing changed); a longer one is used. A file that fails the checks is
// ignored the same way and kept aside (renamed, never deleted).
bool LoadSession(SessionOptions& options, Line_Store& store);

// Writes the session beside the old file and replaces it only when the new one is complete (written,
// flushed, closed); on failure the old file stays untouched and the engine's Error is raised
// (the window shows its message in the error box).
void SaveSession(const SessionOptions& options, Line_Store& store);

// Closes the window as the user would when the desktop session ends (logout, shutdown) or the process
// gets SIGTERM or SIGHUP, so that closing saves exactly as usual.
void CloseOnSessionEnd(QWidget& window);

// A restored window position that lies off every screen is moved back inside (as KeepOnScreen does).
QPoint RestoredPosition(QPoint saved, QSize size);

}  // namespace tallix
