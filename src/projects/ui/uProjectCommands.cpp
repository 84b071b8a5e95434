// The project commands of the main window: the tree on the "Project" page with its tool bar and
// pop-up menu, the actions of the File, View and Project menus, membership of the documents in
// the tree, and the project commands. The life cycle (new, open, save, close) is in
// uProjectLifecycle.cpp.
#include "projects/ui/uProjectCommands.h"

#include "editor/uDocumentAccess.h"
#include "editor/uEnhancedSynEdit.h"
#include "projects/ui/uRecentFiles.h"
#include "texttools/ui/uTextToolCommands.h"
#include "tools/ui/uToolCommands.h"
#include "workspace/ui/uWorkspaceCommands.h"
#include "highlighters/udmHighlighters.h"
#include "document/uDocument.h"
#include "ui/uWindowServices.h"
#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "core/uSameFile.h"
#include "core/uUtils.h"
#include "projects/ui/uProjectTreeView.h"
#include "projects/ui/ufrmProjectSettings.h"
#include "projects/ui/ufrmProjectsCommands.h"
#include "projects/ui/ufrmToDoList.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"
#include "tools/ui/ufrmWaiting.h"
#include "ui/uActionList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QActionGroup>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

// The clock starts active only if the program is the active application at construction. The tree
// and tool bar are built before the actions, and the menus after them, because buildMenus puts
// actions onto m_toolBar and into a pop-up parented to m_tree.
TProjectCommands::TProjectCommands(TWindowServices &window, TDocumentAccess &documents, QWidget *panel,
                                   QWidget *projectPage, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents), m_panel(panel),
      m_group(Msg(msg::ProjectGroupName), QString()),
      m_clock({}, QGuiApplication::applicationState() == Qt::ApplicationActive)
{
    setObjectName(QStringLiteral("ProjectCommands"));
    buildTree(projectPage);
    createActions();
    buildMenus();
    // Editors that are created or about to be deleted are mirrored as nodes in the tree.
    connect(&documents, &TDocumentAccess::NewSynEditCreated, this, &TProjectCommands::NewSynEditCreated);
    connect(&documents, &TDocumentAccess::SynEditBeforeDelete, this, &TProjectCommands::SynEditBeforeDelete);
    // A switch of the active document or a caret move is view state of the project.
    connect(&documents, &TDocumentAccess::DocumentsChanged, this, [this] {
        if (TProject *p = ActiveProject()) p->SetInternalModified(true);
    });
    // Working time counts while the program is the active application.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Only a change away from active credits time, and only once: a second inactive state
        // finds the clock no longer active.
        if (state == Qt::ApplicationActive)
            m_clock.Activated();
        else if (m_clock.Active())
            m_clock.Deactivated(ActiveProject());
    });
    // The tree width is tracked only when the panel sits directly in a splitter, and it is stored
    // only while the panel is visible.
    if (auto *splitter = qobject_cast<QSplitter *>(panel->parentWidget()))
        connect(splitter, &QSplitter::splitterMoved, this, [this] {
            if (TProject *p = ActiveProject(); p && m_panel->isVisible()) {
                p->TreeWidth = m_panel->width();
                p->SetInternalModified(true);
            }
        });
}

TProjectCommands::~TProjectCommands()
{
    // The to-do window is told to forget its project before it is deleted.
    closeToDoList();
}

TAction &TProjectCommands::action(const char *name) const
{
    // Looks the action up by its object name in the window's action list; every name passed here
    // is registered in createActions.
    return m_window.Actions()[QLatin1String(name)];
}

bool TProjectCommands::IsOpen() const
{
    return m_group.CurrentProject != nullptr;
}

bool TProjectCommands::IsModified() const
{
    return m_group.CurrentProject && m_group.CurrentProject->Modified;
}

std::optional<bool> TProjectCommands::WordWrap() const
{
    if (!m_group.CurrentProject) return std::nullopt;
    return m_group.CurrentProject->SimpleWordWrap;
}

bool TProjectCommands::Save(int saveMode)
{
    // With no project there is nothing to save, which counts as success; saveMode is passed
    // through as given.
    return ActiveProject() ? SaveProjectNew(ActiveProject(), saveMode) : true;
}

bool TProjectCommands::Close()
{
    // True with no project, so a caller closing the window can go on; the second argument is true
    // here and false from the menu command.
    return ActiveProject() ? CloseProjectNew(ActiveProject(), true) : true;
}

void TProjectCommands::DestroyAll()
{
    // The to-do window forgets its project and is deleted before the projects go. The node
    // pointers are cleared so that sortProject, MoveFileToProject and the project-node checks see
    // no project.
    closeToDoList();
    m_group.DestroyAllProjects();
    m_projectNode = nullptr;
    m_otherFilesNode = nullptr;
}

