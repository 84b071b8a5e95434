#pragma once
// The application log: one in-memory list of lines for the whole process. When logging is on, the
// file holds the whole list: the first line written to a file (at each start, and after the file
// was changed) writes the list so far, every later line is appended to the open file and handed
// to the system at once, so a crash loses nothing. Writing never throws; a failed write is
// silent and the lines reach the file with the next write that succeeds (the file is then
// written whole again). Safe to call from any thread.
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
