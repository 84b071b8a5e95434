// Export of a 10 MB C++ file as HTML and RTF, each against the Debian tools that do the same job
// on the same file: source-highlight (HTML) and pygmentize (HTML and RTF). Every timing covers
// reading the source, colouring it and writing the result, as the tools do.
//
//   bench/scripts/export-bench.sh build      (installs the tools from Debian, runs, prints ratios)
//   ./build/bench/bench_printing --benchmark_counters_tabular=true
// TAVLEN_BENCH_MB sets another size; a tool that is not installed is skipped.
#include "highlighters/uSynHighlighter.h"
#include "highlighters/uSynLanguages.h"
#include "printing/uExport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

qint64 megabytes()
{
    const int mb = qEnvironmentVariableIntValue("TAVLEN_BENCH_MB");
    return mb > 0 ? mb : 10;
}

// A C++ source of the size asked: a class with comments, strings, numbers and preprocessor lines,
// repeated under new names.
struct TSource {
    QTemporaryDir Dir;
    QString File;
    qint64 Size = 0;
    TSource()
    {
        File = Dir.filePath(QStringLiteral("big.cpp"));
        QByteArray text = "#include <string>\n#include <vector>\n\n";
        const qint64 size = megabytes() << 20;
        for (int n = 0; text.size() < size; ++n) {
            const QByteArray i = QByteArray::number(n);
            text += "// Part " + i + ": a counter with a name & a limit <" + i + ">\n"
                    "class Counter" + i + " {\n"
                    "public:\n"
                    "    explicit Counter" + i + "(const std::string &name) : m_name(name) {}\n"
                    "    /* Adds one; stops at the limit. */\n"
                    "    int next() { return m_value < 0x" + QByteArray::number(n, 16) + " ? ++m_value : m_value; }\n"
                    "    const char *label() const { return \"counter \\\"" + i + "\\\" {x}\"; }\n"
                    "private:\n"
                    "    std::string m_name;\n"
                    "    int m_value = " + i + ";\n"
                    "    double m_rate = 3.25e-2;\n"
                    "};\n"
                    "#define COUNTER_" + i + " Counter" + i + "(\"c" + i + "\")\n\n";
        }
        QFile f(File);
        if (f.open(QIODevice::WriteOnly)) f.write(text);
        Size = text.size();
    }
};
TSource &source()
{
    static TSource s;
    return s;
}

void exportFile(benchmark::State &state, TExportFormat format)
{
    const auto cpp = CreateHighlighter(QStringLiteral("SynCppSyn"));
    QTemporaryDir out;
    const QString target = out.filePath(format == TExportFormat::Html ? QStringLiteral("out.html") : QStringLiteral("out.rtf"));
    for (auto _ : state) {
        QFile f(source().File);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the source");
            return;
        }
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        TExportOptions options;
        options.Title = QStringLiteral("big.cpp");
        ExportToFile(target, format, lines, cpp.get(), options);
    }
    state.SetBytesProcessed(state.iterations() * source().Size);
}

void BM_TavlenExportHtml(benchmark::State &state) { exportFile(state, TExportFormat::Html); }
BENCHMARK(BM_TavlenExportHtml)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_TavlenExportRtf(benchmark::State &state) { exportFile(state, TExportFormat::Rtf); }
BENCHMARK(BM_TavlenExportRtf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Runs a tool on the source and reports its wall time as the iteration's time.
void runTool(benchmark::State &state, const QString &program, const QStringList &args)
{
    const QString path = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/bin")});
    if (path.isEmpty()) {
        state.SkipWithError("not installed (bench/scripts/export-bench.sh installs it)");
        return;
    }
    QTemporaryDir out;
    QStringList filled;
    for (const QString &a : args) {
        QString v = a;
        v.replace(QLatin1String("{in}"), source().File).replace(QLatin1String("{out}"), out.filePath(QStringLiteral("out")));
        filled << v;
    }
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        const auto start = std::chrono::steady_clock::now();
        p.start(path, filled);
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError("the tool failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(state.iterations() * source().Size);
}

void BM_SourceHighlightHtml(benchmark::State &state)
{
    runTool(state, QStringLiteral("source-highlight"),
            {QStringLiteral("-s"), QStringLiteral("cpp"), QStringLiteral("-f"), QStringLiteral("html"), QStringLiteral("-d"),
             QStringLiteral("-i"), QStringLiteral("{in}"), QStringLiteral("-o"), QStringLiteral("{out}")});
}
BENCHMARK(BM_SourceHighlightHtml)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PygmentizeHtml(benchmark::State &state)
{
    runTool(state, QStringLiteral("pygmentize"),
            {QStringLiteral("-l"), QStringLiteral("cpp"), QStringLiteral("-f"), QStringLiteral("html"), QStringLiteral("-O"),
             QStringLiteral("full"), QStringLiteral("-o"), QStringLiteral("{out}"), QStringLiteral("{in}")});
}
BENCHMARK(BM_PygmentizeHtml)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PygmentizeRtf(benchmark::State &state)
{
    runTool(state, QStringLiteral("pygmentize"),
            {QStringLiteral("-l"), QStringLiteral("cpp"), QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-o"),
             QStringLiteral("{out}"), QStringLiteral("{in}")});
}
BENCHMARK(BM_PygmentizeRtf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
