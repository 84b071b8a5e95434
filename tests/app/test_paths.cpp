#include "core/uAppPaths.h"
#include "support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(AppPaths, TableUnderTheProgramFolder)
{
    TTempProgramDir dir;
    const TAppPaths paths(dir.Path());
    EXPECT_EQ(paths.ProgramDir, dir.Path());
    EXPECT_EQ(paths.IniFile, dir.File(QStringLiteral("Settings/Tavlen.ini")));
    EXPECT_EQ(paths.EntryIniFile, dir.File(QStringLiteral("settings/Tavlen.ini")));
    EXPECT_EQ(paths.LogFile, dir.File(QStringLiteral("internal/Tavlen.log")));
    EXPECT_EQ(paths.ScriptingLog, dir.File(QStringLiteral("Internal/scripting.log")));
    EXPECT_EQ(paths.PrnPgSetIni, dir.File(QStringLiteral("Settings/PrnPgSet.ini")));
    EXPECT_EQ(paths.DefaultTemplate, dir.File(QStringLiteral("templates/default.xml")));
    EXPECT_EQ(paths.SystemInitialScript, dir.File(QStringLiteral("Scripts/SystemInitialScript")));
}

TEST(AppPaths, NamesMatchIgnoringCase)
{
    TTempProgramDir dir;
    dir.Write(QStringLiteral("SETTINGS/tavlen.INI"), "[Main]\n");
    QDir().mkpath(dir.File(QStringLiteral("internal")));
    const TAppPaths paths(dir.Path());
    // Existing folders and files are found whatever their case...
    EXPECT_EQ(paths.IniFile, dir.File(QStringLiteral("SETTINGS/tavlen.INI")));
    EXPECT_EQ(paths.EntryIniFile, dir.File(QStringLiteral("SETTINGS/tavlen.INI")));
    EXPECT_EQ(paths.InternalDir, dir.File(QStringLiteral("internal/")));
    // ...and what does not exist takes the canonical spelling.
    EXPECT_EQ(paths.SlsFile, dir.File(QStringLiteral("SETTINGS/Tavlen.sls")));
    EXPECT_EQ(paths.TemplatesDir, dir.File(QStringLiteral("templates/")));
}

TEST(MoveSettingFiles, OldFilesOnlyMoveIntoSettings)
{
    TTempProgramDir dir;
    dir.Write(QStringLiteral("Tavlen.ini"), "[Main]\nOneInstance=0\n");
    dir.Write(QStringLiteral("tablewiz.ini"), "t");
    dir.Write(QStringLiteral("variables.sl"), "v");
    TAppPaths paths(dir.Path());
    paths.MoveSettingFiles();
    EXPECT_EQ(paths.IniFile, dir.File(QStringLiteral("Settings/Tavlen.ini")));
    EXPECT_EQ(dir.Read(QStringLiteral("Settings/Tavlen.ini")), QByteArray("[Main]\nOneInstance=0\n"));
    EXPECT_FALSE(dir.Exists(QStringLiteral("Tavlen.ini")));
    EXPECT_EQ(dir.Read(QStringLiteral("Settings/tablewiz.ini")), QByteArray("t"));
    EXPECT_EQ(dir.Read(QStringLiteral("Settings/variables.sl")), QByteArray("v"));
    EXPECT_FALSE(dir.Exists(QStringLiteral("variables.sl")));
    // Files that never existed take their new names.
    EXPECT_EQ(paths.FhhFile, dir.File(QStringLiteral("Settings/Tavlen.fhh")));
    EXPECT_EQ(paths.PluginsIni, dir.File(QStringLiteral("Settings/plugins.ini")));
}

TEST(MoveSettingFiles, BothExistKeepsTheOldOneInUse)
{
    TTempProgramDir dir;
    dir.Write(QStringLiteral("Tavlen.mvk"), "old");
    dir.Write(QStringLiteral("Settings/Tavlen.mvk"), "new");
    TAppPaths paths(dir.Path());
    paths.MoveSettingFiles();
    EXPECT_EQ(paths.MvkFile, dir.File(QStringLiteral("Tavlen.mvk")));
    EXPECT_EQ(dir.Read(QStringLiteral("Tavlen.mvk")), QByteArray("old"));
    EXPECT_EQ(dir.Read(QStringLiteral("Settings/Tavlen.mvk")), QByteArray("new"));
}

TEST(MoveSettingFiles, SettingsFolderNotCreatable)
{
    TTempProgramDir dir;
    dir.Write(QStringLiteral("Tavlen.sls"), "lists");
    // A file where the folder should be: the folder cannot be made.
    dir.Write(QStringLiteral("Settings"), "in the way");
    TAppPaths paths(dir.Path());
    paths.MoveSettingFiles();
    EXPECT_EQ(paths.SlsFile, dir.File(QStringLiteral("Tavlen.sls")));
    EXPECT_EQ(paths.IniFile, dir.File(QStringLiteral("Tavlen.ini")));
    EXPECT_EQ(dir.Read(QStringLiteral("Tavlen.sls")), QByteArray("lists"));
}
