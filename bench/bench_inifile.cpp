// Settings file reads and writes: the cost of one key and of a whole shut-down write batch.
#include "settings/uIniFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_IniWriteBatch(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/bench.ini");
    for (auto _ : state) {
        TIniFile ini(path);
        ini.BeginUpdate();
        for (int i = 0; i < state.range(0); ++i)
            ini.WriteInteger(QStringLiteral("Section%1").arg(i % 20), QStringLiteral("Key%1").arg(i), i);
        ini.EndUpdate();
    }
}
BENCHMARK(BM_IniWriteBatch)->Arg(100)->Arg(1000);

static void BM_IniReadKey(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/bench.ini");
    {
        TIniFile ini(path);
        ini.BeginUpdate();
        for (int i = 0; i < 500; ++i) ini.WriteInteger(QStringLiteral("S%1").arg(i % 20), QStringLiteral("K%1").arg(i), i);
        ini.EndUpdate();
    }
    for (auto _ : state) {
        const TIniFile ini(path);
        benchmark::DoNotOptimize(ini.ReadInteger(QStringLiteral("S19"), QStringLiteral("K499"), 0));
    }
}
BENCHMARK(BM_IniReadKey);

BENCHMARK_MAIN();
