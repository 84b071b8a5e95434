// The project file: the exact bytes written, reading every value back, versions, paths, defaults,
// encodings, locales and malformed files.
#include "ProjectTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramDir.h"

#include "core/uErrors.h"
#include "core/uUtils.h"
#include "projects/uProject.h"
#include "projects/uProjectXML.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The saver's name and time are fixed here and passed to the writer, so LastEditedBy and
// LastEditedAt come out the same on every run and the written bytes can be compared with the
// stored data files.
constexpr const char *kSavedBy = "tester";
// 18:30 on 10 March 2024 as a day count; EveryValueReadsBack expects LastEditedAt to come back
// within 1e-9 of it.
const double kSavedAt = At(2024, 3, 10, 18, 30, 0);

// Compares with tests/projects/data/<name>; on a difference the written bytes are left in the
// build folder for a look.
void ExpectSameAsData(const QByteArray &actual, const QString &name)
{
    // The name is looked up under projects/data, so every name passed here must match a file
    // stored there, such as full.tvp or empty.tvp.
    const QByteArray expected = ReadTestData(QStringLiteral("projects/data/") + name);
    if (actual == expected) return;
    // The copy goes to the folder named by TAVLEN_BINARY_DIR, or to the system temporary folder
    // when that variable is unset, under the data name plus .actual, e.g. full.tvp.actual.
    const QString keep = qEnvironmentVariable("TAVLEN_BINARY_DIR", QDir::tempPath()) + u'/' + name + QStringLiteral(".actual");
    QFile f(keep);
    // If the copy cannot be opened it is simply not kept; the failure below is still reported,
    // only without the bytes on disk.
    if (f.open(QIODevice::WriteOnly)) f.write(actual);
    ADD_FAILURE() << "written file differs from " << name.toStdString() << "; written bytes in " << keep.toStdString();
}

// Writes with the fixed time and name above instead of the clock and the current user, then
// returns the bytes that landed in the project's own file name.
QByteArray WriteProject(const TProject &p)
{
    TProjectSettings settings;
    settings.WriteSettings(p, kSavedAt, QString::fromLatin1(kSavedBy));
    return TProjectDir::Read(p.ProjectFileName);
}

// A project with every kind of value, inside the folder Dir.
void FillProject(TProject &p, const QString &dir)
{
    // Czech letters, an arrow and the XML specials <, >, & and a double quote, so both escaping
    // and non-ASCII output are exercised in the name.
    p.ProjectName = QStringLiteral("Příliš žluťoučký kůň → <demo> & \"co\"");
    p.CreatedAt = At(2024, 3, 7, 14, 5, 9);
    p.CreatedBy = QStringLiteral("alice");
    p.WorkingTime = 1.125; // 1 day 3 hours
    p.SimpleWordWrap = true;
    // A member inside Dir; in the file it becomes the relative name src/main.c, which
    // MovedProjectFindsItsMembersBesideIt checks byte for byte.
    p.MainFile = dir + QStringLiteral("/src/main.c");
    p.LastActiveFile = dir + QStringLiteral("/src/util.h");
    p.TreeWidth = 210;
    p.TreeVisible = false;
    p.DoneVisible = true;
    p.SortColumn = 2;
    p.SortAscending = false;
    // Only columns 0 and 2 get a width; column 1 keeps its default -1 and must read back as -1.
    p.ColumnWidths[0] = 100;
    p.ColumnWidths[2] = 40;
    p.ListTop = 10;
    p.ListLeft = 20;
    p.ListWidth = 300;
    p.ListHeight = 200;
    p.WorkingDirectory = QStringLiteral("/tmp/build");
    p.WorkingDirectoryType = 2;
    p.DefaultHighlighter = 5;
    p.DependsOnMainSettings = false;
    // The two -1 values are PosX and PosY left unknown and the last argument is the insert mode,
    // as GetFiles and GetOpened report them.
    p.AddFile(dir + QStringLiteral("/src/main.c"), -1, -1, true);
    p.AddFile(QString(), -1, -1, true); // an unsaved document: not written
    // A path outside the project's folder is kept absolute in the file.
    p.AddFile(QStringLiteral("/opt/lib/x.h"), -1, -1, true);
    // Open documents are a list of their own beside the members, here with PosX 12, PosY 34 and
    // insert mode on for main.c and off for x.h.
    p.AddOpened(dir + QStringLiteral("/src/main.c"), 12, 34, true);
    p.AddOpened(QStringLiteral("/opt/lib/x.h"), 1, 1, false);
    // Ampersands, quotes and angle brackets in both the command's name and its command line must
    // survive the write and the read.
    p.AddCommand(QStringLiteral("Build & run"), QStringLiteral("make -C \"src\" all && echo <done>"));
    p.AddCommand(QStringLiteral("Clean"), QStringLiteral("make clean"));
    // The text holds a CR LF pair that must come back unchanged; arguments are text, category,
    // priority, creation time, author and done time, and -1 as the done time means not done.
    p.AddToDoItem(QStringLiteral("Fix the parser\r\nsecond line"), QStringLiteral("bug"), 2, At(2024, 3, 8, 9, 0, 0),
                  QStringLiteral("alice"), -1);
    // Created at an unknown time (-1) with no author, done at midnight on 9 March 2024, which
    // en_US writes as the date alone.
    p.AddToDoItem(QStringLiteral("Write docs"), QString(), 0, -1, QString(), At(2024, 3, 9));
}

} // namespace

