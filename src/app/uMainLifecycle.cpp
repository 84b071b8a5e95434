// The main window's life cycle: creation, the start sequence of the first activation, the
// shut-down questions and writes, and the documents handed over by a second start or a drop.
#include "app/uMain.h"
#include "projects/ui/uProjectCommands.h"
#include "projects/ui/uRecentFiles.h"
#include "app/uRecovery.h"

#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "core/uSameFile.h"
#include "core/uStartupTiming.h"
#include "core/uUtils.h"
#include "app/uDocuments.h"
#include "encoding/ui/uEncodingCommands.h"
#include "app/uFiles.h"
#include "ui/uLookAndFeel.h"
#include "desktop/ui/uDesktopCommands.h"
#include "settings/ui/uSettingsDialogCommands.h"
#include "app/uSingleInstance.h"
#include "app/uViewCommands.h"
#include "tools/ui/uToolBars.h"
#include "highlighters/ui/uHighlighterImages.h"
#include "highlighters/udmHighlighters.h"
#include "settings/ui/uSettingsCommands.h"
#include "resources/uMessages.h"
#include "settings/uIniFile.h"
#include "settings/uPrintSettings.h"
#include "settings/uSettings.h"
#include "settings/uStringSaving.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>

void TfrmTavlen::FormCreate()
{
    // The window's state starts from its members' initial values; the recent-projects list comes
    // with the projects.
    LogPrinterCount();
    SetCaption();
    PrepareDataFolders();
    setAcceptDrops(true);
    SetStatusText(StatusPanelCount() - 1, QString()); // the file-name panel starts empty
    // Every run starts its scripting log afresh.
    QFile::remove(AppPaths().ScriptingLog);
    ArrangePanelsAtStart();
    // "Always on top" is on the View menu and the window's own context menu, so nothing is added here.
    ConnectSaveSettingsNow();
}

void TfrmTavlen::LogPrinterCount()
{
    WriteLog(QStringLiteral("Getting printers count..."));
    const int printers = int(QPrinterInfo::availablePrinterNames().size());
    WriteLog(QStringLiteral("Printers count"), printers);
}

void TfrmTavlen::PrepareDataFolders()
{
    TAppPaths &paths = AppPaths();
    paths.CreateInternalDir();
    // From here on the log is written in the internal folder.
    LogSetFile(TAppPaths::Resolve(paths.ProgramDir, QStringLiteral("internal/Tavlen.log")));
    paths.MoveSettingFiles();
}

void TfrmTavlen::ArrangePanelsAtStart()
{
    // The project tree shows only with a project; the output page leads the lower tool window.
    pcProject->hide();
    pcEnhanced->setCurrentWidget(tsOutput);
}

void TfrmTavlen::ConnectSaveSettingsNow()
{
    // "Save settings now" also writes the highlighter settings and the file-to-highlighter database.
    m_settingsCommands->Hooks.SaveHighlighterSettings = SaveHighlighterSettings;
    m_settingsCommands->Hooks.SaveFileHighlighterDB = SaveFileHighlighterDB;
}

namespace {

// Marks the window ready for file checks when the start sequence ends, also when a step of it
// failed: the window is in use either way.
class TReadyAtEnd {
public:
    explicit TReadyAtEnd(TFileCheckState &fileCheckState) : m_state(fileCheckState) {}
    ~TReadyAtEnd() { m_state = TFileCheckState::Ready; }
    TReadyAtEnd(const TReadyAtEnd &) = delete;
    TReadyAtEnd &operator=(const TReadyAtEnd &) = delete;

private:
    TFileCheckState &m_state;
};

} // namespace

