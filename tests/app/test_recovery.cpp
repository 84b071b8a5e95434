// Crash recovery: a real Tavlen process edits documents and is killed with SIGKILL; the next start
// offers the texts back byte for byte. A clean shut-down leaves no copies.
#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "app/uRecovery.h"
#include "core/uLog.h"
#include "editor/uSynEditTypes.h"
#include "support/MainWindowFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace {
// The edits of the killed process: an untitled document and a titled one, with text no codec
// would keep by accident (mixed breaks, a NUL, a byte that is not UTF-8).
const QByteArray kUntitledText = QByteArray("first line\r\nsecond \xc5\xbelu\xc5\xa5ou\xc4\x8d\x6b\xc3\xbd\nthird\rend", 47);
const QByteArray kTitledText = QByteArray("edited\0 \xff tail", 14);

QStringList copiesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.recovery")}, QDir::Files);
}

bool waitFor(const std::function<bool()> &condition, int ms = 60000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

class Recovery : public MainWindowFixture {
protected:
    bool Activate() const override { return false; }
    QStringList TabTexts() const
    {
        QStringList out;
        for (int i = 0; i < Documents()->Count(); ++i) out << QString::fromLatin1(Documents()->Editor(i)->Utf8Text().toHex());
        return out;
    }
};
} // namespace

// Run only as the child of KilledProcessGetsItsTextsBack: edits, waits until the copies are on
// the disk, says so and waits to be killed.
TEST(RecoveryChild, DISABLED_EditAndWaitToBeKilled)
{
    const QByteArray home = qgetenv("TAVLEN_RECOVERY_CHILD_HOME");
    ASSERT_FALSE(home.isEmpty());
    qputenv("TAVLEN_HOME", home);
    SetAppPaths(TAppPaths(QString::fromUtf8(home)));
    TPrompterScope prompts;
    TfrmTavlen window({});
    window.FormActivate();
    window.findChild<TRecovery *>()->SetInterval(100);
    TDocuments *docs = window.findChild<TDocuments *>();
    ASSERT_EQ(docs->Count(), 1); // the untitled document of the start
    docs->Editor(0)->LoadUtf8Text(kUntitledText, 0);
    docs->Editor(0)->SetModified(true);
    const QString file = QString::fromUtf8(home) + QStringLiteral("titled.txt");
    ASSERT_TRUE(window.findChild<TFiles *>()->OpenOrSwitchFile(file));
    TEnhancedSynEdit *titled = docs->ActiveEditor();
    titled->SelectAll();
    titled->SetSelTextExternal(QStringLiteral("x"));
    titled->LoadUtf8Text(kTitledText, 1);
    titled->SetModified(true);
    ASSERT_TRUE(waitFor([] { return copiesIn(TRecovery::Folder()).size() == 2; }));
    window.findChild<TRecovery *>()->WaitForWrites();
    std::printf("READY\n");
    std::fflush(stdout);
    waitFor([] { return false; }, 120000);
}

