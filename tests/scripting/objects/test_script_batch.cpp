// tavlen-script --editor: a script edits files through the object model without a window. The
// WScript object is the console host's one: its members behave the same in both hosts.
#include "support/TempProgramDir.h"

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// What one run of a host process leaves behind: the exit code and the full standard output and
// standard error, read only after the process has finished.
struct TBatchRun {
    // -1 is only the starting value; RunHost always fills it from QProcess::exitCode().
    int ExitCode = -1;
    QByteArray Out, Err;
};

// The two hosts the WScript tests compare: the editor's host is the same program started with
// --editor (see RunHost).
enum class THost { Console, Editor };

const char *HostName(THost host)
{
    // This gives the command line a reader would type, for SCOPED_TRACE messages; the program path
    // is built in RunHost.
    return host == THost::Console ? "tavlen-script" : "tavlen-script --editor";
}

// Runs tavlen-script (with --editor for the editor's host) with the given standard input.
TBatchRun RunHost(THost host, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess p;
    // The program is looked up under dist in the folder that TAVLEN_BINARY_DIR names.
    p.setProgram(qEnvironmentVariable("TAVLEN_BINARY_DIR") + QStringLiteral("/dist/tavlen-script"));
    // --editor goes before the script path. The tests expect WScript.Arguments not to count it:
    // the first batch test echoes a count of 1 for its one file argument.
    p.setArguments(host == THost::Editor ? QStringList{QStringLiteral("--editor")} + arguments : arguments);
    p.start();
    EXPECT_TRUE(p.waitForStarted());
    // The whole input is written and the channel is closed at once, so a script reading StdIn sees
    // the end right after these bytes. With the default empty input the stream has ended from the
    // start, which the MsgBox test depends on.
    p.write(input);
    p.closeWriteChannel();
    // Two minutes per run. On a timeout the expectation fails, and the values read below are
    // whatever the process wrote by then.
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

TBatchRun RunBatch(const QStringList &arguments)
{
    // Batch tests use only the editor's host and give it no standard input.
    return RunHost(THost::Editor, arguments);
}

// A JScript string literal of a path of the temporary folder.
QByteArray JsString(const QString &text)
{
    // Backslashes are doubled before quotes are escaped, because in the other order the backslash
    // added before a quote would be doubled too. Example: C:\a'b becomes 'C:\\a\'b'.
    return '\'' + text.toUtf8().replace('\\', "\\\\").replace('\'', "\\'") + '\'';
}

TEST(ScriptBatch, UppercasesTheSelectionAndSavesTheFile)
{
    TTempProgramDir dir;
    // The object model has no Save member: the script saves through Lines.SaveToFile.
    dir.Write(QStringLiteral("up.vbs"), "Sub Main\r\n"
                                        "  Set e = Editor.ActiveEdit\r\n"
                                        "  e.SetBlockBegin 1, 2\r\n  e.SetBlockEnd 7, 2\r\n"
                                        "  e.SelText = UCase(e.SelText)\r\n"
                                        "  e.Lines.SaveToFile e.FileName\r\n"
                                        "  WScript.Echo WScript.Arguments.Count & \" \" & e.Modified\r\nEnd Sub\r\n");
    dir.Write(QStringLiteral("text.txt"), "first\r\nsecond line\r\nthird\r\n");
    // The text file is the one argument after the script, and the script finds it as
    // Editor.ActiveEdit.
    const TBatchRun run = RunBatch({dir.File(QStringLiteral("up.vbs")), dir.File(QStringLiteral("text.txt"))});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The count is 1 because the script's own path is not an argument. Modified stays True because
    // SaveToFile wrote the lines without clearing the document's flag.
    EXPECT_EQ(run.Out, QByteArray("1 True\n"));
    // The CRLF breaks of the file survive the load and the save unchanged.
    EXPECT_EQ(dir.Read(QStringLiteral("text.txt")), QByteArray("first\r\nSECOND line\r\nthird\r\n"));
}

TEST(ScriptBatch, UnsavedChangesAreDroppedAndErrorsEndWithOne)
{
    TTempProgramDir dir;
    dir.Write(QStringLiteral("edit.js"), "function Main() {\r\n  Editor.ActiveEdit.SelText = \"changed\";\r\n"
                                         "  WScript.Echo(WScript.ScriptName);\r\n  nosuch.call();\r\n}\r\n");
    dir.Write(QStringLiteral("text.txt"), "keep\n");
    const TBatchRun run = RunBatch({dir.File(QStringLiteral("edit.js")), dir.File(QStringLiteral("text.txt"))});
    // An uncaught script error ends the run with exit code 1.
    EXPECT_EQ(run.ExitCode, 1);
    // The Echo before the failing call has already reached standard output. ScriptName is the bare
    // file name, without its folder.
    EXPECT_EQ(run.Out, QByteArray("edit.js\n"));
    // The error report on standard error names the script line where nosuch is called.
    EXPECT_TRUE(run.Err.contains("Line: 4")) << run.Err.toStdString();
    // The SelText change was never saved and is dropped when the run ends, so the file on disk
    // keeps its text.
    EXPECT_EQ(dir.Read(QStringLiteral("text.txt")), QByteArray("keep\n"));
    // WScript.Quit sets the exit code.
    dir.Write(QStringLiteral("quit.vbs"), "WScript.Quit 7\r\n");
    // quit.vbs has no Main, so its top-level code runs, and the Quit argument becomes the process
    // exit code.
    EXPECT_EQ(RunBatch({dir.File(QStringLiteral("quit.vbs"))}).ExitCode, 7);
}

// Splits a host's output at the lines "-- name" the script writes before each case; what comes
// before the first one and after "-- end" is not the script's.
QMap<QString, QString> Sections(const QByteArray &output)
{
    // Example: "x\n-- Echo\na\n\n-- end\nmore\n" gives {"Echo": "a\n\n"}; "x" and "more" are
    // dropped.
    QMap<QString, QString> sections;
    QString *current = nullptr;
    // Each line gets its '\n' back when appended, so a section holds exactly what the script wrote
    // between two markers.
    for (const QString &line : QString::fromUtf8(output).split(u'\n')) {
        if (line.startsWith(QStringLiteral("-- "))) {
            // Everything after "-- end" is ignored, including the empty piece split() leaves after
            // the final break.
            if (line == QStringLiteral("-- end")) break;
            // operator[] creates the entry even when no line follows. A case that writes nothing
            // therefore maps to an empty string, which compares equal to value()'s default for a
            // name never seen.
            current = &sections[line.mid(3)];
        } else if (current) {
            *current += line + u'\n';
        }
    }
    return sections;
}

TEST(WScriptHosts, MembersBehaveTheSameInBothHosts)
{
    // Member names both the output section and the trace. Out and Err are the exact texts expected
    // in that case's section of standard output and of standard error.
    struct Case {
        const char *Member;
        const char *Code;
        const char *Out;
        const char *Err;
    };
    // ARG is the one argument, SCRIPT the script's path; standard input holds three lines.
    const Case cases[] = {
        {"Echo", "WScript.Echo('a', 1 / 4, 2e20, true); WScript.Echo();", "a 0.25 2E+20 True\n\n", ""},
        {"Arguments", "var a = WScript.Arguments; WScript.Echo(a.Count(), a.length, a.Item(0) === ARG, a(0) === ARG);",
         "1 1 True True\n", ""},
        {"Arguments.Item past the end", "WScript.Arguments.Item(1);", "error: Subscript out of range\n", ""},
        {"ScriptName", "WScript.Echo(WScript.ScriptName);", "members.js\n", ""},
        {"ScriptFullName", "WScript.Echo(WScript.ScriptFullName === SCRIPT);", "True\n", ""},
        {"Sleep", "WScript.Sleep(0); WScript.Sleep(-5);", "", ""},
        {"StdOut", "var o = WScript.StdOut; o.Write('a'); o.Write(1); o.WriteLine('b'); o.WriteBlankLines(2); o.WriteLine();",
         "a1b\n\n\n\n", ""},
        {"StdErr", "WScript.StdErr.Write('e'); WScript.StdErr.WriteLine(2); WScript.StdErr.WriteLine();", "", "e2\n\n"},
        {"StdIn.ReadLine", "WScript.Echo(WScript.StdIn.ReadLine());", "first line\n", ""},
        {"StdIn.AtEndOfStream", "WScript.Echo(WScript.StdIn.AtEndOfStream);", "False\n", ""},
        {"StdIn.ReadAll", "WScript.StdOut.Write(WScript.StdIn.ReadAll());", "second\nthird\n", ""},
        {"StdIn past its end", "WScript.Echo(WScript.StdIn.AtEndOfStream); WScript.StdIn.ReadLine();",
         "True\nerror: Input past end of file\n", ""},
    };
    TTempProgramDir dir;
    dir.Write(QStringLiteral("argument.txt"), "an argument\n");
    const QString argument = dir.File(QStringLiteral("argument.txt"));
    const QString script = dir.File(QStringLiteral("members.js"));
    // ARG and SCRIPT are defined inside the script, so the cases compare paths there and print
    // only True. This keeps the temporary folder's path out of the expected output.
    QByteArray text = "var ARG = " + JsString(argument) + ", SCRIPT = " + JsString(script) + ";\n";
    for (const Case &c : cases) {
        // The marker is a JScript string literal. It is echoed to both streams so that Sections
        // splits standard output and standard error by the same case names.
        const QByteArray marker = QByteArray("'-- ") + c.Member + '\'';
        text += "WScript.Echo(" + marker + "); WScript.StdErr.WriteLine(" + marker + ");\n";
        // Each case has its own try, so an error lands as "error: " plus its message in that
        // case's section, and the next case still runs.
        text += QByteArray("try { ") + c.Code + " } catch (e) { WScript.Echo('error: ' + e.message); }\n";
    }
    // The closing marker keeps anything a host prints after the script out of the last case's
    // section.
    text += "WScript.Echo('-- end'); WScript.StdErr.WriteLine('-- end');\n";
    dir.Write(QStringLiteral("members.js"), text);

    for (THost host : {THost::Console, THost::Editor}) {
        SCOPED_TRACE(HostName(host));
        // The StdIn cases share this one input in table order. ReadLine takes "first line" and
        // drops its \r\n. AtEndOfStream is then False. ReadAll takes the last two lines. The final
        // case finds the stream ended.
        const TBatchRun run = RunHost(host, {script, argument}, "first line\r\nsecond\nthird\n");
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const QMap<QString, QString> out = Sections(run.Out), err = Sections(run.Err);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.Member);
            // Echo joins its arguments with spaces and prints values in VBScript form: 1 / 4, 2e20
            // and true come out as 0.25 2E+20 True.
            EXPECT_EQ(out.value(QString::fromUtf8(c.Member)), QString::fromUtf8(c.Out));
            // Standard error is compared too, so only the StdErr case may write there; every other
            // case expects an empty section.
            EXPECT_EQ(err.value(QString::fromUtf8(c.Member)), QString::fromUtf8(c.Err));
        }
    }
}

