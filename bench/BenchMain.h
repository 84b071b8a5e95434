#pragma once
// The main function the benchmarks share: a widget application (the edit control needs one) on the
// offscreen platform unless QT_QPA_PLATFORM names another, Google Benchmark's flags, and a
// tear-down that runs after the benchmarks while the application still exists.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

inline int RunWidgetBenchmarks(int argc, char **argv, const std::function<void()> &tearDown = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (tearDown) tearDown();
    benchmark::Shutdown();
    return 0;
}
