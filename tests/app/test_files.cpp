// Documents and their files: opening, saving, reloading, closing, the check for files changed
// outside, and the encoding commands, through the main window as the user drives them.
#include "core/uErrors.h"
#include "core/uSameFile.h"
#include "core/uUtils.h"
#include "app/uDocuments.h"
#include "encoding/ui/uEncodingCommands.h"
#include "app/uFiles.h"
#include "highlighters/ui/uHighlighterCommands.h"
#include "app/ufrmFileProperties.h"
#include "ui/ufrmSortWait.h"
#include "encoding/uCzech.h"
#include "encoding/uFileText.h"
#include "resources/uMessages.h"
#include "settings/uIniFile.h"
#include "settings/uSettings.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sets a file's modification time some seconds away from now, so that a change is seen even
// within the same second.
void touchLater(const QString &path, int seconds)
{
    // QFile::setFileTime needs an open file, and opening with ReadWrite fails for a path that does
    // not exist, so a wrong name stops the test here. An ASSERT inside a void helper returns only
    // from the helper, not from the calling test.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // With seconds = 5 the file's time lies five seconds after the moment of the call. That
    // differs from the time recorded when the file was opened, even when the content changed
    // within the same second.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
}

// The dialogs' filters and the highlighter a document has, as a test sets them.
class TFixedHighlighters : public THighlighterProvider {
public:
    // Handed back unchanged by FilterEntries; each entry pairs a dialog filter text with its
    // patterns, and the dialog filter lists them in this order.
    QList<TDialogFilterEntry> Entries;
    // Every document reports this index, whatever it holds; -1 until a test sets it, and the
    // dialog-filter test sets it to the wanted filter entry minus one.
    int Index = -1;
    // Assigns nothing and reports -1, so documents opened while this provider is set get no
    // highlighter from it.
    int AssignHighlighter(TDocument &, TEnhancedSynEdit *, const QString &, int) override { return -1; }
    void ChooseHighlighterForFile(TDocument &, TEnhancedSynEdit *, const QString &) override {}
    int HighlighterIndexOf(const TDocument &) const override { return Index; }
    QStringList HighlighterNames() const override { return {}; }
    QList<TDialogFilterEntry> FilterEntries() const override { return Entries; }
};

// An open project that records how it was saved.
class TRecordingProject : public TProjectProvider {
public:
    // Stays -1 until Save runs, so a test can tell a project that was never saved from one saved
    // with a given mode.
    int SaveMode = -1;
    bool IsOpen() const override { return true; }
    bool IsModified() const override { return false; }
    std::optional<bool> WordWrap() const override { return std::nullopt; }
    // Records the mode and reports success, so a save-all that saves the project goes on with its
    // documents.
    bool Save(int saveMode) override
    {
        SaveMode = saveMode;
        return true;
    }
    bool Close() override { return true; }
    void DestroyAll() override {}
};

// The desktop's properties window, which never opens.
class TMissingPropertiesWindow : public TFilePropertiesViewer {
public:
    QStringList Asked;
    // Records each name asked for and reports failure, so the command must go on to its own
    // properties window.
    bool ShowProperties(const QString &fileName) override
    {
        Asked << fileName;
        return false;
    }
};

} // namespace

// Each test starts with no documents and an empty prompter, and works through the main window's
// file commands F and its document list Docs.
class Files : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Both pointers are cached here; a test that destroys and recreates the window must fetch
        // Docs again, as the close-all test does.
        F = MainWindowFixture::Files();
        Docs = Documents();
        // Start without the untitled document of the first start.
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        // Cleared after the closing, so anything said while the start-up documents close is not
        // counted by the tests.
        Prompts->Clear();
    }
    void TearDown() override
    {
        // Nothing asks when the window goes.
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        MainWindowFixture::TearDown();
    }
    QString Write(const QString &name, const QByteArray &bytes)
    {
        // Writes the bytes under the test folder and returns the full path that Dir.File gives for
        // the same name.
        Dir.Write(name, bytes);
        return Dir.File(name);
    }
    // big.cpp of 17 MiB: over the size from which opening shows the wait window.
    QString WriteBigFile()
    {
        // The line is 39 bytes. The loop stops at the first multiple of 39 that reaches 17 << 20 =
        // 17825792, which is 457072 lines or 17825808 bytes.
        const QByteArray line("int value = compute(value, 1); // note\n");
        QByteArray big;
        // Reserving the full size first lets the loop append without reallocating the growing
        // buffer.
        big.reserve(17 << 20);
        while (big.size() < (17 << 20)) big += line;
        return Write(QStringLiteral("big.cpp"), big);
    }
    // Gives null when opening fails; otherwise the active editor, which is the document just
    // opened or the already open one it switched to.
    TEnhancedSynEdit *Open(const QString &path)
    {
        if (!F->OpenOrSwitchFile(path)) return nullptr;
        return Docs->ActiveEditor();
    }
    void Type(TEnhancedSynEdit *edit, const QString &text)
    {
        edit->SetCaretXY({1, 1});
        edit->SetSelTextExternal(text);
    }
    // Looks up the command by its object name in the window's action list.
    TAction &Action(const char *name) { return Window->Actions()[QLatin1String(name)]; }
    QString FileNameOf(TEnhancedSynEdit *edit) const { return Docs->DocumentOf(edit)->FileName(); }
    // Tab captions in tab order, so a test can compare both the set of open documents and their
    // order.
    QStringList Captions() const
    {
        QStringList out;
        for (int i = 0; i < DocumentTabs()->count(); ++i) out << DocumentTabs()->tabText(i);
        return out;
    }

    TFiles *F = nullptr;
    TDocuments *Docs = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The wait window of a long open says what the loader does: a code page is converted, anything
// else is only read.

namespace {
// Installed on the application object it sees the events of every object, so any sort-wait window
// shown during an open is recorded.
class TWaitWindowWatcher : public QObject {
public:
    QStringList Seen; // "caption|label" of every wait window shown
protected:
    // Only Show events of a TfrmSortWait are recorded; a window shown twice appears twice in Seen.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *wait = qobject_cast<TfrmSortWait *>(watched)) Seen << wait->windowTitle() + u'|' + wait->Label();
        // Returning false lets every event go on to its receiver, so watching does not change how
        // the wait window behaves.
        return false;
    }
};
} // namespace

