// The recent-files lists of the Reopen menu and the merge into the desktop's recently used file.
#include "ProjectTestSupport.h"
#include "projects/uRecentLists.h"
#include "projects/uRecentlyUsed.h"

#include <QFile>

TEST(RecentLists, NewestFirstAtMostNineEachFileOnce)
{
    TProjectDir dir;
    TRecentList list;
    // Ten adds go to a list that holds nine, so f1, the oldest, falls off, leaving f10 first and
    // f2 last.
    for (int i = 1; i <= 10; ++i) list.Add(dir.Write(QStringLiteral("f%1.txt").arg(i), "x"));
    ASSERT_EQ(list.Count(), 9);
    EXPECT_EQ(list.Items().first(), dir.File("f10.txt"));
    EXPECT_EQ(list.Items().last(), dir.File("f2.txt"));
    // Captions are numbered from index + 1 with a Qt mnemonic ampersand.
    EXPECT_EQ(RecentFileCaption(0, list.Items()[0], false), QStringLiteral("&1. f10.txt"));
    EXPECT_EQ(RecentFileCaption(8, list.Items()[8], false), QStringLiteral("&9. f2.txt"));
    // When the path is requested it is shown in parentheses, and every literal "&" is doubled so
    // that Qt does not take it as a mnemonic.
    EXPECT_EQ(RecentFileCaption(0, QStringLiteral("/w/a&b.txt"), true), QStringLiteral("&1. a&&b.txt (/w/a&&b.txt)"));

    // Reopening moves the entry up; the same file under another spelling of its path is the entry.
    list.Add(dir.File("sub/../f5.txt"));
    // The count stays at nine because "sub/../f5.txt" matched the existing f5 entry, which moves
    // to the top under the new spelling.
    EXPECT_EQ(list.Count(), 9);
    EXPECT_EQ(list.Items().first(), dir.File("sub/../f5.txt"));
    // The plain spelling of f5's path is gone, so only one entry remains for that file.
    EXPECT_EQ(list.Items().count(dir.File("f5.txt")), 0);
    // A name that differs in case is another file.
    list.Add(dir.File("F5.txt"));
    // "F5.txt" goes in as a separate entry at the top, pushing the f5 entry to second place.
    EXPECT_EQ(list.Items()[0], dir.File("F5.txt"));
    EXPECT_EQ(list.Items()[1], dir.File("sub/../f5.txt"));
    // Remove reports whether an entry was found, so a second removal of the same file gives false.
    EXPECT_TRUE(list.Remove(dir.File("F5.txt")));
    EXPECT_FALSE(list.Remove(dir.File("F5.txt")));

    // Stored lists come back in their order, empty entries skipped.
    TRecentList loaded;
    // Load keeps the stored order and drops empty strings instead of keeping blank entries.
    loaded.Load({QStringLiteral("/a"), QString(), QStringLiteral("/b")});
    EXPECT_EQ(loaded.Items(), (QStringList{"/a", "/b"}));
}

TEST(RecentLists, ProjectsAreLettered)
{
    TRecentList projects;
    projects.Add(QStringLiteral("/w/one.tvp"));
    projects.Add(QStringLiteral("/w/two.tvp"));
    // Projects are lettered from A by index, with the most recently added project first.
    EXPECT_EQ(RecentProjectCaption(0, projects.Items()[0]), QStringLiteral("A. /w/two.tvp"));
    EXPECT_EQ(RecentProjectCaption(1, projects.Items()[1]), QStringLiteral("B. /w/one.tvp"));
    projects.Remove(QStringLiteral("/w/two.tvp"));
    // After a removal the letters shift, so the remaining project becomes A.
    EXPECT_EQ(RecentProjectCaption(0, projects.Items()[0]), QStringLiteral("A. /w/one.tvp"));
}

namespace {

// Builds one entry from the file plus the project MIME type, the application name, the command
// line and a fixed UTC time, so every call produces the same bookmark data.
TRecentlyUsedEntry entryFor(const QString &file)
{
    return TRecentlyUsedEntry{file, QStringLiteral("application/x-tavlen-project"), QStringLiteral("Tavlen"),
                              QStringLiteral("'tavlen %u'"), QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC)};
}

