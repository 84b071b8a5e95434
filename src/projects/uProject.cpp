/*
 * Holds a project's data in memory: member files, opened files with caret position and insert
 * mode, commands and to-do items, plus creation and last-edit stamps. A constructor given an
 * existing file loads it through TProjectSettings, and SaveProject writes it back. The index
 * getters and setters throw ETavlenError for an index out of range. TProjectGroup owns its
 * projects through unique_ptr and makes the one last created or adopted the current one;
 * destroying any project clears the current one.
 */
#include "projects/uProject.h"

#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uSameFile.h"
#include "core/uUtils.h"
#include "projects/uProjectXML.h"
#include "resources/uMessages.h"

#include <QFileInfo>

#include <algorithm>

namespace {
// The user cannot change while the program runs; the caret moves often and each move stamps the
// project, so the name is looked up once.
const QString &CurrentUserName()
{
    // A function-local static is set up once, on the first call.
    static const QString name = GetUserNameString();
    return name;
}

template <typename List>
void checkIndex(const List &list, int index)
{
    // The error message carries the bad index; the list stays unchanged.
    if (index < 0 || index >= list.size()) throw ETavlenError(FormatMsg(msg::ListIndexOutOfBounds, {index}));
}
} // namespace

TProject::TProject(const QString &name, const QString &fileName)
{
    MainFile.clear();
    ProjectFileName = fileName;
    // Both calls stamp the edit time and user, and the stamp is then reset below, so a new project
    // starts with no edit stamp until the file is read or the project changes.
    SetModified(false);
    SetInternalModified(false);
    Version = QStringLiteral("1.0");
    ProjectName = name;
    CreatedAt = NowAsDouble();
    CreatedBy = CurrentUserName();
    LastEditedAt = -1;
    LastEditedBy.clear();
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
        TProjectSettings settings;
        settings.ReadSettings(*this); // a failure leaves the constructor, and nothing is kept
    }
}

TProject::~TProject() = default;

void TProject::SetModified(bool value)
{
    // Every call, including one with false, stamps the edit time and user.
    Modified = value;
    LastEditedAt = NowAsDouble();
    LastEditedBy = CurrentUserName();
}

// The argument is ignored: only the stamp changes, and Modified stays as it is.
void TProject::SetInternalModified(bool)
{
    LastEditedAt = NowAsDouble();
    LastEditedBy = CurrentUserName();
}

void TProject::AddWorkTime(double span)
{
    // The span is added to the total working time and the project is stamped, without setting
    // Modified.
    WorkingTime += span;
    SetInternalModified(true);
}

void TProject::ClearFiles() { m_Files.clear(); }

void TProject::AddFile(const QString &fileName, int posX, int posY, bool insertMode)
{
    // Appends without checking duplicates, so the same file can appear twice.
    m_Files.append(TFile{fileName, posX, posY, insertMode});
}

TFile TProject::GetFiles(int index) const
{
    checkIndex(m_Files, index);
    return m_Files[index];
}

void TProject::ClearOpened() { m_Opened.clear(); }

void TProject::AddOpened(const QString &fileName, int posX, int posY, bool insertMode)
{
    m_Opened.append(TFile{fileName, posX, posY, insertMode});
}

TFile TProject::GetOpened(int index) const
{
    checkIndex(m_Opened, index);
    return m_Opened[index];
}

void TProject::ClearCommands() { m_Commands.clear(); }

void TProject::AddCommand(const QString &name, const QString &commandLine)
{
    m_Commands.append(TCommand{name, commandLine});
}

TCommand TProject::GetCommands(int index) const
{
    checkIndex(m_Commands, index);
    return m_Commands[index];
}

void TProject::ClearToDoItems() { m_ToDoItems.clear(); }

int TProject::AddToDoItem(const QString &text, const QString &category, int priority, double createdAt,
                          const QString &createdBy, double doneAt)
{
    m_ToDoItems.append(TToDoListItem{text, category, priority, createdAt, createdBy, doneAt});
    // Returns the new item's index, which is the last one.
    return int(m_ToDoItems.size()) - 1;
}

void TProject::DeleteToDoItem(int index)
{
    checkIndex(m_ToDoItems, index);
    // Later items move down by one index, so indexes held by callers shift.
    m_ToDoItems.removeAt(index);
}

TToDoListItem TProject::GetToDoItems(int index) const
{
    checkIndex(m_ToDoItems, index);
    return m_ToDoItems[index];
}

void TProject::SetToDoItems(int index, const TToDoListItem &item)
{
    checkIndex(m_ToDoItems, index);
    m_ToDoItems[index] = item;
}

// A write failure is logged and thrown again as ETavlenError with the saving-error prefix.
// Modified is cleared only after a write that succeeds.
void TProject::SaveProject()
{
    try {
        TProjectSettings settings;
        settings.WriteSettings(*this);
    } catch (const std::exception &e) {
        const QString text = Msg(msg::ProjectSavingError) + ExceptionMessage(e);
        WriteLog(text);
        throw ETavlenError(text);
    }
    Modified = false;
}

bool TProject::IsMemberOf(const QString &fileName) const
{
    // Compares with SameFile rather than string equality, so two spellings of one file both match.
    return std::any_of(m_Files.cbegin(), m_Files.cend(), [&](const TFile &f) { return SameFile(f.FileName, fileName); });
}

// The check ignores case, e.g. "a.TVP" stays as it is, "a" becomes "a.tvp", and "a.tvp.bak"
// becomes "a.tvp.bak.tvp".
QString WithProjectExtension(const QString &fileName)
{
    if (fileName.endsWith(QLatin1String(".tvp"), Qt::CaseInsensitive)) return fileName;
    return fileName + QStringLiteral(".tvp");
}

TProjectGroup::TProjectGroup(const QString &name, const QString &fileName)
    : GroupName(name), GroupFileName(fileName)
{
}

TProjectGroup::~TProjectGroup()
{
    // The group owns its projects, so destroying it destroys them all.
    DestroyAllProjects();
}

TProject *TProjectGroup::NewProject(const QString &name, const QString &fileName)
{
    // If construction fails, the error is logged and wrapped; the group and its current project
    // stay unchanged.
    std::unique_ptr<TProject> project;
    try {
        project = std::make_unique<TProject>(name, fileName);
    } catch (const std::exception &e) {
        const QString text = Msg(msg::ProjectCreatingError) + ExceptionMessage(e);
        WriteLog(text);
        throw ETavlenError(text);
    }
    Projects.push_back(std::move(project));
    CurrentProject = Projects.back().get();
    return CurrentProject;
}

TProject *TProjectGroup::AdoptProject(std::unique_ptr<TProject> project)
{
    Projects.push_back(std::move(project));
    CurrentProject = Projects.back().get();
    return CurrentProject;
}

void TProjectGroup::DestroyProject(TProject *project)
{
    // Deletes the matching project. The current project is cleared in every case, even when
    // another project was destroyed or none matched.
    std::erase_if(Projects, [project](const std::unique_ptr<TProject> &p) { return p.get() == project; });
    CurrentProject = nullptr;
}

void TProjectGroup::DestroyAllProjects()
{
    Projects.clear();
    CurrentProject = nullptr;
}
