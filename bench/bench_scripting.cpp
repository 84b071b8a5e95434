// Script engines: a loop of 1,000,000 iterations, each concatenating a string and calling a
// member of a script object through its member table. JScript always; VBScript when the build
// has the interpreter. Then a loop over a Scripting.Dictionary (100,000 lookups and additions),
// the same program as bench/scripts/dict.js and dict.vbs.
//
// The Dictionary loop, measured by hand with tavlen-script on bench/scripts/dict.* (a loaded
// two-core machine, wall and user time):
//   JScript members behind a Proxy trap, calls through a rest array:  3.6-3.8 s, 0.49-0.55 s user
//   members on a shared prototype, short calls without an array:     1.9-2.0 s, 0.33-0.38 s user
//   VBScript:                                                        0.3-0.4 s, 0.07 s user
// Most of what is left in JScript is the engine's own garbage collector (the loop's strings).
//   Exists and Item straight from the handler, string keys looked up by their text, the first
//   heap chunks pinned so a collection does not hand them back to the system:
//                                                                    0.16 s user+sys (1M: 1.3 s)
//   VBScript (with the same string-key lookup):                      0.07 s          (1M: 0.40 s)
//   The JScript engine alone, "k" + (i % 1000) into a plain object:  1M: 0.8 s - the engine's
//   global-variable lookups and string making cost more than the whole VBScript loop.
// bench/scripts/concat.vbs ("s = s & "x" & i", 20,000 times) took 10.7-12.4 s while only
// "s = s & x" appended in place; appending "x" & i in place it takes 0.13 s (concat.js 0.3 s).
#include "scripting/ScriptSite.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

class TCounter : public TTavlenAutoObject {
public:
    TCounter() : TTavlenAutoObject(QStringLiteral("TCounter"))
    {
        AddFunction(1, QStringLiteral("Add"), {TArgType::Int32, TArgType::Int32}, TArgType::Int32,
                    [](const QVariantList &a) { return QVariant(a[0].toInt() + a[1].toInt()); });
        AddMethod(2, QStringLiteral("Check"), {TArgType::Int32, TArgType::Int32}, [](const QVariantList &a) {
            if (a[0].toInt() != a[1].toInt()) throw EScriptingException(QStringLiteral("wrong result"));
        });
    }
};

const char *kJScriptLoop = R"JS(
function Main() {
    var s = "", n = 0;
    for (var i = 0; i < 1000000; i++) {
        s = s + "x";
        n = Obj.Add(n, 1);
    }
    Obj.Check(n, s.length);
}
)JS";

// The two halves of the loop alone, to tell the engine's string work from the bridge's calls.
const char *kJScriptConcatOnly = R"JS(
function Main() {
    var s = "";
    for (var i = 0; i < 1000000; i++) s = s + "x";
    Obj.Check(s.length, 1000000);
}
)JS";

const char *kJScriptCallOnly = R"JS(
function Main() {
    var n = 0;
    for (var i = 0; i < 1000000; i++) n = Obj.Add(n, 1);
    Obj.Check(n, 1000000);
}
)JS";

const char *kVBScriptLoop = R"VBS(
Sub Main
    Dim s, n, i
    s = ""
    n = 0
    For i = 1 To 1000000
        s = s & "x"
        n = Obj.Add(n, 1)
    Next
    Obj.Check n, Len(s)
End Sub
)VBS";

const char *kJScriptDictionaryLoop = R"JS(
function Main() {
    var d = new ActiveXObject("Scripting.Dictionary"), sum = 0;
    for (var i = 0; i < 100000; i++) {
        var k = "k" + (i % 1000);
        if (d.Exists(k)) sum += d.Item(k); else d.Add(k, i);
    }
    Obj.Check(d.Count, 1000);
}
)JS";

const char *kVBScriptDictionaryLoop = R"VBS(
Sub Main
    Dim d, i, k, sum
    Set d = CreateObject("Scripting.Dictionary")
    sum = 0
    For i = 0 To 99999
        k = "k" & (i Mod 1000)
        If d.Exists(k) Then sum = sum + d.Item(k) Else d.Add k, i
    Next
    Obj.Check d.Count, 1000
End Sub
)VBS";

void RunLoop(benchmark::State &state, int kind, const char *text)
{
    bool failed = false;
    TScripting scripting;
    scriptinglog::SetFile(QString());
    scripting.TimeLimit = 0;
    auto counter = std::make_shared<TCounter>();
    scripting.OnAddInterfaces = [&](TScripting &s) { s.AddInterface(QStringLiteral("Obj"), counter); };
    scripting.OnAddNameItems = [](TScripting &s) { s.AddNameItem(QStringLiteral("Obj")); };
    scripting.OnScriptError = [&](TActiveScriptSite &, const QString &, const QString &description, int, int) {
        failed = true;
        state.SkipWithError(description.toUtf8().constData());
    };
    scripting.SetScriptEngine(kind);
    scripting.ScriptText = QString::fromUtf8(text).split(u'\n');
    scripting.MethodName = QStringLiteral("Main");
    scripting.PrepareEngine();
    if (!scripting.ParseScript(scripting.ScriptText.join(u'\n'))) return;
    for (auto _ : state) {
        scripting.FireMethod(QStringLiteral("Main"));
        if (failed) break;
    }
}

void BM_JScriptConcatAndMemberCallLoop(benchmark::State &state)
{
    RunLoop(state, seJScript, kJScriptLoop);
}
BENCHMARK(BM_JScriptConcatAndMemberCallLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JScriptConcatOnlyLoop(benchmark::State &state)
{
    RunLoop(state, seJScript, kJScriptConcatOnly);
}
BENCHMARK(BM_JScriptConcatOnlyLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JScriptMemberCallOnlyLoop(benchmark::State &state)
{
    RunLoop(state, seJScript, kJScriptCallOnly);
}
BENCHMARK(BM_JScriptMemberCallOnlyLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JScriptDictionaryLoop(benchmark::State &state)
{
    RunLoop(state, seJScript, kJScriptDictionaryLoop);
}
BENCHMARK(BM_JScriptDictionaryLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef TAVLEN_HAVE_VBSCRIPT
void BM_VBScriptDictionaryLoop(benchmark::State &state)
{
    RunLoop(state, seVBScript, kVBScriptDictionaryLoop);
}
BENCHMARK(BM_VBScriptDictionaryLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VBScriptConcatAndMemberCallLoop(benchmark::State &state)
{
    RunLoop(state, seVBScript, kVBScriptLoop);
}
BENCHMARK(BM_VBScriptConcatAndMemberCallLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
#else
[[maybe_unused]] const char *const kUnusedVBScriptLoop = kVBScriptLoop;
[[maybe_unused]] const char *const kUnusedVBScriptDictionaryLoop = kVBScriptDictionaryLoop;
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
