/*
 * Implements the installed desktop: one process-wide slot holds a TFreedesktop until
 * InstallDesktop swaps it, and Desktop() dereferences that slot. The freedesktop version turns
 * each request into a TDesktopCommand and starts it detached, with no shell and no result to wait
 * for.
 */
#include "core/uDesktop.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool startDetached(const TDesktopCommand &command)
{
    QProcess process;
    process.setProgram(command.Program);
    process.setArguments(command.Arguments);
    // The child reads end of file instead of sharing the program's input.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

class TFreedesktop : public TDesktop {
public:
    bool OpenUrl(const QUrl &url) override
    {
        // An address without a scheme gives xdg-open nothing to dispatch on, so it is refused
        // before any process starts.
        if (!url.isValid() || url.scheme().isEmpty())
            return false;
        return startDetached(DesktopOpenCommand(url));
    }

    bool OpenFile(const QString &path) override
    {
        if (path.isEmpty())
            return false;
        // A relative path is made absolute against the current folder before it becomes a file:
        // URL.
        return startDetached(DesktopOpenCommand(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())));
    }

    void RefreshDatabases() override
    {
        const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // Tools not found on the search path are skipped, and failures to start are ignored.
        for (const TDesktopCommand &command : DesktopRefreshCommands(dataHome))
            if (!QStandardPaths::findExecutable(command.Program).isEmpty())
                startDetached(command);
    }
};

std::unique_ptr<TDesktop> &installed()
{
    static std::unique_ptr<TDesktop> desktop = std::make_unique<TFreedesktop>();
    return desktop;
}

} // namespace

TDesktop &Desktop()
{
    return *installed();
}

std::unique_ptr<TDesktop> InstallDesktop(std::unique_ptr<TDesktop> desktop)
{
    std::unique_ptr<TDesktop> previous = std::move(installed());
    // A null argument puts a fresh freedesktop desktop in place, so Desktop() never dereferences
    // an empty slot.
    installed() = desktop ? std::move(desktop) : std::make_unique<TFreedesktop>();
    return previous;
}

TDesktopCommand DesktopOpenCommand(const QUrl &url)
{
    return {QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)}};
}

QVector<TDesktopCommand> DesktopRefreshCommands(const QString &dataHome)
{
    return {
        {QStringLiteral("update-desktop-database"), {QDir(dataHome).filePath(QStringLiteral("applications"))}},
        {QStringLiteral("update-mime-database"), {QDir(dataHome).filePath(QStringLiteral("mime"))}},
    };
}
