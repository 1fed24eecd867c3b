// The channel between running copies: the start lock, the survey of slots, the message and its ends.
//
// The ends are plain AF_UNIX stream sockets watched by QSocketNotifier, not QLocalSocket: QtNetwork
// and the libraries it pulls in (Kerberos, GSSAPI, libproxy) weigh about 1.4 MiB at every start.
#include "desktop/instance_channel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

#ifndef Q_OS_LINUX
#error "The instance channel needs Linux's abstract socket namespace"
#endif

#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace tallix::channel {

namespace {

constexpr qsizetype Header_Size = 5;      // flag byte + four length bytes
constexpr std::uint8_t Front_Flag = 1;
constexpr char Answer = 'K';
// A copy that connects and then says nothing is dropped after this long.
constexpr int Idle_Timeout_ms = 5000;
// Connections waiting to be taken by a running copy.
constexpr int Backlog = 50;
// A connect finding the backlog full tries again after this long, until its time is up.
constexpr int Retry_ms = 10;
// After an accept failing for want of descriptors or memory, the listener rests this long.
constexpr int Accept_Rest_ms = 100;
constexpr std::size_t Read_Chunk = 64 * 1024;

QString User_Key() { return QString::number(::getuid()); }

// Owns one descriptor.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.Release()) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&&) = delete;
    ~Fd() { Reset(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset() {
        // Linux frees the descriptor even when close is interrupted: it is never closed twice.
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The name in the abstract namespace: a zero byte, then the name's bytes, no terminator (the
// address Qt's local sockets use, so copies built with them are found too).
bool Address(const QString& name, sockaddr_un& address, socklen_t& size) {
    const QByteArray bytes = QFile::encodeName(name);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) + 1 > sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<std::size_t>(bytes.size()));
    return true;
}

Fd New_Socket() { return Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)); }

// Abstract names carry no permissions, so each end asks the kernel who is at the other one.
bool Same_User(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == ::getuid();
}

// Milliseconds left before a deadline, never below zero.
int Left(const QElapsedTimer& clock, int timeout_ms) {
    const qint64 left = timeout_ms - clock.elapsed();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the events on fd until timeout_ms after the clock started; false when the time ran out
// or poll failed.
bool Wait_For(int fd, short events, const QElapsedTimer& clock, int timeout_ms) {
    for (;;) {
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, Left(clock, timeout_ms));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

// Connects to the name within Connect_Timeout_ms; an invalid Fd when nobody listens there.
Fd Connect(const QString& name) {
    sockaddr_un address{};
    socklen_t size = 0;
    if (!Address(name, address, size)) return Fd();
    Fd socket = New_Socket();
    if (!socket.Valid()) return Fd();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), size) == 0) return socket;
        if (errno == EINTR) continue;
        if (errno == EISCONN) return socket;  // an interrupted connect that went through
        if (errno == EINPROGRESS) {
            if (!Wait_For(socket.Get(), POLLOUT, clock, Connect_Timeout_ms)) return Fd();
            int error = 0;
            socklen_t error_size = sizeof error;
            if (::getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &error_size) != 0 || error != 0) return Fd();
            return socket;
        }
        // A full backlog: the running copy is busy, so wait a moment and ask again.
        if (errno != EAGAIN || Left(clock, Connect_Timeout_ms) == 0) return Fd();
        ::poll(nullptr, 0, std::min(Retry_ms, Left(clock, Connect_Timeout_ms)));
    }
}

// Sends every byte within timeout_ms; false when the time ran out or the other end went away.
bool Send_All(int fd, const QByteArray& bytes, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<std::size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!Wait_For(fd, POLLOUT, clock, timeout_ms)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads one byte within timeout_ms; false on time out, error or the other end closing.
bool Receive_Byte(int fd, char& byte, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const ssize_t n = ::recv(fd, &byte, 1, 0);
        if (n == 1) return true;
        if (n == 0) return false;
        if (errno == EINTR) continue;
        if (errno != EAGAIN || !Wait_For(fd, POLLIN, clock, timeout_ms)) return false;
    }
}

}  // namespace

