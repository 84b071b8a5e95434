// The help commands in the window with the real help runner: their arguments, one runner at a
// time, and the messages for a missing help file, a missing runner and a topic outside the help.
#include "help/ui/uHelpCommands.h"
#include "core/uAppPaths.h"
#include "help/uHelpInterface.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>

namespace {

// Reads the process's stat line under /proc; the state letter follows the closing parenthesis of
// the command name, so ") Z " marks a zombie, and a missing entry means the process has gone.
bool processAlive(qint64 pid)
{
    // Gone, or a zombie nobody has reaped: neither runs any more.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray s = stat.readAll();
    return !s.contains(") Z ");
}

// SetUp links the built runner and copies every shipped help page into the program folder before
// calling MainWindowFixture::SetUp, so both are in place when the window is built; a missing build
// aborts the test.
class HelpCommands : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The program folder gets the built runner and the shipped help, as tavlen_dist lays them out.
        const QString built = qEnvironmentVariable("TAVLEN_BINARY_DIR") + QStringLiteral("/dist/HelpRunner");
        ASSERT_TRUE(QFile::exists(built)) << built.toStdString();
        ASSERT_TRUE(QFile::link(built, Dir.File(QStringLiteral("HelpRunner"))));
        const QDir source(qEnvironmentVariable("TAVLEN_SOURCE_DIR") + QStringLiteral("/dist/help"));
        ASSERT_TRUE(QDir().mkpath(Dir.File(QStringLiteral("help"))));
        for (const QString &f : source.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(f), Dir.File(QStringLiteral("help/") + f)));
        MainWindowFixture::SetUp();
    }
    void TearDown() override
    {
        // DoneHelp runs before the base TearDown so a runner started by a test is ended while the
        // help interface still exists; the stubborn-runner test shows DoneHelp ending even a
        // runner that ignores TERM.
        Help()->DoneHelp();
        MainWindowFixture::TearDown();
    }
    THelpInterface &help() { return *Help(); }
    // Gives an empty list when no runner process has been created, so comparisons fail instead of
    // dereferencing a null runner.
    QStringList runnerArguments() { return help().Runner() ? help().Runner()->arguments() : QStringList(); }
};

} // namespace

