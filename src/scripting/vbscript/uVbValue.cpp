/*
 * Script values are converted, combined, compared and turned into dates here, and the error table
 * and the helpers that throw script errors live here too. Every failed conversion or operation
 * ends in VbThrow or VbThrowText, which throw an EVbError carrying a number and a description.
 * Dates are doubles counting days from kEpoch: the whole part is the day and the fraction is the
 * time of day. ParseDate and MakeDate build such serials, and SplitDate, SplitTime and DayNumber
 * take them apart. Arithmetic picks its result type from the operand types' ranks and widens to
 * Long or Double when a result does not fit the narrower type. ToVariant and FromVariant translate
 * values to and from QVariant for host objects.
 */
#include "scripting/vbscript/uVbValue.h"

#include "scripting/vbscript/uVbLocale.h"
#include "scripting/vbscript/uVbObjects.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>

#include <pthread.h>

namespace {
// Day 0 of every date serial. For example, 1.5 is noon on the day after this date.
const QDate kEpoch(1899, 12, 30);

struct TErrText {
    int number;
    const char *text;
};
// This maps error numbers to messages. VbErrorText searches it linearly, and a number that is not
// listed gives an empty description.
const TErrText kErrors[] = {
    {3, "Return without GoSub"},
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {28, "Out of stack space"},
    {35, "Sub or Function not defined"},
    {48, "Error in loading DLL"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {74, "Can't rename with different drive"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {91, "Object variable not set"},
    {92, "For loop not initialized"},
    {94, "Invalid use of Null"},
    {322, "Can't create necessary temporary file"},
    {424, "Object required"},
    {429, "ActiveX component can't create object"},
    {430, "Class doesn't support Automation"},
    {432, "File name or class name not found during Automation operation"},
    {438, "Object doesn't support this property or method"},
    {440, "Automation error"},
    {445, "Object doesn't support this action"},
    {446, "Object doesn't support named arguments"},
    {447, "Object doesn't support current locale setting"},
    {448, "Named argument not found"},
    {449, "Argument not optional"},
    {450, "Wrong number of arguments or invalid property assignment"},
    {451, "Object not a collection"},
    {453, "Specified DLL function not found"},
    {457, "This key is already associated with an element of this collection"},
    {458, "Variable uses an Automation type not supported in VBScript"},
    {462, "The remote server machine does not exist or is unavailable"},
    {500, "Variable is undefined"},
    {501, "Illegal assignment"},
    {502, "Object not safe for scripting"},
    {503, "Object not safe for initializing"},
    {504, "Object not safe for creating"},
    {505, "Invalid or unqualified reference"},
    {506, "Class not defined"},
    {507, "An exception occurred"},
    {1001, "Out of memory"},
    {1002, "Syntax error"},
    {1003, "Expected ':'"},
    {1005, "Expected '('"},
    {1006, "Expected ')'"},
    {1007, "Expected ']'"},
    {1010, "Expected identifier"},
    {1011, "Expected '='"},
    {1012, "Expected 'If'"},
    {1013, "Expected 'To'"},
    {1014, "Expected 'End'"},
    {1015, "Expected 'Function'"},
    {1016, "Expected 'Sub'"},
    {1017, "Expected 'Then'"},
    {1018, "Expected 'Wend'"},
    {1019, "Expected 'Loop'"},
    {1020, "Expected 'Next'"},
    {1021, "Expected 'Case'"},
    {1022, "Expected 'Select'"},
    {1023, "Expected expression"},
    {1024, "Expected statement"},
    {1025, "Expected end of statement"},
    {1026, "Expected integer constant"},
    {1027, "Expected 'While' or 'Until'"},
    {1028, "Expected 'While', 'Until' or end of statement"},
    {1029, "Expected 'With'"},
    {1030, "Identifier too long"},
    {1031, "Invalid number"},
    {1032, "Invalid character"},
    {1033, "Unterminated string constant"},
    {1034, "Unterminated comment"},
    {1037, "Invalid use of 'Me' keyword"},
    {1038, "'loop' without 'do'"},
    {1039, "Invalid 'exit' statement"},
    {1040, "Invalid 'for' loop control variable"},
    {1041, "Name redefined"},
    {1042, "Must be first statement on the line"},
    {1044, "Cannot use parentheses when calling a Sub"},
    {1045, "Expected literal constant"},
    {1046, "Expected 'In'"},
    {1047, "Expected 'Class'"},
    {1048, "Must be defined inside a Class"},
    {1049, "Expected Let or Set or Get in property declaration"},
    {1050, "Expected 'Property'"},
    {1051, "Number of arguments must be consistent across property declarations"},
    {1052, "Cannot have multiple default property/method in a Class"},
    {1053, "Class initialize or terminate do not have arguments"},
    {1054, "Property set or let must have at least one argument"},
    {1055, "Unexpected 'Next'"},
    {1057, "'Default' must also specify 'Public'"},
    {1058, "'Default' can only be on Property Get"},
    {5017, "Syntax error in regular expression"},
    {32811, "Element not found"},
};
} // namespace

QString VbErrorText(int number)
{
    for (const TErrText &e : kErrors)
        if (e.number == number) return QString::fromLatin1(e.text);
    return {};
}

void VbThrow(int number, const QString &name)
{
    EVbError e;
    e.Number = number;
    e.Description = VbErrorText(number);
    // A non-empty name is appended in quotes. For example, VbThrow(53, "a.txt") describes "File
    // not found: 'a.txt'".
    if (!name.isEmpty()) e.Description += QStringLiteral(": '") + name + QLatin1Char('\'');
    e.Name = name;
    throw e;
}

int VbErrorFromHResult(int number)
{
    const quint32 code = quint32(number);
    // An HRESULT whose high 16 bits are 0x800A carries the script error number in its low 16 bits.
    // For example, 0x800A000D becomes 13.
    if ((code & 0xFFFF0000u) == 0x800A0000u) return int(code & 0xFFFFu);
    static const std::pair<quint32, int> known[] = {
        {0x8007000Eu, 7},   // E_OUTOFMEMORY
        {0x80070005u, 70},  // E_ACCESSDENIED
        {0x80070057u, 5},   // E_INVALIDARG
        {0x80004001u, 445}, // E_NOTIMPL
        {0x80004002u, 430}, // E_NOINTERFACE
        {0x80020003u, 438}, // DISP_E_MEMBERNOTFOUND
        {0x80020006u, 438}, // DISP_E_UNKNOWNNAME
        {0x80020005u, 13},  // DISP_E_TYPEMISMATCH
        {0x8002000Bu, 9},   // DISP_E_BADINDEX
        {0x8002000Eu, 450}, // DISP_E_BADPARAMCOUNT
        {0x8002000Au, 6},   // DISP_E_OVERFLOW
        {0x80020012u, 11},  // DISP_E_DIVBYZERO
        {0x80070002u, 53},  // file not found
        {0x80070003u, 76},  // path not found
    };
    for (const auto &[hr, vb] : known)
        if (code == hr) return vb;
    // Codes matching neither rule are returned unchanged.
    return number;
}

namespace {

// The lowest stack address script code may reach on this thread: a margin above the end of the
// stack is kept for the built-in functions, the error report and the unwinding.
const char *StackFloor()
{
    // The floor is computed once per thread. If the stack bounds cannot be read it stays null, and
    // VbCheckStack then never throws.
    thread_local const char *floor = [] {
        const char *result = nullptr;
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) != 0) return result;
        void *base = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attr, &base, &size) == 0 && base && size > 0) {
#if defined(__SANITIZE_ADDRESS__)
            constexpr size_t kMargin = 1024 * 1024;
#else
            constexpr size_t kMargin = 256 * 1024;
#endif
            // pthread_attr_getstack reports the lowest address of the stack region, and the floor
            // is placed margin bytes above it. The margin is capped at half the stack so a small
            // stack still leaves room to run. For example, a 256 KiB stack without
            // AddressSanitizer gets a 128 KiB margin.
            const size_t margin = std::min(kMargin, size / 2);
            result = static_cast<const char *>(base) + margin;
        }
        // The attribute object filled by a successful pthread_getattr_np is released whether or
        // not the bounds were usable.
        pthread_attr_destroy(&attr);
        return result;
    }();
    return floor;
}

} // namespace