TEST(ProjectFile, WrittenByteForByte)
{
    // Dates are written as the locale's texts, so the stored full.tvp and empty.tvp hold en_US
    // dates and only match with this locale in place.
    TLocaleScope locale("en_US");
    TProjectDir dir;
    // The file does not exist yet, so the constructor reads nothing; FillProject supplies the name
    // and every other value.
    TProject p(QString(), dir.File(QStringLiteral("app.tvp")));
    FillProject(p, dir.Path());
    ExpectSameAsData(WriteProject(p), QStringLiteral("full.tvp"));

    // Without members, commands, open documents and to-do items.
    TProject empty(QStringLiteral("Empty"), dir.File(QStringLiteral("empty.tvp")));
    // Fixed by hand because a new project takes the current time and user, which would differ on
    // every run.
    empty.CreatedAt = At(2024, 3, 7, 14, 5, 9);
    empty.CreatedBy = QStringLiteral("alice");
    ExpectSameAsData(WriteProject(empty), QStringLiteral("empty.tvp"));
}

TEST(ProjectFile, EveryValueReadsBack)
{
    TLocaleScope locale("en_US");
    TProjectDir dir;
    const QString file = dir.File(QStringLiteral("app.tvp"));
    {
        TProject p(QString(), file);
        FillProject(p, dir.Path());
        // Written inside its own block, so the project r below is built from what is on disk
        // alone.
        WriteProject(p);
    }
    // Because the file exists, its stored name replaces the one given here, which is why "ignored"
    // is never seen.
    TProject r(QStringLiteral("ignored"), file);
    EXPECT_EQ(r.ProjectName, QStringLiteral("Příliš žluťoučký kůň → <demo> & \"co\""));
    // A new project starts at 1.0, but the file is written as version 1.1.
    EXPECT_EQ(r.Version, QStringLiteral("1.1"));
    EXPECT_NEAR(r.CreatedAt, At(2024, 3, 7, 14, 5, 9), 1e-9);
    EXPECT_EQ(r.CreatedBy, QStringLiteral("alice"));
    EXPECT_NEAR(r.LastEditedAt, kSavedAt, 1e-9);
    EXPECT_EQ(r.LastEditedBy, QString::fromLatin1(kSavedBy));
    EXPECT_NEAR(r.WorkingTime, 1.125, 1e-9);
    EXPECT_TRUE(r.SimpleWordWrap);
    // The relative name stored in the file is joined back onto the project's folder when read.
    EXPECT_EQ(r.MainFile, dir.File(QStringLiteral("src/main.c")));
    EXPECT_EQ(r.LastActiveFile, dir.File(QStringLiteral("src/util.h")));
    EXPECT_EQ(r.TreeWidth, 210);
    EXPECT_FALSE(r.TreeVisible);
    EXPECT_TRUE(r.DoneVisible);
    EXPECT_EQ(r.SortColumn, 2);
    EXPECT_FALSE(r.SortAscending);
    EXPECT_EQ(r.ColumnWidths[0], 100);
    // Column 1 was never set and reads back as the default -1.
    EXPECT_EQ(r.ColumnWidths[1], -1);
    EXPECT_EQ(r.ColumnWidths[2], 40);
    EXPECT_EQ(r.ListTop, 10);
    EXPECT_EQ(r.ListLeft, 20);
    EXPECT_EQ(r.ListWidth, 300);
    EXPECT_EQ(r.ListHeight, 200);
    EXPECT_EQ(r.ItemTop, -1);
    EXPECT_EQ(r.WorkingDirectory, QStringLiteral("/tmp/build"));
    EXPECT_EQ(r.WorkingDirectoryType, 2);
    EXPECT_EQ(r.DefaultHighlighter, 5);
    EXPECT_FALSE(r.DependsOnMainSettings);

    // Three members were added, but the one with an empty name is an unsaved document and is not
    // written, leaving two.
    ASSERT_EQ(r.GetFilesCount(), 2);
    EXPECT_EQ(r.GetFiles(0).FileName, dir.File(QStringLiteral("src/main.c")));
    EXPECT_EQ(r.GetFiles(1).FileName, QStringLiteral("/opt/lib/x.h"));
    ASSERT_EQ(r.GetOpenedCount(), 2);
    EXPECT_EQ(r.GetOpened(0).PosX, 12);
    EXPECT_EQ(r.GetOpened(0).PosY, 34);
    EXPECT_TRUE(r.GetOpened(0).InsertMode);
    EXPECT_FALSE(r.GetOpened(1).InsertMode);
    ASSERT_EQ(r.GetCommandsCount(), 2);
    EXPECT_EQ(r.GetCommands(0).Name, QStringLiteral("Build & run"));
    EXPECT_EQ(r.GetCommands(0).CommandLine, QStringLiteral("make -C \"src\" all && echo <done>"));
    ASSERT_EQ(r.GetToDoItemsCount(), 2);
    const TToDoListItem open = r.GetToDoItems(0);
    EXPECT_EQ(open.Text, QStringLiteral("Fix the parser\r\nsecond line")); // line breaks kept exactly
    EXPECT_EQ(open.Category, QStringLiteral("bug"));
    EXPECT_EQ(open.Priority, 2);
    EXPECT_EQ(open.DoneAt, -1); // written empty: not done
    const TToDoListItem done = r.GetToDoItems(1);
    // -1 is written as a date text (12/29/1899 in en_US) and parsed back to -1, so an unknown
    // creation time round-trips.
    EXPECT_EQ(done.CreatedAt, -1);
    EXPECT_NEAR(done.DoneAt, At(2024, 3, 9), 1e-9);
}

