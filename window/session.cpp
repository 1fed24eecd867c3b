// The session file on disk. Reading treats the file as untrusted; writing never destroys the previous
// session: the new bytes go to a file beside it, which replaces the old one only once it is complete.
#include "window/session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <limits>
#include <memory>

#include "engine/exceptions.h"
#include "engine/line_store.h"
#include "engine/session_check.h"
#include "window/program_dir.h"

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace tallix {

namespace {

const QString Session_Name = QStringLiteral("tallix.inf");

QString With_Slash(QString dir) {
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir;
}

// A directory the program may create files in.
bool Writable_Dir(const QString& dir) {
    return !dir.isEmpty() && ::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0;
}

QString Session_Dir() {
    const QString chosen = qEnvironmentVariable("TALLIX_SESSION_DIR");
    if (!chosen.isEmpty()) return With_Slash(chosen);
    // An installed program keeps the session with the user even where it could write beside itself,
    // as root can in /usr/bin: a file there would belong to no package and outlive its removal.
    if (Writable_Dir(ProgramDir()) && !QFileInfo(Installed_Data_Dir()).isDir()) return With_Slash(ProgramDir());
    // An empty or relative XDG_CONFIG_HOME is not to be used.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
    return With_Slash(config) + QStringLiteral("tallix/");
}

// Reads up to the session's size from a regular file; -1 when it cannot be opened or read. A FIFO or
// device put in the file's place is not waited on.
ssize_t Read_Prefix(const QByteArray& path, Session_Bytes& bytes) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    ssize_t total = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        total = 0;
        while (static_cast<std::size_t>(total) < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + total, bytes.size() - static_cast<std::size_t>(total));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                total = -1;
                break;
            }
            if (n == 0) break;
            total += n;
        }
    }
    ::close(fd);
    return total;
}

// Renames a damaged file to "<name>.damaged-<UTC time>", with a number added when that name is taken,
// so that nothing the user had is lost and the next save does not replace it.
void Keep_Aside(const QString& path) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 1; QFileInfo::exists(aside) && n < 1000; ++n)
        aside = path + QStringLiteral(".damaged-") + stamp + u'-' + QString::number(n);
    if (QFileInfo::exists(aside)) return;
    ::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData());
}

