// Script actions, menus, initial scripts, "Run script" and the stop key in the main window.
#include "ScriptWindowFixture.h"

#include "core/uLog.h"
#include "editor/uEnhancedSynEdit.h"
#include "ui/uActionList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTest>

namespace {

class ScriptActionsWindow : public ScriptWindowFixture {
protected:
    QMenu *HelpMenu() { return Window->Menu(TMainMenu::Help); }
};

// The initial scripts are in the scripts folder before the window starts.
class InitialScriptsWindow : public ScriptWindowFixture {
protected:
    void SetUp() override
    {
        const QString order = QStringLiteral("  If Variables.IsDefined(\"order\") Then Variables.SetValue \"order\", Variables.GetValue(\"order\") & \"%1;\" Else Variables.Define \"order\", \"%1;\"\r\n");
        Dir.Write(QStringLiteral("Scripts/SystemInitialScript.js"),
                  "function Main() { var o = Variables.IsDefined(\"order\") ? Variables.GetValue(\"order\") : \"\";"
                  " if (o) Variables.Delete(\"order\"); Variables.Define(\"order\", o + \"system.js;\"); }\r\n");
        Dir.Write(QStringLiteral("Scripts/SystemInitialScript.vbs"),
                  (QStringLiteral("Sub Main\r\n") + order.arg(QStringLiteral("system.vbs")) + QStringLiteral("End Sub\r\n")).toUtf8());
        Dir.Write(QStringLiteral("Scripts/InitialScript.vbs"),
                  (QStringLiteral("Sub Main\r\n") + order.arg(QStringLiteral("user.vbs")) + QStringLiteral("End Sub\r\n")).toUtf8());
        ScriptWindowFixture::SetUp();
    }
};

TEST_F(InitialScriptsWindow, TheSystemScriptRunsFirstAndJScriptWinsOverVBScript)
{
    ASSERT_TRUE(ScriptCommands());
    EXPECT_EQ(Memory().GetVariable(QStringLiteral("order")), QStringLiteral("system.js;user.vbs;"));
    EXPECT_TRUE(Prompts->Messages().isEmpty()) << Prompts->Messages().join(u'\n').toStdString();
}

TEST_F(ScriptActionsWindow, AnActionUnderMIHELPComesLastInHelpAndItsKeyRunsIt)
{
    const QString run = WriteScript(QStringLiteral("act.vbs"),
                                    QStringLiteral("Sub Hello\r\nVariables.Define \"hello\", \"yes\"\r\nEnd Sub\r\n"));
    const QString make = WriteScript(
        QStringLiteral("make.vbs"),
        QStringLiteral("Sub Main\r\nActions.NewAction \"actHello\", \"Say hello\", \"hint\", \"Ctrl+Shift+F11\", -1, \"%1\", \"Hello\", \"\", \"\"\r\n"
                       "Menu.AddActionItem \"miHello\", \"MIHELP\", \"actHello\"\r\nEnd Sub\r\n")
            .arg(run));
    ASSERT_TRUE(Scripts().RunScript(make, QStringLiteral("Main")));
    const QList<QAction *> items = HelpMenu()->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.last()->text(), QStringLiteral("Say hello"));
    EXPECT_EQ(items.last()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11));

    Window->show();
    Window->activateWindow();
    QApplication::setActiveWindow(Window.get());
    QTest::keyClick(Window.get(), Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Memory().GetVariable(QStringLiteral("hello")), QStringLiteral("yes"));
}

TEST_F(ScriptActionsWindow, NamesAndParentsAreChecked)
{
    struct {
        const char *Body;
        const char *Error;
    } cases[] = {
        {"Actions.NewAction \"MyAction\", \"c\", \"\", \"\", -1, \"\", \"\", \"\", \"\"\r\n"
         "Actions.NewAction \"myaction\", \"c\", \"\", \"\", -1, \"\", \"\", \"\", \"\"",
         "Action with name 'myaction' already exists."},
        {"Actions.NewAction \" \", \"c\", \"\", \"\", -1, \"\", \"\", \"\", \"\"", "Action must have name."},
        {"Menu.AddParentItem \"miMine\", \"miNowhere\", \"Mine\"", "Menu item named miNowhere does not exists."},
        {"Menu.AddParentItem \"miHelp\", \"\", \"Twice\"", "Menu item named miHelp already exists."},
        {"Menu.AddActionItem \"miItem\", \"miHelp\", \"actNone\"", "Action named actNone does not exists."},
        {"Menu.AddParentItem \"1bad\", \"\", \"Bad\"", "'1bad' is not a valid component name."},
        {"Actions.SetActionEnabled \"actNone\", False", "Action with name 'actNone' does not exist."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Run(TLang::VB, QString::fromUtf8(c.Body)), QStringLiteral("error: ") + QString::fromUtf8(c.Error)) << c.Body;
}

TEST_F(ScriptActionsWindow, ParentsSeparatorsAndInsertPositions)
{
    EXPECT_EQ(Run(TLang::JS, QStringLiteral("Menu.InsertParentItem(\"miFirst\", \"\", \"First\", 0);\r\n"
                                            "Menu.AddSeparator(\"miFirst\"); Menu.AddSeparator(\"miFirst\");\r\n"
                                            "Menu.AddParentItem(\"miSub\", \"mifirst\", \"Sub\"); r = \"ok\";")),
              QStringLiteral("ok"));
    const QList<QAction *> top = Window->menuBar()->actions();
    ASSERT_FALSE(top.isEmpty());
    EXPECT_EQ(top.first()->text(), QStringLiteral("First"));
    const QList<QAction *> items = top.first()->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0]->isSeparator());
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("Sub"));
}

