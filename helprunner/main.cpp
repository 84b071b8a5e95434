// HelpRunner <1-4> <help file> [topic]: shows Tavlen's help at its index (1), contents (2),
// search page (3) or a topic (4). Tavlen starts one at a time and ends the old one with SIGTERM.
#include "uHelpWindow.h"

#include "resources/uMessages.h"
#include "resources/messages/msgDesktop.h"
#include "resources/messages/msgHelp.h"
#include "resources/messages/msgSettingsDialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("HelpRunner"));
    const QStringList args = QApplication::arguments().mid(1);
    bool ok = false;
    const int command = args.value(0).toInt(&ok);
    QTextStream err(stderr);
    if (!ok || command < 1 || command > 4 || args.size() < 2 || (command == 4 && args.size() < 3)) {
        err << Msg(msg::HrUsage) << '\n';
        return 2;
    }
    if (!QFileInfo(args[1]).isFile()) {
        err << FormatMsg(msg::HrCannotOpen, {args[1]}) << '\n';
        return 1;
    }
    THelpWindow window(args[1]);
    if (!window.Run(THelpCommand(command), args.value(2))) {
        err << FormatMsg(msg::HelpTopicRefused, {args.value(2)}) << '\n';
        return 1;
    }
    window.show();
    return QApplication::exec();
}
