// The news command in the main window against a local server: the window shows the newest
// message, the settings keep the highest number shown, and the check at start stays quiet
// before its interval has passed.
#include "news/ui/uNewsCommands.h"
#include "news/TestHttpServer.h"
#include "news/ui/ufrmNews.h"
#include "core/uUtils.h"
#include "settings/uSettings.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

namespace {

QByteArray Index(std::initializer_list<int> numbers)
{
    QByteArray out;
    for (int n : numbers) out += char(n & 0xFF), out += char(n >> 8);
    return out;
}

class NewsWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        qputenv("TAVLEN_NEWS_URL", Server.Base().toString().toUtf8());
        Prompts->Clear();
    }
    void TearDown() override
    {
        qunsetenv("TAVLEN_NEWS_URL");
        MainWindowFixture::TearDown();
    }
    TTestHttpServer Server;
};

} // namespace

TEST_F(NewsWindow, ShowsTheNewestMessageAndRemembersIt)
{
    Server.Put("news.dat", Index({3, 5, 8}));
    Server.Put("news_en8", "Version=1\nNew release\n16.12.2026\n<b>not markup</b>\n");
    Settings().News.LastShownNews = 5;
    QString caption, memo;
    bool previous = false, next = true;
    auto *timer = new QTimer;
    QElapsedTimer clock;
    clock.start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&] {
        auto *form = qobject_cast<TfrmNews *>(QApplication::activeModalWidget());
        if (!form || (form->Caption().isEmpty() && clock.elapsed() < 30000)) return;
        timer->stop();
        caption = form->Caption();
        memo = form->Memo();
        previous = form->btnPrevious->isEnabled();
        next = form->btnNext->isEnabled();
        form->btnClose->click();
    });
    timer->start();
    NewsCommands()->actNewsFromWeb->trigger();
    delete timer;
    EXPECT_EQ(caption, QStringLiteral("New release"));
    EXPECT_EQ(memo, QStringLiteral("<b>not markup</b>"));
    EXPECT_TRUE(previous);
    EXPECT_FALSE(next);
    EXPECT_EQ(Settings().News.LastShownNews, 8);
    EXPECT_GT(Settings().News.LastSeen, 0);
}

TEST_F(NewsWindow, TheWeeklyCheckThreeDaysAfterTheLastMakesNoRequest)
{
    Settings().News.Interval = 2;
    Settings().News.WhenCheck = 1;
    Settings().News.LastSeen = NowAsDouble() - 3;
    NewsCommands()->GetNewsFromWeb();
    EXPECT_EQ(Server.Requests, 0);
    EXPECT_TRUE(Prompts->Messages().isEmpty());
}

namespace {

// The server's address comes from the settings file when the environment names none.
class NewsAddressSetting : public MainWindowFixture {
protected:
    QStringList InitialSettings() const override
    {
        QString base = Server.Base().toString();
        base.chop(1); // without its closing slash: the command adds it
        return MainWindowFixture::InitialSettings() << QStringLiteral("News/BaseUrl=") + base;
    }
    void SetUp() override
    {
        qunsetenv("TAVLEN_NEWS_URL");
        MainWindowFixture::SetUp();
        Prompts->Clear();
    }
    // Runs the command and returns the caption the window showed (empty: none shown).
    QString ShowNews()
    {
        QString caption;
        auto *timer = new QTimer;
        QElapsedTimer clock;
        clock.start();
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [&] {
            auto *form = qobject_cast<TfrmNews *>(QApplication::activeModalWidget());
            if (!form || (form->Caption().isEmpty() && clock.elapsed() < 30000)) return;
            timer->stop();
            caption = form->Caption();
            form->btnClose->click();
        });
        timer->start();
        NewsCommands()->actNewsFromWeb->trigger();
        delete timer;
        return caption;
    }
    TTestHttpServer Server;
};

} // namespace

TEST_F(NewsAddressSetting, TheSettingsAddressIsAskedAndAPlainRemoteOneIsRefused)
{
    EXPECT_EQ(Settings().News.BaseUrl + u'/', Server.Base().toString());
    Server.Put("news.dat", Index({4}));
    Server.Put("news_en4", "Version=1\nFrom the setting\n16.12.2026\nbody\n");
    Settings().News.LastShownNews = -1;
    EXPECT_EQ(ShowNews(), QStringLiteral("From the setting"));
    EXPECT_GT(Server.Requests, 0);

    // Plain http leaves the machine only over https: no request goes out, the user hears why.
    const int before = Server.Requests;
    Settings().News.BaseUrl = QStringLiteral("http://news.example.org:%1/news/").arg(Server.Base().port());
    ShowNews();
    EXPECT_EQ(Server.Requests, before);
    EXPECT_TRUE(Prompts->AllTexts().contains(QStringLiteral("Communication error (0).")))
        << Prompts->AllTexts().join(u'|').toStdString();
}
