// tavlen-script: the WScript object, Main, exit codes, console dialogs and the error report; then
// the script corpus run through the real executable.
#include "scripting/console/uConsoleHost.h"

#include "scripting/uAutoObject.h"

#include "support/TempProgramDir.h"

#include "scripting/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

// Collects what one console run produced. ExitCode keeps -1 until RunConsoleScript returns.
struct TCapturedRun {
    int ExitCode = -1;
    QStringList Out, Err;
};

class ConsoleHost : public ::testing::Test {
protected:
    // The bytes are written unchanged, so the encoding tests control exactly what the host reads.
    // An open failure is only recorded, and the path is returned anyway.
    QString WriteScript(const QString &name, const QByteArray &text)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    // The input is taken by value and consumed line by line through ReadLine. An empty list makes
    // ReadLine return false, which the host treats as end of input. The lambdas capture locals by
    // reference, so they are valid only during this call.
    TCapturedRun Run(const QStringList &arguments, QStringList input = {})
    {
        TCapturedRun run;
        TConsoleIO io;
        io.Out = [&](const QString &line) { run.Out << line; };
        io.Err = [&](const QString &line) { run.Err << line; };
        io.ReadLine = [&](QString &line) {
            if (input.isEmpty()) return false;
            line = input.takeFirst();
            return true;
        };
        run.ExitCode = RunConsoleScript(arguments, io);
        return run;
    }

    QTemporaryDir m_dir;
};

TEST_F(ConsoleHost, WScriptMembersAndMain)
{
    // The path is computed before the script is written because the script embeds it to check
    // ScriptFullName.
    const QString path = m_dir.filePath(QStringLiteral("members.js"));
    WriteScript(QStringLiteral("members.js"), "WScript.Echo('global', WScript.ScriptName, 1 / 4, 2e20, true);\n"
                                              "function Main() {\n"
                                              "  var args = WScript.Arguments;\n"
                                              "  WScript.Echo(args.Count(), args.length, args.Item(1), args(0));\n"
                                              "  WScript.Echo(WScript.ScriptFullName === '" +
                                                  path.toUtf8() + "');\n  WScript.Echo();\n}\n");
    // The global code runs first and then Main. The expected lines show several rules: ScriptName
    // is the bare file name; 1/4 prints as 0.25, 2e20 as 2E+20 and true as True; Arguments
    // excludes the script path (Count and length are both 2); Item(1) and the call form args(0)
    // both index from zero; an empty Echo writes an empty line.
    const TCapturedRun run = Run({path, QStringLiteral("first"), QStringLiteral("second arg")});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, QStringList({"global members.js 0.25 2E+20 True", "2 2 second arg first", "True", ""}));
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.join(u'\n').toStdString();
}