TEST_F(ScriptActionsWindow, ASyntaxErrorOnLineOneJumpsThere)
{
    for (const QString &name : {QStringLiteral("bad.vbs"), QStringLiteral("bad.js")}) {
        const QString file = WriteScript(name, name.endsWith(QLatin1String(".vbs")) ? QStringLiteral("Sub Main(\r\nEnd Sub\r\n")
                                                                                   : QStringLiteral("var x = ;\r\nfunction Main() {}\r\n"));
        Prompts->Clear();
        EXPECT_FALSE(Scripts().RunScript(file, QStringLiteral("Main")));
        const QStringList messages = Prompts->Messages();
        ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("\r\nLine: 1\r\n"))) << messages[0].toStdString();
        TEnhancedSynEdit *edit = Documents()->ActiveEditor();
        ASSERT_TRUE(edit);
        EXPECT_EQ(Documents()->ActiveDocument()->FileName(), file);
        EXPECT_EQ(edit->CaretY(), 1);
    }
}

TEST_F(ScriptActionsWindow, AThrowingUpdateFunctionGivesExactlyOneErrorBox)
{
    const QString update = WriteScript(QStringLiteral("upd.js"), QStringLiteral("function Upd() { throw new Error(\"nope\"); }\r\n"));
    const QString make = WriteScript(
        QStringLiteral("mk.js"),
        QStringLiteral("function Main() { Actions.NewAction(\"actUpd\", \"Upd\", \"\", \"\", -1, \"\", \"\", \"%1\", \"Upd\"); }\r\n").arg(update));
    ASSERT_TRUE(Scripts().RunScript(make, QStringLiteral("Main")));
    Prompts->Clear();
    for (int i = 0; i < 5; ++i) Window->Actions().UpdateAll();
    EXPECT_EQ(Prompts->Messages().size(), 1);
    // Editing the script lets the update run again.
    const QString fixed = QStringLiteral("function Upd() { Actions.SetActionEnabled(Actions.UpdatedAction, false); }\r\n");
    Dir.Write(QStringLiteral("Scripts/upd.js"), fixed.toUtf8() + "// edited\r\n");
    Window->Actions().UpdateAll();
    EXPECT_FALSE(Window->Actions()[QStringLiteral("actUpd")].isEnabled());
    EXPECT_EQ(Prompts->Messages().size(), 1);
}

TEST_F(ScriptActionsWindow, RunScriptOnAModifiedDocumentAsks)
{
    const QString file = WriteScript(QStringLiteral("run.vbs"), QStringLiteral("Sub Main\r\nVariables.Define \"v\", \"saved\"\r\nEnd Sub\r\n"));
    ASSERT_TRUE(Window->OpenOrSwitchFile(file));
    TEnhancedSynEdit *edit = Documents()->ActiveEditor();
    edit->Lines().Put(1, QStringLiteral("Variables.Define \"v\", \"on screen\""));
    TAction &run = Window->Actions()[QStringLiteral("actRunScript")];
    run.Update();
    ASSERT_TRUE(run.isEnabled());

    // Cancel stops; No runs the file as saved; Yes saves first.
    Prompts->AnswerQuestion(mrCancel);
    Scripts().actRunScriptExecute();
    EXPECT_FALSE(Memory().IsVariableDefined(QStringLiteral("v")));
    Prompts->AnswerQuestion(mrNo);
    Prompts->Answer(QStringLiteral("Main"));
    Scripts().actRunScriptExecute();
    EXPECT_EQ(Memory().GetVariable(QStringLiteral("v")), QStringLiteral("saved"));
    EXPECT_TRUE(Prompts->Questions().contains(QStringLiteral("Edited script is not saved. Save now?")));
    Memory().ClearVariables();
    Prompts->AnswerQuestion(mrYes);
    Prompts->Answer(QStringLiteral("Main"));
    Scripts().actRunScriptExecute();
    EXPECT_EQ(Memory().GetVariable(QStringLiteral("v")), QStringLiteral("on screen"));
}

TEST_F(ScriptActionsWindow, EscapeStopsARunningScript)
{
    NewDocument(QStringLiteral("x"));
    // Escape arrives while the script loops; it stops at the next statement.
    for (TLang lang : {TLang::JS, TLang::VB}) {
        QTimer::singleShot(200, Window.get(), [this] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(Documents()->ActiveEditor(), &press);
        });
        const QString result = Run(lang, lang == TLang::VB ? QStringLiteral("Do\r\nn = Editor.ActiveEdit.Lines.Count\r\nLoop")
                                                          : QStringLiteral("while (true) { Editor.ActiveEdit.Lines.Count; }"));
        EXPECT_EQ(result, QStringLiteral("error: The script was stopped."));
    }
}

} // namespace
