/*
 * Downloads and interprets news from the web: free helpers parse the index and message files and
 * decide whether a check is due and whether a base address may be used, a fetcher runs one capped
 * GET at a time, and a session drives the news window's logic on top of it. The session first
 * fetches the index, then loads the first number above the last shown, reading a cached file from
 * the news folder before downloading. Every download ends in the fetcher's Finished signal, which
 * FetchEnded routes by m_fetching either to the index parse or to caching and showing a message.
 */
#include "news/uNews.h"

#include "core/uLog.h"
#include "resources/uMessages.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

QVector<int> ParseNewsIndex(const QByteArray &data)
{
    QVector<int> out;
    // Byte pairs are read low byte first, e.g. bytes 0x05 0x01 give 5 | (1 << 8) = 261; the
    // condition i + 1 < size drops a final odd byte, and empty data gives an empty list.
    for (int i = 0; i + 1 < data.size(); i += 2) out << (uchar(data[i]) | (uchar(data[i + 1]) << 8));
    return out;
}

TNewsMessage ParseNewsMessage(const QByteArray &data)
{
    QString text = QString::fromUtf8(data);
    // CRLF is normalised first so no line keeps a trailing carriage return and the first line can
    // compare equal to the version header.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(u'\n');
    // A final newline leaves one empty element after split; dropping it keeps the body from ending
    // in an extra newline.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    TNewsMessage m;
    // Header, caption and date must all be present, so three lines give a valid message with an
    // empty body; anything shorter, including an empty file, or a different first line gives the
    // invalid message with localized placeholders.
    if (lines.size() > 2 && lines[0] == QLatin1String("Version=1")) {
        m.Valid = true;
        m.Caption = lines[1];
        m.Date = lines[2];
        m.Body = lines.mid(3).join(u'\n');
    } else {
        m.Caption = Msg(msg::NewsNoMessage);
        m.Date = Msg(msg::NewsNoDate);
        m.Body = Msg(msg::NewsBadFormat);
    }
    return m;
}

QString NewsLanguageCode(int language)
{
    return language == 0 ? QStringLiteral("en") : language == 1 ? QStringLiteral("cz") : QString();
}

QString NewsMessageName(const QString &languageCode, int number)
{
    return QStringLiteral("news_") + languageCode + QString::number(number);
}

bool NewsCheckDue(int interval, double lastSeen, double now)
{
    // Interval 0 and any value outside 1 to 3 map to zero days, which never makes a check due.
    const int days = interval == 1 ? 31 : interval == 2 ? 7 : interval == 3 ? 1 : 0;
    if (days == 0) return false;
    return now - lastSeen >= days;
}

bool NewsBaseAllowed(const QUrl &base)
{
    if (!base.isValid()) return false;
    if (base.scheme() == QLatin1String("https")) return true;
    return base.scheme() == QLatin1String("http") && QHostAddress(base.host()).isLoopback();
}

// ---- fetcher ----