TEST(ProjectFile, VersionsReadAndWritten)
{
    // Collects whatever would be shown to the user; the end of the test demands that nothing was
    // shown for any case.
    TPrompterScope prompter;
    TProjectDir dir;
    struct Case {
        const char *root;
        bool readable;
    };
    // Only the exact texts 1.0 and 1.1 are read; a missing, empty, padded or differently cased
    // attribute is refused exactly like an unknown version.
    const Case cases[] = {
        {"<project version=\"1.0\"/>", true},
        {"<project version=\"1.1\"/>", true},
        {"<project version=\"1.2\"/>", false},
        {"<project/>", false},
        {"<project version=\"\"/>", false},
        {"<project version=\" 1.1\"/>", false},
        {"<project VERSION=\"1.1\"/>", false},
    };
    for (const Case &c : cases) {
        const QString file = dir.Write(QStringLiteral("v.tvp"), QByteArray("<?xml version=\"1.0\"?>\n") + c.root);
        // A fresh group per case, so a project created for one case is not counted in another.
        TProjectGroup group(QStringLiteral("g"), QString());
        TProject *p = nullptr;
        // NewProject either returns the project or throws; when it throws, p keeps its null value,
        // which the next check relies on.
        const QString error = ErrorOf([&] { p = group.NewProject(QString(), file); });
        EXPECT_EQ(p != nullptr, c.readable) << c.root;
        if (!c.readable) {
            EXPECT_EQ(error, QStringLiteral("Error during creating project: Unsupported version of project file."))
                << c.root;
            continue;
        }
        // Whatever was read, the next save writes the newest version.
        ASSERT_NO_THROW(p->SaveProject());
        // A file read as 1.0 is rewritten with version 1.1, checked by searching the raw bytes.
        EXPECT_TRUE(TProjectDir::Read(file).contains("version=\"1.1\"")) << c.root;
    }
    EXPECT_TRUE(prompter->AllTexts().isEmpty());
    // IsSupportedVersion gives 1 for 1.0, 2 for 1.1 and -1 for anything else; 1.10 is matched as
    // text, so it is not taken for 1.1.
    EXPECT_EQ(IsSupportedVersion(QStringLiteral("1.0")), 1);
    EXPECT_EQ(IsSupportedVersion(QStringLiteral("1.1")), 2);
    EXPECT_EQ(IsSupportedVersion(QStringLiteral("1.10")), -1);
}

