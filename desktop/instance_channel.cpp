// The channel between running copies: the start lock, the survey of slots, the message and its ends.
#include "desktop/instance_channel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <cstdint>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace tallix::channel {

namespace {

constexpr qsizetype Header_Size = 5;      // flag byte + four length bytes
constexpr std::uint8_t Front_Flag = 1;
constexpr char Answer = 'K';
// A copy that connects and then says nothing is dropped after this long.
constexpr int Idle_Timeout_ms = 5000;

QString User_Key() {
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    QString user = qEnvironmentVariable("USERNAME");
    return user.isEmpty() ? QStringLiteral("user") : user;
#endif
}

void Set_Options(QLocalSocket& socket) {
#ifdef Q_OS_LINUX
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
#else
    Q_UNUSED(socket);
#endif
}

// Abstract names carry no permissions, so each end asks the kernel who is at the other one.
bool Same_User(const QLocalSocket& socket) {
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == ::getuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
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
    QLocalSocket socket;
    Set_Options(socket);
    socket.connectToServer(name);
    if (socket.waitForConnected(Connect_Timeout_ms)) {
        // Another user's program squatting on the name gets no parameters of ours.
        const bool ours = Same_User(socket);
        socket.abort();
        return ours ? Slot_State::Live : Slot_State::Foreign;
    }
#ifndef Q_OS_LINUX
    // A file left by a killed copy refuses connections; it is ours to clear while we hold the lock.
    if (socket.error() == QLocalSocket::ConnectionRefusedError) QLocalServer::removeServer(name);
#endif
    return Slot_State::Free;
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
    QLocalSocket socket;
    Set_Options(socket);
    socket.connectToServer(Slot_Name(base, slot));
    if (!socket.waitForConnected(Connect_Timeout_ms) || !Same_User(socket)) return false;
    socket.write(Encode(message));
    if (!socket.waitForBytesWritten(Answer_Timeout_ms)) return false;
    if (!socket.waitForReadyRead(Answer_Timeout_ms)) return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == Answer;
}

Instance_Server::Instance_Server(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
#ifdef Q_OS_LINUX
    server_->setSocketOptions(QLocalServer::AbstractNamespaceOption);
#else
    server_->setSocketOptions(QLocalServer::UserAccessOption);
#endif
    connect(server_, &QLocalServer::newConnection, this, &Instance_Server::Accept);
}

Instance_Server::~Instance_Server() = default;

bool Instance_Server::Listen(const QString& base, int slot) { return server_->listen(Slot_Name(base, slot)); }

QString Instance_Server::Name() const { return server_->serverName(); }

void Instance_Server::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!Same_User(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        idle->start(Idle_Timeout_ms);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, idle] {
            *buffer += socket->readAll();
            Message message;
            switch (Decode(*buffer, message)) {
            case Decode_Result::Need_More:
                return;
            case Decode_Result::Bad:
                socket->abort();
                socket->deleteLater();
                return;
            case Decode_Result::Done:
                idle->stop();
                buffer->clear();
                // The sender waits for the answer, not for what the message makes this copy do.
                socket->putChar(Answer);
                socket->flush();
                socket->disconnectFromServer();
                emit Received(message);
                return;
            }
        });
    }
}

}  // namespace tallix::channel