void VbCheckStack()
{
    // The frame address, not a local's: under AddressSanitizer's fake stacks a local may live on
    // the heap, far from the thread's stack.
    const char *here = static_cast<const char *>(__builtin_frame_address(0));
    const char *floor = StackFloor();
    // Once the current frame lies below the floor, error 28 is thrown as an ordinary script error,
    // leaving the margin free for unwinding and reporting.
    if (floor && here < floor) VbThrow(28);
}

// Unlike VbThrow, this uses the description exactly as given, with no table lookup and no name.
void VbThrowText(int number, const QString &description)
{
    EVbError e;
    e.Number = number;
    e.Description = description;
    throw e;
}

TVbValue TVbValue::Currency(double x)
{
    TVbValue v;
    v.type = TVbType::Currency;
    // Currency keeps four decimal places, rounding halves away from zero. For example, 1.23456 is
    // stored as 1.2346.
    v.d = std::round(x * 10000.0) / 10000.0;
    return v;
}

namespace vbv {

double RoundHalfEven(double d)
{
    // For example, 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(d); // the default rounding mode rounds halves to even
}

bool ParseNumber(const QString &text, double &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    int pos = 0;
    bool neg = false;
    // A sign may be followed by spaces, so "- 5" parses as -5.
    if (t[0] == u'+' || t[0] == u'-') {
        neg = t[0] == u'-';
        pos = 1;
        while (pos < t.size() && t[pos] == u' ') ++pos;
    }
    // &H and &O select hexadecimal or octal, and any other letter after & fails. Values that fit
    // 16 bits are read as a signed Integer and those that fit 32 bits as a signed Long. So
    // "&HFFFF" is -1 and "&H8000" is -32768, while "&H10000" stays 65536.
    if (pos + 1 < t.size() && t[pos] == u'&') {
        const QChar kind = t[pos + 1].toLower();
        int base = 0;
        if (kind == u'h') base = 16;
        else if (kind == u'o') base = 8;
        if (base == 0) return false;
        bool ok = false;
        const qulonglong n = t.mid(pos + 2).toULongLong(&ok, base);
        if (!ok) return false;
        double val;
        if (n <= 0xFFFF) val = double(int16_t(uint16_t(n)));
        else if (n <= 0xFFFFFFFFull) val = double(int32_t(uint32_t(n)));
        else val = double(n);
        out = neg ? -val : val;
        return true;
    }
    // Digits (the locale's group separators among the whole ones are passed over), one decimal
    // separator, an optional exponent.
    const TVbLocale &locale = vblocale::Current();
    QString num;
    int i = pos;
    bool digits = false;
    // A group separator is skipped only after at least one digit and may appear between any
    // digits. With ',' as the group separator, "1,234" gives 1234, but ",5" has no leading digit
    // and fails unless ',' is also the decimal separator.
    while (i < t.size() && (t[i].isDigit() || (digits && t[i] == QChar(locale.Group)))) {
        if (t[i].isDigit()) num += t[i];
        ++i;
        digits = true;
    }
    if (i < t.size() && t[i] == QChar(locale.Decimal)) {
        num += u'.';
        ++i;
        while (i < t.size() && t[i].isDigit()) { num += t[i]; ++i; digits = true; }
    }
    if (!digits) return false;
    // D is accepted as an exponent letter like E. The exponent needs at least one digit, so "1e"
    // fails while "1.5D3" gives 1500.
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        int j = i + 1;
        if (j < t.size() && (t[j] == u'+' || t[j] == u'-')) ++j;
        int k = j;
        while (k < t.size() && t[k].isDigit()) ++k;
        if (k == j) return false;
        num += u'e' + t.mid(i + 1, k - i - 1);
        i = k;
    }
    // Any text left over, such as a trailing letter, rejects the whole string rather than yielding
    // a partial number.
    if (i != t.size()) return false;
    bool ok = false;
    const double val = num.toDouble(&ok);
    if (!ok) return false;
    out = neg ? -val : val;
    return true;
}

