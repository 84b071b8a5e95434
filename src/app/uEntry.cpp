#include "app/uEntry.h"

#include "core/uAppPaths.h"
#include "core/uLog.h"
#include "core/uUtils.h"
#include "app/uMain.h"
#include "app/uSingleInstance.h"
#include "app/ufrmSplash.h"
#include "resources/uMessages.h"
#include "settings/uIniFile.h"
#include "ui/uQtPrompter.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>

int TavlenMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallPrompter(std::make_unique<TQtPrompter>());
    QApplication::setApplicationName(Msg(msg::AppTitle));
    QApplication::setApplicationVersion(QStringLiteral("4.7"));
    const QStringList params = app.arguments().mid(1);

    // 1. and 2. The log switch, from the fixed settings path.
    const TAppPaths &paths = AppPaths();
    const QString entryIni = paths.EntryIniFile;
    LogSetEnabled(ReadBoolFromIni(entryIni, QStringLiteral("Internal"), QStringLiteral("WriteLog"), false));
    LogSetFile(paths.LogFile);

    // 4.
    const double startTime = NowAsDouble();

    // 3. and 5. A running instance captioned "Tavlen 4.7" takes over the command line.
    const bool oneInstance = ReadBoolFromIni(entryIni, QStringLiteral("Main"), QStringLiteral("OneInstance"), true);
    TSingleInstance instance;
    if (oneInstance) {
        const bool projectAlone = params.size() == 1 && params[0].endsWith(QLatin1String(".tvp"), Qt::CaseInsensitive);
        if (!projectAlone &&
            instance.FindRunning(Msg(msg::MainCaption)) == TSingleInstance::TFindResult::Found) {
            if (!params.isEmpty())
                instance.SendParams(params);
            else
                instance.Raise();
            WriteLog(QStringLiteral("Tavlen handed its command line to the running instance and ends."));
            return 0;
        }
    }
    instance.Listen();

    // 6.
    auto *splash = new TfrmSplayScreen;
    splash->ShowNow();

    // 7.
    WriteLog(QStringLiteral("CALL Application.Initialize"));
    WriteLog(QStringLiteral("CALL Application.CreateForm(TfrmTavlen, frmTavlen)"));
    auto *window = new TfrmTavlen(params);
    window->SetStartTime(startTime);
    window->SetSingleInstance(&instance);
    QPointer<TfrmSplayScreen> splashGuard(splash);
    QObject::connect(window, &TfrmTavlen::SplashDone, window, [splashGuard] {
        if (splashGuard) splashGuard->deleteLater();
    });
    WriteLog(QStringLiteral("CALL Application.CreateForm(TdmHighlighters, dmHighlighters)"));
    WriteLog(QStringLiteral("CALL Application.Run"));
    window->show();
    splash->raise();
    const int rc = app.exec();
    window->SetSingleInstance(nullptr);
    delete window;
    delete splashGuard.data();

    // 8.
    WriteLog(QStringLiteral("Tavlen ends."));
    return rc;
}