TEST(WScriptHosts, QuitEndsTheRunWithItsCodeInBothHosts)
{
    struct Case {
        const char *Name;
        const char *Script;
        int Code;
        const char *Out;
    };
    // caught.js shows that an empty catch around Quit does not let 'b' be echoed. default.vbs
    // shows that Quit without a code exits with 0, and text written before it stays.
    const Case cases[] = {
        {"quit.js", "WScript.Echo('a');\nWScript.Quit(3);\nWScript.Echo('b');\n", 3, "a\n"},
        // Catching the quit does not keep the script alive.
        {"caught.js", "function Main() {\n  try { WScript.Quit(4); } catch (e) {}\n  WScript.Echo('b');\n}\n", 4, ""},
        {"default.vbs", "WScript.StdOut.Write \"w\"\nWScript.Quit\n", 0, "w"},
    };
    TTempProgramDir dir;
    // The scripts are written once; each host then runs every case.
    for (const Case &c : cases) dir.Write(QString::fromUtf8(c.Name), c.Script);
    for (THost host : {THost::Console, THost::Editor})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(HostName(host)) + " " + c.Name);
            const TBatchRun run = RunHost(host, {dir.File(QString::fromUtf8(c.Name))});
            EXPECT_EQ(run.ExitCode, c.Code) << run.Err.toStdString();
            // Comparing the output exactly shows that nothing after Quit reached standard output.
            EXPECT_EQ(run.Out, QByteArray(c.Out));
        }
}

