// The engine contract as the script host uses it: global code, functions by name, later texts,
// error reports, named objects, the user interface and runaway scripts.
#include "VbTestSite.h"

#include "scripting/vbscript/uVbSandbox.h"

#include <gtest/gtest.h>

#include <QThread>

#include <chrono>
#include <future>
#include <thread>

namespace {

TEST(VbEngine, RunsGlobalCodeOnParseAndCallsFunctionsByName)
{
    TVbFixture f;
    ASSERT_TRUE(f.Engine->ParseScriptText(QStringLiteral("T.Put \"global\"\nSub Main\n  T.Put \"main\"\nEnd Sub\n")));
    EXPECT_EQ(f.T->Texts(), QStringList{QStringLiteral("global")});
    EXPECT_TRUE(f.Engine->HasFunction(QStringLiteral("main"))); // names ignore case
    EXPECT_FALSE(f.Engine->HasFunction(QStringLiteral("Other")));
    EXPECT_TRUE(f.Engine->CallFunction(QStringLiteral("Main")));
    EXPECT_FALSE(f.Engine->CallFunction(QStringLiteral("Other")));
    EXPECT_EQ(f.T->Texts(), (QStringList{QStringLiteral("global"), QStringLiteral("main")}));
    EXPECT_TRUE(f.Site.Errors.isEmpty());
}

TEST(VbEngine, ALaterTextRerunsGlobalCodeAndKeepsEarlierFunctions)
{
    TVbFixture f;
    ASSERT_TRUE(f.Engine->ParseScriptText(QStringLiteral("n = n + 1\nT.Put n\nSub Old : T.Put \"old\" : End Sub\n"
                                                         "Function Twice(x) : Twice = x * 2 : End Function\n")));
    // The second version of the file no longer has Old, and redefines Twice.
    ASSERT_TRUE(f.Engine->ParseScriptText(QStringLiteral("n = n + 1\nT.Put n\nFunction Twice(x) : Twice = x * 3 : End Function\n"
                                                         "Sub Main : T.Put Twice(2) : Old : End Sub\n")));
    ASSERT_TRUE(f.Engine->CallFunction(QStringLiteral("Main")));
    EXPECT_EQ(f.T->Texts(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("old")}));
}

TEST(VbEngine, StopDropsFunctionsVariablesAndNames)
{
    TVbFixture f;
    ASSERT_TRUE(f.Engine->ParseScriptText(QStringLiteral("g = 5\nSub Main : End Sub\n")));
    f.Engine->Stop();
    EXPECT_FALSE(f.Engine->HasFunction(QStringLiteral("Main")));
    ASSERT_TRUE(f.Engine->ParseScriptText(QStringLiteral("x = IsEmpty(g)\n")));
    // T is no longer a declared name after Stop.
    EXPECT_FALSE(f.Engine->ParseScriptText(QStringLiteral("T.Put 1\n")));
    ASSERT_EQ(f.Site.Errors.size(), 1);
    EXPECT_TRUE(f.T->Values.isEmpty());
}

TEST(VbEngine, ReportsASyntaxErrorOnceWithItsPositionFromZero)
{
    TVbFixture f;
    EXPECT_FALSE(f.Engine->ParseScriptText(QStringLiteral("T.Put 1\r\nx = 2\r\ny = )\r\n")));
    ASSERT_EQ(f.Site.Errors.size(), 1);
    const TScriptErrorRecord &e = f.Site.Errors.first();
    EXPECT_EQ(e.Source, QStringLiteral("Microsoft VBScript compilation error"));
    EXPECT_EQ(e.Description, QStringLiteral("Expected expression"));
    EXPECT_EQ(e.Line, 2);
    EXPECT_EQ(e.CharPos, 4);
    EXPECT_TRUE(f.T->Values.isEmpty()); // nothing of a text that does not compile runs
}

