// The script host driven end to end with real engines: JScript always, VBScript when this build
// has the interpreter (otherwise a small stand-in engine takes kind 0 where a second language is
// needed).
#include "scripting/ScriptSite.h"

#include "core/uErrors.h"
#include "resources/uMessages.h"
#include "scripting/ScriptTestObject.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramDir.h"

#include "scripting/QtPrinters.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <thread>

namespace {

struct TErrorRecord {
    QString Source, Description;
    int Line = -1, CharPos = -1;
};

#ifndef TAVLEN_HAVE_VBSCRIPT
// Stands in for VBScript: "Sub Name" lines define functions, "Obj.Record text" lines record text.
class TStandInEngine : public IScriptEngine {
public:
    void SetScriptSite(IScriptSite *site) override { m_site = site; }
    bool AddNamedItem(const QString &) override { return true; }
    bool ParseScriptText(const QString &text) override
    {
        for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
            if (line.startsWith(QStringLiteral("Sub "))) m_functions << line.mid(4).trimmed();
            if (line.startsWith(QStringLiteral("Obj.Record ")))
                m_site->GetItemInfo(QStringLiteral("Obj"))->Invoke(QStringLiteral("Record"), TMemberKind::Method, {line.mid(11)}, false);
        }
        return true;
    }
    bool HasFunction(const QString &name) override { return m_functions.contains(name, Qt::CaseInsensitive); }
    bool CallFunction(const QString &) override { return true; }
    void Stop() override { m_functions.clear(); }
    void Interrupt() override {}
    void SetTimeLimit(int) override {}

private:
    IScriptSite *m_site = nullptr;
    QStringList m_functions;
};
#endif

class TTestScripting : public TScripting {
protected:
    std::unique_ptr<IScriptEngine> CreateEngine(int kind) override
    {
#ifndef TAVLEN_HAVE_VBSCRIPT
        if (kind == seVBScript) return std::make_unique<TStandInEngine>();
#endif
        return TScripting::CreateEngine(kind);
    }
};

class ScriptHost : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        m_scripting.OnAddInterfaces = [this](TScripting &s) { s.AddInterface(QStringLiteral("Obj"), m_obj); };
        m_scripting.OnAddNameItems = [this](TScripting &s) { s.AddNameItem(QStringLiteral("Obj")); };
        m_scripting.OnScriptError = [this](TActiveScriptSite &, const QString &source, const QString &description,
                                           int line, int charPos) {
            m_errors.push_back({source, description, line, charPos});
        };
    }

    bool VB() const { return GetParam() == seVBScript; }
    QString Src(const char *js, const char *vbs) const { return QString::fromUtf8(VB() ? vbs : js); }

    void Run(const QString &text, const QString &method = QStringLiteral("Main"))
    {
        m_scripting.SetScriptEngine(GetParam());
        m_scripting.ScriptText = text.split(u'\n');
        m_scripting.MethodName = method;
        m_scripting.RunScript();
    }

    TTempProgramDir m_dir;
    TPrompterScope m_prompter;
    TTestScripting m_scripting;
    std::shared_ptr<TTestObject> m_obj = std::make_shared<TTestObject>();
    std::vector<TErrorRecord> m_errors;
};

TEST_P(ScriptHost, GlobalCodeRunsWhenParsedAndMainIsCalledByName)
{
    Run(Src("Obj.Record('global');\nfunction Main() {\n  Obj.Record('main');\n}\n",
            "Obj.Record \"global\"\nSub Main\n  Obj.Record \"main\"\nEnd Sub\n"));
    EXPECT_EQ(m_obj->Records, QStringList({"global", "main"}));
    EXPECT_TRUE(m_errors.empty());
    EXPECT_TRUE(m_prompter->AllTexts().isEmpty());
}

TEST_P(ScriptHost, MissingMainIsReportedOnceAfterTheGlobalCodeRan)
{
    Run(Src("Obj.Record('global');\nfunction Other() {}\n", "Obj.Record \"global\"\nSub Other\nEnd Sub\n"));
    EXPECT_EQ(m_obj->Records, QStringList({"global"}));
    EXPECT_EQ(m_prompter->AllTexts(), QStringList({"The method Main was not found in the script..."}));
}

