// The analyzer modules we ship, on logs captured from the real tools, and the host's answers to
// modules that cannot be used or misbehave.
#include "tools/uErrorLogAnalyzator.h"

#include "core/uErrors.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QStringList logLines(const QString &name)
{
    QString text = QString::fromUtf8(ReadTestData(QStringLiteral("tools/logs/") + name));
    // A single trailing newline is dropped before splitting, so the list does not end with an
    // empty line.
    if (text.endsWith(u'\n')) text.chop(1);
    return text.split(u'\n');
}

// These are the expected first-error position in the source and the log line it was found on. The
// log column is always expected to be 1.
struct TGolden {
    const char *Module;
    const char *Log;
    int X, Y, LogY;
};

TEST(Analyzers, FirstErrorOfRealLogs)
{
    const TGolden cases[] = {
        {"cpp", "gcc.log", 9, 5, 2},
        {"cpp", "gcc-warning-first.log", 18, 10, 6},
        {"cpp", "gxx.log", 21, 5, 2},
        {"cpp", "clang.log", 9, 5, 1},
        {"pascal", "fpc.log", 11, 3, 5},
        {"java", "javac.log", 17, 3, 1},
        {"python", "python.log", 1, 2, 5},
        {"python", "python-syntax.log", 1, 1, 1},
        {"perl", "perl.log", 1, 3, 1},
        {"php", "php.log", 1, 3, 1},
        {"fortran", "gfortran.log", 9, 6, 1},
        {"asm", "as.log", 1, 3, 2},
        {"xml", "xmllint.log", 1, 3, 1},
        {"batch", "bash.log", 1, 4, 1},
        {"jscript", "node-syntax.log", 9, 2, 1},
        {"jscript", "node.log", 16, 1, 1},
        {"vbscript", "tavlen-script.log", 8, 2, 3},
    };
    for (const TGolden &c : cases) {
        // A fresh analyzer is used for each log, so no state carries over between cases.
        TErrorLogAnalyzator a;
        a.ModuleFileName = TErrorLogAnalyzator::ModuleFor(QStringLiteral(ANALYZERS_DIR), QString::fromUtf8(c.Module));
        a.LogLines = logLines(QString::fromUtf8(c.Log));
        TErrorPosition p;
        // The first throw ends the test and names the log that caused it.
        ASSERT_NO_THROW(p = a.GetXYOfFirstError()) << c.Log;
        EXPECT_TRUE(p.Found) << c.Log;
        EXPECT_EQ(p.X, c.X) << c.Log;
        EXPECT_EQ(p.Y, c.Y) << c.Log;
        EXPECT_EQ(p.LogX, 1) << c.Log;
        EXPECT_EQ(p.LogY, c.LogY) << c.Log;
    }
}

TEST(Analyzers, CleanLogFindsNothing)
{
    TErrorLogAnalyzator a;
    a.ModuleFileName = TErrorLogAnalyzator::ModuleFor(QStringLiteral(ANALYZERS_DIR), "cpp");
    // The log has only a warning and a note, so no error is found and both coordinates come back
    // as -1.
    a.LogLines = {"b.c:4:9: warning: unused variable 'u'", "b.c:4:9: note: here"};
    const TErrorPosition p = a.GetXYOfFirstError();
    EXPECT_FALSE(p.Found);
    EXPECT_EQ(p.X, -1);
    EXPECT_EQ(p.Y, -1);
}

TEST(Analyzers, ModuleNameIgnoresCase)
{
    TTempProgramDir dir;
    dir.Write("DLLs/CPP.so", "x");
    // An existing file is matched whatever its case. When no file exists, the name is built from
    // the module name exactly as given.
    EXPECT_EQ(TErrorLogAnalyzator::ModuleFor(dir.File("DLLs"), "cpp"), dir.File("DLLs/CPP.so"));
    EXPECT_EQ(TErrorLogAnalyzator::ModuleFor(dir.File("DLLs"), "pascal"), dir.File("DLLs/pascal.so"));
}

// Returns the message of the ETavlenError that the analysis throws, or "(no error)" if it returns
// normally. The time limit defaults to ten seconds.
QString messageOf(const QString &module, int timeLimit = 10000)
{
    TErrorLogAnalyzator a;
    a.ModuleFileName = QStringLiteral(TEST_MODULES_DIR "/") + module;
    a.LogLines = {"a", "b"};
    a.TimeLimitMs = timeLimit;
    try {
        a.GetXYOfFirstError();
    } catch (const ETavlenError &e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

TEST(Analyzers, RefusedAndFailingModules)
{
    EXPECT_EQ(messageOf("missing.so"), "Cannot load library.");
    // Both modules report a version string that differs from the expected one, in a digit or only
    // in letter case. Both are refused the same way.
    EXPECT_EQ(messageOf("wrongdigit.so"), "Wrong version of DLL file.");
    EXPECT_EQ(messageOf("wrongcase.so"), "Wrong version of DLL file.");
    EXPECT_EQ(messageOf("nosearch.so"), "Cannot find function GetXYOfFirstError().");
    EXPECT_TRUE(messageOf("listmode.so").contains("list object"));
    // The module raises SIGSEGV. The error message names the module file, and the test process
    // goes on running.
    EXPECT_TRUE(messageOf("crash.so").contains("crash.so")) << messageOf("crash.so").toStdString();
    // The module loops forever, so the short 500 ms limit keeps the test quick. The message names
    // the module.
    EXPECT_TRUE(messageOf("hang.so", 500).contains("hang.so"));
    // Not a shared object at all.
    TTempProgramDir dir;
    dir.Write("DLLs/cpp.so", "not a library");
    TErrorLogAnalyzator a;
    a.ModuleFileName = dir.File("DLLs/cpp.so");
    EXPECT_THROW(a.GetXYOfFirstError(), ETavlenError);
}

TEST(Analyzers, TextModeLogEndsWithCrLf)
{
    TErrorLogAnalyzator a;
    a.ModuleFileName = QStringLiteral(TEST_MODULES_DIR "/echo.so");
    a.LogLines = {"ab", "c"};
    const TErrorPosition p = a.GetXYOfFirstError();
    EXPECT_TRUE(p.Found);
    // The echo module reports the length of the log it received as Y. Seven characters means every
    // line, the last included, is passed with a CR LF ending. X is 1 because of that final CR LF.
    // The module never writes LogX or LogY, so they keep -1.
    EXPECT_EQ(p.Y, 7); // "ab\r\nc\r\n"
    EXPECT_EQ(p.X, 1);
    EXPECT_EQ(p.LogX, -1);
    EXPECT_EQ(p.LogY, -1);
}

} // namespace
