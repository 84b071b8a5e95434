/*
 * Most functions are independent helpers over strings, files, permissions and the process
 * environment. The larger part converts date-time values: a double counting days from 1899-12-30
 * with the time of day as fraction, to and from QDate, QTime and QDateTime, and to and from text.
 * Text follows a locale that SetDateTimeLocale can override for the whole process, and
 * DateTimeToStr and StrToDateTimeDef share the four-digit year format, the zone-free time format
 * and the space folding, so that parsing reads back what formatting wrote.
 */
#include "core/uUtils.h"

#include "core/uErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QUuid>

#include <cerrno>
#include <cmath>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

QString Dos83ToWindowsPath(const QString &path)
{
    return path;
}

// The effective user's account name from the password database comes first; the USER variable is
// the fallback, and either is cut to 1024 characters.
QString GetUserNameString()
{
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name).left(1024);
    return qEnvironmentVariable("USER").left(1024);
}

// Column is 1-based and a column of 0 never matches. For "ab cd" and column 4, i=4 checks 'c', i=3
// finds the space at index 2 and returns 3.
int WhereCanBreakLine(const QString &line, int column)
{
    if (line.size() < column) return -1;
    for (int i = column; i >= 1; --i)
        if (line[i - 1] == u' ') return i;
    return -1;
}

QString GetGUID()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// When low exceeds high, high wins: MinMax(5, 10, 3) gives min(10, 3) = 3.
int MinMax(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

// Works on the mode stat reports, following links; the mask keeps only permission, set-id and
// sticky bits for chmod. Example: mode 0644 becomes 0444, and 0444 becomes 0644.
int SwapReadOnlyAttribute(const QString &fileName)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(fileName);
    if (::stat(native.constData(), &st) != 0) return -1;
    const mode_t mode = (st.st_mode & S_IWUSR) ? (st.st_mode & ~S_IWUSR) : (st.st_mode | S_IWUSR);
    if (::chmod(native.constData(), mode & 07777) != 0) return errno;
    return 0;
}

// The modification time becomes a local date-time value; ReadOnly looks only at the owner's write
// bit, whoever runs the program.
void GetFileInformation(const QString &fileName, TSearchRec &rec)
{
    const QFileInfo fi(fileName);
    if (!fi.exists()) throw ETavlenError(QStringLiteral("The system cannot find the file specified."));
    rec.Time = DateTimeToDouble(fi.lastModified());
    rec.Size = fi.size();
    rec.ReadOnly = !(fi.permissions() & QFileDevice::WriteOwner);
    rec.Directory = fi.isDir();
    rec.Name = fi.fileName();
}

namespace {
// Without case, both strings are upper-cased in the system locale and then compared exactly.
qsizetype findDelimiter(const QString &text, const QString &delimiter, bool caseSensitive, qsizetype from = 0)
{
    if (caseSensitive) return text.indexOf(delimiter, from, Qt::CaseSensitive);
    const QLocale loc = QLocale::system();
    return loc.toUpper(text).indexOf(loc.toUpper(delimiter), from, Qt::CaseSensitive);
}
} // namespace

// Finds the first opening delimiter, then the first closing one after it. Example: "a(b)c" with
// "(" and ")" gives inner "b" and rest "ac", or rest "a(b)c" with keepText. No opening delimiter
// leaves inner empty and rest the whole text; no closing one makes inner everything after the
// opening and rest the text before it (all of it with keepText).
void GetStringFromParenthesis(const QString &text, const QString &openDelimiter, const QString &closeDelimiter,
                              QString &inner, QString &rest, bool keepText, bool caseSensitive)
{
    const qsizetype open = findDelimiter(text, openDelimiter, caseSensitive);
    if (open < 0) {
        inner.clear();
        rest = text;
        return;
    }
    const QString before = text.left(open);
    const QString tail = text.mid(open + openDelimiter.size());
    const qsizetype close = findDelimiter(tail, closeDelimiter, caseSensitive);
    if (close < 0) {
        inner = tail;
        rest = keepText ? text : before;
        return;
    }
    inner = tail.left(close);
    rest = keepText ? text : before + tail.mid(close + closeDelimiter.size());
}

