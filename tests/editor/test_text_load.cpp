// Files load into the edit control piece by piece: the text and the file's properties are those of
// decoding the file whole, in every encoding mode; lines too long to show are broken for display.
#include "core/uErrors.h"
#include "editor/uEnhancedSynEdit.h"
#include "editor/uTextLoad.h"
#include "encoding/uUnicode.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// Over two pieces of the loader, with characters of every length and bytes of the code pages.
QByteArray mixedFile(const QByteArray &line, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i) bytes += line;
    return bytes;
}

} // namespace

TEST(TextLoad, EveryModeLoadsWhatWholeDecodingGives)
{
    QTemporaryDir dir;
    const QByteArray utf8Line("k\xC5\xAF\xC5\x88 \xE2\x82\xAC \xF0\x9F\x98\x80 text\r\n");   // kůň € 😀
    const QByteArray cpLine("\x8A\x9E\xE8\xF8 \x80 text\n");                                // code page letters
    QByteArray utf16;
    for (int i = 0; i < 60000; ++i) utf16.append("\x61\x00\x3D\xD8\x00\xDE\x0A\x00", 8); // a😀\n
    struct Case {
        int Mode;
        QByteArray Bytes;
    };
    const QList<Case> cases = {
        {emUTF8, mixedFile(utf8Line, 70000)},
        {emUTF8, QByteArray(Utf8Bom) + mixedFile(utf8Line, 70000) + "\xC5"},
        {emNone, mixedFile(cpLine, 100000)},
        {emLatin2, mixedFile(cpLine, 100000)},
        {emKamenicky, mixedFile(cpLine, 100000)},
        {emISO8859_2, mixedFile(cpLine, 100000)},
        {emUnicode, QByteArray(Utf16LeBom, 2) + utf16 + QByteArray("x", 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Mode);
        const QString path = writeFile(dir, QStringLiteral("file%1").arg(c.Mode), c.Bytes);
        TEnhancedSynEdit edit;
        const TLoadedFile loaded = edit.LoadFromFile(path, c.Mode, false);
        const TFileText whole = DecodeFileText(c.Bytes, c.Mode);
        EXPECT_EQ(loaded.Mode, c.Mode);
        EXPECT_FALSE(loaded.BrokeLines);
        EXPECT_TRUE(edit.Utf8Text() == whole.Text);
        EXPECT_EQ(loaded.Format.LineBreakStyle, whole.LineBreakStyle);
        EXPECT_EQ(loaded.Format.FinalLineBreak, whole.FinalLineBreak);
        EXPECT_EQ(loaded.Format.HadBom, whole.HadBom);
        EXPECT_EQ(loaded.Format.HasInvalidBytes, whole.HasInvalidBytes);
        EXPECT_EQ(loaded.Format.Tail, whole.Tail);
        // A fresh document: nothing to undo, caret at the start.
        EXPECT_FALSE(edit.SendScintilla(QsciScintillaBase::SCI_CANUNDO));
        EXPECT_EQ(edit.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 0);
    }
}

TEST(TextLoad, Utf8ModeTakesWhatIsNotUtf8AsWindows1250)
{
    QTemporaryDir dir;
    // Valid UTF-8 for more than a piece, then one byte of Windows-1250.
    QByteArray bytes = mixedFile("\xC5\xBE valid line\n", 100000) + "\x9E end";
    const QString path = writeFile(dir, QStringLiteral("cp1250.txt"), bytes);
    TEnhancedSynEdit edit;
    edit.SetReadOnly(true);
    const TLoadedFile loaded = edit.LoadFromFile(path, emUTF8, true);
    int usedMode = -1;
    const TFileText whole = DecodeFileTextOrCp1250(bytes, emUTF8, &usedMode);
    EXPECT_EQ(loaded.Mode, emNone);
    EXPECT_EQ(usedMode, emNone);
    EXPECT_TRUE(edit.Utf8Text() == whole.Text);
    EXPECT_TRUE(edit.ReadOnly());
    // A missing file leaves the text as it was and says why.
    EXPECT_THROW(edit.LoadFromFile(dir.filePath(QStringLiteral("missing")), emUTF8, true), ETavlenError);
    EXPECT_TRUE(edit.Utf8Text() == whole.Text);
    EXPECT_TRUE(edit.ReadOnly());
}

TEST(TextLoad, LinesTooLongToShowAreBrokenForDisplayOnly)
{
    QTemporaryDir dir;
    const qsizetype limit = 1000;
    QByteArray longLine;
    while (longLine.size() < 3500) longLine += "ab\xC5\xBE\xE2\x82\xAC\xF0\x9F\x98\x80"; // cuts fall inside characters
    const QByteArray exact(limit, 'e');
    const QByteArray bytes = "short\n" + longLine + "\r\n" + exact + "\n" + longLine;
    const QString path = writeFile(dir, QStringLiteral("long.txt"), bytes);
    TEnhancedSynEdit edit;
    const TLoadedFile loaded = edit.LoadFromFile(path, emUTF8, true, limit);
    EXPECT_TRUE(loaded.BrokeLines);
    const QList<QByteArray> lines = edit.Utf8Text().split('\n');
    QByteArray joined;
    for (const QByteArray &line : lines) {
        EXPECT_LE(line.size(), limit + 1); // a CR may end a line
        EXPECT_LT(FirstInvalidUtf8(line), 0) << "a character was cut";
        joined += line;
    }
    EXPECT_EQ(joined, QByteArray("short") + longLine + "\r" + exact + longLine);
    EXPECT_EQ(lines.size(), 1 + 4 + 1 + 4);
    // Lines up to the limit stay as they are.
    TEnhancedSynEdit plain;
    const QString shortPath = writeFile(dir, QStringLiteral("short.txt"), "short\n" + exact + "\n");
    EXPECT_FALSE(plain.LoadFromFile(shortPath, emUTF8, true, limit).BrokeLines);
    EXPECT_EQ(plain.Utf8Text(), "short\n" + exact);
}