TEST_F(Recovery, KilledProcessGetsItsTextsBack)
{
    Dir.Write(QStringLiteral("titled.txt"), "saved content\n");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVLEN_RECOVERY_CHILD_HOME"), Dir.Path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RecoveryChild.DISABLED_EditAndWaitToBeKilled"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    ASSERT_TRUE(waitFor([&] {
        child.waitForReadyRead(100);
        out += child.readAllStandardOutput();
        return out.contains("READY") || child.state() == QProcess::NotRunning;
    })) << out.toStdString();
    ASSERT_TRUE(out.contains("READY")) << out.toStdString() << child.readAllStandardError().toStdString();
    child.kill(); // SIGKILL: nothing of the child runs any more
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(copiesIn(TRecovery::Folder()).size(), 2);

    // The next start offers both documents, naming them and their encoding.
    Prompts->AnswerQuestion(mrYes);
    Window->FormActivate();
    ASSERT_EQ(Prompts->Questions().size(), 1);
    const QString question = Prompts->Questions().first();
    EXPECT_TRUE(question.contains(Dir.Path() + QStringLiteral("titled.txt"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("2 unsaved document(s)"))) << question.toStdString();
    TDocuments *docs = Documents();
    QList<TEnhancedSynEdit *> restored;
    for (int i = 0; i < docs->Count(); ++i)
        if (docs->Editor(i)->Modified()) restored << docs->Editor(i);
    ASSERT_EQ(restored.size(), 2);
    QList<QByteArray> texts = {restored[0]->Utf8Text(), restored[1]->Utf8Text()};
    EXPECT_TRUE(texts.contains(kUntitledText));
    EXPECT_TRUE(texts.contains(kTitledText));
    for (TEnhancedSynEdit *edit : restored) {
        if (edit->Utf8Text() == kTitledText) {
            EXPECT_EQ(docs->DocumentOf(edit)->FileName(), Dir.Path() + QStringLiteral("titled.txt"));
        }
    }
    // The file itself was never touched; the old copies are gone.
    EXPECT_EQ(Dir.Read(QStringLiteral("titled.txt")), "saved content\n");
    MainWindowFixture::Recovery()->WaitForWrites();
    EXPECT_TRUE(MainWindowFixture::Recovery()->LeftCopies().isEmpty());
}

TEST_F(Recovery, ACleanShutDownLeavesNoCopiesAndNoOffer)
{
    Window->FormActivate();
    EXPECT_TRUE(Prompts->Questions().isEmpty());
    TDocuments *docs = Documents();
    ASSERT_GE(docs->Count(), 1);
    docs->Editor(0)->SetSelTextExternal(QStringLiteral("unsaved"));
    MainWindowFixture::Recovery()->WriteCopies();
    MainWindowFixture::Recovery()->WaitForWrites();
    EXPECT_EQ(copiesIn(TRecovery::Folder()).size(), 1);
    // Saved or no longer modified: its copy goes.
    docs->Editor(0)->SetModified(false);
    MainWindowFixture::Recovery()->WriteCopies();
    MainWindowFixture::Recovery()->WaitForWrites();
    EXPECT_TRUE(copiesIn(TRecovery::Folder()).isEmpty());
    docs->Editor(0)->SetSelTextExternal(QStringLiteral("more"));
    MainWindowFixture::Recovery()->WriteCopies();
    MainWindowFixture::Recovery()->WaitForWrites();
    EXPECT_EQ(copiesIn(TRecovery::Folder()).size(), 1);
    const QString folder = TRecovery::Folder();
    Window.reset(); // the clean shut-down (the unsaved text was given up by the user)
    EXPECT_TRUE(copiesIn(folder).isEmpty());
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden).isEmpty());
}