QTreeWidgetItem *TProjectCommands::SelectedNode() const
{
    return m_tree->currentItem();
}

int TProjectCommands::selectedKind() const
{
    return TProjectTreeView::Kind(SelectedNode());
}

QString TProjectCommands::ProjectDirectory() const
{
    const TProject *p = ActiveProject();
    if (!p) return {};
    // WorkingDirectoryType 1 uses the folder of the project file (none while it is unsaved), 2
    // uses the stored WorkingDirectory, and any other value gives none.
    switch (p->WorkingDirectoryType) {
    case 1: return p->ProjectFileName.isEmpty() ? QString() : QFileInfo(p->ProjectFileName).absolutePath();
    case 2: return p->WorkingDirectory;
    default: return {};
    }
}

QString TProjectCommands::CaptionSuffix() const
{
    const TProject *p = ActiveProject();
    if (!p) return {};
    // Appended to the window title, e.g. " - Notes (/home/u/notes.tvp)"; empty when no project is
    // open.
    return QStringLiteral(" - ") + p->ProjectName + QStringLiteral(" (") + p->ProjectFileName + QLatin1Char(')');
}

// ---------------------------------------------------------------------------------------------
// Actions and menus

void TProjectCommands::createActions()
{
    TActionList &list = m_window.Actions();
    const QString category = Msg(msg::CategoryProject);
    // Registers an action under the project category; a null hint leaves the action without one.
    auto add = [&](const char *name, const char *caption, const char *hint) -> TAction & {
        TAction &a = list.Add(QLatin1String(name), Msg(caption), category);
        if (hint) a.SetHint(Msg(hint));
        return a;
    };
    // Update handler shared by the actions that need an open project.
    auto open = [this](TAction &a) { a.setEnabled(IsOpen()); };

    add("actNewProject", msg::ActNewProject, msg::ActNewProjectHint)
        .SetShortcutText(QStringLiteral("Ctrl+Shift+N"))
        .OnExecute([this](TAction &) {
            // The main file is remembered only when no project is open yet and the MainFile
            // callback is set, before the new project replaces it.
            if (!IsOpen() && MainFile) m_savedMainFile = MainFile();
            NewProject(true);
        });
    add("actOpenProject", msg::ActOpenProject, msg::ActOpenProjectHint)
        .SetShortcutText(QStringLiteral("Ctrl+Shift+O"))
        .OnExecute([this](TAction &) { actOpenProjectExecute(); });
    add("actSaveProject", msg::ActSaveProject, msg::ActSaveProjectHint)
        .SetShortcutText(QStringLiteral("Ctrl+Shift+S"))
        .OnExecute([this](TAction &) { SaveProjectNew(ActiveProject(), 0); })
        .OnUpdate(open);
    add("actSaveProjectAs", msg::ActSaveProjectAs, msg::ActSaveProjectAsHint)
        .OnExecute([this](TAction &) { SaveProjectNew(ActiveProject(), 1); })
        .OnUpdate(open);
    add("actCloseProject", msg::ActCloseProject, msg::ActCloseProjectHint)
        .SetShortcutText(QStringLiteral("Ctrl+Shift+F4"))
        .OnExecute([this](TAction &) { CloseProjectNew(ActiveProject(), false); })
        .OnUpdate(open);
    add("actRenameProject", msg::ActRenameProject, msg::ActRenameProjectHint)
        .OnExecute([this](TAction &) { actRenameProjectExecute(); })
        .OnUpdate(open);
    add("actInsertOpenedFilesToNewProject", msg::ActInsertOpenedFilesToNewProject,
        msg::ActInsertOpenedFilesToNewProjectHint)
        .OnExecute([this](TAction &) { actInsertOpenedFilesToNewProjectExecute(); })
        .OnUpdate([this](TAction &a) { a.setEnabled(!IsOpen() && m_documents.Count() > 0); });
    add("actProjectInformation", msg::ActProjectInformation, msg::ActProjectInformationHint)
        .OnExecute([this](TAction &) { actProjectInformationExecute(); })
        .OnUpdate(open);
    add("actShowHideProjectView", msg::ActShowHideProjectView, msg::ActShowHideProjectViewHint)
        .SetShortcutText(QStringLiteral("Ctrl+Shift+T"))
        .SetCheckable(true)
        .OnExecute([this](TAction &) {
            // Shows the panel when it is hidden and hides it otherwise; the project stores the
            // resulting visibility as view state.
            ShowProjectTreeView(m_panel->isHidden());
            if (TProject *p = ActiveProject()) {
                p->TreeVisible = !m_panel->isHidden();
                p->SetInternalModified(true);
            }
        })
        .OnUpdate([this](TAction &a) {
            a.setEnabled(IsOpen());
            a.setChecked(!m_panel->isHidden());
        });
    // Switch To is enabled for the node kinds from nkOtherFile through nkProjectPath, in the
    // enum's order.
    add("actSwitchTo", msg::ActSwitchTo, msg::ActSwitchToHint)
        .OnExecute([this](TAction &) { actSwitchToExecute(); })
        .OnUpdate([this](TAction &a) { a.setEnabled(selectedKind() >= nkOtherFile && selectedKind() <= nkProjectPath); });
    add("actMoveFileToProject", msg::ActMoveFileToProject, msg::ActMoveFileToProject)
        .OnExecute([this](TAction &) { MoveFileToProject(SelectedNode()); })
        .OnUpdate([this](TAction &a) {
            // Only a file or path node outside the project can be moved into it.
            a.setEnabled(IsOpen() && (selectedKind() == nkOtherFile || selectedKind() == nkOtherPath));
        });
    add("actDeleteFileFromProject", msg::ActDeleteFileFromProject, msg::ActDeleteFileFromProject)
        .OnExecute([this](TAction &) { actDeleteFileFromProjectExecute(); })
        .OnUpdate([this](TAction &a) {
            // Only a project file or path node can be taken out of the project.
            a.setEnabled(IsOpen() && (selectedKind() == nkProjectFile || selectedKind() == nkProjectPath));
        });
    add("actMoveAllFromOtherFilesToProject", msg::ActMoveAllFromOtherFilesToProject, nullptr)
        .OnExecute([this](TAction &) { actMoveAllFromOtherFilesToProjectExecute(); })
        .OnUpdate(open);
    add("actProjectSettings", msg::ActProjectSettings, nullptr)
        .OnExecute([this](TAction &) { actProjectSettingsExecute(); })
        .OnUpdate(open);
    add("actProjectsCommands", msg::ActProjectsCommands, msg::ActProjectsCommandsHint)
        .OnExecute([this](TAction &) { actProjectsCommandsExecute(); })
        .OnUpdate(open);
    add("actToDoList", msg::ActToDoList, msg::ActToDoListHint)
        .SetShortcutText(QStringLiteral("Ctrl+Shift+D"))
        .OnExecute([this](TAction &) { actToDoListExecute(); })
        .OnUpdate(open);
    // Each sort action carries its key in Tag, which actProjectTreeViewSortByExecute and
    // ApplySettings read back.
    const struct {
        const char *name;
        const char *caption;
        TTreeSortKey key;
    } sorts[] = {{"actProjectTreeViewSortByName", msg::ActSortByName, TTreeSortKey::Name},
                 {"actProjectTreeViewSortByExtension", msg::ActSortByExtension, TTreeSortKey::Extension},
                 {"actProjectTreeViewSortByDateTime", msg::ActSortByDateTime, TTreeSortKey::DateTime}};
    // The group makes the three sort actions exclusive, so checking one unchecks the others.
    auto *group = new QActionGroup(this);
    for (const auto &s : sorts) {
        TAction &a = add(s.name, s.caption, nullptr);
        a.Tag = int(s.key);
        a.SetCheckable(true).OnExecute([this](TAction &act) { actProjectTreeViewSortByExecute(act); });
        group->addAction(&a);
    }
    // Name stays checked until ApplySettings checks the stored key.
    action("actProjectTreeViewSortByName").setChecked(true);
}

