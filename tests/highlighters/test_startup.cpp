// The start sequence loads both files into the running registry; closing the window writes them.
#include "core/uAppPaths.h"
#include "ui/uActionList.h"
#include "highlighters/ui/uHighlighterImages.h"
#include "highlighters/udmHighlighters.h"
#include "settings/ui/uSettingsCommands.h"
#include "support/MainWindowFixture.h"

#include <QFile>

namespace {
class HighlighterFilesAtStart : public MainWindowFixture {
protected:
    // False here; each test calls FormActivate itself once the settings files are in place.
    bool Activate() const override { return false; }
};
} // namespace

TEST_F(HighlighterFilesAtStart, LoadedAtStartAndWrittenAtClose)
{
    // Drops any registry left over, so the window builds a new one that reads the files.
    FreeHighlighters();
    {
        // Files as an earlier run left them.
        TdmHighlighters earlier;
        // The C++ compile command, and a database row sending notes.txt to ID 3, are what the
        // started window must show it loaded.
        earlier.Entry(2)->Record().CompileCommand = QStringLiteral("g++ %FILENAME%");
        earlier.SaveToFile(Dir.File(QStringLiteral("Settings/Tavlen.mvk")));
        earlier.FileHighlighterDB().AddFile(QStringLiteral("/src/notes.txt"), 3, 1, 0);
        earlier.FileHighlighterDB().SaveToFile(Dir.File(QStringLiteral("Settings/Tavlen.fhh")));
    }
    CreateWindow();
    Window->FormActivate();
    // The tab icons: the highlighter icons in three groups (saved, modified, read-only).
    EXPECT_EQ(Window->TabImages().Count(), 3 * HighlighterImageCount);
    TdmHighlighters *dm = dmHighlighters();
    EXPECT_EQ(dm->Entry(2)->Record().CompileCommand, QStringLiteral("g++ %FILENAME%"));
    // ID 3 from the database resolves to entry 2, C++.
    EXPECT_EQ(dm->GetHighlighterForFile(QStringLiteral("/src/notes.txt"), false), dm->Entry(2)->Highlighter());

    // "Save settings now" writes both files.
    QFile::remove(Dir.File(QStringLiteral("Settings/Tavlen.mvk")));
    QFile::remove(Dir.File(QStringLiteral("Settings/Tavlen.fhh")));
    SettingsCommands()->actSaveSettingsNow->Execute();
    EXPECT_TRUE(Dir.Exists(QStringLiteral("Settings/Tavlen.mvk")));
    EXPECT_TRUE(Dir.Exists(QStringLiteral("Settings/Tavlen.fhh")));

    // These changes come after the explicit save. Reading the files back after CloseWindow shows
    // that closing wrote them again, now with two database rows.
    dm->FileHighlighterDB().AddFile(QStringLiteral("/src/other.txt"), 1, 1, 0);
    dm->Entry(0)->Record().RunCommand = QStringLiteral("./%NAME%");
    ASSERT_TRUE(CloseWindow());
    TdmHighlighters later;
    later.LoadFromFile(Dir.File(QStringLiteral("Settings/Tavlen.mvk")));
    later.FileHighlighterDB().LoadFromFile(Dir.File(QStringLiteral("Settings/Tavlen.fhh")));
    EXPECT_EQ(later.Entry(0)->Record().RunCommand, QStringLiteral("./%NAME%"));
    EXPECT_EQ(later.FileHighlighterDB().Count(), 2);
    // Frees the registry so the next test starts without it.
    FreeHighlighters();
}

TEST_F(HighlighterFilesAtStart, BrokenFilesAreIgnored)
{
    FreeHighlighters();
    Dir.Write(QStringLiteral("Settings/Tavlen.mvk"), "garbage");
    // Unreadable content in both files: start must still reach Ready, with built-in defaults and
    // an empty database.
    Dir.Write(QStringLiteral("Settings/Tavlen.fhh"), QByteArray("\xff\xff\xff\x7f", 4));
    CreateWindow();
    Window->FormActivate();
    EXPECT_EQ(Window->FileCheckState(), TFileCheckState::Ready);
    EXPECT_EQ(dmHighlighters()->Entry(0)->Record().FilterName, QStringLiteral("Pascal Files"));
    EXPECT_EQ(dmHighlighters()->FileHighlighterDB().Count(), 0);
    FreeHighlighters();
}