// The big file is over the wait-window size in both modes, while the small file is far under it;
// so a wait window for the small file can only come from converting it.
TEST_F(Files, LoadWaitWindowNamesWhatTheLoaderDoes)
{
    const QString bigFile = WriteBigFile();
    // The content here matters only as bytes that the Latin2 mode has to convert.
    const QString small = Write(QStringLiteral("small.txt"), QByteArray("p\xf8\xedli\x9a\n"));
    const struct {
        int mode;
        QString file;
        QString expected;
    } cases[] = {
        {emUTF8, bigFile, Msg(msg::LoadingCaption) + u'|' + FormatMsg(msg::LoadingLabel, {QStringLiteral("big.cpp")})},
        {emNone, bigFile, Msg(msg::LoadingCaption) + u'|' + FormatMsg(msg::LoadingLabel, {QStringLiteral("big.cpp")})},
        {emLatin2, small, Msg(msg::ConvertingCaption) + u'|' + Msg(msg::ConvertingLabel)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        // The loader reads with the mode current at the time of the open, so it is set before each
        // open.
        Window->SetEncodingMode(c.mode);
        TWaitWindowWatcher watcher;
        // The filter is in place only around the open, so windows shown by closing or by the next
        // case are not recorded; it is removed before the watcher goes out of scope.
        qApp->installEventFilter(&watcher);
        TEnhancedSynEdit *edit = Open(c.file);
        qApp->removeEventFilter(&watcher);
        ASSERT_NE(edit, nullptr);
        // Exactly one entry: the wait window appears once, with the caption and label matching
        // what the loader does.
        EXPECT_EQ(watcher.Seen, QStringList{c.expected});
        // Closed so the next case opens the file again; an open of an already open file would only
        // switch to its tab and load nothing.
        F->CloseFile(Docs->DocumentOf(edit), false);
    }
    // A small file needing no conversion opens without a wait window.
    Window->SetEncodingMode(emUTF8);
    // The small file in UTF-8 mode needs neither reading past the size limit nor converting, so
    // nothing should appear.
    TWaitWindowWatcher watcher;
    qApp->installEventFilter(&watcher);
    TEnhancedSynEdit *edit = Open(small);
    qApp->removeEventFilter(&watcher);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(watcher.Seen.isEmpty());
}

// After an open the keys go to the text without a click, also when the wait window disabled the
// main window while the file loaded (which takes the focus away from the editor).
TEST_F(Files, KeysGoToTheOpenedTextWithoutAClick)
{
    const QString bigFile = WriteBigFile();
    const QString small = Write(QStringLiteral("small.txt"), QByteArray("small text\n"));
    // Shown, sized and activated because the focus only goes to widgets of the active window;
    // qWaitForWindowActive waits until the window system reports it active.
    Window->resize(900, 600);
    Window->show();
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    const struct {
        const char *name;
        int mode;
        QString file;
    } cases[] = {
        {"large file, read with the wait window", emUTF8, bigFile},
        {"small file, converted with the wait window", emLatin2, small},
        {"small file, no wait window", emUTF8, small},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Window->SetEncodingMode(c.mode);
        TEnhancedSynEdit *edit = Open(c.file);
        ASSERT_NE(edit, nullptr);
        // qWaitFor keeps processing events until some widget holds the focus or its timeout
        // passes, which covers a focus given back after the wait window closes.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }))
            << "nothing has the focus";
        // The keys go to whatever widget holds the focus rather than to the editor itself, so the
        // check fails if the focus landed anywhere else.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xy"));
        // The text must start with "xy", so the caret also stood at the start after the open; on
        // failure the first 20 bytes of the text are printed.
        EXPECT_TRUE(edit->Utf8TextView().startsWith("xy")) << edit->Utf8TextView().first(std::min<qsizetype>(20, edit->Utf8TextView().size())).toByteArray().toStdString();
        F->CloseFile(Docs->DocumentOf(edit), false);
    }
}

// ---------------------------------------------------------------------------------------------
// Opening and saving without edits gives back the same bytes

TEST_F(Files, UneditedRoundTripInEveryModeGivesTheSameBytes)
{
    // Read from encoding/data: line-break variants, NUL and every byte value, Czech code pages,
    // and UTF-8 and UTF-16 with and without a mark or with broken sequences.
    const char *fixtures[] = {"lf.txt", "crlf.txt", "cr.txt", "mixed-breaks.txt", "no-final-break.txt",
                              "blank-lines.txt", "nul-bytes.txt", "all-bytes.bin", "czech-cp1250.txt",
                              "czech-cp852.txt", "utf8-bom.txt", "utf8-no-bom.txt", "utf8-emoji.txt",
                              "utf8-invalid.txt", "utf16-bom.txt", "utf16-no-bom.txt", "utf16-odd-byte.txt",
                              "utf16-lone-surrogates.txt"};
    // Every encoding mode from 0 to EncodingModeCount - 1, each with all fixtures, so a mode that
    // changes any byte of an unedited file fails here.
    for (int mode = 0; mode < EncodingModeCount; ++mode) {
        Window->SetEncodingMode(mode);
        for (const char *fixture : fixtures) {
            SCOPED_TRACE(QStringLiteral("mode %1, %2").arg(mode).arg(QLatin1String(fixture)).toStdString());
            const QByteArray original = ReadTestData(QStringLiteral("encoding/data/") + QLatin1String(fixture));
            // Written fresh into rt/ for each mode, so the previous mode's save cannot affect what
            // this mode reads.
            const QString path = Write(QStringLiteral("rt/") + QLatin1String(fixture), original);
            TEnhancedSynEdit *edit = Open(path);
            // On a failed open the prompter's messages are joined into the failure text to show
            // why it failed.
            ASSERT_NE(edit, nullptr) << Prompts->Messages().join(QLatin1Char('\n')).toStdString();
            EXPECT_FALSE(edit->Modified());
            // The save runs with no edit made, so any difference in the bytes on disk comes from
            // reading and writing alone.
            ASSERT_TRUE(F->SaveFile(false, edit));
            EXPECT_EQ(Dir.Read(QStringLiteral("rt/") + QLatin1String(fixture)), original);
            // Closing must succeed, otherwise the next mode would only switch to this still open
            // document instead of reading the file again.
            ASSERT_TRUE(F->CloseFile(Docs->DocumentOf(edit), true));
        }
        // An empty file stays empty: no mark and no line break appear.
        const QString empty = Write(QStringLiteral("rt/empty.txt"), QByteArray());
        TEnhancedSynEdit *edit = Open(empty);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(F->SaveFile(false, edit));
        // The mode is printed on failure, since the empty file is checked once per mode outside
        // the fixture trace.
        EXPECT_EQ(Dir.Read(QStringLiteral("rt/empty.txt")), QByteArray()) << mode;
        F->CloseFile(Docs->DocumentOf(edit), false);
    }
}

TEST_F(Files, EditorHoldsNulAndInvalidBytesAndSavesThemBack)
{
    Window->SetEncodingMode(emUTF8);
    // The UTF-8 mark says the file is UTF-8 even though some bytes are not (without it the file
    // would open as Windows-1250).
    const QByteArray mark("\xef\xbb\xbf");
    // The literal is split after "\xff" because a hex escape would otherwise also swallow the
    // following "b"; the explicit length 8 keeps the embedded NUL and the bytes after it.
    const QByteArray bytes("a\xff" "b\0c\xc3(\n", 8);
    const QString path = Write(QStringLiteral("bad.txt"), mark + bytes);
    TEnhancedSynEdit *edit = Open(path);
    ASSERT_NE(edit, nullptr);
    // The user hears once that the file holds bytes that are not UTF-8.
    ASSERT_EQ(Prompts->Messages().size(), 1);
    EXPECT_TRUE(Prompts->Messages()[0].contains(path));
    // Seven bytes: the editor text holds every odd byte and the NUL but not the final line break,
    // which the save still writes back.
    EXPECT_EQ(edit->Utf8Text(), QByteArray("a\xff" "b\0c\xc3(", 7));
    Type(edit, QStringLiteral("š"));
    ASSERT_TRUE(F->SaveFile(false, edit));
    // The mark stays first, the typed š goes right after it in UTF-8, and the rest comes back byte
    // for byte, final break included.
    EXPECT_EQ(Dir.Read(QStringLiteral("bad.txt")), mark + QByteArray("\xc5\xa1") + bytes);
    // A reload does not tell it again.
    ASSERT_TRUE(F->ReloadFile(Docs->DocumentOf(edit), false));
    EXPECT_EQ(Prompts->Messages().size(), 1);
}

TEST_F(Files, EditedTextIsEncodedInTheModeAndKeepsBreaksAndMark)
{
    const struct {
        int mode;
        QByteArray file;
        // Each file is opened in its own mode, "š" is typed at the start, and the saved bytes must
        // show the character in that mode with the original breaks and mark kept.
        QByteArray expected; // after typing "š" at the start
    } cases[] = {
        {emNone, "a\r\nb\r\n", "\x9a" "a\r\nb\r\n"},
        {emLatin2, "\xe7\nx", "\xe7\xe7\nx"},                    // š in IBM 852 is E7
        {emKamenicky, "\xa8\r", "\xa8\xa8\r"},                   // and A8 in Kamenický
        {emISO8859_2, "\xb9", "\xb9\xb9"},                       // and B9 in ISO 8859-2
        {emUnicode, QByteArray("\xff\xfe" "a\0\n\0", 6), QByteArray("\xff\xfe" "\x61\x01" "a\0\n\0", 8)},
        {emUnicode, QByteArray("a\0", 2), QByteArray("\x61\x01" "a\0", 4)},  // no mark: none written
        {emUTF8, "\xef\xbb\xbfx\n", "\xef\xbb\xbf\xc5\xa1x\n"},
        {emUTF8, "x", "\xc5\xa1x"},
    };
    // Numbers the files e0.txt, e1.txt and so on, so each case has its own file and the trace
    // names the failing case.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(n);
        Window->SetEncodingMode(c.mode);
        const QString name = QStringLiteral("e%1.txt").arg(n++);
        TEnhancedSynEdit *edit = Open(Write(name, c.file));
        ASSERT_NE(edit, nullptr);
        Type(edit, QStringLiteral("š"));
        EXPECT_TRUE(edit->Modified());
        ASSERT_TRUE(F->SaveFile(false, edit));
        EXPECT_EQ(Dir.Read(name), c.expected);
        // A successful save clears the modified flag.
        EXPECT_FALSE(edit->Modified());
    }
}

