// tavlen-script --editor: a script edits files through the object model without a window.
#include "support/TempProgramDir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct TBatchRun {
    int ExitCode = -1;
    QByteArray Out, Err;
};

TBatchRun RunBatch(const QStringList &arguments)
{
    QProcess p;
    p.setProgram(qEnvironmentVariable("TAVLEN_BINARY_DIR") + QStringLiteral("/dist/tavlen-script"));
    p.setArguments(QStringList{QStringLiteral("--editor")} + arguments);
    p.start();
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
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
    const TBatchRun run = RunBatch({dir.File(QStringLiteral("up.vbs")), dir.File(QStringLiteral("text.txt"))});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QByteArray("1 True\n"));
    EXPECT_EQ(dir.Read(QStringLiteral("text.txt")), QByteArray("first\r\nSECOND line\r\nthird\r\n"));
}

TEST(ScriptBatch, UnsavedChangesAreDroppedAndErrorsEndWithOne)
{
    TTempProgramDir dir;
    dir.Write(QStringLiteral("edit.js"), "function Main() {\r\n  Editor.ActiveEdit.SelText = \"changed\";\r\n"
                                         "  WScript.Echo(WScript.ScriptName);\r\n  nosuch.call();\r\n}\r\n");
    dir.Write(QStringLiteral("text.txt"), "keep\n");
    const TBatchRun run = RunBatch({dir.File(QStringLiteral("edit.js")), dir.File(QStringLiteral("text.txt"))});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, QByteArray("edit.js\n"));
    EXPECT_TRUE(run.Err.contains("Line: 4")) << run.Err.toStdString();
    EXPECT_EQ(dir.Read(QStringLiteral("text.txt")), QByteArray("keep\n"));
    // WScript.Quit sets the exit code.
    dir.Write(QStringLiteral("quit.vbs"), "WScript.Quit 7\r\n");
    EXPECT_EQ(RunBatch({dir.File(QStringLiteral("quit.vbs"))}).ExitCode, 7);
}

} // namespace
