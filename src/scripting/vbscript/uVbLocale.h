#pragma once
// The locale SetLocale chooses: the separators, currency and date patterns the conversions and
// the Format functions follow. Every script starts in English - United States (1033); the
// choice belongs to the thread that runs the script.
#include <QString>

struct TVbLocale {
    int Lcid;
    const char *Tag;        // lower-case name, "en-us"
    const char *ShortDate;  // patterns as the Windows control panel writes them ("M/d/yyyy")
    const char *LongDate;
    const char *Time;       // "h:mm:ss tt"
    char16_t Decimal;
    char16_t Group;
    const char16_t *Currency;
    int CurrencyPositive;   // 0 "$n", 1 "n$", 2 "$ n", 3 "n $"
    int CurrencyNegative;   // the sixteen Windows patterns, 0 "($n)" ... 8 "-n $" ...
};

namespace vblocale {
const TVbLocale &Current();
// Chooses a locale by identifier or name; false when it is unknown. Unknown identifiers are
// kept (GetLocale answers them) with the formats of English - United States.
bool Set(int lcid);
bool Set(const QString &name);
int CurrentId();
void Reset();

// A date written with a Windows picture (d dd ddd dddd M MM MMM MMMM y yy yyyy h hh H HH m mm
// s ss t tt, text in single quotes) in the current locale's names.
QString FormatPattern(double date, const char *pattern);
// The default text of a date (CStr): the short date, the long time, either left out when zero.
QString FormatDate(double date);
// Whether the current short date puts the day (1), the month (0) or the year (2) first.
int DateOrder();
// Month and day names of the current locale (month 1..12, day 1 = Sunday).
QString MonthName(int month, bool abbreviated);
QString DayName(int day, bool abbreviated);
// Numbers: the current decimal separator put into a text written with '.'.
QString LocalizeNumber(const QString &text);
} // namespace vblocale
