#pragma once
// Projects in the main window: the project group, the project tree on the "Project" page of the
// left panel, the project's life cycle (new, open, save, save as, close), membership of the open
// documents, the working-time clock, the project commands of the Project menu, the project
// settings, the to-do list window and the commands of the File, View and Project menus.
//
// For the script object model and the window: NewProject, OpenProject, SaveProjectNew,
// CloseProjectNew, AddFiles, ActiveProject, SelectedNode and Tree are the public API.
#include "editor/uDocumentProviders.h"
#include "projects/uProject.h"
#include "projects/uWorkClock.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolBar;
class QTreeWidgetItem;
class QWidget;
class TAction;
class TDocumentAccess;
class TEnhancedSynEdit;
class TfrmToDoList;
class TProjectTreeView;
class TWindowServices;
struct TSettings;

class TProjectCommands : public QObject, public TProjectProvider {
    Q_OBJECT
public:
    // ProjectPage: the "Project" page of the left panel (tsProject); Panel: the left panel itself
    // (pcProject), shown and hidden with the project.
    TProjectCommands(TWindowServices &window, TDocumentAccess &documents, QWidget *panel,
                     QWidget *projectPage, QObject *parent = nullptr);
    ~TProjectCommands() override;

    // --- the open project (TProjectProvider) ---
    bool IsOpen() const override;
    bool IsModified() const override;
    std::optional<bool> WordWrap() const override;
    bool Save(int saveMode) override;
    bool Close() override;
    void DestroyAll() override;

    // --- the public API ---
    TProjectGroup &ProjectGroup() { return m_group; }
    // The open project (null without one).
    TProject *ActiveProject() const { return m_group.CurrentProject; }
    TProjectTreeView *Tree() const { return m_tree; }
    QTreeWidgetItem *SelectedNode() const;
    // Asks for a name and makes a new project; CloseFirst closes everything first and gives the
    // project one untitled document. False when the user cancelled.
    bool NewProject(bool closeFirst);
    // Opens a project file; false when it does not exist, cannot be read or closing was refused.
    bool OpenProject(const QString &fileName);
    // Mode 0 "Save project", 1 "Save project as", 2 closing the project, 3 "Save all", 4 closing all.
    bool SaveProjectNew(TProject *project, int mode);
    bool CloseProjectNew(TProject *project, bool alreadySaved);
    // Adds files to the open project (opened documents move, others join closed); marks it modified.
    void AddFiles(const QStringList &files);
    // The project's directory by its settings (empty without a project or with none).
    QString ProjectDirectory() const;
    // " - name (file)" while a project is open, else empty: the window's caption ends with it.
    QString CaptionSuffix() const;

    // --- tree operations ---
    void AddFileIntoTreeView(TEnhancedSynEdit *edit);
    void AddProjectFileIntoTreeView(TProject *project, TEnhancedSynEdit *edit, const QString &fileName);
    void MoveFileToProject(QTreeWidgetItem *node);
    void DeleteProjectFileFromTreeView(TProject *project, QObject *editor, QTreeWidgetItem *node,
                                       const QString &fileName);
    void ShowProjectTreeView(bool visible);
    void BuildProjectsCommands(TProject *project);

    // --- commands ---
    void actSwitchToExecute();
    void actDeleteFileFromProjectExecute();
    void actMoveAllFromOtherFilesToProjectExecute();
    void actRenameProjectExecute();
    void actProjectInformationExecute();
    void actInsertOpenedFilesToNewProjectExecute();
    void actOpenProjectExecute();
    void actProjectSettingsExecute();
    void actProjectsCommandsExecute();
    void actToDoListExecute();
    void actProjectTreeViewSortByExecute(TAction &action);
    // The text of the project information message.
    QString ProjectInformationText();
    TfrmToDoList *ToDoList() const;
    TWorkClock &WorkClock() { return m_clock; }

    // --- the default file (the tool commands' while they exist) ---
    std::function<QString()> MainFile;
    std::function<void(const QString &)> SetMainFile;
    // The default file changed: the tree draws its nodes in bold.
    void MainFileChanged(const QString &fileName);
    // Sets the window's counter of untitled documents back to 1.
    std::function<void()> ResetUntitledCounter;
    // The folder the open and save dialogs start in.
    std::function<void(const QString &)> SetDialogFolder;
    // The highlighters the project settings offer (name, identifier).
    std::function<QList<QPair<QString, int>>()> Highlighters;

    // --- the settings file: the tree's sort order ---
    void ApplySettings(const TSettings &settings);
    void CollectSettings(TSettings &settings) const;

    // A document was saved under a new name: its node follows.
    void FileRenamed(const QString &oldName, const QString &newName);

Q_SIGNALS:
    // The caption changed (a project opened, closed or was renamed or saved).
    void CaptionChanged();
    // A project was opened (it leaves the recent projects) / closed with a file name (it joins them).
    void ProjectOpened(const QString &fileName);
    void ProjectClosed(const QString &fileName);

private:
    void createActions();
    void buildMenus();
    void buildTree(QWidget *projectPage);
    void CreateBasicNodes(const QString &name);
    void NewSynEditCreated(TEnhancedSynEdit *edit, const QString &fileName);
    void SynEditBeforeDelete(TEnhancedSynEdit *edit);
    void DeleteFileFromTreeView(TEnhancedSynEdit *edit);
    void sortOthers();
    void sortProject();
    QString labelOf(TEnhancedSynEdit *edit, const QString &fileName) const;
    bool SaveUntitledFilesInProject(bool all, bool ask);
    bool SaveTitledFilesInProject(bool ask);
    QList<QTreeWidgetItem *> projectChildren() const;
    QString askProjectFileName(TProject &project);
    void collectMembers(TProject &project);
    void openDocumentsOf(TProject &project);
    void applyWorkingDirectory(TProject &project, const QString &fileName);
    void treeContextMenu(const QPoint &pos);
    void nodeDropped(QTreeWidgetItem *dragged, QTreeWidgetItem *target);
    void closeToDoList();
    TAction &action(const char *name) const;
    int selectedKind() const;

    TWindowServices &m_window;
    TDocumentAccess &m_documents;
    QWidget *m_panel;
    TProjectGroup m_group;
    TProjectTreeView *m_tree = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_popup = nullptr;
    QTreeWidgetItem *m_projectNode = nullptr;
    QTreeWidgetItem *m_otherFilesNode = nullptr;
    QString m_savedMainFile;
    int m_newProjectCounter = 1;
    TWorkClock m_clock;
    QPointer<TfrmToDoList> m_toDoList;
    QList<QAction *> m_commandItems;
    bool m_sortDescending[3] = {false, false, false};
    // While a project's members fill the tree, it is sorted once at the end.
    bool m_deferSort = false;
};