bool Write_All(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes bytes to path.new, flushes it to the disk, closes it and renames it over path. On any
// failure the new file is removed and false is given; path is never touched before the rename.
// A session file that is a symbolic link is replaced where the link leads, and keeps its permissions.
bool Replace_File(const QString& path, const Session_Bytes& bytes) {
    const QString real = QFileInfo(path).canonicalFilePath();
    const QByteArray target = QFile::encodeName(real.isEmpty() ? path : real);
    const QByteArray fresh = target + ".new";
    const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    struct stat old {};
    bool ok = ::stat(target.constData(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0;
    // A file system that cannot synchronise (EINVAL) has nothing more to flush.
    ok = ok && Write_All(fd, bytes.data(), bytes.size()) && (::fsync(fd) == 0 || errno == EINVAL);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(fresh.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(fresh.constData());
        return false;
    }
    // The rename itself reaches the disk with the directory.
    const int dir = ::open(QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// The self-pipe that carries SIGTERM and SIGHUP from the handler into the event loop.
int signal_pipe[2] = {-1, -1};

extern "C" void On_End_Signal(int signal_number) {
    const int saved = errno;
    const char byte = static_cast<char>(signal_number);
    const ssize_t written = ::write(signal_pipe[1], &byte, 1);
    (void)written;  // a full pipe already carries a request to close
    errno = saved;
}

// Modal boxes first, as the user would dismiss them, then the window.
void Close_As_User(QWidget* window) {
    for (int i = 0; i < 16; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == window) break;
        modal->close();
    }
    if (window != nullptr) window->close();
}

QPointer<QSocketNotifier> signal_notifier;
const QObject* watched_window = nullptr;  // the window the signals close

}  // namespace

QString SessionPath() { return Session_Dir() + Session_Name; }

bool LoadSession(SessionOptions& options, Line_Store& store) {
    const QString path = SessionPath();
    auto bytes = std::make_unique<Session_Bytes>();
    const ssize_t size = Read_Prefix(QFile::encodeName(path), *bytes);
    if (size < 0) return false;
    switch (Check_Session(bytes->data(), static_cast<std::size_t>(size))) {
        case Session_Verdict::Unusable:
            return false;
        case Session_Verdict::Damaged:
            Keep_Aside(path);
            return false;
        case Session_Verdict::Sound:
            break;
    }
    return Read_Session(bytes->data(), static_cast<std::size_t>(size), options, store);
}

void SaveSession(const SessionOptions& options, Line_Store& store) {
    auto bytes = std::make_unique<Session_Bytes>();
    Write_Session(options, store, *bytes);
    const QString path = SessionPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !Replace_File(path, *bytes)) throw Error(Msg_Write_Error);
}

void CloseOnSessionEnd(QWidget& window) {
    QPointer<QWidget> target(&window);
    if (signal_pipe[0] < 0 && ::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) signal_pipe[0] = signal_pipe[1] = -1;
    if (signal_pipe[0] >= 0) {
        // A signal that came after an earlier window had gone concerns no window now.
        char stale[64];
        while (::read(signal_pipe[0], stale, sizeof stale) > 0) {
        }
        delete signal_notifier;
        signal_notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, &window);
        QObject::connect(signal_notifier, &QSocketNotifier::activated, &window, [target] {
            char drain[64];
            while (::read(signal_pipe[0], drain, sizeof drain) > 0) {
            }
            Close_As_User(target);
        });
        watched_window = &window;
        // Once the window is gone the signals end the process again.
        QObject::connect(&window, &QObject::destroyed, [](QObject* gone) {
            if (gone != watched_window) return;
            watched_window = nullptr;
            ::signal(SIGTERM, SIG_DFL);
            ::signal(SIGHUP, SIG_DFL);
        });
        struct sigaction action {};
        action.sa_handler = On_End_Signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
    }
#if QT_CONFIG(sessionmanager)
    if (qApp != nullptr)
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window,
                         [target](QSessionManager&) { Close_As_User(target); });
#endif
}

QPoint RestoredPosition(QPoint saved, QSize size) {
    // The stored numbers come from a file: far beyond any desktop they are as good as the limit, and
    // the rectangle's arithmetic cannot overflow.
    constexpr int Far = 1 << 24;
    saved = QPoint(std::clamp(saved.x(), -Far, Far), std::clamp(saved.y(), -Far, Far));
    const QRect window(saved, size);
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return saved;
    // Kept as stored when the whole window is on the screens (one or several).
    QRegion desktop;
    for (const QScreen* screen : screens) desktop += screen->geometry();
    if (QRegion(window).subtracted(desktop).isEmpty()) return saved;
    const QScreen* best = nullptr;
    long long best_area = -1;
    long long best_distance = std::numeric_limits<long long>::max();
    for (const QScreen* screen : screens) {
        const QRect area = screen->geometry();
        const QRect shared = area.intersected(window);
        const long long shared_area = shared.isEmpty() ? 0 : 1LL * shared.width() * shared.height();
        // The screen showing most of the window, else the nearest one.
        const QPoint off = window.center() - area.center();
        const long long distance = 1LL * off.x() * off.x() + 1LL * off.y() * off.y();
        if (shared_area > best_area || (shared_area == best_area && distance < best_distance)) {
            best = screen;
            best_area = shared_area;
            best_distance = distance;
        }
    }
    // Inside the chosen screen, 4 pixels from an edge the window crossed.
    const QRect screen = best->geometry();
    int left = saved.x() - screen.left();
    int top = saved.y() - screen.top();
    if (left <= 3)
        left = 4;
    else if (left > screen.width() - size.width() - 4)
        left = screen.width() - size.width() - 4;
    if (top <= 3)
        top = 4;
    else if (top > screen.height() - size.height() - 4)
        top = screen.height() - size.height() - 4;
    return {screen.left() + left, screen.top() + top};
}

}  // namespace tallix
