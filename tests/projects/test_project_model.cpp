// The project model: a new project's values, modified versus internally modified, the lists,
// saving and membership, and the project group.
#include "ProjectTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPrompter.h"

#include "core/uErrors.h"
#include "core/uUtils.h"
#include "projects/uProject.h"

#include <QDir>
#include <QFileInfo>


namespace {
// One second as a fraction of a day, the unit of these date values: 1/86400, about 1.157e-5.
constexpr double kSecond = 1.0 / 86400;
}

TEST(ProjectModel, NewProjectWithoutFileHasTheNewProjectValues)
{
    TProjectDir dir;
    const QString file = dir.File(QStringLiteral("fresh.tvp"));
    // The creation time is taken inside the constructor, so it is checked between two clock
    // readings, each widened by one second.
    const double before = NowAsDouble();
    TProject p(QStringLiteral("Demo"), file);

    EXPECT_FALSE(QFileInfo::exists(file)); // nothing is read or written
    EXPECT_EQ(p.ProjectName, QStringLiteral("Demo"));
    EXPECT_EQ(p.GetProjectFileName(), file);
    EXPECT_FALSE(p.Modified);
    // A new project starts at 1.0, while saving writes 1.1.
    EXPECT_EQ(p.Version, QStringLiteral("1.0"));
    EXPECT_GE(p.CreatedAt, before - kSecond);
    EXPECT_LE(p.CreatedAt, NowAsDouble() + kSecond);
    EXPECT_EQ(p.CreatedBy, GetUserNameString());
    EXPECT_EQ(p.LastEditedAt, -1);
    EXPECT_TRUE(p.LastEditedBy.isEmpty());
    EXPECT_EQ(p.WorkingTime, 0);
    EXPECT_FALSE(p.SimpleWordWrap);
    EXPECT_TRUE(p.MainFile.isEmpty());
    EXPECT_TRUE(p.LastActiveFile.isEmpty());
    EXPECT_EQ(p.TreeWidth, 150);
    EXPECT_TRUE(p.TreeVisible);
    EXPECT_FALSE(p.DoneVisible);
    EXPECT_EQ(p.SortColumn, 0);
    EXPECT_TRUE(p.SortAscending);
    for (int w : p.ColumnWidths) EXPECT_EQ(w, -1);
    for (int v : {p.ListTop, p.ListLeft, p.ListWidth, p.ListHeight, p.ItemTop, p.ItemLeft, p.ItemWidth, p.ItemHeight})
        EXPECT_EQ(v, -1);
    // 1 for a new project, against 0 when read from a file that lacks the value.
    EXPECT_EQ(p.WorkingDirectoryType, 1);
    EXPECT_EQ(p.DefaultHighlighter, -1);
    EXPECT_TRUE(p.DependsOnMainSettings);
    EXPECT_EQ(p.GetFilesCount() + p.GetOpenedCount() + p.GetCommandsCount() + p.GetToDoItemsCount(), 0);
}

TEST(ProjectModel, ContentChangesMarkModifiedViewChangesOnlyStampTheEdit)
{
    TProject p(QStringLiteral("Demo"), QString());

    // An internal change stamps the edit time and user without setting Modified.
    p.SetInternalModified(true);
    EXPECT_FALSE(p.Modified);
    EXPECT_NEAR(p.LastEditedAt, NowAsDouble(), 5 * kSecond);
    EXPECT_EQ(p.LastEditedBy, GetUserNameString());

    p.LastEditedAt = -1;
    // Work time adds up in fractions of a day, 0.25 + 0.5 = 0.75; it stamps the edit but does not
    // mark the project modified.
    p.AddWorkTime(0.25);
    p.AddWorkTime(0.5);
    EXPECT_DOUBLE_EQ(p.WorkingTime, 0.75);
    EXPECT_FALSE(p.Modified);
    EXPECT_NE(p.LastEditedAt, -1);

    // Reset so that the stamp checked below can only come from SetModified.
    p.LastEditedAt = -1;
    p.SetModified(true);
    EXPECT_TRUE(p.Modified);
    EXPECT_NEAR(p.LastEditedAt, NowAsDouble(), 5 * kSecond);
    p.SetModified(false);
    EXPECT_FALSE(p.Modified);
}

