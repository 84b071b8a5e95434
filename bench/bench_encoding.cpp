// Opening and saving large files in the encoding modes, and the letter conversion.
//
// Each file is 100 MB of Czech text (set TAVLEN_BENCH_MB for another size). Besides the time, every
// benchmark reports `peak_MB`: how far the process's peak resident memory rose above what it used
// when the benchmark started. Two baselines show what a load is measured against: reading the
// file into memory (what `cat` does) and handing those bytes to the edit component.
//
//   ./build/bench/bench_encoding --benchmark_counters_tabular=true
#include "BenchMain.h"
#include "encoding/uCp1250.h"
#include "encoding/uCzech.h"
#include "core/uSafeFile.h"
#include "encoding/uFileText.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

qint64 fileMegabytes()
{
    const int mb = qEnvironmentVariableIntValue("TAVLEN_BENCH_MB");
    return mb > 0 ? mb : 100;
}

// Kernel figures of this process, in kB.
qint64 procStatus(const char *key)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    qint64 value = 0;
    const size_t len = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, len) == 0) value = std::atoll(line + len + 1);
    std::fclose(f);
    return value;
}

// Peak memory of one benchmark: the kernel's high-water mark is reset at the start.
struct PeakMemory {
    qint64 startKb;
    PeakMemory()
    {
        if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        startKb = procStatus("VmRSS:");
    }
    void report(benchmark::State &state) const
    {
        state.counters["peak_MB"] = double(procStatus("VmHWM:") - startKb) / 1024.0;
    }
};

// The test files, written once: the same Czech text in UTF-8 and in Windows-1250.
struct Corpus {
    QTemporaryDir dir;
    QString utf8File = dir.filePath(QStringLiteral("big-utf8.txt"));
    QString cp1250File = dir.filePath(QStringLiteral("big-cp1250.txt"));
    QString utf16File = dir.filePath(QStringLiteral("big-utf16.txt"));
    qint64 utf8Size = 0, cp1250Size = 0, utf16Size = 0;

    Corpus()
    {
        const QString line = QStringLiteral(
            "    Příliš žluťoučký kůň úpěl ďábelské ódy; if (x < 10) { return \"ŠÍLENĚ\"; } // €\r\n");
        const QByteArray u8line = line.toUtf8();
        const QByteArray cpline = toCp1250(line);
        const qint64 target = fileMegabytes() << 20;
        QByteArray u8, cp;
        u8.reserve(target + u8line.size());
        cp.reserve(target + cpline.size());
        while (u8.size() < target) u8 += u8line;
        while (cp.size() < target) cp += cpline;
        WriteFileBytes(utf8File, u8);
        WriteFileBytes(cp1250File, cp);
        TFileText t = DecodeFileText(cp, emNone);
        cp.clear();
        u8.clear();
        WriteFileBytes(utf16File, EncodeFileText(t, emUnicode));
        utf8Size = QFileInfo(utf8File).size();
        cp1250Size = QFileInfo(cp1250File).size();
        utf16Size = QFileInfo(utf16File).size();
    }
};

Corpus &corpus()
{
    static Corpus c;
    return c;
}

struct FileOf {
    QString name;
    qint64 size;
};

FileOf fileFor(int mode)
{
    Corpus &c = corpus();
    if (mode == emUTF8) return {c.utf8File, c.utf8Size};
    if (mode == emUnicode) return {c.utf16File, c.utf16Size};
    return {c.cp1250File, c.cp1250Size};
}

// The way the editor receives a decoded text: with its length (it may hold NUL), undo off.
void putIntoEditor(QsciScintilla &editor, const QByteArray &utf8)
{
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    editor.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()),
                         utf8.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
}

} // namespace

// Baseline: the file into memory, as `cat` reads it.
static void BM_ReadFileOnly(benchmark::State &state)
{
    const FileOf f = fileFor(int(state.range(0)));
    PeakMemory peak;
    for (auto _ : state) benchmark::DoNotOptimize(ReadFileBytes(f.name).size());
    state.SetBytesProcessed(state.iterations() * f.size);
    peak.report(state);
}
BENCHMARK(BM_ReadFileOnly)->Arg(emUTF8)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: the file's bytes read and set as the edit component's text.
static void BM_ReadAndSetEditorText(benchmark::State &state)
{
    const FileOf f = fileFor(emUTF8);
    auto editor = std::make_unique<QsciScintilla>();
    PeakMemory peak;
    for (auto _ : state) {
        const QByteArray bytes = ReadFileBytes(f.name);
        editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
        editor->SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.constData());
        editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    }
    state.SetBytesProcessed(state.iterations() * f.size);
    peak.report(state);
}
BENCHMARK(BM_ReadAndSetEditorText)->Unit(benchmark::kMillisecond)->Iterations(2);

