#pragma once
// The project model: one project (its settings, member files, open documents, commands and to-do
// list) and the group that the main window owns. The project file itself is uProjectXML's.
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

// A member file or an open document.
struct TFile {
    QString FileName;       // full path
    int PosX = -1;          // caret column, 1-based
    int PosY = -1;          // caret line, 1-based
    bool InsertMode = true; // false = overwrite mode
};

// A project command: the menu caption and the command line, run unchanged.
struct TCommand {
    QString Name;
    QString CommandLine;
};

struct TToDoListItem {
    QString Text;        // may contain line breaks
    QString Category;
    int Priority = 0;
    double CreatedAt = -1;
    QString CreatedBy;
    double DoneAt = -1;  // -1 = not done
};

class TProject {
public:
    // A new project with the given name and file name; when a file of that name exists, it is
    // read and its values replace the new project's. Throws ETavlenError when reading fails.
    TProject(const QString &name, const QString &fileName);
    ~TProject();
    TProject(const TProject &) = delete;
    TProject &operator=(const TProject &) = delete;

    // A change of content: the user is asked about it before the project closes.
    void SetModified(bool value);
    // A change of view state (panel, active document, caret, to-do list layout, working time):
    // records who changed the project and when, without marking it modified.
    void SetInternalModified(bool value);
    // Adds Span days to the working time.
    void AddWorkTime(double span);

    QString GetProjectFileName() const { return ProjectFileName; }
    void SetProjectFileName(const QString &name) { ProjectFileName = name; }

    // Member files, as last read or saved.
    void ClearFiles();
    void AddFile(const QString &fileName, int posX, int posY, bool insertMode);
    TFile GetFiles(int index) const;
    int GetFilesCount() const { return int(m_Files.size()); }
    // Documents open when the project was saved, in tab order.
    void ClearOpened();
    void AddOpened(const QString &fileName, int posX, int posY, bool insertMode);
    TFile GetOpened(int index) const;
    int GetOpenedCount() const { return int(m_Opened.size()); }

    void ClearCommands();
    void AddCommand(const QString &name, const QString &commandLine);
    TCommand GetCommands(int index) const;
    int GetCommandsCount() const { return int(m_Commands.size()); }

    // The to-do list; none of these marks the project modified (the callers do).
    void ClearToDoItems();
    int AddToDoItem(const QString &text, const QString &category, int priority, double createdAt,
                    const QString &createdBy, double doneAt);
    void DeleteToDoItem(int index);
    TToDoListItem GetToDoItems(int index) const;
    void SetToDoItems(int index, const TToDoListItem &item);
    int GetToDoItemsCount() const { return int(m_ToDoItems.size()); }
    const QVector<TToDoListItem> &ToDoItems() const { return m_ToDoItems; }

    // Writes the project file and clears Modified. On failure logs and throws ETavlenError with
    // "Error during project's saving: " and the reason, and leaves Modified as it was; the command
    // that saved shows the message.
    void SaveProject();
    // True when a member file (as last read or saved) is this file (SameFile).
    bool IsMemberOf(const QString &fileName) const;

    QString ProjectFileName;
    bool Modified = false;
    QString ProjectName;
    QString Version;
    double CreatedAt = -1;
    QString CreatedBy;
    double LastEditedAt = -1;
    QString LastEditedBy;
    double WorkingTime = 0;
    bool SimpleWordWrap = false;
    QString MainFile;
    QString LastActiveFile;
    int TreeWidth = 150;
    bool TreeVisible = true;
    bool DoneVisible = false;
    int SortColumn = 0;
    bool SortAscending = true;
    int ColumnWidths[4] = {-1, -1, -1, -1};
    int ListTop = -1, ListLeft = -1, ListWidth = -1, ListHeight = -1;
    int ItemTop = -1, ItemLeft = -1, ItemWidth = -1, ItemHeight = -1;
    QString WorkingDirectory;
    int WorkingDirectoryType = 1;    // 0 none, 1 the project file's folder, 2 WorkingDirectory
    int DefaultHighlighter = -1;     // 0 = none, -1 = never chosen
    bool DependsOnMainSettings = true;

private:
    QVector<TFile> m_Files;
    QVector<TFile> m_Opened;
    QVector<TCommand> m_Commands;
    QVector<TToDoListItem> m_ToDoItems;
};

// The name a project is saved under: ".tvp" is appended unless the name ends in it (in any case).
QString WithProjectExtension(const QString &fileName);

// The projects of the running program; the main window keeps at most one, the current one.
class TProjectGroup {
public:
    TProjectGroup(const QString &name, const QString &fileName);
    ~TProjectGroup();
    TProjectGroup(const TProjectGroup &) = delete;
    TProjectGroup &operator=(const TProjectGroup &) = delete;

    int GetCount() const { return int(Projects.size()); }
    // Creates (and, when the file exists, reads) a project, makes it current and returns it. On
    // failure logs and throws ETavlenError with "Error during creating project: " and the reason;
    // the group is unchanged and the command that asked shows the message.
    TProject *NewProject(const QString &name, const QString &fileName);
    // Takes a project that was already read (so that a file that cannot be read changes nothing)
    // and makes it current.
    TProject *AdoptProject(std::unique_ptr<TProject> project);
    void DestroyProject(TProject *project);
    void DestroyAllProjects();

    QString GroupName;
    QString GroupFileName; // always empty: a group has no file of its own
    std::vector<std::unique_ptr<TProject>> Projects;
    TProject *CurrentProject = nullptr;
};
