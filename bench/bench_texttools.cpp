// The text tools on large inputs, each beside the command-line tool that does the same work:
// file statistics on 100 MB of text against `wc -m` on the same bytes, the table wizard on a
// 10,000-line selection against `column -t`, and sorting 1,000,000 lines against
// `LC_ALL=C.UTF-8 sort` (argument 0 with regard to case, 1 without it: `sort -f`). The tools run
// in C.UTF-8 and the sort compares in the C locale; the sort's time runs from the text in an edit
// control to the sorted text back in it, the tool's from reading the file to writing /dev/null.
//
//   ./build/bench/bench_texttools --benchmark_counters_tabular=true
// TAVLEN_BENCH_MB sets another size for the statistics.
#include "BenchMain.h"
#include "editor/uEnhancedSynEdit.h"
#include "texttools/uFileStatistics.h"
#include "texttools/uSortLines.h"
#include "texttools/uTableWizard.h"

#include <QApplication>
#include <QByteArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <sys/resource.h>

namespace {

qint64 megabytes()
{
    const int mb = qEnvironmentVariableIntValue("TAVLEN_BENCH_MB");
    return mb > 0 ? mb : 100;
}

// Czech prose with some markup, repeated to the size asked.
const QByteArray &statisticsText()
{
    static const QByteArray text = [] {
        const QByteArray line = QByteArray("<p>Příliš žluťoučký kůň úpěl ďábelské ódy, <b>tučně</b> a \t tab.</p> 😀\n");
        QByteArray t;
        const qint64 size = megabytes() << 20;
        t.reserve(size + line.size());
        while (t.size() < size) t += line;
        return t;
    }();
    return text;
}

QStringList wizardLines()
{
    QStringList lines;
    for (int i = 0; i < 10000; ++i)
        lines << QStringLiteral("item%1;%2;%3.5;name with blanks %1").arg(i).arg(i * 7).arg(i % 113);
    return lines;
}

// The CPU time (user and system) of the finished child processes so far, in seconds.
double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs a command on a file and reports its wall time as the iteration's time; its CPU time goes
// into the counter tool_cpu_ms.
void runTool(benchmark::State &state, const QString &program, const QStringList &args, const QByteArray &input)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the input");
        return;
    }
    f.write(input);
    f.close();
    const double cpuBefore = childCpuSeconds();
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment([] {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
            return env;
        }());
        p.setStandardOutputFile(QProcess::nullDevice());
        const auto start = std::chrono::steady_clock::now();
        p.start(program, args + QStringList{path});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError("the tool failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["tool_cpu_ms"] =
        benchmark::Counter((childCpuSeconds() - cpuBefore) * 1000 / double(std::max<int64_t>(1, state.iterations())));
    state.SetBytesProcessed(state.iterations() * input.size());
}

void BM_FileStatistics(benchmark::State &state)
{
    const QByteArray &text = statisticsText();
    for (auto _ : state) {
        const TTextSize size = MeasureText(text);
        TCharCounts counts;
        CountChars(text, counts);
        benchmark::DoNotOptimize(size);
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_FileStatistics)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WcM(benchmark::State &state)
{
    runTool(state, QStringLiteral("wc"), {QStringLiteral("-m")}, statisticsText());
}
BENCHMARK(BM_WcM)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_TableWizardTextTable(benchmark::State &state)
{
    const QStringList lines = wizardLines();
    TTableWizardOptions o;
    o.Type = TTableType::Text;
    for (auto _ : state) {
        const TCellGrid grid = FillGrid(lines, QStringLiteral(";"), true);
        benchmark::DoNotOptimize(GenerateTable(o, &grid, 2));
    }
}
BENCHMARK(BM_TableWizardTextTable)->Unit(benchmark::kMillisecond);

void BM_ColumnT(benchmark::State &state)
{
    runTool(state, QStringLiteral("column"), {QStringLiteral("-t"), QStringLiteral("-s"), QStringLiteral(";")},
            wizardLines().join(QLatin1Char('\n')).toUtf8() + '\n');
}
BENCHMARK(BM_ColumnT)->Unit(benchmark::kMillisecond)->UseManualTime();

// A million lines of mixed Czech words and numbers in random order, the same on every run.
const QString &sortText()
{
    static const QString text = [] {
        const QStringList words = {QStringLiteral("žluťoučký"), QStringLiteral("kůň"), QStringLiteral("Úpěl"),
                                   QStringLiteral("ďábelské"), QStringLiteral("ódy"), QStringLiteral("Příliš"),
                                   QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("čaj"),
                                   QStringLiteral("chata"), QStringLiteral("hrad"), QStringLiteral("Zámek")};
        QRandomGenerator rng(20261217);
        QString t;
        t.reserve(1000000 * 40);
        for (int i = 0; i < 1000000; ++i) {
            for (int w = 0; w < 4; ++w) {
                t += words[qsizetype(rng.bounded(quint32(words.size())))];
                t += u' ';
            }
            t += QString::number(rng.bounded(1000000));
            t += u'\n';
        }
        return t;
    }();
    return text;
}

// What the user waits for: the lines taken from the edit control, sorted in the C locale, and put
// back as one undoable change, all in UTF-8 as the sort command does it.
void BM_SortMillionLines(benchmark::State &state)
{
    static const QByteArray bytes = sortText().toUtf8();
    TEnhancedSynEdit edit;
    TSortingRecord settings;
    settings.SimpleCaseSens = state.range(0) == 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit.LoadUtf8Text(bytes, lbsUnix);
        state.ResumeTiming();
        const int count = std::max(1, edit.Lines().Count());
        const TBufferCoord from{1, 1}, to{int(edit.Lines().Get(count - 1).size()) + 1, count};
        const QByteArray text = edit.Utf8Range(from, to);
        const QByteArray sorted = SortUtf8(text, settings, "\n", QLocale::c());
        edit.BeginUpdate();
        edit.ReplaceRangeUtf8(from, to, sorted);
        edit.EndUpdate();
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_SortMillionLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);

void BM_SortCommand(benchmark::State &state)
{
    static const QByteArray bytes = sortText().toUtf8();
    runTool(state, QStringLiteral("sort"), state.range(0) ? QStringList{QStringLiteral("-f")} : QStringList{}, bytes);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_SortCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
