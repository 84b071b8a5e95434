// Script engines: a loop of 1,000,000 iterations, each concatenating a string and calling a
// member of a script object through its member table. JScript always; VBScript when the build
// has the interpreter.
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

#ifdef TAVLEN_HAVE_VBSCRIPT
void BM_VBScriptConcatAndMemberCallLoop(benchmark::State &state)
{
    RunLoop(state, seVBScript, kVBScriptLoop);
}
BENCHMARK(BM_VBScriptConcatAndMemberCallLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
#else
[[maybe_unused]] const char *const kUnusedVBScriptLoop = kVBScriptLoop;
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
