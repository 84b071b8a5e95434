// News from the web against a real HTTP server on 127.0.0.1 (an ephemeral port, counting the
// requests): the first message newer than the last shown, Previous and Next, the cache, HTTP and
// transport errors, the size cap, a malformed message, the old-news question, and when the
// periodic check is due.
#include "news/uNews.h"
#include "news/TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Builds the binary index: each number as two bytes, low byte first, so 261 becomes the bytes 5
// and 1.
QByteArray Index(std::initializer_list<int> numbers)
{
    QByteArray out;
    for (int n : numbers) out += char(n & 0xFF), out += char(n >> 8);
    return out;
}

// A well-formed message: version line, caption, date and body, one per line.
QByteArray Message(int n) { return "Version=1\nCaption " + QByteArray::number(n) + "\n1.1.2026\nBody of " + QByteArray::number(n) + "\n"; }

struct Session {
    // The spies attach at construction, so no signal the session emits is missed.
    Session(const QUrl &base, int lastShown, const QString &folder)
        : session(base, QStringLiteral("en"), lastShown, folder, fetcher), shown(&session, &TNewsSession::Shown),
          failed(&session, &TNewsSession::Failed), finished(&session, &TNewsSession::Finished),
          noNews(&session, &TNewsSession::NoNewNews)
    {
    }
    // Waits for the next outcome of the session (a message, an error, an end or the question).
    void Wait()
    {
        // Returns once any of the four spies grows, or after about 30 seconds: 300 waits of up to
        // 100 ms each on the fetcher's Finished.
        const auto total = [this] { return shown.size() + failed.size() + finished.size() + noNews.size(); };
        const qsizetype before = total();
        for (int i = 0; i < 300 && total() == before; ++i) QSignalSpy(&fetcher, &TNewsFetcher::Finished).wait(100);
    }
    // Shown's first argument is the message and its second the message number.
    QString LastCaption() const { return shown.isEmpty() ? QString() : shown.last().at(0).value<TNewsMessage>().Caption; }
    int LastNumber() const { return shown.isEmpty() ? -1 : shown.last().at(1).toInt(); }

    // Declared before session, so it is built first and is ready when the session receives it.
    TNewsFetcher fetcher;
    TNewsSession session;
    QSignalSpy shown, failed, finished, noNews;
};

class News : public ::testing::Test {
protected:
    // Cache folder inside the temporary directory; the session stores fetched messages there.
    QString Folder() const { return Dir.path() + QStringLiteral("/News/"); }
    QTemporaryDir Dir;
    TTestHttpServer Server;
};

} // namespace


TEST_F(News, ShowsTheFirstNewerMessageAndStepsBack)
{
    // Last shown is 5 and the index holds 3, 5 and 8, so 8 is shown first and Previous steps to 5.
    Server.Put("news.dat", Index({3, 5, 8}));
    for (int n : {3, 5, 8}) Server.Put("news_en" + QByteArray::number(n), Message(n));
    Session s(Server.Base(), 5, Folder());
    s.session.Start();
    s.Wait();
    ASSERT_EQ(s.LastNumber(), 8);
    EXPECT_EQ(s.LastCaption(), QStringLiteral("Caption 8"));
    EXPECT_TRUE(s.session.PreviousEnabled());
    EXPECT_FALSE(s.session.NextEnabled());
    s.session.Previous();
    s.Wait();
    EXPECT_EQ(s.LastNumber(), 5);
    EXPECT_TRUE(s.session.NextEnabled());
    s.session.Next(); // 8 is cached now: no request
    EXPECT_EQ(s.LastNumber(), 8);
    // Requests in order: the index, message 8, then message 5 on Previous. Next reads 8 from the
    // cache.
    EXPECT_EQ(Server.Paths, (QStringList{QStringLiteral("/news/news.dat"), QStringLiteral("/news/news_en8"),
                                         QStringLiteral("/news/news_en5")}));
    EXPECT_EQ(s.session.HighestShown(), 8);
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("news_en8")));
}

TEST_F(News, ACachedMessageMakesNoRequest)
{
    Server.Put("news.dat", Index({3, 5, 8}));
    QDir().mkpath(Folder());
    // A news_en8 already in the cache is shown without asking the server, so only the index is
    // requested.
    QFile cache(Folder() + QStringLiteral("news_en8"));
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    cache.write("Version=1\nFrom the cache\n2.2.2026\ntext\n");
    cache.close();
    Session s(Server.Base(), 5, Folder());
    s.session.Start();
    s.Wait();
    EXPECT_EQ(s.LastCaption(), QStringLiteral("From the cache"));
    EXPECT_EQ(Server.Requests, 1); // the index only
}

