// The block operation commands through their actions, on a document in memory.
#include "BlockTestText.h"
#include "ui/uActionList.h"
#include "support/ScriptedPrompter.h"
#include "texttools/ui/uBlockActions.h"

#include <QKeySequence>

#include <gtest/gtest.h>

namespace {

class BlockCommands : public ::testing::Test {
protected:
    TActionList Actions;
    TFakeBlockTarget Doc;
    TBlockOperations Ops{Actions, Doc};
    TPrompterScope Prompts;

    void SetText(const QString &marked, TSelectionMode mode = TSelectionMode::Normal)
    {
        const TMarkedText t = ParseMarked(marked, mode);
        Doc.Text = t.Lines;
        Doc.Sel = t.Selection;
    }
    TAction &Act(const char *name) { return Actions[QString::fromLatin1(name)]; }
    bool Exec(const char *name)
    {
        Actions.UpdateAll();
        return Act(name).Execute();
    }
};

} // namespace

TEST_F(BlockCommands, ActionsCarryTheirCaptionsShortcutsAndCategories)
{
    const struct {
        const char *name, *caption, *shortcut, *category;
    } expected[] = {
        {"actBlockUpperCase", "Block to UPPER", "Alt+U", "Block Operations"},
        {"actBlockLowerCase", "Block to lower", "Alt+L", "Block Operations"},
        {"actIndentBlock", "Increase block", "Ctrl+I", "Block Operations"},
        {"actUnindentBlock", "Decrease block", "Ctrl+U", "Block Operations"},
        {"actDeleteRedundantSpaces", "Delete redundant spaces...", "", "Special"},
        {"actCharToBeginOfLine", "Insert to begin of line...", "", "Special"},
        {"actInsertDate", "Insert current date", "F11", "Edit"},
        {"actInsertTime", "Insert current time", "F12", "Edit"},
        {"actInsertGUID", "Insert GUID", "", "Edit"},
    };
    for (const auto &e : expected) {
        TAction *a = Actions.Find(QString::fromLatin1(e.name));
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(e.shortcut))) << e.name;
        EXPECT_EQ(a->Category, QString::fromUtf8(e.category));
        EXPECT_FALSE(a->statusTip().isEmpty());
    }
}

TEST_F(BlockCommands, EnabledOnlyForAnEditableDocument)
{
    SetText(QStringLiteral("ab|c"));
    Actions.UpdateAll();
    EXPECT_TRUE(Act("actBlockUpperCase").isEnabled());
    EXPECT_TRUE(Act("actInsertDate").isEnabled());
    // Indenting needs a selection as well.
    EXPECT_FALSE(Act("actIndentBlock").isEnabled());
    EXPECT_FALSE(Act("actUnindentBlock").isEnabled());
    SetText(QStringLiteral("[ab]c"));
    Actions.UpdateAll();
    EXPECT_TRUE(Act("actIndentBlock").isEnabled());

    for (bool readOnly : {true, false}) {
        Doc.IsReadOnly = readOnly;
        Doc.Document = readOnly; // read-only document, then no document at all
        Actions.UpdateAll();
        for (const char *name : {"actBlockUpperCase", "actBlockLowerCase", "actIndentBlock", "actUnindentBlock",
                                 "actDeleteRedundantSpaces", "actCharToBeginOfLine", "actInsertDate",
                                 "actInsertTime", "actInsertGUID"})
            EXPECT_FALSE(Act(name).isEnabled()) << name;
    }
    // A read-only document is not changed even when a command is called directly.
    Doc.Document = true;
    Doc.IsReadOnly = true;
    Ops.BlockUpperCase();
    Ops.InsertGUID();
    EXPECT_EQ(Doc.Edits, 0);
}

