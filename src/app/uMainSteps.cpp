// Steps of the start and shut-down sequences that belong to subsystems still to come: the project
// tree, the command runner's analyzer modules, the clipboards, plug-ins, news, the script object
// model and the tool windows. Each subsystem fills its step here.
#include "app/uMain.h"
#include "app/uDocuments.h"
#include "projects/ui/uProjectCommands.h"
#include "tools/ui/uToolCommands.h"
#include "app/uViewCommands.h"
#include "tools/ui/uToolBars.h"

#include "clipboard/ui/uClipboardCommands.h"
#include "news/ui/uNewsCommands.h"
#include "plugins/ui/uPluginCommands.h"
#include "scripting/ui/uScriptCommands.h"

#include <QTabWidget>
#include <QTimer>

void TfrmTavlen::CreateProjectGroup() {}

// The analyzer and the command runner's end event come with the tool commands; the view commands,
// which paint the ruler made earlier in the first activation, come with them.
void TfrmTavlen::CreateErrorLogAnalyzer()
{
    if (!m_toolCommands) {
        m_toolCommands = new TToolCommands(*this, *m_documents, pcEnhanced, tsOutput, this);
        // The project tree draws the default file in bold.
        connect(m_toolCommands, &TToolCommands::MainFileChanged, m_projectCommands, &TProjectCommands::MainFileChanged);
        m_projectCommands->MainFileChanged(m_toolCommands->MainFile());
    }
    if (!m_viewCommands) m_viewCommands = new TViewCommands(*this, *m_documents, this);
    // The compile commands exist from here on: the compile tool bar gets their buttons, and those
    // of the commands the rest of the start sequence makes (scripts) once it has run.
    if (m_toolBars) {
        m_toolBars->AddButtons();
        QTimer::singleShot(0, m_toolBars, &TToolBars::AddButtons);
    }
}

void TfrmTavlen::CreateClipboards()
{
    m_clipboardCommands->CreateClipboards();
}

void TfrmTavlen::LoadPlugins()
{
    if (m_pluginCommands) m_pluginCommands->LoadPlugins();
}

void TfrmTavlen::CheckNews()
{
    if (m_newsCommands) m_newsCommands->GetNewsFromWeb();
}

void TfrmTavlen::StartScripting()
{
    if (!m_scriptCommands) m_scriptCommands = new TScriptCommands(*this, *m_documents, this);
    m_scriptCommands->SetToolCommands(m_toolCommands);
    m_scriptCommands->ProjectOpener = [this](const QString &fileName) {
        return m_projectCommands && m_projectCommands->OpenProject(fileName);
    };
    if (m_scriptCommands->Started()) return;
    m_scriptCommands->StartScripting();
    m_scriptCommands->DoInitialScripts();
}

void TfrmTavlen::FreeToolWindows() {}

void TfrmTavlen::StopScripting()
{
    if (m_scriptCommands) m_scriptCommands->EndScripting();
}

void TfrmTavlen::UnloadPlugins()
{
    if (m_pluginCommands) m_pluginCommands->UnloadPlugins();
}

bool TfrmTavlen::PluginsLoaded() const
{
    return m_pluginCommands && m_pluginCommands->Plugins();
}

// The project open at shut-down is the one to reopen at the next start.
QString TfrmTavlen::OpenProjectFileName() const
{
    const TProject *project = m_projectCommands ? m_projectCommands->ActiveProject() : nullptr;
    return project ? project->ProjectFileName : QString();
}