// Whole days come from floor, and the fraction is rounded to whole seconds; a round-up to 86400
// carries into the day. Example: 1.75 gives 1 day and 64800 s, so "1 days 18:00:00"; 0.5 gives
// "12:00:00" unless showDays asks for "0 days 12:00:00".
QString DateTimeToDaysTime(bool showDays, double duration)
{
    const double days = std::floor(duration);
    qint64 secs = std::llround((duration - days) * 86400.0);
    qint64 wholeDays = static_cast<qint64>(days);
    if (secs >= 86400) { ++wholeDays; secs -= 86400; }
    const int h = int(secs / 3600), m = int((secs / 60) % 60), s = int(secs % 60);
    const QString hms = QStringLiteral("%1:%2:%3").arg(h, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(s, 2, 10, QChar(u'0'));
    if (showDays || wholeDays >= 1) return QStringLiteral("%1 days %2").arg(wholeDays).arg(hms);
    return hms;
}

// The file name is ignored; keys match exactly, case included.
QString ReadVersionInfo(const QString &, const QString &key)
{
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("CompanyName"), QStringLiteral("Tavlen")},
        {QStringLiteral("FileDescription"), QStringLiteral("Tavlen - programmer's text editor")},
        {QStringLiteral("FileVersion"), QStringLiteral(TAVLEN_VERSION_STRING)},
        {QStringLiteral("InternalName"), QStringLiteral("Tavlen")},
        {QStringLiteral("ProductName"), QStringLiteral("Tavlen")},
        {QStringLiteral("ProductVersion"), QStringLiteral("4.7")},
    };
    for (const auto &entry : table)
        if (entry.first == key) return entry.second;
    return {};
}

// Each variable is tried in turn against the text as changed so far, so a replaced value holding
// another %NAME% can be replaced again by a later variable. Entries with no name before '=' are
// skipped.
QString ReplaceWithEnviromentVariables(const QString &text)
{
    QString result = text;
    const QStringList env = QProcess::systemEnvironment();
    for (const QString &entry : env) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq <= 0) continue;
        const QString pattern = u'%' + entry.left(eq) + u'%';
        if (result.contains(pattern, Qt::CaseInsensitive))
            result.replace(pattern, entry.mid(eq + 1), Qt::CaseInsensitive);
    }
    return result;
}

namespace {
// 1899-12-30, built at compile time so that date-time values work during static initialisation.
constexpr QDate kEpoch = QDate::fromJulianDay(2415019);

// Delphi's TDateTime: before the epoch the fraction still counts forward from midnight.
double DateAndTimeToDouble(const QDate &date, const QTime &time)
{
    // Negative days subtract the fraction: 1899-12-29 06:00 has daysTo -1 and fraction 0.25, so it
    // gives -1.25, not -0.75.
    const double days = double(kEpoch.daysTo(date));
    const double frac = double(time.msecsSinceStartOfDay()) / 86400000.0;
    return days >= 0 ? days + frac : days - frac;
}

void DoubleToDateAndTime(double value, QDate &date, QTime &time)
{
    // Beyond the year 9999 (or not a number at all) there is no date to show.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6) {
        date = QDate();
        time = QTime();
        return;
    }
    // trunc and the absolute fraction undo the encoding above: -1.25 gives day -1 and 21600000 ms,
    // 06:00. Rounding to milliseconds can reach a full day, which moves the day one further from
    // zero.
    const double whole = std::trunc(value);
    const double frac = std::fabs(value - whole);
    qint64 ms = std::llround(frac * 86400000.0);
    qint64 day = static_cast<qint64>(whole);
    if (ms >= 86400000) { ms -= 86400000; day += value >= 0 ? 1 : -1; }
    date = kEpoch.addDays(day);
    time = QTime::fromMSecsSinceStartOfDay(int(ms));
}

// A function-local static exists from its first use, even during static initialisation; empty
// means follow the system locale.
std::optional<QLocale> &localeOverride()
{
    static std::optional<QLocale> locale;
    return locale;
}

// Spaces of any width count as one kind of space, in formats and in texts alike.
QString plainSpaces(QString s)
{
    // No-break space, narrow no-break space and thin space become plain spaces, so locale formats
    // and typed text compare alike.
    for (QChar &c : s)
        if (c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009)) c = u' ';
    return s;
}

// The short date with the year in four digits.
QString fullYearDateFormat(const QLocale &loc)
{
    // Every "yy" is widened when no "yyyy" is present, so "d.M.yy" becomes "d.M.yyyy".
    QString f = plainSpaces(loc.dateFormat(QLocale::ShortFormat));
    if (!f.contains(QStringLiteral("yyyy"))) f.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return f;
}