// A new document is saved with LF breaks (the default of a fresh settings file), without a final
// break of its own, and with a byte-order mark only in UTF-16: a new shell script runs.
TEST_F(Files, NewDocumentIsSavedWithUnixBreaksAndTheMarkOnlyInUtf16)
{
    // Checked first so a change to the fresh settings file shows up as this message rather than as
    // wrong bytes further on.
    ASSERT_EQ(Settings().DefaultLineEndFormat, int(lbsUnix)) << "the default of a fresh settings file";
    ASSERT_FALSE(Settings().NewUtf8FilesWithBom);
    const QByteArray script("#!/bin/sh\necho ok\n");
    QByteArray utf16("\xff\xfe");
    // Each script byte is paired with a zero byte after the FF FE mark, so '#' becomes "#\0": the
    // UTF-16 file holds the same text, low byte first.
    for (char c : script) utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    const struct {
        int mode;
        QByteArray expected;
    } cases[] = {{emNone, script}, {emUTF8, script}, {emUnicode, utf16}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        Window->SetEncodingMode(c.mode);
        // NewFile makes the new document the active one, which ActiveEditor then returns.
        Docs->NewFile();
        TEnhancedSynEdit *edit = Docs->ActiveEditor();
        EXPECT_EQ(edit->Lines().LineBreakStyle(), int(lbsUnix));
        // Typed or pasted breaks become the document's.
        Type(edit, QStringLiteral("#!/bin/sh\r\necho ok\r\n"));
        const QString path = Dir.File(QStringLiteral("new%1.sh").arg(n++));
        // Queues the name the scripted save dialog returns to the next SaveFileAs.
        Prompts->Answer(path);
        ASSERT_TRUE(F->SaveFileAs(edit));
        const QByteArray bytes = Dir.Read(QFileInfo(path).fileName());
        EXPECT_EQ(bytes, c.expected);
        EXPECT_FALSE(bytes.startsWith("\xef\xbb\xbf"));
        EXPECT_FALSE(bytes.contains('\r'));
        // After Save As the document takes the new name, and its tab shows the file name without
        // the folder.
        EXPECT_EQ(FileNameOf(edit), path);
        EXPECT_EQ(DocumentTabs()->tabText(DocumentTabs()->currentIndex()), QFileInfo(path).fileName());
        // Only the UTF-8 copy is run: the same bytes as emNone, and UTF-16 bytes would not run as
        // a script.
        if (c.mode != emUTF8) continue;
        // The shell runs it.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        QProcess shell;
        shell.start(path, {});
        // Ten seconds at most; a script that hangs fails the test instead of blocking it.
        ASSERT_TRUE(shell.waitForFinished(10000));
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();
        EXPECT_EQ(shell.readAllStandardOutput(), QByteArray("ok\n"));
    }
}

// The setting of new UTF-8 documents puts the mark in: in new documents only, never into a file
// that had none, and not in the code pages.
TEST_F(Files, TheMarkSettingGivesNewUtf8DocumentsTheMarkAndLeavesFilesAsTheyWere)
{
    // Turned on before any new document exists, since the mark is decided when a new UTF-8
    // document is first saved.
    Settings().NewUtf8FilesWithBom = true;
    const struct {
        int mode;
        QByteArray expected;
    } cases[] = {{emUTF8, "\xef\xbb\xbf" "a\nb"}, {emNone, "a\nb"}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        Window->SetEncodingMode(c.mode);
        Docs->NewFile();
        TEnhancedSynEdit *edit = Docs->ActiveEditor();
        Type(edit, QStringLiteral("a\nb"));
        const QString path = Dir.File(QStringLiteral("marked%1.txt").arg(n++));
        Prompts->Answer(path);
        ASSERT_TRUE(F->SaveFileAs(edit));
        EXPECT_EQ(Dir.Read(QFileInfo(path).fileName()), c.expected);
        // Saved once, the document is its file: a second save keeps what the file has.
        Type(edit, QStringLiteral("x"));
        ASSERT_TRUE(F->SaveFile(false, edit));
        // The "x" goes after the three mark bytes in UTF-8 and at the very start otherwise; for
        // emUTF8 that gives the mark followed by "xa\nb".
        EXPECT_EQ(Dir.Read(QFileInfo(path).fileName()), c.expected.left(c.mode == emUTF8 ? 3 : 0) + "x" +
                                                            c.expected.mid(c.mode == emUTF8 ? 3 : 0));
        // Closed with a success check, so the next mode starts with only its own new document.
        ASSERT_TRUE(F->CloseFile(Docs->DocumentOf(edit), true));
    }
    // An existing UTF-8 file without the mark, with Windows breaks, edited and saved: still no
    // mark and still CR LF.
    Window->SetEncodingMode(emUTF8);
    TEnhancedSynEdit *edit = Open(Write(QStringLiteral("old.txt"), "a\r\nb\r\n"));
    ASSERT_NE(edit, nullptr);
    Type(edit, QStringLiteral("x"));
    ASSERT_TRUE(F->SaveFile(false, edit));
    EXPECT_EQ(Dir.Read(QStringLiteral("old.txt")), QByteArray("xa\r\nb\r\n"));
}

// A line-end format stored in the settings file stays the user's choice: only the default changed.
class StoredLineEndFormat : public Files {
protected:
    QStringList InitialSettings() const override
    {
        // The stored 0 reads back as lbsWindows, as the test below checks, and must win over the
        // fresh default of LF.
        return MainWindowFixture::InitialSettings() + QStringList{QStringLiteral("Editor/DefaultLineEndFormat=0")};
    }
};

TEST_F(StoredLineEndFormat, NewDocumentsTakeTheStoredFormat)
{
    EXPECT_EQ(Settings().DefaultLineEndFormat, int(lbsWindows));
    Window->SetEncodingMode(emUTF8);
    Docs->NewFile();
    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    EXPECT_EQ(edit->Lines().LineBreakStyle(), int(lbsWindows));
    Type(edit, QStringLiteral("a\nb"));
    const QString path = Dir.File(QStringLiteral("stored.txt"));
    Prompts->Answer(path);
    ASSERT_TRUE(F->SaveFileAs(edit));
    // Typed LF breaks become CR LF, and no final break is added after "b".
    EXPECT_EQ(Dir.Read(QStringLiteral("stored.txt")), QByteArray("a\r\nb"));
}

TEST_F(Files, CharacterTheModeCannotHoldIsAskedAboutBeforeWriting)
{
    // ISO 8859-2 has no euro sign, so typing one gives text this mode cannot write.
    Window->SetEncodingMode(emISO8859_2);
    const QString path = Write(QStringLiteral("latin.txt"), "old");
    TEnhancedSynEdit *edit = Open(path);
    Type(edit, QStringLiteral("€"));
    // The scripted prompter answers questions in the order they are queued, so the answer must be
    // queued before the save that asks.
    Prompts->AnswerQuestion(mrNo);
    // No refuses the save: it reports failure, the file keeps "old" and the document stays
    // modified.
    EXPECT_FALSE(F->SaveFile(false, edit));
    EXPECT_EQ(Dir.Read(QStringLiteral("latin.txt")), QByteArray("old"));
    EXPECT_TRUE(edit->Modified());
    ASSERT_EQ(Prompts->Questions().size(), 1);
    // The question names the character by its code point, U+20AC for the euro sign.
    EXPECT_TRUE(Prompts->Questions()[0].contains(QStringLiteral("U+20AC")));
    Prompts->AnswerQuestion(mrYes);
    EXPECT_TRUE(F->SaveFile(false, edit));
    // Yes writes anyway, with "?" in place of the character the mode cannot hold.
    EXPECT_EQ(Dir.Read(QStringLiteral("latin.txt")), QByteArray("?old"));
}

TEST_F(Files, UnknownModeReadsAsWindows1250ButRefusesToSave)
{
    // Mode 9 is not one of the known modes; as the test's name says, it is read as Windows-1250
    // and saving is refused.
    Window->SetEncodingMode(9);
    const QString path = Write(QStringLiteral("u.txt"), "\x9a\n");
    TEnhancedSynEdit *edit = Open(path);
    ASSERT_NE(edit, nullptr);
    // Text joins the lines with CR LF whatever the file used, so the LF file reads back as
    // "š\r\n".
    EXPECT_EQ(edit->Text(), QStringLiteral("š\r\n"));
    // Opening still works but tells the user once that the file was not converted.
    EXPECT_EQ(Prompts->Messages(), QStringList{QStringLiteral("File was not converted, please contact author of Tavlen.")});
    Type(edit, QStringLiteral("x"));
    EXPECT_FALSE(F->SaveFile(false, edit));
    EXPECT_EQ(Prompts->Messages().last(),
              QStringLiteral("An error occurs (File wasn't saved. Please contact author of Tavlen.)."));
    EXPECT_TRUE(edit->Modified());
    // The refused save left the file's bytes untouched.
    EXPECT_EQ(Dir.Read(QStringLiteral("u.txt")), QByteArray("\x9a\n"));
    // Mode 0 is set again so the unknown mode does not stay current.
    Window->SetEncodingMode(0);
}

