#include "platform/qt/qt_adapters.h"

#include "common/file_io.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <sys/types.h>

namespace gx {

void QtUrlOpener::Open_Url(const std::string &url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

std::optional<std::string>
QtHttpClient::Get(const std::string &url_text,
                  const std::vector<std::pair<std::string, std::string>> &headers,
                  std::chrono::milliseconds timeout) {
    const QUrl url(QString::fromStdString(url_text));
    if (!url.isValid() || url.scheme() != "http" || url.host().isEmpty())
        return std::nullopt;

    QTcpSocket socket;
    QByteArray received;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timed_out = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timed_out = true;
        loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop,
                     [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop,
                     [&](QAbstractSocket::SocketError error) {
                         if (error != QAbstractSocket::RemoteHostClosedError)
                             timed_out = true; // any other socket error: no answer
                         loop.quit();
                     });
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        QByteArray request = "GET " + url.path(QUrl::FullyEncoded).toUtf8();
        if (request.endsWith("GET "))
            request += "/";
        if (url.hasQuery())
            request += "?" + url.query(QUrl::FullyEncoded).toUtf8();
        request += " HTTP/1.0\r\nHost: " + url.host().toUtf8() + "\r\n";
        for (const auto &[name, value] : headers)
            request += QByteArray::fromStdString(name) + ": " + QByteArray::fromStdString(value) + "\r\n";
        request += "\r\n";
        socket.write(request);
    });
    timer.start(static_cast<int>(timeout.count()));
    socket.connectToHost(url.host(), static_cast<quint16>(url.port(80)));
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    received += socket.readAll();
    if (timed_out)
        return std::nullopt;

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