TEST(ProjectModel, ListsHandOutCopiesAndKeepOrder)
{
    TProject p(QStringLiteral("Demo"), QString());
    // AddToDoItem returns the index of the new item: 0, 1, 2 and 3 here.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.AddToDoItem(QStringLiteral("item %1").arg(i), QStringLiteral("cat"), i, 1.5, QStringLiteral("me"), -1), i);

    // After deleting item 2 the former item 3 is found at index 2.
    p.DeleteToDoItem(2);
    ASSERT_EQ(p.GetToDoItemsCount(), 3);
    EXPECT_EQ(p.GetToDoItems(2).Text, QStringLiteral("item 3"));
    EXPECT_EQ(p.GetToDoItems(1).Text, QStringLiteral("item 1"));

    // The getters hand out copies; a change is only stored when it is passed back through
    // SetToDoItems with its index.
    TToDoListItem copy = p.GetToDoItems(0);
    copy.Text = QStringLiteral("changed");
    EXPECT_EQ(p.GetToDoItems(0).Text, QStringLiteral("item 0"));
    copy.DoneAt = 45000;
    p.SetToDoItems(0, copy);
    EXPECT_EQ(p.GetToDoItems(0).Text, QStringLiteral("changed"));
    EXPECT_EQ(p.GetToDoItems(0).DoneAt, 45000);
    EXPECT_FALSE(p.Modified); // the callers decide what is a change

    p.AddFile(QStringLiteral("/a.c"), 1, 2, false);
    p.AddOpened(QStringLiteral("/b.c"), 3, 4, true);
    p.AddCommand(QStringLiteral("Build"), QStringLiteral("make all"));
    EXPECT_EQ(p.GetFiles(0).PosY, 2);
    EXPECT_FALSE(p.GetFiles(0).InsertMode);
    EXPECT_EQ(p.GetOpened(0).FileName, QStringLiteral("/b.c"));
    EXPECT_EQ(p.GetCommands(0).CommandLine, QStringLiteral("make all"));

    // Indexes outside a list are errors, never undefined reads.
    EXPECT_THROW(p.GetToDoItems(3), ETavlenError);
    EXPECT_THROW(p.DeleteToDoItem(-1), ETavlenError);
    EXPECT_THROW(p.SetToDoItems(5, copy), ETavlenError);
    EXPECT_THROW(p.GetFiles(1), ETavlenError);
    EXPECT_THROW(p.GetOpened(1), ETavlenError);
    EXPECT_THROW(p.GetCommands(1), ETavlenError);

    p.ClearFiles();
    p.ClearOpened();
    p.ClearCommands();
    p.ClearToDoItems();
    EXPECT_EQ(p.GetFilesCount() + p.GetOpenedCount() + p.GetCommandsCount() + p.GetToDoItemsCount(), 0);
}

TEST(ProjectModel, IsMemberOfSeesMembersAsLastSaved)
{
    TPrompterScope prompter;
    TProjectDir dir;
    const QString file = dir.File(QStringLiteral("app.tvp"));
    const QString a = dir.File(QStringLiteral("src/a.c"));
    const QString b = dir.File(QStringLiteral("src/b.c"));
    {
        TProject p(QStringLiteral("Demo"), file);
        p.AddFile(a, -1, -1, true);
        ASSERT_NO_THROW(p.SaveProject());
    }
    // Reading the saved file fills the member list that IsMemberOf consults.
    TProject p(QString(), file);
    EXPECT_TRUE(p.IsMemberOf(a));
    // File names are case-sensitive: the name in capitals is another file; a path that reaches the
    // same file another way is the member.
    EXPECT_FALSE(p.IsMemberOf(a.toUpper()));
    EXPECT_TRUE(p.IsMemberOf(dir.File(QStringLiteral("src/../src/a.c"))));
    EXPECT_FALSE(p.IsMemberOf(b));

    // The project tree gains b; Files is rebuilt only when the project is saved.
    p.SetModified(true);
    EXPECT_FALSE(p.IsMemberOf(b));
    // The caller rebuilds the member list by clearing it and adding each file again; IsMemberOf
    // sees b only after the save below.
    p.ClearFiles();
    p.AddFile(a, -1, -1, true);
    p.AddFile(b, -1, -1, true);
    ASSERT_NO_THROW(p.SaveProject());
    EXPECT_FALSE(p.Modified);
    EXPECT_TRUE(p.IsMemberOf(b));
    EXPECT_TRUE(prompter->AllTexts().isEmpty());
}

