// UTF-8 and UTF-16 text and the whole-file routines.
#include "encoding/uUnicode.h"
#include "core/uSafeFile.h"
#include "core/uErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
struct Files {
    QTemporaryDir dir;
    QString path(const QString &name = QStringLiteral("t.txt")) const { return dir.filePath(name); }
    void write(const QByteArray &bytes, const QString &name = QStringLiteral("t.txt")) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray read(const QString &name = QStringLiteral("t.txt")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// Text from a UTF-16 literal, code unit for code unit (lone surrogates included).
QString S(const char16_t *s) { return QStringView(s).toString(); }
QString S(const char16_t *s, qsizetype n) { return QStringView(s, n).toString(); }

QByteArray utf16le(const QString &s)
{
    QByteArray out;
    for (const QChar c : s) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}
} // namespace

// Any bytes read as UTF-8 and written again come back unchanged; invalid bytes show as U+DC80..DCFF.
TEST(Utf8Escaped, AnyBytesSurviveTheTripThroughText)
{
    struct Case { QByteArray bytes; QString text; bool invalid; };
    const Case cases[] = {
        {QByteArray("plain"), QStringLiteral("plain"), false},
        {QByteArray("\xC5\xA1\xC3\xA1", 4), QStringLiteral("šá"), false},
        {QByteArray("a\0b", 3), S(u"a\u0000b", 3), false},
        {QByteArray("\xF0\x9F\x98\x80"), QStringLiteral("😀"), false},
        {QByteArray("x\x80y"), S(u"x\xDC80y"), true},
        {QByteArray("cut \xC5"), S(u"cut \xDCC5"), true},
        {QByteArray("\xE2\x82"), S(u"\xDCE2\xDC82"), true},
        {QByteArray("\xC0\xAF"), S(u"\xDCC0\xDCAF"), true},             // overlong
        {QByteArray("\xED\xA0\x80"), S(u"\xDCED\xDCA0\xDC80"), true},    // encoded surrogate
        {QByteArray("\xF4\x90\x80\x80"), S(u"\xDCF4\xDC90\xDC80\xDC80"), true}, // above U+10FFFF
        {QByteArray("\xFF\xFE"), S(u"\xDCFF\xDCFE"), true},
    };
    for (const Case &c : cases) {
        bool invalid = !c.invalid;
        const QString text = Utf8ToStringEscaped(c.bytes, &invalid);
        EXPECT_EQ(text, c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(invalid, c.invalid) << c.bytes.toHex().constData();
        EXPECT_EQ(StringToUtf8Escaped(text), c.bytes) << c.bytes.toHex().constData();
        EXPECT_EQ(FirstInvalidUtf8(c.bytes) >= 0, c.invalid);
    }
    // every byte value on its own and inside long ASCII runs (the fast path)
    QByteArray all(40, 'a');
    for (int b = 0; b < 256; ++b) all += char(b);
    all += QByteArray(17, 'z');
    EXPECT_EQ(StringToUtf8Escaped(Utf8ToStringEscaped(all)), all);
    // a lone surrogate that is not an escaped byte is written in its three-byte form
    EXPECT_EQ(StringToUtf8Escaped(S(u"\xD800")), QByteArray("\xED\xA0\x80"));
}

// The examples of the file routines: marks, the dropped CR LF, block sizes, empty texts.
TEST(UnicodeFiles, WriteAndReadBack)
{
    Files fx;
    ASSERT_TRUE(StringToUTF8File(QStringLiteral("a\r\nb\r\n"), fx.path(), true, false));
    EXPECT_EQ(fx.read(), QByteArray("\xEF\xBB\xBF" "a\r\nb"));
    EXPECT_EQ(UTF8FileToString(fx.path(), true), QStringLiteral("a\r\nb"));

    StringToUTF8File(QStringLiteral("š"), fx.path(), false, false);
    EXPECT_EQ(fx.read(), QByteArray("\xC5\xA1"));
    StringToUnicodeFile(QStringLiteral("š"), fx.path(), false);
    EXPECT_EQ(fx.read(), QByteArray("\xFF\xFE\x61\x01"));
    EXPECT_EQ(UnicodeFileToString(fx.path()), QStringLiteral("š"));

    StringToUnicodeFile(QString(), fx.path(), false);
    EXPECT_EQ(fx.read(), QByteArray("\xFF\xFE"));
    EXPECT_EQ(UnicodeFileToString(fx.path()), QString());
    StringToUTF8File(QString(), fx.path(), true, false);
    EXPECT_EQ(fx.read(), QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(UTF8FileToString(fx.path(), true), QString());

    // 25000 characters go out in three blocks and come back whole; a surrogate pair is placed
    // where the first read block ends
    QString big;
    for (int i = 0; i < 25000; ++i) big += QChar(u'a' + i % 26);
    big[4999] = QChar(0xD83D);
    big[5000] = QChar(0xDE00);
    StringToUnicodeFile(big, fx.path(), false);
    EXPECT_EQ(QFileInfo(fx.path()).size(), 50002);
    EXPECT_EQ(UnicodeFileToString(fx.path()), big);

    // without the mark
    StringToUnicodeFile(QStringLiteral("ab"), fx.path(), false, false);
    EXPECT_EQ(fx.read(), QByteArray("a\0b\0", 4));
}

// Only a final CR LF is dropped, and only when asked.
TEST(UnicodeFiles, FinalLineBreak)
{
    struct Case { QString text; bool keep; QByteArray written; };
    const Case cases[] = {
        {QStringLiteral("a\r\n"), false, "a"},
        {QStringLiteral("a\r\n"), true, "a\r\n"},
        {QStringLiteral("a\r\n\r\n"), false, "a\r\n"},
        {QStringLiteral("x\ry"), false, "x\ry"},
        {QStringLiteral("a\n"), false, "a\n"},
        {QStringLiteral("\r"), false, "\r"},
    };
    Files fx;
    for (const Case &c : cases) {
        StringToUTF8File(c.text, fx.path(), false, c.keep);
        EXPECT_EQ(fx.read(), c.written) << c.text.toStdString();
        StringToUnicodeFile(c.text, fx.path(), c.keep, false);
        EXPECT_EQ(fx.read(), utf16le(QString::fromLatin1(c.written))) << c.text.toStdString();
    }
}

TEST(UnicodeFiles, ReadingKeepsEverything)
{
    Files fx;
    struct Case { QByteArray bytes; QString utf16Text; };
    // UTF-16: no mark, U+0000, pairs, lone surrogates, an odd last byte
    const Case utf16[] = {
        {QByteArray("a\0b\0", 4), QStringLiteral("ab")},
        {QByteArray("\xFF\xFE" "a\0\0\0b\0", 8), S(u"a\u0000b", 3)},
        {QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6), QStringLiteral("😀")},
        {QByteArray("\xFF\xFE\x00\xD8x\0", 6), S(u"\xD800x")},
        {QByteArray("\xFF\xFE" "a\0b", 5), QStringLiteral("a")},
        {QByteArray("\xFF"), QString()},
    };
    for (const Case &c : utf16) {
        fx.write(c.bytes);
        EXPECT_EQ(UnicodeFileToString(fx.path()), c.utf16Text) << c.bytes.toHex().constData();
    }
    // UTF-8: the mark is skipped only when it is there, four-byte sequences and bad bytes stay
    const Case utf8[] = {
        {QByteArray("abc"), QStringLiteral("abc")},
        {QByteArray("\xEF\xBB\xBFz"), QStringLiteral("z")},
        {QByteArray("\xF0\x9F\x98\x80!"), QStringLiteral("😀!")},
        {QByteArray("a\0b", 3), S(u"a\u0000b", 3)},
        {QByteArray("\x9A" "x"), S(u"\xDC9Ax")},
    };
    for (const Case &c : utf8) {
        fx.write(c.bytes);
        const QString text = UTF8FileToString(fx.path(), true);
        EXPECT_EQ(text, c.utf16Text) << c.bytes.toHex().constData();
        StringToUTF8File(text, fx.path(QStringLiteral("back.txt")), c.bytes.startsWith("\xEF\xBB\xBF"), true);
        EXPECT_EQ(fx.read(QStringLiteral("back.txt")), c.bytes);
    }
    fx.write("\xEF\xBB\xBFz");
    EXPECT_EQ(UTF8FileToString(fx.path(), false), QStringLiteral("\uFEFFz"));
}

TEST(UnicodeFiles, MissingAndUnreadableFiles)
{
    Files fx;
    EXPECT_EQ(UnicodeFileToString(fx.path(QStringLiteral("none.txt"))), QString());
    EXPECT_EQ(UTF8FileToString(fx.path(QStringLiteral("none.txt")), true), QString());
    // a folder exists but is no file
    EXPECT_THROW(UnicodeFileToString(fx.dir.path()), ETavlenError);
    EXPECT_THROW(UTF8FileToString(fx.dir.path(), true), ETavlenError);
    EXPECT_THROW(ReadFileBytes(fx.path(QStringLiteral("none.txt"))), ETavlenError);
}

// Writing goes through a temporary file: a failed write leaves nothing behind and names the file;
// a link is followed and the file keeps its permissions.
TEST(UnicodeFiles, SafeWriting)
{
    Files fx;
    const QString badPath = fx.path(QStringLiteral("no-such-folder/t.txt"));
    try {
        StringToUTF8File(QStringLiteral("x"), badPath, true, false);
        FAIL() << "no error";
    } catch (const ETavlenError &e) {
        EXPECT_TRUE(e.Message().contains(badPath)) << e.Message().toStdString();
    }
    EXPECT_THROW(StringToUnicodeFile(QStringLiteral("x"), badPath, false), ETavlenError);

    fx.write("old", QStringLiteral("target.txt"));
    QFile::setPermissions(fx.path(QStringLiteral("target.txt")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(QFile::link(fx.path(QStringLiteral("target.txt")), fx.path(QStringLiteral("link.txt"))));
    StringToUTF8File(QStringLiteral("new"), fx.path(QStringLiteral("link.txt")), false, false);
    EXPECT_TRUE(QFileInfo(fx.path(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_EQ(fx.read(QStringLiteral("target.txt")), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(fx.path(QStringLiteral("target.txt"))),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QDir(fx.dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}
