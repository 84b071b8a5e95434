#include "core/uStartupTiming.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace startuptiming {

namespace {

QElapsedTimer &Clock()
{
    static QElapsedTimer clock;
    return clock;
}

bool &SequenceDone()
{
    static bool done = false;
    return done;
}

} // namespace

void SetStartSequenceDone()
{
    SequenceDone() = true;
}

bool StartSequenceDone()
{
    return SequenceDone();
}

bool Enabled()
{
    static const bool enabled = qEnvironmentVariableIsSet("TAVLEN_STARTUP_TIMING");
    return enabled;
}

void Start()
{
    if (!Clock().isValid()) Clock().start();
}

double ElapsedMs()
{
    return Clock().isValid() ? double(Clock().nsecsElapsed()) / 1e6 : 0.0;
}

void Mark(const char *phase)
{
    if (!Enabled()) return;
    std::fprintf(stderr, "tavlen-startup: %s %.1f ms\n", phase, ElapsedMs());
}

double MsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks: the fields are counted after its end.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return -1;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 22 of the table (start time in ticks since boot) is the 20th after the name.
    if (fields.size() < 20) return -1;
    bool ok = false;
    const double startTicks = double(fields[19].toLongLong(&ok));
    const long hz = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!ok || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    return nowMs - startTicks * 1000.0 / double(hz);
}

} // namespace startuptiming