void TfrmTavlen::FormActivate()
{
    if (!FirstActivation) return;
    FirstActivation = false;
    const TReadyAtEnd ready(m_fileCheckState);
    startuptiming::Mark("start sequence begins");
    PrepareWindowParts();
    startuptiming::Mark("window parts");
    ReadStoredSettings();
    startuptiming::Mark("stored settings");
    WriteLog(QStringLiteral("Checking for params, last opened files, ..."));
    OpenStartupDocuments();
    startuptiming::Mark("start-up documents");
    if (m_recovery) m_recovery->OfferRestore();
    ReadPrintSettingsAtStart();
    CreateErrorLogAnalyzer();
    startuptiming::Mark("print settings, analyzer");
    WriteLog(QStringLiteral("Clipboards"));
    CreateClipboards();
    AskForProjectRegistration();
    if (LoadPluginsAutomatically) LoadPlugins();
    startuptiming::Mark("clipboards, plug-ins");
    // The window is loaded: the splash window (the entry point owns it) goes before the news question.
    Q_EMIT SplashDone();
    AskNewsFirstTime();
    CheckNews();
    StartScripting();
    startuptiming::Mark("start sequence done");
    startuptiming::SetStartSequenceDone();
}

void TfrmTavlen::PrepareWindowParts()
{
    pcProject->setCurrentWidget(tsProject);
    CreateRuler();
    HighlighterImages = BuildHighlighterImageList();
    BuildTabIcons();
    CreateProjectGroup();
}

void TfrmTavlen::CreateRuler()
{
    // Drawn by the view commands; it gets its parent when it is shown.
    RullerBar = new QWidget;
    RullerBar->setObjectName(QStringLiteral("RullerBar"));
    RullerBar->setFixedHeight(20);
}

void TfrmTavlen::ReadStoredSettings()
{
    WriteLog(QStringLiteral("FFileHighlighterDB."));
    LoadFileHighlighterDB();
    WriteLog(QStringLiteral("Reading ini file."));
    ReadIniFile();
    CheckEncodingMode();
    // The tab settings and "Special chars" come from the settings file just read.
    m_documents->ApplyTabSettings();
    WriteLog(QStringLiteral("Reading string lists."));
    try {
        ReadStringLists(AppPaths().SlsFile);
    } catch (const std::exception &e) {
        // Damaged histories must not stop the start: the lists stay empty.
        WriteLog(QStringLiteral("String lists not read: ") + ExceptionMessage(e));
    }
    WriteLog(QStringLiteral("Reading Highlighters' settings."));
    LoadHighlighterSettings();
    // The open and save dialogs list the highlighters' filters as just loaded.
    m_files->UpdateOpenSaveDialogFilters();
}

void TfrmTavlen::ReadPrintSettingsAtStart()
{
    WriteLog(QStringLiteral("Page setup ini file reading"));
    if (QFileInfo::exists(AppPaths().PrnPgSetIni)) LoadPrintSettings(AppPaths().PrnPgSetIni, PrintSettings());
}

void TfrmTavlen::BuildTabIcons()
{
    // Three groups of tab icons over the highlighter icons: saved, modified, read-only.
    const TImageList plain = HighlighterImages;
    TImageList groups;
    for (int overlay : {mainimages::TabSaved, mainimages::TabModified, mainimages::TabReadOnly})
        for (int i = 0; i < plain.Count(); ++i) AddOverlayIconFromList(plain, MainImages, groups, i, overlay, -1);
    HighlighterImages = groups;
    MainImagesCount = MainImages.Count();
}

void TfrmTavlen::ReadIniFile()
{
    ReadFromIniFile(AppPaths().IniFile, *this);
}

void TfrmTavlen::WriteIniFileOnClose()
{
    SaveToIniFile(AppPaths().IniFile, *this);
    // The store always writes the registration question as answered; a Yes registers nothing yet,
    // so the question stays for the next start.
    if (AskForProjReg) TIniFile(AppPaths().IniFile).WriteBool(QStringLiteral("System"), QStringLiteral("AskForProjReg"), true);
}