TEST_P(ScriptHost, SecondRunRepeatsGlobalCodeAndKeepsARemovedFunction)
{
    Run(Src("Obj.Record('global 1');\nfunction Main() {}\nfunction Helper() { Obj.Record('helper'); }\n",
            "Obj.Record \"global 1\"\nSub Main\nEnd Sub\nSub Helper\n  Obj.Record \"helper\"\nEnd Sub\n"));
    Run(Src("Obj.Record('global 2');\nfunction Main() {}\n", "Obj.Record \"global 2\"\nSub Main\nEnd Sub\n"),
        QStringLiteral("Helper"));
    EXPECT_EQ(m_obj->Records, QStringList({"global 1", "global 2", "helper"}));
    EXPECT_TRUE(m_prompter->AllTexts().isEmpty());
}

TEST_P(ScriptHost, SwitchingLanguageDropsTheOtherLanguagesFunctions)
{
    Run(Src("function Helper() {}\nfunction Main() {}\n", "Sub Helper\nEnd Sub\nSub Main\nEnd Sub\n"));
    ASSERT_TRUE(m_prompter->AllTexts().isEmpty());
    const int other = VB() ? seJScript : seVBScript;
    m_scripting.SetScriptEngine(other);
    EXPECT_FALSE(m_scripting.EngineStarted());
    EXPECT_TRUE(m_scripting.NeedsInitialisation());
    m_scripting.ScriptText = QString::fromUtf8(other == seJScript ? "function Main() {}" : "Sub Main\nEnd Sub").split(u'\n');
    m_scripting.MethodName = QStringLiteral("Helper");
    m_scripting.RunScript();
    EXPECT_EQ(m_prompter->AllTexts(), QStringList({"The method Helper was not found in the script..."}));
    EXPECT_TRUE(m_scripting.EngineStarted());
    EXPECT_FALSE(m_scripting.NeedsInitialisation());
}

TEST_P(ScriptHost, SyntaxErrorReachesTheHandlerCountedFromZeroAndNothingRuns)
{
    // The error sits at the third line, fifth character.
    Run(Src("Obj.Record('global');\nfunction Main() { Obj.Record('main'); }\nx = );\n",
            "Obj.Record \"global\"\nSub Main\nx = )\nEnd Sub\n"));
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0].Line, 2);
    EXPECT_EQ(m_errors[0].CharPos, 4);
    EXPECT_TRUE(m_errors[0].Source.contains(QStringLiteral("compilation error")));
    EXPECT_TRUE(m_obj->Records.isEmpty());
    EXPECT_TRUE(m_prompter->AllTexts().isEmpty());
}

TEST_P(ScriptHost, LinesSplitFromAWindowsFileKeepTheirNumbers)
{
    // Lines that still end with CR (a CR LF file split at LF) count once each.
    Run(Src("Obj.Record('global');\r\nfunction Main() {\r\n  Obj.Fail();\r\n}\r\n",
            "Obj.Record \"global\"\r\nSub Main\r\n  Obj.Fail\r\nEnd Sub\r\n"));
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0].Line, 2);
}

TEST_P(ScriptHost, FailingMemberCallBecomesARunTimeErrorWithItsMessage)
{
    Run(Src("function Main() {\n  Obj.Record('before');\n  Obj.Fail();\n  Obj.Record('after');\n}\n",
            "Sub Main\n  Obj.Record \"before\"\n  Obj.Fail\n  Obj.Record \"after\"\nEnd Sub\n"));
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0].Description, QStringLiteral("TTestObject: It failed."));
    EXPECT_EQ(m_errors[0].Line, 2);
    EXPECT_TRUE(m_errors[0].Source.contains(QStringLiteral("runtime error")));
    EXPECT_EQ(m_obj->Records, QStringList({"before"}));
}

