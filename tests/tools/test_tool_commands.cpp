// The external tools in the window: Compile with real compilers, the output page, the jump to the
// first error and its mark, the default file, user commands, Terminate, and the failures.
#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "tools/ui/uToolCommands.h"
#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "highlighters/udmHighlighters.h"
#include "resources/uMessages.h"
#include "support/MainWindowFixture.h"
#include "tools/ui/uOutputPage.h"
#include "tools/ui/ufrmWaiting.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

class ToolCommands : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // Highlighters are freed before the window is built and again after it is gone, so each
        // test gets freshly loaded language records.
        FreeHighlighters();
        MainWindowFixture::SetUp();
        Docs = Documents();
        Tools = MainWindowFixture::ToolCommands();
        ASSERT_NE(Tools, nullptr);
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        // The modules we ship, in the test's program folder.
        const QDir built(qEnvironmentVariable("TAVLEN_BINARY_DIR") + "/dist/DLLs");
        // QFile::copy neither creates folders nor replaces an existing file, so the folder is made
        // first and a file already there is kept.
        QDir().mkpath(AppPaths().DLLsDir);
        for (const QString &f : built.entryList({"*.so"}, QDir::Files))
            QFile::copy(built.filePath(f), AppPaths().DLLsDir + f);
        Prompts->Clear();
    }
    void TearDown() override
    {
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        MainWindowFixture::TearDown();
        // The window is destroyed before the highlighters are freed.
        Window.reset();
        FreeHighlighters();
    }

    // Finds a language record by short name; on a miss it records a failure without stopping and
    // returns a shared spare record so the caller can still write to it.
    THighlightRecord &Record(const char *shortName)
    {
        for (const auto &e : dmHighlighters()->List())
            if (e->ShortName() == QLatin1String(shortName)) return e->Record();
        ADD_FAILURE() << shortName;
        static THighlightRecord none;
        return none;
    }
    // Returns nullptr when the file cannot be opened or switched to.
    TEnhancedSynEdit *Open(const QString &name, const QByteArray &bytes)
    {
        Dir.Write(name, bytes);
        if (!Files()->OpenOrSwitchFile(Dir.File(name))) return nullptr;
        return Docs->ActiveEditor();
    }
    // Runs a command as the menu would: its state updated first.
    bool Execute(const char *action)
    {
        // Updates every action's state first, so an action's enabled state matches the document
        // now active.
        Window->Actions().UpdateAll();
        return Window->Actions()[QLatin1String(action)].Execute();
    }
    // The live settings record of a document's language.
    static THighlightRecord &RecordOf(TEnhancedSynEdit *edit, TDocuments *docs)
    {
        // The highlighter's Tag holds a pointer to the language record, so changes made through
        // this reference are the ones the next compile reads.
        return *static_cast<THighlightRecord *>(TdmHighlighters::Plain(docs->DocumentOf(edit)->Highlighter())->Tag);
    }

    TDocuments *Docs = nullptr;
    TToolCommands *Tools = nullptr;
};

// X and Y are the column and line where the caret must land: the first error the compiler reports.
struct TCompilerCase {
    const char *ShortName;
    const char *File;
    const char *Source;
    const char *Command;
    int X, Y;
    const char *LogText; // a piece of the log the output page shows
};