TEST(ProjectFile, StoredPaths)
{
    // The project's folder is /work; none of these paths need exist for the checks below.
    const QString project = QStringLiteral("/work/app.tvp");
    struct AdjustCase {
        const char *name, *stored;
    };
    // A name is stored relative only when it starts with the project's folder followed by a
    // separator, compared with case: /work/src/main.c becomes src/main.c, while /workshop/a.c and
    // /Work/src/a.c stay whole.
    const AdjustCase adjust[] = {
        {"/work/src/main.c", "src/main.c"},
        {"/work/app.c", "app.c"},
        {"/lib/x.h", "/lib/x.h"},
        {"/Work/src/a.c", "/Work/src/a.c"},     // the folder in another case
        {"/workshop/a.c", "/workshop/a.c"},     // a longer folder name is another folder
        {"", ""},
    };
    for (const AdjustCase &c : adjust)
        EXPECT_EQ(AdjustFileName(project, QString::fromLatin1(c.name)), QString::fromLatin1(c.stored)) << c.name;
    // Without a project file name there is no folder to be relative to, so the path stays as
    // given.
    EXPECT_EQ(AdjustFileName(QString(), QStringLiteral("/work/a.c")), QStringLiteral("/work/a.c"));

    // Read from the project after it moved to /copy.
    const QString moved = QStringLiteral("/copy/app.tvp");
    struct ComposeCase {
        const char *stored, *full;
    };
    // A relative name is joined to the folder of the moved file, with backslashes turned into
    // slashes; names that are already absolute, with a leading slash, a drive letter or a double
    // backslash, come back unchanged, and an empty name yields the folder with a trailing slash.
    const ComposeCase compose[] = {
        {"src/main.c", "/copy/src/main.c"},
        {"src\\main.c", "/copy/src/main.c"},       // written on Windows
        {"/lib/x.h", "/lib/x.h"},
        {"D:\\lib\\x.h", "D:\\lib\\x.h"},
        {"\\\\server\\share\\a.c", "\\\\server\\share\\a.c"},
        {"", "/copy/"},
    };
    for (const ComposeCase &c : compose)
        EXPECT_EQ(ComposeFileName(moved, QString::fromLatin1(c.stored)), QString::fromLatin1(c.full)) << c.stored;
}