TEST_F(News, FailuresAreErrorsAndKeepTheLastShownNumber)
{
    struct Case {
        const char *Name;
        std::function<void(TTestHttpServer &)> Prepare;
        QString Error;
    };
    // Each failure emits Failed once, then Finished, and HighestShown stays at 5. The status in
    // the text is 0 where there is none, such as an index larger than NewsIndexMaxBytes. In the
    // first case the index exists but message 8 gives 404.
    const Case cases[] = {
        {"404 for the message", [](TTestHttpServer &sv) { sv.Put("news.dat", Index({3, 5, 8})); },
         QStringLiteral("Communication error (404).")},
        {"500 for the index", [](TTestHttpServer &sv) { sv.Put("news.dat", "x", 500); }, QStringLiteral("Communication error (500).")},
        {"index over its cap", [](TTestHttpServer &sv) { sv.Put("news.dat", QByteArray(NewsIndexMaxBytes + 2, 'x')); },
         QStringLiteral("Communication error (0).")},
    };
    for (const Case &c : cases) {
        TTestHttpServer server;
        c.Prepare(server);
        Session s(server.Base(), 5, Folder());
        s.session.Start();
        // Up to three waits, since the failure may come only after a successful index request.
        for (int i = 0; i < 3 && s.failed.isEmpty(); ++i) s.Wait();
        ASSERT_EQ(s.failed.size(), 1) << c.Name;
        EXPECT_EQ(s.failed.first().at(0).toString(), c.Error) << c.Name;
        EXPECT_EQ(s.finished.size(), 1) << c.Name;
        EXPECT_EQ(s.session.HighestShown(), 5) << c.Name;
    }
}

TEST_F(News, ARefusedConnectionIsAnError)
{
    QUrl base;
    {
        // The server is destroyed at the end of this block, leaving a URL on which connections are
        // refused.
        TTestHttpServer gone;
        base = gone.Base();
    } // the port is closed now
    Session s(base, 5, Folder());
    s.session.Start();
    s.Wait();
    ASSERT_EQ(s.failed.size(), 1);
    EXPECT_EQ(s.failed.first().at(0).toString(), QStringLiteral("Communication error (0)."));
}

TEST_F(News, AMalformedMessageShowsBadNewsFormat)
{
    // Version=2 is not accepted: the message is still shown, with placeholder caption and date and
    // a format error as body.
    Server.Put("news.dat", Index({9}));
    Server.Put("news_en9", "Version=2\ncaption\ndate\nbody\n");
    Session s(Server.Base(), 5, Folder());
    s.session.Start();
    s.Wait();
    ASSERT_EQ(s.shown.size(), 1);
    const auto m = s.shown.first().at(0).value<TNewsMessage>();
    EXPECT_EQ(m.Caption, QStringLiteral("No message"));
    EXPECT_EQ(m.Date, QStringLiteral("No date"));
    EXPECT_EQ(m.Body, QStringLiteral("Bad news format."));
}

TEST_F(News, NothingNewAsksAboutOldNews)
{
    Server.Put("news.dat", Index({3, 5, 8}));
    Server.Put("news_en8", Message(8));
    // Last shown is already 8, the highest in the index, so NoNewNews comes instead of a message.
    // ShowOldNews(true) then shows 8, and false ends the session with Finished.
    Session s(Server.Base(), 8, Folder());
    s.session.Start();
    s.Wait();
    ASSERT_EQ(s.noNews.size(), 1);
    s.session.ShowOldNews(true);
    s.Wait();
    EXPECT_EQ(s.LastNumber(), 8);
    Session no(Server.Base(), 8, Folder());
    no.session.Start();
    no.Wait();
    no.session.ShowOldNews(false);
    EXPECT_EQ(no.finished.size(), 1);
}

TEST(NewsRules, WhenTheCheckIsDueAndWhichAddressesAreAllowed)
{
    struct Case {
        int Interval;
        double DaysSince;
        bool Due;
    };
    // Interval 0 is never due. Interval 1 is due from 31 days (30 is not), 2 from 7 days (3 is
    // not) and 3 from one day (half a day is not). The two times are in days.
    for (const Case &c : {Case{0, 100, false}, Case{1, 30, false}, Case{1, 31, true}, Case{2, 3, false},
                          Case{2, 7, true}, Case{3, 0.5, false}, Case{3, 1, true}})
        EXPECT_EQ(NewsCheckDue(c.Interval, 1000.0, 1000.0 + c.DaysSince), c.Due) << c.Interval << " " << c.DaysSince;
    EXPECT_TRUE(NewsCheckDue(2, -1, 46000)); // never seen
    EXPECT_TRUE(NewsBaseAllowed(QUrl(QStringLiteral("https://news.example.org/tavlen/"))));
    EXPECT_TRUE(NewsBaseAllowed(QUrl(QStringLiteral("http://127.0.0.1:8080/"))));
    EXPECT_FALSE(NewsBaseAllowed(QUrl(QStringLiteral("http://news.example.org/"))));
    EXPECT_FALSE(NewsBaseAllowed(QUrl(QStringLiteral("ftp://127.0.0.1/"))));
    // The reverse of Index: 3,0 gives 3, and 5,1 gives 5 + 256 = 261. The odd last byte yields no
    // number.
    EXPECT_EQ(ParseNewsIndex(QByteArray("\x03\x00\x05\x01\x07", 5)), (QVector<int>{3, 261}));
}
