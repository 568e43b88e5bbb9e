#include "platform/qt/qt_adapters.h"

#include "common/file_io.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

namespace gx {

void QtUrlOpener::Open_Url(const std::string &url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

namespace {

// A TCP connection, closed when it goes.
struct Connection {
    ~Connection() {
        if (fd >= 0)
            ::close(fd);
    }
    int fd = -1;
};

// Waits until `fd` is ready for `events` or the deadline passes; windows keep painting.
bool Wait_For(int fd, short events, const QDeadlineTimer &deadline) {
    for (;;) {
        pollfd ready{fd, events, 0};
        const int count = ::poll(&ready, 1, 10);
        if (count > 0)
            return true;
        if (count < 0 && errno != EINTR)
            return false;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// Connects to the first address of `host` that answers; -1 when none does in time.
int Connect(const QString &host, int port, const QDeadlineTimer &deadline) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int connected = -1;
    for (const addrinfo *at = found; at != nullptr && connected < 0; at = at->ai_next) {
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                at->ai_protocol);
        if (fd < 0)
            continue;
        int error = 0;
        socklen_t size = sizeof error;
        if ((::connect(fd, at->ai_addr, at->ai_addrlen) == 0 ||
             (errno == EINPROGRESS && Wait_For(fd, POLLOUT, deadline) &&
              ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)))
            connected = fd;
        else
            ::close(fd);
    }
    ::freeaddrinfo(found);
    return connected;
}

} // namespace

// Plain sockets rather than Qt Network: the check is off by default, and the library with
// the ten it pulls in would be loaded at every start only for it.
std::optional<std::string>
QtHttpClient::Get(const std::string &url_text,
                  const std::vector<std::pair<std::string, std::string>> &headers,
                  std::chrono::milliseconds timeout) {
    const QUrl url(QString::fromStdString(url_text));
    if (!url.isValid() || url.scheme() != "http" || url.host().isEmpty())
        return std::nullopt;
    const QDeadlineTimer deadline(timeout.count());

    Connection connection;
    connection.fd = Connect(url.host(), url.port(80), deadline);
    if (connection.fd < 0)
        return std::nullopt;

    QByteArray request = "GET " + url.path(QUrl::FullyEncoded).toUtf8();
    if (request.endsWith("GET "))
        request += "/";
    if (url.hasQuery())
        request += "?" + url.query(QUrl::FullyEncoded).toUtf8();
    request += " HTTP/1.0\r\nHost: " + url.host().toUtf8() + "\r\n";
    for (const auto &[name, value] : headers)
        request +=
            QByteArray::fromStdString(name) + ": " + QByteArray::fromStdString(value) + "\r\n";
    request += "\r\n";
    for (qsizetype sent = 0; sent < request.size();) {
        if (!Wait_For(connection.fd, POLLOUT, deadline))
            return std::nullopt;
        const ssize_t written =
            ::send(connection.fd, request.constData() + sent,
                   static_cast<std::size_t>(request.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return std::nullopt;
        if (written > 0)
            sent += written;
    }

    // The answer ends when the server closes the connection (a reset counts as a close).
    QByteArray received;
    char buffer[4096];
    for (;;) {
        if (!Wait_For(connection.fd, POLLIN, deadline))
            return std::nullopt;
        const ssize_t read = ::recv(connection.fd, buffer, sizeof buffer, 0);
        if (read > 0) {
            received.append(buffer, read);
            continue;
        }
        if (read == 0 || errno == ECONNRESET)
            break;
        if (errno != EAGAIN && errno != EINTR)
            return std::nullopt;
    }

    // Status line "HTTP/1.x 200 ...", headers, blank line, body.
    const int header_end = received.indexOf("\r\n\r\n");
    if (!received.startsWith("HTTP/") || header_end < 0)
        return std::nullopt;
    const QList<QByteArray> status = received.left(received.indexOf("\r\n")).split(' ');
    if (status.size() < 2 || !status[1].startsWith('2'))
        return std::nullopt;
    return received.mid(header_end + 4).toStdString();
}

bool QtProcessRunner::Start(const std::filesystem::path &program, const std::string &parameter,
                            bool hidden) {
    (void)hidden; // a console-less program has no window to hide on this platform
    QProcess process;
    process.setProgram(QString::fromStdString(Path_Text(program)));
    process.setArguments(QProcess::splitCommand(QString::fromStdString(parameter)));
    process.setWorkingDirectory(QString::fromStdString(Path_Text(program.parent_path())));
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return false;
    m_pid = pid;
    return true;
}

bool QtProcessRunner::Running() {
    if (m_pid <= 0 || ::kill(static_cast<pid_t>(m_pid), 0) != 0)
        return false;
    // A detached program that ended but was not reaped yet (a container without an init that
    // reaps) is a zombie: it has ended.
    QFile stat(QString("/proc/%1/stat").arg(m_pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return !(close >= 0 && close + 2 < line.size() && line[close + 2] == 'Z');
}

void QtProcessRunner::Pause(int ms) {
    QElapsedTimer clock;
    clock.start();
    // Keep painting, but no user input reaches the windows while the caller waits.
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, ms);
        QThread::msleep(1);
    }
}

} // namespace gx
