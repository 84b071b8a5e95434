// Projects in the main window: new, save, reopen and close a project with real member files;
// the tree's order, bold default file and drops; project commands running make; the Reopen menu.
#include "ProjectTestSupport.h"
#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "projects/ui/uProjectCommands.h"
#include "projects/ui/uRecentFiles.h"
#include "tools/ui/uToolCommands.h"
#include "core/uLog.h"
#include "projects/ui/uProjectTreeView.h"
#include "resources/uMessages.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTabWidget>

namespace {

class ProjectsWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // Closed projects go to a bookmark file of the test's own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(Dir.Path() + QStringLiteral("share")));
        MainWindowFixture::SetUp();
        Projects = ProjectCommands();
        ASSERT_TRUE(Projects);
        Tree = Projects->Tree();
        // The log lines are kept in memory (and written to the test's program folder).
        LogSetEnabled(true);
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        LogSetEnabled(false);
    }
    TAction &Act(const char *name) { return Window->Actions()[QLatin1String(name)]; }
    bool Run(const char *name)
    {
        TAction &a = Act(name);
        a.Update();
        return a.Execute();
    }
    QString Write(const QString &relative, const QByteArray &bytes)
    {
        Dir.Write(relative, bytes);
        return QDir::cleanPath(Dir.File(relative));
    }
    TDocuments &Docs() { return *Documents(); }
    QStringList TabCaptions()
    {
        QStringList captions;
        for (int i = 0; i < Docs().Count(); ++i) captions << Docs().Caption(Docs().Document(i));
        return captions;
    }
    // The labels of a node's children (the top level without one).
    QStringList Children(QTreeWidgetItem *node)
    {
        QStringList labels;
        const int n = node ? node->childCount() : Tree->topLevelItemCount();
        for (int i = 0; i < n; ++i) labels << (node ? node->child(i) : Tree->topLevelItem(i))->text(0);
        return labels;
    }
    QTreeWidgetItem *Root(int kind)
    {
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            if (TProjectTreeView::Kind(Tree->topLevelItem(i)) == kind) return Tree->topLevelItem(i);
        return nullptr;
    }
    QTreeWidgetItem *Node(const QString &label)
    {
        for (QTreeWidgetItem *n : Tree->AllNodes())
            if (n->text(0) == label) return n;
        return nullptr;
    }
    QStringList MenuTexts(QMenu *menu)
    {
        QStringList texts;
        for (QAction *a : menu->actions())
            if (!a->isSeparator()) texts << a->text();
        return texts;
    }
    // A project file on disk with real members.
    QString WriteProject(const QString &name, const QByteArray &body)
    {
        return Write(name, "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<project version=\"1.1\">\n" + body +
                               "</project>\n");
    }

    TProjectCommands *Projects = nullptr;
    TProjectTreeView *Tree = nullptr;
};

} // namespace

// Records the initial text of every input box.
class TRecordingPrompter : public TScriptedPrompter {
public:
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override
    {
        Initial << value;
        return TScriptedPrompter::InputQuery(caption, prompt, value);
    }
    QStringList Initial;
};

TEST_F(ProjectsWindow, NewProjectCancelThenOkThenTheNextName)
{
    auto *recording = new TRecordingPrompter;
    std::unique_ptr<TPrompter> previous = InstallPrompter(std::unique_ptr<TPrompter>(recording));
    recording->Answer(QVariant()); // Cancel in the name box
    EXPECT_TRUE(Run("actNewProject"));
    EXPECT_FALSE(Projects->IsOpen());

    recording->Answer(QStringLiteral("Demo"));
    Run("actNewProject");
    ASSERT_TRUE(Projects->IsOpen());
    EXPECT_EQ(Projects->ActiveProject()->ProjectName, QStringLiteral("Demo"));
    EXPECT_EQ(Docs().Count(), 1);
    EXPECT_EQ(Children(Root(nkProjectRoot)), QStringList{QStringLiteral("Untitled1")});
    EXPECT_TRUE(Children(Root(nkOtherRoot)).isEmpty());
    EXPECT_TRUE(ProjectPanel()->isVisibleTo(Window.get()));
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Tavlen 4.7 - Demo ()"));

    // The second proposal counts on; the unmodified untitled project closes without a question.
    recording->Answer(QVariant());
    Run("actNewProject");
    const auto &records = recording->Records();
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records.back().Kind, QStringLiteral("input"));
    EXPECT_EQ(records.back().Text, QStringLiteral("New project|Enter the project's name:"));
    recording->Answer(QStringLiteral("Second"));
    Run("actNewProject");
    EXPECT_EQ(Projects->ActiveProject()->ProjectName, QStringLiteral("Second"));
    EXPECT_EQ(recording->Initial,
              (QStringList{"New project 1", "New project 1", "New project 2", "New project 2"}));
    EXPECT_EQ(recording->PendingAnswers(), 0);
    InstallPrompter(std::move(previous));
}

