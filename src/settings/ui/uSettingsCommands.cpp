#include "settings/ui/uSettingsCommands.h"

#include "ui/uActionList.h"
#include "core/uAppPaths.h"
#include "core/uLog.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"
#include "settings/uStringSaving.h"

namespace {

// Runs one write whose failure must not stop the others.
template <typename F> void ignoringFailure(const char *what, F &&write)
{
    try {
        write();
    } catch (const std::exception &e) {
        WriteLog(QLatin1String(what) + QStringLiteral(" not saved: ") + QString::fromStdString(e.what()));
    }
}

} // namespace

TSettingsCommands::TSettingsCommands(TActionList &actions, TSettingsHost &host, QObject *parent)
    : QObject(parent), m_host(host)
{
    actSaveSettingsNow = &actions.Add(QStringLiteral("actSaveSettingsNow"), Msg(msg::ActSaveSettingsNow),
                                      QStringLiteral("Settings"))
                              .SetHint(Msg(msg::ActSaveSettingsNowHint))
                              .OnExecute([this](TAction &) { actSaveSettingsNowExecute(); });
}

void TSettingsCommands::actSaveSettingsNowExecute()
{
    if (Hooks.SaveHighlighterSettings) ignoringFailure("Highlighter settings", Hooks.SaveHighlighterSettings);
    ignoringFailure("Settings file", [this] { SaveToIniFile(AppPaths().IniFile, m_host); });
    SaveStringLists(AppPaths().SlsFile, false);
    if (Hooks.SaveFileHighlighterDB) ignoringFailure("File-to-highlighter database", Hooks.SaveFileHighlighterDB);
}
