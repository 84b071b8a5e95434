// The file-to-highlighter database: loading files far larger than its capacity (most stamps in
// the future, so that nothing is evicted while reading). The time must grow linearly with the
// number of entries.
#include "core/uUtils.h"
#include "highlighters/uBinaryStream.h"
#include "highlighters/uFileHighlighterDB.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
void BM_LoadLargeDatabase(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.fhh"));
    const double now = NowAsDouble();
    TBinaryWriter w;
    w.WriteCountedString(TFileHighlighterDB::Header());
    w.WriteU16(1);
    const auto count = quint32(state.range(0));
    w.WriteU32(count);
    for (quint32 i = 0; i < count; ++i) {
        w.WriteCountedString(QStringLiteral("/data/file%1.sql").arg(i));
        w.WriteU16(7);
        w.WriteBytes(QByteArray(6, '\0'));
        w.WriteDouble(i % 100 == 0 ? now - i : now + 1000);
        w.WriteU8(1);
        w.WriteU8(0);
        w.WriteBytes(QByteArray(6, '\0'));
    }
    w.SaveToFile(path);
    for (auto _ : state) {
        TFileHighlighterDB db;
        db.LoadFromFile(path);
        benchmark::DoNotOptimize(db.Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadLargeDatabase)->RangeMultiplier(4)->Range(1000, 64000)->Complexity()->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