TEST_F(Files, SavingThroughASymbolicLinkWritesItsTarget)
{
    const QString target = Write(QStringLiteral("target.txt"), "t\n");
    const QString link = Dir.File(QStringLiteral("link.txt"));
    // QFile::link makes a symbolic link from link.txt to the target.
    ASSERT_TRUE(QFile::link(target, link));
    TEnhancedSynEdit *edit = Open(link);
    Type(edit, QStringLiteral("new "));
    ASSERT_TRUE(F->SaveFile(false, edit));
    // The link is still a link after the save: the write went through it to the target instead of
    // replacing it with a plain file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Dir.Read(QStringLiteral("target.txt")), QByteArray("new t\n"));
}

TEST_F(Files, ReloadKeepsTheCaretLine)
{
    const QString path = Write(QStringLiteral("c.txt"), "1\n2\n3\n4\n");
    TEnhancedSynEdit *edit = Open(path);
    edit->SetCaretXY({2, 3});
    Dir.Write(QStringLiteral("c.txt"), "one\ntwo\nthree\n");
    ASSERT_TRUE(F->ReloadFile(Docs->DocumentOf(edit), false));
    EXPECT_EQ(edit->CaretY(), 3);
    EXPECT_EQ(edit->CaretX(), 2);
    // The final break is not part of Utf8Text, as with every file that ends in one.
    EXPECT_EQ(edit->Utf8Text(), QByteArray("one\ntwo\nthree"));
}

// ---------------------------------------------------------------------------------------------
// Open documents

TEST_F(Files, OpeningAnOpenFileByAnotherPathOrLinkOnlyActivatesIt)
{
    const QString path = Write(QStringLiteral("sub/Doc.txt"), "x");
    Write(QStringLiteral("other.txt"), "y");
    ASSERT_TRUE(QFile::link(path, Dir.File(QStringLiteral("symlink.txt"))));
    // ::link makes a hard link, a second name for the same file, and returns 0 on success.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(Dir.File(QStringLiteral("hardlink.txt"))).constData()), 0);
    ASSERT_NE(Open(path), nullptr);
    ASSERT_NE(Open(Dir.File(QStringLiteral("other.txt"))), nullptr);
    const QString cwd = QDir::currentPath();
    // The working folder changes so the relative form "sub/Doc.txt" resolves to the open file; it
    // is set back after the loop.
    QDir::setCurrent(Dir.Path());
    // Dir.Path() ends with a slash, as the direct concatenations here need. The forms are a dotted
    // path, a relative path, the symbolic link and the hard link.
    for (const QString &form : {Dir.Path() + QStringLiteral("sub/../sub/./Doc.txt"), QStringLiteral("sub/Doc.txt"),
                                Dir.File(QStringLiteral("symlink.txt")), Dir.File(QStringLiteral("hardlink.txt"))}) {
        SCOPED_TRACE(form.toStdString());
        // The other document is made current first, so switching back to tab 0 shows that the
        // existing document was found.
        DocumentTabs()->setCurrentIndex(1);
        EXPECT_TRUE(F->OpenOrSwitchFile(form));
        EXPECT_EQ(Docs->Count(), 2);
        EXPECT_EQ(DocumentTabs()->currentIndex(), 0);
        // Relative forms are made absolute with the test folder before IsOpened, which must give
        // the first document for every form.
        EXPECT_EQ(F->IsOpened(form.startsWith(QLatin1Char('/')) ? form : Dir.Path() + form), Docs->Document(0));
    }
    QDir::setCurrent(cwd);
}

TEST_F(Files, NamesDifferingOnlyInCaseAreTwoDocuments)
{
    const QString upper = Write(QStringLiteral("Notes.txt"), "upper");
    const QString lower = Write(QStringLiteral("notes.txt"), "lower");
    TEnhancedSynEdit *first = Open(upper);
    TEnhancedSynEdit *second = Open(lower);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Notes.txt"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(second->Utf8Text(), QByteArray("lower"));
    EXPECT_EQ(F->IsOpened(upper), Docs->Document(0));
    EXPECT_EQ(F->IsOpened(lower), Docs->Document(1));
    // NOTES.TXT does not exist, and matching a name differs in case only, so nothing is found.
    EXPECT_EQ(F->IsOpened(Dir.File(QStringLiteral("NOTES.TXT"))), nullptr);
}

TEST_F(Files, SaveAsOntoAFileDifferingOnlyInCaseKeepsTheOtherDocument)
{
    const QString upper = Write(QStringLiteral("Notes.txt"), "upper");
    const QString lower = Dir.File(QStringLiteral("notes.txt"));
    TEnhancedSynEdit *other = Open(upper);
    // The other document is left with unsaved text, so a wrong close or reload of it would show.
    Type(other, QStringLiteral("unsaved "));
    Docs->NewFile();
    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    Type(edit, QStringLiteral("new"));
    Prompts->Answer(lower);
    ASSERT_TRUE(F->SaveFileAs(edit));
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Notes.txt"), QStringLiteral("notes.txt")}));
    // Notes.txt is not the same file as notes.txt, so the save asks nothing about the open
    // document.
    EXPECT_TRUE(Prompts->Questions().isEmpty());
    EXPECT_TRUE(other->Modified()) << "the other document keeps its unsaved text";
    EXPECT_EQ(FileNameOf(other), upper);
    EXPECT_EQ(Dir.Read(QStringLiteral("Notes.txt")), QByteArray("upper"));
    EXPECT_EQ(Dir.Read(QStringLiteral("notes.txt")), QByteArray("new"));
}

TEST_F(Files, UnreadableFileShowsTheErrorAndLosesItsTab)
{
    // The file does not exist, so the open fails and the tab made for it goes away again.
    EXPECT_FALSE(F->OpenOrSwitchFile(Dir.File(QStringLiteral("missing.txt"))));
    EXPECT_EQ(Docs->Count(), 0);
    ASSERT_EQ(Prompts->Messages().size(), 1);
    // The message has the general error form, the reason enclosed between "An error occurs (" and
    // ").".
    EXPECT_TRUE(Prompts->Messages()[0].startsWith(QStringLiteral("An error occurs (")));
    EXPECT_TRUE(Prompts->Messages()[0].endsWith(QStringLiteral(").")));
}

TEST_F(Files, SaveAsOntoAnotherOpenDocumentClosesThatDocumentWithoutAsking)
{
    const QString a = Write(QStringLiteral("a.txt"), "A");
    const QString b = Write(QStringLiteral("b.txt"), "B");
    Open(a);
    TEnhancedSynEdit *other = Open(b);
    Type(other, QStringLiteral("unsaved "));
    DocumentTabs()->setCurrentIndex(0);
    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    // a.txt is saved under the name of b.txt, which is open with unsaved text.
    Prompts->Answer(b);
    ASSERT_TRUE(F->SaveFileAs(edit));
    // Only one tab is left: b.txt's document closed, and a.txt's document now carries the name
    // b.txt.
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("b.txt")});
    EXPECT_EQ(Dir.Read(QStringLiteral("b.txt")), QByteArray("A"));
    EXPECT_TRUE(Prompts->Questions().isEmpty());
    ASSERT_EQ(Prompts->Records().size(), 1);
    // The one record is the save dialog, whose caption names the file being saved.
    EXPECT_EQ(Prompts->Records()[0].Text, QStringLiteral("Save file \"") + a + QStringLiteral("\" as"));
}

