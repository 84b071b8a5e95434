#pragma once
// The fixture of widget tests: a temporary program folder, a scripted prompter, the main window
// constructed and its first activation run.
#include "app/uMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <memory>

class QSplitter;
class QTabWidget;
class QWidget;
class TClipboardCommands;
class TDocuments;
class TEncodingCommands;
class TFiles;
class THelpCommands;
class THighlighterCommands;
class TNewsCommands;
class TPluginCommands;
class TPrintCommands;
class TProjectCommands;
class TRecentFiles;
class TRecovery;
class TScriptCommands;
class TSearchCommands;
class TSettingsCommands;
class TSettingsDialogCommands;
class TTemplateCommands;
class TTextToolCommands;
class TToolBars;
class TToolCommands;
class TViewCommands;
class TWorkspaceCommands;

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings written before the window exists ("Section/Key=Value"). By default the first-start
    // questions are switched off and the code page is 0; a test that wants otherwise clears this
    // list or overrides it.
    virtual QStringList InitialSettings() const;
    // Arguments of the command line.
    virtual QStringList Params() const { return {}; }
    // Whether SetUp runs the first activation.
    virtual bool Activate() const { return true; }

    // Builds the window (and activates it when asked); SetUp calls it.
    void CreateWindow();
    // Closes the window as the user would; returns whether it closed.
    bool CloseWindow();

    // The window's parts, found among its children as the window made them (null before the step
    // of the start sequence that makes them, and after the window is gone).
    template <class T> T *Part() const { return Window ? Window->findChild<T *>() : nullptr; }
    TDocuments *Documents() const;
    TFiles *Files() const;
    TEncodingCommands *EncodingCommands() const;
    THighlighterCommands *HighlighterCommands() const;
    TTemplateCommands *TemplateCommands() const;
    TRecovery *Recovery() const;
    TPrintCommands *PrintCommands() const;
    TNewsCommands *NewsCommands() const;
    TSettingsCommands *SettingsCommands() const;
    TTextToolCommands *TextToolCommands() const;
    TWorkspaceCommands *WorkspaceCommands() const;
    TToolCommands *ToolCommands() const;
    TViewCommands *ViewCommands() const;
    TToolBars *ToolBars() const;
    TSearchCommands *SearchCommands() const;
    TScriptCommands *ScriptCommands() const;
    TClipboardCommands *ClipboardCommands() const;
    TProjectCommands *ProjectCommands() const;
    TRecentFiles *RecentFiles() const;
    TSettingsDialogCommands *SettingsDialogCommands() const;
    THelpCommands *HelpCommands() const;
    TPluginCommands *PluginCommands() const;
    // The document tabs, the left panel ("Project", "Computer"), the lower tool window ("Output",
    // "Bookmarks"), its "Output" page, and the splitter of the documents over the tool window.
    QTabWidget *DocumentTabs() const;
    QTabWidget *ProjectPanel() const;
    QTabWidget *ToolWindow() const;
    QWidget *OutputPage() const;
    QSplitter *ToolWindowSplitter() const;

    TTempProgramDir Dir;
    TPrompterScope Prompts;
    std::unique_ptr<TfrmTavlen> Window;
};
