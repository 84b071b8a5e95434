// Documents and their highlighters: what a new or opened document gets, the "Change highlighter"
// menu with its record of choices per file, the dialogs' filters, Save As under a new extension.
#include "core/uAppPaths.h"
#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "highlighters/ui/uHighlighterCommands.h"
#include "highlighters/uFileHighlighterDB.h"
#include "highlighters/ui/uHighlighterMenu.h"
#include "highlighters/uSynMultiSyn.h"
#include "highlighters/uSynSQLSyn.h"
#include "highlighters/ui/uSynScintillaLexer.h"
#include "highlighters/udmHighlighters.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"
#include "support/MainWindowFixture.h"

#include <QMenu>
#include <QTabWidget>

// Remembers the filter entry the save dialog was opened with.
class TFilterRecordingPrompter : public TScriptedPrompter {
public:
    // Records the dialog's FilterIndex before handing over to the base prompter, which still
    // supplies the scripted answer, so a test can see which filter entry was preselected.
    QString SaveFile(TFileDialogOptions &options) override
    {
        FilterIndex = options.FilterIndex;
        return TScriptedPrompter::SaveFile(options);
    }
    // Holds the last FilterIndex a save dialog was given; tests compare it against 1-based filter
    // entries.
    int FilterIndex = 0;
};

class HighlightingDocuments : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // Every test starts with a fresh registry and an empty file-to-highlighter database.
        FreeHighlighters();
        MainWindowFixture::SetUp();
        // These pointers are fetched again in each SetUp, because TearDown destroys the window and
        // frees the highlighters they point into.
        Docs = Documents();
        F = Files();
        Menu = HighlighterCommands()->ChangeHighlighterMenu();
        Dm = dmHighlighters();
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        // Clears prompts answered or recorded so far, so a test's scripted answers and its failure
        // messages start from nothing.
        Prompts->Clear();
    }
    void TearDown() override
    {
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        MainWindowFixture::TearDown();
        // The window goes first and the highlighters after it, the reverse of SetUp, which frees
        // the highlighters before building the window.
        Window.reset();
        FreeHighlighters();
    }
    // Writes the bytes under the fixture's directory and opens the file as the user would; nullptr
    // means the open was refused, and the recorded prompts then say why, as the first test prints.
    TEnhancedSynEdit *Open(const QString &name, const QByteArray &bytes)
    {
        Dir.Write(name, bytes);
        if (!F->OpenOrSwitchFile(Dir.File(name))) return nullptr;
        return Docs->ActiveEditor();
    }
    // Closes any open copy first, so the file is opened anew and its highlighter is chosen again
    // from extension and database instead of switching to the existing tab.
    TEnhancedSynEdit *Reopen(const QString &name)
    {
        if (TDocument *document = F->IsOpened(Dir.File(name))) Docs->Close(document);
        if (!F->OpenOrSwitchFile(Dir.File(name))) return nullptr;
        return Docs->ActiveEditor();
    }
    // Lexes the whole text (end -1), then reads the style at the first byte offset of word;
    // Utf8Text gives byte offsets as Scintilla positions are, and & 0xff keeps only the style
    // number.
    static int StyleAt(TEnhancedSynEdit *edit, const char *word)
    {
        edit->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        const qsizetype pos = edit->Utf8Text().indexOf(word);
        EXPECT_GE(pos, 0) << word;
        return int(edit->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, long(pos)) & 0xff);
    }
    TSynCustomHighlighter *Component(const char *name) const { return Dm->FindComponent(QLatin1String(name)); }
    int IndexOf(const char *name) const { return Dm->IndexOf(Component(name)); }
    int TabIcon(TEnhancedSynEdit *edit) const { return Docs->DocumentOf(edit)->HighlighterIcon(); }
    TDocument *DocumentOf(TEnhancedSynEdit *edit) const { return Docs->DocumentOf(edit); }
    // An empty optional means the file has no recorded choice and so gets what its extension
    // gives.
    std::optional<TFileHighlighterEntry> DbEntry(const QString &name) const
    {
        return Dm->FileHighlighterDB().GetFilesProperty(Dir.File(name));
    }

    TDocuments *Docs = nullptr;
    TFiles *F = nullptr;
    THighlighterMenu *Menu = nullptr;
    TdmHighlighters *Dm = nullptr;
};