TEST_F(ToolCommands, CompileJumpsToTheFirstErrorOfRealCompilers)
{
    const TCompilerCase cases[] = {
        {"csiemens", "broken.c", "#include <stdio.h>\nint main(void)\n{\n\tint x = 1;\n\treturn y;\n}\n",
         "gcc -fdiagnostics-column-unit=byte -Wall -o %FILENAME% %FILENAME%%FILEEXT%", 9, 5, "error:"},
        {"pascal", "broken.pas", "program broken;\nbegin\n  writeln(x);\nend.\n", "fpc %FILENAME%%FILEEXT%", 11, 3,
         "Identifier not found"},
        {"java", "Broken.java",
         "public class Broken {\n    public static void main(String[] a) {\n        int x = \"s\";\n    }\n}\n",
         "javac %FILENAME%%FILEEXT%", 17, 3, "incompatible types"},
        {"python", "broken.py", "def f():\n    return 1 / 0\n\nf()\n", "python3 %FULLFILENAME%", 1, 2,
         "ZeroDivisionError"},
    };
    for (const TCompilerCase &c : cases) {
        SCOPED_TRACE(c.File);
        TEnhancedSynEdit *edit = Open(QString::fromUtf8(c.File), c.Source);
        ASSERT_NE(edit, nullptr);
        THighlightRecord &r = RecordOf(edit, Docs);
        EXPECT_EQ(r.ShortName, QLatin1String(c.ShortName));
        r.CompileCommand = QString::fromUtf8(c.Command);
        r.BeforeCompile = 2;
        // Working folder mode 0 is the file's own folder, so the relative name the template builds
        // reaches the file.
        r.WorkingDirectory = 0;
        // Starting at 1,1 makes the jump to the error visible in the caret.
        edit->SetCaretXY({1, 1});
        Execute("actCompile");
        EXPECT_TRUE(ToolWindow()->isVisibleTo(Window.get()));
        EXPECT_TRUE(Tools->OutputPage()->LogLines().join("\n").contains(c.LogText))
            << Tools->OutputPage()->LogLines().join("\n").toStdString();
        ASSERT_EQ(Docs->ActiveEditor(), edit);
        EXPECT_EQ(edit->CaretY(), c.Y);
        EXPECT_EQ(edit->CaretX(), c.X);
        EXPECT_EQ(Tools->ErrorLine(), c.Y);
        EXPECT_EQ(Tools->ErrorEditor(), edit);
        // A good run shows no prompt; any prompts are joined into the failure text.
        EXPECT_TRUE(Prompts->Messages().isEmpty()) << Prompts->Messages().join("|").toStdString();
    }
}

TEST_F(ToolCommands, MarkSurvivesScrollingButNotTheArrowKeys)
{
    QByteArray source = "int main(void)\n{\n";
    for (int i = 0; i < 200; ++i) source += "    ;\n";
    source += "    return y;\n}\n";
    TEnhancedSynEdit *edit = Open("long.c", source);
    THighlightRecord &r = RecordOf(edit, Docs);
    r.CompileCommand = "gcc -fdiagnostics-column-unit=byte -o %FILENAME% %FILENAME%%FILEEXT%";
    r.BeforeCompile = 2;
    Window->show();
    Execute("actCompile");
    ASSERT_EQ(Tools->ErrorLine(), 203);
    // A scroll of the view (the wheel) keeps the mark.
    edit->SetTopLine(1);
    QApplication::processEvents();
    EXPECT_EQ(Tools->ErrorLine(), 203);
    edit->SetTopLine(150);
    QApplication::processEvents();
    EXPECT_EQ(Tools->ErrorLine(), 203);
    // An arrow key removes it.
    QTest::keyClick(edit, Qt::Key_Down);
    QApplication::processEvents();
    // -1 means no line is marked, and the editor is cleared with it.
    EXPECT_EQ(Tools->ErrorLine(), -1);
    EXPECT_EQ(Tools->ErrorEditor(), nullptr);
}

TEST_F(ToolCommands, JumpIntoAnotherDocumentClearsTheOldMark)
{
    TEnhancedSynEdit *a = Open("a.c", "x\ny\nz\n");
    Tools->GotoToError(1, 2, -1, -1, Dir.File("a.c"));
    EXPECT_EQ(Tools->ErrorEditor(), a);
    TEnhancedSynEdit *b = Open("b.c", "x\ny\nz\n");
    Tools->GotoToError(1, 3, -1, -1, Dir.File("b.c"));
    EXPECT_EQ(Tools->ErrorEditor(), b);
    // The mark is drawn through the special line colours provider, so a mark moved to b leaves a
    // without one.
    EXPECT_FALSE(a->HasSpecialLineColorsProvider());
    // A line past the end opens the file and marks nothing; unknown positions do nothing.
    Tools->GotoToError(1, 99, -1, -1, Dir.File("a.c"));
    EXPECT_EQ(Docs->ActiveEditor(), a);
    EXPECT_EQ(Tools->ErrorEditor(), b);
    // A column of -1 is an unknown position, so b is not activated.
    Tools->GotoToError(-1, 2, -1, -1, Dir.File("b.c"));
    EXPECT_EQ(Docs->ActiveEditor(), a);
    // Closing the marked document drops the mark.
    Docs->Close(Docs->DocumentOf(b));
    // Closing b drops the mark through the close itself, with no explicit clear.
    EXPECT_EQ(Tools->ErrorEditor(), nullptr);
}

