#pragma once
// One running instance per user and display. The first full instance listens on a local socket in
// the runtime folder, named by the user and the display (X11 or Wayland) it shows its window on,
// so that a start on another display gets a window of its own. A later start on the same display
// connects, learns the running window's caption, and hands its command line over: every argument
// made absolute against the sender's folder, each followed by CR LF. The sender waits until the
// receiver has opened every file.
//
// Wire protocol (UTF-8 lines):
//   server -> client on connect:   "CAPTION <caption>\n"
//   client -> server:              "OPEN <byte count>\n" + payload   or   "RAISE\n"
//   server -> client when done:    "DONE\n"
//
// The receiver's handlers may run modal dialogs (a missing file is reported), and the sender may
// be gone by the time they return: a connection is answered only while it is still there.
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

    // The socket and lock file paths (in the runtime folder, per user and display).
    static QString SocketPath();
    static QString LockPath();
    // The display part of those names, from WAYLAND_DISPLAY, else DISPLAY (without the X screen
    // number: ":0" and ":0.0" are one display); "none" without either.
    static QString DisplayKey();

    // Without XDG_RUNTIME_DIR (containers, xvfb-run, su) Qt warns on every runtime-folder lookup:
    // this sets it to a private per-user folder (0700) first. Call before anything looks it up.
    static void EnsureRuntimeDir();

    // The arguments as the running instance gets them: each made absolute against `currentDir`
    // (the running instance has a folder of its own).
    static QStringList ForwardedArguments(const QStringList &args, const QString &currentDir);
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
    // Connections of second starts that are open now.
    int ConnectionCount() const { return m_connections; }

    // The receiver's handlers: CaptionProvider answers the caption; OnOpen gets the payload and
    // returns when every file is open; OnRaise brings the window to the front.
    std::function<QString()> CaptionProvider;
    std::function<void(const QByteArray &)> OnOpen;
    std::function<void()> OnRaise;

Q_SIGNALS:
    // A second start's connection closed (also while a handler was still running for it).
    void ConnectionClosed();

private:
    void onNewConnection();
    void serve(QLocalSocket *socket);
    bool waitForLine(QByteArray &line, int timeoutMs);

    QLocalServer *m_server = nullptr;
    QLocalSocket *m_client = nullptr;
    int m_connections = 0;
};