TEST(ProjectFile, MovedProjectFindsItsMembersBesideIt)
{
    // Two temporary folders: the project is written in the first and its bytes are copied into the
    // second.
    TProjectDir first, second;
    const QString file = first.File(QStringLiteral("app.tvp"));
    {
        TProject p(QStringLiteral("Demo"), file);
        p.AddFile(first.File(QStringLiteral("src/main.c")), -1, -1, true);
        p.AddFile(QStringLiteral("/usr/include/stdio.h"), -1, -1, true);
        p.AddOpened(first.File(QStringLiteral("src/main.c")), 3, 4, true);
        p.MainFile = first.File(QStringLiteral("src/main.c"));
        WriteProject(p);
    }
    const QByteArray bytes = TProjectDir::Read(file);
    EXPECT_TRUE(bytes.contains("<file>src/main.c</file>"));
    // The first folder's absolute path must appear nowhere in the file, or the copy would still
    // point back into it.
    EXPECT_FALSE(bytes.contains(first.Path().toUtf8()));

    const QString copy = second.Write(QStringLiteral("app.tvp"), bytes);
    // Members, open documents and the main file all resolve against the copy's folder; the member
    // outside it stays as written.
    TProject r(QString(), copy);
    ASSERT_EQ(r.GetFilesCount(), 2);
    EXPECT_EQ(r.GetFiles(0).FileName, second.File(QStringLiteral("src/main.c")));
    EXPECT_EQ(r.GetFiles(1).FileName, QStringLiteral("/usr/include/stdio.h"));
    EXPECT_EQ(r.GetOpened(0).FileName, second.File(QStringLiteral("src/main.c")));
    EXPECT_EQ(r.MainFile, second.File(QStringLiteral("src/main.c")));
}

TEST(ProjectFile, MinimalFileTakesTheDefaults)
{
    TProjectDir dir;
    // No XML declaration and no child elements, so every value comes from the defaults used while
    // reading.
    const QString file = dir.Write(QStringLiteral("min.tvp"), "<project version=\"1.1\"/>");
    TProject p(QStringLiteral("Given name"), file);
    EXPECT_TRUE(p.ProjectName.isEmpty()); // the file's (missing) name replaces the given one
    EXPECT_EQ(p.TreeWidth, 150);
    EXPECT_TRUE(p.TreeVisible);
    EXPECT_FALSE(p.SimpleWordWrap);
    // 0 when read from a file that lacks the value, against 1 for a new project that has no file.
    EXPECT_EQ(p.WorkingDirectoryType, 0);
    EXPECT_EQ(p.DefaultHighlighter, -1);
    EXPECT_TRUE(p.DependsOnMainSettings);
    // Missing dates read as -1, unknown; the working time reads as 0.
    EXPECT_EQ(p.CreatedAt, -1);
    EXPECT_EQ(p.LastEditedAt, -1);
    EXPECT_EQ(p.WorkingTime, 0);
    EXPECT_TRUE(p.MainFile.isEmpty());
    EXPECT_EQ(p.LastActiveFile, dir.Path() + u'/'); // the folder: matches no document
    EXPECT_TRUE(p.SortAscending);
    EXPECT_EQ(p.ColumnWidths[3], -1);
    EXPECT_EQ(p.GetFilesCount() + p.GetOpenedCount() + p.GetCommandsCount() + p.GetToDoItemsCount(), 0);
}

