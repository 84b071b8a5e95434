#include "core/uLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {
QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

struct LogScope {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Internal/Tavlen.log"));
    LogScope() { LogSetFile(path); }
    ~LogScope()
    {
        LogSetEnabled(false);
        LogSetFile(QString());
    }
};
} // namespace

TEST(Log, HeaderLinesExistFromTheStart)
{
    const QStringList lines = LogLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Tavlen Log file created at "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].isEmpty());
}

TEST(Log, OffWritesNoFileAndKeepsNoLine)
{
    LogScope scope;
    QDir().mkpath(scope.dir.filePath(QStringLiteral("Internal")));
    const int before = int(LogLines().size());
    WriteLog(QStringLiteral("not logged"));
    EXPECT_EQ(LogLines().size(), before);
    EXPECT_FALSE(QFile::exists(scope.path));
}

TEST(Log, OnRewritesTheWholeFileEachLine)
{
    LogScope scope;
    LogSetEnabled(true);
    // The folder does not exist yet: the line stays in memory, the save fails silently.
    WriteLog(QStringLiteral("early line"));
    EXPECT_FALSE(QFile::exists(scope.path));
    QDir().mkpath(scope.dir.filePath(QStringLiteral("Internal")));
    WriteLog(QStringLiteral("Printers count"), 3);
    const QStringList lines = fileLines(scope.path);
    EXPECT_EQ(lines, LogLines());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Tavlen Log file created at ")));
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(QStringLiteral(": early line")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(": Printers count: 3")));
}

TEST(Log, LinesFromTwoThreadsAreSerialised)
{
    LogScope scope;
    QDir().mkpath(scope.dir.filePath(QStringLiteral("Internal")));
    LogSetEnabled(true);
    const int before = int(LogLines().size());
    const std::unique_ptr<QThread> t(QThread::create([] {
        for (int i = 0; i < 50; ++i) WriteLog(QStringLiteral("thread %1").arg(i));
    }));
    t->start();
    for (int i = 0; i < 50; ++i) WriteLog(QStringLiteral("main %1").arg(i));
    t->wait();
    EXPECT_EQ(LogLines().size(), before + 100);
    EXPECT_EQ(fileLines(scope.path), LogLines());
}

// The log file changes once the internal folder exists: the new file gets the whole list, and
// lines go on being appended to it, not to the old one.
TEST(Log, ANewFileGetsTheWholeListThenEachLine)
{
    LogScope scope;
    QDir().mkpath(scope.dir.filePath(QStringLiteral("Internal")));
    LogSetEnabled(true);
    WriteLog(QStringLiteral("in the first file"));
    const QString second = scope.dir.filePath(QStringLiteral("Internal/Second.log"));
    LogSetFile(second);
    const QStringList before = fileLines(scope.path);
    WriteLog(QStringLiteral("in the second file"));
    WriteLog(QStringLiteral("and one more"));
    EXPECT_EQ(fileLines(second), LogLines());
    EXPECT_EQ(fileLines(scope.path), before);
    EXPECT_TRUE(fileLines(second).last().endsWith(QStringLiteral(": and one more")));
    // A file removed under the log (a cleaner, the user) comes back whole at the next line once
    // the log is pointed at it again.
    LogSetFile(scope.path);
    QFile::remove(scope.path);
    WriteLog(QStringLiteral("after removal"));
    EXPECT_EQ(fileLines(scope.path), LogLines());
}
