// The life cycle of a project in the main window: new, open, save (also as), close, and saving the
// project's documents on the way.
#include "projects/ui/uProjectCommands.h"

#include "editor/uDocumentAccess.h"
#include "editor/uEnhancedSynEdit.h"
#include "document/uDocument.h"
#include "ui/uWindowServices.h"
#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "core/uSameFile.h"
#include "projects/ui/uProjectTreeView.h"
#include "projects/ui/ufrmToDoList.h"
#include "resources/uMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QSplitter>
#include <QTabWidget>

namespace {

// Puts the panel to its stored width (the splitter gives the rest to the documents).
void setPanelWidth(QWidget *panel, int width)
{
    // The panel sits directly in a QSplitter; without one, or with no stored width, the layout is
    // left alone.
    auto *splitter = qobject_cast<QSplitter *>(panel->parentWidget());
    if (!splitter || width <= 0) return;
    QList<int> sizes = splitter->sizes();
    if (sizes.size() < 2) return;
    // The two first panes share their current total: with sizes 300 and 700 and a width of 250,
    // they become 250 and 750. A width above the total leaves the documents 1 pixel.
    const int total = sizes[0] + sizes[1];
    sizes[0] = width;
    sizes[1] = std::max(1, total - width);
    splitter->setSizes(sizes);
}

} // namespace

// The name is asked for before anything is closed, so cancelling the dialog changes nothing.
bool TProjectCommands::NewProject(bool closeFirst)
{
    // The default name is the message text followed by the counter, for example the text plus "1"
    // for the first project of the session.
    QString name = Msg(msg::NewProjectDefaultName) + QString::number(m_newProjectCounter);
    if (!Prompter().InputQuery(Msg(msg::NewProjectCaption), Msg(msg::NewProjectPrompt), name)) return false;
    if (closeFirst && !m_window.CloseAllDocuments()) return false;
    TProject *project = nullptr;
    try {
        project = m_group.NewProject(name, QString());
    } catch (const std::exception &e) {
        Prompter().ShowError(ExceptionMessage(e));
        return false;
    }
    // The counter advances only after a project was made, so a cancelled or failed attempt offers
    // the same number again.
    ++m_newProjectCounter;
    CreateBasicNodes(name);
    // The counter is reset before NewFile, so the new untitled document is numbered from 1.
    if (ResetUntitledCounter) ResetUntitledCounter();
    if (closeFirst) {
        m_documents.NewFile();
        if (SetMainFile) SetMainFile(QString());
    }
    BuildProjectsCommands(project);
    Q_EMIT CaptionChanged();
    ShowProjectTreeView(project->TreeVisible);
    setPanelWidth(m_panel, project->TreeWidth);
    // Working time is counted from zero for the new project.
    m_clock.Restart();
    return true;
}

void TProjectCommands::actInsertOpenedFilesToNewProjectExecute()
{
    // The default file from before the project is kept; CloseProjectNew gives it back once no
    // project remains.
    if (MainFile) m_savedMainFile = MainFile();
    if (!NewProject(false)) return;
    TProject *project = ActiveProject();
    // Every open document joins, untitled ones with an empty file name.
    for (int i = 0; i < m_documents.Count(); ++i) {
        TEnhancedSynEdit *edit = m_documents.Editor(i);
        const TDocument *document = m_documents.Document(i);
        AddProjectFileIntoTreeView(project, edit, document ? document->FileName() : QString());
    }
    // The project has no file yet, so marking it modified makes closing ask to save it.
    project->SetModified(true);
}

void TProjectCommands::actOpenProjectExecute()
{
    TFileDialogOptions options;
    options.Filter = Msg(msg::ProjectFilter);
    options.MultiSelect = false;
    const QStringList chosen = Prompter().OpenFiles(options);
    // A cancelled dialog returns an empty list and nothing happens; only the first name is used.
    if (!chosen.isEmpty()) OpenProject(chosen.first());
}

