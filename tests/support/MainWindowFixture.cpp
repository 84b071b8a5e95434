#include "support/MainWindowFixture.h"

#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "app/uRecovery.h"
#include "app/uViewCommands.h"
#include "clipboard/ui/uClipboardCommands.h"
#include "encoding/ui/uEncodingCommands.h"
#include "help/ui/uHelpCommands.h"
#include "highlighters/ui/uHighlighterCommands.h"
#include "news/ui/uNewsCommands.h"
#include "plugins/ui/uPluginCommands.h"
#include "printing/ui/uPrintCommands.h"
#include "projects/ui/uProjectCommands.h"
#include "projects/ui/uRecentFiles.h"
#include "scripting/ui/uScriptCommands.h"
#include "search/ui/uSearchCommands.h"
#include "settings/ui/uSettingsCommands.h"
#include "settings/ui/uSettingsDialogCommands.h"
#include "templates/ui/uTemplateCommands.h"
#include "texttools/ui/uTextToolCommands.h"
#include "tools/ui/uToolBars.h"
#include "tools/ui/uToolCommands.h"
#include "workspace/ui/uWorkspaceCommands.h"

#include <QApplication>
#include <QSplitter>
#include <QTabWidget>

QStringList MainWindowFixture::InitialSettings() const
{
    // The code page is fixed too: without it the first start takes the test machine's locale.
    return {QStringLiteral("System/AskForProjReg=0"), QStringLiteral("News/FirstTime=0"), QStringLiteral("Czech/CodePage=0")};
}

void MainWindowFixture::SetUp()
{
    const QStringList settings = InitialSettings();
    if (!settings.isEmpty()) Dir.WriteSettings(settings);
    CreateWindow();
}

void MainWindowFixture::CreateWindow()
{
    Window = std::make_unique<TfrmTavlen>(Params());
    if (Activate()) Window->FormActivate();
}

bool MainWindowFixture::CloseWindow()
{
    return Window->close();
}

void MainWindowFixture::TearDown()
{
    Window.reset();
    EXPECT_EQ(Prompts->PendingAnswers(), 0) << "answers queued but never asked for";
}

TDocuments *MainWindowFixture::Documents() const { return Part<TDocuments>(); }
TFiles *MainWindowFixture::Files() const { return Part<TFiles>(); }
TEncodingCommands *MainWindowFixture::EncodingCommands() const { return Part<TEncodingCommands>(); }
THighlighterCommands *MainWindowFixture::HighlighterCommands() const { return Part<THighlighterCommands>(); }
TTemplateCommands *MainWindowFixture::TemplateCommands() const { return Part<TTemplateCommands>(); }
TRecovery *MainWindowFixture::Recovery() const { return Part<TRecovery>(); }
TPrintCommands *MainWindowFixture::PrintCommands() const { return Part<TPrintCommands>(); }
TNewsCommands *MainWindowFixture::NewsCommands() const { return Part<TNewsCommands>(); }
TSettingsCommands *MainWindowFixture::SettingsCommands() const { return Part<TSettingsCommands>(); }
TTextToolCommands *MainWindowFixture::TextToolCommands() const { return Part<TTextToolCommands>(); }
TWorkspaceCommands *MainWindowFixture::WorkspaceCommands() const { return Part<TWorkspaceCommands>(); }
TToolCommands *MainWindowFixture::ToolCommands() const { return Part<TToolCommands>(); }
TViewCommands *MainWindowFixture::ViewCommands() const { return Part<TViewCommands>(); }
TToolBars *MainWindowFixture::ToolBars() const { return Part<TToolBars>(); }
TSearchCommands *MainWindowFixture::SearchCommands() const { return Part<TSearchCommands>(); }
TScriptCommands *MainWindowFixture::ScriptCommands() const { return Part<TScriptCommands>(); }
TClipboardCommands *MainWindowFixture::ClipboardCommands() const { return Part<TClipboardCommands>(); }
TProjectCommands *MainWindowFixture::ProjectCommands() const { return Part<TProjectCommands>(); }
TRecentFiles *MainWindowFixture::RecentFiles() const { return Part<TRecentFiles>(); }
TSettingsDialogCommands *MainWindowFixture::SettingsDialogCommands() const { return Part<TSettingsDialogCommands>(); }
THelpCommands *MainWindowFixture::HelpCommands() const { return Part<THelpCommands>(); }
TPluginCommands *MainWindowFixture::PluginCommands() const { return Part<TPluginCommands>(); }

QTabWidget *MainWindowFixture::DocumentTabs() const
{
    return Window ? Window->findChild<QTabWidget *>(QStringLiteral("pcMain")) : nullptr;
}

QTabWidget *MainWindowFixture::ProjectPanel() const
{
    return Window ? Window->findChild<QTabWidget *>(QStringLiteral("pcProject")) : nullptr;
}

QTabWidget *MainWindowFixture::ToolWindow() const
{
    return Window ? Window->findChild<QTabWidget *>(QStringLiteral("pcEnhanced")) : nullptr;
}

QWidget *MainWindowFixture::OutputPage() const
{
    return Window ? Window->findChild<QWidget *>(QStringLiteral("tsOutput")) : nullptr;
}

QSplitter *MainWindowFixture::ToolWindowSplitter() const
{
    return Window ? Window->findChild<QSplitter *>(QStringLiteral("splEnhanced")) : nullptr;
}
