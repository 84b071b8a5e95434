#include "core/uLog.h"

#include "core/uSafeFile.h"
#include "resources/uMessages.h"

#include <QDateTime>
#include <QLocale>
#include <QMutex>

namespace {

struct TLog {
    QMutex mutex;
    QStringList lines;
    bool enabled = false;
    QString file;

    TLog()
    {
        lines << Msg(msg::LogHeader) + LogTimestamp() << QString();
    }

    void save()
    {
        if (file.isEmpty()) return;
        QByteArray data;
        for (const QString &l : lines) {
            data += l.toUtf8();
            data += '\n';
        }
        try {
            WriteFileBytes(file, data);
        } catch (...) {
            // The line stays in memory and reaches the file with the next save that succeeds.
        }
    }
};

TLog &theLog()
{
    static TLog log;
    return log;
}

// The header lines exist from the moment the program's code is initialised.
[[maybe_unused]] const bool kLogCreated = (theLog(), true);

} // namespace

QString LogTimestamp()
{
    const QLocale loc = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return loc.toString(now.date(), QLocale::ShortFormat) + u' ' + loc.toString(now.time(), QLocale::LongFormat);
}

void WriteLog(const QString &message)
{
    TLog &log = theLog();
    QMutexLocker lock(&log.mutex);
    if (!log.enabled) return;
    try {
        log.lines << LogTimestamp() + QStringLiteral(": ") + message;
        log.save();
    } catch (...) {
        // The log never fails its caller.
    }
}

void WriteLog(const QString &message, int value)
{
    WriteLog(QStringLiteral("%1: %2").arg(message).arg(value));
}

void LogSetEnabled(bool enabled)
{
    QMutexLocker lock(&theLog().mutex);
    theLog().enabled = enabled;
}

bool LogEnabled()
{
    QMutexLocker lock(&theLog().mutex);
    return theLog().enabled;
}

void LogSetFile(const QString &path)
{
    QMutexLocker lock(&theLog().mutex);
    theLog().file = path;
}

QString LogFile()
{
    QMutexLocker lock(&theLog().mutex);
    return theLog().file;
}

QStringList LogLines()
{
    QMutexLocker lock(&theLog().mutex);
    return theLog().lines;
}
