/*
 * Checks TIniFile against files whose bytes the fixture writes and reads directly. The tests cover
 * case-insensitive lookup, trimmed and unquoted values, decimal and hexadecimal integers, the
 * length cut, writes that reach the file at once or in one go between BeginUpdate and EndUpdate,
 * Windows-1250 input and a failed write. Each test works on t.ini in its own temporary directory,
 * so the file is absent unless the test writes it. The last tests call ParseInteger alone and
 * ReadBoolFromIni.
 */
#include "settings/uIniFile.h"
#include "core/uErrors.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// path must stay declared after dir, because its initialiser asks dir for the file name.
struct IniFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("t.ini"));
    void write(const QByteArray &bytes) const
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    QByteArray read() const
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};
} // namespace

TEST(IniFile, ReadsWithProfileRules)
{
    IniFixture fx;
    fx.write("[Main]\r\n"
             "  Width = 640  \r\n"
             "Name=\"  quoted  \"\r\n"
             "Single='x'\r\n"
             "Hex1=0x1F\r\nHex2=$ff\r\nHex3=0X80000005\r\n"
             "Neg=-2147483633\r\nBad=12abc\r\n"
             "Flag=2\r\nFlagBad=yes\r\n"
             "[main]\r\nLater=1\r\n"
             "[Other]\r\nWidth=1\r\n");
    // Section and key names match regardless of case. Width loses its blanks, the double-quoted
    // value keeps its inner blanks, and Hex3 lies above INT_MAX and comes back as the int with the
    // same 32 bits. Bad and FlagBad are no valid values, so the defaults given return.
    const TIniFile ini(fx.path);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("width"), 0), 640);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Main"), QStringLiteral("Name"), QString()), QStringLiteral("  quoted  "));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Main"), QStringLiteral("Single"), QString()), QStringLiteral("x"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Hex1"), 0), 31);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Hex2"), 0), 255);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Hex3"), 0), int(0x80000005u));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Neg"), 0), -2147483633);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Bad"), 7), 7);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("Flag"), false));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("FlagBad"), true));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("FlagBad"), false));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Main"), QStringLiteral("Missing"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Other"), QStringLiteral("Width"), 0), 1);
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("other")));
    // ReadSection lists the keys in file order, Width first.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Main")).first(), QStringLiteral("Width"));
}

TEST(IniFile, MissingFileGivesDefaults)
{
    // A file in a directory that does not exist is no error; every read returns its default.
    const TIniFile ini(QStringLiteral("/nonexistent/dir/x.ini"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("B"), 42), 42);
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("A"), QStringLiteral("B"), true));
}

TEST(IniFile, ValuesAreCutAt2047Characters)
{
    IniFixture fx;
    fx.write("[S]\nK=" + QByteArray(3000, 'a') + "\n");
    const TIniFile ini(fx.path);
    // The 3000 bytes in the file come back as 2047 characters.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()).size(), 2047);
}

TEST(IniFile, WritesReachTheFileAtOnceAndKeepOrder)
{
    IniFixture fx;
    // The comment, the unknown key and the blank line must all survive the writes.
    fx.write("; comment\n[B]\nx=1\nunknown=keep\n\n[A]\ny=2\n");
    TIniFile ini(fx.path);
    // Lower-case "b" finds the existing [B], and x keeps its spelling while taking 5. The new key
    // z goes after the section's last key, before the blank line, and the new section C goes to
    // the end.
    ini.WriteInteger(QStringLiteral("b"), QStringLiteral("X"), 5);
    ini.WriteString(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("new"));
    ini.WriteBool(QStringLiteral("C"), QStringLiteral("flag"), true);
    EXPECT_EQ(fx.read(), QByteArray("; comment\n[B]\nx=5\nunknown=keep\nz=new\n\n[A]\ny=2\n[C]\nflag=1\n"));
    // Another reader sees the value at once.
    const TIniFile other(fx.path);
    EXPECT_EQ(other.ReadInteger(QStringLiteral("B"), QStringLiteral("x"), 0), 5);
    // Deleting a key and erasing a section also reach the file at once. [A] and its key go, but
    // the blank line before it stays.
    ini.DeleteKey(QStringLiteral("B"), QStringLiteral("unknown"));
    ini.EraseSection(QStringLiteral("A"));
    EXPECT_EQ(fx.read(), QByteArray("; comment\n[B]\nx=5\nz=new\n\n[C]\nflag=1\n"));
}

