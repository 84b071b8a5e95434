#pragma once
// Template variables: the markers %name% in a template's text. The built-in ones (inputs, date,
// time, file names, a GUID, the selected text), the user's own "name=value" variables and the
// environment's. Also the date-time pattern language of the variables "date" and "time".
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>

// The user's variables as they start before the string-lists file is read.
QStringList DefaultTemplateVariables();

// The value of the first variable of that name (ignoring case) in "name=value" lines; empty when
// there is none.
QString TemplateVariableValue(const QStringList &variables, const QString &name);

// Formats a date-time with a pattern: d dd ddd dddd ddddd dddddd, m mm (minutes right after an
// hour) mmm mmmm, yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, "/" and ":" as the
// locale's separators, quoted text as it stands; letters in either case. An empty pattern is "c".
QString FormatDateTimePattern(const QString &pattern, const QDateTime &dateTime, const QLocale &locale);

// Everything one expansion replaces.
struct TTemplateValues {
    QString Input;                     // %input%
    std::array<QString, 10> Inputs;    // %input1% ... %input10%
    QString FileName;                  // the document's full file name (empty: untitled)
    QString Block;                     // the selected text
    QStringList Variables;             // the user's "name=value" lines
    QDateTime Now;
    QLocale Locale;
    QString Guid;                      // one GUID for every %guid% of the expansion
};

// Replaces the markers, ignoring case, each step in what the previous one produced: the inputs,
// %date% and %time% (formatted with the variables' patterns), %fullfilename%, %filename%, %guid%,
// the user's variables (in list order; a name that is empty is skipped), the environment's
// variables, and last %block%, so that the selected text is inserted as it stands.
QString ProcessVariables(const QString &text, const TTemplateValues &values);