void TProjectCommands::buildMenus()
{
    QMenu *file = m_window.Menu(TMainMenu::File);
    // The project items go before Quit when Quit is in the File menu; otherwise quit is null and
    // insertAction appends them at the end.
    QAction *quit = m_window.Actions().Find(QStringLiteral("actQuit"));
    if (quit && !file->actions().contains(quit)) quit = nullptr;
    for (const char *name : {"actNewProject", "actOpenProject", "actSaveProject", "actSaveProjectAs", "actCloseProject"})
        file->insertAction(quit, &action(name));
    file->insertSeparator(quit);

    QMenu *project = m_window.Menu(TMainMenu::Project);
    for (const char *name : {"actRenameProject", "actInsertOpenedFilesToNewProject", "actProjectInformation",
                             "actToDoList", "actProjectSettings"})
        project->addAction(&action(name));
    project->addSeparator();
    project->addAction(&action("actProjectsCommands"));

    m_window.Menu(TMainMenu::View)->addAction(&action("actShowHideProjectView"));

    // The tree's tool bar shows icons; the actions keep their captions for the menus.
    const struct {
        const char *name;
        QStyle::StandardPixmap icon;
    } bar[] = {{"actSwitchTo", QStyle::SP_ArrowRight},
               {"actMoveFileToProject", QStyle::SP_FileDialogNewFolder},
               {"actDeleteFileFromProject", QStyle::SP_TrashIcon},
               {"actRenameProject", QStyle::SP_FileDialogDetailedView},
               {"actToDoList", QStyle::SP_FileDialogListView}};
    for (const auto &b : bar) {
        TAction &a = action(b.name);
        // A standard icon is used only when the action has none of its own.
        if (a.icon().isNull()) a.setIcon(m_toolBar->style()->standardIcon(b.icon));
        m_toolBar->addAction(&a);
    }

    // The pop-up belongs to the tree, so it is destroyed with it.
    m_popup = new QMenu(m_tree);
    m_popup->setObjectName(QStringLiteral("pmProjectTreeView"));
    for (const char *name : {"actSwitchTo", "actMoveFileToProject", "actDeleteFileFromProject",
                             "actMoveAllFromOtherFilesToProject", "actShowHideProjectView"})
        m_popup->addAction(&action(name));
    QMenu *sortBy = m_popup->addMenu(Msg(msg::MenuSortBy));
    sortBy->setObjectName(QStringLiteral("miSortBy"));
    for (const char *name :
         {"actProjectTreeViewSortByName", "actProjectTreeViewSortByExtension", "actProjectTreeViewSortByDateTime"})
        sortBy->addAction(&action(name));
    m_popup->addSeparator();
    for (const char *name : {"actRenameProject", "actProjectInformation", "actToDoList"})
        m_popup->addAction(&action(name));
}

