// The template commands in the main window: Ctrl+J on a document, the selection window, the
// inputs, the cached sets and their refresh, the messages of missing and faulty files, and the
// variables' editor.
#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "templates/ui/uTemplateCommands.h"
#include "editor/uEnhancedSynEdit.h"
#include "highlighters/udmHighlighters.h"
#include "settings/uStringSaving.h"
#include "support/MainWindowFixture.h"
#include "templates/ui/ufrmEditVariables.h"
#include "templates/ui/ufrmTemplates.h"
#include "texttools/ui/ufrmInputs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

#include "support/WhenModal.h"

namespace {

// The document's lines joined with "\n".
QString Content(const TEnhancedSynEdit *edit)
{
    QStringList lines;
    for (int i = 0; i < edit->Lines().Count(); ++i) lines << edit->Lines().Get(i);
    return lines.join(u'\n');
}

QByteArray TemplateFile(const QByteArray &templates)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<templates>\n" + templates + "\n</templates>\n";
}

class TemplateCommands : public MainWindowFixture {
protected:
    void SetUp() override
    {
        FreeHighlighters();
        MainWindowFixture::SetUp();
        Docs = Documents();
        Commands = MainWindowFixture::TemplateCommands();
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        Prompts->Clear();
    }
    void TearDown() override
    {
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        MainWindowFixture::TearDown();
        Window.reset();
        FreeHighlighters();
    }
    TEnhancedSynEdit *Open(const QString &name, const QString &text, int caretX, int caretY = 1)
    {
        Dir.Write(name, text.toUtf8());
        if (!Files()->OpenOrSwitchFile(Dir.File(name))) return nullptr;
        TEnhancedSynEdit *edit = Docs->ActiveEditor();
        edit->SetCaretXY({caretX, caretY});
        return edit;
    }
    // Ctrl+J as the user presses it in the edit control.
    void PressCtrlJ(TEnhancedSynEdit *edit)
    {
        Window->show();
        QApplication::setActiveWindow(Window.get());
        edit->setFocus();
        Window->Actions().UpdateAll();
        QApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_J, Qt::ControlModifier);
    }
    void Process()
    {
        Window->Actions().UpdateAll();
        ASSERT_TRUE(Commands->actProcessTemplate->Execute());
    }

    TDocuments *Docs = nullptr;
    TTemplateCommands *Commands = nullptr;
};

} // namespace

TEST_F(TemplateCommands, CtrlJExpandsTheWordBeforeTheCaretAsOneUndoStep)
{
    Dir.Write(QStringLiteral("templates/cpp.xml"),
              TemplateFile("<template name=\"if statement\" shortcut=\"if\"><![CDATA[\n    if (|) {\n    }\n]]></template>\n"
                           "<template name=\"while\" shortcut=\"while\">while (|) {}</template>"));
    TEnhancedSynEdit *edit = Open(QStringLiteral("a.cpp"), QStringLiteral("    if"), 7);
    ASSERT_NE(edit, nullptr);
    PressCtrlJ(edit);
    EXPECT_EQ(edit->Lines().Count(), 2);
    EXPECT_EQ(edit->Lines().Get(0), "    if () {");
    EXPECT_EQ(edit->Lines().Get(1), "    }");
    EXPECT_EQ(edit->CaretXY().Char, 9);
    EXPECT_EQ(edit->CaretXY().Line, 1);
    EXPECT_TRUE(Prompts->AllTexts().isEmpty()) << Prompts->AllTexts().join(u'\n').toStdString();
    edit->Undo();
    EXPECT_EQ(edit->Lines().Count(), 1);
    EXPECT_EQ(edit->Lines().Get(0), "    if");
}