TEST_F(Files, FailedSaveLeavesTheOldFileAndTheDocumentModified)
{
    // Tests may run as root, where folder permissions do not stop a write: a child process with
    // a file-size limit makes the write fail instead.
    const QByteArray old("old contents\n");
    const QString path = Write(QStringLiteral("keep.txt"), old);
    TEnhancedSynEdit *edit = Open(path);
    Type(edit, QString(200000, QLatin1Char('x')));
    // The child is a copy of this process, window and documents included; it saves under the size
    // limit and reports through its exit code, while the parent checks the disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A write past RLIMIT_FSIZE sends SIGXFSZ, whose default ends the process; ignoring it
        // makes the write fail with an error that the save has to report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes, far below the 200000 typed characters, so the write must fail.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = F->SaveFile(false, edit);
        const QStringList messages = Prompts->Messages();
        const bool reported = messages.size() == 1 && messages[0].startsWith(QStringLiteral("An error occurs ("));
        // Exit code 0 only when the save failed, exactly one error message came and the document
        // is still modified. _exit skips destructors and exit handlers, so the child does not tear
        // down the objects it shares with the parent.
        _exit(!saved && reported && edit->Modified() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, and that counts as a failure too.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail cleanly";
    EXPECT_EQ(Dir.Read(QStringLiteral("keep.txt")), old);
    // keep.txt is the only file written to the folder, so any other entry is a temporary file the
    // failed save left behind.
    EXPECT_EQ(QDir(Dir.Path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")}) << "temporary file left";

    // A folder that does not exist: the message, and the document keeps its state.
    Docs->NewFile();
    TEnhancedSynEdit *untitled = Docs->ActiveEditor();
    Type(untitled, QStringLiteral("x"));
    // Cleared so only the message of this second save is counted.
    Prompts->Clear();
    Prompts->Answer(Dir.File(QStringLiteral("no/such/folder/x.txt")));
    EXPECT_FALSE(F->SaveFileAs(untitled));
    EXPECT_TRUE(untitled->Modified());
    // The failed Save As leaves the document untitled.
    EXPECT_TRUE(FileNameOf(untitled).isEmpty());
    ASSERT_EQ(Prompts->Messages().size(), 1);
    EXPECT_TRUE(Prompts->Messages()[0].startsWith(QStringLiteral("An error occurs (")));
}

TEST_F(Files, CloseFileAsksAboutUnsavedChanges)
{
    const QString path = Write(QStringLiteral("close.txt"), "c");
    TEnhancedSynEdit *edit = Open(path);
    Type(edit, QStringLiteral("x"));
    // Both closes must ask this exact question, naming the full path.
    const QString question = QStringLiteral("File \"") + path + QStringLiteral("\" is not saved. Want you save them now?");
    // Cancel keeps the document open with its edit.
    Prompts->AnswerQuestion(mrCancel);
    EXPECT_TRUE(Action("actCloseFile").Execute());
    EXPECT_EQ(Docs->Count(), 1);
    // Yes saves the edit, then closes the document.
    Prompts->AnswerQuestion(mrYes);
    EXPECT_TRUE(Action("actCloseFile").Execute());
    EXPECT_EQ(Docs->Count(), 0);
    EXPECT_EQ(Prompts->Questions(), (QStringList{question, question}));
    EXPECT_EQ(Dir.Read(QStringLiteral("close.txt")), QByteArray("xc"));
    // With no document left, the last status panel says so.
    EXPECT_EQ(Window->StatusText(Window->StatusPanelCount() - 1), QStringLiteral("No file open."));
}

// ---------------------------------------------------------------------------------------------
// Save all, close all

class SaveAllFiles : public Files {
protected:
    void SetUp() override
    {
        Files::SetUp();
        A = Open(Write(QStringLiteral("a.txt"), "a"));
        B = Open(Write(QStringLiteral("b.txt"), "b"));
        ReadOnly = Open(Write(QStringLiteral("ro.txt"), "r"));
        // The file is made read-only on disk after the open, and AfterReloadUpdate makes its
        // document take on that state.
        chmod(QFile::encodeName(Dir.File(QStringLiteral("ro.txt"))).constData(), 0444);
        F->AfterReloadUpdate(ReadOnly);
        Docs->NewFile();
        U1 = Docs->ActiveEditor();
        Docs->NewFile();
        U2 = Docs->ActiveEditor();
        Type(A, QStringLiteral("1"));
        Type(U1, QStringLiteral("new"));
        // b.txt changed on disk: saving all writes the document over it, modified or not.
        Dir.Write(QStringLiteral("b.txt"), "changed outside");
        Prompts->Clear();
    }
    // Five documents in tab order: a.txt, b.txt, ro.txt and two untitled ones; only A and U1 hold
    // edits.
    TEnhancedSynEdit *A, *B, *ReadOnly, *U1, *U2;
};

TEST_F(SaveAllFiles, WithoutProjectSavesEveryTitledFileAndAsksOnlyAboutModifiedUntitled)
{
    ASSERT_TRUE(ReadOnly->ReadOnly());
    // One No is queued, for the only question expected.
    Prompts->AnswerQuestion(mrNo);
    EXPECT_TRUE(F->SaveAll(false, true, 3, false));
    EXPECT_EQ(Dir.Read(QStringLiteral("a.txt")), QByteArray("1a"));
    // b.txt holds the document's text again, not the outside change.
    EXPECT_EQ(Dir.Read(QStringLiteral("b.txt")), QByteArray("b"));
    // The read-only file is left untouched.
    EXPECT_EQ(Dir.Read(QStringLiteral("ro.txt")), QByteArray("r"));
    ASSERT_EQ(Prompts->Questions().size(), 1);
    // "Untitled" is eight characters, so mid(8) takes the rest of U1's caption in tab 3; only U1
    // is asked about, not the unmodified U2.
    EXPECT_EQ(Prompts->Questions()[0], QStringLiteral("File \"Untitled") +
                                           DocumentTabs()->tabText(3).mid(8) +
                                           QStringLiteral("\" is not saved. Want you save them now?"));
    EXPECT_TRUE(U1->Modified());
}

TEST_F(SaveAllFiles, WithProjectShowsTheSaveDialogForEveryUntitledDocument)
{
    TRecordingProject project;
    // With a project open the save-all takes another course; the provider is removed again at the
    // end of the test.
    F->SetProjectProvider(&project);
    // Two names are queued, one for each untitled document, the unmodified U2 included.
    Prompts->Answer(Dir.File(QStringLiteral("u1.txt")));
    Prompts->Answer(Dir.File(QStringLiteral("u2.txt")));
    // Update recomputes whether the command is enabled before the test relies on it.
    Action("actSaveAll").Update();
    ASSERT_TRUE(Action("actSaveAll").isEnabled());
    EXPECT_TRUE(Action("actSaveAll").Execute());
    EXPECT_EQ(Dir.Read(QStringLiteral("u1.txt")), QByteArray("new"));
    EXPECT_TRUE(Dir.Exists(QStringLiteral("u2.txt")));
    // Saving all passed 3 to the project's save.
    EXPECT_EQ(project.SaveMode, 3);
    F->SetProjectProvider(nullptr);
}

TEST_F(SaveAllFiles, CancelStopsEverythingAndCloseAllKeepsTheDocuments)
{
    // Questions come in tab order: a.txt is answered Yes and saved, then the first untitled
    // document's Cancel stops everything after it.
    Prompts->AnswerQuestion(mrYes);     // a.txt
    Prompts->AnswerQuestion(mrCancel);  // Untitled
    EXPECT_FALSE(F->CloseAll());
    // Cancel closed nothing, so all five documents remain.
    EXPECT_EQ(Docs->Count(), 5);
    // a.txt was written before the Cancel came, and stays written.
    EXPECT_EQ(Dir.Read(QStringLiteral("a.txt")), QByteArray("1a"));
}

TEST_F(SaveAllFiles, CloseAllRemembersTheTitledFilesAndTheNextStartReopensThem)
{
    Prompts->AnswerQuestion(mrNo); // a.txt
    Prompts->AnswerQuestion(mrNo); // Untitled
    // b.txt is made the active document, so closing the window stores it as the last opened file.
    Docs->Activate(Docs->DocumentOf(B));
    Docs->pcMainChange();
    // Closing the window asks about a.txt and U1, answered No above, then closes every document.
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(Docs->Count(), 0);
    const TIniFile ini(AppPaths().IniFile);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Files"), QStringLiteral("LastOpenedFile"), QString()),
              Dir.File(QStringLiteral("b.txt")));

    // The window is destroyed and made again from the same settings file; the cached document list
    // belonged to the old window and is fetched again.
    Window.reset();
    Prompts->Clear();
    CreateWindow();
    Docs = Documents();
    // Only the titled files come back, ro.txt among them; the untitled documents had no file to
    // reopen.
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("ro.txt")}));
    EXPECT_EQ(FileNameOf(Docs->ActiveEditor()), Dir.File(QStringLiteral("b.txt")));
    EXPECT_TRUE(Prompts->Messages().isEmpty()) << Prompts->Messages().join(QLatin1Char('\n')).toStdString();
    // Write permission on ro.txt is given back once the test no longer needs it read-only.
    chmod(QFile::encodeName(Dir.File(QStringLiteral("ro.txt"))).constData(), 0644);
}

// ---------------------------------------------------------------------------------------------
// Reloading, read-only files, files changed outside

