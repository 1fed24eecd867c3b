// Sounds are handed to the desktop's own command-line player in a child process: starting it does
// not wait, a missing audio device only makes that process fail, and no audio library is loaded into
// the calculator. Qt 6.4's QSoundEffect cut clips as short as ours on a PulseAudio sink.
#include "window/sounds.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <array>

#include "window/program_dir.h"

namespace tallix {

namespace {

// The players tried in turn: PulseAudio (also served by PipeWire), PipeWire, ALSA.
struct Player {
    const char* program;
    const char* option;  // put before the file name; empty when none
};
constexpr std::array<Player, 3> Players = {{
    {"paplay", ""},
    {"pw-play", ""},
    {"aplay", "-q"},
}};

QStringList sound_table;
bool sound_switch = true;
QProcess* player_process = nullptr;

// Looked up at every sound: the desktop may gain or lose a player while the calculator runs.
bool Find_Player(QString& program, QStringList& arguments) {
    for (const Player& p : Players) {
        program = QStandardPaths::findExecutable(QString::fromLatin1(p.program));
        if (program.isEmpty()) continue;
        arguments.clear();
        if (*p.option != '\0') arguments << QString::fromLatin1(p.option);
        return true;
    }
    return false;
}

}  // namespace

int RegisterSound(const QString& file_name) {
    sound_table.append(file_name);
    return static_cast<int>(sound_table.size());
}

int Sound_Count() { return static_cast<int>(sound_table.size()); }

void Set_Sound_Switch(bool on) { sound_switch = on; }

bool Sound_Switch() { return sound_switch; }

QProcess* Sound_Process() { return player_process; }

void Stop_Sound() {
    if (player_process != nullptr && player_process->state() != QProcess::NotRunning) player_process->kill();
}

void PlaySound(int index) {
    if (!sound_switch) index = 0;
    if (index <= 0 || index > Sound_Count()) return;
    Stop_Sound();
    const QString file = Resource_Path(sound_table[index - 1]);
    if (!QFileInfo(file).isFile()) return;
    QString program;
    QStringList arguments;
    if (!Find_Player(program, arguments)) return;
    arguments << file;
    if (player_process != nullptr && player_process->state() != QProcess::NotRunning) {
        // The killed player is reaped in the background; the new sound needs no wait for it.
        QProcess* old = player_process;
        QObject::connect(old, &QProcess::finished, old, &QObject::deleteLater);
        player_process = nullptr;
    }
    if (player_process == nullptr) {
        player_process = new QProcess(QCoreApplication::instance());
        player_process->setStandardOutputFile(QProcess::nullDevice());
        player_process->setStandardErrorFile(QProcess::nullDevice());
    }
    player_process->start(program, arguments, QIODevice::NotOpen);
}

}  // namespace tallix
