/*
 * Tests the round trip between an INI file on disk and a TSettings record through ReadSettings and
 * WriteSettings. Each test builds a SettingsFileFixture that owns a temporary folder and a
 * Tavlen.ini path inside it. Its write and read helpers handle raw bytes, load runs ReadSettings
 * into a default TSettings, save runs WriteSettings, and value reads one key back through a fresh
 * TIniFile. Cases cover a missing file, parsing and clamping of single keys, keys reset to fixed
 * defaults, list sections, the writing rules, section order, maximized bounds, kept comments and
 * unknown keys, malformed input and a save that cannot replace its file.
 */
#include "core/uErrors.h"
#include "settings/uIniFile.h"
#include "encoding/uFileText.h"
#include "settings/uSettings.h"
#include "support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Helper for one test: dir is declared before path, so path is built from a temporary folder that
// already exists; swapping the two members would initialise path first.
struct SettingsFileFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Tavlen.ini"));

    // Replaces the whole file with the given bytes, so a test can lay down exact text, CRLF line
    // ends or random data.
    void write(const QByteArray &bytes) const
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    QByteArray read() const
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Starts from a default-constructed record, so any key absent from the file keeps its default;
    // a new TIniFile is opened each call so it sees the file as it now stands.
    TSettings load() const
    {
        TSettings s;
        TIniFile ini(path);
        ReadSettings(ini, s);
        return s;
    }
    // pluginsLoaded is passed straight to WriteSettings; the tests below show it decides whether
    // the DB connections tool bar is written as hidden.
    void save(const TSettings &s, bool pluginsLoaded = false) const
    {
        TIniFile ini(path);
        WriteSettings(ini, s, pluginsLoaded);
    }
    // "<missing>" as the fallback tells an absent key apart from one that is present but empty.
    QString value(const char *section, const char *key) const
    {
        return TIniFile(path).ReadString(QLatin1String(section), QLatin1String(key), QStringLiteral("<missing>"));
    }
};

} // namespace