TEST(ProjectModel, FailedSaveReportsAndStaysModified)
{
    TPrompterScope prompter;
    TProjectDir dir;
    // A folder that cannot exist: its parent is a file.
    const QString blocker = dir.Write(QStringLiteral("plain-file"), "x");
    // The file name sits beneath a plain file, so no folder for it can be created and the save
    // must fail.
    TProject p(QStringLiteral("Demo"), blocker + QStringLiteral("/sub/app.tvp"));
    p.SetModified(true);

    const QString prefix = QStringLiteral("Error during project's saving: ");
    // The save throws instead of prompting, and Modified stays true so the changes are not taken
    // for saved.
    QString message = ErrorOf([&] { p.SaveProject(); });
    EXPECT_TRUE(p.Modified);
    EXPECT_TRUE(message.startsWith(prefix)) << message.toStdString();
    EXPECT_GT(message.size(), prefix.size());

    // A project without a file name cannot be saved either.
    p.SetProjectFileName(QString());
    message = ErrorOf([&] { p.SaveProject(); });
    EXPECT_TRUE(message.startsWith(prefix)) << message.toStdString();
    EXPECT_TRUE(p.Modified);
    // The model reports through its exceptions and shows nothing itself.
    EXPECT_TRUE(prompter->AllTexts().isEmpty());
}

TEST(ProjectModel, FailedSaveLeavesTheOldFileUntouched)
{
    TProjectDir dir;
    const QString file = dir.File(QStringLiteral("app.tvp"));
    TProject p(QStringLiteral("Demo"), file);
    ASSERT_NO_THROW(p.SaveProject());
    const QByteArray before = TProjectDir::Read(file);
    ASSERT_GT(before.size(), 200);

    // The disk "fills up" in the middle of writing: no file may grow past 100 bytes.
    p.ProjectName = QStringLiteral("Changed");
    p.SetModified(true);
    QString error;
    {
        // The limit holds only while this object is in scope; it ends before the file is checked.
        const TFileSizeLimit full(100);
        error = ErrorOf([&] { p.SaveProject(); });
    }

    EXPECT_TRUE(error.startsWith(QStringLiteral("Error during project's saving: "))) << error.toStdString();
    EXPECT_TRUE(p.Modified);
    // The file still holds the last good save, and the folder holds only app.tvp afterwards.
    EXPECT_EQ(TProjectDir::Read(file), before);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList{QStringLiteral("app.tvp")}); // no leftovers
}

TEST(ProjectGroup, NewProjectAndDestroy)
{
    TPrompterScope prompter;
    TProjectDir dir;
    TProjectGroup group(QStringLiteral("Tavlen Project group"), QString());
    EXPECT_EQ(group.GetCount(), 0);
    EXPECT_EQ(group.CurrentProject, nullptr);

    // A project without a file is created empty and becomes the group's current project.
    TProject *p = group.NewProject(QStringLiteral("Demo"), QString());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(group.GetCount(), 1);
    EXPECT_EQ(group.CurrentProject, p);

    // A file that does not read: nothing is created, the group keeps what it had.
    const QString bad = dir.Write(QStringLiteral("bad.tvp"), "<?xml version=\"1.0\"?><project version=\"1.2\"/>");
    EXPECT_EQ(ErrorOf([&] { group.NewProject(QString(), bad); }),
              QStringLiteral("Error during creating project: Unsupported version of project file."));
    EXPECT_EQ(group.GetCount(), 1);
    EXPECT_EQ(group.CurrentProject, p);
    EXPECT_TRUE(prompter->AllTexts().isEmpty());

    // Destroying the current project leaves the group with no current project.
    group.DestroyProject(p);
    EXPECT_EQ(group.GetCount(), 0);
    EXPECT_EQ(group.CurrentProject, nullptr);

    group.NewProject(QStringLiteral("One"), QString());
    // DestroyAllProjects also clears CurrentProject, as the checks below demand.
    group.DestroyAllProjects();
    EXPECT_EQ(group.GetCount(), 0);
    EXPECT_EQ(group.CurrentProject, nullptr);
}