static bool ParseBoolText(const QString &s, bool &out)
{
    QString t = s.trimmed();
    // The native engine also reads the literal forms "#TRUE#" and "#FALSE#".
    if (t.size() > 2 && t.startsWith(u'#') && t.endsWith(u'#')) t = t.mid(1, t.size() - 2);
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) { out = true; return true; }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) { out = false; return true; }
    return false;
}

double ToDouble(const TVbValue &v)
{
    switch (v.type) {
    case TVbType::Empty: return 0;
    // VbThrow always throws, so the throwing cases need neither a break nor a return.
    case TVbType::Null: VbThrow(94);
    case TVbType::Integer: case TVbType::Long: case TVbType::Byte: return v.i;
    // True converts to -1, matching the all-bits-set Boolean used by the logical operators.
    case TVbType::Boolean: return v.b ? -1 : 0;
    case TVbType::Single: case TVbType::Double: case TVbType::Currency: case TVbType::Date: return v.d;
    case TVbType::String: {
        double d;
        // "True" is no number: CInt("True") is a type mismatch as natively.
        if (ParseNumber(v.s, d)) return d;
        double dt;
        if (ParseDate(v.s, dt)) return dt;
        VbThrow(13);
    }
    // A set object raises 438, and Nothing raises 91.
    case TVbType::Object: VbThrow(v.obj ? 438 : 91);
    case TVbType::Array: VbThrow(13);
    }
    VbThrow(13);
}

int32_t ToLong(const TVbValue &v)
{
    // Integral types pass through unchanged. Other values are rounded half to even, so 2.5 gives
    // 2. A result outside the 32-bit range, including NaN (which fails both comparisons), raises
    // Overflow (6).
    if (v.type == TVbType::Integer || v.type == TVbType::Long || v.type == TVbType::Byte) return v.i;
    const double r = RoundHalfEven(ToDouble(v));
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) VbThrow(6);
    return int32_t(r);
}

int32_t ToInteger(const TVbValue &v)
{
    const int32_t l = ToLong(v);
    // Integer is narrowed from the already rounded Long. So 32767.4 passes, while 32767.5 rounds
    // to 32768 and overflows.
    if (l < -32768 || l > 32767) VbThrow(6);
    return l;
}

bool ToBool(const TVbValue &v)
{
    switch (v.type) {
    case TVbType::Boolean: return v.b;
    case TVbType::Empty: return false;
    case TVbType::Null: VbThrow(94);
    case TVbType::String: {
        bool b;
        // True and False text is checked before numbers. A numeric string is True when non-zero,
        // so "0" is False and "-2" is True.
        if (ParseBoolText(v.s, b)) return b;
        double d;
        if (ParseNumber(v.s, d)) return d != 0;
        VbThrow(13);
    }
    default: return ToDouble(v) != 0;
    }
}

QString FormatDouble(double d, bool single)
{
    // Zero is handled first so that negative zero also prints as "0" instead of "-0".
    if (d == 0) return QStringLiteral("0");
    char buf[64];
    // %G gives 7 significant digits for Single and 15 for Double, drops trailing zeros and
    // switches to exponent form for very large or very small magnitudes. The C-locale text is then
    // passed to vblocale::LocalizeNumber.
    std::snprintf(buf, sizeof buf, single ? "%.7G" : "%.15G", d);
    QString s = QString::fromLatin1(buf);
    return s;
}

QString ToString(const TVbValue &v)
{
    switch (v.type) {
    case TVbType::String: return v.s;
    // Empty converts to an empty string, not to "0".
    case TVbType::Empty: return QString();
    case TVbType::Null: VbThrow(94);
    case TVbType::Integer: case TVbType::Long: case TVbType::Byte: return QString::number(v.i);
    case TVbType::Boolean: return v.b ? QStringLiteral("True") : QStringLiteral("False");
    case TVbType::Single: return vblocale::LocalizeNumber(FormatDouble(v.d, true));
    case TVbType::Double: case TVbType::Currency: return vblocale::LocalizeNumber(FormatDouble(v.d));
    case TVbType::Date: return FormatDate(v.d);
    case TVbType::Object: VbThrow(v.obj ? 438 : 91);
    case TVbType::Array: VbThrow(13);
    }
    VbThrow(13);
}

double ToDate(const TVbValue &v)
{
    if (v.type == TVbType::Date) return v.d;
    double d;
    if (v.type == TVbType::String) {
        if (ParseDate(v.s, d)) return d;
        // A string that is not a date may still be a day serial, so "2" gives day 2 after kEpoch.
        if (!ParseNumber(v.s, d)) VbThrow(13);
    } else {
        d = ToDouble(v);
    }
    // The same bounds as DayNumber apply, and NaN fails them as well, raising Overflow (6).
    if (!(d > -657435.0 && d < 2958466.0)) VbThrow(6);
    return d;
}

TVbValue ToNumeric(const TVbValue &v)
{
    switch (v.type) {
    // Empty and Boolean become Integer, strings always become Double, and Null passes through.
    case TVbType::Empty: return TVbValue::Integer(0);
    case TVbType::Boolean: return TVbValue::Integer(v.b ? -1 : 0);
    case TVbType::String: return TVbValue::Double(ToDouble(v));
    case TVbType::Null: return v;
    case TVbType::Object: VbThrow(v.obj ? 438 : 91);
    case TVbType::Array: VbThrow(13);
    default: return v;
    }
}

