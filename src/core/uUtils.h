#pragma once
// Small routines the whole program shares: paths, strings, file attributes, version data,
// environment variables and date-time values.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVector>

// Short (8.3) names do not exist on Linux: the path is returned as it is.
QString Dos83ToWindowsPath(const QString &path);
QString GetUserNameString();
// -1 when the line is shorter than Column; else the last space at or before Column (1-based), or -1.
int WhereCanBreakLine(const QString &line, int column);
// A new GUID in registry form: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
QString GetGUID();
int MinMax(int value, int low, int high);
// Toggles the owner's write permission: -1 when the file cannot be read, 0 on success, else errno.
int SwapReadOnlyAttribute(const QString &fileName);

struct TSearchRec {
    double Time = 0;      // modification time as a date-time value
    qint64 Size = 0;
    bool ReadOnly = false;
    bool Directory = false;
    QString Name;
};
// Fills Rec for the file; throws ETavlenError when the file does not exist.
void GetFileInformation(const QString &fileName, TSearchRec &rec);

void GetStringFromParenthesis(const QString &text, const QString &openDelimiter, const QString &closeDelimiter,
                              QString &inner, QString &rest, bool keepText, bool caseSensitive);
QString DateTimeToDaysTime(bool showDays, double duration);
// Version data compiled into the program ("FileVersion", "ProductVersion", "ProductName", ...);
// empty for an unknown key. The file name is accepted for the callers' sake.
QString ReadVersionInfo(const QString &fileName, const QString &key);
// Replaces "%NAME%" (ignoring case) by each environment variable's value, in the environment's order.
QString ReplaceWithEnviromentVariables(const QString &text);

// Date-time values: days since 1899-12-30, the fraction being the time of day.
double DateTimeToDouble(const QDateTime &dt);
QDateTime DoubleToDateTime(double value);
double NowAsDouble();
// The locale the date-time texts follow: the system's, unless SetDateTimeLocale chose another
// (tests use it to write in a fixed locale); a null pointer goes back to the system's.
QLocale DateTimeLocale();
void SetDateTimeLocale(const QLocale *locale);
// The locale's time format of that type without its time-zone part.
QString TimeFormatWithoutZone(const QLocale &loc, QLocale::FormatType type);
// The locale's short date with a four-digit year (so that 1899, the year of -1 and of durations,
// survives), then a space and the long time without a time-zone name, unless the time of day is
// midnight (hours, minutes and seconds all zero).
QString DateTimeToStr(double value);
// Parses what DateTimeToStr writes (date alone, or date and long or short time); the locale's
// two-digit years are read in the century around today. Default for empty or unparsable text.
double StrToDateTimeDef(const QString &text, double defaultValue);
