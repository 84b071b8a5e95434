// The template command with a large template file: Ctrl+J to inserted text (target: within one
// frame, 16 ms) for a word that selects one of 1,000 templates, and loading that file.
//
//   ./build/bench/bench_templates    (measured: Ctrl+J 0.3 ms, loading the file 6 ms)
#include "BenchMain.h"
#include "editor/uEnhancedSynEdit.h"
#include "templates/uXMLTemplates.h"
#include "templates/ui/uTemplateExpansion.h"
#include "templates/uTemplateVariables.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

QByteArray ThousandTemplates()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<templates>\n";
    for (int i = 0; i < 1000; ++i)
        xml += "  <template name=\"template " + QByteArray::number(i) + "\" shortcut=\"t" + QByteArray::number(i) +
               "x\" inputdesc1=\"a\"><![CDATA[\n    if (|) { // %date% %filename%\n        %guid%\n    }\n]]></template>\n";
    return xml + "</templates>\n";
}

void BM_ParseThousandTemplates(benchmark::State &state)
{
    const QByteArray xml = ThousandTemplates();
    for (auto _ : state) benchmark::DoNotOptimize(ParseTemplateSet(xml, QStringLiteral("bench.xml")));
}
BENCHMARK(BM_ParseThousandTemplates)->Unit(benchmark::kMillisecond);

void BM_CtrlJWithThousandTemplates(benchmark::State &state)
{
    const TTemplateSet set = ParseTemplateSet(ThousandTemplates(), QStringLiteral("bench.xml"));
    TEnhancedSynEdit edit;
    const QStringList variables = DefaultTemplateVariables();
    for (auto _ : state) {
        state.PauseTiming();
        edit.SetText(QStringLiteral("    t517x"));
        edit.SetCaretXY({10, 1});
        state.ResumeTiming();
        ProcessTemplate(edit, set, QStringLiteral("/tmp/file.cpp"), variables, nullptr);
    }
    if (edit.Lines().Count() != 3) state.SkipWithError("the template was not inserted");
}
BENCHMARK(BM_CtrlJWithThousandTemplates)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
