// Date and time functions, and the number formats (FormatNumber, FormatPercent, FormatCurrency).
#include "scripting/vbscript/uVbBuiltins.h"

#include "scripting/vbscript/uVbLocale.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

using namespace vbargs;
using namespace vbb;

namespace {

const QDate kEpoch(1899, 12, 30);

double NowValue()
{
    const QDateTime now = QDateTime::currentDateTime();
    return double(kEpoch.daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 1000 / 86400.0;
}

double DateArg(const TVbArgs &a, size_t i)
{
    return vbv::ToDate(At(a, i));
}

// Sunday = 1 ... Saturday = 7, counted from FirstDay (0 = the system's, Sunday).
int WeekdayOf(double date, int firstDay)
{
    if (firstDay < 0 || firstDay > 7) VbThrow(5);
    if (firstDay == 0) firstDay = 1;
    const int dow = kEpoch.addDays(vbv::DayNumber(date)).dayOfWeek() % 7 + 1; // Sunday 1
    return (dow - firstDay + 7) % 7 + 1;
}

TVbValue FnNow(TVbInterpreter &, TVbArgs &)
{
    return TVbValue::Date(NowValue());
}

TVbValue FnDate(TVbInterpreter &, TVbArgs &)
{
    return TVbValue::Date(double(kEpoch.daysTo(QDate::currentDate())));
}

TVbValue FnTime(TVbInterpreter &, TVbArgs &)
{
    return TVbValue::Date(QTime::currentTime().msecsSinceStartOfDay() / 1000 / 86400.0);
}

TVbValue FnTimer(TVbInterpreter &, TVbArgs &)
{
    return TVbValue::Single(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
}

enum class TPart { Year, Month, Day, Hour, Minute, Second };

TVbValue Part(const TVbArgs &a, TPart p)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    const double d = DateArg(a, 0);
    int y, m, dd, h, mi, s;
    vbv::SplitDate(d, y, m, dd);
    vbv::SplitTime(d, h, mi, s);
    switch (p) {
    case TPart::Year: return TVbValue::Integer(y);
    case TPart::Month: return TVbValue::Integer(m);
    case TPart::Day: return TVbValue::Integer(dd);
    case TPart::Hour: return TVbValue::Integer(h);
    case TPart::Minute: return TVbValue::Integer(mi);
    case TPart::Second: return TVbValue::Integer(s);
    }
    return {};
}

TVbValue FnYear(TVbInterpreter &, TVbArgs &a) { return Part(a, TPart::Year); }
TVbValue FnMonth(TVbInterpreter &, TVbArgs &a) { return Part(a, TPart::Month); }
TVbValue FnDay(TVbInterpreter &, TVbArgs &a) { return Part(a, TPart::Day); }
TVbValue FnHour(TVbInterpreter &, TVbArgs &a) { return Part(a, TPart::Hour); }
TVbValue FnMinute(TVbInterpreter &, TVbArgs &a) { return Part(a, TPart::Minute); }
TVbValue FnSecond(TVbInterpreter &, TVbArgs &a) { return Part(a, TPart::Second); }

TVbValue FnWeekday(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    return TVbValue::Integer(WeekdayOf(DateArg(a, 0), Int(a, 1, 1)));
}

TVbValue FnDateSerial(TVbInterpreter &, TVbArgs &a)
{
    if (AnyNull(a, 3)) VbThrow(94);
    return TVbValue::Date(vbv::MakeDate(vbv::ToLong(At(a, 0)), vbv::ToLong(At(a, 1)), vbv::ToLong(At(a, 2))));
}

TVbValue FnTimeSerial(TVbInterpreter &, TVbArgs &a)
{
    if (AnyNull(a, 3)) VbThrow(94);
    const long long secs = (long long)vbv::ToLong(At(a, 0)) * 3600 + (long long)vbv::ToLong(At(a, 1)) * 60 + vbv::ToLong(At(a, 2));
    const long long days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    const long long rest = secs - days * 86400;
    if (days < -657434 || days > 2958465) VbThrow(5);
    if (days == 0) return TVbValue::Date(rest / 86400.0);
    return TVbValue::Date(vbv::JoinDate(int(days), rest / 86400.0));
}

TVbValue FnDateValue(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    return TVbValue::Date(double(vbv::DayNumber(DateArg(a, 0))));
}

TVbValue FnTimeValue(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    return TVbValue::Date(vbv::TimeOf(DateArg(a, 0)));
}

// Whole seconds since the epoch, for the time intervals.
long long AbsSeconds(double date)
{
    int h, m, s;
    vbv::SplitTime(date, h, m, s);
    return (long long)vbv::DayNumber(date) * 86400 + h * 3600 + m * 60 + s;
}

double FromAbsSeconds(long long secs)
{
    const long long days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    const long long rest = secs - days * 86400;
    return vbv::JoinDate(int(days), rest / 86400.0);
}

QString IntervalArg(const TVbArgs &a)
{
    const QString i = Str(a, 0).toLower();
    static const QStringList known = {QStringLiteral("yyyy"), QStringLiteral("q"), QStringLiteral("m"),
                                      QStringLiteral("y"), QStringLiteral("d"), QStringLiteral("w"),
                                      QStringLiteral("ww"), QStringLiteral("h"), QStringLiteral("n"),
                                      QStringLiteral("s")};
    if (!known.contains(i)) VbThrow(5);
    return i;
}

TVbValue FnDateAdd(TVbInterpreter &, TVbArgs &a)
{
    const QString interval = IntervalArg(a);
    // A Null number is refused; a Null date gives Null.
    if (At(a, 1).IsNull()) VbThrow(94);
    if (At(a, 2).IsNull()) return TVbValue::Null();
    const double n = std::trunc(vbv::ToDouble(At(a, 1)));
    const double date = DateArg(a, 2);
    if (std::fabs(n) > 1e9) VbThrow(5); // far outside the dates there are
    if (interval == QLatin1String("yyyy") || interval == QLatin1String("q") || interval == QLatin1String("m")) {
        const long long months = (long long)n * (interval == QLatin1String("yyyy") ? 12 : interval == QLatin1String("q") ? 3 : 1);
        int y, m, d;
        vbv::SplitDate(date, y, m, d);
        long long total = (long long)y * 12 + (m - 1) + months;
        if (total < 100 * 12 || total >= 10000 * 12) VbThrow(5);
        const int ny = int(total / 12), nm = int(total % 12) + 1;
        const int nd = std::min(d, QDate(ny, nm, 1).daysInMonth());
        const double day = double(kEpoch.daysTo(QDate(ny, nm, nd)));
        return TVbValue::Date(vbv::JoinDate(int(day), vbv::TimeOf(date)));
    }
    long long secs = AbsSeconds(date);
    if (interval == QLatin1String("y") || interval == QLatin1String("d") || interval == QLatin1String("w"))
        secs += (long long)n * 86400;
    else if (interval == QLatin1String("ww")) secs += (long long)n * 7 * 86400;
    else if (interval == QLatin1String("h")) secs += (long long)n * 3600;
    else if (interval == QLatin1String("n")) secs += (long long)n * 60;
    else secs += (long long)n;
    const double r = FromAbsSeconds(secs);
    if (r < -657434.0 || r >= 2958466.0) VbThrow(5);
    return TVbValue::Date(r);
}

TVbValue FnDateDiff(TVbInterpreter &, TVbArgs &a)
{
    const QString interval = IntervalArg(a);
    if (At(a, 1).IsNull() || At(a, 2).IsNull()) return TVbValue::Null();
    const double d1 = DateArg(a, 1), d2 = DateArg(a, 2);
    const int firstDay = Int(a, 3, 1);
    int y1, m1, dd1, y2, m2, dd2;
    vbv::SplitDate(d1, y1, m1, dd1);
    vbv::SplitDate(d2, y2, m2, dd2);
    auto floorDiv = [](long long x, long long y) { return x >= 0 ? x / y : -((-x + y - 1) / y); };
    long long r;
    if (interval == QLatin1String("yyyy")) r = y2 - y1;
    else if (interval == QLatin1String("q")) r = (y2 * 4 + (m2 - 1) / 3) - (y1 * 4 + (m1 - 1) / 3);
    else if (interval == QLatin1String("m")) r = (y2 * 12 + m2) - (y1 * 12 + m1);
    else if (interval == QLatin1String("y") || interval == QLatin1String("d")) r = vbv::DayNumber(d2) - vbv::DayNumber(d1);
    else if (interval == QLatin1String("w")) r = (vbv::DayNumber(d2) - vbv::DayNumber(d1)) / 7;
    else if (interval == QLatin1String("ww")) {
        const long long s1 = vbv::DayNumber(d1) - (WeekdayOf(d1, firstDay) - 1);
        const long long s2 = vbv::DayNumber(d2) - (WeekdayOf(d2, firstDay) - 1);
        r = (s2 - s1) / 7;
    } else {
        const long long a1 = AbsSeconds(d1), a2 = AbsSeconds(d2);
        if (interval == QLatin1String("h")) r = floorDiv(a2, 3600) - floorDiv(a1, 3600);
        else if (interval == QLatin1String("n")) r = floorDiv(a2, 60) - floorDiv(a1, 60);
        else r = a2 - a1;
    }
    if (r >= INT32_MIN && r <= INT32_MAX) return TVbValue::Long(int32_t(r));
    return TVbValue::Double(double(r));
}

TVbValue FnDatePart(TVbInterpreter &, TVbArgs &a)
{
    const QString interval = IntervalArg(a);
    if (At(a, 1).IsNull()) return TVbValue::Null();
    const double d = DateArg(a, 1);
    const int firstDay = Int(a, 2, 1);
    int y, m, dd, h, mi, s;
    vbv::SplitDate(d, y, m, dd);
    vbv::SplitTime(d, h, mi, s);
    if (interval == QLatin1String("yyyy")) return TVbValue::Integer(y);
    if (interval == QLatin1String("q")) return TVbValue::Integer((m - 1) / 3 + 1);
    if (interval == QLatin1String("m")) return TVbValue::Integer(m);
    if (interval == QLatin1String("y")) return TVbValue::Integer(QDate(y, m, dd).dayOfYear());
    if (interval == QLatin1String("d")) return TVbValue::Integer(dd);
    if (interval == QLatin1String("w")) return TVbValue::Integer(WeekdayOf(d, firstDay));
    if (interval == QLatin1String("ww")) {
        // Week 1 holds January 1st; weeks start on FirstDay.
        const double jan1 = double(kEpoch.daysTo(QDate(y, 1, 1)));
        const int offset = WeekdayOf(jan1, firstDay) - 1;
        return TVbValue::Integer((QDate(y, m, dd).dayOfYear() - 1 + offset) / 7 + 1);
    }
    if (interval == QLatin1String("h")) return TVbValue::Integer(h);
    if (interval == QLatin1String("n")) return TVbValue::Integer(mi);
    return TVbValue::Integer(s);
}

TVbValue FnFormatDateTime(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) VbThrow(94);
    const double d = DateArg(a, 0);
    const TVbLocale &locale = vblocale::Current();
    switch (Int(a, 1, 0)) {
    case 0: return TVbValue::Str(vblocale::FormatDate(d));
    case 1: return TVbValue::Str(vblocale::FormatPattern(d, locale.LongDate));
    case 2: return TVbValue::Str(vblocale::FormatPattern(d, locale.ShortDate));
    case 3: return TVbValue::Str(vblocale::FormatPattern(d, locale.Time));
    case 4: return TVbValue::Str(vblocale::FormatPattern(d, "HH:mm"));
    default: VbThrow(5);
    }
}

TVbValue FnMonthName(TVbInterpreter &, TVbArgs &a)
{
    const int m = vbv::ToLong(At(a, 0));
    if (m < 1 || m > 12) VbThrow(5);
    const bool abbrev = Missing(a, 1) ? false : vbv::ToBool(At(a, 1));
    return TVbValue::Str(vblocale::MonthName(m, abbrev));
}

TVbValue FnWeekdayName(TVbInterpreter &, TVbArgs &a)
{
    const int w = vbv::ToLong(At(a, 0));
    if (w < 1 || w > 7) VbThrow(5);
    const bool abbrev = Missing(a, 1) ? false : vbv::ToBool(At(a, 1));
    int first = Int(a, 2, 1);
    if (first < 0 || first > 7) VbThrow(5);
    if (first == 0) first = 1;
    return TVbValue::Str(vblocale::DayName((w - 1 + first - 1) % 7 + 1, abbrev));
}

// ---- number formats (the separators and currency of the current locale)

// Tristate arguments: -1 true, 0 false, -2 the default.
int Tristate(const TVbArgs &a, size_t i)
{
    const int v = Int(a, i, -2);
    if (v == -2) return -2;
    return v != 0 ? 1 : 0;
}

struct TNumberText {
    QString Digits; // without the sign
    bool Negative = false;
};

TNumberText FormatFixed(double value, const TVbArgs &a)
{
    int digits = Int(a, 1, -1);
    if (digits < -1 || digits > 255) VbThrow(5);
    if (digits == -1) digits = 2;
    const TVbLocale &locale = vblocale::Current();
    const double scale = std::pow(10.0, digits);
    double r = std::round(std::fabs(value) * scale) / scale; // halves away from zero, as Format does
    QString text = QString::number(r, 'f', digits);
    QString whole = text, frac;
    const qsizetype dot = text.indexOf(u'.');
    if (dot >= 0) {
        whole = text.left(dot);
        frac = QChar(locale.Decimal) + text.mid(dot + 1);
    }
    if (Tristate(a, 4) != 0) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QChar(locale.Group));
    }
    if (Tristate(a, 2) == 0 && whole == QLatin1String("0") && !frac.isEmpty()) whole.clear();
    return {whole + frac, value < 0 && r != 0};
}

