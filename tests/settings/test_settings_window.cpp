/*
 * Tests how the main window uses the settings files at start-up, on the "Save settings now"
 * command and at shut-down, all through MainWindowFixture. Subclasses override InitialSettings to
 * add "Section/Key=value" entries to the settings file before the window is built. Save failures
 * are simulated by putting a folder where a file must go. Hooks replace the highlighter saves and
 * record the order of calls. The last test checks the centred default bounds.
 */
#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "settings/uIniFile.h"
#include "settings/ui/uSettingsCommands.h"
#include "settings/uStringSaving.h"
#include "support/MainWindowFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>

namespace {

class SettingsAtStart : public MainWindowFixture {
protected:
    QStringList InitialSettings() const override
    {
        // TabWidth=300 is above the limit and must come back as 80; Unknown/Key has to survive
        // every save.
        return MainWindowFixture::InitialSettings() +
               QStringList{"Main/Left=30", "Main/Top=40", "Main/Width=700", "Main/Height=500",
                           "EnhancedWindow/Visible=1", "EnhancedWindow/Height=150", "Czech/CodePage=5",
                           "Editor/TabWidth=300", "Unknown/Key=kept"};
    }
    QString value(const char *section, const char *key) const
    {
        // "<missing>" tells an absent key apart from an empty one.
        return TIniFile(AppPaths().IniFile).ReadString(QLatin1String(section), QLatin1String(key), QStringLiteral("<missing>"));
    }
};

} // namespace

TEST_F(SettingsAtStart, WindowTakesItsValuesAndShutDownWritesTheFiles)
{
    EXPECT_EQ(Window->width(), 700);
    EXPECT_EQ(Window->height(), 500);
    EXPECT_FALSE(ToolWindow()->isHidden());
    Window->show();
    // The tool window's height is only checked after the window has been shown and the pending
    // events have been handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(ToolWindow()->height(), 150);
    // The user drags the splitter; "Save settings now" keeps the new height.
    const int total = ToolWindowSplitter()->height();
    // Gives the tool window 180 pixels, so the save must write 180 and not the starting 150.
    ToolWindowSplitter()->setSizes({total - 180, 180});
    QCoreApplication::processEvents();
    Window->Actions()[QStringLiteral("actSaveSettingsNow")].Execute();
    EXPECT_EQ(value("EnhancedWindow", "Height"), QStringLiteral("180"));
    EXPECT_EQ(value("EnhancedWindow", "Visible"), QStringLiteral("1"));
    EXPECT_EQ(Window->EncodingMode(), 5);
    EXPECT_EQ(Window->PendingEncodingMode(), 5);
    EXPECT_EQ(EditorSettings().TabWidth, 80);
    EXPECT_EQ(StringLists().TemplateVariables.size(), 6);

    ToolWindow()->hide();
    // Only the pending mode changes; the close must write 3 to CodePage while EncodingMode stays
    // 5.
    Window->SetPendingEncodingMode(3);
    Window->resize(640, 480);
    StringLists().SearchHistory = {QStringLiteral("needle")};
    // The files are written while the window closes, so every check below reads what shut-down
    // wrote.
    ASSERT_TRUE(CloseWindow());

    EXPECT_EQ(value("Main", "Width"), QStringLiteral("640"));
    EXPECT_EQ(value("EnhancedWindow", "Visible"), QStringLiteral("0"));
    EXPECT_EQ(value("EnhancedWindow", "Height"), QStringLiteral("180"));
    EXPECT_EQ(value("Czech", "CodePage"), QStringLiteral("3"));
    EXPECT_EQ(value("Editor", "TabWidth"), QStringLiteral("80"));
    EXPECT_EQ(value("Unknown", "Key"), QStringLiteral("kept"));
    // Shut-down writes PrnPgSet.ini, which "Save settings now" does not write.
    EXPECT_TRUE(Dir.Exists(QStringLiteral("Settings/PrnPgSet.ini")));
    TStringLists saved;
    ReadStringLists(AppPaths().SlsFile, saved);
    EXPECT_EQ(saved.SearchHistory, QStringList{QStringLiteral("needle")});
}

