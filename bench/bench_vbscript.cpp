// Script speed: a loop of 1,000,000 iterations with a string concatenation and a call of a host
// object's member in each, in VBScript and (when the JScript engine is linked in) in JScript.
#include "scripting/uAutoObject.h"
#include "scripting/uScriptEngine.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QObject>

#include <benchmark/benchmark.h>


namespace {

class TBenchObject : public TTavlenAutoObject {
public:
    TBenchObject() : TTavlenAutoObject(QStringLiteral("TBenchObject"))
    {
        AddFunction(1, QStringLiteral("Add"), {TArgType::Int32, TArgType::Int32}, TArgType::Int32,
                    [](const QVariantList &a) { return QVariant(a.value(0).toInt() + a.value(1).toInt()); });
    }
};

class TBenchSite : public IScriptSite {
public:
    TScriptObject Object = std::make_shared<TBenchObject>();
    QString LastError;
    TScriptObject GetItemInfo(const QString &name) override { return name == QLatin1String("B") ? Object : nullptr; }
    void OnScriptError(const QString &, const QString &description, int, int) override { LastError = description; }
    int MsgBox(const QString &, int, const QString &) override { return 1; }
    bool InputBox(const QString &, const QString &, const QString &, QString &) override { return false; }
};

const char *const kVbLoop = R"VB(
Function Main()
  Dim i, s, n
  For i = 1 To 1000000
    s = s & "x"
    n = B.Add(i, 1)
  Next
  If Len(s) <> 1000000 Or n <> 1000001 Then Err.Raise 5
End Function
)VB";

const char *const kJsLoop = R"JS(
function Main() {
  var s = "", n = 0;
  for (var i = 1; i <= 1000000; i++) {
    s += "x";
    n = B.Add(i, 1);
  }
  if (s.length != 1000000 || n != 1000001) throw new Error("wrong result");
}
)JS";

void RunLoop(benchmark::State &state, std::unique_ptr<IScriptEngine> engine, const char *text)
{
    TBenchSite site;
    engine->SetScriptSite(&site);
    engine->AddNamedItem(QStringLiteral("B"));
    if (!engine->ParseScriptText(QString::fromLatin1(text))) {
        state.SkipWithError(site.LastError.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        if (!engine->CallFunction(QStringLiteral("Main"))) {
            state.SkipWithError(site.LastError.toStdString().c_str());
            return;
        }
    }
}

void BM_VBScriptLoop(benchmark::State &state)
{
    RunLoop(state, CreateVBScriptEngine(), kVbLoop);
}
BENCHMARK(BM_VBScriptLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JScriptLoop(benchmark::State &state)
{
    RunLoop(state, CreateJScriptEngine(), kJsLoop);
}
BENCHMARK(BM_JScriptLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same loop in QJSEngine with a plain QObject member: the floor any bridge to it can reach.
class TJsBenchObject : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE int Add(int a, int b) const { return a + b; }
};

void BM_QJSEngineLoopDirect(benchmark::State &state)
{
    QJSEngine js;
    TJsBenchObject object;
    js.globalObject().setProperty(QStringLiteral("B"), js.newQObject(&object));
    js.setObjectOwnership(&object, QJSEngine::CppOwnership);
    const QJSValue loaded = js.evaluate(QString::fromLatin1(kJsLoop));
    if (loaded.isError()) {
        state.SkipWithError(loaded.toString().toStdString().c_str());
        return;
    }
    QJSValue main = js.globalObject().property(QStringLiteral("Main"));
    for (auto _ : state) {
        const QJSValue r = main.call();
        if (r.isError()) {
            state.SkipWithError(r.toString().toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(BM_QJSEngineLoopDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

// The interpreter alone: arithmetic and a local variable, no host calls.
void BM_VBScriptArithmetic(benchmark::State &state)
{
    RunLoop(state, CreateVBScriptEngine(), R"VB(
Sub Main
  Dim i, total
  For i = 1 To 1000000
    total = total + i Mod 7
  Next
End Sub
)VB");
}
BENCHMARK(BM_VBScriptArithmetic)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

#include "bench_vbscript.moc"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the JScript engine needs an application object
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