void TfrmTavlen::CollectSettings(TSettings &s)
{
    // A maximized window keeps its last normal bounds.
    s.Main.Maximized = isMaximized();
    if (!s.Main.Maximized) {
        s.Main.Top = y();
        s.Main.Left = x();
        s.Main.Width = width();
        s.Main.Height = height();
        // A window that was never placed starts centred on the screen.
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!isVisible() && !testAttribute(Qt::WA_Moved) && screen) {
            const QRect area = screen->availableGeometry();
            s.Main.Left = area.x() + (area.width() - width()) / 2;
            s.Main.Top = area.y() + (area.height() - height()) / 2;
        }
    }
    s.EnhancedWindow.Visible = !pcEnhanced->isHidden();
    if (pcEnhanced->isVisible() && pcEnhanced->height() > 0) s.EnhancedWindow.Height = pcEnhanced->height();
    s.LastOpened = LastFiles;
    s.LastOpenedProject = LastProject;
    if (m_projectCommands) m_projectCommands->CollectSettings(s);
    if (m_recentFiles) m_recentFiles->CollectSettings(s);
    s.LastOpenedFile = LastActiveFile;
    s.EncodingMode = m_encodingMode;
    s.PendingEncodingMode = m_pendingEncodingMode;
    if (m_toolBars) m_toolBars->Collect(s.ToolBars);
}

void TfrmTavlen::ApplySettings(const TSettings &s)
{
    // Bounds from another screen setup are brought onto the screen they belong to now.
    const QRect stored(s.Main.Left, s.Main.Top, std::max(1, s.Main.Width), std::max(1, s.Main.Height));
    const QScreen *screen = QGuiApplication::screenAt(stored.topLeft() + QPoint(40, 10));
    const QRect bounds = VisibleGeometry(stored, screen ? screen->availableGeometry() : PrimaryScreenArea());
    move(bounds.topLeft());
    resize(bounds.size());
    // The lower tool window: its height first, then its visibility (the splitter handle follows).
    const int total = std::max(splEnhanced->height(), s.EnhancedWindow.Height + 100);
    splEnhanced->setSizes({total - s.EnhancedWindow.Height, s.EnhancedWindow.Height});
    pcEnhanced->setVisible(s.EnhancedWindow.Visible);
    if (s.Main.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
    LastFiles = s.LastOpened;
    LastProject = s.LastOpenedProject;
    if (m_projectCommands) m_projectCommands->ApplySettings(s);
    if (m_recentFiles) m_recentFiles->ApplySettings(s);
    LastActiveFile = s.LastOpenedFile;
    m_encodingMode = s.EncodingMode;
    m_pendingEncodingMode = s.PendingEncodingMode;
    LoadLastOpenedFilesAndProjects = s.LoadLastOpenedFilesAndProjects;
    AskForProjReg = s.System.AskForProjReg;
    LoadPluginsAutomatically = s.System.LoadPluginsAutomatically;
    NewsFirstTime = s.News.FirstTime;
    if (m_toolBars) m_toolBars->Apply(s.ToolBars);
}

void TfrmTavlen::CheckEncodingMode()
{
    m_encodingCommands->CheckEncodingMode();
}

void TfrmTavlen::AskForProjectRegistration()
{
    if (!AskForProjReg) return;
    const QString text = FormatMsg(msg::AskRegisterProjectExt, {QStringLiteral(".tvp")});
    // Any answer settles the question; Yes registers the extension with the desktop.
    const bool yes = Prompter().Confirm(text, mbYesNoCancel) == mrYes;
    AskForProjReg = false;
    if (yes) desktopcommands::RegisterProjectExtension();
}

void TfrmTavlen::AskNewsFirstTime()
{
    if (!NewsFirstTime) return;
    // Either answer settles the question; Yes opens the settings on the news page.
    const bool yes = Prompter().Confirm(Msg(msg::AskNewsFirstTime), mbYesNo) == mrYes;
    NewsFirstTime = Settings().News.FirstTime = false;
    if (yes) m_settingsDialogCommands->ShowSettings(0);
}

void TfrmTavlen::OpenStartupDocuments()
{
    const bool oneProjectArg = Params.size() == 1 && Params[0].endsWith(QLatin1String(".tvp"), Qt::CaseInsensitive);
    // Nothing to reopen and nothing asked for: the user starts with a new document.
    if (LastFiles.isEmpty() && Params.isEmpty() && LastProject.isEmpty()) {
        NewFile();
        return;
    }
    // A project named alone on the command line replaces both the last files and the last project.
    if (oneProjectArg) {
        if (!OpenProject(Params[0])) pcMainChange();
        return;
    }
    // The last project brings its own files, so the last files stay closed.
    if (!LastProject.isEmpty() && Params.isEmpty()) {
        if (LoadLastOpenedFilesAndProjects) {
            if (!OpenProject(LastProject)) pcMainChange();
        } else {
            NewFile();
        }
        return;
    }
    if (LoadLastOpenedFilesAndProjects)
        for (const QString &f : std::as_const(LastFiles)) OpenOrSwitchFile(f);
    if (!Params.isEmpty())
        OpenArguments();
    else
        ActivateLastActiveFile();
    if (pcMain->count() == 0) NewFile();
}

void TfrmTavlen::OpenArguments()
{
    for (const QString &arg : std::as_const(Params)) {
        const QString full = QFileInfo(arg).absoluteFilePath();
        if (QFileInfo::exists(full))
            OpenOrSwitchFile(full);
        else
            Prompter().ShowMessage(Msg(msg::FileNotExistsPrefix) + arg + Msg(msg::FileNotExistsSuffix));
    }
}

void TfrmTavlen::ActivateLastActiveFile()
{
    if (pcMain->count() == 0) return;
    // The selection moves one tab on from where reopening left it (wrapping to the first); the file
    // that was active at the last shut-down wins when it is open.
    pcMain->setCurrentIndex((pcMain->currentIndex() + 1) % pcMain->count());
    if (LastActiveFile.isEmpty()) return;
    for (int i = 0; i < pcMain->count(); ++i)
        if (SameFile(m_documents->Document(i)->FileName(), LastActiveFile)) {
            pcMain->setCurrentIndex(i);
            return;
        }
}

bool TfrmTavlen::FormCloseQuery()
{
    RememberStartupDocuments();
    // Closing asks about unsaved documents; a refusal keeps the window open and writes nothing.
    if (!CloseAll()) return false;
    SaveAndStopOnClose();
    return true;
}

void TfrmTavlen::RememberStartupDocuments()
{
    LastActiveFile = m_files->ActiveFileName();
    LastProject = OpenProjectFileName();
}

void TfrmTavlen::SaveAndStopOnClose()
{
    // Every step runs even when one before it fails; a failing one is logged and passed over, so
    // that one damaged file never keeps the others from being written.
    auto guarded = [](const auto &step) {
        try {
            step();
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("A shut-down step failed: ") + ExceptionMessage(e));
        }
    };
    guarded([this] { WriteIniFileOnClose(); });
    guarded([] { SavePrintSettings(AppPaths().PrnPgSetIni, PrintSettings()); });
    guarded([] { SaveHighlighterSettings(); });
    guarded([] { SaveStringLists(AppPaths().SlsFile, true); });
    guarded([this] { FreeToolWindows(); });
    guarded([] { SaveFileHighlighterDB(); });
    guarded([this] { StopScripting(); });
}

