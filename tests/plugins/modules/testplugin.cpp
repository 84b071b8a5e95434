// Test plug-ins, one way each, built from this source: GOOD (menu, tool bar, three images,
// commands of every kind, one on a built-in command's key, two status panels), SECOND (two images; its command uses image 1),
// NO_INFO (no GetInformation), WRONG_VERSION, DUP_GUID (GOOD's GUID), FAIL_AFTER (adds commands,
// then names an after-register export it lacks) and SUB (plain; put in a subfolder).
#include "plugins/sdk/TavlenPlugin.h"

namespace {
// Known once GetInformation ran (never for NO_INFO, which the loader refuses before any call).
TInformationClass *Host = nullptr;
#if defined(DUP_GUID) || defined(GOOD)
const QUuid Guid(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
#elif defined(SECOND)
const QUuid Guid(QStringLiteral("{22222222-2222-3333-4444-555555555555}"));
#elif defined(FAIL_AFTER)
const QUuid Guid(QStringLiteral("{33333333-2222-3333-4444-555555555555}"));
#else
const QUuid Guid(QStringLiteral("{44444444-2222-3333-4444-555555555555}"));
#endif
QString Name = QStringLiteral(TEST_PLUGIN_NAME);
} // namespace

#if !defined(NO_INFO)
TAVLEN_PLUGIN_EXPORT void GetInformation(TPluginInformation *info, QObject *, TInformationClass *host)
{
    Host = host;
#if defined(WRONG_VERSION)
    info->Version = 2;
#else
    info->Version = TavlenPluginInterfaceVersion;
#endif
    info->Description = Name + QStringLiteral(" plug-in");
    info->VersionText = QStringLiteral("0.1");
    info->GUID = Guid;
    info->TabCaption = Name;
#if defined(GOOD) || defined(SECOND) || defined(FAIL_AFTER)
    info->WantsMenu = true;
#endif
#if defined(GOOD)
    info->WantsToolBar = true;
    info->HasEnhancedInfo = true;
    info->AfterRegisterProc = QStringLiteral("Registered");
#endif
#if defined(FAIL_AFTER)
    info->WantsToolBar = true;
    info->AfterRegisterProc = QStringLiteral("NotThere");
#endif
}
#endif

TAVLEN_PLUGIN_EXPORT void GetMenuName(QString *name) { *name = Name; }

TAVLEN_PLUGIN_EXPORT void GetMenuImages(QStringList *images)
{
#if defined(GOOD)
    *images << QStringLiteral(":/a.png") << QStringLiteral(":/b.png") << QStringLiteral(":/c.png");
#elif defined(SECOND) || defined(FAIL_AFTER)
    *images << QStringLiteral(":/a.png") << QStringLiteral(":/b.png");
#endif
}

TAVLEN_PLUGIN_EXPORT void GetMenuItems(TBuildMenuProc proc, void *data)
{
#if defined(GOOD)
    proc(data, QStringLiteral("Run"), QStringLiteral("Ctrl+Shift+F11"), QStringLiteral("Runs"), QStringLiteral("Run"), {}, pckProcedure, 0, true);
    proc(data, QStringLiteral("-"), {}, {}, {}, {}, 0, -1, true);
    proc(data, QStringLiteral("Off"), QStringLiteral("^F9"), {}, QStringLiteral("Run"), QStringLiteral("Disabled"), pckProcedure, -1, false);
    proc(data, QStringLiteral("Login"), {}, {}, QStringLiteral("Login"), {}, pckLogin, 2, false);
    proc(data, QStringLiteral("Logout"), {}, {}, QStringLiteral("Logout"), {}, pckLogout, -1, false);
    // Enabled, on the key of the built-in "Extended window".
    proc(data, QStringLiteral("Clash"), QStringLiteral("Shift+Ctrl+E"), {}, QStringLiteral("Run"), {}, pckProcedure, -1, false);
#elif defined(SECOND)
    proc(data, QStringLiteral("Second"), {}, {}, QStringLiteral("Run"), {}, pckProcedure, 1, false);
#elif defined(FAIL_AFTER)
    proc(data, QStringLiteral("Doomed"), QStringLiteral("Ctrl+Shift+F12"), {}, QStringLiteral("Run"), {}, pckProcedure, 0, true);
#endif
}

TAVLEN_PLUGIN_EXPORT void Run()
{
    if (Host) Host->WriteDBLogLine(Guid, Name + QStringLiteral(" ran"), false);
}

TAVLEN_PLUGIN_EXPORT bool Disabled() { return false; }

TAVLEN_PLUGIN_EXPORT void Registered()
{
    if (!Host) return;
    Host->AddStatusBarPanel(Guid, 60, TPanelAlignment::Left);
    Host->AddStatusBarPanel(Guid, 80, TPanelAlignment::Right);
}

TAVLEN_PLUGIN_EXPORT qint32 Login(QString *name, qint32 *id)
{
    static qint32 next = 10;
    *id = next++;
    *name = Name + QString::number(*id);
    return 0;
}

TAVLEN_PLUGIN_EXPORT qint32 Logout(qint32 id)
{
    if (Host) Host->WriteDBLogLine(Guid, QStringLiteral("logout %1").arg(id), false);
    return 0;
}

#if defined(GOOD)
TAVLEN_PLUGIN_EXPORT void EnhancedInfo()
{
    Host->ShowMessage(Name + QStringLiteral(" information"));
}
#endif