// Opening: read and decode (the text is then ready for the editor).
static void BM_OpenDecode(benchmark::State &state)
{
    const int mode = int(state.range(0));
    const FileOf f = fileFor(mode);
    PeakMemory peak;
    for (auto _ : state) {
        const TFileText t = DecodeFileText(ReadFileBytes(f.name), mode);
        benchmark::DoNotOptimize(t.Text.size());
    }
    state.SetBytesProcessed(state.iterations() * f.size);
    peak.report(state);
}
BENCHMARK(BM_OpenDecode)->Arg(emUTF8)->Arg(emNone)->Arg(emUnicode)->Unit(benchmark::kMillisecond)->Iterations(3);

// Decoding alone, from bytes already in memory.
static void BM_DecodeInMemory(benchmark::State &state)
{
    const int mode = int(state.range(0));
    const QByteArray bytes = ReadFileBytes(fileFor(mode).name);
    for (auto _ : state) benchmark::DoNotOptimize(DecodeFileText(bytes, mode).Text.size());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeInMemory)->Arg(emUTF8)->Arg(emNone)->Arg(emUnicode)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening all the way into the editor.
static void BM_OpenIntoEditor(benchmark::State &state)
{
    const int mode = int(state.range(0));
    const FileOf f = fileFor(mode);
    auto editor = std::make_unique<QsciScintilla>();
    PeakMemory peak;
    for (auto _ : state) {
        const TFileText t = DecodeFileText(ReadFileBytes(f.name), mode);
        putIntoEditor(*editor, t.Text);
    }
    state.SetBytesProcessed(state.iterations() * f.size);
    peak.report(state);
}
BENCHMARK(BM_OpenIntoEditor)->Arg(emUTF8)->Arg(emNone)->Unit(benchmark::kMillisecond)->Iterations(2);

// Saving: encode and write through a temporary file.
static void BM_SaveEncode(benchmark::State &state)
{
    const int mode = int(state.range(0));
    const FileOf f = fileFor(mode);
    const TFileText t = DecodeFileText(ReadFileBytes(f.name), mode);
    const QString out = corpus().dir.filePath(QStringLiteral("saved.txt"));
    PeakMemory peak;
    for (auto _ : state) {
        TUnencodable u;
        WriteFileBytes(out, EncodeFileText(t, mode, &u));
        if (u.Any()) state.SkipWithError("text not encodable");
    }
    state.SetBytesProcessed(state.iterations() * f.size);
    peak.report(state);
}
BENCHMARK(BM_SaveEncode)->Arg(emUTF8)->Arg(emNone)->Arg(emUnicode)->Unit(benchmark::kMillisecond)->Iterations(3);

// Only the check that asks before saving what the mode cannot hold.
static void BM_FindUnencodable(benchmark::State &state)
{
    const int mode = int(state.range(0));
    const TFileText t = DecodeFileText(ReadFileBytes(corpus().utf8File), emUTF8);
    for (auto _ : state) benchmark::DoNotOptimize(FindUnencodable(t.Text, mode).Count);
    state.SetBytesProcessed(state.iterations() * t.Text.size());
}
BENCHMARK(BM_FindUnencodable)->Arg(emNone)->Arg(emUnicode)->Unit(benchmark::kMillisecond)->Iterations(3);

// The letter conversion of the conversion commands on single-byte text.
static void BM_Convert(benchmark::State &state)
{
    const QByteArray text = ReadFileBytes(corpus().cp1250File);
    PeakMemory peak;
    for (auto _ : state) benchmark::DoNotOptimize(Convert(csCP1250, csLatin2, text).size());
    state.SetBytesProcessed(state.iterations() * text.size());
    peak.report(state);
}
BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same on the editor's Unicode text (a selection handed over as QString).
static void BM_ConvertUnicode(benchmark::State &state)
{
    const QString text = fromCp1250(ReadFileBytes(corpus().cp1250File).left(10 << 20));
    for (auto _ : state) benchmark::DoNotOptimize(Convert(csCP1250, csNothing, QStringView(text)).size());
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ConvertUnicode)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