TEST_F(ProjectsWindow, SaveAsksForTheDocumentThenTheProjectFile)
{
    Prompts->Answer(QStringLiteral("Notes"));
    Run("actNewProject");
    const QString doc = Dir.File(QStringLiteral("work/notes.c"));
    QDir().mkpath(Dir.File(QStringLiteral("work")));
    Prompts->Answer(doc);                                     // the untitled document
    Prompts->Answer(Dir.File(QStringLiteral("work/notes.txt"))); // the project file
    EXPECT_TRUE(Run("actSaveProject"));
    const auto &r = Prompts->Records();
    ASSERT_GE(r.size(), 2);
    EXPECT_TRUE(r[r.size() - 2].Text.startsWith(QStringLiteral("Save file")));
    EXPECT_EQ(r.back().Text, QStringLiteral("Save project \"Notes\" as"));
    const QString saved = Dir.File(QStringLiteral("work/notes.txt.tvp"));
    EXPECT_EQ(Projects->ActiveProject()->ProjectFileName, QDir::cleanPath(saved));
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_FALSE(Projects->ActiveProject()->Modified);
    EXPECT_TRUE(TProjectDir::Read(saved).contains("<file>notes.c</file>"));
    // The log says so, after the file was written.
    EXPECT_TRUE(LogLines().join(u'\n').contains(QStringLiteral("Project ") + QDir::cleanPath(saved) +
                                                QStringLiteral(" saved.")));

    // Save as under a name in capitals keeps it.
    Prompts->Answer(Dir.File(QStringLiteral("work/notes.TVP")));
    EXPECT_TRUE(Run("actSaveProjectAs"));
    EXPECT_EQ(QFileInfo(Projects->ActiveProject()->ProjectFileName).fileName(), QStringLiteral("notes.TVP"));
}

TEST_F(ProjectsWindow, FailedSaveIsNotLoggedAsSaved)
{
    Prompts->Answer(QStringLiteral("Broken"));
    Run("actNewProject");
    Docs().CloseAll(); // no documents to ask about
    QDir().mkpath(Dir.File(QStringLiteral("taken.tvp/inside"))); // a folder where the file should go
    Projects->ActiveProject()->SetModified(true);
    Prompts->Answer(Dir.File(QStringLiteral("taken.tvp")));
    EXPECT_FALSE(Projects->SaveProjectNew(Projects->ActiveProject(), 0));
    EXPECT_TRUE(Prompts->Messages().last().startsWith(QStringLiteral("Error during project's saving: ")))
        << Prompts->Messages().join(u'|').toStdString();
    EXPECT_TRUE(Projects->ActiveProject()->Modified);
    EXPECT_FALSE(LogLines().join(u'\n').contains(QStringLiteral("taken.tvp saved.")));
}

