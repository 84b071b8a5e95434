#pragma once
// The workspace browser's view of the machine: the roots the tree can start from (the file
// system's root, the home and desktop folders, the mounted volumes) and which entries a double
// click may open as documents.
#include <QString>
#include <QVector>

struct TWorkspaceVolume {
    QString Root;    // the mount point
    QString Caption; // "root - label", or "root - UNKNOWN LABEL"
};

// The caption of a volume in the drive menu: the label is cut to 31 characters.
QString VolumeCaption(const QString &root, const QString &label);
// The mounted volumes that are ready, in mount-point order.
QVector<TWorkspaceVolume> WorkspaceVolumes();

QString ComputerRoot();   // "/"
QString HomeDirectory();
// The desktop folder; the home folder when the desktop has none.
QString DesktopDirectory();

// What a double click on an entry does.
enum class TWorkspaceEntry {
    RegularFile, // opened as a document
    Folder,      // expanded or collapsed
    Special,     // a FIFO, device or socket: never read
    Missing,     // gone (or a broken link)
};
// Links are followed; nothing is opened or read.
TWorkspaceEntry ClassifyWorkspaceEntry(const QString &path);
