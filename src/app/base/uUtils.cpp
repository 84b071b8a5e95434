#include "app/base/uUtils.h"

#include "app/base/uErrors.h"
#include "app/base/uImageList.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QUuid>

#include <cerrno>
#include <cmath>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

QString Dos83ToWindowsPath(const QString &path)
{
    return path;
}

QString GetUserNameString()
{
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name).left(1024);
    return qEnvironmentVariable("USER").left(1024);
}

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

int MinMax(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

int AddOverlayIconFromList(const TImageList &base, const TImageList &overlay, TImageList &dest,
                           int baseIndex, int overlayIndex, int destIndex)
{
    if (baseIndex < 0 || baseIndex >= base.Count() || overlayIndex < 0 || overlayIndex >= overlay.Count())
        return -1;
    QPixmap result = base.Image(baseIndex).copy();
    if (result.isNull()) return -1;
    {
        QPainter p(&result);
        p.drawPixmap(0, 0, overlay.Image(overlayIndex));
    }
    if (destIndex == -1) return dest.Add(result);
    if (destIndex < 0 || destIndex >= dest.Count()) return -1;
    dest.Replace(destIndex, result);
    return destIndex;
}

int SwapReadOnlyAttribute(const QString &fileName)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(fileName);
    if (::stat(native.constData(), &st) != 0) return -1;
    const mode_t mode = (st.st_mode & S_IWUSR) ? (st.st_mode & ~S_IWUSR) : (st.st_mode | S_IWUSR);
    if (::chmod(native.constData(), mode & 07777) != 0) return errno;
    return 0;
}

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
qsizetype findDelimiter(const QString &text, const QString &delimiter, bool caseSensitive, qsizetype from = 0)
{
    if (caseSensitive) return text.indexOf(delimiter, from, Qt::CaseSensitive);
    const QLocale loc = QLocale::system();
    return loc.toUpper(text).indexOf(loc.toUpper(delimiter), from, Qt::CaseSensitive);
}
} // namespace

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
const QDate kEpoch(1899, 12, 30);
}

double DateTimeToDouble(const QDateTime &dt)
{
    const QDateTime local = dt.toLocalTime();
    const double days = double(kEpoch.daysTo(local.date()));
    const double frac = double(local.time().msecsSinceStartOfDay()) / 86400000.0;
    // Delphi's TDateTime: before the epoch, the fraction still counts forward from midnight.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime DoubleToDateTime(double value)
{
    const double whole = std::trunc(value);
    const double frac = std::fabs(value - whole);
    qint64 ms = std::llround(frac * 86400000.0);
    qint64 day = static_cast<qint64>(whole);
    if (ms >= 86400000) { ms -= 86400000; day += value >= 0 ? 1 : -1; }
    return QDateTime(kEpoch.addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double NowAsDouble()
{
    return DateTimeToDouble(QDateTime::currentDateTime());
}

QString DateTimeToStr(double value)
{
    const QLocale loc = QLocale::system();
    const QDateTime dt = DoubleToDateTime(value);
    QString s = loc.toString(dt.date(), QLocale::ShortFormat);
    if (dt.time().msecsSinceStartOfDay() != 0) s += u' ' + loc.toString(dt.time(), QLocale::LongFormat);
    return s;
}

double StrToDateTimeDef(const QString &text, double defaultValue)
{
    const QLocale loc = QLocale::system();
    const QString t = text.trimmed();
    if (t.isEmpty()) return defaultValue;
    const QString dateFmt = loc.dateFormat(QLocale::ShortFormat);
    const QStringList timeFmts = {loc.timeFormat(QLocale::LongFormat), loc.timeFormat(QLocale::ShortFormat)};
    for (const QString &tf : timeFmts) {
        QDateTime dt = loc.toDateTime(t, dateFmt + u' ' + tf);
        if (dt.isValid()) {
            // Two-digit years read as 19xx by Qt: the locale means the nearest century.
            if (!dateFmt.contains(QStringLiteral("yyyy")) && dt.date().year() < 1950) dt = dt.addYears(100);
            return DateTimeToDouble(dt);
        }
    }
    QDate d = loc.toDate(t, dateFmt);
    if (d.isValid()) {
        if (!dateFmt.contains(QStringLiteral("yyyy")) && d.year() < 1950) d = d.addYears(100);
        return DateTimeToDouble(QDateTime(d, QTime(0, 0)));
    }
    return defaultValue;
}
