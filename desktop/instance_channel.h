// The channel between running copies of one program: names, the start lock, the message and its
// two ends.
//
// Every running copy listens on a local (AF_UNIX) socket named "tallix-<program id>-<user id>-<slot>",
// slot 1, 2, ..., in Linux's abstract namespace: no file, and a killed copy's name vanishes with it.
// A starting copy takes the start lock (a QLockFile in the user's runtime directory), looks at the
// slots, and either hands a message to a running copy or listens on the first free slot before it
// lets the lock go, so two copies started at the same moment never both think they are first.
//
// Message: one flag byte (bit 0: bring the receiver to the front), the text's length in four bytes,
// most significant first, then the UTF-8 text: lines, each followed by CR LF. The receiver answers
// with the one byte 'K' once it has the whole message.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;
class QSocketNotifier;

namespace tallix::channel {

// The most copies looked for; a copy that finds every slot taken runs without a channel.
constexpr int Slot_Limit = 16;
// Bytes of text a receiver accepts in one message.
constexpr qsizetype Max_Text = 1 << 20;
constexpr int Connect_Timeout_ms = 500;
constexpr int Answer_Timeout_ms = 2000;
constexpr int Lock_Timeout_ms = 10000;

struct Message {
    bool bring_to_front = false;
    QStringList lines;

    bool operator==(const Message&) const = default;
};

QByteArray Encode(const Message& message);

enum class Decode_Result { Need_More, Done, Bad };

// Reads a whole message from the start of buffer; Bad for an unknown flag, a text longer than
// Max_Text or bytes past the end of the message.
Decode_Result Decode(const QByteArray& buffer, Message& message);

// "tallix-<program id>-<user id>": what the slot names and the lock file share.
QString Base_Name(const QString& program_id);
QString Slot_Name(const QString& base, int slot);
QString Lock_Path(const QString& base);

// The start lock (a dead holder's lock is taken at once); null when Lock_Timeout_ms passes without
// it, and the start then goes on unguarded, so a hung holder cannot stop every later start.
std::unique_ptr<QLockFile> Take_Start_Lock(const QString& base);

// What the slots hold, looked at in order. The look stops once `allowed` live copies are found (this
// copy is then surplus and needs to know no more).
struct Survey {
    int live = 0;            // running copies found
    int last_live_slot = 0;  // 0 when none was found
    int first_free_slot = 0; // 0 when every slot is taken
};
Survey Look_At_Slots(const QString& base, int allowed);

// Sends the message to the copy on the slot and waits for its answer; false when no copy answered.
bool Hand_Over(const QString& base, int slot, const Message& message);

// The receiving end: listens on a slot and emits every whole message from a copy of the same user.
class Instance_Server : public QObject {
    Q_OBJECT

public:
    explicit Instance_Server(QObject* parent = nullptr);
    ~Instance_Server() override;

    bool Listen(const QString& base, int slot);
    QString Name() const;

signals:
    void Received(const tallix::channel::Message& message);

private:
    void Accept();
    void Close();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QString name_;
};

}  // namespace tallix::channel