// Two-digit years mean the century in which the year lies within 50 years of today.
QDate windowedYear(QDate d)
{
    // Whole centuries are added or taken away until the year lies in the current year minus 50
    // through plus 49, so each two-digit year maps to exactly one year of that 100-year window.
    const int now = QDate::currentDate().year();
    while (d.year() < now - 50) d = d.addYears(100);
    while (d.year() > now + 49) d = d.addYears(-100);
    return d;
}
} // namespace

// A time format without its time-zone part: a duration or a stored time has no zone.
QString TimeFormatWithoutZone(const QLocale &loc, QLocale::FormatType type)
{
    // Text between single quotes is literal and kept; outside them each 't' (the zone) is dropped
    // and simplified() removes the space it leaves, so "HH:mm:ss t" becomes "HH:mm:ss".
    QString f = plainSpaces(loc.timeFormat(type));
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        out += c;
    }
    return out.simplified();
}

double DateTimeToDouble(const QDateTime &dt)
{
    // Local wall time is encoded, so one instant gives different values under different time
    // zones.
    const QDateTime local = dt.toLocalTime();
    return DateAndTimeToDouble(local.date(), local.time());
}

// A value with no date (not finite or beyond 3e6 days) gives a QDateTime that is not valid.
QDateTime DoubleToDateTime(double value)
{
    QDate date;
    QTime time;
    DoubleToDateAndTime(value, date, time);
    return QDateTime(date, time);
}

double NowAsDouble()
{
    return DateTimeToDouble(QDateTime::currentDateTime());
}

QLocale DateTimeLocale()
{
    const auto &o = localeOverride();
    return o ? *o : QLocale::system();
}

void SetDateTimeLocale(const QLocale *locale)
{
    if (locale) localeOverride() = *locale;
    else localeOverride().reset();
}

// Such values give empty text. Milliseconds alone do not make the time appear: only hours, minutes
// and seconds are tested.
QString DateTimeToStr(double value)
{
    const QLocale loc = DateTimeLocale();
    QDate date;
    QTime time;
    DoubleToDateAndTime(value, date, time);
    if (!date.isValid()) return {};
    QString s = loc.toString(date, fullYearDateFormat(loc));
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        s += u' ' + loc.toString(time, TimeFormatWithoutZone(loc, QLocale::LongFormat));
    return s;
}

// Tries the whole text as a date first, then each space from the left as the split between date
// and time, with the long time format before the short one.
double StrToDateTimeDef(const QString &text, double defaultValue)
{
    const QLocale loc = DateTimeLocale();
    const QString t = plainSpaces(text).simplified();
    // No date and time is this long; the limit keeps the search for the time part short.
    if (t.isEmpty() || t.size() > 100) return defaultValue;
    const QString shortDate = plainSpaces(loc.dateFormat(QLocale::ShortFormat));
    const QString fullDate = fullYearDateFormat(loc);
    // The two date formats differ only when the locale's short format has a two-digit year; only
    // then is it tried as a fallback, with its year windowed around today.
    const bool twoDigitForm = shortDate != fullDate;
    const QString timeFormats[] = {TimeFormatWithoutZone(loc, QLocale::LongFormat),
                                   TimeFormatWithoutZone(loc, QLocale::ShortFormat)};

    auto parseDate = [&](const QString &s, QDate &d) {
        d = loc.toDate(s, fullDate);
        if (d.isValid()) return true;
        if (!twoDigitForm) return false;
        d = loc.toDate(s, shortDate);
        if (d.isValid()) d = windowedYear(d);
        return d.isValid();
    };

    QDate d;
    // A date without time reads as midnight.
    if (parseDate(t, d)) return DateAndTimeToDouble(d, QTime(0, 0));
    // Date and time are parsed apart (the date's own spaces decide where the time starts), so that
    // a wall-clock time the local zone skips still reads as written.
    for (qsizetype i = t.indexOf(u' '); i > 0; i = t.indexOf(u' ', i + 1)) {
        if (!parseDate(t.left(i), d)) continue;
        const QString rest = t.mid(i + 1);
        for (const QString &tf : timeFormats) {
            const QTime tm = loc.toTime(rest, tf);
            if (tm.isValid()) return DateAndTimeToDouble(d, tm);
        }
    }
    return defaultValue;
}
