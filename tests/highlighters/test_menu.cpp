// The "Change highlighter" submenu: its items, the marks and the commands with their database records.
#include "core/uErrors.h"
#include "highlighters/ui/uHighlighterImages.h"
#include "highlighters/ui/uHighlighterMenu.h"
#include "highlighters/uSynMultiSyn.h"
#include "highlighters/uSynSQLSyn.h"
#include "highlighters/udmHighlighters.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {
// Stands in for an open document: FailuresLeft makes AttachHighlighter throw that many times
// before it succeeds, and Attempts counts every call, so the retry count can be checked.
struct FakeDocument : THighlightedDocument {
    QString Name;
    TSynCustomHighlighter *H = nullptr;
    int Icon = -1;
    bool Plain = false;
    int Dialect = 0;
    int FailuresLeft = 0;
    int Attempts = 0;
    QString FileName() const override { return Name; }
    TSynCustomHighlighter *Highlighter() const override { return H; }
    void AttachHighlighter(TSynCustomHighlighter *h) override
    {
        ++Attempts;
        if (FailuresLeft > 0) {
            --FailuresLeft;
            throw ETavlenError(QStringLiteral("busy"));
        }
        H = h;
    }
    void SetHighlighterIcon(int icon) override { Icon = icon; }
    bool PlainSQLChosen() const override { return Plain; }
    void SetPlainSQLChosen(bool on) override { Plain = on; }
    int SQLDialect() const override { return Dialect; }
    void SetSQLDialect(int d) override { Dialect = d; }
};

// The menu is built once in SetUp; DocumentChanged counts the changes and marks the menu again for
// the document, as the program does after a change.
struct Menu : ::testing::Test {
    TdmHighlighters dm;
    QMenu menu;
    TImageList icons = BuildHighlighterImageList();
    THighlighterMenu hm{&dm, &menu, &icons};
    FakeDocument doc;
    int changes = 0;
    void SetUp() override
    {
        // Every menu command acts on whatever CurrentDocument returns, here the fixture's
        // document.
        hm.CurrentDocument = [this] { return &doc; };
        hm.DocumentChanged = [this] {
            ++changes;
            hm.MarkFor(&doc);
        };
        hm.Build();
    }
    // Opens a document as the program does for a named file.
    void open(const QString &name)
    {
        // The document is reset first so Attempts and FailuresLeft do not carry over; its
        // highlighter, icon and SQL fields then come from HighlightingForNewDocument, which sees
        // any entry stored for that name.
        doc = FakeDocument();
        doc.Name = name;
        const TDocumentHighlighting d = HighlightingForNewDocument(dm, name);
        doc.H = d.Highlighter;
        doc.Icon = d.Icon;
        doc.Plain = d.PlainSQLChosen;
        doc.Dialect = d.SQLDialect;
        hm.MarkFor(&doc);
    }
    // Menu items and SetHighlighter take the highlighter's index in the module, not its component.
    int index(const char *component) { return dm.IndexOf(dm.FindComponent(QLatin1String(component))); }
    QString checked() { return hm.CheckedItem() ? hm.CheckedItem()->text() : QString(); }
};
} // namespace

