// The object model from scripts: 100,000 reads of Lines.Items of a 1,000-line document in a
// script loop, in VBScript and in JScript (one iteration = the whole loop; divide by 100,000 for
// the cost of one call).
#include "BenchMain.h"
#include "scripting/ScriptSite.h"
#include "scripting/objects/uScriptingMemory.h"
#include "scripting/objects/ui/uInterfaceClass.h"
#include "scripting/objects/ui/uScriptEditorObjects.h"
#include "editor/uEnhancedSynEdit.h"
#include "ui/uActionList.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Only the active edit and the memory are real here; the other host calls return empty, false or
// null, and Interface throws.
class TBenchHost : public TScriptEditorHost {
public:
    explicit TBenchHost(TEnhancedSynEdit &edit) : m_edit(edit) {}
    TScriptingMemory &Memory() override { return m_memory; }
    // A script that reaches for actions gets an EScriptingException, since there is no object to
    // return a reference to.
    TInterfaceClass &Interface() override { throw EScriptingException(QStringLiteral("no actions here")); }
    TEnhancedSynEdit *ActiveEdit() override { return &m_edit; }
    QString FileNameOf(TEnhancedSynEdit *) override { return {}; }
    QString HighlighterNameOf(TEnhancedSynEdit *) override { return {}; }
    TAction *Command(const QString &) override { return nullptr; }
    bool NewFileWithHighlighter(const QString &) override { return false; }
    bool OpenFile(const QString &) override { return false; }
    bool WordWrap() override { return false; }
    void SetWordWrap(bool) override {}
    void SetWaitCursor(bool) override {}

private:
    // This is held by reference, so the edit must outlive the host; in RunLoop both are locals,
    // and the edit is declared first.
    TEnhancedSynEdit &m_edit;
    TScriptingMemory m_memory;
};

void RunLoop(benchmark::State &state, int kind, const QString &text)
{
    TEnhancedSynEdit edit;
    QStringList lines;
    for (int i = 0; i < 1000; ++i) lines << QStringLiteral("Line %1 of the benchmark document").arg(i);
    edit.Lines().LoadLines(lines);
    TBenchHost host(edit);
    TScripting scripting;
    // The callback registers an Editor object that wraps the host, and the next one makes that
    // name visible to scripts.
    scripting.OnAddInterfaces = [&](TScripting &s) { s.AddInterface(QStringLiteral("Editor"), std::make_shared<TEditor>(host)); };
    scripting.OnAddNameItems = [](TScripting &s) { s.AddNameItem(QStringLiteral("Editor")); };
    // The engine must be chosen, then prepared, then given the script, before Main can be fired.
    scripting.SetScriptEngine(kind);
    scripting.PrepareEngine();
    scripting.ParseScript(text);
    for (auto _ : state) scripting.FireMethod(QStringLiteral("Main"));
    // One iteration runs the script's whole 100,000-read loop, so the items count reads, not
    // iterations.
    state.SetItemsProcessed(state.iterations() * 100000);
}

} // namespace

static void BM_LinesItems100k_VBScript(benchmark::State &state)
{
    RunLoop(state, seVBScript,
            QStringLiteral("Sub Main\r\nSet l = Editor.ActiveEdit.Lines\r\nFor i = 1 To 100000\r\n"
                           "s = l.Items((i Mod 1000) + 1)\r\nNext\r\nEnd Sub\r\n"));
}
BENCHMARK(BM_LinesItems100k_VBScript)->Unit(benchmark::kMillisecond);

static void BM_LinesItems100k_JScript(benchmark::State &state)
{
    RunLoop(state, seJScript,
            QStringLiteral("function Main() {\r\nvar l = Editor.ActiveEdit.Lines, s;\r\n"
                           "for (var i = 1; i <= 100000; i++) s = l.Items((i % 1000) + 1);\r\n}\r\n"));
}
BENCHMARK(BM_LinesItems100k_JScript)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
