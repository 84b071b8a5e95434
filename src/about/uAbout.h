#pragma once
// What the about box shows that is not plain text: the system's boot time and the program's start
// time read from /proc, the running-since lines, the e-mail link, and the hidden credits sequence
// (Alt held, the letters T A V L E N in order).
#include <QDateTime>
#include <QString>

// The boot time from the "btime" line of a /proc/stat text; invalid when there is none.
QDateTime BootTimeFromProcStat(const QByteArray &procStat);
// The system's boot time (/proc/stat), invalid when unreadable.
QDateTime SystemBootTime();
// When this process started (/proc/self/stat with the boot time); the current time when unreadable.
QDateTime ProcessStartTime();
// "start (running time)": the start in the locale's date-time form, the running time in days and time.
QString RunningSinceText(const QDateTime &start, const QDateTime &now);
// "mailto:" + address + "?subject=Tavlen%20" + version.
QString AboutMailUrl(const QString &address, const QString &version);

// Follows the keys typed with only Alt held; any other Alt key starts again, keys with other
// modifiers are ignored.
class TCreditsSequence {
public:
    // Key: an upper-case letter or another key code; onlyAlt: Alt and no other modifier held;
    // otherModifiers: some other modifier held. True when the sequence just completed.
    bool Feed(int key, bool onlyAlt, bool otherModifiers);
    int Position() const { return m_position; }

private:
    int m_position = 0;
};