TEST_F(Menu, ItemsInOrder)
{
    const auto items = menu.actions();
    // Default, None and the separator, then one item per highlighter (27) plus the SQL dialect
    // submenu item.
    ASSERT_EQ(items.size(), 3 + 27 + 1);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Default"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("None"));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), QStringLiteral("Object Pascal"));
    EXPECT_EQ(items[3]->data().toInt(), 0);
    EXPECT_EQ(items[17]->text(), QStringLiteral("SQL"));
    EXPECT_EQ(items[18]->menu(), hm.miChangeSQLDialect());
    EXPECT_EQ(items[18]->text(), QStringLiteral("SQL with dialect"));
    // The submenu's item carries -1, which is not a highlighter index.
    EXPECT_EQ(items[18]->data().toInt(), -1);
    EXPECT_EQ(items[19]->text(), QStringLiteral("HTML"));
    EXPECT_EQ(items[19]->data().toInt(), 15);
    QStringList dialects;
    QList<int> tags;
    for (QAction *a : hm.miChangeSQLDialect()->actions()) {
        dialects << a->text();
        tags << a->data().toInt();
    }
    EXPECT_EQ(dialects.join(u','), QStringLiteral("Standard,Interbase 6,MS SQL 2000,MS SQL 7,Oracle,Sybase,Ingres,MySQL"));
    // The tags are dialect values in a menu order that differs from their numbering: MySQL is 3
    // yet comes last.
    EXPECT_EQ(tags, QList<int>({0, 1, 7, 2, 4, 5, 6, 3}));
    // Building again (after the extension settings changed) gives the same items once.
    hm.Build();
    EXPECT_EQ(menu.actions().size(), 3 + 27 + 1);
    // Rebuilding replaces the old items and submenu instead of adding to them.
    EXPECT_EQ(menu.findChildren<QMenu *>().size(), 1);
}

TEST_F(Menu, ChoosingWhatTheExtensionGivesStoresNothing)
{
    open(QStringLiteral("/src/x.pas"));
    EXPECT_EQ(checked(), QStringLiteral("Default"));
    hm.LanguageItem(index("SynCppSyn"))->trigger();
    EXPECT_EQ(doc.H, dm.FindComponent(QStringLiteral("SynCppSyn")));
    EXPECT_EQ(doc.Icon, 3);
    EXPECT_EQ(checked(), QStringLiteral("C++"));
    EXPECT_EQ(hm.DefaultItem(), hm.CheckedItem());
    // C++ differs from what the .pas extension gives, so the choice is stored under C++'s ID 3.
    ASSERT_TRUE(dm.FileHighlighterDB().GetFilesProperty(doc.Name).has_value());
    EXPECT_EQ(dm.FileHighlighterDB().GetFilesProperty(doc.Name)->ID, 3);
    // Back to Pascal, which the extension gives anyway: the entry goes.
    hm.LanguageItem(index("SynPasSyn"))->trigger();
    EXPECT_EQ(checked(), QStringLiteral("Default"));
    EXPECT_FALSE(dm.FileHighlighterDB().GetFilesProperty(doc.Name).has_value());
}

TEST_F(Menu, NoneIsRememberedForTheFile)
{
    open(QStringLiteral("/src/y.cpp"));
    hm.miNone()->trigger();
    EXPECT_EQ(doc.H, nullptr);
    EXPECT_EQ(doc.Icon, 0);
    // None is stored as NoHighlighterID, so reopening the file keeps it without a highlighter.
    EXPECT_EQ(dm.FileHighlighterDB().GetFilesProperty(doc.Name)->ID, NoHighlighterID);
    open(QStringLiteral("/src/y.cpp"));
    EXPECT_EQ(doc.H, nullptr);
    EXPECT_EQ(checked(), QStringLiteral("None"));
    // "Default" forgets the choice.
    hm.miDefault()->trigger();
    EXPECT_EQ(doc.H, dm.FindComponent(QStringLiteral("SynCppSyn")));
    EXPECT_EQ(doc.Icon, 3);
    EXPECT_FALSE(dm.FileHighlighterDB().GetFilesProperty(doc.Name).has_value());
}