TEST_F(TemplateCommands, NumberedInputsAskOneFieldEachAndCancelChangesNothing)
{
    Dir.Write(QStringLiteral("templates/default.xml"),
              TemplateFile("<template name=\"pair\" shortcut=\"pair\" inputdesc2=\"Second\" inputdesc5=\"Fifth\">"
                           "[%INPUT2%|%input5%]</template>"));
    TEnhancedSynEdit *edit = Open(QStringLiteral("notes.txt"), QStringLiteral("pair"), 5);
    ASSERT_NE(edit, nullptr);
    edit->SetModified(false);
    bool asked = false;
    WhenModal<TfrmInputs>([&](TfrmInputs &dlg) {
        asked = true;
        EXPECT_EQ(dlg.Count(), 2);
        EXPECT_EQ(dlg.InputLabel(1)->text(), "Second");
        EXPECT_EQ(dlg.InputLabel(2)->text(), "Fifth");
        EXPECT_TRUE(dlg.windowTitle().endsWith(QLatin1String(": pair"))) << dlg.windowTitle().toStdString();
        dlg.reject();
    });
    Process();
    EXPECT_TRUE(asked);
    EXPECT_EQ(Content(edit), "pair");
    EXPECT_FALSE(edit->Modified());

    WhenModal<TfrmInputs>([](TfrmInputs &dlg) {
        dlg.Input(1)->setText(QStringLiteral("two"));
        dlg.Input(2)->setText(QStringLiteral("five"));
        dlg.accept();
    });
    Process();
    EXPECT_EQ(Content(edit), "[twofive]");
    EXPECT_EQ(edit->CaretXY().Char, 5);
}

TEST_F(TemplateCommands, SingleInputUsesTheInputBox)
{
    Dir.Write(QStringLiteral("templates/default.xml"),
              TemplateFile("<template name=\"cls\" shortcut=\"cls\" inputdesc=\"Class name\">class %Input% {}</template>"));
    TEnhancedSynEdit *edit = Open(QStringLiteral("notes.txt"), QStringLiteral("cls"), 4);
    Prompts->Answer(QVariant()); // Cancel
    Process();
    EXPECT_EQ(Content(edit), "cls");
    Prompts->Answer(QStringLiteral("Foo"));
    Process();
    EXPECT_EQ(Content(edit), "class Foo {}");
    ASSERT_GE(Prompts->Records().size(), 2);
    EXPECT_EQ(Prompts->Records().last().Kind, "input");
}

TEST_F(TemplateCommands, SelectionWindowFiltersByTypedLetters)
{
    Dir.Write(QStringLiteral("templates/default.xml"),
              TemplateFile("<template name=\"for\" shortcut=\"for\">FOR</template>"
                           "<template name=\"foreach\" shortcut=\"foreach\">EACH</template>"
                           "<template name=\"while\" shortcut=\"while\">WHILE</template>"));
    TEnhancedSynEdit *edit = Open(QStringLiteral("notes.txt"), QStringLiteral("x for"), 6);
    WhenModal<TfrmTemplates>([](TfrmTemplates &w) {
        EXPECT_EQ(w.Count(), 2);
        EXPECT_EQ(w.Filter(), "for");
        QTest::keyClick(w.lbTemplates, Qt::Key_E);
        EXPECT_EQ(w.Count(), 1);
        QTest::keyClick(w.lbTemplates, Qt::Key_1); // not a letter: swallowed
        EXPECT_EQ(w.Filter(), "fore");
        QTest::keyClick(w.lbTemplates, Qt::Key_Return);
    });
    Process();
    // The word of the document is replaced, whatever was typed in the window.
    EXPECT_EQ(Content(edit), "x EACH");

    // A word that matches nothing lists all; the choice goes after the word, which stays.
    edit->SetText(QStringLiteral("xyz"));
    edit->SetCaretXY({4, 1});
    WhenModal<TfrmTemplates>([](TfrmTemplates &w) {
        EXPECT_EQ(w.Count(), 3);
        EXPECT_EQ(w.Filter(), "");
        w.lbTemplates->setCurrentRow(2);
        w.accept();
    });
    Process();
    EXPECT_EQ(Content(edit), "xyzWHILE");

    // Escape inserts nothing.
    WhenModal<TfrmTemplates>([](TfrmTemplates &w) { QTest::keyClick(w.lbTemplates, Qt::Key_Escape); });
    Process();
    EXPECT_EQ(Content(edit), "xyzWHILE");
}

