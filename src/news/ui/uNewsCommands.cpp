/*
 * Wires the news and about commands into the main window and runs the news window. The constructor
 * registers three actions in the Help category and appends them after a separator in the Help
 * menu. actNewsFromWebExecute builds a fetcher with the configured proxy and a session on the
 * address from NewsBaseUrl, runs the news dialog modally, then writes the highest shown number and
 * the current time back to the settings. GetNewsFromWeb is the start-up path, which checks the
 * interval and may ask before taking the same route.
 */
#include "news/ui/uNewsCommands.h"

#include "ui/uWindowServices.h"
#include "core/uAppPaths.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "core/uUtils.h"
#include "about/ui/ufrmAbout.h"
#include "news/ui/ufrmNews.h"
#include "resources/uMessages.h"
#include "settings/uProxyPassword.h"
#include "settings/uSettings.h"
#include "ui/uActionList.h"

#include <QDir>
#include <QMenu>

TNewsCommands::TNewsCommands(TWindowServices &window, QObject *parent) : QObject(parent), m_window(window)
{
    setObjectName(QStringLiteral("NewsCommands"));
    actNewsFromWeb = &window.Actions()
                          .Add(QStringLiteral("actNewsFromWeb"), Msg(msg::ActNewsFromWeb), Msg(msg::CatHelp))
                          .SetHint(Msg(msg::ActNewsFromWebHint))
                          .OnExecute([this](TAction &) { actNewsFromWebExecute(); });
    actLicence = &window.Actions()
                      .Add(QStringLiteral("actLicence"), Msg(msg::ActLicence), Msg(msg::CatHelp))
                      .SetHint(Msg(msg::ActLicenceHint))
                      .OnExecute([this](TAction &) { actAboutExecute(TfrmAbout::LicencePage); });
    actAbout = &window.Actions()
                    .Add(QStringLiteral("actAbout"), Msg(msg::ActAbout), Msg(msg::CatHelp))
                    .SetHint(Msg(msg::ActAboutHint))
                    .OnExecute([this](TAction &) { actAboutExecute(TfrmAbout::MainPage); });
    QMenu *help = window.Menu(TMainMenu::Help);
    help->addSeparator();
    help->addAction(actLicence);
    help->addAction(actNewsFromWeb);
    help->addAction(actAbout);
}

void TNewsCommands::actAboutExecute(int page)
{
    TfrmAbout about(m_window.Window());
    // PrepareAbout is optional; when unset the box shows without that preparation.
    if (PrepareAbout) PrepareAbout(about);
    about.ShowPage(page);
    about.exec();
}

QUrl TNewsCommands::NewsBaseUrl()
{
    // The environment names a test server over the settings' address.
    QString base = qEnvironmentVariable("TAVLEN_NEWS_URL");
    if (base.isEmpty()) base = Settings().News.BaseUrl.trimmed();
    // A blank setting falls back to the default address of a fresh TNewsRecord.
    if (base.isEmpty()) base = TNewsRecord().BaseUrl;
    // Message names are appended to the address, so it names a folder.
    if (!base.endsWith(u'/')) base += u'/';
    return QUrl(base);
}

void TNewsCommands::actNewsFromWebExecute()
{
    TNewsRecord &s = Settings().News;
    QString folder = AppPaths().NewsDir;
    if (!folder.endsWith(u'/')) folder += u'/';
    QDir().mkpath(folder);
    // Fetcher and session live on the stack for the modal run; the session keeps a reference to
    // the fetcher, and declaration order destroys the form, then the session, then the fetcher.
    TNewsFetcher fetcher;
    if (s.UseProxy) {
        // A port setting that is not a number converts to 0.
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, s.ProxyServer, quint16(s.ProxyPort.toUInt()), s.ProxyUsername,
                            ProxyPassword().Password());
        fetcher.SetProxy(proxy);
    }
    TNewsSession session(NewsBaseUrl(), NewsLanguageCode(s.Language), s.LastShownNews, folder, fetcher);
    TfrmNews form(session, m_window.Window());
    form.exec();
    // HighestShown never falls below the LastShownNews handed in, so the stored number does not
    // move backwards even when nothing was shown.
    s.LastShownNews = session.HighestShown();
    // LastSeen is updated whether or not the transfer succeeded, so a failed check still waits a
    // full interval before the next automatic one.
    s.LastSeen = NowAsDouble();
}

void TNewsCommands::GetNewsFromWeb()
{
    const TNewsRecord &s = Settings().News;
    if (!NewsCheckDue(s.Interval, s.LastSeen, NowAsDouble())) return;
    // With WhenCheck 0 the user is asked first and anything but Yes skips the check; other values
    // go straight to the window.
    if (s.WhenCheck == 0 && Prompter().Confirm(Msg(msg::NewsAskCheck), mbYesNo) != mrYes) return;
    WriteLog(Msg(msg::NewsLog));
    actNewsFromWebExecute();
}
