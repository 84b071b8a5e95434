/*
 * Tests the action list: running an action writes a log line and calls its handler, an
 * ETavlenError thrown by a handler becomes one prompter message, and update handlers run shortly
 * after a request and decide whether the action may run.
 */
#include "ui/uActionList.h"
#include "core/uErrors.h"
#include "core/uLog.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ActionList, ExecuteLogsAndRunsTheHandler)
{
    QTemporaryDir dir;
    LogSetFile(dir.filePath(QStringLiteral("t.log")));
    LogSetEnabled(true);
    TActionList list;
    int runs = 0;
    list.Add(QStringLiteral("actTest"), QStringLiteral("Test")).OnExecute([&](TAction &) { ++runs; });
    // Looking up "acttest" finds "actTest", so names are matched without regard to case.
    list[QStringLiteral("acttest")].trigger();
    LogSetEnabled(false);
    EXPECT_EQ(runs, 1);
    // The log's last line ends with the action's name as it was registered.
    EXPECT_TRUE(LogLines().last().endsWith(QStringLiteral(": Application.OnActionExecute: actTest")));
}

TEST(ActionList, AFailingCommandShowsItsMessage)
{
    TPrompterScope prompts;
    TActionList list;
    list.Add(QStringLiteral("actFail"), QStringLiteral("Fail")).OnExecute([](TAction &) {
        throw ETavlenError(QStringLiteral("Error during project's saving: disk full"));
    });
    // Execute still returns true when the handler throws; the error's text reaches the user
    // exactly once.
    EXPECT_TRUE(list[QStringLiteral("actFail")].Execute());
    ASSERT_EQ(prompts->Messages().size(), 1);
    EXPECT_EQ(prompts->Messages().first(), QStringLiteral("Error during project's saving: disk full"));
}

TEST(ActionList, UpdateHandlersRunWhenIdle)
{
    TActionList list;
    // A short throttle keeps the deferred update's wait brief.
    list.SetThrottle(10);
    bool enabled = false;
    TAction &a = list.Add(QStringLiteral("actToggle"), QStringLiteral("Toggle"));
    a.OnExecute([](TAction &) {}).OnUpdate([&](TAction &act) { act.setEnabled(enabled); });
    list.UpdateAll();
    EXPECT_FALSE(a.isEnabled());
    enabled = true;
    list.RequestUpdate();
    QElapsedTimer t;
    t.start();
    while (!a.isEnabled() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(a.isEnabled());
    // A disabled action does not run.
    enabled = false;
    list.UpdateAll();
    int runs = 0;
    a.OnExecute([&](TAction &) { ++runs; });
    a.trigger();
    // A disabled QAction ignores trigger, so the new handler is never called.
    EXPECT_EQ(runs, 0);
}
