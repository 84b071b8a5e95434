// The plug-in loader with real modules built beside the test: which modules load, the messages
// of those refused, a plug-in failing after it registered leaving nothing behind, image offsets,
// command kinds and logins, status panels found by GUID.
#include "plugins/uPlugins.h"

#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Records what the loader asks of the window.
class TRecordingHost : public TPluginHost {
public:
    // The expected image indexes start right after this count: good's first command image is 40.
    int ProgramImageCount() const override { return 40; }
    // Tabs and Menus are maps keyed by plug-in number, so values() returns them in ascending
    // number order, which is the order the tests compare against.
    void RegisterPlugin(int number, const TPlugin &plugin) override { Tabs.insert(number, plugin.Info.TabCaption); }
    void BuildMenu(int number, const TPlugin &plugin) override { Menus.insert(number, plugin.MenuName); }
    void AddCommand(const TPluginCommand &command) override { Commands << command; }
    // Removes what RegisterPlugin, BuildMenu and AddCommand recorded for one number and logs that
    // number. A test can then check both that a failed plug-in was removed and that nothing of it
    // stayed.
    void UnregisterPlugin(int number) override
    {
        Tabs.remove(number);
        Menus.remove(number);
        Commands.removeIf([number](const TPluginCommand &c) { return c.Plugin == number; });
        Unregistered << number;
    }
    QMap<int, QString> Tabs, Menus;
    QVector<TPluginCommand> Commands;
    QVector<int> Unregistered;
    // Linear search returning the first command with the caption. The pointer points into Commands
    // and becomes invalid when that vector changes, as UnregisterPlugin or a later AddCommand may
    // do.
    const TPluginCommand *Command(const QString &caption) const
    {
        for (const TPluginCommand &c : Commands)
            if (c.Caption == caption) return &c;
        return nullptr;
    }
};

// Host services that record the log lines; the rest answer neutral values.
class TRecordingServices : public TInformationClass {
public:
    virtual ~TRecordingServices() = default;
    // Must be set before loading: AddStatusBarPanel forwards to it, so panels a plug-in asks for
    // while it loads reach the loader.
    TPlugins *Plugins = nullptr;
    // Only WriteDBLogLine fills this list; the tests read what plug-in commands wrote here.
    QStringList Log;
    // Filled by ShowMessage, where CallEnhancedInfo's text lands. The loader's refusal messages
    // are read from the prompter instead.
    QStringList Messages;
    bool IsSomeFileOpened() override { return false; }
    bool IsActualFileReadOnly() override { return false; }
    QUuid GetActivePlugin() override { return {}; }
    qint32 GetActiveID() override { return -1; }
    void GetPluginFileName(const QUuid &, QString &) override {}
    QStringList GetActiveText() override { return {}; }
    QPoint GetActiveCursorPos() override { return {}; }
    QPoint GetActiveBlockBegin() override { return {}; }
    QPoint GetActiveBlockEnd() override { return {}; }
    bool IsSomeTextSelected() override { return false; }
    QString GetSelText() override { return {}; }
    QString GetWordAtCursorPos() override { return {}; }
    void ClearDBLog(const QUuid &) override {}
    void WriteDBLogLine(const QUuid &, const QString &text, bool) override { Log << text; }
    bool SetCursorPos(const QPoint &) override { return false; }
    void SetDBDataSource(const QUuid &, QAbstractItemModel *) override {}
    void AddResultSetDesc(const QUuid &, const QString &, const QString &, qint32, bool) override {}
    // Passes the request on to the loader, which files the panel under the plug-in with this GUID.
    void AddStatusBarPanel(const QUuid &plugin, qint32 width, TPanelAlignment alignment) override
    {
        Plugins->AddStatusBarPanel(plugin, width, alignment);
    }
    void UpdateStatusBarPanel(const QUuid &, qint32, const QString &) override {}
    void HelpTOC(const QString &) override {}
    bool InputQuery(const QString &, const QString &, QString &, bool) override { return false; }
    QString ChooseFileToOpen(const QString &, const QString &) override { return {}; }
    void ShowMessage(const QString &text) override { Messages << text; }
    bool ChooseColor(const QString &, quint32 &) override { return false; }
    bool ChooseFont(const QString &, QString &, qint32 &) override { return false; }
};

class PluginLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before anything loads, since panels requested during loading go through it.
        Services.Plugins = &Plugins;
        ASSERT_TRUE(Dir.isValid());
    }
    // Copies a test module into the temporary plug-ins folder (under a subfolder when given).
    QString Install(const QString &module, const QString &as = {})
    {
        // With no name, the module is copied to the folder's top as module.so. A given name is a
        // path relative to the folder, so it can rename the module or put it in subfolders, e.g.
        // "Tools/Deeper/sub.SO".
        const QString target = Dir.filePath(as.isEmpty() ? module + QStringLiteral(".so") : as);
        // Creates the subfolders a relative target needs, since QFile::copy does not create them.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(QFile::copy(QStringLiteral(TEST_PLUGINS_DIR "/") + module + QStringLiteral(".so"), target));
        return target;
    }
    QStringList FileNames() const
    {
        QStringList names;
        // Only the base name is kept, so the expected lists depend neither on the temporary path
        // nor on the subfolder.
        for (int i = 0; i < Plugins.Count(); ++i) names << QFileInfo(Plugins.Plugin(i).FileName).fileName();
        return names;
    }

    // Declared first and so destroyed last, which keeps the module files on disk until Plugins has
    // been destroyed.
    QTemporaryDir Dir;
    TPrompterScope Prompts;
    TRecordingHost Host;
    TRecordingServices Services;
    // Built from Host and Services, so it is declared after them: members are constructed in
    // declaration order and destroyed in reverse.
    TPlugins Plugins{Host, Services, nullptr};
};