TEST(ConsoleEcho, NumbersAndSpecialValuesReadAsVBScriptShowsThem)
{
    // Doubles show 15 significant digits, so 1/3 gives 0.333333333333333 and 0.1 + 0.2 gives 0.3.
    // 123456789012345 stays plain while 1e15 switches to exponent form with a signed two-digit
    // exponent. Empty prints nothing, and arrays are joined with commas.
    const std::pair<QVariant, const char *> cases[] = {
        {QVariant(), ""},
        {scriptvalue::Null(), "Null"},
        {true, "True"},
        {-7, "-7"},
        {-0.5, "-0.5"},
        {1.0 / 3, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {2.5e-7, "2.5E-07"},
        {std::nan(""), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {QStringLiteral("text"), "text"},
        {QVariantList{1, QStringLiteral("a"), 0.5}, "1,a,0.5"},
    };
    for (const auto &[value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ConsoleEchoText(value), QString::fromUtf8(text));
    }
}

TEST_F(ConsoleHost, QuitEndsTheScriptWithItsCode)
{
    struct Case {
        const char *Script;
        int Code;
        QStringList Out;
    };
    // Quit stops the script at once with its code, and no argument means 0. Quitting in the global
    // code also prevents Main from running. In the third row, if the script kept going after the
    // catch, the endless loop would hang the test.
    const Case cases[] = {
        {"WScript.Echo('a');\nWScript.Quit(3);\nWScript.Echo('b');", 3, {"a"}},
        {"function Main() { WScript.Quit(); WScript.Echo('b'); }", 0, {}},
        // Catching the quit does not keep the script alive.
        {"try { WScript.Quit(4); } catch (e) {}\nWScript.Echo('b');\nwhile (true) {}", 4, {}},
        {"WScript.Quit(5);\nfunction Main() { WScript.Echo('main'); }", 5, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Script);
        // Every row rewrites the same file name before it runs.
        const TCapturedRun run = Run({WriteScript(QStringLiteral("quit.js"), c.Script)});
        EXPECT_EQ(run.ExitCode, c.Code);
        EXPECT_EQ(run.Out, c.Out);
        EXPECT_TRUE(run.Err.isEmpty()) << run.Err.join(u'\n').toStdString();
    }
}

TEST_F(ConsoleHost, ScriptErrorsArePrintedCountedFromOneAndExitWithOne)
{
    // Error reports have four lines and count lines and columns from one. In "x = );" on the third
    // line, the ")" is the fifth character, hence "Line: 3" and "Column 5".
    const QString syntax = WriteScript(QStringLiteral("syntax.js"), "var a = 1;\nvar b = 2;\nx = );\n");
    TCapturedRun run = Run({syntax});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, QStringList({"File: " + syntax, "Description: Expected token `numeric literal'", "Line: 3", "Column 5"}));

    // No arguments are passed, so Item(3) is out of range. The run stops after the echo, which
    // already went to stdout.
    const QString runtime =
        WriteScript(QStringLiteral("runtime.js"), "function Main() {\n  WScript.Echo('in');\n  WScript.Arguments.Item(3);\n}\n");
    run = Run({runtime});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, QStringList{"in"});
    EXPECT_EQ(run.Err, QStringList({"File: " + runtime, "Description: Subscript out of range", "Line: 3", "Column 1"}));

    const QString loop = WriteScript(QStringLiteral("loop.js"), "for (;;) {}\n");
    // //T:1 sets a one-second limit. The endless loop ends with exit code 1, and only the
    // description line of the report is checked.
    run = Run({QStringLiteral("//T:1"), loop});
    EXPECT_EQ(run.ExitCode, 1);
    ASSERT_EQ(run.Err.size(), 4);
    EXPECT_EQ(run.Err[1], QStringLiteral("Description: The script was stopped because it ran longer than 1 seconds."));
}

// Without a raw stream the console gets whole lines; the rest of a line comes at the end.
TEST_F(ConsoleHost, StandardStreamsWithoutRawOutputWriteWholeLines)
{
    // Write keeps a partial line until the next line break: "a" joins "b", and "c\nd" sends "c"
    // and holds "d". Echo goes out as its own line while "d" waits for the end of the run. After
    // the single input line is read, AtEndOfStream is true, hence "intrue".
    const QString path = WriteScript(QStringLiteral("streams.js"),
                                     "WScript.StdOut.Write('a'); WScript.StdOut.WriteLine('b');\n"
                                     "WScript.StdOut.Write('c\\nd'); WScript.StdErr.Write('e');\n"
                                     "WScript.Echo(WScript.StdIn.ReadLine() + WScript.StdIn.AtEndOfStream);\n");
    const TCapturedRun run = Run({path}, {QStringLiteral("in")});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, QStringList({"ab", "c", "intrue", "d"}));
    EXPECT_EQ(run.Err, QStringList{"e"});
}

TEST_F(ConsoleHost, BadCommandLinesAreRefused)
{
    WriteScript(QStringLiteral("notes.txt"), "WScript.Echo('x');");
    struct Case {
        QStringList Args;
        QString FirstError;
    };
    // Each row must fail with exit code 1 and nothing on stdout, and its first error line must
    // start with the given prefix. A //T value that is not a number counts as an unknown option. A
    // .txt file has no script type, and both an absent file and a folder named like a script
    // cannot be read.
    const Case cases[] = {
        {{}, QStringLiteral("Usage: ")},
        {{QStringLiteral("//X"), QStringLiteral("a.js")}, QStringLiteral("Unknown option //X.")},
        {{QStringLiteral("//T:soon"), QStringLiteral("a.js")}, QStringLiteral("Unknown option //T:soon.")},
        {{m_dir.filePath(QStringLiteral("notes.txt"))}, QStringLiteral("Unknown script type of ")},
        {{m_dir.filePath(QStringLiteral("absent.js"))}, QStringLiteral("Cannot read the script file ")},
        {{m_dir.path() + QStringLiteral("/folder.js")}, QStringLiteral("Cannot read the script file ")},
    };
    // Created before the loop so that "folder.js" exists but is a directory, not a file.
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.js"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const TCapturedRun run = Run(c.Args);
        EXPECT_EQ(run.ExitCode, 1);
        ASSERT_FALSE(run.Err.isEmpty());
        EXPECT_TRUE(run.Err[0].startsWith(c.FirstError)) << run.Err[0].toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
    }
}