TEST_P(ScriptHost, ErrorWithoutAHandlerShowsTheDefaultReport)
{
    const QString text = Src("function Main() {\n  Obj.Fail();\n}\n", "Sub Main\n  Obj.Fail\nEnd Sub\n");
    Run(text);
    ASSERT_EQ(m_errors.size(), 1u);
    // The handler is consulted at each error, also for an engine made before it changed.
    m_scripting.OnScriptError = nullptr;
    Run(text);
    EXPECT_EQ(m_errors.size(), 1u);
    const QStringList texts = m_prompter->AllTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("File: "))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("\r\nDescription: TTestObject: It failed.\r\nLine: 1\r\nColumn ")))
        << texts[0].toStdString();
}

TEST_P(ScriptHost, EndlessLoopIsStoppedAndTheEngineStaysUsable)
{
    m_scripting.TimeLimit = 300;
    Run(Src("function Main() {\n  for (;;) {}\n}\n", "Sub Main\n  Do\n  Loop\nEnd Sub\n"));
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_FALSE(m_errors[0].Description.isEmpty());
    m_errors.clear();
    Run(Src("function Main() { Obj.Record('again'); }\n", "Sub Main\n  Obj.Record \"again\"\nEnd Sub\n"));
    EXPECT_EQ(m_obj->Records, QStringList({"again"}));
    EXPECT_TRUE(m_errors.empty());
}

TEST_P(ScriptHost, InterruptFromAnotherThreadStopsTheScript)
{
    m_scripting.TimeLimit = 0;
    m_obj->Records.clear();
    std::thread stopper([this] {
        // Waits until the script is inside its loop.
        while (m_obj->Count == 0) std::this_thread::yield();
        m_scripting.Interrupt();
    });
    Run(Src("function Main() {\n  Obj.Count = 1;\n  while (true) {}\n}\n",
            "Sub Main\n  Obj.Count = 1\n  Do While True\n  Loop\nEnd Sub\n"));
    stopper.join();
    ASSERT_EQ(m_errors.size(), 1u);
}

