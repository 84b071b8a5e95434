// A text stream that cannot be saved leaves the file on disk as it was.
#include "VbTestSite.h"
#include "support/TempProgramDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(VbFiles, AFailedSaveKeepsTheFileOnDisk)
{
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
    TTempProgramDir dir;
    dir.Write(QStringLiteral("locked/keep.txt"), "original\n");
    const QString folder = dir.File(QStringLiteral("locked"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TVbFixture f;
    const QString script = QStringLiteral("Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
                                          "Set s = fso.OpenTextFile(\"%1/keep.txt\", 2)\n"
                                          "s.WriteLine \"replacement\"\n"
                                          "s.Close\n")
                               .arg(folder);
    EXPECT_FALSE(f.Engine->ParseScriptText(script));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(f.Site.Errors.size(), 1);
    EXPECT_EQ(f.Site.Errors.first().Description, QStringLiteral("Permission denied"));
    EXPECT_EQ(f.Site.Errors.first().Line, 3);
    EXPECT_EQ(dir.Read(QStringLiteral("locked/keep.txt")), QByteArray("original\n"));
}

} // namespace
