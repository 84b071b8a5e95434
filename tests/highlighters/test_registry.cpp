// The registry: its table, the choice of a highlighter for a file, filters and dialog filters.
#include "core/uErrors.h"
#include "highlighters/uSynMultiSyn.h"
#include "highlighters/uSynSQLSyn.h"
#include "highlighters/udmHighlighters.h"
#include "resources/uMessages.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

namespace {
// A fresh registry per test: the lookups depend on its settings and database.
struct Registry : ::testing::Test {
    // Each test gets a new instance, so edits made through Entry or FileHighlighterDB in one test
    // never reach another.
    TdmHighlighters dm;
    // Finds a highlighter by its component name; the tests compare these pointers with what the
    // registry's lookups return.
    TSynCustomHighlighter *byName(const char *name) { return dm.FindComponent(QLatin1String(name)); }
    // Table position of a named highlighter, used to reach its entry through Entry.
    int indexOf(const char *name) { return dm.IndexOf(byName(name)); }
};
} // namespace

// The sampled rows show that each ID is its table index plus one. GetHighlighterByIndex,
// GetDefaultFilter and GetFilterIndexByHightlighter are all checked later against those IDs, while
// the icon number does not follow the table position.
TEST_F(Registry, TableOrderIDsShortNamesAndIcons)
{
    // 27 entries: the dialog filter below holds these plus All files, so 28 filters, and ID 28
    // lies past the last entry.
    ASSERT_EQ(dm.Count(), 27);
    struct Row {
        int index;
        quint16 id;
        const char *language, *shortName;
        int icon;
    };
    const Row rows[] = {{0, 1, "Object Pascal", "pascal", 2}, {2, 3, "C++", "cpp", 3}, {6, 7, "51 Assembly Language", "asm51", 4},
                        {9, 10, "PHP", "php", 18},            {14, 15, "SQL", "sql", 9}, {15, 16, "HTML", "html", 10},
                        {19, 20, "TeX document", "tex", 15},  {26, 27, "CORBA IDL", "idl", 21}};
    for (const Row &r : rows) {
        const TMyHighlighter *e = dm.Entry(r.index);
        EXPECT_EQ(e->ID(), r.id);
        EXPECT_EQ(e->LanguageName(), QLatin1String(r.language));
        EXPECT_EQ(e->ShortName(), QLatin1String(r.shortName));
        // The short name is read both from the entry and from its record, so the two must agree.
        EXPECT_EQ(e->Record().ShortName, QLatin1String(r.shortName));
        EXPECT_EQ(e->Record().IconIndex, r.icon);
        EXPECT_EQ(e->Record().ID, r.id);
    }
    // PHP and HTML can use smart highlighting and Pascal cannot;
    // SmartHighlightingGivesTheCombinations depends on the first two.
    EXPECT_TRUE(dm.Entry(9)->CanSmart());
    EXPECT_TRUE(dm.Entry(15)->CanSmart());
    EXPECT_FALSE(dm.Entry(0)->CanSmart());
    EXPECT_TRUE(dm.Entry(14)->Extended());
    EXPECT_EQ(dm.Entry(14)->RegistryTypeName(), QStringLiteral("sqlfile"));
    EXPECT_EQ(dm.Entry(23)->RegistryDescription(), QStringLiteral("Inno setup file"));
    // A new registry starts the SQL highlighter on dialect 0.
    EXPECT_EQ(dm.SynSQLSyn()->SQLDialect(), 0);
}

TEST_F(Registry, RecordDefaults)
{
    // Defaults of entry 0, Pascal, as a new registry builds them.
    const THighlightRecord &r = dm.Entry(0)->Record();
    EXPECT_EQ(r.FilterName, QStringLiteral("Pascal Files"));
    // Four masks, in the order the dialog filter also shows: *.pas, *.dpr, *.dpk, *.inc.
    ASSERT_EQ(r.Extensions.size(), 4);
    EXPECT_EQ(r.Extensions[3].Mask, QStringLiteral("*.inc"));
    EXPECT_FALSE(r.Extensions[0].Register);
    // Default command descriptions count from 1, so slot 5 reads "Command 6".
    EXPECT_EQ(r.Commands[5].Description, QStringLiteral("Command 6"));
    EXPECT_EQ(r.Commands[0].Action, 1);
    EXPECT_TRUE(r.Commands[0].WaitForEnd);
    EXPECT_EQ(r.RightEdgeColor, 12632256);
    EXPECT_EQ(r.ErrorLineBack, 255);
    EXPECT_EQ(r.ErrorLineFore, 16777215);
    EXPECT_FALSE(r.SmartHighlighting);
    // Masks keep the case they were declared in; matching ignores case anyway, as
    // HighlighterForFile shows.
    const auto &asm51 = dm.Entry(6)->Record().Extensions;
    ASSERT_EQ(asm51.size(), 2);
    EXPECT_EQ(asm51[0].Mask, QStringLiteral("*.ASM"));
    EXPECT_EQ(asm51[1].Mask, QStringLiteral("*.A51"));
}