TEST_F(ProjectsWindow, ReopeningRestoresMembersTabsCaretActiveTabAndDefaultFile)
{
    const QString a = Write(QStringLiteral("p/a.c"), "one\ntwo\nthree\n");
    const QString b = Write(QStringLiteral("p/b.h"), "alpha\nbeta\ngamma");
    const QString member = Write(QStringLiteral("p/closed.txt"), "x");
    const QString project = WriteProject(
        QStringLiteral("p/app.tvp"),
        "<projectname>App</projectname>\n<mainfile><file>b.h</file></mainfile>\n"
        "<lastactivefile>a.c</lastactivefile>\n"
        "<files><file>a.c</file><file>b.h</file><file>closed.txt</file><file>gone.c</file></files>\n"
        "<openfiles><file posx=\"2\" posy=\"3\" insertmode=\"0\">a.c</file>"
        "<file posx=\"3\" posy=\"3\">b.h</file><file posx=\"1\" posy=\"1\">gone.c</file></openfiles>\n"
        "<builds/><todo/>\n");
    Q_UNUSED(member);
    ASSERT_TRUE(Window->OpenProject(project));
    ASSERT_TRUE(Projects->IsOpen());
    // The missing file is skipped (its opening reported it), the others are open.
    EXPECT_EQ(TabCaptions(), (QStringList{"a.c", "b.h"}));
    EXPECT_EQ(Children(Root(nkProjectRoot)), (QStringList{"a.c", "b.h", "closed.txt", "gone.c"}));
    EXPECT_EQ(TProjectTreeView::Editor(Node(QStringLiteral("closed.txt"))), nullptr);
    EXPECT_NE(TProjectTreeView::Editor(Node(QStringLiteral("a.c"))), nullptr);
    // The active tab is the last active file; carets, on the last line too, and insert modes.
    EXPECT_EQ(Docs().ActiveDocument()->FileName(), a);
    TEnhancedSynEdit *ea = Docs().Editor(0);
    TEnhancedSynEdit *eb = Docs().Editor(1);
    EXPECT_EQ(ea->CaretY(), 3);
    EXPECT_EQ(ea->CaretX(), 2);
    EXPECT_FALSE(ea->InsertMode());
    EXPECT_EQ(eb->CaretY(), 3); // the file's last line
    EXPECT_EQ(eb->CaretX(), 3);
    EXPECT_TRUE(eb->InsertMode());
    // The default file, drawn in bold in the tree.
    EXPECT_EQ(Projects->MainFile(), b);
    EXPECT_TRUE(Node(QStringLiteral("b.h"))->font(0).bold());
    EXPECT_FALSE(Node(QStringLiteral("a.c"))->font(0).bold());
    EXPECT_FALSE(Projects->ActiveProject()->Modified);
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Tavlen 4.7 - App (") + project + u')');

    // Closing a named unchanged project saves it silently and lists it as recent project A.
    Projects->ActiveProject()->SetModified(false);
    EXPECT_TRUE(Run("actCloseProject"));
    EXPECT_FALSE(Projects->IsOpen());
    EXPECT_EQ(Docs().Count(), 0);
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Tavlen 4.7"));
    ASSERT_EQ(RecentFiles()->Projects().Items(), QStringList{project});
    EXPECT_TRUE(MenuTexts(RecentFiles()->ReopenMenu()).contains(QStringLiteral("A. ") + project));
    // The desktop's recently used list got it as well.
    EXPECT_TRUE(TProjectDir::Read(Dir.File(QStringLiteral("share/recently-used.xbel"))).contains("app.tvp"));
    // The project members were not recorded as recent files.
    EXPECT_FALSE(RecentFiles()->Files().Items().contains(a));

    // Opening it again takes it off the recent projects.
    ASSERT_TRUE(Window->OpenProject(project));
    EXPECT_TRUE(RecentFiles()->Projects().Items().isEmpty());
}

TEST_F(ProjectsWindow, MalformedProjectChangesNothing)
{
    Docs().CloseAll();
    const QString doc = Write(QStringLiteral("keep.txt"), "keep");
    ASSERT_TRUE(Window->OpenOrSwitchFile(doc));
    Docs().ActiveEditor()->SetModified(true);
    const QString bad = Write(QStringLiteral("bad.tvp"), "<?xml version=\"1.0\"?><project version=\"1.1\"><files>");
    EXPECT_FALSE(Window->OpenProject(bad));
    EXPECT_FALSE(Projects->IsOpen());
    EXPECT_EQ(TabCaptions(), QStringList{QStringLiteral("keep.txt")});
    EXPECT_TRUE(Docs().ActiveEditor()->Modified());
    ASSERT_FALSE(Prompts->Messages().isEmpty());
    EXPECT_TRUE(Prompts->Messages().last().startsWith(QStringLiteral("Error during creating project: ")));
    EXPECT_TRUE(Prompts->Questions().isEmpty()); // nothing was asked to close
    Prompts->Clear();
    EXPECT_FALSE(Window->OpenProject(Dir.File(QStringLiteral("none.tvp"))));
    EXPECT_EQ(Prompts->Messages(), QStringList{QStringLiteral("Project ") + Dir.File(QStringLiteral("none.tvp")) +
                                               QStringLiteral(" doesn't exist.")});
    Docs().ActiveEditor()->SetModified(false);
}

TEST_F(ProjectsWindow, ClosingAnUntitledMemberRemovesIt)
{
    Prompts->Answer(QStringLiteral("Demo"));
    Run("actNewProject");
    Docs().NewFile();
    EXPECT_EQ(Children(Root(nkProjectRoot)), (QStringList{"Untitled1", "Untitled2"}));
    const QString named = Write(QStringLiteral("named.txt"), "n");
    Projects->AddFiles({named});
    ASSERT_TRUE(Window->OpenOrSwitchFile(named));
    Run("actCloseFile"); // named.txt: stays, without a document
    EXPECT_TRUE(Children(Root(nkProjectRoot)).contains(QStringLiteral("named.txt")));
    EXPECT_EQ(TProjectTreeView::Editor(Node(QStringLiteral("named.txt"))), nullptr);
    Run("actCloseFile"); // the untitled one goes with its tab
    EXPECT_EQ(Children(Root(nkProjectRoot)).size(), 2);
}

TEST_F(ProjectsWindow, TreeSortBoldAndDrops)
{
    const QString x = Write(QStringLiteral("t/x.c"), "x");
    const QString y = Write(QStringLiteral("t/y.C"), "y");
    const QString w = Write(QStringLiteral("t/w.c"), "w");
    Prompts->Answer(QStringLiteral("Sorts"));
    Run("actNewProject");
    Docs().CloseAll();
    for (const QString &f : {x, y, w}) ASSERT_TRUE(Window->OpenOrSwitchFile(f));
    QTreeWidgetItem *others = Root(nkOtherRoot);
    EXPECT_EQ(Children(others), (QStringList{"w.c", "x.c", "y.C"}));
    Run("actProjectTreeViewSortByName"); // the checked key again: descending
    EXPECT_EQ(Children(others), (QStringList{"y.C", "x.c", "w.c"}));
    Run("actProjectTreeViewSortByExtension"); // another key: ascending
    EXPECT_EQ(Children(others), (QStringList{"w.c", "x.c", "y.C"}));
    TSettings s;
    Projects->CollectSettings(s);
    EXPECT_EQ(s.ProjectTreeView.SortBy, QStringLiteral("Extension"));
    EXPECT_EQ(s.ProjectTreeView.SortByAscDesc, 0);

    // A drop of an other file on the project root moves it; its path node, dropped on "Other
    // files", moves it back; a drop inside the same root is refused.
    EXPECT_FALSE(TProjectTreeView::AcceptsDrop(nkOtherFile, nkOtherRoot));
    EXPECT_FALSE(TProjectTreeView::AcceptsDrop(nkProjectFile, nkProjectRoot));
    EXPECT_TRUE(TProjectTreeView::AcceptsDrop(nkOtherPath, nkProjectFile));
    Q_EMIT Tree->NodeDropped(Node(QStringLiteral("x.c")), Root(nkProjectRoot));
    EXPECT_EQ(Children(Root(nkProjectRoot)), QStringList{QStringLiteral("x.c")});
    EXPECT_EQ(TProjectTreeView::Kind(Node(QStringLiteral("x.c"))), nkProjectFile);
    EXPECT_TRUE(Projects->ActiveProject()->Modified);
    Q_EMIT Tree->NodeDropped(Node(QStringLiteral("x.c"))->child(0), others);
    EXPECT_TRUE(Children(Root(nkProjectRoot)).isEmpty());
    EXPECT_EQ(Children(others), (QStringList{"w.c", "x.c", "y.C"}));
    EXPECT_EQ(TProjectTreeView::Kind(Node(x)), nkOtherPath);

    // A project file that is not open, dropped on "Other files", leaves the project.
    Projects->AddFiles({Write(QStringLiteral("t/closed.c"), "c")});
    Q_EMIT Tree->NodeDropped(Node(QStringLiteral("closed.c")), others);
    EXPECT_EQ(Node(QStringLiteral("closed.c")), nullptr);

    // Bold follows the default file, in whichever root it is.
    Projects->SetMainFile(w);
    EXPECT_TRUE(Node(QStringLiteral("w.c"))->font(0).bold());
    EXPECT_TRUE(Node(w)->font(0).bold());
    Run("actMoveAllFromOtherFilesToProject");
    EXPECT_EQ(Children(Root(nkProjectRoot)).size(), 3);
    EXPECT_TRUE(Node(QStringLiteral("w.c"))->font(0).bold());
    EXPECT_FALSE(Node(QStringLiteral("x.c"))->font(0).bold());
}

TEST_F(ProjectsWindow, ProjectCommandsRunMakeInTheProjectFolderAndVanishOnClose)
{
    if (QStandardPaths::findExecutable(QStringLiteral("make")).isEmpty()) GTEST_SKIP() << "make is not installed";
    Write(QStringLiteral("mk/Makefile"), "all:\n\tpwd > built.txt\nclean:\n\trm -f built.txt\n");
    const QString project = WriteProject(QStringLiteral("mk/make.tvp"),
                                         "<projectname>Make</projectname>\n<builds>"
                                         "<command name=\"Build\">make all</command>"
                                         "<command name=\"Clean\">make clean</command></builds>\n");
    ASSERT_TRUE(Window->OpenProject(project));
    QMenu *menu = Window->Menu(TMainMenu::Project);
    const QStringList items = MenuTexts(menu);
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.mid(items.size() - 2), (QStringList{"Build", "Clean"}));
    EXPECT_EQ(items.mid(0, 6), (QStringList{"Rename project...", "Insert opened files to the new project...",
                                             "Project's informations...", "ToDo List...", "Project settings...",
                                             "Project's commands..."}));
    QAction *build = nullptr, *clean = nullptr;
    for (QAction *a : menu->actions()) {
        if (a->text() == QLatin1String("Build")) build = a;
        if (a->text() == QLatin1String("Clean")) clean = a;
    }
    ASSERT_TRUE(build && clean);
    build->trigger(); // returns when make has ended, behind the wait window
    const QString built = Dir.File(QStringLiteral("mk/built.txt"));
    ASSERT_TRUE(QFileInfo::exists(built));
    EXPECT_EQ(QString::fromUtf8(TProjectDir::Read(built)).trimmed(), QFileInfo(project).absolutePath());
    clean->trigger();
    EXPECT_FALSE(QFileInfo::exists(built));

    Run("actCloseProject");
    const QStringList after = MenuTexts(menu);
    EXPECT_FALSE(after.contains(QStringLiteral("Build")));
    EXPECT_FALSE(after.contains(QStringLiteral("Clean")));
}

