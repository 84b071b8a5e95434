/*
 * Implements the plug-in manager's loading, command running and unloading, plus the login list it
 * keeps. LoadPlugins walks a folder tree and passes each module to LoadOnePlugin, which loads the
 * library, calls GetInformation, checks the version and GUID, then hands the plug-in to
 * registerAndInitialise. While that runs, m_loading names the plug-in and m_registering is set, so
 * menu callbacks arriving through buildMenuThunk and cbBuildMenu are recorded for that plug-in
 * only. A failure after registration is undone by unregisterLast, which logs out the plug-in's
 * logins and removes it from the window before its library is unloaded. FreePlugins calls every
 * before-unload export, then unregisters from the last plug-in down.
 */
#include "plugins/uPlugins.h"

#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "resources/uMessages.h"
#include "resources/messages/msgPlugins.h"

#include <QDir>
#include <QFileInfo>

// The new entry's number is its position: with two entries already stored it gets 2. The signal is
// sent after the entry is stored, so a listener can read it through GetLogin.
int TLogins::NewLogin(qint32 id, const QString &name, int plugin)
{
    m_logins.push_back({id, plugin, name});
    const int number = int(m_logins.size()) - 1;
    Q_EMIT OnNewLogin(number);
    return number;
}

void TLogins::Logout(int number)
{
    // Out-of-range numbers are ignored; the entry is reset to its defaults (Plugin -1) instead of
    // being removed, so every later login keeps its number.
    if (number < 0 || number >= m_logins.size()) return;
    m_logins[number] = TLogin{};
    Q_EMIT OnLogout(number);
}

QVector<int> TLogins::LoginsOf(int plugin) const
{
    QVector<int> numbers;
    // Emptied entries carry Plugin -1, so for any plug-in number from 0 up they never match.
    for (int i = 0; i < m_logins.size(); ++i)
        if (m_logins[i].Plugin == plugin) numbers << i;
    return numbers;
}

namespace {

// The menu callback's entry: the data pointer is the manager.
void buildMenuThunk(void *data, const QString &caption, const QString &shortCut, const QString &hint,
                    const QString &procName, const QString &updateProcName, quint8 kind, qint32 imageIndex,
                    bool onToolBar)
{
    static_cast<TPlugins *>(data)->cbBuildMenu(caption, shortCut, hint, procName, updateProcName, kind, imageIndex,
                                               onToolBar);
}

bool isPluginFile(const QFileInfo &info)
{
    // Only the suffix is checked, in any letter case; QFileInfo::isFile follows links, so a link
    // to a module counts too.
    return info.isFile() && info.fileName().endsWith(QLatin1String(".so"), Qt::CaseInsensitive);
}

} // namespace

TPlugins::TPlugins(TPluginHost &host, TInformationClass &services, QObject *applicationWindow, QObject *parent)
    : QObject(parent), m_host(host), m_services(services), m_applicationWindow(applicationWindow)
{
}

TPlugins::~TPlugins()
{
    // Each plug-in's before-unload export runs and the window is cleaned while the host it refers
    // to is still valid.
    FreePlugins();
}

void TPlugins::LoadPlugins(const QString &folder)
{
    QSet<QString> visited;
    loadFolder(folder, visited);
}

void TPlugins::loadFolder(const QString &folder, QSet<QString> &visited)
{
    // A folder reached twice through links is searched once, so a link loop ends.
    const QString real = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist, so a missing folder loads
    // nothing.
    if (real.isEmpty() || visited.contains(real)) return;
    visited.insert(real);
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) loadFolder(entry.filePath(), visited);
        else if (isPluginFile(entry)) LoadOnePlugin(entry.filePath());
    }
}