void TProjectCommands::buildTree(QWidget *projectPage)
{
    m_toolBar = new QToolBar(projectPage);
    m_toolBar->setObjectName(QStringLiteral("tbProjectTreeView"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setIconSize(QSize(16, 16));
    m_tree = new TProjectTreeView(projectPage);
    // Both widgets are added only if the page has a layout; otherwise they just stay children of
    // the page.
    if (QLayout *layout = projectPage->layout()) {
        layout->addWidget(m_toolBar);
        layout->addWidget(m_tree);
    }
    connect(m_tree, &QWidget::customContextMenuRequested, this, &TProjectCommands::treeContextMenu);
    // Double-clicking selects the node and runs Switch To only if its update handler enables it
    // for that node.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        m_tree->setCurrentItem(node);
        TAction &a = action("actSwitchTo");
        a.Update();
        if (a.isEnabled()) a.Execute();
    });
    connect(m_tree, &TProjectTreeView::NodeDropped, this, &TProjectCommands::nodeDropped);
    // Any change of the current node asks the action list to refresh the enabled states.
    connect(m_tree, &QTreeWidget::currentItemChanged, &m_window.Actions(), &TActionList::RequestUpdate);
}

void TProjectCommands::treeContextMenu(const QPoint &pos)
{
    // The node under the pointer becomes the selected one (none over empty space).
    QTreeWidgetItem *node = m_tree->itemAt(pos);
    m_tree->setCurrentItem(node);
    // Over empty space the selection is cleared as well. All actions are updated before the menu
    // shows, so its items match the new node.
    if (!node) m_tree->clearSelection();
    m_window.Actions().UpdateAll();
    m_popup->exec(m_tree->viewport()->mapToGlobal(pos));
}

void TProjectCommands::nodeDropped(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    // Only the dragged node matters: one from the other files moves into the project, and any
    // other is taken out through the delete command, each only if that action is enabled.
    Q_UNUSED(target);
    m_tree->setCurrentItem(dragged);
    const int kind = TProjectTreeView::Kind(dragged);
    TAction &a = action(kind == nkOtherFile || kind == nkOtherPath ? "actMoveFileToProject" : "actDeleteFileFromProject");
    a.Update();
    if (a.isEnabled()) a.Execute();
}

void TProjectCommands::actProjectTreeViewSortByExecute(TAction &a)
{
    // Tag is clamped to 0..2 so it always indexes m_sortDescending.
    const int key = std::clamp(a.Tag, 0, 2);
    // Another key sorts ascending; the checked key again reverses the direction.
    if (!a.property("wasChecked").toBool()) m_sortDescending[key] = true;
    for (const char *name :
         {"actProjectTreeViewSortByName", "actProjectTreeViewSortByExtension", "actProjectTreeViewSortByDateTime"})
        action(name).setProperty("wasChecked", false);
    a.setChecked(true);
    a.setProperty("wasChecked", true);
    // Example: clicking Extension while Name is checked sets its flag to true, and this toggle
    // makes it false, which is ascending. Clicking Extension again finds wasChecked set and flips
    // it to descending.
    m_sortDescending[key] = !m_sortDescending[key];
    m_tree->SetSortOrder(TTreeSortKey(key), m_sortDescending[key]);
    // Without a project every node is top-level and is sorted together; with one, the children of
    // each root are sorted.
    if (!IsOpen()) {
        m_tree->SortChildren(nullptr);
    } else {
        sortOthers();
        sortProject();
    }
}

