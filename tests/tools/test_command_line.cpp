// Command lines: splitting, the placeholders filled per argument, values never re-expanded, the
// selection marker, and the working folder.
#include "tools/uCommandLine.h"
#include "tools/uCommandRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// One table row: a command template, the file name placed in the context, and the program and
// argument list the build must give for them.
struct TFillCase {
    const char *Template;
    const char *File;
    const char *Program;
    QStringList Arguments;
};

TEST(CommandLine, FillsPlaceholdersPerArgument)
{
    // Gives the process a known variable so one row can show that a %NAME% naming an environment
    // variable is replaced in either letter case, while an unknown name is left as typed.
    qputenv("TAVLEN_TEST_VAR", "env value");
    // Worked rows: "/p/a.tar.gz" gives FILENAME "a.tar" and FILEEXT ".gz" because only the last
    // dot splits; FILEPATH keeps its trailing slash ("/p/my dir/"); a doubled quote inside quotes
    // yields one quote; a lone "100%" stays as it is; and "" yields one empty argument rather than
    // none.
    const TFillCase cases[] = {
        {"cc -c %FILENAME%.c", "/p/my dir/main.c", "cc", {"-c", "main.c"}},
        {"ls %filepath%", "/p/my dir/main.c", "ls", {"/p/my dir/"}},
        {"x %FILENAME%|%FILEEXT%|", "/p/Makefile", "x", {"Makefile||"}},
        {"x %FileName% %FILEEXT% %FULLFILENAME%", "/p/a.tar.gz", "x", {"a.tar", ".gz", "/p/a.tar.gz"}},
        {"x \"%FILEPATH%%FILENAME%.log\"", "/p/q r/s.c", "x", {"/p/q r/s.log"}},
        {"sh -c 'echo a  b' \"say \"\"hi\"\"\"", "/p/s.c", "sh", {"-c", "echo a  b", "say \"hi\""}},
        {"x %TAVLEN_TEST_VAR% %tavlen_test_var% %NO_SUCH_VAR_X%", "/p/s.c", "x", {"env value", "env value", "%NO_SUCH_VAR_X%"}},
        {"x 100% %FILENAME%", "/p/s.c", "x", {"100%", "s"}},
        {"x \"\" y", "/p/s.c", "x", {"", "y"}},
        // Inserted values are never scanned again, whatever they hold.
        {"cc %FULLFILENAME%", "/p/x;touch PWNED.c", "cc", {"/p/x;touch PWNED.c"}},
        {"cc %FILENAME%%FILEEXT%", "/p/a b.c", "cc", {"a b.c"}},
        {"cc %FILENAME%%FILEEXT%", "/p/%TAVLEN_TEST_VAR%.c", "cc", {"%TAVLEN_TEST_VAR%.c"}},
        {"cc %FILENAME%%FILEEXT%", "/p/%FILEPATH%.c", "cc", {"%FILEPATH%.c"}},
    };
    // Each row starts from a fresh context that holds only the file name, and the template is
    // streamed into any failure so the failing row can be told apart.
    for (const TFillCase &c : cases) {
        TCommandContext ctx;
        ctx.FileName = QString::fromUtf8(c.File);
        const TCommandLine cmd = TCommandLine::Build(QString::fromUtf8(c.Template), ctx);
        EXPECT_EQ(cmd.Program(), QString::fromUtf8(c.Program)) << c.Template;
        EXPECT_EQ(cmd.Arguments(), c.Arguments) << c.Template;
    }
}

TEST(CommandLine, WorkingFolderByMode)
{
    // Mode 0 gives the file's folder with its slash, or empty with no file; mode 1 returns the
    // given folder unchanged ("/s/x" gains no slash); mode 2 adds a slash to the program folder;
    // an unknown mode such as 7 gives empty.
    EXPECT_EQ(GetWorkingDir(0, "/s/", "/p/my dir/main.c", "/prog"), "/p/my dir/");
    EXPECT_EQ(GetWorkingDir(0, "/s/", "", "/prog"), "");
    EXPECT_EQ(GetWorkingDir(1, "/s/x", "/p/main.c", "/prog"), "/s/x");
    EXPECT_EQ(GetWorkingDir(2, "/s/", "/p/main.c", "/prog"), "/prog/");
    EXPECT_EQ(GetWorkingDir(7, "/s/", "/p/main.c", "/prog"), "");
}

