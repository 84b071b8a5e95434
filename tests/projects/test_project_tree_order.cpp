// The order of the project tree and the working-time clock.
#include "ProjectTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "projects/uProject.h"
#include "projects/uProjectTreeSort.h"
#include "projects/uWorkClock.h"

#include <QDir>
#include <QFile>

namespace {

// SortTreeItems returns indices into items in their sorted order, and this maps them back to the
// labels so each case can be compared with a plain list; an empty reader is passed through
// unchanged when none is given.
QStringList sorted(const QVector<TTreeSortItem> &items, TTreeSortKey key, bool descending,
                   const TFileAgeReader &reader = {})
{
    QStringList texts;
    for (int i : SortTreeItems(items, key, descending, reader)) texts << items[i].Text;
    return texts;
}

// The path defaults to empty, which the date test uses for a document never saved ("Untitled1").
TTreeSortItem file(const QString &text, const QString &path = QString())
{
    return TTreeSortItem{text, path, true};
}

} // namespace

TEST(ProjectTreeOrder, KeysAndDirections)
{
    // Mixing "b.C" with "c.c" and adding "m.a" and "z.h" makes the Extension and Name orders
    // differ.
    const QVector<TTreeSortItem> items{file("c.c"), file("b.C"), file("a.c"), file("z.h"), file("m.a")};
    const struct {
        TTreeSortKey key;
        bool descending;
        QStringList expected;
    } cases[] = {
        // Equal extensions ignoring case fall back to the name.
        {TTreeSortKey::Extension, false, {"m.a", "a.c", "b.C", "c.c", "z.h"}},
        {TTreeSortKey::Extension, true, {"z.h", "c.c", "b.C", "a.c", "m.a"}},
        {TTreeSortKey::Name, false, {"a.c", "b.C", "c.c", "m.a", "z.h"}},
        {TTreeSortKey::Name, true, {"z.h", "m.a", "c.c", "b.C", "a.c"}},
    };
    // The key text and the direction are streamed after the check so a failing case can be told
    // apart.
    for (const auto &c : cases)
        EXPECT_EQ(sorted(items, c.key, c.descending), c.expected) << SortKeyText(c.key).toStdString() << c.descending;
}

TEST(ProjectTreeOrder, DateKeyPutsUnsavedFirstAndDeletedLastAndReadsEachFileOnce)
{
    TProjectDir dir;
    const QString older = dir.Write(QStringLiteral("older.txt"), "1");
    const QString newer = dir.Write(QStringLiteral("newer.txt"), "2");
    QFile f(older);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Moving older.txt's modification time two days back makes the two files' ages differ however
    // quickly they were written.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    f.close();
    // gone.txt has a path but no file on disk, and Untitled1 has no path at all.
    const QVector<TTreeSortItem> items{file("older.txt", older), file("gone.txt", dir.File("gone.txt")),
                                       file("Untitled1"), file("newer.txt", newer)};
    int reads = 0;
    // Wraps MyFileAge in a counter, so the test can see how many times the sort reads an age.
    const TFileAgeReader counting = [&reads](const QString &name, double def) {
        ++reads;
        return MyFileAge(name, def);
    };
    // Ascending puts the pathless item first, then the newer file, the older one, and the missing
    // file last.
    EXPECT_EQ(sorted(items, TTreeSortKey::DateTime, false, counting),
              (QStringList{"Untitled1", "newer.txt", "older.txt", "gone.txt"}));
    // One look at the disk per file, however many comparisons the sort makes.
    EXPECT_EQ(reads, items.size());
    // Descending reverses the whole order; here the sort uses its own reader because none is
    // given.
    EXPECT_EQ(sorted(items, TTreeSortKey::DateTime, true),
              (QStringList{"gone.txt", "older.txt", "newer.txt", "Untitled1"}));
    EXPECT_EQ(MyFileAge(QString(), 42.0), 42.0);
    // A path to a missing file yields 0.0 instead of the given default, while an empty name yields
    // the default (42.0).
    EXPECT_EQ(MyFileAge(dir.File("gone.txt"), 42.0), 0.0);
}

TEST(ProjectTreeOrder, StoredKeyAndDirection)
{
    const struct {
        const char *text;
        TTreeSortKey key;
    } keys[] = {{"Name", TTreeSortKey::Name},         {"Extension", TTreeSortKey::Extension},
                {"DateTime", TTreeSortKey::DateTime}, {"name", TTreeSortKey::Name},
                {"", TTreeSortKey::Name},             {"Size", TTreeSortKey::Name}};
    // Any text that is not another key's exact name falls back to Name, including the empty text
    // and "Size".
    for (const auto &k : keys) EXPECT_EQ(SortKeyFromText(QString::fromLatin1(k.text)), k.key) << k.text;
    EXPECT_EQ(SortKeyText(TTreeSortKey::DateTime), QStringLiteral("DateTime"));
    // Only 1 passes through unchanged, and every other value shown (0, 2 and -1) becomes 0.
    for (const auto &[value, expected] : {std::pair{0, 0}, {1, 1}, {2, 0}, {-1, 0}})
        EXPECT_EQ(SortDirectionFromValue(value), expected) << value;
}

TEST(ProjectTreeOrder, WithProjectExtension)
{
    // ".txt" is not taken as the project extension, so ".tvp" is appended after it.
    EXPECT_EQ(WithProjectExtension(QStringLiteral("/w/notes.txt")), QStringLiteral("/w/notes.txt.tvp"));
    // The check ignores case, so ".TVP" is kept as written.
    EXPECT_EQ(WithProjectExtension(QStringLiteral("/w/notes.TVP")), QStringLiteral("/w/notes.TVP"));
    EXPECT_EQ(WithProjectExtension(QStringLiteral("/w/app.tvp")), QStringLiteral("/w/app.tvp"));
    EXPECT_EQ(WithProjectExtension(QStringLiteral("/w/app")), QStringLiteral("/w/app.tvp"));
}

TEST(WorkClock, CountsOnlyWhileTheProgramIsActive)
{
    TPrompterScope prompter;
    double now = 1000.0;
    // Times are doubles counted in days, so an hour is 1/24.
    const double hour = 1.0 / 24;
    TWorkClock clock([&now] { return now; }, true);
    TProject project(QStringLiteral("Demo"), QString());
    clock.Restart();
    now += 1 * hour;
    // Deactivation credits the active hour to the project, so the five inactive hours that follow
    // are never counted.
    clock.Deactivated(&project); // one hour active
    now += 5 * hour;             // another application in front
    clock.AddTo(project);        // saving meanwhile adds nothing
    clock.Activated();
    now += 0.5 * hour;
    // Adds the half hour since activation, giving 1 + 0.5 = 1.5 hours.
    clock.AddTo(project); // the project information
    EXPECT_NEAR(project.WorkingTime, 1.5 * hour, 1e-9);
    now += 0.25 * hour;
    // Only the 0.25 hour since the last AddTo is added (1.5 + 0.25 = 1.75), so AddTo restarts the
    // count after adding.
    clock.AddTo(project);
    EXPECT_NEAR(project.WorkingTime, 1.75 * hour, 1e-9);
    // Starting anew (a project opened) forgets the time before.
    now += 3 * hour;
    // Restart drops the three hours before it, and the AddTo just after it adds nothing.
    clock.Restart();
    clock.AddTo(project);
    EXPECT_NEAR(project.WorkingTime, 1.75 * hour, 1e-9);
}
