// Names that are no regular files reach the window from every door (the open dialog, the command
// line, a second start): each is refused at once with its message, and no tab is left behind.
#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "app/uSingleInstance.h"
#include "editor/uEnhancedSynEdit.h"
#include "support/MainWindowFixture.h"

#include <QFile>
#include <QLocale>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {
class HostileFiles : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        while (Documents()->Count() > 0) Documents()->Close(Documents()->Document(0));
        Prompts->Clear();
    }
    void TearDown() override
    {
        while (Documents()->Count() > 0) Documents()->Close(Documents()->Document(0));
        MainWindowFixture::TearDown();
    }
    static QString refusal(const QString &name)
    {
        return QStringLiteral("An error occurs (") + name +
               QStringLiteral(" is not a regular file (a folder, device or pipe): it cannot be opened.).");
    }
    QTemporaryDir Temp;
};
} // namespace

TEST_F(HostileFiles, APipeOrADeviceIsRefusedAtOnceWithItsMessage)
{
    const QString fifo = Temp.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // No writer ever comes: opening the pipe the ordinary way would block this test forever.
    for (const QString &name : {fifo, QStringLiteral("/dev/zero")}) {
        Prompts->Clear();
        EXPECT_FALSE(Files()->OpenOrSwitchFile(name));
        EXPECT_EQ(Prompts->Messages(), QStringList{refusal(name)});
        EXPECT_EQ(DocumentTabs()->count(), 0);
    }
    // The same name sent by a second start.
    Prompts->Clear();
    Window->WMCopyData(TSingleInstance::BuildPayload({fifo}));
    EXPECT_EQ(Prompts->Messages(), QStringList{refusal(fifo)});
    EXPECT_EQ(DocumentTabs()->count(), 0);
}

TEST_F(HostileFiles, OpeningAFileClearsTheTemporaryFileOfAKilledSave)
{
    const QString file = Temp.filePath(QStringLiteral("doc.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("text");
    f.close();
    const QString leftover = Temp.filePath(QStringLiteral(".doc.txt.a1B2c3"));
    QFile l(leftover);
    ASSERT_TRUE(l.open(QIODevice::WriteOnly));
    l.close();
    EXPECT_TRUE(Files()->OpenOrSwitchFile(file));
    EXPECT_FALSE(QFile::exists(leftover));
}

TEST_F(HostileFiles, AFileWithAHugeLineIsAskedAboutBeforeItFreezesTheWindow)
{
    const QString file = Temp.filePath(QStringLiteral("one-line.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("short line\n");
    f.write(QByteArray(300000, 'x'));
    f.close();
    // No: nothing is opened, the window never lays the line out.
    Prompts->AnswerQuestion(mrNo);
    EXPECT_FALSE(Files()->OpenOrSwitchFile(file));
    ASSERT_EQ(Prompts->Questions().size(), 1);
    EXPECT_TRUE(Prompts->Questions().first().contains(QLocale().toString(300000))) << Prompts->Questions().first().toStdString();
    EXPECT_EQ(DocumentTabs()->count(), 0);
    // Yes opens it.
    Prompts->AnswerQuestion(mrYes);
    EXPECT_TRUE(Files()->OpenOrSwitchFile(file));
    EXPECT_EQ(DocumentTabs()->count(), 1);
    // A large file of ordinary lines is not asked about.
    Prompts->Clear();
    const QString lines = Temp.filePath(QStringLiteral("many-lines.txt"));
    QFile g(lines);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    for (int i = 0; i < 20000; ++i) g.write("an ordinary line of some forty characters\r\n");
    g.close();
    EXPECT_TRUE(Files()->OpenOrSwitchFile(lines));
    EXPECT_TRUE(Prompts->Questions().isEmpty());
}

TEST_F(HostileFiles, AHugeLineIsShownBrokenReadOnlyAndNeverSaved)
{
    const QString file = Temp.filePath(QStringLiteral("one-line.txt"));
    const QByteArray bytes = "short line\n" + QByteArray(450000, 'x') + "\n";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    Prompts->AnswerQuestion(mrYes);
    ASSERT_TRUE(Files()->OpenOrSwitchFile(file));
    TEnhancedSynEdit *edit = Documents()->ActiveEditor();
    ASSERT_TRUE(edit);
    // Shown in pieces the control lays out quickly (a few kilobytes each), read-only, and the
    // user is told why.
    EXPECT_GT(edit->Lines().Count(), 100);
    EXPECT_LE(edit->Lines().Get(1).size(), 4096);
    EXPECT_TRUE(edit->ReadOnly());
    ASSERT_EQ(Prompts->Messages().size(), 1);
    EXPECT_TRUE(Prompts->Messages().first().contains(QStringLiteral("broken into pieces")));
    // Saving would write the pieces into the file: it is refused and the file stays as it was.
    Prompts->Clear();
    edit->SetModified(true);
    EXPECT_FALSE(Files()->SaveFile(false, edit));
    ASSERT_EQ(Prompts->Messages().size(), 1);
    EXPECT_TRUE(Prompts->Messages().first().contains(QStringLiteral("cannot be saved"))) << Prompts->Messages().first().toStdString();
    QFile check(file);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_TRUE(check.readAll() == bytes);
}