TEST_F(HighlightingDocuments, OpenedFilesGetTheirLanguageAndItsStyles)
{
    const struct {
        const char *name;
        QByteArray text;
        const char *component;
        int icon;
        const char *keyword, *plain;
    } cases[] = {
        {"src/main.cpp", "int main()\n{\n    return count;\n}\n", "SynCppSyn", 3, "return", "count"},
        {"src/Unit1.PAS", "begin\n  total := 1;\nend.\n", "SynPasSyn", 2, "begin", "total"},
        {"web/page.html", "<html>\n<?php echo $x; ?>\ntext here\n</html>\n", "SynHTMLSyn", 10, "<html", "text"},
        {"db/query.sql", "SELECT name FROM people;\n", "SynSQLSyn", 9, "SELECT", "name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TEnhancedSynEdit *edit = Open(QLatin1String(c.name), c.text);
        ASSERT_NE(edit, nullptr) << Prompts->AllTexts().join(u'\n').toStdString();
        EXPECT_EQ(edit->Highlighter(), Component(c.component));
        EXPECT_EQ(DocumentOf(edit)->Highlighter(), edit->Highlighter()) << "the control shows its document's";
        EXPECT_EQ(TabIcon(edit), c.icon);
        ASSERT_NE(LexerOf(edit), nullptr);
        // Different styles at the keyword and the ordinary word show the lexer really colours the
        // text, not only that one is attached.
        EXPECT_NE(StyleAt(edit, c.keyword), StyleAt(edit, c.plain));
        // Attaching a highlighter while opening must not mark the document changed.
        EXPECT_FALSE(edit->Modified());
        // The file gets what its extension gives: "Default" is checked; an SQL file for which
        // plain SQL was never chosen shows its dialect.
        if (edit->Highlighter() == Dm->SynSQLSyn()) {
            EXPECT_EQ(Menu->CheckedItem(), Menu->miChangeSQLDialect()->menuAction());
            EXPECT_TRUE(Menu->DialectItem(sqlStandard)->isChecked());
        } else {
            EXPECT_EQ(Menu->CheckedItem(), Menu->miDefault());
        }
    }
    // A file no language claims is plain text.
    TEnhancedSynEdit *plain = Open(QStringLiteral("notes.txt"), "just words\n");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Highlighter(), nullptr);
    EXPECT_EQ(LexerOf(plain), nullptr);
    EXPECT_EQ(TabIcon(plain), 0);
}

TEST_F(HighlightingDocuments, SmartHtmlGetsTheCombinationAndTheCaretLanguage)
{
    // Smart highlighting on HTML makes the .html file get the combined multi-language highlighter
    // instead of plain HTML, while the tab keeps HTML's icon and the menu stays on Default.
    Dm->EntryOf(Component("SynHTMLSyn"))->Record().SmartHighlighting = true;
    TEnhancedSynEdit *edit = Open(QStringLiteral("index.html"),
                                  "<html>\n<body>\n<?php\n  echo $x;\n?>\n</body>\n</html>\n");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Highlighter(), Dm->SynMultiHTMLSyn());
    EXPECT_EQ(TabIcon(edit), 10);
    EXPECT_EQ(Menu->CheckedItem(), Menu->miDefault());
    edit->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    // Colourising first fixes the language ranges; caret {3,4} sits on "echo $x;" inside the <?php
    // block, and {1,2} on the <body> line.
    edit->SetCaretXY({3, 4});
    EXPECT_EQ(edit->GetCurrentHighLighter(), Component("SynPHPSyn"));
    edit->SetCaretXY({1, 2});
    EXPECT_EQ(edit->GetCurrentHighLighter(), Component("SynHTMLSyn"));
}

