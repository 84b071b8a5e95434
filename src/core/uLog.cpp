#include "core/uLog.h"

#include "resources/uMessages.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMutex>

#include <memory>

namespace {

struct TLog {
    QMutex mutex;
    QStringList lines;
    bool enabled = false;
    QString file;
    // The open log file and how many lines of the list it holds; closed after any failure, so
    // the next line writes the whole list again.
    std::unique_ptr<QFile> out;
    qsizetype written = 0;

    TLog()
    {
        lines << Msg(msg::LogHeader) + LogTimestamp() << QString();
    }

    void close()
    {
        out.reset();
        written = 0;
    }

    // Appending a line costs one write of that line; rewriting the whole file at every line made
    // a long session quadratic.
    void save()
    {
        if (file.isEmpty()) return;
        if (!out) {
            auto f = std::make_unique<QFile>(file);
            if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
            out = std::move(f);
            written = 0;
        }
        QByteArray data;
        for (qsizetype i = written; i < lines.size(); ++i) {
            data += lines[i].toUtf8();
            data += '\n';
        }
        if (out->write(data) != data.size() || !out->flush()) {
            close();
            return;
        }
        written = lines.size();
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
    if (theLog().file == path) return;
    theLog().close();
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
