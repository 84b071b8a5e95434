#pragma once
// The main window: menus, tool-bar area, status bar, the left project panel, the document tabs and
// the lower tool window; the start-up and shut-down sequences; single-instance hand-over and drops.
// The commands of each subsystem live in that subsystem; the window only owns and wires them.
#include "ui/uActionList.h"
#include "ui/uImageList.h"
#include "settings/uSettings.h"
#include "ui/uWindowServices.h"

#include <QByteArray>
#include <QMainWindow>
#include <QRect>
#include <QStringList>

#include <memory>

class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class TDocuments;
class TEditorEnvironment;
class TDocumentBlockTarget;
class TBlockOperations;
class TEncodingCommands;
class TFiles;
class THighlighterCommands;
class TRecovery;
class TModifiedPanel;
class TElidedLabel;
class TSingleInstance;
class TSettingsCommands;
class TTemplateCommands;
class TTextToolCommands;
class TWorkspaceCommands;
class TToolCommands;
class TViewCommands;
class TToolBars;
class TSearchCommands;
class TClipboardCommands;
class TPrintCommands;
class TNewsCommands;
class TScriptCommands;
class TProjectCommands;
class TRecentFiles;
class TSettingsDialogCommands;
class THelpCommands;
class TPluginCommands;

class TfrmTavlen : public QMainWindow, public TSettingsHost, public TWindowServices {
    Q_OBJECT
public:
    // Params: the command-line arguments (without the program name).
    explicit TfrmTavlen(const QStringList &params, QWidget *parent = nullptr);
    ~TfrmTavlen() override;

    // --- the services the commands of the subsystems use ---
    QWidget *Window() override { return this; }
    TActionList &Actions() override { return *ActionList; }
    QMenu *Menu(TMainMenu menu) override;
    QMenuBar *MenuBar() override;
    TToolBars *ToolBars() override { return m_toolBars; }
    QTabWidget *ToolWindow() override { return pcEnhanced; }
    int EncodingMode() const override { return m_encodingMode; }
    void SetEncodingMode(int mode) override { m_encodingMode = mode; }
    int PendingEncodingMode() const override { return m_pendingEncodingMode; }
    void SetPendingEncodingMode(int mode) override { m_pendingEncodingMode = mode; }
    TFileCheckState FileCheckState() const override { return m_fileCheckState; }
    void SetFileCheckState(TFileCheckState state) override { m_fileCheckState = state; }
    bool RecheckRequested() const override { return m_recheckRequested; }
    void SetRecheckRequested(bool requested) override { m_recheckRequested = requested; }
    int TakeUntitledNumber() override { return UntitledCounter++; }
    void SetLastFiles(const QStringList &files) override { LastFiles = files; }
    QWidget *RulerBar() override { return RullerBar; }
    const TImageList &TabImages() const override { return HighlighterImages; }
    TDocument *OpenedDocument(const QString &fileName) const override;
    bool SaveDocument(TEnhancedSynEdit *edit, bool showDialog) override;
    bool SaveDocumentAs(TEnhancedSynEdit *edit) override;
    bool IfModifiedAskAndSave(TEnhancedSynEdit *edit, bool force) override;
    bool CloseDocument(TDocument *document, bool ask) override;
    bool CloseAllDocuments() override;
    bool ReloadDocument(TDocument *document, bool ask) override;
    bool SaveAllDocuments(bool ask, bool allTitled, int projectSaveMode, bool forceUntitled) override;
    void CheckFilesChangedOutside() override;
    void UpdateOpenSaveDialogFilters() override;

    // --- state of the window ---
    // True until the first activation ran the start sequence.
    bool FirstActivationPending() const { return FirstActivation; }
    // A project opened sets the untitled counter back.
    void SetUntitledCounter(int next) { UntitledCounter = next; }
    void SetStartTime(double startTime) { StartTime = startTime; }
    // The tab icons are built at the first activation; tests and plug-ins may replace them.
    void SetTabImages(const TImageList &images) { HighlighterImages = images; }

    // --- status bar: panel 0 position, 1 modified marker, plug-in panels, file name last ---
    void SetStatusText(int panel, const QString &text) override;
    QString StatusText(int panel) const;
    int StatusPanelCount() const override;
    QLabel *AddStatusPanel(int width, Qt::Alignment alignment) override;
    void ClearPluginStatusPanels() override;

    // --- life cycle ---
    void FormCreate();
    void FormActivate();
    bool FormCloseQuery();
    void FormDestroy();
    void SetCaption();

