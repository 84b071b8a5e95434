#pragma once
// The plug-ins in the main window: "Load plug-ins", "Unload plug-ins", "Show loaded plug-ins...",
// the connection tool bar with its login box, each plug-in's menu, tool bar, commands, result tab
// and status panels, the host services the modules call, and the copy commands of the result
// tabs. TPlugins (plugins/uPlugins.h) does the loading; this class puts it into the window.
#include "plugins/uPlugins.h"
#include "tools/ui/uToolBarLayout.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <memory>

class QComboBox;
class QMenu;
class QToolBar;
class QAbstractItemModel;
class TAction;
class TDocumentAccess;
class TfDatabaseEnhancedTabSheet;
class TfrmAbout;
class TWindowServices;
class TPluginServices;

class TPluginCommands : public QObject, public TPluginHost {
    Q_OBJECT
public:
    TPluginCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent = nullptr);
    ~TPluginCommands() override;

    // --- the main window's operations ---
    void LoadPlugins();
    void UnloadPlugins();
    // The manager (null before loading and after unloading).
    TPlugins *Plugins() const { return m_plugins.get(); }
    void AddStatusBarItems();

    // The result tab of a plug-in (null for an unknown one) and of the active plug-in.
    TfDatabaseEnhancedTabSheet *Frame(int plugin) const;
    TfDatabaseEnhancedTabSheet *ActiveFrame() const;
    // The data set shown by the active plug-in's result tab (null: none).
    QAbstractItemModel *ActiveDataSet() const;
    QComboBox *cbDBLogins() const { return m_logins; }
    QToolBar *tbDBConnections() const { return m_connectionBar; }
    // The actions a plug-in added (in menu order).
    QVector<TAction *> CommandsOf(int plugin) const;
    QMenu *PluginMenu(int plugin) const;

    // The host services handed to every module.
    TInformationClass &Services();

    // Fills the about box's plug-in page.
    void FillAboutPage(TfrmAbout &about);

    // --- the copy commands of the result tabs ---
    void actCopyDBGridAsHTMLExecute();
    void actCopyDBGridAsSimpleTextExecute();
    void actCopyDBGridAsInsertExecute();
    void actCopyDBGridAsOfficeExecute(bool excel);
    void actCopyGridExecute(bool whole, bool html);

    // --- TPluginHost ---
    int ProgramImageCount() const override { return 0; }
    void RegisterPlugin(int number, const TPlugin &plugin) override;
    void BuildMenu(int number, const TPlugin &plugin) override;
    void AddCommand(const TPluginCommand &command) override;
    void UnregisterPlugin(int number) override;

    // --- what the host services do in the window ---
    void ShowResultTab(int plugin, bool showWindow);

private:
    struct TWindowPart;
    void createActions();
    void onNewLogin(int number);
    void onLogout(int number);
    void rebuildLoginBox();
    void saveToolBarSettings(int plugin);
    // The place of a plug-in's tool bar in plugins.ini (a row of its own when none is stored).
    static TToolBarPlace storedToolBarPlace(const QUuid &guid);
    TWindowPart *part(int plugin) const;

    TWindowServices &m_window;
    TDocumentAccess &m_documents;
    std::unique_ptr<TPluginServices> m_services;
    std::unique_ptr<TPlugins> m_plugins;
    std::vector<std::unique_ptr<TWindowPart>> m_parts;
    QVector<QIcon> m_images; // the plug-ins' images, in load order
    QToolBar *m_connectionBar = nullptr;
    QComboBox *m_logins = nullptr;
    TAction *actShowConnection = nullptr;
    friend class TPluginServices;
};