TNewsFetcher::TNewsFetcher(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

// Destroying a fetcher with a running request aborts it without emitting Finished.
TNewsFetcher::~TNewsFetcher() { Abort(); }

void TNewsFetcher::SetProxy(const QNetworkProxy &proxy) { m_manager->setProxy(proxy); }

bool TNewsFetcher::Get(const QUrl &url, qint64 maxBytes)
{
    // A second Get while one runs returns false and leaves the running request untouched.
    if (m_reply) return false;
    WriteLog(QStringLiteral("_HttpGet: ") + url.toString());
    QNetworkRequest request(url);
    request.setTransferTimeout(NewsTransferTimeoutMs);
    // A redirect may not leave https, nor turn a loopback test address into a remote one.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The buffer, cap and overflow flag are reset per request because Done reads them after the
    // reply ends.
    m_body.clear();
    m_max = maxBytes;
    m_tooLarge = false;
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (!m_reply) return;
        m_body += m_reply->readAll();
        // The transfer stops as soon as the collected bytes pass the cap; the abort still leads to
        // finished, where m_tooLarge forces status 0.
        if (m_body.size() > m_max) {
            m_tooLarge = true;
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &TNewsFetcher::Done);
    return true;
}

void TNewsFetcher::Abort()
{
    if (!m_reply) return;
    // The member is cleared and the reply disconnected before aborting, so the finished signal
    // that abort raises never reaches Done and no Finished is emitted.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void TNewsFetcher::Done()
{
    QNetworkReply *reply = m_reply;
    if (!reply) return;
    // Clearing m_reply before emitting lets a Finished receiver start the next Get at once, as the
    // session does when it loads a message after the index.
    m_reply = nullptr;
    reply->deleteLater();
    // Bytes not yet taken by the readyRead handler are collected here before the size and status
    // are judged.
    m_body += reply->readAll();
    int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // No status means the transfer itself failed; an error with a status below 300 (cut off
    // mid-body) fails too.
    if (m_tooLarge || m_body.size() > m_max || (reply->error() != QNetworkReply::NoError && status < 300)) status = 0;
    // E.g. a 404 emits (404, empty), a timeout has no status attribute so toInt gives 0 and emits
    // (0, empty), and a 200 whose body passed the cap emits (0, empty).
    Q_EMIT Finished(status, status > 0 && status < 300 ? m_body : QByteArray());
}

// ---- session ----

TNewsSession::TNewsSession(const QUrl &base, const QString &languageCode, int lastShown, const QString &newsFolder,
                           TNewsFetcher &fetcher, QObject *parent)
    : QObject(parent), m_base(base), m_language(languageCode), m_lastShown(lastShown), m_folder(newsFolder),
      m_fetcher(fetcher)
{
    // Every Finished of the shared fetcher lands here; FetchEnded tells an index answer from a
    // message by m_fetching.
    connect(&m_fetcher, &TNewsFetcher::Finished, this, &TNewsSession::FetchEnded);
}

bool TNewsSession::Fetch(const QString &name, qint64 maxBytes)
{
    QUrl base = m_base;
    // QUrl::resolved replaces the last path segment unless the path ends in a slash, so a base
    // path /a/b would resolve news.dat to /a/news.dat instead of /a/b/news.dat.
    if (!base.path().endsWith(u'/')) base.setPath(base.path() + u'/');
    // A refused Get, while another transfer runs, returns false without emitting Receiving.
    if (!m_fetcher.Get(base.resolved(QUrl(name)), maxBytes)) return false;
    Q_EMIT Receiving();
    return true;
}

void TNewsSession::Start()
{
    // -1 marks the next answer as the index.
    m_fetching = -1;
    if (!NewsBaseAllowed(m_base)) {
        // A disallowed base is reported with the same communication error text as a failed
        // transfer, with status 0, and the window is told to close.
        Q_EMIT Failed(FormatMsg(msg::NewsCommunicationError, {0}));
        Q_EMIT Finished();
        return;
    }
    Fetch(QStringLiteral("news.dat"), NewsIndexMaxBytes);
}

void TNewsSession::Close()
{
    m_closing = true;
    m_fetcher.Abort();
}

bool TNewsSession::PreviousEnabled() const { return m_position >= 1; }
// Position -1 means no message from the index is shown, which disables both Previous and Next.
bool TNewsSession::NextEnabled() const { return m_position >= 0 && m_position + 1 < m_index.size(); }

void TNewsSession::Next()
{
    // Ignored while a transfer runs, so the position cannot move ahead of the message on screen.
    if (!NextEnabled() || Busy()) return;
    ++m_position;
    Load(m_index[m_position]);
}

void TNewsSession::Previous()
{
    if (!PreviousEnabled() || Busy()) return;
    --m_position;
    Load(m_index[m_position]);
}

void TNewsSession::ShowOldNews(bool yes)
{
    if (!yes) {
        Q_EMIT Finished();
        return;
    }
    // lastIndexOf gives -1 when the last shown number is not in the index, which leaves both
    // buttons disabled.
    m_position = int(m_index.lastIndexOf(m_lastShown));
    Load(m_lastShown);
}

void TNewsSession::Load(int number)
{
    QFile cache(m_folder + NewsMessageName(m_language, number));
    // A missing file has size 0 but fails to open, and a cached file over the message cap is
    // skipped; both fall through to a download, which then overwrites the cache.
    if (cache.size() <= NewsMessageMaxBytes && cache.open(QIODevice::ReadOnly)) {
        Show(cache.readAll(), number);
        return;
    }
    m_fetching = number;
    Fetch(NewsMessageName(m_language, number), NewsMessageMaxBytes);
}

void TNewsSession::Show(const QByteArray &data, int number)
{
    m_shown = number;
    // m_highest only grows, so going back with Previous does not lower what HighestShown reports.
    m_highest = qMax(m_highest, number);
    Q_EMIT Shown(ParseNewsMessage(data), number);
}

void TNewsSession::FetchEnded(int status, const QByteArray &body)
{
    // After Close any late answer is dropped, so nothing more reaches the closing window.
    if (m_closing) return;
    // Status 0 covers transfers without an HTTP status (refused, timed out, too large); 300 and
    // above covers unfollowed redirects and HTTP errors.
    if (status == 0 || status >= 300) {
        Q_EMIT Failed(FormatMsg(msg::NewsCommunicationError, {status}));
        Q_EMIT Finished();
        return;
    }
    if (m_fetching >= 0) {
        // A cache that cannot be written only costs a download next time.
        QDir().mkpath(m_folder);
        QFile cache(m_folder + NewsMessageName(m_language, m_fetching));
        if (cache.open(QIODevice::WriteOnly)) cache.write(body);
        Show(body, m_fetching);
        return;
    }
    m_index = ParseNewsIndex(body);
    // The first entry in index order above the last shown is loaded, e.g. index 3, 5, 8 with last
    // shown 5 starts at 8 with position 2.
    for (int i = 0; i < m_index.size(); ++i) {
        if (m_index[i] > m_lastShown) {
            m_position = i;
            Load(m_index[i]);
            return;
        }
    }
    // With nothing newer, someone who has seen news before is asked about old news; with last
    // shown 0 or less the window just closes.
    if (m_lastShown > 0) Q_EMIT NoNewNews();
    else Q_EMIT Finished();
}