bool TProjectCommands::OpenProject(const QString &fileName)
{
    // The path is made absolute and clean so the same project always appears under one name; an
    // empty name stays empty and is reported below.
    const QString name = fileName.isEmpty() ? fileName : QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    if (name.isEmpty() || !QFileInfo(name).isFile()) {
        Prompter().ShowMessage(Msg(msg::ProjectPrefix) + fileName + Msg(msg::ProjectDoesNotExist));
        return false;
    }
    // The file is read before anything is closed: a file that cannot be read leaves the documents
    // and the open project as they are.
    std::unique_ptr<TProject> read;
    try {
        read = std::make_unique<TProject>(QString(), name);
    } catch (const std::exception &e) {
        const QString text = Msg(msg::ProjectCreatingError) + ExceptionMessage(e);
        WriteLog(text);
        Prompter().ShowError(text);
        return false;
    }
    // If closing is refused, the project that was read is freed by the unique_ptr and nothing
    // changes.
    if (!m_window.CloseAllDocuments()) return false;
    // From here the group owns the project.
    TProject *project = m_group.AdoptProject(std::move(read));
    CreateBasicNodes(project->ProjectName);
    Q_EMIT CaptionChanged();
    ShowProjectTreeView(project->TreeVisible);
    setPanelWidth(m_panel, project->TreeWidth);
    // Without the flag each added node would sort the tree again; it is sorted once after the
    // loop.
    m_deferSort = true;
    for (int i = 0; i < project->GetFilesCount(); ++i)
        AddProjectFileIntoTreeView(project, nullptr, project->GetFiles(i).FileName);
    m_deferSort = false;
    sortProject();
    openDocumentsOf(*project);
    BuildProjectsCommands(project);
    // Once the tree and documents are set up, the project starts out unmodified.
    project->SetModified(false);
    Q_EMIT ProjectOpened(name);
    if (ResetUntitledCounter) ResetUntitledCounter();
    // This runs after the documents are open, so the folder the project chooses is the one left
    // for the dialogs.
    applyWorkingDirectory(*project, name);
    m_clock.Restart();
    return true;
}

void TProjectCommands::openDocumentsOf(TProject &project)
{
    TDocument *activeDocument = nullptr;
    for (int i = 0; i < project.GetOpenedCount(); ++i) {
        const TFile f = project.GetOpened(i);
        // A file that is gone is reported by the opening and skipped.
        if (!m_window.OpenOrSwitchFile(f.FileName)) continue;
        TEnhancedSynEdit *edit = m_documents.ActiveEditor();
        if (!edit) continue;
        // Only columns 1 to 1023 are restored; 0 or 2000 leaves the caret where opening put it.
        if (f.PosX > 0 && f.PosX < 1024) edit->SetCaretX(f.PosX);
        // The last line is a line of the file too.
        if (f.PosY > 0 && f.PosY <= edit->Lines().Count()) edit->SetCaretY(f.PosY);
        edit->SetInsertMode(f.InsertMode);
        edit->EnsureCursorPosVisible();
        // If several opened files match LastActiveFile, the last one wins.
        if (SameFile(f.FileName, project.LastActiveFile)) activeDocument = m_documents.DocumentOf(edit);
    }
    if (SetMainFile) SetMainFile(project.MainFile);
    // Each opening makes its document active, so the remembered one is activated only after the
    // loop.
    if (activeDocument) m_documents.Activate(activeDocument);
}

void TProjectCommands::applyWorkingDirectory(TProject &project, const QString &fileName)
{
    QString folder;
    // Type 1 uses the folder of the project file and type 2 uses the stored directory if it
    // exists; any other type leaves the dialog folder unchanged.
    if (project.WorkingDirectoryType == 1) {
        folder = QFileInfo(fileName).absolutePath();
    } else if (project.WorkingDirectoryType == 2) {
        if (QFileInfo(project.WorkingDirectory).isDir())
            folder = project.WorkingDirectory;
        else
            Prompter().ShowMessage(Msg(msg::WorkingDirectoryMissing));
    }
    if (!folder.isEmpty() && SetDialogFolder) SetDialogFolder(folder);
}

QList<QTreeWidgetItem *> TProjectCommands::projectChildren() const
{
    QList<QTreeWidgetItem *> children;
    // With no project node the list is empty, and the save and close steps do nothing.
    for (int i = 0; m_projectNode && i < m_projectNode->childCount(); ++i) children << m_projectNode->child(i);
    return children;
}