TEST_F(ProjectsWindow, RecentFilesNewestFirstWithoutProjectMembers)
{
    Docs().CloseAll();
    QStringList files;
    for (int i = 1; i <= 10; ++i) {
        files << Write(QStringLiteral("r/f%1.txt").arg(i), "x");
        ASSERT_TRUE(Window->OpenOrSwitchFile(files.last()));
    }
    QStringList texts = MenuTexts(RecentFiles()->ReopenMenu());
    ASSERT_EQ(texts.size(), 9);
    EXPECT_EQ(texts.first(), QStringLiteral("&1. f10.txt"));
    EXPECT_EQ(texts.last(), QStringLiteral("&9. f2.txt"));
    // Reopening moves an entry up without repeating it.
    RecentFiles()->AddFileToArray(files[4]);
    texts = MenuTexts(RecentFiles()->ReopenMenu());
    EXPECT_EQ(texts.size(), 9);
    EXPECT_EQ(texts.first(), QStringLiteral("&1. f5.txt"));
    EXPECT_EQ(texts.filter(QStringLiteral("f5.txt")).size(), 1);
    // Choosing an entry switches to its open tab.
    RecentFiles()->ReopenMenu()->actions().last()->trigger();
    EXPECT_EQ(Docs().ActiveDocument()->FileName(), files[1]);
    // The settings file keeps the list in its order.
    TSettings s;
    RecentFiles()->CollectSettings(s);
    EXPECT_EQ(s.FileHistory.first(), files[4]);
    // A member of a saved project is not recorded.
    Prompts->Answer(QStringLiteral("P"));
    Run("actInsertOpenedFilesToNewProject");
    ASSERT_TRUE(Projects->IsOpen());
    EXPECT_EQ(Children(Root(nkProjectRoot)).size(), 10);
    Prompts->Answer(Dir.File(QStringLiteral("r/p.tvp")));
    ASSERT_TRUE(Run("actSaveProject"));
    const QStringList before = RecentFiles()->Files().Items();
    RecentFiles()->AddFileToArray(files[9]);
    EXPECT_EQ(RecentFiles()->Files().Items(), before);
}