void TfrmTavlen::FormDestroy()
{
    UnloadPlugins();
    delete RullerBar;
    RullerBar = nullptr;
}

void TfrmTavlen::SetCaption()
{
    setWindowTitle(Msg(msg::MainCaption) + (m_projectCommands ? m_projectCommands->CaptionSuffix() : QString()));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(Msg(msg::AppTitle));
}

void TfrmTavlen::WMCopyData(const QByteArray &payload)
{
    const QStringList lines = TSingleInstance::SplitPayload(payload);
    for (const QString &line : lines) OpenOrSwitchFile(QDir::current().absoluteFilePath(line));
    BringToFront();
}

void TfrmTavlen::WMDropFiles(const QStringList &files)
{
    for (const QString &f : files) OpenOrSwitchFile(f);
}

bool TfrmTavlen::OpenOrSwitchFile(const QString &fileName)
{
    WriteLog(QStringLiteral("OpenOrSwitchFile: ") + fileName);
    m_openRequests << fileName;
    Q_EMIT FileOpenRequested(fileName);
    return m_files->OpenOrSwitchFile(fileName);
}

void TfrmTavlen::NewFile()
{
    m_documents->NewFile();
}

bool TfrmTavlen::OpenProject(const QString &fileName)
{
    return m_projectCommands->OpenProject(fileName);
}

void TfrmTavlen::pcMainChange()
{
    m_documents->pcMainChange();
}

bool TfrmTavlen::CloseAll()
{
    return m_files->CloseAll();
}