void TProjectCommands::ApplySettings(const TSettings &settings)
{
    const TTreeSortKey key = SortKeyFromText(settings.ProjectTreeView.SortBy);
    const int k = int(key);
    // A stored value of 1 means descending, and only the stored key's direction is loaded. Its
    // action is marked as already checked, so a first click on it reverses the direction.
    m_sortDescending[k] = SortDirectionFromValue(settings.ProjectTreeView.SortByAscDesc) == 1;
    for (const char *name :
         {"actProjectTreeViewSortByName", "actProjectTreeViewSortByExtension", "actProjectTreeViewSortByDateTime"}) {
        TAction &a = action(name);
        a.setChecked(a.Tag == k);
        a.setProperty("wasChecked", a.Tag == k);
    }
    m_tree->SetSortOrder(key, m_sortDescending[k]);
}

void TProjectCommands::CollectSettings(TSettings &settings) const
{
    settings.ProjectTreeView.SortBy = SortKeyText(m_tree->SortKey());
    // Stored as 1 for descending and 0 for ascending, matching ApplySettings.
    settings.ProjectTreeView.SortByAscDesc = m_tree->Descending() ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// The tree and the documents

void TProjectCommands::CreateBasicNodes(const QString &name)
{
    // Clears every node, including the files of open documents, and creates the two roots
    // expanded.
    m_tree->clear();
    m_projectNode = m_tree->CreateChildNode(nullptr, name, nkProjectRoot, nullptr);
    m_otherFilesNode = m_tree->CreateChildNode(nullptr, Msg(msg::OtherFilesNode), nkOtherRoot, nullptr);
    m_projectNode->setExpanded(true);
    m_otherFilesNode->setExpanded(true);
}

QString TProjectCommands::labelOf(TEnhancedSynEdit *edit, const QString &fileName) const
{
    // A saved file shows its file name and an untitled one shows its document's caption; the label
    // is empty when neither is known.
    if (!fileName.isEmpty()) return QFileInfo(fileName).fileName();
    return edit ? m_documents.Caption(m_documents.DocumentOf(edit)) : QString();
}

void TProjectCommands::sortOthers()
{
    // With no project the other files are top-level nodes, so the top level is sorted.
    m_tree->SortChildren(IsOpen() ? m_otherFilesNode : nullptr);
}

void TProjectCommands::sortProject()
{
    // Skipped while m_deferSort is set or when no project root exists.
    if (m_projectNode && !m_deferSort) m_tree->SortChildren(m_projectNode);
}

void TProjectCommands::AddFileIntoTreeView(TEnhancedSynEdit *edit)
{
    const TDocument *document = m_documents.DocumentOf(edit);
    const QString path = document ? document->FileName() : QString();
    // A new document joins the other files, or the top level when no project is open.
    m_tree->CreateFileNode(IsOpen() ? m_otherFilesNode : nullptr, labelOf(edit, path), path, false, edit);
    sortOthers();
}

void TProjectCommands::AddProjectFileIntoTreeView(TProject *, TEnhancedSynEdit *edit, const QString &fileName)
{
    // A project file needs an editor or a file name; with neither it throws.
    if (!edit && fileName.isEmpty()) throw ETavlenError(Msg(msg::ProjectEmptyFileWithoutEditor));
    QString path = fileName;
    // With an editor, its document's file name replaces fileName; it is empty for an untitled
    // document.
    if (edit) {
        const TDocument *document = m_documents.DocumentOf(edit);
        path = document ? document->FileName() : QString();
    }
    m_tree->CreateFileNode(m_projectNode, labelOf(edit, path), path, true, edit);
    sortProject();
}

void TProjectCommands::NewSynEditCreated(TEnhancedSynEdit *edit, const QString &fileName)
{
    TProject *project = ActiveProject();
    // No project: the editor joins the top level.
    if (!project) {
        AddFileIntoTreeView(edit);
        return;
    }
    // An untitled editor opened while a project is open becomes a project file at once.
    if (fileName.isEmpty()) {
        AddProjectFileIntoTreeView(project, edit, QString());
        return;
    }
    // A named file attaches to every project node of the same file, as SameFile decides; if none
    // matches, it goes to the other files.
    bool matched = false;
    for (QTreeWidgetItem *node : m_tree->AllNodes())
        if (TProjectTreeView::Kind(node) == nkProjectFile && SameFile(TProjectTreeView::PathOf(node), fileName)) {
            TProjectTreeView::SetEditor(node, edit);
            matched = true;
        }
    if (!matched) AddFileIntoTreeView(edit);
    // Opening a document changes the project (it is asked about when the project closes).
    project->SetModified(true);
}

void TProjectCommands::SynEditBeforeDelete(TEnhancedSynEdit *edit)
{
    if (TProject *project = ActiveProject()) {
        const TDocument *document = m_documents.DocumentOf(edit);
        // A missing document counts as untitled, so its nodes are removed too.
        const bool untitled = !document || document->Untitled();
        QList<QTreeWidgetItem *> forgotten;
        // Project nodes stay in the tree without an editor, except untitled ones, which are
        // collected and deleted after the loop.
        for (QTreeWidgetItem *node : m_tree->AllNodes())
            if (TProjectTreeView::Kind(node) == nkProjectFile && TProjectTreeView::Editor(node) == edit) {
                TProjectTreeView::SetEditor(node, nullptr);
                // An unsaved document of the project is forgotten with its tab.
                if (untitled) forgotten << node;
            }
        qDeleteAll(forgotten);
        project->SetModified(true);
    }
    // Runs with or without a project, to remove the editor's node among the other files.
    DeleteFileFromTreeView(edit);
}

void TProjectCommands::DeleteFileFromTreeView(TEnhancedSynEdit *edit)
{
    // Removes only the first other-file node of this editor.
    for (QTreeWidgetItem *node : m_tree->AllNodes())
        if (TProjectTreeView::Kind(node) == nkOtherFile && TProjectTreeView::Editor(node) == edit) {
            delete node;
            return;
        }
}

void TProjectCommands::FileRenamed(const QString &, const QString &newName)
{
    // The document that now has the new name.
    TEnhancedSynEdit *edit = nullptr;
    // The editor is found by comparing document names with newName exactly; nothing is renamed if
    // no document has that name.
    for (int i = 0; i < m_documents.Count() && !edit; ++i)
        if (const TDocument *d = m_documents.Document(i); d && d->FileName() == newName)
            edit = m_documents.Editor(i);
    if (!edit) return;
    auto rename = [&](int kind) {
        for (QTreeWidgetItem *node : m_tree->AllNodes())
            if (TProjectTreeView::Kind(node) == kind && TProjectTreeView::Editor(node) == edit) {
                node->setText(0, QFileInfo(newName).fileName());
                // The first child, when there is one, shows the full path.
                if (node->childCount() > 0) node->child(0)->setText(0, newName);
                return true;
            }
        return false;
    };
    // Both kinds are tried; only a renamed project node marks the project modified.
    if (rename(nkOtherFile)) sortOthers();
    if (TProject *project = ActiveProject(); project && rename(nkProjectFile)) {
        project->SetModified(true);
        sortProject();
    }
    m_tree->RefreshBold();
}

void TProjectCommands::MoveFileToProject(QTreeWidgetItem *node)
{
    QTreeWidgetItem *file = TProjectTreeView::FileNodeOf(node);
    // The selection is turned into a file node first. Only an other-file node moves, and only
    // while the project root exists.
    if (!file || TProjectTreeView::Kind(file) != nkOtherFile || !m_projectNode) return;
    // The node is detached from its parent, or from the top level when it has none, before it is
    // added under the project root.
    if (QTreeWidgetItem *parent = file->parent())
        parent->removeChild(file);
    else
        m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(file));
    m_projectNode->addChild(file);
    m_tree->SetFileKind(file, true);
    m_projectNode->setExpanded(true);
    sortProject();
    if (TProject *p = ActiveProject()) p->SetModified(true);
}