TEST_F(HelpCommands, HelpMenuStartsWithTheFourCommandsAndF1IsContents)
{
    QStringList names;
    // Separators are skipped, so the first four named actions must be the help commands in this
    // order; further actions may follow them.
    for (QAction *a : Window->Menu(TMainMenu::Help)->actions())
        if (!a->isSeparator()) names << a->objectName();
    ASSERT_GE(names.size(), 4);
    EXPECT_EQ(names.mid(0, 4), (QStringList{"actHelpContents", "actHelpIndex", "actHelpSearch", "actWhatsNew"}));
    EXPECT_EQ(Window->Actions()[QStringLiteral("actHelpContents")].shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(HelpCommands, EachCommandStartsTheRunnerWithItsArguments)
{
    const QString file = AppPaths().HelpFile;
    struct Case {
        const char *Action;
        QStringList Arguments;
    };
    // Each action must start the runner with the arguments HelpRunnerArguments gives its command;
    // "actWhatsNew" is the Topic command (4) for Historie.htm.
    const Case cases[] = {
        {"actHelpContents", {"2", file}},
        {"actHelpIndex", {"1", file}},
        {"actHelpSearch", {"3", file}},
        {"actWhatsNew", {"4", file, "Historie.htm"}},
    };
    for (const Case &c : cases) {
        Window->Actions()[QLatin1String(c.Action)].Execute();
        EXPECT_EQ(runnerArguments(), c.Arguments) << c.Action;
        EXPECT_TRUE(help().RunnerRunning()) << c.Action;
    }
    // No message may have been shown for any of the four commands.
    EXPECT_TRUE(Prompts->Messages().isEmpty()) << Prompts->Messages().join(u'\n').toStdString();
}

TEST_F(HelpCommands, F1TwiceLeavesOneRunner)
{
    QSignalSpy started(&help(), &THelpInterface::RunnerStarted);
    bool waitWindowShown = false;
    // The Waiting hook is wrapped so the test records whether the wait window was switched on
    // while the previous behaviour still runs.
    auto previous = help().Waiting;
    help().Waiting = [&](bool on) {
        if (on) waitWindowShown = true;
        previous(on);
    };
    Window->Actions()[QStringLiteral("actHelpContents")].Execute();
    Window->Actions()[QStringLiteral("actHelpContents")].Execute();
    ASSERT_EQ(started.size(), 2);
    // RunnerStarted carries the process id as its first argument; two presses must give two
    // different runners, of which only the second still runs.
    const qint64 first = started[0][0].toLongLong();
    const qint64 second = started[1][0].toLongLong();
    EXPECT_NE(first, second);
    EXPECT_FALSE(processAlive(first));
    EXPECT_TRUE(processAlive(second));
    EXPECT_TRUE(waitWindowShown);
    // The window must be enabled again once the wait for the first runner has ended.
    EXPECT_TRUE(Window->isEnabled());
}

TEST_F(HelpCommands, RunnerThatIgnoresTheRequestToQuitIsKilled)
{
    // A stand-in runner that ignores SIGTERM: the wait ends by killing it, not by hanging.
    Dir.Write(QStringLiteral("stubborn.sh"), "#!/bin/sh\ntrap '' TERM\nwhile :; do sleep 1; done\n");
    QFile::setPermissions(Dir.File(QStringLiteral("stubborn.sh")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    THelpInterface own(Dir.File(QStringLiteral("stubborn.sh")), AppPaths().HelpFile);
    // Limits how long starting a second runner waits for the first to quit before killing it; the
    // script traps TERM, so only the kill ends it, and both HelpTOC calls must still succeed.
    own.QuitTimeoutMs = 300;
    QSignalSpy started(&own, &THelpInterface::RunnerStarted);
    ASSERT_TRUE(own.HelpTOC(AppPaths().HelpFile));
    ASSERT_TRUE(own.HelpTOC(AppPaths().HelpFile));
    ASSERT_EQ(started.size(), 2);
    EXPECT_FALSE(processAlive(started[0][0].toLongLong()));
    // DoneHelp must end the second stubborn runner the same way.
    own.DoneHelp();
    EXPECT_FALSE(processAlive(started[1][0].toLongLong()));
}

TEST_F(HelpCommands, MissingFilesAndForeignTopicsAreReportedAndStartNothing)
{
    QSignalSpy started(&help(), &THelpInterface::RunnerStarted);
    EXPECT_FALSE(help().HelpTopic(AppPaths().HelpFile, QStringLiteral("../../etc/passwd")));
    EXPECT_FALSE(help().HelpTopic(AppPaths().HelpFile, QStringLiteral("/etc/passwd")));
    // The help file is moved away only for the Contents command and restored before the runner is
    // removed, so the fourth message is about the runner and not the help file.
    QFile::rename(AppPaths().HelpFile, AppPaths().HelpFile + QStringLiteral(".gone"));
    Window->Actions()[QStringLiteral("actHelpContents")].Execute();
    QFile::rename(AppPaths().HelpFile + QStringLiteral(".gone"), AppPaths().HelpFile);
    QFile::remove(Dir.File(QStringLiteral("HelpRunner")));
    Window->Actions()[QStringLiteral("actHelpIndex")].Execute();
    // None of the four failures starts a runner, and the messages must match word for word in this
    // order.
    EXPECT_EQ(started.size(), 0);
    EXPECT_EQ(Prompts->Messages(),
              (QStringList{QStringLiteral("The help topic ../../etc/passwd is not a page of the help."),
                           QStringLiteral("The help topic /etc/passwd is not a page of the help."),
                           QStringLiteral("File ") + AppPaths().HelpFile + QStringLiteral(" doesn't exist."),
                           QStringLiteral("File ") + AppPaths().HelpRunner + QStringLiteral(" not exists.")}));
}

TEST_F(HelpCommands, DialogHelpButtonsOpenTheirTopics)
{
    // A dialog's help button goes through the Topic command, so the runner gets "4" first and the
    // topic as its third argument.
    ShowHelpTopic(QStringLiteral("Třídění.htm"));
    EXPECT_EQ(runnerArguments().value(2), QStringLiteral("Třídění.htm"));
    EXPECT_EQ(runnerArguments().value(0), QStringLiteral("4"));
}