    // --- the settings file's values that the window keeps (TSettingsHost) ---
    void CollectSettings(TSettings &settings) override;
    void ApplySettings(const TSettings &settings) override;
    bool PluginsLoaded() const override;

    // --- documents handed over by a second start, drops and the command line ---
    void WMCopyData(const QByteArray &payload);
    void WMDropFiles(const QStringList &files);
    bool OpenOrSwitchFile(const QString &fileName) override;
    void OpenStartupDocuments();
    // The files asked to open so far (in order), for observers of the hand-over.
    const QStringList &OpenRequests() const { return m_openRequests; }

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
    // Drops of files on the documents' text areas.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenus();
    void BuildPanels();
    void BuildStatusBar();
    void CreateDocumentCommands();
    void FreeDocumentCommands();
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

    // --- state of the window ---
    bool FirstActivation = true;
    // The start sequence waits for the window's first paint (or a short fallback), so the window
    // reaches the screen before the settings, documents and scripts are read.
    bool m_startSequenceQueued = false;
    void QueueStartSequence();
    TFileCheckState m_fileCheckState = TFileCheckState::Starting;
    bool m_recheckRequested = false;
    int UntitledCounter = 1;
    int ProjectCounter = 1;
    QString ScriptEntryFunction = QStringLiteral("Main");
    double StartTime = 0;
    QStringList Params;
    QStringList m_openRequests;

    // Start-up documents and switches, copied from the settings store when it is read.
    QStringList LastFiles;
    QString LastProject;
    QString LastActiveFile;
    bool LoadLastOpenedFilesAndProjects = true;
    int m_encodingMode = 0;
    int m_pendingEncodingMode = 0;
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

    // --- the commands of the subsystems ---
    // What the edit controls share with the window: its command keys, the column-block state and
    // the command handler of the documents.
    std::unique_ptr<TEditorEnvironment> m_editorEnvironment;
    TDocuments *m_documents = nullptr;  // the document tabs and their commands
    TBlockOperations *m_blockOperations = nullptr; // case, indent, spaces, line prefixes, date/time/GUID
    TFiles *m_files = nullptr;          // opening, saving, reloading and closing files
    TEncodingCommands *m_encodingCommands = nullptr; // conversions and the encoding mode
    THighlighterCommands *m_highlighterCommands = nullptr; // highlighters of the documents, their menus
    TTemplateCommands *m_templateCommands = nullptr; // template expansion and the cached template sets
    TRecovery *m_recovery = nullptr;    // copies of modified documents for a restart after a crash
    TPrintCommands *m_printCommands = nullptr;       // printing and export
    TNewsCommands *m_newsCommands = nullptr;         // news from the web
    TSettingsCommands *m_settingsCommands = nullptr; // "Save settings now"
    TTextToolCommands *m_textToolCommands = nullptr; // converter, statistics, ASCII table, table wizard
    TWorkspaceCommands *m_workspaceCommands = nullptr; // the "Computer" page of the left panel
    TToolCommands *m_toolCommands = nullptr; // compile, run, user commands, output page
    TViewCommands *m_viewCommands = nullptr; // next/previous window, window list, go to line, ruler
    TToolBars *m_toolBars = nullptr;         // the tool-bar area
    TSearchCommands *m_searchCommands = nullptr; // search and replace, the Search menu
    TClipboardCommands *m_clipboardCommands = nullptr; // the numbered clipboards and their viewer
    TScriptCommands *m_scriptCommands = nullptr; // scripts, their actions and menus
    TProjectCommands *m_projectCommands = nullptr; // projects, the project tree, the to-do list
    TRecentFiles *m_recentFiles = nullptr;         // the Reopen menu
    void FreeProjectCommands();
    void CreateProjectCommands();
    TSettingsDialogCommands *m_settingsDialogCommands = nullptr; // the settings dialogs and the font
    THelpCommands *m_helpCommands = nullptr; // the help runner and the Help menu's help commands
    TPluginCommands *m_pluginCommands = nullptr; // plug-ins, their result tabs and the logins

    QLabel *m_posPanel = nullptr;
    TModifiedPanel *m_modifiedPanel = nullptr;
    QWidget *m_pluginPanels = nullptr;
    TElidedLabel *m_fileNamePanel = nullptr;
    QList<QLabel *> m_pluginLabels;
    TSingleInstance *m_singleInstance = nullptr;
    bool m_closing = false;
    std::unique_ptr<TDocumentBlockTarget> m_blockTarget;
    bool m_closeAccepted = false;
};

// The available area of the primary screen (where a window without saved bounds goes).
QRect PrimaryScreenArea();