TEST_P(ScriptHost, NameItemsAndInterfacesOnlyInsideTheirOwnEvents)
{
    struct Case {
        const char *Name;
        std::function<void(TScripting &)> Interfaces, NameItems;
        const char *Reason;
    };
    const auto addName = [](TScripting &s) { s.AddNameItem(QStringLiteral("Obj")); };
    const auto addObj = [this](TScripting &s) { s.AddInterface(QStringLiteral("Obj"), m_obj); };
    const Case cases[] = {
        {"name item from the interfaces event", [&](TScripting &s) { addObj(s); addName(s); }, addName,
         msg::AddNameItemOutsideEvent},
        {"interface from the name items event", addObj, [&](TScripting &s) { addName(s); addObj(s); },
         msg::AddInterfaceOutsideEvent},
        {"name the engine refuses", addObj, [](TScripting &s) { s.AddNameItem(QStringLiteral("not a name")); },
         "Cannot add NameItem not a name."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TTestScripting scripting;
        scripting.SetScriptEngine(GetParam());
        scripting.OnAddInterfaces = c.Interfaces;
        scripting.OnAddNameItems = c.NameItems;
        try {
            scripting.RunScript();
            ADD_FAILURE() << "no error";
        } catch (const ETavlenError &e) {
            EXPECT_EQ(e.Message(), FormatMsg(msg::UnableToInitEngine, {Msg(c.Reason)}));
        }
        EXPECT_TRUE(scripting.NeedsInitialisation());
        EXPECT_FALSE(scripting.InsideAddInterfaces());
        EXPECT_FALSE(scripting.InsideAddNameItems());
    }
    // Outside any event both fail with their own texts.
    TTestScripting scripting;
    try {
        scripting.AddNameItem(QStringLiteral("Obj"));
        ADD_FAILURE() << "AddNameItem outside its event";
    } catch (const ETavlenError &e) {
        EXPECT_EQ(e.Message(), Msg(msg::AddNameItemOutsideEvent));
    }
    try {
        scripting.AddInterface(QStringLiteral("Obj"), m_obj);
        ADD_FAILURE() << "AddInterface outside its event";
    } catch (const ETavlenError &e) {
        EXPECT_EQ(e.Message(), Msg(msg::AddInterfaceOutsideEvent));
    }
}

TEST_P(ScriptHost, FailedPreparationIsRetriedByTheNextRun)
{
    bool refuse = true;
    m_scripting.OnAddInterfaces = [&](TScripting &s) {
        if (refuse) throw ETavlenError(QStringLiteral("no objects today"));
        s.AddInterface(QStringLiteral("Obj"), m_obj);
    };
    const QString text = Src("function Main() { Obj.Record('ran'); }", "Sub Main\n  Obj.Record \"ran\"\nEnd Sub");
    try {
        Run(text);
        ADD_FAILURE() << "no error";
    } catch (const ETavlenError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to initialize scripting engine. Error: no objects today"));
    }
    refuse = false;
    Run(text);
    EXPECT_EQ(m_obj->Records, QStringList({"ran"}));
}

// An object whose member runs something on the host while a script is running.
class THostCallback : public TTavlenAutoObject {
public:
    explicit THostCallback(std::function<void()> action) : TTavlenAutoObject(QStringLiteral("THostCallback"))
    {
        AddMethod(1, QStringLiteral("Go"), {}, [a = std::move(action)](const QVariantList &) { a(); });
    }
};

TEST_P(ScriptHost, MembersMayRunScriptsButNotReplaceTheRunningEngine)
{
    QString nestedError;
    int nested = 0;
    auto callback = std::make_shared<THostCallback>([&] {
        if (++nested == 1) {
            // The same engine runs another text in the middle of the first.
            m_scripting.ScriptText = Src("Obj.Record('nested');", "Obj.Record \"nested\"").split(u'\n');
            m_scripting.MethodName = QStringLiteral("Inner");
            m_scripting.RunScript();
            return;
        }
        m_scripting.SetScriptEngine(VB() ? seJScript : seVBScript);
        try {
            m_scripting.RunScript();
        } catch (const ETavlenError &e) {
            nestedError = e.Message();
        }
    });
    m_scripting.OnAddInterfaces = [&](TScripting &s) {
        s.AddInterface(QStringLiteral("Obj"), m_obj);
        s.AddInterface(QStringLiteral("Host"), callback);
    };
    m_scripting.OnAddNameItems = [](TScripting &s) {
        s.AddNameItem(QStringLiteral("Obj"));
        s.AddNameItem(QStringLiteral("Host"));
    };
    Run(Src("function Inner() { Obj.Record('inner'); }\nfunction Tail() { Obj.Record('not reached'); }\n"
            "function Main() {\n  Host.Go();\n  Obj.Record('back');\n  Host.Go();\n  Tail();\n}",
            "Sub Inner\n  Obj.Record \"inner\"\nEnd Sub\nSub Tail\n  Obj.Record \"not reached\"\nEnd Sub\n"
            "Sub Main\n  Host.Go\n  Obj.Record \"back\"\n  Host.Go\n  Tail\nEnd Sub"));
    EXPECT_EQ(m_obj->Records, QStringList({"nested", "inner", "back"}));
    EXPECT_EQ(nestedError, FormatMsg(msg::UnableToInitEngine, {Msg(msg::EngineBusy)}));
    // Switching the kind stopped the running script; the next run builds the new engine.
    EXPECT_EQ(m_errors.size(), 1u);
    EXPECT_TRUE(m_scripting.NeedsInitialisation());
    m_scripting.ScriptText = QString::fromUtf8(VB() ? "function Main() {}" : "Sub Main\nEnd Sub").split(u'\n');
    m_scripting.MethodName = QStringLiteral("Main");
    m_scripting.RunScript();
    EXPECT_TRUE(m_scripting.EngineStarted());
}

std::string LanguageName(const ::testing::TestParamInfo<int> &info)
{
    return info.param == seVBScript ? "VBScript" : "JScript";
}

#ifdef TAVLEN_HAVE_VBSCRIPT
INSTANTIATE_TEST_SUITE_P(Languages, ScriptHost, ::testing::Values(int(seJScript), int(seVBScript)), LanguageName);
#else
INSTANTIATE_TEST_SUITE_P(Languages, ScriptHost, ::testing::Values(int(seJScript)), LanguageName);
#endif

TEST(ScriptHostKinds, UnknownKindFailsAndTheNextRunTriesAgain)
{
    TTempProgramDir dir;
    TPrompterScope prompter;
    TScripting scripting;
    scripting.SetScriptEngine(7);
    try {
        scripting.RunScript();
        ADD_FAILURE() << "no error";
    } catch (const ETavlenError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to initialize scripting engine. Error: Unknown script engine."));
    }
    EXPECT_TRUE(scripting.NeedsInitialisation());
    scripting.SetScriptEngine(seJScript);
    scripting.ScriptText = QStringList{"function Main() {}"};
    scripting.MethodName = QStringLiteral("Main");
    scripting.RunScript();
    EXPECT_TRUE(scripting.EngineStarted());
    EXPECT_TRUE(prompter->AllTexts().isEmpty());
}

TEST(ScriptHostKinds, StoppedEngineIsPreparedAgainWithItsObjects)
{
    TTempProgramDir dir;
    TPrompterScope prompter;
    auto obj = std::make_shared<TTestObject>();
    TScripting scripting;
    scripting.OnAddInterfaces = [&](TScripting &s) { s.AddInterface(QStringLiteral("Obj"), obj); };
    scripting.OnAddNameItems = [](TScripting &s) { s.AddNameItem(QStringLiteral("Obj")); };
    scripting.ScriptText = QStringList{"function Main() { Obj.Record('ran'); }"};
    scripting.MethodName = QStringLiteral("Main");
    scripting.RunScript();
    scripting.StopEngine();
    scripting.RunScript();
    EXPECT_EQ(obj->Records, QStringList({"ran", "ran"}));
    EXPECT_TRUE(prompter->AllTexts().isEmpty());
}

TEST(InterfacesList, ExactLookupFirstRecordWinsAndClearReleases)
{
    auto a = std::make_shared<TTestObject>(false), b = std::make_shared<TTestObject>(false);
    TInterfacesList list;
    list.AddInterface(QStringLiteral("Editor"), a);
    list.AddInterface(QStringLiteral("Editor"), b);
    EXPECT_EQ(list.GetIndexByname(QStringLiteral("Editor")), 0);
    EXPECT_EQ(list.GetInterfaceByname(QStringLiteral("Editor")), a);
    EXPECT_EQ(list.GetIndexByname(QStringLiteral("editor")), -1);
    EXPECT_EQ(list.GetInterfaceByname(QStringLiteral("editor")), nullptr);
    EXPECT_EQ(a.use_count(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(a.use_count(), 1);
}

TEST(ActiveScriptSite, MsgBoxAndInputBoxGoThroughThePrompter)
{
    TPrompterScope prompter;
    TActiveScriptSite site;
    prompter->AnswerQuestion(mrNo);
    EXPECT_EQ(site.MsgBox(QStringLiteral("Continue?"), 4 + 32, QString()), 7); // vbYesNo + vbQuestion → vbNo
    EXPECT_EQ(site.MsgBox(QStringLiteral("Done."), 0, QString()), 1);
    EXPECT_EQ(prompter->Questions(), QStringList({"Continue?"}));
    EXPECT_EQ(prompter->Messages(), QStringList({"Done."}));

    prompter->Answer(QStringLiteral("typed"));
    QString value;
    EXPECT_TRUE(site.InputBox(QStringLiteral("Name?"), QStringLiteral("Title"), QStringLiteral("def"), value));
    EXPECT_EQ(value, QStringLiteral("typed"));
    prompter->Answer(QVariant()); // cancelled
    EXPECT_FALSE(site.InputBox(QStringLiteral("Name?"), QString(), QStringLiteral("def"), value));
    EXPECT_TRUE(value.isEmpty());
}

} // namespace