TEST_F(HighlightingDocuments, MenuChoiceIsRecordedAndUsedOnReopening)
{
    TEnhancedSynEdit *edit = Open(QStringLiteral("build.txt"), "def run():\n    return 1\n");
    ASSERT_NE(edit, nullptr);
    // Registry index, by which both the language items here and the New-with-highlighter actions
    // are addressed.
    const int python = IndexOf("SynPythonSyn");
    Menu->LanguageItem(python)->trigger();
    EXPECT_EQ(edit->Highlighter(), Component("SynPythonSyn"));
    EXPECT_EQ(TabIcon(edit), 20);
    EXPECT_EQ(Menu->CheckedItem(), Menu->LanguageItem(python));
    EXPECT_NE(StyleAt(edit, "return"), StyleAt(edit, "run"));
    auto entry = DbEntry(QStringLiteral("build.txt"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->ID, Dm->Entry(python)->ID());
    // PlainFlag 1 marks a plain language pick; the dialect test below expects 0 for a dialect
    // pick.
    EXPECT_EQ(entry->PlainFlag, 1);

    edit = Reopen(QStringLiteral("build.txt"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Highlighter(), Component("SynPythonSyn"));
    EXPECT_EQ(TabIcon(edit), 20);
    EXPECT_EQ(Menu->CheckedItem(), Menu->LanguageItem(python));

    // "None" on a C++ file is remembered too, and "Default" forgets the choice.
    TEnhancedSynEdit *cpp = Open(QStringLiteral("x.cpp"), "int a;\n");
    ASSERT_NE(cpp, nullptr);
    // None is stored as an entry with NoHighlighterID, which differs from having no entry, so
    // reopening keeps the file unhighlighted.
    Menu->miNone()->trigger();
    EXPECT_EQ(cpp->Highlighter(), nullptr);
    EXPECT_EQ(LexerOf(cpp), nullptr);
    EXPECT_EQ(TabIcon(cpp), 0);
    ASSERT_TRUE(DbEntry(QStringLiteral("x.cpp")).has_value());
    EXPECT_EQ(DbEntry(QStringLiteral("x.cpp"))->ID, NoHighlighterID);
    cpp = Reopen(QStringLiteral("x.cpp"));
    EXPECT_EQ(cpp->Highlighter(), nullptr);
    EXPECT_EQ(Menu->CheckedItem(), Menu->miNone());
    // Default deletes the entry, letting the extension decide again, which brings back the C++
    // highlighter and its icon.
    Menu->miDefault()->trigger();
    EXPECT_EQ(cpp->Highlighter(), Component("SynCppSyn"));
    EXPECT_EQ(TabIcon(cpp), 3);
    EXPECT_FALSE(DbEntry(QStringLiteral("x.cpp")).has_value());

    // The choices outlive the program.
    ASSERT_TRUE(CloseWindow());
    TFileHighlighterDB saved;
    saved.LoadFromFile(AppPaths().FhhFile);
    ASSERT_TRUE(saved.GetFilesProperty(Dir.File(QStringLiteral("build.txt"))).has_value());
    EXPECT_FALSE(saved.GetFilesProperty(Dir.File(QStringLiteral("x.cpp"))).has_value());
}

TEST_F(HighlightingDocuments, ChoosingWhatTheExtensionGivesLeavesNoEntry)
{
    TEnhancedSynEdit *edit = Open(QStringLiteral("a.pas"), "begin end.\n");
    ASSERT_NE(edit, nullptr);
    Menu->LanguageItem(IndexOf("SynJavaSyn"))->trigger();
    ASSERT_TRUE(DbEntry(QStringLiteral("a.pas")).has_value());
    // Picking Pascal, what .pas gives anyway, deletes the Java entry instead of storing a
    // redundant one, so the whole database ends empty.
    Menu->LanguageItem(IndexOf("SynPasSyn"))->trigger();
    EXPECT_EQ(edit->Highlighter(), Component("SynPasSyn"));
    EXPECT_FALSE(DbEntry(QStringLiteral("a.pas")).has_value());
    EXPECT_EQ(Menu->CheckedItem(), Menu->miDefault());
    EXPECT_EQ(Dm->FileHighlighterDB().Count(), 0);
}

TEST_F(HighlightingDocuments, SqlDialectChoiceIsRecordedAndShownAgain)
{
    TEnhancedSynEdit *edit = Open(QStringLiteral("a.sql"), "SELECT 1;\n");
    ASSERT_NE(edit, nullptr);
    // A dialect pick keeps the SQL highlighter but sets the dialect on the shared component and on
    // the document; it is stored with PlainFlag 0 and the dialect.
    Menu->DialectItem(sqlMySQL)->trigger();
    EXPECT_EQ(edit->Highlighter(), Dm->SynSQLSyn());
    EXPECT_EQ(Dm->SynSQLSyn()->SQLDialect(), sqlMySQL);
    EXPECT_FALSE(DocumentOf(edit)->PlainSQLChosen());
    EXPECT_EQ(DocumentOf(edit)->SQLDialect(), sqlMySQL);
    auto entry = DbEntry(QStringLiteral("a.sql"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->ID, Dm->EntryOf(Dm->SynSQLSyn())->ID());
    EXPECT_EQ(entry->PlainFlag, 0);
    EXPECT_EQ(entry->SQLDialect, sqlMySQL);
    EXPECT_EQ(Menu->CheckedItem(), Menu->miChangeSQLDialect()->menuAction());
    EXPECT_TRUE(Menu->DialectItem(sqlMySQL)->isChecked());

    // Another document moves the marks; reopening shows the dialect again.
    ASSERT_NE(Open(QStringLiteral("b.cpp"), "int b;\n"), nullptr);
    // Activating the C++ document re-marks the menu for that document, so the MySQL mark must
    // clear.
    EXPECT_FALSE(Menu->DialectItem(sqlMySQL)->isChecked());
    edit = Reopen(QStringLiteral("a.sql"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(DocumentOf(edit)->SQLDialect(), sqlMySQL);
    EXPECT_FALSE(DocumentOf(edit)->PlainSQLChosen());
    EXPECT_EQ(Menu->CheckedItem(), Menu->miChangeSQLDialect()->menuAction());
    EXPECT_TRUE(Menu->DialectItem(sqlMySQL)->isChecked());

    // Plain SQL on a .sql file is what the extension gives: the entry goes.
    Menu->LanguageItem(IndexOf("SynSQLSyn"))->trigger();
    EXPECT_TRUE(DocumentOf(edit)->PlainSQLChosen());
    EXPECT_FALSE(DbEntry(QStringLiteral("a.sql")).has_value());
    EXPECT_EQ(Menu->CheckedItem(), Menu->miDefault());
}

TEST_F(HighlightingDocuments, DialogFiltersListTheLanguagesThenAllFiles)
{
    // The filter is description|mask pairs, one per registry language in order, then All files,
    // hence 2*(Count+1) pieces; descriptions list masks with commas, the mask part with
    // semicolons.
    const QStringList parts = F->DialogFilter().split(u'|');
    ASSERT_EQ(parts.size(), 2 * (Dm->Count() + 1));
    EXPECT_EQ(parts[0], QStringLiteral("Pascal Files (*.pas,*.dpr,*.dpk,*.inc)"));
    EXPECT_EQ(parts[1], QStringLiteral("*.pas;*.dpr;*.dpk;*.inc"));
    EXPECT_EQ(parts[4], QStringLiteral("C++ files (*.cpp,*.h,*.hpp)"));
    EXPECT_EQ(parts[parts.size() - 2], QStringLiteral("All files (*.*)"));
    EXPECT_EQ(parts.last(), QStringLiteral("*.*"));
    EXPECT_EQ(F->FilterEntryCount(), Dm->Count() + 1);
    const struct {
        const char *extension;
        int entry;
    } cases[] = {{".pas", 1}, {".PAS", 1}, {".h", 3}, {".sql", 15}, {".a51", 7}, {".xyz", 28}, {"", 28}};
    for (const auto &c : cases) EXPECT_EQ(F->GetDefaultFilter(QLatin1String(c.extension)), c.entry) << c.extension;

    // Changed masks reach the dialogs once the settings are applied.
    TMyHighlighter *python = Dm->EntryOf(Component("SynPythonSyn"));
    // Masks are edited between DuplicateAll and UpdateAll; only after UpdateAll do the dialog
    // filter and the default-filter lookup show *.pyw, mapping it to Python's index plus one.
    Dm->DuplicateAll();
    python->AddExtension(QStringLiteral("*.pyw"), false);
    Dm->UpdateAll();
    EXPECT_TRUE(F->DialogFilter().contains(QStringLiteral("Python files (*.py;*.pyw)|*.py;*.pyw|")));
    EXPECT_EQ(F->GetDefaultFilter(QStringLiteral(".pyw")), IndexOf("SynPythonSyn") + 1);
}

TEST_F(HighlightingDocuments, SaveAsChoosesTheHighlighterOfTheNewName)
{
    TEnhancedSynEdit *edit = Open(QStringLiteral("script.txt"), "import os\n");
    ASSERT_NE(edit, nullptr);
    // The scripted answer renames the file to .py; with no recorded choice the new extension
    // decides, giving Python while the menu stays on Default.
    Prompts->Answer(Dir.File(QStringLiteral("script.py")));
    ASSERT_TRUE(F->SaveFileAs(edit));
    EXPECT_EQ(edit->Highlighter(), Component("SynPythonSyn"));
    EXPECT_EQ(TabIcon(edit), 20);
    EXPECT_EQ(Menu->CheckedItem(), Menu->miDefault());
}

TEST_F(HighlightingDocuments, SaveDialogPreselectsTheDocumentsLanguage)
{
    auto owned = std::make_unique<TFilterRecordingPrompter>();
    TFilterRecordingPrompter *prompter = owned.get();
    struct Restore {
        std::unique_ptr<TPrompter> previous;
        ~Restore() { InstallPrompter(std::move(previous)); }
    } restore{InstallPrompter(std::move(owned))};
    const int java = IndexOf("SynJavaSyn");
    HighlighterCommands()->miNewWithHighlighter()->actions()[java]->trigger();
    // A name without extension takes the language's first mask.
    prompter->Answer(Dir.File(QStringLiteral("Main")));
    ASSERT_TRUE(F->SaveFileAs(Docs->ActiveEditor()));
    // Filter entries are 1-based, so Java's preselected entry is its registry index plus one.
    EXPECT_EQ(prompter->FilterIndex, java + 1);
    EXPECT_EQ(DocumentOf(Docs->ActiveEditor())->FileName(), Dir.File(QStringLiteral("Main.java")));
    EXPECT_EQ(Docs->ActiveEditor()->Highlighter(), Component("SynJavaSyn"));
    // Without a highlighter the dialog starts on "All files".
    Settings().DefaultID = NoHighlighterID;
    Docs->NewFile();
    prompter->Answer(Dir.File(QStringLiteral("plain")));
    ASSERT_TRUE(F->SaveFileAs(Docs->ActiveEditor()));
    EXPECT_EQ(prompter->FilterIndex, Dm->Count() + 1);
    EXPECT_EQ(DocumentOf(Docs->ActiveEditor())->FileName(), Dir.File(QStringLiteral("plain")));
}

TEST_F(HighlightingDocuments, NewDocumentsTakeTheDefaultOrTheChosenHighlighter)
{
    // DefaultID decides a new file's highlighter; the menu shows Default because nothing was
    // chosen for the document.
    Settings().DefaultID = Dm->EntryOf(Component("SynCppSyn"))->ID();
    Docs->NewFile();
    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    EXPECT_EQ(edit->Highlighter(), Component("SynCppSyn"));
    EXPECT_EQ(TabIcon(edit), 3);
    EXPECT_EQ(Menu->CheckedItem(), Menu->miDefault());

    Settings().DefaultID = NoHighlighterID;
    Docs->NewFile();
    EXPECT_EQ(Docs->ActiveEditor()->Highlighter(), nullptr);
    EXPECT_EQ(Menu->CheckedItem(), Menu->miDefault());

    // One command per language in "New with highlighter", its tag the registry index.
    QMenu *newMenu = HighlighterCommands()->miNewWithHighlighter();
    // Actions follow registry order, so actions()[java] is Java's command.
    ASSERT_EQ(newMenu->actions().size(), Dm->Count());
    const int java = IndexOf("SynJavaSyn");
    EXPECT_EQ(newMenu->actions()[java]->text(), QStringLiteral("Java"));
    newMenu->actions()[java]->trigger();
    edit = Docs->ActiveEditor();
    EXPECT_EQ(edit->Highlighter(), Component("SynJavaSyn"));
    EXPECT_EQ(TabIcon(edit), 5);
    // A document made from this menu shows its language as an explicit choice, not Default.
    EXPECT_EQ(Menu->CheckedItem(), Menu->LanguageItem(java));
    EXPECT_TRUE(Window->Menu(TMainMenu::File)->actions().contains(newMenu->menuAction()));

    // The enhanced-new list names the languages in registry order.
    const QStringList names = HighlighterCommands()->HighlighterNames();
    ASSERT_EQ(names.size(), Dm->Count());
    EXPECT_EQ(names.first(), QStringLiteral("Object Pascal"));
    EXPECT_EQ(names.last(), QStringLiteral("CORBA IDL"));
    Settings().DefaultID = NoHighlighterID;
}

TEST_F(HighlightingDocuments, ChangeHighlighterIsOnTheViewAndContextMenus)
{
    QMenu *sub = HighlighterCommands()->miChangeHighlighter();
    EXPECT_EQ(sub->title(), QStringLiteral("Change highlighter"));
    EXPECT_TRUE(Window->Menu(TMainMenu::View)->actions().contains(sub->menuAction()));
    // SetUp closed every document, so the submenu starts disabled; opening one enables it.
    EXPECT_FALSE(sub->menuAction()->isEnabled());
    ASSERT_NE(Open(QStringLiteral("a.cpp"), "int a;\n"), nullptr);
    EXPECT_TRUE(sub->menuAction()->isEnabled());
    QMenu context;
    // Emitting ContextMenuAboutToShow with a menu lets the commands add their items to it; the
    // Change highlighter submenu must be among them.
    Q_EMIT Docs->ContextMenuAboutToShow(&context);
    EXPECT_TRUE(context.actions().contains(sub->menuAction()));
}