// ---- dates

int DayNumber(double date)
{
    // Out of the date range (and NaN): no day number fits an int safely.
    if (!(date > -657435.0 && date < 2958466.0)) VbThrow(6);
    // The day is truncated toward zero, so -1.25 gives day -1.
    return int(std::trunc(date));
}

double TimeOf(double date)
{
    // The time is taken as a positive fraction even for negative serials, so -1.25 gives 0.25.
    // JoinDate relies on this.
    return std::fabs(date - std::trunc(date));
}

double JoinDate(int days, double time)
{
    // This inverts DayNumber and TimeOf. For a negative day the time is subtracted, so
    // JoinDate(-1, 0.25) is -1.25.
    return days >= 0 ? days + time : days - time;
}

double MakeDate(int year, int month, int day)
{
    // Years 0 to 29 become 2000 to 2029, and 30 to 99 become 1930 to 1999.
    if (year >= 0 && year < 30) year += 2000;
    else if (year >= 30 && year < 100) year += 1900;
    // Months and days outside their range roll over, as DateSerial does.
    long long m0 = (long long)year * 12 + (month - 1);
    // Floor division keeps rolled-back months in the right year. Year 2020 with month 0 gives m0 =
    // 24239, so y = 2019 and m = 12. Month 13 gives m0 = 24252, so y = 2021 and m = 1.
    const int y = int(m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    const int m = int(m0 - (long long)y * 12) + 1;
    const QDate first(y, m, 1);
    if (!first.isValid()) VbThrow(5);
    // Days are added to the first of the month, so day 0 of March is the last day of February and
    // day 32 of January is February 1.
    const long long days = kEpoch.daysTo(first) + (day - 1);
    // A result outside the date range raises error 5 here, not Overflow.
    if (days < -657434 || days > 2958465) VbThrow(5);
    return double(days);
}

void SplitDate(double date, int &year, int &month, int &day)
{
    const QDate d = kEpoch.addDays(DayNumber(date));
    year = d.year();
    month = d.month();
    day = d.day();
}

void SplitTime(double date, int &hour, int &minute, int &second)
{
    // Seconds are rounded to the nearest whole second and capped at 86399, so a fraction that
    // rounds to a full day shows 23:59:59 instead of wrapping to the next day.
    long long secs = std::llround(TimeOf(date) * 86400.0);
    if (secs >= 86400) secs = 86399;
    hour = int(secs / 3600);
    minute = int(secs / 60 % 60);
    second = int(secs % 60);
}

QString FormatDate(double date)
{
    return vblocale::FormatDate(date);
}

static int MonthFromName(const QString &name)
{
    static const char *names[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString l = name.toLower();
    // Names need at least three letters and match by prefix, so "Sept" and "September" give 9,
    // while "Ju" gives 0.
    if (l.size() < 3) return 0;
    for (int i = 0; i < 12; ++i)
        if (l.startsWith(QLatin1String(names[i]))) return i + 1;
    return 0;
}

bool ParseDate(const QString &text, double &out)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // Time part: h:mm[:ss] [AM|PM] at the end (or alone).
    static const QRegularExpression timeRe(
        QStringLiteral("(?:^|\\s+)(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?$"));
    // A bare hour is accepted only with AM or PM, as in "3 PM".
    static const QRegularExpression hourAmRe(QStringLiteral("(?:^|\\s+)(\\d{1,2})\\s*([AaPp][Mm])$"));
    double time = 0;
    bool hasTime = false;
    QRegularExpressionMatch tm = timeRe.match(t);
    int h = 0, mi = 0, se = 0;
    QString ampm;
    if (tm.hasMatch()) {
        h = tm.captured(1).toInt();
        mi = tm.captured(2).toInt();
        se = tm.captured(3).isEmpty() ? 0 : tm.captured(3).toInt();
        ampm = tm.captured(4);
        t = t.left(tm.capturedStart(0)).trimmed();
        hasTime = true;
    } else if ((tm = hourAmRe.match(t)).hasMatch()) {
        h = tm.captured(1).toInt();
        ampm = tm.captured(2);
        t = t.left(tm.capturedStart(0)).trimmed();
        hasTime = true;
    }
    if (hasTime) {
        // With AM or PM the hour must be 1 to 12. 12 AM is hour 0 and 12 PM is hour 12, so "12:30
        // AM" gives 0:30 and "1 PM" gives 13:00.
        if (!ampm.isEmpty()) {
            if (h < 1 || h > 12) return false;
            const bool pm = ampm[0].toLower() == u'p';
            if (h == 12) h = 0;
            if (pm) h += 12;
        }
        if (h > 23 || mi > 59 || se > 59) return false;
        time = (h * 3600 + mi * 60 + se) / 86400.0;
    }
    // Text holding only a time yields a bare fraction on day 0.
    if (t.isEmpty()) {
        if (!hasTime) return false;
        out = time;
        return true;
    }
    int y = 0, m = 0, d = 0;
    static const QRegularExpression isoRe(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    static const QRegularExpression mdyRe(QStringLiteral("^(\\d{1,2})[-/.](\\d{1,2})(?:[-/.](\\d{1,4}))?$"));
    static const QRegularExpression nameRe(
        QStringLiteral("^(?:[A-Za-z]+,?\\s+)?([A-Za-z]+)\\.?\\s+(\\d{1,2}),?\\s+(\\d{1,4})$"));
    static const QRegularExpression dayNameRe(QStringLiteral("^(\\d{1,2})[-\\s]+([A-Za-z]+)\\.?[-,\\s]+(\\d{1,4})$"));
    QRegularExpressionMatch dm;
    // Four forms are tried in order: year first, numeric month/day with an optional year, a month
    // name (optionally after a weekday) then day and year, and a day then a month name and year.
    if ((dm = isoRe.match(t)).hasMatch()) {
        y = dm.captured(1).toInt();
        m = dm.captured(2).toInt();
        d = dm.captured(3).toInt();
    } else if ((dm = mdyRe.match(t)).hasMatch()) {
        m = dm.captured(1).toInt();
        d = dm.captured(2).toInt();
        // A missing year takes the current year.
        y = dm.captured(3).isEmpty() ? QDate::currentDate().year() : dm.captured(3).toInt();
        if (vblocale::DateOrder() == 1) std::swap(m, d); // the locale writes the day first
        // For example, in month-first order "13/5/2020" becomes May 13, 2020.
        if (m > 12 && d <= 12) std::swap(m, d); // a day first when the month cannot be one
    } else if ((dm = nameRe.match(t)).hasMatch()) {
        m = MonthFromName(dm.captured(1));
        d = dm.captured(2).toInt();
        y = dm.captured(3).toInt();
    } else if ((dm = dayNameRe.match(t)).hasMatch()) {
        d = dm.captured(1).toInt();
        m = MonthFromName(dm.captured(2));
        y = dm.captured(3).toInt();
    } else {
        return false;
    }
    // The same two-digit year rule applies as in MakeDate.
    if (y >= 0 && y < 30) y += 2000;
    else if (y >= 30 && y < 100) y += 1900;
    // Unlike MakeDate, impossible days such as 2/30 are rejected rather than rolled over.
    if (m < 1 || m > 12 || d < 1 || !QDate(y, m, d).isValid() || y < 100 || y > 9999) return false;
    out = JoinDate(int(kEpoch.daysTo(QDate(y, m, d))), time);
    return true;
}

// ---- operators

namespace {
// Rank of numeric result types: Byte < Integer < Long < Single < Double; Currency and Date apart.
int Rank(TVbType t)
{
    switch (t) {
    // Empty ranks with Integer, so Empty + Byte gives an Integer. Strings rank as Double, so a
    // numeric string makes the result Double.
    case TVbType::Empty: return 1;
    case TVbType::Byte: return 0;
    case TVbType::Boolean: case TVbType::Integer: return 1;
    case TVbType::Long: return 2;
    case TVbType::Single: return 3;
    case TVbType::Currency: return 4;
    case TVbType::Double: case TVbType::String: return 5;
    case TVbType::Date: return 6;
    default: return 5;
    }
}

TVbValue IntegralResult(long long r, int rank)
{
    // The result gets the narrowest type the rank allows that holds it. Byte 200 + 100 = 300
    // becomes an Integer, Integer 32000 + 1000 becomes a Long, and a value past 32 bits becomes a
    // Double.
    if (rank == 0 && r >= 0 && r <= 255) return TVbValue::Byte(int32_t(r));
    if (rank <= 1 && r >= -32768 && r <= 32767) return TVbValue::Integer(int32_t(r));
    if (r >= INT32_MIN && r <= INT32_MAX) return TVbValue::Long(int32_t(r));
    return TVbValue::Double(double(r));
}

long long IntegralOf(const TVbValue &v)
{
    if (v.type == TVbType::Boolean) return v.b ? -1 : 0;
    if (v.type == TVbType::Empty) return 0;
    return v.i;
}

bool IsIntegralOrEmpty(const TVbValue &v)
{
    return v.IsIntegral() || v.IsEmpty();
}

TVbValue FloatResult(double r, int rank)
{
    if (!std::isfinite(r)) VbThrow(6);
    if (rank == 3) return TVbValue::Single(r);
    if (rank == 4) return TVbValue::Currency(r);
    return TVbValue::Double(r);
}

void CheckOperand(const TVbValue &v)
{
    if (v.type == TVbType::Object) VbThrow(v.obj ? 438 : 91);
    if (v.type == TVbType::Array) VbThrow(13);
}

enum class TArith { Add, Sub, Mul };

TVbValue Arith(TArith op, const TVbValue &a, const TVbValue &b)
{
    CheckOperand(a);
    CheckOperand(b);
    if (a.IsNull() || b.IsNull()) return TVbValue::Null();
    if (IsIntegralOrEmpty(a) && IsIntegralOrEmpty(b)) {
        // Both operands are at most 32 bits wide, so their sum, difference or product is exact in
        // long long.
        const long long x = IntegralOf(a), y = IntegralOf(b);
        const long long r = op == TArith::Add ? x + y : op == TArith::Sub ? x - y : x * y;
        int rank = std::max(Rank(a.type), Rank(b.type));
        // Only Byte with Byte stays Byte. Boolean and Empty are counted as at least Integer.
        if (a.type == TVbType::Byte && b.type == TVbType::Byte) rank = 0;
        else rank = std::max(rank, 1);
        return IntegralResult(r, rank);
    }
    const bool aDate = a.type == TVbType::Date, bDate = b.type == TVbType::Date;
    const double x = ToDouble(a), y = ToDouble(b);
    // A date plus or minus a number stays a Date, and a date minus a date gives the Double count
    // of days between them. Multiplication treats dates as plain numbers.
    if (op != TArith::Mul && (aDate || bDate)) {
        const double r = op == TArith::Add ? x + y : x - y;
        if (op == TArith::Sub && aDate && bDate) return TVbValue::Double(r);
        if (r < -657434.0 || r >= 2958466.0) VbThrow(6);
        return TVbValue::Date(r);
    }
    const double r = op == TArith::Add ? x + y : op == TArith::Sub ? x - y : x * y;
    int rank = std::max(Rank(a.type), Rank(b.type));
    // A date in a product gives a Double.
    if (rank == 6) rank = 5;
    return FloatResult(r, rank);
}
} // namespace

TVbValue Add(const TVbValue &a, const TVbValue &b)
{
    // Two strings concatenate, and a string with Empty returns the string. Other mixes go through
    // Arith, where a string is read as a number, so "2" + 3 gives the Double 5.
    if (a.type == TVbType::String && b.type == TVbType::String) {
        VbCheckLength(a.s.size() + b.s.size());
        return TVbValue::Str(a.s + b.s);
    }
    if (a.type == TVbType::String && b.IsEmpty()) return a;
    if (b.type == TVbType::String && a.IsEmpty()) return b;
    return Arith(TArith::Add, a, b);
}

TVbValue Sub(const TVbValue &a, const TVbValue &b)
{
    return Arith(TArith::Sub, a, b);
}

TVbValue Mul(const TVbValue &a, const TVbValue &b)
{
    return Arith(TArith::Mul, a, b);
}

TVbValue Div(const TVbValue &a, const TVbValue &b)
{
    CheckOperand(a);
    CheckOperand(b);
    if (a.IsNull() || b.IsNull()) return TVbValue::Null();
    const double x = ToDouble(a), y = ToDouble(b);
    // 0 / 0 raises Overflow (6), and any other division by zero raises error 11.
    if (y == 0) VbThrow(x == 0 ? 6 : 11);
    const double r = x / y;
    if (!std::isfinite(r)) VbThrow(6);
    // The result is Single only when a Single is involved and neither side ranks above Single. So
    // Integer 1 / 2 is the Double 0.5.
    if ((a.type == TVbType::Single || b.type == TVbType::Single) && Rank(a.type) <= 3 && Rank(b.type) <= 3)
        return TVbValue::Single(r);
    return TVbValue::Double(r);
}

static TVbValue IntegerOp(bool mod, const TVbValue &a, const TVbValue &b)
{
    CheckOperand(a);
    CheckOperand(b);
    if (a.IsNull() || b.IsNull()) return TVbValue::Null();
    const long long x = ToLong(a), y = ToLong(b);
    if (y == 0) VbThrow(11);
    const long long r = mod ? x % y : x / y;
    // The result is an Integer when both operands rank Integer or lower, and a Long otherwise.
    const int rank = std::max({Rank(a.type), Rank(b.type), 1}) <= 1 ? 1 : 2;
    if (a.type == TVbType::Byte && b.type == TVbType::Byte) return IntegralResult(r, 0);
    return IntegralResult(r, rank);
}

TVbValue IntDiv(const TVbValue &a, const TVbValue &b)
{
    return IntegerOp(false, a, b);
}

TVbValue Mod(const TVbValue &a, const TVbValue &b)
{
    return IntegerOp(true, a, b);
}

TVbValue Pow(const TVbValue &a, const TVbValue &b)
{
    CheckOperand(a);
    CheckOperand(b);
    if (a.IsNull() || b.IsNull()) return TVbValue::Null();
    const double x = ToDouble(a), y = ToDouble(b);
    // A negative base with a fractional exponent raises error 5.
    if (x < 0 && y != std::trunc(y)) VbThrow(5);
    const double r = std::pow(x, y);
    // 0 raised to a negative power is infinite and raises error 5. Other infinite results raise
    // Overflow.
    if (!std::isfinite(r)) VbThrow(x == 0 ? 5 : 6);
    return TVbValue::Double(r);
}

TVbValue Neg(const TVbValue &a)
{
    CheckOperand(a);
    switch (a.type) {
    case TVbType::Null: return a;
    case TVbType::Empty: return TVbValue::Integer(0);
    // True (-1) negates to the Integer 1.
    case TVbType::Boolean: return TVbValue::Integer(a.b ? 1 : 0);
    // Negating the Integer -32768 gives 32768, which IntegralResult widens to a Long.
    case TVbType::Byte: case TVbType::Integer: return IntegralResult(-(long long)a.i, 1);
    case TVbType::Long: return IntegralResult(-(long long)a.i, 2);
    case TVbType::Single: return TVbValue::Single(-a.d);
    case TVbType::Currency: return TVbValue::Currency(-a.d);
    case TVbType::Date: return TVbValue::Date(-a.d);
    default: return TVbValue::Double(-ToDouble(a));
    }
}

TVbValue Concat(const TVbValue &a, const TVbValue &b)
{
    // Unlike Add, & always converts both sides to text, so 2 & 3 is "23". A Null side counts as
    // empty text, and only Null & Null stays Null.
    if (a.IsNull() && b.IsNull()) return a;
    QString r = a.IsNull() ? QString() : ToString(a);
    if (!b.IsNull()) {
        const QString right = ToString(b);
        VbCheckLength(r.size() + right.size());
        r += right;
    }
    return TVbValue::Str(r);
}

// Logical operands: Booleans stay Booleans, everything else works on the bits of a Long.
static bool LogicOperand(const TVbValue &v, long long &bits, bool &isBool, int &rank)
{
    CheckOperand(v);
    // A false return marks a Null operand.
    if (v.IsNull()) return false;
    if (v.type == TVbType::Boolean) {
        bits = v.b ? -1 : 0;
        isBool = true;
        rank = 1;
        return true;
    }
    isBool = false;
    if (v.type == TVbType::String) {
        bool b;
        if (ParseBoolText(v.s, b)) {
            bits = b ? -1 : 0;
            isBool = true;
            rank = 1;
            return true;
        }
    }
    // Other values are rounded to Long. Integer, Byte and Empty rank as Integer, and the rest rank
    // as Long.
    bits = ToLong(v);
    rank = (v.type == TVbType::Integer || v.type == TVbType::Byte || v.IsEmpty()) ? 1 : 2;
    return true;
}

TVbValue Not(const TVbValue &a)
{
    long long bits;
    bool isBool;
    int rank;
    if (!LogicOperand(a, bits, isBool, rank)) return TVbValue::Null();
    if (isBool) return TVbValue::Bool(bits == 0);
    // Byte keeps 8 bits, so Not of Byte 5 is 250. Integers are cut to 16 bits, so Not 0 is the
    // Integer -1.
    if (a.type == TVbType::Byte) return TVbValue::Byte(int32_t(~bits & 0xFF));
    return rank <= 1 ? TVbValue::Integer(int32_t(int16_t(~bits))) : TVbValue::Long(int32_t(~bits));
}

TVbValue Logic(TLogic op, const TVbValue &a, const TVbValue &b)
{
    long long x = 0, y = 0;
    bool xb = false, yb = false;
    int xr = 1, yr = 1;
    const bool hasA = LogicOperand(a, x, xb, xr);
    const bool hasB = LogicOperand(b, y, yb, yr);
    // The result is Boolean only when every non-Null operand is Boolean or True/False text. So
    // True And 3 gives the Integer 3.
    const bool isBool = (!hasA || xb) && (!hasB || yb);
    const int rank = std::max(hasA ? xr : 1, hasB ? yr : 1);
    auto result = [&](long long r) -> TVbValue {
        if (isBool) return TVbValue::Bool(r != 0);
        return rank <= 1 ? TVbValue::Integer(int32_t(int16_t(r))) : TVbValue::Long(int32_t(r));
    };
    // False And Null is False, and True Or Null is True. Xor and Eqv with Null, and Null with
    // Null, always give Null.
    if (!hasA || !hasB) {
        // Null propagates except where the other side decides the result.
        const long long known = hasA ? x : y;
        const bool hasKnown = hasA || hasB;
        switch (op) {
        case TLogic::And:
            if (hasKnown && known == 0) return result(0);
            return TVbValue::Null();
        case TLogic::Or:
            if (hasKnown && known == -1) return result(-1);
            return TVbValue::Null();
        case TLogic::Imp:
            if (hasA && x == 0) return result(-1);            // False Imp Null
            if (hasB && y == -1) return result(-1);           // Null Imp True
            return TVbValue::Null();
        default:
            return TVbValue::Null();
        }
    }
    switch (op) {
    case TLogic::And: return result(x & y);
    case TLogic::Or: return result(x | y);
    case TLogic::Xor: return result(x ^ y);
    // Eqv is the complement of Xor, and Imp is (Not x) Or y. The result helper then cuts the bits
    // to 16 or 32.
    case TLogic::Eqv: return result(~(x ^ y));
    case TLogic::Imp: return result(~x | y);
    }
    return TVbValue::Null();
}

static int Sign(double d)
{
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

static int CompareStrings(const QString &a, const QString &b, bool text)
{
    // Text mode compares case-insensitively, and binary mode compares exactly.
    const int c = text ? a.compare(b, Qt::CaseInsensitive) : a.compare(b, Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int Compare(const TVbValue &a, const TVbValue &b, bool aLiteral, bool bLiteral, bool text)
{
    // The result is -1, 0 or 1, or 2 when either side is Null and there is no ordering.
    if (a.IsNull() || b.IsNull()) return 2;
    if (a.IsObject() || b.IsObject()) VbThrow((a.IsObject() ? a.obj : b.obj) ? 438 : 91);
    if (a.IsArray() || b.IsArray()) VbThrow(13);
    const bool aStr = a.IsString(), bStr = b.IsString();
    if (aStr && bStr) return CompareStrings(a.s, b.s, text);
    if (a.IsEmpty() && b.IsEmpty()) return 0;
    // Empty against a string compares as the empty string, so "" = Empty is equal.
    if (aStr && b.IsEmpty()) return CompareStrings(a.s, QString(), text);
    if (bStr && a.IsEmpty()) return CompareStrings(QString(), b.s, text);
    if (!aStr && !bStr) {
        // Empty counts as 0 against numbers, so Empty = 0 is equal.
        if (IsIntegralOrEmpty(a) && IsIntegralOrEmpty(b)) {
            const long long x = IntegralOf(a), y = IntegralOf(b);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        return Sign(ToDouble(a) - ToDouble(b));
    }
    // A number against a string.
    const TVbValue &num = aStr ? b : a;
    const TVbValue &str = aStr ? a : b;
    const bool numLiteral = aStr ? bLiteral : aLiteral;
    const bool strLiteral = aStr ? aLiteral : bLiteral;
    int r;
    // With a numeric literal the string must parse as a number or a type mismatch follows. With a
    // string literal the number becomes text and the two are compared as strings. Otherwise the
    // number is less than the string.
    if (numLiteral) {
        double d;
        if (!ParseNumber(str.s, d)) VbThrow(13);
        r = Sign(ToDouble(num) - d);
    } else if (strLiteral) {
        r = CompareStrings(ToString(num), str.s, text);
    } else {
        r = -1; // numbers sort before strings
    }
    // r was computed as the number against the string, so it is flipped when the string was on the
    // left.
    return aStr ? -r : r;
}

bool StrictEqual(const TVbValue &a, const TVbValue &b)
{
    // Null is never strictly equal to anything, not even to Null.
    if (a.IsNull() || b.IsNull()) return false;
    if (a.IsObject() && b.IsObject()) {
        // Objects are equal when their Identity pointers match, so two Nothing values are equal.
        const void *x = a.obj ? a.obj->Identity() : nullptr;
        const void *y = b.obj ? b.obj->Identity() : nullptr;
        return x == y;
    }
    // a is treated as a literal. So a number on the left needs a numeric string on the right (or
    // raises 13), while a string on the left is compared as text with the number's string form.
    return Compare(a, b, true, false) == 0;
}

TVbValue CopyForAssign(const TVbValue &v)
{
    // Arrays, including nested ones, are copied element by element so assignment gives value
    // semantics. Objects and all other values are returned as they are.
    if (v.type != TVbType::Array || !v.arr) return v;
    auto copy = std::make_shared<TVbArray>();
    copy->upper = v.arr->upper;
    copy->data.reserve(v.arr->data.size());
    for (const TVbValue &e : v.arr->data) copy->data.push_back(CopyForAssign(e));
    return TVbValue::Arr(copy);
}

QString TypeName(const TVbValue &v)
{
    switch (v.type) {
    case TVbType::Empty: return QStringLiteral("Empty");
    case TVbType::Null: return QStringLiteral("Null");
    case TVbType::Integer: return QStringLiteral("Integer");
    case TVbType::Long: return QStringLiteral("Long");
    case TVbType::Single: return QStringLiteral("Single");
    case TVbType::Double: return QStringLiteral("Double");
    case TVbType::Currency: return QStringLiteral("Currency");
    case TVbType::Date: return QStringLiteral("Date");
    case TVbType::String: return QStringLiteral("String");
    // An unset object reports "Nothing", and a set one reports its own type name.
    case TVbType::Object: return v.obj ? v.obj->TypeName() : QStringLiteral("Nothing");
    case TVbType::Boolean: return QStringLiteral("Boolean");
    case TVbType::Byte: return QStringLiteral("Byte");
    case TVbType::Array: return QStringLiteral("Variant()");
    }
    return QStringLiteral("Unknown");
}

int VarType(const TVbValue &v)
{
    switch (v.type) {
    case TVbType::Empty: return 0;
    case TVbType::Null: return 1;
    case TVbType::Integer: return 2;
    case TVbType::Long: return 3;
    case TVbType::Single: return 4;
    case TVbType::Double: return 5;
    case TVbType::Currency: return 6;
    case TVbType::Date: return 7;
    case TVbType::String: return 8;
    case TVbType::Object: return 9;
    case TVbType::Boolean: return 11;
    case TVbType::Byte: return 17;
    case TVbType::Array: return 8204;
    }
    return 0;
}

QVariant ToVariant(const TVbValue &v)
{
    switch (v.type) {
    case TVbType::Empty: return {};
    case TVbType::Null: return scriptvalue::Null();
    case TVbType::Integer: case TVbType::Long: case TVbType::Byte: return v.i;
    case TVbType::Boolean: return v.b;
    case TVbType::Single: case TVbType::Double: case TVbType::Currency: return v.d;
    case TVbType::Date: {
        int y, m, d, h, mi, s;
        // The date converts through calendar fields, so the time is kept only to whole seconds.
        SplitDate(v.d, y, m, d);
        SplitTime(v.d, h, mi, s);
        return QDateTime(QDate(y, m, d), QTime(h, mi, s));
    }
    case TVbType::String: return v.s;
    case TVbType::Object: {
        if (!v.obj) return scriptvalue::Object(TScriptObject());
        // Only wrapped host objects convert. Other script objects raise a type mismatch (13).
        if (auto *host = dynamic_cast<THostObjectWrapper *>(v.obj.get())) return scriptvalue::Object(host->Host());
        VbThrow(13);
    }
    case TVbType::Array: {
        QVariantList list;
        if (v.arr) {
            list.reserve(qsizetype(v.arr->data.size()));
            // Elements are listed in storage order as one flat list.
            for (const TVbValue &e : v.arr->data) list << ToVariant(e);
        }
        return list;
    }
    }
    return {};
}

TVbValue FromVariant(const QVariant &v)
{
    if (!v.isValid()) return {};
    if (scriptvalue::IsNull(v)) return TVbValue::Null();
    if (scriptvalue::IsObject(v)) {
        const TScriptObject o = scriptvalue::ToObject(v);
        if (!o) return TVbValue::Nothing();
        return TVbValue::Obj(std::make_shared<THostObjectWrapper>(o));
    }
    // Short and char types become Integer, UChar becomes Byte, and int becomes Long. Wider types
    // become Long when they fit and Double otherwise, so a LongLong of 3000000000 becomes a
    // Double.
    switch (v.typeId()) {
    case QMetaType::Bool: return TVbValue::Bool(v.toBool());
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::SChar: case QMetaType::Char:
        return TVbValue::Integer(v.toInt());
    case QMetaType::UChar: return TVbValue::Byte(v.toInt());
    case QMetaType::Int: return TVbValue::Long(v.toInt());
    case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::ULong: {
        const double d = v.toDouble();
        if (d >= INT32_MIN && d <= INT32_MAX) return TVbValue::Long(int32_t(d));
        return TVbValue::Double(d);
    }
    case QMetaType::Float: return TVbValue::Single(v.toDouble());
    case QMetaType::Double: return TVbValue::Double(v.toDouble());
    case QMetaType::QString: return TVbValue::Str(v.toString());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        const QDate d = dt.date();
        const double days = double(kEpoch.daysTo(d));
        // The time fraction comes from milliseconds since midnight, and JoinDate handles days
        // before kEpoch.
        return TVbValue::Date(JoinDate(int(days), dt.time().msecsSinceStartOfDay() / 86400000.0));
    }
    case QMetaType::QDate: return TVbValue::Date(double(kEpoch.daysTo(v.toDate())));
    case QMetaType::QVariantList: case QMetaType::QStringList: {
        const QVariantList list = v.toList();
        auto a = std::make_shared<TVbArray>();
        // A list becomes a one-dimensional array whose upper bound is size - 1, so an empty list
        // gives upper bound -1.
        a->upper = {int(list.size()) - 1};
        a->data.reserve(size_t(list.size()));
        for (const QVariant &e : list) a->data.push_back(FromVariant(e));
        return TVbValue::Arr(a);
    }
    default:
        // Any other type that converts to text becomes a String, and everything else becomes
        // Empty.
        if (v.canConvert<QString>()) return TVbValue::Str(v.toString());
        return {};
    }
}

} // namespace vbv