TEST(IniFile, BatchedWritesGoOutOnce)
{
    IniFixture fx;
    TIniFile ini(fx.path);
    ini.BeginUpdate();
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("a"), 1);
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("b"), 2);
    // Nothing is on disk until EndUpdate, yet a read already returns the pending value.
    EXPECT_FALSE(QFile::exists(fx.path));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("a"), 0), 1);
    ini.EndUpdate();
    EXPECT_EQ(fx.read(), QByteArray("[S]\na=1\nb=2\n"));
}

TEST(IniFile, Windows1250FilesStillLoadAndAreWrittenAsUtf8)
{
    IniFixture fx;
    fx.write("[S]\nName=P\xf8\xedli\x9a\n"); // "Příliš" in Windows-1250
    TIniFile ini(fx.path);
    // The bytes are not valid UTF-8, so they are read as Windows-1250. The next write stores the
    // whole file in UTF-8, the old value included.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Name"), QString()), QStringLiteral("Příliš"));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Other"), QStringLiteral("žluť"));
    EXPECT_EQ(fx.read(), QByteArray("[S]\nName=P\xc5\x99\xc3\xadli\xc5\xa1\nOther=\xc5\xbelu\xc5\xa5\n"));
}

TEST(IniFile, FailedWriteThrowsAndLeavesTheFile)
{
    IniFixture fx;
    fx.write("[S]\na=1\n");
    TIniFile ini(fx.path);
    {
        // The disk is full (this holds for root too).
        const TFileSizeLimit full(4);
        // While the limit object lives the write cannot complete, and it must throw ETavlenError.
        EXPECT_THROW(ini.WriteInteger(QStringLiteral("S"), QStringLiteral("a"), 2), ETavlenError);
    }
    // The old content stays, and no other file, hidden ones included, is left in the directory.
    EXPECT_EQ(fx.read(), QByteArray("[S]\na=1\n"));
    EXPECT_EQ(QDir(fx.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(fx.path).fileName()});
}

TEST(IniFile, ParseIntegerForms)
{
    struct Case { const char *text; bool ok; int value; };
    // '$' and "0x"/"0X" mark hexadecimal, so "$FFFFFFFF" gives the int with all bits set, −1.
    // Decimal 2147483648 is refused, and blanks around the digits are allowed.
    const Case cases[] = {
        {"10", true, 10}, {"-10", true, -10}, {"$10", true, 16}, {"0x10", true, 16}, {"0XfF", true, 255},
        {"", false, 0}, {"1.5", false, 0}, {"0x", false, 0}, {"2147483648", false, 0}, {"-2147483648", true, INT_MIN},
        {"$FFFFFFFF", true, -1}, {" 7 ", true, 7},
    };
    for (const Case &c : cases) {
        int v = 0;
        EXPECT_EQ(TIniFile::ParseInteger(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(IniFile, ReadBoolFromIni)
{
    IniFixture fx;
    fx.write("[Internal]\nWriteLog=1\n");
    // Section and key match regardless of case, and a missing section gives the default.
    EXPECT_TRUE(ReadBoolFromIni(fx.path, QStringLiteral("internal"), QStringLiteral("writelog"), false));
    EXPECT_TRUE(ReadBoolFromIni(fx.path, QStringLiteral("Main"), QStringLiteral("OneInstance"), true));
}