TEST_F(ToolCommands, DefaultFileTakesCompileButNotTheUserCommands)
{
    THighlightRecord &pas = Record("pascal");
    // In sh -c the argument after the script is $0, so the file name lands in the echoed text that
    // names the language.
    pas.CompileCommand = "sh -c \"echo pascal $0 > compiled.txt\" %FILENAME%%FILEEXT%";
    pas.BeforeCompile = 2;
    THighlightRecord &cpp = Record("cpp");
    cpp.CompileCommand = "sh -c \"echo cpp $0 > compiled.txt\" %FILENAME%%FILEEXT%";
    cpp.BeforeCompile = 2;
    cpp.Commands[0] = {"sh -c \"echo user1 $0 > user.txt\" %FILENAME%%FILEEXT%", "Mine", true, 1, "", true};
    Open("a.pas", "begin end.\n");
    // The active a.pas becomes the default file.
    Execute("actSetMainFile");
    EXPECT_EQ(Tools->MainFile(), Dir.File("a.pas"));
    Open("b.cpp", "int main() {}\n");
    Execute("actCompile");
    // With b.cpp active, Compile still builds a.pas with the Pascal command.
    EXPECT_EQ(Dir.Read("compiled.txt"), "pascal a.pas\n");
    Window->Actions().UpdateAll();
    EXPECT_TRUE(Window->Actions()["actUserCommand1"].isVisible());
    EXPECT_EQ(Window->Actions()["actUserCommand1"].text(), "Mine");
    // Only user commands that are filled in are shown; the second one has nothing.
    EXPECT_FALSE(Window->Actions()["actUserCommand2"].isVisible());
    Execute("actUserCommand1");
    // User commands take the active file, b.cpp, not the default file.
    EXPECT_EQ(Dir.Read("user.txt"), "user1 b.cpp\n");
    // The caption names the file, & kept literal.
    Open("x&y.pas", "begin end.\n");
    Execute("actSetMainFile");
    // In an action's text a single & marks a keyboard mnemonic, so the file name's & is doubled to
    // show literally.
    EXPECT_EQ(Window->Actions()["actClearMainFile"].text(), "Clear default file (x&&y.pas)");
    Execute("actClearMainFile");
    EXPECT_EQ(Tools->MainFile(), "");
    // Asking for a user command number with no entry throws rather than running anything.
    EXPECT_THROW(Tools->RunCommand(7), ETavlenError);
}

TEST_F(ToolCommands, FailedCompileDoesNotRun)
{
    THighlightRecord &r = Record("cpp");
    r.CompileCommand = "g++ -o %FILENAME% %FILENAME%%FILEEXT%";
    r.RunCommand = "touch ran.txt";
    r.BeforeCompile = 2;
    Open("bad.cpp", "int main(void) { return y; }\n");
    // The compile fails, so the run command is skipped and ran.txt never appears.
    Execute("actCompileAndRun");
    EXPECT_FALSE(Dir.Exists("ran.txt"));
    Open("good.cpp", "int main(void) { return 0; }\n");
    Execute("actCompileAndRun");
    EXPECT_TRUE(Dir.Exists("ran.txt"));
}

TEST_F(ToolCommands, TerminateEndsTheGroupAndStillAnalysesTheLog)
{
    THighlightRecord &r = Record("cpp");
    // Prints one error line, then runs one sleep in the background and one in the foreground, so
    // the group holds the shell and two children.
    r.CompileCommand = "sh -c 'echo \"x.cpp:1:1: error: stopped\"; sleep 100 & sleep 100'";
    r.BeforeCompile = 2;
    Open("x.cpp", "int a;\n");
    qint64 pgid = 0;
    // Execute blocks inside the waiting dialog's event loop, so a timer is the only way to act
    // while the compile runs.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *waiting = qobject_cast<TfrmWaiting *>(w);
            if (!waiting || !waiting->isVisible() || !CommandRunner().IsRunning()) continue;
            // Once the shell has started its children.
            pgid = CommandRunner().ProcessId();
            // The kernel lists a task's children in /proc/<pid>/task/<pid>/children, separated by
            // spaces; two entries mean both sleeps have started.
            QDir proc(QStringLiteral("/proc/%1/task/%1").arg(pgid));
            QFile children(proc.filePath("children"));
            if (children.open(QIODevice::ReadOnly) && children.readAll().trimmed().split(' ').size() >= 2) {
                poll.stop();
                // Clicks the dialog's Terminate button as the user would.
                waiting->btnTerminate->click();
            }
        }
    });
    poll.start();
    Execute("actCompile");
    ASSERT_GT(pgid, 0);
    EXPECT_TRUE(CommandRunner().Result().Terminated);
    EXPECT_TRUE(Tools->OutputPage()->LogLines().join("\n").contains("stopped"));
    EXPECT_EQ(Tools->ErrorLine(), 1);
    // Nothing of the group is left.
    QDeadlineTimer deadline(20000);
    // Same scan as the runner test: members of the group that are not zombies.
    auto groupAlive = [pgid] {
        for (const QString &e : QDir("/proc").entryList(QDir::Dirs)) {
            QFile stat("/proc/" + e + "/stat");
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QByteArray s = stat.readAll();
            const QList<QByteArray> f = s.mid(s.lastIndexOf(')') + 2).split(' ');
            if (f.size() > 2 && f[2].toLongLong() == pgid && f[0] != "Z") return true;
        }
        return false;
    };
    while (groupAlive() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(groupAlive());
}

