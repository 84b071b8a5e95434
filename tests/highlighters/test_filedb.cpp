// The file-to-highlighter database and its file.
#include "core/uErrors.h"
#include "core/uUtils.h"
#include "highlighters/uBinaryStream.h"
#include "highlighters/uFileHighlighterDB.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
struct FileDB : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Tavlen.fhh"));
    TFileHighlighterDB db;
    void write(const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray entry(quint16 id, double stamp, quint8 plain, quint8 dialect)
    {
        TBinaryWriter w;
        w.WriteU16(id);
        w.WriteBytes(QByteArray(6, '\x55'));
        w.WriteDouble(stamp);
        w.WriteU8(plain);
        w.WriteU8(dialect);
        w.WriteBytes(QByteArray(6, '\x55'));
        return w.Data();
    }
};
} // namespace

TEST_F(FileDB, NamesIgnoreCaseAndEmptyNamesAreIgnored)
{
    db.AddFile(QStringLiteral("C:/a.SQL"), 15, 0, 3);
    db.AddFile(QStringLiteral("c:/A.sql"), 15, 1, 0);
    EXPECT_EQ(db.Count(), 1);
    EXPECT_EQ(db.FileNames().first(), QStringLiteral("C:/A.SQL"));
    EXPECT_EQ(db.GetFilesProperty(QStringLiteral("c:/a.sql"))->PlainFlag, 1);
    db.AddFile(QString(), 3, 1, 0);
    db.DeleteFile(QString());
    EXPECT_EQ(db.Count(), 1);
    EXPECT_FALSE(db.GetFilesProperty(QString()).has_value());
    db.DeleteFile(QStringLiteral("C:/A.sql"));
    EXPECT_EQ(db.Count(), 0);
}

TEST_F(FileDB, TheOldestIsEvictedAndStampsSurviveARoundTrip)
{
    const double now = NowAsDouble();
    for (int i = 0; i < 100; ++i)
        db.AddFileInternal(QStringLiteral("/f%1").arg(i, 3, 10, QLatin1Char('0')), 1, now - 10 + i * 0.01, 1, 0);
    // The oldest is not the first in list order.
    db.AddFileInternal(QStringLiteral("/f050"), 1, now - 20, 1, 0);
    db.SaveToFile(path);
    TFileHighlighterDB loaded;
    loaded.LoadFromFile(path);
    ASSERT_EQ(loaded.Count(), 100);
    EXPECT_DOUBLE_EQ(loaded.GetFilesProperty(QStringLiteral("/f050"))->TimeStamp, now - 20);
    loaded.AddFile(QStringLiteral("/new"), 2, 1, 0);
    EXPECT_EQ(loaded.Count(), 100);
    EXPECT_FALSE(loaded.GetFilesProperty(QStringLiteral("/f050")).has_value());
    EXPECT_TRUE(loaded.GetFilesProperty(QStringLiteral("/f000")).has_value());
    EXPECT_EQ(loaded.GetFilesProperty(QStringLiteral("/new"))->ID, 2);
    // Stamps more than a day in the future count as the oldest: they go first.
    TFileHighlighterDB future(2);
    future.AddFileInternal(QStringLiteral("/a"), 1, now + 5, 1, 0);
    future.AddFileInternal(QStringLiteral("/b"), 1, now - 6, 1, 0);
    future.DeleteTheOldest();
    EXPECT_EQ(future.FileNames(), QStringList{QStringLiteral("/B")});
}

TEST_F(FileDB, FileLayout)
{
    db.AddFileInternal(QStringLiteral("/home/u/x.pas"), NoHighlighterID, 45000.5, 1, 0);
    db.AddFileInternal(QStringLiteral("/a.sql"), 15, 45001.25, 0, 3);
    db.SaveToFile(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    TBinaryReader r(bytes);
    EXPECT_EQ(r.ReadU32(), 69u);
    r.ReadBytes(69);
    EXPECT_EQ(r.ReadU16(), 1);
    EXPECT_EQ(r.ReadU32(), 2u);
    EXPECT_EQ(r.ReadCountedString(), QStringLiteral("/A.SQL")); // sorted, upper case
    const QByteArray first = r.ReadBytes(24);
    TBinaryReader e(first);
    EXPECT_EQ(e.ReadU16(), 15);
    e.ReadBytes(6);
    EXPECT_DOUBLE_EQ(e.ReadDouble(), 45001.25);
    EXPECT_EQ(e.ReadU8(), 0);
    EXPECT_EQ(e.ReadU8(), 3);
    EXPECT_EQ(r.ReadCountedString(), QStringLiteral("/HOME/U/X.PAS"));
    EXPECT_EQ(TBinaryReader(r.ReadBytes(24)).ReadU16(), NoHighlighterID);
    EXPECT_EQ(r.Remaining(), 0);
}

TEST_F(FileDB, LoadingDuplicatesAndErrors)
{
    TBinaryWriter w;
    w.WriteCountedString(TFileHighlighterDB::Header());
    w.WriteU16(1);
    w.WriteU32(3);
    w.WriteCountedString(QStringLiteral("/x.sql"));
    w.WriteBytes(entry(15, 45000, 1, 0));
    w.WriteCountedString(QStringLiteral("/X.SQL"));
    w.WriteBytes(entry(15, 45001, 0, 7));
    w.WriteCountedString(QStringLiteral("/y"));
    w.WriteBytes(entry(2, 45002, 1, 0).left(10)); // ends early
    write(w.Data());
    db.AddFile(QStringLiteral("/stale"), 1, 1, 0);
    EXPECT_THROW(db.LoadFromFile(path), ETavlenError);
    // Entries read before the failure stay; the later duplicate wins; old entries are gone.
    ASSERT_EQ(db.Count(), 1);
    EXPECT_EQ(db.GetFilesProperty(QStringLiteral("/x.sql"))->SQLDialect, 7);

    struct Case {
        QByteArray bytes;
        const char *error;
    };
    TBinaryWriter v2;
    v2.WriteCountedString(TFileHighlighterDB::Header());
    v2.WriteU16(2);
    v2.WriteU32(0);
    TBinaryWriter other;
    other.WriteCountedString(QStringLiteral("Something else"));
    other.WriteU16(1);
    const Case cases[] = {{v2.Data(), "Unsupported version"}, {other.Data(), "No Tavlen configuration file"}};
    for (const Case &c : cases) {
        write(c.bytes);
        db.AddFile(QStringLiteral("/kept?"), 1, 1, 0);
        try {
            db.LoadFromFile(path);
            ADD_FAILURE() << "loaded";
        } catch (const ETavlenError &e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.error));
        }
        EXPECT_EQ(db.Count(), 0); // a version 2 file is not loaded at all
    }
}
