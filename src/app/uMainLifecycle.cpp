// The main window's life cycle: creation, the start sequence of the first activation, the
// shut-down questions and writes, and the documents handed over by a second start or a drop.
#include "app/uMain.h"

#include "core/uAppPaths.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "core/uSameFile.h"
#include "core/uUtils.h"
#include "app/uDocuments.h"
#include "app/uEncodingCommands.h"
#include "app/uFiles.h"
#include "app/uSingleInstance.h"
#include "highlighters/ui/uHighlighterImages.h"
#include "highlighters/udmHighlighters.h"
#include "settings/ui/uSettingsCommands.h"
#include "resources/uMessages.h"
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
    // 1. State (initialised with the members); the recent-projects list comes with its issue.
    // 2. Printers.
    WriteLog(QStringLiteral("Getting printers count..."));
    const int printers = int(QPrinterInfo::availablePrinterNames().size());
    WriteLog(QStringLiteral("Printers count"), printers);
    // 3.
    SetCaption();
    // 4. Paths and the internal folder.
    TAppPaths &paths = AppPaths();
    paths.CreateInternalDir();
    LogSetFile(TAppPaths::Resolve(paths.ProgramDir, QStringLiteral("internal/Tavlen.log")));
    // 5.
    paths.MoveSettingFiles();
    // 6. Drops; the file-name panel; the help runner.
    setAcceptDrops(true);
    SetStatusText(StatusPanelCount() - 1, QString());
    // 7.
    QFile::remove(paths.ScriptingLog);
    // 8. The project tree is hidden; the output page is the lower tool window's active page.
    pcProject->hide();
    pcEnhanced->setCurrentWidget(tsOutput);
    // 9. "Always on top" is on the View menu and the window's own context menu.
    // "Save settings now" also writes the highlighter settings and the file-to-highlighter database.
    m_settingsCommands->Hooks.SaveHighlighterSettings = SaveHighlighterSettings;
    m_settingsCommands->Hooks.SaveFileHighlighterDB = SaveFileHighlighterDB;
}

void TfrmTavlen::FormActivate()
{
    if (!FirstActivation) return;
    FirstActivation = false;
    try {
        // 1.
        pcProject->setCurrentWidget(tsProject);
        // 2. The ruler (drawn by the view commands).
        RullerBar = new QWidget;
        RullerBar->setObjectName(QStringLiteral("RullerBar"));
        RullerBar->setFixedHeight(20);
        // 3.
        HighlighterImages = BuildHighlighterImageList();
        BuildTabIcons();
        // 4.
        CreateProjectGroup();
        // 5.
        WriteLog(QStringLiteral("FFileHighlighterDB."));
        LoadFileHighlighterDB();
        // 6.
        WriteLog(QStringLiteral("Reading ini file."));
        ReadIniFile();
        // 7.
        CheckEncodingMode();
        // 8. Tab settings and "Special chars".
        m_documents->ApplyTabSettings();
        // 9.
        WriteLog(QStringLiteral("Reading string lists."));
        try {
            ReadStringLists(AppPaths().SlsFile);
        } catch (...) {
        }
        // 10.
        WriteLog(QStringLiteral("Reading Highlighters' settings."));
        LoadHighlighterSettings();
        m_files->UpdateOpenSaveDialogFilters();
        // 11.
        WriteLog(QStringLiteral("Checking for params, last opened files, ..."));
        OpenStartupDocuments();
        // 12.
        WriteLog(QStringLiteral("Page setup ini file reading"));
        if (QFileInfo::exists(AppPaths().PrnPgSetIni)) LoadPrintSettings(AppPaths().PrnPgSetIni, PrintSettings());
        // 13.
        CreateErrorLogAnalyzer();
        // 14.
        WriteLog(QStringLiteral("Clipboards"));
        CreateClipboards();
        // 15.
        AskForProjectRegistration();
        // 16.
        if (LoadPluginsAutomatically) LoadPlugins();
        // 17. The splash window closes (the entry point owns it).
        Q_EMIT SplashDone();
        // 18.
        AskNewsFirstTime();
        // 19.
        CheckNews();
        // 20.
        StartScripting();
    } catch (...) {
        m_fileCheckState = TFileCheckState::Ready;
        throw;
    }
    // 21.
    m_fileCheckState = TFileCheckState::Ready;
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
    s.LastOpenedFile = LastActiveFile;
    s.EncodingMode = m_encodingMode;
    s.PendingEncodingMode = m_pendingEncodingMode;
}