TEST_F(ToolCommands, MissingProgramAndCrashingModule)
{
    THighlightRecord &r = Record("cpp");
    r.CompileCommand = "/no/such/compiler %FILENAME%";
    r.BeforeCompile = 2;
    Open("m.cpp", "int a;\n");
    // A log loaded beforehand shows that a failed start leaves the output page alone.
    Tools->OutputPage()->LoadLog({"before"});
    Execute("actCompile");
    ASSERT_EQ(Prompts->Records().size(), 1);
    EXPECT_TRUE(Prompts->Records()[0].Text.startsWith("System Error.  Code: ")) << Prompts->Records()[0].Text.toStdString();
    // The failed start adds nothing to the log.
    EXPECT_EQ(Tools->OutputPage()->LogLines(), QStringList{"before"});

    // A module that crashes costs a message; the editor lives on.
    Prompts->Clear();
    QFile::remove(AppPaths().DLLsDir + "cpp.so");
    // The built cpp module is replaced by a module that crashes, under the same file name.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("TAVLEN_BINARY_DIR") + "/tests/tools/modules/crash.so",
                            AppPaths().DLLsDir + "cpp.so"));
    r.CompileCommand = "echo m.cpp:1:1: error: x";
    Execute("actCompile");
    ASSERT_EQ(Prompts->Messages().size(), 1);
    // The message names the module file.
    EXPECT_TRUE(Prompts->Messages()[0].contains("cpp.so"));
    // The log is still shown even though the module crashed.
    EXPECT_EQ(Tools->OutputPage()->LogLines(), QStringList{"m.cpp:1:1: error: x"});

    // No module at all: the log is shown, nothing else happens.
    Prompts->Clear();
    QFile::remove(AppPaths().DLLsDir + "cpp.so");
    Execute("actCompile");
    // Without a module for the language, no prompt is shown and no line is marked.
    EXPECT_TRUE(Prompts->Records().isEmpty());
    EXPECT_EQ(Tools->ErrorLine(), -1);
}

TEST_F(ToolCommands, NoCompilingDataAndFileNotOnDisk)
{
    // An untitled document first, then a file whose extension .zzz no language claims.
    Docs->NewFile();
    Dir.Write("plain.zzz", "x");
    Files()->OpenOrSwitchFile(Dir.File("plain.zzz"));
    // Called directly, without the action's state update.
    Tools->CompileRun(TToolCommands::cfCompile);
    ASSERT_EQ(Prompts->Messages().size(), 1);
    EXPECT_EQ(Prompts->Messages()[0], "No compiling data for this file type (.zzz).");
    // After the message the window's file check state is back to Ready.
    EXPECT_EQ(Window->FileCheckState(), TFileCheckState::Ready);
}

} // namespace

namespace {

TEST_F(ToolCommands, DefaultCommandsWorkOutOfTheBox)
{
    TEnhancedSynEdit *edit = Open("fresh.cpp", "#include <string>\nint main()\n{\n    std::string s = 5;\n}\n");
    ASSERT_NE(edit, nullptr);
    Execute("actCompile");
    EXPECT_EQ(Tools->ErrorEditor(), edit);
    EXPECT_EQ(edit->CaretY(), 4);
    EXPECT_EQ(edit->CaretX(), 21);
    Dir.Write("ok.cpp", "#include <cstdio>\nint main() { std::puts(\"hello\"); }\n");
    Files()->OpenOrSwitchFile(Dir.File("ok.cpp"));
    Execute("actCompileAndRun");
    // Compile and Run left an executable named after the file without its extension, and running
    // it wrote hello into the capture.
    EXPECT_TRUE(QFileInfo(Dir.File("ok")).isExecutable());
    EXPECT_EQ(CommandRunner().ReadCapture(100), QByteArray("hello\n"));
}

} // namespace
