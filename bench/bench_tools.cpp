// The command runner and the analyzer: what RunApplication's runner adds to starting a process
// (its own process group, closed input, captured output) over a bare QProcess, and how long the
// C/C++ analyzer module takes over a million-line gcc log against grep finding the same line.
#include "tools/uCommandRunner.h"
#include "tools/uErrorLogAnalyzator.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void BM_BareQProcessTrue(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("/bin/true"), {});
        p.waitForFinished(-1);
    }
}
BENCHMARK(BM_BareQProcessTrue)->Unit(benchmark::kMillisecond);

void BM_RunnerTrue(benchmark::State &state)
{
    TCommandRunner runner;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&runner, &TCommandRunner::Finished, &loop, &QEventLoop::quit);
        if (!runner.Start(TCommandLine(QStringLiteral("/bin/true"), {}))) state.SkipWithError("no start");
        loop.exec();
    }
}
BENCHMARK(BM_RunnerTrue)->Unit(benchmark::kMillisecond);

// A gcc log of a million lines, the one error at its end.
struct TLog {
    QTemporaryDir dir;
    QString file;
    QStringList lines;
    TLog()
    {
        file = dir.filePath(QStringLiteral("gcc.log"));
        QByteArray text;
        for (int i = 1; i < 1000000; ++i) {
            QByteArray line = "big.c:" + QByteArray::number(i) + ":5: warning: unused variable 'v" + QByteArray::number(i) + "'";
            text += line + '\n';
            lines << QString::fromLatin1(line);
        }
        text += "big.c:1000000:7: error: 'y' undeclared\n";
        lines << QStringLiteral("big.c:1000000:7: error: 'y' undeclared");
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
};
TLog &bigLog()
{
    static TLog log;
    return log;
}

void BM_AnalyseMillionLineGccLog(benchmark::State &state)
{
    TErrorLogAnalyzator a;
    a.ModuleFileName = QStringLiteral(TAVLEN_DIST_DLLS "/cpp.so");
    a.LogLines = bigLog().lines;
    for (auto _ : state) {
        const TErrorPosition p = a.GetXYOfFirstError();
        if (p.Y != 1000000) state.SkipWithError("wrong line");
    }
}
BENCHMARK(BM_AnalyseMillionLineGccLog)->Unit(benchmark::kMillisecond);

void BM_GrepMillionLineGccLog(benchmark::State &state)
{
    const QString file = bigLog().file;
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("grep"), {QStringLiteral("-m1"), QStringLiteral("-n"), QStringLiteral(": error:"), file});
        p.waitForFinished(-1);
        benchmark::DoNotOptimize(p.readAllStandardOutput());
    }
}
BENCHMARK(BM_GrepMillionLineGccLog)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
