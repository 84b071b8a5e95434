// The edit control on a large document: typing a character at the end of a 1,000,000-line text,
// and reading every line through the line list.
#include "editor/uEnhancedSynEdit.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 1000000;

TEnhancedSynEdit &LargeDocument()
{
    static TEnhancedSynEdit *edit = [] {
        auto *e = new TEnhancedSynEdit;
        e->resize(800, 600);
        e->show();
        QByteArray text;
        text.reserve(kLines * 48);
        for (int i = 0; i < kLines; ++i) {
            text += "Line ";
            text += QByteArray::number(i);
            text += " of the benchmark document, some words\r\n";
        }
        e->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
        e->SendScintilla(QsciScintillaBase::SCI_SETTEXT, static_cast<unsigned long>(0), text.constData());
        e->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        e->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
        QApplication::processEvents();
        return e;
    }();
    return *edit;
}

} // namespace

static void BM_TypeAtEndOf1MLines(benchmark::State &state)
{
    TEnhancedSynEdit &edit = LargeDocument();
    edit.ExecuteCommand(eccmd::ecEditorBottom);
    for (auto _ : state) {
        edit.ExecuteCommand(eccmd::ecChar, QChar(u'x'));
        QApplication::processEvents(); // the repaint and the status-change event
    }
    state.counters["lines"] = edit.Lines().Count();
}
BENCHMARK(BM_TypeAtEndOf1MLines)->Unit(benchmark::kMicrosecond);

static void BM_LinesGetAll1MLines(benchmark::State &state)
{
    TEnhancedSynEdit &edit = LargeDocument();
    for (auto _ : state) {
        qsizetype total = 0;
        const TLines &lines = edit.Lines();
        const int count = lines.Count();
        for (int i = 0; i < count; ++i) total += lines.Get(i).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_LinesGetAll1MLines)->Unit(benchmark::kMillisecond);

static void BM_LinesText1MLines(benchmark::State &state)
{
    TEnhancedSynEdit &edit = LargeDocument();
    for (auto _ : state) benchmark::DoNotOptimize(edit.Lines().Text().size());
}
BENCHMARK(BM_LinesText1MLines)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