TEST_F(ConsoleHost, ScriptFilesInUtf16AndWindows1250AreRead)
{
    const QString text = QStringLiteral("WScript.Echo('Žluťoučký kůň');");
    // FF FE starts the UTF-16 little-endian text. Each QChar's two bytes are then copied straight
    // from memory.
    QByteArray utf16("\xFF\xFE");
    for (QChar c : text) utf16 += QByteArray(reinterpret_cast<const char *>(&c), 2);
    EXPECT_EQ(Run({WriteScript(QStringLiteral("u16.js"), utf16)}).Out, QStringList{"Žluťoučký kůň"});
    // "Žluťoučký" in Windows-1250 bytes.
    EXPECT_EQ(Run({WriteScript(QStringLiteral("cp.js"), "WScript.Echo('\x8Elu\x9Dou\xE8k\xFD');")}).Out,
              QStringList{"Žluťoučký"});
}

TEST_F(ConsoleHost, ConsoleDialogsReadTheirAnswers)
{
    struct Case {
        const char *Name;
        int Buttons;
        QStringList Input;
        int Result;
        QStringList Out;
    };
    // Buttons take the MsgBox codes. 0 (OK only) returns 1 without reading a line. 4 (Yes/No) asks
    // again after "maybe", and "n" gives 7. 3 + 256 makes the second button default, so an empty
    // line gives No, 7. End of input gives Cancel (2) when one exists, otherwise the last button
    // (Ignore, 5). " r " is trimmed to Retry, 4.
    const Case cases[] = {
        {"OK only reads nothing", 0, {QStringLiteral("unused")}, 1, {"Done."}},
        {"asks again until understood", 4, {QStringLiteral("maybe"), QStringLiteral("n")}, 7,
         {"Done.", "[Y]es / [N]o", "[Y]es / [N]o"}},
        {"empty line takes the default button", 3 + 256, {QString()}, 7, {"Done.", "[Y]es / [N]o / [C]ancel"}},
        {"end of input cancels", 1, {}, 2, {"Done.", "[O]K / [C]ancel"}},
        {"end of input without Cancel takes the last", 2, {}, 5, {"Done.", "[A]bort / [R]etry / [I]gnore"}},
        {"retry", 5, {QStringLiteral(" r ")}, 4, {"Done.", "[R]etry / [C]ancel"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList input = c.Input, out;
        TConsoleIO io;
        io.Out = [&](const QString &line) { out << line; };
        io.ReadLine = [&](QString &line) {
            if (input.isEmpty()) return false;
            line = input.takeFirst();
            return true;
        };
        // The message is printed once, and the choice line is printed before each read.
        EXPECT_EQ(ConsoleMsgBox(io, QStringLiteral("Done."), c.Buttons, QStringLiteral("VBScript")), c.Result);
        EXPECT_EQ(out, c.Out);
    }

    QStringList input{QString(), QStringLiteral("Eva")}, out;
    TConsoleIO io;
    io.Out = [&](const QString &line) { out << line; };
    io.ReadLine = [&](QString &line) {
        if (input.isEmpty()) return false;
        line = input.takeFirst();
        return true;
    };
    QString value;
    // An empty answer takes the default shown in brackets, so value becomes "Brno". The title is
    // not printed.
    EXPECT_TRUE(ConsoleInputBox(io, QStringLiteral("Town?"), QString(), QStringLiteral("Brno"), value));
    EXPECT_EQ(value, QStringLiteral("Brno"));
    EXPECT_TRUE(ConsoleInputBox(io, QStringLiteral("Name?"), QStringLiteral("Who"), QString(), value));
    EXPECT_EQ(value, QStringLiteral("Eva"));
    // End of input returns false and leaves the value empty.
    EXPECT_FALSE(ConsoleInputBox(io, QStringLiteral("More?"), QString(), QStringLiteral("x"), value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(out, QStringList({"Town? [Brno]", "Name?", "More? [x]"}));
}

// The console limit counts running time only: a user answering after the limit has passed does
// not stop the script.
TEST_F(ConsoleHost, TheTimeLimitDoesNotCountWaitingForTheUser)
{
    // The MsgBox answer "y" gives 6 and the loop sums 1..1000 to 500500. Each of the two answers
    // comes only after 1.2 seconds, longer than the one-second limit.
    const QString path = WriteScript(QStringLiteral("slow_user.vbs"),
                                     "a = MsgBox(\"Go on?\", vbYesNo)\nb = InputBox(\"Name?\")\n"
                                     "For i = 1 To 1000\n  x = x + i\nNext\nWScript.Echo a & \" \" & b & \" \" & x\n");
    QStringList answers{QStringLiteral("y"), QStringLiteral("Eva")};
    QStringList out, err;
    TConsoleIO io;
    io.Out = [&](const QString &line) { out << line; };
    io.Err = [&](const QString &line) { err << line; };
    io.ReadLine = [&](QString &line) {
        // The simulated user answers only once the whole limit has gone by.
        QElapsedTimer clock;
        // A busy wait keeps this thread inside ReadLine for the whole delay.
        clock.start();
        while (!clock.hasExpired(1200)) QThread::yieldCurrentThread();
        if (answers.isEmpty()) return false;
        line = answers.takeFirst();
        return true;
    };
    EXPECT_EQ(RunConsoleScript({QStringLiteral("//T:1"), path}, io), 0);
    EXPECT_EQ(out.last(), QStringLiteral("6 Eva 500500"));
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
}

// Every script of tests/scripting/corpus runs through the executable and is compared with its
// .expect file: optional "args:" and "exit:" lines, then "--- stdout" and "--- stderr" sections
// ("%FILE%" stands for the script's path).
struct TExpectation {
    QStringList Args;
    int Exit = 0;
    QString Out, Err;
};

// Lines before a section header may set args, split on "|" with empty parts dropped, or exit.
// Inside a section every line is appended with a line break. Because the text ends in a line
// break, splitting adds a last empty line, so "--- stdout\nhi\n" first gives "hi\n\n" and the chop
// leaves "hi\n". A section holding only "\n" becomes empty.
TExpectation ReadExpectation(const QString &text)
{
    TExpectation e;
    QString *section = nullptr;
    for (const QString &line : text.split(u'\n')) {
        if (line == QStringLiteral("--- stdout")) section = &e.Out;
        else if (line == QStringLiteral("--- stderr")) section = &e.Err;
        else if (section) *section += line + u'\n';
        else if (line.startsWith(QStringLiteral("args:"))) e.Args = line.mid(5).split(u'|', Qt::SkipEmptyParts);
        else if (line.startsWith(QStringLiteral("exit:"))) e.Exit = line.mid(5).trimmed().toInt();
    }
    // The file's last line break closes the section.
    for (QString *s : {&e.Out, &e.Err})
        if (s->endsWith(QStringLiteral("\n\n")) || *s == QStringLiteral("\n")) s->chop(1);
    // Trimming lets "args: a | b" give the arguments "a" and "b".
    for (QString &a : e.Args) a = a.trimmed();
    return e;
}

TEST(ConsoleHostCorpus, ScriptsProduceTheirExpectedOutput)
{
    // The binary's folder comes from TAVLEN_BINARY_DIR, and the test stops if no executable is
    // found there.
    const QString exe = qEnvironmentVariable("TAVLEN_BINARY_DIR") + QStringLiteral("/dist/tavlen-script");
    ASSERT_TRUE(QFileInfo(exe).isExecutable()) << exe.toStdString();
    const QDir corpus(TestDataPath(QStringLiteral("scripting/corpus")));
    QStringList filters{QStringLiteral("*.js")};
#ifdef TAVLEN_HAVE_VBSCRIPT
    filters << QStringLiteral("*.vbs");
#endif
    // Scripts run in name order. Each one needs an .expect file with its complete base name.
    const QStringList scripts = corpus.entryList(filters, QDir::Files, QDir::Name);
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString &name : scripts) {
        SCOPED_TRACE(name.toStdString());
        const QString path = corpus.filePath(name);
        const QString expectPath = corpus.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".expect"));
        QFile expectFile(expectPath);
        ASSERT_TRUE(expectFile.open(QIODevice::ReadOnly)) << expectPath.toStdString();
        TExpectation e = ReadExpectation(QString::fromUtf8(expectFile.readAll()));
        // Error reports start with "File: " and the script's path, so %FILE% is replaced by the
        // corpus path actually passed.
        e.Err.replace(QStringLiteral("%FILE%"), path);
        QProcess p;
        // The shell checks of the corpus read this variable back.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVLEN_CORPUS_MARK"), QStringLiteral("corpus"));
        // Dates are printed with their zone.
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        p.setProcessEnvironment(env);
        p.start(exe, QStringList{path} + e.Args);
        // Closing stdin lets a script that reads input see end of input instead of waiting.
        p.closeWriteChannel();
        // After 60 seconds the process is killed and the loop moves on, so one hanging script does
        // not block the rest.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the script did not end";
            continue;
        }
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), e.Exit);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), e.Out);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), e.Err);
    }
}

} // namespace