bool TPlugins::LoadOnePlugin(const QString &fileName)
{
    auto plugin = std::make_unique<TPlugin>();
    plugin->FileName = fileName;
    plugin->Module = std::make_unique<QLibrary>(fileName);
    // Nothing is registered yet, so there is nothing to undo; the loader's own error text goes
    // only to the log.
    if (!plugin->Module->load()) {
        WriteLog(plugin->Module->errorString());
        Prompter().ShowError(FormatMsg(msg::CannotLoadPluginLibrary, {fileName}));
        return false;
    }
    // Tells the catch below whether the plug-in was already appended when the exception was
    // thrown.
    const int before = Count();
    try {
        auto getInformation =
            reinterpret_cast<TGetInformationProc>(plugin->Module->resolve("GetInformation"));
        if (!getInformation)
            throw ETavlenError(FormatMsg(msg::CannotFindFunction, {QStringLiteral("GetInformation"), fileName}));
        getInformation(&plugin->Info, m_applicationWindow, &m_services);
        if (plugin->Info.Version != TavlenPluginInterfaceVersion)
            throw ETavlenError(FormatMsg(msg::UnsupportedPluginVersion, {fileName}));
        // The later file with a GUID already loaded is rejected, and the message names both files.
        const int same = IndexOf(plugin->Info.GUID);
        if (same >= 0)
            throw ETavlenError(FormatMsg(msg::SamePluginGUID, {fileName, Plugin(same).FileName}));
        registerAndInitialise(std::move(plugin));
        return true;
    } catch (const std::exception &e) {
        // Cleared first so no callback can be recorded against a plug-in that is being removed.
        m_registering = false;
        // Whatever the plug-in put into the window goes before its code does.
        if (Count() > before) unregisterLast();
        else if (plugin) plugin->Module->unload();
        Prompter().ShowError(FormatMsg(msg::ErrorPluginLoading, {ExceptionMessage(e)}));
        return false;
    }
}

void TPlugins::registerAndInitialise(std::unique_ptr<TPlugin> plugin)
{
    m_plugins.push_back(std::move(plugin));
    const int number = Count() - 1;
    m_loading = number;
    m_registering = true;
    TPlugin &p = *m_plugins.back();
    // The tab comes first; GetMenuName and GetMenuImages run before BuildMenu, which reads
    // MenuName and Images, and GetMenuItems runs after it, so every command AddCommand receives
    // finds the plug-in's menu and images in place.
    m_host.RegisterPlugin(number, p);
    if (p.Info.WantsMenu || p.Info.WantsToolBar) {
        // All three exports must exist when a menu or tool bar is wanted; resolve throws
        // otherwise, and LoadOnePlugin's catch then unregisters the plug-in.
        auto menuName = reinterpret_cast<TGetMenuNameProc>(resolve(number, QStringLiteral("GetMenuName")));
        auto menuImages = reinterpret_cast<TGetMenuImagesProc>(resolve(number, QStringLiteral("GetMenuImages")));
        auto menuItems = reinterpret_cast<TGetMenuItemsProc>(resolve(number, QStringLiteral("GetMenuItems")));
        menuName(&p.MenuName);
        menuImages(&p.Images);
        m_host.BuildMenu(number, p);
        menuItems(&buildMenuThunk, this);
    }
    callNamed(number, p.Info.AfterRegisterProc);
    callNamed(number, p.Info.AfterLoadSettingsProc);
    // Only reached on success; when an export throws, LoadOnePlugin's catch clears the flag.
    m_registering = false;
}

QFunctionPointer TPlugins::resolve(int number, const QString &name) const
{
    const TPlugin &p = Plugin(number);
    QFunctionPointer f = p.Module->resolve(name.toLatin1().constData());
    if (!f) throw ETavlenError(FormatMsg(msg::CannotFindFunction, {name, p.FileName}));
    return f;
}

void TPlugins::callNamed(int number, const QString &name)
{
    if (name.isEmpty()) return;
    reinterpret_cast<TPluginProc>(resolve(number, name))();
}

void TPlugins::unregisterLast()
{
    const int number = Count() - 1;
    // Logins go first, then the window's parts, and the library last, so nothing left behind still
    // refers to its code.
    for (int login : m_logins.LoginsOf(number)) m_logins.Logout(login);
    m_host.UnregisterPlugin(number);
    std::unique_ptr<TPlugin> plugin = std::move(m_plugins.back());
    m_plugins.pop_back();
    // Keeps m_loading within the remaining plug-ins; it becomes -1 once all are gone.
    if (m_loading >= Count()) m_loading = Count() - 1;
    plugin->Module->unload();
}

void TPlugins::FreePlugins()
{
    // Every before-unload export runs before any plug-in is removed; an exception is logged and
    // the remaining exports still run.
    for (int i = 0; i < Count(); ++i) {
        try {
            callNamed(i, Plugin(i).Info.BeforeUnloadProc);
        } catch (const std::exception &e) {
            WriteLog(ExceptionMessage(e));
        }
    }
    while (Count() > 0) unregisterLast();
    m_activeLogin = -1;
}

int TPlugins::IndexOf(const QUuid &guid) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_plugins[i]->Info.GUID == guid) return i;
    return -1;
}