QString Signed(const TNumberText &n, const TVbArgs &a, const QString &suffix)
{
    const QString body = n.Digits + suffix;
    if (!n.Negative) return body;
    return Tristate(a, 3) == 1 ? QLatin1Char('(') + body + QLatin1Char(')') : QLatin1Char('-') + body;
}

TVbValue FnFormatNumber(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) VbThrow(94);
    return TVbValue::Str(Signed(FormatFixed(vbv::ToDouble(At(a, 0)), a), a, QString()));
}

TVbValue FnFormatPercent(TVbInterpreter &, TVbArgs &a)
{
    // Null is no number here: a type mismatch, where most functions call it an invalid use.
    if (At(a, 0).IsNull()) VbThrow(13);
    return TVbValue::Str(Signed(FormatFixed(vbv::ToDouble(At(a, 0)) * 100.0, a), a, QStringLiteral("%")));
}

TVbValue FnFormatCurrency(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) VbThrow(13);
    const TNumberText n = FormatFixed(vbv::ToDouble(At(a, 0)), a);
    const TVbLocale &locale = vblocale::Current();
    const QString symbol = QString::fromUtf16(locale.Currency);
    static const char *const positive[] = {"$n", "n$", "$ n", "n $"};
    static const char *const negative[] = {"($n)", "-$n", "$-n", "$n-", "(n$)", "-n$", "n-$", "n$-",
                                           "-n $", "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)"};
    const int parens = Tristate(a, 3);
    QString pattern = QString::fromLatin1(positive[locale.CurrencyPositive]);
    if (n.Negative) {
        if (parens == -2) pattern = QString::fromLatin1(negative[locale.CurrencyNegative]);
        else pattern = parens == 1 ? QLatin1Char('(') + pattern + QLatin1Char(')') : QLatin1Char('-') + pattern;
    }
    QString out;
    for (const QChar c : pattern) {
        if (c == u'$') out += symbol;
        else if (c == u'n') out += n.Digits;
        else out += c;
    }
    return TVbValue::Str(out);
}