// Nobody answers a question of a run without a window: it gets the answer that changes nothing,
// the one the console host gives when its input has ended.
TEST(WScriptHosts, AnUnansweredMsgBoxTakesTheAnswerThatChangesNothing)
{
    TTempProgramDir dir;
    // vbYesNoCancel, vbYesNo, vbOKCancel, vbRetryCancel, vbOKOnly.
    dir.Write(QStringLiteral("ask.vbs"), "WScript.Echo \"answers:\", MsgBox(\"Save?\", 3), MsgBox(\"Go?\", 4), "
                                         "MsgBox(\"Go?\", 1), MsgBox(\"Again?\", 5), MsgBox(\"Done.\")\n");
    for (THost host : {THost::Console, THost::Editor}) {
        SCOPED_TRACE(HostName(host));
        // No standard input is given, so the input has ended before the first MsgBox asks.
        const TBatchRun run = RunHost(host, {dir.File(QStringLiteral("ask.vbs"))});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        // Cancel (2) answers the three boxes that offer it, No (7) the Yes/No box, and OK (1) the
        // one-button box. endsWith leaves room for anything printed before the echo.
        EXPECT_TRUE(run.Out.endsWith("answers: 2 7 2 2 1\n")) << run.Out.toStdString();
    }
}

// A question in the middle of a run gets Cancel: the operation that asked fails and the unsaved
// document stays open (until the run ends and drops it).
TEST(ScriptBatch, AQuestionInTheRunKeepsTheUnsavedDocument)
{
    TTempProgramDir dir;
    const QByteArray project = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<project version=\"1.1\"><projectname>Batch</projectname></project>\n";
    dir.Write(QStringLiteral("batch.tvp"), project);
    dir.Write(QStringLiteral("text.txt"), "keep\n");
    dir.Write(QStringLiteral("switch.js"), "function Main() {\n  Editor.ActiveEdit.SelText = 'changed ';\n"
                                           "  WScript.Echo(Editor.OpenProject(" +
                                               JsString(dir.File(QStringLiteral("batch.tvp"))) +
                                               "), Editor.ActiveEdit.Modified, Editor.ActiveEdit.Lines.Items(1));\n}\n");
    const TBatchRun run = RunBatch({dir.File(QStringLiteral("switch.js")), dir.File(QStringLiteral("text.txt"))});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // OpenProject returns False because the save question it asked got Cancel. The document stays
    // modified and keeps the inserted text.
    EXPECT_EQ(run.Out, QByteArray("False True changed keep\n"));
    // The question is written to the error stream.
    EXPECT_TRUE(run.Err.contains("text.txt")) << run.Err.toStdString();
    EXPECT_EQ(dir.Read(QStringLiteral("text.txt")), QByteArray("keep\n"));
    // Neither the document nor the project file is written.
    EXPECT_EQ(dir.Read(QStringLiteral("batch.tvp")), project);
}

