// The file-to-highlighter database against files it did not write: far more entries than its
// capacity, stamps in the future or not a number.
#include "core/uUtils.h"
#include "highlighters/uBinaryStream.h"
#include "highlighters/uFileHighlighterDB.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {
// A database file with the given (name, stamp) pairs in that order.
QByteArray databaseFile(const QList<std::pair<QString, double>> &entries)
{
    TBinaryWriter w;
    w.WriteCountedString(TFileHighlighterDB::Header());
    w.WriteU16(1);
    w.WriteU32(quint32(entries.size()));
    for (const auto &[name, stamp] : entries) {
        w.WriteCountedString(name);
        w.WriteU16(7);
        w.WriteBytes(QByteArray(6, '\0'));
        w.WriteDouble(stamp);
        w.WriteU8(1);
        w.WriteU8(0);
        w.WriteBytes(QByteArray(6, '\0'));
    }
    return w.Data();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
} // namespace

// 60,000 entries, most of them dated in the future or without a valid stamp: the load keeps the
// capacity, and the entries with real stamps are the ones kept. (The quadratic load took many
// seconds here; its time is measured in bench_highlighters.)
TEST(FileDBLimits, AHugeFileKeepsTheNewestValidEntriesWithinCapacity)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.fhh"));
    const double now = NowAsDouble();
    const double invalid[] = {now + 400, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    QList<std::pair<QString, double>> entries;
    for (int i = 0; i < 60000; ++i) {
        const QString name = QStringLiteral("/data/file%1.sql").arg(i);
        // Every 1000th entry has a real stamp, older for larger i.
        entries.append({name, i % 1000 == 0 ? now - i / 1000.0 : invalid[i % 4]});
    }
    writeFile(path, databaseFile(entries));
    TFileHighlighterDB db;
    db.LoadFromFile(path);
    ASSERT_EQ(db.Count(), 100);
    for (int i = 0; i < 60000; i += 1000)
        EXPECT_TRUE(db.GetFilesProperty(QStringLiteral("/data/file%1.sql").arg(i)).has_value()) << i;
}

TEST(FileDBLimits, EntriesBeyondCapacityFromTheFutureAreEvicted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("future.fhh"));
    const double now = NowAsDouble();
    QList<std::pair<QString, double>> entries;
    for (int i = 0; i < 100; ++i) entries.append({QStringLiteral("/p%1").arg(i), now - 1 - i * 0.001});
    for (int i = 0; i < 10; ++i) entries.append({QStringLiteral("/future%1").arg(i), now + 3650});
    writeFile(path, databaseFile(entries));
    TFileHighlighterDB db;
    db.LoadFromFile(path);
    EXPECT_EQ(db.Count(), 100);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(db.GetFilesProperty(QStringLiteral("/future%1").arg(i)).has_value());

    // A new entry in a full database evicts a stamp that is not a number before any real one.
    db.AddFileInternal(QStringLiteral("/p0"), 7, std::numeric_limits<double>::quiet_NaN(), 1, 0);
    db.AddFile(QStringLiteral("/new"), 3, 1, 0);
    EXPECT_EQ(db.Count(), 100);
    EXPECT_FALSE(db.GetFilesProperty(QStringLiteral("/p0")).has_value());
    EXPECT_TRUE(db.GetFilesProperty(QStringLiteral("/p99")).has_value());
}
