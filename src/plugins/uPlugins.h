#pragma once
// The plug-in manager TPlugins: finds the modules under the plug-ins folder, checks and registers
// each one, builds its commands through the window (TPluginHost), runs its commands and keeps the
// logins of the database plug-ins (TLogins). A plug-in that fails after it was registered is
// removed from the window again before its library is released, so nothing of it stays behind.
#include "plugins/sdk/TavlenPlugin.h"

#include <QSet>
#include <QLibrary>
#include <QObject>
#include <QVector>

#include <memory>

struct TPluginPanel {
    qint32 Width = 0;
    TPanelAlignment Alignment = TPanelAlignment::Left;
};

// One loaded module, in load order (its position is the plug-in's number).
struct TPlugin {
    std::unique_ptr<QLibrary> Module;
    QString FileName;
    TPluginInformation Info;
    QString MenuName;           // GetMenuName's text (empty without a menu or tool bar)
    QStringList Images;         // GetMenuImages' image files
    QVector<TPluginPanel> Panels;
};

// One command a plug-in added through its menu callback.
struct TPluginCommand {
    int Plugin = -1;            // the plug-in's number
    QString Caption, ShortCutText, Hint, ProcName, UpdateProcName;
    quint8 Kind = 0;
    int ImageIndex = -1;        // in the main image list (program images + earlier plug-ins' + own)
    bool OnToolBar = false;
    bool IsSeparator() const { return Caption == QLatin1String("-"); }
};

// What the loader needs of the window: result tabs, menus, tool bars, commands and images.
class TPluginHost {
public:
    virtual ~TPluginHost() = default;
    // How many images the main image list had before any plug-in added its own.
    virtual int ProgramImageCount() const = 0;
    // Creates the plug-in's result tab (its number is the last one).
    virtual void RegisterPlugin(int number, const TPlugin &plugin) = 0;
    // Creates its menu and tool bar and appends its images (after GetMenuName and GetMenuImages).
    virtual void BuildMenu(int number, const TPlugin &plugin) = 0;
    virtual void AddCommand(const TPluginCommand &command) = 0;
    // Removes everything of the plug-in from the window (tab, views bound to its models, menu,
    // tool bar, commands, images, status panels).
    virtual void UnregisterPlugin(int number) = 0;
};

// The logins of the database plug-ins. Entries are never removed: a logout empties it in place,
// so login numbers stay valid until the plug-ins are unloaded.
class TLogins : public QObject {
    Q_OBJECT
public:
    struct TLogin {
        qint32 ID = -1;
        int Plugin = -1;
        QString Name;
        bool Active() const { return Plugin >= 0; }
    };
    int NewLogin(qint32 id, const QString &name, int plugin);
    void Logout(int number);
    int GetCount() const { return int(m_logins.size()); }
    const TLogin &GetLogin(int number) const { return m_logins.at(number); }
    // The numbers of the open logins of a plug-in.
    QVector<int> LoginsOf(int plugin) const;

Q_SIGNALS:
    void OnNewLogin(int number);
    void OnLogout(int number);

private:
    QVector<TLogin> m_logins;
};

class TPlugins : public QObject {
    Q_OBJECT
public:
    // Services: the host-services object handed to every module; ApplicationWindow: the main
    // window, handed to GetInformation as the parent of a plug-in's own dialogs.
    TPlugins(TPluginHost &host, TInformationClass &services, QObject *applicationWindow, QObject *parent = nullptr);
    ~TPlugins() override;

    // Loads every *.so under the folder, subfolders at any depth included (each real folder
    // once, so symlink loops end). Each failure is shown and the search goes on.
    void LoadPlugins(const QString &folder);
    // Loads one module; false (after the message) when it fails.
    bool LoadOnePlugin(const QString &fileName);
    // Calls every plug-in's before-unload export, removes everything from the window and
    // releases the libraries, last loaded first.
    void FreePlugins();

    int Count() const { return int(m_plugins.size()); }
    const TPlugin &Plugin(int number) const { return *m_plugins.at(number); }
    int IndexOf(const QUuid &guid) const;
    // The plug-in being loaded (the last one loaded, -1 before any).
    int LoadingPlugin() const { return m_loading; }

    TLogins &Logins() { return m_logins; }
    // The plug-in number of the selected login (-1: none); the window keeps it current.
    int ActiveLogin() const { return m_activeLogin; }
    void SetActiveLogin(int number) { m_activeLogin = number; }
    int ActivePlugin() const;

    // Runs a command by its kind; kind 3 acts on the selected login of the command's plug-in.
    void RunCommand(const TPluginCommand &command);
    // Whether the command is enabled (its update export; always without one).
    bool IsCommandEnabled(const TPluginCommand &command) const;
    // Calls the plug-in's status export, when it names one.
    void CallStatusProc(int number);
    // The plug-in's EnhancedInfo export; throws "Plugin contains no EnhancedInfo procedure."
    void CallEnhancedInfo(int number);

    // Host services that act on the plug-in manager.
    void AddStatusBarPanel(const QUuid &plugin, qint32 width, TPanelAlignment alignment);
    // Whether Index (from 0) names one of that plug-in's panel descriptions.
    bool HasStatusPanel(const QUuid &plugin, qint32 index) const;

    // The menu callback: records one command of the plug-in being loaded.
    void cbBuildMenu(const QString &caption, const QString &shortCut, const QString &hint, const QString &procName,
                     const QString &updateProcName, quint8 kind, qint32 imageIndex, bool onToolBar);

private:
    void registerAndInitialise(std::unique_ptr<TPlugin> plugin);
    void loadFolder(const QString &folder, QSet<QString> &visited);
    QFunctionPointer resolve(int number, const QString &name) const;
    void callNamed(int number, const QString &name);
    void unregisterLast();

    TPluginHost &m_host;
    TInformationClass &m_services;
    QObject *m_applicationWindow;
    std::vector<std::unique_ptr<TPlugin>> m_plugins;
    TLogins m_logins;
    int m_loading = -1;
    int m_activeLogin = -1;
    bool m_registering = false; // the menu callback and AddStatusBarPanel are for the loading phase
};