TEST_F(TemplateCommands, SelectionIsReplacedAndIndentedUnderItsColumn)
{
    Dir.Write(QStringLiteral("templates/default.xml"),
              TemplateFile("<template name=\"wrap\" shortcut=\"wrap\"><![CDATA[begin\n  %block%\nend|]]></template>"));
    TEnhancedSynEdit *edit = Open(QStringLiteral("notes.txt"), QStringLiteral("\tab cd ef"), 1);
    edit->SetBlockBegin({3, 1});
    edit->SetBlockEnd({5, 1});
    Process();
    EXPECT_EQ(edit->Lines().Get(0), "\tabegin");
    // Continuation lines copy the tab of the line and a space for the letter before the start.
    EXPECT_EQ(edit->Lines().Get(1), "\t   b ");
    EXPECT_EQ(edit->Lines().Get(2), "\t endcd ef");
    EXPECT_EQ(edit->CaretXY().Char, 6);
    EXPECT_EQ(edit->CaretXY().Line, 3);
    edit->Undo();
    EXPECT_EQ(Content(edit), "\tab cd ef");
}

TEST_F(TemplateCommands, DefaultFileServesUntilRefresh)
{
    Dir.Write(QStringLiteral("templates/default.xml"),
              TemplateFile("<template name=\"t\" shortcut=\"t\">from default</template>"));
    TEnhancedSynEdit *edit = Open(QStringLiteral("page.html"), QStringLiteral("t"), 2);
    ASSERT_NE(edit->Highlighter(), nullptr);
    Window->Actions().UpdateAll();
    EXPECT_FALSE(Commands->actRefresfTemplates->isEnabled()); // nothing loaded yet
    Process();
    EXPECT_EQ(Content(edit), "from default");

    Dir.Write(QStringLiteral("templates/html.xml"), TemplateFile("<template name=\"t\" shortcut=\"t\">from html</template>"));
    edit->SetText(QStringLiteral("t"));
    edit->SetCaretXY({2, 1});
    Process();
    EXPECT_EQ(Content(edit), "from default");

    Window->Actions().UpdateAll();
    ASSERT_TRUE(Commands->actRefresfTemplates->isEnabled());
    EXPECT_EQ(Commands->actRefresfTemplates->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    Commands->actRefresfTemplates->Execute();
    edit->SetText(QStringLiteral("t"));
    edit->SetCaretXY({2, 1});
    Process();
    EXPECT_EQ(Content(edit), "from html");
    EXPECT_TRUE(Prompts->AllTexts().isEmpty());
}

TEST_F(TemplateCommands, MissingAndFaultyFilesAreReportedAndTriedAgain)
{
    TEnhancedSynEdit *edit = Open(QStringLiteral("notes.txt"), QStringLiteral("t"), 2);
    Process();
    ASSERT_EQ(Prompts->Messages().size(), 1);
    EXPECT_EQ(Prompts->Messages().first(), QStringLiteral("Couldn't find ") + AppPaths().DefaultTemplate + u'.');
    EXPECT_EQ(Content(edit), "t");

    Prompts->Clear();
    Dir.Write(QStringLiteral("templates/default.xml"), "<templates><template shortcut=\"t\">x</templates>");
    Process();
    ASSERT_EQ(Prompts->Messages().size(), 1);
    EXPECT_TRUE(Prompts->Messages().first().startsWith(QStringLiteral("Error during reading templates.\r\nError text: ")))
        << Prompts->Messages().first().toStdString();
    EXPECT_EQ(Content(edit), "t");

    Prompts->Clear();
    Dir.Write(QStringLiteral("templates/default.xml"), TemplateFile(""));
    Process();
    EXPECT_EQ(Prompts->Messages(), QStringList{QStringLiteral("No template defined.")});
    EXPECT_EQ(Content(edit), "t");
}

TEST_F(TemplateCommands, ExternalEntityInsertsNothingFromItsFile)
{
    Dir.Write(QStringLiteral("secret.txt"), "SECRET");
    const QByteArray url = QUrl::fromLocalFile(Dir.File(QStringLiteral("secret.txt"))).toEncoded();
    Dir.Write(QStringLiteral("templates/default.xml"),
              "<?xml version=\"1.0\"?><!DOCTYPE templates [<!ENTITY x SYSTEM \"" + url +
                  "\">]><templates><template name=\"x\" shortcut=\"x\">[&x;]</template></templates>");
    TEnhancedSynEdit *edit = Open(QStringLiteral("notes.txt"), QStringLiteral("x"), 2);
    Process();
    EXPECT_EQ(Content(edit), "[]");
}

TEST_F(TemplateCommands, VariablesEditorRefusesBadNamesAndStoresOnOK)
{
    StringLists().TemplateVariables = QStringList{QStringLiteral("email=me"), QStringLiteral("www=")};
    TfrmEditVariables dlg;
    dlg.SetVariables(StringLists().TemplateVariables);
    EXPECT_EQ(dlg.windowTitle(), "Variables' editor");
    const struct {
        const char *typed, *message;
    } refused[] = {
        {"a=b", "Key may not contain equals sign (\"=\")"},
        {"WWW", "A key with the name of \"WWW\" already exists"},
        {"", "A variable needs a name."},
    };
    for (const auto &r : refused) {
        Prompts->Clear();
        dlg.vleVariables->item(0, 0)->setText(QString::fromLatin1(r.typed));
        EXPECT_EQ(dlg.vleVariables->item(0, 0)->text(), "email") << r.typed;
        EXPECT_EQ(Prompts->Messages(), QStringList{QString::fromLatin1(r.message)}) << r.typed;
    }
    Prompts->Clear();
    dlg.vleVariables->item(0, 0)->setText(QStringLiteral("mail"));
    EXPECT_TRUE(Prompts->AllTexts().isEmpty());
    dlg.AddRow(); // a row left without a name is not stored
    EXPECT_EQ(dlg.Variables(), QStringList({"mail=me", "www="}));

    // Through the command: OK stores the grid, Cancel keeps the list.
    WhenModal<TfrmEditVariables>([](TfrmEditVariables &d) {
        d.vleVariables->item(1, 1)->setText(QStringLiteral("example.org"));
        d.accept();
    });
    Window->Actions().UpdateAll();
    Commands->actEditTemplatesVariables->Execute();
    EXPECT_EQ(StringLists().TemplateVariables, QStringList({"email=me", "www=example.org"}));
    WhenModal<TfrmEditVariables>([](TfrmEditVariables &d) {
        d.DeleteRow();
        d.reject();
    });
    Commands->actEditTemplatesVariables->Execute();
    EXPECT_EQ(StringLists().TemplateVariables.size(), 2);
}

TEST(TemplateWindow, StaysInsideTheScreenArea)
{
    const QRect area(0, 0, 1280, 800);
    const QSize size(291, 297);
    const struct {
        QPoint wanted, expected;
    } cases[] = {
        {{100, 100}, {100, 100}},
        {{1100, 100}, {1279 - 291 - 5, 100}},
        {{100, 700}, {100, 799 - 297 - 5}},
        {{1200, 790}, {1279 - 291 - 5, 799 - 297 - 5}},
        {{-50, -20}, {0, 0}},
    };
    for (const auto &c : cases) EXPECT_EQ(TfrmTemplates::PlaceInside(c.wanted, size, area), c.expected);
    const QRect second(1280, 0, 1920, 1080); // a screen right of the first
    EXPECT_EQ(TfrmTemplates::PlaceInside({3000, 50}, size, second), QPoint(1280 + 1919 - 291 - 5, 50));
}
