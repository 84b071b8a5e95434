#pragma once
// News from the web: the server's files (an index of news numbers, one text file per message),
// the download of one file at a time, and the logic of the news window without its widgets. The
// base address must be https; plain http is accepted only for a loopback address (the tests'
// local server). A transfer that ends without an HTTP status is an error, not an empty answer,
// every transfer has a timeout and a size cap, and the request is aborted when its window goes.
#include <QByteArray>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVector>

class QNetworkAccessManager;
#include <QNetworkReply>

inline constexpr qint64 NewsIndexMaxBytes = 64 * 1024;
inline constexpr qint64 NewsMessageMaxBytes = 256 * 1024;
inline constexpr int NewsTransferTimeoutMs = 30000;

// The news numbers of an index: unsigned 16-bit little-endian integers, oldest first (a trailing
// odd byte is ignored).
QVector<int> ParseNewsIndex(const QByteArray &data);

struct TNewsMessage {
    bool Valid = false;
    QString Caption; // "No message" when not valid
    QString Date;    // "No date"
    QString Body;    // "Bad news format."
};
// A message file: "Version=1", the caption, the date, then the body (plain text).
TNewsMessage ParseNewsMessage(const QByteArray &data);

// "en" for 0, "cz" for 1, empty otherwise.
QString NewsLanguageCode(int language);
QString NewsMessageName(const QString &languageCode, int number);
// Whether the periodic check is due: interval 0 never, 1 monthly (31 days), 2 weekly (7), 3 daily
// (1), counted from LastSeen (days as date-time values; -1 or less: never seen).
bool NewsCheckDue(int interval, double lastSeen, double now);
// Whether the base address may be used: https, or http to a loopback host.
bool NewsBaseAllowed(const QUrl &base);

// Downloads one file at a time.
class TNewsFetcher : public QObject {
    Q_OBJECT
public:
    explicit TNewsFetcher(QObject *parent = nullptr);
    ~TNewsFetcher() override;

    void SetProxy(const QNetworkProxy &proxy);
    // Starts a GET; refused (false) while another runs.
    bool Get(const QUrl &url, qint64 maxBytes);
    bool Busy() const { return m_reply != nullptr; }
    // Ends the running request without a Finished signal.
    void Abort();

Q_SIGNALS:
    // Status: the HTTP status, or 0 when the transfer failed without one (refused, timed out,
    // too large); Body only for a status below 300.
    void Finished(int status, const QByteArray &body);

private:
    void Done();
    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    qint64 m_max = 0;
    bool m_tooLarge = false;
};

// The news window's logic: index first, then the first message newer than the last shown, cached
// messages from the news folder, Previous and Next through the index.
class TNewsSession : public QObject {
    Q_OBJECT
public:
    TNewsSession(const QUrl &base, const QString &languageCode, int lastShown, const QString &newsFolder,
                 TNewsFetcher &fetcher, QObject *parent = nullptr);

    // Fetches the index (when the window is activated).
    void Start();
    void Next();
    void Previous();
    // The window closes: a running request is aborted.
    void Close();

    bool PreviousEnabled() const;
    bool NextEnabled() const;
    bool Busy() const { return m_fetcher.Busy(); }
    int ShownNumber() const { return m_shown; }
    // The greater of the last shown number handed in and the highest shown now.
    int HighestShown() const { return qMax(m_lastShown, m_highest); }

Q_SIGNALS:
    void Receiving();                                    // "Receiving data..."
    void Shown(const TNewsMessage &message, int number); // then "Ready"
    // A failed transfer: the text goes to the status bar and a message box; the window closes.
    void Failed(const QString &text);
    // Nothing newer than the last shown: the window asks about old news (Yes loads it again).
    void NoNewNews();
    // The window should close.
    void Finished();

public:
    // Answer of the old-news question.
    void ShowOldNews(bool yes);

private:
    void FetchEnded(int status, const QByteArray &body);
    void Load(int number);
    void Show(const QByteArray &data, int number);
    bool Fetch(const QString &name, qint64 maxBytes);

    QUrl m_base;
    QString m_language;
    int m_lastShown;
    QString m_folder;
    TNewsFetcher &m_fetcher;
    QVector<int> m_index;
    int m_position = -1; // index entry of the shown message
    int m_fetching = -1; // number being fetched, -1 for the index
    int m_shown = -1;
    int m_highest = -1;
    bool m_closing = false;
};
