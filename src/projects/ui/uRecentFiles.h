#pragma once
// The "Reopen" submenu of the File menu: the projects closed last (lettered A., B., ...), a
// separator, and the files opened or saved last (numbered &1 to &9, newest first). Project members
// are not recorded. A closed project also goes to the desktop's recently used documents when the
// setting asks for it.
#include "projects/uRecentLists.h"

#include <QObject>

#include <functional>

class QMenu;
class TWindowServices;
struct TSettings;

class TRecentFiles : public QObject {
    Q_OBJECT
public:
    explicit TRecentFiles(TWindowServices &window, QObject *parent = nullptr);

    // Whether a file belongs to the open project (such files are not recorded).
    std::function<bool(const QString &)> IsProjectMember;
    // Opens a recent project.
    std::function<bool(const QString &)> OpenProject;
    // The desktop's bookmark file (RecentlyUsedFileName() when empty).
    QString RecentlyUsedFile;

    void AddFileToArray(const QString &fileName);
    void DeleteFileInArray(const QString &fileName);
    void InsertLastOpenedProject(const QString &fileName);
    void DeleteLastOpenedProject(const QString &fileName);
    // A project was closed: it joins the recent projects and, as the setting says, the desktop's list.
    void ProjectClosed(const QString &fileName);
    void RefreshReopenMenu();

    void ApplySettings(const TSettings &settings);
    void CollectSettings(TSettings &settings) const;

    const TRecentList &Files() const { return m_files; }
    const TRecentList &Projects() const { return m_projects; }
    QMenu *ReopenMenu() const { return m_menu; }

private:
    TWindowServices &m_window;
    TRecentList m_files;
    TRecentList m_projects;
    QMenu *m_menu = nullptr;
};
