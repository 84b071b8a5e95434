/*
 * Supplies the default template variables, looks a variable up by name, formats date and time
 * patterns and expands the markers of a template text. ProcessVariables replaces its markers in a
 * fixed order: inputs, date and time, file names, guid, the user's variables, then
 * ReplaceWithEnviromentVariables, and the block last. The date and time markers take their pattern
 * from the "date" and "time" variables and hand it to TPatternFormatter. The formatter walks the
 * pattern left to right, reads a run of one repeated character as one token, and turns each token
 * into part of the date, the time or the locale's text.
 */
#include "templates/uTemplateVariables.h"

#include "core/uUtils.h"

#include <QFileInfo>

QStringList DefaultTemplateVariables()
{
    return {QStringLiteral("date=dddd, d. mm. yyyy"), QStringLiteral("time=hh:nn.ss"), QStringLiteral("email="),
            QStringLiteral("www="), QStringLiteral("firstname="), QStringLiteral("surname=")};
}

// The first line whose key matches the name, ignoring case, wins. The key is the text before the
// first "=", or the whole line if it has none; such a line gives an empty value, the same as no
// match. For example, "Date=x" looked up as "date" gives "x".
QString TemplateVariableValue(const QStringList &variables, const QString &name)
{
    for (const QString &line : variables) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? line : line.left(eq);
        if (key.compare(name, Qt::CaseInsensitive) == 0) return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// The pattern language

namespace {

// Pads with zeros to at least the given width and never cuts a longer number: Number(7, 2) is "07"
// and Number(2024, 2) is "2024".
QString Number(int value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

bool StartsWithNoCase(const QString &s, qsizetype at, const char *what)
{
    return s.mid(at, qsizetype(qstrlen(what))).compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
}

// An hour is written on the 12-hour clock when an am/pm marker follows before the next hour or
// the next other "a" (outside quotes).
bool TwelveHourAhead(const QString &f, qsizetype from)
{
    bool quoted = false;
    for (qsizetype i = from; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == u'\'' || c == u'"') quoted = !quoted;
        if (quoted) continue;
        // The first unquoted "a" decides the answer. A lone "a" that starts none of the three
        // markers ends the search with false.
        if (c == u'a' || c == u'A')
            return StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") || StartsWithNoCase(f, i, "ampm");
        if (c == u'h' || c == u'H') return false;
    }
    return false;
}

QString DateSeparator(const QLocale &loc)
{
    // The separator is the first character of the short date format that is neither a letter nor a
    // quote: "dd.MM.yyyy" gives ".". A format without one gives "/".
    const QString f = loc.dateFormat(QLocale::ShortFormat);
    for (const QChar c : f)
        if (!c.isLetter() && c != u'\'') return QString(c);
    return QStringLiteral("/");
}

QString TimeSeparator(const QLocale &loc)
{
    // Spaces are skipped as well, so "h:mm AP" gives ":" rather than the blank before "AP".
    const QString f = loc.timeFormat(QLocale::ShortFormat);
    for (const QChar c : f)
        if (!c.isLetter() && c != u'\'' && !c.isSpace()) return QString(c);
    return QStringLiteral(":");
}

class TPatternFormatter {
public:
    TPatternFormatter(const QDateTime &dt, const QLocale &loc) : m_date(dt.date()), m_time(dt.time()), m_loc(loc) {}

    QString Format(const QString &f, int depth = 0)
    {
        // An empty pattern means "c", a short date plus the time. The depth guard stops the
        // recursion after one step.
        if (f.isEmpty()) return depth < 2 ? Format(QStringLiteral("c"), depth + 1) : QString();
        QString out;
        QChar lastToken = u' ';
        bool twelve = false;
        qsizetype i = 0;
        while (i < f.size()) {
            const QChar starter = f[i];
            QChar token = starter.toUpper();
            if (token.unicode() < 128 && token.isLetter()) {
                // An "m" or "M" that follows an hour means minutes. Only letters update lastToken,
                // so in "h:m" the colon leaves "H" in place and the "m" gives minutes; in "d/m" it
                // gives the month.
                if (token == u'M' && lastToken == u'H') token = u'N';
                lastToken = token;
            }
            qsizetype count = 1;
            // Takes the run of exactly the same character (case included) and moves i past it. So
            // "yyyy" is one token with count 4, while "yY" is two tokens of count 1.
            auto takeRun = [&] {
                while (i + count < f.size() && f[i + count] == starter) ++count;
                i += count;
            };
            switch (token.unicode()) {
            case u'Y':
                takeRun();
                out += count <= 2 ? Number(m_date.year() % 100, 2) : Number(m_date.year(), 4);
                break;
            case u'M':
                takeRun();
                if (count <= 2) out += Number(m_date.month(), int(count));
                else if (count == 3) out += m_loc.monthName(m_date.month(), QLocale::ShortFormat);
                else out += m_loc.monthName(m_date.month(), QLocale::LongFormat);
                break;
            case u'D':
                takeRun();
                // For "d": 1–2 letters give the day number, 3 the short day name, 4 the long day
                // name, 5 the short locale date and 6 or more the long date. The default "dddd, d.
                // mm. yyyy" thus gives the long day name, the day, the month and the year.
                if (count <= 2) out += Number(m_date.day(), int(count));
                else if (count == 3) out += m_loc.dayName(m_date.dayOfWeek(), QLocale::ShortFormat);
                else if (count == 4) out += m_loc.dayName(m_date.dayOfWeek(), QLocale::LongFormat);
                else if (count == 5) out += m_loc.toString(m_date, QLocale::ShortFormat);
                else out += m_loc.toString(m_date, QLocale::LongFormat);
                break;
            case u'H': {
                takeRun();
                // Once set, twelve stays set for later hours. The look-ahead starts after the run.
                // On the 12-hour clock, hour 0 becomes 12 and hour 13 becomes 1.
                twelve = twelve || TwelveHourAhead(f, i);
                int h = m_time.hour();
                if (twelve) h = h == 0 ? 12 : h > 12 ? h - 12 : h;
                out += Number(h, count >= 2 ? 2 : 1);
                break;
            }
            case u'N':
                takeRun();
                out += Number(m_time.minute(), count >= 2 ? 2 : 1);
                break;
            case u'S':
                takeRun();
                out += Number(m_time.second(), count >= 2 ? 2 : 1);
                break;
            case u'Z':
                takeRun();
                // Up to three digits: 5 ms gives "5" with "z" and "005" with "zzz".
                out += Number(m_time.msec(), int(std::min<qsizetype>(count, 3)));
                break;
            case u'T':
                takeRun();
                out += m_loc.toString(m_time, TimeFormatWithoutZone(m_loc, count == 1 ? QLocale::ShortFormat
                                                                                      : QLocale::LongFormat));
                break;
            case u'C':
                takeRun();
                out += m_loc.toString(m_date, QLocale::ShortFormat);
                // The time is added unless it is exactly midnight; milliseconds are ignored for
                // this test.
                if (m_time.hour() != 0 || m_time.minute() != 0 || m_time.second() != 0)
                    out += u' ' + m_loc.toString(m_time, TimeFormatWithoutZone(m_loc, QLocale::LongFormat));
                break;
            case u'A':
                if (StartsWithNoCase(f, i, "am/pm")) {
                    // The text is copied from the pattern itself, so the user's case is kept: at
                    // 14:00 "AM/PM" gives "PM", at 9:00 "am/pm" gives "am".
                    out += f.mid(m_time.hour() >= 12 ? i + 3 : i, 2);
                    i += 5;
                    twelve = true;
                } else if (StartsWithNoCase(f, i, "a/p")) {
                    out += f.mid(m_time.hour() >= 12 ? i + 2 : i, 1);
                    i += 3;
                    twelve = true;
                } else if (StartsWithNoCase(f, i, "ampm")) {
                    out += m_time.hour() < 12 ? m_loc.amText() : m_loc.pmText();
                    i += 4;
                    twelve = true;
                } else {
                    out += starter;
                    ++i;
                }
                break;
            case u'/':
                out += DateSeparator(m_loc);
                ++i;
                break;
            case u':':
                out += TimeSeparator(m_loc);
                ++i;
                break;
            case u'\'':
            case u'"': {
                // Quoted text is copied as it stands. An unclosed quote copies the rest of the
                // pattern.
                const qsizetype close = f.indexOf(starter, i + 1);
                const qsizetype end = close < 0 ? f.size() : close;
                out += f.mid(i + 1, end - i - 1);
                i = close < 0 ? f.size() : close + 1;
                break;
            }
            default:
                out += starter;
                ++i;
                break;
            }
        }
        return out;
    }

private:
    QDate m_date;
    QTime m_time;
    QLocale m_loc;
};

void ReplaceAll(QString &text, const QString &marker, const QString &value)
{
    // The marker is matched ignoring case, so "%DATE%" counts as "%date%".
    if (text.contains(marker, Qt::CaseInsensitive)) text.replace(marker, value, Qt::CaseInsensitive);
}

} // namespace

QString FormatDateTimePattern(const QString &pattern, const QDateTime &dateTime, const QLocale &locale)
{
    return TPatternFormatter(dateTime, locale).Format(pattern);
}

QString ProcessVariables(const QString &text, const TTemplateValues &values)
{
    QString s = text;
    ReplaceAll(s, QStringLiteral("%input%"), values.Input);
    // "%input1%" is not part of "%input10%" because the closing "%" differs, so the numbered
    // markers do not collide.
    for (int n = 1; n <= 10; ++n)
        ReplaceAll(s, QStringLiteral("%input%1%").arg(n), values.Inputs[size_t(n - 1)]);
    // The pattern is formatted only when the marker occurs.
    if (s.contains(QLatin1String("%date%"), Qt::CaseInsensitive))
        ReplaceAll(s, QStringLiteral("%date%"),
                   FormatDateTimePattern(TemplateVariableValue(values.Variables, QStringLiteral("date")), values.Now,
                                         values.Locale));
    if (s.contains(QLatin1String("%time%"), Qt::CaseInsensitive))
        ReplaceAll(s, QStringLiteral("%time%"),
                   FormatDateTimePattern(TemplateVariableValue(values.Variables, QStringLiteral("time")), values.Now,
                                         values.Locale));
    ReplaceAll(s, QStringLiteral("%fullfilename%"), values.FileName);
    ReplaceAll(s, QStringLiteral("%filename%"), values.FileName.isEmpty() ? QString() : QFileInfo(values.FileName).fileName());
    ReplaceAll(s, QStringLiteral("%guid%"), values.Guid);
    // These run after the built-in markers, so a variable named "date" cannot replace "%date%". A
    // variable with an empty value removes its marker.
    for (const QString &line : values.Variables) {
        const qsizetype eq = line.indexOf(u'=');
        // "%%" is no marker: a variable without a name would replace every doubled percent sign.
        if (eq <= 0) continue;
        ReplaceAll(s, u'%' + line.left(eq) + u'%', line.mid(eq + 1));
    }
    s = ReplaceWithEnviromentVariables(s);
    // The block goes in last, so its text passes through none of the replacements above.
    ReplaceAll(s, QStringLiteral("%block%"), values.Block);
    return s;
}