TEST_F(ProjectsWindow, ProjectInformationAndRename)
{
    Prompts->Answer(QStringLiteral("Info"));
    Run("actNewProject");
    Prompts->Answer(QStringLiteral("Renamed"));
    Run("actRenameProject");
    EXPECT_EQ(Root(nkProjectRoot)->text(0), QStringLiteral("Renamed"));
    EXPECT_TRUE(Window->windowTitle().contains(QStringLiteral("Renamed")));
    Run("actProjectInformation");
    const QString info = Prompts->Messages().last();
    EXPECT_TRUE(info.startsWith(QStringLiteral("Project name: Renamed\nProject filename: \nCreated at: ")));
    EXPECT_TRUE(info.contains(QStringLiteral("Working time: 0 day(s) 0 hour(s)")));
    // Closing asks about the renamed project; No closes without saving.
    Prompts->Clear();
    Prompts->AnswerQuestion(mrNo);
    EXPECT_TRUE(Run("actCloseProject"));
    EXPECT_EQ(Prompts->Questions(), QStringList{QStringLiteral("Project \"Renamed\" was changed. Do you want save it now?")});
    Prompts->Clear();
}

class ProjectOnCommandLine : public ProjectsWindow {
protected:
    QStringList Params() const override { return {m_project}; }
    void SetUp() override
    {
        Dir.Write(QStringLiteral("cl/main.c"), "int main;\n");
        Dir.Write(QStringLiteral("cl/start.tvp"),
                  "<?xml version=\"1.0\"?><project version=\"1.0\"><projectname>Start</projectname>"
                  "<files><file>main.c</file></files><openfiles><file>main.c</file></openfiles></project>");
        m_project = Dir.File(QStringLiteral("cl/start.tvp"));
        ProjectsWindow::SetUp();
    }
    QString m_project;
};

TEST_F(ProjectOnCommandLine, OpensTheProject)
{
    ASSERT_TRUE(Projects->IsOpen());
    EXPECT_EQ(Projects->ActiveProject()->ProjectName, QStringLiteral("Start"));
    EXPECT_EQ(TabCaptions(), QStringList{QStringLiteral("main.c")});
    // The caption is no longer the one a second start looks for.
    EXPECT_NE(Window->windowTitle(), QStringLiteral("Tavlen 4.7"));
}
