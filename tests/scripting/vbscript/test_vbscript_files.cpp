// A text stream that cannot be saved leaves the file on disk as it was.
#include "VbTestSite.h"
#include "support/TempProgramDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Limits the size of files the process may write, so that a save fails half-way for any user.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

TEST(VbFiles, AFailedSaveKeepsTheFileOnDisk)
{
    TTempProgramDir dir;
    dir.Write(QStringLiteral("keep.txt"), "original\n");
    TVbFixture f;
    const QString script = QStringLiteral("Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
                                          "Set s = fso.OpenTextFile(\"%1\", 2)\n"
                                          "s.Write String(100000, \"x\")\n"
                                          "s.Close\n")
                               .arg(dir.File(QStringLiteral("keep.txt")));
    {
        TFileSizeLimit limit(4096);
        EXPECT_FALSE(f.Engine->ParseScriptText(script));
    }
    ASSERT_EQ(f.Site.Errors.size(), 1);
    EXPECT_EQ(f.Site.Errors.first().Description, QStringLiteral("Permission denied"));
    EXPECT_EQ(f.Site.Errors.first().Line, 3);
    EXPECT_EQ(dir.Read(QStringLiteral("keep.txt")), QByteArray("original\n"));
}

TEST(VbFiles, AStreamReleasedWithoutCloseIsSaved)
{
    TTempProgramDir dir;
    TVbFixture f;
    ASSERT_TRUE(f.Engine->ParseScriptText(QStringLiteral("Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
                                                         "Set s = fso.CreateTextFile(\"%1\")\n"
                                                         "s.WriteLine \"kept\"\n"
                                                         "Set s = Nothing\n")
                                              .arg(dir.File(QStringLiteral("released.txt")))));
    EXPECT_EQ(dir.Read(QStringLiteral("released.txt")), QByteArray("kept\n"));
}

} // namespace
