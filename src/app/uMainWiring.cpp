// The window's wiring of the subsystems' commands that need one another, and the services the
// window offers them over the documents' files.
#include "app/uMain.h"

#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "highlighters/udmHighlighters.h"
#include "projects/uProject.h"
#include "projects/ui/uProjectCommands.h"
#include "projects/ui/uRecentFiles.h"
#include "settings/uSettings.h"
#include "texttools/ui/uTextToolCommands.h"
#include "tools/ui/uToolCommands.h"
#include "workspace/ui/uWorkspaceCommands.h"

#include <QMenuBar>

// ---------------------------------------------------------------------------------------------
// The documents' files

TDocument *TfrmTavlen::OpenedDocument(const QString &fileName) const
{
    // Null when there is no files object or the file is not open, so callers read null as "not
    // opened".
    return m_files ? m_files->IsOpened(fileName) : nullptr;
}

bool TfrmTavlen::SaveDocument(TEnhancedSynEdit *edit, bool showDialog)
{
    // Without a files object nothing is saved, so the answer is false; SaveDocumentAs,
    // CloseDocument and ReloadDocument answer the same way.
    return m_files && m_files->SaveFile(showDialog, edit);
}

bool TfrmTavlen::SaveDocumentAs(TEnhancedSynEdit *edit)
{
    return m_files && m_files->SaveFileAs(edit);
}

bool TfrmTavlen::IfModifiedAskAndSave(TEnhancedSynEdit *edit, bool force)
{
    // With no files object nothing can be modified, so the answer is true and the caller may carry
    // on; CloseAllDocuments and SaveAllDocuments follow the same rule.
    return !m_files || m_files->IfModifiedAskAndSaveFile(edit, force);
}

bool TfrmTavlen::CloseDocument(TDocument *document, bool ask)
{
    return m_files && m_files->CloseFile(document, ask);
}

bool TfrmTavlen::CloseAllDocuments()
{
    return !m_files || m_files->CloseAll();
}

bool TfrmTavlen::ReloadDocument(TDocument *document, bool ask)
{
    return m_files && m_files->ReloadFile(document, ask);
}

bool TfrmTavlen::SaveAllDocuments(bool ask, bool allTitled, int projectSaveMode, bool forceUntitled)
{
    return !m_files || m_files->SaveAll(ask, allTitled, projectSaveMode, forceUntitled);
}

void TfrmTavlen::CheckFilesChangedOutside()
{
    if (m_files) m_files->ApplicationActivated();
}

void TfrmTavlen::UpdateOpenSaveDialogFilters()
{
    if (m_files) m_files->UpdateOpenSaveDialogFilters();
}

QMenuBar *TfrmTavlen::MenuBar()
{
    return menuBar();
}

// ---------------------------------------------------------------------------------------------
// The window's wiring: the project commands serve the documents and the files as their project,
// feed the to-do items to the table wizard and the project directory to the workspace browser,
// and keep the Reopen menu.

void TfrmTavlen::CreateProjectCommands()
{
    // m_files, m_documents, m_textToolCommands and m_workspaceCommands are used below without a
    // check, so they must exist before this runs.
    m_projectCommands = new TProjectCommands(*this, *m_documents, pcProject, tsProject, this);
    connect(m_files, &TFiles::FileRenamed, m_projectCommands, &TProjectCommands::FileRenamed);
    TProjectCommands *projects = m_projectCommands;
    m_documents->SetProjectProvider(projects);
    m_files->SetProjectProvider(projects);
    // Once the tool commands exist they hold the main file; before that the settings hold it, so a
    // project can set it before CreateErrorLogAnalyzer makes the tool commands.
    projects->MainFile = [this] { return m_toolCommands ? m_toolCommands->MainFile() : Settings().MainFile; };
    projects->SetMainFile = [this](const QString &fileName) {
        if (m_toolCommands)
            m_toolCommands->SetMainFile(fileName);
        else
            Settings().MainFile = fileName;
        // The project commands hear of the change on both paths, so the project tree redraws the
        // default file either way.
        m_projectCommands->MainFileChanged(fileName);
    };
    projects->ResetUntitledCounter = [this] { UntitledCounter = 1; };
    projects->SetDialogFolder = [this](const QString &folder) { m_files->SetDialogFolder(folder); };
    projects->Highlighters = [] {
        QList<QPair<QString, int>> list;
        // Pairs of language name and highlighter ID, in the order the highlighter list gives them.
        for (const auto &entry : dmHighlighters()->List()) list.append({entry->LanguageName(), int(entry->ID())});
        return list;
    };
    connect(projects, &TProjectCommands::CaptionChanged, this, &TfrmTavlen::SetCaption);
    // The pointer points into the active project, so it is only valid while that project stays
    // open; with no project it is null.
    m_textToolCommands->ProjectToDoItems = [projects]() -> const QVector<TToDoListItem> * {
        return projects->ActiveProject() ? &projects->ActiveProject()->ToDoItems() : nullptr;
    };
    m_workspaceCommands->SetProjectDirectoryProvider([projects] { return projects->ProjectDirectory(); });

    m_recentFiles = new TRecentFiles(*this, this);
    // The recent files keep their own lambdas that capture the project commands, so they must not
    // outlive them.
    m_recentFiles->IsProjectMember = [projects](const QString &fileName) {
        return projects->ActiveProject() && projects->ActiveProject()->IsMemberOf(fileName);
    };
    m_recentFiles->OpenProject = [projects](const QString &fileName) { return projects->OpenProject(fileName); };
    // Files opened or saved through m_files feed the recent list; project open and close events
    // update it as well.
    connect(m_files, &TFiles::RecentFileUsed, m_recentFiles, &TRecentFiles::AddFileToArray);
    connect(projects, &TProjectCommands::ProjectOpened, m_recentFiles, &TRecentFiles::DeleteLastOpenedProject);
    connect(projects, &TProjectCommands::ProjectClosed, m_recentFiles, &TRecentFiles::ProjectClosed);
}

void TfrmTavlen::FreeProjectCommands()
{
    // Nothing may ask the project commands once they are gone.
    if (m_documents) m_documents->SetProjectProvider(nullptr);
    if (m_files) m_files->SetProjectProvider(nullptr);
    // An empty function, not one that captures a deleted object, so later calls can tell that no
    // project is there.
    if (m_textToolCommands) m_textToolCommands->ProjectToDoItems = nullptr;
    if (m_workspaceCommands) m_workspaceCommands->SetProjectDirectoryProvider({});
    // The recent files go before the project commands because their lambdas call into the project
    // commands.
    delete m_recentFiles;
    m_recentFiles = nullptr;
    delete m_projectCommands;
    m_projectCommands = nullptr;
}