QByteArray Encode(const Message& message) {
    QByteArray text;
    for (const QString& line : message.lines) text += line.toUtf8() + "\r\n";
    const auto length = static_cast<std::uint32_t>(text.size());
    QByteArray bytes;
    bytes.reserve(Header_Size + text.size());
    bytes += static_cast<char>(message.bring_to_front ? Front_Flag : 0);
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((length >> shift) & 0xFFu);
    return bytes + text;
}

Decode_Result Decode(const QByteArray& buffer, Message& message) {
    if (buffer.isEmpty()) return Decode_Result::Need_More;
    const auto flags = static_cast<std::uint8_t>(buffer[0]);
    if ((flags & ~Front_Flag) != 0) return Decode_Result::Bad;
    if (buffer.size() < Header_Size) return Decode_Result::Need_More;
    std::uint32_t length = 0;
    for (qsizetype i = 1; i < Header_Size; ++i) length = (length << 8) | static_cast<std::uint8_t>(buffer[i]);
    if (length > static_cast<std::uint32_t>(Max_Text)) return Decode_Result::Bad;
    const qsizetype end = Header_Size + static_cast<qsizetype>(length);
    if (buffer.size() < end) return Decode_Result::Need_More;
    if (buffer.size() > end) return Decode_Result::Bad;

    message.bring_to_front = (flags & Front_Flag) != 0;
    message.lines.clear();
    const QString text = QString::fromUtf8(buffer.constData() + Header_Size, length);
    if (!text.isEmpty()) {
        message.lines = text.split(QStringLiteral("\r\n"));
        // The last line's CR LF leaves an empty piece behind it.
        if (text.endsWith(QStringLiteral("\r\n"))) message.lines.removeLast();
    }
    return Decode_Result::Done;
}

QString Base_Name(const QString& program_id) {
    return QStringLiteral("tallix-%1-%2").arg(program_id, User_Key());
}

QString Slot_Name(const QString& base, int slot) { return QStringLiteral("%1-%2").arg(base).arg(slot); }