bool TProjectCommands::SaveUntitledFilesInProject(bool all, bool ask)
{
    // Guarded pointers let the loop skip editors that were destroyed while earlier documents were
    // being saved.
    QList<QPointer<TEnhancedSynEdit>> edits;
    for (QTreeWidgetItem *node : projectChildren())
        if (auto *edit = qobject_cast<TEnhancedSynEdit *>(TProjectTreeView::Editor(node))) {
            const TDocument *document = m_documents.DocumentOf(edit);
            // With all set, untitled documents are taken even when they are unmodified.
            if (document && document->Untitled() && (edit->Modified() || all)) edits << edit;
        }
    for (const QPointer<TEnhancedSynEdit> &edit : std::as_const(edits)) {
        if (!edit) continue;
        const bool wasModified = edit->Modified();
        // Marking the document modified makes IfModifiedAskAndSave ask even for an unmodified
        // untitled one.
        edit->SetModified(true);
        const bool ok = ask ? m_window.IfModifiedAskAndSave(edit, false) : m_window.SaveDocumentAs(edit);
        if (!ok) {
            // On refusal the flag is put back if the editor still exists; documents saved earlier
            // stay saved.
            if (edit) edit->SetModified(wasModified);
            return false;
        }
    }
    return true;
}

bool TProjectCommands::SaveTitledFilesInProject(bool ask)
{
    QList<QPointer<TEnhancedSynEdit>> edits;
    for (QTreeWidgetItem *node : projectChildren())
        if (auto *edit = qobject_cast<TEnhancedSynEdit *>(TProjectTreeView::Editor(node))) {
            const TDocument *document = m_documents.DocumentOf(edit);
            if (document && !document->Untitled() && edit->Modified()) edits << edit;
        }
    for (const QPointer<TEnhancedSynEdit> &edit : std::as_const(edits)) {
        if (!edit) continue;
        // The first refused or failed save stops the rest and fails the whole save.
        if (!(ask ? m_window.IfModifiedAskAndSave(edit, false) : m_window.SaveDocument(edit, false))) return false;
    }
    return true;
}

QString TProjectCommands::askProjectFileName(TProject &project)
{
    TFileDialogOptions options;
    options.Filter = Msg(msg::ProjectFilter);
    options.FileName = project.ProjectFileName;
    options.DefaultExt = QStringLiteral("tvp");
    options.Caption = Msg(msg::SaveProjectTitlePrefix) + QLatin1Char('"') + project.ProjectName + QLatin1Char('"') +
                      Msg(msg::SaveProjectTitleSuffix);
    const QString chosen = Prompter().SaveFile(options);
    // A cancelled dialog gives an empty name, which the caller treats as cancelling.
    if (chosen.isEmpty()) return {};
    return WithProjectExtension(QDir::cleanPath(QFileInfo(chosen).absoluteFilePath()));
}

void TProjectCommands::collectMembers(TProject &project)
{
    // The member list is rebuilt from the tree; nodes without a path (untitled documents) are left
    // out.
    project.ClearFiles();
    for (QTreeWidgetItem *node : projectChildren()) {
        const QString path = TProjectTreeView::PathOf(node);
        if (!path.isEmpty()) project.AddFile(path, 0, 0, true);
    }
    project.ClearOpened();
    for (int i = 0; i < m_documents.Count(); ++i) {
        TEnhancedSynEdit *edit = m_documents.Editor(i);
        const TDocument *document = m_documents.Document(i);
        // Every titled open document is recorded with its caret and insert mode, whether or not it
        // is a member.
        if (edit && document && !document->Untitled())
            project.AddOpened(document->FileName(), edit->CaretX(), edit->CaretY(), edit->InsertMode());
    }
    project.MainFile = MainFile ? MainFile() : QString();
    const TDocument *active = m_documents.ActiveDocument();
    project.LastActiveFile = active ? active->FileName() : QString();
}