void TfrmTavlen::ApplySettings(const TSettings &s)
{
    move(s.Main.Left, s.Main.Top);
    resize(s.Main.Width, s.Main.Height);
    // The lower tool window: its height first, then its visibility (the splitter handle follows).
    const int total = std::max(splEnhanced->height(), s.EnhancedWindow.Height + 100);
    splEnhanced->setSizes({total - s.EnhancedWindow.Height, s.EnhancedWindow.Height});
    pcEnhanced->setVisible(s.EnhancedWindow.Visible);
    if (s.Main.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
    LastFiles = s.LastOpened;
    LastProject = s.LastOpenedProject;
    LastActiveFile = s.LastOpenedFile;
    m_encodingMode = s.EncodingMode;
    m_pendingEncodingMode = s.PendingEncodingMode;
    LoadLastOpenedFilesAndProjects = s.LoadLastOpenedFilesAndProjects;
    AskForProjReg = s.System.AskForProjReg;
    LoadPluginsAutomatically = s.System.LoadPluginsAutomatically;
    NewsFirstTime = s.News.FirstTime;
}

void TfrmTavlen::CheckEncodingMode()
{
    m_encodingCommands->CheckEncodingMode();
}

void TfrmTavlen::AskForProjectRegistration()
{
    if (!AskForProjReg) return;
    const QString text = FormatMsg(msg::AskRegisterProjectExt, {QStringLiteral(".tvp")});
    if (Prompter().Confirm(text, mbYesNoCancel) == mrYes) {
        // Registering the extension with the desktop comes with the shell registration.
    }
}

void TfrmTavlen::AskNewsFirstTime()
{
    if (!NewsFirstTime) return;
    NewsFirstTime = Settings().News.FirstTime = false;
    if (Prompter().Confirm(Msg(msg::AskNewsFirstTime), mbYesNo) == mrYes) {
        // The settings dialog opens at its first page once it exists.
    }
}

void TfrmTavlen::OpenStartupDocuments()
{
    const bool oneProjectArg = Params.size() == 1 && Params[0].endsWith(QLatin1String(".tvp"), Qt::CaseInsensitive);
    // 1.
    if (LastFiles.isEmpty() && Params.isEmpty() && LastProject.isEmpty()) {
        NewFile();
        return;
    }
    // 2.
    if (oneProjectArg) {
        if (!OpenProject(Params[0])) pcMainChange();
        return;
    }
    // 3.
    if (!LastProject.isEmpty() && Params.isEmpty()) {
        if (LoadLastOpenedFilesAndProjects) {
            if (!OpenProject(LastProject)) pcMainChange();
        } else {
            NewFile();
        }
        return;
    }
    // 4.
    if (LoadLastOpenedFilesAndProjects)
        for (const QString &f : std::as_const(LastFiles)) OpenOrSwitchFile(f);
    if (!Params.isEmpty()) {
        for (const QString &arg : std::as_const(Params)) {
            const QString full = QFileInfo(arg).absoluteFilePath();
            if (QFileInfo::exists(full))
                OpenOrSwitchFile(full);
            else
                Prompter().ShowMessage(Msg(msg::FileNotExistsPrefix) + arg + Msg(msg::FileNotExistsSuffix));
        }
    } else if (pcMain->count() > 0) {
        pcMain->setCurrentIndex((pcMain->currentIndex() + 1) % pcMain->count());
        if (!LastActiveFile.isEmpty())
            for (int i = 0; i < pcMain->count(); ++i)
                if (SameFile(TDocuments::DocumentOf(pcMain->widget(i))->FileName(), LastActiveFile)) {
                    pcMain->setCurrentIndex(i);
                    break;
                }
    }
    if (pcMain->count() == 0) NewFile();
}

bool TfrmTavlen::FormCloseQuery()
{
    // 1.
    LastActiveFile = m_files->ActiveFileName();
    // 2. The open project is remembered by the projects.
    // 3.
    if (!CloseAll()) return false;
    // 4. Every write; a failing one is ignored.
    auto guarded = [](const auto &step) {
        try {
            step();
        } catch (...) {
        }
    };
    guarded([this] { WriteIniFileOnClose(); });
    guarded([] { SavePrintSettings(AppPaths().PrnPgSetIni, PrintSettings()); });
    guarded([] { SaveHighlighterSettings(); });
    guarded([] { SaveStringLists(AppPaths().SlsFile, true); });
    guarded([this] { FreeToolWindows(); });
    guarded([] { SaveFileHighlighterDB(); });
    guarded([this] { StopScripting(); });
    return true;
}

void TfrmTavlen::FormDestroy()
{
    UnloadPlugins();
    delete RullerBar;
    RullerBar = nullptr;
}

void TfrmTavlen::SetCaption()
{
    setWindowTitle(Msg(msg::MainCaption));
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

bool TfrmTavlen::OpenProject(const QString &)
{
    return false;
}

void TfrmTavlen::pcMainChange()
{
    m_documents->pcMainChange();
}

bool TfrmTavlen::CloseAll()
{
    return m_files->CloseAll();
}