void TProjectCommands::DeleteProjectFileFromTreeView(TProject *project, QObject *editor, QTreeWidgetItem *node,
                                                     const QString &fileName)
{
    // A null node throws, with the file name in the message.
    if (!node) throw ETavlenError(Msg(msg::ProjectCannotFindFile) + fileName);
    // A file still open in an editor stays in the tree among the other files; one without an
    // editor is deleted.
    if (editor) {
        if (QTreeWidgetItem *parent = node->parent()) parent->removeChild(node);
        m_otherFilesNode->addChild(node);
        m_tree->SetFileKind(node, false);
        m_otherFilesNode->setExpanded(true);
        sortOthers();
    } else {
        delete node;
    }
    if (project) project->SetModified(true);
}

void TProjectCommands::AddFiles(const QStringList &files)
{
    TProject *project = ActiveProject();
    if (!project) return;
    for (const QString &name : files) {
        // Names are made absolute and cleaned first, e.g. docs/../a.txt from /home/u gives
        // /home/u/a.txt.
        const QString full = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
        bool member = false, moved = false;
        for (QTreeWidgetItem *node : m_tree->AllNodes()) {
            const int kind = TProjectTreeView::Kind(node);
            // Already a member: nothing to do. Open among the other files: moved in. Otherwise a
            // new node without an editor is added.
            if (kind == nkProjectFile && SameFile(TProjectTreeView::PathOf(node), full)) member = true;
            if (!member && !moved && kind == nkOtherFile && SameFile(TProjectTreeView::PathOf(node), full)) {
                MoveFileToProject(node);
                moved = true;
            }
        }
        if (!member && !moved) AddProjectFileIntoTreeView(project, nullptr, full);
    }
    // The project is marked modified even when every file was already a member.
    project->SetModified(true);
}

