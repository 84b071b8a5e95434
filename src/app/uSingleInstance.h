#pragma once
// One running instance per user. The first full instance listens on a per-user local socket in
// the runtime folder; a later start connects, learns the running window's caption, and hands its
// command line over (the arguments, each followed by CR LF). The sender waits until the receiver
// has opened every file.
//
// Wire protocol (UTF-8 lines):
//   server -> client on connect:   "CAPTION <caption>\n"
//   client -> server:              "OPEN <byte count>\n" + payload   or   "RAISE\n"
//   server -> client when done:    "DONE\n"
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(QObject *parent = nullptr);
    ~TSingleInstance() override;

    // The socket and lock file paths (in the runtime folder, per user).
    static QString SocketPath();
    static QString LockPath();

    // The command-line text sent to a running instance: every argument followed by CR LF.
    static QByteArray BuildPayload(const QStringList &args);
    // Splits a received payload at CR LF, CR or LF into its non-empty lines.
    static QStringList SplitPayload(const QByteArray &payload);

    enum class TFindResult { NoInstance, Found, OtherCaption };
    // Connects to a running instance and reads its caption. Found only when it is Caption.
    // On Found the connection stays open for Send/Raise.
    TFindResult FindRunning(const QString &caption, int timeoutMs = 3000);
    // Sends the arguments to the instance found and waits until it has handled them.
    bool SendParams(const QStringList &args, int timeoutMs = 120000);
    // Asks the instance found to come to the front.
    bool Raise(int timeoutMs = 10000);

    // Starts listening unless a live instance holds the socket (never takes over a live one;
    // removes a stale socket left by a crashed instance). Returns true when listening.
    bool Listen();
    bool IsListening() const;

    // The receiver's handlers: CaptionProvider answers the caption; OnOpen gets the payload and
    // returns when every file is open; OnRaise brings the window to the front.
    std::function<QString()> CaptionProvider;
    std::function<void(const QByteArray &)> OnOpen;
    std::function<void()> OnRaise;

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    bool waitForLine(QByteArray &line, int timeoutMs);

    QLocalServer *m_server = nullptr;
    QLocalSocket *m_client = nullptr;
};
