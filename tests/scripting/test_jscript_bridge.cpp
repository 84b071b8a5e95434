// The JScript bridge: script objects reached through their member table at call time, values
// converted both ways, errors with the place they happened.
#include "scripting/ScriptSite.h"

#include "scripting/ScriptTestObject.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramDir.h"

#include "scripting/QtPrinters.h"

#include <gtest/gtest.h>

#include "scripting/jscript/uJsDialect.h"

namespace {

class JScriptBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Obj is bound to m_obj. Missing is added as a name with no interface behind it, so using
        // it fails with "'Missing' is undefined". Errors are recorded as
        // "source|description|line|charPos".
        m_scripting.SetScriptEngine(seJScript);
        m_scripting.OnAddInterfaces = [this](TScripting &s) { s.AddInterface(QStringLiteral("Obj"), m_obj); };
        m_scripting.OnAddNameItems = [](TScripting &s) {
            s.AddNameItem(QStringLiteral("Obj"));
            s.AddNameItem(QStringLiteral("Missing"));
        };
        m_scripting.OnScriptError = [this](TActiveScriptSite &, const QString &source, const QString &description,
                                           int line, int charPos) {
            m_errors << QStringLiteral("%1|%2|%3|%4").arg(source, description).arg(line).arg(charPos);
        };
    }

    // Runs Text as the script's global code.
    void Run(const QString &text)
    {
        // The script text is followed by an empty Main, and MethodName names it. The global code
        // therefore runs first and then Main is called.
        m_scripting.ScriptText = QStringList{text, QStringLiteral("function Main() {}")};
        m_scripting.MethodName = QStringLiteral("Main");
        m_scripting.RunScript();
    }

    TTempProgramDir m_dir;
    TPrompterScope m_prompter;
    TScripting m_scripting;
    std::shared_ptr<TTestObject> m_obj = std::make_shared<TTestObject>();
    QStringList m_errors;
};

TEST_F(JScriptBridge, MembersResolveThroughTheTableAtCallTime)
{
    struct Case {
        const char *Script;
        const char *Recorded;
    };
    // Each row must record exactly one string and raise no reported error. Worked values: Add('2',
    // 3.5) gives 2 + 4 = 6 after rounding to even; Add(true, 2.5) gives -1 + 2 = 1. Text stores 42
    // as a string, so adding 1 concatenates to "421", while Count stores '7' as a number and gives
    // 8. Lookup by name is case-sensitive, so 'add' is not in Obj. Date months count from zero, so
    // getMonth() gives 1 for February.
    const Case cases[] = {
        {"Obj.Record(Obj.Add(2, 3))", "5"},
        // Arguments are converted to the declared types (banker's rounding for integers).
        {"Obj.Record(Obj.Add('2', 3.5))", "6"},
        {"Obj.Record(Obj.Add(true, 2.5))", "1"},
        {"Obj.Text = 42; Obj.Record(Obj.Text + 1)", "421"},
        {"Obj.Count = '7'; Obj.Record(Obj.Count + 1)", "8"},
        {"Obj.Flag = 'true'; Obj.Record(Obj.Flag === true)", "True"},
        {"Obj.Record(Obj.Child.Add(1, 1))", "2"},
        {"Obj.Child.Text = 'child'; Obj.Record(Obj.Child.Text + Obj.Text)", "child42"},
        {"Obj.Record(Obj.Child === Obj.Child)", "True"},
        {"Obj.Record(Obj.IsChild(Obj.Child))", "True"},
        {"Obj.Record(Obj.IsChild(Obj))", "False"},
        {"Obj.Record(typeof Obj.Add + ' ' + typeof Obj.Count)", "function number"},
        {"Obj.Record(('Add' in Obj) + ' ' + ('add' in Obj))", "true false"},
        {"Obj.Record(Obj.TypeOf(undefined) + Obj.TypeOf(null) + Obj.TypeOf(Obj))", "EmptyNullObject"},
        {"Obj.Record(Obj.TypeOf(1) + ' ' + Obj.TypeOf(1.5) + ' ' + Obj.TypeOf('s') + ' ' + Obj.TypeOf(false))",
         "int double QString bool"},
        {"Obj.Record(Obj.Echo([1, 'a', [2]]).join('/'))", "1/a/2"},
        {"Obj.Record(Obj.Echo(new Date(2024, 1, 29, 13, 5)).getMonth())", "1"},
        // A Date is an object whose value is its text; getVarDate() gives the date itself.
        {"Obj.Record(Obj.TypeOf(new Date(2024, 1, 29)) + ' ' + Obj.TypeOf(new Date(2024, 1, 29).getVarDate()))",
         "Object QDateTime"},
        {"var d = new Date(2024, 1, 29, 13, 5); Obj.Text = d; Obj.Record(Obj.Text === String(d) && /^Thu Feb 29 13:05:00 /.test(Obj.Text))",
         "True"},
        // An undefined the script passes is an argument.
        {"Obj.Record(Obj.Add(1, undefined))", "1"},
        {"Obj.Record(Obj.Echo(null) === null && Obj.Echo(undefined) === undefined)", "True"},
        {"Obj.Record(Obj.Echo(Obj.Child) === Obj.Child)", "True"},
        {"Obj.Record(String(Obj))", "[object TTestObject]"},
        // Failures reach the script as exceptions carrying the message.
        {"try { Obj.Short(40000); } catch (e) { Obj.Record(e.message); }", "Overflow"},
        {"try { Obj.Add(1); } catch (e) { Obj.Record(e.message); }",
         "Wrong number of arguments or invalid property assignment: 'Add'"},
        {"try { Obj.add(1, 2); } catch (e) { Obj.Record(e.message); }",
         "Object doesn't support this property or method: 'add'"},
        {"try { Obj.Child.Fail(); } catch (e) { Obj.Record(e.message); }", "TTestObject: It failed."},
        {"try { Obj.Add({}, 1); } catch (e) { Obj.Record(e.message); }", "Type mismatch"},
        {"try { Obj.Child = 1; } catch (e) { Obj.Record(e.message); }",
         "Object doesn't support this property or method: 'Child'"},
        {"try { Missing.Record(1); } catch (e) { Obj.Record(e.message); }", "'Missing' is undefined"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Script);
        // Records are cleared before each row and errors after it, so every row is checked on its
        // own.
        m_obj->Records.clear();
        Run(QString::fromUtf8(c.Script));
        EXPECT_EQ(m_obj->Records, QStringList{QString::fromUtf8(c.Recorded)});
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(u'\n').toStdString();
        m_errors.clear();
    }
}

