// The to-do list's rows: texts, hidden items, order, categories, and what the commands do to an
// item; the sort order is kept in the project file.
#include "ProjectTestSupport.h"
#include "projects/uProject.h"
#include "projects/uToDoList.h"
#include "support/ScriptedPrompter.h"

namespace {

QStringList column(const QVector<TToDoRow> &rows, int c)
{
    QStringList texts;
    for (const TToDoRow &r : rows) texts << r.Cells[c];
    return texts;
}

} // namespace

TEST(ToDoRows, TextsHiddenItemsAndCategories)
{
    TLocaleScope locale("en_US");
    TPrompterScope prompter;
    TProject p(QStringLiteral("Demo"), QString());
    p.AddToDoItem(QStringLiteral("first line\r\nsecond line"), QStringLiteral("Docs"), 0, At(2024, 1, 2), "ann", -1);
    p.AddToDoItem(QStringLiteral("unix\nbreak"), QStringLiteral("docs"), 10, At(2024, 1, 1), "ann", -1);
    p.AddToDoItem(QStringLiteral("finished"), QStringLiteral("Build"), 9, At(2024, 1, 3), "bob", At(2024, 2, 1));
    int hidden = -1;
    QVector<TToDoRow> rows = BuildToDoRows(p, &hidden);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(column(rows, tdcActionItem), (QStringList{"first line second line", "unix break"}));
    EXPECT_EQ(column(rows, tdcPriority), (QStringList{"", "10"}));
    EXPECT_EQ(rows[0].Cells[tdcDoneAt], QString());
    // Only the rows shown offer their categories, each once whatever its case.
    EXPECT_EQ(ToDoCategories(rows), QStringList{"Docs"});
    p.DoneVisible = true;
    rows = BuildToDoRows(p, &hidden);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(ToDoCategories(rows), (QStringList{"Docs", "Build"}));
    EXPECT_FALSE(rows[2].Cells[tdcDoneAt].isEmpty());
    EXPECT_EQ(rows[2].Index, 2);
}

TEST(ToDoRows, OrderByColumn)
{
    TLocaleScope locale("en_US");
    TPrompterScope prompter;
    TProject p(QStringLiteral("Demo"), QString());
    p.DoneVisible = true;
    p.AddToDoItem(QStringLiteral("beta"), QString(), 9, At(2024, 3, 1), "a", -1);
    p.AddToDoItem(QStringLiteral("Alpha"), QString(), 0, At(2023, 12, 31), "a", -1);
    p.AddToDoItem(QStringLiteral("gamma"), QString(), 10, At(2024, 1, 15), "a", -1);
    const struct {
        int column;
        bool ascending;
        QStringList expected;
    } cases[] = {
        {tdcActionItem, true, {"Alpha", "beta", "gamma"}},
        {tdcActionItem, false, {"gamma", "beta", "Alpha"}},
        // Priorities compare as shown: the empty cell, then "10", then "9".
        {tdcPriority, true, {"Alpha", "gamma", "beta"}},
        // Creation times compare as times, not as texts.
        {tdcCreatedAt, true, {"Alpha", "gamma", "beta"}},
        {tdcCreatedAt, false, {"beta", "gamma", "Alpha"}},
    };
    for (const auto &c : cases) {
        QVector<TToDoRow> rows = BuildToDoRows(p);
        SortToDoRows(rows, c.column, c.ascending);
        EXPECT_EQ(column(rows, tdcActionItem), c.expected) << c.column << c.ascending;
    }
}

TEST(ToDoRows, HeaderClicksAreStoredInTheProjectFile)
{
    TPrompterScope prompter;
    TProjectDir dir;
    const QString file = dir.File(QStringLiteral("todo.tvp"));
    {
        TProject p(QStringLiteral("Demo"), file);
        ToDoHeaderClicked(p, 3); // another column: ascending by it
        EXPECT_EQ(p.SortColumn, 3);
        EXPECT_TRUE(p.SortAscending);
        ToDoHeaderClicked(p, 3); // the same again: reversed
        EXPECT_FALSE(p.SortAscending);
        EXPECT_FALSE(p.Modified); // view state, never asked about
        ASSERT_NO_THROW(p.SaveProject());
    }
    const QByteArray bytes = TProjectDir::Read(file);
    EXPECT_TRUE(bytes.contains("sort=\"3\"")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("asc=\"0\"")) << bytes.constData();
    TProject back(QString(), file);
    EXPECT_EQ(back.SortColumn, 3);
    EXPECT_FALSE(back.SortAscending);
}

TEST(ToDoRows, ItemChanges)
{
    const TToDoListItem created = NewToDoItem({QStringLiteral("text"), QStringLiteral("cat"), 5, false}, "ann", 100.0);
    EXPECT_EQ(created.CreatedAt, 100.0);
    EXPECT_EQ(created.CreatedBy, QStringLiteral("ann"));
    EXPECT_EQ(created.DoneAt, -1);

    // Another user's edit keeps when the item was created and names the new editor.
    const TToDoListItem edited =
        EditedToDoItem(created, {QStringLiteral("new text"), QStringLiteral("cat"), 7, false}, "bob", 200.0);
    EXPECT_EQ(edited.CreatedAt, 100.0);
    EXPECT_EQ(edited.CreatedBy, QStringLiteral("bob"));
    EXPECT_EQ(edited.Text, QStringLiteral("new text"));
    EXPECT_EQ(edited.Priority, 7);

    const struct {
        double doneBefore;
        bool doneInDialog;
        double expected;
    } done[] = {{-1, false, -1}, {-1, true, 300.0}, {150.0, true, 150.0}, {150.0, false, -1}};
    for (const auto &d : done) {
        TToDoListItem item = created;
        item.DoneAt = d.doneBefore;
        EXPECT_EQ(EditedToDoItem(item, {item.Text, item.Category, item.Priority, d.doneInDialog}, "x", 300.0).DoneAt,
                  d.expected);
    }
    EXPECT_EQ(ToggledToDoItem(created, 400.0).DoneAt, 400.0);
    EXPECT_EQ(ToggledToDoItem(ToggledToDoItem(created, 400.0), 500.0).DoneAt, -1);
    EXPECT_TRUE(SameToDoItem(created, created));
    EXPECT_FALSE(SameToDoItem(created, edited));
}