TEST_F(Files, ReloadAsksAndReadsTheFileAgain)
{
    const QString path = Write(QStringLiteral("r.txt"), "one\ntwo\n");
    TEnhancedSynEdit *edit = Open(path);
    Type(edit, QStringLiteral("edit "));
    Prompts->AnswerQuestion(mrNo);
    // Asked first because of true; No keeps the edited text and reports failure.
    EXPECT_FALSE(F->ReloadFile(Docs->DocumentOf(edit), true));
    EXPECT_EQ(Prompts->Questions().last(), QStringLiteral("Reload ") + path + QStringLiteral(" (all undo information will be lost)?"));
    EXPECT_TRUE(edit->Modified());
    Prompts->AnswerQuestion(mrYes);
    EXPECT_TRUE(F->ReloadFile(Docs->DocumentOf(edit), true));
    EXPECT_EQ(edit->Utf8Text(), QByteArray("one\ntwo"));
    EXPECT_FALSE(edit->Modified());
    // A reload drops the undo history, as the question warns.
    EXPECT_FALSE(edit->CanUndo());

    QFile::remove(path);
    // The file is gone, so the reload fails with a message and asks nothing.
    EXPECT_FALSE(F->ReloadFile(Docs->DocumentOf(edit), false));
    EXPECT_EQ(Prompts->Messages().last(), QStringLiteral("File ") + path + QStringLiteral(" not exists."));
    // The document stays open and is marked modified, so its text can still be saved somewhere.
    EXPECT_TRUE(edit->Modified());
    EXPECT_EQ(Docs->Count(), 1);
}

TEST_F(Files, SwapReadOnlyAttributeFollowsTheFile)
{
    const QString path = Write(QStringLiteral("s.txt"), "s");
    TEnhancedSynEdit *edit = Open(path);
    EXPECT_TRUE(Action("actSwapReadOnlyAttribute").Execute());
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_TRUE(Docs->DocumentOf(edit)->FileReadOnly());
    // The attribute changes the file on disk, and the document and editor follow it.
    EXPECT_FALSE(QFile::permissions(path) & QFileDevice::WriteOwner);
    Action("actSaveFile").Update();
    EXPECT_FALSE(Action("actSaveFile").isEnabled());
    // The tab images form three equal groups, and a read-only document's image lies in the third;
    // with fewer than three images the group size would be 0 and the check is skipped.
    const int group = Window->TabImages().Count() / 3;
    if (group > 0) {
        EXPECT_EQ(Docs->TabImageIndex(Docs->DocumentOf(edit)) / group, 2);
    }
    EXPECT_TRUE(Action("actSwapReadOnlyAttribute").Execute());
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_FALSE(Docs->DocumentOf(edit)->FileReadOnly());
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::WriteOwner);
    EXPECT_TRUE(Prompts->Messages().isEmpty());

    // An untitled document has no file: the command is off, and run anyway it only says so.
    Docs->NewFile();
    Action("actSwapReadOnlyAttribute").Update();
    EXPECT_FALSE(Action("actSwapReadOnlyAttribute").isEnabled());
    // A disabled command does not run, so Execute reports false and nothing is said.
    EXPECT_FALSE(Action("actSwapReadOnlyAttribute").Execute());
    EXPECT_TRUE(Prompts->Messages().isEmpty());
    // Called directly, the handler only tells the user the document has no file, and leaves the
    // file of the earlier document alone.
    F->actSwapReadOnlyAttributeExecute();
    EXPECT_EQ(Prompts->Messages(), QStringList{QStringLiteral("File is not saved.")});
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::WriteOwner);
}

class ChangedOutside : public Files {
protected:
    void SetUp() override
    {
        Files::SetUp();
        P1 = Write(QStringLiteral("one.txt"), "one");
        P2 = Write(QStringLiteral("two.txt"), "two");
        E1 = Open(P1);
        E2 = Open(P2);
        Prompts->Clear();
        // Every check test starts with the file check idle.
        ASSERT_EQ(Window->FileCheckState(), TFileCheckState::Ready);
    }
    QString Changed(const QString &path) const
    {
        // Built here with the message's exact wording, so the tests compare whole questions.
        return QStringLiteral("File ") + path + QStringLiteral(" was changed. Reaload (all undo/redo informations will be lost)?");
    }
    QString P1, P2;
    TEnhancedSynEdit *E1, *E2;
};

TEST_F(ChangedOutside, NoIsAskedAgainAtTheNextActivationAndYesReloads)
{
    Dir.Write(QStringLiteral("one.txt"), "one, changed");
    // A newer modification time makes the change visible even within the same second.
    touchLater(P1, 5);
    Prompts->AnswerQuestion(mrNo);
    // Each call stands for the application getting the focus back, which runs the check of open
    // files.
    F->ApplicationActivated();
    EXPECT_EQ(Prompts->Questions(), QStringList{Changed(P1)});
    EXPECT_EQ(E1->Utf8Text(), QByteArray("one"));
    Prompts->AnswerQuestion(mrYes);
    // After No the file is still seen as changed, so the next activation asks again; Yes then
    // reloads.
    F->ApplicationActivated();
    EXPECT_EQ(Prompts->Questions(), (QStringList{Changed(P1), Changed(P1)}));
    EXPECT_EQ(E1->Utf8Text(), QByteArray("one, changed"));
    EXPECT_FALSE(E1->Modified());
    // Once reloaded, the document matches its file and a further activation asks nothing.
    F->ApplicationActivated();
    EXPECT_EQ(Prompts->Questions().size(), 2);
    EXPECT_EQ(Window->FileCheckState(), TFileCheckState::Ready);
}

TEST_F(ChangedOutside, DeletedFileClosesOnYesAndBecomesModifiedOnNo)
{
    QFile::remove(P1);
    QFile::remove(P2);
    Prompts->AnswerQuestion(mrYes);
    // One.txt comes first in tab order and gets Yes, which closes it; two.txt gets No and stays.
    Prompts->AnswerQuestion(mrNo);
    F->ApplicationActivated();
    EXPECT_EQ(Prompts->Questions(), (QStringList{QStringLiteral("File ") + P1 + QStringLiteral(" was deleted. Close edit window?"),
                                                 QStringLiteral("File ") + P2 + QStringLiteral(" was deleted. Close edit window?")}));
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("two.txt")});
    EXPECT_TRUE(E2->Modified());
    // The kept document is modified, and its recorded file size is 0 since no file remains.
    EXPECT_EQ(Docs->DocumentOf(E2)->FileState().Size, 0);
}

// A prompter that runs something while a question is open, as further activation events would.
class TInterruptingPrompter : public TScriptedPrompter {
public:
    // Runs once, during the next question only, then is cleared.
    std::function<void()> DuringQuestion;
    int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override
    {
        if (DuringQuestion) {
            // Moved out and cleared before running, so a question asked inside the nested run does
            // not run it again.
            auto run = std::move(DuringQuestion);
            DuringQuestion = nullptr;
            run();
        }
        return TScriptedPrompter::MessageDlg(text, type, buttons);
    }
};

TEST_F(ChangedOutside, TwoActivationsDuringAQuestionGiveOneMorePass)
{
    Dir.Write(QStringLiteral("one.txt"), "one, changed");
    Dir.Write(QStringLiteral("two.txt"), "two, changed");
    touchLater(P1, 5);
    touchLater(P2, 5);
    auto owned = std::make_unique<TInterruptingPrompter>();
    TInterruptingPrompter *prompter = owned.get();
    auto previous = InstallPrompter(std::move(owned));
    int nested = 0;
    // Both activations arrive while the first question is still open; the state at that moment is
    // recorded.
    prompter->DuringQuestion = [&] {
        F->ApplicationActivated();
        F->ApplicationActivated();
        nested = int(Window->FileCheckState());
    };
    // Four No answers: two for the first pass over both files and two for the one pass the nested
    // activations add.
    for (int i = 0; i < 4; ++i) prompter->AnswerQuestion(mrNo);
    F->ApplicationActivated();
    // While a question is open the check is in progress, so the nested activations cannot start a
    // check of their own.
    EXPECT_EQ(nested, int(TFileCheckState::CheckingFiles));
    // Two activations during the question give a single extra pass over both files, not two.
    EXPECT_EQ(prompter->Questions(), (QStringList{Changed(P1), Changed(P2), Changed(P1), Changed(P2)}));
    EXPECT_EQ(prompter->PendingAnswers(), 0);
    EXPECT_EQ(Window->FileCheckState(), TFileCheckState::Ready);
    // The pending recheck was used up by that pass.
    EXPECT_FALSE(Window->RecheckRequested());
    // The fixture's prompter is put back before the test ends.
    InstallPrompter(std::move(previous));
}

TEST_F(ChangedOutside, NoCheckWhileACommandRunsButOnceItIsDone)
{
    Dir.Write(QStringLiteral("one.txt"), "one, changed");
    touchLater(P1, 5);
    // While a command runs, an activation neither checks nor changes the state.
    Window->SetFileCheckState(TFileCheckState::CommandRunning);
    F->ApplicationActivated();
    EXPECT_TRUE(Prompts->Questions().isEmpty());
    EXPECT_EQ(Window->FileCheckState(), TFileCheckState::CommandRunning);
    // Back to ready, the next activation checks and asks.
    Window->SetFileCheckState(TFileCheckState::Ready);
    Prompts->AnswerQuestion(mrNo);
    F->ApplicationActivated();
    EXPECT_EQ(Prompts->Questions(), QStringList{Changed(P1)});
    EXPECT_EQ(Window->FileCheckState(), TFileCheckState::Ready);
}

