/*
 * Builds the workspace browser into the left panel's page and puts a checkable "Computer tree
 * view" item on the View menu. The constructor creates the TfrmWorkspace inside the page's layout,
 * gives it the program folder and a forwarder to the window's OpenOrSwitchFile, then registers the
 * action. The action's update handler reads the panel's state, and its execute handler calls
 * ShowComputerTreeView with the new check state.
 */
#include "workspace/ui/uWorkspaceCommands.h"

#include "ui/uWindowServices.h"
#include "core/uAppPaths.h"
#include "resources/uMessages.h"
#include "ui/uActionList.h"
#include "workspace/ui/ufrmWorkspace.h"

#include <QLayout>
#include <QMenu>
#include <QTabWidget>
#include <QTreeView>

TWorkspaceCommands::TWorkspaceCommands(TWindowServices &window, QTabWidget *panel, QWidget *page, QObject *parent)
    : QObject(parent), m_panel(panel), m_page(page)
{
    setObjectName(QStringLiteral("WorkspaceCommands"));
    m_workspace = new TfrmWorkspace(window.Actions(), page);
    // The page must already have a layout when it is passed in.
    page->layout()->addWidget(m_workspace);
    m_workspace->TavlenDirectory = AppPaths().ProgramDir;
    // The lambda keeps a reference to the window, so the window has to outlive the workspace
    // widget.
    m_workspace->OpenOrSwitchFile = [&window](const QString &file) { return window.OpenOrSwitchFile(file); };

    TAction &show = window.Actions()
                        .Add(QStringLiteral("actShowComputerTreeView"), Msg(msg::ActShowComputerTreeView), QStringLiteral("View"))
                        .SetHint(Msg(msg::ActShowComputerTreeViewHint))
                        .SetCheckable(true)
                        .OnExecute([this](TAction &a) { ShowComputerTreeView(a.isChecked()); })
                        .OnUpdate([this](TAction &a) {
                            // Checked only while the panel is visible and showing this page, so
                            // moving the panel to another tab clears the check on the next update.
                            a.setChecked(!m_panel->isHidden() && m_panel->currentWidget() == m_page);
                        });
    window.Menu(TMainMenu::View)->addAction(&show);
}

void TWorkspaceCommands::SetProjectDirectoryProvider(std::function<QString()> provider)
{
    m_workspace->ProjectDirectory = std::move(provider);
}

void TWorkspaceCommands::ShowComputerTreeView(bool visible)
{
    if (visible) {
        m_panel->setCurrentWidget(m_page);
        m_panel->show();
        // The tree takes the focus, so the keyboard can move through it at once.
        m_workspace->stvWorkspace->setFocus();
    } else {
        m_panel->hide();
    }
}
