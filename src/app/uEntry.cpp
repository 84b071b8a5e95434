// The program's entry point: the log switch, the hand-over to a running instance, the splash
// window, the main window and its message loop.
#include "app/uEntry.h"

#include "core/uAppPaths.h"
#include "core/uLog.h"
#include "core/uStartupTiming.h"
#include "core/uUtils.h"
#include "app/uMain.h"
#include "app/uSingleInstance.h"
#include "app/ufrmSplash.h"
#include "ui/uLookAndFeel.h"
#include "scripting/ui/uScriptCommands.h"
#include "resources/uMessages.h"
#include "settings/uIniFile.h"
#include "ui/uQtPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <cstdio>

#include <memory>

namespace {

// With start-up timing on: prints when the main window is first painted and ends the program once
// the start sequence (and so the opening of the files on the command line) has run too.
class TFirstPaintTimer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::fprintf(stderr, "tavlen-startup: main window painted %.1f ms (%.0f ms since the process started)\n",
                         startuptiming::ElapsedMs(), startuptiming::MsSinceProcessStart());
            auto *poll = new QTimer(this);
            connect(poll, &QTimer::timeout, this, [] {
                if (!startuptiming::StartSequenceDone()) return;
                QCoreApplication::exit(0);
            });
            poll->start(5);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

// The log switch is read from the settings file's fixed place: nothing else is set up yet, and it
// holds for the whole run.
void SwitchLogFromSettings(const TAppPaths &paths)
{
    LogSetEnabled(ReadBoolFromIni(paths.EntryIniFile, QStringLiteral("Internal"), QStringLiteral("WriteLog"), false));
    LogSetFile(paths.LogFile);
}

// A running instance captioned "Tavlen 4.7" on this display takes over the command line, or only
// comes to the front when there is none. A project file named alone always starts a new instance.
// The running instance has a folder of its own, so relative names are made absolute here. True
// when the running instance took over and this start ends.
bool HandedToRunningInstance(TSingleInstance &instance, const QStringList &params, const QString &entryIni)
{
    if (!ReadBoolFromIni(entryIni, QStringLiteral("Main"), QStringLiteral("OneInstance"), true)) return false;
    const bool projectAlone = params.size() == 1 && params[0].endsWith(QLatin1String(".tvp"), Qt::CaseInsensitive);
    if (projectAlone || instance.FindRunning(Msg(msg::MainCaption)) != TSingleInstance::TFindResult::Found)
        return false;
    if (!params.isEmpty())
        instance.SendParams(TSingleInstance::ForwardedArguments(params, QDir::currentPath()));
    else
        instance.Raise();
    WriteLog(QStringLiteral("Tavlen handed its command line to the running instance and ends."));
    return true;
}

// Shows the splash window, creates the main window (which runs its creation) and runs the message
// loop until the main window has closed. The splash window goes when the window's start sequence
// says so, when the first dialog shows (a question must not sit under it), or at the end at the
// latest.
int RunMainWindow(QApplication &app, const QStringList &params, double startTime, TSingleInstance &instance)
{
    auto *splash = new TfrmSplayScreen;
    splash->ShowNow();
    startuptiming::Mark("splash shown");
    QPointer<TfrmSplayScreen> splashGuard(splash);

    WriteLog(QStringLiteral("CALL Application.Initialize"));
    WriteLog(QStringLiteral("CALL Application.CreateForm(TfrmTavlen, frmTavlen)"));
    auto window = std::make_unique<TfrmTavlen>(params);
    startuptiming::Mark("main window created");
    window->SetStartTime(startTime);
    window->SetSingleInstance(&instance);
    QObject::connect(window.get(), &TfrmTavlen::SplashDone, window.get(), [splashGuard] {
        if (splashGuard) splashGuard->deleteLater();
    });
    WriteLog(QStringLiteral("CALL Application.CreateForm(TdmHighlighters, dmHighlighters)"));
    WriteLog(QStringLiteral("CALL Application.Run"));
    TFirstPaintTimer firstPaint;
    if (startuptiming::Enabled()) window->installEventFilter(&firstPaint);
    window->show();
    startuptiming::Mark("main window shown");
    // The splash window stays above the main window while the start sequence runs.
    if (splashGuard) splashGuard->raise();
    const int rc = app.exec();
    window->SetSingleInstance(nullptr);
    window.reset();
    delete splashGuard.data();
    return rc;
}

} // namespace

int TavlenMain(int argc, char **argv)
{
    // Before Qt looks the runtime folder up for the first time.
    startuptiming::Start();
    TSingleInstance::EnsureRuntimeDir();
    QApplication app(argc, argv);
    startuptiming::Mark("application object");
    ApplyLookAndFeel(app);
    InstallPrompter(std::make_unique<TQtPrompter>());
    QApplication::setApplicationName(Msg(msg::AppTitle));
    QApplication::setApplicationVersion(QStringLiteral("4.7"));
    const QStringList params = app.arguments().mid(1);
    // tavlen-script --editor: a script run without a window, in a program folder of its own.
    if (params.value(0) == QLatin1String("--script-batch")) return RunEditorScriptBatch(params.mid(1));

    const TAppPaths &paths = AppPaths();
    SwitchLogFromSettings(paths);
    const double startTime = NowAsDouble();
    startuptiming::Mark("paths and log switch");

    TSingleInstance instance;
    if (HandedToRunningInstance(instance, params, paths.EntryIniFile)) return 0;
    instance.Listen();
    startuptiming::Mark("single instance");

    const int rc = RunMainWindow(app, params, startTime, instance);
    WriteLog(QStringLiteral("Tavlen ends."));
    return rc;
}