// ---------------------------------------------------------------------------------------------
// Line breaks, file name, properties, dialog filters

TEST_F(Files, LineBreakActionsConvertTheDocumentAndItsFinalBreak)
{
    const QString path = Write(QStringLiteral("lb.txt"), "a\nb\n");
    TEnhancedSynEdit *edit = Open(path);
    // UpdateAll refreshes the checked state of the line-break commands from the active document.
    Window->Actions().UpdateAll();
    EXPECT_TRUE(Action("actUNIXLineBreak").isChecked());
    // Converting the breaks changes the document, so it becomes modified.
    EXPECT_TRUE(Action("actWindowsLineBreak").Execute());
    EXPECT_TRUE(edit->Modified());
    Window->Actions().UpdateAll();
    EXPECT_TRUE(Action("actWindowsLineBreak").isChecked());
    EXPECT_FALSE(Action("actUNIXLineBreak").isChecked());
    ASSERT_TRUE(F->SaveFile(false, edit));
    // The final break is converted too.
    EXPECT_EQ(Dir.Read(QStringLiteral("lb.txt")), QByteArray("a\r\nb\r\n"));
    EXPECT_TRUE(Action("actMacLineBreak").Execute());
    ASSERT_TRUE(F->SaveFile(false, edit));
    // Mac breaks are a single CR each, final one included.
    EXPECT_EQ(Dir.Read(QStringLiteral("lb.txt")), QByteArray("a\rb\r"));
}

TEST_F(Files, CopyActualFileNameAndProperties)
{
    const QString path = Write(QStringLiteral("props.txt"), "12345");
    Open(path);
    EXPECT_TRUE(Action("actCopyActualFileName").Execute());
    // The clipboard gets the full path, not only the file name.
    EXPECT_EQ(QApplication::clipboard()->text(), path);
    // The properties window reads the file when it is made; Value returns the text shown next to a
    // label.
    TfrmFileProperties props(path);
    EXPECT_EQ(props.Value(QStringLiteral("Name:")), QStringLiteral("props.txt"));
    EXPECT_EQ(props.Value(QStringLiteral("Folder:")), QFileInfo(path).absolutePath());
    // The size starts with "5 " because the file holds 5 bytes and a unit follows.
    EXPECT_TRUE(props.Value(QStringLiteral("Size:")).startsWith(QStringLiteral("5 ")));
    EXPECT_TRUE(props.Value(QStringLiteral("Permissions:")).startsWith(QStringLiteral("rw")));
    // Making the window for a file that does not exist throws.
    EXPECT_THROW(TfrmFileProperties gone(Dir.File(QStringLiteral("gone.txt"))), ETavlenError);

    // The desktop's window first; a file that cannot be examined gives the message.
    TMissingPropertiesWindow desktop;
    F->SetFilePropertiesViewer(&desktop);
    // The file is removed so the program's own window cannot examine it after the desktop's window
    // fails.
    QFile::remove(path);
    EXPECT_TRUE(Action("actShowFileProperties").Execute());
    // The desktop's window is tried first, with the full path.
    EXPECT_EQ(desktop.Asked, QStringList{path});
    EXPECT_EQ(Prompts->Messages(), QStringList{QStringLiteral("Cannot open File properties dialog.")});
    F->SetFilePropertiesViewer(nullptr);
}

TEST_F(Files, DialogFiltersAndDefaultExtension)
{
    // The file commands alone, without the highlighter registry's entries.
    F->SetHighlighterProvider(nullptr);
    EXPECT_EQ(F->DialogFilter(), QStringLiteral("All files (*.*)|*.*"));
    // The result counts entries from 1; with the single entry every extension gives 1.
    EXPECT_EQ(F->GetDefaultFilter(QStringLiteral("pas")), 1);
    TFixedHighlighters highlighters;
    highlighters.Entries = {
        {QStringLiteral("Pascal (*.pas;*.dpr)|*.pas;*.dpr"), {QStringLiteral("*.pas"), QStringLiteral("*.dpr")}},
        {QStringLiteral("C (*.c;*.h)|*.c;*.h"), {QStringLiteral("*.c"), QStringLiteral("*.h")}}};
    F->SetHighlighterProvider(&highlighters);
    // Entries are joined with "|" in the provider's order and "All files" always comes last.
    EXPECT_EQ(F->DialogFilter(), QStringLiteral("Pascal (*.pas;*.dpr)|*.pas;*.dpr|C (*.c;*.h)|*.c;*.h|All files (*.*)|*.*"));
    const struct {
        const char *ext;
        int entry;
    } cases[] = {{"dpr", 1}, {".DPR", 1}, {"h", 2}, {"*.c", 2}, {"cpp", 3}, {"", 3}, {"*.*", 3}};
    for (const auto &c : cases) EXPECT_EQ(F->GetDefaultFilter(QLatin1String(c.ext)), c.entry) << c.ext;

    // A name without extension takes the chosen highlighter's first one; "All files" adds none.
    for (const auto &[entry, name, expected] :
         {std::tuple{2, "x", "x.c"}, std::tuple{3, "y", "y"}, std::tuple{2, "z.txt", "z.txt"}}) {
        Docs->NewFile();
        TEnhancedSynEdit *edit = Docs->ActiveEditor();
        // The scripted dialog keeps the filter entry the program chose: pick it through the
        // document's highlighter.
        highlighters.Index = entry - 1;
        Prompts->Answer(Dir.File(QLatin1String(name)));
        ASSERT_TRUE(F->SaveFileAs(edit));
        EXPECT_EQ(FileNameOf(edit), Dir.File(QLatin1String(expected)));
    }
    // The highlighter commands' own provider is set back for the rest of the run.
    F->SetHighlighterProvider(HighlighterCommands());
}

TEST_F(Files, OpenDialogOpensEveryChosenFile)
{
    const QString a = Write(QStringLiteral("d1.txt"), "1");
    const QString b = Write(QStringLiteral("d2.txt"), "2");
    // A list answer stands for several files chosen in one open dialog; they open in that order.
    Prompts->Answer(QStringList{a, b});
    EXPECT_TRUE(Action("actOpenFile").Execute());
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("d1.txt"), QStringLiteral("d2.txt")}));
}

// ---------------------------------------------------------------------------------------------
// Encoding commands

TEST_F(Files, EncodingModeChangesOnlyWithoutOpenDocuments)
{
    // Both modes start at 0 and the menu checks are refreshed, so the test does not depend on
    // earlier tests.
    Window->SetEncodingMode(0);
    Window->SetPendingEncodingMode(0);
    EncodingCommands()->UpdateModeChecks();
    Docs->NewFile();
    // With a document open the mode does not change: the user is told, and 5 is only kept as the
    // pending mode.
    EXPECT_TRUE(Action("actSourceFilesInUTF8").Execute());
    EXPECT_EQ(Prompts->Messages(), QStringList{QStringLiteral(
                                       "This change will be active after restarting application or closing all files "
                                       "and choosing this item again.")});
    EXPECT_EQ(Window->EncodingMode(), 0);
    EXPECT_EQ(Window->PendingEncodingMode(), 5);
    // The menu still checks the mode in force, not the pending one.
    EXPECT_TRUE(Action("actSourceFilesLeaveAlone").isChecked());
    EXPECT_FALSE(Action("actSourceFilesInUTF8").isChecked());
    EXPECT_TRUE(Prompts->Questions().isEmpty());

    // With no documents open the same command switches the mode at once.
    Docs->Close(Docs->Document(0));
    EXPECT_TRUE(Action("actSourceFilesInUTF8").Execute());
    EXPECT_EQ(Window->EncodingMode(), 5);
    EXPECT_TRUE(Action("actSourceFilesInUTF8").isChecked());
    EXPECT_FALSE(Action("actSourceFilesLeaveAlone").isChecked());
    // Mode 0 is set again so the later tests start from it.
    Window->SetEncodingMode(0);
    Window->SetPendingEncodingMode(0);
}

