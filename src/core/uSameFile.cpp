/*
 * Decides whether two names reach one file: first by comparing cleaned absolute paths as text,
 * then, when those differ, by stat (which follows links) and comparing device and inode numbers.
 */
#include "core/uSameFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

QString cleanAbsolute(const QString &name)
{
    return QDir::cleanPath(QFileInfo(name).absoluteFilePath());
}

bool statOf(const QString &name, struct stat &st)
{
    return ::stat(QFile::encodeName(name).constData(), &st) == 0;
}

} // namespace

bool SameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty()) return false;
    const QString ca = cleanAbsolute(a), cb = cleanAbsolute(b);
    if (ca == cb) return true;
    struct stat sa {}, sb {};
    // A name stat cannot reach, missing or not permitted, makes the answer false.
    if (!statOf(ca, sa) || !statOf(cb, sb)) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
