#pragma once
// News from the web and the about box in the main window: "News from web", "Licence..." and
// "About Tavlen..." in the Help menu, and the periodic news check at start. The server's base
// address is the setting News/BaseUrl (TAVLEN_NEWS_URL in the environment overrides it); it must be
// https, plain http is taken only for a loopback address. The proxy comes from the settings with
// the password from the secret store.
#include <QObject>
#include <QUrl>

#include <functional>

class TfrmAbout;

class TAction;
class TWindowServices;

class TNewsCommands : public QObject {
    Q_OBJECT
public:
    TNewsCommands(TWindowServices &window, QObject *parent = nullptr);

    static QUrl NewsBaseUrl();
    // Runs the news window and records the highest number shown and when it ran.
    void actNewsFromWebExecute();
    // The check at start: when its interval has passed, asks first unless told not to.
    void GetNewsFromWeb();

    // The about box on its first page, or on its licence page.
    void actAboutExecute(int page);
    // Fills the about box's plug-in page before it shows (set by the plug-in wiring).
    std::function<void(TfrmAbout &)> PrepareAbout;

    TAction *actNewsFromWeb = nullptr;
    TAction *actLicence = nullptr;
    TAction *actAbout = nullptr;

private:
    TWindowServices &m_window;
};