TEST_F(Files, ConvertCommandsOnTheSelectionOrTheWholeText)
{
    Docs->NewFile();
    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    Type(edit, QStringLiteral("Příliš žluťoučký kůň ŽŮ ¾"));
    // Marked unmodified so the conversion's own change stands out.
    edit->SetModified(false);
    // Whole text, mode 0: one question; a column block is switched off first.
    ASSERT_TRUE(Action("actColumnBlock").Execute());
    ASSERT_TRUE(Action("actColumnBlock").isChecked());
    // Yes answers the single question about converting the whole text.
    Prompts->AnswerQuestion(mrYes);
    EXPECT_TRUE(Action("actCP1250ToNothing").Execute());
    EXPECT_FALSE(Action("actColumnBlock").isChecked());
    // Mode 0 strips the accents; "¾" has no plainer form and stays.
    EXPECT_EQ(edit->Text(), QStringLiteral("Prilis zlutoucky kun ZU ¾\r\n"));
    EXPECT_EQ(Prompts->Questions(), QStringList{QStringLiteral("Convert whole text?")});
    // One undo brings back the whole converted text.
    edit->Undo();
    EXPECT_EQ(edit->Text(), QStringLiteral("Příliš žluťoučký kůň ŽŮ ¾\r\n"));
    // Another mode: the warning first; No stops.
    Window->SetEncodingMode(5);
    Prompts->AnswerQuestion(mrNo);
    EXPECT_TRUE(Action("actCP1250ToLat").Execute());
    EXPECT_EQ(edit->Text(), QStringLiteral("Příliš žluťoučký kůň ŽŮ ¾\r\n"));
    EXPECT_TRUE(Prompts->Questions().last().startsWith(QStringLiteral("The file code page differs from Default.")));
    Window->SetEncodingMode(0);
    // A selection is converted without asking; CP1250 -> Latin2 -> CP1250 gives the text back.
    edit->SetBlockBegin({1, 1});
    edit->SetBlockEnd({7, 1});
    const int questions = int(Prompts->Questions().size());
    EXPECT_TRUE(Action("actCP1250ToLat").Execute());
    EXPECT_EQ(int(Prompts->Questions().size()), questions);
    // The selected characters changed to Latin2 bytes.
    EXPECT_NE(edit->Text(), QStringLiteral("Příliš žluťoučký kůň ŽŮ ¾\r\n"));
    // The same block is set again, so the reverse conversion acts on the same characters.
    edit->SetBlockBegin({1, 1});
    edit->SetBlockEnd({7, 1});
    EXPECT_TRUE(Action("actLatToCP1250").Execute());
    // The round trip through Latin2 gives the original text back.
    EXPECT_EQ(edit->Text(), QStringLiteral("Příliš žluťoučký kůň ŽŮ ¾\r\n"));
}

TEST_F(Files, EveryFileAndEncodingCommandIsOnAMenu)
{
    QStringList onMenus;
    // Walks submenus recursively and collects the object names of all actions; entries without a
    // name, such as separators, are skipped.
    std::function<void(QMenu *)> collect = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (a->menu()) collect(a->menu());
            else if (!a->objectName().isEmpty()) onMenus << a->objectName();
        }
    };
    // Only the File and Special menus are searched.
    collect(Window->Menu(TMainMenu::File));
    collect(Window->Menu(TMainMenu::Special));
    QStringList names = {QStringLiteral("actOpenFile"), QStringLiteral("actSaveFile"), QStringLiteral("actSaveAs"),
                         QStringLiteral("actSaveAll"), QStringLiteral("actCloseFile"), QStringLiteral("actCloseAll"),
                         QStringLiteral("actReloadFile"), QStringLiteral("actSwapReadOnlyAttribute"),
                         QStringLiteral("actCopyActualFileName"), QStringLiteral("actShowFileProperties"),
                         QStringLiteral("actWindowsLineBreak"), QStringLiteral("actUNIXLineBreak"),
                         QStringLiteral("actMacLineBreak")};
    // Every command from the conversion and encoding-mode tables must appear too.
    for (const TConvertCommand &c : ConvertCommands) names << QLatin1String(c.ActionName);
    for (const TEncodingModeCommand &c : EncodingModeCommands) names << QLatin1String(c.ActionName);
    for (const QString &name : names) EXPECT_TRUE(onMenus.contains(name)) << name.toStdString();
    // The three main file commands also carry these shortcuts.
    EXPECT_EQ(Action("actOpenFile").shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(Action("actSaveFile").shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(Action("actCloseFile").shortcut(), QKeySequence(QStringLiteral("Ctrl+F4")));
}

// ---------------------------------------------------------------------------------------------
// Start-up documents

class StartupFiles : public MainWindowFixture {
protected:
    QStringList InitialSettings() const override
    {
        // Three last files, the middle one missing on disk.
        return MainWindowFixture::InitialSettings() +
               QStringList{QStringLiteral("LastOpened/Count=3"), QStringLiteral("LastOpened/File0=") + Dir.File(QStringLiteral("a.txt")),
                           QStringLiteral("LastOpened/File1=") + Dir.File(QStringLiteral("gone.txt")),
                           QStringLiteral("LastOpened/File2=") + Dir.File(QStringLiteral("b.txt"))};
    }
    // Command-line arguments: b.txt is also among the last files, c.txt is new.
    QStringList Params() const override
    {
        return {Dir.File(QStringLiteral("b.txt")),
                Dir.File(QStringLiteral("c.txt"))};
    }
    void SetUp() override
    {
        // The files are written before the base SetUp makes the window, which opens them at start;
        // each holds its own name, so the text shows which file it is.
        for (const char *name : {"a.txt", "b.txt", "c.txt"}) Dir.Write(QLatin1String(name), QByteArray(name));
        MainWindowFixture::SetUp();
    }
};

TEST_F(StartupFiles, LastFilesThenArgumentsOpenForReal)
{
    QStringList captions;
    for (int i = 0; i < DocumentTabs()->count(); ++i) captions << DocumentTabs()->tabText(i);
    // The unreadable last file lost its tab with the error; b.txt, already open, is only activated.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}));
    ASSERT_EQ(Prompts->Messages().size(), 1);
    EXPECT_TRUE(Prompts->Messages()[0].startsWith(QStringLiteral("An error occurs (")));
    // The last argument, c.txt, ends up active, and opening left it unmodified.
    EXPECT_EQ(Documents()->ActiveEditor()->Utf8Text(), QByteArray("c.txt"));
    EXPECT_FALSE(Documents()->ActiveEditor()->Modified());
}

// The last active document is found by its exact name, not by one differing only in case.
class StartupCaseFiles : public MainWindowFixture {
protected:
    QStringList InitialSettings() const override
    {
        // The last active file is the lower-case name, with an upper-case twin listed before it.
        return MainWindowFixture::InitialSettings() +
               QStringList{QStringLiteral("LastOpened/Count=3"),
                           QStringLiteral("LastOpened/File0=") + Dir.File(QStringLiteral("Notes.txt")),
                           QStringLiteral("LastOpened/File1=") + Dir.File(QStringLiteral("notes.txt")),
                           QStringLiteral("LastOpened/File2=") + Dir.File(QStringLiteral("x.txt")),
                           QStringLiteral("Files/LastOpenedFile=") + Dir.File(QStringLiteral("notes.txt"))};
    }
    void SetUp() override
    {
        // Each file holds its own name, so the active editor's text shows which one was picked.
        for (const char *name : {"Notes.txt", "notes.txt", "x.txt"}) Dir.Write(QLatin1String(name), QByteArray(name));
        MainWindowFixture::SetUp();
    }
};

TEST_F(StartupCaseFiles, LastActiveFileIsMatchedExactly)
{
    ASSERT_EQ(Documents()->Count(), 3);
    // The active text is "notes.txt", so the exact name won over Notes.txt, listed first.
    EXPECT_EQ(Documents()->ActiveEditor()->Utf8Text(), QByteArray("notes.txt"));
}

TEST(SameFileTest, ExactCleanedPathOrTheSameInode)
{
    // The temporary folder and its files are removed when temp goes out of scope.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.path() + QLatin1Char('/');
    auto file = [&](const char *name) { return folder + QLatin1String(name); };
    // Both names are created, empty, as two separate files.
    for (const char *name : {"Notes.txt", "notes.txt"}) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString upper = file("Notes.txt");
    ASSERT_TRUE(QFile::link(upper, file("sym.txt")));
    ASSERT_EQ(::link(QFile::encodeName(upper).constData(), QFile::encodeName(file("hard.txt")).constData()), 0);
    const struct {
        QString other;
        bool same;
    } cases[] = {
        {upper, true},
        {folder + QStringLiteral("./x/../Notes.txt"), true},
        {file("sym.txt"), true},
        {file("hard.txt"), true},
        {file("notes.txt"), false},
        {file("NOTES.TXT"), false}, // does not exist
        {QString(), false},
    };
    for (const auto &c : cases) EXPECT_EQ(SameFile(upper, c.other), c.same) << c.other.toStdString();
    // Names of files that do not exist are the same only when spelled the same.
    EXPECT_TRUE(SameFile(file("gone.txt"), file("gone.txt")));
    EXPECT_FALSE(SameFile(file("gone.txt"), file("Gone.txt")));
}