const TVbBuiltin kDateBuiltins[] = {
    {"now", FnNow, 0, 0},
    {"date", FnDate, 0, 0},
    {"time", FnTime, 0, 0},
    {"timer", FnTimer, 0, 0},
    {"year", FnYear, 1, 1},
    {"month", FnMonth, 1, 1},
    {"day", FnDay, 1, 1},
    {"hour", FnHour, 1, 1},
    {"minute", FnMinute, 1, 1},
    {"second", FnSecond, 1, 1},
    {"weekday", FnWeekday, 1, 2},
    {"dateadd", FnDateAdd, 3, 3},
    {"datediff", FnDateDiff, 3, 5},
    {"datepart", FnDatePart, 2, 4},
    {"dateserial", FnDateSerial, 3, 3},
    {"timeserial", FnTimeSerial, 3, 3},
    {"datevalue", FnDateValue, 1, 1},
    {"timevalue", FnTimeValue, 1, 1},
    {"formatdatetime", FnFormatDateTime, 1, 2},
    {"monthname", FnMonthName, 1, 2},
    {"weekdayname", FnWeekdayName, 1, 3},
    {"formatnumber", FnFormatNumber, 1, 5},
    {"formatpercent", FnFormatPercent, 1, 5},
    {"formatcurrency", FnFormatCurrency, 1, 5},
};

} // namespace

void VbRegisterDateBuiltins(TVbBuiltinTable &table)
{
    for (const TVbBuiltin &b : kDateBuiltins) table.insert(QString::fromLatin1(b.name), &b);
}
