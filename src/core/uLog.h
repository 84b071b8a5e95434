#pragma once
// The application log: one in-memory list of lines for the whole process. When logging is on,
// every new line rewrites the whole log file. Writing never throws; a failed save is silent and
// the line reaches the file with the next save that succeeds. Safe to call from any thread.
#include <QString>
#include <QStringList>

void WriteLog(const QString &message);
void WriteLog(const QString &message, int value); // "%s: %d"

void LogSetEnabled(bool enabled);
bool LogEnabled();
void LogSetFile(const QString &path);
QString LogFile();
QStringList LogLines();

// The date and time as the log (and Delphi's DateTimeToStr) write them: the locale's short date,
// then the long time.
QString LogTimestamp();
