// The edit control on a large document: typing a character at the end of a 1,000,000-line text,
// and reading every line through the line list; loading a 100 MB file and typing in it.
#include "BenchMain.h"
#include "editor/uEnhancedSynEdit.h"
#include "editor/uTextLoad.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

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
        // As files are loaded: with room to type in, so that no key makes the buffer grow.
        e->LoadUtf8Text(text, 0);
        QApplication::processEvents();
        return e;
    }();
    return *edit;
}

// A C++ file of about 100 MB (1.8 million lines), written once.
QString LargeFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("large.cpp"));
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(p));
        QByteArray block;
        for (int i = 0; block.size() < (1 << 20); ++i)
            block += "    int value" + QByteArray::number(i) + " = compute(value, " + QByteArray::number(i * 7) + "); // note\n";
        for (qint64 written = 0; written < (100LL << 20); written += block.size()) f.write(block);
        return p;
    }();
    return path;
}

} // namespace

static void BM_LoadFile100MB(benchmark::State &state)
{
    const QString path = LargeFile();
    for (auto _ : state) {
        TEnhancedSynEdit edit;
        edit.LoadFromFile(path, emUTF8, true);
        benchmark::DoNotOptimize(edit.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    }
}
BENCHMARK(BM_LoadFile100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Typing at the end of a loaded 100 MB file and at places further up (the buffer's gap moves).
static void BM_TypeInLoaded100MB(benchmark::State &state)
{
    TEnhancedSynEdit edit;
    edit.resize(800, 600);
    edit.show();
    edit.LoadFromFile(LargeFile(), emUTF8, true);
    QApplication::processEvents();
    const int lines = edit.Lines().Count();
    int key = 0;
    for (auto _ : state) {
        // Every 64th key at another place, from the end towards the start.
        if (key % 64 == 0) edit.SetCaretXY({1, std::max(1, lines - key * 97)});
        edit.ExecuteCommand(eccmd::ecChar, QChar(u'x'));
        QApplication::processEvents();
        ++key;
    }
}
BENCHMARK(BM_TypeInLoaded100MB)->Unit(benchmark::kMicrosecond);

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
    return RunWidgetBenchmarks(argc, argv);
}