TEST(ProjectFile, MissingAndUnparsableValuesTakeTheirDefaults)
{
    TLocaleScope locale("en_US");
    TProjectDir dir;
    // Each kind of bad value appears once: a width that is a word, a flag of 7, an empty asc, a
    // dash for a column width, words for a position, priority and date, and an entry naming no
    // file.
    const QString file = dir.Write(QStringLiteral("partial.tvp"), R"(<?xml version="1.0" encoding="UTF-8"?>
<project version="1.0" ptvwidth="wide" ptvvisible="0" simplewordwrap="7">
  <projectname>Partial</projectname>
  <projectinfo>
    <createdby>bob</createdby>
    <workingtime>12/30/1899 6:00:00 AM</workingtime>
  </projectinfo>
  <files>
    <file posx="5" posy="x" insertmode="0" highlighter="3">a.c</file>
    <file/>
  </files>
  <openfiles><file>b.c</file></openfiles>
  <todo sort="3" asc="" w1="-"><todoitem><itemtext>t</itemtext><priority>high</priority><doneat>soon</doneat></todoitem></todo>
  <projectsettings><workingdirectorytype>1</workingdirectorytype></projectsettings>
</project>
)");
    TProject p(QString(), file);
    EXPECT_EQ(p.CreatedAt, -1); // no createdat: unknown
    EXPECT_EQ(p.CreatedBy, QStringLiteral("bob"));
    // 6 AM on the zero day, 12/30/1899, is 6/24 = 0.25 of a day of working time.
    EXPECT_NEAR(p.WorkingTime, 0.25, 1e-9);
    // ptvwidth="wide" is not a number, so the default 150 stays, while ptvvisible="0" on the same
    // element reads as false.
    EXPECT_EQ(p.TreeWidth, 150);
    EXPECT_FALSE(p.TreeVisible);
    EXPECT_TRUE(p.SimpleWordWrap); // any integer but 0 is true
    ASSERT_EQ(p.GetFilesCount(), 1); // an empty entry names no file
    EXPECT_EQ(p.GetFiles(0).FileName, dir.File(QStringLiteral("a.c")));
    EXPECT_EQ(p.GetFiles(0).PosX, 5);
    // posy="x" does not parse and falls back to -1, while posx="5" on the same element is read.
    EXPECT_EQ(p.GetFiles(0).PosY, -1);
    EXPECT_FALSE(p.GetFiles(0).InsertMode);
    ASSERT_EQ(p.GetOpenedCount(), 1);
    // The open entry carries no attributes, so its position is -1 and its insert mode takes the
    // default true.
    EXPECT_EQ(p.GetOpened(0).PosX, -1);
    EXPECT_TRUE(p.GetOpened(0).InsertMode);
    EXPECT_EQ(p.SortColumn, 3);
    // asc="" falls back to ascending, and w1="-" leaves column 1 at -1.
    EXPECT_TRUE(p.SortAscending);
    EXPECT_EQ(p.ColumnWidths[1], -1);
    ASSERT_EQ(p.GetToDoItemsCount(), 1);
    // Priority "high" is not an integer and becomes 0; doneat "soon" becomes -1.
    EXPECT_EQ(p.GetToDoItems(0).Priority, 0);
    EXPECT_EQ(p.GetToDoItems(0).DoneAt, -1);
    EXPECT_EQ(p.GetToDoItems(0).CreatedAt, -1);
    EXPECT_EQ(p.WorkingDirectoryType, 1);
    // projectsettings gives only the working directory type; everything else in it keeps its
    // default, here true.
    EXPECT_TRUE(p.DependsOnMainSettings);
}

TEST(ProjectFile, DatesOfAnotherLocaleTakeTheirDefaults)
{
    TProjectDir dir;
    const QString file = dir.File(QStringLiteral("app.tvp"));
    {
        // Written with German texts, e.g. 31.12.1899 03:00:00 for the working time, which the
        // en_US reading below cannot parse.
        TLocaleScope locale("de_DE");
        TProject p(QString(), file);
        FillProject(p, dir.Path());
        WriteProject(p);
    }
    TLocaleScope locale("en_US");
    TProject r(QString(), file);
    // Each date falls back to its own default: -1 for moments, 0 for the working time.
    EXPECT_EQ(r.CreatedAt, -1);
    EXPECT_EQ(r.LastEditedAt, -1);
    EXPECT_EQ(r.WorkingTime, 0);
    EXPECT_EQ(r.GetToDoItems(0).CreatedAt, -1);
    EXPECT_EQ(r.GetToDoItems(1).DoneAt, -1);
    EXPECT_EQ(r.CreatedBy, QStringLiteral("alice")); // everything else reads as written
    EXPECT_EQ(r.GetFilesCount(), 2);
}

