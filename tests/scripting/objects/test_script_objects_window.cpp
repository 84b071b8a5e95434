// The object model from both languages against a real main window: one table of cases, each run
// as VBScript and as JScript with the same expected result.
#include "ScriptWindowFixture.h"

#include "core/uPrompter.h"
#include "editor/uEnhancedSynEdit.h"

#include <QApplication>
#include <QFile>

namespace {

// One row of the shared table: VB and JS are bodies that set r, and Expected is compared with what
// Run returns for either language.
struct TCase {
    const char *Name;
    const char *VB;
    const char *JS;
    // An error case is matched through its description, which must be the same text from both
    // languages.
    const char *Expected; // the value of r, or "error: <description>"
};

// Lines are indexed from 1, so Items(0) fails. The colour FF8000 reads back as 33023 = 0x0080FF:
// red sits in the low byte, giving 255 + 128 * 256. Only six hex digits, or seven characters
// starting with '#', are accepted. A bad digit fails later, in the integer conversion.
const TCase Cases[] = {
    {"first line is Items(1)", "r = Editor.ActiveEdit.Lines.Items(1)", "r = Editor.ActiveEdit.Lines.Items(1);", "alpha"},
    {"Items(0) fails", "r = Editor.ActiveEdit.Lines.Items(0)", "r = Editor.ActiveEdit.Lines.Items(0);",
     "error: List index out of bounds (0)"},
    {"Count", "r = Editor.ActiveEdit.Lines.Count", "r = Editor.ActiveEdit.Lines.Count;", "3"},
    {"SelTextAsLines shows the newest selection",
     "Set e = Editor.ActiveEdit\r\ne.SetBlockBegin 1, 1\r\ne.SetBlockEnd 1, 2\r\nSet a = e.SelTextAsLines\r\n"
     "e.SetBlockBegin 1, 2\r\ne.SetBlockEnd 1, 3\r\nSet b = e.SelTextAsLines\r\nr = a.Items(1) & \"|\" & b.Items(1)",
     "var e = Editor.ActiveEdit;\r\ne.SetBlockBegin(1, 1);\r\ne.SetBlockEnd(1, 2);\r\nvar a = e.SelTextAsLines;\r\n"
     "e.SetBlockBegin(1, 2);\r\ne.SetBlockEnd(1, 3);\r\nvar b = e.SelTextAsLines;\r\nr = a.Items(1) + \"|\" + b.Items(1);",
     "beta|beta"},
    {"colour #00FF00 reads back lower case",
     "Dialogs.ColorDialog.SetColorFromHTML \"#00FF00\"\r\nr = Dialogs.ColorDialog.GetColorAsHTML()",
     "Dialogs.ColorDialog.SetColorFromHTML(\"#00FF00\");\r\nr = Dialogs.ColorDialog.GetColorAsHTML();", "#00ff00"},
    {"colour FF8000 is red 255 green 128",
     "Dialogs.ColorDialog.SetColorFromHTML \"FF8000\"\r\nr = Dialogs.ColorDialog.Color",
     "Dialogs.ColorDialog.SetColorFromHTML(\"FF8000\");\r\nr = Dialogs.ColorDialog.Color;", "33023"},
    {"colour of five characters", "Dialogs.ColorDialog.SetColorFromHTML \"00FF0\"",
     "Dialogs.ColorDialog.SetColorFromHTML(\"00FF0\");", "error: TColorDialog: 00FF0 is not HTMLColor."},
    {"colour of eight characters", "Dialogs.ColorDialog.SetColorFromHTML \"#00FF000\"",
     "Dialogs.ColorDialog.SetColorFromHTML(\"#00FF000\");", "error: TColorDialog: #00FF000 is not HTMLColor."},
    {"colour of seven without a hash", "Dialogs.ColorDialog.SetColorFromHTML \"X00FF00\"",
     "Dialogs.ColorDialog.SetColorFromHTML(\"X00FF00\");", "error: TColorDialog: X00FF00 is not HTMLColor."},
    {"colour with a bad digit", "Dialogs.ColorDialog.SetColorFromHTML \"#00GG00\"",
     "Dialogs.ColorDialog.SetColorFromHTML(\"#00GG00\");", "error: '$00GG00' is not a valid integer value"},
    {"highlighter names are case-sensitive", "Editor.NewFileWithHighlighter \"CPP\"",
     "Editor.NewFileWithHighlighter(\"CPP\");", "error: Unknown highlighter."},
    {"a cancelled input dialog keeps its default",
     "If Dialogs.InputDialog.Execute(\"c\", \"p\", \"x\") Then r = \"ok\" Else r = \"cancel\"\r\nr = r & Dialogs.InputDialog.Value",
     "r = (Dialogs.InputDialog.Execute(\"c\", \"p\", \"x\") ? \"ok\" : \"cancel\") + Dialogs.InputDialog.Value;",
     "cancelx"},
    {"versions", "r = System.ScriptingVersion & CStr(System.SupportVersion(0)) & CStr(System.SupportVersion(2)) & CStr(System.SupportVersion(3))",
     "r = \"\" + System.ScriptingVersion + (System.SupportVersion(0) ? \"True\" : \"False\") + (System.SupportVersion(2) ? \"True\" : \"False\") + (System.SupportVersion(3) ? \"True\" : \"False\");",
     "2FalseTrueFalse"},
    {"EndUpdate without BeginUpdate", "Editor.ActiveEdit.EndUpdate", "Editor.ActiveEdit.EndUpdate();",
     "error: TEditControl: Too much of calling EndUpdate method."},
    {"caret and selection ends", "Set e = Editor.ActiveEdit\r\ne.SetCaretXY 3, 2\r\nr = e.CaretX & \",\" & e.CaretY",
     "var e = Editor.ActiveEdit;\r\ne.SetCaretXY(3, 2);\r\nr = e.CaretX + \",\" + e.CaretY;", "3,2"},
    {"a variable defined twice", "Variables.Define \"a\", \"1\"\r\nVariables.Define \"A\", \"2\"",
     "Variables.Define(\"a\", \"1\");\r\nVariables.Define(\"A\", \"2\");", "error: Variable 'A' already exists."},
};

class ScriptObjectsWindow : public ScriptWindowFixture {};

TEST_F(ScriptObjectsWindow, TheTableRunsTheSameInBothLanguages)
{
    for (const TCase &c : Cases) {
        for (TLang lang : {TLang::VB, TLang::JS}) {
            // Every case starts from one three-line document.
            while (Documents()->Count() > 0) Documents()->CloseActive();
            // In the SelTextAsLines case, a is read after the second selection and gives "beta",
            // not "alpha". The object therefore reflects the selection at read time, not when it
            // was taken.
            NewDocument(QStringLiteral("alpha\nbeta\ngamma"));
            // Only the input dialog case queues a null answer. That answer acts as Cancel: Execute
            // returns False and Value keeps its default "x", giving "cancelx".
            if (QString::fromUtf8(c.Name).contains(QLatin1String("input dialog"))) Prompts->Answer(QVariant());
            const QString body = QString::fromUtf8(lang == TLang::VB ? c.VB : c.JS);
            EXPECT_EQ(Run(lang, body), QString::fromUtf8(c.Expected))
                << c.Name << (lang == TLang::VB ? " (VBScript)" : " (JScript)");
        }
    }
}

TEST_F(ScriptObjectsWindow, SelTextWritesAreOneUndoAndReadOnlyDocumentsRefuse)
{
    for (TLang lang : {TLang::VB, TLang::JS}) {
        TEnhancedSynEdit *edit = NewDocument(QStringLiteral("one two"));
        edit->SetBlockBegin({1, 1});
        edit->SetBlockEnd({4, 1});
        EXPECT_EQ(Run(lang, lang == TLang::VB ? QStringLiteral("Editor.ActiveEdit.SelText = \"ONE\"\r\nr = \"ok\"")
                                             : QStringLiteral("Editor.ActiveEdit.SelText = \"ONE\";\r\nr = \"ok\";")),
                  QStringLiteral("ok"));
        // The C++ side counts lines from 0, while the script's Items counts from 1.
        EXPECT_EQ(edit->Lines().Get(0), QStringLiteral("ONE two"));
        // A single Undo restores the whole line, so the script's write was one undo step.
        edit->Undo();
        EXPECT_EQ(edit->Lines().Get(0), QStringLiteral("one two"));

        edit->SetReadOnly(true);
        EXPECT_EQ(Run(lang, lang == TLang::VB ? QStringLiteral("Editor.ActiveEdit.SelText = \"X\"")
                                             : QStringLiteral("Editor.ActiveEdit.SelText = \"X\";")),
                  QStringLiteral("error: TEditControl: The actual file has read only flag."));
        Activate(edit);
        EXPECT_EQ(Run(lang, lang == TLang::VB ? QStringLiteral("Editor.ActiveEdit.Lines.LoadFromFile System.ScriptPath & \"case.vbs\"")
                                             : QStringLiteral("Editor.ActiveEdit.Lines.LoadFromFile(System.ScriptPath + \"case.js\");")),
                  QStringLiteral("error: TLines: The actual file has read only flag."));
        EXPECT_EQ(edit->Lines().Get(0), QStringLiteral("one two"));
        while (Documents()->Count() > 0) Documents()->CloseActive();
    }
}

// A prompter that closes the current document when a script shows "close".
class TClosingPrompter : public TScriptedPrompter {
public:
    // The prompter keeps a reference to the documents and must not outlive them.
    explicit TClosingPrompter(TDocuments &documents) : m_documents(documents) {}
    void ShowMessage(const QString &text) override
    {
        // Closing the document from inside a script call leaves the script holding edit and lines
        // objects whose document is gone; any other message is recorded as usual.
        if (text == QLatin1String("close")) m_documents.CloseActive();
        else TScriptedPrompter::ShowMessage(text);
    }

private:
    TDocuments &m_documents;
};

TEST_F(ScriptObjectsWindow, AnEditControlOfAClosedDocumentErrorsAndNothingCrashes)
{
    struct {
        TLang Lang;
        const char *Body;
        const char *Error;
    } cases[] = {
        {TLang::VB, "Set e = Editor.ActiveEdit\r\nSet l = e.Lines\r\nDialogs.ShowMessage \"close\"\r\nr = l.Count",
         "TLines: There is no opened file."},
        {TLang::JS, "var e = Editor.ActiveEdit;\r\nvar l = e.Lines;\r\nDialogs.ShowMessage(\"close\");\r\nr = l.Count;",
         "TLines: There is no opened file."},
        {TLang::VB, "Set e = Editor.ActiveEdit\r\nDialogs.ShowMessage \"close\"\r\nr = e.CaretX",
         "TEditControl: There is no opened file."},
        {TLang::JS, "var e = Editor.ActiveEdit;\r\nDialogs.ShowMessage(\"close\");\r\nr = e.SelText;",
         "TEditControl: There is no opened file."},
    };
    for (const auto &c : cases) {
        while (Documents()->Count() > 0) Documents()->CloseActive();
        NewDocument(QStringLiteral("text"));
        auto previous = InstallPrompter(std::make_unique<TClosingPrompter>(*Documents()));
        const QString text = c.Lang == TLang::VB
                                 ? QStringLiteral("Sub Main\r\n") + QString::fromUtf8(c.Body) + QStringLiteral("\r\nEnd Sub\r\n")
                                 : QStringLiteral("function Main() {\r\n") + QString::fromUtf8(c.Body) + QStringLiteral("\r\n}\r\n");
        const QString file = WriteScript(c.Lang == TLang::VB ? QStringLiteral("closed.vbs") : QStringLiteral("closed.js"), text);
        // RunScript returns false for a run that ended in an error. The error report then reaches
        // the prompter rather than a return value.
        EXPECT_FALSE(Scripts().RunScript(file, QStringLiteral("Main")));
        // The cast holds because TClosingPrompter derives from TScriptedPrompter. The messages are
        // copied before the prompter is swapped back and destroyed.
        const QStringList messages = static_cast<TScriptedPrompter &>(Prompter()).Messages();
        // The old prompter is restored before the ASSERT, so a failing assertion that leaves the
        // test does not leave the closing prompter installed.
        InstallPrompter(std::move(previous));
        ASSERT_FALSE(messages.isEmpty()) << c.Body;
        // The report's Description line carries the object's own error, for an object taken before
        // the close as well as after.
        EXPECT_TRUE(messages.last().contains(QStringLiteral("Description: ") + QString::fromUtf8(c.Error)))
            << messages.last().toStdString();
    }
}

TEST_F(ScriptObjectsWindow, UpdatesAndTheBusyCursorAreRestoredAfterEveryRun)
{
    TEnhancedSynEdit *edit = NewDocument(QStringLiteral("x"));
    // Three unmatched BeginUpdate calls and a busy cursor are left behind on purpose; the host
    // must undo them when the run ends.
    EXPECT_EQ(Run(TLang::VB, QStringLiteral("Set e = Editor.ActiveEdit\r\ne.BeginUpdate\r\ne.BeginUpdate\r\ne.BeginUpdate\r\n"
                                            "SecretClass.SetCursor True\r\nr = \"ok\"")),
              QStringLiteral("ok"));
    // The update count returns to 0 whatever the number of unmatched calls, and no override cursor
    // is left on the application.
    EXPECT_EQ(edit->UpdateCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Also when the run fails.
    EXPECT_TRUE(Run(TLang::JS, QStringLiteral("Editor.ActiveEdit.BeginUpdate(); SecretClass.SetCursor(true); throw new Error(\"boom\");"))
                    .startsWith(QStringLiteral("error:")));
    EXPECT_EQ(edit->UpdateCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ScriptObjectsWindow, FilesThroughSystemAndLinesAreWholeAndAtomic)
{
    Dir.Write(QStringLiteral("in.txt"), QByteArray("a\nb"));
    const QString in = Dir.File(QStringLiteral("in.txt")), out = Dir.File(QStringLiteral("out.txt"));
    TEnhancedSynEdit *edit = NewDocument(QStringLiteral("l1\nl2"));
    // Lines.SaveToFile writes the document's own breaks.
    const struct {
        int style;
        QByteArray expected;
    } breaks[] = {{lbsUnix, "l1\nl2\n"}, {lbsWindows, "l1\r\nl2\r\n"}, {lbsMacintosh, "l1\rl2\r"}};
    for (const auto &b : breaks) {
        edit->Lines().SetLineBreakStyle(b.style);
        for (TLang lang : {TLang::VB, TLang::JS}) {
            // The output is removed first, so FileExists returning True shows this run wrote it.
            QFile::remove(out);
            const QString body = lang == TLang::VB
                                     ? QStringLiteral("r = System.FileToString(\"%1\")\r\nEditor.ActiveEdit.Lines.SaveToFile \"%2\"\r\nr = Replace(r, vbCrLf, \"|\") & CStr(System.FileExists(\"%2\"))")
                                     : QStringLiteral("r = System.FileToString(\"%1\");\r\nEditor.ActiveEdit.Lines.SaveToFile(\"%2\");\r\nr = r.replace(/\\r\\n/g, \"|\") + (System.FileExists(\"%2\") ? \"True\" : \"False\");");
            // in.txt holds "a\nb", yet replacing CRLF with "|" gives "a|b". FileToString therefore
            // returns the text with CRLF breaks.
            EXPECT_EQ(Run(lang, body.arg(in, out)), QStringLiteral("a|b|True"));
            EXPECT_EQ(Dir.Read(QStringLiteral("out.txt")), b.expected) << b.style;
        }
    }
}

// Lines.LoadFromFile keeps an empty last line of the file as a line, and Lines.SaveToFile writes
// it back: the file comes through byte for byte in the document's breaks.
TEST_F(ScriptObjectsWindow, LinesLoadFromFileKeepsAnEmptyLastLine)
{
    const struct {
        const char *name;
        QByteArray file;
        // Each break ends a line, and text after the last break is one more line. "a\n\n" has two
        // breaks, so it holds two lines, "a" and "".
        const char *expected; // Count|Items(Count)
        QByteArray saved;     // from a document with LF breaks
    } cases[] = {
        {"empty-last.txt", "a\n\n", "2|", "a\n\n"},
        {"crlf-empty-last.txt", "a\r\n\r\n", "2|", "a\n\n"},
        {"plain.txt", "a\nb\n", "2|b", "a\nb\n"},
        {"no-final-break.txt", "a\nb", "2|b", "a\nb\n"},
        {"one-empty-line.txt", "\n", "1|", "\n"},
    };
    for (const auto &c : cases) {
        for (TLang lang : {TLang::VB, TLang::JS}) {
            SCOPED_TRACE(std::string(c.name) + (lang == TLang::VB ? " (VBScript)" : " (JScript)"));
            while (Documents()->Count() > 0) Documents()->CloseActive();
            TEnhancedSynEdit *edit = NewDocument(QStringLiteral("old"));
            // The document's LF style decides the saved breaks. The CRLF file comes back with LF,
            // so LoadFromFile does not adopt the file's breaks.
            edit->Lines().SetLineBreakStyle(lbsUnix);
            const QString name = QString::fromLatin1(c.name);
            Dir.Write(name, c.file);
            const QString body =
                lang == TLang::VB
                    ? QStringLiteral("Set l = Editor.ActiveEdit.Lines\r\nl.LoadFromFile \"%1\"\r\nl.SaveToFile \"%2\"\r\n"
                                     "r = l.Count & \"|\" & l.Items(l.Count)")
                    : QStringLiteral("var l = Editor.ActiveEdit.Lines;\r\nl.LoadFromFile(\"%1\");\r\nl.SaveToFile(\"%2\");\r\n"
                                     "r = l.Count + \"|\" + l.Items(l.Count);");
            EXPECT_EQ(Run(lang, body.arg(Dir.File(name), Dir.File(QStringLiteral("saved.txt")))),
                      QString::fromLatin1(c.expected));
            // A file without a final break gets one when saved: "a\nb" is written as "a\nb\n".
            EXPECT_EQ(Dir.Read(QStringLiteral("saved.txt")), c.saved);
            // The document shows the lines, each ended by its break.
            EXPECT_EQ(edit->Utf8Text(), c.saved);
        }
    }
}

} // namespace

// Help and Editor.OpenProject reach the help runner and the project tree of the window: a missing
// help file or project gets their own messages, not "not available in this build".
TEST_F(ScriptObjectsWindow, HelpAndOpenProjectReachTheWindowsParts)
{
    const QString missingProject = Dir.File(QStringLiteral("missing.tvp"));
    for (TLang lang : {TLang::VB, TLang::JS}) {
        const QString body = lang == TLang::VB
                                 ? QStringLiteral("Help.HTMLHelpIndex \"x.chm\"\r\nr = CStr(Editor.OpenProject(\"%1\"))").arg(missingProject)
                                 : QStringLiteral("Help.HTMLHelpIndex(\"x.chm\");\r\nr = \"\" + Editor.OpenProject(\"%1\");").arg(missingProject);
        // toLower is needed because CStr gives "False" in VBScript and "" + false gives "false" in
        // JScript.
        EXPECT_EQ(Run(lang, body).toLower(), QStringLiteral("false"));
        // Both the help message and the project message reach the prompter, so the texts of the
        // run are searched for each.
        const QString texts = Prompts->AllTexts().join(u'\n');
        EXPECT_TRUE(texts.contains(QStringLiteral("File x.chm doesn't exist."))) << texts.toStdString();
        EXPECT_TRUE(texts.contains(missingProject)) << texts.toStdString();
        // Neither call may answer that it is not available in this build.
        EXPECT_FALSE(texts.contains(QStringLiteral("not available"))) << texts.toStdString();
    }
}