// The user's runtime directory, read directly: asking QStandardPaths would warn on every start
// where it is not set.
QString Lock_Path(const QString& base) {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = QDir::tempPath();
    return dir + QLatin1Char('/') + base + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> Take_Start_Lock(const QString& base) {
    auto lock = std::make_unique<QLockFile>(Lock_Path(base));
    if (!lock->tryLock(Lock_Timeout_ms)) return nullptr;
    return lock;
}

namespace {

enum class Slot_State { Live, Free, Foreign };

Slot_State Probe(const QString& name) {
    const Fd socket = Connect(name);
    if (!socket.Valid()) return Slot_State::Free;
    // Another user's program squatting on the name gets no parameters of ours.
    return Same_User(socket.Get()) ? Slot_State::Live : Slot_State::Foreign;
}

}  // namespace

Survey Look_At_Slots(const QString& base, int allowed) {
    Survey survey;
    for (int slot = 1; slot <= Slot_Limit; ++slot) {
        switch (Probe(Slot_Name(base, slot))) {
        case Slot_State::Live:
            ++survey.live;
            survey.last_live_slot = slot;
            break;
        case Slot_State::Free:
            if (survey.first_free_slot == 0) survey.first_free_slot = slot;
            break;
        case Slot_State::Foreign:
            break;
        }
        // With `allowed` copies running this one is surplus: no more needs to be known.
        if (survey.live >= allowed) break;
    }
    return survey;
}

bool Hand_Over(const QString& base, int slot, const Message& message) {
    const Fd socket = Connect(Slot_Name(base, slot));
    if (!socket.Valid() || !Same_User(socket.Get())) return false;
    if (!Send_All(socket.Get(), Encode(message), Answer_Timeout_ms)) return false;
    char answer = 0;
    return Receive_Byte(socket.Get(), answer, Answer_Timeout_ms) && answer == Answer;
}

namespace {

// One accepted connection: reads until a whole message is in, answers, and goes.
class Connection : public QObject {
public:
    using Deliver = std::function<void(const Message&)>;

    Connection(int fd, Deliver deliver, QObject* parent)
        : QObject(parent), fd_(fd), deliver_(std::move(deliver)),
          notifier_(new QSocketNotifier(fd, QSocketNotifier::Read, this)), idle_(new QTimer(this)) {
        connect(notifier_, &QSocketNotifier::activated, this, &Connection::Read);
        idle_->setSingleShot(true);
        connect(idle_, &QTimer::timeout, this, &Connection::Drop);
        idle_->start(Idle_Timeout_ms);
    }

    // The notifier lets go of the descriptor before it is closed.
    ~Connection() override { notifier_->setEnabled(false); }

private:
    void Read() {
        char chunk[Read_Chunk];
        for (;;) {
            const ssize_t n = ::recv(fd_.Get(), chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return;  // all read; the rest comes with the next notice
            if (n <= 0) return Drop();             // closed before the message was whole, or failed
            buffer_.append(chunk, static_cast<qsizetype>(n));
            Message message;
            switch (Decode(buffer_, message)) {
            case Decode_Result::Need_More:
                continue;
            case Decode_Result::Bad:
                return Drop();
            case Decode_Result::Done: {
                // The sender waits for the answer, not for what the message makes this copy do.
                ssize_t sent = 0;
                do sent = ::send(fd_.Get(), &Answer, 1, MSG_NOSIGNAL);
                while (sent < 0 && errno == EINTR);
                const Deliver deliver = deliver_;
                Drop();
                deliver(message);
                return;
            }
            }
        }
    }

    // Closes the connection at once; the object goes once control is back in the event loop.
    void Drop() {
        // The notifier may be the one calling: it is switched off now and goes with this object.
        idle_->stop();
        notifier_->setEnabled(false);
        fd_.Reset();
        buffer_.clear();
        deleteLater();
    }

    Fd fd_;
    Deliver deliver_;
    QSocketNotifier* notifier_;
    QTimer* idle_;
    QByteArray buffer_;
};

}  // namespace

Instance_Server::Instance_Server(QObject* parent) : QObject(parent) {}

Instance_Server::~Instance_Server() { Close(); }

bool Instance_Server::Listen(const QString& base, int slot) {
    if (fd_ >= 0) return false;
    const QString name = Slot_Name(base, slot);
    sockaddr_un address{};
    socklen_t size = 0;
    if (!Address(name, address, size)) return false;
    Fd socket = New_Socket();
    if (!socket.Valid()) return false;
    if (::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), size) != 0) return false;
    if (::listen(socket.Get(), Backlog) != 0) return false;
    fd_ = socket.Release();
    name_ = name;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &Instance_Server::Accept);
    return true;
}

QString Instance_Server::Name() const { return name_; }

void Instance_Server::Close() {
    delete notifier_;
    notifier_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    name_.clear();
}

void Instance_Server::Accept() {
    for (;;) {
        Fd socket(::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!socket.Valid()) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EAGAIN) return;
            // Out of descriptors or memory: the pending connection stays, and taking it again at
            // once would only spin, so the listener rests a moment.
            notifier_->setEnabled(false);
            QTimer::singleShot(Accept_Rest_ms, this, [this] {
                if (notifier_ != nullptr) notifier_->setEnabled(true);
            });
            return;
        }
        if (!Same_User(socket.Get())) continue;  // closed as `socket` goes
        new Connection(socket.Release(), [this](const Message& message) { emit Received(message); }, this);
    }
}

}  // namespace tallix::channel