TEST(ProjectFile, AnyDeclaredEncodingReads)
{
    // "Příliš" in each encoding.
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const QString name = QStringLiteral("Příliš");
    // The UTF-16 case starts with the FF FE byte order mark, two bytes given explicitly because
    // the literal holds a zero-free but non-text pair.
    QByteArray utf16("\xFF\xFE", 2);
    const QString utf16Text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><project version=\"1.1\"><projectname>")
                              + name + QStringLiteral("</projectname></project>");
    // Appends the text's 16-bit code units as raw bytes, two per unit, since size() counts code
    // units.
    utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
    // Each case declares its encoding in the XML declaration, except the last but one, which has
    // no declaration and mixes character references with raw bytes.
    const Case cases[] = {
        {"windows-1250", "<?xml version=\"1.0\" encoding=\"windows-1250\"?><project version=\"1.1\"><projectname>P\xF8\xEDli\x9A</projectname></project>"},
        {"ISO-8859-2", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><project version=\"1.1\"><projectname>P\xF8\xEDli\xB9</projectname></project>"},
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><project version=\"1.1\"><projectname>P\xC5\x99\xC3\xADli\xC5\xA1</projectname></project>"},
        {"none", "<project version=\"1.1\"><projectname>P&#345;\xC3\xADli&#x161;</projectname></project>"},
        {"UTF-16", utf16},
    };
    TProjectDir dir;
    for (const Case &c : cases) {
        // The same file name is rewritten for each case, so each project is read from that case's
        // bytes only.
        TProject p(QString(), dir.Write(QStringLiteral("enc.tvp"), c.bytes));
        EXPECT_EQ(p.ProjectName, name) << c.name;
    }
}

TEST(ProjectFile, MalformedFilesAreRefusedWithAMessage)
{
    // Nine levels of entities, each made of ten of the level below, so &lol9; would stand for 10^9
    // copies of lol; the file is expected to be refused for declaring entities at all.
    const QByteArray laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE project [\n <!ENTITY lol \"lol\">\n"
        " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
        " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
        " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
        " <!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">\n"
        " <!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">\n"
        " <!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">\n"
        " <!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">\n"
        " <!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">\n"
        " <!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">\n"
        "]>\n<project version=\"1.1\" ptvwidth=\"&lol9;\"><projectname>&lol9;</projectname></project>\n";
    // Expected in the message for every file that declares entities, whether internal, external,
    // parameter or unparsed.
    const char *forbidden = "declares entities";
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *messagePart;
    };
    // messagePart must appear in the message; an empty part only demands a message longer than the
    // prefix, and nesting 5000 elements deep must be refused with a message about depth.
    const Case cases[] = {
        {"truncated", "<?xml version=\"1.0\"?>\n<project version=\"1.1\">\n  <projectname>Demo", "line"},
        {"empty", "", ""},
        {"not XML", "just some text", "line"},
        {"wrong root", "<?xml version=\"1.0\"?><settings version=\"1.1\"/>", "not a Tavlen project file"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"no-such-code-page\"?><project version=\"1.1\"/>", ""},
        {"undefined entity", "<project version=\"1.1\"><projectname>&nope;</projectname></project>", "nope"},
        {"entity bomb", laughs, forbidden},
        {"external file entity",
         "<?xml version=\"1.0\"?><!DOCTYPE project [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<project version=\"1.1\"><projectname>&x;</projectname></project>",
         forbidden},
        {"external parameter entity",
         "<?xml version=\"1.0\"?><!DOCTYPE project [<!ENTITY % p SYSTEM \"http://127.0.0.1:9/p.dtd\"> %p;]>"
         "<project version=\"1.1\"/>",
         forbidden},
        {"external document type",
         "<?xml version=\"1.0\"?><!DOCTYPE project SYSTEM \"http://127.0.0.1:9/project.dtd\">"
         "<project version=\"1.1\"><projectname>&x;</projectname></project>",
         forbidden},
        {"nested too deep", QByteArray("<project version=\"1.1\">") + QByteArray("<a>").repeated(5000) +
                                QByteArray("</a>").repeated(5000) + "</project>", "depth"},
        {"unparsed entity",
         "<?xml version=\"1.0\"?><!DOCTYPE project [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u\" NDATA n>]>"
         "<project version=\"1.1\"/>",
         forbidden},
    };
    TPrompterScope prompter;
    TProjectDir dir;
    for (const Case &c : cases) {
        const QString file = dir.Write(QStringLiteral("bad.tvp"), c.bytes);
        TProjectGroup group(QStringLiteral("g"), QString());
        // The returned pointer is dropped; only the message and the group's count matter here.
        const QString message = ErrorOf([&] { group.NewProject(QString(), file); });
        // A refused file must not leave a project in the group.
        EXPECT_EQ(group.GetCount(), 0) << c.what;
        const QString prefix = QStringLiteral("Error during creating project: ");
        EXPECT_TRUE(message.startsWith(prefix)) << c.what << ": " << message.toStdString();
        EXPECT_GT(message.size(), prefix.size()) << c.what;
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.messagePart))) << c.what << ": " << message.toStdString();
        EXPECT_EQ(TProjectDir::Read(file), c.bytes) << c.what; // reading never writes
    }
    EXPECT_TRUE(prompter->AllTexts().isEmpty());
    // A harmless document type declaration without entities is still a project file.
    const QString plain = dir.Write(QStringLiteral("dtd.tvp"),
                                    "<?xml version=\"1.0\"?><!DOCTYPE project [<!ELEMENT project ANY>]><project version=\"1.1\"/>");
    // A document type that declares only an element reads normally, so refusal depends on entities
    // and not on a DOCTYPE being present.
    TProject p(QString(), plain);
    EXPECT_EQ(p.Version, QStringLiteral("1.1"));
}

