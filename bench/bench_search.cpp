// Search and replace on a large document, against the command-line tools on the same file:
// finding the last occurrence against `grep -c`, replace-all against `sed 's/foo/bar/g'`.
//
// The document is 100 MB of Czech text with "foo" in every line and one "needle" at its very end
// (TAVLEN_BENCH_MB for another size). The tools read the file from the page cache and write to
// /dev/null, in the locale of the environment the benchmark runs in (LC_ALL=C.UTF-8 to compare with
// a UTF-8 locale); the editor works on the document it holds. The tools' CPU time is the counter
// tool_cpu_ms; replace-all's wall time includes putting the text back into the edit control.
//
//   ./build/bench/bench_search --benchmark_counters_tabular=true
#include "BenchMain.h"
#include "core/uSafeFile.h"
#include "editor/uEnhancedSynEdit.h"
#include "search/uTextSearch.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include <sys/resource.h>

namespace {

struct World {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("big.txt"));
    QByteArray bytes;
    std::unique_ptr<TEnhancedSynEdit> edit = std::make_unique<TEnhancedSynEdit>();

    World()
    {
        const int mb = qEnvironmentVariableIntValue("TAVLEN_BENCH_MB");
        const qint64 target = qint64(mb > 0 ? mb : 100) << 20;
        const QByteArray line =
            QStringLiteral("    Příliš žluťoučký kůň úpěl ďábelské ódy; foo(x < 10) { return \"ŠÍLENĚ\"; } // €\n").toUtf8();
        bytes.reserve(target + line.size() + 16);
        while (bytes.size() < target) bytes += line;
        bytes += "needle\n";
        WriteFileBytes(file, bytes);
        reload();
    }
    void reload() { edit->LoadUtf8Text(bytes, lbsUnix); }
};

World &world()
{
    static World w;
    return w;
}

// The CPU time (user and system) of the finished child processes so far, in seconds.
double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The tool's own CPU time goes into the counter tool_cpu_ms (the CPU column is this process's).
void runTool(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    World &w = world();
    const double cpuBefore = childCpuSeconds();
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(program, arguments + QStringList{w.file});
        if (!p.waitForFinished(-1) || p.exitCode() > 1) state.SkipWithError("the tool failed");
    }
    state.counters["tool_cpu_ms"] =
        benchmark::Counter((childCpuSeconds() - cpuBefore) * 1000 / double(std::max<int64_t>(1, state.iterations())));
    state.SetBytesProcessed(state.iterations() * w.bytes.size());
}

} // namespace

// The whole text is searched for the one hit at its end (plain text; 0 with regard to case).
static void BM_FindLastOccurrence(benchmark::State &state)
{
    World &w = world();
    const int options = ssoEntireScope | (state.range(0) ? 0 : ssoMatchCase);
    for (auto _ : state)
        if (w.edit->SearchReplace(QStringLiteral("needle"), QString(), options) != 1) state.SkipWithError("not found");
    state.SetBytesProcessed(state.iterations() * w.bytes.size());
}
BENCHMARK(BM_FindLastOccurrence)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_GrepCount(benchmark::State &state)
{
    runTool(state, QStringLiteral("grep"), state.range(0) ? QStringList{"-ci", "needle"} : QStringList{"-c", "needle"});
}
BENCHMARK(BM_GrepCount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every "foo" replaced by "bar" in one undoable step (about 1.2 million hits at 100 MB).
static void BM_ReplaceAll(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state) {
        const int n = w.edit->SearchReplace(QStringLiteral("foo"), QStringLiteral("bar"),
                                            ssoReplace | ssoReplaceAll | ssoEntireScope | ssoMatchCase);
        state.PauseTiming();
        if (n == 0) state.SkipWithError("nothing replaced");
        state.counters["hits"] = n;
        w.reload();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * w.bytes.size());
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine's part of it: the new text of the range built in one pass, without the edit control.
static void BM_BuildReplacement(benchmark::State &state)
{
    World &w = world();
    const TTextSearch search(QStringLiteral("foo"), {true, false, false});
    for (auto _ : state) {
        const TBulkReplacement r = search.ReplaceAll(w.bytes, 0, w.bytes.size(), QStringLiteral("bar"));
        benchmark::DoNotOptimize(r.Text.data());
    }
    state.SetBytesProcessed(state.iterations() * w.bytes.size());
}
BENCHMARK(BM_BuildReplacement)->Unit(benchmark::kMillisecond);

static void BM_SedReplace(benchmark::State &state)
{
    runTool(state, QStringLiteral("sed"), {QStringLiteral("s/foo/bar/g")});
}
BENCHMARK(BM_SedReplace)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { world().edit.reset(); });
}
