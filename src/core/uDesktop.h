#pragma once
// Everything the program hands to the desktop goes through the one installed desktop: addresses
// for the browser, files for their default application, and the refresh of the desktop's
// application and file-type databases after registering the program. The real one asks the
// freedesktop tools (xdg-open, update-desktop-database, update-mime-database) without a shell;
// tests install a recording one so no browser starts on the test machine.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class TDesktop {
public:
    virtual ~TDesktop() = default;

    // Hands an address to the desktop's default handler (a browser for http/https, a mail program
    // for mailto). False when nothing could be started.
    virtual bool OpenUrl(const QUrl &url) = 0;
    // Opens a local file or folder with the desktop's default application.
    virtual bool OpenFile(const QString &path) = 0;
    // Refreshes the desktop's databases of applications and file types under the user's data
    // folder after .desktop or MIME files were written there.
    virtual void RefreshDatabases() = 0;
};

// The installed desktop; the freedesktop one until another is installed.
TDesktop &Desktop();
// Installs a desktop; returns the one it replaces.
std::unique_ptr<TDesktop> InstallDesktop(std::unique_ptr<TDesktop> desktop);

// The programs the freedesktop desktop runs, as argument lists (never a command string).
struct TDesktopCommand {
    QString Program;
    QStringList Arguments;
};
// The command that opens an address or a file: xdg-open with the address as one argument. A local
// path is passed as a file: URL so a name starting with '-' is never read as an option.
TDesktopCommand DesktopOpenCommand(const QUrl &url);
// The refresh commands for the user's data folder (XDG_DATA_HOME or ~/.local/share).
QVector<TDesktopCommand> DesktopRefreshCommands(const QString &dataHome);