TEST(ProjectFile, MissingOrUnreadableFileIsReported)
{
    TPrompterScope prompter;
    TProjectDir dir;
    // A folder where the file should be: it exists but cannot be read as a file.
    const QString folder = dir.File(QStringLiteral("folder.tvp"));
    // mkdir returns false if the folder cannot be made, which stops the test before the read.
    ASSERT_TRUE(QDir().mkdir(folder));
    TProjectGroup group(QStringLiteral("g"), QString());
    QString message = ErrorOf([&] { group.NewProject(QString(), folder); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Error during creating project: "))) << message.toStdString();
    // The message names the path that could not be read.
    EXPECT_TRUE(message.contains(folder)) << message.toStdString();

    // A file far larger than any project is refused before it is read.
    const QString huge = dir.File(QStringLiteral("huge.tvp"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 65 × 1024 × 1024 = 68,157,440 bytes; the message must say the file is too large.
        ASSERT_TRUE(f.resize(qint64(65) * 1024 * 1024)); // sparse: costs no disk
    }
    message = ErrorOf([&] { group.NewProject(QString(), huge); });
    EXPECT_TRUE(message.contains(QStringLiteral("too large"))) << message.toStdString();
    EXPECT_EQ(group.GetCount(), 0);
    // The model reports through its exceptions and shows nothing itself.
    EXPECT_TRUE(prompter->AllTexts().isEmpty());
}

TEST(ProjectFile, TextsXmlCannotCarryAreLeftOutAndTheFileStaysReadable)
{
    TProjectDir dir;
    const QString file = dir.File(QStringLiteral("app.tvp"));
    {
        TProject p(QStringLiteral("a\x01" "b\x0B" "c"), file);
        p.AddToDoItem(QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y\tz") + QChar(0xFFFF), QString(), 0, -1,
                      QString(), -1);
        p.AddCommand(QStringLiteral("n\x02"), QStringLiteral("emoji \U0001F600 kept"));
        WriteProject(p);
    }
    TProject r(QString(), file);
    EXPECT_EQ(r.ProjectName, QStringLiteral("abc"));
    EXPECT_EQ(r.GetToDoItems(0).Text, QStringLiteral("xy\tz"));
    EXPECT_EQ(r.GetCommands(0).Name, QStringLiteral("n"));
    EXPECT_EQ(r.GetCommands(0).CommandLine, QStringLiteral("emoji \U0001F600 kept"));
}