// NoHighlighterID marks "no highlighter", for example in the file database, so an entry built with
// it must throw ETavlenError.
TEST(RegistryEntry, RefusesTheNoHighlighterID)
{
    TdmHighlighters dm;
    try {
        TMyHighlighter bad(dm.Entry(0)->Highlighter(), false, false, {}, {}, {}, NoHighlighterID, 0);
        // Reached only if the constructor accepted the ID.
        FAIL() << "created";
    } catch (const ETavlenError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wrong ID of highlighter."));
    }
}

TEST(Filters, DerivingAndBuilding)
{
    struct Case {
        const char *filter, *name, *masks;
    };
    // The name is the text before the parenthesis, or empty if there is none. Masks come after the
    // bar, split at ';' and trimmed. An empty mask list yields *.*.
    const Case cases[] = {
        {"Pascal Files (*.pas,*.dpr)|*.pas;*.dpr", "Pascal Files", "*.pas|*.dpr"},
        {"No parenthesis|*.x", "", "*.x"},
        {"Empty masks ()|", "Empty masks", "*.*"},
        {"Spaced (*.a; *.b)|*.a ; *.b ", "Spaced", "*.a|*.b"},
    };
    for (const Case &c : cases) {
        QString name;
        TExtensionArray ext;
        DeriveFilter(QLatin1String(c.filter), name, ext);
        EXPECT_EQ(name, QLatin1String(c.name)) << c.filter;
        QStringList masks;
        for (const auto &e : ext) masks << e.Mask;
        EXPECT_EQ(masks.join(u'|'), QLatin1String(c.masks)) << c.filter;
    }
    // BuildFilter writes the masks joined by ';' both inside the parentheses and after the bar,
    // whatever each mask's Register flag is.
    EXPECT_EQ(BuildFilter(QStringLiteral("Pascal Files"), {{QStringLiteral("*.pas"), false}, {QStringLiteral("*.dpr"), true}}),
              QStringLiteral("Pascal Files (*.pas;*.dpr)|*.pas;*.dpr"));
}