// A selected login that was logged out has Plugin -1, so this then yields -1 as well.
int TPlugins::ActivePlugin() const
{
    if (m_activeLogin < 0 || m_activeLogin >= m_logins.GetCount()) return -1;
    return m_logins.GetLogin(m_activeLogin).Plugin;
}

void TPlugins::RunCommand(const TPluginCommand &command)
{
    if (command.Plugin < 0 || command.Plugin >= Count() || command.ProcName.isEmpty()) return;
    switch (command.Kind) {
    case pckProcedure:
        reinterpret_cast<TPluginProc>(resolve(command.Plugin, command.ProcName))();
        break;
    // The export fills in a name and an ID and returns 0 on success: returning 0 with ID 7 adds a
    // login with ID 7 for this plug-in.
    case pckLogin: {
        QString name;
        qint32 id = -1;
        if (reinterpret_cast<TPluginLoginProc>(resolve(command.Plugin, command.ProcName))(&name, &id) == 0)
            m_logins.NewLogin(id, name, command.Plugin);
        break;
    }
    case pckLogout: {
        // Acts only on the selected login, and only when it belongs to this command's plug-in; the
        // selection itself is not changed, even when the entry is emptied.
        const int login = m_activeLogin;
        if (login < 0 || login >= m_logins.GetCount() || m_logins.GetLogin(login).Plugin != command.Plugin) break;
        const qint32 id = m_logins.GetLogin(login).ID;
        if (reinterpret_cast<TPluginLogoutProc>(resolve(command.Plugin, command.ProcName))(id) == 0)
            m_logins.Logout(login);
        break;
    }
    default: break;
    }
}

bool TPlugins::IsCommandEnabled(const TPluginCommand &command) const
{
    if (command.Plugin < 0 || command.Plugin >= Count()) return false;
    if (command.UpdateProcName.isEmpty()) return true;
    // Looked up directly instead of through resolve, so a missing update export disables the
    // command instead of throwing.
    auto update = reinterpret_cast<TPluginUpdateProc>(
        Plugin(command.Plugin).Module->resolve(command.UpdateProcName.toLatin1().constData()));
    return update && update();
}

void TPlugins::CallStatusProc(int number)
{
    if (number < 0 || number >= Count()) return;
    callNamed(number, Plugin(number).Info.StatusBarProc);
}

void TPlugins::CallEnhancedInfo(int number)
{
    if (number < 0 || number >= Count()) return;
    auto info = reinterpret_cast<TPluginProc>(Plugin(number).Module->resolve("EnhancedInfo"));
    if (!info) throw ETavlenError(Msg(msg::NoEnhancedInfo));
    info();
}

void TPlugins::AddStatusBarPanel(const QUuid &plugin, qint32 width, TPanelAlignment alignment)
{
    // The caller names itself: its panels go to it, not to whichever plug-in loaded last.
    const int number = IndexOf(plugin);
    if (number < 0) return;
    m_plugins[number]->Panels.push_back({width, alignment});
}

bool TPlugins::HasStatusPanel(const QUuid &plugin, qint32 index) const
{
    const int number = IndexOf(plugin);
    return number >= 0 && index >= 0 && index < Plugin(number).Panels.size();
}

void TPlugins::cbBuildMenu(const QString &caption, const QString &shortCut, const QString &hint,
                           const QString &procName, const QString &updateProcName, quint8 kind, qint32 imageIndex,
                           bool onToolBar)
{
    // Calls arriving outside a plug-in's registration are ignored.
    if (!m_registering || m_loading < 0) return;
    TPluginCommand command;
    command.Plugin = m_loading;
    command.Caption = caption;
    command.ShortCutText = shortCut;
    command.Hint = hint;
    command.ProcName = procName;
    command.UpdateProcName = updateProcName;
    command.Kind = kind;
    command.OnToolBar = onToolBar;
    if (imageIndex >= 0 && imageIndex < Plugin(m_loading).Images.size()) {
        // The offset counts the program's images and those of every earlier plug-in: with 10
        // program images, plug-in 0 holding 3 and plug-in 1 loading with imageIndex 1, the command
        // gets 10 + 3 + 1 = 14. An index outside the plug-in's own images leaves -1.
        int offset = m_host.ProgramImageCount();
        for (int i = 0; i < m_loading; ++i) offset += int(Plugin(i).Images.size());
        command.ImageIndex = offset + imageIndex;
    }
    m_host.AddCommand(command);
}
