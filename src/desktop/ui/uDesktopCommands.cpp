/*
 * Turns the settings' registration requests into TDesktopRegistration calls: each command builds
 * its own registration, runs its steps, shows any ETavlenError to the user, and asks the desktop
 * to refresh its databases once at the end, and only when some file was written.
 */
#include "desktop/ui/uDesktopCommands.h"

#include "core/uDesktop.h"
#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "desktop/uRegistration.h"
#include "highlighters/udmHighlighters.h"
#include "resources/uMessages.h"
#include "resources/messages/msgDesktop.h"
#include "resources/messages/msgHelp.h"
#include "resources/messages/msgSettingsDialogs.h"

#include <functional>

namespace desktopcommands {

namespace {

void refreshIfChanged(const TDesktopRegistration &reg)
{
    if (reg.Changed()) Desktop().RefreshDatabases();
}

// Runs one registration; a failure is reported, and what was written before it still counts.
bool registerOne(const std::function<void(TDesktopRegistration &)> &work)
{
    // A fresh registration per call, so Changed reports only what this work wrote.
    TDesktopRegistration reg;
    try {
        work(reg);
    } catch (const ETavlenError &e) {
        // Refreshed here too, because files written before the failure stay on disk.
        refreshIfChanged(reg);
        Prompter().ShowError(FormatMsg(msg::RegistrationFailed, {e.Message()}));
        return false;
    }
    refreshIfChanged(reg);
    return true;
}

} // namespace

bool RegisterContextMenu()
{
    return registerOne([](TDesktopRegistration &reg) {
        reg.RegisterAppIntoFileContextMenu(QStringLiteral("Tavlen"), Msg(msg::ContextMenuCaption));
    });
}

bool RegisterProjectExtension()
{
    return registerOne([](TDesktopRegistration &reg) {
        const QString type = Msg(msg::ProjectTypeName);
        reg.RegisterExtension(QStringLiteral(".tvp"), type, type);
    });
}

bool RegisterExtensions(const TMyHighlighter &entry)
{
    // One registration serves every mask, so the databases are refreshed once after the loop
    // rather than once per extension.
    TDesktopRegistration reg;
    bool all = true;
    for (const TExtensionRecord &x : entry.Work.Extensions) {
        if (!x.Register) continue;
        const QString ext = RegisteredExtension(x.Mask);
        try {
            // A wildcard-only mask is reported the same way as a failed write, and the loop goes
            // on to the next mask.
            if (ext.isEmpty()) throw ETavlenError(QStringLiteral("a mask of wildcards only"));
            reg.RegisterExtension(ext, entry.RegistryTypeName(), entry.RegistryDescription());
        } catch (const ETavlenError &e) {
            WriteLog(Msg(msg::CannotRegisterExtension) + x.Mask + QStringLiteral(" (") + e.Message() + u')');
            // The log gets the reason; the user sees only the mask.
            Prompter().ShowError(Msg(msg::CannotRegisterExtension) + x.Mask);
            all = false;
        }
    }
    refreshIfChanged(reg);
    return all;
}

} // namespace desktopcommands
