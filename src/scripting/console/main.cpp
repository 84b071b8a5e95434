// tavlen-script: runs a .vbs or .js file on the console (see uConsoleHost.h). With --editor the
// script runs inside the editor without a window (tavlen --script-batch beside this program).
#include "scripting/console/uConsoleHost.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

namespace {
int RunInEditor(const QStringList &arguments)
{
    QProcess editor;
    editor.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/tavlen"));
    editor.setArguments(QStringList{QStringLiteral("--script-batch")} + arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(env);
    editor.setProcessChannelMode(QProcess::ForwardedChannels);
    editor.setInputChannelMode(QProcess::ForwardedInputChannel);
    editor.start();
    if (!editor.waitForStarted(-1)) {
        std::fprintf(stderr, "%s\n", qPrintable(editor.errorString()));
        return 1;
    }
    editor.waitForFinished(-1);
    return editor.exitStatus() == QProcess::NormalExit ? editor.exitCode() : 1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavlen-script"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--editor")) return RunInEditor(arguments.mid(1));
    return RunConsoleScript(arguments, StandardConsoleIO());
}
