/*
 * Builds the Reopen submenu and keeps two recent lists, projects and files, rebuilding the menu
 * after every change to either list and each time it is about to be shown. Project entries call
 * the OpenProject callback, while file entries ask the window to open or switch to the file. The
 * lists are loaded from and written back to the settings, and closing a project can also record it
 * in the desktop's recently used file.
 */
#include "projects/ui/uRecentFiles.h"

#include "ui/uWindowServices.h"
#include "core/uLog.h"
#include "projects/uRecentlyUsed.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"
#include "ui/uActionList.h"

#include <QCoreApplication>
#include <QMenu>

TRecentFiles::TRecentFiles(TWindowServices &window, QObject *parent) : QObject(parent), m_window(window)
{
    setObjectName(QStringLiteral("RecentFiles"));
    QMenu *file = window.Menu(TMainMenu::File);
    QAction *quit = window.Actions().Find(QStringLiteral("actQuit"));
    // The submenu goes just above Quit only if Quit really sits in the File menu; otherwise quit
    // is null and both inserts append at the end.
    if (quit && !file->actions().contains(quit)) quit = nullptr;
    m_menu = new QMenu(Msg(msg::MenuReopen), file);
    m_menu->setObjectName(QStringLiteral("miReopen"));
    file->insertMenu(quit, m_menu);
    file->insertSeparator(quit);
    // The captions follow the full-path setting, which the settings dialog may change.
    connect(m_menu, &QMenu::aboutToShow, this, &TRecentFiles::RefreshReopenMenu);
    RefreshReopenMenu();
}

void TRecentFiles::AddFileToArray(const QString &fileName)
{
    // Without an IsProjectMember callback every file is recorded.
    if (IsProjectMember && IsProjectMember(fileName)) return;
    m_files.Add(fileName);
    RefreshReopenMenu();
}

void TRecentFiles::DeleteFileInArray(const QString &fileName)
{
    m_files.Remove(fileName);
    RefreshReopenMenu();
}

void TRecentFiles::InsertLastOpenedProject(const QString &fileName)
{
    m_projects.Add(fileName);
    RefreshReopenMenu();
}

void TRecentFiles::DeleteLastOpenedProject(const QString &fileName)
{
    m_projects.Remove(fileName);
    RefreshReopenMenu();
}

void TRecentFiles::ProjectClosed(const QString &fileName)
{
    InsertLastOpenedProject(fileName);
    if (!Settings().System.InsertIntoLastRecentlyUsed) return;
    TRecentlyUsedEntry entry;
    entry.FileName = fileName;
    entry.MimeType = QStringLiteral("application/x-tavlen-project");
    entry.AppName = Msg(msg::RecentlyUsedAppName);
    // The program path and %u are quoted together as one launch command.
    entry.AppExec = QLatin1Char('\'') + QCoreApplication::applicationFilePath() + QStringLiteral(" %u'");
    entry.When = QDateTime::currentDateTimeUtc();
    QString error;
    // An empty RecentlyUsedFile selects RecentlyUsedFileName().
    const QString xbel = RecentlyUsedFile.isEmpty() ? RecentlyUsedFileName() : RecentlyUsedFile;
    // A failed write is only logged, and closing the project goes on.
    if (!AddToRecentlyUsed(xbel, entry, &error))
        WriteLog(QStringLiteral("Recently used documents left as they were: ") + error);
}

void TRecentFiles::RefreshReopenMenu()
{
    // Items are let go later: the one chosen may be the one whose choice changed the lists.
    for (QAction *old : m_menu->actions()) {
        m_menu->removeAction(old);
        old->deleteLater();
    }
    const QStringList &projects = m_projects.Items();
    for (int i = 0; i < projects.size(); ++i) {
        QAction *item = m_menu->addAction(RecentProjectCaption(i, projects[i]));
        // Project items carry -1 and file items their list index, which keeps the two kinds apart
        // in the action data.
        item->setData(-1);
        item->setStatusTip(projects[i]);
        // Each handler captures its name by value, so it still holds that name after the lists
        // change.
        connect(item, &QAction::triggered, this, [this, name = projects[i]] {
            WriteLog(QStringLiteral("Application.OnActionExecute: miReopenProject ") + name);
            if (OpenProject) OpenProject(name);
        });
    }
    m_menu->addSeparator();
    const QStringList &files = m_files.Items();
    const bool fullPath = Settings().FullPathInReopenMenu;
    for (int i = 0; i < files.size(); ++i) {
        QAction *item = m_menu->addAction(RecentFileCaption(i, files[i], fullPath));
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, name = files[i]] {
            WriteLog(QStringLiteral("Application.OnActionExecute: OpenHistoredFile ") + name);
            m_window.OpenOrSwitchFile(name);
        });
    }
    // With both lists empty the submenu is disabled.
    m_menu->setEnabled(!projects.isEmpty() || !files.isEmpty());
}

void TRecentFiles::ApplySettings(const TSettings &settings)
{
    m_files.Load(settings.FileHistory);
    m_projects.Load(settings.RecentProjects);
    RefreshReopenMenu();
}

void TRecentFiles::CollectSettings(TSettings &settings) const
{
    settings.FileHistory = m_files.Items();
    settings.RecentProjects = m_projects.Items();
}
