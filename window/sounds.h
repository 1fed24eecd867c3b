// The two sounds of the calculator, played by name through a small table.
#pragma once

#include <QString>

class QProcess;

namespace tallix {

// Indices of the sounds registered when the layer starts; 0 plays nothing.
inline int ErrorSound = 0;
inline int DoneSound = 0;

// Appends a file name to the sound table and gives its 1-based index.
int RegisterSound(const QString& file_name);

// The number of registered names.
int Sound_Count();

// Plays the sound registered under index without waiting for it. A zero or unknown index, the sound
// switch off, a missing file, a missing player or a missing audio device give silence. A new sound
// stops the one still playing; with the switch off nothing is stopped.
void PlaySound(int index);

// The sound switch follows the Sound option; it is on at start.
void Set_Sound_Switch(bool on);
bool Sound_Switch();

// The process playing the current sound; null until the first sound is started.
QProcess* Sound_Process();

// Stops the sound still playing, if any.
void Stop_Sound();

}  // namespace tallix