class MaximizedAtStart : public MainWindowFixture {
protected:
    QStringList InitialSettings() const override
    {
        return MainWindowFixture::InitialSettings() + QStringList{"Main/Maximized=1", "Main/Width=700"};
    }
};

TEST_F(MaximizedAtStart, WindowIsMaximized)
{
    EXPECT_TRUE(Window->windowState() & Qt::WindowMaximized);
}

class SaveSettingsNow : public MainWindowFixture {
protected:
    TAction &action() const { return Window->Actions()[QStringLiteral("actSaveSettingsNow")]; }
    // Records the order in which the hooks run.
    QStringList Calls;
};

TEST_F(SaveSettingsNow, WritesTheFilesInOrderAndIgnoresOtherFailures)
{
    EXPECT_TRUE(Window->Menu(TMainMenu::Settings)->actions().contains(&action()));
    EXPECT_EQ(action().text(), QStringLiteral("Save settings now"));
    EXPECT_EQ(action().toolTip(), QStringLiteral("Save current settings"));

    // This hook throws, yet the command still succeeds, shows no message and goes on to the next
    // step.
    SettingsCommands()->Hooks.SaveHighlighterSettings = [this] {
        Calls << QStringLiteral("mvk");
        throw ETavlenError(QStringLiteral("disk full"));
    };
    SettingsCommands()->Hooks.SaveFileHighlighterDB = [this] {
        Calls << QStringLiteral("fhh");
        // Adds "11" when both the settings file and the string-list file exist while this hook
        // runs, showing that both are written before it.
        Calls << QString::number(QFileInfo::exists(AppPaths().IniFile)) + QString::number(QFileInfo::exists(AppPaths().SlsFile));
    };
    // Removing the settings file first shows that the command writes it again.
    QFile::remove(AppPaths().IniFile);
    StringLists().ReplaceHistory = {QStringLiteral("x")};
    EXPECT_TRUE(action().Execute());
    EXPECT_EQ(Calls, (QStringList{QStringLiteral("mvk"), QStringLiteral("fhh"), QStringLiteral("11")}));
    EXPECT_TRUE(Prompts->Messages().isEmpty());
    // The lists stay for the rest of the run.
    EXPECT_EQ(StringLists().ReplaceHistory, QStringList{QStringLiteral("x")});
    EXPECT_FALSE(Dir.Exists(QStringLiteral("Settings/PrnPgSet.ini")));
}

TEST_F(SaveSettingsNow, StringListFailureIsShownAndStopsTheCommand)
{
    SettingsCommands()->Hooks.SaveFileHighlighterDB = [this] { Calls << QStringLiteral("fhh"); };
    // A folder in the string-list file's place.
    QFile::remove(AppPaths().SlsFile);
    // A folder in the string-list file's place makes that write fail.
    QDir().mkpath(AppPaths().SlsFile + QStringLiteral("/x"));
    action().Execute();
    // The hook never ran, so the command stopped at the string-list failure.
    EXPECT_TRUE(Calls.isEmpty());
    ASSERT_EQ(Prompts->Messages().size(), 1);
    EXPECT_TRUE(Prompts->Messages()[0].startsWith(QStringLiteral("Cannot write to file"))) << Prompts->Messages()[0].toStdString();
    // The settings file is still present after the failure.
    EXPECT_TRUE(QFileInfo::exists(AppPaths().IniFile));
    // Clears the folder so the path is free again.
    QDir(AppPaths().SlsFile).removeRecursively();
}

class DefaultStart : public MainWindowFixture {};

TEST_F(DefaultStart, WindowWithoutSavedBoundsStartsCentred)
{
    // Three quarters of the available area, centred in it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Example: an available area of 1920x1040 at 0,0 gives 1440x780, placed at x 240 and y 130.
    const QSize size(area.width() * 3 / 4, area.height() * 3 / 4);
    EXPECT_EQ(Window->size(), size);
    EXPECT_EQ(Window->x(), area.x() + (area.width() - size.width()) / 2);
    EXPECT_EQ(Window->y(), area.y() + (area.height() - size.height()) / 2);
}