TEST_F(BlockCommands, CaseOfTheWholeTextOnlyAfterYes)
{
    const struct {
        const char *action, *question;
        int answer;
        const char *expected;
        int edits;
    } cases[] = {
        {"actBlockUpperCase", "Upper whole text?", mrNo, "aB|c\nd", 0},
        {"actBlockUpperCase", "Upper whole text?", mrCancel, "aB|c\nd", 0},
        {"actBlockUpperCase", "Upper whole text?", mrYes, "[ABC\nD]", 1},
        {"actBlockLowerCase", "Lower whole text?", mrYes, "[abc\nd]", 1},
    };
    for (const auto &c : cases) {
        SetText(QStringLiteral("aB|c\nd"));
        Doc.Edits = 0;
        Prompts->Clear();
        Prompts->AnswerQuestion(c.answer);
        EXPECT_TRUE(Exec(c.action));
        EXPECT_EQ(Prompts->Questions(), QStringList{QString::fromUtf8(c.question)});
        EXPECT_EQ(Doc.MarkedText(), QString::fromUtf8(c.expected)) << c.action << ' ' << c.answer;
        EXPECT_EQ(Doc.Edits, c.edits);
    }
    // With a selection there is no question, and the change is one step.
    SetText(QStringLiteral("a[bc]d"));
    Doc.Edits = 0;
    Prompts->Clear();
    Exec("actBlockUpperCase");
    EXPECT_TRUE(Prompts->Questions().isEmpty());
    EXPECT_EQ(Doc.MarkedText(), QStringLiteral("a[BC]d"));
    EXPECT_EQ(Doc.Edits, 1);
}

TEST_F(BlockCommands, IndentUsesTheDocumentsTabWidth)
{
    SetText(QStringLiteral("[a\nb]"));
    Doc.Tabs = 4;
    Exec("actIndentBlock");
    EXPECT_EQ(Doc.MarkedText(), QStringLiteral("[    a\n    b]"));
    Exec("actUnindentBlock");
    Exec("actUnindentBlock"); // nothing left to remove: no step
    EXPECT_EQ(Doc.MarkedText(), QStringLiteral("[a\nb]"));
    EXPECT_EQ(Doc.Edits, 2);
}

TEST_F(BlockCommands, RedundantSpacesAskWhereAndLeaveColumnMode)
{
    SetText(QStringLiteral("a  b\nc  d"), TSelectionMode::Column);
    Doc.Sel.Begin = {1, 1};
    Doc.Sel.End = {1, 1};
    TSpaceDeletion offered;
    bool accept = false;
    Ops.AskSpaceDeletion = [&](TSpaceDeletion &o) {
        offered = o;
        o.InsideLines = true;
        return accept;
    };
    Exec("actDeleteRedundantSpaces");
    EXPECT_EQ(PlainText(Doc.Text), QStringLiteral("a  b\nc  d"));
    EXPECT_EQ(Doc.ColumnSwitchOffs, 0);

    accept = true;
    Exec("actDeleteRedundantSpaces");
    EXPECT_EQ(Doc.ColumnSwitchOffs, 1);
    EXPECT_EQ(Doc.MarkedText(), QStringLiteral("[a b\nc d]"));
    EXPECT_EQ(Doc.Edits, 1);
    // The next use offers the last choice.
    Exec("actDeleteRedundantSpaces");
    EXPECT_TRUE(offered.InsideLines);
}

TEST_F(BlockCommands, InsertToBeginOfLineUsesTheSharedHistory)
{
    QStringList history{QStringLiteral("old")};
    Ops.SetPrefixHistory(&history);
    Ops.AskLinePrefix = [](TLinePrefixOptions &o, QStringList &h) {
        o.Kind = TPrefixKind::Text;
        o.Text = QStringLiteral("// ");
        AddToHistory(h, o.Text);
        return true;
    };
    SetText(QStringLiteral("x\n[a\nb]\ny"));
    Exec("actCharToBeginOfLine");
    EXPECT_EQ(Doc.MarkedText(), QStringLiteral("x\n[// a\n// b\n]y"));
    EXPECT_EQ(history, QStringList({"// ", "old"}));
    EXPECT_EQ(Ops.PrefixHistory(), history);

    Ops.AskLinePrefix = [](TLinePrefixOptions &, QStringList &) { return false; };
    Exec("actCharToBeginOfLine");
    EXPECT_EQ(Doc.Edits, 1);
}

TEST_F(BlockCommands, InsertDateReplacesTheSelection)
{
    SetText(QStringLiteral("ab[cd]ef"));
    Exec("actInsertDate");
    const QString date = CurrentDateText();
    EXPECT_EQ(Doc.MarkedText(), QStringLiteral("ab") + date + QStringLiteral("|ef"));
    SetText(QStringLiteral("x|"));
    Exec("actInsertGUID");
    EXPECT_EQ(PlainText(Doc.Text).size(), 1 + 38);
    EXPECT_EQ(Doc.Edits, 2);
}
