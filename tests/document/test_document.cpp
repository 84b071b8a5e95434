// The document model alone, without an edit control or a window: what saving writes back of the
// file it was read from, the document's own encoding, and the check for changes by other programs.
#include "document/uDocument.h"
#include "core/uErrors.h"
#include "encoding/uFileText.h"
#include "support/TempProgramDir.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(Document, SavingWritesBackWhatTheFileHadAndANewDocumentGetsTheModesDefaults)
{
    TDocument document;
    // Never read from a file: the properties of a new document of the mode.
    for (int mode : {int(emNone), int(emUTF8), int(emUnicode)}) {
        const TFileText expected = NewFileText(mode);
        const TFileText text = document.FileTextForSave(mode);
        EXPECT_EQ(text.FinalLineBreak, expected.FinalLineBreak) << mode;
        EXPECT_EQ(text.HadBom, expected.HadBom) << mode;
    }
    EXPECT_FALSE(document.FileTextForSave(emUTF8).HadBom) << "new UTF-8 files get no mark";
    EXPECT_TRUE(document.FileTextForSave(emUnicode).HadBom) << "new UTF-16 files keep theirs";
    // The setting of new UTF-8 documents asks for the mark.
    document.SetNewFileUtf8Bom(true);
    EXPECT_TRUE(document.FileTextForSave(emUTF8).HadBom);
    EXPECT_FALSE(document.FileTextForSave(emNone).HadBom);
    // Read from a file: its mark, final break and odd last byte, whatever the mode.
    TFileText loaded;
    loaded.FinalLineBreak = flbUnix;
    loaded.HadBom = false;
    loaded.Tail = QByteArray("\x41", 1);
    document.TakeLoadedFormat(loaded);
    EXPECT_TRUE(document.Format().FromFile);
    // ... and the file's own mark (here none) wins over the setting of new documents.
    for (int mode : {int(emNone), int(emUTF8), int(emUnicode)}) {
        const TFileText text = document.FileTextForSave(mode);
        EXPECT_EQ(text.FinalLineBreak, flbUnix) << mode;
        EXPECT_FALSE(text.HadBom) << mode;
        EXPECT_EQ(text.Tail, QByteArray("\x41", 1)) << mode;
    }
}

TEST(Document, ANewLineBreakStyleReachesOnlyAFinalBreakTheFileHad)
{
    TDocument fresh;
    fresh.ChangeFinalLineBreak(flbUnix);
    EXPECT_EQ(fresh.Format().FinalLineBreak, flbNone) << "a new document has no final break to change";

    TDocument withBreak, withoutBreak;
    TFileText text;
    text.FinalLineBreak = flbWindows;
    withBreak.TakeLoadedFormat(text);
    text.FinalLineBreak = flbNone;
    withoutBreak.TakeLoadedFormat(text);
    withBreak.ChangeFinalLineBreak(flbMac);
    withoutBreak.ChangeFinalLineBreak(flbMac);
    EXPECT_EQ(withBreak.Format().FinalLineBreak, flbMac);
    EXPECT_EQ(withoutBreak.Format().FinalLineBreak, flbNone);
}

TEST(Document, OwnEncodingWinsOverTheWindowsModeUntilCleared)
{
    TDocument document;
    QSignalSpy changed(&document, &TDocument::OwnEncodingChanged);
    EXPECT_EQ(document.EncodingModeFor(emUTF8), emUTF8);
    document.SetOwnEncoding(emNone);
    document.SetOwnEncoding(emNone);
    EXPECT_EQ(changed.count(), 1) << "only a change is announced";
    EXPECT_EQ(document.EncodingModeFor(emUTF8), emNone);
    document.SetOwnEncoding(-1);
    EXPECT_EQ(document.EncodingModeFor(emUTF8), emUTF8);
}

TEST(Document, FileChangesByOtherProgramsAreSeenAgainstTheRecordedState)
{
    TTempProgramDir dir;
    const QString name = dir.File(QStringLiteral("watched.txt"));
    dir.Write(QStringLiteral("watched.txt"), "one");
    TDocument document;
    QSignalSpy renamed(&document, &TDocument::FileNameChanged);
    QSignalSpy state(&document, &TDocument::FileStateChanged);
    EXPECT_EQ(document.WasFileChanged(), fcNothing) << "an untitled document has no file";
    document.SetFileName(name);
    EXPECT_EQ(renamed.count(), 1);
    document.RecordFileState();
    EXPECT_EQ(state.count(), 1);
    EXPECT_EQ(document.WasFileChanged(), fcNothing);

    // Longer, with a time stamp that differs in any case.
    dir.Write(QStringLiteral("watched.txt"), "longer text");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(document.WasFileChanged(), fcSize | fcTime);
    document.RecordFileState();
    ASSERT_TRUE(QFile::setPermissions(name, QFileDevice::ReadOwner));
    EXPECT_EQ(document.WasFileChanged(), fcAttributes);
    document.RecordFileState();
    EXPECT_TRUE(document.FileReadOnly());
    ASSERT_TRUE(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::remove(name));
    EXPECT_EQ(document.WasFileChanged(), fcDeleted) << "a deleted file is reported alone";
    EXPECT_THROW(document.RecordFileState(), ETavlenError);
}