void TProjectCommands::ShowProjectTreeView(bool visible)
{
    if (visible) {
        // Showing the panel also brings the tree's page to the front when the panel is a tab
        // widget.
        if (auto *tabs = qobject_cast<QTabWidget *>(m_panel)) tabs->setCurrentWidget(m_tree->parentWidget());
    }
    m_panel->setVisible(visible);
    if (TProject *p = ActiveProject()) p->SetInternalModified(true);
    // Asks for an action update so that the View menu's check follows the panel.
    m_window.Actions().RequestUpdate();
}

void TProjectCommands::MainFileChanged(const QString &fileName)
{
    m_tree->SetDefaultFile(fileName);
}

// ---------------------------------------------------------------------------------------------
// Commands on the selected node

void TProjectCommands::actSwitchToExecute()
{
    QTreeWidgetItem *file = TProjectTreeView::FileNodeOf(SelectedNode());
    if (!file) return;
    // A saved file is opened or switched to by its path; an untitled one is activated through its
    // editor.
    const QString path = TProjectTreeView::PathOf(file);
    if (!path.isEmpty()) {
        m_window.OpenOrSwitchFile(path);
    } else if (auto *edit = qobject_cast<TEnhancedSynEdit *>(TProjectTreeView::Editor(file))) {
        if (TDocument *document = m_documents.DocumentOf(edit)) m_documents.Activate(document);
    }
    // Focus goes to whichever editor is active afterwards.
    if (TEnhancedSynEdit *active = m_documents.ActiveEditor()) active->setFocus();
}

void TProjectCommands::actDeleteFileFromProjectExecute()
{
    QTreeWidgetItem *file = TProjectTreeView::FileNodeOf(SelectedNode());
    if (!file || TProjectTreeView::Kind(file) != nkProjectFile) return;
    auto *edit = qobject_cast<TEnhancedSynEdit *>(TProjectTreeView::Editor(file));
    // An untitled project document that is modified is saved first, and the command stops if
    // saving fails or is cancelled. An unmodified one is closed, and the command ends there. After
    // a save the editor is still open, so the node moves to the other files.
    if (TProjectTreeView::PathOf(file).isEmpty() && edit) {
        // An unsaved document of the project: saved first, or, unchanged, simply closed.
        if (edit->Modified()) {
            if (!m_window.SaveDocument(edit, false)) return;
        } else {
            m_window.CloseDocument(m_documents.DocumentOf(edit), false);
            return;
        }
    }
    DeleteProjectFileFromTreeView(ActiveProject(), TProjectTreeView::Editor(file), file, TProjectTreeView::PathOf(file));
}

void TProjectCommands::actMoveAllFromOtherFilesToProjectExecute()
{
    if (!m_otherFilesNode) return;
    // Repainting is held off during the moves; MoveFileToProject removes the first child each
    // time, so index 0 walks the whole list.
    m_tree->setUpdatesEnabled(false);
    while (m_otherFilesNode->childCount() > 0) MoveFileToProject(m_otherFilesNode->child(0));
    m_tree->setUpdatesEnabled(true);
    m_tree->setCurrentItem(m_projectNode);
}

void TProjectCommands::actRenameProjectExecute()
{
    TProject *p = ActiveProject();
    if (!p) return;
    QString name = p->ProjectName;
    // A cancelled prompt changes nothing. An accepted one renames the project, its root node and
    // the to-do window caption, and signals that the window caption changed.
    if (!Prompter().InputQuery(Msg(msg::RenameProjectCaption), Msg(msg::RenameProjectPrompt), name)) return;
    p->ProjectName = name;
    p->SetModified(true);
    if (m_projectNode) m_projectNode->setText(0, name);
    if (m_toDoList) m_toDoList->SetCaption();
    Q_EMIT CaptionChanged();
}

QString TProjectCommands::ProjectInformationText()
{
    TProject *p = ActiveProject();
    if (!p) return {};
    // The running session is credited first so that WorkingTime includes it; this also restarts
    // the clock.
    m_clock.AddTo(*p);
    // -1 marks an unknown date.
    auto date = [](double value) { return value == -1 ? Msg(msg::UnknownDate) : DateTimeToStr(value); };
    const double total = p->WorkingTime;
    // WorkingTime is in days: 1.5 gives 1 day and 43200 seconds, shown as 12 h 0 min 0 s.
    const qint64 days = qint64(total);
    const qint64 seconds = qRound64((total - double(days)) * 86400.0);
    return FormatMsg(msg::ProjectInformation,
                     {p->ProjectName, p->ProjectFileName, date(p->CreatedAt), p->CreatedBy, date(p->LastEditedAt),
                      p->LastEditedBy, days, seconds / 3600, (seconds / 60) % 60, seconds % 60});
}

