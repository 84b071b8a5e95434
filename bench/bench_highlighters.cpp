// Highlighters: tokenizing throughput per language on generated 10 MB sources, and the cost of
// restyling after one character typed at the top of a 1,000,000-line C++ file (the bridge stops
// as soon as a line ends in the same range state as before).
#include "highlighters/ui/uSynScintillaLexer.h"
#include "highlighters/udmHighlighters.h"
#include "highlighters/uSynLanguages.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {
struct Language {
    const char *component;
    const char *sample;
};
const Language languages[] = {
    {"SynPasSyn", "pascal.pas"},     {"SynDfmSyn", "form.dfm"},        {"SynCppSyn", "sample.cpp"},
    {"SynCSiemensSyn", "siemens.c"}, {"SynCSSyn", "sample.cs"},        {"SynAsmSyn", "x86.asm"},
    {"SynAsm51Syn", "sample.a51"},   {"SynVBSyn", "module.bas"},       {"SynJavaSyn", "Sample.java"},
    {"SynPHPSyn", "page.php"},       {"SynPerlSyn", "script.pl"},      {"SynPythonSyn", "sample.py"},
    {"SynJScriptSyn", "sample.js"},  {"SynVBScriptSyn", "sample.vbs"}, {"SynSQLSyn", "sample.sql"},
    {"SynHTMLSyn", "page.html"},     {"SynCssSyn", "style.css"},       {"SynBatSyn", "build.bat"},
    {"SynIniSyn", "settings.ini"},   {"SynTeXSyn", "doc.tex"},         {"SynXMLSyn", "data.xml"},
    {"SynProgressSyn", "sample.p"},  {"SynFoxproSyn", "sample.prg"},   {"SynInnoSyn", "setup.iss"},
    {"SynFortranSyn", "sample.for"}, {"SynAWKSyn", "sample.awk"},      {"SynIdlSyn", "sample.idl"},
    {"SynMultiHTMLSyn", "index.html"},
};

QString sourceDir()
{
    const QByteArray env = qgetenv("TAVLEN_SOURCE_DIR");
    // Without TAVLEN_SOURCE_DIR: the benchmark sits in build/bench/ of the source tree.
    return env.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../..") : QString::fromLocal8Bit(env);
}

// The sample repeated up to about 10 MB, split into lines.
QStringList generated(const char *sample)
{
    QFile f(sourceDir() + QStringLiteral("/tests/highlighters/samples/") + QLatin1String(sample));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    // Whatever follows Perl's __END__ is data: repeat only the code.
    const qsizetype end = lines.indexOf(QStringLiteral("__END__"));
    if (end >= 0) lines = lines.mid(0, end);
    QStringList out;
    qsizetype bytes = 0;
    while (bytes < 10 * 1024 * 1024)
        for (const QString &l : lines) {
            out << l;
            bytes += l.size() + 1;
        }
    return out;
}

void BM_Tokenize(benchmark::State &state, const Language &language)
{
    TSynCustomHighlighter *h = dmHighlighters()->FindComponent(QLatin1String(language.component));
    const QStringList lines = generated(language.sample);
    if (!h || lines.isEmpty()) {
        state.SkipWithError("sample missing");
        return;
    }
    qint64 bytes = 0;
    for (const QString &l : lines) bytes += l.size() + 1;
    TSynTokenList tokens;
    for (auto _ : state) {
        int range = 0;
        for (const QString &l : lines) {
            tokens.clear();
            range = h->TokenizeLine(l, range, tokens);
        }
        benchmark::DoNotOptimize(range);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Typing one character on the first line of a 1,000,000-line C++ file, then painting the first
// screen (50 lines).
void BM_RestyleAfterTypingAtTop(benchmark::State &state)
{
    QsciScintilla editor;
    auto *lexer = new TSynScintillaLexer(dmHighlighters()->FindComponent(QStringLiteral("SynCppSyn")), &editor);
    editor.setLexer(lexer);
    QByteArray text;
    text.reserve(30 * 1000 * 1000);
    for (int i = 0; i < 1000000; ++i) {
        text += "    int value";
        text += QByteArray::number(i);
        text += " = compute(";
        text += QByteArray::number(i % 97);
        text += "); // step\n";
    }
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    const long screenEnd = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 50);
    qint64 lines = 0;
    for (auto _ : state) {
        const qint64 before = lexer->LinesTokenized();
        editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, static_cast<const char *>("x"));
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, screenEnd);
        lines += lexer->LinesTokenized() - before;
        state.PauseTiming();
        editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0L, 1L);
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, screenEnd);
        state.ResumeTiming();
    }
    state.counters["lines_restyled"] = benchmark::Counter(double(lines) / double(state.iterations()));
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const Language &l : languages)
        benchmark::RegisterBenchmark((std::string("BM_Tokenize/") + l.component).c_str(), BM_Tokenize, l)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RestyleAfterTypingAtTop", BM_RestyleAfterTypingAtTop)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreeHighlighters();
    return 0;
}