TEST_F(JScriptBridge, ErrorsCarryTheirPlace)
{
    struct Case {
        const char *Script;
        const char *Reported;
    };
    const Case cases[] = {
        // Syntax errors give line and column; run-time errors the line only.
        {"var a = 1;\n\nvar b = (a;", "JScript compilation error|Expected token `,'|2|10"},
        {"var a = 1;\nnoSuchFunction();", "JScript runtime error|noSuchFunction is not defined|1|0"},
        {"\nfunction f() {\n  Obj.Fail();\n}\nf();", "JScript runtime error|TTestObject: It failed.|2|0"},
        {"\n\nObj.Count = 'many';", "JScript runtime error|Type mismatch|2|0"},
        {"throw 'plain text';", "JScript runtime error|plain text|0|0"},
        {"throw new Error('made here');", "JScript runtime error|made here|0|0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Script);
        m_errors.clear();
        Run(QString::fromUtf8(c.Script));
        EXPECT_EQ(m_errors, QStringList{QString::fromUtf8(c.Reported)});
    }
    // No error after all: the method runs and nothing else is shown.
    EXPECT_TRUE(m_prompter->AllTexts().isEmpty());
}

TEST_F(JScriptBridge, RunawayScriptIsReportedWithTheLimit)
{
    m_scripting.TimeLimit = 200;
    // The script catches exceptions inside the endless loop, yet the stop still ends it and is
    // reported once.
    Run(QStringLiteral("while (true) { try { for (;;) {} } catch (e) {} }"));
    EXPECT_EQ(m_errors, QStringList{"JScript runtime error|The script was stopped because it ran longer than 1 seconds.|0|0"});
}

TEST_F(JScriptBridge, NestedRunawayScriptIsReportedOnce)
{
    // Spin starts another run on the same TScripting from inside a call. It replaces ScriptText
    // and MethodName with a function that never returns.
    class TNested : public TTavlenAutoObject {
    public:
        explicit TNested(TScripting &scripting) : TTavlenAutoObject(QStringLiteral("TNested"))
        {
            AddMethod(1, QStringLiteral("Spin"), {}, [&scripting](const QVariantList &) {
                scripting.ScriptText = QStringList{QStringLiteral("function Forever() { for (;;) {} }")};
                scripting.MethodName = QStringLiteral("Forever");
                scripting.RunScript();
            });
        }
    };
    auto nested = std::make_shared<TNested>(m_scripting);
    m_scripting.OnAddInterfaces = [&](TScripting &s) {
        s.AddInterface(QStringLiteral("Obj"), m_obj);
        s.AddInterface(QStringLiteral("Nested"), nested);
    };
    m_scripting.OnAddNameItems = [](TScripting &s) {
        s.AddNameItem(QStringLiteral("Obj"));
        s.AddNameItem(QStringLiteral("Nested"));
    };
    m_scripting.TimeLimit = 200;
    // The nested runaway must end the outer script too: the outer script never records anything,
    // and only one error is reported.
    Run(QStringLiteral("Nested.Spin();\nObj.Record('not reached');"));
    EXPECT_EQ(m_errors, QStringList{"JScript runtime error|The script was stopped because it ran longer than 1 seconds.|0|0"});
    EXPECT_TRUE(m_obj->Records.isEmpty());
}

TEST_F(JScriptBridge, ObjectsLiveAsLongAsTheEngine)
{
    // A weak_ptr watches the child without keeping it alive.
    std::weak_ptr<TTestObject> child = m_obj->Child;
    // The global variable kept survives between Run calls on the same engine. It keeps the child
    // alive after m_obj drops its own pointer.
    Run(QStringLiteral("var kept = Obj.Child;"));
    m_obj->Child.reset();
    Run(QStringLiteral("kept.Record('still here');"));
    ASSERT_FALSE(child.expired());
    EXPECT_EQ(child.lock()->Records, QStringList{"still here"});
    // Stopping the engine releases the script's reference, and the child is destroyed.
    m_scripting.StopEngine();
    EXPECT_TRUE(child.expired());
}

// The source repairs change only what Qt's engine gets wrong and keep every line break.
TEST(JScriptDialect, RepairsOnlyWhatTheEngineGetsWrong)
{
    // An unlabelled break inside a labelled statement gets the enclosing loop's label. A generated
    // label is added when the loop has none, and an existing one such as outer is reused. Breaks
    // under a switch, inside a nested function or in a plainer loop stay as they are, and strings,
    // comments and line breaks are left alone.
    const std::pair<const char *, const char *> breaks[] = {
        {"while (true) { lbl: break; }", "__tavlenLoop1: while (true) { lbl: break __tavlenLoop1; }"},
        {"outer: for (;;) { l: { break; } }", "outer: for (;;) { l: { break outer; } }"},
        {"while (a) { break; }", "while (a) { break; }"},
        {"while (a) { l: { switch (x) { case 1: break; } } }", "while (a) { l: { switch (x) { case 1: break; } } }"},
        {"while (a) { l: { f(function () { while (b) break; }); } }",
         "while (a) { l: { f(function () { while (b) break; }); } }"},
        {"x = { a: 1 }; var s = 'l: break;'; // l: break;\nbreak", "x = { a: 1 }; var s = 'l: break;'; // l: break;\nbreak"},
        {"do { l: break\n} while (x)", "__tavlenLoop1: do { l: break __tavlenLoop1\n} while (x)"},
    };
    for (const auto &[in, out] : breaks)
        EXPECT_EQ(RepairLabelledBreaks(QString::fromUtf8(in)).toStdString(), std::string(out));
    // Leading-zero integers are read as octal (010 is 8, 0777 is 7·64 + 7·8 + 7 = 511), and 08,
    // which has a non-octal digit, stays decimal 8. Zero, decimals, hex, exponents, strings and
    // regex text are left unchanged.
    const std::pair<const char *, const char *> numbers[] = {
        {"x = 010 + 0777 + 08;", "x = 8 + 511 + 8;"},
        {"x = 0 + 0.5 + 0x1F + 1e3 + '010' + /010/.source;", "x = 0 + 0.5 + 0x1F + 1e3 + '010' + /010/.source;"},
    };
    for (const auto &[in, out] : numbers)
        EXPECT_EQ(RepairLegacyOctal(QString::fromUtf8(in)).toStdString(), std::string(out));
}

} // namespace
