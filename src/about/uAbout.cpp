/*
 * Reads the system's boot time and this process's start time from /proc, turns a start time into
 * the about box's running-since text, builds the mail link and follows the Alt-typed letters of
 * the credits sequence. ProcessStartTime depends on SystemBootTime, because /proc/self/stat gives
 * a process's start only as clock ticks counted from boot.
 */
#include "about/uAbout.h"

#include "core/uUtils.h"

#include <QFile>
#include <QUrl>

#include <unistd.h>

QDateTime BootTimeFromProcStat(const QByteArray &procStat)
{
    for (const QByteArray &line : procStat.split('\n'))
        if (line.startsWith("btime ")) {
            bool ok = false;
            const qint64 seconds = line.mid(6).trimmed().toLongLong(&ok);
            if (ok) return QDateTime::fromSecsSinceEpoch(seconds);
        }
    return {};
}

QDateTime SystemBootTime()
{
    QFile f(QStringLiteral("/proc/stat"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return BootTimeFromProcStat(f.readAll());
}

QDateTime ProcessStartTime()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    const QDateTime boot = SystemBootTime();
    if (!boot.isValid() || !f.open(QIODevice::ReadOnly)) return QDateTime::currentDateTime();
    // The command name in parentheses may hold blanks: the fields are counted after its end.
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    bool ok = false;
    // After ')' and a blank the first field is field 3, so index 19 is field 22, the start time in
    // clock ticks since boot.
    const qint64 ticks = fields.value(19).toLongLong(&ok); // field 22 of the whole line
    const long hz = sysconf(_SC_CLK_TCK);
    if (!ok || hz <= 0) return QDateTime::currentDateTime();
    // With 100 ticks a second, 12345 ticks become 12345 * 1000 / 100 = 123450 ms after boot.
    return boot.addMSecs(ticks * 1000 / hz);
}

QString RunningSinceText(const QDateTime &start, const QDateTime &now)
{
    if (!start.isValid()) return {};
    // The running time in days as a fraction: 36 hours give 129600000 / 86400000 = 1.5.
    const double duration = start.msecsTo(now) / 86400000.0;
    return DateTimeToStr(DateTimeToDouble(start)) + QStringLiteral(" (") + DateTimeToDaysTime(true, duration) + u')';
}

QString AboutMailUrl(const QString &address, const QString &version)
{
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=Tavlen%20")
           + QString::fromLatin1(QUrl::toPercentEncoding(version));
}

bool TCreditsSequence::Feed(int key, bool onlyAlt, bool otherModifiers)
{
    static const char word[] = "TAVLEN";
    // Returning here leaves m_position as it is, so keys typed without Alt between the letters do
    // not break the sequence.
    if (otherModifiers || !onlyAlt) return false;
    if (key == word[m_position]) {
        if (++m_position == 6) {
            m_position = 0;
            return true;
        }
        return false;
    }
    // A mismatch goes back to 0 without testing the key against the first letter, so after T, T
    // the next key has to be T again.
    m_position = 0;
    return false;
}
