#include "app/uSingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

QString runtimeDir()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir;
}

// Only a peer running as the same user may talk to the instance.
bool peerIsSameUser(QLocalSocket *socket)
{
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0) return false;
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == getuid();
}

constexpr qsizetype kMaxPayload = 16 * 1024 * 1024;

} // namespace

TSingleInstance::TSingleInstance(QObject *parent) : QObject(parent) {}

TSingleInstance::~TSingleInstance()
{
    if (m_client) m_client->abort();
}

QString TSingleInstance::SocketPath()
{
    return runtimeDir() + QStringLiteral("/tavlen-%1.socket").arg(getuid());
}

QString TSingleInstance::LockPath()
{
    return runtimeDir() + QStringLiteral("/tavlen-%1.lock").arg(getuid());
}

QByteArray TSingleInstance::BuildPayload(const QStringList &args)
{
    QByteArray out;
    for (const QString &a : args) out += a.toUtf8() + "\r\n";
    return out;
}

QStringList TSingleInstance::SplitPayload(const QByteArray &payload)
{
    const QString text = QString::fromUtf8(payload);
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    lines.removeAll(QString());
    return lines;
}

bool TSingleInstance::waitForLine(QByteArray &line, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!m_client->canReadLine()) {
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0 || m_client->state() != QLocalSocket::ConnectedState) return false;
        m_client->waitForReadyRead(int(std::min<qint64>(left, 1000)));
    }
    line = m_client->readLine().trimmed();
    return true;
}

TSingleInstance::TFindResult TSingleInstance::FindRunning(const QString &caption, int timeoutMs)
{
    QLockFile lock(LockPath());
    lock.tryLock(timeoutMs);
    delete m_client;
    m_client = new QLocalSocket(this);
    m_client->connectToServer(SocketPath());
    if (!m_client->waitForConnected(timeoutMs)) {
        delete m_client;
        m_client = nullptr;
        return TFindResult::NoInstance;
    }
    QByteArray line;
    if (!waitForLine(line, timeoutMs) || !line.startsWith("CAPTION ")) {
        m_client->abort();
        return TFindResult::OtherCaption;
    }
    if (QString::fromUtf8(line.mid(8)) != caption) {
        m_client->abort();
        return TFindResult::OtherCaption;
    }
    return TFindResult::Found;
}

bool TSingleInstance::SendParams(const QStringList &args, int timeoutMs)
{
    if (!m_client || m_client->state() != QLocalSocket::ConnectedState) return false;
    const QByteArray payload = BuildPayload(args);
    m_client->write("OPEN " + QByteArray::number(payload.size()) + "\n" + payload);
    m_client->waitForBytesWritten(timeoutMs);
    QByteArray line;
    return waitForLine(line, timeoutMs) && line == "DONE";
}

bool TSingleInstance::Raise(int timeoutMs)
{
    if (!m_client || m_client->state() != QLocalSocket::ConnectedState) return false;
    m_client->write("RAISE\n");
    m_client->waitForBytesWritten(timeoutMs);
    QByteArray line;
    return waitForLine(line, timeoutMs) && line == "DONE";
}

bool TSingleInstance::Listen()
{
    QLockFile lock(LockPath());
    lock.tryLock(5000);
    // Never take over a live instance's socket.
    {
        QLocalSocket probe;
        probe.connectToServer(SocketPath());
        if (probe.waitForConnected(1000)) {
            probe.abort();
            return false;
        }
    }
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(SocketPath())) {
        // A socket file left by a crashed instance.
        QLocalServer::removeServer(SocketPath());
        if (!m_server->listen(SocketPath())) {
            delete m_server;
            m_server = nullptr;
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::onNewConnection);
    return true;
}

bool TSingleInstance::IsListening() const
{
    return m_server && m_server->isListening();
}

void TSingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        const QString caption = CaptionProvider ? CaptionProvider() : QString();
        socket->write("CAPTION " + caption.toUtf8() + "\n");
        socket->flush();
    }
}

void TSingleInstance::onReadyRead(QLocalSocket *socket)
{
    for (;;) {
        // Requests are a header line and, for OPEN, the payload that follows it.
        QByteArray buffered = socket->peek(socket->bytesAvailable());
        const qsizetype nl = buffered.indexOf('\n');
        if (nl < 0) {
            if (buffered.size() > 64) socket->abort();
            return;
        }
        const QByteArray header = buffered.left(nl).trimmed();
        if (header == "RAISE") {
            socket->read(nl + 1);
            if (OnRaise) OnRaise();
            socket->write("DONE\n");
            socket->flush();
            continue;
        }
        if (header.startsWith("OPEN ")) {
            bool ok = false;
            const qsizetype size = header.mid(5).toLongLong(&ok);
            if (!ok || size < 0 || size > kMaxPayload) {
                socket->abort();
                return;
            }
            if (buffered.size() < nl + 1 + size) return; // wait for the rest
            socket->read(nl + 1);
            const QByteArray payload = socket->read(size);
            if (OnOpen) OnOpen(payload);
            socket->write("DONE\n");
            socket->flush();
            continue;
        }
        socket->abort();
        return;
    }
}
