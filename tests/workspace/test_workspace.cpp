// The workspace browser's roots and entries: volume captions, and which entries a double click
// may open (a FIFO never is).
#include "workspace/uWorkspace.h"

#include "resources/uMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(Workspace, VolumeCaptions)
{
    struct Case {
        const char *root, *label, *caption;
    };
    // The third case keeps only the first 31 characters of the label ("a label that is much longer
    // tha"), and an empty label becomes "UNKNOWN LABEL".
    const Case cases[] = {
        {"/", "system", "/ - system"},
        {"/media/d", "", "/media/d - UNKNOWN LABEL"},
        {"/mnt/x", "a label that is much longer than thirty-one characters", "/mnt/x - a label that is much longer tha"},
    };
    // Streaming c.root into the expectation names the failing case in the test output.
    for (const Case &c : cases)
        EXPECT_EQ(VolumeCaption(QLatin1String(c.root), QLatin1String(c.label)), QLatin1String(c.caption)) << c.root;
    // The root file system is always among the volumes.
    bool root = false;
    // Any volume whose Root is "/" sets the flag, and later volumes cannot clear it.
    for (const TWorkspaceVolume &v : WorkspaceVolumes()) root = root || v.Root == QLatin1String("/");
    EXPECT_TRUE(root);
    EXPECT_EQ(ComputerRoot(), QStringLiteral("/"));
    EXPECT_FALSE(DesktopDirectory().isEmpty());
}

TEST(Workspace, EntriesAreClassifiedWithoutBeingOpened)
{
    // The temporary folder and everything created in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Only creating the FIFO is safe here, because opening it would block until a writer appears.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString fileLink = dir.filePath(QStringLiteral("link"));
    ASSERT_EQ(symlink(QFile::encodeName(file).constData(), QFile::encodeName(fileLink).constData()), 0);
    const QString broken = dir.filePath(QStringLiteral("broken"));
    // The relative target "nowhere" resolves inside the temporary folder, where nothing by that
    // name exists, so the link dangles.
    ASSERT_EQ(symlink("nowhere", QFile::encodeName(broken).constData()), 0);

    EXPECT_EQ(ClassifyWorkspaceEntry(file), TWorkspaceEntry::RegularFile);
    // A symlink is classified by its target, not as a link.
    EXPECT_EQ(ClassifyWorkspaceEntry(fileLink), TWorkspaceEntry::RegularFile);
    EXPECT_EQ(ClassifyWorkspaceEntry(dir.path()), TWorkspaceEntry::Folder);
    EXPECT_EQ(ClassifyWorkspaceEntry(fifo), TWorkspaceEntry::Special);
    EXPECT_EQ(ClassifyWorkspaceEntry(QStringLiteral("/dev/null")), TWorkspaceEntry::Special);
    EXPECT_EQ(ClassifyWorkspaceEntry(broken), TWorkspaceEntry::Missing);
}
