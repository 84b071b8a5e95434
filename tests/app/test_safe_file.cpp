// The safe writer keeps what a file is (owner, group, mode, hard links, its place in a folder that
// takes no new files) and cleans up after interrupted saves; the reader refuses what is no regular
// file before it blocks on it.
#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "core/uSafeFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
constexpr uid_t kNobody = 65534;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct stat statOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Runs the check in a child process as an ordinary user (root passes every permission check, so
// a read-only folder only refuses someone else). The child's result is 0 or the number of the
// step that failed.
int asOrdinaryUser(const std::function<int()> &check)
{
    if (::geteuid() != 0) return check();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

struct SafeFile : ::testing::Test {
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};
} // namespace

TEST_F(SafeFile, RootSavingAUsersFileKeepsItsOwnerGroupAndMode)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const QString file = path("user.txt");
    writeRaw(file, "old");
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    WriteFileBytes(file, "new text");
    const struct stat st = statOf(file);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readAll(file), "new text");
}

TEST_F(SafeFile, AHardLinkedFileKeepsItsOtherNames)
{
    const QString a = path("a.txt"), b = path("b.txt");
    writeRaw(a, "shared old content");
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
    const ino_t inode = statOf(a).st_ino;
    for (const QByteArray &text : {QByteArray("longer new content than before"), QByteArray("short")}) {
        WriteFileBytes(a, text);
        EXPECT_EQ(statOf(a).st_ino, inode);
        EXPECT_EQ(statOf(b).st_ino, inode);
        EXPECT_EQ(statOf(a).st_nlink, 2u);
        EXPECT_EQ(readAll(b), text);
    }
    // The copy of the old content made for the write is gone again.
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
}

TEST_F(SafeFile, AFailedWriteInPlacePutsTheOldContentBack)
{
    const QString a = path("a.txt"), b = path("b.txt");
    writeRaw(a, "old content");
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
    {
        // The new text fits in the temporary file only partly: the disk is "full".
        TFileSizeLimit limit(4096);
        EXPECT_THROW(WriteFileBytes(a, QByteArray(100000, 'x')), ETavlenError);
    }
    EXPECT_EQ(readAll(a), "old content");
    EXPECT_EQ(statOf(a).st_nlink, 2u);
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
}

TEST_F(SafeFile, AWritableFileInAReadOnlyFolderIsSavedInPlace)
{
    // A program folder the ordinary user may write to, for the copies of a write in place.
    QTemporaryDir program;
    ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/notes.txt");
    const QString readOnly = folder + QStringLiteral("/fixed.txt");
    writeRaw(file, "old notes");
    writeRaw(readOnly, "fixed");
    for (const QString &p : {folder, file, readOnly})
        ASSERT_EQ(::chown(QFile::encodeName(p).constData(), ::geteuid() == 0 ? kNobody : ::geteuid(), uid_t(-1)), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const QString programDir = program.path();
    const int result = asOrdinaryUser([&] {
        SetAppPaths(TAppPaths(programDir));
        try {
            WriteFileBytes(file, "new notes");
        } catch (const ETavlenError &e) {
            fprintf(stderr, "%s\n", qPrintable(e.Message()));
            return 1;
        }
        if (readAll(file) != "new notes") return 2;
        // A new file in that folder: the message names the folder, not the file.
        try {
            WriteFileBytes(folder + QStringLiteral("/new.txt"), "x");
            return 3;
        } catch (const ETavlenError &e) {
            if (!e.Message().startsWith(QStringLiteral("Cannot write to folder ") + folder)) return 4;
        }
        // A read-only file there is refused as the file.
        try {
            WriteFileBytes(readOnly, "x");
            return 5;
        } catch (const ETavlenError &e) {
            if (!e.Message().startsWith(QStringLiteral("Cannot write to file ") + readOnly)) return 6;
        }
        return 0;
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readAll(file), "new notes");
    EXPECT_EQ(readAll(readOnly), "fixed");
    EXPECT_EQ(entriesOf(folder), (QStringList{QStringLiteral("fixed.txt"), QStringLiteral("notes.txt")}));
    EXPECT_TRUE(entriesOf(programDir + QStringLiteral("/Internal/SaveCopies")).isEmpty());
}

TEST_F(SafeFile, TheTemporaryFileOfAKilledSaveIsRemovedByTheNextSave)
{
    const QString file = path("doc.txt");
    writeRaw(file, "saved");
    // A save killed between writing and renaming: the child never gets to clean up.
    const pid_t pid = ::fork();
    if (pid == 0) {
        TSafeFileWriter w(file);
        w.Open();
        w.Write("half of the new");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_EQ(entriesOf(dir.path()).size(), 2) << entriesOf(dir.path()).join(u' ').toStdString();
    // Names that only look alike stay.
    writeRaw(path(".doc.txt.old.Ab12Cd"), "kept");
    writeRaw(path(".doc.txt.bak"), "kept");
    writeRaw(path(".other.txt.Ab12Cd"), "kept");
    WriteFileBytes(file, "saved again");
    EXPECT_EQ(readAll(file), "saved again");
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{QStringLiteral(".doc.txt.bak"), QStringLiteral(".doc.txt.old.Ab12Cd"),
                                                  QStringLiteral(".other.txt.Ab12Cd"), QStringLiteral("doc.txt")}));
    writeRaw(path(".doc.txt.Zz99Yy"), "left by a crash");
    RemoveStaleTemporaries(file);
    EXPECT_FALSE(QFile::exists(path(".doc.txt.Zz99Yy")));
}

TEST_F(SafeFile, PipesAndDevicesAreRefusedWithoutBlocking)
{
    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = path("link-to-zero");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
    for (const QString &name : {fifo, QStringLiteral("/dev/zero"), link, dir.path()}) {
        try {
            ReadFileBytes(name);
            ADD_FAILURE() << "read " << name.toStdString();
        } catch (const ETavlenError &e) {
            EXPECT_EQ(e.Message(), name + QStringLiteral(" is not a regular file (a folder, device or pipe): it cannot be opened."));
        }
    }
    // Saving onto a pipe is refused as well (it would block until a reader came).
    EXPECT_THROW(WriteFileBytes(fifo, "x"), ETavlenError);
    // A missing file still says why.
    try {
        ReadFileBytes(path("missing"));
        ADD_FAILURE();
    } catch (const ETavlenError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot read file "))) << e.Message().toStdString();
    }
}
