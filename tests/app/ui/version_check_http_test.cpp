// The version check over real HTTP, against a small server on 127.0.0.1.
#include "project/model_profile.h"
#include "app/version_check.h"
#include "platform/qt/qt_adapters.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// Answers each connection with `reply` (nothing at all when empty) and records the request.
class TinyHttpServer : public QObject {
public:
    // Listens on loopback with port 0, so the system picks a free port that Host then reports.
    explicit TinyHttpServer(QByteArray reply) : m_reply(std::move(reply)) {
        m_server.listen(QHostAddress("127.0.0.1"), 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Data may come in several pieces, so the request builds up until the blank line
                // ending the headers; only then is the reply written and the connection closed.
                request += socket->readAll();
                if (!request.contains("\r\n\r\n") || m_reply.isEmpty())
                    return; // no answer at all: the client's time-out decides
                socket->write(m_reply);
                socket->disconnectFromHost();
            });
        });
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_server.serverPort()); }
    QByteArray request;

private:
    QTcpServer m_server;
    QByteArray m_reply;
};

// Builds an HTTP/1.0 200 reply around the body.
QByteArray Ok(const QByteArray &body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body;
}

TEST(VersionCheckHttpTest, AnswersFromALocalServer) {
    // Only a 200 reply whose body names a newer version counts as an update: 1.002 does, while
    // 1.001, a lower-case padded 0.000, a body without a version, a 404 carrying a newer version
    // and a reply without a status line do not.
    const std::pair<QByteArray, bool> cases[] = {
        {Ok("VER. 1.002"), true},
        {Ok("VER. 1.001"), false},
        {Ok(" ver. 0.000 "), false},
        {Ok("Not found"), false},
        {"HTTP/1.1 404 Not Found\r\n\r\nVER. 1.002", false},
        {"garbage without status line", false},
    };
    for (const auto &[reply, expected] : cases) {
        TinyHttpServer server(reply);
        gx::QtHttpClient http;
        EXPECT_EQ(gx::Check_Version(http, server.Host(), gx::kModelProfile.sw_code,
                                    gx::kModelProfile.sw_version),
                  expected)
            << reply.toStdString();
    }
}

TEST(VersionCheckHttpTest, SendsAnHttp10RequestWithTheAcceptHeader) {
    TinyHttpServer server(Ok("VER. 1.002"));
    gx::QtHttpClient http;
    ASSERT_TRUE(gx::Check_Version(http, server.Host(), "SWGX114", "1.001"));
    EXPECT_TRUE(server.request.startsWith(
        "GET /home/download/GetversionSW.asp?nomesw=SWGX114 HTTP/1.0\r\n"));
    EXPECT_TRUE(server.request.contains(
        "\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"));
    EXPECT_FALSE(server.request.contains("Cookie"));
}

TEST(VersionCheckHttpTest, NoAnswerOrNoServerMeansNoUpdate) {
    TinyHttpServer silent{QByteArray()};
    gx::QtHttpClient http;
    // The silent server never answers, so Get returns false once the 300 ms time-out ends.
    EXPECT_FALSE(http.Get("http://" + silent.Host() + "/x", {}, std::chrono::milliseconds(300)));

    quint16 closed_port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress("127.0.0.1"), 0);
        closed_port = probe.serverPort();
    }
    EXPECT_FALSE(gx::Check_Version(http, "127.0.0.1:" + std::to_string(closed_port), "SWGX114", "1.001"));
}

} // namespace