TEST(SettingsFile, MissingFileGivesTheDefaults)
{
    SettingsFileFixture fx;
    const TSettings s = fx.load();
    // A default record is the reference for BookmarkWidths, so the test does not depend on the
    // literal default widths.
    const TSettings d;
    EXPECT_EQ(s.Editor.TabWidth, 2);
    EXPECT_EQ(s.Editor.MaxLeftChar, 1024);
    EXPECT_EQ(s.Editor.FontName, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(s.Editor.Gutter.Color, -2147483633);
    EXPECT_EQ(s.Editor.DefaultBack, -2147483643);
    EXPECT_EQ(s.DefaultID, NoHighlighterID);
    EXPECT_EQ(s.ProjectTreeView.SortBy, QStringLiteral("Name"));
    // -1.0 is the value that means the news were never fetched.
    EXPECT_EQ(s.News.LastSeen, -1.0);
    EXPECT_EQ(s.DBPlugins.DBSimpleTextSeparator, QStringLiteral(";"));
    EXPECT_TRUE(s.System.AskForProjReg);
    EXPECT_TRUE(s.News.FirstTime);
    EXPECT_TRUE(s.FileHistory.isEmpty());
    EXPECT_EQ(s.Waiting.Left, -1);
    EXPECT_EQ(s.BookmarkWidths, d.BookmarkWidths);
}

// Values as they stand in the file and what they read as.
TEST(SettingsFile, ValuesAreParsedAndClamped)
{
    // One single-key file text, a getter that pulls the checked field out as an int, and the int
    // it must read as.
    struct Case {
        const char *line;
        std::function<int(const TSettings &)> field;
        int expected;
    };
    // Worked examples: TabWidth is held to 1..80 (0 gives 1, 200 gives 80); MaxUndo to 1..65535;
    // MaxLeftChar below 1024 is raised to 1024. Colours accept 0x and $ hex, while unparsable text
    // gives clBtnFace. DefaultID -1 reads as 65535, SortByAscDesc outside 0 and 1 reads as 0, and
    // "yes" reads as true. The CodePage getter packs both modes as
    // EncodingMode*10+PendingEncodingMode, so 55 shows that one key sets both.
    const Case cases[] = {
        {"[Editor]\nTabWidth=0", [](const TSettings &s) { return s.Editor.TabWidth; }, 1},
        {"[Editor]\nTabWidth=200", [](const TSettings &s) { return s.Editor.TabWidth; }, 80},
        {"[Editor]\nTabWidth=8", [](const TSettings &s) { return s.Editor.TabWidth; }, 8},
        {"[Editor]\nMaxUndo=0", [](const TSettings &s) { return s.Editor.MaxUndo; }, 1},
        {"[Editor]\nMaxUndo=70000", [](const TSettings &s) { return s.Editor.MaxUndo; }, 65535},
        {"[Editor]\nMaxLeftChar=80", [](const TSettings &s) { return s.Editor.MaxLeftChar; }, 1024},
        {"[Editor]\nMaxLeftChar=100000", [](const TSettings &s) { return s.Editor.MaxLeftChar; }, 65535},
        {"[Gutter]\nColor=0x00FF00", [](const TSettings &s) { return s.Editor.Gutter.Color; }, 0x00FF00},
        {"[Gutter]\nColor=$FF", [](const TSettings &s) { return s.Editor.Gutter.Color; }, 0xFF},
        {"[Gutter]\nColor=green", [](const TSettings &s) { return s.Editor.Gutter.Color; }, clBtnFace},
        {"[Editor]\nSelectedBack=-2147483633", [](const TSettings &s) { return s.Editor.SelectedBack; }, clBtnFace},
        {"[Highlighting]\nDefaultID=65535", [](const TSettings &s) { return int(s.DefaultID); }, 65535},
        {"[Highlighting]\nDefaultID=-1", [](const TSettings &s) { return int(s.DefaultID); }, 65535},
        {"[Highlighting]\nDefaultID=7", [](const TSettings &s) { return int(s.DefaultID); }, 7},
        {"[ProjectTreeView]\nSortByAscDesc=7", [](const TSettings &s) { return s.ProjectTreeView.SortByAscDesc; }, 0},
        {"[ProjectTreeView]\nSortByAscDesc=1", [](const TSettings &s) { return s.ProjectTreeView.SortByAscDesc; }, 1},
        {"[Editor]\nAutoIndent=0", [](const TSettings &s) { return int(s.Editor.Options.AutoIndent); }, 0},
        {"[Editor]\nAutoIndent=yes", [](const TSettings &s) { return int(s.Editor.Options.AutoIndent); }, 1},
        {"[Czech]\nCodePage=5", [](const TSettings &s) { return s.EncodingMode * 10 + s.PendingEncodingMode; }, 55},
        {"[View]\nSpecialChars=1", [](const TSettings &s) { return int(s.Editor.Options.ShowSpecialChars); }, 1},
        {"[Editor]\nSimpleWordWrap=1", [](const TSettings &s) { return int(s.SimpleWordWrap); }, 1},
        {"[Internal]\nUnloadPlugins=1", [](const TSettings &s) { return int(s.Internal.UnloadPlugins); }, 1},
    };
    // Each case gets its own fixture and temporary folder, so no key carries over from an earlier
    // case.
    for (const Case &c : cases) {
        SettingsFileFixture fx;
        fx.write(QByteArray(c.line) + "\n");
        // Streaming the file text names the failing case in the test output.
        EXPECT_EQ(c.field(fx.load()), c.expected) << c.line;
    }
}

TEST(SettingsFile, SomeKeysReadFromFixedDefaultsAndTheChosenCodePageIsWritten)
{
    SettingsFileFixture fx;
    // The file holds only Main/Width, so every other key is missing.
    fx.write("[Main]\nWidth=700\n");
    TSettings s;
    // The record is filled with stale values first, to show which missing keys overwrite the
    // record and which leave it alone.
    s.LastOpenedFile = QStringLiteral("/stale.txt");
    s.LastOpenedProject = QStringLiteral("/stale.tvp");
    s.MainFile = QStringLiteral("/stale.c");
    s.EncodingMode = s.PendingEncodingMode = 4;
    s.Editor.TabWidth = 6;
    TIniFile ini(fx.path);
    ReadSettings(ini, s);
    // Missing keys of these give their fixed defaults, whatever the record held ...
    EXPECT_EQ(s.LastOpenedFile, QString());
    EXPECT_EQ(s.LastOpenedProject, QString());
    EXPECT_EQ(s.MainFile, QString());
    // (the code page's default is the system's: UTF-8 on a UTF-8 locale)
    EXPECT_EQ(s.EncodingMode, SystemEncodingMode());
    EXPECT_EQ(s.PendingEncodingMode, SystemEncodingMode());
    // ... the others keep the record's value.
    EXPECT_EQ(s.Editor.TabWidth, 6);
    EXPECT_EQ(s.Main.Width, 700);

    // The code page chosen for the next start is written, not the one in force.
    s.EncodingMode = 2;
    s.PendingEncodingMode = 5;
    // Saves with EncodingMode 2 and PendingEncodingMode 5; only the 5 must reach CodePage, and
    // reading it back sets both modes to 5.
    fx.save(s);
    EXPECT_EQ(fx.value("Czech", "CodePage"), QStringLiteral("5"));
    const TSettings back = fx.load();
    EXPECT_EQ(back.EncodingMode, 5);
    EXPECT_EQ(back.PendingEncodingMode, 5);
}

TEST(SettingsFile, SortByNamesASortCommandOrNone)
{
    // "Size" is not an accepted sort command and reads as an empty SortBy.
    for (const auto &[text, expected] : {std::pair{"Extension", "Extension"}, {"DateTime", "DateTime"}, {"Size", ""}}) {
        SettingsFileFixture fx;
        fx.write(QByteArray("[ProjectTreeView]\nSortBy=") + text + "\n");
        EXPECT_EQ(fx.load().ProjectTreeView.SortBy, QLatin1String(expected)) << text;
    }
}

TEST(SettingsFile, ListsKeepTheirOrderAndSkipEmptyEntries)
{
    SettingsFileFixture fx;
    // File1 is empty and is dropped, so FileHistory is /a then /c. LastOpenedFile sits in [Files],
    // LastOpenedProject in [LastOpenedProjects] and MainFile in [Compile].
    fx.write("[Files]\nCount=3\nFile0=/a\nFile1=\nFile2=/c\nLastOpenedFile=/c\n"
             "[LastOpened]\nCount=2\nFile0=/x\nFile1=/y\n"
             "[LastOpenedProjects]\nCount=2\nProjectFile0=/p0.tvp\nProjectFile1=/p1.tvp\nLastOpenedProject=/p1.tvp\n"
             "[Compile]\nMainFile=/m.c\n");
    const TSettings s = fx.load();
    EXPECT_EQ(s.FileHistory, (QStringList{QStringLiteral("/a"), QStringLiteral("/c")}));
    EXPECT_EQ(s.LastOpened, (QStringList{QStringLiteral("/x"), QStringLiteral("/y")}));
    EXPECT_EQ(s.RecentProjects, (QStringList{QStringLiteral("/p0.tvp"), QStringLiteral("/p1.tvp")}));
    EXPECT_EQ(s.LastOpenedFile, QStringLiteral("/c"));
    EXPECT_EQ(s.LastOpenedProject, QStringLiteral("/p1.tvp"));
    EXPECT_EQ(s.MainFile, QStringLiteral("/m.c"));

    // Saving renumbers the list without gaps: Count becomes 2 and /c moves from File2 to File1.
    fx.save(s);
    EXPECT_EQ(fx.value("Files", "Count"), QStringLiteral("2"));
    EXPECT_EQ(fx.value("Files", "File1"), QStringLiteral("/c"));
    EXPECT_EQ(fx.load().FileHistory, s.FileHistory);
}

TEST(SettingsFile, SaveFollowsTheWritingRules)
{
    SettingsFileFixture fx;
    fx.write("[System]\nAskForProjReg=1\n[Editor]\nSimpleWordWrap=1\n[Internal]\nWriteLog=1\n"
             "[News]\nProxyPassword=secret\n");
    // The loaded record holds AskForProjReg=1 and the proxy password, so the checks below show
    // what saving drops or overrides.
    TSettings s = fx.load();
    s.ProjectTreeView.SortBy.clear(); // no sort command checked
    s.ToolBars.DBConnections.Visible = true;
    s.DBPlugins.ShowToolBar = true;
    // Both the tool bar's own flag and ShowToolBar are set, yet with plug-ins loaded the tool bar
    // is written as hidden.
    fx.save(s, /*pluginsLoaded=*/true);

    // Written as 0 even though the file and the record held 1.
    EXPECT_EQ(fx.value("System", "AskForProjReg"), QStringLiteral("0"));
    // DefaultID was never in the file, so the default NoHighlighterID goes out as 65535.
    EXPECT_EQ(fx.value("Highlighting", "DefaultID"), QStringLiteral("65535"));
    EXPECT_EQ(fx.value("ToolBars", "DBConnectionsVisible"), QStringLiteral("0"));
    // The proxy password is removed from the file, and the raw bytes confirm it appears nowhere.
    EXPECT_EQ(fx.value("News", "ProxyPassword"), QStringLiteral("<missing>"));
    EXPECT_FALSE(fx.read().contains("secret"));
    // An empty SortBy removes the whole ProjectTreeView section, not just the key.
    EXPECT_FALSE(TIniFile(fx.path).SectionExists(QStringLiteral("ProjectTreeView")));
    // Never written, so what the file holds stays.
    EXPECT_EQ(fx.value("Editor", "SimpleWordWrap"), QStringLiteral("1"));
    EXPECT_EQ(fx.value("Internal", "WriteLog"), QStringLiteral("1"));

    // Without the plug-ins the tool bar's own visibility is written; a checked sort command is.
    s.ProjectTreeView.SortBy = QStringLiteral("Extension");
    s.ProjectTreeView.SortByAscDesc = 1;
    fx.save(s, false);
    EXPECT_EQ(fx.value("ToolBars", "DBConnectionsVisible"), QStringLiteral("1"));
    EXPECT_EQ(fx.value("ProjectTreeView", "SortBy"), QStringLiteral("Extension"));
    EXPECT_EQ(fx.value("ProjectTreeView", "SortByAscDesc"), QStringLiteral("1"));
}

TEST(SettingsFile, NewFileHasTheSectionsInOrderAndNoInternalKeys)
{
    SettingsFileFixture fx;
    // Saving a default record to a path with no file builds the file from scratch, so the section
    // order below is exactly the order of writing.
    fx.save(TSettings{});
    const QStringList expected = {"Main", "EnhancedWindow", "Czech", "Files", "LastOpened", "LastOpenedProjects",
                                  "Compile", "Gutter", "Editor", "ClipboardViewer", "FilePageControl", "ToolBars",
                                  "Bookmarks", "View", "Sorting", "Waiting", "Templates", "System", "News",
                                  "DBPlugins", "Highlighting", "ProjectTreeView"};
    EXPECT_EQ(TIniFile(fx.path).ReadSections(), expected);
    // SimpleWordWrap is read but never written, so a new file lacks it.
    EXPECT_FALSE(TIniFile(fx.path).ValueExists(QStringLiteral("Editor"), QStringLiteral("SimpleWordWrap")));
    // Bookmark column keys keep their historical spelling.
    EXPECT_EQ(fx.value("Bookmarks", "Widht4"), QStringLiteral("215"));
    // Colours are written as signed decimal text.
    EXPECT_EQ(fx.value("Gutter", "Color"), QStringLiteral("-2147483633"));
    // "Never fetched" survives its text form.
    EXPECT_EQ(fx.load().News.LastSeen, -1.0);
}

TEST(SettingsFile, MaximizedWindowKeepsItsSavedBounds)
{
    SettingsFileFixture fx;
    // The file holds the bounds from before the window was maximized.
    fx.write("[Main]\nTop=10\nLeft=20\nWidth=800\nHeight=600\n");
    TSettings s = fx.load();
    s.Main.Maximized = true;
    s.Main.Top = 0;
    s.Main.Left = 0;
    s.Main.Width = 1920;
    s.Main.Height = 1080;
    // While Maximized is set, the record's 0,0,1920,1080 are not written and the file keeps Top
    // 10, Left 20, Width 800 and Height 600.
    fx.save(s);
    const TSettings back = fx.load();
    EXPECT_TRUE(back.Main.Maximized);
    EXPECT_EQ(back.Main.Top, 10);
    EXPECT_EQ(back.Main.Left, 20);
    EXPECT_EQ(back.Main.Width, 800);
    EXPECT_EQ(back.Main.Height, 600);

    s.Main.Maximized = false;
    // Once not maximized, the record's own bounds are written.
    fx.save(s);
    EXPECT_EQ(fx.value("Main", "Width"), QStringLiteral("1920"));
}

TEST(SettingsFile, RoundTripKeepsValuesAndUnknownKeys)
{
    SettingsFileFixture fx;
    // CRLF line ends, a leading comment, an unknown key in a known section and an unknown section
    // all have to survive a save.
    fx.write("; written by hand\r\n[Main]\r\nWidth=700\r\nMyOwnKey=keep me\r\n[Plugins]\r\nFoo=bar\r\n"
             "[Editor]\r\nFontName=DejaVu Sans Mono\r\nTabWidth=4\r\n");
    TSettings s = fx.load();
    s.Editor.Gutter.Color = 0x00FF00;
    s.Editor.DefaultFore = clNone;
    s.News.LastSeen = 45000.5;
    s.News.ProxyServer = QStringLiteral("proxy.example.org");
    s.DefaultID = 12;
    s.FileHistory = {QStringLiteral("/home/u/ž.txt")};
    s.Sorting.PrimaryEndColumn = 9;
    s.ToolBars.Bars[TToolBarsSettings::Search] = {3, 250, false};
    s.BookmarkWidths = {1, 2, 3, 4};
    fx.save(s);

    const QByteArray text = fx.read();
    // After the save the comment is still first and lines end in LF only.
    EXPECT_TRUE(text.startsWith("; written by hand\n[Main]\n"));
    EXPECT_TRUE(text.contains("MyOwnKey=keep me"));
    EXPECT_TRUE(text.contains("[Plugins]\nFoo=bar"));

    const TSettings back = fx.load();
    EXPECT_EQ(back.Main.Width, 700);
    EXPECT_EQ(back.Editor.FontName, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(back.Editor.TabWidth, 4);
    EXPECT_EQ(back.Editor.Gutter.Color, 0x00FF00);
    EXPECT_EQ(back.Editor.DefaultFore, clNone);
    // LastSeen only has to come back within 1/86400 of the value set.
    EXPECT_NEAR(back.News.LastSeen, 45000.5, 1.0 / 86400);
    EXPECT_EQ(back.News.ProxyServer, QStringLiteral("proxy.example.org"));
    EXPECT_EQ(back.DefaultID, 12);
    EXPECT_EQ(back.FileHistory, s.FileHistory);
    EXPECT_EQ(back.Sorting.PrimaryEndColumn, 9);
    EXPECT_EQ(back.ToolBars.Bars[TToolBarsSettings::Search].Left, 250);
    EXPECT_FALSE(back.ToolBars.Bars[TToolBarsSettings::Search].Visible);
    EXPECT_EQ(back.BookmarkWidths, s.BookmarkWidths);

    // A second save of what was read changes nothing.
    fx.save(back);
    // Byte-for-byte equality shows that reading and writing reach a fixed point.
    EXPECT_EQ(fx.read(), text);
}

TEST(SettingsFile, MalformedFilesGiveTheDefaults)
{
    const TSettings d;
    // A fixed seed gives the same bytes on every run, so a failure can be reproduced.
    QRandomGenerator rng(1234);
    for (int round = 0; round < 20; ++round) {
        // Length is 1 to 4095 bytes, since the upper bound of bounded is exclusive; each byte
        // below is 0 to 255.
        QByteArray bytes(int(rng.bounded(1, 4096)), Qt::Uninitialized);
        for (char &c : bytes) c = char(rng.bounded(256));
        SettingsFileFixture fx;
        fx.write(bytes);
        const TSettings s = fx.load();
        EXPECT_EQ(s.Editor.TabWidth, d.Editor.TabWidth);
        EXPECT_EQ(s.Editor.FontName, d.Editor.FontName);
    }
    // Counts far beyond the keys cost nothing and invent no entries.
    SettingsFileFixture fx;
    // Count=2147483647 with a single key still gives only /a, Count=-5 gives an empty list, and a
    // TabWidth too large for an int falls back to the default 2 rather than being clamped to 80.
    fx.write("[Files]\nCount=2147483647\nFile0=/a\n[LastOpened]\nCount=-5\n[Editor]\nTabWidth=99999999999999\n");
    const TSettings s = fx.load();
    EXPECT_EQ(s.FileHistory, QStringList{QStringLiteral("/a")});
    EXPECT_TRUE(s.LastOpened.isEmpty());
    EXPECT_EQ(s.Editor.TabWidth, 2);
}

TEST(SettingsFile, FailedSaveThrows)
{
    SettingsFileFixture fx;
    // The file's place is taken by a folder: nothing can replace it.
    const QString blocked = fx.dir.filePath(QStringLiteral("blocked.ini"));
    // mkpath also creates blocked/x, so blocked is a non-empty folder that a file cannot replace.
    QDir().mkpath(blocked + QStringLiteral("/x"));
    TIniFile ini(blocked);
    EXPECT_THROW(WriteSettings(ini, TSettings{}, false), ETavlenError);
    // The failed save leaves the folder and its content as they were.
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/x")).isDir());
}