// The run ends without a question and writes no project the script opened, changed (opening a
// document changes it) or not.
TEST(ScriptBatch, TheRunEndsWithoutAQuestionAndLeavesTheProjectFileAlone)
{
    TTempProgramDir dir;
    const QByteArray project = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<project version=\"1.1\"><projectname>Batch</projectname></project>\n";
    dir.Write(QStringLiteral("batch.tvp"), project);
    dir.Write(QStringLiteral("other.txt"), "other\n");
    const QByteArray openProject = "Editor.OpenProject(" + JsString(dir.File(QStringLiteral("batch.tvp"))) + ")";
    const QByteArray openFile = "Editor.OpenFile(" + JsString(dir.File(QStringLiteral("other.txt"))) + ")";
    struct Case {
        const char *Name;
        QByteArray Main;
        const char *Out;
    };
    const Case cases[] = {
        {"opened only", "WScript.Echo(" + openProject + ");", "True\n"},
        {"changed", "WScript.Echo(" + openProject + ", " + openFile + ");\n  Editor.ActiveEdit.SelText = 'changed';",
         "True True\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // project.js is rewritten for each case. The run has no file argument, so the only
        // documents are those the script opens.
        dir.Write(QStringLiteral("project.js"), "function Main() {\n  " + c.Main + "\n}\n");
        const TBatchRun run = RunBatch({dir.File(QStringLiteral("project.js"))});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, QByteArray(c.Out));
        // Standard error stays empty even though the second case ends with a changed document, so
        // no save question was asked.
        EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
        EXPECT_EQ(dir.Read(QStringLiteral("batch.tvp")), project);
        EXPECT_EQ(dir.Read(QStringLiteral("other.txt")), QByteArray("other\n"));
    }
}

} // namespace