// Modes 0 to 2 save the project's documents first: 0 saves every untitled one without asking, 1
// only modified ones, 2 asks for each. Modes 3 and 4 go straight to the project itself.
bool TProjectCommands::SaveProjectNew(TProject *project, int mode)
{
    if (!project) return true;
    if (mode == 0 || mode == 1 || mode == 2) {
        if (!SaveUntitledFilesInProject(mode == 0, mode == 2)) return false;
        if (!SaveTitledFilesInProject(mode == 2)) return false;
    }
    if (mode == 2 || mode == 4) {
        // When closing, an untitled project without changes has nothing to ask about.
        if (project->ProjectFileName.isEmpty() && !project->Modified) return true;
        if (project->Modified) {
            const QString question = Msg(msg::ProjectPrefix) + QLatin1Char('"') + project->ProjectName +
                                     QLatin1Char('"') + Msg(msg::ProjectWasChanged) + Msg(msg::WantSaveItNow);
            switch (Prompter().Confirm(question, mbYesNoCancel)) {
            case mrYes: break;
            // No means close without saving, which still counts as success.
            case mrNo: return true;
            default: return false;
            }
        }
    }
    QString name = project->ProjectFileName;
    // Save as always asks for a name, and so does an untitled project with changes.
    if (mode == 1 || (project->Modified && name.isEmpty())) {
        name = askProjectFileName(*project);
        if (name.isEmpty()) return false;
    }
    // An untitled project without changes has nothing to save.
    if (name.isEmpty()) return true;
    // The working time is added before the members are collected and the file written.
    m_clock.AddTo(*project);
    collectMembers(*project);
    const QString oldName = project->ProjectFileName;
    // The new name is set before SaveProject so the project is written under it.
    project->SetProjectFileName(name);
    bool saved = false;
    try {
        project->SaveProject();
        saved = true;
        WriteLog(Msg(msg::ProjectPrefix) + name + Msg(msg::ProjectSavedSuffix));
    } catch (const std::exception &e) {
        // The project keeps the name it had: the new one holds no project.
        project->SetProjectFileName(oldName);
        Prompter().ShowError(ExceptionMessage(e));
    }
    // The caption is refreshed even after a failed save.
    Q_EMIT CaptionChanged();
    return saved;
}

bool TProjectCommands::CloseProjectNew(TProject *project, bool alreadySaved)
{
    if (!project) return true;
    if (!alreadySaved && !SaveProjectNew(project, 2)) return false;
    // Unsaved documents of the project first (their nodes go with them), then the others.
    for (;;) {
        TDocument *untitled = nullptr;
        for (QTreeWidgetItem *node : projectChildren())
            if (auto *edit = qobject_cast<TEnhancedSynEdit *>(TProjectTreeView::Editor(node))) {
                TDocument *document = m_documents.DocumentOf(edit);
                if (document && document->Untitled()) {
                    untitled = document;
                    break;
                }
            }
        if (!untitled) break;
        if (!m_window.CloseDocument(untitled, false)) return false;
    }
    // Any refused close stops here and keeps the project open.
    for (QTreeWidgetItem *node : projectChildren())
        if (auto *edit = qobject_cast<TEnhancedSynEdit *>(TProjectTreeView::Editor(node)))
            if (TDocument *document = m_documents.DocumentOf(edit);
                document && !m_window.CloseDocument(document, false))
                return false;
    // The other documents stay, at the top level of the tree.
    if (m_otherFilesNode) {
        // Files outside the project are moved to the top level before the project nodes are
        // deleted.
        const QList<QTreeWidgetItem *> others = m_otherFilesNode->takeChildren();
        for (QTreeWidgetItem *node : others) m_tree->addTopLevelItem(node);
    }
    // Deleting the project node also removes the nodes of members that were never opened.
    delete m_projectNode;
    delete m_otherFilesNode;
    m_projectNode = nullptr;
    m_otherFilesNode = nullptr;
    // The file name is copied because DestroyProject frees the project.
    const QString fileName = project->ProjectFileName;
    m_group.DestroyProject(project);
    m_tree->SortChildren(nullptr);
    if (!fileName.isEmpty()) Q_EMIT ProjectClosed(fileName);
    closeToDoList();
    BuildProjectsCommands(nullptr);
    Q_EMIT CaptionChanged();
    ShowProjectTreeView(false);
    // The default file from before the project comes back only once the group is empty.
    if (m_group.GetCount() == 0 && SetMainFile) SetMainFile(m_savedMainFile);
    return true;
}