TEST(Filters, MaskMatching)
{
    struct Case {
        const char *name, *mask;
        bool match;
    };
    // Matching ignores case and must cover the whole name, so a.inc.bak fails *.inc. '*' crosses
    // '/', '?' is exactly one character, [..] is a set and [!..] its negation. An unclosed '[' is
    // a literal. '*' matches the empty name, and an empty mask matches nothing.
    const Case cases[] = {
        {"C:/Src/Unit1.PAS", "*.pas", true},   {"/home/u/a.inc", "*.inc", true},
        {"/home/u/a.inc.bak", "*.inc", false}, {"/a/b/c.h", "*/b/*.h", true},
        {"x.c", "?.c", true},                  {"xy.c", "?.c", false},
        {"/p/a1.txt", "*a[0-9].txt", true},    {"/p/ab.txt", "*a[0-9].txt", false},
        {"/p/aB.txt", "*a[!0-9].txt", true},   {"/p/x[1.txt", "*x[1.txt", true},
        {"Makefile", "makefile", true},        {"", "*", true},
        {"abc", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MatchesMask(QLatin1String(c.name), QLatin1String(c.mask)), c.match) << c.name << " ~ " << c.mask;
}

TEST_F(Registry, HighlighterForFile)
{
    struct Case {
        const char *file, *component;
    };
    // Ties go by table order: *.inc lands on Pascal, not PHP, and *.h on C++, not C Siemens.
    // README matches no mask and gets null.
    const Case cases[] = {
        {"/src/Unit1.PAS", "SynPasSyn"}, // masks ignore case
        {"/src/a.inc", "SynPasSyn"},     // Pascal comes before PHP
        {"/src/x.h", "SynCppSyn"},       // C++ comes before C Siemens
        {"/src/x.c", "SynCSiemensSyn"},  {"/src/q.SQL", "SynSQLSyn"},
        {"/src/README", nullptr},        {"/src/page.html", "SynHTMLSyn"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dm.GetHighlighterForFile(QLatin1String(c.file), false), c.component ? byName(c.component) : nullptr)
            << c.file;
}

TEST_F(Registry, SmartHighlightingGivesTheCombinations)
{
    // With the flag set on HTML and PHP, an .html file resolves to the combined HTML highlighter
    // instead of the plain one.
    dm.Entry(indexOf("SynHTMLSyn"))->Record().SmartHighlighting = true;
    dm.Entry(indexOf("SynPHPSyn"))->Record().SmartHighlighting = true;
    TSynCustomHighlighter *h = dm.GetHighlighterForFile(QStringLiteral("/web/index.html"), false);
    EXPECT_EQ(h, dm.SynMultiHTMLSyn());
    // The document counts as having HTML.
    EXPECT_EQ(TdmHighlighters::Plain(h), byName("SynHTMLSyn"));
    // IndexOf and IconOf treat the combined highlighter as the HTML entry: index 15 and icon 10,
    // as in the table.
    EXPECT_EQ(dm.IndexOf(h), indexOf("SynHTMLSyn"));
    EXPECT_EQ(dm.IconOf(h), 10);
    // GetHighlighterByIndex takes an ID: 10 is PHP, which with its flag set yields the combined
    // PHP highlighter. Pascal, ID 1, stays plain; NoHighlighterID and 28 give null.
    EXPECT_EQ(dm.GetHighlighterByIndex(10), dm.SynMultiPHPSyn());
    EXPECT_EQ(dm.GetHighlighterByIndex(NoHighlighterID), nullptr);
    EXPECT_EQ(dm.GetHighlighterByIndex(28), nullptr);
    EXPECT_EQ(dm.GetHighlighterByIndex(1), byName("SynPasSyn"));
}

TEST_F(Registry, DatabaseEntriesComeFirst)
{
    // The database maps exact paths, compared ignoring case, and NoHighlighterID stores "none".
    // With false it is read before the masks, so keep.pas gets null although *.pas would match.
    // With true the masks decide. other.txt gets ID 9, Java, although no mask matches .txt.
    dm.FileHighlighterDB().AddFile(QStringLiteral("/src/keep.pas"), NoHighlighterID, 1, 0);
    dm.FileHighlighterDB().AddFile(QStringLiteral("/src/other.txt"), 9, 1, 0);
    EXPECT_EQ(dm.GetHighlighterForFile(QStringLiteral("/SRC/KEEP.PAS"), false), nullptr);
    EXPECT_EQ(dm.GetHighlighterForFile(QStringLiteral("/src/keep.pas"), true), byName("SynPasSyn"));
    EXPECT_EQ(dm.GetHighlighterForFile(QStringLiteral("/src/other.txt"), false), byName("SynJavaSyn"));
    // An untitled document gets the default highlighter.
    EXPECT_EQ(dm.GetHighlighterForFile(QString(), false), nullptr);
    // Without a provider the untitled lookup gives null; a provider returning 3 selects C++ (ID 3,
    // index 2).
    dm.DefaultIDProvider = [] { return quint16(3); };
    EXPECT_EQ(dm.GetHighlighterForFile(QString(), false), byName("SynCppSyn"));
}

TEST_F(Registry, DialogFilters)
{
    // One filter per entry in table order, then All files: 28 filters of two bar-separated parts
    // each give 56 parts and 55 bars.
    const QString filter = dm.OpenSaveDialogFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Pascal Files (*.pas,*.dpr,*.dpk,*.inc)|*.pas;*.dpr;*.dpk;*.inc|")));
    EXPECT_TRUE(filter.endsWith(QStringLiteral("|CORBA IDL Files (*.idl)|*.idl|All files (*.*)|*.*")));
    EXPECT_EQ(filter.count(u'|'), 2 * 28 - 1);
    // GetDefaultFilter returns the 1-based position of the first filter with the mask
    // "*"+extension, ignoring case. "*.*" and an empty string give 28, All files.
    EXPECT_EQ(dm.GetDefaultFilter(QStringLiteral(".pas")), 1);
    EXPECT_EQ(dm.GetDefaultFilter(QStringLiteral(".PHP")), 10);
    // *.A51 is asm51's second mask, in upper case, and still yields position 7.
    EXPECT_EQ(dm.GetDefaultFilter(QStringLiteral(".a51")), 7);
    EXPECT_EQ(dm.GetDefaultFilter(QStringLiteral("*.*")), 28);
    EXPECT_EQ(dm.GetDefaultFilter(QString()), 28);
    EXPECT_EQ(dm.GetDefaultFilter(QStringLiteral(".p")), 22); // "*.p" of Progress, not "*.php"
    // The filter position is the entry's ID: SQL gives 15, the combined HTML highlighter counts as
    // HTML (16), and null gives All files (28).
    EXPECT_EQ(dm.GetFilterIndexByHightlighter(byName("SynSQLSyn")), 15);
    EXPECT_EQ(dm.GetFilterIndexByHightlighter(dm.SynMultiHTMLSyn()), 16);
    EXPECT_EQ(dm.GetFilterIndexByHightlighter(nullptr), 28);
}

TEST_F(Registry, WorkingCopiesApplyOnlyOnUpdate)
{
    // DuplicateAll copies the live settings into Work and Colors, and edits go only there.
    // UpdateAll then writes them into the record and the highlighter.
    TMyHighlighter *e = dm.Entry(0);
    e->DuplicateAll();
    // The working copy already holds four masks, so the new one goes to index 4.
    const int index = e->AddExtension(QStringLiteral("*.pp"), true);
    EXPECT_EQ(index, 4);
    // With *.pas deleted, the working masks are *.dpr, *.dpk, *.inc and *.pp, which the filter
    // checked after UpdateAll lists.
    e->DeleteExtension(0);
    e->Work.FilterName = QStringLiteral("Free Pascal");
    // The second value of a Colors entry becomes the attribute's Foreground, as checked after
    // UpdateAll.
    e->Colors[0] = {0x00FF00, 0x0000FF, fs::Bold};
    e->Work.Commands[2].CommandLine = QStringLiteral("fpc %FILENAME%");
    // Nothing reaches the live settings yet.
    EXPECT_EQ(e->Record().Extensions.size(), 4);
    // The live masks are still the old ones, so .pp matches nothing.
    EXPECT_EQ(dm.GetHighlighterForFile(QStringLiteral("x.pp"), true), nullptr);
    e->UpdateAll();
    // UpdateAll rebuilds the highlighter's default filter from the working name and masks, in
    // BuildFilter's form.
    EXPECT_EQ(e->Highlighter()->DefaultFilter(), QStringLiteral("Free Pascal (*.dpr;*.dpk;*.inc;*.pp)|*.dpr;*.dpk;*.inc;*.pp"));
    EXPECT_EQ(dm.GetHighlighterForFile(QStringLiteral("x.pp"), true), byName("SynPasSyn"));
    EXPECT_EQ(e->Highlighter()->Attribute(0).Foreground, 0x0000FF);
    EXPECT_EQ(e->Record().Commands[2].CommandLine, QStringLiteral("fpc %FILENAME%"));
    // A cancelled edit: the next DuplicateAll overwrites the working copy.
    e->Work.FilterName = QStringLiteral("cancelled");
    e->DuplicateAll();
    EXPECT_EQ(e->Work.FilterName, QStringLiteral("Free Pascal"));
}

TEST_F(Registry, TemplateNameAndNewDocuments)
{
    // A temporary program folder holding only a Pascal template.
    TTempProgramDir dir;
    dir.Write(QStringLiteral("templates/pascal.xml"), "<templates/>");
    const QString templates = dir.File(QStringLiteral("templates/"));
    const QString def = dir.File(QStringLiteral("templates/default.xml"));
    // The template is found by the highlighter's short name plus .xml. Without that file, or
    // without a highlighter, the default path comes back unchanged.
    EXPECT_EQ(QFileInfo(dm.GetTemplateName(templates, def, byName("SynPasSyn"))).fileName(), QStringLiteral("pascal.xml"));
    EXPECT_EQ(dm.GetTemplateName(templates, def, byName("SynCppSyn")), def);
    EXPECT_EQ(dm.GetTemplateName(templates, def, nullptr), def);

    // The database row (ID 15, the MySQL dialect) decides a new document's highlighting: SQL, icon
    // 9, that dialect, and PlainSQLChosen false.
    dm.FileHighlighterDB().AddFile(QStringLiteral("/db/a.sql"), 15, 0, sqlMySQL);
    const TDocumentHighlighting sql = HighlightingForNewDocument(dm, QStringLiteral("/db/a.sql"));
    EXPECT_EQ(sql.Highlighter, dm.SynSQLSyn());
    EXPECT_EQ(sql.Icon, 9);
    EXPECT_FALSE(sql.PlainSQLChosen);
    EXPECT_EQ(sql.SQLDialect, int(sqlMySQL));
    // Without a file name, the third argument picks the table entry: 2 gives C++ with icon 3, and
    // -1 gives icon 0.
    const TDocumentHighlighting untitled = HighlightingForNewDocument(dm, QString(), 2);
    EXPECT_EQ(untitled.Highlighter, byName("SynCppSyn"));
    EXPECT_EQ(untitled.Icon, 3);
    EXPECT_EQ(HighlightingForNewDocument(dm, QString(), -1).Icon, 0);
}