// A bookmark file as another application would have written it, with its own application and use
// count, used to check that merging keeps foreign entries.
const char *const ForeignXbel = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/u/photo.png" added="2026-01-01T00:00:00Z" modified="2026-01-01T00:00:00Z" visited="2026-01-01T00:00:00Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="image/png"/>
        <bookmark:applications>
          <bookmark:application name="Image Viewer" exec="&apos;eog %u&apos;" modified="2026-01-01T00:00:00Z" count="3"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

} // namespace

TEST(RecentlyUsed, MergeKeepsOtherApplicationsEntries)
{
    TProjectDir dir;
    const QString xbel = dir.Write(QStringLiteral("recently-used.xbel"), ForeignXbel);
    const QString project = dir.Write(QStringLiteral("my app.tvp"), "x");
    QString error;
    ASSERT_TRUE(AddToRecentlyUsed(xbel, entryFor(project), &error)) << error.toStdString();
    QByteArray bytes = TProjectDir::Read(xbel);
    // The foreign bookmark, its application name and its count of 3 must survive the merge.
    EXPECT_TRUE(bytes.contains("href=\"file:///home/u/photo.png\"")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("name=\"Image Viewer\"")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("count=\"3\"")) << bytes.constData();
    // The project is written as a file URL, so the space in its name is percent-encoded.
    EXPECT_TRUE(bytes.contains("my%20app.tvp")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("application/x-tavlen-project")) << bytes.constData();

    // Using it again refreshes our entry instead of adding another.
    ASSERT_TRUE(AddToRecentlyUsed(xbel, entryFor(project), &error)) << error.toStdString();
    bytes = TProjectDir::Read(xbel);
    // The second add updates the existing bookmark: one href for the project, with its application
    // count raised to 2.
    EXPECT_EQ(bytes.count("my%20app.tvp"), 1) << bytes.constData();
    EXPECT_TRUE(bytes.contains("name=\"Tavlen\"")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("count=\"2\"")) << bytes.constData();
}

TEST(RecentlyUsed, MissingFileIsCreated)
{
    TProjectDir dir;
    const QString xbel = dir.File(QStringLiteral("share/recently-used.xbel"));
    // The missing file and its missing "share" folder are both created; no error pointer is passed
    // here.
    ASSERT_TRUE(AddToRecentlyUsed(xbel, entryFor(QStringLiteral("/w/app.tvp"))));
    const QByteArray bytes = TProjectDir::Read(xbel);
    EXPECT_TRUE(bytes.contains("<xbel")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("file:///w/app.tvp")) << bytes.constData();
    // A created file still declares the bookmark namespace.
    EXPECT_TRUE(bytes.contains("xmlns:bookmark=")) << bytes.constData();
}

TEST(RecentlyUsed, BadFilesAreLeftUntouched)
{
    TProjectDir dir;
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"corrupt", QByteArray(ForeignXbel).left(400)},
        {"not a bookmark file", "<?xml version=\"1.0\"?><html><body/></html>"},
        {"entity", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"boom\">]><xbel>&e;</xbel>"},
        {"binary", QByteArray("\x00\x01\x02xbel", 7)},
    };
    for (const auto &c : cases) {
        const QString xbel = dir.Write(QStringLiteral("recently-used.xbel"), c.bytes);
        QString error;
        // Every case must fail, set an error text, and leave the file's bytes exactly as they
        // were.
        EXPECT_FALSE(AddToRecentlyUsed(xbel, entryFor(QStringLiteral("/w/app.tvp")), &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(TProjectDir::Read(xbel), c.bytes) << c.name;
    }
    // An oversized file is not even read.
    const QString big = dir.File(QStringLiteral("big.xbel"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ForeignXbel);
        // Resizing pads the file to one byte over MaxRecentlyUsedBytes, past the size limit.
        ASSERT_TRUE(f.resize(MaxRecentlyUsedBytes + 1));
    }
    EXPECT_FALSE(AddToRecentlyUsed(big, entryFor(QStringLiteral("/w/app.tvp"))));
    // The unchanged size shows that the oversized file was left as it was and not rewritten.
    EXPECT_EQ(QFileInfo(big).size(), MaxRecentlyUsedBytes + 1);
}
