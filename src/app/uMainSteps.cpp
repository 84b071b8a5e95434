// Steps of the start and shut-down sequences that belong to subsystems still to come: the project
// tree, the command runner's analyzer modules, the clipboards, plug-ins, news, the script object
// model and the tool windows. Each subsystem fills its step here.
#include "app/uMain.h"
#include "app/uToolCommands.h"
#include "app/uViewCommands.h"

#include "app/uClipboardCommands.h"
#include "app/uNewsCommands.h"
#include "app/uPluginCommands.h"

void TfrmTavlen::CreateProjectGroup() {}

// The analyzer and the command runner's end event come with the tool commands; the view commands,
// which paint the ruler made earlier in the first activation, come with them.
void TfrmTavlen::CreateErrorLogAnalyzer()
{
    if (!m_toolCommands) m_toolCommands = new TToolCommands(*this, *m_documents, *m_files, pcEnhanced, tsOutput, this);
    if (!m_viewCommands) m_viewCommands = new TViewCommands(*this, *m_documents, this);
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

void TfrmTavlen::StartScripting() {}

void TfrmTavlen::FreeToolWindows() {}

void TfrmTavlen::StopScripting() {}

void TfrmTavlen::UnloadPlugins()
{
    if (m_pluginCommands) m_pluginCommands->UnloadPlugins();
}

// No project opens in the window yet, so the shut-down leaves no last project to reopen.
QString TfrmTavlen::OpenProjectFileName() const
{
    return {};
}