TEST(CommandLine, SelectionMarkerWritesTheSelection)
{
    // The selection file is written inside this folder, which is removed when the test ends.
    QTemporaryDir dir;
    TCommandContext ctx;
    ctx.FileName = dir.filePath("src.c");
    // Bare newlines, so the line ends in the written file show what the marker writes.
    ctx.SelectedText = QStringLiteral("one\ntwo");
    // The marker's file name may use the file placeholders; only the first marker counts.
    const TCommandLine cmd =
        TCommandLine::Build("tool %SELECTED=%FILEPATH%sel.txt% -x%selected=other.txt%", ctx);
    // The first marker and its file name leave the argument list entirely, while the lowercase
    // second marker survives inside "-x..." as plain text.
    EXPECT_EQ(cmd.Program(), "tool");
    EXPECT_EQ(cmd.Arguments(), QStringList{"-x%selected=other.txt%"});
    QFile f(dir.filePath("sel.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // "one\ntwo" comes out as "one\r\ntwo\r\n": every line, the last one included, ends in CR LF.
    EXPECT_EQ(f.readAll(), QByteArray("one\r\ntwo\r\n"));
    EXPECT_TRUE(cmd.Warnings.isEmpty());

    // A file that cannot be written: a warning, and the command is still built.
    const TCommandLine bad = TCommandLine::Build("tool %SELECTED=/no/such/dir/x.txt% a", ctx);
    // The failed marker is still removed from the arguments, so only "a" is left.
    EXPECT_EQ(bad.Arguments(), QStringList{"a"});
    ASSERT_EQ(bad.Warnings.size(), 1);
    // The warning text is matched in full, the path included.
    EXPECT_EQ(bad.Warnings[0], "Warning: Cannot save text into /no/such/dir/x.txt");

    // Without an active document nothing is written, and a marker without its end takes the rest.
    TCommandContext none;
    // Only the file name is copied over; the selection stays unset, and with that context the
    // build writes no file.
    none.FileName = ctx.FileName;
    // Nothing closes the marker, so it takes the rest of the template, the path included, and only
    // "a" remains.
    const TCommandLine open = TCommandLine::Build(QStringLiteral("tool a%SELECTED=") + dir.filePath("n.txt"), none);
    EXPECT_EQ(open.Arguments(), QStringList{"a"});
    EXPECT_FALSE(QFile::exists(dir.filePath("n.txt")));
}

// Runs a command to its end with the runner.
TRunResult runToEnd(TCommandRunner &runner, const TCommandLine &cmd)
{
    // The spy exists before Start, so a Finished sent during Start itself is caught; that is why
    // the wait below only runs while the spy is still empty.
    QSignalSpy spy(&runner, &TCommandRunner::Finished);
    // A failed start returns the runner's result at once, with no wait.
    if (!runner.Start(cmd)) return runner.Result();
    if (spy.isEmpty()) {
        // Waits at most 30 seconds; a timeout is a failure, and the result is still returned.
        EXPECT_TRUE(spy.wait(30000));
    }
    return runner.Result();
}

TEST(CommandRunner, InjectionNamesCreateNothing)
{
    QTemporaryDir dir;
    // Each name holds text a shell would act on: a command separator, a space, a variable, and two
    // forms of command substitution.
    const QStringList names = {"x;touch PWNED.c", "a b.c", "%HOME%.c", "$(touch PWNED2).c", "`touch PWNED3`.c"};
    for (const QString &name : names) {
        const QString file = dir.filePath(name);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        TCommandContext ctx;
        ctx.FileName = file;
        TCommandLine cmd = TCommandLine::Build("cat %FILENAME%%FILEEXT%", ctx);
        // The command runs in the file's folder, so the bare name from %FILENAME%%FILEEXT% reaches
        // the file.
        cmd.SetWorkingDirectory(CommandFilePath(file));
        TCommandRunner runner;
        const TRunResult r = runToEnd(runner, cmd);
        EXPECT_TRUE(r.Ended) << name.toStdString();
        EXPECT_EQ(r.ExitCode, 0) << name.toStdString();
        // cat printing the single byte shows that the whole name arrived as one argument.
        EXPECT_EQ(runner.ReadCapture(100), QByteArray("x")) << name.toStdString();
    }
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    // Only the written files may be left, one per name; any extra file was made by text inside a
    // name.
    EXPECT_EQ(left.size(), names.size()) << left.join(", ").toStdString();
}

TEST(CommandRunner, CapturesBothStreamsAndRunsInTheFolder)
{
    QTemporaryDir dir;
    TCommandRunner runner;
    // The third constructor argument is the working folder; the script prints it, writes to
    // standard error and exits with 3.
    const TRunResult r = runToEnd(runner, TCommandLine("sh", {"-c", "pwd; echo err >&2; exit 3"}, dir.path()));
    EXPECT_TRUE(r.Started);
    EXPECT_EQ(r.ExitCode, 3);
    // Both streams go into one capture in the order written; pwd prints the resolved path, so the
    // expectation canonicalises the temporary folder, which may lie under a symlink.
    EXPECT_EQ(runner.ReadCapture(1000), (QDir(dir.path()).canonicalPath() + "\nerr\n").toUtf8());
    bool cut = false;
    // Asking for 4 of the longer capture gives exactly 4 bytes and sets the cut flag.
    EXPECT_EQ(runner.ReadCapture(4, &cut).size(), 4);
    EXPECT_TRUE(cut);

    // Standard input is closed: a program that reads it ends at once.
    const TRunResult in = runToEnd(runner, TCommandLine("cat", {}));
    // cat meets end of input at once and exits with 0; if it could read the input, it would wait
    // until the 30-second limit.
    EXPECT_EQ(in.ExitCode, 0);
}

TEST(CommandRunner, MissingProgramOrFolderDoesNotStart)
{
    TCommandRunner runner;
    // Three failed starts: a program that does not exist (not started, with an error text), a
    // folder that does not exist, and an empty command line.
    EXPECT_FALSE(runner.Start(TCommandLine("/no/such/program", {})));
    EXPECT_FALSE(runner.Result().Started);
    EXPECT_FALSE(runner.Result().Error.isEmpty());
    EXPECT_FALSE(runner.Start(TCommandLine("true", {}, "/no/such/folder")));
    EXPECT_FALSE(runner.Start(TCommandLine()));
}

// The processes of a process group, from /proc.
QList<qint64> groupMembers(qint64 pgid)
{
    QList<qint64> out;
    for (const QString &e : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (!ok) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray s = stat.readAll();
        // The name field in parentheses may hold spaces or ')', so parsing starts after the last
        // ')'; after ") " field 0 is the state and field 2 is the process group, and zombies ("Z")
        // are skipped because they stay listed until reaped.
        const qsizetype close = s.lastIndexOf(')');
        const QList<QByteArray> fields = s.mid(close + 2).split(' ');
        if (fields.size() > 2 && fields[2].toLongLong() == pgid && fields[0] != "Z") out << pid;
    }
    return out;
}

TEST(CommandRunner, TerminateEndsTheWholeGroup)
{
    TCommandRunner runner;
    QSignalSpy spy(&runner, &TCommandRunner::Finished);
    ASSERT_TRUE(runner.Start(TCommandLine("sh", {"-c", "echo started; sleep 100 & sleep 100"})));
    // The process id serves as the group id, which holds when the command leads its own group, as
    // the count of three below needs.
    const qint64 pgid = runner.ProcessId();
    // Wait until the shell has started both sleeps.
    QDeadlineTimer deadline(20000);
    while (groupMembers(pgid).size() < 3 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The shell and its two sleeps make three members.
    ASSERT_GE(groupMembers(pgid).size(), 3);
    // Terminate must reach the background sleep too, not only the shell.
    runner.Terminate();
    ASSERT_TRUE(spy.wait(20000));
    EXPECT_TRUE(runner.Result().Terminated);
    // A terminated run is reported as both terminated and ended.
    EXPECT_TRUE(runner.Result().Ended);
    deadline = QDeadlineTimer(20000);
    while (!groupMembers(pgid).isEmpty() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Members vanish some time after the signal, so the loop above polls until the group is empty
    // or 20 seconds pass.
    EXPECT_TRUE(groupMembers(pgid).isEmpty());
    // Output written before the end is kept in the capture.
    EXPECT_EQ(runner.ReadCapture(100), QByteArray("started\n"));
}

TEST(CommandRunner, StopWaitingLeavesTheCommandRunning)
{
    QTemporaryDir dir;
    const QString flag = dir.filePath("flag");
    qint64 pid = 0;
    {
        TCommandRunner runner;
        QSignalSpy spy(&runner, &TCommandRunner::Finished);
        // The flag path is quoted in single quotes for the shell; after half a second the detached
        // command creates the file.
        ASSERT_TRUE(runner.Start(TCommandLine("sh", {"-c", "sleep 0.5; touch '" + flag + "'"})));
        pid = runner.ProcessId();
        // Stops watching without ending the command: the result is marked detached and the runner
        // no longer counts as running.
        runner.StopWaiting();
        EXPECT_TRUE(runner.Result().Detached);
        EXPECT_FALSE(runner.IsRunning());
        // A new command may start at once.
        EXPECT_TRUE(runner.Start(TCommandLine("true", {})));
        ASSERT_TRUE(spy.wait(20000));
        // The detached command's later end sends no Finished on this runner.
        EXPECT_EQ(spy.size(), 1); // only the second command's end is reported
    }
    // The runner is gone; the detached command still finishes its work.
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(flag) && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The flag appears after the runner has been destroyed, so the detached command ran on to its
    // end.
    EXPECT_TRUE(QFile::exists(flag));
    (void)pid;
}

} // namespace
