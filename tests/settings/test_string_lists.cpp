#include "core/uErrors.h"
#include "settings/uStringSaving.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList numbered(const QString &prefix, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) out << prefix + QString::number(i);
    return out;
}

struct SlsFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Tavlen.sls"));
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
    TStringLists load() const
    {
        TStringLists lists;
        ReadStringLists(path, lists);
        return lists;
    }
};

// A record as the file holds it: counted text, then the tag.
QByteArray record(const QByteArray &text, quint32 tag = 0)
{
    QByteArray out;
    const quint32 n = quint32(text.size());
    out.append(char(n & 0xff)).append(char(n >> 8 & 0xff)).append(char(n >> 16 & 0xff)).append(char(n >> 24));
    out += text;
    out.append(char(tag & 0xff)).append(char(tag >> 8 & 0xff)).append(char(tag >> 16 & 0xff)).append(char(tag >> 24));
    return out;
}

const QStringList kDefaultVariables = {"date=dddd, d. mm. yyyy", "time=hh:nn.ss", "email=", "www=", "firstname=", "surname="};

} // namespace

TEST(StringLists, RecordLayout)
{
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    SaveStringListToStream({QStringLiteral("a"), QStringLiteral("žb")}, buf, 7, 20);
    SaveStringListToStream({}, buf, 0, 20);
    EXPECT_EQ(buf.data(), record("a\r\n\xc5\xbe" "b\r\n", 7) + record(""));

    buf.seek(0);
    QStringList list{QStringLiteral("old")};
    EXPECT_EQ(LoadStringListFromStream(list, buf), 7);
    EXPECT_EQ(list, (QStringList{QStringLiteral("a"), QStringLiteral("žb")}));
    EXPECT_EQ(LoadStringListFromStream(list, buf), 0);
    EXPECT_TRUE(list.isEmpty());
}

TEST(StringLists, OlderFilesInWindows1250AndOtherLineBreaksLoad)
{
    QBuffer buf;
    buf.setData(record("P\xf8\xedli\x9a\nsecond\r\n\r\nlast"));
    buf.open(QIODevice::ReadOnly);
    QStringList list;
    LoadStringListFromStream(list, buf);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Příliš"), QStringLiteral("second"), QString(), QStringLiteral("last")}));
}

TEST(StringLists, HistoriesKeepTheirFirst20LinesAndVariablesAll)
{
    SlsFixture fx;
    TStringLists lists;
    lists.TagNames = numbered(QStringLiteral("tag"), 21);
    lists.SearchHistory = numbered(QStringLiteral("find"), 25);
    lists.ReplaceHistory = numbered(QStringLiteral("repl"), 3);
    lists.TemplateVariables = numbered(QStringLiteral("v="), 25);
    lists.InsertToBeginHistory = numbered(QStringLiteral("// "), 30);
    SaveStringLists(fx.path, lists);

    const TStringLists back = fx.load();
    EXPECT_EQ(back.TagNames, lists.TagNames.mid(0, 20));
    EXPECT_EQ(back.SearchHistory, lists.SearchHistory.mid(0, 20));
    EXPECT_EQ(back.ReplaceHistory, lists.ReplaceHistory);
    EXPECT_EQ(back.TemplateVariables, lists.TemplateVariables);
    EXPECT_EQ(back.InsertToBeginHistory, lists.InsertToBeginHistory.mid(0, 20));
}

TEST(StringLists, StartContentsWhenTheFileIsMissing)
{
    SlsFixture fx;
    const TStringLists lists = fx.load();
    EXPECT_EQ(lists.TemplateVariables, kDefaultVariables);
    EXPECT_TRUE(lists.TagNames.isEmpty());
    EXPECT_TRUE(lists.SearchHistory.isEmpty());
}

// A file cut short inside a list: the lists before it are read, it and the later ones keep their
// start contents.
TEST(StringLists, TruncatedFileKeepsTheListsFromTheCutOn)
{
    const QByteArray full = record("t1\r\n") + record("s1\r\ns2\r\n") + record("r1\r\nr2\r\nr3\r\n") +
                            record("x=1\r\n") + record("b1\r\n");
    const int list3 = int(record("t1\r\n").size() + record("s1\r\ns2\r\n").size());
    for (int cut : {list3 + 2, list3 + 4, list3 + 9, list3 + int(record("r1\r\nr2\r\nr3\r\n").size()) - 2}) {
        SlsFixture fx;
        fx.write(full.left(cut));
        const TStringLists lists = fx.load();
        EXPECT_EQ(lists.TagNames, QStringList{QStringLiteral("t1")}) << cut;
        EXPECT_EQ(lists.SearchHistory, (QStringList{QStringLiteral("s1"), QStringLiteral("s2")})) << cut;
        EXPECT_TRUE(lists.ReplaceHistory.isEmpty()) << cut;
        EXPECT_EQ(lists.TemplateVariables, kDefaultVariables) << cut;
        EXPECT_TRUE(lists.InsertToBeginHistory.isEmpty()) << cut;
    }
    SlsFixture fx;
    fx.write(full);
    EXPECT_EQ(fx.load().TemplateVariables, QStringList{QStringLiteral("x=1")});
}

TEST(StringLists, MalformedFilesGiveTheStartContents)
{
    QRandomGenerator rng(99);
    QVector<QByteArray> files = {
        QByteArray("\xff\xff\xff\x7f" "abc", 7),        // a length far beyond the file
        QByteArray("\x00\x00\x00\x80", 4),              // a negative length
        QByteArray("\x01", 1),                          // not even a length
    };
    for (int i = 0; i < 10; ++i) {
        QByteArray bytes(int(rng.bounded(4, 2048)), Qt::Uninitialized);
        for (char &c : bytes) c = char(rng.bounded(256));
        bytes[3] = char(0x40 | (bytes[3] & 0x3f)); // lengths of a gigabyte and more
        files << bytes;
    }
    for (const QByteArray &bytes : files) {
        SlsFixture fx;
        fx.write(bytes);
        const TStringLists lists = fx.load();
        EXPECT_TRUE(lists.TagNames.isEmpty());
        EXPECT_EQ(lists.TemplateVariables, kDefaultVariables);
    }
}

TEST(StringLists, GlobalListsAreReleasedOnlyAtShutDown)
{
    SlsFixture fx;
    ReadStringLists(fx.path);
    StringLists().SearchHistory = {QStringLiteral("needle")};
    SaveStringLists(fx.path, false);
    EXPECT_EQ(StringLists().SearchHistory, QStringList{QStringLiteral("needle")});
    SaveStringLists(fx.path, true);
    EXPECT_TRUE(StringLists().SearchHistory.isEmpty());
    EXPECT_TRUE(StringLists().TemplateVariables.isEmpty());
    ReadStringLists(fx.path);
    EXPECT_EQ(StringLists().SearchHistory, QStringList{QStringLiteral("needle")});
    EXPECT_EQ(StringLists().TemplateVariables, kDefaultVariables);
}

TEST(StringLists, FailedSaveNamesTheFile)
{
    SlsFixture fx;
    // A folder stands where the file should go: it cannot be replaced.
    const QString blocked = fx.dir.filePath(QStringLiteral("blocked.sls"));
    QDir().mkpath(blocked + QStringLiteral("/x"));
    try {
        SaveStringLists(blocked, TStringLists{});
        FAIL() << "no error";
    } catch (const ETavlenError &e) {
        EXPECT_TRUE(e.Message().contains(blocked)) << e.Message().toStdString();
    }
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/x")).isDir());
}
