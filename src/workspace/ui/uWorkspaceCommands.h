#pragma once
// The workspace browser in the main window: the "Computer" page of the left panel holds the tree
// of the file system, and "Computer tree view" on the View menu shows or hides the panel at that
// page. Files open through the window's OpenOrSwitchFile.
#include <QObject>

#include <functional>

class QTabWidget;
class QWidget;
class TfrmWorkspace;
class TWindowServices;

class TWorkspaceCommands : public QObject {
    Q_OBJECT
public:
    // Panel: the left panel (pcProject); Page: its "Computer" page (tsWorkspace).
    TWorkspaceCommands(TWindowServices &window, QTabWidget *panel, QWidget *page, QObject *parent = nullptr);

    TfrmWorkspace *Workspace() const { return m_workspace; }
    // The open project's directory (empty without one); the projects supply it.
    void SetProjectDirectoryProvider(std::function<QString()> provider);
    // Shows the left panel at the "Computer" page, or hides the panel.
    void ShowComputerTreeView(bool visible);

private:
    QTabWidget *m_panel;
    QWidget *m_page;
    TfrmWorkspace *m_workspace;
};
