#include "app/uSingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

// A folder of the user's own, private to them: created when missing, made 0700 when it is theirs.
bool usablePrivateDir(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);
    struct stat st{};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) return false;
    return true;
}

QString userName()
{
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(::getuid());
}

constexpr qsizetype kMaxPayload = 16 * 1024 * 1024;

} // namespace

// One second start's connection. It outlives the socket's closing while a handler runs for it,
// so that the handler's return finds it and leaves it without an answer.
class TInstanceConnection : public QObject {
public:
    TInstanceConnection(QLocalSocket *socket, QObject *parent) : QObject(parent), Socket(socket)
    {
        socket->setParent(this);
    }
    QLocalSocket *Socket;
    bool Busy = false;   // a handler runs for it (its dialogs run nested event loops)
    bool Closed = false; // the peer went away or the request was refused
};

TSingleInstance::TSingleInstance(QObject *parent) : QObject(parent) {}

TSingleInstance::~TSingleInstance()
{
    if (m_client) m_client->abort();
}

QString TSingleInstance::DisplayKey()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) {
        display = qEnvironmentVariable("DISPLAY");
        // [host]:display[.screen]: the screens of one X display share one instance.
        static const QRegularExpression screen(QStringLiteral("^(.*:\\d+)\\.\\d+$"));
        const QRegularExpressionMatch m = screen.match(display);
        if (m.hasMatch()) display = m.captured(1);
    }
    if (display.isEmpty()) return QStringLiteral("none");
    QString key = display;
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    key.replace(unsafe, QStringLiteral("_"));
    // A socket path has room for about a hundred bytes: a long name (a Wayland socket's full
    // path) is replaced by its hash.
    if (key.size() > 40)
        key = QString::fromLatin1(QCryptographicHash::hash(display.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    return key;
}

QString TSingleInstance::SocketPath()
{
    return runtimeDir() + QStringLiteral("/tavlen-%1-%2.socket").arg(getuid()).arg(DisplayKey());
}

QString TSingleInstance::LockPath()
{
    return runtimeDir() + QStringLiteral("/tavlen-%1-%2.lock").arg(getuid()).arg(DisplayKey());
}

void TSingleInstance::EnsureRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    // The folder Qt would fall back to, else one in the user's cache folder.
    const QStringList candidates = {QDir::tempPath() + QStringLiteral("/runtime-") + userName(),
                                    QDir::homePath() + QStringLiteral("/.cache/tavlen-runtime-%1").arg(getuid())};
    for (const QString &dir : candidates)
        if (usablePrivateDir(dir)) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
            return;
        }
}

QStringList TSingleInstance::ForwardedArguments(const QStringList &args, const QString &currentDir)
{
    const QDir dir(currentDir);
    QStringList out;
    out.reserve(args.size());
    for (const QString &a : args) out << (a.isEmpty() ? a : QDir::cleanPath(dir.absoluteFilePath(a)));
    return out;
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
        auto *connection = new TInstanceConnection(socket, this);
        ++m_connections;
        // The connection goes with its socket, unless a handler still runs for it: then the
        // handler's return lets it go.
        connect(socket, &QLocalSocket::disconnected, connection, [this, connection] {
            if (connection->Closed) return;
            connection->Closed = true;
            --m_connections;
            if (!connection->Busy) connection->deleteLater();
            Q_EMIT ConnectionClosed();
        });
        connect(socket, &QLocalSocket::readyRead, connection, [this, connection] { serve(connection->Socket); });
        const QString caption = CaptionProvider ? CaptionProvider() : QString();
        socket->write("CAPTION " + caption.toUtf8() + "\n");
        socket->flush();
    }
}

void TSingleInstance::serve(QLocalSocket *socket)
{
    auto *connection = static_cast<TInstanceConnection *>(socket->parent());
    // A request that arrives while a handler runs waits for it: the loop below takes it up.
    if (connection->Busy || connection->Closed) return;
    // Runs a handler that may open dialogs; false when the connection (or the instance) is gone
    // by the time it returns, and nothing may be answered.
    auto handle = [&](const std::function<void()> &handler) {
        const QPointer<TInstanceConnection> alive(connection);
        connection->Busy = true;
        if (handler) handler();
        if (!alive) return false;
        connection->Busy = false;
        if (connection->Closed || socket->state() != QLocalSocket::ConnectedState) {
            connection->deleteLater();
            return false;
        }
        return true;
    };
    for (;;) {
        // Requests are a header line and, for OPEN, the payload that follows it.
        const QByteArray buffered = socket->peek(socket->bytesAvailable());
        const qsizetype nl = buffered.indexOf('\n');
        if (nl < 0) {
            if (buffered.size() > 64) socket->abort();
            return;
        }
        const QByteArray header = buffered.left(nl).trimmed();
        if (header == "RAISE") {
            socket->read(nl + 1);
            if (!handle(OnRaise)) return;
        } else if (header.startsWith("OPEN ")) {
            bool ok = false;
            const qsizetype size = header.mid(5).toLongLong(&ok);
            if (!ok || size < 0 || size > kMaxPayload) {
                socket->abort();
                return;
            }
            if (buffered.size() < nl + 1 + size) return; // wait for the rest
            socket->read(nl + 1);
            const QByteArray payload = socket->read(size);
            if (!handle([this, &payload] {
                    if (OnOpen) OnOpen(payload);
                }))
                return;
        } else {
            socket->abort();
            return;
        }
        socket->write("DONE\n");
        socket->flush();
    }
}