TEST_F(PluginLoader, RefusedModulesSayWhyAndTheOthersLoad)
{
    const QString good = Install(QStringLiteral("good"));
    // The duplicate is installed as z-dup.so. The expected message names it first and good second,
    // so good is the one kept.
    const QString dup = Install(QStringLiteral("dupguid"), QStringLiteral("z-dup.so"));
    const QString noInfo = Install(QStringLiteral("noinfo"));
    const QString wrong = Install(QStringLiteral("wrongversion"));
    // An upper-case .SO two folders deep is still loaded, as the expected file list shows. This
    // call also creates the Tools folder that the link below needs.
    Install(QStringLiteral("sub"), QStringLiteral("Tools/Deeper/sub.SO"));
    // Without the module extension this file is skipped silently: there are exactly four messages,
    // none of them for it.
    QFile text(Dir.filePath(QStringLiteral("readme.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a module");
    text.close();
    // A link back to the folder itself is followed once.
    ASSERT_TRUE(QFile::link(Dir.path(), Dir.filePath(QStringLiteral("Tools/loop"))));
    // Has the module extension but is no library, which gives the "Cannot load library" message.
    QFile broken(Dir.filePath(QStringLiteral("broken.so")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("garbage");
    broken.close();

    Plugins.LoadPlugins(Dir.path());

    // sub.SO comes before good.so in the expected order, even though it lies two folders deeper.
    EXPECT_EQ(FileNames(), (QStringList{QStringLiteral("sub.SO"), QStringLiteral("good.so")}));
    const QStringList messages = Prompts->Messages();
    const auto has = [&](const QString &message) { return messages.contains(message); };
    EXPECT_TRUE(has(QStringLiteral("Cannot load library %1.").arg(Dir.filePath(QStringLiteral("broken.so")))));
    EXPECT_TRUE(has(QStringLiteral("Error during plug-in's loading with error: Cannot find function GetInformation in %1.").arg(noInfo)));
    EXPECT_TRUE(has(QStringLiteral("Error during plug-in's loading with error: Unsupported version of plug-in %1.").arg(wrong)));
    EXPECT_TRUE(has(QStringLiteral("Error during plug-in's loading with error: Plug-in %1 has the same GUID as plug-in %2.").arg(dup, good)));
    // One message per refused module and nothing else. If the count differs, the join prints them
    // all.
    EXPECT_EQ(messages.size(), 4) << messages.join(u'\n').toStdString();

    // The first of the two with one GUID keeps working.
    const TPluginCommand *run = Host.Command(QStringLiteral("Run"));
    ASSERT_NE(run, nullptr);
    // "Run" is good's command; its log line shows the kept plug-in still executes after its
    // duplicate was refused.
    Plugins.RunCommand(*run);
    EXPECT_EQ(Services.Log, QStringList{QStringLiteral("good ran")});
    // Ordered by number, sub holds the lower number and good the higher; no refused module left a
    // tab.
    EXPECT_EQ(Host.Tabs.values(), (QStringList{QStringLiteral("sub"), QStringLiteral("good")}));
}

TEST_F(PluginLoader, FailureAfterRegistrationLeavesNoTrace)
{
    Install(QStringLiteral("good"));
    // failafter registers and only then fails on a missing function, so the loader must undo a
    // registration that already happened.
    const QString failing = Install(QStringLiteral("failafter"));
    Install(QStringLiteral("second"), QStringLiteral("zz/second.so"));
    Plugins.LoadPlugins(Dir.path());

    EXPECT_EQ(FileNames(), (QStringList{QStringLiteral("good.so"), QStringLiteral("second.so")}));
    // The failing plug-in was registered under number 0 and is the only one unregistered.
    EXPECT_EQ(Host.Unregistered, QVector<int>{0});
    // No command named Doomed remains after the failed plug-in was removed.
    EXPECT_EQ(Host.Command(QStringLiteral("Doomed")), nullptr);
    EXPECT_EQ(Host.Tabs.values(), (QStringList{QStringLiteral("good"), QStringLiteral("second")}));
    EXPECT_EQ(Prompts->Messages(),
              QStringList{QStringLiteral("Error during plug-in's loading with error: Cannot find function NotThere in %1.").arg(failing)});
    // Image offsets skip the failed plug-in's images: program 40 + good's 3 + index 1.
    const TPluginCommand *second = Host.Command(QStringLiteral("Second"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ImageIndex, 44);
    // Good's first image comes right after the program's 40: 40 + 0.
    EXPECT_EQ(Host.Command(QStringLiteral("Run"))->ImageIndex, 40);
    // A -1 index is expected to stay -1, not to be shifted by the offsets.
    EXPECT_EQ(Host.Command(QStringLiteral("Off"))->ImageIndex, -1);
    // The program lives on: the survivors still run.
    Plugins.RunCommand(*second);
    EXPECT_EQ(Services.Log, QStringList{QStringLiteral("second ran")});
}

TEST_F(PluginLoader, CommandsLoginsPanelsAndUnloading)
{
    Install(QStringLiteral("good"));
    Install(QStringLiteral("second"));
    Plugins.LoadPlugins(Dir.path());
    ASSERT_EQ(Plugins.Count(), 2);

    // Panels land with the plug-in that asked, found by its GUID.
    EXPECT_EQ(Plugins.Plugin(0).Panels.size(), 2);
    EXPECT_EQ(Plugins.Plugin(1).Panels.size(), 0);
    const QUuid good = Plugins.Plugin(0).Info.GUID;
    // Panel indexes start at 0: with two panels, 1 exists and 2 does not.
    EXPECT_TRUE(Plugins.HasStatusPanel(good, 1));
    EXPECT_FALSE(Plugins.HasStatusPanel(good, 2));

    EXPECT_FALSE(Plugins.IsCommandEnabled(*Host.Command(QStringLiteral("Off"))));
    EXPECT_TRUE(Plugins.IsCommandEnabled(*Host.Command(QStringLiteral("Run"))));
    EXPECT_EQ(Host.Command(QStringLiteral("Off"))->ShortCutText, QStringLiteral("^F9"));

    QVector<int> added, removed;
    // Connected before the first login so every number is recorded.
    QObject::connect(&Plugins.Logins(), &TLogins::OnNewLogin, [&](int n) { added << n; });
    QObject::connect(&Plugins.Logins(), &TLogins::OnLogout, [&](int n) { removed << n; });
    // Copies rather than pointers, because running commands may change Host.Commands and leave
    // pointers into it dangling.
    const TPluginCommand login = *Host.Command(QStringLiteral("Login"));
    const TPluginCommand logout = *Host.Command(QStringLiteral("Logout"));
    // Three logins get the numbers 0, 1 and 2 in order.
    for (int i = 0; i < 3; ++i) Plugins.RunCommand(login);
    EXPECT_EQ(added, (QVector<int>{0, 1, 2}));
    EXPECT_EQ(Plugins.Logins().GetLogin(1).Name, QStringLiteral("good11"));
    // Logout without a selected login does nothing; with one it closes that one.
    Plugins.RunCommand(logout);
    EXPECT_TRUE(removed.isEmpty());
    // Selecting login 1 also makes its plug-in, number 0, the active one.
    Plugins.SetActiveLogin(1);
    EXPECT_EQ(Plugins.ActivePlugin(), 0);
    // Closes login 1 only: OnLogout fires with 1, the plug-in logs the logout, and login 2 stays
    // active.
    Plugins.RunCommand(logout);
    EXPECT_EQ(removed, QVector<int>{1});
    EXPECT_EQ(Services.Log, QStringList{QStringLiteral("logout 11")});
    EXPECT_FALSE(Plugins.Logins().GetLogin(1).Active());
    EXPECT_TRUE(Plugins.Logins().GetLogin(2).Active());

    // Enhanced information reaches the window through ShowMessage, not the prompter.
    Plugins.CallEnhancedInfo(0);
    EXPECT_EQ(Services.Messages, QStringList{QStringLiteral("good information")});
    // For the second plug-in the call is expected to throw a std::exception.
    EXPECT_THROW(Plugins.CallEnhancedInfo(1), std::exception);

    // Unregisters every plug-in, which empties the host's recorded commands and tabs.
    Plugins.FreePlugins();
    EXPECT_EQ(Plugins.Count(), 0);
    EXPECT_TRUE(Host.Commands.isEmpty());
    EXPECT_TRUE(Host.Tabs.isEmpty());
}

} // namespace