// Copies taken between keys typed into a document hold the text as it stood at that moment.
TEST_F(Recovery, CopyTakenWhileTypingHoldsTheDocumentsText)
{
    Window->FormActivate();
    TDocuments *docs = Documents();
    ASSERT_GE(docs->Count(), 1);
    TEnhancedSynEdit *edit = docs->Editor(0);
    TRecovery *recovery = MainWindowFixture::Recovery();
    auto type = [edit](const QString &keys) {
        for (QChar c : keys) {
            if (c == u'\n')
                edit->ExecuteCommand(eccmd::ecLineBreak);
            else if (c == u'\b')
                edit->ExecuteCommand(eccmd::ecDeleteLastChar);
            else if (c == u'\x1a')
                edit->ExecuteCommand(eccmd::ecUndo);
            else if (c == u'\x19')
                edit->ExecuteCommand(eccmd::ecDeleteLine);
            else
                edit->ExecuteCommand(eccmd::ecChar, c);
        }
    };
    // Each step types (\b deletes the last character, ^Y the line, ^Z undoes), copies, and compares
    // the copy on the disk with the document.
    const QString steps[] = {QStringLiteral("ab"), QStringLiteral("c\nd\u017e"), QStringLiteral("\b\b"),
                             QStringLiteral("\n\nlast line"), QStringLiteral("\x19"), QStringLiteral("\x1a")};
    for (const QString &keys : steps) {
        SCOPED_TRACE(keys.toStdString());
        type(keys);
        recovery->WriteCopies();
        recovery->WaitForWrites();
        const QStringList copies = copiesIn(TRecovery::Folder());
        ASSERT_EQ(copies.size(), 1);
        QFile file(QDir(TRecovery::Folder()).filePath(copies.first()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TRecoveryCopy copy;
        ASSERT_TRUE(TRecoveryCopy::Parse(file.readAll(), copy));
        EXPECT_EQ(copy.Text, edit->Utf8Text());
        EXPECT_EQ(copy.LineBreakStyle, edit->Lines().LineBreakStyle());
    }
}

// A copy the disk refused is logged and written at the next interval, although the text did not
// change since.
TEST_F(Recovery, RefusedCopyIsWrittenAgainNextTime)
{
    Window->FormActivate();
    TDocuments *docs = Documents();
    ASSERT_GE(docs->Count(), 1);
    TEnhancedSynEdit *edit = docs->Editor(0);
    TRecovery *recovery = MainWindowFixture::Recovery();
    edit->SetSelTextExternal(QStringLiteral("unsaved text"));
    // A file stands where the folder of the copies was: nothing can be written into it.
    const QString folder = TRecovery::Folder();
    const QString blocker = QDir::cleanPath(folder);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const bool logging = LogEnabled();
    LogSetEnabled(true);
    const qsizetype logged = LogLines().size();
    recovery->WriteCopies();
    recovery->WaitForWrites();
    LogSetEnabled(logging);
    EXPECT_TRUE(LogLines().mid(logged).join(u'\n').contains(QStringLiteral("Recovery copy not written")));
    ASSERT_TRUE(QFile::remove(blocker));
    ASSERT_TRUE(QDir().mkpath(folder));
    recovery->WriteCopies();
    recovery->WaitForWrites();
    const QStringList copies = copiesIn(folder);
    ASSERT_EQ(copies.size(), 1);
    QFile file(QDir(folder).filePath(copies.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TRecoveryCopy copy;
    ASSERT_TRUE(TRecoveryCopy::Parse(file.readAll(), copy));
    EXPECT_EQ(copy.Text, edit->Utf8Text());
}

TEST(RecoveryCopy, ParsesWhatItWritesAndRefusesCutCopies)
{
    TRecoveryCopy copy;
    copy.FileName = QStringLiteral("/home/u/line\nbreak=name.txt");
    copy.Caption = QStringLiteral("Untitled 1");
    copy.EncodingMode = 5;
    copy.LineBreakStyle = 1;
    copy.FinalLineBreak = 2;
    copy.HadBom = true;
    copy.Text = QByteArray("a\0b\n\nc", 6);
    const QByteArray bytes = copy.Serialize();
    TRecoveryCopy back;
    ASSERT_TRUE(TRecoveryCopy::Parse(bytes, back));
    EXPECT_EQ(back.FileName, copy.FileName);
    EXPECT_EQ(back.Caption, copy.Caption);
    EXPECT_EQ(back.EncodingMode, 5);
    EXPECT_EQ(back.LineBreakStyle, 1);
    EXPECT_EQ(back.FinalLineBreak, 2);
    EXPECT_TRUE(back.HadBom);
    EXPECT_EQ(back.Text, copy.Text);
    for (qsizetype cut : {qsizetype(0), qsizetype(5), bytes.size() - 1}) {
        TRecoveryCopy partial;
        EXPECT_FALSE(TRecoveryCopy::Parse(bytes.left(cut), partial)) << cut;
    }
}