TEST_F(Menu, DialectIsRecordedAndShownAgain)
{
    open(QStringLiteral("/db/a.sql"));
    // MySQL is stored as dialect 3 under SQL's ID 15 with PlainFlag 0, and the module's SQL
    // highlighter switches to it too.
    hm.DialectItem(sqlMySQL)->trigger();
    const auto entry = dm.FileHighlighterDB().GetFilesProperty(QStringLiteral("/db/a.sql"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->ID, 15);
    EXPECT_EQ(entry->PlainFlag, 0);
    EXPECT_EQ(entry->SQLDialect, 3);
    EXPECT_EQ(dm.SynSQLSyn()->SQLDialect(), int(sqlMySQL));
    EXPECT_FALSE(doc.Plain);
    // The choice causes exactly one DocumentChanged call.
    EXPECT_EQ(changes, 1);
    // Reopened: "SQL with dialect" with MySQL checked.
    open(QStringLiteral("/db/a.sql"));
    // The checked item is the submenu's own action, not a language item.
    EXPECT_EQ(hm.CheckedItem(), hm.miChangeSQLDialect()->menuAction());
    EXPECT_TRUE(hm.DialectItem(sqlMySQL)->isChecked());
    EXPECT_FALSE(hm.DialectItem(sqlStandard)->isChecked());
    // Plain SQL chosen again: the extension gives SQL, so the entry goes and "Default" shows.
    hm.LanguageItem(index("SynSQLSyn"))->trigger();
    EXPECT_TRUE(doc.Plain);
    EXPECT_EQ(checked(), QStringLiteral("Default"));
    EXPECT_FALSE(hm.DialectItem(sqlMySQL)->isChecked());
    EXPECT_FALSE(dm.FileHighlighterDB().GetFilesProperty(QStringLiteral("/db/a.sql")).has_value());
    // The dialect lives on the module's one SQL highlighter, so it is put back for whatever runs
    // later.
    dm.SynSQLSyn()->SetSQLDialect(sqlStandard);
}

TEST_F(Menu, AttachingIsRetriedTenTimes)
{
    open(QStringLiteral("/src/r.pas"));
    // Nine failures and then a success: the tenth attempt attaches and the choice is stored under
    // Java's ID 9.
    doc.FailuresLeft = 9;
    hm.SetHighlighter(&doc, index("SynJavaSyn"));
    EXPECT_EQ(doc.Attempts, 10);
    EXPECT_EQ(doc.H, dm.FindComponent(QStringLiteral("SynJavaSyn")));
    EXPECT_EQ(dm.FileHighlighterDB().GetFilesProperty(doc.Name)->ID, 9);

    open(QStringLiteral("/src/s.pas"));
    // Ten failures use up every attempt: the old highlighter stays, nothing is stored and
    // "Default" stays checked.
    doc.FailuresLeft = 10;
    hm.SetHighlighter(&doc, index("SynJavaSyn"));
    EXPECT_EQ(doc.Attempts, 10);
    EXPECT_EQ(doc.H, dm.FindComponent(QStringLiteral("SynPasSyn")));
    EXPECT_FALSE(dm.FileHighlighterDB().GetFilesProperty(doc.Name).has_value());
    EXPECT_EQ(checked(), QStringLiteral("Default"));
}

TEST_F(Menu, SmartAndUntitledDocuments)
{
    // With smart highlighting on, an HTML file gets the combined highlighter, and picking HTML
    // explicitly matches what the extension gives, so nothing is stored.
    dm.Entry(index("SynHTMLSyn"))->Record().SmartHighlighting = true;
    open(QStringLiteral("/web/index.html"));
    EXPECT_EQ(doc.H, dm.SynMultiHTMLSyn());
    EXPECT_EQ(doc.Icon, 10);
    EXPECT_EQ(checked(), QStringLiteral("Default"));
    hm.LanguageItem(index("SynHTMLSyn"))->trigger();
    EXPECT_EQ(doc.H, dm.SynMultiHTMLSyn());
    EXPECT_EQ(dm.FileHighlighterDB().Count(), 0);

    // An untitled document: nothing is recorded; its default is the default highlighter.
    dm.DefaultIDProvider = [] { return quint16(12); };
    // An empty name is an untitled document.
    open(QString());
    EXPECT_EQ(doc.H, dm.FindComponent(QStringLiteral("SynPythonSyn")));
    EXPECT_EQ(checked(), QStringLiteral("Default"));
    hm.LanguageItem(index("SynPerlSyn"))->trigger();
    EXPECT_EQ(checked(), QStringLiteral("Perl"));
    EXPECT_EQ(dm.FileHighlighterDB().Count(), 0);
    hm.miDefault()->trigger();
    EXPECT_EQ(doc.H, dm.FindComponent(QStringLiteral("SynPythonSyn")));
}