TEST(VbEngine, AFailingMemberCallBecomesARunTimeErrorWithTheMessage)
{
    TVbFixture f;
    ASSERT_TRUE(f.Engine->ParseScriptText(QStringLiteral("Sub Main\n  T.Put \"before\"\n  T.Fail \"disk is full\"\n  T.Put \"after\"\nEnd Sub\n")));
    EXPECT_FALSE(f.Engine->CallFunction(QStringLiteral("Main")));
    ASSERT_EQ(f.Site.Errors.size(), 1);
    const TScriptErrorRecord &e = f.Site.Errors.first();
    EXPECT_EQ(e.Source, QStringLiteral("Microsoft VBScript runtime error"));
    EXPECT_EQ(e.Description, QStringLiteral("TTestObject: disk is full"));
    EXPECT_EQ(e.Line, 2);
    EXPECT_EQ(e.CharPos, 2);
    EXPECT_EQ(f.T->Texts(), QStringList{QStringLiteral("before")});
}

TEST(VbEngine, NamedObjectsAreFetchedOnFirstUseAndIgnoreCase)
{
    TVbFixture f;
    struct TCountingSite : TTestSite {
        int Lookups = 0;
        TScriptObject GetItemInfo(const QString &name) override
        {
            ++Lookups;
            return TTestSite::GetItemInfo(name);
        }
    } site;
    site.Objects = f.Site.Objects;
    f.Engine->SetScriptSite(&site);
    EXPECT_TRUE(f.Engine->AddNamedItem(QStringLiteral("Ghost")));
    EXPECT_FALSE(f.Engine->AddNamedItem(QStringLiteral("not a name")));
    EXPECT_EQ(site.Lookups, 0);
    ASSERT_TRUE(f.Engine->ParseScriptText(QStringLiteral("t.put 1 : T.PUT 2 : T.Put T.Add(2, 3)\n")));
    EXPECT_EQ(site.Lookups, 1);
    EXPECT_EQ(f.T->Texts(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5")}));
    // A declared name the site cannot supply is an error of the script, not a crash.
    EXPECT_FALSE(f.Engine->ParseScriptText(QStringLiteral("Ghost.Run\n")));
    ASSERT_EQ(site.Errors.size(), 1);
    EXPECT_EQ(site.Errors.first().Description, QStringLiteral("Object required: 'Ghost'"));
}

TEST(VbEngine, AHostCallMayRunScriptCodeAndTheCallerContinues)
{
    TVbFixture f;
    f.T->OnReenter = [&](const QString &name) { f.Engine->CallFunction(name); };
    ASSERT_TRUE(f.Engine->ParseScriptText(QStringLiteral(
        "Sub Inner : T.Put \"inner\" : End Sub\n"
        "Sub Broken : x = 1 / 0 : End Sub\n"
        "Sub Outer(a)\n  Dim local : local = \"kept\"\n  T.Reenter \"Inner\"\n  T.Reenter \"Broken\"\n  T.Put a & local\nEnd Sub\n"
        "Outer \"x\"\n")));
    EXPECT_EQ(f.T->Texts(), (QStringList{QStringLiteral("inner"), QStringLiteral("xkept")}));
    // The inner failure is reported by the inner call, once.
    ASSERT_EQ(f.Site.Errors.size(), 1);
    EXPECT_EQ(f.Site.Errors.first().Description, QStringLiteral("Division by zero"));
    EXPECT_EQ(f.Site.Errors.first().Line, 1);
}

TEST(VbEngine, StopDuringARunEndsTheScriptThenDropsTheState)
{
    TVbFixture f;
    f.T->OnReenter = [&](const QString &) { f.Engine->Stop(); };
    EXPECT_FALSE(f.Engine->ParseScriptText(QStringLiteral(
        "Sub Keep : End Sub\nFor i = 1 To 3\n  T.Put i\n  If i = 2 Then T.Reenter \"\"\nNext\n")));
    EXPECT_EQ(f.T->Texts(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    ASSERT_EQ(f.Site.Errors.size(), 1);
    EXPECT_FALSE(f.Engine->HasFunction(QStringLiteral("Keep")));
}

TEST(VbEngine, MsgBoxAndInputBoxGoThroughTheSite)
{
    TVbFixture f;
    f.Site.MsgBoxResult = 6; // vbYes
    f.Site.InputAnswers = {QStringLiteral("typed"), QString()};
    ASSERT_TRUE(f.Engine->ParseScriptText(QStringLiteral(
        "T.Put MsgBox(\"Sure?\", vbYesNo, \"Ask\")\nMsgBox \"plain\"\nT.Put InputBox(\"Name?\")\nT.Put \"[\" & InputBox(\"Again?\") & \"]\"\n")));
    EXPECT_EQ(f.T->Texts(), (QStringList{QStringLiteral("6"), QStringLiteral("typed"), QStringLiteral("[]")}));
    EXPECT_EQ(f.Site.MsgBoxes, (QStringList{QStringLiteral("Sure?|4|Ask"), QStringLiteral("plain|0|VBScript"),
                                            QStringLiteral("input:Name?"), QStringLiteral("input:Again?")}));
}

TEST(VbEngine, AnEndlessLoopStopsAtTheTimeLimit)
{
    TVbFixture f;
    f.Engine->SetTimeLimit(200);
    // On Error Resume Next must not swallow the interruption.
    EXPECT_FALSE(f.Engine->ParseScriptText(QStringLiteral("On Error Resume Next\nDo\n  x = x + 1\nLoop\n")));
    ASSERT_EQ(f.Site.Errors.size(), 1);
    EXPECT_TRUE(f.Site.Errors.first().Description.contains(QStringLiteral("ran longer than")));
    // The engine runs the next script normally.
    EXPECT_TRUE(f.Engine->ParseScriptText(QStringLiteral("T.Put \"next\"\n")));
    EXPECT_EQ(f.T->Texts(), QStringList{QStringLiteral("next")});
}

TEST(VbEngine, InterruptStopsARunningScriptFromAnotherThread)
{
    TVbFixture f;
    // The script tells the host that it runs (Reenter), then spins; the interruption comes then.
    std::promise<void> running;
    f.T->OnReenter = [&](const QString &) { running.set_value(); };
    ASSERT_TRUE(f.Engine->ParseScriptText(
        QStringLiteral("Sub Spin\n  T.Reenter \"running\"\n  Do While True : Spin2 : Loop\nEnd Sub\nSub Spin2 : End Sub\n")));
    std::future<void> started = running.get_future();
    std::thread stopper([&] {
        // Generous: a script that never reports still ends, and the test then fails below.
        started.wait_for(std::chrono::seconds(60));
        f.Engine->Interrupt();
    });
    EXPECT_FALSE(f.Engine->CallFunction(QStringLiteral("Spin")));
    stopper.join();
    EXPECT_EQ(started.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    ASSERT_EQ(f.Site.Errors.size(), 1);
    EXPECT_TRUE(f.Site.Errors.first().Description.startsWith(QStringLiteral("The script was stopped")));
}

TEST(VbEngine, RunawayRecursionIsAnErrorNotACrash)
{
    TVbFixture f;
    EXPECT_FALSE(f.Engine->ParseScriptText(QStringLiteral("Sub R(n)\n  R n + 1\nEnd Sub\nR 0\n")));
    ASSERT_EQ(f.Site.Errors.size(), 1);
    EXPECT_EQ(f.Site.Errors.first().Description, QStringLiteral("Out of stack space"));
}

// Valid scripts whose calls nest expressions deeply: on a small stack they end with "Out of
// stack space" instead of overflowing it; on the main thread's stack they run.
TEST(VbEngine, DeepNestingWithinTheCallLimitRaisesOutOfStackSpace)
{
    const auto script = [](int calls, int parens) {
        return QStringLiteral("Function F(n)\n  If n <= 0 Then\n    F = 0\n  Else\n    F = F(%1n - 1%2) + 1\n"
                              "  End If\nEnd Function\nT.Put F(%3)\n")
            .arg(QString(parens, u'('), QString(parens, u')'))
            .arg(calls);
    };
    const std::pair<int, int> shapes[] = {{990, 20}, {200, 150}};
    for (const auto &[calls, parens] : shapes) {
        SCOPED_TRACE(calls);
        QStringList errors;
        bool ran = false;
        QThread *thread = QThread::create([&, calls = calls, parens = parens] {
            TVbFixture f;
            ran = f.Engine->ParseScriptText(script(calls, parens));
            for (const TScriptErrorRecord &e : f.Site.Errors) errors << e.Description;
        });
        thread->setStackSize(512 * 1024);
        thread->start();
        ASSERT_TRUE(thread->wait(QDeadlineTimer(120000)));
        delete thread;
        EXPECT_FALSE(ran);
        EXPECT_EQ(errors, QStringList{QStringLiteral("Out of stack space")});

#if !defined(__SANITIZE_ADDRESS__)
        // A normal stack has room for the same script (sanitizer frames are several times larger).
        TVbFixture f;
        EXPECT_TRUE(f.Engine->ParseScriptText(script(calls, parens)));
        EXPECT_EQ(f.T->Texts(), QStringList{QString::number(calls)});
#endif
    }
}

TEST(VbEngine, MalformedTextIsRefusedWithoutACrash)
{
    // Deep nesting, stray bytes and unbalanced blocks: each gets an error report.
    const QStringList texts = {
        QString(5000, u'(') + QStringLiteral("1") + QString(5000, u')'),
        QStringLiteral("x = \"\x01\x02\n") + QString(QChar(0)),
        QStringLiteral("End If\nEnd Sub\nNext\n"),
        QStringLiteral("Class\n"),
        QStringLiteral("Sub A\nSub B\nEnd Sub\nEnd Sub\n"),
        QStringLiteral("If x Then\nElse\nElse\nEnd If\n"),
        QString(3000, u'-') + QStringLiteral("1"),
    };
    for (const QString &text : texts) {
        TVbFixture f;
        EXPECT_FALSE(f.Engine->ParseScriptText(text)) << text.left(40).toStdString();
        EXPECT_EQ(f.Site.Errors.size(), 1) << text.left(40).toStdString();
    }
}

// The entry point of the fuzz target: no file system, no user, a time limit.
TEST(VbSandbox, RunsTextWithoutFilesOrUserAndStopsAtItsLimit)
{
    struct Case {
        QString Text;
        bool Ok;
        QString Error; // the start of the first error
    };
    const Case cases[] = {
        {QStringLiteral("x = 1 + 2\nIf x <> 3 Then Err.Raise 5\n"), true, {}},
        {QStringLiteral("Set f = CreateObject(\"Scripting.FileSystemObject\")\n"), false,
         QStringLiteral("ActiveX component can't create object")},
        {QStringLiteral("Do\nLoop\n"), false, QStringLiteral("The script was stopped because it ran longer")},
        {QStringLiteral("a = MsgBox(\"?\") & InputBox(\"?\")\nIf a <> \"1\" Then Err.Raise 5\n"), true, {}},
        {QStringLiteral("x = ") + QString(3000, u'(') + QStringLiteral("1"), false, QStringLiteral("Out of stack space")},
        {QStringLiteral("If\n"), false, QStringLiteral("Expected expression")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text.left(40).toStdString());
        const TVbSandboxResult r = VbRunSandboxed(c.Text, 300);
        EXPECT_EQ(r.Ok, c.Ok);
        if (c.Error.isEmpty()) {
            EXPECT_TRUE(r.Errors.isEmpty()) << r.Errors.join(u'\n').toStdString();
        } else {
            ASSERT_FALSE(r.Errors.isEmpty());
            EXPECT_TRUE(r.Errors.first().startsWith(c.Error)) << r.Errors.first().toStdString();
        }
    }
}

} // namespace
