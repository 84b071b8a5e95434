#pragma once
// The main window: menus, tool-bar area, status bar, the left project panel, the document tabs and
// the lower tool window; the start-up and shut-down sequences; single-instance hand-over and drops.
// The commands of each subsystem live in that subsystem; the window only owns and wires them.
#include "ui/uActionList.h"
#include "ui/uImageList.h"
#include "settings/uSettings.h"

#include <QByteArray>
#include <QMainWindow>
#include <QStringList>

#include <memory>

class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class TDocuments;
class TDocumentBlockTarget;
class TBlockOperations;
class TEncodingCommands;
class TFiles;
class THighlighterCommands;
class TModifiedPanel;
class TSingleInstance;
class TSettingsCommands;

class TfrmTavlen : public QMainWindow, public TSettingsHost {
    Q_OBJECT
public:
    // Params: the command-line arguments (without the program name).
    explicit TfrmTavlen(const QStringList &params, QWidget *parent = nullptr);
    ~TfrmTavlen() override;

    // --- state of the window ---
    bool FirstActivation = true;
    int FileCheckState = 0; // 0 starting, 1 ready, 2 command running, 3 checking files
    bool RecheckRequested = false;
    int UntitledCounter = 1;
    int ProjectCounter = 1;
    QString ScriptEntryFunction = QStringLiteral("Main");
    double StartTime = 0;
    QStringList Params;

    // Start-up documents and switches, copied from the settings store when it is read.
    QStringList LastFiles;
    QString LastProject;
    QString LastActiveFile;
    bool LoadLastOpenedFilesAndProjects = true;
    int EncodingMode = 0;
    int PendingEncodingMode = 0;
    bool AskForProjReg = true;
    bool LoadPluginsAutomatically = true;
    bool NewsFirstTime = true;

    // --- widgets ---
    TActionList *ActionList = nullptr;
    QMenu *miSystem = nullptr, *miEdit = nullptr, *miSearch = nullptr, *miView = nullptr,
          *miProject = nullptr, *miCompile = nullptr, *miSpecial = nullptr, *miPlugins = nullptr,
          *miSettings = nullptr, *miHelp = nullptr;
    QTabWidget *pcMain = nullptr;     // document tabs
    QTabWidget *pcProject = nullptr;  // left panel: "Project", "Computer"
    QWidget *tsProject = nullptr, *tsWorkspace = nullptr;
    QTabWidget *pcEnhanced = nullptr; // lower tool window: "Output", "Bookmarks"
    QWidget *tsOutput = nullptr, *tsBookmarks = nullptr;
    QSplitter *splTreeView = nullptr; // left panel | documents
    QSplitter *splEnhanced = nullptr; // documents over the lower tool window
    QWidget *RullerBar = nullptr;     // created at the first activation
    TImageList MainImages;
    TImageList HighlighterImages;     // the three tab icon groups after the first activation
    int MainImagesCount = 0;
    TDocuments *Documents = nullptr;  // the document tabs and their commands
    TBlockOperations *BlockOperations = nullptr; // case, indent, spaces, line prefixes, date/time/GUID
    TFiles *Files = nullptr;          // opening, saving, reloading and closing files
    TEncodingCommands *EncodingCommands = nullptr; // conversions and the encoding mode
    THighlighterCommands *HighlighterCommands = nullptr; // highlighters of the documents, their menus

    // --- status bar: panel 0 position, 1 modified marker, plug-in panels, file name last ---
    void SetStatusText(int panel, const QString &text);
    QString StatusText(int panel) const;
    int StatusPanelCount() const;
    QLabel *AddStatusPanel(int width, Qt::Alignment alignment); // a plug-in panel before the file name
    void ClearPluginStatusPanels();

    // --- life cycle ---
    void FormCreate();
    void FormActivate();
    bool FormCloseQuery();
    void FormDestroy();
    void SetCaption();

    // --- the settings file's values that the window keeps (TSettingsHost) ---
    void CollectSettings(TSettings &settings) override;
    void ApplySettings(const TSettings &settings) override;
    std::unique_ptr<TSettingsCommands> SettingsCommands; // "Save settings now"

    // --- documents handed over by a second start, drops and the command line ---
    void WMCopyData(const QByteArray &payload);
    void WMDropFiles(const QStringList &files);
    bool OpenOrSwitchFile(const QString &fileName);
    void OpenStartupDocuments();
    // The files asked to open so far (in order), for observers of the hand-over.
    QStringList OpenRequests;

    void SetSingleInstance(TSingleInstance *instance);
    void BringToFront();

    // --- hooks for the steps of the start and shut-down sequences ---
    void NewFile();
    bool OpenProject(const QString &fileName);
    void pcMainChange();
    bool CloseAll();

Q_SIGNALS:
    void FileOpenRequested(const QString &fileName);
    // The start sequence has reached the point where the splash window closes.
    void SplashDone();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void BuildMenus();
    void BuildPanels();
    void BuildStatusBar();
    void BuildBlockOperations();
    void CreateShellActions();
    void SetAlwaysOnTop(bool onTop);

    // Start sequence steps that belong to other subsystems.
    void ReadIniFile();
    void WriteIniFileOnClose();
    void CheckEncodingMode();
    void AskForProjectRegistration();
    void AskNewsFirstTime();

    // The named steps of creation, the first activation, the start-up documents and the close
    // query (uMainLifecycle.cpp).
    void LogPrinterCount();
    void PrepareDataFolders();
    void ArrangePanelsAtStart();
    void ConnectSaveSettingsNow();
    void PrepareWindowParts();
    void CreateRuler();
    void ReadStoredSettings();
    void ReadPrintSettingsAtStart();
    void OpenArguments();
    void ActivateLastActiveFile();
    void RememberStartupDocuments();
    void SaveAndStopOnClose();
    // The open project's file name, empty without one; the projects fill it (uMainSteps.cpp).
    QString OpenProjectFileName() const;

    // Steps of the start and shut-down sequences whose subsystems come later; each is filled by
    // its subsystem (uMainSteps.cpp).
    void CreateProjectGroup();
    void CreateErrorLogAnalyzer();
    void CreateClipboards();
    void LoadPlugins();
    void CheckNews();
    void StartScripting();
    void FreeToolWindows();
    void StopScripting();
    void UnloadPlugins();
    void BuildTabIcons();

    QLabel *m_posPanel = nullptr;
    TModifiedPanel *m_modifiedPanel = nullptr;
    QWidget *m_pluginPanels = nullptr;
    QLabel *m_fileNamePanel = nullptr;
    QList<QLabel *> m_pluginLabels;
    TSingleInstance *m_singleInstance = nullptr;
    bool m_closing = false;
    std::unique_ptr<TDocumentBlockTarget> m_blockTarget;
    bool m_closeAccepted = false;
};

// The running main window (null before it exists and after it is gone).
extern TfrmTavlen *frmTavlen;
