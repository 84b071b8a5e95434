// tavlen-script: runs a .vbs or .js file on the console (see uConsoleHost.h).
#include "scripting/console/uConsoleHost.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavlen-script"));
    return RunConsoleScript(QCoreApplication::arguments().mid(1), StandardConsoleIO());
}
