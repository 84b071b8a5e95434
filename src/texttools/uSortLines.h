#pragma once
// Line sorting: whole lines or one or two column keys, each ascending or descending, with or
// without regard to case, compared in the user's locale. The sort is stable: lines with equal keys
// keep their order.
#include "core/uBufferCoord.h"
#include "settings/uSettings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <QStringList>

// Sorts the lines by the settings (the simple page, or the extended one with its column keys).
QStringList SortLines(const QStringList &lines, const TSortingRecord &settings, const QLocale &locale = QLocale::system());

// Splits the text into lines (at CR LF, CR or LF; a break at the very end makes no empty last
// line), sorts them and joins them with `lineBreak`. The result ends with a break only when the
// text did: the sorted text has exactly the lines the text had.
QString Sort(const QString &text, const TSortingRecord &settings, const QString &lineBreak,
             const QLocale &locale = QLocale::system());

// The same on UTF-8: the lines are moved byte for byte, so bytes that are not valid UTF-8 come
// through unchanged. This is what the sort command uses: it never turns the text into UTF-16.
QByteArray SortUtf8(QByteArrayView text, const TSortingRecord &settings, QByteArrayView lineBreak,
                    const QLocale &locale = QLocale::system());

// The whole lines a selection touches: its start moves to column 1; an end inside a line moves to
// the start of the next line, or to the end of the last line; an end at column 1 leaves that line
// out. `lastLineLength` is the length of line `lineCount`.
struct TLineRange {
    TBufferCoord From;
    TBufferCoord To;
};
TLineRange WholeLines(TBufferCoord begin, TBufferCoord end, int lineCount, int lastLineLength);
