/*
 * Gives the workspace its places: mounted volumes with captions, sorted by root path, the file
 * system root and the home and desktop folders. It also sorts a path into a missing, folder,
 * regular file or special entry.
 */
#include "workspace/uWorkspace.h"

#include "resources/uMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

QString VolumeCaption(const QString &root, const QString &label)
{
    // An empty label shows the "unknown" message. Longer labels are cut to 31 characters.
    const QString name = label.isEmpty() ? Msg(msg::WorkspaceUnknownLabel) : label.left(31);
    return root + QStringLiteral(" - ") + name;
}

QVector<TWorkspaceVolume> WorkspaceVolumes()
{
    QVector<TWorkspaceVolume> volumes;
    for (const QStorageInfo &info : QStorageInfo::mountedVolumes()) {
        // Volumes that are invalid or not ready are left out.
        if (!info.isValid() || !info.isReady()) continue;
        volumes.push_back({info.rootPath(), VolumeCaption(info.rootPath(), info.name())});
    }
    // Roots compare as strings, so "/" sorts before "/home".
    std::sort(volumes.begin(), volumes.end(),
              [](const TWorkspaceVolume &a, const TWorkspaceVolume &b) { return a.Root < b.Root; });
    return volumes;
}

QString ComputerRoot()
{
    return QDir::rootPath();
}

QString HomeDirectory()
{
    return QDir::homePath();
}

QString DesktopDirectory()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Falls back to home when no desktop path exists or it is not a folder.
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : HomeDirectory();
}

TWorkspaceEntry ClassifyWorkspaceEntry(const QString &path)
{
    // QFileInfo follows links and only asks the file system, so a FIFO is never opened here.
    const QFileInfo info(path);
    // Links are followed, so a link whose target is gone counts as Missing.
    if (!info.exists()) return TWorkspaceEntry::Missing;
    if (info.isDir()) return TWorkspaceEntry::Folder;
    if (info.isFile()) return TWorkspaceEntry::RegularFile;
    // Anything that exists but is neither folder nor regular file lands here, such as devices,
    // sockets and FIFOs.
    return TWorkspaceEntry::Special;
}
