// Steps of the start and shut-down sequences that belong to subsystems still to come: the project
// tree, the command runner's analyzer modules, the clipboards, plug-ins, news, the script object
// model and the tool windows. Each subsystem fills its step here.
#include "app/uMain.h"
#include "app/uNewsCommands.h"

void TfrmTavlen::CreateProjectGroup() {}

void TfrmTavlen::CreateErrorLogAnalyzer() {}

void TfrmTavlen::CreateClipboards() {}

void TfrmTavlen::LoadPlugins() {}

void TfrmTavlen::CheckNews()
{
    if (m_newsCommands) m_newsCommands->GetNewsFromWeb();
}

void TfrmTavlen::StartScripting() {}

void TfrmTavlen::FreeToolWindows() {}

void TfrmTavlen::StopScripting() {}

void TfrmTavlen::UnloadPlugins() {}

// No project opens in the window yet, so the shut-down leaves no last project to reopen.
QString TfrmTavlen::OpenProjectFileName() const
{
    return {};
}
