#pragma once
// A real HTTP server for the news tests, on 127.0.0.1 with an ephemeral port, counting requests.
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

// A small HTTP/1.1 server: each path answers with a status and a body; other paths get 404.
class TTestHttpServer : public QObject {
public:
    TTestHttpServer()
    {
        // Port 0 lets the system choose a free port, which serverPort reports later.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                // Each connection gets its own buffer, because a request may arrive over several
                // reads; it is freed on disconnect.
                auto *buffer = new QByteArray;
                connect(s, &QTcpSocket::disconnected, s, [s, buffer] { delete buffer; s->deleteLater(); });
                connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    // Waits for the blank line that ends the headers; a request body is never
                    // read.
                    if (!buffer->contains("\r\n\r\n")) return;
                    // The path is the second space-separated word of the request line, so "GET
                    // /news/news.dat HTTP/1.1" gives /news/news.dat.
                    const QByteArray path = buffer->split(' ').value(1);
                    ++Requests;
                    Paths << QString::fromLatin1(path);
                    const auto it = Files.find(path);
                    const int status = it == Files.end() ? 404 : it->second.first;
                    const QByteArray body = it == Files.end() ? QByteArray("not found") : it->second.second;
                    s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    // Together with "Connection: close", this allows one request per connection.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QUrl Base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/news/").arg(m_server.serverPort())); }
    void Put(const QByteArray &name, const QByteArray &body, int status = 200) { Files["/news/" + name] = {status, body}; }

    int Requests = 0;
    QStringList Paths;
    std::map<QByteArray, std::pair<int, QByteArray>> Files;

private:
    QTcpServer m_server;
};