void TProjectCommands::actProjectInformationExecute()
{
    if (!ActiveProject()) return;
    Prompter().MessageDlg(ProjectInformationText(), TMsgDlgType::Information, mbOK);
}

void TProjectCommands::actProjectSettingsExecute()
{
    TProject *p = ActiveProject();
    if (!p) return;
    // The highlighter choices come from the Highlighters callback when it is set, and are an empty
    // list otherwise.
    TfrmProjectSettings dialog(Highlighters ? Highlighters() : QList<THighlighterChoice>(), m_window.Window());
    dialog.EditProjectSettings(*p);
}

void TProjectCommands::actProjectsCommandsExecute()
{
    TProject *p = ActiveProject();
    if (!p) return;
    TfrmProjectsCommands dialog(m_window.Window());
    dialog.EditCommands(*p);
    // The Project menu's command items are rebuilt from the edited list.
    BuildProjectsCommands(p);
}

void TProjectCommands::actToDoListExecute()
{
    TProject *p = ActiveProject();
    if (!p) return;
    // Created once and reused. PlaceOnScreen fits a rectangle into the screen under its centre, or
    // into the primary screen.
    if (!m_toDoList) {
        m_toDoList = new TfrmToDoList(m_window.Window());
        m_toDoList->PlaceOnScreen = [](const QRect &bounds) {
            const QScreen *screen = QGuiApplication::screenAt(bounds.center());
            if (!screen) screen = QGuiApplication::primaryScreen();
            const QRect area = screen ? screen->availableGeometry() : bounds;
            // Example: bounds of 800x600 at x 1800 in an area 0..1919 wide keep their size and
            // move to x 1120, so the right edge is at 1919; larger bounds are first cut to the
            // area's size.
            QRect r(bounds.topLeft(), bounds.size().boundedTo(area.size()));
            r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
            r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
            return r;
        };
    }
    m_toDoList->ShowToDoList(p);
}

TfrmToDoList *TProjectCommands::ToDoList() const
{
    // Null when no to-do window has been created.
    return m_toDoList.data();
}

void TProjectCommands::closeToDoList()
{
    if (!m_toDoList) return;
    m_toDoList->ForgetProject();
    delete m_toDoList.data();
}

// ---------------------------------------------------------------------------------------------
// The project's commands in the Project menu

void TProjectCommands::BuildProjectsCommands(TProject *project)
{
    QMenu *menu = m_window.Menu(TMainMenu::Project);
    // Items from the previous build are removed and deleted; with no project the menu is left
    // without command items.
    for (QAction *item : std::as_const(m_commandItems)) {
        menu->removeAction(item);
        delete item;
    }
    m_commandItems.clear();
    if (!project) return;
    for (int i = 0; i < project->GetCommandsCount(); ++i) {
        const TCommand command = project->GetCommands(i);
        // Each item is named by its index and shows the command line as its status tip and tool
        // tip.
        auto *item = new QAction(command.Name, menu);
        item->setObjectName(QStringLiteral("miProjectCommand%1").arg(i));
        item->setStatusTip(command.CommandLine);
        item->setToolTip(command.CommandLine);
        item->setData(-1);
        // The command line is captured by value, so the item runs the line it was built with until
        // the menu is rebuilt.
        connect(item, &QAction::triggered, this, [this, line = command.CommandLine] {
            WriteLog(QStringLiteral("Application.OnActionExecute: project command ") + line);
            // Run in the project's folder: the program's own current folder is wherever it was
            // started from.
            QString folder = ProjectDirectory();
            // If the working directory is unset or not an existing folder, the project file's
            // folder is used, or none for an unsaved project.
            if (folder.isEmpty() || !QFileInfo(folder).isDir())
                folder = ActiveProject() && !ActiveProject()->ProjectFileName.isEmpty()
                             ? QFileInfo(ActiveProject()->ProjectFileName).absolutePath()
                             : QString();
            // The file check state is CommandRunning during the run and Ready afterwards, also
            // when RunApplication throws and its message is shown; then files are checked for
            // outside changes.
            m_window.SetFileCheckState(TFileCheckState::CommandRunning);
            try {
                RunApplication(line, folder, true, m_window.Window());
            } catch (const std::exception &e) {
                Prompter().ShowError(ExceptionMessage(e));
            }
            m_window.SetFileCheckState(TFileCheckState::Ready);
            m_window.CheckFilesChangedOutside();
        });
        menu->addAction(item);
        m_commandItems << item;
    }
}
