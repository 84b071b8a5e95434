#include "scripting/vbscript/uVbLocale.h"

#include "scripting/vbscript/uVbValue.h"

#include <QLocale>

#include <cstring>

namespace {

// The Windows defaults of the locales scripts ask for most.
const TVbLocale kLocales[] = {
    {1033, "en-us", "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm:ss tt", u'.', u',', u"$", 0, 0},
    {2057, "en-gb", "dd/MM/yyyy", "dd MMMM yyyy", "HH:mm:ss", u'.', u',', u"\u00a3", 0, 1},
    {3081, "en-au", "d/MM/yyyy", "dddd, d MMMM yyyy", "h:mm:ss tt", u'.', u',', u"$", 0, 1},
    {4105, "en-ca", "yyyy-MM-dd", "MMMM d, yyyy", "h:mm:ss tt", u'.', u',', u"$", 0, 1},
    {1031, "de-de", "dd.MM.yyyy", "dddd, d. MMMM yyyy", "HH:mm:ss", u',', u'.', u"\u20ac", 3, 8},
    {3079, "de-at", "dd.MM.yyyy", "dddd, d. MMMM yyyy", "HH:mm:ss", u',', u'.', u"\u20ac", 2, 9},
    {2055, "de-ch", "dd.MM.yyyy", "dddd, d. MMMM yyyy", "HH:mm:ss", u'.', u'\'', u"CHF", 2, 2},
    {1036, "fr-fr", "dd/MM/yyyy", "dddd d MMMM yyyy", "HH:mm:ss", u',', u'\u00a0', u"\u20ac", 3, 8},
    {1040, "it-it", "dd/MM/yyyy", "dddd d MMMM yyyy", "HH:mm:ss", u',', u'.', u"\u20ac", 3, 8},
    {3082, "es-es", "dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "H:mm:ss", u',', u'.', u"\u20ac", 3, 8},
    {1043, "nl-nl", "d-M-yyyy", "dddd d MMMM yyyy", "HH:mm:ss", u',', u'.', u"\u20ac", 2, 12},
    {1046, "pt-br", "dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "HH:mm:ss", u',', u'.', u"R$", 2, 9},
    {2070, "pt-pt", "dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "HH:mm:ss", u',', u'\u00a0', u"\u20ac", 3, 8},
    {1049, "ru-ru", "dd.MM.yyyy", "d MMMM yyyy '\u0433.'", "H:mm:ss", u',', u'\u00a0', u"\u20bd", 3, 8},
    {1045, "pl-pl", "dd.MM.yyyy", "d MMMM yyyy", "HH:mm:ss", u',', u'\u00a0', u"z\u0142", 3, 8},
    {1029, "cs-cz", "dd.MM.yyyy", "dddd d. MMMM yyyy", "H:mm:ss", u',', u'\u00a0', u"K\u010d", 3, 8},
    {1053, "sv-se", "yyyy-MM-dd", "'den 'd MMMM yyyy", "HH:mm:ss", u',', u'\u00a0', u"kr", 3, 8},
    {1030, "da-dk", "dd-MM-yyyy", "d. MMMM yyyy", "HH:mm:ss", u',', u'.', u"kr.", 2, 12},
    {1044, "nb-no", "dd.MM.yyyy", "d. MMMM yyyy", "HH:mm:ss", u',', u'\u00a0', u"kr", 2, 12},
    {1035, "fi-fi", "d.M.yyyy", "d. MMMM'ta 'yyyy", "H:mm:ss", u',', u'\u00a0', u"\u20ac", 3, 8},
    {1041, "ja-jp", "yyyy/MM/dd", "yyyy'\u5e74'M'\u6708'd'\u65e5'", "H:mm:ss", u'.', u',', u"\u00a5", 0, 1},
    {2052, "zh-cn", "yyyy/M/d", "yyyy'\u5e74'M'\u6708'd'\u65e5'", "H:mm:ss", u'.', u',', u"\u00a5", 0, 2},
    {1042, "ko-kr", "yyyy-MM-dd", "yyyy'\ub144' M'\uc6d4' d'\uc77c' dddd", "tt h:mm:ss", u'.', u',', u"\u20a9", 0, 1},
};

thread_local const TVbLocale *gCurrent = &kLocales[0];
thread_local int gId = 1033;

const QLocale &NamesOf(const TVbLocale &l)
{
    // One QLocale per table entry, made when its names are first needed.
    static thread_local QLocale cache[std::size(kLocales)];
    static thread_local bool made[std::size(kLocales)] = {};
    const size_t i = size_t(&l - kLocales);
    if (!made[i]) {
        cache[i] = QLocale(QString::fromLatin1(l.Tag));
        made[i] = true;
    }
    return cache[i];
}

QString Pad(int n, int width)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

} // namespace

namespace vblocale {

const TVbLocale &Current()
{
    return *gCurrent;
}

int CurrentId()
{
    return gId;
}

void Reset()
{
    gCurrent = &kLocales[0];
    gId = 1033;
}

bool Set(int lcid)
{
    if (lcid <= 0 || lcid > 0xFFFF) return false;
    gId = lcid;
    gCurrent = &kLocales[0];
    for (const TVbLocale &l : kLocales)
        if (l.Lcid == lcid) gCurrent = &l;
    return true;
}

bool Set(const QString &name)
{
    const QString key = name.trimmed().toLower().replace(u'_', u'-');
    for (const TVbLocale &l : kLocales) {
        const QLatin1String tag(l.Tag);
        // "de" names the first of its language.
        if (key == tag || (!key.contains(u'-') && tag.startsWith(key + QLatin1Char('-')))) {
            gCurrent = &l;
            gId = l.Lcid;
            return true;
        }
    }
    return false;
}

QString MonthName(int month, bool abbreviated)
{
    const QString name = NamesOf(*gCurrent).monthName(month, abbreviated ? QLocale::ShortFormat : QLocale::LongFormat);
    if (gCurrent->Lcid == 1033 && abbreviated) return name.left(3);
    return name;
}

QString DayName(int day, bool abbreviated)
{
    // QLocale counts from Monday (1) to Sunday (7).
    const int qtDay = day == 1 ? 7 : day - 1;
    return NamesOf(*gCurrent).dayName(qtDay, abbreviated ? QLocale::ShortFormat : QLocale::LongFormat);
}

QString FormatPattern(double date, const char *pattern)
{
    int y, mo, d, h, mi, s;
    vbv::SplitDate(date, y, mo, d);
    vbv::SplitTime(date, h, mi, s);
    const QString p = QString::fromUtf8(pattern);
    QString out;
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        if (c == u'\'') {
            const qsizetype end = p.indexOf(u'\'', i + 1);
            out += p.mid(i + 1, (end < 0 ? p.size() : end) - i - 1);
            i = end < 0 ? p.size() : end + 1;
            continue;
        }
        qsizetype n = 1;
        while (i + n < p.size() && p[i + n] == c) ++n;
        switch (c.unicode()) {
        case u'd':
            if (n <= 2) out += Pad(d, int(n));
            else {
                const int weekday = int(((vbv::DayNumber(date) % 7) + 7 + 6) % 7) + 1; // 1 = Sunday
                out += DayName(weekday, n == 3);
            }
            break;
        case u'M':
            if (n <= 2) out += Pad(mo, int(n));
            else out += MonthName(mo, n == 3);
            break;
        case u'y':
            out += n <= 2 ? Pad(y % 100, int(n)) : Pad(y, 4);
            break;
        case u'h': out += Pad(h % 12 == 0 ? 12 : h % 12, int(std::min<qsizetype>(n, 2))); break;
        case u'H': out += Pad(h, int(std::min<qsizetype>(n, 2))); break;
        case u'm': out += Pad(mi, int(std::min<qsizetype>(n, 2))); break;
        case u's': out += Pad(s, int(std::min<qsizetype>(n, 2))); break;
        case u't': {
            QString mark = gCurrent->Lcid == 1033 || !QByteArray(gCurrent->Tag).startsWith("ko")
                               ? QString::fromLatin1(h < 12 ? "AM" : "PM")
                               : (h < 12 ? NamesOf(*gCurrent).amText() : NamesOf(*gCurrent).pmText());
            out += n == 1 ? mark.left(1) : mark;
            break;
        }
        default: out += QString(n, c); break;
        }
        i += n;
    }
    return out;
}

QString FormatDate(double date)
{
    const double t = vbv::TimeOf(date);
    const int days = vbv::DayNumber(date);
    QString out;
    if (days != 0 || t == 0) out = FormatPattern(date, gCurrent->ShortDate);
    if (t != 0) {
        if (!out.isEmpty()) out += QLatin1Char(' ');
        out += FormatPattern(date, gCurrent->Time);
    }
    return out;
}

int DateOrder()
{
    switch (gCurrent->ShortDate[0]) {
    case 'd': return 1;
    case 'y': return 2;
    default: return 0;
    }
}

QString LocalizeNumber(const QString &text)
{
    if (gCurrent->Decimal == u'.') return text;
    QString out = text;
    out.replace(u'.', QChar(gCurrent->Decimal));
    return out;
}

} // namespace vblocale
