// The example scripts shipped in dist/Scripts run as their comments promise.
#include "ScriptWindowFixture.h"

#include "editor/uEnhancedSynEdit.h"
#include "support/TempProgramDir.h"

#include <QMenu>
#include <QMenuBar>

namespace {

class ExampleScripts : public ScriptWindowFixture {
protected:
    void SetUp() override
    {
        ScriptWindowFixture::SetUp();
        // The program folder gets the shipped scripts, as a build's dist folder has them.
        for (const char *name : {"SortLines.vbs", "FileHeader.js", "CountWords.vbs", "ExampleMenu.js"})
            Dir.Write(QStringLiteral("Scripts/") + QLatin1String(name),
                      ReadTestData(QStringLiteral("../dist/Scripts/") + QLatin1String(name)));
    }
    bool RunExample(const char *name)
    {
        return Scripts().RunScript(Dir.File(QStringLiteral("Scripts/") + QLatin1String(name)), QStringLiteral("Main"));
    }
};

TEST_F(ExampleScripts, SortLinesSortsTheSelectionOrTheWholeText)
{
    TEnhancedSynEdit *edit = NewDocument(QStringLiteral("pear\nApple\nfig"));
    ASSERT_TRUE(RunExample("SortLines.vbs")) << Prompts->Messages().join(u'\n').toStdString();
    EXPECT_EQ(edit->Lines().ToStringList(), (QStringList{QStringLiteral("Apple"), QStringLiteral("fig"), QStringLiteral("pear")}));
    // Only the selected lines move.
    edit->SetText(QStringLiteral("z\nc\nb\na"));
    edit->SetBlockBegin({1, 2});
    edit->SetBlockEnd({1, 4});
    ASSERT_TRUE(RunExample("SortLines.vbs"));
    EXPECT_EQ(edit->Lines().ToStringList(),
              (QStringList{QStringLiteral("z"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
}

TEST_F(ExampleScripts, FileHeaderAndCountWords)
{
    TEnhancedSynEdit *edit = NewDocument(QStringLiteral("one two\nthree"));
    ASSERT_TRUE(RunExample("FileHeader.js")) << Prompts->Messages().join(u'\n').toStdString();
    EXPECT_TRUE(edit->Lines().Get(0).endsWith(QStringLiteral("File: (untitled)"))) << edit->Lines().Get(0).toStdString();
    EXPECT_TRUE(edit->Lines().Get(2).contains(QStringLiteral("Description: ")));
    EXPECT_EQ(edit->Lines().Get(4), QStringLiteral("one two"));

    edit->SetText(QStringLiteral("one two\nthree"));
    Prompts->Clear();
    ASSERT_TRUE(RunExample("CountWords.vbs"));
    EXPECT_EQ(Prompts->Messages(), QStringList{QStringLiteral("Document: 2 lines, 3 words, 12 characters.")});
    EXPECT_EQ(Memory().GetVariable(QStringLiteral("LastWordCount")), QStringLiteral("3"));
}

TEST_F(ExampleScripts, ExampleMenuAddsAToolsMenuBeforeHelp)
{
    ASSERT_TRUE(RunExample("ExampleMenu.js")) << Prompts->Messages().join(u'\n').toStdString();
    const QList<QAction *> top = Window->menuBar()->actions();
    qsizetype tools = -1;
    for (qsizetype i = 0; i < top.size(); ++i)
        if (top[i]->text() == QLatin1String("Tools")) tools = i;
    ASSERT_GE(tools, 0);
    EXPECT_EQ(top[tools + 1]->menu(), Window->Menu(TMainMenu::Help));
    EXPECT_EQ(top[tools]->menu()->actions().size(), 4);
    // Its update function follows the documents.
    while (Documents()->Count() > 0) Documents()->CloseActive();
    Window->Actions().UpdateAll();
    EXPECT_FALSE(Window->Actions()[QStringLiteral("actSortLines")].isEnabled());
    NewDocument(QStringLiteral("b\na"));
    Window->Actions().UpdateAll();
    EXPECT_TRUE(Window->Actions()[QStringLiteral("actSortLines")].isEnabled());
    Window->Actions()[QStringLiteral("actSortLines")].Execute();
    EXPECT_EQ(Documents()->ActiveEditor()->Lines().Get(0), QStringLiteral("a"));
}

} // namespace
