// Opening and saving large files the way the user does: through the main window's file commands
// into a document tab (read, decode in one pass, hand the text to the edit control) and back
// (take the text, encode, write through a temporary file and rename).
//
// Each file is 100 MB of Czech text (TAVLEN_BENCH_MB for another size). `peak_MB` is how far the
// peak resident memory rose while the benchmark ran. The baseline reads the file into memory and
// hands the bytes to the edit component in one call: the target for a load is within 2x of it.
//
//   ./build/bench/bench_files --benchmark_counters_tabular=true
#include "BenchMain.h"
#include "core/uAppPaths.h"
#include "core/uPrompter.h"
#include "core/uSafeFile.h"
#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "app/uMain.h"
#include "encoding/uCp1250.h"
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

qint64 procStatusKb(const char *key)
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

struct PeakMemory {
    qint64 startKb;
    PeakMemory()
    {
        if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        startKb = procStatusKb("VmRSS:");
    }
    void report(benchmark::State &state) const
    {
        state.counters["peak_MB"] = double(procStatusKb("VmHWM:") - startKb) / 1024.0;
    }
};

// A prompter that answers nothing and shows nothing (a benchmark has no user).
class TSilentPrompter : public TPrompter {
public:
    void ShowMessage(const QString &) override {}
    int MessageDlg(const QString &, TMsgDlgType, TMsgDlgButtons) override { return mrNo; }
    bool InputQuery(const QString &, const QString &, QString &) override { return false; }
    QStringList OpenFiles(TFileDialogOptions &) override { return {}; }
    QString SaveFile(TFileDialogOptions &) override { return {}; }
    QString SelectDirectory(const QString &, const QString &) override { return {}; }
};

struct World {
    QTemporaryDir dir;
    QString utf8File = dir.filePath(QStringLiteral("big-utf8.txt"));
    QString cp1250File = dir.filePath(QStringLiteral("big-cp1250.txt"));
    qint64 utf8Size = 0, cp1250Size = 0;
    std::unique_ptr<TfrmTavlen> window;

    World()
    {
        qputenv("TAVLEN_HOME", dir.path().toUtf8());
        SetAppPaths(TAppPaths(dir.path() + QLatin1Char('/')));
        InstallPrompter(std::make_unique<TSilentPrompter>());
        const int mb = qEnvironmentVariableIntValue("TAVLEN_BENCH_MB");
        const qint64 target = qint64(mb > 0 ? mb : 100) << 20;
        const QString line = QStringLiteral(
            "    Příliš žluťoučký kůň úpěl ďábelské ódy; if (x < 10) { return \"ŠÍLENĚ\"; } // €\n");
        QByteArray bytes;
        for (const auto &[file, data, size] :
             {std::tuple{&utf8File, line.toUtf8(), &utf8Size}, std::tuple{&cp1250File, toCp1250(line), &cp1250Size}}) {
            bytes.clear();
            bytes.reserve(target + data.size());
            while (bytes.size() < target) bytes += data;
            WriteFileBytes(*file, bytes);
            *size = bytes.size();
        }
        window = std::make_unique<TfrmTavlen>(QStringList());
    }
};

World &world()
{
    static World w;
    return w;
}

void closeAll(TfrmTavlen &window)
{
    TDocuments *documents = window.findChild<TDocuments *>();
    while (documents->Count() > 0) documents->Close(documents->Document(0));
}

} // namespace

// Baseline: the file into memory, then the bytes into the edit component in one call.
static void BM_ReadAndSetText(benchmark::State &state)
{
    World &w = world();
    auto editor = std::make_unique<QsciScintilla>();
    PeakMemory peak;
    for (auto _ : state) {
        const QByteArray bytes = ReadFileBytes(w.utf8File);
        editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
        editor->SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.constData());
        editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    }
    state.SetBytesProcessed(state.iterations() * w.utf8Size);
    peak.report(state);
}
BENCHMARK(BM_ReadAndSetText)->Unit(benchmark::kMillisecond)->Iterations(2);

// Opening a file into a new document tab (mode 5: UTF-8, mode 0: Windows-1250).
static void BM_OpenFile(benchmark::State &state)
{
    World &w = world();
    const int mode = int(state.range(0));
    const QString file = mode == emUTF8 ? w.utf8File : w.cp1250File;
    w.window->SetEncodingMode(mode);
    PeakMemory peak;
    for (auto _ : state) {
        if (!w.window->findChild<TFiles *>()->OpenOrSwitchFile(file)) state.SkipWithError("open failed");
        state.PauseTiming();
        closeAll(*w.window);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(file).size());
    peak.report(state);
}
BENCHMARK(BM_OpenFile)->Arg(emUTF8)->Arg(emNone)->Unit(benchmark::kMillisecond)->Iterations(2);

// Saving an opened document (unchanged text, every byte written again).
static void BM_SaveFile(benchmark::State &state)
{
    World &w = world();
    const int mode = int(state.range(0));
    const QString file = mode == emUTF8 ? w.utf8File : w.cp1250File;
    w.window->SetEncodingMode(mode);
    if (!w.window->findChild<TFiles *>()->OpenOrSwitchFile(file)) state.SkipWithError("open failed");
    TEnhancedSynEdit *edit = w.window->findChild<TDocuments *>()->ActiveEditor();
    PeakMemory peak;
    for (auto _ : state)
        if (!w.window->findChild<TFiles *>()->SaveFile(false, edit)) state.SkipWithError("save failed");
    state.SetBytesProcessed(state.iterations() * QFileInfo(file).size());
    peak.report(state);
    closeAll(*w.window);
}
BENCHMARK(BM_SaveFile)->Arg(emUTF8)->Arg(emNone)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { world().window.reset(); });
}
